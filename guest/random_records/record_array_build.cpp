// The first pass of a package load: the package is attached, the set's first registry list and
// its ActorCueTable are made when missing, the entries are counted by record type and one element
// array is built per non-zero count.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {

// One element array of the set. The count and array fields are byte offsets from the set's start,
// size is the stride in bytes, and the last two are guest addresses passed on to the array
// builder. The row {138, 156, 28, ...} means a u16 count at set + 138, the array's address at set
// + 156 and 28 bytes per element.
struct BuildRow {
    u32 count, array, size, constructor, destructor;
    bool visual;  // slot +20 of each element creates its visual
    bool kept;    // the count is not reset (the load keeps its own running index)
};
// Each release's rows and the three tables of its first registry list: the Japanese main
// elements are 32 bytes, with their companion word.
struct BuildRelease {
    BuildRow rows[9];
    u32 vt_list_a, vt_list_b, vt_list;
};
// The constructors from the third row on are the element classes: animated at +156, linked at
// +160, model at +164, placed at +172, overlay at +168 and the key-track cursor at +180.
constexpr BuildRelease build_eu{{
                                    {134, 104, 28, 0x001CA7F0, 0x00199DE0, false, false},
                                    {136, 108, 28, 0x001CA7F0, 0x00199DE0, false, false},
                                    {138, 156, 28, 0x00199DA0, 0x00199D20, true, false},
                                    {148, 160, 32, 0x00199C90, 0x00199C00, false, false},
                                    {140, 164, 36, 0x00199BB0, 0x00199B10, true, false},
                                    {144, 172, 36, 0x00199A60, 0x001999C0, true, false},
                                    {142, 168, 40, 0x001997E0, 0x00199630, true, false},
                                    {152, 180, 24, 0x001994D0, 0x0015AAC0, false, true},
                                    {146, 176, 24, 0x001F2640, 0x0015ADE0, false, false},
                                },
                                ClockNode::vt_link.eu,
                                ClockNode::vt_node.eu,
                                PoolOwner::vt_class.eu};
// The offsets match the European rows. Only the third row's size differs, and it has to agree with
// the constructor that clears the companion at +24, since the stride also drives the slot +20
// walk.
constexpr BuildRelease build_jp{{
                                    {134, 104, 28, 0x001CC120, 0x0019AFA0, false, false},
                                    {136, 108, 28, 0x001CC120, 0x0019AFA0, false, false},
                                    {138, 156, 32, 0x0019AF60, 0x0019AEE0, true, false},
                                    {148, 160, 32, 0x0019AE50, 0x0019ADC0, false, false},
                                    {140, 164, 36, 0x0019AD70, 0x0019ACD0, true, false},
                                    {144, 172, 36, 0x0019AC20, 0x0019AB80, true, false},
                                    {142, 168, 40, 0x0019A9A0, 0x0019A7F0, true, false},
                                    {152, 180, 24, 0x0019A690, 0x0015B6B0, false, true},
                                    {146, 176, 24, 0x001F4480, 0x0015B9D0, false, false},
                                },
                                ClockNode::vt_link.jp,
                                ClockNode::vt_node.jp,
                                PoolOwner::vt_class.jp};

// The result is cut to 16 bits, the width of the set's count fields.
u16 build_count(GuestContext* ctx, u32 set, u32 type, u32 self) {
    return (u16)call(ctx, func_00156990, self, set, type);
}

// The first registry list, built in place.
void build_list(GuestContext* ctx, u32 set, const BuildRelease& r, u32 self) {
    u32 list = call(ctx, func_00100670, self, PoolOwner::size);
    if (list == 0) return;  // a failed list stays 0: the set goes on without one
    // The table word is written level by level, ending with the list's own table, which must be in
    // place before slot +24 is called through it.
    st<u32>(ctx, list + 12, r.vt_list_a);
    for (u32 off = 0; off <= 8; off += 4) st<u32>(ctx, list + off, 0);  // no poll: three words
    st<u32>(ctx, list + 12, r.vt_list_b);
    draw_state_clear(ctx, list);
    PoolOwner::vtable.set(ctx, list, r.vt_list);
    PoolOwner::count.set(ctx, list, 0);
    RecordSet::list0.set(ctx, set, list);
    vcall(ctx, list, PoolOwner::vtable.offset, 24, self);
    call(ctx, func_00170010, self, list, 100u, 8u, 0u, 1u);
    call(ctx, func_0016FE30, self, list, 0u, 0u);
    call(ctx, func_0016F6B0, self, list, 18u, 128u);
    // Marks the list as made here: func_0019A1F0 deletes list 0 only under this flag and otherwise
    // just clears the pointer.
    RecordSet::owns_list.set(ctx, set, 1);
}

