// Release identification: which of the two releases the loaded executable is, which selects its
// guest function table and fills the release address table.
#include "runtime/functions.h"
#include "runtime/log.h"
#include "runtime/release.h"

namespace {
const GuestTableSet* g_tables;

const char* const k_release_names[2] = {
    "Astreon: The Nocthar (Europe, SLES-90817)",
    "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329)",
};
}  // namespace

s32 g_release_index = -1;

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
        g_release_index = r;
        g_release_addresses = g_release_address_rows[r];
        select_guest_table(g_tables->table[r], g_tables->count[r]);
        log_line("main", "%s", k_release_names[r]);
        return r;
    }
    return -1;
}

const char* release_name() { return g_release_index >= 0 ? k_release_names[g_release_index] : "?"; }
