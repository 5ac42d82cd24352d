#include "FramePlan.h"

#include <algorithm>

namespace render {

namespace {

using playback::Milliseconds;

struct Candidate {
    Milliseconds at; // show time whose picture it is
    int64_t cs;      // where it starts in the animation
    bool hold;
};

int64_t toCentiseconds(Milliseconds time, int speed) {
    const int64_t unit = 10 * int64_t(speed);
    return (time.count() + unit / 2) / unit;
}

// Every step of every fade and the start of every hold, on the animation's hundredths.
std::vector<Candidate> candidates(const playback::Show& show, int speed) {
    std::vector<Candidate> found;
    for (const playback::ShowSlot& slot : show.active) {
        if (slot.fade.count() > 0) {
            const int64_t steps = std::min<int64_t>(
                MOST_FADE_FRAMES, (slot.fade.count() + FADE_FRAME_MS - 1) / FADE_FRAME_MS);
            for (int64_t k = 0; k < steps; ++k) {
                const int64_t cs = toCentiseconds(slot.start + slot.fade * k / steps, speed);
                // The picture at the frame's own time, which lies in the fade or at its start.
                const Milliseconds at = std::clamp(Milliseconds(cs * 10 * speed), slot.start,
                                                   slot.start + slot.fade - Milliseconds(1));
                found.push_back({at, cs, false});
            }
        }
        if (slot.hold.count() > 0)
            found.push_back(
                {slot.start + slot.fade, toCentiseconds(slot.start + slot.fade, speed), true});
    }
    return found;
}

} // namespace

std::vector<AnimationFrame> animationFrames(const playback::Show& show, int speed) {
    speed = std::max(1, speed);
    if (show.active.empty() || show.still())
        return {{playback::steadyFrameAt(show, Milliseconds(0)).lamps, Milliseconds(0), 0}};

    // Frames shorter than the shortest are merged into the one before; a hold's picture wins,
    // as it is what the fades lead to.
    std::vector<Candidate> kept;
    for (const Candidate& c : candidates(show, speed)) {
        if (kept.empty() || c.cs - kept.back().cs >= SHORTEST_FRAME_CS)
            kept.push_back(c);
        else if (c.hold)
            kept.back() = {c.at, kept.back().cs, true};
    }
    const int64_t end = toCentiseconds(show.round, speed);
    while (kept.size() > 1 && end - kept.back().cs < SHORTEST_FRAME_CS)
        kept.pop_back();

    std::vector<AnimationFrame> frames;
    for (size_t i = 0; i < kept.size(); ++i) {
        int64_t length = (i + 1 < kept.size() ? kept[i + 1].cs : end) - kept[i].cs;
        const playback::Lamps lamps = playback::steadyFrameAt(show, kept[i].at).lamps;
        if (!frames.empty() && frames.back().lamps == lamps) {
            const int64_t room = LONGEST_FRAME_CS - frames.back().centiseconds;
            const int64_t added = std::min(room, length);
            frames.back().centiseconds += int(added);
            length -= added;
        }
        for (Milliseconds at = kept[i].at; length > 0;
             at += Milliseconds(int64_t(LONGEST_FRAME_CS) * 10 * speed)) {
            const int64_t piece = std::min<int64_t>(length, LONGEST_FRAME_CS);
            frames.push_back({lamps, at, int(piece)});
            length -= piece;
        }
    }
    return frames;
}

} // namespace render
