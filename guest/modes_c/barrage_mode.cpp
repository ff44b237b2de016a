// The barrage mode: nine straight and four homing shots started by events, the burst on a hit
// fighter, a holder and a ring; the construction (with the guest entries inside its holder
// clearing loop), the frame, the release steps and the destructor.
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
namespace Shot = BarrageShotRecord;
constexpr u32 barrage_ring_clear_from = 1904, barrage_end = 1960;
// Inner entries of the constructor's holder clearing loop, from the path choice to the pass.
constexpr u32 barrage_entry_choice = 0x184, barrage_entry_sign = 0x19C, barrage_entry_and = 0x1AC,
              barrage_entry_zero = 0x1B8, barrage_entry_decide = 0x1BC, barrage_entry_pass = 0x1CC,
              barrage_entry_first = 0x1D0, barrage_entry_second = 0x1D8;
}  // namespace

GUEST_DECLARE2(func_001E7390, 0x001E7390, 0x001E8D80);  // ring reset
GUEST_DECLARE2(func_001E7230, 0x001E7230, 0x001E8C20);  // ring poll
GUEST_DECLARE2(func_001E7240, 0x001E7240, 0x001E8C30);  // ring release

static u32 barrage_straight_at(u32 mode, u32 i) { return mode + BarrageMode::straight + Shot::straight_size * i; }
static u32 barrage_homing_at(u32 mode, u32 i) { return mode + BarrageMode::homing + Shot::homing_size * i; }

// The fields a shot record's construction and reset write: the slot word only when `slot`.
static void barrage_shot_clear(GuestContext* ctx, u32 r, bool slot, u32 ra) {
    Shot::active.set(ctx, r, 0);
    Shot::object.set(ctx, r, 0);
    if (slot) Shot::slot.set(ctx, r, 0);
    Shot::age.set(ctx, r, 0.0f);
    call(ctx, func_002AC130, ra, r + Shot::placement);
    modes_c_vec(ctx, r + Shot::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
    modes_c_vec(ctx, r + Shot::launch, 0.0f, 0.0f, 0.0f, 1.0f);
    Shot::manager.set(ctx, r, 0);
    Shot::contact_id.set(ctx, r, 0xFFFF);
    Shot::hit_id.set(ctx, r, 0xFFFF);
}

// Holders cleared one per step from `v` up to the end of the mode.
static void barrage_clear_singles(GuestContext* ctx, u32 v, u32 end) {
    for (; v < end; v += ObjectHolder::size) {
        poll(ctx);
        ObjectHolder::object.set(ctx, v, 0);
        ObjectHolder::keep.set(ctx, v, 0);
    }
}

// Passes of eight holders while `v` is below `bound`, then single holders to the end; entered at
// the pass's second holder the first object word is not written.
static void barrage_clear_passes(GuestContext* ctx, u32 v, u32 bound, u32 end, bool skip_first) {
    do {
        poll(ctx);
        for (u32 k = 0; k < 8; ++k) {  // no poll: one pass of eight holders
            if (!(skip_first && k == 0)) ObjectHolder::object.set(ctx, v + 8 * k, 0);
            ObjectHolder::keep.set(ctx, v + 8 * k, 0);
        }
        skip_first = false;
        v += 64;
    } while (v < bound);
    barrage_clear_singles(ctx, v, end);
}

// The constructor from its holder list's reset on.
static void barrage_construct_rest(GuestContext* ctx, u32 mode, u32 ra) {
    call(ctx, func_001E7390, ra, mode + BarrageMode::ring);
    for (u32 i = 0; i < BarrageMode::straight_count; ++i) {
        poll(ctx);
        barrage_shot_clear(ctx, barrage_straight_at(mode, i), false, ra);
    }
    for (u32 i = 0; i < BarrageMode::homing_count; ++i) {
        poll(ctx);
        call(ctx, func_0032EA10, ra, barrage_homing_at(mode, i));
    }
    call(ctx, func_001E75C0, ra, mode + BarrageMode::holder);
    call(ctx, func_001E7390, ra, mode + BarrageMode::ring);
    for (u32 o = 0; o < 12; o += 4) st<u32>(ctx, mode + BarrageMode::burst + o, 0);  // no poll: three words
    ret(ctx, mode);
}

// func_0032FE80(mode, owner): the constructor. Its inner entries resume the holder clearing loop
// with the registers as the caller leaves them ($s2 the mode, $v0 the next holder).
GUEST_FUNCTION_EU(0x0032FE80, 0x330, func_0032FE80) {
    u32 off = entry - self;
    if (entry != 0 && off >= barrage_entry_choice && off <= barrage_entry_second) {
        u32 mode = reg(ctx, S2), v = reg(ctx, V0), end = mode + barrage_end;
        u32 a0 = reg(ctx, A0), a2 = reg(ctx, A2), a3 = reg(ctx, A3), v1 = reg(ctx, V1);
        u32 t0 = reg(ctx, T0), t3 = reg(ctx, T3), t4 = reg(ctx, T4);
        bool passes = false;
        if (off == barrage_entry_pass || off == barrage_entry_first || off == barrage_entry_second) {
            passes = true;
        } else {
            // The path choice between single holders and passes of eight.
            u32 at = off;
            if (at == barrage_entry_choice) at = t3 != 0 ? barrage_entry_sign : 0;
            if (at == 0) passes = t4 != 0;
            if (at == barrage_entry_sign) {
                v1 = 0x80000000u;
                a0 = a3 & v1;
                t0 = 1;
                at = a0 != 0 ? barrage_entry_pass : barrage_entry_and;
                if (at == barrage_entry_pass) passes = true;
            }
            if (at == barrage_entry_and) {
                v1 = a2 & v1;
                at = v1 != a0 ? barrage_entry_zero : barrage_entry_decide;
            }
            if (at == barrage_entry_zero) {
                t0 = 0;
                at = barrage_entry_decide;
            }
            if (at == barrage_entry_decide) passes = t0 != 0 || t4 != 0;
        }
        if (passes) {
            barrage_clear_passes(ctx, v, reg(ctx, A1), end, off == barrage_entry_second);
        } else {
            barrage_clear_singles(ctx, v, end);
        }
        return barrage_construct_rest(ctx, mode, self);
    }
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, BarrageMode::vt_barrage);
    for (u32 i = 0; i < BarrageMode::straight_count; ++i) {
        poll(ctx);
        barrage_shot_clear(ctx, barrage_straight_at(mode, i), true, self);
    }
    for (u32 i = 0; i < BarrageMode::homing_count; ++i) {
        poll(ctx);
        u32 r = barrage_homing_at(mode, i);
        barrage_shot_clear(ctx, r, true, self);
        Shot::target.set(ctx, r, 0);
        Shot::steer_timer.set(ctx, r, 0.0f);
    }
    st_f(ctx, mode + BarrageMode::burst, 0.0f);
    st<u32>(ctx, mode + BarrageMode::burst + 4, 0);
    st<u32>(ctx, mode + BarrageMode::burst + 8, 0);
    ObjectHolder::object.set(ctx, mode + BarrageMode::holder, 0);
    ObjectHolder::keep.set(ctx, mode + BarrageMode::holder, 0);
    u32 first = mode + BarrageMode::ring + ObjectHolderRing::holders;
    ObjectHolder::object.set(ctx, first, 0);
    ObjectHolder::keep.set(ctx, first, 0);
    barrage_clear_singles(ctx, mode + barrage_ring_clear_from, mode + barrage_end);  // seven holders: one per step
    barrage_construct_rest(ctx, mode, self);
}
GUEST_ENTRY_EU(0x00330004, func_0032FE80);
GUEST_ENTRY_EU(0x0033001C, func_0032FE80);
GUEST_ENTRY_EU(0x0033002C, func_0032FE80);
GUEST_ENTRY_EU(0x00330038, func_0032FE80);
GUEST_ENTRY_EU(0x0033003C, func_0032FE80);
GUEST_ENTRY_EU(0x0033004C, func_0032FE80);
GUEST_ENTRY_EU(0x00330050, func_0032FE80);
GUEST_ENTRY_EU(0x00330058, func_0032FE80);

