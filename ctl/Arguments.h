#pragma once

#include "Options.h"

#include <optional>
#include <string>
#include <vector>

// The command line of lumastrandctl, with options anywhere among the command and its operands.
struct Invocation {
    std::string command; // empty with --help or --version alone
    std::vector<std::string> operands;
    OptionSet given; // the options that stood on the line
    std::optional<std::string> devicePath;
    std::optional<std::string> scale; // checked by the command
    std::optional<std::string> speed;
    bool json = false;
    bool force = false;
    bool quiet = false;
    bool verbose = false;
    bool lenient = false;
    bool play = false;
    bool noBackup = false;
    bool noVerify = false;
    bool latest = false;
    bool help = false;
    bool version = false;
    // How long to wait for a light that another program is using; -1 when --wait was no number.
    long long waitMilliseconds = 30000;
    std::string waitText; // --wait's value as given
};

// Where --device names every light listed instead of one.
constexpr const char* ALL_LIGHTS = "all";

// `error` is one line saying what is wrong with the usage; empty when the line is sound.
struct ParsedArguments {
    Invocation invocation;
    std::string error;
};

// `arguments` without the program name. Checks the command, its number of operands and that it
// takes each option given, all from the command table; the operands' values are the commands'
// to check.
ParsedArguments parseArguments(const std::vector<std::string>& arguments);
