#include "Terminal.h"

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>

bool standardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

void setBinaryStandardOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
}
#else
#include <unistd.h>

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void setBinaryStandardOutput() {}
#endif
