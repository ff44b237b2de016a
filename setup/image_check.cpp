/*
 * Decides whether a file is a disc image the port can be installed from, and hands back the
 * executable found in it. check_image finds the sector layout, reads the volume descriptor and the
 * root directory, looks for the executable of a known release, and accepts it by digest or by its
 * layout. Last, it makes sure that SYSTEM.CNF starts that same executable. The layout it detects
 * is kept in a variable of this file that read_sectors and sectors_held use, so detection has to
 * come before any other read of an image. The first test that fails ends the check with a message
 * for the user.
 */
#include "setup/image_check.h"

#include <QFile>
#include <cstring>

#include "runtime/boot_name.h"
#include "runtime/release_layout.h"
#include "setup/build_settings.h"
#include "setup/files.h"
#include "setup/sha1.h"
#include "setup/state.h"

namespace setup {

// Each pair is a sector's size in the file and where its 2048 data bytes begin. The data of sector
// 16 therefore starts at byte 32768, 39168, 37648 or 37656.
const SectorLayout sector_layouts[sector_layout_count] = {{2048, 0}, {2448, 0}, {2352, 16}, {2352, 24}};

namespace {

// The layout of the image detected last. A check that recognises no layout leaves the earlier
// value in place.
SectorLayout layout = {2048, 0};

const char kEuropeanName[] = "SLES_908.17";

// Reads four bytes, lowest first. The caller makes sure that at + 4 lies within the data.
uint32_t le32(const QByteArray& data, qsizetype at) {
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData()) + at;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Where a directory record says its file lies: extent is the first sector, size is in bytes. The
// values come straight from the image, so users must check them against what the file holds.
struct Found {
    bool found = false;
    uint32_t extent = 0;
    uint32_t size = 0;
};

// Walks the root directory's records for one name; reads nothing outside `dir`.
Found find_in_directory(const QByteArray& dir, const char* name) {
    const qsizetype end = dir.size();
    const QString wanted = QString::fromLatin1(name);
    qsizetype offset = 0;
    while (offset < end) {
        const uint8_t length = (uint8_t)dir[offset];
        if (length == 0) {
            // The rest of this 2048-byte block is padding: records never straddle blocks.
            offset = offset - offset % 2048 + 2048;
            // From offset 2000 the walk goes on at 2048, and from 4096 at 6144, so even a block
            // that is all zero moves it forward.
            continue;
        }
        // A record whose fixed part runs past the data ends the walk: nothing after it can be
        // trusted.
        if (offset + 33 > end) break;
        // The name's length is a byte of the image, so it is cut to what is left of the directory
        // data.
        const qsizetype id_length = qMin<qsizetype>((uint8_t)dir[offset + 32], end - (offset + 33));
        QString id = QString::fromLatin1(dir.constData() + offset + 33, id_length);
        // Names carry a version after a semicolon: "SLES_908.17;1" has to match "SLES_908.17".
        const qsizetype semicolon = id.indexOf(';');
        if (semicolon >= 0) id.truncate(semicolon);
        // Only the name from the disc is put in upper case, so callers must pass theirs in upper
        // case. The fields at 2 and 10 lie within the 33 bytes checked above.
        if (id.toUpper() == wanted) return {true, le32(dir, offset + 2), le32(dir, offset + 10)};
        offset += length;
    }
    return {};
}

// One message in both languages. Its %1 and %2 must mean the same in each, because the arguments
// are filled in after the language is picked.
struct Texts {
    const char* english;
    const char* portuguese;
};

const Texts kCannotOpen = {"The file can't be opened.", "O arquivo não pode ser aberto."};
const Texts kNotRegular = {
    "This is not a file but a folder, a device or a pipe: choose the disc image file itself.",
    "Isto não é um arquivo, e sim uma pasta, um dispositivo ou um pipe: escolha o próprio arquivo da imagem do "
    "disco."};
// %1 is the whole sectors held. %2 is either the volume's sector count or the end of the
// executable, whichever test failed.
const Texts kIncomplete = {
    "This image is incomplete: the file ends after %1 of the %2 sectors its disc needs (the copy or the "
    "download was cut short). Make the image again.",
    "Esta imagem está incompleta: o arquivo termina depois de %1 dos %2 setores de que o disco precisa (a cópia "
    "ou o download foi interrompido). Faça a imagem de novo."};
// No sector counts here: the number needed is read from the descriptor, which is itself not whole.
const Texts kCutInDescriptor = {
    "This image is incomplete: the file ends inside its volume descriptor (sector 16), so the copy or the download "
    "was cut short. Make the image again.",
    "Esta imagem está incompleta: o arquivo termina dentro do descritor de volume (setor 16), então a cópia ou o "
    "download foi interrompido. Faça a imagem de novo."};
const Texts kNotImage = {"This is not a disc image (ISO 9660).", "Isto não é uma imagem de disco (ISO 9660)."};
const Texts kOtherBuild = {
    "This disc's executable is another build (a modified or translated version, like the Brazilian fan "
    "translation): the port needs the original European or Japanese release.",
    "O executável deste disco é outro build (uma versão modificada ou traduzida, como a tradução brasileira "
    "de fãs): o port precisa da versão europeia ou japonesa original."};
// Sizes no executable of either release can have: the directory record is damaged, whatever
// the executable is.
const Texts kExecutableEmpty = {
    "This disc's directory gives its executable %1 a size of 0 bytes: the image is damaged. Make the image again.",
    "O diretório deste disco dá ao executável %1 o tamanho de 0 bytes: a imagem está danificada. Faça a imagem "
    "de novo."};
const Texts kExecutableTooLarge = {
    "This disc's directory gives its executable %1 a size of %2 bytes, more than the 32 MiB of the console's "
    "memory that an executable must fit into: the image is damaged. Make the image again.",
    "O diretório deste disco dá ao executável %1 o tamanho de %2 bytes, mais que os 32 MiB de memória do console "
    "em que um executável precisa caber: a imagem está danificada. Faça a imagem de novo."};
const Texts kOtherGame = {
    "This disc is another game or another region: the European (SLES-90817) or the Japanese (SLPS-60329) "
    "release is needed.",
    "Este disco é de outro jogo ou outra região: é preciso a versão europeia (SLES-90817) ou a japonesa "
    "(SLPS-60329)."};

// Follows the release's title in the message of an image that is accepted.
const Texts kByLayout = {
    ": recognised by its layout, not verified (this build has no digest to compare it with).",
    ": reconhecido pelo layout, não verificado (esta versão não tem o digest para compará-lo)."};

// What kvoran starts: the name the image's SYSTEM.CNF gives, which must be the executable the
// install writes beside the image.
const Texts kBootNotPlain = {
    "This disc's SYSTEM.CNF starts \"%1\", which is no plain file name (it holds a folder separator, \"..\", a "
    "control character or a letter outside ASCII): kvoran would not start it.",
    "O SYSTEM.CNF deste disco inicia \"%1\", que não é um simples nome de arquivo (contém um separador de pastas, "
    "\"..\", um caractere de controle ou uma letra fora do ASCII): o kvoran não o iniciaria."};
const Texts kBootTooLong = {
    "This disc's SYSTEM.CNF starts a file of %1 characters (\"%2\"), longer than the 31 kvoran reads: kvoran would "
    "not start it.",
    "O SYSTEM.CNF deste disco inicia um arquivo de %1 caracteres (\"%2\"), mais longo que os 31 que o kvoran lê: o "
    "kvoran não o iniciaria."};
const Texts kBootOther = {
    "This disc's SYSTEM.CNF starts \"%1\", not its executable %2: kvoran would not find what it starts.",
    "O SYSTEM.CNF deste disco inicia \"%1\", e não o executável dele, %2: o kvoran não encontraria o que ele "
    "inicia."};
const Texts kBootNone = {
    "This disc's SYSTEM.CNF names no boot executable (or the disc has none): kvoran then starts SLES_908.17, but "
    "this disc's executable is %1.",
    "O SYSTEM.CNF deste disco não indica nenhum executável de boot (ou o disco não tem um): o kvoran então inicia "
    "SLES_908.17, mas o executável deste disco é %1."};

const Texts kBootUnreadable = {
    "This disc's SYSTEM.CNF lies past the end of the image, so kvoran reads no boot executable from it and starts "
    "SLES_908.17, but this disc's executable is %1.",
    "O SYSTEM.CNF deste disco fica além do fim da imagem, então o kvoran não lê dele nenhum executável de boot e "
    "inicia SLES_908.17, mas o executável deste disco é %1."};

QString text(const Texts& t) { return pick_text(t.english, t.portuguese); }

// The whole sectors a file of this size holds, in the current layout.
uint64_t sectors_held(qint64 file_size) { return file_size < 0 ? 0 : (uint64_t)file_size / layout.sector_size; }

QString incomplete_text(uint64_t held, uint64_t needed) {
    return text(kIncomplete).arg(held).arg(needed);
}

// A name out of the image, for the user: control characters as \xNN, so that none reaches a
// terminal raw, and no more than a line of it.
QString shown_name(const QByteArray& name) {
    // Each byte becomes the character of the same number, as in Latin-1, and a byte 1B is shown as
    // \x1B. The limit of 80 counts bytes of the name, not characters written.
    QString out;
    for (qsizetype i = 0; i < name.size() && i < 80; ++i) {
        const uint8_t c = (uint8_t)name[i];
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) out += QString::asprintf("\\x%02X", c);
        else out += QChar(char16_t(c));
    }
    if (name.size() > 80) out += QChar(0x2026);
    return out;
}

// Why kvoran could not start the executable `installed` from this SYSTEM.CNF text (read as
// kvoran reads it), or empty. Without a boot line kvoran starts the European executable.
QString boot_name_refusal(const char* system_cnf, SystemCnfText how, const QString& installed) {
    const char* start;
    size_t length;
    const BootName found = system_cnf_boot_name(system_cnf, &start, &length);
    // Built before the outcome is looked at, so start and length must have been set whatever
    // system_cnf_boot_name returns.
    const QByteArray name(start, (qsizetype)length);
    switch (found) {
    case BootName::none:
        // With no boot line kvoran falls back to the European executable, which is right when that
        // is the one installed.
        if (installed == kEuropeanName) return QString();
        return text(how == SystemCnfText::unreadable ? kBootUnreadable : kBootNone).arg(installed);
    case BootName::not_plain: return text(kBootNotPlain).arg(shown_name(name));
    case BootName::too_long: return text(kBootTooLong).arg(name.size()).arg(shown_name(name));
    case BootName::plain: break;
    }
    // The names must agree letter for letter, case included. Both arguments go in by one call, so
    // a "%2" inside the name from the disc is not taken for a placeholder.
    if (QString::fromLatin1(name) != installed) return text(kBootOther).arg(shown_name(name), installed);
    return QString();
}

// One 2048-byte sector in the current layout, for the boot name's reading.
bool read_image_sector(void* context, uint32_t lsn, char* sector) {
    // The context must be the QFile that check_image passes to read_system_cnf. A sector that is
    // cut short counts as unreadable, and the buffer is then left as it was.
    const QByteArray got = read_sectors(*static_cast<QFile*>(context), lsn, 2048);
    if (got.size() < 2048) return false;
    memcpy(sector, got.constData(), 2048);
    return true;
}

}  // namespace

