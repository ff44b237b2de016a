// The launch chain mode: the chain mode with a launch group that fires a run of objects from a
// placement, each with a random heading and speed, flies them until their slot reports a hit and
// puts a landing object where each flight ended.
#include "guest/modes_e/modes_e.h"
#include "guest/modes_a/mode_slot.h"
#include "guest/modes_f/chain_mode.h"
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001004B0);     // free
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE(func_0013AEA0);  // identity rotation
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // set row 3
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE_EU(func_00158980);  // rotate by an angle vector
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // translation row reset
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector by matrix
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // scale
GUEST_DECLARE_EU(func_00147B10);  // a matrix's forward axis
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random numbers
GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // take a ModeSlot from a pool
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // start a slot
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // a slot's busy count
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // scene object placed by a matrix
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // mode: positional sound
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // mode: second sound
GUEST_DECLARE2(func_00349B10, 0x00349B10, 0x0034EB90);  // the chain mode's events
GUEST_DECLARE2(func_00349A80, 0x00349A80, 0x0034EB00);  // the chain mode's release step
GUEST_DECLARE2(func_00349AD0, 0x00349AD0, 0x0034EB50);  // the chain mode's holder release
GUEST_DECLARE2(func_00350000, 0x00350000, 0x00355120);  // landing of a record

namespace {

namespace G = LaunchGroup;
namespace E = LaunchEntry;
namespace L = SpawnedObjectRecord;
constexpr DataAddr launch_sound_a{0x004B4450, 0x004BACB0}, launch_sound_b{0x004B4458, 0x004BACB8};
constexpr DataAddr launch_interval{0x004B4040, 0x004BA890}, launch_spread{0x004B4058, 0x004BA8A8},
    launch_speed_low{0x004B4048, 0x004BA898}, launch_speed_high{0x004B4050, 0x004BA8A0},
    launch_slot_switch{0x004B4038, 0x004BA888};
constexpr DataAddr launch_velocity_w{0x004FFFE4, 0x00506E1C};  // gp-30548 from the Japanese $gp 0x50E570
constexpr u32 launch_remap_table = 0x004BD6A0;
// The Japanese landing record is 96 bytes: it carries an idle time at +80.
constexpr u32 launch_record_idle = 80;
u32 launch_record_size() { return rel(L::size, 96u); }
constexpr f32 launch_half_degree = 0.0087266462f;  // pi / 360
constexpr f32 launch_two32 = 4294967296.0f;

u32 launch_group(u32 mode) { return GameMode::members(mode) + LaunchChainMode::group; }
u32 launch_entry(GuestContext* ctx, u32 g, u32 i) { return G::entries.get(ctx, g) + E::size * i; }
u32 launch_record(GuestContext* ctx, u32 g, u32 i) { return G::records.get(ctx, g) + launch_record_size() * i; }


void launch_release_slot(GuestContext* ctx, u32 at, u32 ra) {
    u32 slot = ld<u32>(ctx, at);
    if (slot == 0) return;
    vcall(ctx, slot, ModeSlot::vtable.offset, 20, ra);
    st<u32>(ctx, at, 0);
}
void launch_release_object(GuestContext* ctx, u32 at, u32 ra) {
    u32 object = ld<u32>(ctx, at);
    if (object == 0) return;
    vcall(ctx, object, 144, 88, ra);
    st<u32>(ctx, at, 0);
}

// Every entry's and record's slot and object let go, and the group idle.
void launch_release_all(GuestContext* ctx, u32 g, u32 ra) {
    if (G::state.get(ctx, g) != 0) {
        for (u32 i = 0; i < (u32)G::count.get(ctx, g); ++i) {
            poll(ctx);
            u32 e = launch_entry(ctx, g, i), r = launch_record(ctx, g, i);
            launch_release_slot(ctx, e + E::slot.offset, ra);
            launch_release_object(ctx, e + E::object.offset, ra);
            launch_release_slot(ctx, r + L::slot.offset, ra);
            launch_release_object(ctx, r + L::object.offset, ra);
        }
    }
    G::state.set(ctx, g, 0);
}

// The identity with row 3 = the position, in `m`.
void launch_at(GuestContext* ctx, u32 m, u32 position, u32 ra) {
    Frame f(ctx, 0x40);
    u32 t = f.at(0);
    call(ctx, func_0013AEA0, ra, t);
    call(ctx, func_00164B80, ra, t, position);
    call(ctx, func_0013ADA0, ra, m, t);
}

// The landing of entry i at its position into record i.
void launch_land(GuestContext* ctx, u32 g, u32 owner, u32 i, u32 ra) {
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    launch_at(ctx, m, launch_entry(ctx, g, i) + E::position, ra);
    call(ctx, func_00350000, ra, launch_record(ctx, g, i), owner, (u32)G::landing_id.get(ctx, g), m);
}

void launch_ended(GuestContext* ctx, u32 e, u32 ra) {
    launch_release_slot(ctx, e + E::slot.offset, ra);
    launch_release_object(ctx, e + E::object.offset, ra);
    E::landed.set(ctx, e, 1);
}

}  // namespace

