// Group operations on a sprite owner's records: one property handed to every record, or to a run
// of records, through the record's table; the hide flags and the group's position.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // a RootObject part's draw state
GUEST_DECLARE2(func_0014E8D0, 0x0014E8D0, 0x0014EAE0);  // element blending, mode 2
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // additive

namespace {

// Calls a slot of the record's own method table, found through SpriteRecord::vtable; the two float
// forms below differ only in the arguments they add.
u32 record_group_vcall(GuestContext* ctx, u32 record, u32 slot, u32 self) {
    return vcall(ctx, record, SpriteRecord::vtable.offset, slot, self);
}
void record_group_float(GuestContext* ctx, u32 record, u32 slot, u32 self, f32 v) {
    vcall(ctx, record, SpriteRecord::vtable.offset, slot, self, v);
}
void record_group_floats(GuestContext* ctx, u32 record, u32 slot, u32 self, f32 a, f32 b) {
    vcall(ctx, record, SpriteRecord::vtable.offset, slot, self, a, b);
}
// Calls a slot of the record's RootObject part instead: the object comes from the record's root
// pointer and its table from the word at +16, so slot must be one of the root_slot numbers, not a
// record slot.
u32 record_group_root(GuestContext* ctx, u32 record, u32 slot, u32 self, u32 a) {
    return vcall(ctx, SpriteRecord::root.get(ctx, record), 16, slot, self, a);
}

// A record is drawn hidden when the group flag or its own is set.
void record_group_apply_hide(GuestContext* ctx, u32 owner, u32 i, u32 self) {
    u32 vis = SpriteOwner::visibility.get(ctx, owner);
    // The group flag wins, and the record's own byte is read only when the group flag is 0. Own
    // flags therefore survive a group hide: with group 1 and own 0 the record gets 1, and once the
    // group is back at 0 it gets 0 again. The result is reduced to 0 or 1 whatever the stored
    // bytes hold.
    u32 h = SpriteVisibility::group.get(ctx, vis) != 0 ? 1 : ld<u8>(ctx, SpriteVisibility::flags.get(ctx, vis) + i) != 0 ? 1 : 0;
    record_group_root(ctx, SpriteOwner::record(ctx, owner, i), SpriteRecord::root_slot_hide, self, h);
}

// Moves the pair (b, d) to v: d keeps its distance from b.
void record_group_move(GuestContext* ctx, u32 owner, u32 b, u32 d, f32 v) {
    // d has to be worked out before b is overwritten. With b = 10, d = 14 and v = 20, d becomes 14
    // - 10 + 20 = 24 and then b becomes 20; in the other order the distance would be taken from
    // the new b and d would stay at 14.
    st_f(ctx, owner + d, fadd(fsub(ld_f(ctx, owner + d), ld_f(ctx, owner + b)), v));
    st_f(ctx, owner + b, v);
}

}  // namespace

// Sets the whole group's opacity: the owner keeps the value, then each record receives it through
// slot_opacity. Count and opacity are read from the owner again on each pass, so a change made by
// a record's method shows in the passes that follow.
GUEST_FUNCTION2(0x0030E810, 0x70, 0x00313700, 0x70, func_0030E810) {
    u32 owner = arg<0>(ctx);
    SpriteOwner::opacity.set(ctx, owner, arg_f<0>(ctx));
    for (s32 i = 0; i < SpriteOwner::count.get(ctx, owner); ++i) {
        poll(ctx);
        record_group_float(ctx, SpriteOwner::record(ctx, owner, (u32)i), SpriteRecord::slot_opacity, self,
                           SpriteOwner::opacity.get(ctx, owner));
    }
}

// Opacity for a run of records; the owner's stored opacity is left as it was. The run is first to
// first + count - 1, so first 2 and count 3 reach records 2, 3 and 4. It is not compared with the
// owner's count, so the caller must keep it within the records. A count of 0 or less does nothing.
GUEST_FUNCTION_EU(0x0030DF30, 0x90, func_0030DF30) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx), count = arg<2, s32>(ctx);
    f32 v = arg_f<0>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        record_group_float(ctx, SpriteOwner::record(ctx, owner, (u32)(first + i)), SpriteRecord::slot_opacity, self, v);
    }
}

// Colour for a run of records. Each component has its own slot, so a record gets three calls, red,
// green and blue, before the next record is touched.
GUEST_FUNCTION_EU(0x0030DE20, 0xE0, func_0030DE20) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx), count = arg<2, s32>(ctx);
    f32 r = arg_f<0>(ctx), g = arg_f<1>(ctx), b = arg_f<2>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 record = SpriteOwner::record(ctx, owner, (u32)(first + i));
        record_group_float(ctx, record, SpriteRecord::slot_red, self, r);
        record_group_float(ctx, record, SpriteRecord::slot_green, self, g);
        record_group_float(ctx, record, SpriteRecord::slot_blue, self, b);
    }
}

