#include "devices/memcard.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "runtime/release.h"

namespace fs = std::filesystem;

namespace {

// A card path, from the card's root ("/" and its names), without the NUL. It is the card's own
// measure: the host folder that holds the card does not count against it, a host path is bounded
// only by the host.
constexpr size_t PATH_LIMIT = 259;
constexpr size_t HOST_PATH_SIZE = platform::PATH_CAPACITY;
constexpr u32 COMPONENT_LIMIT = 63;     // characters of one name
constexpr u32 DEPTH_LIMIT = 64;         // levels below the card's root
constexpr u32 CHUNK = 4096;
// A card holds 8 MiB: a write ending beyond this is not a save, and refusing it keeps a
// guest offset from growing a host file without bound. A host file already larger is no card
// file either, and is not copied whole on every save: only a write from its start, which keeps
// none of it, replaces it.
constexpr u64 FILE_LIMIT = 16u << 20;
constexpr int LINK_HOPS = 40;  // links followed before a chain counts as a loop
// The names of the port's own entries in the card folder: never the guest's, never shown to it.
constexpr const char* OWN_PREFIX = ".kvoran-";
// Where a write is put together before it replaces the file, followed by the writer's process
// and a count, so that no two writers ever share one.
constexpr const char* PARTIAL_PREFIX = ".kvoran-partial";
// The card is held by one process at a time: the one that holds this file's lock.
constexpr const char* LOCK_NAME = ".kvoran-lock";

constexpr u16 ATTR_FOLDER = 0x8427;
constexpr u16 ATTR_FILE = 0x8497;

char g_folder[HOST_PATH_SIZE];
bool g_initialised;
bool g_held_elsewhere;  // another kvoran holds the card: this one answers as a slot with no card
intptr_t g_lock = -1;
char g_cwd[PATH_LIMIT + 1] = "/";
u32 g_socket_uses[16];

// What the save under way made: the folders and files it created, in order, since the game last
// asked for the card's information, which each of its card flows does first. When the host refuses
// to make or to write an entry of the save (a full disk, a failing one) and the save's flow gives
// up, the save has failed, and what it made in its folder goes again (the game's flow removes
// nothing), so that a first save that fails midway leaves no half-made save behind. What an earlier
// save made, and the old files a save writes over, are the card's to keep.
constexpr u32 MADE_LIMIT = 16;
struct MadeEntry {
    char host[HOST_PATH_SIZE];
    char card[PATH_LIMIT + 1];
    bool folder;
};
MadeEntry g_made[MADE_LIMIT];
u32 g_made_count;
bool g_made_overflow_told;

// The step of the save under way that the host refused. The save flow sends a refused write again,
// and a refused folder's create, a few times before it gives up: the save's files stay while it
// does, so that each retry meets the file it writes, and a retry that goes through lets the save
// go on. Any other request of the card's information or its entries, the first the flow sends
// once it has given up (or the next flow's), ends the save, and what it made goes then.
enum class Step { none, create, write };
Step g_failed_step;
char g_failed_card[PATH_LIMIT + 1];

// A test's stand-in for a crash or a power cut midway through a save: KVORAN_MEMCARD_KILL_AFTER=n
// kills the process once the n-th change of the card (an entry made, a file written) has gone
// through and been told, before the game hears of it. 0: never.
u32 g_kill_after;
u32 g_changes;

void result(GuestContext* ctx, u32 value) { ctx->gpr[V0].lo = (u64)(s64)(s32)value; }
u32 arg(GuestContext* ctx, Reg r) { return (u32)ctx->gpr[r].lo; }

// While another kvoran holds the card, every operation answers as the card library does for a
// slot with no card in it, and touches nothing.
bool no_card(GuestContext* ctx) {
    memcard_init();
    if (!g_held_elsewhere) return false;
    result(ctx, MEMCARD_NO_CARD);
    return true;
}

void put_bytes(GuestContext* ctx, u32 address, const void* data, u32 size) {
    const u8* p = (const u8*)data;
    for (u32 i = 0; i < size; ++i) st<u8>(ctx, address + i, p[i]);
}

// Host view of a guest buffer that lies wholly in main memory or the scratchpad, or null.
u8* guest_span(u32 address, u32 size) {
    if (size == 0) return g_ram;
    if (guest_is_ram(address)) {
        u32 offset = address & 0x01FFFFFFu;
        return (u64)offset + size <= GUEST_RAM_SIZE ? g_ram + offset : nullptr;
    }
    u32 offset = address - SCRATCHPAD_BASE;
    if (offset < SCRATCHPAD_SIZE && (u64)offset + size <= SCRATCHPAD_SIZE) return g_scratchpad + offset;
    return nullptr;
}

struct HostStatus {
    bool exists;
    bool folder;
    bool file;
    u64 size;
    time_t created;   // status-change time where the host has no creation time
    time_t modified;
};

HostStatus host_status(const char* path) {
    HostStatus s{};
    struct stat st;
    if (stat(path, &st) != 0) return s;
    s.exists = true;
    s.folder = (st.st_mode & S_IFMT) == S_IFDIR;
    s.file = (st.st_mode & S_IFMT) == S_IFREG;
    s.size = (u64)st.st_size;
    s.created = st.st_ctime;
    s.modified = st.st_mtime;
    return s;
}

bool is_dot_name(const char* name) { return !strcmp(name, ".") || !strcmp(name, ".."); }

bool own_name(const char* name, size_t length) {
    return length >= strlen(OWN_PREFIX) && !memcmp(name, OWN_PREFIX, strlen(OWN_PREFIX));
}

// The names of the host folder the guest never sees.
bool hidden_name(const char* name) { return is_dot_name(name) || own_name(name, strlen(name)); }

bool within(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (const fs::path& part : folder) {
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return true;
}

// Whether the host entry is a link that, followed to its end, lies outside the card folder
// (a dangling one by where its target would be made). Its folders are checked by the caller.
bool leads_out(const fs::path& entry, const fs::path& card) {
    fs::path at = entry;
    for (int hops = 0; hops <= LINK_HOPS; ++hops) {
        std::error_code ec;
        fs::file_status st = fs::symlink_status(at, ec);
        if (!fs::is_symlink(st)) {
            if (hops == 0) return false;
            fs::path real = fs::weakly_canonical(at, ec);
            return ec || !within(real, card);
        }
        fs::path target = fs::read_symlink(at, ec);
        if (ec) return true;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return true;  // a loop of links
}

// A host path of the card (the folder, then its components) stays inside the folder: none of
// its entries is a link leading out. A card folder that cannot be resolved holds nothing.
bool stays_inside(const char* host) {
    std::error_code ec;
    fs::path card = fs::canonical(g_folder, ec);
    if (ec) return false;
    size_t folder_length = strlen(g_folder);
    for (const char* p = host + folder_length; *p;) {
        const char* next = strchr(p + 1, '/');
        size_t end = next ? (size_t)(next - host) : strlen(host);
        if (leads_out(fs::path(std::string(host, end)), card)) return false;
        if (!next) break;
        p = next;
    }
    return true;
}

// A name of a host folder of the card that the guest sees: no name of the port's own and no
// link leading out of the card.
bool shown_entry(const char* folder, const char* name) {
    if (hidden_name(name)) return false;
    std::error_code ec;
    fs::path card = fs::canonical(g_folder, ec);
    return !ec && !leads_out(fs::path(folder) / name, card);
}

// A name the card may hold on every host: nothing a host reads as a separator, a drive, a
// stream or a device, and nothing a host would silently change (trailing dots and blanks).
bool valid_name(const char* name, size_t length) {
    if (length == 0 || length > COMPONENT_LIMIT) return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)name[i];
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':' || c == '/') return false;
    }
    if (name[length - 1] == '.' || name[length - 1] == ' ') return false;
    if (own_name(name, length)) return false;
    // Device names, with or without an extension.
    char base[8];
    size_t n = 0;
    while (n < length && name[n] != '.' && n < sizeof base - 1) {
        base[n] = (char)toupper((unsigned char)name[n]);
        ++n;
    }
    if (n < length && name[n] != '.') return true;  // longer than any device name
    while (n > 0 && base[n - 1] == ' ') --n;
    base[n] = 0;
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* d : devices)
        if (!strcmp(base, d)) return false;
    if (n == 4 && (!memcmp(base, "COM", 3) || !memcmp(base, "LPT", 3)) && isdigit((unsigned char)base[3])) return false;
    return true;
}

