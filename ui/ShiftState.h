#pragma once

// The keys and buttons that the grid's mouse handlers look at. For a press, the pressed button
// counts as down.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool left = false;
    bool right = false;
};
