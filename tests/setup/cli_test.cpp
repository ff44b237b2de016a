// The setup tool as a program: command-line installs and window screenshots, run as a child
// process from a tool folder of the test's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <signal.h>
#include <sys/resource.h>

#include "setup/program.h"
#include "setup/state.h"
#include "tests/setup/font_server.h"
#include "tests/setup/setup_fixtures.h"
#include "tests/setup/setup_test.h"

using namespace setup_test;
using setup_fixtures::ImageSpec;

namespace {

const char kUsage[] = "usage: %1 --install <image.iso> [--no-font] [--no-shortcut] [--4-3]\n";
const char kEuropeOk[] = "Astreon: The Nocthar (Europe, SLES-90817): OK.";
const char kMatches[] = "The whole image matches the known good dump (Redump).";
const char kDiffers[] =
    "The image differs from the known good dump (Redump), but its executable is the right one: if something goes "
    "wrong, try a clean dump.";

struct ToolRun {
    int code = -1;
    bool crashed = false;
    QString out, err;
    QStringList lines() const { return out.split('\n', Qt::SkipEmptyParts); }
};

struct CliTest : testing::Test {
    QTemporaryDir root;
    QString tool_dir = root.path() + "/tool";
    QString tool = tool_dir + "/Brinvale-setup";
    QString install = root.path() + "/install";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::function<void()> child_setup;

    CliTest() { use_tool(SETUP_TEST_TOOL_BIN); }

    // The tool's folder is its own copy's: the install, the shortcuts' target and the licence
    // lookup all follow it.
    void use_tool(const char* binary) {
        QDir().mkpath(tool_dir);
        QFile::remove(tool);
        EXPECT_TRUE(QFile::copy(binary, tool));
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString path = root.path() + "/" + name;
            QDir().mkpath(path);
            env.insert(name, path);
        }
        env.insert("KVORAN_INSTALL_DIR", install);
        env.insert("LANG", "C.UTF-8");
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "KVORAN_SETUP_TEST_FONT_URL"}) env.remove(name);
        if (env.value("DISPLAY").isEmpty()) env.insert("QT_QPA_PLATFORM", "offscreen");
    }

    // Waits in an event loop, so that a server of this process goes on answering.
    ToolRun run(const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root.path());
        if (child_setup) process.setChildProcessModifier(child_setup);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        process.start(tool, args);
        if (!process.waitForStarted()) return {};
        if (process.state() != QProcess::NotRunning) loop.exec();
        ToolRun r;
        r.crashed = process.exitStatus() == QProcess::CrashExit;
        r.code = process.exitCode();
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    QString image(const ImageSpec& spec, const char* name = "image.iso") {
        const QString path = root.path() + "/" + name;
        EXPECT_TRUE(setup_fixtures::write_file(str(path), setup_fixtures::build_image(spec)));
        return path;
    }
    QString disc(const char* name) const { return install + "/disc/" + name; }
    QString menu_entry() const { return root.path() + "/XDG_DATA_HOME/applications/Astreon - The Nocthar.desktop"; }
    QByteArray widescreen() const { return file_bytes(root.path() + "/XDG_DATA_HOME/kvoran/widescreen"); }
    QString ready_line() const { return "Ready: run " + tool_dir + "/kvoran"; }
};

TEST(CliProgress, PrintsOnceForEachNewTenPerCentBand) {
    const bool saved = setup::portuguese;
    setup::portuguese = false;
    int last = -1;
    const setup::ProgressCallback progress = setup::make_cli_progress(&last);
    testing::internal::CaptureStdout();
    for (int percent : {0, 5, 12, 19, 20, 35, 100}) progress(percent, 100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "copying the image: 12%\ncopying the image: 20%\ncopying the image: 35%\ncopying the image: 100%\n");
    EXPECT_EQ(last, 100);

    // A size of 0 leaves done x 100 undivided.
    last = -1;
    setup::portuguese = true;
    testing::internal::CaptureStdout();
    progress(3, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "copiando a imagem: 300%\n");
    setup::portuguese = saved;
}

struct LayoutInstall : CliTest, testing::WithParamInterface<int> {};

TEST_P(LayoutInstall, AGoodImageInstallsEverything) {
    ImageSpec spec;
    spec.layout = GetParam();
    const QString path = image(spec);
    QDir().mkpath(root.path() + "/HOME/Desktop");
    const ToolRun r = run({"--install", path, "--no-font"});
    ASSERT_EQ(r.code, 0) << str(r.out) << str(r.err);
    EXPECT_EQ(r.lines(), QStringList({kEuropeOk, "copying the image: 100%", spec.layout == 0 ? kMatches : kDiffers,
                                      ready_line()}));
    EXPECT_EQ(file_bytes(disc("game.iso")), file_bytes(path));
    EXPECT_EQ(file_bytes(disc("SLES_908.17")), to_bytes(setup_fixtures::executable(true)));
    EXPECT_EQ(widescreen(), "1\n");
    EXPECT_TRUE(QFileInfo::exists(menu_entry()));
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/HOME/Desktop/Astreon - The Nocthar.desktop"));
    EXPECT_FALSE(QFileInfo::exists(install + "/fonts"));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LayoutInstall, testing::Values(0, 1, 2, 3));

