// PlacementSet: a fixed table of PlacementEntry objects over the timing base; each evaluation
// runs every entry four times with a quarter of the set's time value and keeps the record of
// the last call.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
// A record is two 16-byte vectors and a float at 32, 36 bytes in use; 48 rounds that up to a
// multiple of 16, so a second record placed behind the first stays aligned for the qword copies.
constexpr u32 placement_record_size = 48;

void placement_neutral(GuestContext* ctx, u32 record) {
    ta_set_vec(ctx, record, 0.0f, 0.0f, 0.0f, 1.0f);
    ta_set_vec(ctx, record + 16, 0.0f, 0.0f, 0.0f, 1.0f);
    st_f(ctx, record + 32, 0.0f);
}
}  // namespace

// The base node is built first and its table then replaced. The set starts without a slot table;
// func_0015BF40 has to supply it and slot_count before entries are added or evaluated.
GUEST_FUNCTION_EU(0x0015C010, 0x60, func_0015C010) {
    u32 set = arg<0>(ctx);
    clock_node_build(ctx, set);
    ClockNode::vtable.set(ctx, set, PlacementSet::vt_set);
    PlacementSet::slots.set(ctx, set, 0);
    ret(ctx, set);
}

GUEST_FUNCTION_EU(0x0015BCD0, 0xA0, func_0015BCD0) {
    u32 set = arg<0>(ctx), flags = arg<1>(ctx);
    if (set != 0) {
        ClockNode::vtable.set(ctx, set, PlacementSet::vt_set);
        // Just the pointer table is released; the entries it points to are not touched and remain
        // with whoever made them.
        call(ctx, func_00100430, self, PlacementSet::slots.get(ctx, set));
        PlacementSet::slots.set(ctx, set, 0);
        // The tables step down from set to node to link, so the virtual call in between already
        // runs with the base node's table, after the slots are gone.
        ClockNode::vtable.set(ctx, set, ClockNode::vt_node);
        vcall(ctx, set, 12, 20, self);
        ClockNode::vtable.set(ctx, set, ClockNode::vt_link);
        ta_free_by_flags(ctx, set, flags, self);
    }
    ret(ctx, set);
}

GUEST_FUNCTION_EU(0x0015BF40, 0x70, func_0015BF40) {
    u32 set = arg<0>(ctx);
    // The count is cut to 16 bits, so 65537 would give one slot. A count of 0 goes straight to
    // func_00100530 instead of through ta_alloc.
    u16 count = (u16)arg<1>(ctx);
    PlacementSet::slot_count.set(ctx, set, count);
    u32 slots = count != 0 ? ta_alloc(ctx, func_00100530, 4u * count, self, "func_0015BF40") : call(ctx, func_00100530, self, 0u);
    PlacementSet::slots.set(ctx, set, slots);
    // Zero marks a free slot for func_0015BD70 and an entry to skip for func_0015BDC0, so the new
    // memory must be cleared before either runs.
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        st<u32>(ctx, slots + 4 * i, 0);
    }
}

GUEST_FUNCTION_EU(0x0015BF10, 0x30, func_0015BF10) {
    u32 set = arg<0>(ctx);
    call(ctx, func_00100430, self, PlacementSet::slots.get(ctx, set));
    PlacementSet::slots.set(ctx, set, 0);
}

// Add: the first free slot; with none free the entry is rejected.
GUEST_FUNCTION_EU(0x0015BD70, 0x50, func_0015BD70) {
    u32 set = arg<0>(ctx), added = arg<1>(ctx);
    u32 slots = PlacementSet::slots.get(ctx, set);
    for (u32 i = 0; i < PlacementSet::slot_count.get(ctx, set); ++i) {
        poll(ctx);
        // There is no test for duplicates: an entry added twice takes two slots and is run twice
        // in each pass.
        if (ld<u32>(ctx, slots + 4 * i) == 0) {
            st<u32>(ctx, slots + 4 * i, added);
            return;
        }
    }
    log_line("placement", "placement set %08X has no free slot of %u: entry %08X not added", set,
             (u32)PlacementSet::slot_count.get(ctx, set), added);
}

GUEST_FUNCTION_EU(0x0015BDC0, 0x150, func_0015BDC0) {
    u32 result = arg<0>(ctx), set = arg<1>(ctx);
    Frame f(ctx, 0x70);
    u32 r = f.at(0), tmp = f.at(placement_record_size);
    // This is the answer for a set without entries: both vectors (0, 0, 0, 1) and the value 0.
    placement_neutral(ctx, r);
    for (u32 pass = 0; pass < 4; ++pass) {
        poll(ctx);
        // A step of 1.0 gives each pass 0.25, so over four passes an entry still receives the full
        // time. The step is read again in each pass, so a change made by an entry counts from the
        // next pass.
        f32 q = fdiv(ClockNode::step.get(ctx, set), 4.0f);
        for (u32 i = 0; i < PlacementSet::slot_count.get(ctx, set); ++i) {
            poll(ctx);
            u32 e = ld<u32>(ctx, PlacementSet::slots.get(ctx, set) + 4 * i);
            if (e == 0) continue;
            call_ptr(ctx, ld<u32>(ctx, PlacementEntry::vtable.get(ctx, e) + 20), self, tmp, e, q);
            // The record is replaced, not summed. With entries A and B the order is A, B four
            // times over, and the result is what B returned in the fourth pass.
            ta_copy_qword(ctx, r, tmp);
            ta_copy_qword(ctx, r + 16, tmp + 16);
            st<u32>(ctx, r + 32, ld<u32>(ctx, tmp + 32));
        }
    }
    // The caller's record is written after the last entry has run, so entries work on the frame's
    // copies and not on the result.
    ta_copy_qword(ctx, result, r);
    ta_copy_qword(ctx, result + 16, r + 16);
    st<u32>(ctx, result + 32, ld<u32>(ctx, r + 32));
}

GUEST_FUNCTION_EU(0x0015BFB0, 0x60, func_0015BFB0) {
    u32 e = arg<0>(ctx);
    PlacementEntry::vtable.set(ctx, e, PlacementEntry::vt_entry);
    ta_set_vec(ctx, e + PlacementEntry::first, 0.0f, 0.0f, 0.0f, 1.0f);
    ta_set_vec(ctx, e + PlacementEntry::second, 0.0f, 0.0f, 0.0f, 1.0f);
    PlacementEntry::value.set(ctx, e, 0.0f);
    ret(ctx, e);
}

GUEST_FUNCTION_EU(0x0015D090, 0x50, func_0015D090) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e != 0) {
        // A null entry skips this and is returned as it came; otherwise the address is returned
        // even if the flags had the memory freed.
        PlacementEntry::vtable.set(ctx, e, PlacementEntry::vt_entry);
        ta_free_by_flags(ctx, e, flags, self);
    }
    ret(ctx, e);
}

GUEST_FUNCTION_EU(0x0015D0E0, 0x10, func_0015D0E0) {}
GUEST_FUNCTION_EU(0x0015D0F0, 0x10, func_0015D0F0) {}

}  // namespace guest
