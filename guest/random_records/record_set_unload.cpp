// The unload of a record-built scene: everything its package load built is taken down, so the set
// can load another package or be deleted; the release of its ActorCueTable, and the destructors
// of the table and of the set's bound type-10000 object.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
// The three request words the element sets are stepped towards (guest data); the unload's is
// handed on by both releases' bodies, and its Japanese address is not known.
constexpr u32 unload_request_table = 0x004FF8E0, unload_request_dtor = 0x004FF8D4, unload_request_bound = 0x004FF8E4;
// A plain u32 holding the European address alone; only the European destructor func_0019A290
// stores it.
constexpr u32 unload_vt_bound = 0x004CD1F8;

// Releases every element of an array through its slot +12, last first (the count is decremented
// before each call) or first first (the count re-read after each), then deletes the array with the destructor at `dtor`.
void unload_array(GuestContext* ctx, u32 set, u32 array_field, u32 count_offset, u32 size, bool last_first, u32 dtor,
                  u32 self) {
    u32 array = ld<u32>(ctx, set + array_field);
    // A null array returns before the count is read, so a second unload passes through here
    // harmlessly and the count keeps its value.
    if (array == 0) return;
    if (last_first) {
        while (ld<u16>(ctx, set + count_offset) != 0) {
            poll(ctx);
            u16 i = (u16)(ld<u16>(ctx, set + count_offset) - 1);
            // The lowered count is stored before the call, so a release that looks at the set no
            // longer counts the element being taken down. With a count of 3 the elements go 2, 1,
            // 0 and the loop ends at 0.
            st<u16>(ctx, set + count_offset, i);
            vcall(ctx, array + size * i, RecordElement::vtable.offset, 12, self);
        }
    } else {
        // Here the count stays whole while the elements are released and is zeroed only after the
        // array is deleted; rereading it lets a release that changes it end the loop early.
        for (u32 i = 0; i < ld<u16>(ctx, set + count_offset); ++i) {
            poll(ctx);
            vcall(ctx, array + size * i, RecordElement::vtable.offset, 12, self);
        }
    }
    call(ctx, func_001022C0, self, array, dtor);
    st<u32>(ctx, set + array_field, 0);
    st<u16>(ctx, set + count_offset, 0);
}

// Unlike unload_array, this makes no slot +12 call, passes even a null pointer on to
// func_001022C0, and leaves the matching count for the caller to zero.
void unload_delete_array(GuestContext* ctx, u32 at, u32 dtor, u32 self) {
    call(ctx, func_001022C0, self, ld<u32>(ctx, at), dtor);
    st<u32>(ctx, at, 0);
}

// Each release's element sizes and destructors: the Japanese main elements are 32 bytes.
struct UnloadRelease {
    // Only animated_size is a size; the rest are guest destructor addresses. All are u32 and
    // filled by position, so a swapped pair in a table below would still compile.
    u32 animated_size, animated, cues, models, overlays, placed, sets, keys, lights;
};
constexpr UnloadRelease unload_eu{RecordElement::size_animated, 0x00199D20, 0x00199C00, 0x00199B10, 0x00199630,
                                  0x001999C0, 0x0015ADE0, 0x0015AAC0, 0x00199DE0};
// The destructors at 0x0019.... lie 0x11C0 above their European counterparts (0x00199D20 becomes
// 0x0019AEE0), the two at 0x0015.... only 0xBF0 above, so no single shift gives them all.
constexpr UnloadRelease unload_jp{32, 0x0019AEE0, 0x0019ADC0, 0x0019ACD0, 0x0019A7F0, 0x0019AB80, 0x0015B9D0, 0x0015B6B0, 0x0019AFA0};

