/*
 * Fetches one font over the network and saves it, with a credit and licence text, in the install
 * folder's fonts. download_font takes the address from the build settings and hands it to
 * download_font_from, which does the work: it stops at once when a font is already there, then
 * checks the address, collects the whole reply in memory while a local event loop runs, and checks
 * what came. The disk is touched only after the body has passed those checks. Both return an empty
 * text on success and a text for the user otherwise.
 */
#include "setup/font_download.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "setup/build_settings.h"
#include "setup/files.h"
#include "setup/state.h"

namespace setup {

const char* const font_file_name = "MPLUSRounded1c-Bold.ttf";

namespace {

const char kCreditHeader[] =
    "M PLUS Rounded 1c (MPLUSRounded1c-Bold.ttf), from https://github.com/google/fonts/tree/main/ofl/mplusrounded1c\n"
    "Copyright 2021 The M+ FONTS Project Authors (https://github.com/coz-m/MPLUS_FONTS)\n"
    "\n";
const char kLicenceLine[] = "Licensed under the SIL Open Font License, Version 1.1: https://openfontlicense.org\n";

QString download_failed(const QString& reason) {
    return pick_text("The font could not be downloaded (%1): the texts keep the disc's font.",
                     "A fonte não pôde ser baixada (%1): os textos ficam com a fonte do disco.")
        .arg(reason);
}

// Only HTTPS leaves the machine; test builds may also speak plain HTTP to this machine.
bool address_allowed(const QUrl& url) {
    if (url.scheme() == "https") return true;
    if (url.scheme() != "http" || !build_settings().loopback_http) return false;
    if (url.host() == "localhost") return true;
    QHostAddress host;
    return host.setAddress(url.host()) && host.isLoopback();
}

// Reads four bytes, highest first: 00 01 00 00 gives 0x00010000. The caller makes sure that at + 4
// lies within the data.
uint32_t be32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + at;
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

}  // namespace

bool looks_like_font(const QByteArray& body) {
    if (body.size() < 12) return false;
    const uint32_t version = be32(body, 0);
    // TrueType outlines (1.0 or Apple's 'true'), CFF outlines ('OTTO').
    if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F) return false;
    const uint32_t tables = (uint8_t)body[4] << 8 | (uint8_t)body[5];
    // The header takes 12 bytes and each table record 16, so a font with 20 tables needs at least
    // 332 bytes.
    return tables > 0 && 12 + 16 * (qsizetype)tables <= body.size();
}

QString download_font(bool* not_written) {
    return download_font_from(QString::fromUtf8(build_settings().font_address), {}, not_written);
}

// The order matters: download_font_from takes the font from index 0 and the licence from index 1.
QStringList font_files() {
    const QString fonts = install_dir + "/fonts";
    return {fonts + "/" + QString::fromLatin1(font_file_name), fonts + "/OFL.txt"};
}

QString download_font_from(const QString& address, const FontDownloadLimits& limits, bool* not_written) {
    if (not_written) *not_written = false;
    const QStringList files = font_files();
    const QString& font_path = files[0];
    // The size is 0 for a missing file as well as an empty one, so an empty font file is
    // downloaded again.
    if (QFileInfo(font_path).size() > 0) return QString();

    const QUrl url(address, QUrl::TolerantMode);
    if (!address_allowed(url)) return download_failed(pick_text("not an HTTPS address", "não é um endereço HTTPS"));

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Redirects are followed, but not from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A stalled or endless transfer must not hold the tool for ever.
    request.setTransferTimeout(limits.stall_ms);
    QNetworkReply* reply = network.get(request);

    QString abort_reason;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > limits.max_bytes && abort_reason.isEmpty()) {
            // Set before abort(), which ends the reply as cancelled: without a reason here the
            // code below would report a server that did not answer.
            abort_reason = pick_text("the file is too large", "o arquivo é grande demais");
            reply->abort();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        if (abort_reason.isEmpty()) abort_reason = pick_text("the download took too long", "o download demorou demais");
        reply->abort();
    });
    deadline.start(limits.total_ms);
    // A reply that has already finished sends no further signal, and the loop would then have
    // nothing to end it but the deadline.
    if (!reply->isFinished()) loop.exec();
    deadline.stop();

    const QByteArray body = reply->readAll();
    QString error;
    if (!abort_reason.isEmpty()) error = abort_reason;
    else if (reply->error() == QNetworkReply::OperationCanceledError)
        // What the transfer time-out reports.
        error = pick_text("no answer from the server", "o servidor não respondeu");
    else if (reply->error() != QNetworkReply::NoError)
        error = reply->errorString();
    reply->deleteLater();

    if (!error.isEmpty() || body.size() < min_font_bytes) return download_failed(error.isEmpty() ? "?" : error);
    // A captive portal or an error page must not be saved as the font the port then loads.
    if (!looks_like_font(body))
        return download_failed(pick_text("not a TrueType/OpenType font", "não é uma fonte TrueType/OpenType"));

    // The licence first: a font is never in place without it, and the next install, which keeps
    // a font in place, would not write it.
    QByteArray credit = kCreditHeader;
    QFile licence(tool_dir + "/licenses/OFL-1.1.txt");
    if (licence.open(QIODevice::ReadOnly)) credit += licence.readAll();
    else credit += kLicenceLine;
    QString failure = write_whole_file(files[1], credit);
    if (failure.isEmpty()) failure = write_whole_file(font_path, body);
    // Tells the caller that the network part worked and the disk was the problem.
    if (!failure.isEmpty() && not_written) *not_written = true;
    return failure;
}

}  // namespace setup
