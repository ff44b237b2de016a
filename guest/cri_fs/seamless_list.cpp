// The seamless file list: a ring of up to 16 file entries that the server pass opens one after
// the other on a player's ADX stream handle, as soon as the previous one has been read, so that
// the stream keeps filling one Sj buffer without a gap.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace SeamlessList {
// A list is 56 bytes of fields and 16 entries of 32 bytes, 568 in all; 32 lists make the 0x4700
// bytes that are cleared at initialisation. A change to any of these sizes must be carried to the
// others.
constexpr u32 table = 0x003FCF70, size = 568, count = 32, ring = 16;
constexpr Field<u8, 0> in_use;
constexpr Field<s8, 1> state;  // 0 stopped, 1 started and empty, 2 playing, 3 stream error
// 1 from the moment an entry has been started on the stream; stopping the list halts the stream
// only when this is set.
constexpr Field<u8, 2> handed;
constexpr Field<u8, 3> loop;
constexpr Field<u8, 4> hold;
constexpr Field<u32, 8> sj;
// In bytes, between 0 and capacity; passed to the stream at each hand-over.
constexpr Field<s32, 20> flow_limit;
constexpr Field<s32, 24> capacity;
constexpr Field<s32, 28> write_index;
constexpr Field<s32, 32> read_index;
// Needed beside the two indices because they are equal both when the ring is empty and when it
// holds 16 entries.
constexpr Field<s32, 36> entries;
constexpr Field<u32, 40> stream;
// The sector count given to the stream at the last hand-over; it becomes the entry's size_word
// when the entry finishes.
constexpr Field<s32, 44> sectors;
constexpr Field<s32, 52> word52;
constexpr u32 ring_entries = 56;
}  // namespace SeamlessList

namespace SeamlessEntry {
constexpr u32 size = 32;
constexpr Field<s32, 0> id;
// The address of the caller's string, not a copy, so the string must stay valid while the entry
// waits. The checksum detects a string that was altered.
constexpr Field<u32, 4> name;
constexpr Field<s32, 8> checksum;
constexpr Field<s32, 12> location;
constexpr Field<s32, 16> first_sector;
constexpr Field<s32, 20> sector_count;
constexpr Field<s32, 24> status;  // 0 waiting, 1 handed to the stream, 2 finished
// 0 when the entry is added or handed over, refreshed from the stream during reading, and set to
// the sector count at the end.
constexpr Field<s32, 28> size_word;
}  // namespace SeamlessEntry

namespace {
constexpr u32 k_sl_end_callback = 0x003FCE38;  // function, first and second argument
constexpr u32 k_sl_error_callback = 0x003FCE48;
constexpr u32 k_sl_message = 0x003FCE50;
constexpr u32 k_sl_message_size = 256;
constexpr u32 k_sl_init_count = 0x003FCF68;
constexpr u32 k_sl_table_bytes = 0x4700;
constexpr u32 k_sl_null_handle = 0x004AD698;
constexpr u32 k_sl_unknown_id = 0x004AD708;

KV_INLINE u32 sl_slot(u32 h, s32 index) {
    return h + SeamlessList::ring_entries + SeamlessEntry::size * (u32)(index & 15);
}
// The remainder is corrected so that a negative value also lands in 0..15: -1 gives 15.
KV_INLINE s32 sl_ring(s32 v) { return ((v % 16) + 16) % 16; }
KV_INLINE u32 sl_current(GuestContext* ctx, u32 h) { return sl_slot(h, SeamlessList::read_index.get(ctx, h)); }

void sl_report(GuestContext* ctx, u32 message, u32 self) { call(ctx, func_00262388, self, message); }

// The 32-byte frame of the server-side steps as their tail entries close it: $s0, $s1, $s2 at
// +0, +8, +16 and $ra after the last one the step keeps.
void sl_close_frame(GuestContext* ctx, u32 from, u32 saved, u32 ra_at) {
    u32 sp = reg(ctx, SP);
    for (u32 r = from; r < saved; ++r) set_reg64(ctx, (Reg)(S0 + r), ld<u64>(ctx, sp + 8 * r));  // no poll: a few registers
    set_reg64(ctx, RA, ld<u64>(ctx, sp + ra_at));
    set_reg(ctx, SP, sp + 32);
}

// A null handle is reported; false then, with the row's failure value in $v0.
bool sl_check(GuestContext* ctx, u32 h, u32 failure, u32 self) {
    if (h != 0) return true;
    sl_report(ctx, k_sl_null_handle, self);
    ret(ctx, failure);
    return false;
}

// Adds up the byte values of the name, so "ab" gives 97 + 98 = 195.
s32 sl_checksum(GuestContext* ctx, u32 name, u32 self) {
    u32 n = call(ctx, strlen, self, name);
    s32 sum = 0;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        sum += ld<u8>(ctx, name + i);
    }
    return sum;
}

