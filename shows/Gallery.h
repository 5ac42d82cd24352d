#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shows that ship with the program, in a folder of .lsSeq files with an index beside them:
// "index.txt", one show a line, its name (its file is NAME.lsSeq) and then its tags, separated by
// blanks; lines beginning with '#' and empty lines are notes.

inline constexpr const char* GALLERY_INDEX = "index.txt";

struct GalleryShow {
    std::string name;
    std::vector<std::string> tags;
    std::filesystem::path path;
};

struct Gallery {
    std::vector<GalleryShow> shows; // in the order of the index
    std::string error;              // why the index could not be read; empty when it was
};

// Where the program's shows are: "../share/lumastrand/shows" from the program's file (the build
// tree is laid out the same way), "shows" beside it on Windows.
std::filesystem::path galleryFolder();
// Tests run from folders of their own and name the gallery they use; empty goes back to the
// program's own.
void useGalleryFolder(const std::filesystem::path& folder);

Gallery readGallery(const std::filesystem::path& folder = galleryFolder());

// The show of that name, exactly as the index spells it; nothing when there is none.
const GalleryShow* findShow(const Gallery& gallery, std::string_view name);

// Whether the show's name or one of its tags contains `text`, in any case; every show matches an
// empty text.
bool showMatches(const GalleryShow& show, std::string_view text);
