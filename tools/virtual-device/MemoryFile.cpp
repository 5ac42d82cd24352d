/*
 * Reads and writes the text memory format, in which each line is a keyword: count, playing, or
 * slot with 24 colour digits and hold and fade digits. readMemory parses into a copy and commits
 * it only when every line is good. readMemoryFile first reads the whole file under a size cap.
 * loadMemory and loadMemoryFile start from the device's stored state and apply the result to it.
 * formatMemory writes count, playing and every slot, so that its output reads back unchanged.
 */
#include "MemoryFile.h"

#include "CommandSet.h"
#include "HexDigit.h"
#include "RegularFileInput.h"

#include <memory>
#include <optional>
#include <sstream>

namespace vdev {
namespace {

// A bad line is quoted in the warning, but only its start: it may be anything, of any length.
constexpr size_t QUOTED_LENGTH = 40;

// Control characters and DEL become '?', so the warning stays one printable line; a 50-character
// line shows its first 40 characters followed by "...".
std::string quoted(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size() && i < QUOTED_LENGTH; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += c < 0x20 || c == 0x7F ? '?' : char(c);
    }
    return "\"" + shown + (text.size() > QUOTED_LENGTH ? "...\"" : "\"");
}

// "<24 colour digits, red green blue of LED 0..7> <hold digit> <fade digit>"
std::optional<SlotValues> parseSlotValues(const std::string& colours, const std::string& hold,
                                          const std::string& fade) {
    // Lengths must match exactly: a hold field of "AB" fails here before any digit is read.
    if (colours.size() != 24 || hold.size() != 1 || fade.size() != 1)
        return std::nullopt;
    SlotValues values{};
    for (unsigned n = 0; n < 24; ++n) {
        const auto digit = hexDigit(colours[n], HexLetters::eitherCase);
        if (!digit)
            return std::nullopt;
        // Digit n is colour n%3 of LED n/3, so n=5 is blue of LED 1.
        values[channelIndex(n % 3, n / 3)] = *digit;
    }
    const auto holdDigit = hexDigit(hold[0], HexLetters::eitherCase);
    const auto fadeDigit = hexDigit(fade[0], HexLetters::eitherCase);
    if (!holdDigit || !fadeDigit)
        return std::nullopt;
    values[HOLD_INDEX] = *holdDigit;
    values[FADE_INDEX] = *fadeDigit;
    return values;
}

// The fault of one line, empty when the line is good (it is then applied to `state`).
std::string readLine(const std::string& line, StoredState& state) {
    std::istringstream words(line);
    std::string keyword;
    // Lines with no words, and lines whose first word starts with '#', are skipped. Because the >>
    // succeeded, keyword is not empty, so keyword[0] exists.
    if (!(words >> keyword) || keyword[0] == '#')
        return {};
    std::string extra;
    if (keyword == "count") {
        int value = 0;
        // If the extra read succeeds, a word trails the value, and the line is refused. The range
        // is checked before narrowing to uint8_t.
        if (!(words >> value) || value < 0 || value > 255 || words >> extra)
            return "expected \"count <0..255>\"";
        state.count = uint8_t(value);
    } else if (keyword == "playing") {
        int value = -1;
        if (!(words >> value) || (value != 0 && value != 1) || words >> extra)
            return "expected \"playing <0 or 1>\"";
        state.playing = value == 1;
    } else if (keyword == "slot") {
        int index = -1;
        std::string colours, hold, fade;
        std::optional<SlotValues> values;
        // If any field fails to read, values stays empty (and index may stay -1), so the check
        // below refuses the line.
        if (words >> index >> colours >> hold >> fade && !(words >> extra))
            values = parseSlotValues(colours, hold, fade);
        if (index < 0 || index >= 76 || !values)
            return "expected \"slot <0..75> <24 hex digits> <hold> <fade>\"";
        // A later line for the same slot, like a repeated count or playing line, overrides the
        // earlier one.
        state.slots[unsigned(index)] = *values;
    } else {
        return "unknown keyword";
    }
    return {};
}

void applyTo(VirtualDevice& device, const StoredState& state) {
    for (unsigned index = 0; index < state.slots.size(); ++index)
        device.setSlot(index, state.slots[index]);
    device.setSlotCount(state.count);
    device.setPlaying(state.playing);
}

} // namespace

bool readMemory(std::istream& in, StoredState& state, std::string& error) {
    // Faults found partway through leave the caller's state untouched, because only this copy has
    // been changed.
    StoredState read = state;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // Strips the carriage return of CRLF files, so such lines parse like LF ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string fault = readLine(line, read);
        if (!fault.empty()) {
            error = "line " + std::to_string(lineNumber) + " " + quoted(line) + ": " + fault;
            return false;
        }
    }
    // getline ending at end of file sets only eof and fail; bad means the stream itself failed to
    // read.
    if (in.bad()) {
        error = "read error";
        return false;
    }
    state = read;
    return true;
}

bool readMemoryFile(const std::string& path, StoredState& state, std::string& error) {
    std::error_code openError;
    const std::unique_ptr<std::streambuf> file = openRegularFile(path, openError);
    if (!file) {
        error = openError.message();
        return false;
    }
    // Read whole first, so that the limit holds whatever the file's lines are like.
    std::string text;
    std::istream in(file.get());
    char chunk[16384];
    // The loop stops once the text exceeds the limit. A file of exactly MEMORY_FILE_LIMIT bytes is
    // read whole, then one empty read ends the loop and the file is accepted. One byte more pulls
    // in another chunk and the file is refused below.
    while (text.size() <= MEMORY_FILE_LIMIT && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, size_t(in.gcount()));
    if (in.bad()) {
        error = "read error";
        return false;
    }
    if (text.size() > MEMORY_FILE_LIMIT) {
        // With the limit at 1 << 20 this reads "larger than 1024 KiB".
        error = "larger than " + std::to_string(MEMORY_FILE_LIMIT / 1024) + " KiB";
        return false;
    }
    std::istringstream lines(text);
    return readMemory(lines, state, error);
}

bool loadMemory(std::istream& in, VirtualDevice& device, std::string& error) {
    // The device's current state is the base, so the file changes only the slots and values it
    // names.
    StoredState state = device.storedState();
    if (!readMemory(in, state, error))
        return false;
    applyTo(device, state);
    return true;
}

bool loadMemoryFile(const std::string& path, VirtualDevice& device, std::string& error) {
    StoredState state = device.storedState();
    if (!readMemoryFile(path, state, error))
        return false;
    applyTo(device, state);
    return true;
}

std::string formatMemory(const StoredState& state) {
    static const char digits[] = "0123456789ABCDEF";
    // count and playing come first, then one line for each slot, whether or not it was changed.
    std::string text =
        "count " + std::to_string(state.count) + "\nplaying " + (state.playing ? "1" : "0") + "\n";
    for (unsigned index = 0; index < state.slots.size(); ++index) {
        const SlotValues& values = state.slots[index];
        text += "slot " + std::to_string(index) + " ";
        for (unsigned n = 0; n < 24; ++n)
            text += digits[values[channelIndex(n % 3, n / 3)] & 0x0F];
        text += ' ';
        text += digits[values[HOLD_INDEX] & 0x0F];
        text += ' ';
        text += digits[values[FADE_INDEX] & 0x0F];
        text += '\n';
    }
    return text;
}

} // namespace vdev
