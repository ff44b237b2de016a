/*
 * Stands in for the game's heap and archive files so that slot code runs without either.
 * Allocations come from a bump pointer and frees are merely recorded. A loader gets a class table
 * whose entries lead to the fake file functions, and these log to g_calls. A read counts as
 * running from the loader's construction until a test clears its g_running entry. SetUp resets the
 * shared state and must run before any guest call.
 */
#include "tests/guest/base_objects/slot_fixture.h"

#include <cstring>

namespace slot_test {

using namespace guest;

std::vector<std::string> g_calls;
std::map<u32, bool> g_running;
std::vector<u32> g_freed;
u32 g_fail_bytes;

namespace {

constexpr u32 k_vtable = 0x004C9730;
u32 g_heap_next;

void note(const char* what, u32 value) { g_calls.push_back(std::string(what) + " " + std::to_string(value)); }

// The step keeps blocks 32-byte aligned with at least 32 bytes between them: 20 bytes advance by
// (20 + 63) & ~31 = 64. The 0xCD fill exposes code that expects zeroed memory.
void fake_alloc(GuestContext* ctx, u32) {
    u32 bytes = arg<0>(ctx);
    if (bytes == g_fail_bytes) {
        ret(ctx, 0);
        return;
    }
    u32 at = g_heap_next;
    g_heap_next += (bytes + 63) & ~31u;
    memset(g_ram + at, 0xCD, bytes);
    ret(ctx, at);
}
void fake_free(GuestContext* ctx, u32) {
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}
// Writes the header in the block's first 16 bytes and returns the address behind it. No element is
// initialised here, so the caller sees the 0xCD fill.
void fake_array(GuestContext* ctx, u32) {
    u32 block = arg<0>(ctx);
    st<u32>(ctx, block, arg<3>(ctx));
    st<u32>(ctx, block + 4, arg<4>(ctx));
    st<u32>(ctx, block + 8, arg<2>(ctx));
    ret(ctx, block + 16);
}
void fake_file_ctor(GuestContext* ctx, u32) {
    u32 f = arg<0>(ctx);
    st<u32>(ctx, f + 16, k_vtable);
    st<u32>(ctx, f + 4, 0);
    g_running[f] = true;
    ret(ctx, f);
}
void file_delete(GuestContext* ctx, u32) { note("delete", arg<1>(ctx)); }
void file_open(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 4, arg<1>(ctx));
    note("open", arg<1>(ctx));
}
void file_read(GuestContext* ctx, u32) {
    note("read", arg<1>(ctx));
    if (arg<2>(ctx) != 0 || arg<3>(ctx) != 0) note("read-part", 1);
}
void file_busy(GuestContext* ctx, u32) {
    u32 file = ld<u32>(ctx, arg<0>(ctx) + 4);
    note("busy", file);
    ret(ctx, g_running[arg<0>(ctx)] ? 1 : 0);
}
void file_close(GuestContext* ctx, u32) { note("close", ld<u32>(ctx, arg<0>(ctx) + 4)); }
// The size depends on the file number, so a test can pick out one buffer's allocation: file 7
// takes 7 x 0x800 = 14336 bytes.
void file_size(GuestContext* ctx, u32) { ret(ctx, 0x800 * ld<u32>(ctx, arg<0>(ctx) + 4)); }

}  // namespace

void SlotTest::SetUp() {
    g_release_index = 0;
    g_calls.clear();
    g_running.clear();
    g_freed.clear();
    // No allocation asks for this size, so none fails until a test sets another.
    g_fail_bytes = ~0u;
    g_heap_next = 0x00800000;
    h.install({{0x00100670, 4, fake_alloc, "alloc"},
               {0x00100530, 4, fake_alloc, "alloc_array"},
               {0x00100320, 4, fake_alloc, "alloc_flagged"},
               {0x00100430, 4, fake_free, "free_array"},
               {0x001004B0, 4, fake_free, "free"},
               {0x00102580, 4, fake_array, "array_construction"},
               {0x00157630, 4, fake_file_ctor, "file_ctor"},
               {0x00157510, 4, file_open, "file_open_by_index"},
               {0x00F00008, 4, file_delete, "file_delete"},
               {0x00157510, 4, file_open, "file_open_by_index"},
               {0x00F00014, 4, file_read, "file_read"},
               {0x00F00018, 4, file_busy, "file_busy"},
               {0x00F0001C, 4, file_close, "file_close"},
               {0x00F00020, 4, file_size, "file_size"}});
    // Each class table entry holds 0x00F00000 plus its own offset, so a call through offset 20
    // lands on 0x00F00014, the read.
    for (u32 s : {8u, 20u, 24u, 28u, 32u}) st<u32>(ctx(), k_vtable + s, 0x00F00000 + s);
    st<u32>(ctx(), resource_slot_table_ptr, 0);
    st<s32>(ctx(), resource_slot_in_use, 0);
}

}  // namespace slot_test