struct MappedPath {
    char host[HOST_PATH_SIZE];
    char card[PATH_LIMIT + 1];  // absolute and normalised: "/" or "/A/B"
    u32 depth;                  // retained components; 0 is the card's root
    const char* last;           // the last component inside host (the folder's own name at the root)
};

// Why a card path has no host path.
enum MapRefusal { NOT_A_CARD_NAME = -1, BEYOND_THE_HOST = -2 };

int map_path(const char* card_path, MappedPath* out) {
    char joined[2 * (PATH_LIMIT + 1) + 2];
    if (card_path[0] == '/') {
        snprintf(joined, sizeof joined, "%s", card_path);
    } else {
        size_t n = strlen(g_cwd);
        snprintf(joined, sizeof joined, "%s%s%s", g_cwd, n && g_cwd[n - 1] == '/' ? "" : "/", card_path);
    }

    const char* starts[DEPTH_LIMIT];
    size_t lengths[DEPTH_LIMIT];
    u32 depth = 0;
    for (const char* p = joined; *p;) {
        while (*p == '/') ++p;
        if (!*p) break;
        const char* end = p;
        while (*end && *end != '/') ++end;
        size_t length = (size_t)(end - p);
        if (length == 1 && p[0] == '.') {
        } else if (length == 2 && p[0] == '.' && p[1] == '.') {
            if (depth) --depth;  // never above the card's root
        } else {
            if (depth == DEPTH_LIMIT || !valid_name(p, length)) return NOT_A_CARD_NAME;
            starts[depth] = p;
            lengths[depth] = length;
            ++depth;
        }
        p = end;
    }

    size_t host_length = strlen(g_folder), card_length = 0;
    memcpy(out->host, g_folder, host_length + 1);
    out->last = strrchr(out->host, '/') ? strrchr(out->host, '/') + 1 : out->host;
    for (u32 i = 0; i < depth; ++i) {
        if (card_length + 1 + lengths[i] > PATH_LIMIT) return NOT_A_CARD_NAME;
        if (host_length + 1 + lengths[i] >= HOST_PATH_SIZE) return BEYOND_THE_HOST;
        out->host[host_length++] = '/';
        out->last = out->host + host_length;
        memcpy(out->host + host_length, starts[i], lengths[i]);
        host_length += lengths[i];
        out->card[card_length++] = '/';
        memcpy(out->card + card_length, starts[i], lengths[i]);
        card_length += lengths[i];
    }
    out->host[host_length] = 0;
    if (!card_length) out->card[card_length++] = '/';
    out->card[card_length] = 0;
    out->depth = depth;
    return 0;
}

