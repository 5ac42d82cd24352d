/*
 * Classifies a reply read by its byte count and formats a transport error as one line.
 */
#include "CommandResult.h"

#include "CommandSet.h"

CommandResult CommandResult::ofReplyRead(int bytes, const HidError& error) {
    if (bytes < 0)
        return {CommandOutcome::gone, 0, error};
    if (bytes == 0)
        return {CommandOutcome::noReply, 0, {}};
    // A count of REPORT_SIZE (32) or more is a whole reply; 1 to 31 is short and cannot be
    // decoded.
    return {bytes >= int(REPORT_SIZE) ? CommandOutcome::replied : CommandOutcome::shortReply,
            bytes,
            {}};
}

std::string transportErrorLine(const HidError& error) {
    return "err " + std::to_string(error.code) + ": " + error.text;
}
