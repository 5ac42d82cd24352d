/*
 * Finds the gallery folder, reads its index into a list of shows, and looks shows up either by
 * exact name or by a case-blind substring of name or tags. A folder set through useGalleryFolder,
 * held in a function-local static, takes precedence over the one derived from the program's file;
 * readGallery uses that folder by default.
 */
#include "Gallery.h"

#include "ProgramFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A function-local static, built on first use; empty means no folder was chosen.
fs::path& chosenFolder() {
    static fs::path folder;
    return folder;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // std::tolower gets an unsigned char value, since a negative char is undefined input for it.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool contains(std::string_view haystack, const std::string& lowerNeedle) {
    return lowerCase(haystack).find(lowerNeedle) != std::string::npos;
}

} // namespace

fs::path galleryFolder() {
    if (!chosenFolder().empty())
        return chosenFolder();
    const fs::path program = programFile();
    // With an empty folder, readGallery's default then looks for the index relative to the current
    // directory.
    if (program.empty())
        return {};
#ifdef _WIN32
    return program.parent_path() / "shows";
#else
    // lexically_normal folds "bin/.." away without touching the disk, so a program at /usr/bin/x
    // gives /usr/share/lumastrand/shows.
    return (program.parent_path() / ".." / "share" / "lumastrand" / "shows").lexically_normal();
#endif
}

void useGalleryFolder(const fs::path& folder) {
    chosenFolder() = folder;
}

Gallery readGallery(const fs::path& folder) {
    Gallery gallery;
    const fs::path index = folder / GALLERY_INDEX;
    std::ifstream in(index);
    if (!in) {
        const std::u8string name = index.u8string();
        // The UTF-8 form is copied byte for byte, so the message spells the path the same way on
        // every platform.
        gallery.error = std::string(name.begin(), name.end()) + ": cannot be read";
        return gallery;
    }
    for (std::string line; std::getline(in, line);) {
        // Strips the carriage return of a Windows line ending, which would otherwise end up in the
        // last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        GalleryShow show;
        // Extraction fails on an empty or blank-only line; when it succeeds the name is non-empty,
        // so name[0] exists. A '#' counts only at the start of the first word, though blanks may
        // come before it.
        if (!(words >> show.name) || show.name[0] == '#')
            continue;
        for (std::string tag; words >> tag;)
            show.tags.push_back(tag);
        // The path is only built here; whether the file exists is not checked.
        show.path = folder / (show.name + ".lsSeq");
        gallery.shows.push_back(std::move(show));
    }
    return gallery;
}

const GalleryShow* findShow(const Gallery& gallery, std::string_view name) {
    const auto found = std::find_if(gallery.shows.begin(), gallery.shows.end(),
                                    [&](const GalleryShow& show) { return show.name == name; });
    // This is the first match in index order; the pointer stays valid only while that gallery's
    // vector is unchanged.
    return found == gallery.shows.end() ? nullptr : &*found;
}

bool showMatches(const GalleryShow& show, std::string_view text) {
    // The needle is lowered once and each haystack is lowered in contains; an empty needle is
    // found at position 0, so it matches every show.
    const std::string wanted = lowerCase(text);
    return contains(show.name, wanted) ||
           std::any_of(show.tags.begin(), show.tags.end(),
                       [&](const std::string& tag) { return contains(tag, wanted); });
}