// The index must be from 0 to release_row_count - 1; it is not checked here. The row order also
// has a meaning in accept_executable, where the index is a bit of the candidates and is compared
// with the result of the layout test.
const ReleaseRow& release_row(int index) {
    // Built on first use: the digests are build settings.
    static const ReleaseRow rows[release_row_count] = {
        {kEuropeanName, build_settings().executable_sha1_eu, "Astreon: The Nocthar (Europe, SLES-90817)"},
        {"SLPS_603.29", build_settings().executable_sha1_jp, "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329)"},
    };
    return rows[index];
}

SectorLayout current_layout() { return layout; }

// Only the length is tested, 40 being the hex digits of a SHA-1. Null or any other length means
// that the build has no digest for the release.
bool digest_known(const char* sha1) { return sha1 && strlen(sha1) == 40; }

// A known digest decides alone: an executable that does not match it is refused without trying the
// layout test. The comparison is exact, so the digest in the build settings must use the same
// letter case as sha1_hex.
Acceptance accept_executable(int row, const QByteArray& executable) {
    const ReleaseRow& wanted = release_row(row);
    if (digest_known(wanted.executable_sha1))
        return sha1_hex(executable) == QByteArray(wanted.executable_sha1) ? Acceptance::verified : Acceptance::refused;
    // The port's own test: an executable laid out as both releases is neither.
    uint32_t candidates = 0;
    // Only releases without a digest are candidates: with neither digest known the mask is 3, with
    // only the one of row 0 known it is 2.
    for (int r = 0; r < release_row_count; ++r)
        if (!digest_known(release_row(r).executable_sha1)) candidates |= 1u << r;
    const uint32_t entries[2] = {k_release_entry_address, k_release_entry_address};
    const int found = release_layout_identify(reinterpret_cast<const uint8_t*>(executable.constData()),
                                              (uint64_t)executable.size(), candidates, entries);
    // The layout must point to the very release whose file name was found; a match with the other
    // one is a refusal.
    return found == row ? Acceptance::by_layout : Acceptance::refused;
}

