#include "SequenceFile.h"

// Placeholder until the reader and writer are written.
bool saveSequence(const std::string&, const SequenceTable&) {
    return false;
}
LoadResult loadSequence(const std::string&, SequenceTable&) {
    return LoadResult::openFailed;
}
uint8_t hexDigitValue(char) {
    return 0;
}
std::string withSequenceExtension(const std::string& path) {
    return path;
}
