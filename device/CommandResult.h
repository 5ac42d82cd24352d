#pragma once

#include "HidHandle.h"

#include <string>

// What one light command met, from the reply read back to why nothing was sent.
enum class CommandOutcome {
    replied,      // a whole reply came
    shortReply,   // a reply shorter than a report came: its values cannot be decoded
    noReply,      // nothing came within the command timeout
    gone,         // the transport failed: the light was unplugged or broke (error says how)
    busy,         // another program holds the light: nothing was sent
    notConnected, // no connect has succeeded yet: nothing was sent
    noLightOpen,  // the last connect failed and closed the light it had: nothing was sent
};

struct CommandResult {
    CommandOutcome outcome = CommandOutcome::noReply;
    int replyBytes = 0; // the bytes of the reply read, 0..REPORT_SIZE
    HidError error;     // the system's error with CommandOutcome::gone

    // The result of reading a reply: the transport's byte count (0 timeout, -1 error) and, on
    // error, what the handle kept of it.
    static CommandResult ofReplyRead(int bytes, const HidError& error);
    // A command that sent nothing, and why.
    static CommandResult unsent(CommandOutcome why) { return {why, 0, {}}; }

    // Some reply came, whole or short.
    bool answered() const { return replyBytes > 0; }
    // A whole reply came, whose values can be decoded.
    bool complete() const { return outcome == CommandOutcome::replied; }
    // Whether `error` says what the system met.
    bool hasSystemError() const { return outcome == CommandOutcome::gone; }
};

// The transport's line for an error of the system: "err <errno>: <text>". Printed on standard
// output by the transport's numbered list and the editor; the tool's --verbose puts it on
// standard error.
std::string transportErrorLine(const HidError& error);