// The length of the card path of a name beside the entry `m` names, in the same card folder.
size_t sibling_card_length(const MappedPath& m, size_t name_length) {
    return (size_t)(strrchr(m.card, '/') - m.card) + 1 + name_length;
}

// The card folder is ready, and the guest's path names an entry below its root.
bool map_entry(const char* card_path, MappedPath* out) {
    memcard_init();
    if (!g_folder[0]) return false;
    int mapped = map_path(card_path, out);
    if (mapped == BEYOND_THE_HOST) {
        log_line("mc", "%s: its host path would be longer than %zu characters", card_path, HOST_PATH_SIZE - 1);
        return false;
    }
    if (mapped != 0) {
        log_line("mc", "%s: not a name the card can hold", card_path);
        return false;
    }
    if (!stays_inside(out->host)) {
        log_line("mc", "%s: a link leading out of the memory card folder, not used", card_path);
        return false;
    }
    return true;
}

void note_made(const MappedPath& m, bool folder) {
    if (g_made_count == MADE_LIMIT) {
        if (!g_made_overflow_told)
            log_line("mc", "a save made more than %u entries: those after them stay if it fails", MADE_LIMIT);
        g_made_overflow_told = true;
        return;
    }
    MadeEntry& e = g_made[g_made_count++];
    memcpy(e.host, m.host, strlen(m.host) + 1);
    memcpy(e.card, m.card, strlen(m.card) + 1);
    e.folder = folder;
}

// The folder of the card's root that holds the entry at `card` (or is it): a save's folder.
size_t save_folder_length(const char* card) {
    const char* end = strchr(card + 1, '/');
    return end ? (size_t)(end - card) : strlen(card);
}

// The save under way in the save folder of the card path `failed` has failed: what it made there
// goes, the last made first, so that its folder is empty when its turn comes. A folder that holds
// what the save did not make stays, and so does an entry that is no longer what the save made (a
// file where it made a folder, or the reverse). What it made in other folders is no part of it.
void take_away_failed_save(const char* failed) {
    const size_t folder = save_folder_length(failed);
    auto in_save = [&](const MadeEntry& e) {
        return strncmp(e.card, failed, folder) == 0 && (e.card[folder] == 0 || e.card[folder] == '/');
    };
    for (u32 i = g_made_count; i-- > 0;) {
        const MadeEntry& e = g_made[i];
        if (!in_save(e)) continue;
        std::error_code status_error, remove_error;
        fs::file_status st = fs::symlink_status(e.host, status_error);
        if (status_error || !fs::exists(st)) continue;
        if ((e.folder ? fs::is_directory(st) : fs::is_regular_file(st)) && fs::remove(e.host, remove_error))
            log_line("mc", "%s taken away: the save that made it failed", e.card);
        else
            log_line("mc", "%s stays, though the save that made it failed (%s)", e.card,
                     remove_error ? remove_error.message().c_str() : "it is no longer what the save made");
    }
    u32 kept = 0;
    for (u32 i = 0; i < g_made_count; ++i)
        if (!in_save(g_made[i])) {
            if (kept != i) g_made[kept] = g_made[i];
            ++kept;
        }
    g_made_count = kept;
}

// A request of the game's arrives: unless it is the refused step again (the same create or write
// of the same entry), the flow of the save that was refused has given up, and what it made goes.
void request_arrives(Step step, const char* card) {
    if (g_failed_step == Step::none) return;
    if (step == g_failed_step && card && strcmp(card, g_failed_card) == 0) return;
    g_failed_step = Step::none;
    take_away_failed_save(g_failed_card);
}

// The host refused a step of the save: its flow may send it again.
void step_refused(Step step, const char* card) {
    g_failed_step = step;
    snprintf(g_failed_card, sizeof g_failed_card, "%s", card);
}

// The step went through, a retry of a refused one too: the save goes on.
void step_done(const char* word, const char* card) {
    g_failed_step = Step::none;
    if (g_kill_after == 0 || ++g_changes != g_kill_after) return;
    log_line("mc", "killed after the card's change %u (%s %s), as KVORAN_MEMCARD_KILL_AFTER asks", g_changes, word, card);
    platform::kill_process();
}

