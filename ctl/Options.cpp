/*
 * Keeps the table of every option: its names, the name of its value, its help text, the function
 * that stores it into an Invocation, and what bash completes after it. optionTable gives the whole
 * table in declaration order; optionRow finds one row by its Option value. waitMillisecondsOf
 * turns the --wait text into milliseconds, with -1 for text it refuses.
 */
#include "Options.h"

#include "Arguments.h"

#include <algorithm>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal seconds as flock -w and sleep take them ("0.5", "007"), at most three decimals and at
// most a day, in milliseconds; -1 for anything else (signs, exponents, spaces).
long long waitMillisecondsOf(const std::string& text) {
    constexpr long long DAY = 24 * 60 * 60 * 1000LL;
    // The text is split at the first '.'; a second '.' ends up in decimals and fails the digit
    // check.
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    // Refuses "", "." and "5."; accepts ".5", whose whole part is empty, as 500 ms.
    if ((whole.empty() && decimals.empty()) || decimals.size() > 3 ||
        (point != std::string::npos && decimals.empty()) ||
        !std::all_of(whole.begin(), whole.end(), isDigit) ||
        !std::all_of(decimals.begin(), decimals.end(), isDigit))
        return -1;
    // Leading zeros are skipped, so "007" has one significant digit; all zeros leave firstDigit at
    // the end, which gives 0.
    const size_t firstDigit = std::min(whole.find_first_not_of('0'), whole.size());
    // More than five digits is already more than a day, and refusing them here keeps the sum below
    // from growing large.
    if (whole.size() - firstDigit > 5)
        return -1;
    long long milliseconds = 0;
    for (size_t i = firstDigit; i < whole.size(); ++i)
        milliseconds = milliseconds * 10 + (whole[i] - '0');
    milliseconds *= 1000;
    // The first decimal counts hundreds of milliseconds: "1.25" gives 1000 + 200 + 50 = 1250.
    long long scale = 100;
    for (const char digit : decimals) {
        milliseconds += (digit - '0') * scale;
        scale /= 10;
    }
    // A day is still accepted: "86400" gives exactly DAY.
    return milliseconds <= DAY ? milliseconds : -1;
}

// clang-format off
constexpr OptionRow OPTIONS[] = {
    {Option::device, "device", 0, "PATH", "the light at PATH that list prints, or all",
     [](Invocation& i, const std::string& value) { i.devicePath = value; }, Completion::lightPath},
    {Option::wait, "wait", 0, "SECONDS", "wait at most SECONDS (30) for a light in use",
     [](Invocation& i, const std::string& value) {
         i.waitText = value;
         // A refused value is stored as -1 here and nothing is refused at this point; the text is
         // kept in waitText beside it.
         i.waitMilliseconds = waitMillisecondsOf(value);
     }},
    {Option::json, "json", 0, "", "print one JSON object",
     [](Invocation& i, const std::string&) { i.json = true; }},
    {Option::force, "force", 0, "", "replace an existing file",
     [](Invocation& i, const std::string&) { i.force = true; }},
    {Option::lenient, "lenient", 0, "",
     "read the file as the editor does, saying what it guessed",
     [](Invocation& i, const std::string&) { i.lenient = true; }},
    {Option::play, "play", 0, "", "start the light again after the download",
     [](Invocation& i, const std::string&) { i.play = true; }},
    {Option::noBackup, "no-backup", 0, "", "keep no backup of what the light held",
     [](Invocation& i, const std::string&) { i.noBackup = true; }},
    {Option::noVerify, "no-verify", 0, "", "do not read the light back after writing",
     [](Invocation& i, const std::string&) { i.noVerify = true; }},
    {Option::scale, "scale", 0, "N", "lamps of 16 times N pixels (1..16)",
     [](Invocation& i, const std::string& value) { i.scale = value; }},
    {Option::speed, "speed", 0, "N", "play N times faster (1..3600)",
     [](Invocation& i, const std::string& value) { i.speed = value; }},
    {Option::latest, "latest", 0, "", "only the newest backup's path",
     [](Invocation& i, const std::string&) { i.latest = true; }},
    {Option::quiet, "quiet", 'q', "", "no progress bar, and no notes of what went well",
     [](Invocation& i, const std::string&) { i.quiet = true; }},
    {Option::verbose, "verbose", 'v', "", "also the transport's own messages",
     [](Invocation& i, const std::string&) { i.verbose = true; }},
    {Option::help, "help", 'h', "", "this text",
     [](Invocation& i, const std::string&) { i.help = true; }},
    {Option::version, "version", 'V', "", "the version",
     [](Invocation& i, const std::string&) { i.version = true; }},
};
// clang-format on

} // namespace

std::span<const OptionRow> optionTable() {
    return OPTIONS;
}

const OptionRow& optionRow(Option option) {
    // The result of find_if is dereferenced unchecked, so every Option value needs a row in
    // OPTIONS.
    return *std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                         [&](const OptionRow& row) { return row.id == option; });
}