void unload_set(GuestContext* ctx, const UnloadRelease& r, u32 self) {
    u32 set = arg<0>(ctx);
    u32 table = RecordSet::table.get(ctx, set);
    // The table is emptied only if it was filled, and the set keeps its pointer and ownership
    // flag: deleting the table is left to func_0019A9B0.
    if (RecordSet::table_filled.get(ctx, set) != 0 && table != 0) {
        call(ctx, func_0019CEF0, self, table);
        for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
            u32 actor = cue_table_actor(ctx, table, i);
            // Only actors the table owns are passed on; a borrowed one belongs to someone else and
            // is left alone.
            if (actor != 0 && cue_table_owned(ctx, table, i) != 0) call(ctx, func_0015AE40, self, actor, 1u, 0u, 0u, 0u, 1u, 0u);
        }
        RecordSet::table_filled.set(ctx, set, 0);
    }
    unload_array(ctx, set, RecordSet::animated.offset, RecordSet::count_animated.offset, r.animated_size, true, r.animated, self);
    unload_array(ctx, set, RecordSet::cues.offset, RecordSet::count_cues.offset, RecordElement::size_linked, false, r.cues, self);
    unload_array(ctx, set, RecordSet::models.offset, RecordSet::count_model.offset, RecordElement::size_model, true, r.models, self);
    unload_array(ctx, set, RecordSet::overlays.offset, RecordSet::count_overlay.offset, RecordElement::size_overlay, false, r.overlays, self);
    unload_array(ctx, set, RecordSet::placed.offset, RecordSet::count_placed.offset, RecordElement::size_placed, false, r.placed, self);
    u32 bound = RecordSet::bound.get(ctx, set);
    if (bound != 0) {
        // The request word has no known Japanese address, so a Japanese unload with a bound object
        // stops in the fatal dump here, while one without a bound object runs through.
        call(ctx, func_001E1220, self, bound, eu_data(ctx, unload_request_bound, "the unload's request word"));
        call(ctx, func_001E12F0, self, bound);
        // Of the bound object only the member at +152 is deleted here; the set's pointer to the
        // object is not changed.
        delete_member(ctx, bound + 152, 44, self);
        RecordSet::count_10002.set(ctx, set, 0);
        RecordSet::bound_flag.set(ctx, set, 0);
    }
    unload_delete_array(ctx, set + RecordSet::sets.offset, r.sets, self);
    RecordSet::count_sets.set(ctx, set, 0);
    unload_delete_array(ctx, set + RecordSet::keys.offset, r.keys, self);
    RecordSet::count_keys.set(ctx, set, 0);
    // The read buffer may be borrowed, so it is freed only under owns_read, yet its pointer is
    // cleared either way. The decoded buffer has no such flag and is always handed to the free.
    // The flag itself is cleared only after this test.
    if (RecordSet::owns_read.get(ctx, set) != 0) call(ctx, func_00100430, self, RecordSet::read_buffer.get(ctx, set));
    RecordSet::read_buffer.set(ctx, set, 0);
    call(ctx, func_00100430, self, RecordSet::decoded.get(ctx, set));
    RecordSet::decoded.set(ctx, set, 0);
    RecordSet::owns_read.set(ctx, set, 0);
    call(ctx, func_00156AD0, self, set);
    RecordSet::keyframes.set(ctx, set, 0);
    u32 holder = RecordSet::holder.get(ctx, set);
    if (holder != 0) call(ctx, func_0015C310, self, holder, 0u);
    // delete_member takes the address of the field holding the pointer, then the offset of the
    // vtable pointer inside the object: 16 for the overlay, the class's own offset for the element
    // sets.
    delete_member(ctx, set + RecordSet::overlay.offset, 16, self);
    delete_member(ctx, set + RecordSet::overlay_set.offset, PackageElementSet::vtable.offset, self);
    delete_member(ctx, set + RecordSet::set2.offset, PackageElementSet::vtable.offset, self);
    unload_delete_array(ctx, set + RecordSet::lights300.offset, r.lights, self);
    unload_delete_array(ctx, set + RecordSet::lights301.offset, r.lights, self);
    RecordSet::timing.set(ctx, set, 0);
    RecordSet::count301.set(ctx, set, 0);
    RecordSet::count300.set(ctx, set, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x0019A3B0, 0x410, func_0019A3B0) { unload_set(ctx, unload_eu, self); }
GUEST_FUNCTION_JP(0x0019B570, 0x410, func_0019A3B0) { unload_set(ctx, unload_jp, self); }

GUEST_FUNCTION_EU(0x0019A9B0, 0xD0, func_0019A9B0) {
    u32 set = arg<0>(ctx);
    u32 table = RecordSet::table.get(ctx, set);
    if (table != 0) {
        // The count is signed, so zero or a negative value walks no cues. The actors are stepped
        // before the table is deleted because they are found through it.
        for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
            poll(ctx);
            u32 cue = ActorCueTable::cues.get(ctx, table) + ActorCue::size * (u32)c;
            if (ActorCue::animation.get(ctx, cue) == 0) continue;
            u32 actor = cue_actor(ctx, table, cue);
            if (actor != 0) call(ctx, func_001E5710, self, actor, unload_request_table);  // an empty slot is skipped
        }
    }
    // A borrowed table is only forgotten. Clearing table_filled as well makes a later unload_set
    // skip its table part.
    if (RecordSet::owns_table.get(ctx, set) != 0) delete_member(ctx, set + RecordSet::table.offset, ActorCueTable::vtable.offset, self);
    RecordSet::table.set(ctx, set, 0);
    RecordSet::owns_table.set(ctx, set, 0);
    RecordSet::table_filled.set(ctx, set, 0);
}

GUEST_FUNCTION_EU(0x0019AA80, 0xE0, func_0019AA80) {
    u32 table = arg<0>(ctx), flags = arg<1>(ctx);
    if (table == 0) {
        ret(ctx, 0);
        return;
    }
    // The class's own vtable goes back in first, so virtual calls made during the teardown resolve
    // to this class.
    ActorCueTable::vtable.set(ctx, table, ActorCueTable::vt_table);
    for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
        u32 actor = cue_table_actor(ctx, table, i);
        if (actor == 0) continue;
        call(ctx, func_001E5710, self, actor, unload_request_dtor);
        if (cue_table_owned(ctx, table, i) != 0) {
            // The ownership flag is dropped before the actor is deleted, so the table never claims
            // an actor that is already going away. Borrowed actors get the request above but are
            // not deleted.
            cue_table_set_owned(ctx, table, i, 0);
            vcall(ctx, actor, ModeManager::vtable.offset, 8, self, 1u);
        }
        cue_table_set_actor(ctx, table, i, 0);
    }
    call(ctx, func_0019CEF0, self, table);
    if (frees(flags)) call(ctx, func_001004B0, self, table);
    // The address is returned even when the flags had the table freed, so the caller must not read
    // through it then.
    ret(ctx, table);
}

GUEST_FUNCTION_EU(0x0019A290, 0x90, func_0019A290) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, o + 224, unload_vt_bound);
    call(ctx, func_001E3270, self, o);
    ResourcePackage::vtable.set(ctx, o + 172, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, o + 172);
    // The package part lies inside the object at +172, so it is destroyed with flags 0 and never
    // freed by itself; only the whole object is freed, under the caller's flags.
    call(ctx, func_001575C0, self, o + 172, 0u);
    if (frees(flags)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

}  // namespace guest
