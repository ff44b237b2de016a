// The slot data loader: a task that reads one resource file per character cell in the background,
// first the cell a player's cursor asks for, then the cells nearest to each player's own (player 0
// forwards, player 1 backwards), until all 45 are in memory; and the select screen's resource
// holder start.
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE_EU(func_00310300);  // 8-byte sprite record constructor
GUEST_DECLARE_EU(func_00310210);  // sprite record from a loaded package
GUEST_DECLARE_EU(func_00178250);
GUEST_DECLARE_EU(func_003217E0);  // resource slots
GUEST_DECLARE_EU(func_00321630);  // a file into a slot
GUEST_DECLARE_EU(func_0035C810);  // resource id with the variant offset
GUEST_DECLARE_EU(func_00157510);  // ArchiveFile open by index

namespace SlotLoader {
constexpr u32 files = 60;   // an ArchiveFile (20 bytes, vptr at +16) per player
constexpr u32 states = 100;  // u32 per player
constexpr u32 current = 108;  // s16 per player
constexpr u32 requested = 112;  // s16 per player, -1 none
constexpr Field<u32, 116> ready;    // a byte per cell: 0 not loaded, 1 loading, 2 ready
constexpr Field<u32, 120> buffers;  // a word per cell
constexpr Field<u32, 124> records;  // an 8-byte sprite record per cell
constexpr Field<s32, 128> packets;
constexpr Field<u8, 132> stop;
constexpr Field<u8, 133> hold;
constexpr u32 cells = 45;
constexpr u32 choose = 256, reading = 257, all_loaded = 512, stopping = 0xFF00, stopped = 0xFFFF;
constexpr u32 first_file = 1043;
}  // namespace SlotLoader

namespace {
constexpr u32 slot_loader_file_slot_read = 20, slot_loader_file_slot_busy = 24,
              slot_loader_file_slot_release = 28, slot_loader_file_slot_size = 32;

u32 slot_loader_array(GuestContext* ctx, u32 bytes, u32 self) {
    u32 a = call(ctx, func_00100530, self, bytes);
    if (a == 0) fatal(ctx, "slot data loader (func_0017B920): no memory for a %u-byte array", bytes);
    return a;
}

u32 slot_loader_file(u32 l, u32 p) { return l + SlotLoader::files + 20 * p; }
u32 slot_loader_file_call(GuestContext* ctx, u32 f, u32 slot, u32 self) { return vcall(ctx, f, 16, slot, self); }

// A cell index from the loader's own words; one outside the table is logged once.
bool slot_loader_cell_valid(s32 c) {
    if (c >= 0 && c < (s32)SlotLoader::cells) return true;
    static bool logged;
    if (!logged) log_line("guest", "slot data loader: cell %d of %u; ignored", c, SlotLoader::cells);
    logged = true;
    return false;
}

u8 slot_loader_byte(GuestContext* ctx, u32 l, s32 c) { return ld<u8>(ctx, SlotLoader::ready.get(ctx, l) + (u32)c); }

void slot_loader_load(GuestContext* ctx, u32 l, u32 p, s32 c, u32 self) {
    st<u8>(ctx, SlotLoader::ready.get(ctx, l) + (u32)c, 1);
    u32 f = slot_loader_file(l, p);
    s32 id = SlotRecord::id.get(ctx, SlotTables::characters + SlotRecord::size * (u32)c);
    // The open is the archive file's open by index: the file's table slot +12 is its open by name,
    // and a file index handed to it would open nothing.
    call(ctx, func_00157510, self, f, SlotLoader::first_file + (u32)(id < 0 ? 44 : id));
    u32 size = slot_loader_file_call(ctx, f, slot_loader_file_slot_size, self);
    u32 buffer = call(ctx, func_00100530, self, size);
    if (buffer == 0) fatal(ctx, "slot data loader (func_0017B5C0): no memory for a %u-byte file of cell %d", size, c);
    st<u32>(ctx, SlotLoader::buffers.get(ctx, l) + 4 * (u32)c, buffer);
    vcall(ctx, f, 16, slot_loader_file_slot_read, self, buffer, 0u, 0u);
    st<u32>(ctx, l + SlotLoader::states + 4 * p, SlotLoader::reading);
}

// A choosing player: the request first, then the current cell, then the nearest cell not loaded.
void slot_loader_choose(GuestContext* ctx, u32 l, u32 p, u32 self) {
    u32 cur_at = l + SlotLoader::current + 2 * p, req_at = l + SlotLoader::requested + 2 * p;
    s32 req = ld<s16>(ctx, req_at);
    if (req >= 0 && slot_loader_cell_valid(req) && slot_loader_byte(ctx, l, req) == 0) st<s16>(ctx, cur_at, (s16)req);
    st<s16>(ctx, req_at, -1);
    s32 cur = ld<s16>(ctx, cur_at);
    if (!slot_loader_cell_valid(cur)) return;
    if (slot_loader_byte(ctx, l, cur) == 0) {
        slot_loader_load(ctx, l, p, cur, self);
        return;
    }
    s32 dir = p == 0 ? 1 : -1;
    for (u32 n = 0; n < SlotLoader::cells; ++n) {
        poll(ctx);
        cur += dir;
        if (cur >= (s32)SlotLoader::cells) cur = 0;
        if (cur < 0) cur = SlotLoader::cells - 1;
        if (slot_loader_byte(ctx, l, cur) == 0) {
            st<s16>(ctx, cur_at, (s16)cur);
            slot_loader_load(ctx, l, p, cur, self);
            return;
        }
    }
    st<u32>(ctx, l + SlotLoader::states + 4 * p, SlotLoader::all_loaded);
}
}  // namespace

