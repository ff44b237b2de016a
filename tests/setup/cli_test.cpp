// The setup tool as a program: command-line installs and window screenshots, run as a child
// process from a tool folder of the test's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <map>
#include <signal.h>
#include <sys/resource.h>

#include "setup/files.h"
#include "setup/image_check.h"
#include "setup/install.h"
#include "setup/program.h"
#include "setup/state.h"
#include "tests/fixtures/release_elf.h"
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
    QByteArray raw_out;  // as written, for names that are no UTF-8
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
    ToolRun run(const QStringList& args) { return run_program(tool, args); }
    ToolRun run_program(const QString& program, const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root.path());
        if (child_setup) process.setChildProcessModifier(child_setup);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        process.start(program, args);
        if (!process.waitForStarted()) return {};
        if (process.state() != QProcess::NotRunning) loop.exec();
        ToolRun r;
        r.crashed = process.exitStatus() == QProcess::CrashExit;
        r.code = process.exitCode();
        r.raw_out = process.readAllStandardOutput();
        r.out = QString::fromUtf8(r.raw_out);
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
    // How the last line says the game is started: the port beside the tool, in the install
    // folder, which is elsewhere in these tests.
    QString how_to_start() const { return tool_dir + "/kvoran with " + install + " as the working folder"; }
    QString ready_line() const { return "Ready: run " + how_to_start(); }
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

    // An option where the path belongs is a mistake, not a file name.
    for (const char* option : {"--no-font", "-x"}) {
        SCOPED_TRACE(option);
        const ToolRun r = run({"--install", option, "image.iso"});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, QString("--install takes the path of the disc image, not the option %1.\n").arg(option) +
                             QString(kUsage).arg(tool));
    }
    env.insert("LANG", "pt_BR.UTF-8");
    EXPECT_TRUE(run({"--install", "--4-3"}).err.startsWith(
        QString::fromUtf8("--install recebe o caminho da imagem do disco, não a opção --4-3.\n")));
}

// What the tool does not know ends it before anything is checked, written or downloaded.
TEST_F(CliTest, ArgumentsItDoesNotKnowAreRefused) {
    FontServer server;
    server.reply(200, to_bytes(setup_fixtures::font_body(150000)));
    env.insert("KVORAN_SETUP_TEST_FONT_URL", server.url());
    const QString path = image({});
    const QString help = " (" + tool + " --help lists the options)\n";
    struct Case {
        QStringList args;
        QString err;
    } cases[] = {
        {{"--install", path, "--no-shortcuts"}, "unknown option --no-shortcuts" + help},
        {{"--nofont", "--install", path}, "unknown option --nofont" + help},
        {{"--install", path, "--install", path}, "--install is given twice" + help},
        {{"--install", path, "other.iso"}, "unexpected argument other.iso" + help},
        {{"--install", path, "-"}, "unexpected argument -" + help},
        // The window's options; one that takes a path, given without it, would open the window
        // and wait, or show no image.
        {{"--screenshot", root.path() + "/shot.png", "--isos", path}, "unknown option --isos" + help},
        {{"-platform", "offscreen"}, "unknown option -platform" + help},
        {{"--screenshot"}, "--screenshot takes the path of the picture to save after it" + help},
        {{"--screenshot", root.path() + "/shot.png", "--iso"}, "--iso takes the path of a disc image after it" + help},
        {{"--install", path, "--screenshot"}, "--screenshot takes the path of the picture to save after it" + help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.args.join(' ')));
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(QFileInfo::exists(install));
    EXPECT_FALSE(QFileInfo::exists(menu_entry()));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/shot.png"));
    EXPECT_EQ(server.requests, 0);
    env.insert("LANG", "pt_BR.UTF-8");
    EXPECT_EQ(run({"--install", path, "--no-shortcuts"}).err,
              QString::fromUtf8("opção desconhecida --no-shortcuts (") + tool + " --help lista as opções)\n");
    EXPECT_EQ(run({"--install", path, "--install", path}).err,
              QString::fromUtf8("--install dado duas vezes (") + tool + " --help lista as opções)\n");
    EXPECT_EQ(run({"--install", path, "x"}).err,
              QString::fromUtf8("argumento inesperado x (") + tool + " --help lista as opções)\n");
    EXPECT_EQ(run({"--screenshot"}).err,
              "--screenshot recebe depois dele o caminho da imagem a salvar (" + tool + QString::fromUtf8(" --help lista as opções)\n"));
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
    // A boot line kvoran would not start, with a control character that must not reach the
    // terminal raw.
    ImageSpec outside;
    outside.system_cnf = "BOOT2 = cdrom0:\\..\\out\x1bside.elf;1\r\n";
    const ToolRun c = run({"--install", image(outside)});
    EXPECT_EQ(c.code, 2);
    EXPECT_EQ(c.lines(), QStringList{"This disc's SYSTEM.CNF starts \"..\\out\\x1Bside.elf\", which is no plain file "
                                     "name (it holds a folder separator, \"..\", a control character or a letter "
                                     "outside ASCII): kvoran would not start it."});
    EXPECT_FALSE(QFileInfo::exists(install));
}

// The release build with its default digests installs an image whose executable is laid out as
// the European release, says that it is not verified and does not judge the image; an executable
// laid out as neither release is refused.
TEST_F(CliTest, TheReleaseBuildWithoutDigestsGoesByTheLayout) {
    if (QString(SETUP_RELEASE_DIGEST_EU) != "unknown") GTEST_SKIP() << "this build carries real digests";
    use_tool(SETUP_TOOL_BIN);
    ImageSpec spec;
    fixtures::ReleaseElf elf;
    spec.european_bytes = fixtures::release_elf(elf);
    const QString path = image(spec);
    const ToolRun r = run({"--install", path, "--no-font"});
    EXPECT_EQ(r.code, 0) << str(r.out);
    EXPECT_EQ(r.lines(), QStringList({"Astreon: The Nocthar (Europe, SLES-90817): recognised by its layout, not "
                                      "verified (this build has no digest to compare it with).",
                                      "copying the image: 100%",
                                      "The image could not be compared with the known good dump (Redump): this "
                                      "build has no digest of it.",
                                      ready_line()}));
    EXPECT_EQ(file_bytes(disc("game.iso")), file_bytes(path));
    EXPECT_EQ(file_bytes(disc("SLES_908.17")), to_bytes(spec.european_bytes));

    elf.moved_call = 16;
    spec.european_bytes = fixtures::release_elf(elf);
    const ToolRun moved = run({"--install", image(spec, "moved.iso"), "--no-font"});
    EXPECT_EQ(moved.code, 2);
    EXPECT_EQ(moved.lines(), QStringList{"This disc's executable is another build (a modified or translated version, "
                                         "like the Brazilian fan translation): the port needs the original European "
                                         "or Japanese release."});
    const ToolRun neither = run({"--install", image({}, "neither.iso")});
    EXPECT_EQ(neither.code, 2);
    EXPECT_TRUE(neither.out.startsWith("This disc's executable is another build")) << str(neither.out);
}