// ---- Class, group and records -----------------------------------------------------------------

// The Japanese twins find the group 256 bytes further on; they lie as the European functions do,
// so each takes the distance to the next Japanese function given (its European twin's size
// where the twins are the same length).
GUEST_FUNCTION2(0x00350F90, 0xB0, 0x003560C0, 0xB0, func_00350F90) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00349C20, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, LaunchChainMode::vt_mode);
    u32 g = launch_group(mode);
    G::state.set(ctx, g, 0);
    call(ctx, func_002AC130, self, g + G::placement);
    G::entries.set(ctx, g, 0);
    G::records.set(ctx, g, 0);
    G::elapsed.set(ctx, g, 0.0f);
    G::timer.set(ctx, g, 0.0f);
    G::launched.set(ctx, g, 0);
    G::launch_id.set(ctx, g, 0);
    G::landing_id.set(ctx, g, 0);
    ret(ctx, mode);
}

GUEST_FUNCTION2(0x0034F570, 0xC0, 0x00354630, 0xC0, func_0034F570) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    if (mode == 0) return ret(ctx, 0);
    GameMode::vtable.set(ctx, mode, LaunchChainMode::vt_mode);
    u32 g = launch_group(mode);
    call(ctx, func_001004B0, self, G::entries.get(ctx, g));
    G::entries.set(ctx, g, 0);
    call(ctx, func_001004B0, self, G::records.get(ctx, g));
    G::records.set(ctx, g, 0);
    GameMode::vtable.set(ctx, mode, ChainMode::vt_mode);
    call(ctx, func_00349CB0, self, mode, 0u);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, mode);
    ret(ctx, mode);
}

GUEST_FUNCTION2(0x00350D20, 0x50, 0x00355E50, 0x50, func_00350D20) {
    call(ctx, func_0034FC40, self, launch_group(arg<0>(ctx)), (u32)ld<u16>(ctx, LaunchChainMode::entry_count), 257u, 258u,
         ld<u32>(ctx, launch_sound_a), ld<u32>(ctx, launch_sound_b));
}

