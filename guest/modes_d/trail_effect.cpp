// The transition mode's trail effect: started at an event's matrix, it flies along the matrix's
// tilted +z axis, leaves a trail object every 6.0 once 30.0 have passed, and fades out over 10.0
// after its slot reports contact.
#include "guest/modes_d/chain_records.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
namespace Trail = modes_d::TrailEffectRecord;
// Where the Japanese program keeps these three is not known.
constexpr u32 trail_tilt = 0x004B8EA0;     // radians about the local X axis
constexpr u32 trail_velocity_w = 0x004FFF50;  // gp-0x7820
constexpr u32 trail_ids = 0x004FFF58;      // three u16 ids, gp-0x7818
constexpr u16 trail_effect_id = 164, trail_impact_id = 43;
constexpr f32 trail_speed = 2.0f, trail_lead = 30.0f, trail_start_age = 30.0f, trail_period = 6.0f,
              trail_back = 20.0f, trail_fade = 10.0f, trail_slot_height = 10000.0f;
constexpr u32 trail_param_colour = 3;
constexpr u32 trail_slot_radius = 30272;  // the pool owner's float: the slot's radius
constexpr u32 trail_object_clock = 100;  // the trail objects' slot told the clock
}  // namespace

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector times a factor
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE_EU(func_00180B40);  // rotate a matrix about X
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // make a slot a sphere of a radius
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point

// The effect's placement turned by the tilt, with row 3 moved back by `back` times the velocity,
// handed to the object's place slot.
static void trail_place(GuestContext* ctx, u32 r, u32 obj, f32 back, u32 ra) {
    Frame f(ctx, 0xC0);
    u32 rx = f.at(0x00), t = f.at(0x40), m = f.at(0x80);
    call(ctx, func_0013AEA0, ra, rx);
    call(ctx, func_00180B40, ra, rx, eu_data(ctx, trail_tilt, "the trail effect's tilt"));
    call(ctx, func_002ABB90, ra, t, rx, r + Trail::matrix);
    call(ctx, func_002AC130, ra, m);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, m + k, ld128(ctx, t + k));  // no poll: four rows
    if (back != 0.0f) {
        u32 v = r + Trail::vector;
        for (u32 k = 0; k < 12; k += 4) st_f(ctx, m + 48 + k, fsub(ld_f(ctx, m + 48 + k), fmul(back, ld_f(ctx, v + k))));  // no poll: x, y, z
        st_f(ctx, m + 60, 1.0f);
    }
    vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_place, ra, m);
}

static void trail_release(GuestContext* ctx, u32 r, u32 ra) {
    if (u32 slot = Trail::slot.get(ctx, r)) {
        vcall(ctx, slot, modes_d_slot_vtable, modes_d_slot_stop, ra);
        Trail::slot.set(ctx, r, 0);
    }
    vcall(ctx, Trail::object.get(ctx, r), ModesDObject::vtable_offset, ModesDObject::slot_release, ra);
    Trail::active.set(ctx, r, 0);
}

// Position += t * velocity in x, y and z, w 1.0.
static void trail_move(GuestContext* ctx, u32 r, f32 t) {
    u32 p = r + Trail::position, v = r + Trail::vector;
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, p + k, fadd(ld_f(ctx, p + k), fmul(t, ld_f(ctx, v + k))));  // no poll: x, y, z
    st_f(ctx, p + 12, 1.0f);
}

