#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "Sequencetable.h"
#include "Show.h"

class LampRow;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// Plays the editor's sequence on screen as our model of the light plays it, one steady round
// after another: the eight LEDs, Play/Pause, a step to the previous and next slot, the speed, a
// position bar over one round with the time and the slot, and a warning line while the show may
// flash more than three times a second. It reads the table itself, so an edit shows at once.
// It wakes only when what it shows changes, and not at all while paused or hidden.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<playback::Milliseconds()>;

    // `clock` gives the time the preview runs on; tests pass their own.
    PreviewWindow(const SequenceTable& table, Clock clock, QWidget* parent = nullptr);

    // Rebuilds the show from the table and shows the change, if there is one.
    void sequenceChanged();
    // Moves to the start of `slot` (as it fades in from the slot before) and plays.
    void startAt(int slot);

    void play();
    void pause();
    void stepSlot(int direction);
    void seek(playback::Milliseconds position);
    void setSpeed(int times);

    bool playing() const { return isPlaying; }
    playback::Milliseconds position() const;
    // Shows what the time is now (the timer's work; tests call it after moving their clock).
    void refresh();

    LampRow* lampRow() const { return lamps; }
    QPushButton* playButton() const { return playPause; }
    QPushButton* previousButton() const { return previous; }
    QPushButton* nextButton() const { return next; }
    QComboBox* speedBox() const { return speeds; }
    QSlider* positionBar() const { return bar; }
    QLabel* timeLabel() const { return timeText; }
    QLabel* slotLabel() const { return slotText; }
    QLabel* warningLabel() const { return warning; }
    const QTimer& frameTimer() const { return timer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void anchorAt(playback::Milliseconds position);
    void scheduleNext(playback::Milliseconds position);
    void showWarning();
    void growToFit();

    const SequenceTable& table;
    Clock now;
    playback::Show sequenceShow;
    bool isPlaying = false;
    int speed = 1;
    // Where the round was when the clock read anchorClock.
    playback::Milliseconds anchorClock{0};
    playback::Milliseconds anchorPosition{0};
    bool movingBar = false;

    LampRow* lamps;
    QPushButton* previous;
    QPushButton* playPause;
    QPushButton* next;
    QComboBox* speeds;
    QSlider* bar;
    QLabel* timeText;
    QLabel* slotText;
    QLabel* warning;
    QTimer timer;
};

// "m:ss" of a time in the round, or "m:ss.t" with tenths, for rounds shorter than ten seconds.
QString minutesAndSeconds(playback::Milliseconds time, bool tenths = false);