GUEST_FUNCTION_EU(0x0017B920, 0x1B0, func_0017B920) {
    u32 l = arg<0>(ctx);
    SlotLoader::ready.set(ctx, l, slot_loader_array(ctx, SlotLoader::cells, self));
    SlotLoader::buffers.set(ctx, l, slot_loader_array(ctx, 4 * SlotLoader::cells, self));
    u32 block = slot_loader_array(ctx, 16 + 8 * SlotLoader::cells, self);
    SlotLoader::records.set(ctx, l, call(ctx, func_00102580, self, block, 0x00310300u, 0x00178250u, 8u, SlotLoader::cells));
    for (u32 c = 0; c < SlotLoader::cells; ++c) {
        poll(ctx);
        st<u32>(ctx, SlotLoader::buffers.get(ctx, l) + 4 * c, 0);
        st<u8>(ctx, SlotLoader::ready.get(ctx, l) + c, 0);
    }
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        st<u32>(ctx, l + SlotLoader::states + 4 * p, SlotLoader::choose);
        st<s16>(ctx, l + SlotLoader::current + 2 * p, (s16)p);
        st<s16>(ctx, l + SlotLoader::requested + 2 * p, (s16)p);
    }
}

GUEST_FUNCTION_EU(0x0017B5C0, 0x360, func_0017B5C0) {
    u32 l = arg<0>(ctx);
    if (SlotLoader::stop.get(ctx, l) != 0) {
        st<u32>(ctx, l + SlotLoader::states, SlotLoader::stopping);
        st<u32>(ctx, l + SlotLoader::states + 4, SlotLoader::stopping);
        SlotLoader::stop.set(ctx, l, 0);
    }
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 state_at = l + SlotLoader::states + 4 * p, f = slot_loader_file(l, p);
        switch (ld<u32>(ctx, state_at)) {
            case SlotLoader::stopping:
                if (slot_loader_file_call(ctx, f, slot_loader_file_slot_busy, self) == 0) st<u32>(ctx, state_at, SlotLoader::stopped);
                break;
            case SlotLoader::reading: {
                if (slot_loader_file_call(ctx, f, slot_loader_file_slot_busy, self) != 0) break;
                slot_loader_file_call(ctx, f, slot_loader_file_slot_release, self);
                s32 cur = ld<s16>(ctx, l + SlotLoader::current + 2 * p);
                if (!slot_loader_cell_valid(cur)) break;
                call(ctx, func_00310210, self, SlotLoader::records.get(ctx, l) + 8 * (u32)cur,
                     ld<u32>(ctx, SlotLoader::buffers.get(ctx, l) + 4 * (u32)cur), SlotLoader::packets.get(ctx, l), 0u);
                st<u8>(ctx, SlotLoader::ready.get(ctx, l) + (u32)cur, 2);
                st<u32>(ctx, state_at, SlotLoader::choose);
                break;
            }
            case SlotLoader::choose:
                if (SlotLoader::hold.get(ctx, l) == 0) slot_loader_choose(ctx, l, p, self);
                break;
            default: break;
        }
    }
    u32 s0 = ld<u32>(ctx, l + SlotLoader::states), s1 = ld<u32>(ctx, l + SlotLoader::states + 4);
    if ((s0 == SlotLoader::stopped && s1 == SlotLoader::stopped) || (s0 == SlotLoader::all_loaded && s1 == SlotLoader::all_loaded))
        call(ctx, func_00139AB0, self, l);
}

GUEST_FUNCTION_EU(0x0017BAD0, 0x70, func_0017BAD0) {
    u32 holder = arg<0>(ctx);
    st<u32>(ctx, holder + 16, arg<1>(ctx));
    call(ctx, func_003217E0, self, holder, 1u);
    call(ctx, func_00321630, self, holder, call(ctx, func_0035C810, self, 1032u), 0u, 0u);
    u32 r = call(ctx, func_00100670, self, 8u);
    if (r != 0) call(ctx, func_00310300, self, r);
    st<u32>(ctx, holder + 24, r);
}

}  // namespace guest
