/*
 * Keeps copies of unsaved sequences as numbered sequence files beside an index that lists them
 * oldest first. keep reads the index, writes the sequence file, drops the oldest beyond
 * UNSAVED_KEPT and rewrites the index; list reverses the same index.
 */
#include "UnsavedSequences.h"

#include "AtomicFile.h"
#include "SequenceText.h"
#include "StateFolder.h"
#include "Utf8Path.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char* const INDEX_NAME = "index";

// File names may hold any byte, line ends and blanks included: the index keeps them in hex.
std::string toHex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

// Accepts only lower-case hex pairs, as toHex writes them: "6162" gives "ab", while an odd length
// or "G0" fails.
bool fromHex(const std::string& hex, std::string& text) {
    if (hex.size() % 2 != 0)
        return false;
    text.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const std::string pair = hex.substr(i, 2);
        if (pair.find_first_not_of("0123456789abcdef") != std::string::npos)
            return false;
        text += char(std::stoi(pair, nullptr, 16));
    }
    return true;
}

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file reads as empty, so an absent index gives no entries.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

fs::path UnsavedSequences::defaultFolder() {
    const fs::path state = stateFolder();
    return state.empty() ? state : state / "unsaved";
}

fs::path UnsavedSequences::pathOf(uint64_t number) const {
    return folder / ("unsaved-" + std::to_string(number) + ".lsSeq");
}

// One line a sequence: its number, when it was written and its file name in hex ("-" for none).
std::vector<UnsavedSequence> UnsavedSequences::readIndex() const {
    std::vector<UnsavedSequence> entries;
    std::istringstream lines(readWhole(folder / INDEX_NAME));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        UnsavedSequence entry;
        std::string name;
        // Unparsable lines, number 0 and bad hex are skipped; "-" means no file name and cannot
        // clash with a real "-", which is stored as hex.
        if (!(fields >> entry.number >> entry.writtenAt >> name) || entry.number == 0)
            continue;
        if (name != "-" && !fromHex(name, entry.fileName))
            continue;
        entry.path = pathOf(entry.number);
        entries.push_back(entry);
    }
    return entries;
}

bool UnsavedSequences::writeIndex(const std::vector<UnsavedSequence>& entries) const {
    std::string text;
    for (const UnsavedSequence& entry : entries)
        text += std::to_string(entry.number) + " " + std::to_string(entry.writtenAt) + " " +
                (entry.fileName.empty() ? "-" : toHex(entry.fileName)) + "\n";
    return writeFileAtomically(modelFileName(folder / INDEX_NAME), text);
}

std::vector<UnsavedSequence> UnsavedSequences::list() const {
    std::vector<UnsavedSequence> entries = readIndex();
    std::reverse(entries.begin(), entries.end());
    return entries;
}

uint64_t UnsavedSequences::keep(const SequenceTable& table, const std::string& fileName,
                                uint64_t number) {
    if (folder.empty())
        return 0;
    std::error_code error;
    fs::create_directories(folder, error);
    std::vector<UnsavedSequence> entries = readIndex();
    const std::string text = formatSequence(table);

    const auto kept =
        std::find_if(entries.begin(), entries.end(),
                     [number](const UnsavedSequence& e) { return e.number == number; });
    if (number == 0 || kept == entries.end()) {
        // Only a new entry is compared, and only with the newest: same file name and identical
        // bytes return its number without writing.
        if (!entries.empty() && entries.back().fileName == fileName &&
            readWhole(entries.back().path) == text)
            return entries.back().number;
        // A new number is one past the highest kept, at least 1: entries 3 and 7 give 8.
        number = 1;
        for (const UnsavedSequence& entry : entries)
            number = std::max(number, entry.number + 1);
    } else {
        // A known number is removed here and appended below, so rewriting it makes it the newest.
        entries.erase(kept);
    }

    const fs::path path = pathOf(number);
    if (!writeFileAtomically(modelFileName(path), text))
        return 0;
    entries.push_back({number, int64_t(std::time(nullptr)), fileName, path});
    // Oldest entries and their files go until UNSAVED_KEPT remain; a failed removal is ignored.
    while (entries.size() > UNSAVED_KEPT) {
        fs::remove(entries.front().path, error);
        entries.erase(entries.begin());
    }
    // When the index cannot be written the sequence file stays, but 0 is returned.
    return writeIndex(entries) ? number : 0;
}
