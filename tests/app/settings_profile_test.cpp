/*
 * Starts the real main window against profiles written into a temporary directory, then compares
 * option globals, widget properties, stored keys and raw file bytes. A single table of stored keys
 * supplies the values written, the globals to clear and the expected key order. The options are
 * process-wide globals, so they are reset before and after each test, together with the
 * environment variable and the current directory. Most tests prepare DELACER.INI first and then
 * build the window, because the profile is loaded while the window is constructed; many then send
 * Save Settings and read the file back.
 */
#include "app/settings_profile.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "app/check_file_access.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/profile/iprofile.h"
#include "platform/profile/profile_format.h"
#include "platform/ui/private/tone_count.h"
#include "resources/resource_ids.h"
#include "tests/app/box_log.h"
#include "tests/app/file_permissions.h"
#include "tests/app/geometry_to_string.h"
#include "tests/app/worker_journal.h"

// The settings profile DELACER.INI with the real main window: where it is looked for, what
// Save Settings writes, what loading applies, the repair of a defective profile, and the
// tone and box when the profile cannot be written. Each test runs in a fresh current
// directory.

namespace {

// Recorded boxes are matched against this text followed by " | ", so the leading blank is part of
// the comparison.
const QString frameTitle = " Delacer version 1.20 - turns saved web pages into plain text";

// One stored key: an integer, or a string when `text` is set.
struct StoredKey {
    const char* key;
    // Ignored when `text` is set; those entries carry 0 here.
    long number;
    const char* text;
};

// Every key in the order Save Settings writes them, each with a value that differs from
// the program's defaults.
const StoredKey everyKey[] = {
    {"QUOTES", 1, nullptr},
    {"HTTP", 1, nullptr},
    {"idleFlag", 1, nullptr},
    {"NoNL", 0, nullptr},
    {"NoBR", 1, nullptr},
    {"AddUrl", 1, nullptr},
    {"MixUrl", 1, nullptr},
    {"ToClipboard", 1, nullptr},
    {"SaveTemp", 1, nullptr},
    {"UseUnderscore", 0, nullptr},
    {"Xpoint", 30, nullptr},
    {"Ypoint", 40, nullptr},
    {"Xsize", 610, nullptr},
    {"Ysize", 420, nullptr},
    {"UseSaveDir", 1, nullptr},
    {"Default", 0, "/save/here/"},
    {"UseLoadDir", 1, nullptr},
    {"LoadDefault", 0, "/load/here/"},
    {"Extent", 0, "asc"},
    {"FontFace", 0, "DejaVu Sans Mono"},
    {"FontSize", 13, nullptr},
    {"mFontFace", 0, "DejaVu Serif"},
    {"mFontSize", 11, nullptr},
    {"Bcolor", 0x102030, nullptr},
    {"Fcolor", 0x405060, nullptr},
    {"mhBcolor", 0x708090, nullptr},
    {"mhFcolor", 0xA0B0C0, nullptr},
    {"mdBcolor", 0xD0E0F0, nullptr},
    {"mdFcolor", 0x010203, nullptr},
    {"mBcolor", 0x040506, nullptr},
    {"mFcolor", 0x070809, nullptr},
};

// Maps a key to the int global that holds its option. String, font and colour keys give null,
// because they live in IString globals or in the widgets; callers skip them and the tests check
// them separately.
int* flagOf(const char* key) {
    struct Flag {
        const char* key;
        int* flag;
    };
    static const Flag flags[] = {
        {"QUOTES", &QUOTES},
        {"HTTP", &HTTP},
        {"idleFlag", &idleFlag},
        {"NoNL", &NoNL},
        {"NoBR", &NoBR},
        {"AddUrl", &AddUrl},
        {"MixUrl", &MixUrl},
        {"ToClipboard", &ToClipboard},
        {"SaveTemp", &SaveTemp},
        {"UseUnderscore", &UseUnderscore},
        {"UseSaveDir", &UseSaveDir},
        {"UseLoadDir", &UseLoadDir},
        {"Xpoint", &Xpoint},
        {"Ypoint", &Ypoint},
        {"Xsize", &Xsize},
        {"Ysize", &Ysize},
    };
    for (const Flag& flag : flags)
        if (qstrcmp(flag.key, key) == 0)
            return flag.flag;
    return nullptr;
}

// Puts the globals in the state the tests take as a start without a profile. It runs in init() and
// again in cleanup(), so values loaded by one test do not reach the next.
void resetGlobals() {
    for (const StoredKey& stored : everyKey)
        if (int* flag = flagOf(stored.key))
            *flag = 0;
    // The loop above has just zeroed this flag and the four geometry values, so the defaults that
    // are not 0 must be assigned after it.
    UseUnderscore = 1;
    Xpoint = Ypoint = 100;
    Xsize = 500;
    Ysize = 320;
    // profilePath is filled when the profile is located, so without this a path found by the
    // previous test would carry over.
    Default = LoadDefault = profilePath = sourceFileName = IString();
    Extent = "txt";
    commandLineFile = 0;
    conversionBusy = 0;
}

// Writes the keys through the profile class, leaving out `missing`.
void writeProfile(const QString& path, const char* missing = "") {
    // The file name is passed in the encoding of the file system, so a temporary directory with
    // non-ASCII characters still works.
    IProfile profile(QFile::encodeName(path).constData());
    // Lets the calls below leave out the application name; the readers in this file ask for the
    // same "DELACER".
    profile.setDefaultApplicationName("DELACER");
    for (const StoredKey& stored : everyKey) {
        // The default "" equals no key in the table, so nothing is skipped then.
        if (qstrcmp(stored.key, missing) == 0)
            continue;
        // `text` decides the stored type: "Default" goes in as the string "/save/here/" and its
        // number 0 is not used, while "Xpoint" goes in as the integer 30.
        if (stored.text)
            profile.addOrReplaceElementWithKey(stored.key, IString(stored.text));
        else
            profile.addOrReplaceElementWithKey(stored.key, stored.number);
    }
}

// A file that cannot be opened gives a marker text instead of an empty array, so a missing profile
// is not mistaken for an empty one when bytes are compared.
QByteArray bytesOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Parses the bytes on disk without going through IProfile, so the checks on names and order do not
// depend on the class that wrote the file.
ProfileContents contentsOf(const QString& name) {
    const QByteArray bytes = bytesOf(name);
    return parseProfile(reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()));
}

