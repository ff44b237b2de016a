#include "runtime/memory.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "runtime/log.h"

static u8* reserve_guest_ram() { return (u8*)platform::aligned_alloc(64, GUEST_RAM_SIZE); }
u8* const g_ram = reserve_guest_ram();
alignas(64) u8 g_scratchpad[SCRATCHPAD_SIZE];

namespace {
// The register stores: the EE registers at 0x10000000 and the GS privileged registers at
// 0x12000000. Flags per word: bit 0 read logged, bit 1 write logged.
struct RegisterStore {
    u32 base, size;
    u8* bytes;
    u8* flags;
};
alignas(8) u8 g_ee_regs[0x10000];
alignas(8) u8 g_gs_priv[0x2000];
u8 g_ee_flags[sizeof g_ee_regs / 4];
u8 g_gs_flags[sizeof g_gs_priv / 4];
RegisterStore g_stores[2] = {{0x10000000, sizeof g_ee_regs, g_ee_regs, g_ee_flags},
                             {0x12000000, sizeof g_gs_priv, g_gs_priv, g_gs_flags}};

// The store that holds the whole access of size bytes at p: one that starts in a store's last
// bytes and runs past its end has none, and is as unmapped as any address outside the stores.
RegisterStore* store_of(u32 p, u32 size) {
    for (RegisterStore& s : g_stores)
        if (p - s.base <= s.size - size) return &s;
    return nullptr;
}

struct MmioWindow {
    u32 base, size;
    MmioRead read;
    MmioWrite write;
};
constexpr u32 MAX_WINDOWS = 16;
MmioWindow g_windows[MAX_WINDOWS];
u32 g_window_count;

const MmioWindow* window_of(u32 p) {
    for (u32 i = 0; i < g_window_count; ++i)
        if (p - g_windows[i].base < g_windows[i].size) return &g_windows[i];
    return nullptr;
}

u32 store_read(RegisterStore& s, u32 address, u32 size) {
    u32 offset = mmio_physical(address) - s.base;
    u8& f = s.flags[offset >> 2];
    if (!(f & 1)) {
        f |= 1;
        log_line("mmio", "read%u  %08X", size * 8, address);
    }
    u32 v = 0;
    memcpy(&v, s.bytes + offset, size);
    return v;
}

void store_write(RegisterStore& s, u32 address, u32 size, u64 value) {
    u32 offset = mmio_physical(address) - s.base;
    u8& f = s.flags[offset >> 2];
    if (!(f & 2)) {
        f |= 2;
        log_line("mmio", "write%u %08X = %llX", size * 8, address, (unsigned long long)value);
    }
    memcpy(s.bytes + offset, &value, size);
}
}  // namespace

int alloc_guest_ram() {
    if (!g_ram) return -1;
    memset(g_ram, 0, GUEST_RAM_SIZE);
    return 0;
}

void mmio_map(u32 base, u32 size, MmioRead read, MmioWrite write) {
    for (u32 i = 0; i < g_window_count; ++i) {
        if (g_windows[i].base == base) {
            g_windows[i] = MmioWindow{base, size, read, write};
            return;
        }
    }
    if (g_window_count == MAX_WINDOWS) fatal(nullptr, "more than %u register windows", MAX_WINDOWS);
    g_windows[g_window_count++] = MmioWindow{base, size, read, write};
}

void mmio_store_write(u32 address, u32 size, u64 value) {
    if (RegisterStore* s = store_of(mmio_physical(address), size)) store_write(*s, address, size, value);
}

u32 mmio_read(GuestContext* ctx, u32 address, u32 size) {
    u32 p = mmio_physical(address);
    RegisterStore* s = store_of(p, size);
    if (!s) fatal(ctx, "read%u from unmapped address %08X", size * 8, address);
    const MmioWindow* w = window_of(p);
    u32 v;
    if (w && w->read && w->read(address, size, &v)) return v;
    return store_read(*s, address, size);
}

void mmio_write(GuestContext* ctx, u32 address, u32 size, u64 value) {
    u32 p = mmio_physical(address);
    RegisterStore* s = store_of(p, size);
    if (!s) fatal(ctx, "write%u to unmapped address %08X", size * 8, address);
    const MmioWindow* w = window_of(p);
    if (w && w->write && w->write(address, size, value)) return;
    store_write(*s, address, size, value);
}

void read128_slow(GuestContext* ctx, u32 address, u128* out) {
    u64 w0 = mmio_read(ctx, address, 4), w1 = mmio_read(ctx, address + 4, 4);
    u64 w2 = mmio_read(ctx, address + 8, 4), w3 = mmio_read(ctx, address + 12, 4);
    out->lo = w1 << 32 | w0;
    out->hi = w3 << 32 | w2;
}

