// The tracking barrage mode: the barrage mode over its own object type ids, with three trackers
// that keep a triangle slot on three points of a reported object.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_e/modes_e.h"

namespace guest {

// Extends the barrage mode with trackers that tie an object to a triangle slot. The notification
// hook hands an object reported under code 530 to the first free tracker, and a nonzero object
// word marks a tracker as taken. Each frame the barrage update runs first, then every tracker
// rebuilds its triangle from the object's points, and opens the slot once its age passes 60.
// Trackers let go when the object finishes, on certain contacts, on code 528 or in the release
// method. Their words must be cleared before the first update.
GUEST_DECLARE_EU(func_003472A0);  // BarrageMode constructor
GUEST_DECLARE_EU(func_00346F30);  // BarrageMode release
GUEST_DECLARE_EU(func_00346F50);  // BarrageMode notification hook
GUEST_DECLARE2(func_00347030, 0x00347030, 0x0034C0B0);  // BarrageMode per-frame update
GUEST_DECLARE_EU(func_00346270);  // BarrageShot set-up
GUEST_DECLARE_EU(func_00346900);  // BarrageWave set-up
GUEST_DECLARE_EU(func_00345960);  // TimedObjectRecord set-up
GUEST_DECLARE_EU(func_00333AB0);  // ObjectSpawnRecord set-up
GUEST_DECLARE_EU(func_00333200);  // ObjectHitRecord set-up
GUEST_DECLARE_EU(func_00149600);  // triangle normal as row 3
GUEST_DECLARE_EU(func_00319D30);  // triangle slot from a point record
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // busy bytes of a slot's record block
GUEST_DECLARE_EU(func_00319D20);  // the slot's point record
GUEST_DECLARE_EU(func_0033B9C0);  // tracker per-frame update
GUEST_DECLARE_EU(func_0033BB80);  // tracker start
GUEST_DECLARE_EU(func_0033BD10);  // tracker point query

// Copies a SlotParams block field by field, each at its width: words +0 and +8..+76, +88..+104
// and +112, bytes +4..+7 and +82, halfwords +80, +84, +108 and +110.
void modes_e_slot_params_copy(GuestContext* ctx, u32 to, u32 from) {
    struct Run {
        u8 first, end, width;
    };
    // Each run is a half-open byte range stepped by its width, so {80, 82, 2} copies one halfword
    // at +80. Bytes +83, +86 and +87 fall in no run and keep what the target held.
    constexpr Run runs[] = {{0, 4, 4}, {4, 8, 1}, {8, 80, 4}, {80, 82, 2}, {82, 83, 1}, {84, 86, 2},
                            {88, 108, 4}, {108, 112, 2}, {112, 116, 4}};
    for (const Run& r : runs) {  // no poll: a fixed table
        for (u32 k = r.first; k < r.end; k += r.width) {  // no poll: a few fields
            if (r.width == 4) st<u32>(ctx, to + k, ld<u32>(ctx, from + k));
            else if (r.width == 2) st<u16>(ctx, to + k, ld<u16>(ctx, from + k));
            else st<u8>(ctx, to + k, ld<u8>(ctx, from + k));
        }
    }
}

void modes_e_copy64(GuestContext* ctx, u32 to, u32 from) {
    for (u32 k = 0; k < 64; k += 16) {
        poll(ctx);
        st128(ctx, to + k, ld128(ctx, from + k));
    }
}

// The result is the origin as a homogeneous point, with w = 1, and not a vector of length one.
void modes_e_unit_point(GuestContext* ctx, u32 v) {
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}

u32 modes_e_destroy(GuestContext* ctx, u32 mode, u32 flags, u32 ra) {
    if (mode == 0) return 0;
    mode_destroy_base(ctx, mode, ra);
    // Only the low halfword counts, read as signed: flags 1 makes this call, while 0, 0xFFFF and
    // 0x10000 do not.
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, mode);
    return mode;
}

