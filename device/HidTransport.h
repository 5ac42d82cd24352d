#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "HidHandle.h"

// A numbered list of devices over HidHandle: moves single HID reports to and from the devices
// opened by the last hidOpen call. Callers see payload bytes only; on the wire every report is
// report ID 0 followed by the payload. Results: a byte count, 0 on timeout, -1 on error. A
// transfer the system failed prints one line "err <errno>: <text>" on standard output; nothing
// is ever shown to the user.

// Closes the devices of the previous call, then opens up to `max` devices that match; a filter
// below 1 matches anything. Returns how many were opened.
int hidOpen(int max, int vendor, int product, int usagePage, int usage);

// What the last hidOpen met: how many listed devices passed the filters and were tried, how many
// of those would not open, and the system error (errno) of the last such failure, else 0.
struct HidOpenSummary {
    int matching = 0;
    int failed = 0;
    int lastError = 0;
};
HidOpenSummary hidLastOpenSummary();

// The paths of the listed devices that match, each once, in the order hidapi lists them.
std::vector<std::string> hidMatchingPaths(int vendor, int product, int usagePage, int usage);

// Device numbers count from 0 in the order hidOpen accepted the devices; a negative number
// addresses device 0. Lengths above 515 bytes are refused with -1.
int hidSend(int num, const uint8_t* data, unsigned len, int timeoutMs);
int hidReceive(int num, uint8_t* dest, unsigned cap, int timeoutMs);
