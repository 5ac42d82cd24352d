/*
 * Encodes one round of a show as an animated GIF with giflib. It sends giflib's bytes to a
 * caller's sink and keeps the sink's first error. animationFrames plans the pictures, and each is
 * drawn with lampRowPicture. Each picture is then turned into a small local colour table plus
 * indexes and written with its own delay. When the sink fails, its error is reported ahead of the
 * encoder's.
 */
#include "GifAnimation.h"

#include "FramePlan.h"
#include "LampPicture.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>

namespace render {

namespace {

// The sink and the first error it gave, which giflib only sees as a short write.
struct Output {
    const GifSink& sink;
    std::error_code error;
    uint64_t written = 0;
};

// Returning 0 tells giflib the write fell short. Once an error is recorded, every later write is
// refused, so the first error is the one kept. Only the bytes the sink accepted are counted in
// `written`.
int putBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<Output*>(gif->UserData);
    if (out->error)
        return 0;
    out->error = out->sink(std::string_view(reinterpret_cast<const char*>(bytes), size_t(length)));
    if (out->error)
        return 0;
    out->written += uint64_t(length);
    return length;
}

std::error_code encoderError(int code) {
    return std::make_error_code(code == E_GIF_ERR_NOT_ENOUGH_MEM ? std::errc::not_enough_memory
                                                                 : std::errc::io_error);
}

// Frees the encoder on the early return paths. The normal path releases it and closes it by hand
// to learn whether the trailer was written.
struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

// Loop for ever, as the light does.
bool putLoopForever(GifFileType* gif) {
    static const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    // The application extension that viewers read as a loop count. The loop count here is zero,
    // which they treat as endless.
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof name, name) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The picture's few colours (the background and eight lamps) as a colour table and indexes.
struct Indexed {
    std::vector<GifColorType> colours;
    std::vector<GifPixelType> pixels;
};

Indexed indexed(const playback::Picture& picture) {
    Indexed result;
    result.pixels.resize(size_t(picture.width) * size_t(picture.height));
    playback::Rgb last{};
    int lastIndex = -1;
    // Colours are numbered in the order they are first met. Remembering the last colour skips the
    // search along runs of equal pixels, such as the wide background.
    for (size_t i = 0; i < result.pixels.size(); ++i) {
        const playback::Rgb rgb{picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2]};
        if (lastIndex < 0 || !(rgb == last)) {
            const auto found = std::find_if(
                result.colours.begin(), result.colours.end(), [&](const GifColorType& c) {
                    return c.Red == rgb.red && c.Green == rgb.green && c.Blue == rgb.blue;
                });
            lastIndex = int(found - result.colours.begin());
            if (found == result.colours.end())
                result.colours.push_back({rgb.red, rgb.green, rgb.blue});
            last = rgb;
        }
        result.pixels[i] = GifPixelType(lastIndex);
    }
    return result;
}

bool putFrame(GifFileType* gif, const playback::Picture& picture, int centiseconds) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = centiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK)
        return false;

    Indexed image = indexed(picture);
    image.colours.resize(16); // a table's size is a power of two; 9 colours at most
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(int(image.colours.size()), image.colours.data()), GifFreeMapObject);
    if (!map ||
        EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, map.get()) != GIF_OK)
        return false;
    // Picture already keeps rows top to bottom with no padding, so the whole image goes in one
    // call.
    return EGifPutLine(gif, image.pixels.data(), int(image.pixels.size())) == GIF_OK;
}

} // namespace

EncodedAnimation encodeGifAnimation(const playback::Show& show, const AnimationOptions& options,
                                    const GifSink& sink, const FrameProgress& progress) {
    const std::vector<AnimationFrame> frames = animationFrames(show, options.speed);
    // Every frame is drawn at this one scale, so all frames match the first one's size, which is
    // used for the screen.
    const int scale = std::clamp(options.scale, 1, 64);
    const playback::Picture first = playback::lampRowPicture(frames.front().lamps, scale);

    Output output{sink, {}};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&output, putBytes, &error));
    if (!gif)
        return {encoderError(error)};
    // Asks for GIF89, which the delay and loop extensions belong to.
    EGifSetGifVersion(gif.get(), true);
    // No global colour table is written; each frame carries its own.
    bool ok = EGifPutScreenDesc(gif.get(), first.width, first.height, 8, 0, nullptr) == GIF_OK;
    // A single frame is a still picture and needs no loop block.
    if (ok && frames.size() > 1)
        ok = putLoopForever(gif.get());
    size_t done = 0;
    for (const AnimationFrame& frame : frames) {
        if (!ok)
            break;
        ok = putFrame(gif.get(), playback::lampRowPicture(frame.lamps, scale), frame.centiseconds);
        if (ok && progress)
            progress(++done, frames.size());
    }
    if (!ok)
        error = gif->Error;
    // Closing writes the trailer, and frees the encoder whether or not that works.
    if (EGifCloseFile(gif.release(), ok ? &error : nullptr) != GIF_OK)
        ok = false;
    // A sink failure shows up in giflib only as a short write, so the sink's own error is more
    // useful to the caller.
    if (output.error)
        return {output.error, output.written, done};
    if (!ok)
        return {encoderError(error), output.written, done};
    return {{}, output.written, frames.size()};
}

std::vector<uint8_t> gifAnimation(const playback::Show& show, const AnimationOptions& options) {
    std::vector<uint8_t> bytes;
    // The sink never fails, so any error comes from giflib itself.
    const EncodedAnimation encoded = encodeGifAnimation(show, options, [&](std::string_view more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return std::error_code();
    });
    return encoded.error ? std::vector<uint8_t>() : bytes;
}

} // namespace render
