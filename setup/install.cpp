/*
 * Copies a checked disc image and its boot executable into the install folder, hashing the image
 * as it passes, and later tells whether an install stands there. install_image drives the work: it
 * opens the source, turns down an unfinished copy, tests the free space, stages the executable,
 * then streams the image through read_whole_image. The two commits come last, executable before
 * image, with keep_old_executable and put_back undoing the first if the second fails before its
 * rename. Failures travel as user text, where an empty string means success. The digest feeds
 * redump_verdict, which only informs the user and cannot fail an install.
 */
#include "setup/install.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <filesystem>
#include <memory>
#include <system_error>

#include "setup/build_settings.h"
#include "setup/files.h"
#include "setup/image_check.h"
#include "setup/sha1.h"
#include "setup/state.h"

namespace setup {
namespace {

// A source that is not a regular file gets its own wording; for other outcomes the reason is
// derived from the error code.
QString image_not_opened(OpenOutcome outcome, int error) {
    const QString reason = outcome == OpenOutcome::not_regular
                               ? pick_text("it is no longer a file but a folder, a device or a pipe",
                                           "ela não é mais um arquivo, e sim uma pasta, um dispositivo ou um pipe")
                               : open_error_reason(error);
    return pick_text("The image can't be opened.", "A imagem não pode ser aberta.") + reason_sentence(reason);
}

QString unfinished_copy_text(const QString& path) {
    return pick_text("%1 is the unfinished copy an interrupted install left behind, not your disc image: choose the "
                     "image itself.",
                     "%1 é a cópia inacabada deixada por uma instalação interrompida, não a imagem do seu disco: "
                     "escolha a própria imagem.")
        .arg(path);
}

QString read_failed(int error) {
    return pick_text("Reading the image failed: %1.", "A leitura da imagem falhou: %1.").arg(error_reason(error));
}

QString image_changed() {
    return pick_text("The image changed while it was being copied (it no longer has the size it had when it was "
                     "checked): check it again.",
                     "A imagem mudou durante a cópia (ela não tem mais o tamanho que tinha ao ser verificada): "
                     "verifique-a de novo.");
}

QString disc_folder() { return install_dir + "/disc"; }

// Reads the whole source in chunks, handing each to `take` (which may refuse it), then checks
// that the source still has the size the check measured. Empty, or the failure's text.
template <typename Take>
QString read_whole_image(ReadFile* source, const ImageCheck& check, Sha1* hash,
                         const ProgressCallback& progress, Take take) {
    // On the heap because 8 MiB would overflow a typical thread stack.
    const std::unique_ptr<char[]> chunk(new char[copy_chunk_bytes]);
    qint64 done = 0;
    for (;;) {
        const qint64 got = read_some(source, chunk.get(), copy_chunk_bytes);
        // A negative count is a failed read, zero the end of the file; only the latter goes on to
        // the size test.
        if (got < 0) return read_failed(source->error);
        if (got == 0) break;
        // The chunk is handed over before it is hashed, so a refused chunk ends the loop with a
        // partial hash, which the callers discard along with the copy.
        const QString refused = take(chunk.get(), got);
        if (!refused.isEmpty()) return refused;
        sha1_add(hash, chunk.get(), got);
        done += got;
        // Calling an empty std::function throws, so a caller may pass none. The total is the size
        // from the check, not a fresh one.
        if (progress) progress(done, check.image_size);
    }
    // Counts the bytes really read: if the check measured 1000 and the file now ends after 900, or
    // runs on to 1100, the copy is refused.
    return done == check.image_size ? QString() : image_changed();
}

// The executable an install replaces, put back when the image cannot follow the new one into
// place. One larger than any release's is no part of a working install and is not kept.
struct OldExecutable {
    // Something stood at the path, even if it could not be read; put_back then must not delete
    // what is there.
    bool existed = false;
    // True only when bytes holds the entire file; existed without kept means there is nothing to
    // restore from.
    bool kept = false;
    QByteArray bytes;
};

OldExecutable keep_old_executable(const QString& path) {
    OldExecutable old;
    std::error_code error;
    const std::filesystem::path native = native_path(path);
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing.
    old.existed = std::filesystem::exists(std::filesystem::symlink_status(native, error));
    QFile file(path);
    if (old.existed && file.open(QIODevice::ReadOnly) && file.size() <= max_executable_bytes) {
        old.bytes = file.readAll();
        // A short read leaves kept false, so a truncated executable is not written back later.
        old.kept = old.bytes.size() == file.size();
    }
    return old;
}

// With no earlier file, as when the folder held the other release, the new executable is removed;
// with a kept one, its bytes are rewritten; with one that was not kept, the path is left alone.
// Errors are dropped here because the caller already returns the text of the commit that failed.
void put_back(const QString& path, const OldExecutable& old) {
    std::error_code error;
    if (!old.existed) std::filesystem::remove(native_path(path), error);
    else if (old.kept) write_whole_file(path, old.bytes);
}

}  // namespace

// Lists the executables of both releases, since the cleanup and the refusal run without knowing
// which release an interrupted install was writing.
QStringList disc_files() {
    QStringList files;
    for (int r = 0; r < release_row_count; ++r)
        files << disc_folder() + "/" + QString::fromLatin1(release_row(r).executable_name);
    files << disc_folder() + "/game.iso";
    return files;
}

QString unfinished_copy_refusal(const QString& image_path) {
    // Only the suffixed names are refused; game.iso itself is a valid source and takes the
    // in-place path of install_image.
    for (const QString& file : disc_files())
        if (same_file(image_path, file + temporary_suffix)) return unfinished_copy_text(image_path);
    return QString();
}

bool space_is_enough(qint64 image_size, bool measured, qint64 available) {
    // The comparison is strict: an image of 4,700,000,000 bytes plus the margin of 67,108,863
    // gives 4,767,108,863, so at least 4,767,108,864 bytes must be free.
    return !measured || available <= 0 || image_size + free_space_margin < available;
}

QString size_text(qint64 bytes) {
    // Units are decimal: 4,700,000,000 gives "4.7 GB", 250,000,000 gives "250 MB". Below 10 MB one
    // decimal is kept, so 2,500,000 gives "2.5 MB".
    if (bytes >= 1000000000) return QString::number((double)bytes / 1e9, 'f', 1) + " GB";
    const double megabytes = (double)bytes / 1e6;
    return QString::number(megabytes, 'f', megabytes < 10 ? 1 : 0) + " MB";
}

QString no_space_text(const QString& folder, qint64 image_size) {
    // Both values go into one arg call, so a folder name that itself contains "%2" is not
    // substituted.
    return pick_text("Not enough free space in %1 (%2 needed).",
                     "Não há espaço livre suficiente em %1 (são precisos %2).")
        .arg(folder, size_text(image_size));
}

// check must come from a successful check_image of the same path: executable_name is set only
// then, and image_size drives both the space test and the changed-image test. *digest is written
// only on success.
QString install_image(const QString& image_path, const ImageCheck& check, QByteArray* digest,
                      const ProgressCallback& progress) {
    const QString folder = disc_folder();
    const QString destination = folder + "/game.iso";

    // Nothing is written before the source is known to be readable and not one of the install's
    // own files: copying a file onto itself truncates it.
    ReadFile source;
    const OpenOutcome opened = open_for_reading(&source, image_path);
    if (opened != OpenOutcome::opened) return image_not_opened(opened, source.error);
    // Declared after source, so it is destroyed first and closes the file on each later return.
    struct Closer {
        ReadFile* file;
        ~Closer() { close_reading(file); }
    } closer{&source};
    const QString unfinished = unfinished_copy_refusal(image_path);
    if (!unfinished.isEmpty()) return unfinished;

    // The installed image itself: no copy, only its digest (and the executable beside it).
    const bool in_place = same_file(image_path, destination);
    if (!in_place) {
        // The folder is made before its storage is queried, so that the figures are those of the
        // place the copy goes to.
        create_dirs(folder);
        const QStorageInfo storage(folder);
        if (!space_is_enough(check.image_size, storage.isValid() && storage.isReady(), storage.bytesAvailable()))
            return no_space_text(folder, check.image_size);
    }

    // Both files are written under their temporary names and go into place only when both are
    // whole, the executable first: a failure or a kill on the way leaves the old install as it
    // was, and the next run removes what it left.
    const QString executable_path = folder + "/" + check.executable_name;
    FileWrite executable;
    if (!begin_write(&executable, executable_path) ||
        !write_bytes(&executable, check.executable.constData(), check.executable.size()) ||
        !complete_write(&executable))
        return cannot_write_text(executable_path, executable.error);

    Sha1 hash;
    if (in_place) {
        // Accepts each chunk without writing it: the image is already in place and only its hash
        // and size are wanted.
        const QString error = read_whole_image(&source, check, &hash, progress,
                                               [](const char*, qint64) { return QString(); });
        if (!error.isEmpty()) {
            abandon_write(&executable);
            return error;
        }
        // Committed only after the whole image was read, so a failed read leaves the installed
        // executable untouched.
        if (!commit_write(&executable)) return cannot_write_text(executable_path, executable.error);
        *digest = sha1_result_hex(&hash);
        return QString();
    }

    FileWrite image;
    if (!begin_write(&image, destination)) {
        // The executable is complete under its temporary name by now, so every failure from here
        // to its commit has to discard it too.
        abandon_write(&executable);
        return cannot_write_text(destination, image.error);
    }
    // The lambda turns a failed write into text, which stops the reading; error therefore covers
    // both sides of the copy.
    const QString error = read_whole_image(&source, check, &hash, progress, [&](const char* data, qint64 size) {
        return write_bytes(&image, data, size) ? QString() : cannot_write_text(destination, image.error);
    });
    if (!error.isEmpty()) {
        abandon_write(&image);
        abandon_write(&executable);
        return error;
    }
    if (!complete_write(&image)) {
        abandon_write(&executable);
        return cannot_write_text(destination, image.error);
    }
    // Has to run before the commit below, which replaces the file it reads.
    const OldExecutable old = keep_old_executable(executable_path);
    if (!commit_write(&executable)) {
        abandon_write(&image);
        // renamed tells whether the commit failed after the new file took the name; if it failed
        // earlier, the old executable is still there and needs no restoring.
        if (executable.renamed) put_back(executable_path, old);
        return cannot_write_text(executable_path, executable.error);
    }
    if (!commit_write(&image)) {
        // Past its rename the new image stands, and the executable with it.
        if (!image.renamed) put_back(executable_path, old);
        return cannot_write_text(destination, image.error);
    }
    *digest = sha1_result_hex(&hash);
    return QString();
}

// game.iso only has to exist, its content is not read here; the proof rests on an executable
// beside it, and one accepted row is enough.
bool is_installed() {
    const QString folder = disc_folder();
    if (!QFileInfo::exists(folder + "/game.iso")) return false;
    for (int r = 0; r < release_row_count; ++r) {
        const ReleaseRow& row = release_row(r);
        QFile executable(folder + "/" + QString::fromLatin1(row.executable_name));
        // The size is tested before readAll so that an oversized file is not loaded; the loop then
        // tries the other release.
        if (!executable.open(QIODevice::ReadOnly) || executable.size() > max_executable_bytes) continue;
        if (accept_executable(r, executable.readAll()) != Acceptance::refused) return true;
    }
    return false;
}

QString redump_verdict(const QByteArray& digest, bool european) {
    // The build settings are consulted for a European dump only, so the Japanese release gets no
    // verdict.
    if (!european) return QString();
    if (!digest_known(build_settings().image_sha1_eu))
        return pick_text("The image could not be compared with the known good dump (Redump): this build has no "
                         "digest of it.",
                         "Não foi possível comparar a imagem com o dump de referência (Redump): esta versão não tem "
                         "o digest dele.");
    // The comparison is case-sensitive, so the setting must be in lower case like the digest. An
    // empty digest falls through to the "differs" text.
    if (digest.size() == 40 && digest == QByteArray(build_settings().image_sha1_eu))
        return pick_text("The whole image matches the known good dump (Redump).",
                         "A imagem inteira confere com o dump de referência (Redump).");
    return pick_text("The image differs from the known good dump (Redump), but its executable is the right "
                     "one: if something goes wrong, try a clean dump.",
                     "A imagem difere do dump de referência (Redump), mas o executável é o certo: se algo der "
                     "errado, tente um dump limpo.");
}

}  // namespace setup
