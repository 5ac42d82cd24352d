#include <gtest/gtest.h>

#include "Show.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The light's lamps at 200 random moments over four rounds of a varied show (a slot that takes
// no time, fades from colours left by the last round and from colours shown before Play), as
// the virtual light played them before its model became the player.
struct Recording {
    std::array<SlotData, SLOT_RECORDS> slots{};
    unsigned count = 0;
    playback::Lamps start{};
    struct Moment {
        int64_t elapsed;
        playback::Frame frame;
    };
    std::vector<Moment> moments;
};

template <size_t N> void readValues(std::istringstream& line, std::array<uint8_t, N>& values) {
    for (uint8_t& value : values) {
        int number = -1;
        line >> number;
        value = uint8_t(number);
    }
}

Recording readRecording(const std::string& path) {
    Recording recording;
    std::ifstream file(path);
    std::string text;
    unsigned slot = 0;
    while (std::getline(file, text)) {
        std::istringstream line(text);
        std::string word;
        line >> word;
        if (word == "count") {
            line >> recording.count;
        } else if (word == "slot") {
            readValues(line, recording.slots.at(slot++));
        } else if (word == "start") {
            readValues(line, recording.start);
        } else if (word == "at") {
            Recording::Moment moment{};
            line >> moment.elapsed >> word >> moment.frame.slot >> word;
            readValues(line, moment.frame.lamps);
            recording.moments.push_back(moment);
        }
    }
    return recording;
}

TEST(LightMoments, ThePlayerGivesWhatTheLightShowed) {
    const Recording recording = readRecording(LIGHT_MOMENTS);
    ASSERT_EQ(recording.moments.size(), 200u);
    const playback::Show show = playback::showOf(recording.slots, recording.count);
    for (const Recording::Moment& moment : recording.moments) {
        const playback::Frame frame =
            playback::frameAt(show, recording.start, playback::Milliseconds(moment.elapsed));
        EXPECT_EQ(frame.slot, moment.frame.slot) << moment.elapsed;
        EXPECT_EQ(frame.lamps, moment.frame.lamps) << moment.elapsed;
    }
}

} // namespace
