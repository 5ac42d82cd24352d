#include "TextFit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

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

bool sameLine(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && a.bottom() >= b.top();
}

// The span of x a widget may take on its line: up to TEXT_SPARE pixels from its nearest
// neighbours on either side and from the parent's edges (or where it already reaches).
std::pair<int, int> freeSpan(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    const QRect box = widget->geometry();
    int left = std::min(box.left(), TEXT_SPARE);
    int right = std::max(box.right() + 1, parent->width() - TEXT_SPARE);
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!sibling || sibling == widget || sibling->isWindow() ||
            !sameLine(sibling->geometry(), box))
            continue;
        const QRect other = sibling->geometry();
        if (other.right() < box.left())
            left = std::max(left, std::min(box.left(), other.right() + 1 + TEXT_SPARE));
        else if (other.left() > box.right())
            right = std::min(right, std::max(box.right() + 1, other.left() - TEXT_SPARE));
    }
    return {left, right};
}

int buttonTextRoom(const QPushButton* button, int width) {
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return width - 2 * (frame + TEXT_SPARE);
}

qreal advance(const QWidget* widget, const QString& text) {
    return QFontMetricsF(widget->font()).horizontalAdvance(text);
}

// What a label's box needs beyond its text's advance: at a fractional display scale the hinted
// glyphs come out up to a pixel or so wider.
constexpr int LABEL_SLACK = 2;

// Buttons that share their left edge and width form a column, which grows as one.
void fitButtons(QWidget* window) {
    std::map<std::pair<QWidget*, std::pair<int, int>>, std::vector<QPushButton*>> columns;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        columns[{button->parentWidget(), {button->x(), button->width()}}].push_back(button);
    for (const auto& [key, buttons] : columns) {
        int growth = 0;
        for (QPushButton* button : buttons) {
            const qreal missing =
                advance(button, button->text()) - buttonTextRoom(button, button->width());
            growth = std::max(growth, int(std::ceil(missing)));
        }
        if (growth > 0) {
            // Half to each side where both have room, else as much as either side has.
            int left = 0, right = 0;
            for (int step = 0; step < growth; ++step) {
                bool grown = false;
                for (bool toLeft : {step % 2 == 0, step % 2 != 0}) {
                    const bool fitsAll = std::all_of(buttons.begin(), buttons.end(), [&](auto* b) {
                        const auto [free, freeRight] = freeSpan(b);
                        return toLeft ? b->x() - left - 1 >= free
                                      : b->x() + b->width() + right + 1 <= freeRight;
                    });
                    if (fitsAll) {
                        (toLeft ? left : right) += 1;
                        grown = true;
                        break;
                    }
                }
                if (!grown)
                    break;
            }
            for (QPushButton* button : buttons)
                button->setGeometry(button->x() - left, button->y(), button->width() + left + right,
                                    button->height());
        }
        for (QPushButton* button : buttons)
            shrinkUntil(button, [&](const QFont& font) {
                return QFontMetricsF(font).horizontalAdvance(button->text()) <=
                       buttonTextRoom(button, button->width());
            });
    }
}

// A label's line must fit its height whole, or its descenders are cut at the bottom.
bool fitsLabelHeight(const QFontMetricsF& metrics, int height) {
    return metrics.ascent() + metrics.descent() <= height + 0.05;
}

// A label ends TEXT_SPARE pixels before what follows it; a longer text moves its start to the
// left as far as the free space allows.
void fitLabel(QLabel* label) {
    if (label->text().isEmpty() || label->wordWrap())
        return;
    const int bound = labelRightBound(label) - TEXT_SPARE;
    const int needed = int(std::ceil(advance(label, label->text()))) + LABEL_SLACK;
    if (label->x() + needed > bound) {
        const int left = std::max(freeSpan(label).first, bound - needed);
        label->setGeometry(left, label->y(), std::max(label->width(), bound - left),
                           label->height());
    }
    const qreal room = bound - label->x();
    shrinkUntil(label, [&](const QFont& font) {
        const QFontMetricsF metrics(font);
        return metrics.horizontalAdvance(label->text()) + LABEL_SLACK <= room &&
               fitsLabelHeight(metrics, label->height());
    });
    // Wide enough for the text, and ending before the spare where the designed width allows.
    const int width = int(std::ceil(advance(label, label->text()))) + LABEL_SLACK;
    const int limit = bound - label->x();
    if (label->width() < width || label->width() > limit)
        label->resize(std::max(width, std::min(label->width(), limit)), label->height());
}

// Each paragraph on one line, and the last line with ink inside the box; the box first grows to
// the right into the free space.
void fitTextBox(QTextEdit* box) {
    QTextDocument* document = box->document();
    qreal widest = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        widest = std::max(widest, advance(box, block.text()));
    const int needed = int(std::ceil(widest)) + TEXT_SPARE;
    if (needed > box->width())
        box->resize(std::min(needed, freeSpan(box).second - box->x()), box->height());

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
        if (sameLine(box, label->geometry()) && box.left() > label->x())
            bound = std::min(bound, box.left());
    }
    return bound;
}

void fitTexts(QWidget* window) {
    fitButtons(window);
    for (QLabel* label : window->findChildren<QLabel*>())
        fitLabel(label);
    for (QTextEdit* box : window->findChildren<QTextEdit*>())
        fitTextBox(box);
}
