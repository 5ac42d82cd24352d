#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CommandResult.h"
#include "CommandSet.h"
#include "HidHandle.h"
#include "HidTransport.h"
#include "LightLock.h"

// Why the last connect opened no device: none was listed, one was listed but would not open
// (on Linux usually the access rights to its hidraw node), or it opened but its lock could not
// be made (then it is not used: see LightLock).
enum class ConnectFailure { none, noDevice, cannotOpen, cannotLock };

// A light on the bus and whether it opens; `error` is the errno of a failed open, else 0.
struct ListedLight {
    std::string path;
    bool opens = false;
    int error = 0;
};

// Every light listed, each tried by opening and closing a handle of its own; lights open
// elsewhere in the program stay open.
std::vector<ListedLight> listLights();

// One light: its own opened handle and the lock that it shares with every other program (and
// every other LumaStrand) that drives the same light.
class LumaStrand {
public:
    bool connected = false;

    LumaStrand() = default;
    ~LumaStrand();
    LumaStrand(const LumaStrand&) = delete;
    LumaStrand& operator=(const LumaStrand&) = delete;

    // 1 when a device was opened, else 0. Without a path the first light that opens; with one,
    // the light listed at that path (as listLights gives it).
    int connect();
    int connect(const std::string& path);
    ConnectFailure connectFailure() const;
    // The path of the light opened by the last successful connect.
    std::string path() const;
    // The system error (errno) of the last device that would not open, else 0.
    int connectError() const;
    // With ConnectFailure::cannotLock: where the lock was tried and why it could not be made.
    std::string lockProblem() const;

    // Takes the light for a series of commands (a whole transfer), waiting at most `wait` while
    // another holder has it; `waiting` is called once when the light is found busy. Reports
    // already queued are then dropped: they answer another program. Holds nest; each successful
    // hold is ended by one letGo. Not connected, there is nothing to take and it succeeds.
    bool hold(std::chrono::milliseconds wait, const std::function<void()>& waiting = nullptr);
    // A reply still owed by a command that timed out is awaited (one more timeout at most)
    // before the light is let go, so that it never reaches the next holder.
    void letGo();

    // Each command says what it met (CommandResult). Nothing is sent while not connected, while
    // no light is open (a later connect failed) or, when it was not held, while another holder
    // has the light. The read commands decode whatever the report holds after the read.
    CommandResult play();
    CommandResult stop();
    CommandResult readSlot(uint8_t slot, SlotData& data);
    CommandResult writeSlot(uint8_t slot, const SlotData& data);
    CommandResult readSlotCount(int& count);
    CommandResult writeSlotCount(uint8_t count);
    CommandResult showColors(const LedColors& colors);

private:
    // Sends the request and reads the reply into the same report, then lets `decode` read it.
    // When nothing is sent `decode` is not called.
    CommandResult exchange(Report report,
                           const std::function<void(const Report&)>& decode = nullptr);
    int open(const std::string* wanted);
    void collectOwedReplies();
    void discardQueuedReports();

    // What the last connect met, as hidOpen's summary, and why a lock could not be made.
    struct OpenSummary : HidOpenSummary {
        std::string lockProblem;
    };

    HidHandle handle;
    LightLock lock;
    OpenSummary summary;
    int holds = 0;

    // Replies the device still owes for commands that timed out. A late reply must not be taken
    // for the next command's, so the next command waits for it and drops it first.
    int owedReplies = 0;
};

// Holds a light for the life of the object (see LumaStrand::hold).
class LightHold {
public:
    LightHold(LumaStrand& light, std::chrono::milliseconds wait,
              const std::function<void()>& waiting = nullptr)
        : light(light), isHeld(light.hold(wait, waiting)) {}
    ~LightHold() {
        if (isHeld)
            light.letGo();
    }
    LightHold(const LightHold&) = delete;
    LightHold& operator=(const LightHold&) = delete;
    bool held() const { return isHeld; }

private:
    LumaStrand& light;
    const bool isHeld;
};
