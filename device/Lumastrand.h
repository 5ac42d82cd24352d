#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CommandSet.h"

// Why the last connect opened no device: none was listed, or one was listed but would not open
// (on Linux usually the access rights to its hidraw node).
enum class ConnectFailure { none, noDevice, cannotOpen };

// A light on the bus and whether it opens; `error` is the errno of a failed open, else 0.
struct ListedLight {
    std::string path;
    bool opens = false;
    int error = 0;
};

// Every light listed, each tried by opening and closing it. Closes any light opened before.
std::vector<ListedLight> listLights();

class LumaStrand {
public:
    bool connected = false;

    // 1 when a device was opened, else 0. Without a path the first light that opens; with one,
    // the light listed at that path (as listLights gives it).
    int connect();
    int connect(const std::string& path);
    ConnectFailure connectFailure() const;
    // The path of the light opened by the last successful connect.
    std::string path() const;
    // The system error (errno) of the last device that would not open, else 0.
    int connectError() const;

    // Each command returns the reply read's result: bytes copied, 0 on timeout or when not
    // connected (then nothing is sent), -1 on a transport error.
    int play();
    int stop();
    int readSlot(uint8_t slot, SlotData& data);
    int writeSlot(uint8_t slot, const SlotData& data);
    int readSlotCount(int& count);
    int writeSlotCount(uint8_t count);
    int showColors(const LedColors& colors);

private:
    // Sends the request and reads the reply into the same report, then lets `decode` read it.
    // While not connected nothing is sent and `decode` is not called.
    int exchange(Report report, const std::function<void(const Report&)>& decode = nullptr);
    void collectOwedReplies();

    // Replies the device still owes for commands that timed out. A late reply must not be taken
    // for the next command's, so the next command waits for it and drops it first.
    int owedReplies = 0;
};
