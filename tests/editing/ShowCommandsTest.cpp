/*
 * Tests the Show Gallery window and the clipboard show codes, using the source tree's gallery
 * folder and a preview clock the test advances by hand. A show opened from the gallery or pasted
 * as a code replaces the sequence, clears the file name and caption, sends nothing to the light
 * and can be undone as one step. Other tests cover search filtering of the gallery list, animation
 * of only the visible rows while the window is shown, and refusal of a damaged code with an error
 * message.
 */
#include "EditorFixture.h"

#include "Gallery.h"
#include "LampRow.h"
#include "SequenceFile.h"
#include "ShowCode.h"
#include "ShowGalleryWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Caption expected when no file name is set.
const std::string PLAIN_CAPTION = "USB LumaStrand - Sequence Creator v1.11";

// View, Show Gallery and Edit's show codes, on the gallery of the source tree and a clock the
// test moves.
class ShowCommandsTest : public EditorTest {
protected:
    // previewClock returns `now`, so gallery animation moves only when a test changes it. A named
    // file is set, so tests can see that opening a show clears the name.
    void SetUp() override {
        EditorTest::SetUp();
        useGalleryFolder(LUMASTRAND_GALLERY);
        form->previewClock = [this] { return now; };
        form->fileName = "/somewhere/mine.lsSeq";
        form->updateCaption();
        showActive();
    }
    // Clears the gallery folder again, so later tests do not inherit this one.
    void TearDown() override {
        useGalleryFolder({});
        EditorTest::TearDown();
    }

    // Processes pending events so the window is shown before the test uses it.
    ShowGalleryWindow* openGallery() {
        form->ShowGallery1Click();
        QApplication::processEvents();
        return form->galleryWindow;
    }

    // What the grid shows for each LED of `slot`, as channel * 16.
    std::vector<QRgb> gridSlot(int slot) {
        const QImage image = grabGrid();
        std::vector<QRgb> colours;
        for (int led = 0; led < 8; ++led)
            colours.push_back(image.pixel(gridPoint(slot, led)) | 0xFF000000);
        return colours;
    }
    // Expected grid colours for one slot: each stored channel times 16, matching how the grid
    // draws them.
    static std::vector<QRgb> tableSlot(const SequenceTable& table, int slot) {
        std::vector<QRgb> colours;
        for (unsigned led = 0; led < 8; ++led) {
            uint8_t r = 0, g = 0, b = 0;
            table.getColor(unsigned(slot), led, r, g, b);
            colours.push_back(qRgb(r * 16, g * 16, b * 16));
        }
        return colours;
    }
    // Checks that a show was loaded: same table, same drawn slot 1, no file name, plain caption
    // and no preview sent.
    void expectOpenedWithoutName(const SequenceTable& show) {
        EXPECT_TRUE(sameTable(sequenceTable, show));
        EXPECT_EQ(gridSlot(1), tableSlot(show, 1));
        EXPECT_EQ(form->fileName, "");
        EXPECT_EQ(form->windowTitle().toStdString(), PLAIN_CAPTION);
        EXPECT_TRUE(previews().empty()); // nothing is sent to the light
    }

    playback::Milliseconds now{0};
};

TEST_F(ShowCommandsTest, TheGalleryOpensAShowIntoTheGridWithoutAName) {
    connectDevice();
    vdev::virtualDevice().clearReceived();
    ShowGalleryWindow* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->parent(), form.get());
    EXPECT_EQ(gallery->rowCount(), int(readGallery().shows.size()));
    // Open stays disabled until a row is chosen.
    EXPECT_FALSE(gallery->openButton()->isEnabled());

    const int row = 3;
    SequenceTable show;
    ASSERT_EQ(loadSequence(gallery->showOf(row).path.string(), show), LoadResult::ok);
    // The chosen show must differ from the current grid, or the checks after opening would prove
    // nothing.
    ASSERT_NE(gridSlot(1), tableSlot(show, 1));
    const SequenceTable before = sequenceTable;
    gallery->list()->setCurrentRow(row);
    ASSERT_TRUE(gallery->openButton()->isEnabled());
    gallery->openButton()->click();
    expectOpenedWithoutName(show);

    // One step of undo, which brings back the sequence and its file name.
    EXPECT_EQ(form->Undo1->text(), "&Undo Open Show");
    form->Undo1Click();
    EXPECT_TRUE(sameTable(sequenceTable, before));
    EXPECT_EQ(form->fileName, "/somewhere/mine.lsSeq");
    form->Redo1Click();
    EXPECT_TRUE(sameTable(sequenceTable, show));
    EXPECT_EQ(form->fileName, "");

    // A double-click opens the row under it.
    form->New1Click();
    // Row 1's rectangle in list coordinates; its centre is where the simulated clicks land.
    const QRect second = gallery->list()->visualItemRect(gallery->list()->item(1));
    // As the system delivers a double-click: a click, a press, then the double-click event.
    QWidget* viewport = gallery->list()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second.center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, second.center());
    SequenceTable other;
    ASSERT_EQ(loadSequence(gallery->showOf(1).path.string(), other), LoadResult::ok);
    EXPECT_TRUE(sameTable(sequenceTable, other));
}

