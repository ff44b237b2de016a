// Animation sets (track entries of up to three key channels, filled from a track record or
// shared with another set), the AnimationMixer's play and its four recent slots, and the lookup
// of one value of an indexed Vector4 table.
#include "guest/text_archive/text_archive.h"

namespace guest {

// Turns track records into playable animation sets and keeps the mixer's account of which sets are
// playing. A set is constructed empty, then either filled from a record, which makes it owner of
// its entries, or pointed at another set's entries; shares_entries remembers which, and the
// release acts on it. The mixer holds its playing sets twice, in the active list (oldest first)
// and in four recent slots (newest first). Play keeps the two in step: the slot insert returns the
// set that has to leave the list before the new one is appended.
GUEST_DECLARE_EU(func_001550C0);  // insert into the recent slots
GUEST_DECLARE_EU(func_00155430);  // remove and compact
GUEST_DECLARE_EU(func_00155760);  // release

namespace {
// The guest addresses of the TrackEntry constructor and destructor defined further down, kept as
// numbers because the array helpers take them as arguments.
constexpr u32 anim_track_entry_ctor = 0x00155C70, anim_track_entry_dtor = 0x001556F0;

u32 anim_slot(u32 slots, u32 i) { return slots + MixerSlot::size_of * i; }
// A set of 0 is what marks a slot as empty; the insert and the compaction test that word alone.
void anim_clear_slot(GuestContext* ctx, u32 slot) {
    MixerSlot::set.set(ctx, slot, 0);
    MixerSlot::weight.set(ctx, slot, 0.0f);
    MixerSlot::fade.set(ctx, slot, 0.0f);
    MixerSlot::elapsed.set(ctx, slot, 0.0f);
    MixerSlot::fresh.set(ctx, slot, 0);
}
void anim_clear_slots(GuestContext* ctx, u32 mixer) {
    for (u32 i = 0; i < 4; ++i) anim_clear_slot(ctx, anim_slot(mixer + AnimationMixer::recent, i));  // no poll: four slots
}
void anim_copy_slot(GuestContext* ctx, u32 to, u32 from) {
    MixerSlot::set.set(ctx, to, MixerSlot::set.get(ctx, from));
    MixerSlot::weight.set(ctx, to, MixerSlot::weight.get(ctx, from));
    MixerSlot::fade.set(ctx, to, MixerSlot::fade.get(ctx, from));
    MixerSlot::elapsed.set(ctx, to, MixerSlot::elapsed.get(ctx, from));
    MixerSlot::fresh.set(ctx, to, MixerSlot::fresh.get(ctx, from));
}
// Slot a is overwritten by the copy, so its five fields are held in locals first and written to b
// afterwards.
void anim_swap_slots(GuestContext* ctx, u32 a, u32 b) {
    u32 set = MixerSlot::set.get(ctx, a);
    f32 weight = MixerSlot::weight.get(ctx, a), fade = MixerSlot::fade.get(ctx, a), elapsed = MixerSlot::elapsed.get(ctx, a);
    u8 fresh = MixerSlot::fresh.get(ctx, a);
    anim_copy_slot(ctx, a, b);
    MixerSlot::set.set(ctx, b, set);
    MixerSlot::weight.set(ctx, b, weight);
    MixerSlot::fade.set(ctx, b, fade);
    MixerSlot::elapsed.set(ctx, b, elapsed);
    MixerSlot::fresh.set(ctx, b, fresh);
}
// Appends an entry at the PointerArray's current count.
void anim_append(GuestContext* ctx, u32 array, u32 entry, u32 self) {
    // The count before the call serves as the index, so the entry lands just behind the last one:
    // with 3 entries listed it goes to index 3.
    call(ctx, func_002AB090, self, array, entry, (u32)PointerArray::count.get(ctx, array));
}
// The AnimationSet constructor of a given entry-list capacity.
void anim_set_construct(GuestContext* ctx, u32 set, u32 capacity, u32 self) {
    call(ctx, func_002A1810, self, set, 0u, 1u, 0u, capacity, 0.0f);
    // Stored after the call above, so the object ends up with this table whatever that call put
    // there.
    AnimationSet::vtable.set(ctx, set, AnimationSet::vt_set);
    AnimationSet::shares_entries.set(ctx, set, 0);
    // With no entries and a count of 0, releasing a set that was never filled walks no entries.
    AnimationSet::entries.set(ctx, set, 0);
    AnimationSet::entry_count.set(ctx, set, 0);
    AnimationSet::length.set(ctx, set, 0);
}
// A channel setter: the channel is made once, never replaced.
void anim_set_channel(GuestContext* ctx, u32 word, u32 self) {
    // Only the low 16 bits of the count matter, so 0x10000 counts as 0 and makes no channel.
    u32 entry = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF, b = arg<2>(ctx), c = arg<3>(ctx);
    // word is a byte offset into the entry. A channel already there stays as it is, and the new
    // key data is ignored.
    if (ld<u32>(ctx, entry + word) != 0 || count == 0) return;
    u32 channel = ta_alloc(ctx, func_00100670, 20, self, "key channel setter");
    call(ctx, func_002B26D0, self, channel);
    st<u32>(ctx, entry + word, channel);
    // The last two arguments change places here: c is passed ahead of b.
    call(ctx, func_002B2600, self, channel, c, b, count, 0u);
}
}  // namespace

// ---- AnimationSet ----------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x001559F0, 0x60, func_001559F0) {
    u32 o = arg<0>(ctx);
    // This constructor fixes the entry list's capacity at 48; func_00155990 takes it from the
    // caller.
    anim_set_construct(ctx, o, 48, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00155990, 0x60, func_00155990) {
    u32 set = arg<0>(ctx);
    anim_set_construct(ctx, set, arg<1>(ctx), self);
    ret(ctx, set);
}

// Fill from a track record: one entry per track with the channels its descriptor names, the
// longest track's length.
GUEST_FUNCTION_EU(0x00155540, 0x1B0, func_00155540) {
    // Expects a set that holds no entries: the old pointer is overwritten without a release.
    // shares_entries is not written here either, so it must already be 0 for the set to count as
    // owner.
    u32 set = arg<0>(ctx), record = arg<1>(ctx);
    u16 count = ld<u16>(ctx, record + 8);
    AnimationSet::entry_count.set(ctx, set, count);
    // 16 bytes per entry plus 16 more, so 3 tracks ask for 64. The entries are addressed through
    // what func_00102580 returns, not through the block itself.
    u32 block = ta_alloc(ctx, func_00100530, (u32)count * 16 + 16, self, "func_00155540");
    u32 entries = call(ctx, func_00102580, self, block, anim_track_entry_ctor, anim_track_entry_dtor, 16u, (u32)count);
    AnimationSet::entries.set(ctx, set, entries);
    // Has to be 0 before the loop, which raises it to the largest track length: lengths 30, 45 and
    // 20 leave 45.
    AnimationSet::length.set(ctx, set, 0);
    u32 descriptors = ld<u32>(ctx, record + 12);
    for (u32 i = 0; i < AnimationSet::entry_count.get(ctx, set); ++i) {
        poll(ctx);
        // Descriptors are 48 bytes apart, with the track's length at +0 and three channel pointers
        // at +36, +40 and +44.
        u32 d = descriptors + 48 * i, e = AnimationSet::entries.get(ctx, set) + TrackEntry::size_of * i;
        u32 length = ld<u32>(ctx, d);
        if (length > AnimationSet::length.get(ctx, set)) AnimationSet::length.set(ctx, set, length);
        static constexpr u32 channel_words[3] = {36, 40, 44}, setter_slots[3] = {12, 16, 20};
        for (u32 k = 0; k < 3; ++k) {  // no poll: three channels
            u32 h = ld<u32>(ctx, d + channel_words[k]);
            // A null pointer means the track lacks that channel, and the entry's word for it is
            // left alone. Otherwise the key count at +4 and the words at +8 and +12 go to the
            // setter found through the entry's table at +12.
            if (h != 0) vcall(ctx, e, 12, setter_slots[k], self, (u32)ld<u16>(ctx, h + 4), ld<u32>(ctx, h + 8), ld<u32>(ctx, h + 12));
        }
        anim_append(ctx, AnimationSet::entry_list.get(ctx, set), e, self);
    }
    AnimationSet::length16.set(ctx, set, (u16)AnimationSet::length.get(ctx, set));
    // Either way of filling leaves the set ready to play: at time 0, with full weight and the play
    // flag up.
    AnimationSet::sample_time.set(ctx, set, 0.0f);
    AnimationSet::weight.set(ctx, set, 1.0f);
    AnimationSet::play_flag.set(ctx, set, 1);
}

GUEST_FUNCTION_EU(0x001558E0, 0xB0, func_001558E0) {
    // Only the pointer to the entries is taken, while the list is the set's own. The source must
    // therefore keep its entries for as long as this set uses them.
    u32 set = arg<0>(ctx), source = arg<1>(ctx);
    AnimationSet::entries.set(ctx, set, AnimationSet::entries.get(ctx, source));
    AnimationSet::entry_count.set(ctx, set, AnimationSet::entry_count.get(ctx, source));
    AnimationSet::length.set(ctx, set, AnimationSet::length.get(ctx, source));
    // Makes the release leave the entries alone; without it both sets would destroy the same
    // array.
    AnimationSet::shares_entries.set(ctx, set, 1);
    for (u32 i = 0; i < AnimationSet::entry_count.get(ctx, set); ++i) {
        poll(ctx);
        anim_append(ctx, AnimationSet::entry_list.get(ctx, set), AnimationSet::entries.get(ctx, set) + TrackEntry::size_of * i, self);
    }
    AnimationSet::length16.set(ctx, set, (u16)AnimationSet::length.get(ctx, set));
    AnimationSet::sample_time.set(ctx, set, 0.0f);
    AnimationSet::weight.set(ctx, set, 1.0f);
    AnimationSet::play_flag.set(ctx, set, 1);
}

// Release: owned entries lose their channels and are destroyed; shared ones are only unlisted.
GUEST_FUNCTION_EU(0x00155760, 0x110, func_00155760) {
    u32 set = arg<0>(ctx);
    // Both are read up front because the entries field is zeroed on the way.
    u32 list = AnimationSet::entry_list.get(ctx, set), entries = AnimationSet::entries.get(ctx, set);
    if (AnimationSet::shares_entries.get(ctx, set) == 0) {
        if (entries != 0) {
            for (u32 i = 0; i < AnimationSet::entry_count.get(ctx, set); ++i) {
                poll(ctx);
                u32 e = entries + TrackEntry::size_of * i;
                // The entry leaves the list before it is stripped and destroyed, so the list never
                // points at a dead entry.
                call(ctx, func_002AAEF0, self, list, e);
                call(ctx, func_002A1B50, self, e);
            }
        }
        call(ctx, func_001022C0, self, entries, anim_track_entry_dtor);
        AnimationSet::entries.set(ctx, set, 0);
    } else {
        for (u32 i = 0; i < AnimationSet::entry_count.get(ctx, set); ++i) {
            poll(ctx);
            call(ctx, func_002AAEF0, self, list, entries + TrackEntry::size_of * i);
        }
        AnimationSet::entries.set(ctx, set, 0);
        // Back to owner, so that a later fill from a record is released as owned.
        AnimationSet::shares_entries.set(ctx, set, 0);
    }
    // Cleared only now, since both loops above use it as their bound.
    AnimationSet::entry_count.set(ctx, set, 0);
    call(ctx, func_002AAE80, self, list);
    AnimationSet::sample_time.set(ctx, set, 0.0f);
    AnimationSet::weight.set(ctx, set, 0.0f);
    AnimationSet::play_flag.set(ctx, set, 0);
    AnimationSet::length16.set(ctx, set, 0);
}

GUEST_FUNCTION_EU(0x00155870, 0x70, func_00155870) {
    u32 set = arg<0>(ctx), flags = arg<1>(ctx);
    // A null set is passed straight back. Otherwise the entries are released while the set is
    // still whole, then the base part is torn down, and the flags decide about the memory last.
    if (set != 0) {
        AnimationSet::vtable.set(ctx, set, AnimationSet::vt_set);
        call(ctx, func_00155760, self, set);
        call(ctx, func_002A1720, self, set, 0u);
        ta_free_by_flags(ctx, set, flags, self);
    }
    ret(ctx, set);
}

// ---- TrackEntry ------------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00155C70, 0x40, func_00155C70) {
    u32 te = arg<0>(ctx);
    call(ctx, func_002A1CC0, self, te);
    TrackEntry::vtable.set(ctx, te, TrackEntry::vt_entry);
    ret(ctx, te);
}

