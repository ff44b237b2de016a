// The clash event's file tables: 32-byte entries naming archive files through a key list, with
// ownership codes for the raw and the usable data, requested, released and unpacked from CMPS on
// first use. Two classes, one body each operation: the shared table and the per-side tables,
// which differ only in their empty-slot key.
#include "guest/engine/engine.h"
#include "guest/engine/interrupt_dispatcher.h"
#include "guest/objects_i/objects_i.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

// Keeps tables of archive files that are read in the background and handed out as usable bytes. A
// request marks an entry; repeated calls of load_step start one read at a time, notice its end,
// settle who owns the bytes and, for a package, share its members out to other entries. table_get
// then returns the data, unpacking it if that is still to be done. State runs 0 empty, 1 reading,
// 2 raw bytes present, 3 unpacking, 4 data ready. The table must be created and its key pairs
// added before a load, since the read finds its file through them.
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_00100320);     // game heap flagged allocation
GUEST_DECLARE_EU(func_00157590);  // ArchiveFile close
GUEST_DECLARE_EU(func_00157510);  // ArchiveFile: open by index
GUEST_DECLARE_EU(func_002A44B0);  // the pad device object
GUEST_DECLARE_EU(func_002AADE0);  // is an entry of a pointer array
GUEST_DECLARE_EU(func_002A8FB0);  // remove a vertical-blank callback
GUEST_DECLARE_EU(func_002A9030);  // insert a vertical-blank callback
GUEST_DECLARE_EU(func_001735D0);  // CMPS decoder
GUEST_DECLARE_EU(func_001C81E0);  // entry reset calls of the two classes
GUEST_DECLARE_EU(func_001C7F70);
GUEST_DECLARE_EU(func_001C8200);  // entry resets
GUEST_DECLARE_EU(func_001C7F90);
GUEST_DECLARE_EU(func_00156AA0);  // is a resource package
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE_EU(func_001C67D0);  // start a read, by class
GUEST_DECLARE_EU(func_001C75C0);

