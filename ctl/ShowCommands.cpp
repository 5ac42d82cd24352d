/*
 * Holds the render and check commands and their formatting helpers. render checks the picture's
 * extension, --scale and --speed before it reads the sequence, then checks the output name. It
 * writes a GIF frame by frame through writeGifAnimation, or a PNG through a reserved file. It then
 * reports the size when told to and warns of flashes. check works out the flash stretches, prints
 * them as JSON or as lines, and exits with EXIT_FLASHES when there is any.
 */
#include "AnimationFile.h"
#include "CommandSupport.h"
#include "FlashCheck.h"
#include "Json.h"
#include "ProgressBar.h"
#include "ReservedFile.h"
#include "ShowPicture.h"
#include "Utf8Path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

// The commands that look at a sequence file's show without a light: render draws it, check
// looks for flashes. Both play it as our model of the light does, an estimate of its timing.

namespace fs = std::filesystem;

namespace {

// An option that was not given takes `lowest`, so both --scale and --speed default to 1. The whole
// text must parse: "3x", "" and "-1" fail, and "17" fails for --scale because it is above 16.
std::optional<int> numberIn(const std::optional<std::string>& text, int lowest, int highest) {
    if (!text)
        return lowest;
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::string lowerCaseExtension(const std::string& name) {
    // A name that cannot be turned into a path gives an empty extension, which render refuses.
    // ".GIF" becomes ".gif".
    std::string extension = pathFromUtf8(name).value_or(fs::path()).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// "1:05.250": minutes, seconds and milliseconds into the round.
std::string clockText(playback::Milliseconds time) {
    const long long ms = time.count();
    // Example: 65250 ms gives minutes 65250/60000 = 1, seconds 65 % 60 = 5 padded to "05", and
    // thousandths 250, so the text is "1:05.250". Minutes do not wrap into hours.
    std::string seconds = std::to_string(ms / 1000 % 60);
    std::string thousandths = std::to_string(ms % 1000);
    return std::to_string(ms / 60000) + ":" +
           std::string(2 - std::min<size_t>(2, seconds.size()), '0') + seconds + "." +
           std::string(3 - thousandths.size(), '0') + thousandths;
}

std::string ledsText(uint8_t leds) {
    std::string text;
    // Bit i stands for LED i, so 0b101 gives "0,2".
    for (unsigned led = 0; led < LED_COUNT; ++led)
        if (leds & (1u << led))
            text += (text.empty() ? "" : ",") + std::to_string(led);
    return text;
}

std::string warningLine(const std::string& file, const std::string& warning) {
    return "warning: " + file + " " + warning + " (an estimate from our model of the light)";
}

// "78.2 MB": the size in decimal units, as file managers show it.
std::string sizeText(uint64_t bytes) {
    if (bytes < 1000)
        return std::to_string(bytes) + " bytes";
    // Sizes that would round up to "1000.0 kB" are shown in MB. For example, 999950 gives
    // (999950+50000)/100000 = 10 tenths, which is "1.0 MB". 999949 gives (999949+50)/100 = 9999
    // tenths, which is "999.9 kB".
    const bool mega = bytes >= 999950;
    const uint64_t tenths = (bytes + (mega ? 50000 : 50)) / (mega ? 100000 : 100);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + (mega ? " MB" : " kB");
}

// `error` is empty on success and `bytes` is the size written. `frames` is set only for a GIF and
// stays 0 for a PNG.
struct RenderedFile {
    std::error_code error;
    uint64_t bytes = 0;
    size_t frames = 0;
};

// The frames go to the file as they are drawn; a bar shows how far once that takes a while.
RenderedFile renderAnimation(const std::string& out, const playback::Show& show,
                             const render::AnimationOptions& options, bool replace,
                             std::ostream& err, bool told) {
    const auto started = std::chrono::steady_clock::now();
    ProgressBar bar(err, "render", told);
    const render::EncodedAnimation written =
        render::writeGifAnimation(out, show, options, replace, [&](size_t done, size_t total) {
            // The bar is updated only after a second has passed, so a quick render shows no bar.
            if (std::chrono::steady_clock::now() - started >= std::chrono::seconds(1))
                bar.update(unsigned(done), unsigned(total));
        });
    return {written.error, written.bytes, written.frames};
}

// The place is made sure of before the drawing.
RenderedFile renderTable(const std::string& out, const SequenceTable& table, bool replace) {
    std::error_code error;
    const std::unique_ptr<ReservedFile> reserved = reserveReplaceableFile(out, 0, error);
    if (!reserved)
        return {error};
    const std::vector<uint8_t> bytes = render::pngBytes(render::showPicture(table));
    // An empty encoding is reported as not_enough_memory.
    if (bytes.empty())
        return {std::make_error_code(std::errc::not_enough_memory)};
    return {
        reserved->publish(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), replace),
        bytes.size()};
}

} // namespace

int renderCommand(const Invocation& invocation, Console& console) {
    const std::string out = operandsAfterSequence(invocation)[0];
    const std::string extension = lowerCaseExtension(out);
    // The name and the options are checked first, so a bad command line fails before any file is
    // read.
    if (extension != ".gif" && extension != ".png")
        return report(console, EXIT_USAGE, out + ": the picture's name must end in .gif or .png");
    const std::optional<int> scale = numberIn(invocation.scale, 1, 16);
    const std::optional<int> speed = numberIn(invocation.speed, 1, 3600);
    if (!scale)
        return report(console, EXIT_USAGE, "--scale takes a whole number from 1 to 16");
    if (!speed)
        return report(console, EXIT_USAGE, "--speed takes a whole number from 1 to 3600");
    SequenceTable table;
    std::string file;
    if (const int status = readCommandSequence(invocation, console, table, file))
        return status;
    if (const int status = checkNewOutput(out, invocation.force, console))
        return status;
    const playback::Show show = playback::showOf(table);
    // The progress bar and the "wrote" line appear only on a terminal and without --quiet.
    const bool told = console.errIsTerminal && !invocation.quiet;
    const RenderedFile rendered =
        extension == ".gif"
            ? renderAnimation(out, show, {*scale, *speed}, invocation.force, console.err, told)
            : renderTable(out, table, invocation.force);
    // The writers can still meet an existing file after checkNewOutput, and that case gets the
    // --force hint.
    if (rendered.error == std::errc::file_exists)
        return report(console, EXIT_FILE_ERROR, out + ": already exists (--force replaces it)");
    if (rendered.error)
        return report(console, EXIT_FILE_ERROR,
                      out + ": cannot be written: " + rendered.error.message());
    if (told)
        report(console, EXIT_DONE,
               "wrote " + out + " (" + sizeText(rendered.bytes) +
                   (extension == ".gif" ? ", " + std::to_string(rendered.frames) + " frames" : "") +
                   ")");
    // The flash warning is printed whether or not `told` is set.
    const std::string warning =
        playback::flashWarning(playback::flashStretches(show), show.active.size());
    if (!warning.empty())
        report(console, EXIT_DONE, warningLine(file, warning));
    return EXIT_DONE;
}

int checkCommand(const Invocation& invocation, Console& console) {
    SequenceTable table;
    std::string file;
    if (const int status = readCommandSequence(invocation, console, table, file))
        return status;
    const playback::Show show = playback::showOf(table);
    const std::vector<playback::FlashStretch> stretches = playback::flashStretches(show);
    if (invocation.json) {
        // The JSON output has a fixed schema: one object per stretch, with times in milliseconds
        // and LEDs as a number list.
        console.out << "{\"schema\":1,\"round_ms\":" << show.round.count() << ",\"stretches\":[";
        for (size_t i = 0; i < stretches.size(); ++i) {
            const playback::FlashStretch& s = stretches[i];
            console.out << (i ? "," : "") << "{\"kind\":"
                        << jsonString(s.kind == playback::FlashKind::red ? "red" : "general")
                        << ",\"begin_ms\":" << s.begin.count() << ",\"end_ms\":" << s.end.count()
                        << ",\"first_slot\":" << s.firstSlot << ",\"last_slot\":" << s.lastSlot
                        << ",\"leds\":[" << ledsText(s.leds) << "]}";
        }
        console.out << "]}\n";
    } else {
        for (const playback::FlashStretch& s : stretches)
            console.out << clockText(s.begin) << "\u2013"
                        << clockText(s.end > show.round ? s.end - show.round : s.end) << " "
                        << playback::slotsText(s, show.active.size()) << ", LEDs "
                        << ledsText(s.leds) << ": may flash "
                        << (s.kind == playback::FlashKind::red ? "red " : "")
                        << "more than three times a second\n";
    }
    console.out << std::flush;
    if (!console.out)
        return outputFailed(console);
    // The all-clear line appears only in text mode and without --quiet.
    if (stretches.empty() && !invocation.json && !invocation.quiet)
        report(console, EXIT_DONE,
               fileLabel(file, false) +
                   ": no stretch that may flash more than three times a second (an estimate from "
                   "our model of the light)");
    // The exit status alone tells a script whether any stretch was found.
    return stretches.empty() ? EXIT_DONE : EXIT_FLASHES;
}