GUEST_FUNCTION_EU(0x001556F0, 0x70, func_001556F0) {
    u32 te = arg<0>(ctx), flags = arg<1>(ctx);
    if (te != 0) {
        TrackEntry::vtable.set(ctx, te, TrackEntry::vt_entry);
        // The channels go before the base teardown, the same order as in the set's destructor.
        call(ctx, func_002A1B50, self, te);
        call(ctx, func_002A1BF0, self, te, 0u);
        ta_free_by_flags(ctx, te, flags, self);
    }
    ret(ctx, te);
}

// The three setters differ only in the word they fill: 0, 4 or 8. The table pointer at 12
// completes the 16-byte entry.
GUEST_FUNCTION_EU(0x00155BE0, 0x90, func_00155BE0) { anim_set_channel(ctx, 0, self); }
GUEST_FUNCTION_EU(0x00155B50, 0x90, func_00155B50) { anim_set_channel(ctx, 4, self); }
GUEST_FUNCTION_EU(0x00155AC0, 0x90, func_00155AC0) { anim_set_channel(ctx, 8, self); }

// ---- AnimationMixer ----------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x001553A0, 0x90, func_001553A0) {
    u32 mixer = arg<0>(ctx);
    call(ctx, func_002A15E0, self, mixer, 96u);
    AnimationMixer::vtable.set(ctx, mixer, AnimationMixer::vt_mixer);
    AnimationMixer::targets.set(ctx, mixer, 0);
    // The slots must start out empty, because the insert reads all four before it writes any.
    anim_clear_slots(ctx, mixer);
    ret(ctx, mixer);
}

