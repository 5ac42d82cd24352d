#include "MemoryFile.h"

#include "CommandSet.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace vdev {
namespace {

std::optional<uint8_t> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return uint8_t(c - 'a' + 10);
    return std::nullopt;
}

// "<24 colour digits, red green blue of LED 0..7> <hold digit> <fade digit>"
std::optional<SlotValues> parseSlotValues(const std::string& colours, const std::string& hold,
                                          const std::string& fade) {
    if (colours.size() != 24 || hold.size() != 1 || fade.size() != 1)
        return std::nullopt;
    SlotValues values{};
    for (unsigned n = 0; n < 24; ++n) {
        const auto digit = hexDigit(colours[n]);
        if (!digit)
            return std::nullopt;
        values[channelIndex(n % 3, n / 3)] = *digit;
    }
    const auto holdDigit = hexDigit(hold[0]);
    const auto fadeDigit = hexDigit(fade[0]);
    if (!holdDigit || !fadeDigit)
        return std::nullopt;
    values[HOLD_INDEX] = *holdDigit;
    values[FADE_INDEX] = *fadeDigit;
    return values;
}

} // namespace

bool loadMemory(std::istream& in, VirtualDevice& device, std::string& error) {
    std::optional<int> count;
    std::optional<bool> playing;
    std::map<unsigned, SlotValues> slots;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#')
            continue;

        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        std::string extra;
        if (keyword == "count") {
            int value = 0;
            if (!(words >> value) || value < 0 || value > 255 || words >> extra) {
                error = where + "expected \"count <0..255>\"";
                return false;
            }
            count = value;
        } else if (keyword == "playing") {
            int value = -1;
            if (!(words >> value) || (value != 0 && value != 1) || words >> extra) {
                error = where + "expected \"playing <0 or 1>\"";
                return false;
            }
            playing = value == 1;
        } else if (keyword == "slot") {
            int index = -1;
            std::string colours, hold, fade;
            std::optional<SlotValues> values;
            if (words >> index >> colours >> hold >> fade && !(words >> extra))
                values = parseSlotValues(colours, hold, fade);
            if (index < 0 || index >= 76 || !values) {
                error = where + "expected \"slot <0..75> <24 hex digits> <hold> <fade>\"";
                return false;
            }
            slots[unsigned(index)] = *values;
        } else {
            error = where + "unknown keyword \"" + keyword + "\"";
            return false;
        }
    }
    if (in.bad()) {
        error = "read error";
        return false;
    }
    if (count)
        device.setSlotCount(uint8_t(*count));
    if (playing)
        device.setPlaying(*playing);
    for (const auto& [index, values] : slots)
        device.setSlot(index, values);
    return true;
}

bool loadMemoryFile(const std::string& path, VirtualDevice& device, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    return loadMemory(file, device, error);
}

std::string formatMemory(const StoredState& state) {
    static const char digits[] = "0123456789ABCDEF";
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
