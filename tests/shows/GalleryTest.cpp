/*
 * Checks the show gallery read from the LUMASTRAND_GALLERY folder. Its index must list each show
 * once, with tags from a fixed set, and cover every .lsSeq file there. Each show must parse
 * strictly, have no fast flashes and come back unchanged through a show-code round trip. Name
 * lookup and search are checked on a hand-built Gallery, and a missing folder must give an error
 * text.
 */
#include "Gallery.h"

#include "FlashCheck.h"
#include "ShowCode.h"
#include "StrictSequence.h"
#include "TableCheck.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(Gallery, IndexesEveryShowOnceWithKnownTags) {
    const Gallery gallery = readGallery(LUMASTRAND_GALLERY);
    ASSERT_TRUE(gallery.error.empty()) << gallery.error;
    EXPECT_GE(gallery.shows.size(), 24u);
    const std::set<std::string> known{"calm", "alert", "party", "seasonal", "status"};
    std::set<std::string> names, tagsUsed;
    for (const GalleryShow& show : gallery.shows) {
        // set::insert reports false for a name already seen, which marks a duplicate.
        EXPECT_TRUE(names.insert(show.name).second) << show.name << " is listed twice";
        EXPECT_FALSE(show.tags.empty()) << show.name;
        for (const std::string& tag : show.tags) {
            EXPECT_TRUE(known.count(tag)) << show.name << ": " << tag;
            tagsUsed.insert(tag);
        }
    }
    // Each of the five known tags must be used by at least one show, not merely allowed.
    EXPECT_EQ(tagsUsed, known);
    // Every sequence file in the folder must appear in the index under its name without the
    // extension.
    for (const auto& entry : fs::directory_iterator(LUMASTRAND_GALLERY))
        if (entry.path().extension() == ".lsSeq") {
            EXPECT_TRUE(names.count(entry.path().stem().string()))
                << entry.path() << " is not in the index";
        }
}

// Each show reads exactly, plays without fast flashes and travels as a code unchanged.
TEST(Gallery, EveryShowIsExactCalmEnoughAndSurvivesItsCode) {
    for (const GalleryShow& show : readGallery(LUMASTRAND_GALLERY).shows) {
        SCOPED_TRACE(show.name);
        SequenceTable table;
        // A returned problem means the file was refused; its text says why.
        const auto problem = readSequenceStrictly(contents(show.path), table);
        ASSERT_FALSE(problem) << problem->text();
        EXPECT_EQ(playback::flashStretches(playback::showOf(table)).size(), 0u);
        const std::string code = encodeShowCode(table);
        const auto decoded = decodeShowCode(code);
        ASSERT_TRUE(std::holds_alternative<SequenceTable>(decoded));
        EXPECT_TRUE(sameTable(std::get<SequenceTable>(decoded), table));
    }
}

TEST(Gallery, FindsShowsByExactNameAndMatchesNamesAndTagsInAnyCase) {
    Gallery gallery;
    // Each show is a name, its tags and a path; only names and tags matter below.
    gallery.shows = {{"ocean-breath", {"calm"}, "a"}, {"red-alert", {"alert", "status"}, "b"}};
    // findShow returns a pointer into gallery.shows, and only for an exact, case-sensitive full
    // name, so neither another case nor a prefix finds it.
    EXPECT_EQ(findShow(gallery, "red-alert"), &gallery.shows[1]);
    EXPECT_EQ(findShow(gallery, "Red-Alert"), nullptr);
    EXPECT_EQ(findShow(gallery, "red"), nullptr);

    struct Case {
        const char* text;
        bool ocean, alert;
    };
    // showMatches ignores case and finds the text anywhere in the name or any tag: "al" finds
    // ocean-breath through its calm tag and red-alert through its name, "stat" finds only the
    // status tag, and empty text matches every show.
    for (const Case& c :
         {Case{"", true, true}, Case{"OCEAN", true, false}, Case{"stat", false, true},
          Case{"al", true, true}, Case{"party", false, false}}) {
        EXPECT_EQ(showMatches(gallery.shows[0], c.text), c.ocean) << c.text;
        EXPECT_EQ(showMatches(gallery.shows[1], c.text), c.alert) << c.text;
    }
}

TEST(Gallery, AMissingIndexIsAnError) {
    // A folder that does not exist has no index to read.
    const Gallery gallery = readGallery(fs::path(LUMASTRAND_GALLERY) / "no-such-folder");
    EXPECT_TRUE(gallery.shows.empty());
    EXPECT_NE(gallery.error.find("cannot be read"), std::string::npos) << gallery.error;
}

} // namespace
