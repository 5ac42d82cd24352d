/*
 * Builds the About dialog from fixed-size widgets placed at absolute pixel positions: two title
 * labels, a picture, and two plain-text boxes filled from the line tables below. The constructor
 * registers the compiled-in resources first, so the picture path can be loaded. The two helpers
 * give every label black text and every box the dialog's button colour as its background, so they
 * blend with the window. On Windows, the texts are fitted once all children exist.
 */
#include "Unit2.h"

#include "EditorFont.h"
#include "TextFit.h"

#include <QLabel>
#include <QPixmap>
#include <QTextEdit>

TForm2* Form2 = nullptr;

// The picture lives in the resources of this static library, which nothing references by itself.
static void loadAboutResources() {
    Q_INIT_RESOURCE(about);
}

namespace {

const char* const WEB_ADDRESS = "www.example.com";

const char* const DESCRIPTION_LINES[] = {
    "This software is used to create, upload/download, and load/save stand-along sequences",
    "for the USB LumaStrand device. For full support or instructions please visit us at",
    "www.example.com/support or email support@example.com",
    "Thanks for all of yoru support! We hope you enjoy this product!",
};

const char* const HINT_LINES[] = {
    "HINTS AND TIPS:",
    "",
    "* Left/Right mouse buttons will apply left or right color in to color slot sequence elements",
    "* Ctrl + Left/Right mouse buttons will pick up the color from the color slot sequence "
    "elements",
    "* Shift-Left-Click will add color slot elements to the selection",
    "* Shift-Right-Click will remove color slot elements from the selection",
    "* Mouse-wheel will roll through all currently active slots and preview live when connected",
    "",
};

// N is deduced from the array, so both tables pass without a count. Entries are decoded as Latin-1
// and joined with '\n', with no separator added after the last one. For example, {"a", "", "b"}
// gives "a\n\nb", and the empty last entry of HINT_LINES leaves the text ending in a line break.
template <size_t N> QString joinLines(const char* const (&lines)[N]) {
    QStringList joined;
    for (const char* line : lines)
        joined << QString::fromLatin1(line);
    return joined.join(QLatin1Char('\n'));
}

// Every title has a fixed height of 23. Its text colour is forced to black, whatever the current
// palette would give.
QLabel* makeTitleLabel(const QString& text, QWidget* parent, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, top, width, 23);
    label->setFont(editorFont(19, true));
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    return label;
}

// With no scroll bars and wrapping at the widget's width, text taller than the box is clipped
// rather than scrolled. A zero document margin starts the text at the box's own edge.
QTextEdit* makeTextBox(const QString& text, bool bold, QWidget* parent, int left, int top,
                       int width, int height) {
    auto* box = new QTextEdit(parent);
    box->setGeometry(left, top, width, height);
    box->setFrameStyle(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QTextEdit::WidgetWidth);
    box->setAcceptRichText(false);
    box->setFont(editorFont(11, bold));
    box->document()->setDocumentMargin(0);
    QPalette buttonFace = box->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    box->setPalette(buttonFace);
    box->setPlainText(text);
    return box;
}

} // namespace

// The dialog is a tool window that stays on top, with only a title and a close button.
TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    // This must run before the ":/about.jpg" pixmap below is created, or that pixmap would be
    // null.
    loadAboutResources();
    setWindowTitle(QStringLiteral("About"));
    setFont(editorFont());
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    // All children fit inside this size; for example, RichEdit2 spans x 20 to 603 and y 144 to
    // 241.
    setFixedSize(611, 249);

    Label1 = makeTitleLabel(QStringLiteral("LumaStrand Octet Sequencer Software v1.11"), this, 152,
                            16, 435);
    Image1 = new QLabel(this);
    Image1->setGeometry(20, 24, 100, 100);
    Image1->setPixmap(QPixmap(QStringLiteral(":/about.jpg")));
    Label2 = makeTitleLabel(QString::fromLatin1(WEB_ADDRESS), this, 190, 45, 342);
    RichEdit1 = makeTextBox(joinLines(DESCRIPTION_LINES), false, this, 136, 82, 451, 56);
    RichEdit2 = makeTextBox(joinLines(HINT_LINES), true, this, 20, 144, 583, 97);
#ifdef Q_OS_WIN
    // This is called last, so every label and box already exists.
    fitTexts(this);
#endif
}

// The children were created with this dialog as parent, so Qt deletes them with it.
TForm2::~TForm2() = default;