// Names in the order the file stores them. Without a "DELACER" application the list is empty,
// which then fails the comparison with everyKeyName().
QStringList keyNamesOf(const QString& name) {
    QStringList names;
    const ProfileContents contents = contentsOf(name);
    if (const ProfileApplication* application = contents.application("DELACER"))
        for (const ProfileKey& key : application->keys) names << QString::fromStdString(key.name);
    return names;
}

QStringList everyKeyName() {
    QStringList names;
    for (const StoredKey& stored : everyKey) names << stored.key;
    return names;
}

// Opens the profile anew at each call, so it sees what the last save wrote. The relative name
// resolves against the test's current directory.
long storedInteger(const char* key) {
    IProfile profile("DELACER.INI");
    return profile.integerWithKey(key, "DELACER");
}

// Sets a file-size limit for the process while it lives; a write past it fails with
// EFBIG instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Saves both the soft and the hard limit, for the destructor to put back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Just the soft limit is lowered. The hard one stays as it was, so an unprivileged process
        // can raise the soft limit again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back up before the old handler returns; in the other order there would be
        // a moment when a write past the limit could end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_;
    sighandler_t previousHandler_;
};

}  // namespace

// QTest calls init() and cleanup() around each test function and each data row. The window is not
// built in init(), because the tests must first prepare the profile, the variable or the globals
// that the start will read.
class SettingsProfileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { useProgramResources(); }
    void init();
    void cleanup();

    void locatesTheProfile_data();
    void locatesTheProfile();
    void saveWritesEveryKeyInOrderWithTheFramesGeometry();
    void saveThenLoadRestoresEveryKey();
    void loadTakesIntegersAsStoredAndColoursFromTheirLowBits();
    void emptyStringsLeaveTheirVariables();
    void afterTheColourResetTheSystemsColoursAreSaved();
    void aLongFaceNameIsCut();
    void extremeStoredValuesDoNotStopTheStart();
    void theCommandLineConversionUsesTheProfilesOptions();
    void noProfileLeavesTheFrameWhereTheDesktopPutsIt();
    void theRepairCompletesADefectiveProfile_data();
    void theRepairCompletesADefectiveProfile();
    void aDefectiveReadOnlyProfileGivesOneToneAndOneBox();
    void saveSettingsToAReadOnlyProfileLeavesIt();
    void aSaveStoppedHalfWayKeepsThePreviousProfile();

  private:
    // Starts the program's window, which loads the profile. make_unique constructs the new window
    // before the assignment destroys an old one, so tests that start twice call window.reset()
    // first; otherwise both would exist during the second start.
    void build() { window = std::make_unique<MainWindow>(mainWindowResource); }
    // Calls the command handler directly instead of going through a menu click, so no event loop
    // has to run for the command to be handled.
    void send(unsigned long id) {
        ICommandEvent event(window.get(), id);
        window->command(event);
    }
    bool readOnlyHolds() const;

    // Declared before `window`, so if cleanup() did not run, the window would still be destroyed
    // before its directory.
    std::unique_ptr<QTemporaryDir> folder;
    QString startDirectory;
    std::unique_ptr<MainWindow> window;
};

