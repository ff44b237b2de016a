// The font download against a server on this machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "setup/font_download.h"
#include "setup/state.h"
#include "tests/setup/font_server.h"
#include "tests/setup/setup_fixtures.h"
#include "tests/setup/setup_test.h"

using namespace setup;
using namespace setup_test;

namespace {

// Runs the download against a loopback server and judges it by the returned text, the files left
// in the fonts folder and the server's request count. A typical test prepares the server's reply,
// downloads, then reads the folder back. An empty text means success or nothing to do; otherwise
// it is a complete sentence for comparison. The fixture gives every FontTest its own folders,
// server and limits, so a changed limit or a leftover file doesn't reach the next test.
const char kCredit[] =
    "M PLUS Rounded 1c (MPLUSRounded1c-Bold.ttf), from https://github.com/google/fonts/tree/main/ofl/mplusrounded1c\n";

struct FontTest : testing::Test {
    Folders folders;
    FontServer server;
    FontDownloadLimits limits;
    QString font() const { return folders.install + "/fonts/MPLUSRounded1c-Bold.ttf"; }
    QString licence() const { return folders.install + "/fonts/OFL.txt"; }
    // The address is asked for at the call because the server's port is known only once it
    // listens; the limits go in as they stand, so a test changes them beforehand.
    QString download() { return download_font_from(server.url(), limits); }
    static QString failed(const QString& reason) {
        return "The font could not be downloaded (" + reason + "): the texts keep the disc's font.";
    }
};

TEST_F(FontTest, SavesTheFontWithItsLicence) {
    const QByteArray body = to_bytes(setup_fixtures::font_body(150000));
    server.reply(200, body);
    ASSERT_TRUE(QDir().mkpath(folders.tool + "/licenses"));
    ASSERT_TRUE(QFile::copy(SETUP_LICENSE_FILE, folders.tool + "/licenses/OFL-1.1.txt"));
    // An old licence text is replaced in full.
    ASSERT_TRUE(QDir().mkpath(folders.install + "/fonts"));
    // If the new text were written over the old without cutting the file, the rest of these 20000
    // bytes would remain and the search for "xxxx" below would find it.
    ASSERT_TRUE(put_file(licence(), QByteArray(20000, 'x')));

    EXPECT_EQ(str(download()), "");
    EXPECT_EQ(file_bytes(font()), body);
    const QByteArray text = file_bytes(licence());
    EXPECT_TRUE(text.startsWith(kCredit));
    EXPECT_TRUE(text.contains("\nCopyright "));
    EXPECT_TRUE(text.endsWith(file_bytes(SETUP_LICENSE_FILE)));
    EXPECT_TRUE(text.contains("\n\nSIL OPEN FONT LICENSE"));
    EXPECT_FALSE(text.contains("xxxx"));
}

TEST_F(FontTest, WithoutTheLicenceFileOneLineStandsForIt) {
    server.reply(200, to_bytes(setup_fixtures::font_body(100000)));  // the smallest size accepted
    EXPECT_EQ(str(download()), "");
    const QByteArray text = file_bytes(licence());
    EXPECT_TRUE(text.startsWith(kCredit));
    EXPECT_TRUE(text.endsWith("\n\nLicensed under the SIL Open Font License, Version 1.1: https://openfontlicense.org\n"));
}

TEST_F(FontTest, AFontInPlaceIsKept) {
    ASSERT_TRUE(QDir().mkpath(folders.install + "/fonts"));
    // The content is deliberately no font: any file that isn't empty counts as in place, whatever
    // it holds, so no request is made and no licence is written beside it.
    ASSERT_TRUE(put_file(font(), "not even a font"));
    server.reply(200, to_bytes(setup_fixtures::font_body(150000)));
    EXPECT_EQ(str(download()), "");
    EXPECT_EQ(server.requests, 0);
    EXPECT_EQ(file_bytes(font()), "not even a font");
    EXPECT_FALSE(QFileInfo::exists(licence()));

    // An empty one is downloaded again.
    ASSERT_TRUE(put_file(font(), ""));
    EXPECT_EQ(str(download()), "");
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(file_bytes(font()).size(), 150000);
}

TEST_F(FontTest, RefusedBodiesLeaveNoFont) {
    // The 99999 bytes are one short of the smallest size accepted. The run of '<' is long enough,
    // so its missing signature is what refuses it. The 404 carries a body that would pass, so the
    // status alone must stop it.
    struct Case {
        int status;
        QByteArray body;
        const char* reason;  // null: the server's error text
    } cases[] = {
        {200, to_bytes(setup_fixtures::font_body(99999)), "?"},
        {200, QByteArray(), "?"},
        {200, QByteArray(200000, '<'), "not a TrueType/OpenType font"},
        {404, to_bytes(setup_fixtures::font_body(200000)), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.reply(c.status, c.body);
        const QString error = download();
        if (c.reason) {
            EXPECT_EQ(str(error), str(failed(c.reason)));
        } else {
            // Only the opening and the phrase FontServer sends for a status other than 200 are
            // compared, not the error text in full.
            EXPECT_TRUE(error.startsWith("The font could not be downloaded (") && error.contains("Not Found"))
                << str(error);
        }
        EXPECT_FALSE(QFileInfo::exists(font()));
        EXPECT_FALSE(QFileInfo::exists(licence()));
    }
}

TEST_F(FontTest, AFontThatCannotBeSavedIsNamed) {
    server.reply(200, to_bytes(setup_fixtures::font_body(150000)));
    ASSERT_TRUE(QDir().mkpath(folders.install + "/fonts"));
    // Both cases work on these same two files. The second one reaches the download only because
    // the first leaves the font empty.
    ASSERT_TRUE(put_file(font(), ""));  // empty: downloaded again
    ASSERT_TRUE(put_file(licence(), "the old licence"));
    struct Case {
        const char* fault;
        QString path;
        const char* reason;
    } cases[] = {
        {"write:MPLUSRounded1c-Bold.ttf:ENOSPC", font(), "the disk is full"},
        {"sync:OFL.txt:EIO", licence(), "an input/output error: the disk may be damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The fault names an operation, a file and an error, and lasts until the end of this loop
        // turn.
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", c.fault);
        // Preset to the opposite of what is expected, here and for the 404 below, so a call that
        // never sets the flag fails the test.
        bool not_written = false;
        EXPECT_EQ(str(download_font_from(server.url(), limits, &not_written)),
                  "Can't write " + str(c.path) + ": " + c.reason + ".");
        EXPECT_TRUE(not_written);
        // This holds for the licence fault too: had the font been put in place first, the next run
        // would keep it and never write its licence.
        EXPECT_EQ(file_bytes(font()), "");
        // The exact list also shows that no temporary file stays behind; QDir sorts by name, so
        // the order is fixed.
        EXPECT_EQ(QDir(folders.install + "/fonts").entryList(QDir::Files),
                  QStringList({"MPLUSRounded1c-Bold.ttf", "OFL.txt"}));
    }
    // A download that fails writes nothing and is no write failure.
    server.reply(404, "gone");
    bool not_written = true;
    EXPECT_TRUE(download_font_from(server.url(), limits, &not_written).startsWith("The font could not be downloaded"));
    EXPECT_FALSE(not_written);
}

TEST_F(FontTest, AStalledOrEndlessTransferEnds) {
    server.stall();
    limits.stall_ms = 300;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(str(download()), str(failed("no answer from the server")));
    EXPECT_LT(timer.elapsed(), 20000);  // by the limit given, not the default of 30 s

    // Back to the defaults, or the 300 ms limit would still apply. The new maximum lies above the
    // 100000 bytes a font needs and below the 400000 sent, so only the upper limit can refuse it.
    limits = {};
    limits.max_bytes = 120000;
    server.reply(200, to_bytes(setup_fixtures::font_body(400000)));
    EXPECT_EQ(str(download()), str(failed("the file is too large")));
    EXPECT_FALSE(QFileInfo::exists(font()));
}

TEST_F(FontTest, OnlyHttpsLeavesTheMachine) {
    // Plain HTTP is for this machine only (and in test builds only); nothing is requested.
    for (const char* address : {"http://example.com/MPLUSRounded1c-Bold.ttf", "ftp://127.0.0.1/font.ttf", "file:///etc/passwd"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(str(download_font_from(address, limits)), str(failed("not an HTTPS address")));
    }
    EXPECT_EQ(server.requests, 0);
}

TEST_F(FontTest, DownloadFontUsesTheBuiltInAddress) {
    server.reply(200, to_bytes(setup_fixtures::font_body(150000)));
    qputenv("KVORAN_SETUP_TEST_FONT_URL", server.url().toUtf8());
    // EXPECT rather than ASSERT, which would leave the test on failure and keep the variable set
    // for later tests.
    EXPECT_EQ(str(download_font()), "");
    qunsetenv("KVORAN_SETUP_TEST_FONT_URL");
    EXPECT_EQ(server.requests, 1);
}

TEST(FontCheck, KnowsTheFontSignatures) {
    EXPECT_TRUE(looks_like_font(to_bytes(setup_fixtures::font_body(1000))));
    QByteArray otf = to_bytes(setup_fixtures::font_body(1000));
    otf.replace(0, 4, "OTTO");
    EXPECT_TRUE(looks_like_font(otf));
    EXPECT_FALSE(looks_like_font("<!DOCTYPE html><html>"));
    QByteArray no_tables = to_bytes(setup_fixtures::font_body(1000));
    // Bytes 4 and 5 hold the number of tables, so the signature is still right but the font is
    // empty.
    no_tables[4] = no_tables[5] = 0;
    EXPECT_FALSE(looks_like_font(no_tables));
    // The header takes 12 bytes and a table record 16, so 28 are needed and 20 end inside the
    // first record.
    EXPECT_FALSE(looks_like_font(to_bytes(setup_fixtures::font_body(20))));  // the table record is cut off
}

}  // namespace