// $a0 the group, $a1 the count, $a2 and $a3 the launch and landing object ids, $t0 and $t1 the
// sound ids. A failed array is left out (0) and nothing is built into it.
GUEST_FUNCTION2(0x0034FC40, 0x1B0, 0x00354D00, 0x1B0, func_0034FC40) {
    u32 g = arg<0>(ctx), count = arg<1>(ctx), sound_a = arg<4>(ctx), sound_b = arg<5>(ctx);
    G::state.set(ctx, g, 0);
    G::count.set(ctx, g, (s32)count);
    G::launch_id.set(ctx, g, (u16)arg<2>(ctx));
    G::landing_id.set(ctx, g, (u16)arg<3>(ctx));
    G::elapsed.set(ctx, g, 0.0f);
    G::timer.set(ctx, g, 0.0f);
    G::launched.set(ctx, g, 0);
    call(ctx, func_002AC130, self, g + G::placement);
    const struct {
        u32 size;
        u32 ctor;  // the element constructor's guest address
        u32 field;
    } arrays[2] = {{E::size, rel(0x0034FE30u, 0x00354F00u), G::entries.offset},
                   {launch_record_size(), rel(0x0034FDF0u, 0x00354EB0u), G::records.offset}};
    for (const auto& a : arrays) {  // no poll: two arrays
        u32 bytes = count * a.size + 16;
        u32 block = call(ctx, func_00100530, self, bytes);
        u32 first = block != 0 ? call(ctx, func_00102580, self, block, a.ctor, 0u, a.size, count) : 0;
        if (first == 0) log_line("guest", "launch group 0x%08X: no memory for %u bytes of its records; it launches nothing", g, bytes);
        st<u32>(ctx, g + a.field, first);
    }
    u32 entries = G::entries.get(ctx, g), records = G::records.get(ctx, g);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        if (entries != 0) {
            u32 e = entries + E::size * i;
            E::slot.set(ctx, e, 0);
            E::object.set(ctx, e, 0);
            E::landed.set(ctx, e, 0);
            E::sound_a.set(ctx, e, (s32)sound_a);
            E::sound_b.set(ctx, e, (s32)sound_b);
            modes_f_vec(ctx, e + E::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
            modes_f_vec(ctx, e + E::position, 0.0f, 0.0f, 0.0f, 1.0f);
            call(ctx, func_002AC130, self, e + E::heading);
        }
        if (records != 0) {
            u32 r = records + launch_record_size() * i;
            L::object.set(ctx, r, 0);
            L::slot.set(ctx, r, 0);
            L::sound_a.set(ctx, r, (s32)sound_a);
            L::sound_b.set(ctx, r, (s32)sound_b);
            call(ctx, func_002AC130, self, r + L::matrix);
        }
    }
    // A run must not walk a missing array.
    if (entries == 0 || records == 0) G::count.set(ctx, g, 0);
}

GUEST_FUNCTION2(0x0034FE30, 0x70, 0x00354F00, 0x70, func_0034FE30) {
    u32 e = arg<0>(ctx);
    call(ctx, func_002AC130, self, e + E::heading);
    modes_f_vec(ctx, e + E::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
    modes_f_vec(ctx, e + E::position, 0.0f, 0.0f, 0.0f, 1.0f);
    E::slot.set(ctx, e, 0);
    E::object.set(ctx, e, 0);
    E::sound_a.set(ctx, e, -1);
    E::sound_b.set(ctx, e, -1);
    E::landed.set(ctx, e, 0);
    ret(ctx, e);
}

namespace {
void launch_record_construct(GuestContext* ctx, u32 r, u32 ra) {
    L::object.set(ctx, r, 0);
    L::slot.set(ctx, r, 0);
    L::sound_a.set(ctx, r, -1);
    L::sound_b.set(ctx, r, -1);
    call(ctx, func_002AC130, ra, r + L::matrix);
}
}  // namespace

GUEST_FUNCTION_EU(0x0034FDF0, 0x40, func_0034FDF0) {
    u32 r = arg<0>(ctx);  // (the matrix's call leaves $a0 at the matrix)
    launch_record_construct(ctx, r, self);
    ret(ctx, r);
}
// The Japanese record also starts with no idle time; it runs up to the landing-record step.
GUEST_FUNCTION_JP(0x00354EB0, 0x50, func_0034FDF0) {
    u32 r = arg<0>(ctx);
    launch_record_construct(ctx, r, self);
    st_f(ctx, r + launch_record_idle, 0.0f);
    ret(ctx, r);
}

GUEST_FUNCTION2(0x00350D70, 0x220, 0x00355EA0, 0x220, func_00350D70) {
    u32 mode = arg<0>(ctx), g = launch_group(mode);
    f32 dt = arg_f<0>(ctx);
    call(ctx, func_00349BA0, self, mode, dt);
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    s32 state = G::state.get(ctx, g);
    if (state == 1) {
        call(ctx, func_0034F630, self, g, mode, dt);
        return;
    }
    if (state != 2) return;
    bool empty = true;
    for (u32 i = 0; i < (u32)G::launched.get(ctx, g); ++i) {
        poll(ctx);
        u32 r = launch_record(ctx, g, i);
        if (L::object.get(ctx, r) == 0) continue;
        call(ctx, func_0034FEA0, self, r, mode, dt);
        empty = false;
    }
    if (empty) launch_release_all(ctx, g, self);
}

// $a1 the event's data, $a2 its code: land-all, restart, and three codes folded onto the base's.
GUEST_FUNCTION2(0x00350C10, 0x110, 0x00355D40, 0x110, func_00350C10) {
    u32 mode = arg<0>(ctx), a = arg<1>(ctx), code = arg<2>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode), g = launch_group(mode);
    if (code == 263) {
        call(ctx, func_0034F9A0, self, g, owner);
    } else if (code == 262) {
        Frame f(ctx, 0x40);
        u32 m = f.at(0);
        for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, m + k, ld<u32>(ctx, a + k));  // no poll: sixteen words
        call(ctx, func_0034FAE0, self, g, owner, m);
    } else if (code == 252) {
        code = 153;
    } else if (code == 254) {
        code = 155;
    } else if (code == 251) {
        code = 152;
    }
    call(ctx, func_00349B10, self, mode, a, code);
}

