#pragma once

#include "Lumastrand.h"
#include "Sequencetable.h"

#include <functional>
#include <string>

// Moving a whole sequence between a table and a connected light, as the editor's Upload and
// Download buttons do, for the editor and the command-line tool alike.

// The command that went wrong, in a transfer or alone (the tool's play, stop, show and slot).
enum class TransferStep {
    none,
    stop,
    writeSlot,
    readSlot,
    writeCount,
    readCount,
    play,
    showColors,
    interrupted, // the caller asked to end it after `slot` slots
};

struct TransferResult {
    TransferStep failedStep = TransferStep::none;
    unsigned slot = 0; // the slot of a failed writeSlot or readSlot
    // What the failed command met. A count read that came whole but out of range is replied.
    CommandResult command;
    int count = 0; // the active slot count read, when it was out of range

    bool ok() const { return failedStep == TransferStep::none; }
};

// One line for the user: which command failed and how, e.g. "no reply to the write of slot 38".
std::string describeFailure(const TransferResult& result);

// Called with the number of slots done so far, of SLOT_COUNT, after each slot.
using TransferProgress = std::function<void(unsigned done, unsigned total)>;

// Asked after each slot; true ends the transfer there, as TransferStep::interrupted.
using TransferInterrupted = std::function<bool()>;

// Stop, the 76 slot writes and the active slot count, without play. Stops at the first command
// that gets no reply at all, or when `interrupted` says so.
TransferResult writeSequence(LumaStrand& light, const SequenceTable& table,
                             const TransferProgress& progress = nullptr,
                             const TransferInterrupted& interrupted = nullptr);

// The 76 slot reads and the active slot count read, as downloadSequence without its stop.
TransferResult readSequenceBack(LumaStrand& light, SequenceTable& table,
                                const TransferProgress& progress = nullptr,
                                const TransferInterrupted& interrupted = nullptr);

// Every transfer holds the light throughout (see LightHold), without waiting for it when the
// caller does not hold it already: a busy light fails the first command with
// CommandOutcome::busy.

// Stop, the 76 slot writes, the active slot count, play. Stops at the first command that gets no
// reply at all: the light would not hold what was sent.
TransferResult uploadSequence(LumaStrand& light, const SequenceTable& table,
                              const TransferProgress& progress = nullptr);

// Stop, the 76 slot reads, the active slot count read; the light is left stopped. Every reply
// must come whole and the count must be 1..76. `table` gets the slots and the count only when
// all of that holds; the rest of it (the selection) is kept, and on failure it is untouched.
TransferResult downloadSequence(LumaStrand& light, SequenceTable& table,
                                const TransferProgress& progress = nullptr,
                                const TransferInterrupted& interrupted = nullptr);

// As downloadSequence, but a light whose active slot count is outside 1..76 is read too: `table`
// gets the count brought into range (0 as 1, 77..255 as 76) and `heldCount` the count the light
// held as a byte 0..255, so that what it held can be kept and written back.
TransferResult downloadAnyCount(LumaStrand& light, SequenceTable& table, int& heldCount,
                                const TransferInterrupted& interrupted = nullptr);

// Shows the slot's colours on the light now; the command's result as LumaStrand returns it.
CommandResult showSlotPreview(LumaStrand& light, const SequenceTable& table, int slot);
