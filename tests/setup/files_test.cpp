// How the tool writes and reads files: a temporary file renamed over the old one, faults at
// every step, leftovers, file names and sources that are no regular files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "setup/files.h"
#include "setup/state.h"
#include "tests/setup/setup_test.h"

using namespace setup;
using namespace setup_test;

namespace {

struct FilesTest : testing::Test {
    Folders folders;
    QString target = folders.path("dir/settings");
    QStringList entries() const { return QDir(folders.path("dir")).entryList(QDir::Files | QDir::System); }
};

TEST_F(FilesTest, ReplacesTheOldFileKeepingItsPermissions) {
    ASSERT_TRUE(QDir().mkpath(folders.path("dir")));
    ASSERT_TRUE(put_file(target, "an old content, longer than the new one"));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(str(write_whole_file(target, "new")), "");
    EXPECT_EQ(file_bytes(target), "new");
    EXPECT_EQ(QFileInfo(target).permissions() & 0xF0FF, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(entries(), QStringList{"settings"});

    // New files: the folders are made; `executable` adds the owner's execute permission.
    const QString entry = folders.path("deep/er/entry.desktop");
    EXPECT_EQ(str(write_whole_file(entry, "[Desktop Entry]\n", true)), "");
    EXPECT_TRUE(QFileInfo(entry).permissions() & QFileDevice::ExeOwner);
}

TEST_F(FilesTest, AFailureAtAnyStepKeepsTheOldFile) {
    struct Case {
        const char* fault;
        const char* reason;
    } cases[] = {
        {"open:settings:EACCES", "permission denied"},
        {"open:settings:EROFS", "the disk is read-only"},
        {"write:settings:ENOSPC", "the disk is full"},
        {"write:settings:EIO", "an input/output error: the disk may be damaged"},
        {"write:settings:EFBIG", "the file is too large for this disk's file system"},
        // A failed flush to the disk is a failed write, not a success.
        {"sync:settings:EIO", "an input/output error: the disk may be damaged"},
        {"rename:settings:EACCES", "permission denied"},
    };
    ASSERT_TRUE(QDir().mkpath(folders.path("dir")));
    ASSERT_TRUE(put_file(target, "old"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", c.fault);
        EXPECT_EQ(str(write_whole_file(target, "new")), "Can't write " + str(target) + ": " + c.reason + ".");
        EXPECT_EQ(file_bytes(target), "old");
        EXPECT_EQ(entries(), QStringList{"settings"});
    }
    ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "write:settings:ENOSPC");
    portuguese = true;
    EXPECT_EQ(str(write_whole_file(target, "new")), "Não foi possível gravar " + str(target) + ": o disco está cheio.");
}

// The rename reaches the disk only with its folder: a folder that cannot be synced is a failed
// write, though the new file already stands under its name.
TEST_F(FilesTest, AFolderThatCannotBeSyncedIsAFailedWrite) {
    ASSERT_TRUE(QDir().mkpath(folders.path("dir")));
    ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "sync-folder:settings:EIO");
    EXPECT_EQ(str(write_whole_file(target, "new")),
              "Can't write " + str(target) + ": an input/output error: the disk may be damaged.");
    EXPECT_EQ(entries(), QStringList{"settings"});
}

// A link that leads nowhere where a folder goes is named as such, not taken for a folder in the
// way; one that leads to a folder is that folder.
TEST_F(FilesTest, ADanglingLinkWhereAFolderGoesIsNamed) {
    const QString link = folders.path("dir"), nowhere = folders.path("nowhere");
    const QString file = link + "/disc/settings";
    ASSERT_EQ(symlink(QFile::encodeName(nowhere).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(create_dirs(link + "/disc"), dangling_link_error);
    EXPECT_EQ(str(write_whole_file(file, "new")), "Can't write " + str(file) + ": " + str(link) + " is a link to " +
                                                      str(nowhere) + ", which does not exist.");
    portuguese = true;
    EXPECT_EQ(str(write_whole_file(file, "new")), "Não foi possível gravar " + str(file) + ": " + str(link) +
                                                      " é um link para " + str(nowhere) + ", que não existe.");
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    ASSERT_TRUE(QDir().mkpath(nowhere));
    EXPECT_EQ(str(write_whole_file(file, "new")), "");
    EXPECT_EQ(file_bytes(nowhere + "/disc/settings"), "new");
}

TEST_F(FilesTest, ALeftoverTemporaryFileIsNeverWrittenThrough) {
    // A temporary name that is another file's second name: writing must not change that file.
    ASSERT_TRUE(QDir().mkpath(folders.path("dir")));
    ASSERT_TRUE(put_file(folders.path("precious"), "keep me"));
    ASSERT_EQ(link(QFile::encodeName(folders.path("precious")).constData(),
                   QFile::encodeName(target + ".part").constData()),
              0);
    EXPECT_EQ(str(write_whole_file(target, "new")), "");
    EXPECT_EQ(file_bytes(folders.path("precious")), "keep me");
    EXPECT_EQ(file_bytes(target), "new");
}

TEST_F(FilesTest, LeftoversGoUnlessTheyAreTheChosenSource) {
    ASSERT_TRUE(QDir().mkpath(folders.path("dir")));
    ASSERT_TRUE(put_file(target + ".part", "half"));
    EXPECT_FALSE(remove_leftover(target, target + ".part"));
    EXPECT_TRUE(QFileInfo::exists(target + ".part"));
    EXPECT_TRUE(remove_leftover(target, folders.path("image.iso")));
    EXPECT_FALSE(QFileInfo::exists(target + ".part"));
    EXPECT_FALSE(remove_leftover(target, QString()));  // none left
    // A folder of that name is nobody's leftover.
    ASSERT_TRUE(QDir().mkpath(target + ".part"));
    EXPECT_FALSE(remove_leftover(target, QString()));
}

// What happened is named: the unfinished copy removed under the writer's hands, a folder
// standing where the unfinished copy goes.
TEST_F(FilesTest, AVanishedOrBlockedTemporaryFileIsNamed) {
    ASSERT_TRUE(QDir().mkpath(folders.path("dir")));
    ASSERT_TRUE(put_file(target, "old"));
    FileWrite file;
    ASSERT_TRUE(begin_write(&file, target));
    ASSERT_TRUE(write_bytes(&file, "new", 3));
    ASSERT_TRUE(complete_write(&file));
    ASSERT_TRUE(QFile::remove(target + ".part"));
    EXPECT_FALSE(commit_write(&file));
    EXPECT_EQ(str(cannot_write_text(target, file.error)),
              "Can't write " + str(target) + ": " + str(target) +
                  ".part, the unfinished copy it was being written to, was removed by something else before it "
                  "could be put in place.");
    EXPECT_EQ(file_bytes(target), "old");

    ASSERT_TRUE(QDir().mkpath(target + ".part"));
    EXPECT_EQ(str(write_whole_file(target, "new")),
              "Can't write " + str(target) + ": a folder " + str(target) + ".part is in the way of its unfinished copy.");
    EXPECT_EQ(file_bytes(target), "old");
    // The final name a folder: that one is in the way.
    ASSERT_TRUE(QDir().rmdir(target + ".part"));
    const QString taken = folders.path("dir/taken");
    ASSERT_TRUE(QDir().mkpath(taken));
    EXPECT_EQ(str(write_whole_file(taken, "new")), "Can't write " + str(taken) + ": a folder of that name is in the way.");
    portuguese = true;
    ASSERT_TRUE(QDir().mkpath(target + ".part"));
    EXPECT_EQ(str(write_whole_file(target, "new")), "Não foi possível gravar " + str(target) + ": uma pasta " +
                                                        str(target) + ".part está no caminho da cópia inacabada dele.");
}

// One holder of a folder at a time, across open files of one process as across processes; the
// lock file goes with the holder, and one left behind is taken over.
TEST_F(FilesTest, AFolderLockHasOneHolder) {
    const QString folder = folders.path("new/install");
    FolderLock first, second;
    ASSERT_EQ(lock_folder(&first, folder), LockOutcome::held);  // the folder is made for it
    const QString lock_file = folder + "/" + lock_file_name;
    EXPECT_TRUE(QFileInfo::exists(lock_file));
    EXPECT_EQ(lock_folder(&second, folder), LockOutcome::busy);
    unlock_folder(&second);  // not held: nothing happens
    EXPECT_TRUE(QFileInfo::exists(lock_file));
    unlock_folder(&first);
    EXPECT_FALSE(QFileInfo::exists(lock_file));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // Left by a killed holder: an empty file that holds nothing.
    ASSERT_TRUE(put_file(lock_file, ""));
    ASSERT_EQ(lock_folder(&second, folder), LockOutcome::held);
    unlock_folder(&second);
    EXPECT_FALSE(QFileInfo::exists(lock_file));

    // A folder nothing can be made in has no lock, and no install either.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        EXPECT_EQ(lock_folder(&first, folder), LockOutcome::unavailable);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FilesTest, FileNamesComeBackByteForByte) {
    const QByteArray names[] = {"plain.iso", "caf\xc3\xa9 \xf0\x9f\x92\xbf.iso", "im\xff" "age\xc3.iso",
                                "\xed\xa0\x80 surrogate bytes", "\xc0\xaf overlong"};
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QString decoded = decode_file_name(name);
        EXPECT_EQ(native_path(decoded).string(), name.toStdString());
    }
    EXPECT_EQ(decode_file_name("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    // Printed as the system spells it, so that a path printed can be used.
    EXPECT_EQ(output_bytes(decode_file_name("/opt/jap\xe3o") + QString::fromUtf8(": \xc3\xa9")), "/opt/jap\xe3o: \xc3\xa9");

    // Such a name is a file like any other.
    const QByteArray raw = QFile::encodeName(folders.root.path()) + "/im\xff" "age.iso";
    FILE* f = fopen(raw.constData(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("data", f);
    fclose(f);
    ReadFile file;
    ASSERT_EQ(open_for_reading(&file, decode_file_name(raw)), OpenOutcome::opened);
    char buffer[8];
    EXPECT_EQ(read_some(&file, buffer, sizeof buffer), 4);
    EXPECT_EQ(read_some(&file, buffer, sizeof buffer), 0);
    close_reading(&file);
    unlink(raw.constData());  // a name Qt's own clean-up cannot spell
}

TEST_F(FilesTest, OnlyRegularFilesAreOpenedForReading) {
    ReadFile file;
    EXPECT_EQ(open_for_reading(&file, folders.root.path()), OpenOutcome::not_regular);
    FifoWithWriter fifo(folders.path("pipe"));
    EXPECT_EQ(open_for_reading(&file, folders.path("pipe")), OpenOutcome::not_regular);
    EXPECT_EQ(open_for_reading(&file, "/dev/null"), OpenOutcome::not_regular);
    EXPECT_EQ(open_for_reading(&file, folders.path("missing")), OpenOutcome::failed);
    EXPECT_EQ(file.error, ENOENT);
    EXPECT_EQ(file.fd, -1);
}

}  // namespace
