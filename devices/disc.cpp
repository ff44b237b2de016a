/*
 * Opens a disc image, works out its sector layout, and serves 2048-byte logical sectors and ISO
 * 9660 path look-ups from it. cdvd_open_image records the matching layout in file-wide state;
 * cdvd_read turns sector numbers into file offsets from that state, and the look-up and the volume
 * check get their data through it. With no image open, reads return -1 and look-ups find nothing.
 */
#include "devices/disc.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/platform.h"
#include "runtime/log.h"

// cdvd_open_image tries these in order and takes the first that fits. In the last, sector 16's
// data starts at 16 * 2352 + 24 = 37656.
const SectorLayout g_sector_layouts[4] = {{2048, 0}, {2448, 0}, {2352, 16}, {2352, 24}};

namespace {
FILE* g_image;
s64 g_image_bytes;  // the open image's length
u32 g_sector_size = 2048;
u32 g_data_offset;
std::mutex g_disc_lock;

// Directory extents come from the image: anything larger than this is not a directory of a
// real disc, and refusing it keeps a corrupt size from asking for gigabytes.
constexpr u32 MAX_DIRECTORY_SIZE = 16u << 20;

int seek_to(u64 offset) {
#ifdef _WIN32
    return _fseeki64(g_image, (long long)offset, SEEK_SET);
#else
    return fseeko(g_image, (off_t)offset, SEEK_SET);
#endif
}

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
}  // namespace

int cdvd_open_image(const char* path, char* why, size_t why_size) {
    bool not_regular = false;
    // Cleared so that a failure which sets no errno is told as ENOENT, not as some earlier call's
    // error.
    errno = 0;
    FILE* f = platform::open_regular_file(path, &not_regular);
    if (!f) {
        if (why && why_size) snprintf(why, why_size, "%s", not_regular ? "not a regular file" : strerror(errno ? errno : ENOENT));
        return -1;
    }
    s64 bytes = platform::file_size(f);
    for (const SectorLayout& layout : g_sector_layouts) {
        u8 id[6];
        u64 at = 16ull * layout.sector_size + layout.data_offset;
#ifdef _WIN32
        int sought = _fseeki64(f, (long long)at, SEEK_SET);
#else
        int sought = fseeko(f, (off_t)at, SEEK_SET);
#endif
        // The literal is in two parts because \x01 would otherwise take the C and D as further hex
        // digits. A short read only moves on to the next layout.
        if (sought != 0 || fread(id, 1, 6, f) != 6 || memcmp(id, "\x01" "CD001", 6) != 0) continue;
        // Only now is the former image given up: a file that fits no layout leaves it in use.
        if (g_image) fclose(g_image);
        g_image = f;
        g_image_bytes = bytes;
        g_sector_size = layout.sector_size;
        g_data_offset = layout.data_offset;
        const char* suffix = layout.sector_size == 2048 ? "" : layout.sector_size == 2448 ? " (2448-byte sectors)" : " (raw sectors)";
        log_line("cdvd", "disc image %s%s", path, suffix);
        return 0;
    }
    log_line("cdvd", "%s: no ISO 9660 volume in it", path);
    fclose(f);
    if (why && why_size) {
        // The volume descriptor of the smallest layout ends 6 bytes into sector 16.
        if (bytes == 0) snprintf(why, why_size, "the file is empty");
        else if (bytes >= 0 && bytes < 16 * 2048 + 6)
            snprintf(why, why_size, "the file is cut short: its %lld bytes end before the volume descriptor at sector 16",
                     (long long)bytes);
        else snprintf(why, why_size, "no ISO 9660 volume in it (no primary volume descriptor at sector 16 in any sector layout)");
    }
    return -1;
}

void cdvd_close_image() {
    std::lock_guard<std::mutex> lock(g_disc_lock);
    if (g_image) fclose(g_image);
    g_image = nullptr;
    g_image_bytes = 0;
    g_sector_size = 2048;
    g_data_offset = 0;
}

SectorLayout cdvd_layout() { return {g_sector_size, g_data_offset}; }

// The buffer must hold count * 2048 bytes, and after -1 it may be partly filled. The lock keeps
// each seek together with its read, as both use the one file position.
int cdvd_read(u32 lsn, u32 count, void* buffer) {
    if (!g_image) return -1;
    std::lock_guard<std::mutex> lock(g_disc_lock);
    if (count == 0) return 0;
    u8* out = (u8*)buffer;
    // Plain sectors lie back to back, so one read takes them all; the other layouts have extra
    // bytes between the data and need a seek per sector.
    if (g_sector_size == 2048) {
        u64 bytes = (u64)count * 2048;
        if (seek_to((u64)lsn * 2048) != 0) return -1;
        return fread(out, 1, bytes, g_image) == bytes ? 0 : -1;
    }
    for (u32 i = 0; i < count; ++i) {
        u32 sector = lsn + i;
        if (seek_to((u64)sector * g_sector_size + g_data_offset) != 0) return -1;
        if (fread(out + (u64)i * 2048, 1, 2048, g_image) != 2048) return -1;
    }
    return 0;
}

int cdvd_read_sectors(u32 lsn, u32 count, void* buffer) { return cdvd_read(lsn, count, buffer); }

