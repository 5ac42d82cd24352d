/*
 * Plays a show built from the table against a clock. The position is kept as an anchor, a clock
 * reading paired with a place in the round, and is derived from the elapsed clock time times the
 * speed, so play, pause, seek, step and speed changes each re-anchor first. refresh reads that
 * position and sets the lamps, labels and bar, and while playing and visible it arms a single-shot
 * timer through scheduleNext for the next moment the picture changes. movingBar stops the code's
 * own bar updates from seeking.
 */
#include "PreviewWindow.h"

#include "FlashCheck.h"
#include "LampRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

using playback::Milliseconds;

namespace {

// Fades are drawn at about 30 frames a second of the viewer's time, and nothing faster.
constexpr Milliseconds FADE_FRAME{33};
// The shortest real wait between two wakes, at any speed.
constexpr Milliseconds FASTEST_FRAME{33};

// The speed multipliers offered; each item stores its number as data, which setSpeed reads back.
constexpr int SPEEDS[] = {1, 10, 60};

// A slot with no fade and no hold is never landed on by stepping.
bool takesTime(const playback::ShowSlot& slot) {
    return (slot.fade + slot.hold).count() > 0;
}

} // namespace

// 75300 ms gives 75 seconds, so "1:15"; with tenths, 75300 / 100 % 10 = 3 gives "1:15.3".
QString minutesAndSeconds(Milliseconds time, bool tenths) {
    const long long seconds = time.count() / 1000;
    const QString text = QString("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
    return tenths ? text + QString(".%1").arg(time.count() / 100 % 10) : text;
}

PreviewWindow::PreviewWindow(const SequenceTable& table, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window), table(table), now(std::move(clock)), lamps(new LampRow(this)),
      previous(new QPushButton("Previous Slot", this)), playPause(new QPushButton("Play", this)),
      next(new QPushButton("Next Slot", this)), speeds(new QComboBox(this)),
      bar(new QSlider(Qt::Horizontal, this)), timeText(new QLabel(this)),
      slotText(new QLabel(this)), warning(new QLabel(this)) {
    setWindowTitle("Preview Sequence");
    for (int times : SPEEDS)
        speeds->addItem(QString("%1\u00D7").arg(times), times);

    auto* position = new QHBoxLayout;
    position->addWidget(bar, 1);
    position->addWidget(timeText);
    position->addWidget(slotText);
    auto* controls = new QHBoxLayout;
    controls->addWidget(previous);
    controls->addWidget(playPause);
    controls->addWidget(next);
    controls->addStretch();
    controls->addWidget(new QLabel("Speed", this));
    controls->addWidget(speeds);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lamps);
    layout->addLayout(position);
    layout->addLayout(controls);
    layout->addWidget(warning);
    auto* estimate = new QLabel("Played as our model of the light plays it: its timing is an "
                                "estimate, the light's own is its firmware's.",
                                this);
    estimate->setWordWrap(true);
    estimate->setEnabled(false); // greyed: a note, not a control
    layout->addWidget(estimate);
    warning->setWordWrap(true);
    warning->setStyleSheet("color: #a00000;");
    // Reserves the width of "Slot 75" so the labels beside the bar keep their place as the number
    // changes.
    slotText->setMinimumWidth(slotText->fontMetrics().horizontalAdvance("Slot 75"));

    // Single-shot because scheduleNext arms it again with a different wait after each refresh.
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &PreviewWindow::refresh);
    connect(playPause, &QPushButton::clicked, this, [this] { isPlaying ? pause() : play(); });
    connect(previous, &QPushButton::clicked, this, [this] { stepSlot(-1); });
    connect(next, &QPushButton::clicked, this, [this] { stepSlot(1); });
    connect(speeds, &QComboBox::currentIndexChanged, this,
            [this](int index) { setSpeed(speeds->itemData(index).toInt()); });
    connect(bar, &QSlider::valueChanged, this, [this](int value) {
        // setValue calls from refresh and sequenceChanged would otherwise come back here as a seek
        // and re-anchor.
        if (!movingBar)
            seek(Milliseconds(value));
    });
    sequenceChanged();
}

// While playing: anchorPosition 2000 with 500 ms elapsed at speed 10 gives 7000, which timeInRound
// wraps into the round.
Milliseconds PreviewWindow::position() const {
    if (!isPlaying)
        return anchorPosition;
    return playback::timeInRound(anchorPosition + (now() - anchorClock) * speed,
                                 sequenceShow.round);
}

void PreviewWindow::anchorAt(Milliseconds position) {
    anchorClock = now();
    anchorPosition = playback::timeInRound(position, sequenceShow.round);
}

void PreviewWindow::sequenceChanged() {
    // Read before the show is replaced, so it is measured in the old round; anchorAt then wraps it
    // into the new one.
    const Milliseconds at = position();
    playback::Show rebuilt = playback::showOf(table);
    // An unchanged show keeps running untouched. The empty check lets the first call from the
    // constructor through even when the rebuilt show equals the default one.
    if (rebuilt == sequenceShow && !sequenceShow.active.empty())
        return;
    sequenceShow = std::move(rebuilt);
    anchorAt(at);
    isPlaying = isPlaying && !sequenceShow.still(); // a still picture has nothing to play
    // setRange may clamp the value and emit valueChanged, which must not seek.
    movingBar = true;
    // The bar covers 0 to round-1 ms, and collapses to 0 when the round is empty.
    bar->setRange(0, int(std::max<int64_t>(0, sequenceShow.round.count() - 1)));
    bar->setEnabled(!sequenceShow.still());
    movingBar = false;
    showWarning();
    refresh();
}

