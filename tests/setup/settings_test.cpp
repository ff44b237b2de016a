// The widescreen setting and the shortcuts.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <memory>
#include <sys/stat.h>

#include "setup/files.h"
#include "setup/settings.h"
#include "setup/shortcuts.h"
#include "setup/state.h"
#include "tests/setup/setup_test.h"

namespace setup {
// Readable failures for the outcomes.
inline void PrintTo(ShortcutOutcome outcome, std::ostream* out) {
    // The outcome's number is the index here, so the names must stand in the order of the
    // enumerators and grow with them.
    static const char* const names[] = {"made", "replaced", "unchanged", "kept", "failed"};
    *out << names[(int)outcome];
}
}  // namespace setup

using namespace setup;
using namespace setup_test;

namespace {

// Points the data and desktop folders of this process at the test's own folder.
struct SettingsTest : testing::Test {
    // Declared first, so its paths are there for the constructor body, and it goes away only after
    // the destructor body has put the environment back.
    Folders folders;
    // Member initializers run before the constructor body, so these hold the values from before
    // the test changes them.
    QByteArray saved_data = qgetenv("XDG_DATA_HOME"), saved_home = qgetenv("HOME");
    SettingsTest() {
        // This folder is only named, not made: the code under test has to make it and its parents.
        // The home folder below is made, since tests put a Desktop folder in it or leave that out
        // on purpose.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.path("share/deep")));
        qputenv("HOME", QFile::encodeName(folders.path("home")));
        QDir().mkpath(folders.path("home"));
    }
    // Sets both variables again whatever the test did to them, also after a test that unset them.
    ~SettingsTest() override {
        qputenv("XDG_DATA_HOME", saved_data);
        qputenv("HOME", saved_home);
    }
    QString widescreen() const { return folders.path("share/deep/kvoran/widescreen"); }
    QString menu_entry() const { return folders.path("share/deep/applications/Astreon - The Nocthar.desktop"); }
    QString desktop_entry_path() const { return folders.path("home/Desktop/Astreon - The Nocthar.desktop"); }
    // make_shortcuts: the failures, with the kept shortcuts' texts in `kept`.
    QStringList kept;
    // Empties kept before each run, so that what a test reads there comes from the latest run
    // alone; the returned list holds the failures.
    QStringList shortcuts() {
        kept.clear();
        return make_shortcuts(&kept);
    }
};

// Where a file is and when it was last written: a file rewritten has another.
struct FileStamp {
    // A file replaced by a new one renamed over it shows up as another inode, one written in place
    // as another time.
    ino_t inode = 0;
    struct timespec written = {};
    bool operator==(const FileStamp& o) const {
        return inode == o.inode && written.tv_sec == o.written.tv_sec && written.tv_nsec == o.written.tv_nsec;
    }
};
// stat follows links, so a link gets the stamp of its target. A path that can't be looked up gives
// the zero stamp, and two of those compare equal.
FileStamp stamp(const QString& path) {
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim};
}
bool executable(const QString& path) { return QFileInfo(path).permissions() & QFileDevice::ExeOwner; }

TEST_F(SettingsTest, WritesTheWidescreenSettingInTheDataFolder) {
    EXPECT_EQ(str(port_data_folder()), str(folders.path("share/deep/kvoran")));
    Options options;
    write_widescreen(options);  // the folder and its parents are made
    EXPECT_EQ(file_bytes(widescreen()), "1\n");
    // The old content is longer than the new one, to show that nothing of it survives: writing
    // "0\n" over its start without cutting the rest would leave "0\n34567890\n".
    ASSERT_TRUE(put_file(widescreen(), "1234567890\n"));
    options.widescreen = false;
    write_widescreen(options);
    EXPECT_EQ(file_bytes(widescreen()), "0\n");
}