u32 dir_count(const char* host_folder) {
    u32 count = 2;
    std::error_code ec;
    fs::directory_iterator it(host_folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (shown_entry(host_folder, name.c_str())) ++count;
    }
    return count;
}

void write_time(GuestContext* ctx, u32 address, time_t t) {
    struct tm local {};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    u16 year = (u16)(local.tm_year + 1900);
    u8 bytes[8] = {0, (u8)local.tm_sec, (u8)local.tm_min, (u8)local.tm_hour, (u8)local.tm_mday, (u8)(local.tm_mon + 1),
                   (u8)year, (u8)(year >> 8)};
    put_bytes(ctx, address, bytes, 8);
}

// Copies a guest string: at most size - 1 bytes, always terminated.
void guest_read_cstring(GuestContext* ctx, u32 address, char* buffer, u32 size) {
    u32 n = 0;
    for (; n + 1 < size; ++n) {
        buffer[n] = (char)ld<u8>(ctx, address + n);
        if (!buffer[n]) break;
    }
    buffer[n] = 0;
}

// The reason a step failed for, as the host tells it.
void memcard_because(char* why, size_t why_size, int error) { snprintf(why, why_size, "%s", strerror(error)); }

// Copies count bytes of the old file (at its position) into its replacement for `path`; false
// with the reason in `why`.
bool copy_bytes(FILE* from, FILE* to, u64 count, const char* path, char* why, size_t why_size) {
    u8 chunk[CHUNK];
    while (count) {
        size_t n = count < CHUNK ? (size_t)count : CHUNK;
        errno = 0;
        if (fread(chunk, 1, n, from) != n) {
            if (ferror(from) && errno) snprintf(why, why_size, "its old contents cannot be read: %s", strerror(errno));
            else snprintf(why, why_size, "it grew shorter while it was read");
            return false;
        }
        if (int error = platform::write_replacement(to, chunk, n, path)) {
            memcard_because(why, why_size, error);
            return false;
        }
        count -= n;
    }
    return true;
}

bool write_zeros(FILE* to, u64 count, const char* path, char* why, size_t why_size) {
    static const u8 zeros[CHUNK] = {};
    while (count) {
        size_t n = count < CHUNK ? (size_t)count : CHUNK;
        if (int error = platform::write_replacement(to, zeros, n, path)) {
            memcard_because(why, why_size, error);
            return false;
        }
        count -= n;
    }
    return true;
}

// The file's length once a write of `count` bytes at `offset` has gone through. A write from the
// file's start is the whole file and ends it: the game's one writer, its save flow, writes each of
// its files once, from offset 0, as long as its check wants the file, and it never creates a file
// that is there (its look-up finds the file and it goes to the write), so a file longer than the
// game writes (edited, or damaged) would otherwise keep its tail through every save, the check
// finding its size wrong each time and no load ever taking the save. Pieces written in order from
// the start still make the whole file, each one ending it where the next begins; a write at a
// later offset keeps what lies before and after it, and a gap before it reads as zeros.
u64 size_after_write(u64 old_size, u64 offset, u32 count) {
    const u64 end = offset + count;
    if (offset == 0) return end;
    return end > old_size ? end : old_size;
}

// The file as it will be after the write, built beside it and then put in its place in one
// rename, so that a save is either the old one or the new one, never half of each. It keeps the
// old file's permissions, and a file that may not be written is not replaced. False, with the
// reason in `why`, when the file keeps what it held.
bool replace_file(const MappedPath& m, u64 old_size, u64 offset, const u8* data, u32 count, char* why,
                  size_t why_size) {
    int mode = -1;
    int replaceable = platform::may_replace(m.host, &mode, why, why_size);
    if (replaceable == -2) snprintf(why, why_size, "it is not a regular file");
    if (replaceable != 0) return false;
    FILE* in = fopen(m.host, "rb");
    if (!in) {
        snprintf(why, why_size, "its old contents cannot be read: %s", strerror(errno));
        return false;
    }
    // A name of this writer's own, made fresh: whatever has that name already, a link included,
    // is never written through or taken away; the next count is tried instead.
    char stem[HOST_PATH_SIZE];
    size_t folder_length = (size_t)(m.last - m.host);
    int n = snprintf(stem, sizeof stem, "%.*s%s-", (int)folder_length, m.host, PARTIAL_PREFIX);
    platform::Replacement r;
    if (n < 0 || (size_t)n >= sizeof stem) {
        snprintf(why, why_size, "the path of its new file would be longer than %zu characters", sizeof stem - 1);
        fclose(in);
        return false;
    }
    if (platform::begin_replacement(&r, stem, "", mode, false, why, why_size) != 0) {
        fclose(in);
        return false;
    }
    FILE* out = r.file;
    const u64 end = offset + count, new_size = size_after_write(old_size, offset, count);
    bool ok = copy_bytes(in, out, offset < old_size ? offset : old_size, m.host, why, why_size);
    if (ok && offset > old_size) ok = write_zeros(out, offset - old_size, m.host, why, why_size);
    if (ok) {
        int error = platform::write_replacement(out, data, count, m.host);
        if (error) memcard_because(why, why_size, error);
        ok = !error;
    }
    if (ok && end < new_size) {
#ifdef _WIN32
        ok = _fseeki64(in, (long long)end, SEEK_SET) == 0;
#else
        ok = fseeko(in, (off_t)end, SEEK_SET) == 0;
#endif
        if (!ok) snprintf(why, why_size, "its old contents cannot be read: %s", strerror(errno));
        if (ok) ok = copy_bytes(in, out, new_size - end, m.host, why, why_size);
    }
    fclose(in);
    return platform::finish_replacement(&r, m.host, ok, why, why_size) == 0;
}

