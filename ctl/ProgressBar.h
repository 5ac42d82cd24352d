#pragma once

#include <ostream>
#include <string>

// A one-line progress bar redrawn in place on a terminal; silent when not shown.
class ProgressBar {
public:
    ProgressBar(std::ostream& err, std::string label, bool shown);
    ~ProgressBar();

    void update(unsigned done, unsigned total);

private:
    std::ostream& err;
    std::string label;
    bool shown;
    bool drawn = false;
};