TEST_F(SettingsTest, WithoutADataFolderTheSettingGoesWhereThePortReadsIt) {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("HOME");
    // With neither variable there is no base folder left, and the result is relative to the
    // working folder.
    EXPECT_EQ(str(port_data_folder()), "./kvoran");
}

// The port beside the tool, started in the install folder, where it finds the image also when
// that folder is elsewhere.
TEST_F(SettingsTest, ShortcutsStartThePortBesideTheToolInTheInstallFolder) {
    // The desktop shortcut is made only where a Desktop folder already exists, so a test that
    // expects both shortcuts has to make it first.
    QDir().mkpath(folders.path("home/Desktop"));
    for (const QString& install : {folders.path("elsewhere"), folders.tool}) {
        SCOPED_TRACE(str(install));
        install_dir = install;
        // Both are removed so that each round makes its shortcuts from nothing instead of
        // replacing those of the round before.
        QFile::remove(menu_entry());
        QFile::remove(desktop_entry_path());
        EXPECT_EQ(shortcuts(), QStringList());
        for (const QString& path : {menu_entry(), desktop_entry_path()}) {
            SCOPED_TRACE(str(path));
            const QString text = QString::fromUtf8(file_bytes(path));
            EXPECT_TRUE(text.contains("\nName=Astreon - The Nocthar\n"));
            // The line breaks on both sides make this match a whole line: the program in double
            // quotes with nothing after it. Path, in contrast, is written without quotes.
            EXPECT_TRUE(text.contains("\nExec=\"" + folders.tool + "/kvoran\"\n")) << str(text);
            EXPECT_TRUE(text.contains("\nPath=" + install + "\n")) << str(text);
            EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ExeOwner);
        }
    }

    // A file of that name that is no shortcut of this tool's stays as it is, and is named.
    ASSERT_TRUE(put_file(menu_entry(), "mine"));
    // A kept shortcut is no failure: the returned list stays empty and the text goes to kept. Only
    // the menu entry is named there, because the desktop one is still right from the last round.
    EXPECT_EQ(shortcuts(), QStringList());
    EXPECT_EQ(file_bytes(menu_entry()), "mine");
    EXPECT_EQ(kept, QStringList{"The shortcut " + menu_entry() +
                                " is not one this tool made and stays as it is: it may not start the game just "
                                "installed."});
}

// Two installs into two folders: the second's shortcuts start the game in the second folder,
// in both places; run again, the shortcuts already right are not written again.
TEST_F(SettingsTest, AReinstallsShortcutsStartTheGameInTheNewFolder) {
    QDir().mkpath(folders.path("home/Desktop"));
    const QString places[] = {desktop_entry_path(), menu_entry()};
    const QString game = folders.tool + "/kvoran";
    // The first round makes the shortcuts, the second finds those of inst1 and has to replace them
    // without reporting anything as kept.
    for (const char* install : {"inst1", "inst2"}) {
        install_dir = folders.path(install);
        EXPECT_EQ(shortcuts(), QStringList());
        EXPECT_EQ(kept, QStringList());
    }
    FileStamp before[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(str(places[i]));
        EXPECT_EQ(str(QString::fromUtf8(file_bytes(places[i]))),
                  str(desktop_entry("Astreon - The Nocthar", game, folders.path("inst2"))));
        EXPECT_TRUE(executable(places[i]));
        // Taken after the second install, to compare with the stamps after a third run with the
        // same install folder.
        before[i] = stamp(places[i]);
    }
    EXPECT_EQ(shortcuts(), QStringList());
    EXPECT_EQ(kept, QStringList());
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(stamp(places[i]) == before[i]) << str(places[i]);

    // An earlier tool's, which started the game in the tool's own folder: replaced in both places.
    for (const QString& place : places)
        ASSERT_TRUE(put_file(place, desktop_entry("Astreon - The Nocthar", game, folders.tool).toUtf8()));
    // The entries just put there start the right program but carry the tool's folder as Path, so
    // they count as the tool's own and get the current install folder.
    EXPECT_EQ(shortcuts(), QStringList());
    for (const QString& place : places)
        EXPECT_TRUE(QString::fromUtf8(file_bytes(place)).contains("\nPath=" + folders.path("inst2") + "\n"))
            << str(place);
}