namespace {

namespace FileTable {
// First entry of the array, 16 bytes into its allocated block; 0 when the array could not be
// allocated, although count keeps the wanted number.
constexpr Field<u32, 0> entries;
constexpr Field<s32, 4> count;
constexpr Field<u32, 8> pairs;
constexpr Field<s32, 12> pair_count;
// Slots in the key list; pair_count says how many of them are filled, from the front.
constexpr Field<s32, 16> capacity;
constexpr u32 archive = 20;
// Index of the entry being read, or -1 for none, as 0 is a valid index.
constexpr Field<s32, 40> pending;
constexpr u32 shared_empty = 31, side_empty = 362;
}  // namespace FileTable

namespace FileTableEntry {
constexpr Field<s32, 0> state;
// The request: 0 for none, 2 or 3 to load the raw bytes, 4 and up to prepare the data as well, 6
// and up to free an owned raw block afterwards.
constexpr Field<s32, 4> kind;
// Loading order: load_step serves levels 0, 1 and 2 in turn, and a reset entry starts at 1.
constexpr Field<s32, 8> level;
// Ownership codes, shared with data_owner: 0 none, 1 owned and freed on release, 2 borrowed and
// forgotten on release, 3 owned but kept until the entry is destroyed, 4 borrowed and likewise
// kept.
constexpr Field<s32, 12> raw_owner;
constexpr Field<s32, 16> data_owner;
constexpr Field<u32, 20> raw;
constexpr Field<u32, 24> data;
// Index of the package entry whose block holds this entry's raw bytes, or -1.
constexpr Field<s16, 28> parent;
// Nonzero makes load_step share out the members of the file once it has been read.
constexpr Field<s16, 30> package;
constexpr u32 size = 32;
}  // namespace FileTableEntry

// Entry i; the index comes from the clash event unchecked, so one past the table is refused.
u32 table_entry(GuestContext* ctx, u32 t, u32 i) {
    // The signed test also refuses indices from 0x80000000 up. Callers get 0 and must skip their
    // work; the message is logged for the first refusal, whichever table it concerns.
    if ((s32)i < 0 || (s32)i >= FileTable::count.get(ctx, t) || FileTable::entries.get(ctx, t) == 0) {
        static bool table_logged;
        if (!table_logged) log_line("guest", "file table %08X: entry %d of %d skipped", t, (s32)i, FileTable::count.get(ctx, t));
        table_logged = true;
        return 0;
    }
    return FileTable::entries.get(ctx, t) + FileTableEntry::size * i;
}

// Overwrites the pointers without freeing them, so owned blocks have to be released beforehand.
void table_entry_reset(GuestContext* ctx, u32 e) {
    FileTableEntry::state.set(ctx, e, 0);
    FileTableEntry::kind.set(ctx, e, 0);
    FileTableEntry::level.set(ctx, e, 1);
    FileTableEntry::raw_owner.set(ctx, e, 0);
    FileTableEntry::data_owner.set(ctx, e, 0);
    FileTableEntry::raw.set(ctx, e, 0);
    FileTableEntry::data.set(ctx, e, 0);
    FileTableEntry::parent.set(ctx, e, -1);
    FileTableEntry::package.set(ctx, e, 0);
}

// Clears entries, count, pairs, pair_count and capacity, and frees nothing. The ArchiveFile from
// +20 on is left alone.
void table_header_reset(GuestContext* ctx, u32 t) {
    for (u32 off = 0; off <= 16; off += 4) st<u32>(ctx, t + off, 0);  // no poll: five words
    FileTable::pending.set(ctx, t, -1);
}

void table_state_from_pointers(GuestContext* ctx, u32 e) {
    // Data takes precedence over raw bytes: an entry holding both is in state 4.
    FileTableEntry::state.set(ctx, e, FileTableEntry::data.get(ctx, e) != 0 ? 4 : FileTableEntry::raw.get(ctx, e) != 0 ? 2 : 0);
}

// Frees what the entry owns, including the kept code 3 that a release spares. Borrowed pointers,
// codes 2 and 4, are dropped by the reset without a free.
void table_entry_destroy(GuestContext* ctx, u32 e, u32 ra) {
    s32 d = FileTableEntry::data_owner.get(ctx, e), r = FileTableEntry::raw_owner.get(ctx, e);
    if (d == 1 || d == 3) {
        call(ctx, func_001004B0, ra, FileTableEntry::data.get(ctx, e));
        FileTableEntry::data.set(ctx, e, 0);
    }
    if (r == 1 || r == 3) {
        call(ctx, func_001004B0, ra, FileTableEntry::raw.get(ctx, e));
        FileTableEntry::raw.set(ctx, e, 0);
    }
    table_entry_reset(ctx, e);
}

// One pointer released by its ownership code: owned ones freed, borrowed ones forgotten.
void table_release_pointer(GuestContext* ctx, u32 e, u32 owner_at, u32 pointer_at, u32 ra) {
    // Codes 3 and 4 fall through both tests, so a kept pointer and its code survive a release.
    s32 owner = ld<s32>(ctx, e + owner_at);
    if (owner == 1) call(ctx, func_001004B0, ra, ld<u32>(ctx, e + pointer_at));
    if (owner == 1 || owner == 2) {
        st<u32>(ctx, e + pointer_at, 0);
        st<s32>(ctx, e + owner_at, 0);
    }
}
void table_entry_release(GuestContext* ctx, u32 e, u32 ra) {
    // Data first (code at +16, pointer at +24), then raw (+12 and +20). Should raw be kept with
    // code 3 while data borrowed it with code 2, the entry drops back to state 2 and table_get can
    // still serve it from raw.
    table_release_pointer(ctx, e, 16, 24, ra);
    table_release_pointer(ctx, e, 12, 20, ra);
    table_state_from_pointers(ctx, e);
}

void table_clear_pairs(GuestContext* ctx, u32 t, u32 empty) {
    // Runs over the full capacity, not just the filled slots, so stale pairs are wiped too.
    for (s32 i = 0; i < FileTable::capacity.get(ctx, t); ++i) {
        poll(ctx);
        st<u32>(ctx, FileTable::pairs.get(ctx, t) + 8 * (u32)i, empty);
        st<u32>(ctx, FileTable::pairs.get(ctx, t) + 8 * (u32)i + 4, 0);
    }
    FileTable::pair_count.set(ctx, t, 0);
}

// Overwrites both list pointers without freeing what they held, so the table must be empty
// beforehand.
void table_create(GuestContext* ctx, u32 t, u32 n, u32 capacity, u32 ctor, GuestFunction reset, u32 empty, u32 ra) {
    FileTable::count.set(ctx, t, (s32)n);
    u32 block = call(ctx, func_00100530, ra, n * FileTableEntry::size + 16);
    // No element destructor is handed over (the 0), which is why table_clear destroys the entries
    // itself. Ten entries take 10 * 32 + 16 = 336 bytes.
    u32 first = block != 0 ? call(ctx, func_00102580, ra, block, ctor, 0u, FileTableEntry::size, n) : 0u;
    FileTable::entries.set(ctx, t, first);
    for (s32 i = 0; first != 0 && i < FileTable::count.get(ctx, t); ++i) {
        poll(ctx);
        call(ctx, reset, ra, first + FileTableEntry::size * (u32)i);
    }
    FileTable::capacity.set(ctx, t, (s32)capacity);
    u32 pairs = call(ctx, func_00100530, ra, capacity * 8);
    // The game clears the pairs through the block untested.
    if (pairs == 0 && capacity != 0) fatal(ctx, "file table create: no key list of %u bytes", capacity * 8);
    FileTable::pairs.set(ctx, t, pairs);
    table_clear_pairs(ctx, t, empty);
}

// The entries' blocks are freed while the array still exists, then the array, the key list and the
// open archive. The header goes last because the loop needs its count.
void table_clear(GuestContext* ctx, u32 t, u32 ra) {
    for (s32 i = 0; FileTable::entries.get(ctx, t) != 0 && i < FileTable::count.get(ctx, t); ++i) {
        poll(ctx);
        table_entry_destroy(ctx, FileTable::entries.get(ctx, t) + FileTableEntry::size * (u32)i, ra);
    }
    if (FileTable::entries.get(ctx, t) != 0) {
        // The array starts 16 bytes into its block, and the heap needs the block's own address.
        call(ctx, func_00100430, ra, FileTable::entries.get(ctx, t) - 16);
        FileTable::entries.set(ctx, t, 0);
    }
    call(ctx, func_00100430, ra, FileTable::pairs.get(ctx, t));
    FileTable::pairs.set(ctx, t, 0);
    call(ctx, func_00157590, ra, t + FileTable::archive);
    table_header_reset(ctx, t);
}

// Keeps the entry array and the key list, so the files can be requested again; blocks with code 3
// or 4 stay loaded.
void table_release_all(GuestContext* ctx, u32 t, u32 ra) {
    for (s32 i = 0; FileTable::entries.get(ctx, t) != 0 && i < FileTable::count.get(ctx, t); ++i) {
        poll(ctx);
        table_entry_release(ctx, FileTable::entries.get(ctx, t) + FileTableEntry::size * (u32)i, ra);
    }
}

// Returns the slot used, or -1 when the list is full. Duplicates are not looked for: the lookup
// stops at the first match, so a later pair with the same key has no effect.
s32 table_add_pair(GuestContext* ctx, u32 t, u32 key, u32 value) {
    s32 n = FileTable::pair_count.get(ctx, t);
    if (n >= FileTable::capacity.get(ctx, t)) return -1;
    st<u32>(ctx, FileTable::pairs.get(ctx, t) + 8 * (u32)n, key);
    st<u32>(ctx, FileTable::pairs.get(ctx, t) + 8 * (u32)n + 4, value);
    FileTable::pair_count.set(ctx, t, n + 1);
    return n;
}

// A missing key and a stored value of 0 both give 0, and the loader takes 0 as nothing to load.
u32 table_lookup(GuestContext* ctx, u32 t, u32 key) {
    for (s32 i = 0; i < FileTable::pair_count.get(ctx, t); ++i) {
        poll(ctx);
        u32 p = FileTable::pairs.get(ctx, t) + 8 * (u32)i;
        if (ld<u32>(ctx, p) == key) return ld<u32>(ctx, p + 4);
    }
    return 0;
}

void table_request(GuestContext* ctx, u32 t, u32 i, u32 flag) {
    u32 e = table_entry(ctx, t, i);
    // An entry being read or already loaded keeps its state. This merely marks the entry; the read
    // starts in load_step.
    if (e == 0 || FileTableEntry::state.get(ctx, e) > 0) return;
    FileTableEntry::kind.set(ctx, e, flag != 0 ? 3 : 2);
}

bool table_is_cmps(GuestContext* ctx, u32 a) {
    return ld<u8>(ctx, a) == 'C' && ld<u8>(ctx, a + 1) == 'M' && ld<u8>(ctx, a + 2) == 'P' && ld<u8>(ctx, a + 3) == 'S';
}

// The pad's vertical-blank callback is taken out of its list while a block unpacks.
u32 table_unpack(GuestContext* ctx, u32 block, u32 free_flag, u32 ra) {
    // The callback object lies 148 bytes into the pad object; without a pad, 0 is looked up
    // instead.
    u32 pad = call(ctx, func_002A44B0, ra);
    u32 callback = pad != 0 ? pad + 148 : 0;
    u32 holder = ld<u32>(ctx, interrupt_dispatcher_ptr);
    bool removed = false;
    if (call(ctx, func_002AADE0, ra, InterruptDispatcher::vblank_callbacks.get(ctx, holder), callback) != 0) {
        call(ctx, func_002A8FB0, ra, holder, callback);
        removed = true;
    }
    // The word at +8 of the packed block gives the unpacked size, so the header must be intact
    // before the buffer is allocated.
    u32 bytes = ld<u32>(ctx, block + 8);
    u32 out = call(ctx, func_00100530, ra, bytes);
    if (out == 0) fatal(ctx, "file table: no unpacked block of %u bytes", bytes);
    call(ctx, func_001735D0, ra, block, out);
    if (free_flag != 0) call(ctx, func_001004B0, ra, block);
    // Put back only if it was found in the list before, so a callback that was not registered does
    // not become so here. The caller owns the returned buffer.
    if (removed) call(ctx, func_002A9030, ra, holder, callback, 0u);
    return out;
}

// Returns 0 while the file is being read, while data in state 3 is not ready, or when nothing is
// loaded, so callers must expect 0.
u32 table_get(GuestContext* ctx, u32 t, u32 i, u32 ra) {
    u32 e = table_entry(ctx, t, i);
    if (e == 0) return 0;
    s32 state = FileTableEntry::state.get(ctx, e);
    if (state == 1) return 0;
    u32 data = FileTableEntry::data.get(ctx, e);
    if (data != 0) return state == 3 ? 0 : data;
    u32 raw = FileTableEntry::raw.get(ctx, e);
    if (raw == 0) return 0;
    // Unpacked bytes are handed out where they lie, with no copy and no change to the entry.
    if (!table_is_cmps(ctx, raw)) return raw;
    // Raw stays in place beside the new block. A file loaded with kind 2 thus goes from state 2 to
    // 4 on its first use, and later calls return the same data.
    u32 out = table_unpack(ctx, raw, 0, ra);
    FileTableEntry::data.set(ctx, e, out);
    FileTableEntry::data_owner.set(ctx, e, 1);
    FileTableEntry::state.set(ctx, e, 4);
    return out;
}

// Frees code 1 blocks and, unlike a release, leaves borrowed pointers in place unless they point
// at the raw block about to go.
void table_free_owned(GuestContext* ctx, u32 e, u32 ra) {
    if (FileTableEntry::data_owner.get(ctx, e) == 1) {
        call(ctx, func_001004B0, ra, FileTableEntry::data.get(ctx, e));
        FileTableEntry::data.set(ctx, e, 0);
        FileTableEntry::data_owner.set(ctx, e, 0);
    }
    if (FileTableEntry::raw_owner.get(ctx, e) == 1) {
        // Data that merely borrows the raw block is forgotten before the block is freed; otherwise
        // the entry would keep a dangling pointer in state 4.
        if (FileTableEntry::data_owner.get(ctx, e) == 2 && FileTableEntry::data.get(ctx, e) == FileTableEntry::raw.get(ctx, e)) {
            FileTableEntry::data.set(ctx, e, 0);
            FileTableEntry::data_owner.set(ctx, e, 0);
        }
        call(ctx, func_001004B0, ra, FileTableEntry::raw.get(ctx, e));
        FileTableEntry::raw.set(ctx, e, 0);
        FileTableEntry::raw_owner.set(ctx, e, 0);
    }
    table_state_from_pointers(ctx, e);
}

}  // namespace

