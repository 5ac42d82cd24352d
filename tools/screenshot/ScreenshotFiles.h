#pragma once

class QImage;

// The files of the screenshot programs, which both take "<sequence file> <png file>".

// Checks the arguments and loads the sequence file into the editor's table. On failure prints
// why on standard error and returns the exit status (2 wrong usage, 1 an unreadable file);
// 0 when the sequence is loaded.
int loadScreenshotSequence(int argc, char** argv);

// Saves the picture as the PNG file named by the arguments; prints why and returns 1 when it
// cannot be written, else 0.
int savePicture(const QImage& picture, char** argv);
