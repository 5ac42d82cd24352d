/*
 * Runs the tool's gallery commands (shows, --show, code and decode) in-process against the gallery
 * of the source tree, which CtlGallery points the gallery lookup at for each test and sets back to
 * none afterwards. Tables are saved with the editor's writer, then coded, decoded or looked up by
 * show name, and the results are compared byte for byte with the file or with the library's own
 * encoder. Each failure is checked for its exit status and its reason, and for leaving an existing
 * file untouched or writing no file at all.
 */
#include "CtlFixture.h"

#include "Gallery.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "ShowCode.h"
#include "TableCheck.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// shows, --show, code and decode, against the gallery of the source tree.
class CtlGallery : public CtlTest {
protected:
    // The base SetUp runs first, so the temporary folder and the virtual device are ready before
    // the gallery folder is set.
    void SetUp() override {
        CtlTest::SetUp();
        useGalleryFolder(LUMASTRAND_GALLERY);
    }
    // The gallery folder is cleared before the base teardown, so no later test, in this suite or
    // another, still finds shows in the source tree.
    void TearDown() override {
        useGalleryFolder({});
        CtlTest::TearDown();
    }

    // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function that
    // returns the path.
    std::string savedFile(const SequenceTable& table) {
        const std::string path = pathOf("saved.lsSeq");
        EXPECT_TRUE(saveSequence(path, table));
        return path;
    }
};

TEST_F(CtlGallery, CodeAndDecodeGiveBackTheFileAsTheEditorWritesIt) {
    const std::string file = savedFile(distinctSlotsTable(33));
    const Run code = run({"code", file});
    ASSERT_EQ(code.status, 0) << code.err;
    // code prints exactly one line: its last byte is a newline, and that newline is the only one.
    ASSERT_EQ(code.out.back(), '\n');
    EXPECT_EQ(code.out.find('\n'), code.out.size() - 1);
    const std::string line = code.out.substr(0, code.out.size() - 1);

    // Decoding that line into a new file must give back the saved file's bytes exactly.
    const Run decoded = run({"decode", line, pathOf("back.lsSeq")});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(readBytes(pathOf("back.lsSeq")), readBytes(file));

    // From standard input, wrapped as a chat program wraps it, to standard output.
    std::string wrapped;
    // The code is cut into 50-character pieces, each ended with CRLF, so decode must drop the
    // breaks before reading it.
    for (size_t i = 0; i < line.size(); i += 50)
        wrapped += line.substr(i, 50) + "\r\n";
    const Run piped = run({"decode", "-", "-"}, false, wrapped);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, readBytes(file));
    // Neither code nor decode sends any report to the light.
    EXPECT_TRUE(sent().empty());
}

TEST_F(CtlGallery, ABadCodeExitsFiveWithItsReasonAndWritesNothing) {
    const std::string code = encodeShowCode(distinctSlotsTable(5));
    // Dropping the last six characters of a valid code must give exit 5 and the "cut short"
    // reason, and must not create the output file.
    const Run cut = run({"decode", code.substr(0, code.size() - 6), pathOf("out.lsSeq")});
    EXPECT_EQ(cut.status, 5);
    ASSERT_EQ(cut.toolLines().size(), 1u) << cut.err;
    EXPECT_NE(cut.toolLines()[0].find("cut short"), std::string::npos) << cut.err;
    EXPECT_FALSE(std::filesystem::exists(pathOf("out.lsSeq")));

    // Text that is no code at all is refused, with the reason naming the prefix a code begins
    // with, and nothing reaches standard output.
    const Run foreign = run({"decode", "-", "-"}, false, "hello");
    EXPECT_EQ(foreign.status, 5);
    EXPECT_NE(foreign.err.find("begins with LSQ1."), std::string::npos) << foreign.err;
    EXPECT_EQ(foreign.out, "");

    // Without --force an existing file is refused and keeps its bytes; with --force it is replaced
    // by the decoded table in the editor's format.
    std::ofstream(pathOf("taken.lsSeq")) << "mine";
    EXPECT_EQ(run({"decode", code, pathOf("taken.lsSeq")}).status, 5);
    EXPECT_EQ(readBytes(pathOf("taken.lsSeq")), "mine");
    EXPECT_EQ(run({"decode", "--force", code, pathOf("taken.lsSeq")}).status, 0);
    EXPECT_EQ(readBytes(pathOf("taken.lsSeq")), formatSequence(distinctSlotsTable(5)));
}

