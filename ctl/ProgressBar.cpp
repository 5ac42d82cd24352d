#include "ProgressBar.h"

namespace {
constexpr unsigned WIDTH = 38;
}

ProgressBar::ProgressBar(std::ostream& err, std::string label, bool shown)
    : err(err), label(std::move(label)), shown(shown) {}

// The bar's line is ended so that later messages start on a line of their own.
ProgressBar::~ProgressBar() {
    if (drawn)
        err << '\n' << std::flush;
}

void ProgressBar::update(unsigned done, unsigned total) {
    if (!shown || total == 0)
        return;
    const unsigned filled = done * WIDTH / total;
    err << '\r' << label << " [" << std::string(filled, '#') << std::string(WIDTH - filled, ' ')
        << "] " << done << '/' << total << std::flush;
    drawn = true;
}
