// Guest function tables, release identification and computed guest calls.
#pragma once
#include "runtime/context.h"

using GuestFunction = void (*)(GuestContext* ctx, u32 entry);

struct GuestFunctionRecord {
    u32 address;
    u32 size;  // 0 for an entry point inside a function
    GuestFunction function;
    const char* name;
};

// What an executable brings: each release's generated table and the digests it accepts.
struct GuestTableSet {
    const GuestFunctionRecord* table[2];
    s32 count[2];
    u64 digest[2];
    u8 digest_known[2];  // 0 while a digest is the build's "unknown": recognised by its layout then
};

// Installs the executable's tables; called once by main before program_main.
void set_guest_tables(const GuestTableSet* tables);

// Selects a table directly (tests); release index stays as it is.
void select_guest_table(const GuestFunctionRecord* records, s32 count);

extern s32 g_release_index;  // 0 EU, 1 JP; -1 until identified

u64 fnv1a64(const u8* data, u64 length);
s32 release_identify(const u8* data, u64 length);
const char* release_name();

// Computed calls go through a direct table over the selected table's code range (functions.cpp):
// the host function of every recorded word-aligned address, null elsewhere. The look-up is
// inlined at every computed call, so that a call is a range test, one load and the call itself.
struct GuestCallTable {
    uintptr_t slot_of_zero;  // where guest address 0's slot would lie: a word-aligned a's is at + a / 4 slots
    u32 base;                // the range's first address, word-aligned
    u32 count;               // slots from base; 0 while the selected table is searched instead
};
extern GuestCallTable g_guest_call_table;
// The calls the direct table does not serve (an address outside its range or off the word grid,
// a table it does not hold, an unknown address): the selected table searched, then the call or
// the unknown-call fault.
KV_NOINLINE KV_COLD void guest_call_searched(GuestContext* ctx, u32 address);

KV_INLINE void guest_call(GuestContext* ctx, u32 address) {
    const GuestCallTable& t = g_guest_call_table;
    // An address off the word grid rotates into the high bits and out of the range.
    u32 offset = address - t.base;
    if (KV_LIKELY((offset >> 2 | offset << 30) < t.count)) {
        // The slot straight from the address (a / 4 slots of 8 bytes is a * 2 bytes), so that the
        // call's target is one load behind the address; the range test is predicted and does not
        // hold it up.
        GuestFunction f = *(GuestFunction const*)(t.slot_of_zero + (uintptr_t)address * (sizeof(GuestFunction) / 4));
        if (KV_LIKELY(f != nullptr)) return f(ctx, address);
    }
    guest_call_searched(ctx, address);
}
KV_INLINE void guest_jump(GuestContext* ctx, u32 address) { guest_call(ctx, address); }
const GuestFunctionRecord* find_guest_function(u32 address);
const char* guest_function_name(u32 address);

// The one definition the build gives a declared guest function that no linked source defines
// (and the missing release side of a one-release function): a call through the selected
// release's table at the function's address there, `eu` or `jp` (0: it has none). An entry
// point's address, when the caller gave one, is called as it stands.
void guest_fallback(GuestContext* ctx, u32 entry, u32 eu, u32 jp, const char* name);
// The Japanese side of a function without an address that only the European program has.
[[noreturn]] void guest_release_lacks(GuestContext* ctx, const char* name);

[[noreturn]] void unknown_call(GuestContext* ctx, u32 address);
// A virtual call through object 0 or through an object whose class table is 0: the fatal dump
// names the slot and the object, and the function the call came from ($ra).
[[noreturn]] KV_NOINLINE KV_COLD void virtual_call_through_nothing(GuestContext* ctx, u32 object, u32 slot);
[[noreturn]] void unimplemented_instruction(GuestContext* ctx, u32 pc, u32 word);
[[noreturn]] void fell_off_end(GuestContext* ctx, u32 address);
[[noreturn]] void guest_break(GuestContext* ctx, u32 pc);