// Read and write share the path, the checks and the log lines.
enum Direction { READ, WRITE };

void file_io(GuestContext* ctx, Direction direction) {
    if (no_card(ctx)) return;
    const char* word = direction == READ ? "read" : "write";
    char card_path[256];
    guest_read_cstring(ctx, arg(ctx, A1), card_path, sizeof card_path);
    u32 buffer = arg(ctx, A2), offset = arg(ctx, A3), count = arg(ctx, T0);

    MappedPath m;
    HostStatus s{};
    const bool mapped = map_entry(card_path, &m);
    request_arrives(direction == WRITE ? Step::write : Step::none, mapped ? m.card : nullptr);
    if (mapped) s = host_status(m.host);
    if (!s.file || !m.depth) {
        // Named as the look-up found it: a folder (the card's root among them) is one, not missing.
        log_line("mc", "%s %s: %s", word, card_path,
                 !s.exists ? "no such file" : s.folder ? "a folder, not a file" : "not a regular file");
        return result(ctx, MEMCARD_NO_ENTRY);
    }
    u8* guest = guest_span(buffer, count);
    if (!guest) {
        log_line("mc", "%s %s: the buffer %08X (%u bytes) is not in guest memory", word, card_path, buffer, count);
        return result(ctx, MEMCARD_NO_ENTRY);
    }

    if (direction == WRITE) {
        if ((u64)offset + count > FILE_LIMIT) {
            log_line("mc", "write %s: %u bytes at %u would not fit on a card", card_path, count, offset);
            return result(ctx, MEMCARD_NO_ENTRY);
        }
        if (s.size > FILE_LIMIT && offset != 0) {
            log_line("mc", "write %s: the file holds %llu bytes, more than a card can: not written", card_path,
                     (unsigned long long)s.size);
            return result(ctx, MEMCARD_NO_ENTRY);
        }
        // A save file made read-only is refused as an open of it for writing would be, and a
        // full disk fails it at some step: the game is told that the write failed, and the file
        // keeps what it holds.
        char why[256] = "";
        if (!replace_file(m, s.size, offset, guest, count, why, sizeof why)) {
            log_line("mc", "write %s: cannot be written (%s): not written", card_path, why);
            step_refused(Step::write, m.card);
            return result(ctx, MEMCARD_NO_ENTRY);
        }
        // A file the write made shorter says so: a save file longer than the game writes is cut to
        // what it wrote, and the log tells why the file changed length.
        if (size_after_write(s.size, offset, count) < s.size)
            log_line("mc", "write %s: the file held %llu bytes: a write from its start is the whole file, which now "
                           "ends at %u", card_path, (unsigned long long)s.size, count);
    } else {
        FILE* f = fopen(m.host, "rb");
        bool ok = f != nullptr;
        u64 available = offset < s.size ? s.size - offset : 0;
#ifdef _WIN32
        if (ok && available) ok = _fseeki64(f, (long long)offset, SEEK_SET) == 0;
#else
        if (ok && available) ok = fseeko(f, (off_t)offset, SEEK_SET) == 0;
#endif
        // What lies past the end of the file reads as zeros.
        u32 from_file = available < count ? (u32)available : count;
        if (ok && from_file) ok = fread(guest, 1, from_file, f) == from_file;
        if (ok) memset(guest + from_file, 0, count - from_file);
        if (f) fclose(f);
        if (!ok) {
            log_line("mc", "read %s: cannot be read", card_path);
            return result(ctx, MEMCARD_NO_ENTRY);
        }
    }
    log_line("mc", "%s %s: %u bytes at %u", word, card_path, count, offset);
    if (direction == WRITE) step_done(word, m.card);
    result(ctx, 0);
}

// The card folder's path: KVORAN_MEMCARD as given, else memcard1 in the data folder; never a cut
// one. False, with the reason logged, when there is none.
bool choose_folder() {
    const char* env = getenv("KVORAN_MEMCARD");
    if (env && *env) {
        if (strlen(env) >= HOST_PATH_SIZE) {
            log_line("mc", "KVORAN_MEMCARD is longer than %zu characters: no memory card", HOST_PATH_SIZE - 1);
            return false;
        }
        memcpy(g_folder, env, strlen(env) + 1);
        return true;
    }
    char data[HOST_PATH_SIZE];
    if (data_folder(data, sizeof data) != 0) {
        log_line("mc", "no data folder to hold the memory card: no memory card");
        return false;
    }
    int n = snprintf(g_folder, sizeof g_folder, "%s/memcard1", data);
    if (n < 0 || (size_t)n >= sizeof g_folder) {
        g_folder[0] = 0;
        log_line("mc", "the memory card folder in %s would be longer than %zu characters: no memory card", data,
                 HOST_PATH_SIZE - 1);
        return false;
    }
    return true;
}

