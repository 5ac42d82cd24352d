/*
 * Keeps one constant table pairing each exit status with a short meaning, in the statuses' order,
 * and hands it out as a span over that array, valid for the whole run.
 */
#include "ExitStatus.h"

namespace {

constexpr ExitStatusMeaning MEANINGS[] = {
    {EXIT_DONE, "done"},
    {EXIT_LIGHT_FAILED, "the light failed: no reply, gone, a wrong answer or read-back"},
    {EXIT_USAGE, "wrong usage"},
    {EXIT_NO_LIGHT, "no light found"},
    {EXIT_CANNOT_OPEN, "a light found that cannot be opened"},
    {EXIT_FILE_ERROR, "a file or output error, or a bad sequence file or show code"},
    {EXIT_BUSY, "the light is busy with another program"},
    {EXIT_FLASHES, "the show flashes too fast"},
};

} // namespace

std::span<const ExitStatusMeaning> exitStatusTable() {
    return MEANINGS;
}