// The ring slot holding an id, in slot order whether or not it is in the list; 0 when none.
u32 sl_find(GuestContext* ctx, u32 h, s32 id) {
    for (s32 k = 0; k < (s32)SeamlessList::ring; ++k) {
        poll(ctx);
        if (SeamlessEntry::id.get(ctx, sl_slot(h, k)) == id) return sl_slot(h, k);
    }
    return 0;
}
}  // namespace

// Only the first of nested calls clears the table and the error call-back. The work runs between
// func_00262328 and func_00262348, and every path must reach the second.
GUEST_FUNCTION_EU(0x00262428, 0x80, func_00262428) {
    call(ctx, func_00262328, self);
    if (ld<s32>(ctx, k_sl_init_count) == 0) {
        call(ctx, memset, self, SeamlessList::table, 0u, k_sl_table_bytes);
        call(ctx, func_00262418, self);
        call(ctx, func_00262360, self, 0u, 0u);
    }
    st<s32>(ctx, k_sl_init_count, ld<s32>(ctx, k_sl_init_count) + 1);
    call(ctx, func_00262348, self);
}

// When the count reaches 0, the lists in use are destroyed one by one before the table is cleared,
// because destroying a list also stops its stream.
GUEST_FUNCTION_EU(0x002624A8, 0xC0, func_002624A8) {
    s32 count = ld<s32>(ctx, k_sl_init_count) - 1;
    st<s32>(ctx, k_sl_init_count, count);
    if (count != 0) return;
    for (u32 i = 0; i < SeamlessList::count; ++i) {
        poll(ctx);
        u32 h = SeamlessList::table + SeamlessList::size * i;
        if (SeamlessList::in_use.get(ctx, h) == 1) call(ctx, func_00261B48, self, h);
    }
    call(ctx, memset, self, SeamlessList::table, 0u, k_sl_table_bytes);
    call(ctx, func_00262420, self);
    call(ctx, func_00262360, self, 0u, 0u);
}

GUEST_FUNCTION_EU(0x00262418, 0x8, func_00262418) {}
GUEST_FUNCTION_EU(0x00262420, 0x8, func_00262420) {}

// Passing a null function removes the call-back and clears its argument too.
GUEST_FUNCTION_EU(0x00262360, 0x28, func_00262360) {
    u32 function = arg<0>(ctx);
    st<u32>(ctx, k_sl_error_callback, function);
    st<u32>(ctx, k_sl_error_callback + 4, function != 0 ? arg<1>(ctx) : 0);
}

GUEST_FUNCTION_EU(0x00262280, 0x40, func_00262280) {
    u32 function = arg<0>(ctx);
    st<u32>(ctx, k_sl_end_callback, function);
    st<u32>(ctx, k_sl_end_callback + 4, function != 0 ? arg<1>(ctx) : 0);
    st<u32>(ctx, k_sl_end_callback + 8, function != 0 ? arg<2>(ctx) : 0);
}

// Called when a removal leaves the list empty. Without a registered function it does nothing.
GUEST_FUNCTION_EU(0x002622C0, 0x38, func_002622C0) {
    u32 function = ld<u32>(ctx, k_sl_end_callback);
    if (function != 0)
        call_ptr(ctx, function, self, ld<u32>(ctx, k_sl_end_callback + 4), ld<u32>(ctx, k_sl_end_callback + 8));
}

