#pragma once

#include <QString>

#include <string>
#include <system_error>

// The model takes file names as bytes: UTF-8 on Windows (QFile::encodeName would give the ANSI
// code page there, which cannot hold every name), the system's own encoding elsewhere.
std::string toModelFileName(const QString& name);
QString fromModelFileName(const std::string& name);

// A name as the user reads it in the title and in boxes: with the platform's separators.
QString displayFileName(const std::string& name);

// What went wrong with a file, as a box says it below its fixed text: "PATH: the system's reason".
QString fileProblemText(const std::string& name, const std::error_code& error);
