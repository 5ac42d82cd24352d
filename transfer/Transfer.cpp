/*
 * Runs the light's commands for a whole sequence in a fixed order: stop, the SLOT_COUNT slot
 * writes or reads, the active slot count, and play for an upload. Each function holds the light
 * with LightHold for its whole run and returns at the first failing command, as a TransferResult
 * that names the step and slot. Writes accept any answer, while reads need a complete reply.
 * Downloads read into a copy and hand it to the caller's table only when everything succeeded, and
 * describeFailure turns a result into one line.
 */
#include "Transfer.h"

#include "SlotRecord.h"

#include <algorithm>

namespace {

// count stays 0; only an out-of-range count read sets it.
TransferResult failed(TransferStep step, const CommandResult& command, unsigned slot = 0) {
    return TransferResult{step, slot, command, 0};
}

// interrupted and none name no command and fall through to "no command".
std::string commandName(const TransferResult& result) {
    switch (result.failedStep) {
    case TransferStep::stop:
        return "the stop command";
    case TransferStep::writeSlot:
        return "the write of slot " + std::to_string(result.slot);
    case TransferStep::readSlot:
        return "the read of slot " + std::to_string(result.slot);
    case TransferStep::writeCount:
        return "the write of the active slot count";
    case TransferStep::readCount:
        return "the read of the active slot count";
    case TransferStep::play:
        return "the play command";
    case TransferStep::showColors:
        return "the Show Colors command";
    case TransferStep::interrupted:
    case TransferStep::none:
        break;
    }
    return "no command";
}

} // namespace

std::string describeFailure(const TransferResult& result) {
    if (result.ok())
        return "done";
    // A readCount failure with a complete reply is the out-of-range case that readSequenceBack
    // builds; a decoded count of -3 is shown as 253.
    if (result.failedStep == TransferStep::readCount && result.command.complete())
        // The count is read as a signed byte; the message names the byte the light sent.
        return "the light holds an active slot count of " +
               std::to_string(unsigned(uint8_t(result.count))) + ", not 1.." +
               std::to_string(SLOT_COUNT);
    if (result.failedStep == TransferStep::interrupted)
        return "interrupted after " + std::to_string(result.slot) + " slots";
    // shortReply and replied both fall through to the short-reply text, which gives the number of
    // bytes received.
    switch (result.command.outcome) {
    case CommandOutcome::busy:
        return "the light is busy: another program is using it";
    case CommandOutcome::notConnected:
        return "no light connected: nothing sent for " + commandName(result);
    case CommandOutcome::noLightOpen:
        return "no light open (it could not be opened again): nothing sent for " +
               commandName(result);
    case CommandOutcome::gone:
        return "the light went away during " + commandName(result);
    case CommandOutcome::noReply:
        return "no reply to " + commandName(result);
    case CommandOutcome::shortReply:
    case CommandOutcome::replied:
        break;
    }
    return "a short reply (" + std::to_string(result.command.replyBytes) + " of " +
           std::to_string(REPORT_SIZE) + " bytes) to " + commandName(result);
}

TransferResult writeSequence(LumaStrand& light, const SequenceTable& table,
                             const TransferProgress& progress,
                             const TransferInterrupted& interrupted) {
    // Callers hold the light for longer; this keeps the transfer whole without them.
    const LightHold hold(light, std::chrono::milliseconds(0));
    // Every command here needs only answered(), even a short reply; only a command with no answer
    // at all ends the transfer.
    if (const CommandResult stopped = light.stop(); !stopped.answered())
        return failed(TransferStep::stop, stopped);
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        const CommandResult written = light.writeSlot(uint8_t(slot), slotRecordOf(table, slot));
        if (!written.answered())
            return failed(TransferStep::writeSlot, written, slot);
        if (progress)
            progress(slot + 1, SLOT_COUNT);
        // Not asked after the last slot, so the count write always follows a full set of slots;
        // the result carries the number of slots already written.
        if (interrupted && slot + 1 < SLOT_COUNT && interrupted())
            return failed(TransferStep::interrupted, {}, slot + 1);
    }
    // The table's count is sent as one byte.
    if (const CommandResult written = light.writeSlotCount(uint8_t(table.getActiveSlots()));
        !written.answered())
        return failed(TransferStep::writeCount, written);
    return {};
}