// The error report: the message formatted (inside its buffer) and handed to the call-back.
GUEST_FUNCTION_EU(0x00262388, 0x90, func_00262388) {
    Frame f(ctx, 0x40);
    // The seven argument registers after the message are laid out in 8-byte slots, which gives the
    // formatter its variable arguments in order. Each caller's extra arguments are picked up from
    // there.
    for (int i = 1; i < 8; ++i) st<u64>(ctx, f.at(8 * (i - 1)), ctx->gpr[k_arg_regs[i]].lo);  // no poll: seven slots
    // All reports share this one 256-byte buffer, so the text is overwritten by the next report
    // and a call-back that needs it longer must copy it.
    cri_vformat(ctx, k_sl_message, k_sl_message_size, arg<0>(ctx), f.at(0));
    u32 function = ld<u32>(ctx, k_sl_error_callback);
    if (function != 0) call_ptr(ctx, function, self, ld<u32>(ctx, k_sl_error_callback + 4), k_sl_message);
}

GUEST_FUNCTION_EU(0x00262328, 0x20, func_00262328) { call(ctx, func_00265F60, self); }
GUEST_FUNCTION_EU(0x00262348, 0x18, func_00262348) { call(ctx, func_00265F78, self); }

// Returns a free slot without marking it. The caller marks it in use before leaving the section
// opened by func_00262328.
GUEST_FUNCTION_EU(0x002619E0, 0x60, func_002619E0) {
    for (u32 i = 0; i < SeamlessList::count; ++i) {
        poll(ctx);
        u32 h = SeamlessList::table + SeamlessList::size * i;
        if (SeamlessList::in_use.get(ctx, h) == 0) {
            ret(ctx, h);
            return;
        }
    }
    ret(ctx, 0);
}

// Returns the list's address, or 0 for a null buffer or a full table. The null test comes before
// func_00262328, so that path has nothing to close.
GUEST_FUNCTION_EU(0x00261A40, 0x108, func_00261A40) {
    u32 sj = arg<0>(ctx);
    if (sj == 0) {
        sl_report(ctx, 0x004AD638, self);
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00262328, self);
    u32 h = call(ctx, func_002619E0, self);
    if (h == 0) {
        sl_report(ctx, 0x004AD668, self);
        call(ctx, func_00262348, self);
        ret(ctx, 0);
        return;
    }
    // Fields not set here, such as the indices and the entry count, are 0 already: both
    // initialisation and destruction clear the record.
    SeamlessList::state.set(ctx, h, 0);
    SeamlessList::sj.set(ctx, h, sj);
    // The two lines together give the buffer's full size, whatever it holds now.
    s32 capacity = (s32)sj_call(ctx, sj, SjInterface::bytes, self, 0u);
    capacity += (s32)sj_call(ctx, sj, SjInterface::bytes, self, 1u);
    SeamlessList::capacity.set(ctx, h, capacity);
    // The limit starts at eight tenths of the capacity, rounded down: 0x8000 bytes give 26214.
    SeamlessList::flow_limit.set(ctx, h, div32(capacity * 8, 10));
    for (s32 k = (s32)SeamlessList::ring - 1; k >= 0; --k) SeamlessEntry::status.set(ctx, sl_slot(h, k), 0);  // no poll: sixteen words
    SeamlessList::in_use.set(ctx, h, 1);
    call(ctx, func_00262348, self);
    ret(ctx, h);
}

// Stopping comes first because it needs the stream and the handed flag that the clearing wipes
// out. A null handle is ignored without a report.
GUEST_FUNCTION_EU(0x00261B48, 0x50, func_00261B48) {
    u32 h = arg<0>(ctx);
    if (h == 0) return;
    call(ctx, func_00261E08, self, h);
    SeamlessList::in_use.set(ctx, h, 0);
    call(ctx, memset, self, h, 0u, SeamlessList::size);
}