// Play: with a fade the set goes in front of up to three older ones; without one it is the only
// active set at once.
GUEST_FUNCTION_EU(0x00154F40, 0x100, func_00154F40) {
    u32 mixer = arg<0>(ctx), set = arg<1>(ctx);
    u8 flag = (u8)arg<2>(ctx);
    f32 fade = arg_f<0>(ctx);
    u32 active = AnimationMixer::active_list.get(ctx, mixer);
    AnimationSet::sample_time.set(ctx, set, 0.0f);
    // The test is for exactly zero, so even a tiny fade takes this path.
    if (fade != 0.0f) {
        u32 r = call(ctx, func_001550C0, self, mixer + AnimationMixer::recent, set, fade);
        // r is either this same set, played again while still in a slot, or the one pushed out of
        // the last slot. Unlisting it prevents a double entry in the first case and a set without
        // a slot in the second.
        if (r != 0) call(ctx, func_002AAEF0, self, active, r);
    } else {
        call(ctx, func_002AAE80, self, active);
        anim_clear_slots(ctx, mixer);
        // The slots were just cleared, so nothing can be pushed out and the result is not needed.
        call(ctx, func_001550C0, self, mixer + AnimationMixer::recent, set, 0.0f);
    }
    anim_append(ctx, active, set, self);
    AnimationSet::play_flag.set(ctx, set, flag);
    AnimationMixer::mix_state.set(ctx, mixer, 0);
}

