/*
 * Turns a Settings object into a Qt file dialog, runs it modally and keeps the answer. The setters
 * return the same Settings so that calls can be chained. The constructor does the rest: through
 * callOnGuiThread it builds the dialog, lets prepare apply the settings and blocks in exec. It
 * then stores the outcome in result_ and fileName_, which the accessors only read.
 */
#include "platform/filedialog/ifile_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/filedialog/initial_file_name.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/window_widget.h"

IFileDialog::Settings& IFileDialog::Settings::setOpenDialog() {
    saveAs_ = false;
    return *this;
}

IFileDialog::Settings& IFileDialog::Settings::setSaveAsDialog() {
    saveAs_ = true;
    return *this;
}

IFileDialog::Settings& IFileDialog::Settings::setTitle(const char* title) {
    title_ = title;
    return *this;
}

IFileDialog::Settings& IFileDialog::Settings::setFileName(const char* fileName) {
    fileName_ = fileName;
    return *this;
}

namespace {

QString fromBytes(const IString& text) {
    // QFile's file-name encoding is used in both directions, so a chosen path comes back as the
    // bytes the file system uses. The window title passes through here too.
    return QFile::decodeName(QByteArray(text.c_str(), static_cast<int>(text.length())));
}

IString toBytes(const QString& text) {
    QByteArray bytes = QFile::encodeName(text);
    return IString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A directory that does not exist (a stale default) starts the dialog in the current one.
QString startDirectory(const IString& directory) {
    QDir dir(directory.isEmpty() ? QDir::currentPath() : fromBytes(directory));
    return dir.exists() ? dir.absolutePath() : QDir::currentPath();
}

void prepare(QFileDialog& dialog, const IFileDialog::Settings& settings) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (settings.isSaveAsDialog()) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!settings.title().isEmpty()) {
        dialog.setWindowTitle(fromBytes(settings.title()));
    } else {
        dialog.setWindowTitle(settings.isSaveAsDialog() ? QStringLiteral("Save As")
                                                        : QStringLiteral("Open"));
    }

    InitialFileName initial = splitInitialFileName(settings.fileName());
    dialog.setDirectory(startDirectory(initial.directory));
    if (initial.isPattern) {
        dialog.setNameFilter(fromBytes(initial.name));
    } else if (!initial.name.isEmpty()) {
        dialog.selectFile(fromBytes(initial.name));
    }
}

}  // namespace

IFileDialog::IFileDialog(IWindow* /*parent*/, IWindow* owner, const Settings& settings,
                         const Style& /*style*/) {
    // The lambda captures by reference and writes members, so it has to finish before the
    // constructor returns.
    callOnGuiThread([&] {
        QFileDialog dialog(widgetOf(owner));
        prepare(dialog, settings);
        dialog.setWindowModality(Qt::ApplicationModal);
        // On any other outcome the members keep their initial values, cancel and an empty name.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            result_ = ok;
            fileName_ = toBytes(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
        }
    });
}

IString IFileDialog::fileName(unsigned long index) const {
    return index == 0 ? fileName_ : IString();
}