GUEST_FUNCTION_EU(0x00261B98, 0x8, func_00261B98) { SeamlessList::stream.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

// Adds an entry from sector 0 with location 0 and 0xFFFFF as its sector count.
GUEST_FUNCTION_EU(0x00261BA0, 0x28, func_00261BA0) {
    ret(ctx, call(ctx, func_00261BC8, self, arg<0>(ctx), arg<1>(ctx), 0u, 0u, 0xFFFFFu));
}

// Appends an entry at the write index and returns its id, or -1 for a null handle, a full ring or
// a null name. The full ring is the one case that is not reported.
GUEST_FUNCTION_EU(0x00261BC8, 0x198, func_00261BC8) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx);
    s32 location = arg<2, s32>(ctx), first = arg<3, s32>(ctx), count = arg<4, s32>(ctx);
    if (!sl_check(ctx, h, (u32)-1, self)) return;
    if (SeamlessList::entries.get(ctx, h) >= (s32)SeamlessList::ring) {
        ret(ctx, (u32)-1);
        return;
    }
    if (name == 0) {
        sl_report(ctx, 0x004AD6C0, self);
        ret(ctx, (u32)-1);
        return;
    }
    s32 w = SeamlessList::write_index.get(ctx, h);
    // Adding 15 steps one slot back in the ring, to the entry added before this one. On a fresh
    // list that slot is zero, so the first id is 1. After 0x7FFFFFFF the ids go on from 0, which
    // keeps them from turning into the failure value -1.
    s32 before = SeamlessEntry::id.get(ctx, sl_slot(h, sl_ring(w + 15)));
    s32 id = before == 0x7FFFFFFF ? 0 : before + 1;
    u32 e = sl_slot(h, sl_ring(w));
    SeamlessEntry::name.set(ctx, e, name);
    SeamlessEntry::id.set(ctx, e, id);
    SeamlessEntry::checksum.set(ctx, e, sl_checksum(ctx, name, self));
    SeamlessEntry::first_sector.set(ctx, e, first);
    SeamlessEntry::sector_count.set(ctx, e, count);
    SeamlessEntry::size_word.set(ctx, e, 0);
    SeamlessEntry::status.set(ctx, e, 0);
    SeamlessEntry::location.set(ctx, e, location);
    SeamlessList::entries.set(ctx, h, SeamlessList::entries.get(ctx, h) + 1);
    SeamlessList::write_index.set(ctx, h, sl_ring(w + 1));
    // A list that was started while empty begins to play now. A stopped list stays stopped and
    // just collects entries.
    if (SeamlessList::state.get(ctx, h) == 1) SeamlessList::state.set(ctx, h, 2);
    ret(ctx, (u32)id);
}

// Refuses to act unless the list is stopped. Only the count and the indices are reset; the slots
// keep their contents.
GUEST_FUNCTION_EU(0x00261D60, 0x40, func_00261D60) {
    u32 h = arg<0>(ctx);
    if (!sl_check(ctx, h, 0, self)) return;
    if (SeamlessList::state.get(ctx, h) != 0) return;
    SeamlessList::entries.set(ctx, h, 0);
    SeamlessList::write_index.set(ctx, h, 0);
    SeamlessList::read_index.set(ctx, h, 0);
}

// Entries added while the list was stopped are kept and played. On a list that is already started
// the stop comes first and empties it, so the new state is then 1, waiting for entries.
GUEST_FUNCTION_EU(0x00261DA0, 0x68, func_00261DA0) {
    u32 h = arg<0>(ctx);
    if (!sl_check(ctx, h, 0, self)) return;
    if (SeamlessList::state.get(ctx, h) != 0) call(ctx, func_00261E08, self, h);
    SeamlessList::state.set(ctx, h, SeamlessList::entries.get(ctx, h) > 0 ? 2 : 1);
}

