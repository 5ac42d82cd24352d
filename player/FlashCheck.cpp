/*
 * Detects stretches of an LED show that flash more than three times a second and words a warning
 * about them. flashStretches traces each LED's colour over several repeated rounds as a
 * piecewise-linear signal, finds its peak-to-valley changes in luminance and in redness, keeps
 * those that count as flashes and flags one-second windows holding seven or more. Flags from all
 * LEDs are merged into stretches, across the round's wrap too, and tagged with their slots;
 * flashWarning turns the stretches into one sentence.
 */
#include "FlashCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace playback {

namespace {

constexpr Milliseconds WINDOW{1000};
// More than three flashes of two opposite changes each: seven changes in one window.
constexpr int CHANGES_FLAGGED = 7;

// An LED's state as light: its PWM levels are linear, so no sRGB decoding.
struct LedState {
    double red, green, blue;

    double luminance() const { return 0.2126 * red + 0.7152 * green + 0.0722 * blue; }
    // WCAG's red measure, (R - G - B) * 320 with negative values taken as 0.
    double redness() const { return std::max(0.0, red - green - blue) * 320.0; }
    // Red carries at least 80% of the light: (1, 0.1, 0.1) gives 1/1.2, about 0.83, and counts; an
    // off LED never does.
    bool saturatedRed() const {
        const double sum = red + green + blue;
        return sum > 0 && red / sum >= 0.8;
    }
};

LedState ledState(const Lamps& lamps, unsigned led) {
    return {lamps[redIndex(led)] / 255.0, lamps[greenIndex(led)] / 255.0,
            lamps[blueIndex(led)] / 255.0};
}

struct Point {
    Milliseconds time;
    LedState state;
};

// The LED's states where its straight pieces meet, over `rounds` steady rounds: each slot fades
// in a straight line from the colours before it, then holds. Of several states at one moment
// only the first and the last are ever seen.
std::vector<Point> ledPoints(const Show& show, unsigned led, int rounds) {
    std::vector<Point> points;
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < show.active.size(); ++i) {
            const ShowSlot& slot = show.active[i];
            // The first slot fades from the last slot's colours, as the show repeats.
            const Lamps& from = show.active[i > 0 ? i - 1 : show.active.size() - 1].lamps;
            // Times run on across rounds: in round 2 of a 500 ms show, a slot starting at 100 ms
            // starts at 1100 ms.
            const Milliseconds start = show.round * round + slot.start;
            for (const Point& point : {Point{start, ledState(from, led)},
                                       Point{start + slot.fade, ledState(slot.lamps, led)}}) {
                // A third state at the same moment as the two before replaces the last, so only
                // the first and final ones there stay; a zero fade gives two points at one time, a
                // jump.
                if (points.size() >= 2 && points[points.size() - 2].time == point.time &&
                    points.back().time == point.time)
                    points.back() = point;
                else
                    points.push_back(point);
            }
        }
    }
    return points;
}

// A peak or valley with the time it is held, so a change is timed from leaving one extreme to
// reaching the next.
struct Extreme {
    double value;
    Milliseconds first, last; // when it is reached and when it is left
    bool saturatedRed;
};

struct Change {
    Extreme from, to;
};

// The changes of at least `threshold` between the signal's peaks and valleys, smaller wiggles
// on the way left out (the darker state's limit and red's saturation are the caller's).
template <class Measure>
std::vector<Change> changes(const std::vector<Point>& points, double threshold, Measure measure) {
    std::vector<Change> found;
    if (points.empty())
        return found;
    auto extremeOf = [&](const Point& p) {
        return Extreme{measure(p.state), p.time, p.time, p.state.saturatedRed()};
    };
    // Until the range seen first reaches the threshold no direction is known; e.g. 0.5, 0.2, 0.9
    // with threshold 0.1: at 0.2 the range is 0.3 and the high came first, so the signal falls
    // from 0.5; 0.9 then closes the change 0.5 to 0.2 and starts a rise from 0.2.
    Extreme anchor = extremeOf(points[0]);
    Extreme low = anchor, high = anchor, peak = anchor;
    int direction = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const Extreme here = extremeOf(points[i]);
        if (direction == 0) {
            if (here.value < low.value)
                low = here;
            else if (here.value == low.value)
                low.last = here.last;
            if (here.value > high.value)
                high = here;
            else if (here.value == high.value)
                high.last = here.last;
            if (high.value - low.value >= threshold) {
                direction = high.first > low.first ? 1 : -1;
                anchor = direction > 0 ? low : high;
                peak = direction > 0 ? high : low;
            }
            continue;
        }
        // Going further the same way moves the peak, an equal value lengthens its hold, and only a
        // reversal of at least the threshold closes a change; smaller reversals are passed over.
        if (direction * (here.value - peak.value) > 0) {
            peak = here;
        } else if (here.value == peak.value) {
            peak.last = here.last;
        } else if (std::abs(here.value - peak.value) >= threshold) {
            found.push_back({anchor, peak});
            anchor = peak;
            peak = here;
            direction = -direction;
        }
    }
    // The last run is kept although it never reversed, ending at its latest peak.
    if (direction != 0)
        found.push_back({anchor, peak});
    return found;
}

struct Span {
    Milliseconds begin, end;
};

// The stretches of windows beginning in [from, to) that hold more than three flashes.
std::vector<Span> flaggedSpans(const std::vector<Change>& counted, Milliseconds from,
                               Milliseconds to) {
    std::vector<Span> spans;
    // Each counted change leaving its extreme in [from, to) opens a window; j passes the changes
    // that reach their next extreme before the window ends, e.g. seven of them flag begin up to
    // the seventh's arrival.
    for (size_t i = 0; i < counted.size(); ++i) {
        const Milliseconds begin = counted[i].from.last;
        if (begin < from || begin >= to)
            continue;
        size_t j = i;
        while (j < counted.size() && counted[j].to.first < begin + WINDOW)
            ++j;
        if (int(j - i) >= CHANGES_FLAGGED)
            spans.push_back({begin, counted[j - 1].to.first});
    }
    return spans;
}

