/*
 * Renders Shows to GIF with render::gifAnimation and render::writeGifAnimation, then reads them
 * back with readGif to compare them with the player. render::animationFrames plans each frame's
 * start and length in centiseconds. The tests check the picture size, total length and looping,
 * and that lamp centres show playback::steadyFrameAt colours. They also check the limits on fade
 * and hold frames, golden digests of the encoded bytes, and how an existing file is treated.
 */
#include <gtest/gtest.h>

#include "AnimationFile.h"
#include "FlashCheck.h"
#include "FramePlan.h"
#include "GifAnimation.h"
#include "GifReader.h"
#include "LampPicture.h"
#include "TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <numeric>

namespace {

using playback::Milliseconds;

// Holds the hold and fade time codes of one slot.
struct Timing {
    uint8_t hold, fade;
};

// Distinct colours on every LED, with the given times slot after slot.
playback::Show showOf(const std::vector<Timing>& timings) {
    // For example, slot 1 byte 2 gets (7 + 10 + 2) % 16 = 3. Unused slots stay zero and fall
    // outside the count.
    std::array<SlotData, SLOT_RECORDS> memory{};
    for (size_t s = 0; s < timings.size(); ++s) {
        for (unsigned i = 0; i < 24; ++i)
            memory[s][i] = uint8_t((s * 7 + i * 5 + s * i) % 16);
        memory[s][HOLD_INDEX] = timings[s].hold;
        memory[s][FADE_INDEX] = timings[s].fade;
    }
    return playback::showOf(memory, unsigned(timings.size()));
}

// Sums the frame delays read from the file, in hundredths of a second.
int totalCentiseconds(const ReadAnimation& animation) {
    return std::accumulate(animation.frames.begin(), animation.frames.end(), 0,
                           [](int sum, const ReadFrame& f) { return sum + f.centiseconds; });
}

// True when every LED's square centre is within 1 per channel of the player's colour for that LED.
bool near(const playback::Picture& picture, const playback::Lamps& lamps, int scale) {
    for (unsigned led = 0; led < LED_COUNT; ++led) {
        const playback::LampSquare square =
            playback::lampSquare(int(led), picture.width, picture.height, 16 * scale, 4 * scale);
        const playback::Rgb shown = picture.at(square.centreX(), square.centreY());
        const playback::Rgb played = playback::lampColour(lamps, led);
        if (std::abs(shown.red - played.red) > 1 || std::abs(shown.green - played.green) > 1 ||
            std::abs(shown.blue - played.blue) > 1)
            return false;
    }
    return true;
}

// Every frame shows the player's colours at the lamp centres: at the time it starts, or at
// speed N at some time of the stretch of the show it stands for.
void expectFramesFollowThePlayer(const playback::Show& show, const ReadAnimation& animation,
                                 int scale, int speed) {
    // at counts the GIF's centiseconds. At speed 1, only the frame's start, at*10 ms, is sampled.
    // At speed N the show runs N times faster, so the frame's show time from at*10*N up to
    // (at+cs+1)*10*N ms is scanned every 10 ms until a match is found. For example, at speed 10 a
    // frame at 5 cs lasting 4 cs is searched from 500 ms to 990 ms.
    int64_t at = 0;
    for (size_t i = 0; i < animation.frames.size(); ++i) {
        const ReadFrame& frame = animation.frames[i];
        EXPECT_GE(frame.centiseconds, render::SHORTEST_FRAME_CS) << "frame " << i;
        // Pixel (0, 0) must be the light's background colour, not part of a lamp.
        EXPECT_EQ(frame.picture.at(0, 0), playback::LIGHT_BACKGROUND);
        bool found = false;
        const int64_t end = speed == 1 ? at + 1 : at + frame.centiseconds + 1;
        for (int64_t t = at * 10 * speed; !found && t < end * 10 * speed; t += 10)
            found =
                near(frame.picture, playback::steadyFrameAt(show, Milliseconds(t)).lamps, scale);
        EXPECT_TRUE(found) << "frame " << i << " at " << at << " cs";
        at += frame.centiseconds;
    }
}

struct AnimationCase {
    const char* name;
    std::vector<Timing> timings;
    int scale, speed;
};

void PrintTo(const AnimationCase& c, std::ostream* os) {
    *os << c.name;
}

class Animation : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(Animation, PlaysOneRoundAsThePlayerDoesAndLoops) {
    const AnimationCase& c = GetParam();
    const playback::Show show = showOf(c.timings);
    const ReadAnimation animation = readGif(render::gifAnimation(show, {c.scale, c.speed}));
    ASSERT_TRUE(animation.valid);
    EXPECT_TRUE(animation.loops);
    EXPECT_EQ(animation.width, 164 * c.scale);
    EXPECT_EQ(animation.height, 24 * c.scale);
    // The total is the round in centiseconds divided by speed, rounded to nearest. FadesAndHolds
    // has a 2200 ms round, giving 220 cs. SixtyTimesFaster has 3700 ms, and (3700 + 300) / 600
    // gives 6.
    EXPECT_EQ(totalCentiseconds(animation), (show.round.count() + 5 * c.speed) / (10 * c.speed));
    expectFramesFollowThePlayer(show, animation, c.scale, c.speed);
    // Two short neighbours must differ. A frame at LONGEST_FRAME_CS may be one piece of a long
    // hold split for the delay limit, so it can repeat its neighbour.
    for (size_t i = 1; i < animation.frames.size(); ++i) {
        if (animation.frames[i].centiseconds < render::LONGEST_FRAME_CS &&
            animation.frames[i - 1].centiseconds < render::LONGEST_FRAME_CS) {
            EXPECT_NE(animation.frames[i].picture.rgb, animation.frames[i - 1].picture.rgb)
                << "frame " << i << " repeats the one before";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shows, Animation,
    ::testing::Values(
        AnimationCase{"FadesAndHolds", {{2, 4}, {0, 1}, {1, 0}, {0, 0}, {3, 2}}, 1, 1},
        AnimationCase{"Scaled", {{2, 4}, {1, 3}}, 3, 1},
        AnimationCase{"TenTimesFaster", {{2, 4}, {0, 1}, {1, 0}, {3, 2}}, 1, 10},
        AnimationCase{"SixtyTimesFaster", {{1, 1}, {1, 0}, {4, 5}}, 1, 60}),
    [](const ::testing::TestParamInfo<AnimationCase>& info) {
        return std::string(info.param.name);
    });

// A fade's frame lasts longer than 1/25 s only where the player's colours 1/25 s apart stay
// the same.
TEST(Animation, FadesGetTwentyFiveFramesASecondUpToTenSeconds) {
    // Fade codes 1, 4 and 7 are 0.1 s, 1 s and 10 s. Within the fade, each frame longer than 4 cs
    // must show the same lamps at every 40 ms step as at its start.
    for (uint8_t fade : {1, 4, 7}) {
        const playback::Show show = showOf({{1, fade}, {1, 0}});
        for (const render::AnimationFrame& frame : render::animationFrames(show)) {
            if (frame.at >= show.active[0].fade || frame.centiseconds <= 4)
                continue;
            for (Milliseconds t = frame.at;
                 t < frame.at + Milliseconds(frame.centiseconds * 10) && t < show.active[0].fade;
                 t += Milliseconds(40))
                EXPECT_EQ(playback::steadyFrameAt(show, frame.at).lamps,
                          playback::steadyFrameAt(show, t).lamps)
                    << "fade " << int(fade) << " frame at " << frame.at.count();
        }
    }
}

TEST(Animation, ALongFadeHasAtMost250FramesAndALongHoldIsSplitOnlyForTheDelayLimit) {
    const playback::Show show = showOf({{15, 15}, {1, 0}}); // 30-minute fade, 30-minute hold
    const auto frames = render::animationFrames(show);
    const auto inFade = std::count_if(frames.begin(), frames.end(),
                                      [&](const auto& f) { return f.at < show.active[0].fade; });
    EXPECT_LE(inFade, render::MOST_FADE_FRAMES);
    EXPECT_GT(inFade, 200);
    // The hold: 180000 hundredths in frames of at most 65535.
    const auto inHold = std::count_if(frames.begin(), frames.end(), [&](const auto& f) {
        return f.at >= show.active[0].fade && f.at < show.active[1].start;
    });
    EXPECT_EQ(inHold, 3);

    const ReadAnimation animation = readGif(render::gifAnimation(show, {}));
    ASSERT_TRUE(animation.valid);
    // The round is 30 minutes of fade, 30 of hold and 0.1 s for slot 1, which is 3600100 ms. That
    // is a whole number of centiseconds, so no rounding applies.
    EXPECT_EQ(totalCentiseconds(animation), show.round.count() / 10);
}

TEST(Animation, AStillShowIsOnePicture) {
    // Both slots take no time, so one frame of slot 1's colours is written and the GIF does not
    // loop. LED 3's centre is checked.
    const playback::Show show = showOf({{0, 0}, {0, 0}});
    const ReadAnimation animation = readGif(render::gifAnimation(show, {}));
    ASSERT_TRUE(animation.valid);
    ASSERT_EQ(animation.frames.size(), 1u);
    EXPECT_FALSE(animation.loops);
    const playback::LampSquare square = playback::lampSquare(3, 164, 24, 16, 4);
    EXPECT_EQ(animation.frames[0].picture.at(square.centreX(), square.centreY()),
              playback::lampColour(show.active[1].lamps, 3));
}

// The bytes of an animation, as a size and a 64-bit FNV-1a hash, as the encoder wrote them when
// it still built the whole file in memory: streaming the frames must change none of them.
struct Digest {
    size_t size;
    uint64_t hash;
    bool operator==(const Digest&) const = default;
};

void PrintTo(const Digest& d, std::ostream* os) {
    *os << "{" << d.size << ", 0x" << std::hex << d.hash << std::dec << "}";
}

// Computes 64-bit FNV-1a: starting from the offset basis, each byte is xored in and the result
// multiplied by the FNV prime.
Digest digestOf(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return {bytes.size(), hash};
}

struct GoldenCase {
    const char* name;
    std::vector<Timing> timings;
    int scale, speed;
    Digest digest;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class GoldenAnimation : public ::testing::TestWithParam<GoldenCase> {};

std::vector<uint8_t> contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads a whole file as bytes; the braces give the end iterator.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// In memory and streamed to a file frame by frame, with the frames told as they go.
TEST_P(GoldenAnimation, HasTheBytesItAlwaysHad) {
    const GoldenCase& c = GetParam();
    const playback::Show show = showOf(c.timings);
    EXPECT_EQ(digestOf(render::gifAnimation(show, {c.scale, c.speed})), c.digest);

    const TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "show.gif";
    std::vector<size_t> told;
    // Writes with replacing off into a fresh folder. The callback must be told every frame in
    // order, counting from 1, with a total equal to the frame plan's size.
    const render::EncodedAnimation written = render::writeGifAnimation(
        path.string(), show, {c.scale, c.speed}, false, [&](size_t done, size_t total) {
            told.push_back(done);
            EXPECT_EQ(total, render::animationFrames(show, c.speed).size());
        });
    ASSERT_FALSE(written.error) << written.error.message();
    EXPECT_EQ(digestOf(contents(path)), c.digest);
    EXPECT_EQ(written.bytes, c.digest.size);
    EXPECT_EQ(written.frames, render::animationFrames(show, c.speed).size());
    std::vector<size_t> everyFrame(written.frames);
    std::iota(everyFrame.begin(), everyFrame.end(), 1);
    EXPECT_EQ(told, everyFrame);
}

// Each digest pairs a size with a hash of earlier output, so any change in the encoded bytes fails
// these cases.
INSTANTIATE_TEST_SUITE_P(
    Shows, GoldenAnimation,
    ::testing::Values(
        GoldenCase{"FadesAndHolds",
                   {{2, 4}, {0, 1}, {1, 0}, {0, 0}, {3, 2}},
                   1,
                   1,
                   {17885, 0x71d6cabf65babc9eull}},
        GoldenCase{"FadesAndHoldsScaled",
                   {{2, 4}, {0, 1}, {1, 0}, {0, 0}, {3, 2}},
                   4,
                   1,
                   {79277, 0xb0c5dd3866d8b974ull}},
        GoldenCase{"TenTimesFaster",
                   {{2, 4}, {0, 1}, {1, 0}, {3, 2}},
                   2,
                   10,
                   {8687, 0x5d771d8dc11affbbull}},
        GoldenCase{"LongFadeAndHold", {{15, 15}, {1, 0}}, 2, 1, {249725, 0x490fe4dfb6d79057ull}},
        GoldenCase{"Still", {{0, 0}, {0, 0}}, 16, 1, {11572, 0x8bd9d24c60516afdull}}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// Without leave to replace, a file that is there stays as it was; with it, it is replaced.
TEST(AnimationFile, ReplacesAnExistingFileOnlyWhenTold) {
    const TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "taken.gif";
    std::ofstream(path) << "mine";
    const playback::Show show = showOf({{2, 4}, {1, 3}});
    EXPECT_EQ(render::writeGifAnimation(path.string(), show, {}, false).error,
              std::errc::file_exists);
    EXPECT_EQ(contents(path), std::vector<uint8_t>({'m', 'i', 'n', 'e'}));
    EXPECT_FALSE(render::writeGifAnimation(path.string(), show, {}, true).error);
    EXPECT_EQ(contents(path), render::gifAnimation(show, {}));
    // Exactly one entry must remain: the replaced file, with nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Animation, EqualNeighboursAreOneFrame) {
    std::array<SlotData, SLOT_RECORDS> memory{};
    for (unsigned s = 0; s < 3; ++s) {
        memory[s][0] = 15; // the same colours three times, each held 1 s
        memory[s][HOLD_INDEX] = 4;
    }
    memory[3][HOLD_INDEX] = 4; // then dark
    const auto frames = render::animationFrames(playback::showOf(memory, 4));
    // Slots 0 to 2 are equal, so their 1 s holds merge into one 300 cs frame; the dark slot 3
    // makes a 100 cs frame.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].centiseconds, 300);
    EXPECT_EQ(frames[1].centiseconds, 100);
}

} // namespace
