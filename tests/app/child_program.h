#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// This test binary started again as a child program ("--child ..."), in a directory of the
// test's choosing, for what ends or limits a process: the child prints what it sees, one
// line at a time, and the parent reads the lines and the exit status.
class ChildProgram {
  public:
    ChildProgram(const QString& directory, const QStringList& arguments) {
        process_.setWorkingDirectory(directory);
        // The children end through exit, which destroys no window: what Qt's caches hold
        // then is not a leak of the program, but LeakSanitizer would fail the exit status.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString options = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS",
                           (options.isEmpty() ? "" : options + ":") + "detect_leaks=0");
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + arguments);
    }
    ~ChildProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Waits until the child has printed line; false when it ended first.
    bool waitForLine(const QString& line) {
        for (;;) {
            while (process_.canReadLine()) {
                const QString next = QString::fromLatin1(process_.readLine()).trimmed();
                if (next == line)
                    return true;
                if (!ignored(next))
                    lines_ << next;
            }
            if (!process_.waitForReadyRead(60000))
                return false;
        }
    }

    // Waits for the end; the exit status, or -2 when the child did not end normally.
    int finish() {
        if (!process_.waitForFinished(120000))
            return -2;
        for (const QByteArray& line : process_.readAllStandardOutput().split('\n'))
            if (!ignored(QString::fromLatin1(line)))
                lines_ << QString::fromLatin1(line).trimmed();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    }

    // What the child printed, but the lines waited for.
    const QStringList& lines() const { return lines_; }

  private:
    static bool ignored(const QString& line) {
        return line.trimmed().isEmpty() || line.startsWith("QStandardPaths");
    }

    QProcess process_;
    QStringList lines_;
};