QByteArray sha1_hex(const QByteArray& data) {
    Sha1 hash;
    sha1_add(&hash, data.constData(), data.size());
    return sha1_result_hex(&hash);
}

// Returns the data bytes of consecutive sectors, without what surrounds them in the larger
// layouts. The result is shorter than asked for when the image ends early or a read fails, so
// callers that need all of it compare the size.
QByteArray read_sectors(QFile& image, uint32_t first_sector, uint32_t byte_count) {
    QByteArray out;
    if (byte_count == 0) return out;
    // Grow with what the file really holds, not with the size asked for.
    const qint64 file_size = image.size();
    out.reserve((qsizetype)qBound<qint64>(0, qMin<qint64>(byte_count, file_size), byte_count));
    char sector[2048];
    // The sector number is 64 bits wide, so neither counting up from a first sector near the
    // 32-bit limit nor the multiplication below wraps round.
    for (uint64_t n = first_sector; (uint64_t)out.size() < byte_count; ++n) {
        if (!image.seek((qint64)(n * layout.sector_size + layout.data_offset))) break;
        const qint64 got = image.read(sector, sizeof sector);
        if (got <= 0) break;
        out.append(sector, (qsizetype)got);
    }
    // Whole sectors are read: for 3000 bytes two of them give 4096, and the surplus is cut off
    // here.
    if ((uint64_t)out.size() > byte_count) out.truncate((qsizetype)byte_count);
    return out;
}

