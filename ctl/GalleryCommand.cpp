#include "Commands.h"
#include "Gallery.h"
#include "Json.h"

// shows: the gallery that ships with the tool, one show a line as "NAME<tab>TAGS<tab>PATH" with
// the tags separated by commas, so that `cut -f1` gives the names.

namespace {

std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

int showsCommand(const Invocation& invocation, Console& console) {
    const Gallery gallery = readGallery();
    if (!gallery.error.empty())
        return report(console, EXIT_FILE_ERROR, gallery.error);
    if (invocation.json) {
        console.out << "{\"schema\":1,\"shows\":[";
        for (size_t i = 0; i < gallery.shows.size(); ++i) {
            const GalleryShow& show = gallery.shows[i];
            console.out << (i ? "," : "") << "{\"name\":" << jsonString(show.name) << ",\"tags\":[";
            for (size_t t = 0; t < show.tags.size(); ++t)
                console.out << (t ? "," : "") << jsonString(show.tags[t]);
            console.out << "],\"path\":" << jsonString(utf8Of(show.path)) << "}";
        }
        console.out << "]}\n";
    } else {
        for (const GalleryShow& show : gallery.shows) {
            std::string tags;
            for (const std::string& tag : show.tags)
                tags += (tags.empty() ? "" : ",") + tag;
            console.out << show.name << '\t' << tags << '\t' << utf8Of(show.path) << '\n';
        }
    }
    console.out << std::flush;
    return console.out ? EXIT_DONE : outputFailed(console);
}
