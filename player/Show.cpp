/*
 * Builds a Show from a light's memory or the editor's table and answers which colours and slot
 * play at any time. append lays the slots end to end, so each slot's start is the sum of every
 * fade and hold before it, and round is their total. All the frame queries bring the time into one
 * round and then binary-search the slots by start. They fade from the previous slot's colours, or
 * for slot 0 from a colour the caller chooses.
 */
#include "Show.h"

#include "SlotRecord.h"
#include "TimeCode.h"

#include <algorithm>

namespace playback {

// Only the first 24 channels are colours; the record's hold and fade are read separately by the
// callers.
Lamps slotLamps(const SlotData& slot) {
    Lamps lamps{};
    for (unsigned i = 0; i < lamps.size(); ++i)
        lamps[i] = channelBrightness(slot[i]);
    return lamps;
}

namespace {

void append(Show& show, const Lamps& lamps, TimeCode hold, TimeCode fade) {
    // The slot starts where the round ended so far, so starts never decrease, as slotIndexAt's
    // binary search needs.
    ShowSlot slot{lamps, Milliseconds(timeCodeMilliseconds(fade)),
                  Milliseconds(timeCodeMilliseconds(hold)), show.round};
    show.round += slot.fade + slot.hold;
    show.active.push_back(slot);
}

// Called only when done < total, so total is at least 1. From 0 to 255 at done 1 of 2: step 255,
// offset (255 + 1) / 2 = 128. From 255 to 0: step -255, offset -128, giving 127.
Lamps blend(const Lamps& from, const Lamps& to, Milliseconds done, Milliseconds total) {
    Lamps lamps{};
    for (unsigned i = 0; i < lamps.size(); ++i) {
        const int64_t step = (int64_t(to[i]) - from[i]) * done.count();
        // Rounded to the nearest level, halves away from the start colour.
        const int64_t offset =
            (step >= 0 ? step + total.count() / 2 : step - total.count() / 2) / total.count();
        lamps[i] = uint8_t(from[i] + offset);
    }
    return lamps;
}

// The slot whose fade or hold holds `t`, 0 <= t < round: the last slot starting at or before t
// (a slot that takes no time starts where the next one does, so it is never the last).
size_t slotIndexAt(const Show& show, Milliseconds t) {
    const auto after =
        std::upper_bound(show.active.begin(), show.active.end(), t,
                         [](Milliseconds time, const ShowSlot& slot) { return time < slot.start; });
    // Slot 0 starts at 0 and t ≥ 0, so at least one slot lies at or before t and the index is
    // never below 0.
    return size_t(after - show.active.begin()) - 1;
}

Frame frameInRound(const Show& show, const Lamps& firstFrom, Milliseconds t) {
    const size_t index = slotIndexAt(show, t);
    const ShowSlot& slot = show.active[index];
    const Milliseconds into = t - slot.start;
    if (into >= slot.fade)
        return {slot.lamps, int(index)};
    // Only slot 0 fades from the caller's colours; every later slot fades from the one before it.
    const Lamps& from = index > 0 ? show.active[index - 1].lamps : firstFrom;
    return {blend(from, slot.lamps, into, slot.fade), int(index)};
}

} // namespace

Show showOf(const std::array<SlotData, SLOT_RECORDS>& memory, unsigned count) {
    Show show;
    for (unsigned slot = 0; slot < std::min<unsigned>(count, SLOT_RECORDS); ++slot)
        append(show, slotLamps(memory[slot]), memory[slot][HOLD_INDEX], memory[slot][FADE_INDEX]);
    return show;
}

Show showOf(const SequenceTable& table) {
    Show show;
    // A negative count from the table becomes 0; a count above SLOT_COUNT is cut to it.
    const unsigned count = unsigned(std::clamp<int32_t>(table.getActiveSlots(), 0, SLOT_COUNT));
    for (unsigned slot = 0; slot < count; ++slot) {
        const SlotData record = slotRecordOf(table, slot);
        append(show, slotLamps(record), record[HOLD_INDEX], record[FADE_INDEX]);
    }
    return show;
}

Milliseconds timeInRound(Milliseconds time, Milliseconds round) {
    if (round.count() <= 0)
        return Milliseconds(0);
    const Milliseconds t = time % round;
    // C++ `%` keeps the dividend's sign, so -300 in a 1000 ms round gives -300, and adding the
    // round makes it 700.
    return t.count() < 0 ? t + round : t;
}

Frame frameAt(const Show& show, const Lamps& start, Milliseconds elapsed) {
    if (show.active.empty())
        return {start, -1};
    if (show.still())
        return {show.active.back().lamps, int(show.active.size() - 1)};
    // Only the first round fades slot 0 in from `start`; later rounds fade it in from the last
    // slot, as steadyFrameAt does.
    const bool firstRound = elapsed < show.round;
    return frameInRound(show, firstRound ? start : show.active.back().lamps,
                        timeInRound(elapsed, show.round));
}

Frame steadyFrameAt(const Show& show, Milliseconds time) {
    if (show.active.empty())
        return {};
    if (show.still())
        return {show.active.back().lamps, int(show.active.size() - 1)};
    return frameInRound(show, show.active.back().lamps, timeInRound(time, show.round));
}

int slotAt(const Show& show, Milliseconds time) {
    if (show.active.empty())
        return -1;
    if (show.still())
        return int(show.active.size() - 1);
    return int(slotIndexAt(show, timeInRound(time, show.round)));
}

} // namespace playback
