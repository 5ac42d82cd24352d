#include "Options.h"

#include "Arguments.h"

#include <algorithm>
#include <array>

namespace {

const std::array<OptionSpec, 9> OPTIONS{{
    {Option::device, "device", 0, "PATH", "the light at PATH, as list prints it",
     [](Invocation& i, const std::string& value) { i.devicePath = value; }, Completion::lightPath},
    {Option::json, "json", 0, "", "print one JSON object",
     [](Invocation& i, const std::string&) { i.json = true; }},
    {Option::force, "force", 0, "", "replace an existing file",
     [](Invocation& i, const std::string&) { i.force = true; }},
    {Option::scale, "scale", 0, "N", "lamps of 16 times N pixels (1..16)",
     [](Invocation& i, const std::string& value) { i.scale = value; }},
    {Option::speed, "speed", 0, "N", "play N times faster (1..3600)",
     [](Invocation& i, const std::string& value) { i.speed = value; }},
    {Option::quiet, "quiet", 'q', "", "no progress bar",
     [](Invocation& i, const std::string&) { i.quiet = true; }},
    {Option::verbose, "verbose", 'v', "", "also the transport's own messages",
     [](Invocation& i, const std::string&) { i.verbose = true; }},
    {Option::help, "help", 'h', "", "this text",
     [](Invocation& i, const std::string&) { i.help = true; }},
    {Option::version, "version", 'V', "", "the version",
     [](Invocation& i, const std::string&) { i.version = true; }},
}};

} // namespace

std::span<const OptionSpec> optionTable() {
    return OPTIONS;
}

const OptionSpec& optionSpec(Option option) {
    return *std::find_if(OPTIONS.begin(), OPTIONS.end(),
                         [&](const OptionSpec& spec) { return spec.id == option; });
}
