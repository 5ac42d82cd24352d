#include "Transfer.h"

#include "SlotRecord.h"

#include <algorithm>

namespace {

// A command's result is the byte count of its reply; 0 (timeout) and -1 (error) mean none came.
bool answered(int result) {
    return result > 0;
}

// Values are decoded from the reply's bytes, so a cut reply would give made-up values.
bool answeredInFull(int result) {
    return result == int(REPORT_SIZE);
}

TransferResult failed(TransferStep step, int reply, unsigned slot = 0) {
    return TransferResult{step, slot, reply, 0};
}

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
    if (result.failedStep == TransferStep::readCount && result.reply == int(REPORT_SIZE))
        // The count is read as a signed byte; the message names the byte the light sent.
        return "the light holds an active slot count of " +
               std::to_string(unsigned(uint8_t(result.count))) + ", not 1.." +
               std::to_string(SLOT_COUNT);
    if (result.failedStep == TransferStep::interrupted)
        return "interrupted after " + std::to_string(result.slot) + " slots";
    if (result.reply == LIGHT_BUSY)
        return "the light is busy: another program is using it";
    if (result.reply < 0)
        return "the light went away during " + commandName(result);
    if (result.reply == 0)
        return "no reply to " + commandName(result);
    return "a short reply (" + std::to_string(result.reply) + " of " + std::to_string(REPORT_SIZE) +
           " bytes) to " + commandName(result);
}

TransferResult writeSequence(LumaStrand& light, const SequenceTable& table,
                             const TransferProgress& progress,
                             const TransferInterrupted& interrupted) {
    // Callers hold the light for longer; this keeps the transfer whole without them.
    const LightHold hold(light, std::chrono::milliseconds(0));
    if (const int reply = light.stop(); !answered(reply))
        return failed(TransferStep::stop, reply);
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        const int reply = light.writeSlot(uint8_t(slot), slotRecordOf(table, slot));
        if (!answered(reply))
            return failed(TransferStep::writeSlot, reply, slot);
        if (progress)
            progress(slot + 1, SLOT_COUNT);
        if (interrupted && slot + 1 < SLOT_COUNT && interrupted())
            return failed(TransferStep::interrupted, 0, slot + 1);
    }
    if (const int reply = light.writeSlotCount(uint8_t(table.getActiveSlots())); !answered(reply))
        return failed(TransferStep::writeCount, reply);
    return {};
}

TransferResult uploadSequence(LumaStrand& light, const SequenceTable& table,
                              const TransferProgress& progress) {
    const LightHold hold(light, std::chrono::milliseconds(0));
    if (const TransferResult written = writeSequence(light, table, progress); !written.ok())
        return written;
    if (const int reply = light.play(); !answered(reply))
        return failed(TransferStep::play, reply);
    return {};
}

namespace {

// The 76 slots into `table` and the active slot count as the light holds it, in or out of range.
TransferResult readSlotsAndCount(LumaStrand& light, SequenceTable& table, int& activeSlots,
                                 const TransferProgress& progress,
                                 const TransferInterrupted& interrupted) {
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        SlotData record{};
        const int reply = light.readSlot(uint8_t(slot), record);
        if (!answeredInFull(reply))
            return failed(TransferStep::readSlot, reply, slot);
        storeSlotRecord(table, slot, record);
        if (progress)
            progress(slot + 1, SLOT_COUNT);
        if (interrupted && interrupted())
            return failed(TransferStep::interrupted, 0, slot + 1);
    }
    const int reply = light.readSlotCount(activeSlots);
    if (!answeredInFull(reply))
        return failed(TransferStep::readCount, reply);
    return {};
}

} // namespace

// The slots are read into a copy, so that a light that stops answering leaves the caller's
// table as it was.
TransferResult readSequenceBack(LumaStrand& light, SequenceTable& table,
                                const TransferProgress& progress,
                                const TransferInterrupted& interrupted) {
    const LightHold hold(light, std::chrono::milliseconds(0));
    SequenceTable downloaded = table;
    int activeSlots = 0;
    if (const TransferResult read =
            readSlotsAndCount(light, downloaded, activeSlots, progress, interrupted);
        !read.ok())
        return read;
    if (activeSlots < 1 || activeSlots > int(SLOT_COUNT))
        return TransferResult{TransferStep::readCount, 0, int(REPORT_SIZE), activeSlots};
    downloaded.setActiveSlots(activeSlots);
    table = downloaded;
    return {};
}

TransferResult downloadAnyCount(LumaStrand& light, SequenceTable& table, int& heldCount,
                                const TransferInterrupted& interrupted) {
    const LightHold hold(light, std::chrono::milliseconds(0));
    if (const int reply = light.stop(); !answered(reply))
        return failed(TransferStep::stop, reply);
    SequenceTable downloaded = table;
    if (const TransferResult read =
            readSlotsAndCount(light, downloaded, heldCount, nullptr, interrupted);
        !read.ok())
        return read;
    heldCount = uint8_t(heldCount); // the reply's byte, whatever sign its decoding gave it
    downloaded.setActiveSlots(std::clamp(heldCount, 1, int(SLOT_COUNT)));
    table = downloaded;
    return {};
}

TransferResult downloadSequence(LumaStrand& light, SequenceTable& table,
                                const TransferProgress& progress,
                                const TransferInterrupted& interrupted) {
    const LightHold hold(light, std::chrono::milliseconds(0));
    if (const int reply = light.stop(); !answered(reply))
        return failed(TransferStep::stop, reply);
    return readSequenceBack(light, table, progress, interrupted);
}

int showSlotPreview(LumaStrand& light, const SequenceTable& table, int slot) {
    return light.showColors(previewColorsOf(table, slot));
}