namespace {
// The tracker's object released through its slot +88, and its slot ended; both words cleared.
void tracking_release(GuestContext* ctx, u32 tracker, u32 ra) {
    // The object is not tested for null here: the per-frame update, which calls this, has already
    // returned when the word is 0.
    vcall(ctx, TriangleTracker::object.get(ctx, tracker), 144, 88, ra);
    TriangleTracker::object.set(ctx, tracker, 0);
    u32 slot = TriangleTracker::slot.get(ctx, tracker);
    if (slot != 0) {
        vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, ra);
        TriangleTracker::slot.set(ctx, tracker, 0);
    }
}
u32 tracking_tracker(u32 mode, u32 k) { return mode + TrackingBarrageMode::trackers + TriangleTracker::size * k; }
}  // namespace

GUEST_FUNCTION_EU(0x0033C220, 0x180, func_0033C220) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_003472A0, self, mode, arg<1>(ctx));
    // The barrage constructor has to run first, since this store replaces the class table for the
    // finished mode.
    GameMode::vtable.set(ctx, mode, TrackingBarrageMode::vt_mode);
    for (u32 k = 0; k < TrackingBarrageMode::tracker_count; ++k) {
        poll(ctx);
        TriangleTracker::object.set(ctx, tracking_tracker(mode, k), 0);
        TriangleTracker::slot.set(ctx, tracking_tracker(mode, k), 0);
    }
    ret(ctx, mode);
}

// Held objects and slots go back through the release method, not here.
GUEST_FUNCTION_EU(0x0033B900, 0xC0, func_0033B900) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) {
        // The table steps back from this class to the barrage mode, as a C++ destructor chain
        // does, before the base part is destroyed.
        GameMode::vtable.set(ctx, mode, TrackingBarrageMode::vt_mode);
        GameMode::vtable.set(ctx, mode, TrackingBarrageMode::vt_barrage);
    }
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION_EU(0x0033C0F0, 0x130, func_0033C0F0) {
    u32 mode = arg<0>(ctx);
    // The four words are read once, so the shot and the wave are set up with the same values.
    u32 w0 = ld<u32>(ctx, 0x004B4550), w1 = ld<u32>(ctx, 0x004B4558), w2 = ld<u32>(ctx, 0x004B4560),
        w3 = ld<u32>(ctx, 0x004B4568);
    call(ctx, func_00346270, self, mode + 144, 521u, 515u, 516u, w0, w1, w2, w3);
    call(ctx, func_00346900, self, mode + 288, 521u, 515u, 516u, w0, w1, w2, w3);
    call(ctx, func_00333AB0, self, mode + 1520, 514u);
    // Sixteen records of 80 bytes fill +1536 up to 1536 + 80 * 16 = 2816, exactly where the next
    // record starts, so neither the count nor the stride can grow alone.
    for (u32 i = 0; i < 16; ++i) {
        poll(ctx);
        call(ctx, func_00333200, self, mode + 1536 + 80 * i, 519u, ld<u32>(ctx, 0x004B4540), ld<u32>(ctx, 0x004B4548),
             0.75f);
    }
    call(ctx, func_00345960, self, mode + 2816, 527u);
    for (u32 k = 0; k < TrackingBarrageMode::tracker_count; ++k) {
        poll(ctx);
        u32 t = tracking_tracker(mode, k);
        // These words are overwritten without releasing anything, so trackers that hold objects
        // must go through the release method before set-up runs again.
        TriangleTracker::object.set(ctx, t, 0);
        TriangleTracker::slot.set(ctx, t, 0);
        TriangleTracker::fired.set(ctx, t, 0);
    }
}

GUEST_FUNCTION_EU(0x0033C090, 0x60, func_0033C090) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00347030, self, mode, arg_f<0>(ctx));
    for (u32 k = 0; k < TrackingBarrageMode::tracker_count; ++k) {
        poll(ctx);
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        if (battle == 0) return;
        // Trackers advance by the battle's time step, not by the time passed to this method;
        // without a battle they stand still.
        call(ctx, func_0033B9C0, self, tracking_tracker(mode, k), ModesEBattle::time_step.get(ctx, battle));
    }
}

// Translates an id through a table of halfword pairs, key then value, and the first match wins.
// The search stops at a zero key or after 711 pairs. Only the low 16 bits are compared, but an id
// without a match comes back whole: 0x00010005 is looked up as 5 and, if not listed, returned as
// 0x00010005.
GUEST_FUNCTION_EU(0x0033BE90, 0x60, func_0033BE90) {
    u32 id = arg<1>(ctx);
    for (u32 i = 0; i < 711; ++i) {
        poll(ctx);
        u16 key = ld<u16>(ctx, 0x004BD720 + 4 * i);
        if (key == 0) break;
        if (key == (id & 0xFFFF)) {
            ret(ctx, ld<u16>(ctx, 0x004BD722 + 4 * i));
            return;
        }
    }
    ret(ctx, id);
}

