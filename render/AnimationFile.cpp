/*
 * Streams an animated GIF of a show into a reserved file. The target is reserved before encoding
 * begins. The encoder's small writes are gathered into 64 KiB pieces. The file is published only
 * when encoding and every write succeeded.
 */
#include "AnimationFile.h"

#include "ReservedFile.h"

#include <memory>

namespace render {

namespace {

// giflib hands over a few hundred bytes at a time; the file gets them in larger pieces.
constexpr size_t WRITE_PIECE = 64 * 1024;

} // namespace

EncodedAnimation writeGifAnimation(const std::string& path, const playback::Show& show,
                                   const AnimationOptions& options, bool replace,
                                   const FrameProgress& progress) {
    std::error_code error;
    const std::unique_ptr<ReservedFile> file = reserveReplaceableFile(path, 0, error);
    if (!file)
        return {error};

    std::string pending;
    pending.reserve(WRITE_PIECE);
    EncodedAnimation encoded = encodeGifAnimation(
        show, options,
        [&](std::string_view bytes) {
            pending.append(bytes);
            if (pending.size() < WRITE_PIECE)
                return std::error_code();
            // The append's error goes back to the encoder, which stops there and reports it.
            const std::error_code written = file->append(pending);
            pending.clear();
            return written;
        },
        progress);
    if (!encoded.error)
        encoded.error = file->append(pending);
    if (!encoded.error)
        encoded.error = file->publishAppended(replace);
    return encoded;
}

} // namespace render
