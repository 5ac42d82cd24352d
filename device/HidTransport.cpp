#include "HidTransport.h"

// Placeholder until the transport is written.
int hidOpen(int, int, int, int, int) {
    return 0;
}
int hidSend(int, const uint8_t*, unsigned, int) {
    return -1;
}
int hidReceive(int, uint8_t*, unsigned, int) {
    return -1;
}
