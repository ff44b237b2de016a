// Downloads the high-resolution font M PLUS Rounded 1c (bold) with its licence into the install
// folder's `fonts`, where the port looks for it.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace setup {

extern const char* const font_file_name;  // "MPLUSRounded1c-Bold.ttf"
constexpr qint64 min_font_bytes = 100000;

struct FontDownloadLimits {
    int stall_ms = 30000;             // no byte for this long ends the download
    int total_ms = 10 * 60 * 1000;    // nor may it take longer than this in all
    qint64 max_bytes = 64ll << 20;    // the font is about 3.5 MB
};

// Empty when the font is in place (already there, or downloaded and saved), else the user text
// of the failure; *not_written is set when the download worked but a file could not be written.
// Waits in a local event loop of the calling thread.
QString download_font(bool* not_written = nullptr);
QString download_font_from(const QString& address, const FontDownloadLimits& limits, bool* not_written = nullptr);

// The files a download writes.
QStringList font_files();

// Whether the bytes start like a TrueType or OpenType font (an sfnt header and a table
// directory that fits).
bool looks_like_font(const QByteArray& body);

}  // namespace setup
