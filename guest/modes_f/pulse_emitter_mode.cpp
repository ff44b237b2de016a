// The pulse-emitter mode: three entries, each started by an event at the height of the floor under
// the fighter's target, which wait, create three objects there and pulse a slot at a fixed period
// until the objects are done; a slot that reports done instead places an impact with two sounds.
#include "guest/modes_a/mode_slot.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode step of the overlays
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event hook
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // the GameMode's empty release step
GUEST_DECLARE2(func_00347A80, 0x00347A80, 0x0034CB00);  // placement relative to the opposing fighter
GUEST_DECLARE_EU(func_0023D350);  // layout faces against a volume
GUEST_DECLARE_EU(func_0023D570);  // layout faces against a segment
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // scene object placed by a matrix
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // mode: positional sound
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // mode: second sound
GUEST_DECLARE(func_0013AEA0);  // identity rotation
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // set row 3
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // translation row reset
GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // take a ModeSlot from a pool
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // place a slot
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // a slot's point record
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // a slot's busy count

namespace {

namespace PE = PulseEmitterEntry;
constexpr u32 pulse_height_offset = 0x004B41B0, pulse_wait = 0x004B41B8, pulse_period = 0x004B41C0,
              pulse_limit = 0x004B41C8, pulse_ids = 0x004BAC20, pulse_sound_a = 0x004B44A0, pulse_sound_b = 0x004B44A8,
              pulse_floor_default = 0x004FFFC0;

u32 pulse_entry(u32 mode, u32 i) { return GameMode::members(mode) + PulseEmitterMode::entries + PE::size * i; }

void pulse_stop(GuestContext* ctx, u32 e, u32 ra) {
    if (PE::active.get(ctx, e) == 0) return;
    u32 slot = PE::slot.get(ctx, e);
    if (slot != 0) {
        vcall(ctx, slot, ModeSlot::vtable.offset, 20, ra);
        PE::slot.set(ctx, e, 0);
    }
    for (u32 k = 0; k < 3; ++k) {  // no poll: three objects
        u32 at = e + PE::objects + 4 * k, object = ld<u32>(ctx, at);
        if (object == 0) continue;
        vcall(ctx, object, 144, 88, ra);
        st<u32>(ctx, at, 0);
    }
    PE::active.set(ctx, e, 0);
    PE::phase.set(ctx, e, 0);
}

// The identity with row 3 = the entry's position, lowered by `drop`, into `m`.
void pulse_spot(GuestContext* ctx, u32 e, u32 m, f32 drop, u32 ra) {
    Frame f(ctx, 0x50);
    u32 t = f.at(0), p = f.at(0x40);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, p + k, ld<u32>(ctx, e + PE::position + k));  // no poll: four words
    st_f(ctx, p + 4, fsub(ld_f(ctx, p + 4), drop));
    st_f(ctx, p + 12, 1.0f);
    call(ctx, func_0013AEA0, ra, t);
    call(ctx, func_00164B80, ra, t, p);
    call(ctx, func_0013ADA0, ra, m, t);
}

// The slot at the spot (its point and its matrix below it by the height offset), then pulsed.
void pulse_slot_at_spot(GuestContext* ctx, u32 e, u32 slot, u32 ra) {
    for (u32 k = 0; k < 16; k += 4)  // no poll: four words
        st<u32>(ctx, call(ctx, func_00319D60, ra, slot) + 16 + k, ld<u32>(ctx, e + PE::position + k));
    pulse_spot(ctx, e, slot + 560, ld_f(ctx, pulse_height_offset), ra);
    vcall(ctx, slot, ModeSlot::vtable.offset, 24, ra);
}

}  // namespace