GUEST_FUNCTION_EU(0x0033BFA0, 0xF0, func_0033BFA0) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), code = arg<2>(ctx);
    switch (code) {
    // These three codes reach the barrage hook lowered by 18, for example 529 as 511; codes
    // without a case of their own pass unchanged.
    case 529: call(ctx, func_00346F50, self, mode, object, 511u); break;
    case 517: call(ctx, func_00346F50, self, mode, object, 499u); break;
    case 513: call(ctx, func_00346F50, self, mode, object, 495u); break;
    case 528:
        // A tracker still holding the object would follow a released one: it lets go first.
        for (u32 k = 0; k < TrackingBarrageMode::tracker_count; ++k) {
            poll(ctx);
            u32 t = tracking_tracker(mode, k);
            if (TriangleTracker::object.get(ctx, t) != object) continue;
            TriangleTracker::object.set(ctx, t, 0);
            u32 slot = TriangleTracker::slot.get(ctx, t);
            if (slot != 0) {
                vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
                TriangleTracker::slot.set(ctx, t, 0);
            }
        }
        // The object is released once, whether or not a tracker held it, and this code is not
        // passed on to the barrage hook.
        vcall(ctx, object, 144, 88, self);
        break;
    case 530:
        for (u32 k = 0; k < TrackingBarrageMode::tracker_count; ++k) {
            poll(ctx);
            u32 t = tracking_tracker(mode, k);
            // With all trackers taken, the object gets no triangle but is still reported to the
            // barrage hook below.
            if (TriangleTracker::object.get(ctx, t) != 0) continue;
            call(ctx, func_0033BB80, self, t, object, GameMode::owner.get(ctx, mode));
            break;
        }
        call(ctx, func_00346F50, self, mode, object, 530u);
        break;
    default: call(ctx, func_00346F50, self, mode, object, code); break;
    }
}

GUEST_FUNCTION_EU(0x0033BEF0, 0x90, func_0033BEF0) {
    u32 mode = arg<0>(ctx);
    for (u32 k = 0; k < TrackingBarrageMode::tracker_count; ++k) {
        poll(ctx);
        u32 t = tracking_tracker(mode, k);
        u32 object = TriangleTracker::object.get(ctx, t);
        // Object and slot are tested separately, because a tracker started without a pool holds an
        // object and no slot. Clearing both words makes a second release harmless to the trackers.
        if (object != 0) {
            vcall(ctx, object, 144, 88, self);
            TriangleTracker::object.set(ctx, t, 0);
        }
        u32 slot = TriangleTracker::slot.get(ctx, t);
        if (slot != 0) {
            vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
            TriangleTracker::slot.set(ctx, t, 0);
        }
    }
    call(ctx, func_00346F30, self, mode);
}

// Runs the barrage release alone; the trackers keep their objects and slots.
GUEST_FUNCTION_EU(0x0033BF80, 0x20, func_0033BF80) { call(ctx, func_00346F30, self, arg<0>(ctx)); }

// ---- The triangle tracker ----------------------------------------------------------------------

// The object's three points, lowered by 10.0, as corners 0, 2, 1 with the normal as row 3.
GUEST_FUNCTION_EU(0x0033BD10, 0x180, func_0033BD10) {
    u32 record = arg<0>(ctx), tracker = arg<1>(ctx);
    Frame f(ctx, 0x30);
    u32 a = f.at(0), b = f.at(16), c = f.at(32);
    const u32 points[3] = {a, b, c};
    for (u32 v : points) modes_e_unit_point(ctx, v);  // no poll: three vectors
    // Only the address of the first vector is passed; the three lie 16 bytes apart in the frame,
    // so consecutive points land in a, b and c.
    vcall(ctx, TriangleTracker::object.get(ctx, tracker), 144, 104, self, 17u, a);
    for (u32 row = 0; row < 4; ++row) modes_e_unit_point(ctx, record + 16 * row);  // no poll: four rows
    // Swapping the last two corners reverses the winding, which turns the normal to the opposite
    // side.
    const u32 corners[3] = {a, c, b};
    for (u32 row = 0; row < 3; ++row) {
        poll(ctx);
        u32 p = corners[row], out = record + 16 * row;
        st_f(ctx, out + 0, fadd(ld_f(ctx, p + 0), 0.0f));
        st_f(ctx, out + 4, fsub(ld_f(ctx, p + 4), 10.0f));
        st_f(ctx, out + 8, fadd(ld_f(ctx, p + 8), 0.0f));
        st_f(ctx, out + 12, 1.0f);
    }
    // The normal is computed from rows 0 to 2, so the corners must be complete before this call.
    call(ctx, func_00149600, self, record);
}

