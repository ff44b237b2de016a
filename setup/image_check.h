// The disc image check: finds the sector layout of a chosen image, looks for one of the two
// releases' boot executables in its root directory and compares the executable's SHA-1 with
// the release table, or, where the build has no SHA-1 of a release, tests its layout.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

class QFile;

namespace setup {

struct SectorLayout {
    uint64_t sector_size;
    uint64_t data_offset;  // where the 2048 data bytes start inside a sector
};

// The layouts in the order they are tried, the same table as the port's disc reader.
constexpr int sector_layout_count = 4;
extern const SectorLayout sector_layouts[sector_layout_count];

struct ReleaseRow {
    const char* executable_name;  // in the image's root directory, upper case
    const char* executable_sha1;  // 40 lower-case hex digits, or the build's "unknown"
    const char* title;            // UTF-8
};

constexpr int release_row_count = 2;
// The European row first, then the Japanese one.
const ReleaseRow& release_row(int index);

// Whether a digest setting holds a digest (40 characters) rather than the build's "unknown".
bool digest_known(const char* sha1);

enum class Acceptance {
    refused,
    verified,   // its SHA-1 is the release's
    by_layout,  // the build has no SHA-1 of the release, and it is laid out as that release alone
};
// Whether `executable` is the boot executable of release row `row`.
Acceptance accept_executable(int row, const QByteArray& executable);

struct ImageCheck {
    bool ok = false;
    QString message;         // what to show the user, success or failure
    QByteArray executable;   // the boot executable as read from the image (also on a digest mismatch)
    QString executable_name; // set on success only
    bool european = false;   // set on success only
    qint64 image_size = 0;   // set as soon as the file is open
};

// Checks one image; every outcome comes back through ok and message. Checks run one at a time:
// the layout found is kept process-wide for read_sectors.
ImageCheck check_image(const QString& path);

// Up to byte_count bytes of logical data from first_sector on, with the current layout;
// shorter at the end of the file.
QByteArray read_sectors(QFile& image, uint32_t first_sector, uint32_t byte_count);

// The layout read_sectors uses: 2048/0 until a check finds one, then that one.
SectorLayout current_layout();

// SHA-1 as 40 lower-case hex characters.
QByteArray sha1_hex(const QByteArray& data);

// Limits on what the check reads into memory from sizes stored in the image: a real root
// directory is a few sectors, a real boot executable a few MiB (it has to fit in the 32 MiB of
// guest memory).
constexpr uint32_t max_directory_bytes = 16u << 20;
constexpr uint32_t max_executable_bytes = 32u << 20;

}  // namespace setup
