#pragma once

#include "Unit1.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

// A fresh main window over a fresh sequence, not yet activated; Form1 points at it.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until it is the active one.
    void showActive();
    // What the grid draws now, as 0xRRGGBB pixels.
    QImage grabGrid() const;

    std::unique_ptr<TForm1> form;
};

// Exactly at its designed place; under the Windows style a box may have grown to the sides to fit
// its text there (fitTexts), so there it only covers that place, on the same line.
void expectAtDesignedPlace(const QWidget* widget, const QRect& designed);

// Grid colours as QImage pixels.
constexpr QRgb BACKGROUND = 0xFFCCCCCC;
constexpr QRgb WHITE = 0xFFFFFFFF;
constexpr QRgb GREY = 0xFF999999;
constexpr QRgb BLACK = 0xFF000000;