// func_0032DDB0(mode, flags): the deleting destructor; the release step empties the records.
GUEST_FUNCTION_EU(0x0032DDB0, 0xB0, func_0032DDB0) {
    ret(ctx, modes_c_destroy_mode(ctx, arg<0>(ctx), arg<1>(ctx), BarrageMode::vt_barrage, self));
}

GUEST_FUNCTION_EU(0x0032DE60, 0x10, func_0032DE60) {}
GUEST_FUNCTION_EU(0x0032DE70, 0x10, func_0032DE70) {}

// func_0032FDD0(mode, step): the per-frame update; the shots run on the battle's step.
GUEST_FUNCTION_EU(0x0032FDD0, 0xB0, func_0032FDD0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    for (u32 i = 0; i < BarrageMode::straight_count; ++i) {
        poll(ctx);
        call(ctx, func_0032EB10, self, barrage_straight_at(mode, i), mode, BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    }
    for (u32 i = 0; i < BarrageMode::homing_count; ++i) {
        poll(ctx);
        call(ctx, func_0032E1C0, self, barrage_homing_at(mode, i), mode, BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    }
    call(ctx, func_001E7430, self, mode + BarrageMode::holder);
    call(ctx, func_001E7230, self, mode + BarrageMode::ring);
}

static void barrage_release_holders(GuestContext* ctx, u32 mode, u32 ra) {
    call(ctx, func_001E74C0, ra, mode + BarrageMode::holder);
    call(ctx, func_001E7240, ra, mode + BarrageMode::ring);
}

// func_0032F790(mode): the release step.
GUEST_FUNCTION_EU(0x0032F790, 0x150, func_0032F790) {
    u32 mode = arg<0>(ctx);
    for (u32 i = 0; i < BarrageMode::straight_count; ++i) {
        poll(ctx);
        modes_c_barrage_stop(ctx, barrage_straight_at(mode, i), false, self);
    }
    for (u32 i = 0; i < BarrageMode::homing_count; ++i) {
        poll(ctx);
        modes_c_barrage_stop(ctx, barrage_homing_at(mode, i), true, self);
    }
    barrage_release_holders(ctx, mode, self);
    call(ctx, func_001E7100, self, mode);
}

// func_0032F8E0(mode): the second release step: the holders only; the shots keep flying.
GUEST_FUNCTION_EU(0x0032F8E0, 0x30, func_0032F8E0) { barrage_release_holders(ctx, arg<0>(ctx), self); }

}  // namespace guest
