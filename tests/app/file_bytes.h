#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Files of the application tests written and read whole, byte for byte.

inline void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The whole contents, or "(missing)" when the file cannot be read.
inline QByteArray bytesOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
