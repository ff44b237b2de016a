#include "runtime/memory.h"

#include <cstdio>
#include <cstring>

#include "gs/dmac.h"
#include "gs/gs_thread.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

static u8* reserve_guest_ram() { return (u8*)platform::aligned_alloc(64, GUEST_RAM_SIZE); }
u8* const g_ram = reserve_guest_ram();
alignas(64) u8 g_scratchpad[SCRATCHPAD_SIZE];

namespace {
constexpr u32 EE_REG_BASE = 0x10000000, EE_REG_SIZE = 0x10000;
constexpr u32 GS_PRIV_BASE = 0x12000000, GS_PRIV_SIZE = 0x2000;

alignas(8) u8 g_ee_regs[EE_REG_SIZE];
alignas(8) u8 g_gs_priv[GS_PRIV_SIZE];
u8 g_ee_flags[EE_REG_SIZE / 4];  // bit 0: read logged, bit 1: write logged
u8 g_gs_flags[GS_PRIV_SIZE / 4];

u32 store_read(const u8* store, u32 offset, u32 size) {
    u32 v = 0;
    memcpy(&v, store + offset, size);
    return v;
}

void log_read_once(u8* flags, u32 offset, u32 address, u32 size) {
    u8& f = flags[offset >> 2];
    if (f & 1) return;
    f |= 1;
    log_line("mmio", "read%u  %08X", size * 8, address);
}

void log_write_once(u8* flags, u32 offset, u32 address, u32 size, u64 value) {
    u8& f = flags[offset >> 2];
    if (f & 2) return;
    f |= 2;
    log_line("mmio", "write%u %08X = %llX", size * 8, address, (unsigned long long)value);
}
}  // namespace

int alloc_guest_ram() {
    if (!g_ram) return -1;
    memset(g_ram, 0, GUEST_RAM_SIZE);
    return 0;
}

u32 mmio_read(GuestContext* ctx, u32 address, u32 size) {
    u32 p = address & 0x1FFFFFFFu;
    if (p - EE_REG_BASE < EE_REG_SIZE) {
        if (p >= 0x10008000 && p <= 0x1000EFFF) return dmac_read(p);
        u32 v;
        if (p < 0x10002000 && ee_timer_read(p, &v)) return v;
        if (p == 0x10003800) return 0;
        if (p == 0x10003C00) return dma_pending() ? 0x1F000000u : 0;
        if (p == 0x10003020) return dma_pending() ? 0x1F000E00u : 0;
        u32 off = p - EE_REG_BASE;
        log_read_once(g_ee_flags, off, address, size);
        return store_read(g_ee_regs, off, size);
    }
    if (p - GS_PRIV_BASE < GS_PRIV_SIZE) {
        if (p == 0x12001000) return (vblank_count() & 1) ? 0x200C : 0x000C;
        u32 off = p - GS_PRIV_BASE;
        log_read_once(g_gs_flags, off, address, size);
        return store_read(g_gs_priv, off, size);
    }
    fatal(ctx, "read%u from unmapped address %08X", size * 8, address);
}

