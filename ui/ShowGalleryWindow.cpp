/*
 * Lists the gallery shows, each as a small lamp row with its name and tags, and animates all rows
 * from one shared clock. Each file is read strictly when its row is added. rows keeps, in list
 * order, the show, its table, the built show and its lamp row, so list row numbers index it
 * directly. A repeating timer that runs only while the window is shown, along with scrolling and
 * searching, calls refresh, which updates only the rows in sight. Opening passes the selected
 * table to the owner's callback.
 */
#include "ShowGalleryWindow.h"

#include "LampRow.h"
#include "StrictSequence.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <fstream>
#include <iterator>

namespace {

// Small lamps, a row each; fades drawn at 15 frames a second keep the window light on the
// processor while many rows play.
constexpr int GALLERY_LAMP_SIZE = 20;
// Unlike the preview's timer, this one repeats at a fixed interval.
constexpr std::chrono::milliseconds FRAME{66};

std::optional<SequenceTable> readShow(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as bytes.
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    SequenceTable table;
    // A failed read, or a true result from readSequenceStrictly, counts as no show.
    if (!file || readSequenceStrictly(text, table))
        return std::nullopt;
    return table;
}

// Tags joined by ", ", for example "calm, seasonal".
QString tagsText(const std::vector<std::string>& tags) {
    QStringList words;
    for (const std::string& tag : tags)
        words << QString::fromStdString(tag);
    return words.join(", ");
}

} // namespace

ShowGalleryWindow::ShowGalleryWindow(const Gallery& gallery, Clock clock, Opened opened,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), now(std::move(clock)), opened(std::move(opened)),
      searchText(new QLineEdit(this)), showList(new QListWidget(this)),
      open(new QPushButton("&Open", this)), note(new QLabel(this)) {
    setWindowTitle("Show Gallery");
    searchText->setPlaceholderText("Search names and tags: calm, alert, party, seasonal, status");
    searchText->setClearButtonEnabled(true);
    showList->setSelectionMode(QAbstractItemView::SingleSelection);
    showList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (const GalleryShow& show : gallery.shows)
        addRow(show);
    note->setWordWrap(true);
    note->setText(gallery.error.empty() ? QString()
                                        : "No shows: " + QString::fromStdString(gallery.error));
    note->setVisible(!gallery.error.empty());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(open);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchText);
    layout->addWidget(note);
    layout->addWidget(showList, 1);
    layout->addLayout(buttons);
    resize(480, 560);

    open->setEnabled(false);
    timer.setInterval(FRAME);
    connect(&timer, &QTimer::timeout, this, [this] { refresh(); });
    connect(searchText, &QLineEdit::textChanged, this,
            [this](const QString& text) { search(text); });
    connect(showList, &QListWidget::itemSelectionChanged, this,
            [this] { open->setEnabled(!showList->selectedItems().isEmpty()); });
    connect(showList, &QListWidget::itemActivated, this, [this] { openSelected(); });
    connect(open, &QPushButton::clicked, this, [this] { openSelected(); });
    // The rows that scroll into sight move at once.
    connect(showList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh(); });
}

void ShowGalleryWindow::addRow(const GalleryShow& show) {
    const std::optional<SequenceTable> table = readShow(show.path);
    // A skipped file gets no list item either, so list rows and rows stay aligned.
    if (!table)
        return; // a damaged file is left out rather than shown as something it is not
    auto* widget = new QWidget;
    // Clicks go to the list beneath, which selects and opens.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lamps = new LampRow(widget, GALLERY_LAMP_SIZE);
    // Both parts are escaped because the label renders rich text.
    auto* name = new QLabel("<b>" + QString::fromStdString(show.name).toHtmlEscaped() +
                                "</b><br><span style=\"color: gray\">" +
                                tagsText(show.tags).toHtmlEscaped() + "</span>",
                            widget);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(lamps);
    layout->addWidget(name, 1);
    auto* item = new QListWidgetItem(showList);
    // The item takes the widget's size hint so the list gives the row its full height.
    item->setSizeHint(widget->sizeHint());
    showList->setItemWidget(item, widget);
    rows.push_back({show, *table, playback::showOf(*table), lamps});
    // Drawn once at time 0, so rows not yet in sight already show a frame.
    lamps->setLamps(playback::steadyFrameAt(rows.back().played, playback::Milliseconds(0)).lamps);
}

void ShowGalleryWindow::search(const QString& text) {
    const std::string wanted = text.trimmed().toStdString();
    for (int row = 0; row < rowCount(); ++row)
        showList->item(row)->setHidden(!showMatches(rows[size_t(row)].show, wanted));
    const QList<QListWidgetItem*> selected = showList->selectedItems();
    if (!selected.isEmpty() && selected.first()->isHidden())
        showList->clearSelection();
    // Rows that the filter brings into sight may show an old frame until redrawn.
    refresh();
}

std::vector<int> ShowGalleryWindow::shownRows() const {
    std::vector<int> shown;
    for (int row = 0; row < rowCount(); ++row)
        if (!showList->item(row)->isHidden())
            shown.push_back(row);
    return shown;
}

bool ShowGalleryWindow::inSight(int row) const {
    const QListWidgetItem* item = showList->item(row);
    // A row counts as in sight when it is not filtered out and its rectangle overlaps the list's
    // viewport.
    return !item->isHidden() &&
           showList->visualItemRect(item).intersects(showList->viewport()->rect());
}

int ShowGalleryWindow::refresh() {
    // Returns how many rows were redrawn, 0 while hidden.
    if (!isVisible())
        return 0;
    // One clock reading for every row keeps the rows in step.
    const playback::Milliseconds at = now();
    int drawn = 0;
    for (int row = 0; row < rowCount(); ++row) {
        if (!inSight(row))
            continue;
        const Row& each = rows[size_t(row)];
        each.lamps->setLamps(playback::steadyFrameAt(each.played, at).lamps);
        ++drawn;
    }
    return drawn;
}

bool ShowGalleryWindow::openSelected() {
    const QList<QListWidgetItem*> selected = showList->selectedItems();
    // A selected row hidden by the search opens nothing.
    if (selected.isEmpty() || selected.first()->isHidden())
        return false;
    opened(rows[size_t(showList->row(selected.first()))].table);
    return true;
}

void ShowGalleryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    // Draws once at once, then every FRAME until hidden.
    timer.start();
}

void ShowGalleryWindow::hideEvent(QHideEvent* event) {
    timer.stop();
    QWidget::hideEvent(event);
}
