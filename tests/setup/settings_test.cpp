// The widescreen setting and the shortcuts.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "setup/files.h"
#include "setup/settings.h"
#include "setup/shortcuts.h"
#include "setup/state.h"
#include "tests/setup/setup_test.h"

using namespace setup;
using namespace setup_test;

namespace {

// Points the data and desktop folders of this process at the test's own folder.
struct SettingsTest : testing::Test {
    Folders folders;
    QByteArray saved_data = qgetenv("XDG_DATA_HOME"), saved_home = qgetenv("HOME");
    SettingsTest() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.path("share/deep")));
        qputenv("HOME", QFile::encodeName(folders.path("home")));
        QDir().mkpath(folders.path("home"));
    }
    ~SettingsTest() override {
        qputenv("XDG_DATA_HOME", saved_data);
        qputenv("HOME", saved_home);
    }
    QString widescreen() const { return folders.path("share/deep/kvoran/widescreen"); }
    QString menu_entry() const { return folders.path("share/deep/applications/Astreon - The Nocthar.desktop"); }
    QString desktop_entry_path() const { return folders.path("home/Desktop/Astreon - The Nocthar.desktop"); }
};

TEST_F(SettingsTest, WritesTheWidescreenSettingInTheDataFolder) {
    EXPECT_EQ(str(port_data_folder()), str(folders.path("share/deep/kvoran")));
    Options options;
    write_widescreen(options);  // the folder and its parents are made
    EXPECT_EQ(file_bytes(widescreen()), "1\n");
    ASSERT_TRUE(put_file(widescreen(), "1234567890\n"));
    options.widescreen = false;
    write_widescreen(options);
    EXPECT_EQ(file_bytes(widescreen()), "0\n");
}

TEST_F(SettingsTest, WithoutADataFolderTheSettingGoesWhereThePortReadsIt) {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("HOME");
    EXPECT_EQ(str(port_data_folder()), "./kvoran");
}

// The port beside the tool, started in the install folder, where it finds the image also when
// that folder is elsewhere.
TEST_F(SettingsTest, ShortcutsStartThePortBesideTheToolInTheInstallFolder) {
    QDir().mkpath(folders.path("home/Desktop"));
    for (const QString& install : {folders.path("elsewhere"), folders.tool}) {
        SCOPED_TRACE(str(install));
        install_dir = install;
        QFile::remove(menu_entry());
        QFile::remove(desktop_entry_path());
        make_shortcuts();
        for (const QString& path : {menu_entry(), desktop_entry_path()}) {
            SCOPED_TRACE(str(path));
            const QString text = QString::fromUtf8(file_bytes(path));
            EXPECT_TRUE(text.contains("\nName=Astreon - The Nocthar\n"));
            EXPECT_TRUE(text.contains("\nExec=\"" + folders.tool + "/kvoran\"\n")) << str(text);
            EXPECT_TRUE(text.contains("\nPath=" + install + "\n")) << str(text);
            EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ExeOwner);
        }
    }

    // An existing shortcut stays as it is.
    ASSERT_TRUE(put_file(menu_entry(), "mine"));
    make_shortcuts();
    EXPECT_EQ(file_bytes(menu_entry()), "mine");
}