// What stands where the shortcut goes: this tool's own shortcut to the same program is rewritten
// whole, anything else is left byte for byte and named.
TEST_F(SettingsTest, OnlyTheToolsOwnShortcutIsReplaced) {
    const QString folder = folders.path("menu");
    const QString path = folder + "/Game.desktop";
    const QString game = folders.tool + "/kvoran";
    const QString wanted = desktop_entry("Game", game, "/games/new");
    // The line as the tool writes it, without its line break, so that the cases can add an
    // argument or put it in another group.
    const QString exec = "Exec=\"" + game + "\"";
    const QString other_entry = folders.path("other.desktop");
    const QString kept_text = "The shortcut " + path +
                              " is not one this tool made and stays as it is: it may not start the game just "
                              "installed.";
    // How the thing at the shortcut's place is set up; it also decides which checks are possible
    // afterwards.
    enum What { entry, not_executable, link, folder_there, pipe, unreadable };
    // Ownership hangs on the Exec line of the main group: it must be the only one there and hold
    // just this program, in quotes. Spaces around the equals sign, comments and other keys don't
    // matter, so an edited entry is still replaced. The text stays empty for the replaced cases.
    struct Case {
        const char* name;
        What what;
        QByteArray bytes;
        ShortcutOutcome outcome;
        QString text;
    } cases[] = {
        {"another install folder's", entry, desktop_entry("Game", game, "/games/old").toUtf8(),
         ShortcutOutcome::replaced},
        {"an earlier tool's, in its own folder", entry, desktop_entry("Game", game, folders.tool).toUtf8(),
         ShortcutOutcome::replaced},
        {"ours, edited", entry, ("# mine\n[Desktop Entry]\nName=Old\nExec = \"" + game + "\"\nIcon=x\n").toUtf8(),
         ShortcutOutcome::replaced},
        {"right but not executable", not_executable, wanted.toUtf8(), ShortcutOutcome::replaced},
        {"another program", entry, "[Desktop Entry]\nExec=\"/usr/bin/other\"\nPath=/games/old\n",
         ShortcutOutcome::kept, kept_text},
        {"the same program by another copy", entry, ("[Desktop Entry]\nExec=\"" + folders.path("copy/tool/kvoran") +
                                                     "\"\n").toUtf8(),
         ShortcutOutcome::kept, kept_text},
        {"ours with an argument", entry, ("[Desktop Entry]\n" + exec + " --fullscreen\n").toUtf8(),
         ShortcutOutcome::kept, kept_text},
        {"ours unquoted", entry, ("[Desktop Entry]\nExec=" + game + "\n").toUtf8(), ShortcutOutcome::kept, kept_text},
        {"ours inside another", entry, ("[Desktop Entry]\nExec=\"/usr/bin/env\" \"" + game + "\"\n").toUtf8(),
         ShortcutOutcome::kept, kept_text},
        {"ours in an action only", entry,
         ("[Desktop Entry]\nExec=\"/usr/bin/other\"\n[Desktop Action a]\n" + exec + "\n").toUtf8(),
         ShortcutOutcome::kept, kept_text},
        {"ours twice", entry, ("[Desktop Entry]\n" + exec + "\nExec=\"/usr/bin/other\"\n").toUtf8(),
         ShortcutOutcome::kept, kept_text},
        {"not UTF-8", entry, QByteArray("[Desktop Entry]\nName=\xff\n") + (exec + "\n").toUtf8(),
         ShortcutOutcome::kept, kept_text},
        {"a link to ours", link, desktop_entry("Game", game, "/games/old").toUtf8(), ShortcutOutcome::kept, kept_text},
        {"a folder", folder_there, {}, ShortcutOutcome::kept, kept_text},
        {"a pipe", pipe, {}, ShortcutOutcome::kept, kept_text},
        {"ours, unreadable", unreadable, desktop_entry("Game", game, "/games/old").toUtf8(), ShortcutOutcome::kept,
         "The shortcut " + path + " can't be read (permission denied) and stays as it is: it may not start the "
         "game just installed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder. The link's target lies outside it, so it has to
        // be removed separately and doesn't show in the listing at the end.
        QDir(folder).removeRecursively();
        QFile::remove(other_entry);
        ASSERT_TRUE(QDir().mkpath(folder));
        // Declared outside the switch so that the pipe and the fault last through the call and the
        // checks, and end with the round.
        std::unique_ptr<FifoWithWriter> fifo;
        std::unique_ptr<ScopedEnv> fault;
        switch (c.what) {
        case entry:
        case unreadable:
            ASSERT_TRUE(put_file(path, c.bytes));
            // With the executable bit set, only the content can decide the outcome; the
            // not_executable case leaves this out and has the right text, so there the missing bit
            // alone calls for a rewrite.
            ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner));
            if (c.what == unreadable)
                fault = std::make_unique<ScopedEnv>("KVORAN_SETUP_TEST_FAULT", "open:Game.desktop:EACCES");
            break;
        case not_executable: ASSERT_TRUE(put_file(path, c.bytes)); break;
        case link:
            ASSERT_TRUE(put_file(other_entry, c.bytes));
            ASSERT_TRUE(QFile::link(other_entry, path));
            break;
        case folder_there: ASSERT_TRUE(QDir().mkpath(path)); break;
        case pipe: fifo = std::make_unique<FifoWithWriter>(path); break;
        }
        // For the link case this is the stamp of the target, not of the link.
        const FileStamp before = stamp(path);
        QString text;
        EXPECT_EQ(make_shortcut(folder, "Game", game, "/games/new", &text), c.outcome);
        EXPECT_EQ(str(text), str(c.text));
        if (c.outcome == ShortcutOutcome::replaced) {
            EXPECT_EQ(str(QString::fromUtf8(file_bytes(path))), str(wanted));
            EXPECT_TRUE(executable(path));
        } else if (c.what == link) {
            // The link must still be a link, not a new file put in its place, and its target must
            // not have been written through it.
            EXPECT_TRUE(QFileInfo(path).isSymLink());
            EXPECT_EQ(file_bytes(other_entry), c.bytes);
        } else if (c.what == entry || c.what == unreadable) {
            // Same bytes and same stamp: not even rewritten with equal content. A folder and a
            // pipe have no bytes to compare, so they rest on the outcome, the text and the listing
            // below.
            EXPECT_EQ(file_bytes(path), c.bytes);
            EXPECT_TRUE(stamp(path) == before);
        }
        // Nothing written beside it.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{"Game.desktop"});
    }
    // Nothing there: made; made again, unchanged.
    QDir(folder).removeRecursively();
    // The folder was just removed too, so this call also has to make it.
    EXPECT_EQ(make_shortcut(folder, "Game", game, "/games/new"), ShortcutOutcome::made);
    EXPECT_EQ(make_shortcut(folder, "Game", game, "/games/new"), ShortcutOutcome::unchanged);
}