void write128_slow(GuestContext* ctx, u32 address, const u128* in) {
    mmio_write(ctx, address, 8, in->lo);
    mmio_write(ctx, address + 8, 8, in->hi);
}

u64 gs_priv_read(u32 address) {
    u64 v;
    memcpy(&v, g_gs_priv + (address & 0x1FF8), 8);
    return v;
}

void gs_priv_write(u32 address, u64 value) { memcpy(g_gs_priv + (address & 0x1FF8), &value, 8); }

// The fast path serves main memory and the scratchpad. Dropping the segment bits would turn
// 0x7xxxxxxx into EE registers: an access that runs off the scratchpad is a fault, not a
// register access.
static bool outside_scratchpad(u32 a) { return (a >> 28) == 7; }

u64 guest_read_other(GuestContext* ctx, u32 a, u32 n) {
    if (outside_scratchpad(a)) fatal(ctx, "read%u from unmapped address %08X", n * 8, a);
    if (n < 8) return mmio_read(ctx, a, n);
    // Two word reads, each within one store only when the pair is.
    if (!store_of(mmio_physical(a), 8)) fatal(ctx, "read64 from unmapped address %08X", a);
    u64 low = mmio_read(ctx, a, 4);
    return (u64)mmio_read(ctx, a + 4, 4) << 32 | low;
}

void guest_write_other(GuestContext* ctx, u32 a, u32 n, u64 value) {
    if (outside_scratchpad(a)) fatal(ctx, "write%u to unmapped address %08X", n * 8, a);
    mmio_write(ctx, a, n, value);
}

void guest_read128_other(GuestContext* ctx, u32 a, u128* out) {
    a &= ~15u;
    if (outside_scratchpad(a)) fatal(ctx, "read128 from unmapped address %08X", a);
    read128_slow(ctx, a, out);
}

void guest_write128_other(GuestContext* ctx, u32 a, const u128* in) {
    a &= ~15u;
    if (outside_scratchpad(a)) fatal(ctx, "write128 to unmapped address %08X", a);
    write128_slow(ctx, a, in);
}

u64 guest_read_not_uncached(GuestContext* ctx, u32 a, u32 n) {
    switch (n) {
    case 1: return ld<u8>(ctx, a);
    case 2: return ld<u16>(ctx, a);
    case 4: return ld<u32>(ctx, a);
    default: return ld<u64>(ctx, a);
    }
}

void guest_write_not_uncached(GuestContext* ctx, u32 a, u32 n, u64 value) {
    switch (n) {
    case 1: return st<u8>(ctx, a, (u8)value);
    case 2: return st<u16>(ctx, a, (u16)value);
    case 4: return st<u32>(ctx, a, (u32)value);
    default: return st<u64>(ctx, a, value);
    }
}

void guest_read128_not_uncached(GuestContext* ctx, u32 a, u128* out) { *out = ld128(ctx, a); }

void guest_write128_not_uncached(GuestContext* ctx, u32 a, const u128* in) { st128(ctx, a, *in); }

static int seek64(FILE* f, u64 offset) {
#ifdef _WIN32
    return _fseeki64(f, (long long)offset, SEEK_SET);
#else
    return fseeko(f, (off_t)offset, SEEK_SET);
#endif
}

// ELF loading. Every field comes from the file, so the whole program header table is read and
// every segment checked against the file and against main memory before anything is copied: a
// bad entry anywhere leaves guest memory as it was.
namespace {
struct ElfSegmentHeader {
    u32 type, offset, vaddr, filesz, memsz;
};

int elf_refused(char* why, size_t why_size, const char* format, ...) {
    if (why && why_size) {
        va_list args;
        va_start(args, format);
        vsnprintf(why, why_size, format, args);
        va_end(args);
    }
    return -1;
}

// The table's checks; 0, or -1 with the reason.
int check_elf_segments(const ElfSegmentHeader* segments, u32 count, s64 file_bytes, char* why, size_t why_size) {
    // Loadable segments of a real executable do not overlap, so together they fit the 32 MiB;
    // bounding the sum bounds the work of a crafted table (65,535 segments each clearing all of
    // memory) before any of it is done.
    u64 total = 0;
    u32 loadable = 0;
    for (u32 i = 0; i < count; ++i) {
        const ElfSegmentHeader& p = segments[i];
        if (p.type != 1) continue;
        ++loadable;
        if ((u64)p.vaddr + p.memsz > GUEST_RAM_SIZE || (u64)p.vaddr + p.filesz > GUEST_RAM_SIZE)
            return elf_refused(why, why_size,
                               "segment %u (at %08X, %u bytes in memory, %u in the file) runs past the 32 MiB of guest memory",
                               i, p.vaddr, p.memsz, p.filesz);
        if (p.filesz && (u64)p.offset + p.filesz > (u64)file_bytes)
            return elf_refused(why, why_size,
                               "the file is cut short: segment %u's %u bytes at offset %u run past its end (%lld bytes)", i,
                               p.filesz, p.offset, (long long)file_bytes);
        total += p.memsz > p.filesz ? p.memsz : p.filesz;
        if (total > GUEST_RAM_SIZE)
            return elf_refused(why, why_size,
                               "its loadable segments need more than the 32 MiB of guest memory (%u segments, "
                               "%llu bytes by segment %u)",
                               loadable, (unsigned long long)total, i);
    }
    return 0;
}
}  // namespace

