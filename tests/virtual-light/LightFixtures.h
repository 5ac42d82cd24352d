#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "LightServerThread.h"
#include "LightWindow.h"
#include "VirtualDevice.h"

// A folder of its own for each test, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();

private:
    std::string name;
    std::string previous;
    bool hadValue;
};

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// The light program in a child process, with its socket and memory in `folder` (runtime/ and
// state/). Killed when the object goes.
class LightProcess {
public:
    explicit LightProcess(const std::filesystem::path& folder,
                          std::vector<std::string> extraEnvironment = {});
    ~LightProcess();

    // Waits, up to a bound, until the light answers on its socket.
    bool waitUntilListening();
    // Waits for the process to end by itself; its exit code, or -1 if it did not end in time.
    int waitForExit(int timeoutMs = 5000);
    std::filesystem::path socketPath() const;
    std::filesystem::path memoryFile() const;
    std::string errorOutput() const;

private:
    std::filesystem::path folder;
    pid_t pid = -1;
};

// The light in this process: the socket served on a thread of its own (as the editor, on the
// main thread, waits for its replies) and the window on the main thread.
class ThreadedLight {
public:
    explicit ThreadedLight(const std::string& socketPath);

    void setUsbTiming(bool on) { served.setUsbTiming(on); }

    vdev::VirtualDevice device;
    LightServerThread served;
    std::unique_ptr<LightWindow> window;
    const bool listening;
};
