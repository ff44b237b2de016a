// The look, the banner, the drop zone and the main window with its install run, in-process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup/banner.h"
#include "setup/drop_zone.h"
#include "setup/files.h"
#include "setup/style.h"
#include "setup/window.h"
#include "tests/setup/font_server.h"
#include "tests/setup/setup_fixtures.h"
#include "tests/setup/setup_test.h"

using namespace setup;
using namespace setup_test;

namespace {

// What the window shows for an executable whose digest matches: its check mark, then the check's
// own message.
const char kEuropeOk[] = "\u2713  Astreon: The Nocthar (Europe, SLES-90817): OK.";

// Reads what main applied to the application before the tests ran; nothing is styled here.
TEST(Style, PaletteStyleSheetAndCheckMark) {
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor("#8f8bbd"));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor("#e4e1f5"));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), QColor("#d9b44a"));

    const QString sheet_template = style_sheet_template();
    // The exact length catches an unintended edit of the sheet, so a deliberate one has to change
    // this number too.
    EXPECT_EQ(sheet_template.size(), 2044);
    EXPECT_EQ(sheet_template.count("%CHECK%"), 1);
    const QString sheet = qApp->styleSheet();
    EXPECT_FALSE(sheet.contains("%CHECK%"));
    // 11 is the length of "image: url(", so the position is the first character of the picture's
    // path, which runs up to the closing parenthesis.
    const qsizetype at = sheet.indexOf("image: url(") + 11;
    const QString picture = sheet.mid(at, sheet.indexOf(')', at) - at);
    EXPECT_TRUE(picture.endsWith("/check.png"));
    // A relative path would depend on the folder the tool was started in.
    EXPECT_TRUE(QFileInfo(picture).isAbsolute());
    const QImage image(picture);
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(image.pixel(13, 22)), 0);  // on the stroke
}

TEST(Style, CardsCarryANumberedTitle) {
    const bool saved = portuguese;
    QVBoxLayout* layout = nullptr;
    // The card has no parent, so the test owns it, and its layout and title label go with it. The
    // layout comes back through the last argument for the caller to add its own rows to.
    std::unique_ptr<QFrame> card(make_card("2", QString::fromUtf8("Opções"), &layout));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(card->objectName(), "card");
    EXPECT_EQ(layout->contentsMargins(), QMargins(20, 16, 20, 18));
    EXPECT_EQ(layout->spacing(), 10);
    auto* title = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
    ASSERT_NE(title, nullptr);
    // Number, three spaces, then the title in capitals. The accented letters check that the
    // upper-casing handles Unicode and not just ASCII.
    EXPECT_EQ(str(title->text()), "2   OPÇÕES");
    EXPECT_EQ(title->objectName(), "cardTitle");
    portuguese = saved;
}

TEST(Banner, TheStarFieldIsFixed) {
    // next_banner_star takes this by reference and advances it, so the three stars below come out
    // in this order only when drawn one after another from the seed.
    uint32_t state = banner_star_seed;
    const BannerStar expected[3] = {{664.589, 66.664, 0.4394, 99}, {572.417, 47.702, 1.3565, 132},
                                    {431.861, 79.907, 0.4464, 112}};
    for (const BannerStar& e : expected) {
        const BannerStar s = next_banner_star(state, 720, 150);
        EXPECT_NEAR(s.x, e.x, 0.001);
        EXPECT_NEAR(s.y, e.y, 0.001);
        EXPECT_NEAR(s.radius, e.radius, 0.0001);
        EXPECT_EQ(s.alpha, e.alpha);
    }
    Banner banner;
    banner.resize(720, 150);
    // Two paintings of the same widget must agree, so painting has to begin from the same star
    // state each time and not go on from where the last one stopped.
    const QImage first = banner.grab().toImage(), second = banner.grab().toImage();
    EXPECT_EQ(first, second);
    // The bottom line lies on the last row: gold over the dark sky.
    const QColor bottom = first.pixelColor(10, 149), above = first.pixelColor(10, 147);
    EXPECT_GT(bottom.red(), above.red());
}

