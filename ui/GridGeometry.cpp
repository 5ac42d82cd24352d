#include "GridGeometry.h"

// Placeholder until the grid is built.
bool gridHitTest(int, int, int&, int&) {
    return false;
}
