#include "Options.h"

#include "Arguments.h"

#include <algorithm>

namespace {

// Whole seconds, 0 to a day; -1 for anything else.
int waitSecondsOf(const std::string& text) {
    constexpr int DAY = 24 * 60 * 60;
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int seconds = std::stoi(text);
    return seconds <= DAY ? seconds : -1;
}

// clang-format off
constexpr OptionRow OPTIONS[] = {
    {Option::device, "device", 0, "PATH", "the light at PATH that list prints, or all",
     [](Invocation& i, const std::string& value) { i.devicePath = value; }, Completion::lightPath},
    {Option::wait, "wait", 0, "SECONDS", "wait at most SECONDS (30) for a light in use",
     [](Invocation& i, const std::string& value) {
         i.waitText = value;
         i.waitSeconds = waitSecondsOf(value);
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
    {Option::show, "show", 0, "NAME", "the gallery's show NAME (see shows) in place of FILE",
     [](Invocation& i, const std::string& value) { i.show = value; }, Completion::showName},
    {Option::quiet, "quiet", 'q', "", "no progress bar",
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
    return *std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                         [&](const OptionRow& row) { return row.id == option; });
}