// Runs before each test. The current directory is noted before it changes, since cleanup() needs
// the way back.
void SettingsProfileTest::init() {
    resetGlobals();
    // A DELACER variable set in the shell that runs the tests would otherwise influence where the
    // profile is looked for.
    qunsetenv("DELACER");
    folder = std::make_unique<QTemporaryDir>();
    startDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
}

// The order matters: the window goes while its directory still exists, and the process leaves the
// directory before it is removed.
void SettingsProfileTest::cleanup() {
    window.reset();
    QDir::setCurrent(startDirectory);
    // Undoes the read-only mode some tests set. The result is ignored, because other tests leave
    // no profile at this path.
    QFile::setPermissions(folder->filePath("DELACER.INI"), QFile::ReadOwner | QFile::WriteOwner);
    folder.reset();
    qunsetenv("DELACER");
    resetGlobals();
}

// Tells whether a read-only mode really binds this process, by making such a file and asking
// checkFileAccess(). A privileged process may write it anyway, and the tests that rely on a
// refused write then skip themselves.
bool SettingsProfileTest::readOnlyHolds() const {
    QFile probe("probe");
    probe.open(QIODevice::WriteOnly);
    probe.close();
    probe.setPermissions(QFile::ReadOwner);
    const bool holds = checkFileAccess("probe") == accessReadOnly;
    // Removed again so that the probe does not remain among the files of the test's directory.
    probe.remove();
    return holds;
}

// {profiles present, variable DELACER} -> the path chosen and its access state. "{dir}"
// stands for the directory conf/ in the current directory.
void SettingsProfileTest::locatesTheProfile_data() {
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QString>("variable");  // null: unset
    QTest::addColumn<QString>("expectedPath");
    QTest::addColumn<int>("expectedAccess");

    const QStringList both{"DELACER.INI", "conf/DELACER.INI"};
    const QStringList inConf{"conf/DELACER.INI"};
    // Both profiles exist and the variable names conf/, yet the bare name is expected: the
    // variable does not override the current directory.
    QTest::newRow("current directory wins") << both << "{dir}/"
                                            << "DELACER.INI" << 1;
    QTest::newRow("current directory, no variable")
        << QStringList{"DELACER.INI"} << QString() << "DELACER.INI" << 1;
    QTest::newRow("variable") << inConf << "{dir}/"
                              << "{dir}/DELACER.INI" << 1;
    // Semicolons at the end of the variable are dropped, as the next row shows for three of them.
    QTest::newRow("variable with one ;") << inConf << "{dir}/;"
                                         << "{dir}/DELACER.INI" << 1;
    QTest::newRow("variable with several ;") << inConf << "{dir}/;;;"
                                             << "{dir}/DELACER.INI" << 1;
    // The file name is appended to the variable as it stands. With {dir} as /t/conf the path
    // becomes /t/confDELACER.INI, which is the file confDELACER.INI in the current directory and
    // not one inside conf/.
    QTest::newRow("variable without a final separator") << QStringList{"confDELACER.INI"} << "{dir}"
                                                        << "{dir}DELACER.INI" << 1;
    // Access 0 means that no profile was found. The path still follows the variable, so a later
    // save can create the file there.
    QTest::newRow("variable, no profile anywhere") << QStringList{} << "{dir}/"
                                                   << "{dir}/DELACER.INI" << 0;
    // A profile in conf/ is not found unless the variable points to it.
    QTest::newRow("neither") << inConf << QString() << "DELACER.INI" << 0;
}