// Opens through open_for_reading so that a pipe or device is refused without waiting, then reads
// through a QFile on the same descriptor. Everything after detection depends on the layout set
// here.
ImageCheck check_image(const QString& path) {
    ImageCheck check;
    ReadFile source;
    const OpenOutcome opened = open_for_reading(&source, path);
    if (opened != OpenOutcome::opened) {
        check.message = opened == OpenOutcome::not_regular
                            ? text(kNotRegular)
                            : text(kCannotOpen) + reason_sentence(open_error_reason(source.error));
        return check;
    }
    QFile image;
    // With AutoCloseHandle the QFile closes the descriptor on each later return. Only when this
    // open fails does it still have to be closed by hand.
    if (!image.open(source.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close_reading(&source);
        check.message = text(kCannotOpen) + reason_sentence(image.errorString());
        return check;
    }
    check.image_size = image.size();

    bool detected = false;
    for (const SectorLayout& candidate : sector_layouts) {
        if (!image.seek((qint64)(16 * candidate.sector_size + candidate.data_offset))) continue;
        // The literal is in two parts because C and D are hex digits: written as one, the escape
        // would swallow them and the digits after them.
        if (image.read(6) == QByteArray("\x01" "CD001", 6)) {
            layout = candidate;
            detected = true;
            break;
        }
    }
    if (!detected) {
        check.message = text(kNotImage);
        return check;
    }

    const QByteArray pvd = read_sectors(image, 16, 2048);
    // The signature was there: a descriptor that is not whole is a file cut short inside it.
    if (pvd.size() < 2048) {
        check.message = text(kCutInDescriptor);
        return check;
    }
    if (pvd.mid(1, 5) != "CD001") {
        check.message = text(kOtherGame);
        return check;
    }
    // A cut-short copy still starts like the whole disc: only its length tells.
    const uint64_t held = sectors_held(check.image_size);
    // The descriptor gives the volume's length in sectors at byte 80. With 2352-byte sectors, a
    // volume of 1000 needs a file of at least 2352000 bytes; a partial sector at the end does not
    // count.
    const uint32_t volume_sectors = le32(pvd, 80);
    if (held < volume_sectors) {
        check.message = incomplete_text(held, volume_sectors);
        return check;
    }
    // The root directory's own record sits inside the descriptor at byte 156, with extent and size
    // at the same offsets, 2 and 10, as in find_in_directory.
    const uint32_t dir_extent = le32(pvd, 156 + 2);
    // The size is capped so that a damaged descriptor can't make the tool read a huge directory.
    // Records beyond the cap are not searched.
    const uint32_t dir_length = qMin(le32(pvd, 156 + 10), max_directory_bytes);
    const QByteArray root = read_sectors(image, dir_extent, dir_length);

    // The first release whose executable name is in the root directory decides: each path after
    // that returns, so a refused executable does not lead to a try with the next row.
    for (int r = 0; r < release_row_count; ++r) {
        const ReleaseRow& row = release_row(r);
        const Found found = find_in_directory(root, row.executable_name);
        if (!found.found) continue;

        // Refused unread: no release's executable is empty or this large.
        if (found.size == 0) {
            check.message = text(kExecutableEmpty).arg(QString::fromLatin1(row.executable_name));
            return check;
        }
        if (found.size > max_executable_bytes) {
            check.message = text(kExecutableTooLarge).arg(QString::fromLatin1(row.executable_name)).arg(found.size);
            return check;
        }
        // The size is rounded up to whole sectors: 5000 bytes at sector 300 end before sector 303,
        // so 303 sectors must be held. The sum is made in 64 bits because the extent may be any
        // 32-bit number. The limit on the size above keeps the rounding from overflowing.
        const uint64_t executable_end = (uint64_t)found.extent + (found.size + 2047u) / 2048u;
        if (held < executable_end) {
            check.message = incomplete_text(held, executable_end);
            return check;
        }
        // Memory is taken only now, with the size limited and its sectors known to lie within the
        // file.
        check.executable = read_sectors(image, found.extent, found.size);
        const Acceptance accepted = accept_executable(r, check.executable);
        if (accepted == Acceptance::refused) {
            check.message = text(kOtherBuild);
            return check;
        }
        const QString installed = QString::fromLatin1(row.executable_name);
        // Read as kvoran reads it: one whose sector is not in the image names no boot executable.
        const Found cnf = find_in_directory(root, "SYSTEM.CNF");
        char system_cnf[2048];
        // A missing SYSTEM.CNF is passed on too, through cnf.found, and is not refused here:
        // boot_name_refusal decides, since the European release can start without a boot line.
        const SystemCnfText how = read_system_cnf(cnf.found, cnf.extent, cnf.size, read_image_sector, &image, system_cnf);
        const QString refusal = boot_name_refusal(system_cnf, how, installed);
        if (!refusal.isEmpty()) {
            check.message = refusal;
            return check;
        }
        // Reached only when the executable was accepted and the boot name fits it. Acceptance by
        // layout is enough, and the message then says that the image was not verified.
        check.ok = true;
        check.executable_name = installed;
        check.european = check.executable_name == kEuropeanName;
        check.message = QString::fromUtf8(row.title) + (accepted == Acceptance::verified ? ": OK." : text(kByLayout));
        return check;
    }
    // A readable ISO 9660 image, but neither release's executable name was found in its root
    // directory.
    check.message = text(kOtherGame);
    return check;
}

}  // namespace setup
