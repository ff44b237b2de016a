// The image install: files, digest, progress, the free-space rule and the verdict.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "setup/image_check.h"
#include "setup/files.h"
#include "setup/install.h"
#include "setup/state.h"
#include "tests/setup/setup_fixtures.h"
#include "tests/setup/setup_test.h"

using namespace setup;
using namespace setup_test;
using setup_fixtures::ImageSpec;

namespace {

const char kMatches[] = "The whole image matches the known good dump (Redump).";
const char kDiffers[] =
    "The image differs from the known good dump (Redump), but its executable is the right one: if something goes "
    "wrong, try a clean dump.";

struct InstallTest : testing::Test {
    Folders folders;
    QString disc() const { return folders.install + "/disc"; }

    QString write_image(const ImageSpec& spec, const char* name = "image.iso") {
        const QString path = folders.path(name);
        EXPECT_TRUE(setup_fixtures::write_file(str(path), setup_fixtures::build_image(spec)));
        return path;
    }
};

struct Progress {
    std::vector<std::pair<qint64, qint64>> calls;
    ProgressCallback callback() {
        return [this](qint64 done, qint64 total) { calls.push_back({done, total}); };
    }
};

TEST_F(InstallTest, InstallsTheExecutableAndTheImageWithItsDigest) {
    ImageSpec spec;
    spec.padding_bytes = 20 << 20;  // three chunks
    const QString image = write_image(spec);
    const ImageCheck check = check_image(image);
    ASSERT_TRUE(check.ok);
    Progress progress;
    QByteArray digest;
    EXPECT_EQ(str(install_image(image, check, &digest, progress.callback())), "");

    EXPECT_EQ(file_bytes(disc() + "/SLES_908.17"), to_bytes(setup_fixtures::executable(true)));
    const QByteArray copied = file_bytes(disc() + "/game.iso");
    EXPECT_EQ(copied, file_bytes(image));
    EXPECT_FALSE(QFileInfo::exists(disc() + "/game.iso.part"));
    EXPECT_EQ(digest, QCryptographicHash::hash(copied, QCryptographicHash::Sha1).toHex());

    ASSERT_EQ(progress.calls.size(), 3u);
    EXPECT_EQ(progress.calls[0], std::make_pair(copy_chunk_bytes, check.image_size));
    EXPECT_EQ(progress.calls[1].first, 2 * copy_chunk_bytes);
    EXPECT_EQ(progress.calls[2].first, check.image_size);
    EXPECT_TRUE(is_installed());
    EXPECT_EQ(str(redump_verdict(digest, true)), kDiffers);  // padded: not the known good dump
}

TEST_F(InstallTest, TheKnownGoodDumpGetsTheMatchingVerdict) {
    const QString image = write_image({});
    const ImageCheck check = check_image(image);
    QByteArray digest;
    ASSERT_EQ(str(install_image(image, check, &digest, [](qint64, qint64) {})), "");
    EXPECT_EQ(str(redump_verdict(digest, true)), kMatches);
    EXPECT_EQ(str(redump_verdict(digest, false)), "");
    EXPECT_EQ(str(redump_verdict(digest.left(39), true)), kDiffers);
    portuguese = true;
    EXPECT_EQ(str(redump_verdict(digest, true)), "A imagem inteira confere com o dump de referência (Redump).");
}

TEST_F(InstallTest, ReinstallingFromTheInstalledImageOnlyHashesIt) {
    const QString image = write_image({});
    QByteArray first;
    ASSERT_EQ(str(install_image(image, check_image(image), &first, [](qint64, qint64) {})), "");
    const QString installed = disc() + "/game.iso";
    const QDateTime written = QFileInfo(installed).lastModified();
    // An executable gone missing comes back.
    ASSERT_TRUE(QFile::remove(disc() + "/SLES_908.17"));

    Progress progress;
    QByteArray again;
    const ImageCheck check = check_image(installed);
    ASSERT_TRUE(check.ok);
    EXPECT_EQ(str(install_image(installed, check, &again, progress.callback())), "");
    EXPECT_EQ(again, first);
    EXPECT_EQ(QFileInfo(installed).lastModified(), written);
    EXPECT_FALSE(QFileInfo::exists(installed + ".part"));
    EXPECT_TRUE(is_installed());
    ASSERT_EQ(progress.calls.size(), 1u);
    EXPECT_EQ(progress.calls[0].first, check.image_size);
}

TEST_F(InstallTest, ReportsWhatCouldNotBeWritten) {
    const QString image = write_image({});
    const ImageCheck check = check_image(image);
    QByteArray digest;

    // The install folder's place is taken by a file: the executable cannot be saved.
    ASSERT_TRUE(put_file(folders.path("blocked"), "x"));
    install_dir = folders.path("blocked") + "/install";
    EXPECT_EQ(str(install_image(image, check, &digest, {})),
              "Can't write " + str(install_dir) +
                  "/disc/SLES_908.17: a file stands where one of its folders should be.");
    EXPECT_TRUE(digest.isEmpty());

    // The image went away after the check: nothing is written.
    install_dir = folders.install;
    ASSERT_TRUE(QFile::remove(image));
    EXPECT_EQ(str(install_image(image, check, &digest, {})), "The image can't be opened. There is no file of that name.");
    ASSERT_TRUE(QDir().mkpath(image));
    EXPECT_EQ(str(install_image(image, check, &digest, {})),
              "The image can't be opened. It is no longer a file but a folder, a device or a pipe.");
    EXPECT_FALSE(QFileInfo::exists(disc()));
}

TEST_F(InstallTest, AFailedRenameLeavesNoTemporaryFile) {
    const QString image = write_image({});
    // A folder named game.iso, with something in it, cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(disc() + "/game.iso/keep"));
    QByteArray digest;
    EXPECT_EQ(str(install_image(image, check_image(image), &digest, {})),
              "Can't write " + str(disc()) + "/game.iso: a folder of that name is in the way.");
    EXPECT_FALSE(QFileInfo::exists(disc() + "/game.iso.part"));
    // The executable went back out with it.
    EXPECT_EQ(QDir(disc()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFileInfo::exists(disc() + "/game.iso/keep"));
    EXPECT_TRUE(digest.isEmpty());
}

// The old install, as a reader of the disc folder sees it: the Japanese release, so that the
// European executable of a new install cannot pass for part of it.
struct OldInstall {
    QByteArray image = "the old image", executable;
    void put(const QString& disc) {
        executable = to_bytes(setup_fixtures::executable(false));
        ASSERT_TRUE(QDir().mkpath(disc));
        ASSERT_TRUE(put_file(disc + "/game.iso", image));
        ASSERT_TRUE(put_file(disc + "/SLPS_603.29", executable));
    }
    bool intact(const QString& disc) const {
        const QStringList files = QDir(disc).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        EXPECT_EQ(files, QStringList({"SLPS_603.29", "game.iso"}));
        return file_bytes(disc + "/game.iso") == image && file_bytes(disc + "/SLPS_603.29") == executable &&
               files.size() == 2;
    }
};

// A checked European image of three chunks, and the old install it is to replace.
struct ReplacingInstallTest : InstallTest {
    QString image;
    ImageCheck check;
    OldInstall old;
    void SetUp() override {
        ImageSpec spec;
        spec.padding_bytes = 20 << 20;
        image = write_image(spec);
        check = check_image(image);
        ASSERT_TRUE(check.ok);
        old.put(disc());
    }
};

// Neither file goes into place before both are whole: a failure at any step of either leaves
// the old install as it was, with nothing of the new one beside it.
TEST_F(ReplacingInstallTest, AFailureAtAnyStepKeepsTheOldInstallWhole) {
    struct Case {
        const char* fault;
        const char* file;
        const char* reason;
    } cases[] = {
        {"write:SLES_908.17:ENOSPC", "SLES_908.17", "the disk is full"},
        {"sync:SLES_908.17:EIO", "SLES_908.17", "an input/output error: the disk may be damaged"},
        {"open:game.iso:EACCES", "game.iso", "permission denied"},
        {"write@8388608:game.iso:ENOSPC", "game.iso", "the disk is full"},
        {"write@16777216:game.iso:EFBIG", "game.iso", "the file is too large for this disk's file system"},
        {"sync:game.iso:EIO", "game.iso", "an input/output error: the disk may be damaged"},
        {"rename:SLES_908.17:EIO", "SLES_908.17", "an input/output error: the disk may be damaged"},
        // The executable is in place by then: it goes back to what it was.
        {"rename:game.iso:EIO", "game.iso", "an input/output error: the disk may be damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", c.fault);
        QByteArray digest;
        EXPECT_EQ(str(install_image(image, check, &digest, {})),
                  "Can't write " + str(disc()) + "/" + c.file + ": " + c.reason + ".");
        EXPECT_TRUE(old.intact(disc()));
        EXPECT_TRUE(digest.isEmpty());
    }
    // An old European executable that the new one replaces comes back too.
    ASSERT_TRUE(put_file(disc() + "/SLES_908.17", "the old European executable"));
    {
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "rename:game.iso:EIO");
        QByteArray digest;
        EXPECT_FALSE(install_image(image, check, &digest, {}).isEmpty());
    }
    EXPECT_EQ(file_bytes(disc() + "/SLES_908.17"), "the old European executable");
    EXPECT_EQ(file_bytes(disc() + "/game.iso"), old.image);
    ASSERT_TRUE(QFile::remove(disc() + "/SLES_908.17"));
    EXPECT_TRUE(old.intact(disc()));

    // Without a fault both are in place.
    QByteArray digest;
    EXPECT_EQ(str(install_image(image, check, &digest, {})), "");
    EXPECT_EQ(file_bytes(disc() + "/game.iso"), file_bytes(image));
    EXPECT_EQ(file_bytes(disc() + "/SLES_908.17"), to_bytes(setup_fixtures::executable(true)));
}

TEST_F(ReplacingInstallTest, ASourceThatFailsOrChangesKeepsTheOldInstall) {
    QByteArray digest;
    {
        // A read error in the second chunk is the source's, not a full disk.
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "read@8388608:image.iso:EIO");
        EXPECT_EQ(str(install_image(image, check, &digest, {})),
                  "Reading the image failed: an input/output error: the disk may be damaged.");
        EXPECT_TRUE(old.intact(disc()));
        portuguese = true;
        EXPECT_EQ(str(install_image(image, check, &digest, {})),
                  "A leitura da imagem falhou: um erro de entrada/saída: o disco pode estar danificado.");
        portuguese = false;
    }
    // Cut short after the check.
    ASSERT_TRUE(QFile::resize(image, check.image_size - 4096));
    EXPECT_EQ(str(install_image(image, check, &digest, {})),
              "The image changed while it was being copied (it no longer has the size it had when it was checked): "
              "check it again.");
    EXPECT_TRUE(old.intact(disc()));
    EXPECT_TRUE(digest.isEmpty());
}

