#include "setup/install.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <filesystem>
#include <memory>
#include <system_error>

#include "setup/build_settings.h"
#include "setup/image_check.h"
#include "setup/state.h"

namespace setup {
namespace {

QString cannot_write(const QString& folder) {
    return pick_text("Can't write into %1.", "Não foi possível gravar em %1.").arg(folder);
}

QString image_not_opened() { return pick_text("The image can't be opened.", "A imagem não pode ser aberta."); }

QString copy_failed() {
    return pick_text("Copying the image failed (disk full?).", "A cópia da imagem falhou (disco cheio?).");
}

QString disc_folder() { return install_dir + "/disc"; }

}  // namespace

void create_dirs(const QString& folder) {
    std::error_code error;
#ifdef _WIN32
    std::filesystem::create_directories(std::filesystem::path(folder.toStdWString()), error);
#else
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
#endif
}

bool space_is_enough(qint64 image_size, qint64 old_size, qint64 available) {
    return image_size + free_space_margin < old_size + available;
}

QString no_space_text(const QString& folder, qint64 image_size) {
    const QString gigabytes = QString::number((double)image_size / 1e9, 'f', 1);
    return pick_text("Not enough free space in %1 (%2 GB needed).",
                     "Não há espaço livre suficiente em %1 (são precisos %2 GB).")
        .arg(folder, gigabytes);
}

QString install_image(const QString& image_path, const ImageCheck& check, QByteArray* digest,
                      const ProgressCallback& progress) {
    const QString folder = disc_folder();
    create_dirs(folder);

    QSaveFile executable(folder + "/" + check.executable_name);
    if (!executable.open(QIODevice::WriteOnly) || executable.write(check.executable) != check.executable.size() ||
        !executable.commit())
        return cannot_write(folder);

    const QString destination = folder + "/game.iso";
    // Unbuffered: every 8 MiB chunk goes straight to the system, so a failed write shows at once.
    QFile image(image_path);
    if (!image.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return image_not_opened();

    QCryptographicHash hash(QCryptographicHash::Sha1);
    const std::unique_ptr<char[]> chunk(new char[copy_chunk_bytes]);
    qint64 done = 0;
    auto report = [&] {
        if (progress) progress(done, check.image_size);
    };

    const QString destination_canonical = QFileInfo(destination).canonicalFilePath();
    if (!destination_canonical.isEmpty() && destination_canonical == QFileInfo(image_path).canonicalFilePath()) {
        // The installed image itself: only its digest is wanted.
        while (!image.atEnd()) {
            const qint64 got = image.read(chunk.get(), copy_chunk_bytes);
            // A read error would otherwise spin here for ever, and a partial digest would give a
            // wrong verdict.
            if (got <= 0) return image_not_opened();
            hash.addData(QByteArrayView(chunk.get(), got));
            done += got;
            report();
        }
        *digest = hash.result().toHex();
        return QString();
    }

    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() > 0) {
        const QFileInfo old(destination);
        const qint64 old_size = old.exists() ? old.size() : 0;
        if (!space_is_enough(check.image_size, old_size, storage.bytesAvailable()))
            return no_space_text(folder, check.image_size);
    }

    const QString temporary = destination + ".part";
    QFile part(temporary);
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return cannot_write(folder);
    while (!image.atEnd()) {
        const qint64 got = image.read(chunk.get(), copy_chunk_bytes);
        if (got <= 0 || part.write(chunk.get(), got) != got) {
            part.close();
            QFile::remove(temporary);
            return copy_failed();
        }
        hash.addData(QByteArrayView(chunk.get(), got));
        done += got;
        report();
    }
    part.close();
    if (part.error() != QFileDevice::NoError) {
        QFile::remove(temporary);
        return copy_failed();
    }
    QFile::remove(destination);
    if (!QFile::rename(temporary, destination)) return cannot_write(folder);
    *digest = hash.result().toHex();
    return QString();
}

bool is_installed() {
    const QString folder = disc_folder();
    if (!QFileInfo::exists(folder + "/game.iso")) return false;
    for (int r = 0; r < release_row_count; ++r) {
        const ReleaseRow& row = release_row(r);
        QFile executable(folder + "/" + QString::fromLatin1(row.executable_name));
        if (!executable.open(QIODevice::ReadOnly) || executable.size() > max_executable_bytes) continue;
        if (sha1_hex(executable.readAll()) == QByteArray(row.executable_sha1)) return true;
    }
    return false;
}

QString redump_verdict(const QByteArray& digest, bool european) {
    if (!european) return QString();
    if (digest.size() == 40 && digest == QByteArray(build_settings().image_sha1_eu))
        return pick_text("The whole image matches the known good dump (Redump).",
                         "A imagem inteira confere com o dump de referência (Redump).");
    return pick_text("The image differs from the known good dump (Redump), but its executable is the right "
                     "one: if something goes wrong, try a clean dump.",
                     "A imagem difere do dump de referência (Redump), mas o executável é o certo: se algo der "
                     "errado, tente um dump limpo.");
}

}  // namespace setup