// Feeds hand-made events to a zone that is never shown. The callbacks record what the zone
// reports, so a test can tell an accepted event from one that also reached the owner.
struct DropZoneTest : testing::Test {
    DropZone zone;
    QStringList files;
    int clicks = 0;
    Folders folders;

    DropZoneTest() {
        zone.on_file = [this](const QString& path) { files << path; };
        zone.on_click = [this] { ++clicks; };
        zone.resize(600, 90);
    }
    // The caller gets ownership; enter and drop take it over and delete the data, so each call
    // needs a fresh object.
    static QMimeData* urls(const QList<QUrl>& list) {
        auto* data = new QMimeData;
        data->setUrls(list);
        return data;
    }
    bool enter(QMimeData* data) {
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Starts as refused, so that an accepted event afterwards can only be the zone's doing.
        event.ignore();
        QApplication::sendEvent(&zone, &event);
        // sendEvent has returned, so the handler is done with the data; the event's accepted flag
        // does not need it.
        delete data;
        return event.isAccepted();
    }
    // Takes ownership of the data as enter does, and reports whether the zone took the drop.
    bool drop(QMimeData* data) {
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(&zone, &event);
        delete data;
        return event.isAccepted();
    }
};

TEST_F(DropZoneTest, TakesOneLocalFile) {
    // Nothing creates this file: the zone judges the URL, and whether the file is any good is left
    // to its owner.
    const QString file = folders.path("image.iso");
    EXPECT_TRUE(enter(urls({QUrl::fromLocalFile(file)})));
    // The property holds the highlight: entering with an acceptable file sets it and the drop
    // clears it again.
    EXPECT_TRUE(zone.property("hot").toBool());
    EXPECT_TRUE(drop(urls({QUrl::fromLocalFile(file)})));
    EXPECT_FALSE(zone.property("hot").toBool());
    EXPECT_EQ(files, QStringList{file});

    // Two files, a web link, or nothing at all: refused on entering, no highlight.
    EXPECT_FALSE(enter(urls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file + "2")})));
    EXPECT_FALSE(enter(urls({QUrl("https://example.com/image.iso")})));
    // A file name as plain text is not a URL, so it counts as nothing to drop.
    auto* text = new QMimeData;
    text->setText("image.iso");
    EXPECT_FALSE(enter(text));
    EXPECT_FALSE(zone.property("hot").toBool());

    // A disabled zone takes nothing.
    zone.setEnabled(false);
    EXPECT_FALSE(enter(urls({QUrl::fromLocalFile(file)})));
    zone.setEnabled(true);

    // Without an owner the drop clears the highlight and is not taken.
    EXPECT_TRUE(enter(urls({QUrl::fromLocalFile(file)})));
    // The callback is removed after the entering, which leaves the highlight on, so the drop has
    // to clear it without an owner to call.
    zone.on_file = nullptr;
    EXPECT_FALSE(drop(urls({QUrl::fromLocalFile(file)})));
    EXPECT_FALSE(zone.property("hot").toBool());
    // Still the one file of the first drop.
    EXPECT_EQ(files.size(), 1);
}

// The press alone counts as the click: no release is sent, and three presses give three clicks.
TEST_F(DropZoneTest, AnyButtonClicks) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
        QApplication::sendEvent(&zone, &press);
    }
    EXPECT_EQ(clicks, 3);
    zone.setEnabled(false);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&zone, &press);
    EXPECT_EQ(clicks, 3);
}

TEST_F(DropZoneTest, ShowsTheFileAndItsFolderElided) {
    // 1 + 30 * 22 + 3 = 664 characters, far wider than the label may be. The folder does not
    // exist; only its text matters.
    const QString folder = "/" + QString("very-long-folder-name/").repeated(30) + "end";
    zone.show_path(folder + "/image.iso");
    EXPECT_EQ(zone.title_label()->text(), "image.iso");
    const QString shown = zone.subtitle_label()->text();
    // The middle is cut out and replaced by one ellipsis (U+2026), so both the start and the end
    // of the path stay readable.
    EXPECT_TRUE(shown.startsWith("/very-long"));
    EXPECT_TRUE(shown.endsWith("end"));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // Measured with the label's own font, since the same text has another width in another font.
    EXPECT_LE(QFontMetrics(zone.subtitle_label()->font()).horizontalAdvance(shown), subtitle_max_width);

    const QPixmap disc = disc_picture(46);
    // The picture has twice the pixels in each direction for sharp high-density screens, and a
    // device pixel ratio of 2 keeps its size in the layout at 46.
    EXPECT_EQ(disc.size(), QSize(92, 92));
    EXPECT_EQ(disc.deviceIndependentSize(), QSizeF(46, 46));
}