TransferResult uploadSequence(LumaStrand& light, const SequenceTable& table,
                              const TransferProgress& progress) {
    const LightHold hold(light, std::chrono::milliseconds(0));
    // No interrupted callback is passed, so an upload ends only at a failed command.
    if (const TransferResult written = writeSequence(light, table, progress); !written.ok())
        return written;
    // Play comes only after the slots and the count were all answered.
    if (const CommandResult played = light.play(); !played.answered())
        return failed(TransferStep::play, played);
    return {};
}

namespace {

// The 76 slots into `table` and the active slot count as the light holds it, in or out of range.
TransferResult readSlotsAndCount(LumaStrand& light, SequenceTable& table, int& activeSlots,
                                 const TransferProgress& progress,
                                 const TransferInterrupted& interrupted) {
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        SlotData record{};
        // Values are decoded from the reply's bytes, so a cut reply would give made-up values.
        const CommandResult read = light.readSlot(uint8_t(slot), record);
        // Unlike writes, a read needs complete(): a short reply ends the read at this slot.
        if (!read.complete())
            return failed(TransferStep::readSlot, read, slot);
        storeSlotRecord(table, slot, record);
        if (progress)
            progress(slot + 1, SLOT_COUNT);
        // Also asked after the last slot; a true answer there returns before the count is read.
        if (interrupted && interrupted())
            return failed(TransferStep::interrupted, {}, slot + 1);
    }
    // The count as decoded, which may be negative or above SLOT_COUNT; the callers check it.
    const CommandResult read = light.readSlotCount(activeSlots);
    if (!read.complete())
        return failed(TransferStep::readCount, read);
    return {};
}

} // namespace

// The slots are read into a copy, so that a light that stops answering leaves the caller's
// table as it was.
TransferResult readSequenceBack(LumaStrand& light, SequenceTable& table,
                                const TransferProgress& progress,
                                const TransferInterrupted& interrupted) {
    const LightHold hold(light, std::chrono::milliseconds(0));
    // The caller's table is assigned only at the end, so any failure leaves it as it was,
    // selection included.
    SequenceTable downloaded = table;
    int activeSlots = 0;
    if (const TransferResult read =
            readSlotsAndCount(light, downloaded, activeSlots, progress, interrupted);
        !read.ok())
        return read;
    // An out-of-range count is marked as a whole reply, so describeFailure's count branch reports
    // the byte, for example -1 as 255.
    if (activeSlots < 1 || activeSlots > int(SLOT_COUNT))
        return TransferResult{TransferStep::readCount, 0,
                              CommandResult::ofReplyRead(int(REPORT_SIZE), {}), activeSlots};
    downloaded.setActiveSlots(activeSlots);
    table = downloaded;
    return {};
}

TransferResult downloadAnyCount(LumaStrand& light, SequenceTable& table, int& heldCount,
                                const TransferInterrupted& interrupted) {
    const LightHold hold(light, std::chrono::milliseconds(0));
    if (const CommandResult stopped = light.stop(); !stopped.answered())
        return failed(TransferStep::stop, stopped);
    SequenceTable downloaded = table;
    if (const TransferResult read =
            readSlotsAndCount(light, downloaded, heldCount, nullptr, interrupted);
        !read.ok())
        return read;
    // For example a decoded -1 becomes 255, the byte the light holds.
    heldCount = uint8_t(heldCount); // the reply's byte, whatever sign its decoding gave it
    // The table gets a usable count, 0 as 1 and 200 as SLOT_COUNT, while heldCount keeps the raw
    // byte.
    downloaded.setActiveSlots(std::clamp(heldCount, 1, int(SLOT_COUNT)));
    table = downloaded;
    return {};
}

TransferResult downloadSequence(LumaStrand& light, SequenceTable& table,
                                const TransferProgress& progress,
                                const TransferInterrupted& interrupted) {
    const LightHold hold(light, std::chrono::milliseconds(0));
    // Stop first, then the same reads and count check as readSequenceBack.
    if (const CommandResult stopped = light.stop(); !stopped.answered())
        return failed(TransferStep::stop, stopped);
    return readSequenceBack(light, table, progress, interrupted);
}

CommandResult showSlotPreview(LumaStrand& light, const SequenceTable& table, int slot) {
    // The slot's channels times 16; a slot outside the table shows black.
    return light.showColors(previewColorsOf(table, slot));
}