// Stop: the stream stopped and waited for when it has the current entry; the list emptied.
GUEST_FUNCTION_EU(0x00261E08, 0x88, func_00261E08) {
    u32 h = arg<0>(ctx);
    if (!sl_check(ctx, h, 0, self)) return;
    if (SeamlessList::state.get(ctx, h) == 0) return;
    // Must come before the call to func_00261D60 below, which empties the list only in state 0.
    SeamlessList::state.set(ctx, h, 0);
    u32 stream = SeamlessList::stream.get(ctx, h);
    if (stream != 0 && SeamlessList::handed.get(ctx, h) == 1) {
        call(ctx, func_00253690, self, stream);
        SeamlessList::handed.set(ctx, h, 0);
    }
    SeamlessList::sectors.set(ctx, h, 0);
    call(ctx, func_00261D60, self, h);
    SeamlessList::word52.set(ctx, h, 0);
}

// Only the value 1 holds the list; anything else releases it. Holding makes the server step skip
// the list, and the stream itself is not touched.
GUEST_FUNCTION_EU(0x00261E90, 0x40, func_00261E90) {
    u32 h = arg<0>(ctx);
    if (!sl_check(ctx, h, 0, self)) return;
    SeamlessList::hold.set(ctx, h, arg<1, s32>(ctx) == 1 ? 1 : 0);
}

// The flag is looked at when an entry is removed, so a change affects the entry being played as
// well.
GUEST_FUNCTION_EU(0x002622F8, 0x30, func_002622F8) {
    u32 h = arg<0>(ctx);
    if (!sl_check(ctx, h, 0, self)) return;
    SeamlessList::loop.set(ctx, h, (u8)arg<1>(ctx));
}

// Accepts 0 up to and including the capacity; another value is reported and the old limit stays. A
// new limit reaches the stream with the next hand-over, not at once.
GUEST_FUNCTION_EU(0x002621E8, 0x68, func_002621E8) {
    u32 h = arg<0>(ctx);
    s32 bytes = arg<1, s32>(ctx);
    if (!sl_check(ctx, h, 0, self)) return;
    if (bytes >= 0 && bytes <= SeamlessList::capacity.get(ctx, h)) {
        SeamlessList::flow_limit.set(ctx, h, bytes);
    } else {
        sl_report(ctx, 0x004AD730, self);
    }
}

GUEST_FUNCTION_EU(0x00262250, 0x30, func_00262250) {
    u32 h = arg<0>(ctx);
    if (sl_check(ctx, h, (u32)-1, self)) ret(ctx, (u32)SeamlessList::flow_limit.get(ctx, h));
}
GUEST_FUNCTION_EU(0x00261F30, 0x30, func_00261F30) {
    u32 h = arg<0>(ctx);
    if (sl_check(ctx, h, (u32)-1, self)) ret(ctx, (u32)(s32)SeamlessList::state.get(ctx, h));
}
GUEST_FUNCTION_EU(0x00261F60, 0x30, func_00261F60) {
    u32 h = arg<0>(ctx);
    if (sl_check(ctx, h, (u32)-1, self)) ret(ctx, (u32)SeamlessList::entries.get(ctx, h));
}

// Position 0 is the current entry and i counts on from it around the ring: with a read index of
// 14, i = 3 names slot 1.
GUEST_FUNCTION_EU(0x00261F90, 0x90, func_00261F90) {
    u32 h = arg<0>(ctx);
    s32 i = arg<1, s32>(ctx);
    if (!sl_check(ctx, h, (u32)-1, self)) return;
    if (i < 0 || i >= SeamlessList::entries.get(ctx, h)) {
        sl_report(ctx, 0x004AD6E8, self);
        ret(ctx, (u32)-1);
        return;
    }
    ret(ctx, (u32)SeamlessEntry::id.get(ctx, sl_slot(h, sl_ring(SeamlessList::read_index.get(ctx, h) + i))));
}