void SettingsProfileTest::locatesTheProfile() {
    QFETCH(QStringList, profiles);
    QFETCH(QString, variable);
    QFETCH(QString, expectedPath);
    QFETCH(int, expectedAccess);

    // An absolute path, because it takes the place of {dir} in the variable and in the expected
    // path.
    const QString dir = QDir::current().filePath("conf");
    // Must exist before the loop below, which may write a profile into it.
    QVERIFY(QDir().mkdir("conf"));
    for (const QString& profile : profiles) writeProfile(profile);
    // Null means unset, which differs from an empty variable.
    if (!variable.isNull())
        qputenv("DELACER", QFile::encodeName(variable.replace("{dir}", dir)));

    // Comes before the check of profilePath, which this call fills.
    QCOMPARE(locateIniFile(), expectedAccess);
    QCOMPARE(QString::fromLocal8Bit(profilePath.c_str()), expectedPath.replace("{dir}", dir));
}

// Right after a start without a profile: the frame's real geometry, not the defaults.
void SettingsProfileTest::saveWritesEveryKeyInOrderWithTheFramesGeometry() {
    build();
    QCOMPARE(locateIniFile(), 0);
    // Set after the start and different from the reset values 0 and "txt", so finding 1 and "htm"
    // in the file shows that the save takes the present globals.
    QUOTES = 1;
    Extent = "htm";
    send(cmdSaveSettings);

    QCOMPARE(keyNamesOf("DELACER.INI"), everyKeyName());
    const IPoint position = window->position();
    const ISize size = window->size();
    QCOMPARE(storedInteger("Xpoint"), position.x());
    QCOMPARE(storedInteger("Ypoint"), position.y());
    QCOMPARE(storedInteger("Xsize"), size.width());
    QCOMPARE(storedInteger("Ysize"), size.height());
    // The save also updates the globals: they held the defaults 100, 100 and 500, 320 until the
    // command ran.
    QCOMPARE(IPoint(Xpoint, Ypoint), position);
    QCOMPARE(ISize(Xsize, Ysize), size);
    QCOMPARE(storedInteger("QUOTES"), 1L);
    QCOMPARE(storedInteger("UseUnderscore"), 1L);
    QCOMPARE(storedInteger("Bcolor"), long(window->view.backgroundColor().asRGBLong()));
    QCOMPARE(storedInteger("mhFcolor"), long(window->menuBar.hiliteForegroundColor().asRGBLong()));
    IProfile profile("DELACER.INI");
    QCOMPARE(QByteArray(profile.elementWithKey("Extent", "DELACER")), QByteArray("htm"));
    // An empty string is still written as a key with an empty value; leaving it out would make the
    // next start treat the profile as defective.
    QCOMPARE(QByteArray(profile.elementWithKey("Default", "DELACER")), QByteArray(""));
    QCOMPARE(QByteArray(profile.elementWithKey("FontFace", "DELACER")),
             QByteArray(IFont(&window->view).name()));
}

// A profile with every key at a value of its own is loaded at start, saved again and read
// back: every value comes back.
void SettingsProfileTest::saveThenLoadRestoresEveryKey() {
    writeProfile("DELACER.INI");
    build();
    // Covers the keys backed by an int global; the strings, fonts and colours are compared one by
    // one below.
    for (const StoredKey& stored : everyKey)
        if (int* flag = flagOf(stored.key))
            QVERIFY2(*flag == stored.number, stored.key);
    QCOMPARE(QByteArray(Default), QByteArray("/save/here/"));
    QCOMPARE(QByteArray(LoadDefault), QByteArray("/load/here/"));
    QCOMPARE(QByteArray(Extent), QByteArray("asc"));
    QCOMPARE(QByteArray(IFont(&window->view).name()), QByteArray("DejaVu Sans Mono"));
    QCOMPARE(IFont(&window->view).pointSize(), 13ul);
    QCOMPARE(QByteArray(IFont(&window->menuBar).name()), QByteArray("DejaVu Serif"));
    QCOMPARE(IFont(&window->menuBar).pointSize(), 11ul);
    // The stored 0x102030 splits into the bytes 0x10, 0x20 and 0x30, the three arguments of
    // IColor. The values in the table are all different, so two colours swapped by mistake would
    // show.
    QCOMPARE(window->view.backgroundColor(), IColor(0x10, 0x20, 0x30));
    QCOMPARE(window->view.foregroundColor(), IColor(0x40, 0x50, 0x60));
    QCOMPARE(window->menuBar.hiliteBackgroundColor(), IColor(0x70, 0x80, 0x90));
    QCOMPARE(window->menuBar.hiliteForegroundColor(), IColor(0xA0, 0xB0, 0xC0));
    QCOMPARE(window->menuBar.disabledBackgroundColor(), IColor(0xD0, 0xE0, 0xF0));
    QCOMPARE(window->menuBar.disabledForegroundColor(), IColor(0x01, 0x02, 0x03));
    QCOMPARE(window->menuBar.backgroundColor(), IColor(0x04, 0x05, 0x06));
    QCOMPARE(window->menuBar.foregroundColor(), IColor(0x07, 0x08, 0x09));
    QCOMPARE(window->position(), IPoint(30, 40));
    QCOMPARE(window->size(), ISize(610, 420));

    // Comparing the whole file covers order and format as well as values, since the profile was
    // written in the order Save Settings uses.
    const QByteArray loaded = bytesOf("DELACER.INI");
    send(cmdSaveSettings);
    QCOMPARE(bytesOf("DELACER.INI"), loaded);
}

