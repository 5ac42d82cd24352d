#include "EditorFont.h"

#include <QFile>
#include <QFontDatabase>

namespace {

const char* const TAHOMA = "Tahoma";

// fonts-wine installs its Tahoma outside fontconfig's folders.
const char* const WINE_TAHOMA_FILES[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                         "/usr/share/wine/fonts/tahomabd.ttf"};

bool ensureTahoma() {
    static const bool available = [] {
        if (QFontDatabase::families().contains(TAHOMA, Qt::CaseInsensitive))
            return true;
        bool added = false;
        for (const char* path : WINE_TAHOMA_FILES)
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
                added = true;
        return added && QFontDatabase::families().contains(TAHOMA, Qt::CaseInsensitive);
    }();
    return available;
}

} // namespace

QFont editorFont(int pixelHeight, bool bold) {
    QFont font;
    if (ensureTahoma()) {
        font.setFamily(TAHOMA);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