// An unknown id is reported and gives 0, the same as a null handle.
GUEST_FUNCTION_EU(0x00262020, 0x98, func_00262020) {
    u32 h = arg<0>(ctx);
    if (!sl_check(ctx, h, 0, self)) return;
    u32 e = sl_find(ctx, h, arg<1, s32>(ctx));
    if (e == 0) sl_report(ctx, k_sl_unknown_id, self);
    ret(ctx, e != 0 ? SeamlessEntry::name.get(ctx, e) : 0);
}
// Returns -1 for an unknown id, since 0 is a valid status.
GUEST_FUNCTION_EU(0x002620B8, 0x98, func_002620B8) {
    u32 h = arg<0>(ctx);
    if (!sl_check(ctx, h, (u32)-1, self)) return;
    u32 e = sl_find(ctx, h, arg<1, s32>(ctx));
    if (e == 0) sl_report(ctx, k_sl_unknown_id, self);
    ret(ctx, e != 0 ? (u32)SeamlessEntry::status.get(ctx, e) : (u32)-1);
}
GUEST_FUNCTION_EU(0x00262150, 0x98, func_00262150) {
    u32 h = arg<0>(ctx);
    if (!sl_check(ctx, h, 0, self)) return;
    u32 e = sl_find(ctx, h, arg<1, s32>(ctx));
    if (e == 0) sl_report(ctx, k_sl_unknown_id, self);
    ret(ctx, e != 0 ? (u32)SeamlessEntry::size_word.get(ctx, e) : 0);
}

// ---- Server side -----------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00261ED0, 0x60, func_00261ED0) {
    for (u32 i = 0; i < SeamlessList::count; ++i) {
        poll(ctx);
        u32 h = SeamlessList::table + SeamlessList::size * i;
        if (SeamlessList::in_use.get(ctx, h) == 1) call(ctx, func_00262860, self, h);
    }
}

// One step can finish an entry, remove it and start the next: the stream is never left idle. The
// entry at +0xA0 is its tail: it closes the frame and goes on into the hand-over with $a0.
GUEST_FUNCTION_EU(0x00262860, 0xD0, func_00262860) {
    if (entry == self + 0xA0) {
        sl_close_frame(ctx, 0, 3, 24);
        jump(ctx, func_00262568);
        return;
    }
    u32 h = arg<0>(ctx);
    if (SeamlessList::hold.get(ctx, h) == 1) return;
    // States 1 and 3 both stop here, so an empty list waits for an entry and a stream error lasts
    // until the list is stopped or started again.
    if (SeamlessList::state.get(ctx, h) != 2 || SeamlessList::entries.get(ctx, h) <= 0) return;
    // The three tests run in this order and read the current slot anew, since each call may change
    // its status or move the read index. An entry found finished goes from 1 to 2, is removed, and
    // the next one with status 0 is handed over in the same step.
    if (SeamlessEntry::status.get(ctx, sl_current(ctx, h)) == 1) call(ctx, func_00262690, self, h);
    if (SeamlessEntry::status.get(ctx, sl_current(ctx, h)) == 2) call(ctx, func_00262758, self, h);
    // The removal may have emptied the list and left the read index on an old slot; the hand-over
    // tests the entry count for that case.
    if (SeamlessEntry::status.get(ctx, sl_current(ctx, h)) == 0) call(ctx, func_00262568, self, h);
}
GUEST_ENTRY_EU(0x00262900, func_00262860);

