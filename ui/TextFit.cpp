#include "TextFit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int SMALLEST_PIXEL_SIZE = 7;

// Shrinks the widget's font until `fits` holds for it, or the smallest size is reached.
void shrinkUntil(QWidget* widget, const std::function<bool(const QFont&)>& fits) {
    QFont font = widget->font();
    if (font.pixelSize() <= 0 || fits(font))
        return;
    while (font.pixelSize() > SMALLEST_PIXEL_SIZE && !fits(font))
        font.setPixelSize(font.pixelSize() - 1);
    widget->setFont(font);
}

// A button's label is centred between its frame's sides.
void fitButton(QPushButton* button) {
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const qreal room = button->width() - 2 * (frame + TEXT_SPARE);
    shrinkUntil(button, [&](const QFont& font) {
        return QFontMetricsF(font).horizontalAdvance(button->text()) <= room;
    });
}

// A label's line is centred in its height: its descenders must not be cut at the bottom. A pixel
// is kept free below them, as the hinted glyphs may come out a pixel lower.
bool fitsLabelHeight(const QFontMetricsF& metrics, const QString& text, int height) {
    const qreal baseline = std::floor((height - metrics.height()) / 2) + metrics.ascent();
    const QRectF ink = metrics.tightBoundingRect(text);
    return baseline + ink.top() >= 1 && baseline + ink.bottom() <= height - 2;
}

void fitLabel(QLabel* label) {
    if (label->text().isEmpty() || label->wordWrap())
        return;
    const qreal room = labelRightBound(label) - TEXT_SPARE - label->x();
    shrinkUntil(label, [&](const QFont& font) {
        const QFontMetricsF metrics(font);
        return metrics.horizontalAdvance(label->text()) <= room &&
               fitsLabelHeight(metrics, label->text(), label->height());
    });
    // Wide enough for the text, and ending before the spare where the designed width allows.
    const int needed =
        int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
    const int limit = labelRightBound(label) - TEXT_SPARE - label->x();
    if (label->width() < needed || label->width() > limit)
        label->resize(std::max(needed, std::min(label->width(), limit)), label->height());
}

// Each paragraph on one line, and the last line with ink inside the box.
void fitTextBox(QTextEdit* box) {
    QTextDocument* document = box->document();
    const qreal width = box->width() - TEXT_SPARE;
    const qreal height = box->height() - TEXT_SPARE;
    shrinkUntil(box, [&](const QFont& font) {
        document->setDefaultFont(font);
        document->setTextWidth(box->width());
        qreal bottom = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (QFontMetricsF(font).horizontalAdvance(block.text()) > width)
                return false;
            if (!block.text().isEmpty())
                bottom = document->documentLayout()->blockBoundingRect(block).bottom();
        }
        return bottom <= height;
    });
    document->setDefaultFont(box->font());
}

} // namespace

int labelRightBound(const QWidget* label) {
    const QWidget* parent = label->parentWidget();
    int bound = parent->width();
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!sibling || sibling == label || sibling->isWindow())
            continue;
        const QRect box = sibling->geometry();
        const bool sameLine =
            box.top() < label->geometry().bottom() && box.bottom() > label->geometry().top();
        if (sameLine && box.left() > label->x())
            bound = std::min(bound, box.left());
    }
    return bound;
}

void fitTexts(QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        fitButton(button);
    for (QLabel* label : window->findChildren<QLabel*>())
        fitLabel(label);
    for (QTextEdit* box : window->findChildren<QTextEdit*>())
        fitTextBox(box);
}