// Making and filling are separate steps: a table that is already present is not replaced, and it
// is filled only while its count is 0.
void build_table(GuestContext* ctx, u32 set, u32 data, u32 self) {
    if (RecordSet::table.get(ctx, set) == 0) {
        u32 t = call(ctx, func_00100670, self, ActorCueTable::size);
        if (t != 0) {
            call(ctx, func_0019D1F0, self, t);
            // Twelve is also the bound that cue_actor checks before it reads a slot.
            for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
                cue_table_set_actor(ctx, t, i, 0);
                cue_table_set_owned(ctx, t, i, 0);
            }
            // A zero count sends a new table into the fill step below.
            ActorCueTable::count.set(ctx, t, 0);
            RecordSet::table.set(ctx, set, t);
            RecordSet::owns_table.set(ctx, set, 1);
            u32 context = RecordSet::context.get(ctx, set);
            u32 holder = SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self));
            if (ld<u32>(ctx, holder + 48) == 0) call(ctx, func_0022ABE0, self, holder, context);
        }
    }
    // Read again because the heap may have refused the table, in which case the fill is skipped.
    u32 t = RecordSet::table.get(ctx, set);
    if (t != 0 && ActorCueTable::count.get(ctx, t) == 0) {
        call(ctx, func_0019CCC0, self, t, data, RecordSet::context.get(ctx, set));
        RecordSet::table_filled.set(ctx, set, 1);
    }
}

// The attach comes first because the counting calls take only the set and a type, and find the
// entries through it.
void build_arrays(GuestContext* ctx, const BuildRelease& r, u32 self) {
    u32 set = arg<0>(ctx), data = arg<1>(ctx);
    call(ctx, func_001569F0, self, set, data);
    // Three bits leave work out: 0x10 the registry list, 0x1 the cue table, 0x4 the counts other
    // than 300, 301 and 502.
    u16 flags = RecordSet::build_flags.get(ctx, set);
    if (RecordSet::list0.get(ctx, set) == 0 && !(flags & 0x10)) build_list(ctx, set, r, self);
    if (!(flags & 0x1)) build_table(ctx, set, data, self);
    RecordSet::count300.set(ctx, set, build_count(ctx, set, 300, self));
    RecordSet::count301.set(ctx, set, build_count(ctx, set, 301, self));
    RecordSet::count_overlay.set(ctx, set, build_count(ctx, set, 502, self));
    // Skipped counts keep their earlier values, so a row whose count was left at 0 builds nothing.
    if (!(flags & 0x4)) {
        // Two record types share one array: three entries of type 400 and two of type 403 give
        // five elements.
        RecordSet::count_animated.set(ctx, set, (u16)(build_count(ctx, set, 400, self) + build_count(ctx, set, 403, self)));
        RecordSet::count_model.set(ctx, set, (u16)(build_count(ctx, set, 200, self) + build_count(ctx, set, 203, self)));
        RecordSet::count_placed.set(ctx, set, (u16)(build_count(ctx, set, 600, self) + build_count(ctx, set, 603, self)));
        RecordSet::count_sets.set(ctx, set, build_count(ctx, set, 230, self));
        RecordSet::count_cues.set(ctx, set, build_count(ctx, set, 2000, self));
        RecordSet::count_10002.set(ctx, set, (u16)(build_count(ctx, set, 10002, self) + build_count(ctx, set, 10003, self)));
        RecordSet::count_keys.set(ctx, set, build_count(ctx, set, 101, self));
    }
    for (const BuildRow& row : r.rows) {  // no poll: nine rows
        u32 count = ld<u16>(ctx, set + row.count);
        if (count == 0) continue;
        // Sixteen bytes are added to the elements' own space: ten 28-byte elements ask for 296.
        u32 block = call(ctx, func_00100530, self, count * row.size + 16);
        u32 array = 0;
        if (block != 0) array = call(ctx, func_00102580, self, block, row.constructor, row.destructor, row.size, count);
        // Stored even when the heap refused the block, so the set holds 0 rather than an old
        // address.
        st<u32>(ctx, set + row.array, array);
        // The constructors must have run by now, as slot +20 is reached through the table they
        // write into each element.
        if (row.visual && array != 0) {
            for (u32 i = 0; i < ld<u16>(ctx, set + row.count); ++i) {
                poll(ctx);
                vcall(ctx, array + row.size * i, RecordElement::vtable.offset, 20, self);
            }
        }
        // Must follow the visual loop, which reads this count as its limit. Afterwards the field
        // no longer tells how many elements the array holds.
        if (!row.kept) st<u16>(ctx, set + row.count, 0);
    }
    RecordSet::start_offset.set(ctx, set, 0.0f);
    RecordSet::clock.set(ctx, set, 0.0f);
}
}  // namespace

GUEST_FUNCTION_EU(0x00198D10, 0x7C0, func_00198D10) { build_arrays(ctx, build_eu, self); }
GUEST_FUNCTION_JP(0x00199EE0, 0x7B0, func_00198D10) { build_arrays(ctx, build_jp, self); }

}  // namespace guest
