#include "Options.h"

#include "Arguments.h"

#include <algorithm>

namespace {

// clang-format off
constexpr OptionSpec OPTIONS[] = {
    {Option::device, "device", 0, "PATH", "the light at PATH that list prints",
     [](Invocation& i, const std::string& value) { i.devicePath = value; }, Completion::lightPath},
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

std::span<const OptionSpec> optionTable() {
    return OPTIONS;
}

const OptionSpec& optionSpec(Option option) {
    return *std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                         [&](const OptionSpec& spec) { return spec.id == option; });
}
