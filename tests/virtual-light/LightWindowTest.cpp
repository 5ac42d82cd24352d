#include <QApplication>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include "LightWindow.h"
#include "Lumastrand.h"

namespace {

vlight::Milliseconds fixedTime() {
    return vlight::Milliseconds(1000);
}

void sendToModel(vdev::VirtualDevice& device, std::vector<uint8_t> payload) {
    payload.insert(payload.begin(), 0); // report ID
    const uint64_t handle = device.openHandle();
    ASSERT_GE(device.writeReport(handle, payload.data(), payload.size()).result, 0);
    device.closeHandle(handle);
}

QColor lampColour(const QImage& image, int led, QSize size) {
    return image.pixelColor(lampRect(led, size).center());
}

QStringList labelTexts(const LightWindow& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Slot 0 fades all LEDs to full red over 1 s and holds it for 0.1 s.
vdev::SlotValues redSlot() {
    vdev::SlotValues red{};
    for (int led = 0; led < 8; ++led)
        red[led] = 15;
    red[24] = 1;
    red[25] = 4;
    return red;
}

// The lamps as drawn: every LED's colour in the window's picture.
std::vector<QColor> drawnLamps(const LightWindow& window) {
    QApplication::processEvents();
    const QImage image = window.lampRow()->grab().toImage();
    std::vector<QColor> colours;
    for (int led = 0; led < 8; ++led)
        colours.push_back(lampColour(image, led, window.lampRow()->size()));
    return colours;
}

TEST(LightWindow, AStoppedLightShowsThePreviewedColoursOnItsLamps) {
    vdev::VirtualDevice device;
    LightWindow window(device, fixedTime);
    window.show();
    // LED i gets red 16 * i, green 240 - 16 * i, blue 128 (as the editor's preview sends them).
    std::vector<uint8_t> preview(32, 0);
    preview[0] = CMD_SHOW_COLORS;
    for (int led = 0; led < 8; ++led) {
        preview[1 + 3 * led] = uint8_t(16 * led);
        preview[2 + 3 * led] = uint8_t(240 - 16 * led);
        preview[3 + 3 * led] = 128;
    }
    preview[25] = 100;
    sendToModel(device, preview);
    window.requestHandled(CMD_SHOW_COLORS);
    QApplication::processEvents();

    const QImage image = window.lampRow()->grab().toImage();
    const QSize size = window.lampRow()->size();
    for (int led = 0; led < 8; ++led) {
        SCOPED_TRACE(led);
        EXPECT_EQ(lampColour(image, led, size), QColor(16 * led, 240 - 16 * led, 128));
    }
    // Between the lamps is the dark body of the light.
    const QRect first = lampRect(0, size);
    const QRect second = lampRect(1, size);
    EXPECT_EQ(image.pixelColor((first.right() + second.left()) / 2, first.center().y()),
              QColor(24, 24, 24));
    // LED 0 is on the left.
    EXPECT_LT(first.left(), second.left());

    const auto labels = window.findChildren<QLabel*>();
    QStringList texts;
    for (const QLabel* label : labels)
        texts << label->text();
    EXPECT_TRUE(texts.contains("Stopped")) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains("Live colours")) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains("Active slots 1")) << texts.join(", ").toStdString();

    // Playing, the sequence's frames paint over them.
    sendToModel(device, {CMD_PLAY});
    window.requestHandled(CMD_PLAY);
    EXPECT_TRUE(labelTexts(window).contains("Slot 0"));
}

TEST(LightWindow, PlaysAtPowerOnWhenItWasPlayingAndFollowsPlayAndStop) {
    vdev::VirtualDevice device;
    device.setSlot(0, redSlot());
    device.setPlaying(true);

    vlight::Milliseconds now(0);
    LightWindow window(device, [&now] { return now; });
    now = vlight::Milliseconds(500);
    window.refresh();
    EXPECT_EQ(window.lampRow()->lamps()[0], 128);

    sendToModel(device, {CMD_STOP});
    window.requestHandled(CMD_STOP);
    now = vlight::Milliseconds(5000);
    window.refresh();
    EXPECT_EQ(window.lampRow()->lamps()[0], 128);

    sendToModel(device, {CMD_PLAY});
    window.requestHandled(CMD_PLAY);
    now = vlight::Milliseconds(5500);
    window.refresh();
    EXPECT_EQ(window.lampRow()->lamps()[0], 128 + (255 - 128 + 1) / 2);
}

// Unplugged, the light is dark and its clock stands still; plugged in again it starts as at
// power-on: from slot 0 (fading up from dark) when it was playing, else dark.
class Unplugging : public ::testing::TestWithParam<bool> {};

TEST_P(Unplugging, GoesDarkAndPluggingInIsAPowerOn) {
    const bool playing = GetParam();
    vdev::VirtualDevice device;
    device.setSlot(0, redSlot());
    device.setPlaying(playing);
    vlight::Milliseconds now(0);
    LightWindow window(device, [&now] { return now; });
    window.show();
    now = vlight::Milliseconds(1050); // slot 0 fully red while playing
    window.refresh();
    const QColor dark(0, 0, 0);
    const QColor red(255, 0, 0);
    EXPECT_EQ(drawnLamps(window)[0], playing ? red : dark);

    window.pluggedBox()->click();
    for (const vlight::Milliseconds later :
         {vlight::Milliseconds(1100), vlight::Milliseconds(30000)}) {
        now = later;
        window.refresh();
        EXPECT_EQ(drawnLamps(window), std::vector<QColor>(8, dark));
        EXPECT_TRUE(labelTexts(window).contains("Unplugged"));
    }

    window.pluggedBox()->click();
    now = vlight::Milliseconds(30500); // half way through slot 0's fade from dark
    window.refresh();
    EXPECT_EQ(drawnLamps(window)[7], playing ? QColor(128, 0, 0) : dark);
    EXPECT_TRUE(labelTexts(window).contains(playing ? "Slot 0" : "Stopped"));
}

INSTANTIATE_TEST_SUITE_P(LightWindow, Unplugging, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Playing" : "Stopped"; });

} // namespace
