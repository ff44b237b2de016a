// Release identification: which of the two releases the loaded executable is, which selects its
// guest function table and fills the release address table.
#include <cstring>

#include "runtime/functions.h"
#include "runtime/log.h"
#include "runtime/release.h"
#include "runtime/release_layout.h"

namespace {
const GuestTableSet* g_tables;

const char* const k_release_names[2] = {
    "Astreon: The Nocthar (Europe, SLES-90817)",
    "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329)",
};

void select_release(s32 r) {
    g_release_index = r;
    g_release_addresses = g_release_address_rows[r];
    select_guest_table(g_tables->table[r], g_tables->count[r]);
}

// The address of a table's `entry` record (the start-up code), or 0 when it has none.
u32 entry_record(const GuestFunctionRecord* table, s32 count) {
    for (s32 i = 0; i < count; ++i)
        if (strcmp(table[i].name, "entry") == 0) return table[i].address;
    return 0;
}
}  // namespace

s32 g_release_index = -1;
ReleaseAddressTable g_release_addresses;

void set_guest_tables(const GuestTableSet* tables) { g_tables = tables; }

u64 fnv1a64(const u8* data, u64 length) {
    u64 h = 0xcbf29ce484222325ull;
    for (u64 i = 0; i < length; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

s32 release_identify(const u8* data, u64 length) {
    if (length == 0 || !g_tables) return -1;
    u64 digest = fnv1a64(data, length);
    for (s32 r = 0; r < 2; ++r) {
        if (!g_tables->digest_known[r] || g_tables->digest[r] != digest) continue;
        select_release(r);
        log_line("main", "%s", k_release_names[r]);
        return r;
    }
    // A release whose digest this build does not know is recognised by its layout instead, as
    // long as the executable is laid out as that release alone.
    u32 candidates = 0, entries[2] = {0, 0};
    for (s32 r = 0; r < 2; ++r) {
        if (g_tables->digest_known[r]) continue;
        entries[r] = entry_record(g_tables->table[r], g_tables->count[r]);
        if (entries[r]) candidates |= 1u << r;
    }
    s32 r = release_layout_identify(data, length, candidates, entries);
    if (r < 0) return -1;
    select_release(r);
    log_line("main", "%s: recognised by its layout, not verified (this build has no digest of it)", k_release_names[r]);
    return r;
}

const char* release_name() { return g_release_index >= 0 ? k_release_names[g_release_index] : "?"; }
