#include "devices/cd.h"

#include <cstring>

#include "devices/disc.h"
#include "runtime/log.h"
#include "runtime/memory.h"

namespace {
constexpr u32 CHUNK_SECTORS = 64;
constexpr s32 READ_ERROR = 50;

s32 g_last_error;
// One read at a time: guest EE threads take turns, so the buffer needs no lock.
u8 g_bounce[CHUNK_SECTORS * 2048];

// The low 64 bits of $v0, sign-extended; the upper half stays.
void result(GuestContext* ctx, s32 value) { ctx->gpr[V0].lo = (u64)(s64)value; }

// Copies to main memory or the scratchpad, dropping what would run past either's end; any
// other destination gets nothing.
void copy_to_guest(u32 address, const u8* data, u32 size) {
    if (guest_is_ram(address)) {
        u32 offset = address & 0x01FFFFFFu;
        u32 room = GUEST_RAM_SIZE - offset;
        memcpy(g_ram + offset, data, size < room ? size : room);
    } else if (address - SCRATCHPAD_BASE < SCRATCHPAD_SIZE) {
        u32 offset = address & 0x3FFFu;
        u32 room = SCRATCHPAD_SIZE - offset;
        memcpy(g_scratchpad + offset, data, size < room ? size : room);
    }
}
}  // namespace

void cd_reset() { g_last_error = 0; }

void sce_cd_init_hook(GuestContext* ctx) {
    log_line("cdvd", "sceCdInit(%u)", (u32)ctx->gpr[A0].lo);
    result(ctx, 1);
}

void sce_cd_mmode_hook(GuestContext* ctx) { result(ctx, 1); }
void sce_cd_ready_hook(GuestContext* ctx) { result(ctx, 2); }
// A PlayStation 2 DVD.
void sce_cd_disc_type_hook(GuestContext* ctx) { result(ctx, 0x14); }
void sce_cd_error_hook(GuestContext* ctx) { result(ctx, g_last_error); }
void sce_cd_ok_hook(GuestContext* ctx) { result(ctx, 1); }
// Every command has completed by the time its call returns: nothing is ever pending.
void sce_cd_done_hook(GuestContext* ctx) { result(ctx, 0); }

void sce_cd_read_hook(GuestContext* ctx) {
    g_last_error = 0;
    u32 lsn = (u32)ctx->gpr[A0].lo;
    u32 count = (u32)ctx->gpr[A1].lo;
    u32 destination = (u32)ctx->gpr[A2].lo;
    for (u32 done = 0; done < count;) {
        u32 n = count - done < CHUNK_SECTORS ? count - done : CHUNK_SECTORS;
        if (cdvd_read(lsn + done, n, g_bounce) != 0) {
            log_line("cdvd", "read error at sector %u", lsn + done);
            g_last_error = READ_ERROR;
            break;
        }
        copy_to_guest(destination + done * 2048, g_bounce, n * 2048);
        done += n;
    }
    if (g_verbosity >= 2) log_line("cdvd", "sceCdRead(%u, %u, %08X)", lsn, count, destination);
    // Accepted even after a read error: the guest asks the error entry.
    result(ctx, 1);
}

void sce_cd_search_file_hook(GuestContext* ctx) {
    u32 record = (u32)ctx->gpr[A0].lo;
    u32 name_address = (u32)ctx->gpr[A1].lo;
    char name[256];
    u32 n = 0;
    for (; n < 255; ++n) {
        name[n] = (char)ld<u8>(ctx, name_address + n);
        if (!name[n]) break;
    }
    name[n] = 0;

    u32 lsn = 0, size = 0;
    u8 date[7] = {};
    if (!iso_find(name, &lsn, &size, date)) {
        log_line("cdvd", "sceCdSearchFile(\"%s\") -> %s lsn %u size %u", name, "NOT FOUND", 0u, 0u);
        result(ctx, 0);
        return;
    }
    log_line("cdvd", "sceCdSearchFile(\"%s\") -> %s lsn %u size %u", name, "found", lsn, size);

    const char* base = strrchr(name, '\\');
    base = base ? base + 1 : name;
    u8 bytes[32] = {};
    memcpy(bytes + 0, &lsn, 4);
    memcpy(bytes + 4, &size, 4);
    size_t base_length = strlen(base);
    memcpy(bytes + 8, base, base_length < 16 ? base_length : 16);
    bytes[24] = date[5];  // seconds
    bytes[25] = date[4];  // minutes
    bytes[26] = date[3];  // hours
    bytes[27] = 0;
    bytes[28] = date[2];  // day
    bytes[29] = date[1];  // month
    u16 year = (u16)(1900 + date[0]);
    memcpy(bytes + 30, &year, 2);
    for (u32 i = 0; i < 32; ++i) st<u8>(ctx, record + i, bytes[i]);
    result(ctx, 1);
}