void SettingsProfileTest::loadTakesIntegersAsStoredAndColoursFromTheirLowBits() {
    writeProfile("DELACER.INI");
    {
        // The block ends this profile object's life before the window opens the same file.
        IProfile profile("DELACER.INI");
        profile.setDefaultApplicationName("DELACER");
        profile.addOrReplaceElementWithKey("QUOTES", 2L);
        profile.addOrReplaceElementWithKey("NoNL", -1L);
        // The signed 32-bit number with the bits 0xFF102030: 4279246896 - 4294967296 = -15720400.
        // Its low 24 bits are 0x102030, the colour expected below.
        profile.addOrReplaceElementWithKey("Bcolor", long(0xFF102030u - 0x100000000L));
        profile.addOrReplaceElementWithKey("mFcolor", 0x7F070809L);
    }
    build();
    QCOMPARE(QUOTES, 2);
    QCOMPARE(NoNL, -1);
    // Both 2 and -1 show as a checked item, so the menu takes a value other than 1 as on too.
    QVERIFY(window->menuBar.isItemChecked(cmdTranslateQuotes));
    QVERIFY(window->menuBar.isItemChecked(cmdIgnoreLineEnds));
    QCOMPARE(window->view.backgroundColor(), IColor(0x10, 0x20, 0x30));
    QCOMPARE(window->menuBar.foregroundColor(), IColor(0x07, 0x08, 0x09));

    send(cmdSaveSettings);
    // The save writes the flag back as 2 and does not reduce it to 1.
    QCOMPARE(storedInteger("QUOTES"), 2L);
    QCOMPARE(storedInteger("NoNL"), -1L);
    // The colour is saved from the view, so the high byte is gone: -15720400 went in and 1056816
    // comes out.
    QCOMPARE(storedInteger("Bcolor"), 0x102030L);
    QCOMPARE(storedInteger("mFcolor"), 0x070809L);
}

void SettingsProfileTest::emptyStringsLeaveTheirVariables() {
    writeProfile("DELACER.INI");
    {
        IProfile profile("DELACER.INI");
        profile.setDefaultApplicationName("DELACER");
        for (const char* key : {"Default", "LoadDefault", "Extent"})
            profile.addOrReplaceElementWithKey(key, IString(""));
    }
    // Set before the start that loads the profile. After the reset both are empty, and an
    // untouched variable could not be told from one overwritten with the empty value.
    Default = "/kept/save/";
    LoadDefault = "/kept/load/";
    build();
    QCOMPARE(QByteArray(Default), QByteArray("/kept/save/"));
    QCOMPARE(QByteArray(LoadDefault), QByteArray("/kept/load/"));
    QCOMPARE(QByteArray(Extent), QByteArray("txt"));
    QCOMPARE(UseSaveDir, 1);  // read between the string and its use
    QCOMPARE(AddUrl, 1);      // no repair: an empty value is a present one
}

