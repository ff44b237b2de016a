// The setup tool built without digests, as the release build is by default: an image whose boot
// executable is laid out as its release is accepted and said to be unverified, the install is
// complete with it, and the image is not called the known good dump.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "setup/image_check.h"
#include "setup/install.h"
#include "setup/state.h"
#include "setup/window.h"
#include "tests/fixtures/release_elf.h"
#include "tests/setup/setup_fixtures.h"
#include "tests/setup/setup_test.h"

using namespace setup;
using namespace setup_test;
using setup_fixtures::ImageSpec;

namespace {

const char kEurope[] = "Astreon: The Nocthar (Europe, SLES-90817)";
const char kJapan[] = "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329)";
// Follows the release's title directly, so the expected message is the title and this suffix
// joined.
const char kUnverified[] = ": recognised by its layout, not verified (this build has no digest to compare it with).";
const char kUnverifiedPt[] = ": reconhecido pelo layout, não verificado (esta versão não tem o digest para compará-lo).";
const char kOtherBuild[] =
    "This disc's executable is another build (a modified or translated version, like the Brazilian fan "
    "translation): the port needs the original European or Japanese release.";
const char kNotCompared[] =
    "The image could not be compared with the known good dump (Redump): this build has no digest of it.";

// Release 0 is the European layout and 1 the Japanese. The -1 defaults leave the layout as its
// release has it; a moved_call picks one call site to displace, and also_release adds the other
// release's layout to the same file.
std::vector<uint8_t> laid_out(int release, int moved_call = -1, int also_release = -1) {
    fixtures::ReleaseElf spec;
    spec.release = release;
    spec.moved_call = moved_call;
    spec.also_release = also_release;
    return fixtures::release_elf(spec);
}

// The bytes must not be empty, or build_image falls back to the synthetic executable, which has no
// release's layout.
ImageSpec european(const std::vector<uint8_t>& executable) {
    ImageSpec spec;
    spec.european_bytes = executable;
    return spec;
}

ImageSpec japanese(const std::vector<uint8_t>& executable) {
    ImageSpec spec;
    // On by default, so it has to be switched off here; otherwise the image would hold both
    // executables and its boot line would name the European one.
    spec.with_european = false;
    spec.with_japanese = true;
    spec.japanese_bytes = executable;
    return spec;
}

// Folders puts the language back after each test, so a test may leave it set to Portuguese.
struct UnverifiedTest : testing::Test {
    Folders folders;
    QString image(const ImageSpec& spec, const char* name = "image.iso") {
        const QString path = folders.path(name);
        EXPECT_TRUE(setup_fixtures::write_file(str(path), setup_fixtures::build_image(spec)));
        return path;
    }
};

TEST_F(UnverifiedTest, AnExecutableLaidOutAsItsReleaseIsAcceptedAsUnverified) {
    struct Case {
        const char* what;
        ImageSpec spec;
        bool european;
        const char* title;
    } cases[] = {
        {"the European layout", european(laid_out(0)), true, kEurope},
        {"the Japanese layout", japanese(laid_out(1)), false, kJapan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ended in Portuguese.
        portuguese = false;
        const QString path = image(c.spec);
        ImageCheck check = check_image(path);
        EXPECT_TRUE(check.ok);
        EXPECT_EQ(str(check.message), std::string(c.title) + kUnverified);
        EXPECT_EQ(check.european, c.european);
        EXPECT_EQ(str(check.executable_name), c.european ? "SLES_908.17" : "SLPS_603.29");
        portuguese = true;
        // The title is the same in both languages; only the suffix is translated.
        EXPECT_EQ(str(check_image(path).message), std::string(c.title) + kUnverifiedPt);
    }
}

TEST_F(UnverifiedTest, AnythingElseIsRefusedAsBefore) {
    // SYSTEM.CNF still names SLES_908.17, but the image has no such file.
    ImageSpec no_executable;
    no_executable.with_european = false;
    // The empty spec is the default image, whose European executable has an ELF magic followed by
    // a pattern. The case before the last two puts the Japanese layout under the European name, so
    // the name and the layout must agree.
    struct Case {
        const char* what;
        ImageSpec spec;
        std::string message;
    } cases[] = {
        {"one call site moved", european(laid_out(0, 16)), kOtherBuild},
        {"the Japanese call site moved", japanese(laid_out(1, 17)), kOtherBuild},
        {"the Japanese layout under the European name", european(laid_out(1)), kOtherBuild},
        {"laid out as both releases", european(laid_out(0, -1, 1)), kOtherBuild},
        {"no ELF of either release", {}, kOtherBuild},
        {"no boot executable", no_executable,
         "This disc is another game or another region: the European (SLES-90817) or the Japanese (SLPS-60329) "
         "release is needed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageCheck check = check_image(image(c.spec));
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(str(check.message), c.message);
    }
    // 40000 bytes reach past sector 16, which ends at 17 * 2048 = 34816, so the refusal is about
    // the content and not about a file too short to hold a volume descriptor.
    ASSERT_TRUE(put_file(folders.path("junk.iso"), QByteArray(40000, 'x')));
    EXPECT_EQ(str(check_image(folders.path("junk.iso")).message), "This is not a disc image (ISO 9660).");
}

TEST_F(UnverifiedTest, TheInstallIsCompleteAndTheImageIsNotJudged) {
    // Forty characters are the length of a SHA-1 in hex. The second argument decides whether there
    // is anything to say: with false the verdict is empty even for the same digest.
    EXPECT_EQ(str(redump_verdict(QByteArray(40, 'a'), true)), kNotCompared);
    EXPECT_EQ(str(redump_verdict(QByteArray(40, 'a'), false)), "");
    portuguese = true;
    EXPECT_EQ(str(redump_verdict(QByteArray(40, 'a'), true)),
              "Não foi possível comparar a imagem com o dump de referência (Redump): esta versão não tem o digest "
              "dele.");
    portuguese = false;

    const QString path = image(european(laid_out(0)));
    const ImageCheck check = check_image(path);
    ASSERT_TRUE(check.ok);
    QByteArray digest;
    // An empty text means success; the callback ignores the progress.
    EXPECT_EQ(str(install_image(path, check, &digest, [](qint64, qint64) {})), "");
    EXPECT_TRUE(is_installed());
    // An executable in place that its layout does not pass is no install.
    ASSERT_TRUE(put_file(folders.install + "/disc/SLES_908.17", to_bytes(laid_out(0, 20))));
    // The answer follows the files as they are now: game.iso is untouched, and replacing the
    // executable by one with a moved call site is enough to change it.
    EXPECT_FALSE(is_installed());
}

TEST_F(UnverifiedTest, TheWindowSaysItIsNotVerified) {
    // The window looks for the game beside the tool, and a missing one would take over the status
    // line.
    ASSERT_TRUE(put_file(folders.tool + "/" + game_executable_name, "#!/bin/sh\n"));
    // Set before the window exists and put back after it is gone, since locals are destroyed in
    // reverse order.
    ScopedEnv data_home("XDG_DATA_HOME", QFile::encodeName(folders.path("share")));
    Window window;
    window.set_image(image(european(laid_out(0))));
    EXPECT_EQ(str(window.status_label->text()), "\u2713  " + std::string(kEurope) + kUnverified);
    ASSERT_TRUE(window.install_button->isEnabled());
    // Without the font and the shortcut no other sentence can join the note, which is compared
    // whole below.
    window.font_box->setChecked(false);
    window.shortcut_box->setChecked(false);
    window.install_button->click();
    // The click only starts the install; the event loop has to run for it to end.
    ASSERT_TRUE(wait_for([&] { return !window.installing(); }));
    EXPECT_EQ(str(window.status_label->text()), "\u2713  Installed: press Play.");
    EXPECT_EQ(str(window.note_label->text()), kNotCompared);
    EXPECT_TRUE(window.play_button->isEnabled());
}

}  // namespace
