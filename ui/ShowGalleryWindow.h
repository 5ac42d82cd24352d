#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "Gallery.h"
#include "Sequencetable.h"
#include "Show.h"

class LampRow;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The shows that ship with the program, each as its name, its tags and its eight lamps playing
// it as our model of the light plays it, with a search over names and tags. Only the rows in
// sight are animated, and nothing runs while the window is hidden. Open, or a double-click,
// hands the chosen show's sequence to `opened`.
class ShowGalleryWindow : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<playback::Milliseconds()>;
    using Opened = std::function<void(const SequenceTable& show)>;

    ShowGalleryWindow(const Gallery& gallery, Clock clock, Opened opened,
                      QWidget* parent = nullptr);

    // Shows only the rows whose name or a tag contains `text`, in any case.
    void search(const QString& text);
    // Opens the selected show; false when no shown row is selected.
    bool openSelected();
    // Draws the rows in sight as they are now (the timer's work; tests call it after moving their
    // clock) and gives how many it drew.
    int refresh();

    int rowCount() const { return int(rows.size()); }
    // The rows the search leaves, in the gallery's order.
    std::vector<int> shownRows() const;
    const GalleryShow& showOf(int row) const { return rows[size_t(row)].show; }
    LampRow* lampRowOf(int row) const { return rows[size_t(row)].lamps; }
    QLineEdit* searchField() const { return searchText; }
    QListWidget* list() const { return showList; }
    QPushButton* openButton() const { return open; }
    const QTimer& frameTimer() const { return timer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        GalleryShow show;
        SequenceTable table;
        playback::Show played;
        LampRow* lamps = nullptr;
    };

    void addRow(const GalleryShow& show);
    bool inSight(int row) const;

    Clock now;
    Opened opened;
    std::vector<Row> rows;
    QLineEdit* searchText;
    QListWidget* showList;
    QPushButton* open;
    QLabel* note;
    QTimer timer;
};