// Base of the window's tests: an own tool folder, install folder and data folder, without the game
// in place. Tests that need the game call add_game before they create the window, because a window
// without it reports the game as missing.
struct WindowTest : testing::Test {
    // Must stay above data_home, whose initializer asks it for a path: members are initialized in
    // the order of their declaration.
    Folders folders;
    // The shortcuts and the setting of each test in a folder of its own.
    ScopedEnv data_home{"XDG_DATA_HOME", QFile::encodeName(folders.path("share"))};
    QString game() const { return folders.tool + "/" + game_executable_name; }
    // The content does not matter to the window, which looks for the file; the test that really
    // starts the game puts its own script here.
    void add_game() { ASSERT_TRUE(put_file(game(), "#!/bin/sh\n")); }
    QString image(const setup_fixtures::ImageSpec& spec, const char* name = "image.iso") {
        const QString path = folders.path(name);
        EXPECT_TRUE(setup_fixtures::write_file(str(path), setup_fixtures::build_image(spec)));
        return path;
    }
    // Sends the two events of a real drag in their order. The data lives on the stack and outlives
    // both calls, and the drop is not sent when the zone refuses the entering.
    static void drop_onto(DropZone* zone, const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &drop);
    }
    // Every widget but Play, which follows the install's state.
    static bool all_enabled(Window* w) {
        // Searches children at any depth. A widget also counts as disabled when its parent is, so
        // a container left disabled is caught through itself or its contents; the search stops at
        // the first one and names it.
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child != w->play_button && !child->isEnabled()) {
                ADD_FAILURE() << "disabled: " << child->metaObject()->className() << " " << str(child->objectName());
                return false;
            }
        return true;
    }
};

TEST_F(WindowTest, StartsEmptyAndAcceptsADroppedImage) {
    add_game();
    Window window;
    // A new window with the game in place but no install: nothing to judge, nothing to install and
    // nothing to play.
    EXPECT_EQ(window.width(), 720);
    EXPECT_EQ(window.objectName(), "root");
    EXPECT_EQ(str(window.note_label->text()), "Choose your disc image to begin.");
    EXPECT_EQ(window.status_label->text(), "");
    EXPECT_FALSE(window.install_button->isEnabled());
    EXPECT_FALSE(window.play_button->isEnabled());

    // The default spec is the known good dump, checked before the drop returns, so the results can
    // be read without running the event loop.
    drop_onto(window.drop_zone, image({}));
    EXPECT_EQ(str(window.status_label->text()), kEuropeOk);
    // The state goes into a property beside the text, so the style sheet can colour the line by
    // it.
    EXPECT_EQ(window.status_label->property("state").toString(), "ok");
    EXPECT_TRUE(window.install_button->isEnabled());
    EXPECT_EQ(window.install_button->text(), "Install");
    EXPECT_EQ(str(window.note_label->text()), "Ready to install.");

    // A refused image after it: Install goes off, the note stays.
    setup_fixtures::ImageSpec foreign;
    // With neither executable the image is still a valid disc, so it is refused as another game
    // and not as a broken image.
    foreign.with_european = false;
    window.set_image(image(foreign, "foreign.iso"));
    EXPECT_EQ(window.status_label->property("state").toString(), "bad");
    EXPECT_TRUE(window.status_label->text().startsWith(QString::fromUtf8("\u2715  This disc is another game")));
    EXPECT_FALSE(window.install_button->isEnabled());
    EXPECT_EQ(str(window.note_label->text()), "Ready to install.");
    // The window keeps the result of the last check, and the earlier good one must not survive a
    // refused image.
    EXPECT_FALSE(window.check.ok);
}