// The next start then sets the system's colours as colours of their own.
void SettingsProfileTest::afterTheColourResetTheSystemsColoursAreSaved() {
    // Without a profile the window shows the system's colours, so they must be noted before
    // DELACER.INI is written.
    build();
    const IColor systemText = window->view.foregroundColor();
    const IColor systemMenuHilite = window->menuBar.hiliteBackgroundColor();
    window.reset();
    writeProfile("DELACER.INI");
    build();
    // Makes sure the profile's own colour was in force, so that the reset below has something to
    // undo.
    QCOMPARE(window->view.foregroundColor(), IColor(0x40, 0x50, 0x60));
    send(cmdDefaultColors);
    send(cmdSaveSettings);
    QCOMPARE(storedInteger("Fcolor"), long(systemText.asRGBLong()));
    QCOMPARE(storedInteger("mhBcolor"), long(systemMenuHilite.asRGBLong()));
}

void SettingsProfileTest::aLongFaceNameIsCut() {
    writeProfile("DELACER.INI");
    // Forty letters are stored and the first 31 are expected back as the name of the view's font.
    const QByteArray longName(40, 'F');
    {
        IProfile profile("DELACER.INI");
        profile.addOrReplaceElementWithKey("FontFace", IString(longName.constData()), "DELACER");
    }
    build();
    QCOMPARE(QByteArray(IFont(&window->view).name()), longName.left(31));
}

// A profile edited by hand: the frame is placed as well as the desktop allows.
void SettingsProfileTest::extremeStoredValuesDoNotStopTheStart() {
    writeProfile("DELACER.INI");
    {
        IProfile profile("DELACER.INI");
        profile.setDefaultApplicationName("DELACER");
        profile.addOrReplaceElementWithKey("Xpoint", 2147483647L);
        // The smallest 32-bit integer. Together with the largest one and the negative width, it
        // lies far outside any desktop.
        profile.addOrReplaceElementWithKey("Ypoint", -2147483647L - 1);
        profile.addOrReplaceElementWithKey("Xsize", -2147483647L - 1);
        profile.addOrReplaceElementWithKey("Ysize", 2147483647L);
        profile.addOrReplaceElementWithKey("FontSize", -1L);
        profile.addOrReplaceElementWithKey("mFontSize", 0L);
    }
    build();
    QVERIFY(window->isVisible());
    // The global keeps the stored number even if the frame cannot be placed there. The subtraction
    // keeps the expression an int, since 2147483648 does not fit one.
    QCOMPARE(Ypoint, -2147483647 - 1);
    send(cmdSaveSettings);
    QCOMPARE(keyNamesOf("DELACER.INI"), everyKeyName());
}

void SettingsProfileTest::theCommandLineConversionUsesTheProfilesOptions() {
    writeProfile("DELACER.INI");  // NoBR 1: a line-break tag becomes a blank
    QFile source("page.htm");
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("one<BR>two\n");
    source.close();
    // This name and commandLineFile must be set before build(), because the start itself launches
    // the conversion.
    sourceFileName = "page.htm";
    commandLineFile = 1;
    build();
    // The conversion runs in a worker thread, so this keeps the event loop going until no worker
    // is left and Reload is enabled again, and the text is read after that.
    QTRY_VERIFY(WorkerJournal::workerThreads().isEmpty() &&
                window->menuBar.isItemEnabled(cmdReload));
    // The reset leaves NoBR at 0, so the blank between the words shows that the option came from
    // the profile before the conversion began.
    QVERIFY2(window->view.text().asStdString().find("one two") != std::string::npos,
             window->view.text().c_str());
}

void SettingsProfileTest::noProfileLeavesTheFrameWhereTheDesktopPutsIt() {
    build();
    const IPoint position = window->position();
    const ISize size = window->size();
    // Starting and reading the geometry must not create a profile; the file comes with the first
    // save.
    QVERIFY(!QFile::exists("DELACER.INI"));
    // The defaults stay in the globals but are not applied to the frame, which the comparison
    // after the second start confirms.
    QCOMPARE(IPoint(Xpoint, Ypoint), IPoint(100, 100));
    window.reset();
    // The final "/" is needed because the file name is appended directly.
    qputenv("DELACER", QFile::encodeName(QDir::currentPath() + "/"));
    build();
    QCOMPARE(window->position(), position);
    QCOMPARE(window->size(), size);
    send(cmdSaveSettings);  // creates the profile where the variable points
    QCOMPARE(keyNamesOf("DELACER.INI"), everyKeyName());
}