// Sorts by start and joins stretches that overlap or touch, uniting their LED bits.
std::vector<FlashStretch> merged(std::vector<FlashStretch> stretches, const Show& show) {
    std::sort(stretches.begin(), stretches.end(),
              [](const FlashStretch& a, const FlashStretch& b) { return a.begin < b.begin; });
    std::vector<FlashStretch> result;
    for (const FlashStretch& stretch : stretches) {
        if (!result.empty() && stretch.begin <= result.back().end) {
            result.back().end = std::max(result.back().end, stretch.end);
            result.back().leds |= stretch.leds;
        } else {
            result.push_back(stretch);
        }
    }
    // One running across the wrap into the first one is the same stretch.
    while (result.size() > 1 && result.back().end >= result.front().begin + show.round) {
        result.back().end = std::max(result.back().end, result.front().end + show.round);
        result.back().leds |= result.front().leds;
        result.erase(result.begin());
    }
    for (FlashStretch& stretch : result) {
        // A stretch of a whole round or more covers the entire show and all slots; otherwise its
        // slots come from its end times, and a lastSlot below firstSlot is read by slotsText as a
        // wrap.
        if (stretch.end - stretch.begin >= show.round) {
            stretch.wholeRound = true;
            stretch.begin = Milliseconds(0);
            stretch.end = show.round;
            stretch.firstSlot = 0;
            stretch.lastSlot = int(show.active.size() - 1);
        } else {
            stretch.firstSlot = slotAt(show, stretch.begin);
            stretch.lastSlot = slotAt(show, stretch.end);
        }
    }
    return result;
}

// Joins with an en dash, e.g. 2 and 5 give "2–5".
std::string range(int first, int last) {
    return first == last ? std::to_string(first)
                         : std::to_string(first) + "\u2013" + std::to_string(last);
}

} // namespace

std::vector<FlashStretch> flashStretches(const Show& show) {
    if (show.active.empty() || show.still())
        return {};
    // Windows begin in the second round: the first settles the peaks, and later rounds hold
    // every window's end.
    const int rounds = int((WINDOW + show.round - Milliseconds(1)) / show.round) + 3;
    // Only windows beginning in round two count, shifted back a round so stretches fall within [0,
    // round).
    const Milliseconds from = show.round, to = show.round * 2;
    std::vector<FlashStretch> general, red;
    for (unsigned led = 0; led < LED_COUNT; ++led) {
        const std::vector<Point> points = ledPoints(show, led, rounds);
        std::vector<Change> counted;
        // A general flash is a luminance change of at least 0.1 whose darker side is below 0.8.
        for (const Change& change :
             changes(points, 0.1, [](const LedState& s) { return s.luminance(); }))
            if (std::min(change.from.value, change.to.value) < 0.8)
                counted.push_back(change);
        for (const Span& span : flaggedSpans(counted, from, to))
            general.push_back(
                {FlashKind::general, span.begin - from, span.end - from, 0, 0, uint8_t(1u << led)});
        counted.clear();
        // A red change must exceed 20 in redness, nextafter making the bound strict, and one of
        // its ends must be saturated red.
        for (const Change& change : changes(points, std::nextafter(20.0, 21.0),
                                            [](const LedState& s) { return s.redness(); }))
            if (change.from.saturatedRed || change.to.saturatedRed)
                counted.push_back(change);
        for (const Span& span : flaggedSpans(counted, from, to))
            red.push_back(
                {FlashKind::red, span.begin - from, span.end - from, 0, 0, uint8_t(1u << led)});
    }
    // Each kind is merged on its own, so general stretches come first and a red one over the same
    // slots stays a separate entry.
    std::vector<FlashStretch> stretches = merged(std::move(general), show);
    const std::vector<FlashStretch> reds = merged(std::move(red), show);
    stretches.insert(stretches.end(), reds.begin(), reds.end());
    return stretches;
}

std::string slotsText(const FlashStretch& stretch, size_t slotCount) {
    if (stretch.firstSlot == stretch.lastSlot)
        return "slot " + std::to_string(stretch.firstSlot);
    if (stretch.lastSlot > stretch.firstSlot)
        return "slots " + range(stretch.firstSlot, stretch.lastSlot);
    // A wrapped stretch lists its tail to the last slot, then its head from 0; slots 6 to 1 of 8
    // read "slots 6–7, 0–1".
    return "slots " + range(stretch.firstSlot, int(slotCount) - 1) + ", " +
           range(0, stretch.lastSlot);
}

std::string flashWarning(const std::vector<FlashStretch>& stretches, size_t slotCount) {
    std::vector<std::string> parts;
    for (const FlashStretch& stretch : stretches) {
        std::string text = slotsText(stretch, slotCount);
        // Drops the leading word and then duplicates, such as a general and a red stretch over the
        // same slots.
        text.erase(0, text.find(' ') + 1);
        if (std::find(parts.begin(), parts.end(), text) == parts.end())
            parts.push_back(text);
    }
    if (parts.empty())
        return {};
    // Plural when there are several parts or one part already holds a range or a wrap: "slot 3"
    // but "slots 2–4".
    const bool several = parts.size() > 1 || parts[0].find_first_of("\u2013,") != std::string::npos;
    std::string warning = std::string("may flash more than three times a second in ") +
                          (several ? "slots " : "slot ");
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            warning += i + 1 == parts.size() ? " and " : ", ";
        warning += parts[i];
    }
    return warning;
}

} // namespace playback
