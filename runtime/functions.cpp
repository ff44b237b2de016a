#include "runtime/functions.h"

#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "runtime/log.h"

namespace {
const GuestFunctionRecord* g_selected;
s32 g_selected_count;

// Lookup index over the selected table: the addresses alone (dense, cache-friendly) and, for
// each 256-byte bucket of the covered range, the first record at or above it. A look-up
// searches only the records of one bucket; the answer is the binary search's.
constexpr u32 BUCKET_SHIFT = 8;
constexpr u32 MAX_BUCKETS = 1u << 20;
// Never destroyed: guest threads still call through it while exit handlers run after main
// returns (--shot, --gs-replay).
std::vector<u32>& g_addresses = *new std::vector<u32>;
std::vector<u32>& g_bucket_first = *new std::vector<u32>;
u32 g_bucket_base;

// The direct call table (functions.h) holds the host function of every recorded address at
// (address - base) / 4. It is reserved once for the largest range there may be and stays: zero
// pages until a table writes them, huge where the system has them (a program's slots span about
// 8 MB, read at scattered places), and a new table clears only the slots of the one before. A
// table whose range is larger (a sparse test table) leaves it empty and calls search.
constexpr u32 DIRECT_MAX_SPAN = 16u << 20;
GuestFunction* g_direct_slots;
std::vector<u32>& g_direct_filled = *new std::vector<u32>;

KV_INLINE const GuestFunctionRecord* search(u32 address) {
    s32 low = 0, high = g_selected_count - 1;
    if (!g_bucket_first.empty()) {
        // Addresses below the first bucket wrap to large indices and fall out here too.
        u32 b = (address >> BUCKET_SHIFT) - g_bucket_base;
        if (b >= g_bucket_first.size() - 1) return nullptr;
        low = (s32)g_bucket_first[b];
        high = (s32)g_bucket_first[b + 1] - 1;
    }
    const u32* a = g_addresses.data();
    while (low <= high) {
        s32 middle = (low + high) >> 1;
        u32 m = a[middle];
        if (m == address) return &g_selected[middle];
        if (m < address) low = middle + 1;
        else high = middle - 1;
    }
    return nullptr;
}

void build_index() {
    g_addresses.clear();
    g_bucket_first.clear();
    if (g_selected_count <= 0) return;
    for (s32 i = 0; i < g_selected_count; ++i) g_addresses.push_back(g_selected[i].address);
    u32 first = g_addresses.front() >> BUCKET_SHIFT, last = g_addresses.back() >> BUCKET_SHIFT;
    if (last - first + 2 > MAX_BUCKETS) return;  // a sparse test table: plain binary search
    g_bucket_base = first;
    g_bucket_first.resize(last - first + 2);
    u32 r = 0;
    for (u32 b = 0; b < g_bucket_first.size(); ++b) {
        while (r < (u32)g_selected_count && (g_addresses[r] >> BUCKET_SHIFT) < first + b) ++r;
        g_bucket_first[b] = r;
    }
}

void build_direct_table() {
    GuestCallTable& t = g_guest_call_table;
    for (u32 slot : g_direct_filled) g_direct_slots[slot] = nullptr;
    g_direct_filled.clear();
    t.count = 0;
    if (g_selected_count <= 0) return;
    u32 base = g_selected[0].address & ~3u;
    u32 span = g_selected[g_selected_count - 1].address - base;
    if (span >= DIRECT_MAX_SPAN) return;
    if (!g_direct_slots) {
        g_direct_slots = (GuestFunction*)platform::alloc_zeroed_pages(DIRECT_MAX_SPAN / 4 * sizeof(GuestFunction));
        if (!g_direct_slots) {
            log_line("main", "no memory for the direct call table: computed calls search the table");
            return;
        }
    }
    for (s32 i = 0; i < g_selected_count; ++i) {
        u32 a = g_selected[i].address;
        if (a & 3) continue;  // never reached through the table: such an address is searched
        g_direct_slots[(a - base) >> 2] = g_selected[i].function;
        g_direct_filled.push_back((a - base) >> 2);
    }
    t.base = base;
    t.slot_of_zero = (uintptr_t)g_direct_slots - (uintptr_t)(base >> 2) * sizeof(GuestFunction);
    t.count = span / 4 + 1;
}
}  // namespace

GuestCallTable g_guest_call_table;

void select_guest_table(const GuestFunctionRecord* records, s32 count) {
    g_selected = records;
    g_selected_count = records ? count : 0;
    build_index();
    build_direct_table();
}

void guest_call_searched(GuestContext* ctx, u32 address) {
    const GuestFunctionRecord* r = search(address);
    if (KV_UNLIKELY(!r)) unknown_call(ctx, address);
    r->function(ctx, address);
}

const GuestFunctionRecord* find_guest_function(u32 address) { return search(address); }

const char* guest_function_name(u32 address) {
    const char* name = "?";
    for (s32 i = 0; i < g_selected_count && g_selected[i].address <= address; ++i) name = g_selected[i].name;
    return name;
}

namespace {
// The function a call came from: a return address names the function holding the call at
// $ra - 8; guest functions that name no call site pass their own first address, which names
// them as it stands. A $ra below 8 (0 from the host, or a thread's first function) names no
// call: "?", as an address below the table does, not the wrapped $ra - 8's highest function.
const char* calling_function(GuestContext* ctx) {
    u32 ra = (u32)ctx->gpr[RA].lo;
    const GuestFunctionRecord* own = search(ra);
    return own && own->size ? own->name : ra < 8 ? "?" : guest_function_name(ra - 8);
}
}  // namespace

void unknown_call(GuestContext* ctx, u32 address) {
    fatal(ctx, "call to %08X, which is not a known function (from %s)", address, calling_function(ctx));
}

void virtual_call_through_nothing(GuestContext* ctx, u32 object, u32 slot) {
    if (object == 0) fatal(ctx, "virtual call +%u on object 00000000 (from %s)", slot, calling_function(ctx));
    fatal(ctx, "virtual call +%u on object %08X, whose class table is 0 (from %s)", slot, object, calling_function(ctx));
}

void unimplemented_instruction(GuestContext* ctx, u32 pc, u32 word) {
    fatal(ctx, "unimplemented instruction %08X at %08X (%s)", word, pc, guest_function_name(pc));
}

void fell_off_end(GuestContext* ctx, u32 address) {
    fatal(ctx, "execution fell off the end of a function at %08X (%s)", address, guest_function_name(address - 4));
}

void guest_break(GuestContext* ctx, u32 pc) { fatal(ctx, "break at %08X (%s)", pc, guest_function_name(pc)); }

void guest_release_lacks(GuestContext* ctx, const char* name) {
    u32 ra = (u32)ctx->gpr[RA].lo;
    fatal(ctx, "call to %s, which is not built for the %s release (from %s, return address %08X)", name,
          g_release_index == 1 ? "Japanese" : "European", guest_function_name(ra), ra);
}

void guest_fallback(GuestContext* ctx, u32 entry, u32 eu, u32 jp, const char* name) {
    u32 address = entry ? entry : g_release_index == 1 ? jp : eu;
    if (KV_LIKELY(address != 0)) return guest_call(ctx, address);
    u32 ra = (u32)ctx->gpr[RA].lo;
    if (eu == 0 && jp == 0)
        fatal(ctx, "call to %s, which is not built (from %s, return address %08X)", name, guest_function_name(ra), ra);
    fatal(ctx, "call to %s, which is not built for the %s release and has no address there (from %s, return address %08X)",
          name, g_release_index == 1 ? "Japanese" : "European", guest_function_name(ra), ra);
}
