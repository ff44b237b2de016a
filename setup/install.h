// Installs a checked image: the boot executable and the image itself into the install
// folder's `disc`, hashing the image on the way for the known-good-dump verdict.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace setup {

struct ImageCheck;

// Bytes done so far and the image size, after every chunk.
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

constexpr qint64 copy_chunk_bytes = 8 << 20;
// The copy needs this much room beyond the image itself.
constexpr qint64 free_space_margin = 0x3FFFFFF;

// Writes disc/<executable_name> and disc/game.iso under their temporary names and puts both in
// place only when both are complete: whatever fails, the old install stays as it was. Returns the
// empty text on success, with the image's SHA-1 (40 lower-case hex digits) in *digest; else the
// user text of the failure. Runs on the caller's thread; progress is called there.
QString install_image(const QString& image_path, const ImageCheck& check, QByteArray* digest,
                      const ProgressCallback& progress);

// The files an install writes into the folder `disc`.
QStringList disc_files();

// When `image_path` is the temporary file an interrupted install left, the refusal to take it as
// the source; else empty. Such a file can be a whole image, which the check accepts.
QString unfinished_copy_refusal(const QString& image_path);

// Whether disc/game.iso exists and an extracted executable of either release is accepted (by its
// digest, or by its layout where the build has no digest).
bool is_installed();

// For a European install, whether the whole image is the known good dump, or that it could not
// be compared when the build has no digest of the dump; empty otherwise.
QString redump_verdict(const QByteArray& digest, bool european);

// The free-space rule: the copy goes ahead only when the free space exceeds the image by more
// than the margin (the old game.iso stays until the new one is complete, so it frees nothing).
// A storage whose free space cannot be measured, or that reports none (some file systems give no
// figure), is not tested: the copy to the temporary names keeps the old install if it is full.
bool space_is_enough(qint64 image_size, bool measured, qint64 available);
QString no_space_text(const QString& folder, qint64 image_size);

// A size for the user: in GB from 1 GB on, else in MB.
QString size_text(qint64 bytes);

}  // namespace setup
