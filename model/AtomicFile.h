#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with `bytes` so that readers see either the old or the new content,
// never a mix: the bytes go to a temporary file in the same folder, which is then renamed over
// the target. A symbolic link at `path` is followed (the file it points to is replaced, the link
// stays) and an existing file keeps its permissions. Returns false when the new content could
// not be stored whole; an existing file is then left exactly as it was.
bool writeFileAtomically(const std::string& path, std::string_view bytes);
