#pragma once

#include "Lumastrand.h"
#include "VirtualDevice.h"
#include "WorkedExample.h"

#include <gtest/gtest.h>

#include <functional>

// Every command of the light once, with the request it must send: the device tests run it on
// the simulated bus and through the system's hidapi.
struct CommandCase {
    const char* name;
    std::function<CommandResult(LumaStrand&)> run;
    Report request;
};

inline const CommandCase commandCases[] = {
    {"play", [](LumaStrand& d) { return d.play(); }, {0x02}},
    {"stop", [](LumaStrand& d) { return d.stop(); }, {0x03}},
    {"writeSlotCount 76", [](LumaStrand& d) { return d.writeSlotCount(76); }, {0x04, 0x4C}},
    {"writeSlotCount 300 keeps the low 8 bits",
     [](LumaStrand& d) { return d.writeSlotCount(uint8_t(300)); },
     {0x04, 0x2C}},
    {"readSlotCount",
     [](LumaStrand& d) {
         int count = 0;
         return d.readSlotCount(count);
     },
     {0x05}},
    {"writeSlot", [](LumaStrand& d) { return d.writeSlot(exampleSlotIndex, exampleSlot); },
     exampleWriteSlot},
    {"readSlot 75",
     [](LumaStrand& d) {
         SlotData data;
         return d.readSlot(75, data);
     },
     {0x07, 0x4B}},
    {"showColors", [](LumaStrand& d) { return d.showColors(exampleColors()); }, exampleShowColors},
};

// A fault of the light and what a command meets then.
struct FaultCase {
    const char* name;
    vdev::FaultMode fault;
    int faultCount; // as VirtualDevice::setFault takes it
    CommandOutcome outcome;
    int replyBytes;
};

inline void expectOutcome(const CommandResult& result, const FaultCase& c) {
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.replyBytes, c.replyBytes);
    EXPECT_EQ(result.answered(), c.replyBytes > 0);
    EXPECT_EQ(result.complete(), c.outcome == CommandOutcome::replied);
    EXPECT_EQ(result.hasSystemError(), c.outcome == CommandOutcome::gone);
}