GUEST_FUNCTION_EU(0x001550C0, 0x1C0, func_001550C0) {
    u32 slots = arg<0>(ctx), set = arg<1>(ctx);
    f32 fade = arg_f<0>(ctx);
    u32 r = 0;
    // A set already in a slot is taken out first, so it never occupies two. With A, B, C, D and C
    // played again, the removal leaves A, B, D and the insert gives C, A, B, D, returning C.
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        if (MixerSlot::set.get(ctx, anim_slot(slots, k)) == set) {
            r = set;
            call(ctx, func_00155430, self, slots, k);
            break;
        }
    }
    // Nonzero only when all four slots were taken by other sets: inserting E into A, B, C, D gives
    // E, A, B, C and returns D.
    u32 dropped = MixerSlot::set.get(ctx, anim_slot(slots, 3));
    // Runs from the back, as going forward would copy slot 0 over all the others.
    for (u32 k = 3; k > 0; --k) anim_copy_slot(ctx, anim_slot(slots, k), anim_slot(slots, k - 1));  // no poll: three slots
    if (dropped != 0) r = dropped;
    u32 first = anim_slot(slots, 0);
    MixerSlot::set.set(ctx, first, set);
    MixerSlot::weight.set(ctx, first, 0.0f);
    MixerSlot::fade.set(ctx, first, fade);
    MixerSlot::elapsed.set(ctx, first, 0.0f);
    MixerSlot::fresh.set(ctx, first, 1);
    ret(ctx, r);
}