GUEST_FUNCTION_EU(0x0033BB80, 0x190, func_0033BB80) {
    u32 tracker = arg<0>(ctx), object = arg<1>(ctx), manager = arg<2>(ctx);
    // The object is stored before anything else because the point query further down reads it from
    // the tracker.
    TriangleTracker::object.set(ctx, tracker, object);
    TriangleTracker::fired.set(ctx, tracker, 0);
    u32 pool = vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self);
    if (pool == 0) {
        // Without a pool the tracker still follows the object's life. Its slot word is already 0
        // here, since each place that frees a tracker clears both words.
        TriangleTracker::age.set(ctx, tracker, 0.0f);
        return;
    }
    u32 slot = call(ctx, func_00318060, self, pool);
    TriangleTracker::slot.set(ctx, tracker, slot);
    modes_e_slot_params_copy(ctx, slot + ModeSlot::info, pool + FighterCombat::template_info);
    Frame f(ctx, 0x40);
    u32 record = f.at(0);
    call(ctx, func_0033BD10, self, record, tracker);
    call(ctx, func_00319D30, self, slot, record);
    // The slot starts disabled although its triangle is valid; the per-frame update enables it
    // later, by age.
    HitVolume::disabled.set(ctx, slot, 1);
    TriangleTracker::age.set(ctx, tracker, 0.0f);
}

GUEST_FUNCTION_EU(0x0033B9C0, 0x1C0, func_0033B9C0) {
    u32 tracker = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 object = TriangleTracker::object.get(ctx, tracker);
    if (object == 0) return;
    // A zero answer means the object has finished, so the tracker releases it, ends the slot and
    // becomes free.
    if (vcall(ctx, object, 144, 96, self) == 0) {
        tracking_release(ctx, tracker, self);
        return;
    }
    u32 slot = TriangleTracker::slot.get(ctx, tracker);
    if (slot != 0) {
        u32 n = call(ctx, func_003199D0, self, slot + HitVolume::records) & 0xFFFF;
        // A recorded contact ends the tracker only while hit_b is 0; with hit_b set, the tracker
        // carries on.
        if (n != 0 && HitVolume::hit_b.get(ctx, slot) == 0) {
            tracking_release(ctx, tracker, self);
            return;
        }
    }
    f32 age = fadd(TriangleTracker::age.get(ctx, tracker), step);
    TriangleTracker::age.set(ctx, tracker, age);
    // A tracker without a slot only ages; it never reaches the +120 call below.
    if (slot == 0) return;
    Frame f(ctx, 0x40);
    u32 record = f.at(0);
    call(ctx, func_0033BD10, self, record, tracker);
    // The new triangle is written straight into the slot's own point record, so the slot follows
    // the object, and this happens before the slot can be enabled.
    u32 to = call(ctx, func_00319D20, self, slot);
    for (u32 k = 0; k < 64; k += 16) {
        poll(ctx);
        st128(ctx, to + k, ld128(ctx, record + k));
    }
    // The limit is strict: with steps of 1.0, the sixtieth update gives 60.0 and leaves the slot
    // disabled, and the sixty-first enables it.
    if (TriangleTracker::age.get(ctx, tracker) > 60.0f) {
        HitVolume::disabled.set(ctx, slot, 0);
        // Enabling repeats every frame from here on, but fired limits the object's +120 call to
        // once per start.
        if (TriangleTracker::fired.get(ctx, tracker) == 0) {
            vcall(ctx, object, 144, 120, self, ld<u32>(ctx, battle_state_ptr) + BattleState::second_node);
            TriangleTracker::fired.set(ctx, tracker, 1);
        }
    }
}

}  // namespace guest