GUEST_FUNCTION2(0x00350AA0, 0x150, 0x00355BD0, 0x150, func_00350AA0) {
    u32 mode = arg<0>(ctx);
    launch_release_all(ctx, launch_group(mode), self);
    call(ctx, func_00349A80, self, mode);
}

GUEST_FUNCTION2(0x00350BF0, 0x20, 0x00355D20, 0x20, func_00350BF0) { call(ctx, func_00349AD0, self, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x00350A40, 0x60, func_00350A40) { ret(ctx, modes_f_remap(ctx, launch_remap_table, arg<1>(ctx))); }
GUEST_FUNCTION_JP(0x00355B70, 0x60, func_00350A40) { ret(ctx, modes_f_remap(ctx, 0x004C3F60, arg<1>(ctx))); }

// ---- The group's frame step, launch and flight --------------------------------------------------

// $a0 the group, $a1 the mode, $f12 the frame step.
GUEST_FUNCTION2(0x0034F630, 0x370, 0x003546F0, 0x370, func_0034F630) {
    u32 g = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode);
    G::elapsed.set(ctx, g, fadd(G::elapsed.get(ctx, g), dt));
    G::timer.set(ctx, g, fadd(G::timer.get(ctx, g), dt));
    f32 motion = ld_f(ctx, ld<u32>(ctx, owner + 4000) + 24);
    bool finished = G::launched.get(ctx, g) >= G::count.get(ctx, g);
    for (u32 i = 0; i < (u32)G::launched.get(ctx, g); ++i) {
        poll(ctx);
        u32 e = launch_entry(ctx, g, i);
        if (E::object.get(ctx, e) == 0) continue;
        call(ctx, func_00350270, self, e, mode, motion);
        if (E::object.get(ctx, e) != 0) {
            finished = false;
            continue;
        }
        if (E::landed.get(ctx, e) == 0) continue;
        launch_release_slot(ctx, e + E::slot.offset, self);
        launch_release_object(ctx, e + E::object.offset, self);
        launch_land(ctx, g, owner, i, self);
    }
    if (finished) {
        launch_release_all(ctx, g, self);
        return;
    }
    f32 interval = ld_f(ctx, launch_interval);
    while (G::launched.get(ctx, g) < G::count.get(ctx, g) && !(interval > G::timer.get(ctx, g))) {
        poll(ctx);
        u32 e = launch_entry(ctx, g, (u32)G::launched.get(ctx, g));
        call(ctx, func_003504F0, self, e, owner, (u32)G::launch_id.get(ctx, g), g + G::placement, 1u);
        call(ctx, func_00350270, self, e, mode, fsub(G::timer.get(ctx, g), interval));
        G::timer.set(ctx, g, fsub(G::timer.get(ctx, g), interval));
        G::launched.set(ctx, g, G::launched.get(ctx, g) + 1);
    }
    for (u32 i = 0; i < (u32)G::launched.get(ctx, g); ++i) {
        poll(ctx);
        u32 r = launch_record(ctx, g, i);
        if (L::object.get(ctx, r) != 0) call(ctx, func_0034FEA0, self, r, mode, dt);
    }
}