// The Japanese twins of the mode's own methods reach its entries 256 bytes further on; each takes
// its European twin's size (the twins of the methods between them have no known address).
GUEST_FUNCTION2(0x00348E40, 0x340, 0x0034DEC0, 0x340, func_00348E40) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, eu_data(ctx, PulseEmitterMode::vt_mode, "pulse-emitter mode constructor: its vtable"));
    for (u32 i = 0; i < 3; ++i) {  // no poll: three entries
        u32 e = pulse_entry(mode, i);
        PE::active.set(ctx, e, 0);
        PE::phase.set(ctx, e, 0);
        for (u32 off = 4; off <= 24; off += 4) st<u32>(ctx, e + off, 0);  // no poll: six words
        st_f(ctx, e + 28, 1.0f);
        PE::manager.set(ctx, e, 0);
        PE::slot.set(ctx, e, 0);
    }
    for (u32 i = 0; i < 3; ++i) {  // no poll: three entries
        u32 e = pulse_entry(mode, i);
        PE::active.set(ctx, e, 0);
        PE::phase.set(ctx, e, 0);
        for (u32 off = 4; off <= 12; off += 4) st<u32>(ctx, e + off, 0);  // no poll: three words
        for (u32 k = 0; k < 12; k += 4) st_f(ctx, e + PE::position + k, 0.0f);  // no poll: xyz
        st_f(ctx, e + PE::position + 12, 1.0f);
        PE::manager.set(ctx, e, 0);
        for (u32 k = 0; k < 3; ++k) st<u32>(ctx, e + PE::objects + 4 * k, 0);  // no poll: three objects
    }
    ret(ctx, mode);
}

GUEST_FUNCTION2(0x00348DD0, 0x70, 0x0034DE50, 0x70, func_00348DD0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    for (u32 i = 0; i < 3; ++i) {  // no poll: three entries
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        call(ctx, func_003483B0, self, pulse_entry(mode, i), mode, BattleState::step_time.get(ctx, battle));
    }
}

// $a1 the event's data, $a2 its code: 371 starts an idle entry under the fighter's target.
GUEST_FUNCTION2(0x00348D20, 0xB0, 0x0034DDA0, 0xB0, func_00348D20) {
    u32 mode = arg<0>(ctx), event = arg<1>(ctx), code = arg<2>(ctx);
    if (code == 372) {
        call(ctx, func_00347A80, self, mode, event, code);
        return;
    }
    if (code != 371) {
        call(ctx, func_001E8090, self, mode, event, code);
        return;
    }
    for (u32 i = 0; i < 3; ++i) {  // no poll: three entries
        u32 e = pulse_entry(mode, i);
        if (PE::active.get(ctx, e) != 0) continue;
        u32 fighter = ld<u32>(ctx, mode + 128);
        u32 target = fighter != 0 ? ld<u32>(ctx, fighter + 34684) : 0;
        if (target == 0) continue;
        call(ctx, func_003488A0, self, e, GameMode::owner.get(ctx, mode), target);
        return;
    }
}

GUEST_FUNCTION2(0x00348C40, 0xD0, 0x0034DCC0, 0xD0, func_00348C40) {
    u32 mode = arg<0>(ctx);
    for (u32 i = 0; i < 3; ++i) pulse_stop(ctx, pulse_entry(mode, i), self);  // no poll: three entries
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION_EU(0x00348D10, 0x10, func_00348D10) {}

// $a0 the entry, $a1 the manager, $a2 the target object.
GUEST_FUNCTION_EU(0x003488A0, 0x3A0, func_003488A0) {
    u32 e = arg<0>(ctx), manager = arg<1>(ctx), target = arg<2>(ctx);
    pulse_stop(ctx, e, self);
    Frame f(ctx, 0x90);
    u32 m = f.at(0x00), r = f.at(0x40), spot = f.at(0x50);
    vcall_args(ctx, target, 12, 40, self, m, target);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, e + PE::position + k, ld<u32>(ctx, m + 48 + k));  // no poll: four words
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, r + k, 0.0f);  // no poll: xyz
    st_f(ctx, r + 12, 1.0f);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    u32 layout = BattleState::stage.get(ctx, battle);
    bool hit = call(ctx, func_0023D350, self, layout, e + PE::position, r, 30.0f) != 0;
    if (!hit) hit = call(ctx, func_0023D570, self, layout, e + PE::position, r) != 0;
    st_f(ctx, e + PE::position + 4, hit ? fsub(ld_f(ctx, r + 4), 0.5f) : ld_f(ctx, pulse_floor_default));
    PE::manager.set(ctx, e, manager);
    PE::wait.set(ctx, e, 0.0f);
    PE::active.set(ctx, e, 1);
    PE::phase.set(ctx, e, 0);
    u32 object = modes_create(ctx, manager, 361, 0, BattleState::second_node, self);
    if (object != 0) {
        pulse_spot(ctx, e, spot, 0.0f, self);
        vcall(ctx, object, 144, 116, self, spot);
    }
    u32 pool = vcall(ctx, manager, ModeManager::vtable.offset, 208, self);
    if (pool == 0) return;
    u32 slot = call(ctx, func_00318060, self, pool);
    PE::slot.set(ctx, e, slot);
    modes_e_slot_params_copy(ctx, slot + ModeSlot::info, pool + 30160);
    call(ctx, func_00319D70, self, slot, e + PE::position, ld_f(ctx, pool + 30272));
    call(ctx, func_002AC130, self, slot + 560);
    pulse_spot(ctx, e, slot + 560, ld_f(ctx, pulse_height_offset), self);
    vcall(ctx, slot, ModeSlot::vtable.offset, 20, self);
}

