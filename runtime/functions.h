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

void guest_call(GuestContext* ctx, u32 address);
void guest_jump(GuestContext* ctx, u32 address);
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
[[noreturn]] void unimplemented_instruction(GuestContext* ctx, u32 pc, u32 word);
[[noreturn]] void fell_off_end(GuestContext* ctx, u32 address);
[[noreturn]] void guest_break(GuestContext* ctx, u32 pc);