// Scale for a run of records; both values go to the record in one call.
GUEST_FUNCTION_EU(0x0030DFD0, 0xA0, func_0030DFD0) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx), count = arg<2, s32>(ctx);
    f32 a = arg_f<0>(ctx), b = arg_f<1>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        record_group_floats(ctx, SpriteOwner::record(ctx, owner, (u32)(first + i)), SpriteRecord::slot_scale, self, a, b);
    }
}

GUEST_FUNCTION_EU(0x0030E070, 0xA0, func_0030E070) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx), count = arg<2, s32>(ctx);
    f32 a = arg_f<0>(ctx), b = arg_f<1>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        record_group_floats(ctx, SpriteOwner::record(ctx, owner, (u32)(first + i)), SpriteRecord::slot_pair196, self, a, b);
    }
}

GUEST_FUNCTION_EU(0x0030E110, 0x190, func_0030E110) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx), count = arg<2, s32>(ctx);
    f32 angle = arg_f<0>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        // The angle is stored straight into the record's field, where the other run setters go
        // through the record's table, so no record method runs on this change.
        SpriteRecord::angle.set(ctx, SpriteOwner::record(ctx, owner, (u32)(first + i)), angle);
    }
}

GUEST_FUNCTION_EU(0x0030E320, 0x100, func_0030E320) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx), count = arg<2, s32>(ctx), mode = arg<3, s32>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 record = SpriteOwner::record(ctx, owner, (u32)(first + i));
        // Mode 0 selects normal alpha, 1 additive and 2 the third blending; with another mode the
        // run is walked but no record is changed.
        if (mode == 0) {
            call(ctx, func_0014E900, self, record);
        } else if (mode == 1) {
            call(ctx, func_0014E930, self, record);
        } else if (mode == 2) {
            call(ctx, func_0014E8D0, self, record);
        }
    }
}

GUEST_FUNCTION_EU(0x0030E2A0, 0x80, func_0030E2A0) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx), count = arg<2, s32>(ctx);
    u32 flag = arg<3>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        // Goes through the owner's own hide slot, not straight to the records, so the owner's
        // table decides what hiding means. The flag comes before the index, the same argument
        // order as func_0030E710.
        vcall(ctx, owner, SpriteOwner::vtable.offset, SpriteOwner::slot_hide, self, flag, (u32)(first + i));
    }
}

// Hide: the group flag with index -1 (then every record again), else one record's own flag.
GUEST_FUNCTION_EU(0x0030E710, 0x100, func_0030E710) {
    u32 owner = arg<0>(ctx);
    u8 flag = (u8)arg<1>(ctx);
    s32 index = arg<2, s32>(ctx);
    u32 vis = SpriteOwner::visibility.get(ctx, owner);
    if (index < 0) {
        // The group flag must be stored before the loop, because record_group_apply_hide reads it
        // back for each record.
        SpriteVisibility::group.set(ctx, vis, flag);
        for (s32 i = 0; i < SpriteOwner::count.get(ctx, owner); ++i) {
            poll(ctx);
            record_group_apply_hide(ctx, owner, (u32)i, self);
        }
        return;
    }
    // The record's own flag is stored even while the group flag is set. Clearing it then leaves
    // the record hidden until the group flag is cleared too.
    st<u8>(ctx, SpriteVisibility::flags.get(ctx, vis) + (u32)index, flag);
    record_group_apply_hide(ctx, owner, (u32)index, self);
}

