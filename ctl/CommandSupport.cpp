#include "CommandSupport.h"

#include "SequenceText.h"

int transferFailed(Console& console, const std::string& what, const TransferResult& result) {
    return report(console, EXIT_LIGHT_FAILED, what + " failed: " + describeFailure(result));
}

size_t largestSequenceFileSize() {
    SequenceTable widest;
    widest.setActiveSlots(int32_t(SLOT_COUNT));
    return formatSequence(widest).size();
}

int refuseEmptyName(Console& console, const std::string& command) {
    return report(console, EXIT_USAGE, command + ": the file name is empty");
}