// The data folder as the port takes it: XDG_DATA_HOME whole however long, a relative one
// ignored, and a path longer than the system allows refused with that reason, never cut.
TEST_F(SettingsTest, TheDataFolderIsTakenWholeOrRefused) {
    const QString base = folders.path("long");
    QString deep = base;
    while (deep.size() < 1100) deep += "/" + QString(60, 'd');
    qputenv("XDG_DATA_HOME", QFile::encodeName(deep));
    EXPECT_EQ(str(port_data_folder()), str(deep + "/kvoran"));
    EXPECT_EQ(str(write_widescreen(Options{})), "");
    QStringList written;
    for (QDirIterator it(base, {"widescreen"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) written << it.next();
    EXPECT_EQ(written, QStringList{deep + "/kvoran/widescreen"});

    QString too_long = folders.path("longer");
    while (too_long.size() < 4200) too_long += "/" + QString(60, 'e');
    qputenv("XDG_DATA_HOME", QFile::encodeName(too_long));
    EXPECT_EQ(str(write_widescreen(Options{})),
              "Can't write " + str(too_long) + "/kvoran/widescreen: its path is longer than this system allows.");
    EXPECT_FALSE(QFileInfo::exists(folders.path("longer")));

    // Relative: not a folder of the user's, whatever the working folder is.
    qputenv("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(str(port_data_folder()), str(folders.path("home/.local/share/kvoran")));
    qputenv("XDG_DATA_HOME", "");
    EXPECT_EQ(str(port_data_folder()), str(folders.path("home/.local/share/kvoran")));
}

TEST_F(SettingsTest, NoDesktopFolderIsMade) {
    make_shortcuts();
    EXPECT_TRUE(QFileInfo::exists(menu_entry()));
    EXPECT_FALSE(QFileInfo::exists(folders.path("home/Desktop")));
}

TEST_F(SettingsTest, WhatCannotBeWrittenIsReportedAndTheOldSettingStays) {
    ASSERT_TRUE(QDir().mkpath(folders.path("share/deep/kvoran")));
    ASSERT_TRUE(put_file(widescreen(), "0\n"));
    QDir().mkpath(folders.path("home/Desktop"));
    {
        // What a read-only home says to every file written there.
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "open:*:EROFS");
        EXPECT_EQ(str(write_widescreen(Options{})), "Can't write " + str(widescreen()) + ": the disk is read-only.");
        EXPECT_EQ(make_shortcuts(), QStringList({"Can't write " + desktop_entry_path() + ": the disk is read-only.",
                                                 "Can't write " + menu_entry() + ": the disk is read-only."}));
    }
    EXPECT_EQ(file_bytes(widescreen()), "0\n");
    EXPECT_FALSE(QFileInfo::exists(desktop_entry_path()));
    EXPECT_FALSE(QFileInfo::exists(menu_entry()));
    EXPECT_EQ(QDir(folders.path("share/deep/kvoran")).entryList(QDir::Files), QStringList{"widescreen"});

    // A shortcut already there is no failure.
    EXPECT_EQ(make_shortcuts(), QStringList());
    EXPECT_EQ(make_shortcuts(), QStringList());
    // A path no desktop entry can hold makes none, and says why.
    QString failure;
    EXPECT_TRUE(make_shortcut(folders.path("home"), "Game", "/opt/x\ny", "/opt", &failure).isEmpty());
    EXPECT_EQ(str(failure), "No shortcut to the game was made: /opt/x\\x0Ay has a line break or another control "
                            "character in its name, which a shortcut can't hold.");
    const QString latin1 = decode_file_name("/opt/x\xff");
    EXPECT_TRUE(make_shortcut(folders.path("home"), "Game", latin1 + "/kvoran", latin1, &failure).isEmpty());
    EXPECT_EQ(failure, "No shortcut to the game was made: the name " + latin1 +
                           " is not UTF-8 text, which a shortcut must be.");
    EXPECT_EQ(QDir(folders.path("home")).entryList(QDir::Files), QStringList());
    ASSERT_TRUE(put_file(folders.path("file"), "x"));
    EXPECT_TRUE(make_shortcut(folders.path("file/sub"), "Game", "/opt/x", "/opt", &failure).isEmpty());
    EXPECT_EQ(str(failure), "Can't write " + str(folders.path("file/sub/Game.desktop")) +
                                ": a file stands where one of its folders should be.");
}

TEST(DesktopEntry, QuotesThePathsItCarries) {
    const QString entry = desktop_entry("Game", "/opt/my \"best\" $game\\100%/kvoran", "/opt/a\\b");
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my \\\\\"best\\\\\" \\\\$game\\\\\\\\100%%/kvoran\"\n")) << str(entry);
    EXPECT_TRUE(entry.contains("\nPath=/opt/a\\\\b\n"));
    // A line break would let a path add keys of its own.
    EXPECT_TRUE(desktop_entry("Game", "/opt/x\nExec=rm", "/opt").isEmpty());
    EXPECT_TRUE(desktop_entry("Game", "/opt/x", "/opt\r").isEmpty());
}

}  // namespace