int load_elf(const char* path, u32* entry, char* why, size_t why_size) {
    if (!g_ram) return elf_refused(why, why_size, "no guest memory");
    bool not_regular = false;
    errno = 0;
    FILE* f = platform::open_regular_file(path, &not_regular);
    if (!f) return elf_refused(why, why_size, "%s", not_regular ? "not a regular file" : strerror(errno ? errno : ENOENT));
    u8 header[52];
    s64 file_bytes = platform::file_size(f);
    size_t got = fread(header, 1, sizeof header, f);
    int result = -1;
    if (file_bytes == 0) {
        elf_refused(why, why_size, "the file is empty");
    } else if (got != sizeof header) {
        if (ferror(f)) elf_refused(why, why_size, "cannot read the ELF header: %s", strerror(errno ? errno : EIO));
        else elf_refused(why, why_size, "the file is cut short: %zu bytes, less than the 52-byte ELF header", got);
    } else if (memcmp(header, "\x7F" "ELF", 4) != 0) {
        elf_refused(why, why_size, "no ELF magic (its first bytes are %02X %02X %02X %02X, not 7F 45 4C 46)", header[0],
                    header[1], header[2], header[3]);
    } else {
        u32 e_entry, e_phoff;
        u16 e_phentsize, e_phnum;
        memcpy(&e_entry, header + 24, 4);
        memcpy(&e_phoff, header + 28, 4);
        memcpy(&e_phentsize, header + 42, 2);
        memcpy(&e_phnum, header + 44, 2);
        // The whole table is in the file, in entries of the one size this loader reads: other
        // sizes would read entries over each other (0 bytes reads the first one 65,535 times).
        u64 table_end = (u64)e_phoff + (u64)e_phnum * 32;
        ElfSegmentHeader* segments = nullptr;
        if (e_phnum && e_phentsize != 32) {
            elf_refused(why, why_size, "program header entries of %u bytes (e_phentsize), not 32", e_phentsize);
        } else if (file_bytes < 0 || table_end > (u64)file_bytes) {
            elf_refused(why, why_size,
                        "the file is cut short: the program header table (%u entries at %u, e_phnum and e_phoff) runs "
                        "past its end",
                        e_phnum, e_phoff);
        } else if (e_phnum && !(segments = (ElfSegmentHeader*)malloc((size_t)e_phnum * sizeof *segments))) {
            elf_refused(why, why_size, "no memory for %u program headers", e_phnum);
        } else {
            result = 0;
            if (e_phnum && seek64(f, e_phoff) != 0) result = elf_refused(why, why_size, "cannot read the program headers: %s", strerror(errno));
            for (u32 i = 0; result == 0 && i < e_phnum; ++i) {
                u8 ph[32];
                if (fread(ph, 1, sizeof ph, f) != sizeof ph) {
                    result = elf_refused(why, why_size, "cannot read program header %u", i);
                    break;
                }
                ElfSegmentHeader& p = segments[i];
                memcpy(&p.type, ph + 0, 4);
                memcpy(&p.offset, ph + 4, 4);
                memcpy(&p.vaddr, ph + 8, 4);
                memcpy(&p.filesz, ph + 16, 4);
                memcpy(&p.memsz, ph + 20, 4);
            }
            if (result == 0) result = check_elf_segments(segments, e_phnum, file_bytes, why, why_size);
            for (u32 i = 0; result == 0 && i < e_phnum; ++i) {
                const ElfSegmentHeader& p = segments[i];
                if (p.type != 1) continue;
                memset(g_ram + p.vaddr, 0, p.memsz);
                if (p.filesz && (seek64(f, p.offset) != 0 || fread(g_ram + p.vaddr, 1, p.filesz, f) != p.filesz))
                    result = elf_refused(why, why_size, "cannot read segment %u: %s", i,
                                         ferror(f) ? strerror(errno ? errno : EIO) : "the file ended early");
            }
        }
        free(segments);
        if (result == 0) *entry = e_entry;
    }
    fclose(f);
    return result;
}
