/*
 * Argument handling shared by the screenshot programs. loadScreenshotSequence must run first: it
 * checks that there are exactly two arguments, which is what lets savePicture read argv[2] without
 * checking.
 */
#include "ScreenshotFiles.h"

#include "SequenceFile.h"

#include <QImage>
#include <QString>
#include <cstdio>

int loadScreenshotSequence(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <sequence file> <png file>\n", argv[0]);
        return 2;
    }
    if (loadSequence(argv[1]) != LoadResult::ok) {
        std::fprintf(stderr, "cannot read the sequence %s\n", argv[1]);
        return 1;
    }
    return 0;
}

int savePicture(const QImage& picture, char** argv) {
    // PNG is forced whatever suffix the file name has.
    if (picture.save(QString::fromLocal8Bit(argv[2]), "PNG"))
        return 0;
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
}