TEST_F(CliTest, TheJapaneseReleaseWithOptionsOff) {
    ImageSpec spec;
    spec.with_european = false;
    spec.with_japanese = true;
    spec.padding_bytes = 20 << 20;
    // Options count on either side of --install.
    const QString path = image(spec);
    const ToolRun r = run({"--no-shortcut", "--install", path, "--4-3", "--no-font"});
    ASSERT_EQ(r.code, 0) << str(r.out);
    // A line per chunk here: each one enters a new ten-per-cent band.
    const qint64 size = QFileInfo(path).size();
    EXPECT_EQ(r.lines(), QStringList({"Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329): OK.",
                                      QString("copying the image: %1%").arg((8 << 20) * 100 / size),
                                      QString("copying the image: %1%").arg((16 << 20) * 100 / size),
                                      "copying the image: 100%", ready_line()}));
    EXPECT_TRUE(QFileInfo::exists(disc("SLPS_603.29")));
    EXPECT_EQ(widescreen(), "0\n");
    EXPECT_FALSE(QFileInfo::exists(menu_entry()));
}

TEST_F(CliTest, DownloadsTheFontFromTheServer) {
    FontServer server;
    server.reply(200, to_bytes(setup_fixtures::font_body(150000)));
    env.insert("KVORAN_SETUP_TEST_FONT_URL", server.url());
    const ToolRun r = run({"--install", image({}), "--no-shortcut"});
    ASSERT_EQ(r.code, 0) << str(r.out);
    EXPECT_EQ(r.lines().value(3), "Font ready.");
    EXPECT_EQ(file_bytes(install + "/fonts/MPLUSRounded1c-Bold.ttf").size(), 150000);
    EXPECT_TRUE(QFileInfo::exists(install + "/fonts/OFL.txt"));

    // A failed download is a note: the install still ends well.
    server.reply(404, "gone");
    QFile::remove(install + "/fonts/MPLUSRounded1c-Bold.ttf");
    const ToolRun again = run({"--install", image({}), "--no-shortcut"});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.lines().value(3).startsWith("The font could not be downloaded (")) << str(again.out);
    EXPECT_EQ(again.lines().value(4), ready_line());
}

TEST_F(CliTest, UsageErrors) {
    const ToolRun alone = run({"--install"});
    EXPECT_EQ(alone.code, 1);
    EXPECT_EQ(alone.out, "");
    EXPECT_TRUE(alone.err.endsWith(QString(kUsage).arg(tool))) << str(alone.err);

    // The word after --install is the path, whatever it looks like.
    const ToolRun option = run({"--install", "--no-font"});
    EXPECT_EQ(option.code, 2);
    EXPECT_EQ(option.lines(), QStringList{"The file can't be opened."});
}

TEST_F(CliTest, ForeignAndModifiedImagesAreRefused) {
    ImageSpec foreign;
    foreign.with_european = false;
    const ToolRun a = run({"--install", image(foreign)});
    EXPECT_EQ(a.code, 2);
    EXPECT_EQ(a.lines(), QStringList{"This disc is another game or another region: the European (SLES-90817) or the "
                                     "Japanese (SLPS-60329) release is needed."});
    ImageSpec modified;
    modified.modified_european = true;
    modified.layout = 2;
    const ToolRun b = run({"--install", image(modified)});
    EXPECT_EQ(b.code, 2);
    EXPECT_EQ(b.lines(), QStringList{"This disc's executable is another build (a modified or translated version, like "
                                     "the Brazilian fan translation): the port needs the original European or "
                                     "Japanese release."});
    EXPECT_FALSE(QFileInfo::exists(install));
}

TEST_F(CliTest, TheReleaseBuildWithoutDigestsRefusesEveryImage) {
    if (QString(SETUP_RELEASE_DIGEST_EU) != "unknown") GTEST_SKIP() << "this build carries real digests";
    use_tool(SETUP_TOOL_BIN);
    const ToolRun r = run({"--install", image({})});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.startsWith("This disc's executable is another build")) << str(r.out);
}

