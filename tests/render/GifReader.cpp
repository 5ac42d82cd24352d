/*
 * Decodes a GIF held in memory with giflib and replays its frames onto one screen-sized canvas,
 * keeping a copy of the canvas and the frame's delay after each. readBytes feeds giflib from a
 * Source cursor over the byte vector. readGif opens the data, reads every image at once, then
 * walks the saved images in order.
 */
#include "GifReader.h"

#include <gif_lib.h>

#include <cstring>

namespace {

// Read position over the caller's bytes, handed to giflib as UserData; offset only grows and never
// passes bytes.size().
struct Source {
    const std::vector<uint8_t>& bytes;
    size_t offset = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    // Clamps the request to what remains: asking for 10 bytes with 4 left copies 4, and at the end
    // copies 0.
    const size_t n = std::min(size_t(length), source->bytes.size() - source->offset);
    std::memcpy(out, source->bytes.data() + source->offset, n);
    source->offset += n;
    return int(n);
}

} // namespace

ReadAnimation readGif(const std::vector<uint8_t>& bytes) {
    ReadAnimation animation;
    Source source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readBytes, &error);
    if (!gif)
        return animation;
    if (DGifSlurp(gif) == GIF_OK) {
        animation.valid = true;
        animation.width = gif->SWidth;
        animation.height = gif->SHeight;
        // One canvas serves the whole animation, so each frame's rectangle is painted over what
        // earlier frames left, and every recorded picture is the full composited screen.
        playback::Picture canvas(gif->SWidth, gif->SHeight, {});
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            for (int e = 0; e < image.ExtensionBlockCount; ++e) {
                const ExtensionBlock& block = image.ExtensionBlocks[e];
                // An 11-byte application block with this identifier is the GIF looping extension;
                // finding it on any frame marks the whole animation as looping.
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                    std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
                    animation.loops = true;
            }
            GraphicsControlBlock control{};
            // With no graphics-control block for frame i, the delay still reads 0.
            DGifSavedExtensionToGCB(gif, i, &control);
            const ColorMapObject* map =
                image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            for (int y = 0; y < image.ImageDesc.Height; ++y)
                for (int x = 0; x < image.ImageDesc.Width; ++x) {
                    // RasterBits holds one palette index per pixel, row by row across the frame's
                    // own width; a frame's own colour table wins over the global one, and Left and
                    // Top shift the pixel onto the canvas.
                    const GifColorType c =
                        map->Colors[image.RasterBits[y * image.ImageDesc.Width + x]];
                    canvas.set(image.ImageDesc.Left + x, image.ImageDesc.Top + y,
                               {c.Red, c.Green, c.Blue});
                }
            animation.frames.push_back({canvas, control.DelayTime});
        }
    }
    // Runs on both paths; if the GIF opened but its images could not be read, the result comes
    // back with valid still false.
    DGifCloseFile(gif, &error);
    return animation;
}