TEST_F(CtlGallery, ShowsListsTheIndexWithTagsAndPaths) {
    const Gallery gallery = readGallery();
    ASSERT_TRUE(gallery.error.empty()) << gallery.error;
    const Run text = run({"shows"});
    ASSERT_EQ(text.status, 0) << text.err;
    std::istringstream lines(text.out);
    std::string line;
    // Text output has one line per show, in the gallery's order: the name before the first tab and
    // the path after a tab. The check after the loop makes sure no extra line follows.
    for (const GalleryShow& show : gallery.shows) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.substr(0, line.find('\t')), show.name);
        EXPECT_NE(line.find('\t' + show.path.string()), std::string::npos) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;

    const Run json = run({"shows", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const GalleryShow& first = gallery.shows.front();
    std::string tags;
    // Builds the first show's tags as JSON strings; for example, tags a and b give "a","b".
    for (const std::string& tag : first.tags)
        tags += (tags.empty() ? "\"" : ",\"") + tag + "\"";
    const std::string start = "{\"schema\":1,\"shows\":[{\"name\":\"" + first.name +
                              "\",\"tags\":[" + tags + "],\"path\":";
    EXPECT_EQ(json.out.substr(0, start.size()), start);
}

TEST_F(CtlGallery, ShowStandsForTheFile) {
    const Gallery gallery = readGallery();
    // The gallery's third show; at() throws if the gallery has fewer than three.
    const GalleryShow& show = gallery.shows.at(2);
    SequenceTable table;
    ASSERT_EQ(loadSequence(show.path.string(), table), LoadResult::ok);

    // --show NAME and --show=NAME both stand for the show's file in code, check and render.
    const Run code = run({"code", "--show", show.name});
    ASSERT_EQ(code.status, 0) << code.err;
    EXPECT_EQ(code.out, encodeShowCode(table) + "\n");
    EXPECT_EQ(run({"check", "--show=" + show.name}).status, 0);
    const Run render = run({"render", "--show", show.name, pathOf("show.png")});
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_TRUE(std::filesystem::exists(pathOf("show.png")));

    // After uploading the show, a download gives back its table in the editor's format.
    const Run upload = run({"upload", "--no-backup", "--show", show.name});
    ASSERT_EQ(upload.status, 0) << upload.err;
    const Run download = run({"download", "-"});
    EXPECT_EQ(download.out, formatSequence(table));
}

TEST_F(CtlGallery, AnUnknownShowOrAFileBesideItIsAUsageError) {
    const Run unknown = run({"code", "--show", "no-such-show"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no show named 'no-such-show'"), std::string::npos) << unknown.err;

    const std::string name = readGallery().shows.at(0).name;
    // The name without its first character is close enough to get a suggestion of the full name.
    const Run typo = run({"check", "--show", name.substr(1)});
    EXPECT_EQ(typo.status, 2);
    EXPECT_NE(typo.err.find("did you mean '" + name + "'?"), std::string::npos) << typo.err;

    // A file name is always a file: the show's name as an operand names a file that is not there.
    const Run both = run({"code", "--show", name, savedFile(exampleTable())});
    // Giving --show together with a file operand is a usage error, exit 2.
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--show stands for FILE"), std::string::npos) << both.err;
    // The show's name given as a plain operand is taken as a path that does not exist, so it is a
    // file error, exit 5, not a usage error.
    EXPECT_EQ(run({"code", name}).status, 5);
}

} // namespace