// ---- SharedFileTable -------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001C62B0, 0x60, func_001C62B0) { table_release_all(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001C6310, 0xA0, func_001C6310) { table_clear(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001C63B0, 0x30, func_001C63B0) { table_request(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)); }
GUEST_FUNCTION_EU(0x001C63E0, 0xC0, func_001C63E0) { ret(ctx, table_get(ctx, arg<0>(ctx), arg<1>(ctx), self)); }
// The table in the first argument is not used; the block and the free flag follow it.
GUEST_FUNCTION_EU(0x001C64A0, 0xF0, func_001C64A0) { ret(ctx, table_unpack(ctx, arg<1>(ctx), arg<2>(ctx), self)); }
GUEST_FUNCTION_EU(0x001C66F0, 0x20, func_001C66F0) {
    u32 e = table_entry(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, e != 0 && FileTableEntry::package.get(ctx, e) != 0 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x001C6710, 0x50, func_001C6710) { ret(ctx, table_add_pair(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx))); }
GUEST_FUNCTION_EU(0x001C6760, 0x50, func_001C6760) { ret(ctx, table_is_cmps(ctx, arg<1>(ctx)) ? 1 : 0); }
GUEST_FUNCTION_EU(0x001C67B0, 0x20, func_001C67B0) { table_header_reset(ctx, arg<0>(ctx)); }
// The entry constructor goes to the array construction as a guest address, while the reset is
// called directly. Both lead to the same entry reset.
GUEST_FUNCTION_EU(0x001C7E60, 0xE0, func_001C7E60) {
    table_create(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), 0x001C7F40u, func_001C81E0, FileTable::shared_empty, self);
}
GUEST_FUNCTION_EU(0x001C7F40, 0x30, func_001C7F40) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001C81E0, self, o);
    ret(ctx, o);
}
GUEST_FUNCTION_EU(0x001C81E0, 0x20, func_001C81E0) { call(ctx, func_001C8200, self, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001C8200, 0x30, func_001C8200) { table_entry_reset(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001C8230, 0xB0, func_001C8230) { table_entry_destroy(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001C82E0, 0xB0, func_001C82E0) { table_entry_release(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001C8390, 0x50, func_001C8390) { ret(ctx, table_lookup(ctx, arg<0>(ctx), arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x001C83E0, 0x50, func_001C83E0) { table_clear_pairs(ctx, arg<0>(ctx), FileTable::shared_empty); }

// ---- SideFileTable ---------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001C6EE0, 0x60, func_001C6EE0) { table_release_all(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001C6F40, 0xA0, func_001C6F40) { table_clear(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001C6FE0, 0x30, func_001C6FE0) {
    u32 e = table_entry(ctx, arg<0>(ctx), arg<1>(ctx));
    if (e != 0) table_free_owned(ctx, e, self);
}
// Releases an entry and, if it is a package, first detaches the entries that borrow from its
// block, since those pointers would dangle once the block is freed.
GUEST_FUNCTION_EU(0x001C7010, 0xF0, func_001C7010) {
    u32 t = arg<0>(ctx), i = arg<1>(ctx), e = table_entry(ctx, t, i);
    if (e == 0) return;
    if (FileTableEntry::package.get(ctx, e) != 0) {
        for (s32 j = 0; j < FileTable::count.get(ctx, t); ++j) {
            poll(ctx);
            u32 c = FileTable::entries.get(ctx, t) + FileTableEntry::size * (u32)j;
            // Members with code 4 are passed over: they come from a package whose raw block is
            // itself kept, so the release below does not free it.
            if (FileTableEntry::parent.get(ctx, c) != (s16)i || FileTableEntry::raw_owner.get(ctx, c) != 2) continue;
            FileTableEntry::raw.set(ctx, c, 0);
            FileTableEntry::raw_owner.set(ctx, c, 0);
            FileTableEntry::parent.set(ctx, c, -1);
            if (FileTableEntry::data_owner.get(ctx, c) == 2) {
                FileTableEntry::data.set(ctx, c, 0);
                FileTableEntry::data_owner.set(ctx, c, 0);
            }
            // A member that was unpacked into its own block keeps that data and stays in state 4;
            // the others become empty and can be requested again.
            FileTableEntry::state.set(ctx, c, FileTableEntry::data.get(ctx, c) != 0 ? 4 : 0);
        }
    }
    table_entry_release(ctx, e, self);
}
GUEST_FUNCTION_EU(0x001C7100, 0x30, func_001C7100) { table_request(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)); }
GUEST_FUNCTION_EU(0x001C7130, 0xC0, func_001C7130) { ret(ctx, table_get(ctx, arg<0>(ctx), arg<1>(ctx), self)); }
GUEST_FUNCTION_EU(0x001C71F0, 0xF0, func_001C71F0) { ret(ctx, table_unpack(ctx, arg<1>(ctx), arg<2>(ctx), self)); }
GUEST_FUNCTION_EU(0x001C7440, 0x50, func_001C7440) { ret(ctx, table_lookup(ctx, arg<0>(ctx), arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x001C7490, 0x20, func_001C7490) {
    u32 e = table_entry(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, e != 0 && FileTableEntry::package.get(ctx, e) != 0 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x001C74B0, 0x50, func_001C74B0) { ret(ctx, table_add_pair(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx))); }
GUEST_FUNCTION_EU(0x001C7500, 0x50, func_001C7500) { table_clear_pairs(ctx, arg<0>(ctx), FileTable::side_empty); }
GUEST_FUNCTION_EU(0x001C7550, 0x50, func_001C7550) { ret(ctx, table_is_cmps(ctx, arg<1>(ctx)) ? 1 : 0); }
GUEST_FUNCTION_EU(0x001C75A0, 0x20, func_001C75A0) { table_header_reset(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001C7D10, 0x120, func_001C7D10) {
    table_create(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), 0x001C7E30u, func_001C7F70, FileTable::side_empty, self);
}
GUEST_FUNCTION_EU(0x001C7E30, 0x30, func_001C7E30) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001C7F70, self, o);
    ret(ctx, o);
}
GUEST_FUNCTION_EU(0x001C7F70, 0x20, func_001C7F70) { call(ctx, func_001C7F90, self, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001C7F90, 0x30, func_001C7F90) { table_entry_reset(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001C7FC0, 0xB0, func_001C7FC0) { table_entry_destroy(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001C8070, 0xB0, func_001C8070) { table_entry_release(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001C8120, 0xC0, func_001C8120) { table_free_owned(ctx, arg<0>(ctx), self); }

// ---- Loading ------------------------------------------------------------------------------------------
namespace {

// The ArchiveFile begins at +20 and its vptr is 16 bytes in, 20 + 16 = 36.
constexpr u32 load_archive_vtable = 16;  // the ArchiveFile's vptr, at +36 of the table
// 409600 bytes; buffers of this size and above come from the flagged allocation instead of the
// ordinary one.
constexpr u32 load_big_file = 0x64000;

// The start-read function's inner entries, reached through the class's jump table by kind: the
// raw ownership each sets (0: leaves it), the last one being the shared tail.
struct LoadEntry {
    u32 offset;
    s32 owner;
};
// Offsets from the function's start, which must agree with the entry addresses registered below:
// 0x001C67D0 + 0xBC = 0x001C688C.
constexpr LoadEntry load_shared_entries[7] = {{0xBC, 1}, {0xC8, 3}, {0xD4, 1}, {0xE0, 1}, {0xEC, 1}, {0xF8, 1}, {0x100, 0}};
constexpr LoadEntry load_side_entries[7] = {{0xFC, 1}, {0x108, 3}, {0x114, 1}, {0x120, 1}, {0x12C, 1}, {0x138, 1}, {0x140, 0}};

// The start of a read; the jump to the kind's entry passes the table, the index and the size in
// a0, a1 and a2.
void load_start(GuestContext* ctx, u32 entry, u32 self, const LoadEntry (&entries)[7], u32 jump_table, bool shared) {
    u32 t = arg<0>(ctx), i = arg<1>(ctx);
    // This function runs twice for one read. The first pass, with entry 0, opens the file and
    // allocates the buffer, then jumps to one of its own inner entries; that second pass sets the
    // ownership and starts the read.
    if (entry != 0) {
        u32 e = table_entry(ctx, t, i);
        for (const LoadEntry& l : entries) {
            poll(ctx);
            if (entry == self + l.offset && l.owner != 0 && e != 0) FileTableEntry::raw_owner.set(ctx, e, l.owner);
        }
        if (e != 0) {
            // The buffer comes from the entry and the size from a2, both left there by the first
            // pass.
            vcall(ctx, t + FileTable::archive, load_archive_vtable, 20, self, FileTableEntry::raw.get(ctx, e), 0u, arg<2>(ctx));
            FileTableEntry::state.set(ctx, e, 1);
        }
        return ret(ctx, 1);
    }
    u32 value = shared ? call(ctx, func_001C8390, self, t, i) : table_lookup(ctx, t, i);
    // No file under this key: returning 0 makes load_step drop the request.
    if (value == 0) return ret(ctx, 0);
    u32 e = table_entry(ctx, t, i);
    if (e == 0) return ret(ctx, 0);
    u32 a = t + FileTable::archive;
    // The table's ArchiveFile is a plain one, whose slot +12 is its open by name: the file index
    // given there would name no file and nothing would load. The open by index takes it.
    call(ctx, func_00157510, self, a, value);
    // The size is asked of the archive, so the file must be open by now.
    u32 size = vcall(ctx, a, load_archive_vtable, 32, self);
    u32 buffer = call(ctx, size < load_big_file ? func_00100530 : func_00100320, self, size);
    // The read goes into the buffer untested.
    if (buffer == 0) fatal(ctx, "file table: no read buffer of %u bytes", size);
    // Stored before the jump, because the second pass reads the buffer address back from here.
    FileTableEntry::raw.set(ctx, e, buffer);
    u32 kind = (u32)FileTableEntry::kind.get(ctx, e);
    set_reg(ctx, A0, t);
    set_reg(ctx, A1, i);
    set_reg(ctx, A2, size);
    // The jump table has words for kinds 0 to 7. A larger kind, or a negative one seen as
    // unsigned, goes to the shared tail, which leaves raw_owner as it was.
    if (kind <= 7) return jump_ptr(ctx, ld<u32>(ctx, jump_table + 4 * kind));
    return jump_ptr(ctx, self + entries[6].offset);
}

// Kinds 4 and 6 give data that a release frees, 5 and 7 data that is kept; other kinds leave the
// code unchanged.
s32 load_data_owner(s32 kind, s32 old) { return kind == 4 || kind == 6 ? 1 : kind == 5 || kind == 7 ? 3 : old; }

// Turns a finished read into what the request asked for. Kinds below 4 stop at the raw bytes, in
// the state 2 that load_step has set.
void load_finish(GuestContext* ctx, u32 t, u32 i, u32 ra) {
    u32 e = table_entry(ctx, t, i);
    if (e == 0) return;
    s32 kind = FileTableEntry::kind.get(ctx, e);
    if (kind >= 4) {
        FileTableEntry::state.set(ctx, e, 3);
        u32 raw = FileTableEntry::raw.get(ctx, e);
        if (table_is_cmps(ctx, raw)) {
            FileTableEntry::data.set(ctx, e, table_unpack(ctx, raw, 0, ra));
            FileTableEntry::data_owner.set(ctx, e, load_data_owner(kind, FileTableEntry::data_owner.get(ctx, e)));
        } else {
            // The file was not packed, so data and raw share one block and just one of them may
            // own it.
            FileTableEntry::data.set(ctx, e, raw);
            if (FileTableEntry::raw_owner.get(ctx, e) == 3) {
                // Raw is kept and remains the owner. Data borrows it, with code 4 for kind 5 so
                // that it outlives a release, and with code 2 otherwise.
                FileTableEntry::data_owner.set(ctx, e, kind == 5 ? 4 : 2);
            } else {
                // Ownership moves from raw to data. Clearing raw_owner also keeps the step for
                // kinds 6 and up from freeing the block that data now uses.
                FileTableEntry::raw.set(ctx, e, 0);
                FileTableEntry::raw_owner.set(ctx, e, 0);
                FileTableEntry::data_owner.set(ctx, e, 1);
            }
        }
        FileTableEntry::state.set(ctx, e, 4);
    }
    // With kind 6 and a packed file, data has its own block by now, so the packed bytes can go; a
    // raw block with code 3 stays.
    if (kind >= 6 && FileTableEntry::raw_owner.get(ctx, e) == 1) {
        call(ctx, func_001004B0, ra, FileTableEntry::raw.get(ctx, e));
        FileTableEntry::raw.set(ctx, e, 0);
        FileTableEntry::raw_owner.set(ctx, e, 0);
    }
    // Ends the request; otherwise load_step would start the same read again.
    FileTableEntry::kind.set(ctx, e, 0);
}

// Gives the members of a loaded package to the entries whose index equals the member's type. Raw
// pointers lead into the package's block, so they last no longer than that block does.
void load_spread(GuestContext* ctx, u32 t, u32 i, u32 ra) {
    u32 parent = table_entry(ctx, t, i);
    if (parent == 0) return;
    u32 raw = FileTableEntry::raw.get(ctx, parent);
    // A packed parent is not opened here; its members can be found only in unpacked package bytes.
    if (table_is_cmps(ctx, raw) || call(ctx, func_00156AA0, ra, raw) == 0) return;
    Frame f(ctx, 0x30);
    u32 pkg = f.at(0);
    // A temporary package in the frame, built as an ArchiveFile and then given the package's table
    // before it is attached. An early return added after this point would have to take it down as
    // well.
    call(ctx, func_00157630, ra, pkg);
    st<u32>(ctx, pkg + 16, ResourcePackage::vt_package);
    call(ctx, func_001569F0, ra, pkg, raw);
    s32 parent_owner = FileTableEntry::raw_owner.get(ctx, parent);
    for (u32 k = 0; k < ld<u16>(ctx, pkg + 32); k = (k + 1) & 0xFFFF) {
        poll(ctx);
        u32 type = ld<u16>(ctx, ld<u32>(ctx, pkg + 28) + 2 * k);
        if (type >= 248) continue;
        u32 c = table_entry(ctx, t, type);
        // Entries already loaded or being read keep what they have. This also settles duplicate
        // types: the first member fills the entry and the next one is skipped.
        if (c == 0 || FileTableEntry::state.get(ctx, c) != 0) continue;
        // Members never own their bytes: a kept parent (3 or 4) gives the kept loan 4, and codes 0
        // to 2 give the plain loan 2.
        if (parent_owner == 3 || parent_owner == 4) FileTableEntry::raw_owner.set(ctx, c, 4);
        else if (parent_owner >= 0 && parent_owner <= 2) FileTableEntry::raw_owner.set(ctx, c, 2);
        // The package's data base plus the member's offset from its offset table; nothing is
        // copied.
        u32 bytes = ld<u32>(ctx, pkg + 24) + ld<u32>(ctx, ld<u32>(ctx, pkg + 20) + 4 * k);
        FileTableEntry::raw.set(ctx, c, bytes);
        FileTableEntry::state.set(ctx, c, 2);
        FileTableEntry::parent.set(ctx, c, (s16)i);
        s32 kind = FileTableEntry::kind.get(ctx, c);
        // Unpacked members are ready at once, with data and raw being the same borrowed address
        // under the same code.
        if (!table_is_cmps(ctx, bytes)) {
            FileTableEntry::data_owner.set(ctx, c, FileTableEntry::raw_owner.get(ctx, c));
            FileTableEntry::data.set(ctx, c, bytes);
            FileTableEntry::state.set(ctx, c, 4);
        } else if (kind >= 4) {
            // A packed member is unpacked now if its request was of kind 4 or more. With a lower
            // kind it stays in state 2, and table_get unpacks it on first use.
            FileTableEntry::data_owner.set(ctx, c, load_data_owner(kind, FileTableEntry::data_owner.get(ctx, c)));
            FileTableEntry::data.set(ctx, c, table_unpack(ctx, bytes, 0, ra));
            FileTableEntry::state.set(ctx, c, 4);
        }
        // The package has met any request waiting on this member, so no separate read is started
        // for it.
        FileTableEntry::kind.set(ctx, c, 0);
    }
    st<u32>(ctx, pkg + 16, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, ra, pkg);
    call(ctx, func_001575C0, ra, pkg, 0u);
}

// Has to be called repeatedly: 0 means a read is under way, 1 that none is left to start. There is
// one ArchiveFile per table, hence one read at a time.
u32 load_step(GuestContext* ctx, u32 t, GuestFunction start, u32 ra) {
    s32 pending = FileTable::pending.get(ctx, t);
    u32 a = t + FileTable::archive;
    if (pending >= 0) {
        // A nonzero answer means the read is still running, so nothing is touched until a later
        // call.
        if (vcall(ctx, a, load_archive_vtable, 24, ra) != 0) return 0;
        vcall(ctx, a, load_archive_vtable, 28, ra);
        u32 e = table_entry(ctx, t, (u32)pending);
        if (e != 0) FileTableEntry::state.set(ctx, e, 2);
        // Cleared before the finished entry is processed. The same call then goes on to look for
        // the next read.
        FileTable::pending.set(ctx, t, -1);
        load_finish(ctx, t, (u32)pending, ra);
        // Sharing out comes before the scan below, so entries filled from the package are no
        // longer waiting when the scan reaches them.
        if (e != 0 && FileTableEntry::package.get(ctx, e) != 0) load_spread(ctx, t, (u32)pending, ra);
    }
    // Level 0 is searched through the whole table before level 1. An entry with a level outside 0
    // to 2 is never started.
    for (s32 level = 0; level <= 2; ++level) {
        poll(ctx);
        for (s32 i = 0; i < FileTable::count.get(ctx, t); ++i) {
            poll(ctx);
            u32 e = FileTable::entries.get(ctx, t) + FileTableEntry::size * (u32)i;
            if (FileTableEntry::level.get(ctx, e) != level || FileTableEntry::kind.get(ctx, e) < 2) continue;
            if (call(ctx, start, ra, t, (u32)i) != 0) {
                FileTable::pending.set(ctx, t, i);
                return 0;
            }
            // The file could not be found, so the request is dropped and the scan goes on;
            // otherwise each call would try it again.
            FileTableEntry::kind.set(ctx, e, 0);
            FileTable::pending.set(ctx, t, -1);
        }
    }
    return 1;
}

}  // namespace

GUEST_FUNCTION_EU(0x001C6590, 0x160, func_001C6590) { ret(ctx, load_step(ctx, arg<0>(ctx), func_001C67D0, self)); }
GUEST_FUNCTION_EU(0x001C67D0, 0x140, func_001C67D0) { load_start(ctx, entry, self, load_shared_entries, 0x004A87B0, true); }
// The inner entries that the jump in load_start can land on; all of them lead back into the one
// function, which tells them apart by address.
GUEST_ENTRY_EU(0x001C688C, func_001C67D0);
GUEST_ENTRY_EU(0x001C6898, func_001C67D0);
GUEST_ENTRY_EU(0x001C68A4, func_001C67D0);
GUEST_ENTRY_EU(0x001C68B0, func_001C67D0);
GUEST_ENTRY_EU(0x001C68BC, func_001C67D0);
GUEST_ENTRY_EU(0x001C68C8, func_001C67D0);
GUEST_ENTRY_EU(0x001C68D0, func_001C67D0);
GUEST_FUNCTION_EU(0x001C6910, 0x220, func_001C6910) { load_finish(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x001C6B30, 0x3B0, func_001C6B30) { load_spread(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x001C72E0, 0x160, func_001C72E0) { ret(ctx, load_step(ctx, arg<0>(ctx), func_001C75C0, self)); }
// The per-side jump table follows the shared one directly: eight words of four bytes from
// 0x004A87B0 end at 0x004A87D0.
GUEST_FUNCTION_EU(0x001C75C0, 0x180, func_001C75C0) { load_start(ctx, entry, self, load_side_entries, 0x004A87D0, false); }
GUEST_ENTRY_EU(0x001C76BC, func_001C75C0);
GUEST_ENTRY_EU(0x001C76C8, func_001C75C0);
GUEST_ENTRY_EU(0x001C76D4, func_001C75C0);
GUEST_ENTRY_EU(0x001C76E0, func_001C75C0);
GUEST_ENTRY_EU(0x001C76EC, func_001C75C0);
GUEST_ENTRY_EU(0x001C76F8, func_001C75C0);
GUEST_ENTRY_EU(0x001C7700, func_001C75C0);
GUEST_FUNCTION_EU(0x001C7740, 0x220, func_001C7740) { load_finish(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x001C7960, 0x3B0, func_001C7960) { load_spread(ctx, arg<0>(ctx), arg<1>(ctx), self); }

}  // namespace guest