TEST_F(WindowTest, InstallsFromTheDropZoneWithTheProgressBarMoving) {
    add_game();
    FontServer server;
    // The size is compared with the installed font at the end.
    server.reply(200, to_bytes(setup_fixtures::font_body(150000)));
    // The address is read from the environment at each call, so it has to stay set until the
    // install is over; it is removed after the wait.
    qputenv("KVORAN_SETUP_TEST_FONT_URL", server.url().toUtf8());
    Window window;
    // isVisible is false for a child of a hidden window, so the progress bar could not be tested
    // without this.
    window.show();
    setup_fixtures::ImageSpec spec;
    // 41943040 bytes, exactly 20480 sectors. The padding also changes the digest of the whole
    // image but not that of the executable, which is why the note at the end speaks of a
    // difference while the install succeeds.
    spec.padding_bytes = 40 << 20;  // six chunks
    drop_onto(window.drop_zone, image(spec));
    ASSERT_TRUE(window.install_button->isEnabled());
    // Ends up as the "0" in the widescreen setting checked at the end.
    window.widescreen_box->setChecked(false);

    std::vector<int> values;
    // Connected before the click so that no step is missed. The signal comes only when the value
    // changes, so each entry is a real move of the bar.
    QObject::connect(window.progress_bar, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
    window.install_button->click();
    // The click has returned but the event loop has not run since, so these checks see the window
    // as it is right after the start: bar shown, inputs locked.
    EXPECT_TRUE(window.installing());
    EXPECT_TRUE(window.progress_bar->isVisible());
    EXPECT_FALSE(window.drop_zone->isEnabled());
    EXPECT_FALSE(window.install_button->isEnabled());
    EXPECT_FALSE(window.font_box->isEnabled());
    EXPECT_TRUE(window.note_label->text().startsWith(QString::fromUtf8("Copying the image\u2026")));
    // Closing while the copy runs is refused.
    EXPECT_FALSE(window.close());

    // From here on the loop runs and the window takes in the progress and the result.
    ASSERT_TRUE(wait_for([&] { return !window.installing(); }));
    qunsetenv("KVORAN_SETUP_TEST_FONT_URL");
    EXPECT_EQ(str(window.status_label->text()), "\u2713  Installed: press Play.");
    EXPECT_EQ(str(window.note_label->text()),
              "The image differs from the known good dump (Redump), but its executable is the right one: if "
              "something goes wrong, try a clean dump.");
    // The bar counts to 1000, so a full bar means the whole install.
    EXPECT_EQ(window.progress_bar->value(), 1000);
    // The bar moved through the chunks in order.
    ASSERT_GE(values.size(), 6u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // At least four values strictly between the ends: a bar that jumped from 0 to 1000 would be
    // sorted as well.
    EXPECT_GT(std::count_if(values.begin(), values.end(), [](int v) { return v > 0 && v < 1000; }), 3);
    EXPECT_TRUE(all_enabled(&window));
    EXPECT_TRUE(window.play_button->isEnabled());
    // A window that the platform did not activate cannot give a child the focus, so the focus is
    // required only of an active one.
    EXPECT_TRUE(window.play_button->hasFocus() || !window.isActiveWindow());
    EXPECT_EQ(window.install_button->text(), "Install");

    // The copy must be as long as the image that was checked, padding included.
    EXPECT_EQ(file_bytes(folders.install + "/disc/game.iso").size(), window.check.image_size);
    EXPECT_EQ(file_bytes(folders.install + "/fonts/MPLUSRounded1c-Bold.ttf").size(), 150000);
    EXPECT_EQ(file_bytes(qEnvironmentVariable("XDG_DATA_HOME") + "/kvoran/widescreen"), "0\n");
    EXPECT_TRUE(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/Astreon - The Nocthar.desktop"));
}

TEST_F(WindowTest, AFailedInstallLeavesTheWindowUsableAndTheOldInstall) {
    add_game();
    // An older install: any content will do for the image, while the executable must be one the
    // tool accepts, or the install would not count as complete and Play would stay off.
    ASSERT_TRUE(QDir().mkpath(folders.install + "/disc"));
    ASSERT_TRUE(put_file(folders.install + "/disc/game.iso", "the old image"));
    ASSERT_TRUE(put_file(folders.install + "/disc/SLES_908.17", to_bytes(setup_fixtures::executable(true))));
    Window window;
    setup_fixtures::ImageSpec spec;
    // 10485760 bytes, more than the 8388608 of the fault below, so the failure strikes in the
    // middle of the copy, after data has been written.
    spec.padding_bytes = 10 << 20;
    window.set_image(image(spec));
    // The rule lets the writes pass until 8388608 bytes are done, then makes them fail as on a
    // full disk.
    ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "write@8388608:game.iso:ENOSPC");
    window.install_button->click();
    ASSERT_TRUE(wait_for([&] { return !window.installing(); }));
    EXPECT_EQ(str(window.status_label->text()),
              "\u2715  Can't write " + str(folders.install) + "/disc/game.iso: the disk is full.");
    EXPECT_EQ(window.status_label->property("state").toString(), "bad");
    // The reason stands in the status line, and the note does not repeat it or keep an older text.
    EXPECT_EQ(window.note_label->text(), "");
    EXPECT_TRUE(all_enabled(&window));
    EXPECT_TRUE(window.install_button->isEnabled());
    EXPECT_EQ(window.install_button->text(), "Install again");
    // The old install is complete, so Play goes on starting it.
    EXPECT_TRUE(window.play_button->isEnabled());
    // The old image is still whole, so the copy cannot have gone straight over it; it may take its
    // place only once it is complete.
    EXPECT_EQ(file_bytes(folders.install + "/disc/game.iso"), "the old image");
    // No partial file is left either. QDir sorts without regard to case by default, which puts
    // game.iso before SLES_908.17.
    EXPECT_EQ(QDir(folders.install + "/disc").entryList(QDir::Files), QStringList({"game.iso", "SLES_908.17"}));
}

// Another install (a command line, another window) holding the folder: Install says so and
// starts nothing; once the folder is free it installs, and lets the folder go at its end.
TEST_F(WindowTest, AnInstallIntoABusyFolderDoesNotStart) {
    add_game();
    ASSERT_TRUE(QDir().mkpath(folders.install + "/disc"));
    // Looks just like the remains of an interrupted install; only the lock tells that its owner is
    // still at work.
    ASSERT_TRUE(put_file(folders.install + "/disc/game.iso.part", "another install's copy"));
    Window window;
    window.set_image(image({}));
    FolderLock other;
    // Held by this same process, so the lock has to keep out a second holder within one process as
    // well.
    ASSERT_EQ(lock_folder(&other, folders.install), LockOutcome::held);
    window.install_button->click();
    // No wait is needed: the lock is tried before anything runs in the background, so the refusal
    // is there when the click returns.
    EXPECT_FALSE(window.installing());
    EXPECT_EQ(str(window.status_label->text()), "\u2715  Another install is using " + str(folders.install) +
                                                    " right now: wait for it to end, then install again.");
    EXPECT_TRUE(window.install_button->isEnabled());
    EXPECT_TRUE(all_enabled(&window));
    // The lock has to come before the clean-up of leftovers, or the refused install would already
    // have deleted the other one's copy.
    EXPECT_EQ(file_bytes(folders.install + "/disc/game.iso.part"), "another install's copy");
    EXPECT_FALSE(QFileInfo::exists(folders.install + "/disc/game.iso"));

    unlock_folder(&other);
    // The same window tries again with the image it already checked; the refusal did not cost the
    // user the choice.
    window.install_button->click();
    ASSERT_TRUE(wait_for([&] { return !window.installing(); }));
    EXPECT_EQ(str(window.status_label->text()), "\u2713  Installed: press Play.");
    // build_image gives the same bytes for the same spec, so a second call can serve as the
    // expected content.
    EXPECT_EQ(file_bytes(folders.install + "/disc/game.iso"), to_bytes(setup_fixtures::build_image()));
    EXPECT_FALSE(QFileInfo::exists(folders.install + "/" + lock_file_name));
    // Taking the lock once more shows that the install let it go, which the missing lock file
    // alone would not prove.
    EXPECT_EQ(lock_folder(&other, folders.install), LockOutcome::held);
    unlock_folder(&other);
}

TEST_F(WindowTest, AnInstallNamesWhatItLeftOutAndWhatItCleanedUp) {
    add_game();
    ASSERT_TRUE(QDir().mkpath(folders.install + "/disc"));
    // The same leftover as in the busy folder, but with no lock held: here it belongs to nobody
    // and is removed.
    ASSERT_TRUE(put_file(folders.install + "/disc/game.iso.part", "an interrupted copy"));
    QDir().mkpath(folders.path("share/applications"));
    Window window;
    window.set_image(image({}));
    // Otherwise the failed download would add a sentence of its own to the note.
    window.font_box->setChecked(false);
    // A data folder on a read-only disk.
    ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "open:widescreen:EROFS;open:Astreon - The Nocthar.desktop:EROFS");
    window.install_button->click();
    ASSERT_TRUE(wait_for([&] { return !window.installing(); }));
    // The setting and the shortcut are extras: failing to write them is reported in the note and
    // does not turn the install into a failure.
    EXPECT_EQ(str(window.status_label->text()), "\u2713  Installed: press Play.");
    const QString disc = folders.install + "/disc";
    // The order is fixed: what was cleaned up, the verdict on the image, then each extra that
    // could not be written, setting before shortcut.
    EXPECT_EQ(str(window.note_label->text()),
              "Removed " + str(disc) + "/game.iso.part, left unfinished by an interrupted install. "
              "The whole image matches the known good dump (Redump). Can't write " +
                  str(folders.path("share")) + "/kvoran/widescreen: the disk is read-only. Can't write " +
                  str(folders.path("share")) + "/applications/Astreon - The Nocthar.desktop: the disk is read-only.");
    EXPECT_FALSE(QFileInfo::exists(disc + "/game.iso.part"));
    EXPECT_TRUE(window.play_button->isEnabled());
}

// A shortcut of the user's where the game's goes stays as it is, and the note line says so.
TEST_F(WindowTest, AnInstallNamesTheUsersShortcutItLeftAlone) {
    add_game();
    const QString entry = folders.path("share/applications/Astreon - The Nocthar.desktop");
    ASSERT_TRUE(QDir().mkpath(folders.path("share/applications")));
    // Same file name as the game's shortcut, but it starts another program.
    ASSERT_TRUE(put_file(entry, "[Desktop Entry]\nExec=\"/usr/games/other\"\n"));
    Window window;
    window.set_image(image({}));
    window.font_box->setChecked(false);
    window.install_button->click();
    ASSERT_TRUE(wait_for([&] { return !window.installing(); }));
    EXPECT_EQ(str(window.status_label->text()), "\u2713  Installed: press Play.");
    EXPECT_EQ(str(window.note_label->text()),
              "The whole image matches the known good dump (Redump). The shortcut " + str(entry) +
                  " is not one this tool made and stays as it is: it may not start the game just installed.");
    // Compared byte for byte, so not even an added line would pass.
    EXPECT_EQ(file_bytes(entry), "[Desktop Entry]\nExec=\"/usr/games/other\"\n");
}

TEST_F(WindowTest, APipeOrAShortImageIsRefusedAtOnce) {
    add_game();
    Window window;
    // Kept to show at the end that two refused images leave the opening note as it was.
    const QString start_note = window.note_label->text();
    // Declared after the window, so its destructor releases the waiting writer before the window
    // goes.
    FifoWithWriter fifo(folders.path("pipe.iso"));
    window.set_image(folders.path("pipe.iso"));
    EXPECT_EQ(str(window.status_label->text()),
              "\u2715  This is not a file but a folder, a device or a pipe: choose the disc image file itself.");
    EXPECT_FALSE(window.install_button->isEnabled());

    // Cuts exactly the last sector of a plain image. The descriptors and directories at the front
    // stay intact and still record the full size, so the loss shows only by comparing that size
    // with the file's length.
    std::vector<uint8_t> whole = setup_fixtures::build_image();
    ASSERT_TRUE(setup_fixtures::write_file(str(folders.path("short.iso")),
                                           std::vector<uint8_t>(whole.begin(), whole.end() - 2048)));
    window.set_image(folders.path("short.iso"));
    EXPECT_TRUE(window.status_label->text().startsWith(QString::fromUtf8("\u2715  This image is incomplete")))
        << str(window.status_label->text());
    EXPECT_FALSE(window.install_button->isEnabled());
    EXPECT_EQ(window.note_label->text(), start_note);  // never "Ready to install."
}

// The image's own boot line in the status is shown as it stands, never read as markup.
TEST_F(WindowTest, ARefusedBootLineIsShownAsText) {
    add_game();
    Window window;
    setup_fixtures::ImageSpec spec;
    // The executable is on the image, so the refusal comes from the name alone: the slash in
    // "</b>" counts as a folder separator. The message shows the name without its ";1".
    spec.system_cnf = "BOOT2 = cdrom0:\\<b>BIG</b><img src=x>;1\r\n";
    window.set_image(image(spec));
    EXPECT_EQ(str(window.status_label->text()),
              "\u2715  This disc's SYSTEM.CNF starts \"<b>BIG</b><img src=x>\", which is no plain file name (it holds "
              "a folder separator, \"..\", a control character or a letter outside ASCII): kvoran would not start "
              "it.");
    // With its default format a QLabel guesses from the text whether it is markup, and this name
    // would be rendered as bold text and a picture.
    EXPECT_EQ(window.status_label->textFormat(), Qt::PlainText);
    EXPECT_FALSE(window.install_button->isEnabled());
}

// What an interrupted install left is refused as the install itself refuses it, before Install
// is offered for a copy the check alone would take.
TEST_F(WindowTest, TheUnfinishedCopyIsNoSource) {
    add_game();
    ASSERT_TRUE(QDir().mkpath(folders.install + "/disc"));
    const QString part = folders.install + "/disc/game.iso.part";
    // A whole, good image under the unfinished copy's name: its content would pass the check, so
    // the refusal can only come from where the file lies.
    ASSERT_TRUE(QFile::copy(image({}), part));
    Window window;
    window.set_image(part);
    EXPECT_EQ(str(window.status_label->text()), "\u2715  " + str(part) +
                                                    " is the unfinished copy an interrupted install left behind, not "
                                                    "your disc image: choose the image itself.");
    EXPECT_EQ(window.status_label->property("state").toString(), "bad");
    EXPECT_FALSE(window.install_button->isEnabled());
    // The result itself is a refusal, not just the text and the button, so nothing that relies on
    // it can start an install.
    EXPECT_FALSE(window.check.ok);
}

TEST_F(WindowTest, TheNotesJoinTheVerdictAndTheFontProblem) {
    add_game();
    Window window;
    // The only note from the image is then the praise for a match.
    window.set_image(image({}));  // the known good dump
    window.shortcut_box->setChecked(false);
    window.install_button->click();  // the test build's font address has no server
    ASSERT_TRUE(wait_for([&] { return !window.installing(); }));
    const QString note = window.note_label->text();
    // Only the start and the end are fixed; between the parentheses stands the network error,
    // whose wording is not the tool's.
    EXPECT_TRUE(note.startsWith("The whole image matches the known good dump (Redump). The font could not be "
                                "downloaded (")) << str(note);
    EXPECT_TRUE(note.endsWith("): the texts keep the disc's font."));
    // A missing font does not fail the install, since the game falls back to the disc's own.
    EXPECT_EQ(str(window.status_label->text()), "\u2713  Installed: press Play.");
    // The box was unticked, so no shortcut may appear.
    EXPECT_FALSE(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/Astreon - The Nocthar.desktop"));
}

TEST_F(WindowTest, WatchesTheGameExecutable) {
    // A complete install without the game: the missing-game message wins at once.
    ASSERT_TRUE(QDir().mkpath(folders.install + "/disc"));
    // One byte is enough: an install is recognised by the image being there and by the
    // executable's digest, without reading the image through.
    ASSERT_TRUE(put_file(folders.install + "/disc/game.iso", "x"));
    ASSERT_TRUE(put_file(folders.install + "/disc/SLES_908.17", to_bytes(setup_fixtures::executable(true))));
    Window window;
    // Already known when the constructor returns, before any tick of the timer.
    EXPECT_TRUE(window.game_missing);
    EXPECT_FALSE(window.play_button->isEnabled());
    const QString missing = window.status_label->text();
    EXPECT_TRUE(missing.contains("The game itself (" + QString(game_executable_name) + ") is missing"));
    // The message gives the executable's name but not the full path of the tool folder.
    EXPECT_FALSE(missing.contains(folders.tool));
    // An existing install is shown in the drop zone although nobody chose an image in this window.
    EXPECT_EQ(window.drop_zone->title_label()->text(), "game.iso");

    // The game comes back: the next tick notices (one every 1.5 s, later on a loaded machine).
    add_game();
    // The wait is twenty times the interval, so a slow machine does not fail the test, and it ends
    // as soon as the game is noticed.
    ASSERT_TRUE(wait_for([&] { return !window.game_missing; }, 30000));
    EXPECT_EQ(str(window.status_label->text()), "\u2713  Installed: press Play.");
    EXPECT_TRUE(window.play_button->isEnabled());

    // Choosing an image while an install exists: "Install again", the note untouched.
    window.note_label->setText("kept");
    window.set_image(image({}));
    EXPECT_EQ(window.install_button->text(), "Install again");
    EXPECT_EQ(window.note_label->text(), "kept");
}

// Play starts the port beside the tool in the install folder, where the port finds the image also
// when that folder is elsewhere, and closes the window.
TEST_F(WindowTest, PlayStartsTheGameInTheInstallFolder) {
    const QString record = folders.path("started");
    // The script writes down the folder it runs in, so the test sees where the game was really
    // started and not just that it was.
    ASSERT_TRUE(put_game_stand_in(game(), record));
    // Once with the install folder apart from the tool's and once with both the same, where
    // starting in the tool's folder would be right by chance.
    for (const QString& install : {folders.install, folders.tool}) {
        SCOPED_TRACE(str(install));
        // Set before the window is created, which looks for an install at once; Folders puts the
        // old value back.
        install_dir = install;
        ASSERT_TRUE(QDir().mkpath(install + "/disc"));
        ASSERT_TRUE(put_file(install + "/disc/game.iso", "x"));
        ASSERT_TRUE(put_file(install + "/disc/SLES_908.17", to_bytes(setup_fixtures::executable(true))));
        // The record of the first round must not be taken for that of the second.
        QFile::remove(record);
        Window window;
        window.show();
        ASSERT_TRUE(window.play_button->isEnabled());
        window.play_button->click();
        EXPECT_FALSE(window.isVisible());
        // The game is a process of its own and writes some time after the click. Comparing the
        // whole content, not just whether the file exists, waits out a record that is created but
        // still empty.
        EXPECT_TRUE(wait_for([&] { return file_bytes(record) == started_in(install); }, 30000))
            << file_bytes(record).toStdString();
    }
}

// The game is missing from the start and nothing is installed, so its return can only lead to
// choosing an image, not to playing.
TEST_F(WindowTest, TheGameIsBackWithoutAnInstall) {
    Window window;
    window.set_image(image({}));
    EXPECT_TRUE(window.game_missing);  // set_image looked for the game
    add_game();
    // Called directly instead of waiting for the timer's next tick.
    window.refresh_play();
    EXPECT_EQ(str(window.status_label->text()), "\u2713  The game is back: choose your disc image.");
    // Play needs both the game and a complete install.
    EXPECT_FALSE(window.play_button->isEnabled());
}

TEST_F(WindowTest, SpeaksPortuguese) {
    add_game();
    // Comes before the window, which takes its texts in the current language as it is built.
    // Folders puts the language back afterwards.
    portuguese = true;
    Window window;
    EXPECT_EQ(str(window.note_label->text()), "Escolha a imagem do seu disco para começar.");
    EXPECT_EQ(str(window.play_button->text()), "Jogar");
    EXPECT_EQ(str(window.shortcut_box->text()), "Atalho para o jogo");
    EXPECT_EQ(str(window.windowTitle()), "Astreon: The Nocthar \u2014 PC Port");
    EXPECT_EQ(str(window.drop_zone->title_label()->text()), "Arraste a sua ISO para cá, ou clique para escolher");
}

}  // namespace