// Set position: both position pairs move with their followers, in two passes around the owner's
// own hooks, then every record takes the position and a depth 0.01 nearer per index.
GUEST_FUNCTION2(0x0030E910, 0x1E0, 0x00313800, 0x1E0, func_0030E910) {
    u32 owner = arg<0>(ctx);
    u32 p = arg<1>(ctx);
    // The first pass pairs the new x with the y the owner already has, so the slot_placed hook
    // runs with only x moved; the new y follows in the second pass.
    f32 x = ld_f(ctx, p), y = SpriteOwner::y.get(ctx, owner);
    record_group_move(ctx, owner, 4, 12, x);
    record_group_move(ctx, owner, 8, 16, y);
    record_group_move(ctx, owner, 24, 32, x);
    record_group_move(ctx, owner, 28, 36, y);
    vcall(ctx, owner, SpriteOwner::vtable.offset, SpriteOwner::slot_placed, self, p);
    // Read back from the owner, not from p, so an x changed by the slot_placed hook is kept.
    x = SpriteOwner::x.get(ctx, owner);
    y = ld_f(ctx, p + 4);
    record_group_move(ctx, owner, 4, 12, x);
    record_group_move(ctx, owner, 8, 16, y);
    record_group_move(ctx, owner, 24, 32, SpriteOwner::x.get(ctx, owner));
    record_group_move(ctx, owner, 28, 36, y);
    vcall(ctx, owner, SpriteOwner::vtable.offset, SpriteOwner::slot_moved, self);
    // The depth is copied as a raw word, without float arithmetic, and has to be in place before
    // slot_depth_set and the loop below use it.
    st<u32>(ctx, owner + SpriteOwner::depth.offset, ld<u32>(ctx, p + 8));
    vcall(ctx, owner, SpriteOwner::vtable.offset, SpriteOwner::slot_depth_set, self);
    for (s32 i = 0; i < SpriteOwner::count.get(ctx, owner); ++i) {
        poll(ctx);
        u32 record = SpriteOwner::record(ctx, owner, (u32)i);
        record_group_float(ctx, record, SpriteRecord::slot_x, self, SpriteOwner::x.get(ctx, owner));
        record_group_float(ctx, record, SpriteRecord::slot_y, self, SpriteOwner::y.get(ctx, owner));
        // Each record gets its own depth by index: with an owner depth of 1.0, record 0 gets 1.0
        // and record 3 gets 1.0 - 0.03 = 0.97.
        f32 depth = fsub(SpriteOwner::depth.get(ctx, owner), fmul(0.01f, cvt_s_w(i)));
        record_group_float(ctx, record, SpriteRecord::slot_depth, self, depth);
    }
    vcall(ctx, owner, SpriteOwner::vtable.offset, SpriteOwner::slot_after_move, self);
}

// The release takes the records and leaves their count, and an owner's step still commits after
// it (the HUD flare's last step follows its release): with no record array there is nothing to
// commit, where the records would be read from address 0.
GUEST_FUNCTION_EU(0x0030E6A0, 0x70, func_0030E6A0) {
    u32 owner = arg<0>(ctx);
    if (SpriteOwner::records.get(ctx, owner) == 0 && SpriteOwner::count.get(ctx, owner) > 0) {
        // One flag serves all owners, so the line is logged once per run of the program, while the
        // return below happens each time.
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("guest", "sprite owner %08X commits %d records after its release took them: nothing committed",
                     owner, SpriteOwner::count.get(ctx, owner));
        }
        return;
    }
    for (s32 i = 0; i < SpriteOwner::count.get(ctx, owner); ++i) {
        poll(ctx);
        record_group_vcall(ctx, SpriteOwner::record(ctx, owner, (u32)i), SpriteRecord::slot_relayout, self);
    }
}

GUEST_FUNCTION_EU(0x0030EB20, 0x70, func_0030EB20) {
    u32 owner = arg<0>(ctx);
    // Unlike func_0030E6A0, this walk has no test for an absent record array, so the array must be
    // there whenever the count is above 0.
    for (s32 i = 0; i < SpriteOwner::count.get(ctx, owner); ++i) {
        poll(ctx);
        record_group_vcall(ctx, SpriteOwner::record(ctx, owner, (u32)i), SpriteRecord::slot_refresh, self);
    }
}

// 1 when every record's RootObject part answers ready.
GUEST_FUNCTION_EU(0x0030E880, 0x90, func_0030E880) {
    u32 owner = arg<0>(ctx);
    for (s32 i = 0; i < SpriteOwner::count.get(ctx, owner); ++i) {
        poll(ctx);
        u32 record = SpriteOwner::record(ctx, owner, (u32)i);
        // The first record that answers 0 ends the walk, and the ones after it are not asked. An
        // owner with no records answers 1.
        if (vcall(ctx, SpriteRecord::root.get(ctx, record), 16, SpriteRecord::root_slot_ready, self) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0030EB90, 0xC0, func_0030EB90) {
    u32 owner = arg<0>(ctx);
    u32 value = arg<1>(ctx);
    SpriteOwner::word156.set(ctx, owner, value);
    for (s32 i = 0; i < SpriteOwner::count.get(ctx, owner); ++i) {
        poll(ctx);
        u32 record = SpriteOwner::record(ctx, owner, (u32)i);
        // A record whose RootObject part is in draw state 1 is passed over and does not get the
        // value; the owner's word156 holds it in either case.
        if (call(ctx, func_001419B0, self, SpriteRecord::root.get(ctx, record)) != 1) {
            vcall(ctx, record, SpriteRecord::vtable.offset, SpriteRecord::slot_word, self, value);
        }
    }
    // Hands the current group flag back to the owner's hide slot with index -1. In func_0030E710
    // that takes the group branch, which stores the same flag again and reapplies the hide state
    // to every record.
    u32 group = SpriteVisibility::group.get(ctx, SpriteOwner::visibility.get(ctx, owner));
    vcall(ctx, owner, SpriteOwner::vtable.offset, SpriteOwner::slot_hide, self, group, (u32)-1);
}

}  // namespace guest