// $a0 the entry, $a1 the mode, $f12 the battle's step.
GUEST_FUNCTION_EU(0x003483B0, 0x4F0, func_003483B0) {
    u32 e = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    if (PE::active.get(ctx, e) == 0) return;
    u32 slot = PE::slot.get(ctx, e);
    Frame f(ctx, 0x50);
    u32 m = f.at(0);
    if (slot != 0 && ld<u8>(ctx, slot + 501) != 0) {
        call(ctx, func_0013ADA0, self, m, ld<u32>(ctx, PE::manager.get(ctx, e) + 912));
        call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, m));
        st_f(ctx, m + 48, ld_f(ctx, e + PE::position));
        st_f(ctx, m + 52, fsub(ld_f(ctx, e + PE::position + 4), 10.0f));
        st_f(ctx, m + 56, ld_f(ctx, e + PE::position + 8));
        st_f(ctx, m + 60, 1.0f);
        call(ctx, func_0023C3F0, self, BattleState::attachment.get(ctx, ld<u32>(ctx, battle_state_ptr)), m, 43u, 0u);
        call(ctx, func_001E8040, self, mode, ld<u32>(ctx, pulse_sound_a));
        call(ctx, func_001E8010, self, mode, ld<u32>(ctx, pulse_sound_b));
        pulse_stop(ctx, e, self);
        return;
    }
    if (PE::phase.get(ctx, e) == 0) {
        PE::wait.set(ctx, e, fadd(PE::wait.get(ctx, e), step));
        if (PE::wait.get(ctx, e) < ld_f(ctx, pulse_wait)) return;
        pulse_spot(ctx, e, m, 0.0f, self);
        u32 manager = PE::manager.get(ctx, e);
        for (u32 i = 0; i < 3; ++i) {  // no poll: three objects
            u32 object = modes_create(ctx, manager, ld<u16>(ctx, pulse_ids + 2 * i), 0, BattleState::second_node, self);
            st<u32>(ctx, e + PE::objects + 4 * i, object);
            if (object != 0) vcall(ctx, object, 144, 116, self, m);
        }
        if (slot != 0) pulse_slot_at_spot(ctx, e, slot, self);
        PE::pulse.set(ctx, e, 0.0f);
        PE::count.set(ctx, e, 1);
        PE::phase.set(ctx, e, 1);
        return;
    }
    if (PE::count.get(ctx, e) >= ld<s32>(ctx, pulse_limit)) {
        if (slot != 0) vcall(ctx, slot, ModeSlot::vtable.offset, 20, self);
    } else {
        PE::pulse.set(ctx, e, fadd(PE::pulse.get(ctx, e), step));
        f32 period = ld_f(ctx, pulse_period);
        if (PE::pulse.get(ctx, e) >= period) {
            PE::pulse.set(ctx, e, fsub(PE::pulse.get(ctx, e), period));
            PE::count.set(ctx, e, PE::count.get(ctx, e) + 1);
            if (slot != 0) pulse_slot_at_spot(ctx, e, slot, self);
        } else if (slot != 0 && call(ctx, func_003199D0, self, slot + 128) != 0 && ld<u8>(ctx, slot + 501) == 0) {
            vcall(ctx, slot, ModeSlot::vtable.offset, 20, self);
        }
    }
    for (u32 k = 0; k < 3; ++k) {  // no poll: three objects
        u32 object = ld<u32>(ctx, e + PE::objects + 4 * k);
        if (object != 0 && vcall(ctx, object, 144, 96, self) != 0) return;
    }
    pulse_stop(ctx, e, self);
}

}  // namespace guest