// Remove and compact: the slot is emptied and the empty slots bubble to the back in order.
GUEST_FUNCTION_EU(0x00155430, 0x110, func_00155430) {
    u32 slots = arg<0>(ctx), index = arg<1>(ctx) & 0xFFFF;
    if (index >= 4) {
        // The flag limits the message to the first bad index; later ones are ignored silently.
        static bool told;
        if (!told) log_line("animation", "mixer slot %u is outside the four recent slots; nothing removed", index);
        told = true;
        return;
    }
    anim_clear_slot(ctx, anim_slot(slots, index));
    // Stopping at i = 2 keeps i + 1 inside the four slots. Each swap moves a gap one place back
    // and restarts the scan: A, 0, C, D becomes A, C, 0, D and then A, C, D, 0. Order among the
    // occupied slots is kept.
    for (u32 i = 0; i < 3;) {
        poll(ctx);
        if (MixerSlot::set.get(ctx, anim_slot(slots, i)) == 0 && MixerSlot::set.get(ctx, anim_slot(slots, i + 1)) != 0) {
            anim_swap_slots(ctx, anim_slot(slots, i), anim_slot(slots, i + 1));
            i = 0;
        } else {
            ++i;
        }
    }
}

GUEST_FUNCTION_EU(0x00155040, 0x80, func_00155040) {
    u32 mixer = arg<0>(ctx);
    // List and slots are emptied together because they name the same sets. The sets themselves are
    // not released.
    call(ctx, func_002AAE80, self, AnimationMixer::active_list.get(ctx, mixer));
    anim_clear_slots(ctx, mixer);
}

GUEST_FUNCTION_EU(0x00155280, 0xE0, func_00155280) {
    u32 mixer = arg<0>(ctx), records = arg<2>(ctx);
    AnimationMixer::target_count.set(ctx, mixer, (u16)arg<1>(ctx));
    AnimationMixer::targets.set(ctx, mixer, records);
    // The records are 288 bytes apart, and the bound is the count as stored, cut to 16 bits.
    // Entries are added to whatever the target list holds, so func_00155360 has to empty it before
    // another binding.
    for (u32 i = 0; i < AnimationMixer::target_count.get(ctx, mixer); ++i) {
        poll(ctx);
        anim_append(ctx, AnimationMixer::target_list.get(ctx, mixer), records + 288 * i, self);
    }
    anim_clear_slots(ctx, mixer);
    AnimationMixer::mix_state.set(ctx, mixer, 0);
}

GUEST_FUNCTION_EU(0x00155360, 0x40, func_00155360) {
    u32 mixer = arg<0>(ctx);
    call(ctx, func_002AAE80, self, AnimationMixer::target_list.get(ctx, mixer));
    call(ctx, func_002AAE80, self, AnimationMixer::active_list.get(ctx, mixer));
    AnimationMixer::targets.set(ctx, mixer, 0);
}

// ---- Vector4 table lookup --------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00155A50, 0x70, func_00155A50) {
    u32 out = arg<0>(ctx), table = arg<1>(ctx), n = arg<2>(ctx);
    // Written first so that a table without a header still yields a defined result, (0, 0, 0, 1).
    ta_set_vec(ctx, out, 0.0f, 0.0f, 0.0f, 1.0f);
    u32 header = ld<u32>(ctx, table + 4);
    if (header == 0) return;
    // n counts from 1, relative to the header's base index: with a base of 10, n = 1 reads entry
    // 10, at byte 160. Nothing checks the range here, so the caller must pass an n that the table
    // covers.
    u32 index = ld<u32>(ctx, header + 8) + n - 1;
    ta_copy_qword(ctx, out, ld<u32>(ctx, table) + 16 * index);
}

}  // namespace guest