// Walks the path from the root directory, ignoring case. dir_lsn and dir_size start as the root's
// extent and become that of each matched component, so what they hold at the end is the answer. On
// 0 the outputs are untouched; a path of separators alone gives the root itself.
int iso_find(const char* path, u32* lsn, u32* size, u8 date[7]) {
    u8 pvd[2048];
    if (cdvd_read(16, 1, pvd) != 0 || memcmp(pvd + 1, "CD001", 5) != 0) return 0;
    // The root's directory record starts at byte 156 of the descriptor, with its extent at +2 and
    // its length at +10.
    u32 dir_lsn = le32(pvd + 158), dir_size = le32(pvd + 166);

    char norm[256];
    size_t n = 0;
    for (; path[n] && n < 255; ++n) {
        char c = path[n];
        norm[n] = c == '/' ? '\\' : (char)toupper((unsigned char)c);
    }
    norm[n] = 0;
    // A version suffix such as ;1 is dropped here and from the disc's names, so a path matches
    // with or without it.
    if (char* semi = strchr(norm, ';')) *semi = 0;

    const u8* found_date = nullptr;
    u8 date_copy[7];
    char* p = norm;
    for (;;) {
        while (*p == '\\') ++p;
        if (!*p) break;
        char* end = p;
        while (*end && *end != '\\') ++end;
        char saved = *end;
        *end = 0;
        const char* component = p;

        // Checked only when a component is still to be looked up in this extent, so the final file
        // may be empty or larger than the limit.
        if (dir_size == 0 || dir_size > MAX_DIRECTORY_SIZE) return 0;
        u32 sectors = (u32)(((u64)dir_size + 2047) >> 11);
        u8* dir = (u8*)malloc((size_t)sectors * 2048 + 2048);
        if (!dir) return 0;
        if (cdvd_read(dir_lsn, sectors, dir) != 0) {
            free(dir);
            return 0;
        }
        bool match = false;
        u32 off = 0;
        while (off < dir_size) {
            u32 len = dir[off];
            if (len == 0) {
                // No record crosses a sector boundary, and zeros fill the gap: from offset 2000
                // the scan goes on at 2048.
                off = (off / 2048 + 1) * 2048;
                continue;
            }
            // A record must hold its fixed part and its name, inside the extent that was read.
            u32 name_len = off + 33 <= dir_size ? dir[off + 32] : 0;
            // 34 is the 33 fixed bytes and a name of at least one character. As len came from one
            // byte, name_len is at most 222 past this check and fits name with its NUL.
            if (len < 34 || off + len > dir_size || 33 + name_len > len) break;
            char name[256];
            memcpy(name, dir + off + 33, name_len);
            name[name_len] = 0;
            if (char* semi = strchr(name, ';')) *semi = 0;
            for (char* c = name; *c; ++c) *c = (char)toupper((unsigned char)*c);
            if (strcmp(name, component) == 0) {
                dir_lsn = le32(dir + off + 2);
                dir_size = le32(dir + off + 10);
                memcpy(date_copy, dir + off + 18, 7);
                found_date = date_copy;
                match = true;
                break;
            }
            off += len;
        }
        free(dir);
        if (!match) return 0;
        *end = saved;
        p = end;
    }
    *lsn = dir_lsn;
    *size = dir_size;
    if (date && found_date) memcpy(date, found_date, 7);
    return 1;
}

int cdvd_find_file(const char* path, u32* lsn, u32* size) { return iso_find(path, lsn, size, nullptr); }

namespace {
// Why `count` sectors from `lsn` could not be read: the image ends before them, or a read error.
void unread(char* why, size_t why_size, const char* what, u32 lsn, u32 count) {
    u64 end = ((u64)lsn + count) * g_sector_size;
    if (g_image_bytes >= 0 && end > (u64)g_image_bytes)
        snprintf(why, why_size, "the image is cut short inside its %s (sectors %u to %u; the image holds %lld bytes)", what,
                 lsn, (u32)(lsn + count - 1), (long long)g_image_bytes);
    else snprintf(why, why_size, "its %s (sectors %u to %u) cannot be read", what, lsn, (u32)(lsn + count - 1));
}
}  // namespace

// Repeats the first steps of iso_find, but tells which one failed. The directory is read only to
// learn whether it can be; its contents are dropped.
int cdvd_volume_check(char* why, size_t why_size) {
    u8 pvd[2048];
    if (cdvd_read(16, 1, pvd) != 0) {
        unread(why, why_size, "volume descriptor", 16, 1);
        return -1;
    }
    if (memcmp(pvd + 1, "CD001", 5) != 0) {
        snprintf(why, why_size, "sector 16 holds no ISO 9660 volume descriptor");
        return -1;
    }
    u32 dir_lsn = le32(pvd + 158), dir_size = le32(pvd + 166);
    if (dir_size == 0 || dir_size > MAX_DIRECTORY_SIZE) {
        snprintf(why, why_size, "its root directory's size (%u bytes) is out of range", dir_size);
        return -1;
    }
    u32 sectors = (u32)(((u64)dir_size + 2047) >> 11);
    u8* dir = (u8*)malloc((size_t)sectors * 2048);
    if (!dir) {
        snprintf(why, why_size, "no memory for its root directory (%u bytes)", dir_size);
        return -1;
    }
    int r = cdvd_read(dir_lsn, sectors, dir);
    free(dir);
    if (r != 0) {
        unread(why, why_size, "root directory", dir_lsn, sectors);
        return -1;
    }
    return 0;
}