bool partial_name(const char* name) { return !strncmp(name, PARTIAL_PREFIX, strlen(PARTIAL_PREFIX)); }

// Temporaries of a writer that ended mid-write. Only the card's holder writes, and removes them,
// and never a temporary a live writer marks. A folder of such a name is not the port's, and stays.
void remove_leftovers() {
    int removed = platform::remove_stale_temporaries(g_folder, true, partial_name);
    if (removed) log_line("mc", "%d unfinished writes of an earlier run removed", removed);
}

}  // namespace

void memcard_init() {
    if (g_initialised) return;
    g_initialised = true;
    if (!choose_folder()) return;
    // An existing folder is no error; one that cannot be made leaves every operation failing.
    std::error_code ec;
    fs::create_directories(g_folder, ec);
    std::error_code is_folder_error;
    if (!fs::is_directory(g_folder, is_folder_error)) {
        const std::error_code& why = ec ? ec : is_folder_error;
        log_line("mc", "memory card folder %s cannot be made (%s): no memory card", g_folder,
                 why ? why.message().c_str() : "a file of that name is in the way");
        g_folder[0] = 0;  // no card: its paths must not be read as links leading out of it
        return;
    }
    // Held for the life of the process: a second kvoran on this folder would mix its saves with
    // this one's.
    char lock[HOST_PATH_SIZE], why[256];
    int n = snprintf(lock, sizeof lock, "%s/%s", g_folder, LOCK_NAME);
    platform::LockResult held = platform::LockResult::failed;
    if (n < 0 || (size_t)n >= sizeof lock) snprintf(why, sizeof why, "its path is longer than %zu characters", sizeof lock - 1);
    else held = platform::lock_file(lock, &g_lock, why, sizeof why);
    if (held == platform::LockResult::held_elsewhere) {
        log_line("mc", "memory card %s is in use by another kvoran: running with no memory card inserted", g_folder);
        g_held_elsewhere = true;
        g_folder[0] = 0;
        return;
    }
    if (held != platform::LockResult::taken) {
        log_line("mc", "memory card folder %s cannot be locked (%s): no memory card", g_folder, why);
        g_folder[0] = 0;
        return;
    }
    remove_leftovers();
    log_line("mc", "memory card in %s", g_folder);
    if (const char* kill = getenv("KVORAN_MEMCARD_KILL_AFTER")) {
        char* end = nullptr;
        unsigned long count = strtoul(kill, &end, 10);
        if (*kill >= '1' && *kill <= '9' && end && !*end && count <= 0xFFFFFFFFul) g_kill_after = (u32)count;
        else log_line("mc", "KVORAN_MEMCARD_KILL_AFTER=%s is no count of the card's changes: not used", kill);
    }
}

int memcard_path(const char* card_path, char* host, size_t size) {
    memcard_init();
    MappedPath m;
    if (!g_folder[0] || map_path(card_path, &m) != 0 || !stays_inside(m.host)) return -1;
    if (strlen(m.host) >= size) return -1;
    memcpy(host, m.host, strlen(m.host) + 1);
    return 0;
}

void memcard_reset() {
    platform::unlock_file(g_lock);
    g_lock = -1;
    g_held_elsewhere = false;
    g_folder[0] = 0;
    g_initialised = false;
    snprintf(g_cwd, sizeof g_cwd, "/");
    memset(g_socket_uses, 0, sizeof g_socket_uses);
    g_made_count = 0;
    g_made_overflow_told = false;
    g_failed_step = Step::none;
    g_kill_after = 0;
    g_changes = 0;
}

void memcard_get_info(GuestContext* ctx) {
    if (no_card(ctx)) return;
    u32 socket = arg(ctx, A0), info = arg(ctx, A1);
    if (socket < 16 && g_socket_uses[socket]++ == 0) log_line("mc", "socket %u used", socket);
    request_arrives(Step::none, nullptr);
    g_made_count = 0;  // a flow begins: what the last save made is the card's now
    if (info) {
        // Card type 2 (PlayStation 2), formatted, 7000 free.
        const u32 words[3] = {2, 1, 7000};
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx, info + 4 * i, words[i]);
    }
    result(ctx, 0);
}

void memcard_ok_a(GuestContext* ctx) {
    if (no_card(ctx)) return;
    result(ctx, 0);
}
void memcard_ok_b(GuestContext* ctx) {
    if (no_card(ctx)) return;
    result(ctx, 0);
}
void memcard_ok_c(GuestContext* ctx) {
    if (no_card(ctx)) return;
    result(ctx, 0);
}