// A profile that lacks a key, or cannot be read at all: what was read before the failure
// stays applied, AddUrl becomes 0 and UseUnderscore 1, every key is written from the
// present values with the frame's own geometry, and the frame does not move.
void SettingsProfileTest::theRepairCompletesADefectiveProfile_data() {
    QTest::addColumn<QByteArray>("missingKey");  // empty: a file that is not a profile
    QTest::addColumn<int>("idle");
    QTest::addColumn<int>("quotes");
    QTest::addColumn<QByteArray>("saveDirectory");
    QTest::addColumn<bool>("menuBackgroundFromProfile");

    // The two other columns after the key are the expected idleFlag and QUOTES. Here all the rest
    // is applied, down to the menu's background colour.
    QTest::newRow("lacks mFcolor")
        << QByteArray("mFcolor") << 1 << 1 << QByteArray("/save/here/") << true;
    // idleFlag is read before QUOTES and so keeps its stored 1; QUOTES stays at the reset value 0,
    // and nothing after it is applied.
    QTest::newRow("lacks QUOTES, read second")
        << QByteArray("QUOTES") << 1 << 0 << QByteArray() << false;
    // The order of reading is not that of writing: "Default" stands after "Xpoint" in the file,
    // yet its value is already applied when Xpoint is found missing. The colours are not reached.
    QTest::newRow("lacks Xpoint") << QByteArray("Xpoint") << 1 << 1 << QByteArray("/save/here/")
                                  << false;
    // The file contains the text QUOTES=1, but it is not taken from there: both flags stay 0.
    QTest::newRow("damaged") << QByteArray() << 0 << 0 << QByteArray() << false;
}

void SettingsProfileTest::theRepairCompletesADefectiveProfile() {
    QFETCH(QByteArray, missingKey);
    QFETCH(int, idle);
    QFETCH(int, quotes);
    QFETCH(QByteArray, saveDirectory);
    QFETCH(bool, menuBackgroundFromProfile);

    // A first start without a profile supplies the reference: the desktop's own placement and the
    // system's menu colour.
    build();
    const IPoint placedByDesktop = window->position();
    const ISize sizedByDesktop = window->size();
    const IColor systemMenuBackground = window->menuBar.backgroundColor();
    window.reset();

    if (missingKey.isEmpty()) {
        QFile file("DELACER.INI");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[DELACER]\nQUOTES=1\n");
    } else {
        writeProfile("DELACER.INI", missingKey.constData());
    }
    // The count is compared with its value before the start. The box log likewise has to exist
    // before build(), or a box raised during the start would be missed.
    const unsigned long tones = tonesSounded();
    BoxLog boxes;
    build();

    QCOMPARE(tonesSounded(), tones);
    QCOMPARE(boxes.boxes(), QStringList());
    QStringList written = keyNamesOf("DELACER.INI");
    QStringList expected = everyKeyName();
    // Both lists are sorted, so the test asks for completeness and leaves the order of keys in a
    // repaired profile open.
    written.sort();
    expected.sort();
    QCOMPARE(written, expected);
    QCOMPARE(idleFlag, idle);
    QCOMPARE(QUOTES, quotes);
    QCOMPARE(QByteArray(Default), saveDirectory);
    // The profile held AddUrl 1 and UseUnderscore 0, so both checks see values changed by the
    // repair and not ones loaded.
    QCOMPARE(AddUrl, 0);
    QCOMPARE(UseUnderscore, 1);
    QCOMPARE(storedInteger("AddUrl"), 0L);
    QCOMPARE(storedInteger("UseUnderscore"), 1L);
    QCOMPARE(window->menuBar.backgroundColor(),
             menuBackgroundFromProfile ? IColor(0x04, 0x05, 0x06) : systemMenuBackground);
    // The frame is where the repair found it. It was not shown yet, so it had no border
    // then: its top-left corner stays where the desktop puts it, and it keeps the size it
    // had without the border.
    const IPoint stored(storedInteger("Xpoint"), storedInteger("Ypoint"));
    const ISize storedSize(storedInteger("Xsize"), storedInteger("Ysize"));
    QCOMPARE(window->position(), stored);
    QCOMPARE(window->size(), storedSize);
    QCOMPARE(stored.x(), placedByDesktop.x());
    // The vertical position counts from the bottom, so the top edge is y plus height. A frame
    // placed at y 100 with height 300 has its top at 400; stored without its border as y 104 and
    // height 296, it still has its top at 400.
    QCOMPARE(stored.y() + storedSize.height(), placedByDesktop.y() + sizedByDesktop.height());
    // The border that was absent at the repair may account for up to 4 units in each direction.
    QVERIFY(sizedByDesktop.width() - storedSize.width() <= 4);
    QVERIFY(sizedByDesktop.height() - storedSize.height() <= 4);
}