// $a0 the entry, $a1 the owner, $a2 the object id, $a3 the placement, $t0 the random-heading switch.
GUEST_FUNCTION2(0x003504F0, 0x550, 0x00355620, 0x550, func_003504F0) {
    u32 e = arg<0>(ctx), owner = arg<1>(ctx), id = arg<2>(ctx), placement = arg<3>(ctx), random = arg<4>(ctx);
    if (E::object.get(ctx, e) != 0) {
        launch_release_slot(ctx, e + E::slot.offset, self);
        launch_release_object(ctx, e + E::object.offset, self);
    }
    E::landed.set(ctx, e, 0);
    u32 object = modes_create(ctx, owner, id, 0, BattleState::time_node, self);
    E::object.set(ctx, e, object);
    if (object == 0) return;
    vcall(ctx, object, 144, 116, self, placement);
    Frame f(ctx, 0x140);
    u32 turn = f.at(0x00), rotation = f.at(0x40), angle = f.at(0x80), forward = f.at(0x90), axis = f.at(0xA0);
    call(ctx, func_0013ADA0, self, rotation, placement);
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, rotation));
    if (random != 0) {
        f32 half = fmul(ld_f(ctx, launch_spread), launch_half_degree);
        f32 u = fdiv((f32)call(ctx, func_00194460, self), launch_two32);
        modes_f_vec(ctx, angle, 0.0f, fadd(fneg(half), fmul(fsub(half, fneg(half)), u)), 0.0f, 1.0f);
        call(ctx, func_0013AEA0, self, turn);
        call(ctx, func_00158980, self, turn, angle);
        call(ctx, func_002ABB90, self, e + E::heading, turn, rotation);
    } else {
        for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, e + E::heading + k, ld<u32>(ctx, rotation + k));  // no poll: sixteen words
    }
    f32 u2 = fdiv((f32)call(ctx, func_00194460, self), launch_two32);
    modes_f_vec(ctx, axis, 0.0f, 0.0f, 1.0f, 1.0f);
    call(ctx, func_002ACE80, self, forward, axis, e + E::heading);
    call(ctx, func_002AD410, self, forward);
    f32 low = ld_f(ctx, launch_speed_low);
    f32 speed = fadd(low, fmul(fsub(ld_f(ctx, launch_speed_high), low), u2));
    call(ctx, func_002ACFD0, self, e + E::velocity, forward, speed);
    st_f(ctx, e + E::velocity + 12, ld_f(ctx, launch_velocity_w));
    call(ctx, func_00147B10, self, forward, placement);
    modes_f_vec(ctx, e + E::position, fsub(ld_f(ctx, placement + 48), ld_f(ctx, forward)),
               fsub(ld_f(ctx, placement + 52), ld_f(ctx, forward + 4)), fsub(ld_f(ctx, placement + 56), ld_f(ctx, forward + 8)),
               1.0f);
    if (ld<u8>(ctx, launch_slot_switch) == 0) return;
    u32 pool = vcall(ctx, owner, ModeManager::vtable.offset, 208, self);
    if (pool == 0) return;
    u32 slot = call(ctx, func_00318060, self, pool);
    E::slot.set(ctx, e, slot);
    modes_e_slot_params_copy(ctx, slot + ModeSlot::info, pool + 30160);
    call(ctx, func_00319D90, self, slot, ld_f(ctx, pool + 30272));
    launch_at(ctx, slot + 560, e + E::position, self);
}

// $a0 the entry, $a1 the mode, $f12 the motion step.
GUEST_FUNCTION2(0x00350270, 0x280, 0x003553A0, 0x280, func_00350270) {
    u32 e = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 object = E::object.get(ctx, e);
    if (object == 0) return;
    if (vcall(ctx, object, 144, 96, self) == 0) {
        launch_release_slot(ctx, e + E::slot.offset, self);
        launch_release_object(ctx, e + E::object.offset, self);
        return;
    }
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    for (u32 k = 0; k < 48; k += 4) st<u32>(ctx, m + k, ld<u32>(ctx, e + E::heading + k));  // no poll: three rows
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, m + 48 + k, ld<u32>(ctx, e + E::position + k));  // no poll: a row
    vcall(ctx, object, 144, 116, self, m);
    u32 slot = E::slot.get(ctx, e);
    if (slot != 0) {
        launch_at(ctx, slot + 560, e + E::position, self);
        if (ld<u8>(ctx, slot + 501) != 0) {
            call(ctx, func_0023C3F0, self, BattleState::attachment.get(ctx, ld<u32>(ctx, battle_state_ptr)), m, 43u, 0u);
            call(ctx, func_001E8040, self, mode, (u32)E::sound_a.get(ctx, e));
            call(ctx, func_001E8010, self, mode, (u32)E::sound_b.get(ctx, e));
            launch_ended(ctx, e, self);
            return;
        }
        if (call(ctx, func_003199D0, self, slot + 128) != 0) {
            launch_ended(ctx, e, self);
            return;
        }
    }
    for (u32 k = 0; k < 12; k += 4)  // no poll: xyz
        st_f(ctx, e + E::position + k, fadd(ld_f(ctx, e + E::position + k), fmul(ld_f(ctx, e + E::velocity + k), step)));
}

