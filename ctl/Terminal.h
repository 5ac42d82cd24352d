#pragma once

// What the program needs to know of its console, the only system-specific part of the tool.

bool standardErrorIsTerminal();
// Standard output passes the file's bytes unchanged (no CR added before LF on Windows).
void setBinaryStandardOutput();