TEST_F(InstallTest, TheInstallsOwnTemporaryFileIsNoSource) {
    const QString image = write_image({});
    const ImageCheck check = check_image(image);
    OldInstall old;
    old.put(disc());
    // Under its own name, and through a link of another name: the file counts, not its name.
    ASSERT_TRUE(QFile::copy(image, disc() + "/game.iso.part"));
    ASSERT_TRUE(QFile::link(disc() + "/game.iso.part", folders.path("other.iso")));
    QByteArray digest;
    for (const QString& source : {disc() + "/game.iso.part", folders.path("other.iso")}) {
        SCOPED_TRACE(str(source));
        EXPECT_EQ(str(install_image(source, check, &digest, {})),
                  str(source) + " is the unfinished copy an interrupted install left behind, not your disc image: "
                                "choose the image itself.");
        EXPECT_EQ(file_bytes(disc() + "/game.iso.part"), file_bytes(image));
    }
    EXPECT_EQ(file_bytes(disc() + "/game.iso"), old.image);
}

TEST(FreeSpace, NeedsMoreThanTheImageAndTheMargin) {
    const qint64 image = 4700000000;
    struct Case {
        bool measured;
        qint64 available;
        bool enough;
    } cases[] = {
        {true, image + free_space_margin, false},
        {true, image + free_space_margin + 1, true},
        // A storage that reports no free byte gives no figure to go by (some file systems do not
        // tell): the copy to the temporary name finds out, and keeps the old install if it is
        // really full.
        {true, 0, true},
        {false, 0, true},  // a storage that cannot tell
        {true, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(space_is_enough(image, c.measured, c.available), c.enough);

    // The text names the image's own size, one decimal, whatever the locale; below 1 GB in MB.
    EXPECT_EQ(str(no_space_text("/games/disc", image)), "Not enough free space in /games/disc (4.7 GB needed).");
    EXPECT_EQ(str(no_space_text("/d", 1249999999)), "Not enough free space in /d (1.2 GB needed).");
    EXPECT_EQ(str(no_space_text("/d", 26000000)), "Not enough free space in /d (26 MB needed).");
    EXPECT_EQ(str(no_space_text("/d", 372736)), "Not enough free space in /d (0.4 MB needed).");
    portuguese = true;
    EXPECT_EQ(str(no_space_text("/d", 950000000)), "Não há espaço livre suficiente em /d (são precisos 950 MB).");
    portuguese = false;
}

TEST_F(InstallTest, IsInstalledNeedsTheImageAndAMatchingExecutable) {
    EXPECT_FALSE(is_installed());
    ASSERT_TRUE(QDir().mkpath(disc()));
    ASSERT_TRUE(put_file(disc() + "/SLPS_603.29", to_bytes(setup_fixtures::executable(false))));
    EXPECT_FALSE(is_installed());  // no game.iso
    ASSERT_TRUE(put_file(disc() + "/game.iso", "any content"));
    EXPECT_TRUE(is_installed());
    ASSERT_TRUE(put_file(disc() + "/SLPS_603.29", "another build"));
    EXPECT_FALSE(is_installed());
    ASSERT_TRUE(put_file(disc() + "/SLES_908.17", to_bytes(setup_fixtures::executable(true))));
    EXPECT_TRUE(is_installed());
}

TEST_F(InstallTest, CreateDirsMakesEveryParent) {
    const QString deep = folders.path("a/b/c");
    EXPECT_EQ(create_dirs(deep), 0);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(create_dirs(deep), 0);  // already there: no error, nothing changes
    EXPECT_TRUE(QFileInfo(deep).isDir());
    ASSERT_TRUE(put_file(folders.path("file"), "x"));
    EXPECT_EQ(create_dirs(folders.path("file/d")), ENOTDIR);
}

}  // namespace