void PreviewWindow::showWarning() {
    const std::string text =
        playback::flashWarning(playback::flashStretches(sequenceShow), sequenceShow.active.size());
    warning->setText(text.empty() ? QString()
                                  : "Warning: this show " + QString::fromStdString(text) +
                                        " (an estimate from our model of the light).");
    warning->setVisible(!text.empty());
    growToFit();
}

// An open window keeps its size when the warning line comes, so the layout would squeeze the rows
// below the lamps up over them: the window grows to the height its rows need at its width.
void PreviewWindow::growToFit() {
    if (!isVisible())
        return; // a window not yet shown takes its size from its layout when it shows
    layout()->activate();
    // Word-wrapped labels make the height depend on the width, so the height for the current width
    // is asked for when the layout can give it.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalMinimumSize().height();
    if (height() < needed)
        resize(width(), needed);
}

void PreviewWindow::startAt(int slot) {
    // An out-of-range slot leaves the position where it is and just plays.
    if (slot >= 0 && size_t(slot) < sequenceShow.active.size())
        anchorAt(sequenceShow.active[size_t(slot)].start);
    play();
}

void PreviewWindow::play() {
    anchorAt(position());
    // Play on a still show leaves it paused.
    isPlaying = !sequenceShow.still();
    refresh();
}

void PreviewWindow::pause() {
    // Anchoring before isPlaying turns false freezes the position at this very moment.
    anchorAt(position());
    isPlaying = false;
    timer.stop();
    refresh();
}

// To the start of the next or previous slot that takes time, round the wrap.
void PreviewWindow::stepSlot(int direction) {
    if (sequenceShow.still())
        return;
    const int count = int(sequenceShow.active.size());
    // The index wraps both ways: with 4 slots, (3 + 1 + 4) % 4 = 0 and (0 - 1 + 4) % 4 = 3. If the
    // only slot that takes time is the current one, it comes back to its own start.
    int slot = playback::slotAt(sequenceShow, position());
    do
        slot = (slot + direction + count) % count;
    while (!takesTime(sequenceShow.active[size_t(slot)]));
    anchorAt(sequenceShow.active[size_t(slot)].start);
    refresh();
}

void PreviewWindow::seek(Milliseconds to) {
    anchorAt(to);
    refresh();
}

void PreviewWindow::setSpeed(int times) {
    anchorAt(position());
    // Speeds below 1 become 1. The box is moved only to a listed speed that is not already
    // selected, so its change signal does not call setSpeed again.
    speed = std::max(1, times);
    const int index = speeds->findData(speed);
    if (index >= 0 && index != speeds->currentIndex())
        speeds->setCurrentIndex(index);
    refresh();
}

void PreviewWindow::refresh() {
    const Milliseconds at = position();
    const playback::Frame frame = playback::steadyFrameAt(sequenceShow, at);
    lamps->setLamps(frame.lamps);
    playPause->setText(isPlaying ? "Pause" : "Play");
    // A short round would read "0:00 / 0:00" in whole seconds.
    const bool tenths = sequenceShow.round < std::chrono::seconds(10);
    timeText->setText(minutesAndSeconds(at, tenths) + " / " +
                      minutesAndSeconds(sequenceShow.round, tenths));
    slotText->setText(frame.slot < 0 ? QString("Slot -") : QString("Slot %1").arg(frame.slot));
    // The bar moves only when its handle would land on another pixel.
    const int span = std::max(1, bar->width());
    const int value = int(at.count());
    if (QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), bar->value(), span) !=
            QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), value, span) ||
        !isPlaying) {
        movingBar = true;
        bar->setValue(value);
        movingBar = false;
    }
    // The timer runs only while playing and visible; hideEvent stops it too.
    if (isPlaying && isVisible())
        scheduleNext(at);
    else
        timer.stop();
}

// Wakes when the picture next changes: the next fade frame, the end of the hold, the next
// second on the clock or the next pixel of the bar, whichever comes first.
void PreviewWindow::scheduleNext(Milliseconds at) {
    const int index = playback::slotAt(sequenceShow, at);
    const playback::ShowSlot& slot = sequenceShow.active[size_t(index)];
    const Milliseconds into = at - slot.start;
    // Inside the fade it waits one fade frame of viewer time, which is FADE_FRAME * speed of show
    // time. Otherwise it waits for the end of the hold: fade 1000, hold 2000, into 1500 waits
    // 1500.
    Milliseconds wait = into < slot.fade ? FADE_FRAME * speed : slot.fade + slot.hold - into;
    // The clock text changes on the next whole second: at 7300 that is 700 ms away.
    wait = std::min(wait, Milliseconds(1000) - at % Milliseconds(1000));
    const int64_t pixels = std::max(1, bar->width());
    // One bar pixel of show time, rounded up: a round of 60000 over 300 pixels is 200 ms.
    wait = std::min(wait, Milliseconds((sequenceShow.round.count() + pixels - 1) / pixels));
    // Show time becomes real time, divided by the speed and rounded up, and never less than 33:
    // 700 at speed 10 gives 70, and 200 at speed 60 gives 4 and so 33.
    const Milliseconds real = std::max(FASTEST_FRAME, (wait + Milliseconds(speed - 1)) / speed);
    // Capped at a day so the count fits the int the timer takes.
    timer.start(int(std::min<int64_t>(real.count(), 24 * 3600 * 1000)));
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restarts the timer, which hideEvent stopped.
    refresh();
}

void PreviewWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer.stop();
}