// The entry at +0x98 is the checksum failure's tail: the frame closed ($s2 and $ra), then the
// error report with $a0 and $a1 as they are.
GUEST_FUNCTION_EU(0x00262568, 0x128, func_00262568) {
    if (entry == self + 0x98) {
        sl_close_frame(ctx, 2, 3, 24);
        jump(ctx, func_00262388);
        return;
    }
    u32 h = arg<0>(ctx);
    if (SeamlessList::entries.get(ctx, h) <= 0) return;
    u32 e = sl_current(ctx, h);
    u32 stream = SeamlessList::stream.get(ctx, h);
    call(ctx, func_002535F8, self, stream);
    call(ctx, func_002532C8, self, stream);
    u32 name = SeamlessEntry::name.get(ctx, e);
    // The name's bytes are summed again and compared with the sum taken when the entry was added.
    // On a mismatch the file is not opened and the status stays 0, so the next step tries and
    // reports again.
    if (sl_checksum(ctx, name, self) != SeamlessEntry::checksum.get(ctx, e)) {
        call(ctx, func_00262388, self, 0x004AD788u, name);
        return;
    }
    s32 count = SeamlessEntry::sector_count.get(ctx, e);
    call(ctx, func_00253138, self, stream, name, (u32)SeamlessEntry::location.get(ctx, e),
         (u32)SeamlessEntry::first_sector.get(ctx, e), (u32)count);
    call(ctx, func_00253770, self, stream, (u32)count);
    SeamlessList::sectors.set(ctx, h, count);
    SeamlessEntry::size_word.set(ctx, e, 0);
    // Cleared while the stream is being set up and set again after the start, so that the flag
    // stands for a stream that has really been given this entry.
    SeamlessList::handed.set(ctx, h, 0);
    call(ctx, func_00253FC8, self, stream, (u32)SeamlessList::flow_limit.get(ctx, h), (u32)SeamlessList::capacity.get(ctx, h));
    call(ctx, func_00253400, self, stream, 0u);
    call(ctx, func_002534F0, self, stream);
    SeamlessList::handed.set(ctx, h, 1);
    SeamlessEntry::status.set(ctx, e, 1);
}
GUEST_ENTRY_EU(0x00262600, func_00262568);

// The entry at +0x70 is the common return: the frame closed.
GUEST_FUNCTION_EU(0x00262690, 0xC8, func_00262690) {
    if (entry == self + 0x70) return sl_close_frame(ctx, 0, 2, 16);
    u32 h = arg<0>(ctx);
    u32 stream = SeamlessList::stream.get(ctx, h);
    if (stream == 0) {
        sl_report(ctx, 0x004AD7C8, self);
        return;
    }
    u32 e = sl_current(ctx, h);
    s32 state = (s32)call(ctx, func_002533C0, self, stream);
    if (state == 3) {
        SeamlessEntry::status.set(ctx, e, 2);
        SeamlessEntry::size_word.set(ctx, e, SeamlessList::sectors.get(ctx, h));
    } else if (state == 2) {
        SeamlessEntry::size_word.set(ctx, e, (s32)call(ctx, func_00253468, self, stream));
    } else if (state == 4) {
        // The entry keeps status 1, but the list state 3 makes the server step pass the list over.
        SeamlessList::state.set(ctx, h, 3);
    }
}
GUEST_ENTRY_EU(0x00262700, func_00262690);

// Removal of the finished entry; with the loop flag it is entered again at the end.
GUEST_FUNCTION_EU(0x00262758, 0x108, func_00262758) {
    u32 h = arg<0>(ctx);
    if (SeamlessList::stream.get(ctx, h) == 0) return;
    u32 e = sl_current(ctx, h);
    u32 name = 0;
    s32 location = 0, first = 0, count = 0;
    // The values are copied before the slot is given up. In a ring that was full, the new entry
    // lands in this very slot.
    if (SeamlessList::loop.get(ctx, h) == 1) {
        name = SeamlessEntry::name.get(ctx, e);
        location = SeamlessEntry::location.get(ctx, e);
        first = SeamlessEntry::first_sector.get(ctx, e);
        count = SeamlessEntry::sector_count.get(ctx, e);
    }
    SeamlessList::read_index.set(ctx, h, sl_ring(SeamlessList::read_index.get(ctx, h) + 1));
    SeamlessList::entries.set(ctx, h, SeamlessList::entries.get(ctx, h) - 1);
    // Runs before the re-entry below, so a looping list with a single entry calls the end
    // call-back on every round: the count goes from 1 to 0, the state to 1, and adding the entry
    // sets it back to 2.
    if (SeamlessList::entries.get(ctx, h) <= 0) {
        call(ctx, func_002622C0, self);
        SeamlessList::state.set(ctx, h, 1);
    }
    // The entry joins the end of the ring under a new id, so an id obtained earlier does not
    // follow it through the loop.
    if (SeamlessList::loop.get(ctx, h) == 1) call(ctx, func_00261BC8, self, h, name, (u32)location, (u32)first, (u32)count);
}

}  // namespace guest