// The tool a test starts takes the test's own runtime folder, private to its user, whatever the
// suite was given: its window makes no runtime folder of Qt's in the temporary folder.
TEST_F(CliTest, TheToolTakesTheTestsOwnRuntimeFolder) {
    const QString runtime = env.value("XDG_RUNTIME_DIR"), temporary = env.value("TMPDIR");
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_EQ(runtime, QFileInfo(temporary).path() + "/runtime");
    EXPECT_EQ(QFileInfo(runtime).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    const ToolRun shot = run({"--screenshot", root.path() + "/shot.png"});
    ASSERT_EQ(shot.code, 0) << str(shot.err);
    EXPECT_FALSE(shot.err.contains("XDG_RUNTIME_DIR")) << str(shot.err);
    EXPECT_EQ(QDir(temporary).entryList({"runtime-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// Without any display: --help prints the usage without touching the window system, and the
// command-line install needs none.
TEST_F(CliTest, HelpAndInstallWithoutADisplay) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const ToolRun r = run({help});
        EXPECT_EQ(r.code, 0) << str(r.err);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.startsWith("usage: " + tool + " [--install <image.iso> [--no-font] [--no-shortcut] [--4-3]]\n"))
            << str(r.out);
        for (const char* part : {"--install <image.iso>", "--no-font", "--no-shortcut", "--4-3",
                                 "--screenshot <picture> [--iso <image.iso>]", "-h, --help", "KVORAN_INSTALL_DIR",
                                 "0 installed, 1 a mistake in the arguments, 2 the image is refused, 3 a file could "
                                 "not be written"})
            EXPECT_TRUE(r.out.contains(part)) << part;
    }
    // --help wins over the rest, --install too.
    EXPECT_EQ(run({"--install", image({}), "--help"}).code, 0);
    EXPECT_FALSE(QFileInfo::exists(install));
    env.insert("LANG", "pt_BR.UTF-8");
    EXPECT_TRUE(run({"--help"}).out.startsWith("uso: " + tool + " [--install <imagem.iso>"));

    env.insert("LANG", "C.UTF-8");
    const ToolRun r = run({"--install", image({})});
    EXPECT_EQ(r.code, 0) << str(r.out) << str(r.err);
    EXPECT_EQ(r.lines().value(0), kEuropeOk);
    EXPECT_EQ(r.lines().last(), ready_line());
    EXPECT_EQ(file_bytes(disc("game.iso")), file_bytes(root.path() + "/image.iso"));
}

// A link leading nowhere where the install folder goes is named as what it is.
TEST_F(CliTest, ADanglingLinkAsTheInstallFolder) {
    ASSERT_EQ(symlink(QFile::encodeName(root.path() + "/nowhere").constData(), QFile::encodeName(install).constData()),
              0);
    const ToolRun r = run({"--install", image({}), "--no-font"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.lines(), QStringList({kEuropeOk, "Can't write " + disc("SLES_908.17") + ": " + install +
                                                     " is a link to " + root.path() + "/nowhere, which does not exist."}));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/nowhere"));
}

// The install folder's sync after the image's rename fails: the install is not reported ready.
TEST_F(CliTest, AFolderThatCannotBeSyncedFailsTheInstall) {
    env.insert("KVORAN_SETUP_TEST_FAULT", "sync-folder:game.iso:EIO");
    const ToolRun r = run({"--install", image({}), "--no-font", "--no-shortcut"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.lines().last(), "Can't write " + disc("game.iso") + ": an input/output error: the disk may be damaged.");
    EXPECT_FALSE(r.out.contains("Ready"));
}

TEST_F(CliTest, AnUnwritableInstallFolderFails) {
    ASSERT_TRUE(put_file(root.path() + "/blocked", "a file where the folder should be"));
    env.insert("KVORAN_INSTALL_DIR", root.path() + "/blocked/install");
    const ToolRun r = run({"--install", image({}), "--no-font"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.lines(), QStringList({kEuropeOk, "Can't write " + root.path() +
                                                     "/blocked/install/disc/SLES_908.17: a file stands where one of "
                                                     "its folders should be."}));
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
    EXPECT_EQ(r.lines().last(),
              "Can't write " + disc("game.iso") + ": the file is too large for this disk's file system.");
    EXPECT_EQ(file_bytes(disc("game.iso")), "the old image");
    EXPECT_FALSE(QFileInfo::exists(disc("game.iso.part")));
}

TEST_F(CliTest, TheNextRunRemovesWhatAnInterruptedCopyLeft) {
    ImageSpec spec;
    spec.padding_bytes = 30 << 20;
    child_setup = [] { limit_file_size(true); };
    const QString path = image(spec);
    const ToolRun r = run({"--install", path, "--no-font"});
    EXPECT_TRUE(r.crashed);
    // Neither file is in place: the executable waits under its temporary name for the image.
    EXPECT_FALSE(QFileInfo::exists(disc("game.iso")));
    EXPECT_TRUE(QFileInfo::exists(disc("game.iso.part")));
    EXPECT_FALSE(QFileInfo::exists(disc("SLES_908.17")));
    EXPECT_TRUE(QFileInfo::exists(disc("SLES_908.17.part")));

    child_setup = nullptr;
    const ToolRun next = run({"--install", path, "--no-font", "--no-shortcut"});
    EXPECT_EQ(next.code, 0);
    EXPECT_EQ(next.lines().mid(1, 2),
              QStringList({"Removed " + disc("SLES_908.17.part") + ", left unfinished by an interrupted install.",
                           "Removed " + disc("game.iso.part") + ", left unfinished by an interrupted install."}));
    EXPECT_FALSE(QFileInfo::exists(disc("SLES_908.17.part")));
    EXPECT_EQ(file_bytes(disc("game.iso")), file_bytes(path));
    EXPECT_FALSE(QFileInfo::exists(disc("game.iso.part")));
}

TEST_F(CliTest, TheInstallFolderDefaultsToTheToolsOwn) {
    env.remove("KVORAN_INSTALL_DIR");
    const ToolRun r = run({"--install", image({}), "--no-font", "--no-shortcut"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(QFileInfo::exists(tool_dir + "/disc/game.iso"));
    EXPECT_FALSE(QFileInfo::exists(install));
    // The port finds the install beside itself, from whatever folder it is started in.
    EXPECT_EQ(r.lines().last(), "Ready: run " + tool_dir + "/kvoran");
}

// With the install folder elsewhere, the shortcut starts the port beside the tool in the install
// folder, where the port finds the image, as a desktop's launcher reads the entry; the last line
// says so. A folder named relative to the working folder is taken from there.
TEST_F(CliTest, TheShortcutStartsTheGameInTheInstallFolder) {
    const QString launcher = QStandardPaths::findExecutable("gio");
    const QString record = root.path() + "/started";
    // Names the entry's quoting must carry: what a shell or the launcher would take for its own.
    // (A doubled % in Exec is a plain % by the entry's rules, but GLib looks for the program
    // under the doubled name and ignores the entry.)
    const QString odd = " \"q\" $HOME `x` \\";
    struct Case {
        QString tool, given, install;
    } cases[] = {
        {root.path() + "/tool" + odd, root.path() + "/games" + odd + " 100%", root.path() + "/games" + odd + " 100%"},
        {root.path() + "/tool", "games", root.path() + "/games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.given));
        tool_dir = c.tool;
        tool = tool_dir + "/Brinvale-setup";
        install = c.install;
        use_tool(SETUP_TEST_TOOL_BIN);
        env.insert("KVORAN_INSTALL_DIR", c.given);
        QFile::remove(menu_entry());
        ASSERT_TRUE(put_game_stand_in(tool_dir + "/kvoran", record));
        const ToolRun r = run({"--install", image({}), "--no-font"});
        ASSERT_EQ(r.code, 0) << str(r.out);
        EXPECT_EQ(r.lines().last(), ready_line());
        EXPECT_EQ(file_bytes(disc("game.iso")), to_bytes(setup_fixtures::build_image()));
        if (launcher.isEmpty()) continue;
        QFile::remove(record);
        run_program(launcher, {"launch", menu_entry()});
        EXPECT_TRUE(wait_for([&] { return file_bytes(record) == started_in(install); }, 30000))
            << file_bytes(record).toStdString();
    }
    if (launcher.isEmpty()) GTEST_SKIP() << "no gio here to launch the shortcut with";
}

// Installs into two folders, one after the other: the second's shortcuts start the game in the
// second folder, in both places. A shortcut of the user's of that name is left as it is and
// named, in either language, and the install stands.
TEST_F(CliTest, ASecondInstallsShortcutsStartTheGameInItsFolder) {
    const QString desktop = root.path() + "/HOME/Desktop/Astreon - The Nocthar.desktop";
    QDir().mkpath(root.path() + "/HOME/Desktop");
    const QString path = image({});
    const auto install_into = [&](const char* folder) {
        install = root.path() + "/" + folder;
        env.insert("KVORAN_INSTALL_DIR", install);
        return run({"--install", path, "--no-font"});
    };
    for (const char* folder : {"inst1", "inst2"}) {
        const ToolRun r = install_into(folder);
        ASSERT_EQ(r.code, 0) << str(r.out);
        EXPECT_EQ(r.lines().last(), ready_line());
    }
    for (const QString& entry : {desktop, menu_entry()})
        EXPECT_TRUE(QString::fromUtf8(file_bytes(entry)).contains("\nPath=" + root.path() + "/inst2\n"))
            << str(entry) << "\n" << file_bytes(entry).toStdString();

    const QByteArray mine = "[Desktop Entry]\nType=Application\nName=Astreon\nExec=\"/usr/games/other\"\n";
    ASSERT_TRUE(put_file(desktop, mine));
    const ToolRun r = install_into("inst3");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.lines(), QStringList({kEuropeOk, "copying the image: 100%", kMatches,
                                      "The shortcut " + desktop +
                                          " is not one this tool made and stays as it is: it may not start the game "
                                          "just installed.",
                                      ready_line()}));
    EXPECT_EQ(file_bytes(desktop), mine);
    EXPECT_TRUE(QString::fromUtf8(file_bytes(menu_entry())).contains("\nPath=" + install + "\n"));

    env.insert("LANG", "pt_BR.UTF-8");
    EXPECT_TRUE(install_into("inst4").lines().contains(
        QString::fromUtf8("O atalho ") + desktop +
        QString::fromUtf8(" não foi criado por esta ferramenta e fica como está: ele pode não abrir o jogo "
                          "recém-instalado.")));
    EXPECT_EQ(file_bytes(desktop), mine);
}

TEST_F(CliTest, SpeaksThePortugueseOfAnyCountry) {
    for (const char* lang : {"pt_BR.UTF-8", "pt_PT.UTF-8"}) {
        SCOPED_TRACE(lang);
        env.insert("LANG", lang);
        const ToolRun r = run({"--install", image({}), "--no-font", "--no-shortcut"});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.lines(), QStringList({kEuropeOk, "copiando a imagem: 100%",
                                          "A imagem inteira confere com o dump de referência (Redump).",
                                          "Pronto: rode " + tool_dir + "/kvoran com " + install +
                                              " como pasta de trabalho"}));
    }
    env.insert("LANG", "de_DE.UTF-8");
    EXPECT_EQ(run({"--install", root.path() + "/none.iso"}).lines(),
              QStringList{"The file can't be opened. There is no file of that name."});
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

// The window's check-mark picture lives in a temporary folder of its own, which goes with the
// window however it ends: closed, or ended by a signal; one a kill left goes when the next window
// starts.
TEST_F(CliTest, TheCheckMarkFolderGoesWithTheWindow) {
    const QString temporary = root.path() + "/temporary";
    QDir().mkpath(temporary);
    env.insert("TMPDIR", temporary);
    const QString runtime = root.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    const auto left = [&] { return QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); };

    ASSERT_EQ(run({"--screenshot", root.path() + "/shot.png"}).code, 0);
    EXPECT_EQ(left(), QStringList());

    // Another window's, which still runs (this test's own process stands for it).
    const QString running = temporary + "/Brinvale-setup-" + QString::number(getpid()) + "-abcdef";
    ASSERT_TRUE(QDir().mkpath(running));
    ASSERT_TRUE(put_file(running + "/check.png", "a picture"));
    const QStringList others{running.mid(temporary.size() + 1)};
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(signal_number);
        QProcess window;
        window.setProcessEnvironment(env);
        window.setWorkingDirectory(root.path());
        window.start(tool, {});
        ASSERT_TRUE(window.waitForStarted());
        // The picture is drawn before the window shows.
        QDeadlineTimer deadline(60000);
        bool drawn = false;
        while (!drawn && !deadline.hasExpired() && window.state() == QProcess::Running) {
            for (const QString& folder : left())
                drawn = drawn || (!others.contains(folder) && QFileInfo::exists(temporary + "/" + folder + "/check.png"));
            if (!drawn) QThread::msleep(20);
        }
        ASSERT_TRUE(drawn) << str(left().join(' '));
        ::kill((pid_t)window.processId(), signal_number);
        ASSERT_TRUE(window.waitForFinished(60000));
        EXPECT_EQ(window.exitStatus(), QProcess::CrashExit);
        if (signal_number == SIGKILL) {
            EXPECT_EQ(left().size(), 2);
            ASSERT_EQ(run({"--screenshot", root.path() + "/shot.png"}).code, 0);
        }
        EXPECT_EQ(left(), others);
    }
}

// A picture that cannot be saved ends the run with the reason and exit status 1; no folder is
// made for it.
TEST_F(CliTest, AScreenshotThatCannotBeSavedSaysWhy) {
    const QString path = image({});
    ASSERT_TRUE(put_file(root.path() + "/plain", "x"));
    struct Case {
        QString shot;
        QString err;
    } cases[] = {
        {root.path() + "/missing/shot.png", "Can't write " + root.path() + "/missing/shot.png: its folder is missing.\n"},
        {root.path() + "/plain/shot.png",
         "Can't write " + root.path() + "/plain/shot.png: a file stands where one of its folders should be.\n"},
        {root.path() + "/shot.unknown", "Can't write " + root.path() +
                                            "/shot.unknown: its name ends in no picture format this tool writes "
                                            "(such as .png).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.shot));
        const ToolRun r = run({"--screenshot", c.shot, "--iso", path});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.endsWith(c.err)) << str(r.err);  // after whatever Qt says of its own
        EXPECT_FALSE(QFileInfo::exists(c.shot));
    }
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/missing"));
    env.insert("LANG", "pt_BR.UTF-8");
    EXPECT_TRUE(run({"--screenshot", root.path() + "/missing/shot.png"})
                    .err.endsWith(QString::fromUtf8("Não foi possível gravar ") + root.path() +
                                  QString::fromUtf8("/missing/shot.png: a pasta dele não existe.\n")));
    // A relative name lands in the working folder.
    env.insert("LANG", "C.UTF-8");
    EXPECT_EQ(run({"--screenshot", "relative.png"}).code, 0);
    EXPECT_FALSE(QImage(root.path() + "/relative.png").isNull());
}

// Every file in and under a folder, with its bytes: an install as a reader sees it. The lock an
// install holds (which one killed leaves, empty) is no part of it.
std::map<QString, QByteArray> files_under(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() == setup::lock_file_name) continue;
        files[path.mid(folder.size())] = file_bytes(path);
    }
    return files;
}

// An install of the Japanese release in place, and the European image that replaces it.
struct ReplacingTest : CliTest {
    QString new_image;
    std::map<QString, QByteArray> old_install;
    QByteArray japanese_image;

    void SetUp() override {
        ImageSpec japanese;
        japanese.with_european = false;
        japanese.with_japanese = true;
        ASSERT_EQ(run({"--install", image(japanese, "japanese.iso"), "--no-font", "--no-shortcut", "--4-3"}).code, 0);
        japanese_image = file_bytes(root.path() + "/japanese.iso");
        ASSERT_EQ(file_bytes(disc("game.iso")), japanese_image);
        old_install = files_under(install);
        ImageSpec spec;
        spec.padding_bytes = 10 << 20;  // two chunks
        new_image = image(spec);
    }
    bool old_install_intact() const { return files_under(install) == old_install; }
    bool new_install_complete() const {
        return file_bytes(disc("game.iso")) == file_bytes(new_image) &&
               file_bytes(disc("SLES_908.17")) == to_bytes(setup_fixtures::executable(true));
    }
    QStringList leftovers() const {
        QStringList found;
        for (const QString& folder : {install, root.path() + "/HOME", root.path() + "/XDG_DATA_HOME"}) {
            QDirIterator it(folder, {"*.part"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) found << it.next();
        }
        found.sort();
        return found;
    }
    // The install as it was, once what an interrupted run left is set aside.
    bool old_install_intact_beside_leftovers() const {
        auto now = files_under(install);
        for (const QString& part : leftovers()) now.erase(part.mid(install.size()));
        return now == old_install;
    }
};

// The case: a copy that fails (the file grows past what the system allows) or is
// killed by it keeps the old install byte for byte, with nothing of the new one in place.
TEST_F(ReplacingTest, ACopyThatFailsOrIsKilledKeepsTheOldInstallWhole) {
    ImageSpec spec;
    spec.padding_bytes = 30 << 20;
    const QString large = image(spec, "large.iso");
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed" : "failed");
        child_setup = [kill] { limit_file_size(kill); };
        const ToolRun r = run({"--install", large, "--no-font", "--no-shortcut"});
        if (kill) {
            EXPECT_TRUE(r.crashed);
            EXPECT_EQ(leftovers(), QStringList({disc("SLES_908.17.part"), disc("game.iso.part")}));
        } else {
            EXPECT_EQ(r.code, 3);
            EXPECT_EQ(r.lines().last(),
                      "Can't write " + disc("game.iso") + ": the file is too large for this disk's file system.");
            EXPECT_EQ(leftovers(), QStringList());
        }
        EXPECT_TRUE(old_install_intact_beside_leftovers());
        EXPECT_FALSE(QFileInfo::exists(disc("SLES_908.17")));
    }
    child_setup = nullptr;
    const ToolRun next = run({"--install", large, "--no-font", "--no-shortcut"});
    EXPECT_EQ(next.code, 0) << str(next.out);
    EXPECT_TRUE(next.lines().contains("Removed " + disc("SLES_908.17.part") + ", left unfinished by an interrupted install."));
    EXPECT_TRUE(next.lines().contains("Removed " + disc("game.iso.part") + ", left unfinished by an interrupted install."));
    EXPECT_EQ(file_bytes(disc("game.iso")), file_bytes(large));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ReplacingTest, AFullDiskDuringEachFileKeepsItsOldVersion) {
    FontServer server;
    server.reply(200, to_bytes(setup_fixtures::font_body(150000)));
    env.insert("KVORAN_SETUP_TEST_FONT_URL", server.url());
    QDir().mkpath(root.path() + "/HOME/Desktop");
    const QString fonts = install + "/fonts", data = root.path() + "/XDG_DATA_HOME";
    const QString desktop = root.path() + "/HOME/Desktop/Astreon - The Nocthar.desktop";
    // A European executable in place too, the one a faulty save would empty.
    ASSERT_TRUE(put_file(disc("SLES_908.17"), to_bytes(setup_fixtures::executable(true))));
    old_install = files_under(install);
    struct Case {
        const char* fault;
        QString file;
        bool install_stands;  // the image was installed before the failure
        const char* reason = "the disk is full";
    } cases[] = {
        {"write:SLES_908.17:ENOSPC", disc("SLES_908.17"), false},
        // The flush of a buffered write: a failure there is a failure, not "Ready".
        {"sync:SLES_908.17:EIO", disc("SLES_908.17"), false, "an input/output error: the disk may be damaged"},
        {"write@8388608:game.iso:ENOSPC", disc("game.iso"), false},
        {"write:OFL.txt:ENOSPC", fonts + "/OFL.txt", true},
        {"write:MPLUSRounded1c-Bold.ttf:ENOSPC", fonts + "/MPLUSRounded1c-Bold.ttf", true},
        {"write:widescreen:ENOSPC", data + "/kvoran/widescreen", true},
        {"write:Astreon - The Nocthar.desktop:ENOSPC", desktop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The old install, with an empty font (downloaded again) and a licence text beside it.
        ASSERT_TRUE(QDir().mkpath(fonts));
        ASSERT_TRUE(put_file(fonts + "/MPLUSRounded1c-Bold.ttf", ""));
        ASSERT_TRUE(put_file(fonts + "/OFL.txt", "the old licence"));
        QFile::remove(desktop);
        QFile::remove(menu_entry());
        ASSERT_EQ(files_under(install).size(), old_install.size() + 2);
        const QByteArray old_file = file_bytes(c.file);
        env.insert("KVORAN_SETUP_TEST_FAULT", c.fault);
        const ToolRun r = run({"--install", new_image});
        EXPECT_EQ(r.code, 3) << str(r.out);
        EXPECT_TRUE(r.lines().contains("Can't write " + c.file + ": " + c.reason + ".")) << str(r.out);
        EXPECT_EQ(file_bytes(c.file), old_file);
        EXPECT_EQ(leftovers(), QStringList());
        if (c.install_stands) {
            EXPECT_TRUE(new_install_complete());
            EXPECT_EQ(r.lines().last(), "Installed, but what is named above is missing: run " + how_to_start());
            // Back to the old install for the next case.
            ASSERT_TRUE(put_file(disc("game.iso"), japanese_image));
        } else {
            EXPECT_FALSE(r.out.contains("Ready"));
            auto now = files_under(install);
            EXPECT_EQ(now["/fonts/OFL.txt"], "the old licence");
            now.erase("/fonts/MPLUSRounded1c-Bold.ttf");
            now.erase("/fonts/OFL.txt");
            EXPECT_TRUE(now == old_install);
        }
    }
    env.remove("KVORAN_SETUP_TEST_FAULT");
    env.insert("LANG", "pt_BR.UTF-8");
    env.insert("KVORAN_SETUP_TEST_FAULT", "write:SLES_908.17:ENOSPC");
    EXPECT_EQ(run({"--install", new_image, "--no-font"}).lines().last(),
              QString::fromUtf8("Não foi possível gravar ") + disc("SLES_908.17") +
                  QString::fromUtf8(": o disco está cheio."));
}

TEST_F(ReplacingTest, AKillAtEveryStepLeavesTheOldOrTheNewInstall) {
    const char* steps[] = {"open", "write", "sync", "rename", "renamed"};
    for (const char* file : {"SLES_908.17", "game.iso"}) {
        for (const char* step : steps) {
            for (bool mid_copy : {false, true}) {
                if (mid_copy && (QString(step) != "write" || QString(file) != "game.iso")) continue;
                const QString stop = QString("%1%2:%3:KILL").arg(step, mid_copy ? "@8388608" : "", file);
                SCOPED_TRACE(str(stop));
                env.insert("KVORAN_SETUP_TEST_STOP", stop);
                const ToolRun killed = run({"--install", new_image, "--no-font", "--no-shortcut"});
                EXPECT_TRUE(killed.crashed);
                // Only once the new image has its name is the new install the one in place.
                const bool replaced = QString(file) == "game.iso" && QString(step) == "renamed";
                EXPECT_EQ(new_install_complete(), replaced);
                // Between the two renames, the one moment no write is going on, the new
                // executable stands beside the old image, which still starts its own.
                const bool between = (QString(file) == "SLES_908.17" && QString(step) == "renamed") ||
                                     (QString(file) == "game.iso" && QString(step) == "rename");
                EXPECT_EQ(QFileInfo::exists(disc("SLES_908.17")), replaced || between);
                if (!replaced) {
                    auto now = files_under(install);
                    for (const QString& part : leftovers()) now.erase(part.mid(install.size()));
                    if (between) now.erase("/disc/SLES_908.17");
                    EXPECT_TRUE(now == old_install);
                }

                // The next run cleans up and installs.
                env.remove("KVORAN_SETUP_TEST_STOP");
                const QStringList left = leftovers();
                const ToolRun next = run({"--install", new_image, "--no-font", "--no-shortcut"});
                EXPECT_EQ(next.code, 0) << str(next.out);
                for (const QString& part : left)
                    EXPECT_TRUE(
                        next.lines().contains("Removed " + part + ", left unfinished by an interrupted install."));
                EXPECT_TRUE(new_install_complete());
                EXPECT_EQ(leftovers(), QStringList());

                // The old install again for the next step.
                ASSERT_TRUE(put_file(disc("game.iso"), japanese_image));
                ASSERT_TRUE(QFile::remove(disc("SLES_908.17")));
                ASSERT_TRUE(old_install_intact());
            }
        }
    }
}

// An interrupt during the copy removes the temporary files and the locks the install held: the
// folders are free for the next install.
TEST_F(ReplacingTest, AnInterruptDuringTheCopyRemovesTheTemporaryFile) {
    for (const char* signal_name : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(signal_name);
        env.insert("KVORAN_SETUP_TEST_STOP", QString("write@8388608:game.iso:%1").arg(signal_name));
        const ToolRun r = run({"--install", new_image, "--no-font", "--no-shortcut"});
        EXPECT_TRUE(r.crashed);
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_EQ(file_bytes(disc("game.iso")), japanese_image);
        for (const QString& folder : {install, root.path() + "/XDG_DATA_HOME/kvoran"})
            EXPECT_FALSE(QFileInfo::exists(folder + "/" + setup::lock_file_name)) << str(folder);
    }
}

TEST_F(ReplacingTest, TheUnfinishedCopyIsNoSource) {
    // What a kill just before the rename leaves: a whole image under the temporary name.
    ASSERT_TRUE(QFile::copy(new_image, disc("game.iso.part")));
    const ToolRun r = run({"--install", disc("game.iso.part"), "--no-font"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.lines(), QStringList({kEuropeOk, disc("game.iso.part") +
                                                     " is the unfinished copy an interrupted install left behind, "
                                                     "not your disc image: choose the image itself."}));
    EXPECT_EQ(file_bytes(disc("game.iso.part")), file_bytes(new_image));
    EXPECT_EQ(file_bytes(disc("game.iso")), japanese_image);

    // What a kill during the copy leaves is refused as the short image it is.
    ASSERT_TRUE(QFile::resize(disc("game.iso.part"), 20 * 2048));
    const ToolRun cut = run({"--install", disc("game.iso.part"), "--no-font"});
    EXPECT_EQ(cut.code, 2);
    EXPECT_TRUE(cut.out.startsWith("This image is incomplete")) << str(cut.out);
    EXPECT_EQ(file_bytes(disc("game.iso")), japanese_image);
}

// Runs a shell script as root in a mount namespace of its own, where it can mount file systems
// that vanish with it; false where this machine does not allow that.
bool namespaces_usable() {
    static const bool usable =
        QProcess::execute("unshare", {"-m", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs /mnt"}) == 0;
    return usable;
}

TEST_F(ReplacingTest, AFullFileSystemKeepsTheOldInstall) {
    if (!namespaces_usable()) GTEST_SKIP() << "no mount namespace here; the injected faults stand for it";
    ASSERT_TRUE(put_file(disc("SLES_908.17"), to_bytes(setup_fixtures::executable(true))));
    old_install = files_under(install);
    // The install folder on a small file system filled to the last byte, then with a little
    // room made again.
    const QString staged = root.path() + "/staged";
    env.insert("TOOL", tool);
    env.insert("STAGED", staged);
    env.insert("INSTALL", install);
    const char script[] =
        "set -e; mount -t tmpfs -o size=1m tmpfs \"$INSTALL\"; cp -a \"$STAGED/.\" \"$INSTALL/\";"
        "dd if=/dev/zero of=\"$INSTALL/filler\" bs=4096 2>/dev/null || true; truncate -s -$FREE \"$INSTALL/filler\";"
        "set +e; \"$TOOL\" \"$@\"; code=$?; rm \"$INSTALL/filler\";"
        "rm -rf \"$STAGED\"; mkdir \"$STAGED\"; cp -a \"$INSTALL/.\" \"$STAGED/\"; exit $code";
    for (int free_bytes : {0, 65536}) {
        SCOPED_TRACE(free_bytes);
        ASSERT_TRUE(QDir().rename(install, staged));
        ASSERT_TRUE(QDir().mkpath(install));
        env.insert("FREE", QString::number(free_bytes));
        const ToolRun r =
            run_program("unshare", {"-m", "sh", "-c", script, "sh", "--install", new_image, "--no-font"});
        ASSERT_TRUE(QDir().rmdir(install));
        ASSERT_TRUE(QDir().rename(staged, install));
        EXPECT_EQ(r.code, 3) << str(r.out) << str(r.err);
        EXPECT_EQ(r.lines().value(0), kEuropeOk);
        if (free_bytes == 0) {
            // No free byte is no figure to go by: the copy to the temporary names finds the disk
            // full.
            EXPECT_TRUE(r.lines().value(1).startsWith("Can't write " + install + "/disc/")) << str(r.out);
            EXPECT_TRUE(r.lines().value(1).endsWith(": the disk is full.")) << str(r.out);
        } else {
            EXPECT_EQ(r.lines().value(1), "Not enough free space in " + install + "/disc (" +
                                              setup::size_text(QFileInfo(new_image).size()) + " needed).");
        }
        EXPECT_EQ(r.lines().size(), 2);
        EXPECT_TRUE(old_install_intact());
        EXPECT_EQ(file_bytes(disc("SLES_908.17")), to_bytes(setup_fixtures::executable(true)));
    }
}

TEST_F(CliTest, AReadOnlyHomeIsReported) {
    QDir().mkpath(root.path() + "/HOME/Desktop");
    const QString data = root.path() + "/XDG_DATA_HOME";
    const QStringList missing = {
        "Can't write " + data + "/kvoran/widescreen: the disk is read-only.",
        "Can't write " + root.path() + "/HOME/Desktop/Astreon - The Nocthar.desktop: the disk is read-only.",
        "Can't write " + data + "/applications/Astreon - The Nocthar.desktop: the disk is read-only.",
    };
    const QString path = image({});
    ToolRun r;
    if (namespaces_usable()) {
        env.insert("TOOL", tool);
        env.insert("H", root.path() + "/HOME");
        env.insert("D", data);
        const char script[] =
            "set -e; for f in \"$H\" \"$D\"; do mount --bind \"$f\" \"$f\"; mount -o remount,bind,ro \"$f\"; done;"
            "exec \"$TOOL\" \"$@\"";
        r = run_program("unshare", {"-m", "sh", "-c", script, "sh", "--install", path, "--no-font"});
    } else {
        env.insert("KVORAN_SETUP_TEST_FAULT", "open:widescreen:EROFS;open:Astreon - The Nocthar.desktop:EROFS");
        r = run({"--install", path, "--no-font"});
    }
    EXPECT_EQ(r.code, 3) << str(r.err);
    EXPECT_EQ(r.lines().mid(3),
              missing + QStringList{"Installed, but what is named above is missing: run " + how_to_start()});
    // The install itself stands.
    EXPECT_EQ(file_bytes(disc("game.iso")), file_bytes(path));

    env.insert("LANG", "pt_BR.UTF-8");
    env.insert("KVORAN_SETUP_TEST_FAULT", "open:widescreen:EROFS");
    const ToolRun pt = run({"--install", path, "--no-font", "--no-shortcut"});
    EXPECT_EQ(pt.lines().mid(3), QStringList({QString::fromUtf8("Não foi possível gravar ") + data +
                                                  QString::fromUtf8("/kvoran/widescreen: o disco é somente leitura."),
                                              QString::fromUtf8("Instalado, mas falta o que foi dito acima: rode ") +
                                                  tool_dir + "/kvoran com " + install + " como pasta de trabalho"}));
}

TEST_F(CliTest, AShortImageIsRefusedInEveryLayout) {
    for (int layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE(layout);
        ImageSpec spec;
        spec.layout = layout;
        const std::vector<uint8_t> whole = setup_fixtures::build_image(spec);
        const size_t sector = setup::sector_layouts[layout].sector_size, sectors = whole.size() / sector;
        const QString path = root.path() + "/short.iso";
        ASSERT_TRUE(setup_fixtures::write_file(str(path), std::vector<uint8_t>(whole.begin(), whole.end() - sector)));
        const ToolRun r = run({"--install", path});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.lines(), QStringList{QString("This image is incomplete: the file ends after %1 of the %2 sectors its "
                                                 "disc needs (the copy or the download was cut short). Make the image "
                                                 "again.")
                                             .arg(sectors - 1)
                                             .arg(sectors)});
        EXPECT_FALSE(QFileInfo::exists(install));
    }
}

TEST_F(CliTest, APipeIsRefusedAtOnce) {
    FifoWithWriter fifo(root.path() + "/pipe.iso");
    const ToolRun r = run({"--install", root.path() + "/pipe.iso"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.lines(), QStringList{"This is not a file but a folder, a device or a pipe: choose the disc image file "
                                     "itself."});
    EXPECT_FALSE(QFileInfo::exists(install));
}

// Whether a child process stands stopped (the test build's STOP rule holds it there).
bool stopped(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype name_end = line.lastIndexOf(')');
    return name_end > 0 && line.mid(name_end + 2, 1) == "T";
}

// The case, as two processes: a first install held in the middle of its copy while a
// second runs on the same folder. The second is refused and touches nothing of the first's,
// which then completes.
TEST_F(CliTest, ASecondInstallOfABusyFolderIsRefused) {
    ImageSpec spec;
    spec.padding_bytes = 10 << 20;  // two chunks: held after the first
    const QString path = image(spec);
    QProcessEnvironment held = env;
    held.insert("KVORAN_SETUP_TEST_STOP", "write@8388608:game.iso:STOP");
    QProcess first;
    first.setProcessEnvironment(held);
    first.setWorkingDirectory(root.path());
    first.start(tool, {"--install", path, "--no-font", "--no-shortcut"});
    ASSERT_TRUE(first.waitForStarted());
    QDeadlineTimer deadline(60000);
    while (!stopped(first.processId()) && !deadline.hasExpired() && first.state() == QProcess::Running)
        QThread::msleep(10);
    ASSERT_TRUE(stopped(first.processId())) << str(QString::fromUtf8(first.readAllStandardOutput()));
    const auto during = files_under(install);
    ASSERT_EQ(during.count("/disc/game.iso.part"), 1u);
    ASSERT_EQ(during.count("/disc/SLES_908.17.part"), 1u);

    const QString busy = " right now: wait for it to end, then install again.";
    const ToolRun second = run({"--install", path, "--no-font", "--no-shortcut"});
    EXPECT_EQ(second.code, 3);
    EXPECT_EQ(second.lines(), QStringList({kEuropeOk, "Another install is using " + install + busy}));
    EXPECT_TRUE(files_under(install) == during);
    // Into another folder: the data folder, which holds the widescreen setting both write, is
    // the one in use.
    env.insert("KVORAN_INSTALL_DIR", root.path() + "/other");
    const ToolRun other = run({"--install", path, "--no-font", "--no-shortcut"});
    EXPECT_EQ(other.code, 3);
    EXPECT_EQ(other.lines().value(1), "Another install is using " + root.path() + "/XDG_DATA_HOME/kvoran" + busy);
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/other/disc"));
    env.insert("KVORAN_INSTALL_DIR", install);
    env.insert("LANG", "pt_BR.UTF-8");
    EXPECT_EQ(run({"--install", path, "--no-font", "--no-shortcut"}).lines().value(1),
              QString::fromUtf8("Outra instalação está usando ") + install +
                  QString::fromUtf8(" agora: espere que ela termine e instale de novo."));
    EXPECT_TRUE(files_under(install) == during);

    ::kill((pid_t)first.processId(), SIGCONT);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(first.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).last(), ready_line());
    EXPECT_EQ(file_bytes(disc("game.iso")), file_bytes(path));
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    EXPECT_EQ(QDir(install).entryList(everything), QStringList{"disc"});
    EXPECT_EQ(QDir(install + "/disc").entryList(everything), QStringList({"game.iso", "SLES_908.17"}));
    EXPECT_EQ(QDir(root.path() + "/XDG_DATA_HOME/kvoran").entryList(everything), QStringList{"widescreen"});
    // Free again.
    EXPECT_EQ(run({"--install", path, "--no-font", "--no-shortcut"}).code, 0);
}

// Folder names as the system gives them: a tool folder and a KVORAN_INSTALL_DIR that are no
// UTF-8 are used byte for byte, and the line that names the game prints those bytes.
TEST_F(CliTest, FolderNamesAreTakenAsTheSystemSpellsThem) {
    const QString path = image({});
    const std::string base = QFile::encodeName(root.path()).toStdString();
    const std::string latin1_tool = base + "/t\xe9ol", latin1_install = base + "/inst\xe2ll";
    ASSERT_TRUE(std::filesystem::create_directory(latin1_tool));
    std::filesystem::copy_file(SETUP_TEST_TOOL_BIN, latin1_tool + "/Brinvale-setup");
    env.remove("KVORAN_INSTALL_DIR");
    env.insert("DIR", root.path());
    env.insert("IMAGE", path);
    const ToolRun r = run_program(
        "sh", {"-c", "exec \"$DIR/$(printf 't\\351ol')/Brinvale-setup\" --install \"$IMAGE\" --no-font --no-shortcut"});
    EXPECT_EQ(r.code, 0) << r.raw_out.toStdString();
    EXPECT_EQ(setup_fixtures::read_file(latin1_tool + "/disc/game.iso"), setup_fixtures::build_image());
    EXPECT_TRUE(r.raw_out.endsWith(QByteArray::fromStdString("Ready: run " + latin1_tool + "/kvoran\n")))
        << r.raw_out.toStdString();

    env.insert("TOOL", tool);
    const ToolRun i = run_program("sh", {"-c", "export KVORAN_INSTALL_DIR=\"$DIR/$(printf 'inst\\342ll')\"; exec \"$TOOL\" "
                                               "--install \"$IMAGE\" --no-font --no-shortcut"});
    EXPECT_EQ(i.code, 0) << i.raw_out.toStdString();
    EXPECT_EQ(setup_fixtures::read_file(latin1_install + "/disc/game.iso"), setup_fixtures::build_image());
    EXPECT_TRUE(i.raw_out.endsWith(QByteArray::fromStdString("Ready: run " + str(tool_dir) + "/kvoran with " +
                                                             latin1_install + " as the working folder\n")))
        << i.raw_out.toStdString();
    // Nothing under a name decoded into another.
    QStringList made;
    for (const auto& entry : std::filesystem::directory_iterator(base))
        if (entry.path().filename().string().rfind("inst", 0) == 0) made << QString::fromStdString(entry.path().filename().string());
    EXPECT_EQ(made, QStringList{QString::fromStdString("inst\xe2ll")});
    // Names Qt's own clean-up cannot spell.
    std::filesystem::remove_all(latin1_tool);
    std::filesystem::remove_all(latin1_install);
}

// A tool whose folder is gone (removed while it starts) cannot say where the game is: it is
// refused with the reason, and nothing is installed anywhere.
TEST_F(CliTest, AToolFolderThatIsGoneIsRefused) {
    const QString gone = root.path() + "/gone";
    ASSERT_TRUE(QDir().mkpath(gone));
    ASSERT_TRUE(QFile::copy(SETUP_TEST_TOOL_BIN, gone + "/Brinvale-setup"));
    env.insert("GONE", gone);
    const char* script = "exec 3<\"$GONE/Brinvale-setup\"; rm -r \"$GONE\"; exec /proc/self/fd/3 \"$@\"";
    const QString refusal = "The setup tool's own folder can't be found (" + gone +
                            " is no longer there), so it can't install anything. Start it from its folder again.";
    const ToolRun r = run_program("sh", {"-c", script, "sh", "--install", image({}), "--no-font"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.lines(), QStringList{refusal});
    EXPECT_FALSE(QFileInfo::exists(install));
    ASSERT_TRUE(QDir().mkpath(gone));
    ASSERT_TRUE(QFile::copy(SETUP_TEST_TOOL_BIN, gone + "/Brinvale-setup"));
    const ToolRun window = run_program("sh", {"-c", script, "sh", "--screenshot", root.path() + "/shot.png"});
    EXPECT_EQ(window.code, 3);
    EXPECT_TRUE(window.err.endsWith(refusal + "\n")) << str(window.err);
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/shot.png"));
}

// A folder whose name holds a line break, the tool's or the install folder, can be installed
// from and into, but no shortcut can name it: the tool says so, once, and the line naming how the
// game starts stays one line.
TEST_F(CliTest, AFolderNoShortcutCanNameSaysSo) {
    const QString shown_tool = root.path() + "/new\\x0Aline", shown_install = root.path() + "/inst\\x0Aall";
    struct Case {
        bool tool_named;  // the tool's folder, else the install folder, holds the line break
        QString refused, start;
    } cases[] = {
        {true, shown_tool + "/kvoran", shown_tool + "/kvoran with " + root.path() + "/install as the working folder"},
        {false, shown_install, root.path() + "/tool/kvoran with " + shown_install + " as the working folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool_named ? "tool" : "install");
        tool_dir = root.path() + (c.tool_named ? "/new\nline" : "/tool");
        tool = tool_dir + "/Brinvale-setup";
        install = root.path() + (c.tool_named ? "/install" : "/inst\nall");
        use_tool(SETUP_TEST_TOOL_BIN);
        QDir().mkpath(root.path() + "/HOME/Desktop");
        const ToolRun r = run({"--install", image({}), "--no-font"});
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.lines().mid(3), QStringList({"No shortcut to the game was made: " + c.refused +
                                                     " has a line break or another control character in its name, "
                                                     "which a shortcut can't hold.",
                                                 "Installed, but what is named above is missing: run " + c.start}));
        EXPECT_EQ(file_bytes(disc("game.iso")), to_bytes(setup_fixtures::build_image()));
        EXPECT_FALSE(QFileInfo::exists(menu_entry()));
        EXPECT_FALSE(QFileInfo::exists(root.path() + "/HOME/Desktop/Astreon - The Nocthar.desktop"));
    }
}

TEST_F(CliTest, AFileNameIsTakenAsTheSystemSpellsIt) {
    // Not UTF-8: Latin-1 bytes, as an old file system or archive leaves them.
    const QByteArray name = QFile::encodeName(root.path()) + "/jap\xe3o.iso";
    ASSERT_TRUE(setup_fixtures::write_file(name.toStdString(), setup_fixtures::build_image()));
    env.insert("TOOL", tool);
    env.insert("DIR", root.path());
    const ToolRun r =
        run_program("sh", {"-c", "exec \"$TOOL\" --install \"$DIR/$(printf 'jap\\343o.iso')\" --no-font --no-shortcut"});
    EXPECT_EQ(r.code, 0) << str(r.out);
    EXPECT_EQ(to_bytes(setup_fixtures::build_image()), file_bytes(disc("game.iso")));
    unlink(name.constData());  // a name Qt's own clean-up cannot spell
}

}  // namespace
