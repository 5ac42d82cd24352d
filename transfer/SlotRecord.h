#pragma once

#include "CommandSet.h"
#include "Sequencetable.h"

// Between a table's slot and the device's records: the slot record that slot commands carry,
// and the colours a live preview shows.

// A table's slots and cells are the light's slots and LEDs, one for one.
static_assert(SLOT_COUNT == SLOT_RECORDS, "every slot of a table has a slot of the light");
static_assert(CELL_COUNT == LED_COUNT, "every cell of a slot is one LED of the light");

// The slot's colours in the record's per-LED order, with its hold and fade; all zeros for a slot
// outside the table.
SlotData slotRecordOf(const SequenceTable& table, unsigned slot);
void storeSlotRecord(SequenceTable& table, unsigned slot, const SlotData& record);

// The slot's 8 colours as Show Colors takes them, each channel times 16 (0..240). A slot outside
// the table is black.
LedColors previewColorsOf(const SequenceTable& table, int slot);