// ---- Landing records and the group's events ------------------------------------------------------

namespace {
// The landing-record step; the Japanese one also lets a slot go that stays quiet for longer than
// 48.0 of the summed frame steps.
void launch_record_step(GuestContext* ctx, u32 r, u32 mode, f32 dt, bool idle_limit, u32 ra) {
    u32 object = L::object.get(ctx, r);
    if (object == 0) return;
    if (vcall(ctx, object, 144, 96, ra) == 0) {
        launch_release_slot(ctx, r + L::slot.offset, ra);
        launch_release_object(ctx, r + L::object.offset, ra);
        return;
    }
    u32 slot = L::slot.get(ctx, r);
    if (slot == 0) return;
    for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, slot + 560 + k, ld<u32>(ctx, r + L::matrix + k));  // no poll: sixteen words
    if (ld<u8>(ctx, slot + 501) != 0) {
        call(ctx, func_0023C3F0, ra, BattleState::attachment.get(ctx, ld<u32>(ctx, battle_state_ptr)), r + L::matrix, 43u, 0u);
        call(ctx, func_001E8040, ra, mode, (u32)L::sound_a.get(ctx, r));
        call(ctx, func_001E8010, ra, mode, (u32)L::sound_b.get(ctx, r));
        launch_release_slot(ctx, r + L::slot.offset, ra);
        return;
    }
    if (call(ctx, func_003199D0, ra, slot + 128) != 0) {
        launch_release_slot(ctx, r + L::slot.offset, ra);
        return;
    }
    if (!idle_limit) return;
    f32 idle = fadd(ld_f(ctx, r + launch_record_idle), dt);
    st_f(ctx, r + launch_record_idle, idle);
    if (idle > 48.0f) launch_release_slot(ctx, r + L::slot.offset, ra);
}
}  // namespace

// $a0 the record, $a1 the mode, $f12 the frame step: the slot kept on the landing until it
// reports a hit.
GUEST_FUNCTION_EU(0x0034FEA0, 0x160, func_0034FEA0) { launch_record_step(ctx, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x00354F70, 0x1B0, func_0034FEA0) { launch_record_step(ctx, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx), true, self); }

// $a0 the group, $a1 the owner: every entry not landed lands where it is.
GUEST_FUNCTION2(0x0034F9A0, 0x140, 0x00354A60, 0x140, func_0034F9A0) {
    u32 g = arg<0>(ctx), owner = arg<1>(ctx);
    if (G::state.get(ctx, g) != 1) return;
    for (u32 i = 0; i < (u32)G::count.get(ctx, g); ++i) {
        poll(ctx);
        u32 e = launch_entry(ctx, g, i);
        if (E::landed.get(ctx, e) != 0) continue;
        launch_release_slot(ctx, e + E::slot.offset, self);
        launch_release_object(ctx, e + E::object.offset, self);
        launch_land(ctx, g, owner, i, self);
    }
    G::state.set(ctx, g, 2);
}

// $a0 the group, $a2 the placement of the new run.
GUEST_FUNCTION2(0x0034FAE0, 0x160, 0x00354BA0, 0x160, func_0034FAE0) {
    u32 g = arg<0>(ctx), m = arg<2>(ctx);
    launch_release_all(ctx, g, self);
    G::state.set(ctx, g, 1);
    G::elapsed.set(ctx, g, 0.0f);
    G::timer.set(ctx, g, 0.0f);
    G::launched.set(ctx, g, 0);
    for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, g + G::placement + k, ld<u32>(ctx, m + k));  // no poll: sixteen words
}

}  // namespace guest
