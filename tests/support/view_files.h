#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Files as the view tests read and write them.

inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Lines "line 0", "line 1"... each ended by `lineEnd`.
inline QByteArray numberedLines(int count, const char* lineEnd = "\r\n") {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes += "line " + QByteArray::number(i) + lineEnd;
    return bytes;
}