void mmio_write(GuestContext* ctx, u32 address, u32 size, u64 value) {
    u32 p = address & 0x1FFFFFFFu;
    if (p - EE_REG_BASE < EE_REG_SIZE) {
        if (size <= 4) {
            if (p >= 0x10008000 && p <= 0x1000EFFF && dmac_write(p, (u32)value)) return;
            if (p < 0x10002000 && ee_timer_write(p, (u32)value)) return;
        }
        u32 off = p - EE_REG_BASE;
        log_write_once(g_ee_flags, off, address, size, value);
        memcpy(g_ee_regs + off, &value, size);
        return;
    }
    if (p - GS_PRIV_BASE < GS_PRIV_SIZE) {
        u32 off = p - GS_PRIV_BASE;
        log_write_once(g_gs_flags, off, address, size, value);
        memcpy(g_gs_priv + off, &value, size);
        if (p == 0x12000070 || p == 0x12000090) gs_flip();
        return;
    }
    fatal(ctx, "write%u to unmapped address %08X", size * 8, address);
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

// Dropping the segment bits would turn 0x7xxxxxxx into EE registers: an access that runs off
// the scratchpad is a fault, not a register access.
static bool outside_scratchpad(u32 a) { return (a >> 28) == 7; }

u64 guest_read_other(GuestContext* ctx, u32 a, u32 n) {
    if (a - SCRATCHPAD_BASE <= SCRATCHPAD_SIZE - n) {
        u64 v = 0;
        memcpy(&v, g_scratchpad + (a & 0x3FFF), n);
        return v;
    }
    if (outside_scratchpad(a)) fatal(ctx, "read%u from unmapped address %08X", n * 8, a);
    if (n == 8) return (u64)mmio_read(ctx, a + 4, 4) << 32 | mmio_read(ctx, a, 4);
    return mmio_read(ctx, a, n);
}

void guest_write_other(GuestContext* ctx, u32 a, u32 n, u64 value) {
    if (a - SCRATCHPAD_BASE <= SCRATCHPAD_SIZE - n) {
        memcpy(g_scratchpad + (a & 0x3FFF), &value, n);
        return;
    }
    if (outside_scratchpad(a)) fatal(ctx, "write%u to unmapped address %08X", n * 8, a);
    mmio_write(ctx, a, n, value);
}

void guest_read128_other(GuestContext* ctx, u32 a, u128* out) {
    a &= ~15u;
    if (a - SCRATCHPAD_BASE <= SCRATCHPAD_SIZE - 16) {
        memcpy(out, g_scratchpad + (a & 0x3FFF), 16);
        return;
    }
    if (outside_scratchpad(a)) fatal(ctx, "read128 from unmapped address %08X", a);
    read128_slow(ctx, a, out);
}

void guest_write128_other(GuestContext* ctx, u32 a, const u128* in) {
    a &= ~15u;
    if (a - SCRATCHPAD_BASE <= SCRATCHPAD_SIZE - 16) {
        memcpy(g_scratchpad + (a & 0x3FFF), in, 16);
        return;
    }
    if (outside_scratchpad(a)) fatal(ctx, "write128 to unmapped address %08X", a);
    write128_slow(ctx, a, in);
}

static int seek64(FILE* f, u64 offset) {
#ifdef _WIN32
    return _fseeki64(f, (long long)offset, SEEK_SET);
#else
    return fseeko(f, (off_t)offset, SEEK_SET);
#endif
}

// ELF loading. Every field comes from the file, so every offset and size is checked
// against the file and against main memory before anything is copied.
int load_elf(const char* path, u32* entry) {
    if (!g_ram) return -1;
    bool not_regular = false;
    FILE* f = platform::open_regular_file(path, &not_regular);
    if (not_regular) log_line("main", "%s is not a regular file", path);
    if (!f) return -1;
    u8 header[52];
    int result = -1;
    u32 e_entry = 0;
    if (fread(header, 1, sizeof header, f) == sizeof header && memcmp(header, "\x7F" "ELF", 4) == 0) {
        u32 e_phoff;
        u16 e_phentsize, e_phnum;
        memcpy(&e_entry, header + 24, 4);
        memcpy(&e_phoff, header + 28, 4);
        memcpy(&e_phentsize, header + 42, 2);
        memcpy(&e_phnum, header + 44, 2);
        result = 0;
        for (u32 i = 0; i < e_phnum; ++i) {
            u64 at = (u64)e_phoff + (u64)i * e_phentsize;
            u8 ph[32];
            if (seek64(f, at) != 0 || fread(ph, 1, sizeof ph, f) != sizeof ph) {
                // A table cut short keeps the segments read before the cut; one of which not even
                // the first header can be read loads nothing and is no program.
                if (i == 0) result = -1;
                break;
            }
            u32 p_type, p_offset, p_vaddr, p_filesz, p_memsz;
            memcpy(&p_type, ph + 0, 4);
            memcpy(&p_offset, ph + 4, 4);
            memcpy(&p_vaddr, ph + 8, 4);
            memcpy(&p_filesz, ph + 16, 4);
            memcpy(&p_memsz, ph + 20, 4);
            if (p_type != 1) continue;
            if ((u64)p_vaddr + p_memsz > GUEST_RAM_SIZE || (u64)p_vaddr + p_filesz > GUEST_RAM_SIZE) {
                result = -1;
                break;
            }
            memset(g_ram + p_vaddr, 0, p_memsz);
            if (p_filesz && (seek64(f, p_offset) != 0 ||
                             fread(g_ram + p_vaddr, 1, p_filesz, f) != p_filesz)) {
                result = -1;
                break;
            }
        }
    }
    fclose(f);
    if (result == 0) *entry = e_entry;
    return result;
}