// func_003399E0(record, manager, matrix): the start. The Japanese start and step (0x33EB50,
// 0x33E590, at the European sizes, the distances between their neighbours) take the same steps.
GUEST_FUNCTION2(0x003399E0, 0x450, 0x0033EB50, 0x450, func_003399E0) {
    u32 r = arg<0>(ctx), manager = arg<1>(ctx), g = arg<2>(ctx);
    if (Trail::active.get(ctx, r) != 0) trail_release(ctx, r, self);
    u32 obj = modes_create(ctx, manager, trail_effect_id, 0, modes_create_unplaced, self);
    Trail::object.set(ctx, r, obj);
    if (obj == 0) return;
    Trail::age.set(ctx, r, 0.0f);
    Trail::trail_clock.set(ctx, r, 0.0f);
    Trail::trail_index.set(ctx, r, 0);
    Trail::manager.set(ctx, r, manager);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, r + Trail::matrix + k, ld128(ctx, g + k));  // no poll: four rows

    Frame f(ctx, 0xA0);
    u32 d = f.at(0x00), rx = f.at(0x10), gr = f.at(0x50), up = f.at(0x90);
    modes_d_vec(ctx, d, 0.0f, 0.0f, 1.0f, 1.0f);
    call(ctx, func_0013AEA0, self, rx);
    call(ctx, func_00180B40, self, rx, eu_data(ctx, trail_tilt, "the trail effect's tilt"));
    call(ctx, func_002ACE80, self, d, d, rx);
    for (u32 k = 0; k < 48; k += 16) st128(ctx, gr + k, ld128(ctx, g + k));  // no poll: three rows
    modes_d_vec(ctx, gr + 48, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_002ACE80, self, d, d, gr);
    call(ctx, func_002AD410, self, d);
    u32 v = r + Trail::vector;
    call(ctx, func_002ACFD0, self, v, d, trail_speed);
    st<u32>(ctx, v + 12, eu_ld<u32>(ctx, trail_velocity_w, "the trail effect's velocity w"));
    u32 p = r + Trail::position;
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, p + k, fsub(ld_f(ctx, g + 48 + k), fmul(trail_lead, ld_f(ctx, v + k))));  // no poll: x, y, z
    st_f(ctx, p + 12, 1.0f);
    trail_place(ctx, r, obj, 0.0f, self);

    u32 owner = vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self);
    if (owner != 0) {
        u32 slot = call(ctx, func_00318060, self, owner);
        Trail::slot.set(ctx, r, slot);
        mode_slot_info_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
        call(ctx, func_00319D90, self, slot, ld_f(ctx, owner + trail_slot_radius));
        call(ctx, func_0013AEA0, self, slot + HitVolume::transform);
        modes_d_vec(ctx, up, 0.0f, trail_slot_height, 0.0f, 1.0f);
        call(ctx, func_00164B80, self, slot + HitVolume::transform, up);
    }
    Trail::active.set(ctx, r, 1);
    Trail::ending.set(ctx, r, 0);
}

// func_00339420(record, f12 step): the per-frame step.
GUEST_FUNCTION2(0x00339420, 0x5C0, 0x0033E590, 0x5C0, func_00339420) {
    u32 r = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 obj = Trail::object.get(ctx, r);
    if (Trail::active.get(ctx, r) == 0 || obj == 0) return;
    if (vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_busy, self) == 0) return trail_release(ctx, r, self);

    if (Trail::ending.get(ctx, r) != 0) {
        f32 left = fsub(Trail::fade_timer.get(ctx, r), t);
        Trail::fade_timer.set(ctx, r, left);
        if (!(left > 0.0f)) return trail_release(ctx, r, self);
        Frame f(ctx, 0x10);
        u32 colour = f.at(0);
        modes_d_vec(ctx, colour, 1.0f, 1.0f, 1.0f, fdiv(left, trail_fade));
        vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_parameter, self, trail_param_colour, colour);
        trail_move(ctx, r, t);
        trail_place(ctx, r, obj, 0.0f, self);
        return;
    }

    u32 slot = Trail::slot.get(ctx, r);
    if (slot != 0 && HitVolume::hit_b.get(ctx, slot) != 0) {
        modes_d_impact_id(ctx, r + Trail::matrix, trail_impact_id, self);
        Trail::fade_timer.set(ctx, r, trail_fade);
        Trail::ending.set(ctx, r, 1);
        return;
    }

    f32 age = fadd(Trail::age.get(ctx, r), t);
    Trail::age.set(ctx, r, age);
    if (age > trail_start_age) {
        f32 clock = fadd(Trail::trail_clock.get(ctx, r), t);
        Trail::trail_clock.set(ctx, r, clock);
        while (clock >= trail_period) {
            poll(ctx);
            u32 index = Trail::trail_index.get(ctx, r);
            u16 id = ld<u16>(ctx, eu_data(ctx, trail_ids, "the trail objects' ids") + 2 * index);
            u32 made = modes_create(ctx, Trail::manager.get(ctx, r), id, 0, BattleState::second_node, self);
            if (made != 0) {
                trail_place(ctx, r, made, trail_back, self);
                vcall(ctx, made, ModesDObject::vtable_offset, trail_object_clock, self, clock);
            }
            index += 1;
            Trail::trail_index.set(ctx, r, index > 2 ? 0 : index);
            f32 next = fsub(clock, trail_period);
            // At the largest float the clock no longer runs down: the guest would make trail objects for ever.
            if (next == clock) fatal(ctx, "func_00339420: trail effect %08X: trail clock %g never runs down", r, (double)clock);
            clock = next;
            Trail::trail_clock.set(ctx, r, clock);
        }
    }
    trail_move(ctx, r, t);
    trail_place(ctx, r, obj, 0.0f, self);
    if (slot != 0) {
        Frame f(ctx, 0x10);
        u32 p = f.at(0);
        call(ctx, func_001DFB00, self, p, r + Trail::matrix);
        call(ctx, func_001DFA10, self, slot + HitVolume::transform, p);
    }
}

}  // namespace guest
