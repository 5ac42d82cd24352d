#pragma once

#include <string>

// Ctrl-C, SIGTERM and SIGHUP held back while the tool talks to the light: a handler would cut
// short the transport's wait for a reply, so they are blocked instead and looked for between
// slots. When it goes, signals not taken are delivered as usual.
class HeldInterrupts {
public:
    HeldInterrupts();
    ~HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;

    // Takes the signals that arrived since the last call; gives how many arrived in all.
    unsigned arrived();
    // The first signal's name, "SIGINT"; empty while none arrived.
    std::string firstName() const;
    // Ends the program by the first signal that arrived, as that signal would have ended it.
    [[noreturn]] void endBySignal();

private:
    unsigned count = 0;
    int first = 0;
};