TEST_F(CliTest, AnUnwritableInstallFolderFails) {
    ASSERT_TRUE(put_file(root.path() + "/blocked", "a file where the folder should be"));
    env.insert("KVORAN_INSTALL_DIR", root.path() + "/blocked/install");
    const ToolRun r = run({"--install", image({}), "--no-font"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.lines(), QStringList({kEuropeOk, "Can't write into " + root.path() + "/blocked/install/disc."}));
}

// A limit on file size makes the copy fail (or the process die) after its first chunk.
void limit_file_size(bool kill) {
    const rlimit size = {12 << 20, 12 << 20}, core = {0, 0};
    setrlimit(RLIMIT_FSIZE, &size);
    setrlimit(RLIMIT_CORE, &core);
    signal(SIGXFSZ, kill ? SIG_DFL : SIG_IGN);
}

TEST_F(CliTest, AFailedCopyKeepsTheOldImage) {
    QDir().mkpath(install + "/disc");
    ASSERT_TRUE(put_file(disc("game.iso"), "the old image"));
    ImageSpec spec;
    spec.padding_bytes = 30 << 20;
    child_setup = [] { limit_file_size(false); };
    const QString path = image(spec);
    const ToolRun r = run({"--install", path, "--no-font"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.lines().value(0), kEuropeOk);
    EXPECT_EQ(r.lines().value(1), QString("copying the image: %1%").arg((8 << 20) * 100 / QFileInfo(path).size()));
    EXPECT_EQ(r.lines().last(), "Copying the image failed (disk full?).");
    EXPECT_EQ(file_bytes(disc("game.iso")), "the old image");
    EXPECT_FALSE(QFileInfo::exists(disc("game.iso.part")));
}

TEST_F(CliTest, AnInterruptedCopyLeavesNoImage) {
    ImageSpec spec;
    spec.padding_bytes = 30 << 20;
    child_setup = [] { limit_file_size(true); };
    const ToolRun r = run({"--install", image(spec), "--no-font"});
    EXPECT_TRUE(r.crashed);
    EXPECT_FALSE(QFileInfo::exists(disc("game.iso")));
    EXPECT_TRUE(QFileInfo::exists(disc("game.iso.part")));
    EXPECT_TRUE(QFileInfo::exists(disc("SLES_908.17")));
}

TEST_F(CliTest, TheInstallFolderDefaultsToTheToolsOwn) {
    env.remove("KVORAN_INSTALL_DIR");
    const ToolRun r = run({"--install", image({}), "--no-font", "--no-shortcut"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(QFileInfo::exists(tool_dir + "/disc/game.iso"));
    EXPECT_FALSE(QFileInfo::exists(install));
    EXPECT_EQ(r.lines().last(), ready_line());
}

TEST_F(CliTest, SpeaksThePortugueseOfAnyCountry) {
    for (const char* lang : {"pt_BR.UTF-8", "pt_PT.UTF-8"}) {
        SCOPED_TRACE(lang);
        env.insert("LANG", lang);
        const ToolRun r = run({"--install", image({}), "--no-font", "--no-shortcut"});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.lines(), QStringList({kEuropeOk, "copiando a imagem: 100%",
                                          "A imagem inteira confere com o dump de referência (Redump).",
                                          "Pronto: rode " + tool_dir + "/kvoran"}));
    }
    env.insert("LANG", "de_DE.UTF-8");
    EXPECT_EQ(run({"--install", root.path() + "/none.iso"}).lines(), QStringList{"The file can't be opened."});
}

TEST_F(CliTest, ScreenshotsOfTheWindowInBothLanguages) {
    const QString path = image({});
    ASSERT_TRUE(put_file(tool_dir + "/kvoran", "the game"));
    for (const char* lang : {"en", "pt"}) {
        SCOPED_TRACE(lang);
        env.insert("LANG", QString(lang) == "pt" ? "pt_BR.UTF-8" : "en_GB.UTF-8");
        const QString shot = root.path() + "/window-" + lang + ".png";
        const ToolRun r = run({"--screenshot", shot, "--iso", path});
        EXPECT_EQ(r.code, 0) << str(r.err);
        const QImage picture(shot);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width() / picture.devicePixelRatio(), 720);
        EXPECT_GT(picture.height(), 500);
        // Kept in the build folder for a look.
        const QString kept = QString(SETUP_SHOT_DIR "/window-") + lang + ".png";
        QFile::remove(kept);
        QFile::copy(shot, kept);
    }
    EXPECT_NE(file_bytes(root.path() + "/window-en.png"), file_bytes(root.path() + "/window-pt.png"));

    // --install wins over the window's options.
    const ToolRun cli = run({"--install", path, "--screenshot", root.path() + "/no.png", "--no-font"});
    EXPECT_EQ(cli.code, 0);
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/no.png"));
}

}  // namespace