TEST_F(ShowCommandsTest, TheSearchNarrowsTheListByNamesAndTags) {
    ShowGalleryWindow* gallery = openGallery();
    const Gallery shows = readGallery();
    // Texts cover case ("ALERT"), surrounding spaces ("  party "), a short substring and no match.
    // Each expected list comes from showMatches on the trimmed text.
    for (const char* text : {"ALERT", "ocean", "  party ", "s", "no such show"}) {
        gallery->searchField()->setText(text);
        std::vector<int> expected;
        for (int row = 0; row < int(shows.shows.size()); ++row)
            if (showMatches(shows.shows[size_t(row)], QString(text).trimmed().toStdString()))
                expected.push_back(row);
        EXPECT_EQ(gallery->shownRows(), expected) << text;
        // Every text must hide at least one show, so the filter is shown to narrow.
        EXPECT_LT(expected.size(), shows.shows.size()) << text;
    }
    // A selection the search hides cannot be opened.
    gallery->searchField()->clear();
    gallery->list()->setCurrentRow(0);
    gallery->searchField()->setText("no such show");
    EXPECT_FALSE(gallery->openButton()->isEnabled());
    // openSelected reports failure when the selected row is hidden.
    EXPECT_FALSE(gallery->openSelected());
    gallery->searchField()->clear();
    EXPECT_EQ(gallery->shownRows().size(), shows.shows.size());
}

TEST_F(ShowCommandsTest, OnlyRowsInSightMoveAndNothingRunsWhileHidden) {
    ShowGalleryWindow* gallery = openGallery();
    gallery->resize(480, 300);
    QApplication::processEvents();
    // The frame timer runs while the window is shown.
    ASSERT_TRUE(gallery->frameTimer().isActive());
    const int last = gallery->rowCount() - 1;
    const playback::Lamps lastBefore = gallery->lampRowOf(last)->lamps();
    // Some moment at which the first show's lamps differ from its start.
    playback::Lamps firstBefore = gallery->lampRowOf(0)->lamps();
    int drawn = 0;
    // Advances the clock 250 ms at a time, for at most 40 steps (10 s), until the first row's
    // lamps change.
    for (int step = 1; step <= 40 && gallery->lampRowOf(0)->lamps() == firstBefore; ++step) {
        now = playback::Milliseconds(step * 250);
        drawn = gallery->refresh();
    }
    EXPECT_NE(gallery->lampRowOf(0)->lamps(), firstBefore);
    // refresh returns how many rows it drew. In a 300-pixel-high window that is more than none but
    // fewer than all, and the last row, out of sight, keeps its lamps.
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, gallery->rowCount());
    EXPECT_EQ(gallery->lampRowOf(last)->lamps(), lastBefore);

    // Scrolled to the end, the last row plays.
    gallery->list()->scrollToBottom();
    now += playback::Milliseconds(1234);
    gallery->refresh();
    EXPECT_NE(gallery->lampRowOf(last)->lamps(), lastBefore);

    // Hiding stops the timer, and a refresh while hidden draws no row.
    gallery->hide();
    EXPECT_FALSE(gallery->frameTimer().isActive());
    EXPECT_EQ(gallery->refresh(), 0);
}

TEST_F(ShowCommandsTest, ShowCodesGoThroughTheClipboard) {
    const SequenceTable show = distinctSlotsTable(30);
    std::string code = encodeShowCode(show);
    // Wrapped as a chat program wraps it.
    for (size_t at = 60; at < code.size(); at += 62)
        code.insert(at, "\n ");
    // The code pasted has a newline and a space inserted every 62 characters, and must still open
    // the same show.
    QApplication::clipboard()->setText(QString::fromStdString(code));
    form->PasteShowCode1Click();
    expectOpenedWithoutName(show);

    sequenceTable.setColor(5, 5, 1, 2, 3);
    form->CopyShowCode1Click();
    // Copy encodes the current table, including the edit made after pasting.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), encodeShowCode(sequenceTable));
}

// Dropping the last 9 characters must give an error whose text says the code is cut short.
TEST_F(ShowCommandsTest, ADamagedCodeIsRefusedWithItsReasonAndNothingChanges) {
    const std::string code = encodeShowCode(distinctSlotsTable(30));
    QApplication::clipboard()->setText(QString::fromStdString(code.substr(0, code.size() - 9)));
    const SequenceTable before = sequenceTable;
    // Records the message boxes the paste raises, so the test can read their title and text.
    ModalDriver driver;
    form->PasteShowCode1Click();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].title, "Error!");
    EXPECT_TRUE(driver.seen()[0].text.contains("cut short")) << driver.seen()[0].text.toStdString();
    // A refused paste leaves the table and the file name as they were.
    EXPECT_TRUE(sameTable(sequenceTable, before));
    EXPECT_EQ(form->fileName, "/somewhere/mine.lsSeq");
}

} // namespace