void memcard_stat(GuestContext* ctx) {
    if (no_card(ctx)) return;
    request_arrives(Step::none, nullptr);
    char card_path[256];
    guest_read_cstring(ctx, arg(ctx, A1), card_path, sizeof card_path);
    u32 record = arg(ctx, A2);
    MappedPath m;
    HostStatus s{};
    if (map_entry(card_path, &m)) s = host_status(m.host);
    if (!s.exists) {
        log_line("mc", "look up %s: no such file", card_path);
        return result(ctx, MEMCARD_NO_ENTRY);
    }
    if (record) {
        u8 bytes[512] = {};
        u16 attributes = s.folder ? ATTR_FOLDER : ATTR_FILE;
        u32 size = s.folder ? dir_count(m.host) : (u32)s.size;
        memcpy(bytes + 0, &attributes, 2);
        memcpy(bytes + 4, &size, 4);
        size_t n = strlen(m.last);
        memcpy(bytes + 64, m.last, n < 32 ? n : 32);
        put_bytes(ctx, record, bytes, sizeof bytes);
        write_time(ctx, record + 8, s.created);
        write_time(ctx, record + 24, s.modified);
    }
    log_line("mc", "look up %s: found", card_path);
    result(ctx, 0);
}

void memcard_read(GuestContext* ctx) { file_io(ctx, READ); }
void memcard_write(GuestContext* ctx) { file_io(ctx, WRITE); }

void memcard_create(GuestContext* ctx) {
    if (no_card(ctx)) return;
    char card_path[256];
    guest_read_cstring(ctx, arg(ctx, A1), card_path, sizeof card_path);
    u32 mode = arg(ctx, A2);
    const bool folder = (mode & 0x20) != 0;
    MappedPath m;
    const bool mapped = map_entry(card_path, &m);
    request_arrives(Step::create, mapped ? m.card : nullptr);
    if (!mapped) return result(ctx, MEMCARD_NO_ENTRY);
    if (!m.depth) {
        log_line("mc", "create %s: cannot be made (it is the card's root)", card_path);
        return result(ctx, MEMCARD_NO_ENTRY);
    }
    // The card's own answer, which the save flow takes for its folder being there and goes on in
    // it: a save made only in part (its process killed midway, its disk without power) is made
    // whole by the next save, which creates only the files it lacks and writes all of them.
    if (host_status(m.host).exists) {
        log_line("mc", "create %s: cannot be made (it is there already)", card_path);
        return result(ctx, MEMCARD_EXISTS);
    }
    // A full disk, or a folder that may not be written, refuses it: the game is told, the log says why.
    char why[256] = "";
    bool made = false;
    if (folder) {
        std::error_code ec;
        made = fs::create_directory(m.host, ec);
        if (!made) snprintf(why, sizeof why, "%s", ec ? ec.message().c_str() : "it is there already");
    } else {
        errno = 0;
        FILE* f = platform::create_new_file(m.host);
        made = f != nullptr;  // made, even if its close fails
        if (!f || fclose(f) != 0) memcard_because(why, sizeof why, errno ? errno : EIO);
    }
    if (made) note_made(m, folder);
    // The new entry outlives a power cut once the folder that holds it is synced.
    if (made && !why[0])
        if (int error = platform::sync_folder_of(m.host))
            snprintf(why, sizeof why, "the folder that holds it cannot be synced: %s", strerror(error));
    if (why[0]) {
        log_line("mc", "create %s: cannot be made (%s)", card_path, why);
        step_refused(Step::create, m.card);
        return result(ctx, MEMCARD_NO_ENTRY);
    }
    log_line("mc", "create %s (mode %X)", card_path, mode);
    step_done("create", m.card);
    result(ctx, 0);
}

void memcard_delete(GuestContext* ctx) {
    if (no_card(ctx)) return;
    request_arrives(Step::none, nullptr);
    char card_path[256];
    guest_read_cstring(ctx, arg(ctx, A1), card_path, sizeof card_path);
    MappedPath m;
    // The card's root is not an entry of the card.
    if (!map_entry(card_path, &m) || !m.depth) return result(ctx, MEMCARD_NO_ENTRY);
    std::error_code ec;
    if (!fs::remove(m.host, ec) || ec) return result(ctx, MEMCARD_NO_ENTRY);
    log_line("mc", "delete %s", card_path);
    result(ctx, 0);
}

