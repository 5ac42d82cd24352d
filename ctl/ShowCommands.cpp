#include "AtomicFile.h"
#include "Commands.h"
#include "FlashCheck.h"
#include "GifAnimation.h"
#include "Json.h"
#include "ReservedFile.h"
#include "ShowPicture.h"
#include "Utf8Path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

// The commands that look at a sequence file's show without a light: render draws it, check
// looks for flashes. Both play it as our model of the light does, an estimate of its timing.

namespace fs = std::filesystem;

namespace {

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
    std::string extension = pathFromUtf8(name).value_or(fs::path()).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// "1:05.250": minutes, seconds and milliseconds into the round.
std::string clockText(playback::Milliseconds time) {
    const long long ms = time.count();
    std::string seconds = std::to_string(ms / 1000 % 60);
    std::string thousandths = std::to_string(ms % 1000);
    return std::to_string(ms / 60000) + ":" +
           std::string(2 - std::min<size_t>(2, seconds.size()), '0') + seconds + "." +
           std::string(3 - thousandths.size(), '0') + thousandths;
}

std::string ledsText(uint8_t leds) {
    std::string text;
    for (unsigned led = 0; led < LED_COUNT; ++led)
        if (leds & (1u << led))
            text += (text.empty() ? "" : ",") + std::to_string(led);
    return text;
}

std::string warningLine(const std::string& file, const std::string& warning) {
    return "warning: " + file + " " + warning + " (an estimate from our model of the light)";
}

int checkOutput(const std::string& out, bool force, Console& console) {
    std::error_code error;
    const fs::path path = pathFromUtf8(out).value_or(fs::path());
    if (fs::is_directory(path, error) || (!out.empty() && (out.back() == '/')))
        return report(console, EXIT_FILE_ERROR, out + ": is a folder");
    if (path.has_parent_path() && !fs::is_directory(path.parent_path(), error))
        return report(console, EXIT_FILE_ERROR, out + ": no such folder");
    if (fs::exists(fs::symlink_status(path, error)) && !force)
        return report(console, EXIT_FILE_ERROR, out + ": already exists (--force replaces it)");
    return EXIT_DONE;
}

} // namespace

int renderCommand(const Invocation& invocation, Console& console) {
    const std::string& file = invocation.operands[0];
    const std::string& out = invocation.operands[1];
    const std::string extension = lowerCaseExtension(out);
    if (extension != ".gif" && extension != ".png")
        return report(console, EXIT_USAGE, out + ": the picture's name must end in .gif or .png");
    const std::optional<int> scale = numberIn(invocation.scale, 1, 16);
    const std::optional<int> speed = numberIn(invocation.speed, 1, 3600);
    if (!scale)
        return report(console, EXIT_USAGE, "--scale takes a whole number from 1 to 16");
    if (!speed)
        return report(console, EXIT_USAGE, "--speed takes a whole number from 1 to 3600");
    SequenceTable table;
    if (const int status = readSequenceArgument(file, invocation, console, table))
        return status;
    if (const int status = checkOutput(out, invocation.force, console))
        return status;
    // The place is made sure of before the drawing, which may take long.
    std::error_code error = whyNotReplaceable(out);
    std::unique_ptr<ReservedFile> reserved;
    if (!error)
        reserved = reserveFile(out, 0, error);
    if (!reserved)
        return report(console, EXIT_FILE_ERROR, out + ": cannot be written: " + error.message());

    const playback::Show show = playback::showOf(table);
    const std::vector<uint8_t> bytes = extension == ".gif"
                                           ? render::gifAnimation(show, {*scale, *speed})
                                           : render::pngBytes(render::showPicture(table));
    if (bytes.empty())
        return report(console, EXIT_FILE_ERROR, out + ": the picture could not be made");
    error = reserved->publish(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        invocation.force);
    if (error == std::errc::file_exists)
        return report(console, EXIT_FILE_ERROR, out + ": already exists (--force replaces it)");
    if (error)
        return report(console, EXIT_FILE_ERROR, out + ": cannot be written: " + error.message());
    if (console.errIsTerminal && !invocation.quiet)
        report(console, EXIT_DONE,
               "wrote " + out + " (" + std::to_string((bytes.size() + 1023) / 1024) + " KiB)");
    const std::string warning =
        playback::flashWarning(playback::flashStretches(show), show.active.size());
    if (!warning.empty())
        report(console, EXIT_DONE, warningLine(file, warning));
    return EXIT_DONE;
}

int checkCommand(const Invocation& invocation, Console& console) {
    const std::string& file = invocation.operands[0];
    SequenceTable table;
    if (const int status = readSequenceArgument(file, invocation, console, table))
        return status;
    const playback::Show show = playback::showOf(table);
    const std::vector<playback::FlashStretch> stretches = playback::flashStretches(show);
    if (invocation.json) {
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
    if (stretches.empty() && !invocation.json && !invocation.quiet)
        report(console, EXIT_DONE,
               fileLabel(file, false) +
                   ": no stretch that may flash more than three times a second (an estimate from "
                   "our model of the light)");
    return stretches.empty() ? EXIT_DONE : EXIT_FLASHES;
}
