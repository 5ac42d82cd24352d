/*
 * Converts file names between Qt strings and the model's byte strings (UTF-8 on Windows, Qt's
 * local file-name encoding elsewhere), and builds from them the names and error texts the user
 * sees.
 */
#include "FileNameEncoding.h"

#include <QDir>
#include <QFile>

std::string toModelFileName(const QString& name) {
#ifdef Q_OS_WIN
    return name.toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

QString fromModelFileName(const std::string& name) {
#ifdef Q_OS_WIN
    return QString::fromStdString(name);
#else
    return QFile::decodeName(QByteArray::fromStdString(name));
#endif
}

QString displayFileName(const std::string& name) {
    return QDir::toNativeSeparators(fromModelFileName(name));
}

QString fileProblemText(const std::string& name, const std::error_code& error) {
    return displayFileName(name) + ": " + QString::fromLocal8Bit(error.message());
}