// The data folder as the port takes it: XDG_DATA_HOME whole however long, a relative one
// ignored, and a path longer than the system allows refused with that reason, never cut.
TEST_F(SettingsTest, TheDataFolderIsTakenWholeOrRefused) {
    const QString base = folders.path("long");
    // Each step adds 61 characters, a slash and a 60-letter name, so the path as a whole gets long
    // while every single name stays short.
    QString deep = base;
    while (deep.size() < 1100) deep += "/" + QString(60, 'd');
    qputenv("XDG_DATA_HOME", QFile::encodeName(deep));
    EXPECT_EQ(str(port_data_folder()), str(deep + "/kvoran"));
    EXPECT_EQ(str(write_widescreen(Options{})), "");
    QStringList written;
    // Searches the whole tree instead of asking for the expected path, so that a file written
    // under a shortened path would turn up as well.
    for (QDirIterator it(base, {"widescreen"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) written << it.next();
    EXPECT_EQ(written, QStringList{deep + "/kvoran/widescreen"});

    QString too_long = folders.path("longer");
    while (too_long.size() < 4200) too_long += "/" + QString(60, 'e');
    // Over 4200 characters, past the 4096 bytes Linux allows for a path.
    qputenv("XDG_DATA_HOME", QFile::encodeName(too_long));
    EXPECT_EQ(str(write_widescreen(Options{})),
              "Can't write " + str(too_long) + "/kvoran/widescreen: its path is longer than this system allows.");
    // Not even the first folder of the path exists: the refusal comes before anything is made.
    EXPECT_FALSE(QFileInfo::exists(folders.path("longer")));

    // Relative: not a folder of the user's, whatever the working folder is.
    qputenv("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(str(port_data_folder()), str(folders.path("home/.local/share/kvoran")));
    // An empty value counts like an unset one and leads to the default below the home folder.
    qputenv("XDG_DATA_HOME", "");
    EXPECT_EQ(str(port_data_folder()), str(folders.path("home/.local/share/kvoran")));
}

// A missing Desktop folder means no desktop shortcut, which is neither reported nor stops the menu
// entry.
TEST_F(SettingsTest, NoDesktopFolderIsMade) {
    EXPECT_EQ(shortcuts(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(menu_entry()));
    EXPECT_FALSE(QFileInfo::exists(folders.path("home/Desktop")));
}

TEST_F(SettingsTest, WhatCannotBeWrittenIsReportedAndTheOldSettingStays) {
    ASSERT_TRUE(QDir().mkpath(folders.path("share/deep/kvoran")));
    // The default options would write "1\n", so an old "0\n" that is still there proves the failed
    // write didn't touch it.
    ASSERT_TRUE(put_file(widescreen(), "0\n"));
    QDir().mkpath(folders.path("home/Desktop"));
    {
        // What a read-only home says to every file written there.
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "open:*:EROFS");
        EXPECT_EQ(str(write_widescreen(Options{})), "Can't write " + str(widescreen()) + ": the disk is read-only.");
        // Both places are tried and reported, the desktop first: a failure at one doesn't stop the
        // other.
        EXPECT_EQ(shortcuts(), QStringList({"Can't write " + desktop_entry_path() + ": the disk is read-only.",
                                                 "Can't write " + menu_entry() + ": the disk is read-only."}));
    }
    EXPECT_EQ(file_bytes(widescreen()), "0\n");
    EXPECT_FALSE(QFileInfo::exists(desktop_entry_path()));
    EXPECT_FALSE(QFileInfo::exists(menu_entry()));
    // No temporary file is left beside the old setting.
    EXPECT_EQ(QDir(folders.path("share/deep/kvoran")).entryList(QDir::Files), QStringList{"widescreen"});

    // A shortcut already there is no failure.
    EXPECT_EQ(shortcuts(), QStringList());
    // The run before made both shortcuts; this one finds them right, and they count neither as
    // failures nor as kept.
    EXPECT_EQ(shortcuts(), QStringList());
    EXPECT_EQ(kept, QStringList());
    // A path no desktop entry can hold makes none, and says why.
    QString failure;
    // The line break sits in the program's path. The message shows it as \x0A, so the text itself
    // stays on one line.
    EXPECT_EQ(make_shortcut(folders.path("home"), "Game", "/opt/x\ny", "/opt", &failure), ShortcutOutcome::failed);
    EXPECT_EQ(str(failure), "No shortcut to the game was made: /opt/x\\x0Ay has a line break or another control "
                            "character in its name, which a shortcut can't hold.");
    // The byte 0xFF never occurs in UTF-8, so this name can't be written into an entry.
    const QString latin1 = decode_file_name("/opt/x\xff");
    EXPECT_EQ(make_shortcut(folders.path("home"), "Game", latin1 + "/kvoran", latin1, &failure),
              ShortcutOutcome::failed);
    EXPECT_EQ(failure, "No shortcut to the game was made: the name " + latin1 +
                           " is not UTF-8 text, which a shortcut must be.");
    // None of the refused attempts left a file behind.
    EXPECT_EQ(QDir(folders.path("home")).entryList(QDir::Files), QStringList());
    ASSERT_TRUE(put_file(folders.path("file"), "x"));
    EXPECT_EQ(make_shortcut(folders.path("file/sub"), "Game", "/opt/x", "/opt", &failure), ShortcutOutcome::failed);
    EXPECT_EQ(str(failure), "Can't write " + str(folders.path("file/sub/Game.desktop")) +
                                ": a file stands where one of its folders should be.");
}

TEST(DesktopEntry, QuotesThePathsItCarries) {
    const QString entry = desktop_entry("Game", "/opt/my \"best\" $game\\100%/kvoran", "/opt/a\\b");
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my \\\\\"best\\\\\" \\\\$game\\\\\\\\100%%/kvoran\"\n")) << str(entry);
    EXPECT_TRUE(entry.contains("\nPath=/opt/a\\\\b\n"));
    // A line break would let a path add keys of its own.
    EXPECT_TRUE(desktop_entry("Game", "/opt/x\nExec=rm", "/opt").isEmpty());
    // The install folder is held to the same rule as the program: a control character in either
    // gives an empty entry.
    EXPECT_TRUE(desktop_entry("Game", "/opt/x", "/opt\r").isEmpty());
}

// The program is read back through both escapes, whatever the path holds.
TEST(DesktopEntry, ReadsBackTheProgramItStarts) {
    // The third path holds text that already looks like escapes, such as \s and %%, which must
    // come back literally and not be decoded once too often.
    for (const char* program : {"/opt/kvoran", "/opt/my \"best\" $game\\100%/kvoran", "/opt/`x` \\s %% \\\\/kvoran",
                                "/opt/jogos \xc3\xa1/kvoran"}) {
        SCOPED_TRACE(program);
        const QString path = QString::fromUtf8(program);
        EXPECT_EQ(str(desktop_entry_program(desktop_entry("Game", path, "/opt").toUtf8())), program);
    }
    // Escapes neither the entry nor the quotes take, and field codes, are no entry of ours.
    for (const char* exec : {"\"/opt/a\\qb\"", "\"/opt/a\\\\qb\"", "\"/opt/%f\"", "\"/opt/a\"\"b\"", "\"/opt/a",
                             "\"/opt/a\\\\\""}) {
        SCOPED_TRACE(exec);
        // In order: \q is unknown as a string escape; \\q becomes \q, unknown inside quotes; %f is
        // a field code; text follows the closing quote; the quote is never closed; and \\" becomes
        // \", which escapes the last quote and leaves the argument open.
        EXPECT_EQ(str(desktop_entry_program(QByteArray("[Desktop Entry]\nExec=") + exec + "\n")), "");
    }
    // \s is the string escape for a space, accepted here although the quoted path could hold a
    // plain one.
    EXPECT_EQ(str(desktop_entry_program("[Desktop Entry]\nExec=\"/opt/a\\sb\"\n")), "/opt/a b");
    // Four backslashes become two in the string step and one in the quote step.
    EXPECT_EQ(str(desktop_entry_program("[Desktop Entry]\nExec=\"/opt/a\\\\\\\\b\"\n")), "/opt/a\\b");
}

}  // namespace