// The repair has to write the file and is refused. The start must go on, report it a single time
// and leave the file as it was.
void SettingsProfileTest::aDefectiveReadOnlyProfileGivesOneToneAndOneBox() {
    if (!readOnlyHolds())
        QSKIP("this process may write read-only files");
    writeProfile("DELACER.INI", "mFcolor");
    QVERIFY(QFile::setPermissions("DELACER.INI", QFile::ReadOwner));
    const QByteArray before = bytesOf("DELACER.INI");
    const unsigned long tones = tonesSounded();
    BoxLog boxes;
    build();

    QVERIFY(window->isVisible());
    QCOMPARE(tonesSounded(), tones + 1);
    QCOMPARE(boxes.boxes().size(), 1);
    // An entry starts with the box title and ends with its kind and a number, with the message in
    // between.
    QVERIFY2(boxes.boxes()[0].startsWith(frameTitle + " | "), qPrintable(boxes.boxes()[0]));
    QVERIFY2(boxes.boxes()[0].endsWith(" | critical | 1"), qPrintable(boxes.boxes()[0]));
    QCOMPARE(bytesOf("DELACER.INI"), before);
    // The second load read the unchanged profile again, up to its missing key.
    QCOMPARE(AddUrl, 1);
    // A successful repair would leave 1 here and 0 in AddUrl; instead the values stored in the
    // profile are in force again.
    QCOMPARE(UseUnderscore, 0);
    QCOMPARE(window->menuBar.backgroundColor(), IColor(0x04, 0x05, 0x06));
}

void SettingsProfileTest::saveSettingsToAReadOnlyProfileLeavesIt() {
    if (!readOnlyHolds())
        QSKIP("this process may write read-only files");
    writeProfile("DELACER.INI");
    QVERIFY(QFile::setPermissions("DELACER.INI", QFile::ReadOwner));
    const QByteArray before = bytesOf("DELACER.INI");
    build();
    QCOMPARE(QByteArray(Extent), QByteArray("asc"));  // loaded like a writable one

    // Differs from the stored 1, so a save that got through would change the bytes compared at the
    // end.
    QUOTES = 0;
    const unsigned long tones = tonesSounded();
    BoxLog boxes;
    send(cmdSaveSettings);
    // Polls with the event loop running, since the box need not have been recorded by the time
    // send() returns.
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(tonesSounded(), tones + 1);
    QVERIFY2(boxes.boxes()[0].startsWith(frameTitle + " | "), qPrintable(boxes.boxes()[0]));
    QVERIFY2(boxes.boxes()[0].contains("read-only"), qPrintable(boxes.boxes()[0]));
    QVERIFY2(boxes.boxes()[0].endsWith(" | critical | 1"), qPrintable(boxes.boxes()[0]));
    QCOMPARE(bytesOf("DELACER.INI"), before);
}

// A full disk, here a file-size limit: the error is one that may be retried.
void SettingsProfileTest::aSaveStoppedHalfWayKeepsThePreviousProfile() {
    writeProfile("DELACER.INI");
    const QByteArray before = bytesOf("DELACER.INI");
    build();
    QUOTES = 0;
    const unsigned long tones = tonesSounded();
    BoxLog boxes;
    {
        // Half the size of the present profile, so writing a new one of about the same length
        // breaks off on the way. The limit holds for all files of the process, so the block ends
        // before the checks, which may write test output.
        FileSizeLimit limit(static_cast<rlim_t>(before.size() / 2));
        send(cmdSaveSettings);
    }
    QCOMPARE(tonesSounded(), tones + 1);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY2(boxes.boxes()[0].endsWith(" | critical | 4,2"), qPrintable(boxes.boxes()[0]));
    QCOMPARE(bytesOf("DELACER.INI"), before);
    // Hidden files are listed too, so a partly written temporary file left behind would fail the
    // test.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{"DELACER.INI"});
}

int main(int argc, char* argv[]) {
    // Before any thread starts, so that a read-only file stays read-only for root too.
    obeyFileModes();
    // Must exist before the tests create any window.
    QApplication application(argc, argv);
    SettingsProfileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "settings_profile_test.moc"
