#include "EditorFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <iterator>

namespace {

const char* const TAHOMA = "Tahoma";

// Windows has Tahoma among its own fonts and is asked for it by name. Elsewhere fonts-wine
// installs it outside fontconfig's folders.
#ifndef Q_OS_WIN
const char* const WINE_TAHOMA_FILES[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                         "/usr/share/wine/fonts/tahomabd.ttf"};
#endif

bool ensureTahoma() {
    static const bool available = [] {
        if (QFontDatabase::families().contains(TAHOMA, Qt::CaseInsensitive))
            return true;
#ifdef Q_OS_WIN
        return false;
#else
        bool added = false;
        for (const char* path : WINE_TAHOMA_FILES)
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
                added = true;
        return added && QFontDatabase::families().contains(TAHOMA, Qt::CaseInsensitive);
#endif
    }();
    return available;
}

// The room the window gives its tightest texts at Tahoma's 11 pixels: a 12-pixel grid column for
// the widest slot number, 29 pixels between the grid's labels and its first column, 13-pixel
// high labels. Other sizes scale it.
constexpr int DESIGN_PIXEL_HEIGHT = 11;
constexpr int LINE_HEIGHT = 13;
constexpr struct {
    const char* text;
    int width;
} TIGHT_TEXTS[] = {{"75", 12}, {"HOLD", 29}, {"FADE", 29}};
constexpr int SMALLEST_PIXEL_HEIGHT = 6;

int scaled(int length, int pixelHeight) {
    return length * pixelHeight / DESIGN_PIXEL_HEIGHT;
}

bool fitsTheLayout(const QFont& font, int designHeight) {
    const QFontMetrics metrics(font);
    if (metrics.height() > scaled(LINE_HEIGHT, designHeight))
        return false;
    for (const auto& tight : TIGHT_TEXTS)
        if (metrics.horizontalAdvance(QString::fromLatin1(tight.text)) >
            scaled(tight.width, designHeight))
            return false;
    return true;
}

// Gives the font the largest size from pixelHeight down at which it fits the layout; false, with
// the font unchanged, when it fits at none.
bool setFittingSize(QFont& font, int pixelHeight) {
    for (int size = pixelHeight; size >= SMALLEST_PIXEL_HEIGHT; --size) {
        QFont sized = font;
        sized.setPixelSize(size);
        if (fitsTheLayout(sized, pixelHeight)) {
            font = sized;
            return true;
        }
    }
    return false;
}

// Tried first, in this order, when the system's own face is missing or does not fit.
const char* const COMMON_SANS_FACES[] = {"Segoe UI", "Arial", "Liberation Sans", "DejaVu Sans",
                                         "Noto Sans"};

} // namespace

QFont fallbackEditorFont(int pixelHeight, bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    // A condensed face keeps the text larger than shrinking a normal one would.
    font.setStretch(QFont::Condensed);
    font.setBold(bold);
    // A face that stands in for a missing one can be any face at all (a mathematical one whose
    // text edit fields do not show on one system), so the system's face serves only as itself.
    if (QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) == 0 &&
        setFittingSize(font, pixelHeight))
        return font;
    QStringList families = QFontDatabase::families(QFontDatabase::Latin);
    for (auto known = std::rbegin(COMMON_SANS_FACES); known != std::rend(COMMON_SANS_FACES);
         ++known)
        if (families.removeAll(QString::fromLatin1(*known)) > 0)
            families.prepend(QString::fromLatin1(*known));
    for (const QString& family : families) {
        QFont candidate = font;
        candidate.setFamily(family);
        if (!QFontDatabase::isPrivateFamily(family) && setFittingSize(candidate, pixelHeight))
            return candidate;
    }
    font.setPixelSize(SMALLEST_PIXEL_HEIGHT);
    return font;
}

QFont editorFont(int pixelHeight, bool bold) {
    if (!ensureTahoma())
        return fallbackEditorFont(pixelHeight, bold);
    QFont font;
    font.setFamily(TAHOMA);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