void memcard_rename(GuestContext* ctx) {
    if (no_card(ctx)) return;
    request_arrives(Step::none, nullptr);
    char card_path[256], new_name[256];
    guest_read_cstring(ctx, arg(ctx, A1), card_path, sizeof card_path);
    guest_read_cstring(ctx, arg(ctx, A2), new_name, sizeof new_name);
    MappedPath m;
    if (!map_entry(card_path, &m) || !m.depth) return result(ctx, MEMCARD_NO_ENTRY);
    // The new name is one name in the same folder, never a path.
    if (is_dot_name(new_name) || !valid_name(new_name, strlen(new_name))) {
        log_line("mc", "rename %s: %s is not a name the card can hold", card_path, new_name);
        return result(ctx, MEMCARD_NO_ENTRY);
    }
    if (sibling_card_length(m, strlen(new_name)) > PATH_LIMIT) return result(ctx, MEMCARD_NO_ENTRY);
    char target[HOST_PATH_SIZE];
    size_t folder_length = (size_t)(m.last - m.host);
    int n = snprintf(target, sizeof target, "%.*s%s", (int)folder_length, m.host, new_name);
    if (n < 0 || (size_t)n >= sizeof target) {
        log_line("mc", "rename %s: the new host path would be longer than %zu characters", card_path, sizeof target - 1);
        return result(ctx, MEMCARD_NO_ENTRY);
    }
    // Hosts differ on renaming over an existing entry: the card never does.
    if (host_status(target).exists || !host_status(m.host).exists) return result(ctx, MEMCARD_NO_ENTRY);
    std::error_code ec;
    fs::rename(m.host, target, ec);
    result(ctx, ec ? MEMCARD_NO_ENTRY : 0);
}

void memcard_chdir(GuestContext* ctx) {
    if (no_card(ctx)) return;
    request_arrives(Step::none, nullptr);
    char card_path[256];
    guest_read_cstring(ctx, arg(ctx, A1), card_path, sizeof card_path);
    u32 buffer = arg(ctx, A2);
    MappedPath m;
    if (!map_entry(card_path, &m) || !host_status(m.host).folder) return result(ctx, MEMCARD_NO_ENTRY);
    memcpy(g_cwd, m.card, strlen(m.card) + 1);
    if (buffer) put_bytes(ctx, buffer, g_cwd, (u32)strlen(g_cwd) + 1);
    log_line("mc", "chdir %s -> %s", card_path, g_cwd);
    result(ctx, 0);
}

void memcard_list(GuestContext* ctx) {
    if (no_card(ctx)) return;
    request_arrives(Step::none, nullptr);
    char pattern_path[256];
    guest_read_cstring(ctx, arg(ctx, A1), pattern_path, sizeof pattern_path);
    u32 skip = arg(ctx, A2), most = arg(ctx, A3), table = arg(ctx, T0), count_address = arg(ctx, T1);

    MappedPath m;
    if (!map_entry(pattern_path, &m)) return result(ctx, MEMCARD_NO_ENTRY);
    // The last component is the name pattern, the rest the folder; at the root the folder is
    // the card folder itself.
    char folder[HOST_PATH_SIZE], pattern[256];
    snprintf(pattern, sizeof pattern, "%s", m.last);
    if (m.depth) snprintf(folder, sizeof folder, "%.*s", (int)(m.last - m.host - 1), m.host);
    else snprintf(folder, sizeof folder, "%s", g_folder);

    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) {
        if (count_address) st<u32>(ctx, count_address, 0);
        log_line("mc", "list %s: no directory", pattern_path);
        return result(ctx, MEMCARD_NO_ENTRY);
    }
    u32 matches = 0, written = 0;
    for (; !ec && it != end && written < most; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!wildcard_match(pattern, name.c_str()) || !shown_entry(folder, name.c_str())) continue;
        if (matches++ < skip) continue;
        if (sibling_card_length(m, name.size()) > PATH_LIMIT) continue;
        char path[HOST_PATH_SIZE];
        int n = snprintf(path, sizeof path, "%s/%s", folder, name.c_str());
        if (n < 0 || (size_t)n >= sizeof path) continue;
        HostStatus s = host_status(path);
        if (!s.exists) continue;
        if (table) {
            u32 entry = table + 56 * written;
            // +16 size, +20 attributes, +22 zero, +24 the name
            u8 bytes[40] = {};
            u32 size = s.folder ? dir_count(path) : (u32)s.size;
            u16 attributes = s.folder ? ATTR_FOLDER : ATTR_FILE;
            memcpy(bytes + 0, &size, 4);
            memcpy(bytes + 4, &attributes, 2);
            memcpy(bytes + 8, name.c_str(), name.size() < 32 ? name.size() : 32);
            write_time(ctx, entry + 0, s.created);
            write_time(ctx, entry + 8, s.modified);
            put_bytes(ctx, entry + 16, bytes, sizeof bytes);
        }
        ++written;
    }
    if (count_address) st<u32>(ctx, count_address, written);
    log_line("mc", "list %s: %u", pattern_path, written);
    result(ctx, 0);
}

void memcard_request_done(GuestContext* ctx) {
    u32 block = g_release_addresses.memcard_request_block;
    u32 request = ld<u32>(ctx, block + 4);
    char path[128];
    guest_read_cstring(ctx, block + 1052, path, sizeof path);
    if (request >= 2 && request <= 4) path[0] = 0;
    log_line("mc", "request %u (%s) args %08X %08X %08X %08X", request, path, ld<u32>(ctx, block + 12),
             ld<u32>(ctx, block + 16), ld<u32>(ctx, block + 20), ld<u32>(ctx, block + 24));
    u32 sema = ld<u32>(ctx, g_release_addresses.memcard_done_sema);
    ctx->gpr[A0].lo = (u64)(s64)(s32)sema;
    guest_call(ctx, g_release_addresses.signal_sema_fn);
}
