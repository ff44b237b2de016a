// The attached-effect mode: the 384-byte mode of game-mode classes A with its own resource codes
// and an effect list started on the fighter's effect anchor that then follows it.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE_EU(func_00316C10);  // the 384-byte mode's constructor
GUEST_DECLARE_EU(func_00316950);  // its release step
GUEST_DECLARE_EU(func_003169E0);  // its short release step
GUEST_DECLARE_EU(func_00316B30);  // its frame step
GUEST_DECLARE_EU(func_00316A70);  // its events
GUEST_DECLARE2(func_00343420, 0x00343420, 0x00348640);  // effect entry constructor
GUEST_DECLARE2(func_00342A80, 0x00342A80, 0x00347CA0);  // effect list set-up
GUEST_DECLARE2(func_00342A00, 0x00342A00, 0x00347C20);  // effect list start
GUEST_DECLARE2(func_00342850, 0x00342850, 0x00347A70);  // effect list placement
GUEST_DECLARE2(func_003429E0, 0x003429E0, 0x00347C00);  // effect list stop
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // vector clear
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE_EU(func_0034CAF0);  // projectile reset
GUEST_DECLARE_EU(func_0034CDA0);  // row set

namespace {
namespace AE = AttachedEffectMode;
constexpr u32 attached_remap_table = 0x004BD600;
}  // namespace

// The Japanese twins reach the mode's members (the base's among them) 256 bytes further on; they
// lie as the European functions do, so each takes its European twin's size.
GUEST_FUNCTION2(0x0034F4B0, 0x40, 0x00354570, 0x40, func_0034F4B0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00316C10, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, eu_data(ctx, AE::vt_mode, "attached-effect mode: its vtable"));
    call(ctx, func_0034F4F0, self, GameMode::members(mode) + AE::list, 8u);
    ret(ctx, mode);
}

// $a0 the list, $a1 its count.
GUEST_FUNCTION_EU(0x0034F4F0, 0x80, func_0034F4F0) {
    u32 list = arg<0>(ctx);
    st<u32>(ctx, list, arg<1>(ctx));
    st<u8>(ctx, list + 4, 0);
    for (u32 off = 8; off <= 20; off += 4) st<u32>(ctx, list + off, 0);  // no poll: four words
    call(ctx, func_00149480, self, list + 32);
    call(ctx, func_00149480, self, list + 48);
    for (u32 e = list + 64; e < list + 1344; e += 80) {
        poll(ctx);
        call(ctx, func_00343420, self, e);
    }
    st<u16>(ctx, list + 1344, 0xFFFF);
    ret(ctx, list);
}

GUEST_FUNCTION2(0x0034F120, 0xD0, 0x003541E0, 0xD0, func_0034F120) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) {
        GameMode::vtable.set(ctx, mode, eu_data(ctx, AE::vt_mode, "attached-effect mode: its vtable"));
        GameMode::vtable.set(ctx, mode, eu_data(ctx, AE::vt_base, "attached-effect mode: its base's vtable"));
        st<u32>(ctx, GameMode::members(mode) + 356, eu_data(ctx, ModeProjectile::vt_record, "attached-effect mode: its projectile's vtable"));
    }
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION2(0x0034F430, 0x80, 0x003544F0, 0x80, func_0034F430) {
    u32 m = GameMode::members(arg<0>(ctx));
    const char* what = "attached-effect mode set-up: a record value";
    call(ctx, func_0034CAF0, self, m + 224, 223u, eu_ld<u32>(ctx, 0x004B43F0, what), eu_ld<u32>(ctx, 0x004B43F8, what), eu_ld<f32>(ctx, 0x004B3FB0, what));
    call(ctx, func_0034CDA0, self, m + 368, 225u, 224u, 16u);
    call(ctx, func_00342A80, self, m + AE::list, 216u, eu_ld<u32>(ctx, 0x004B4400, what), eu_ld<u32>(ctx, 0x004B4408, what));
}

GUEST_FUNCTION2(0x0034F3E0, 0x50, 0x003544A0, 0x50, func_0034F3E0) {
    u32 mode = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) call(ctx, func_00342850, self, GameMode::members(mode) + AE::list, mode, BattleState::step_time.get(ctx, battle));
    call(ctx, func_00316B30, self, mode, step);
}

// $a1 the event's data, $a2 its code; 214 and 215 start the list on the fighter's anchor.
GUEST_FUNCTION2(0x0034F2B0, 0x130, 0x00354370, 0x130, func_0034F2B0) {
    u32 mode = arg<0>(ctx), event = arg<1>(ctx), code = arg<2>(ctx);
    static constexpr u32 folds[6][2] = {{212, 125}, {211, 124}, {204, 117}, {207, 120}, {221, 127}, {222, 128}};
    bool folded = modes_f_fold(code, folds, 6);
    if (!folded && (code == 215 || code == 214)) {
        u32 fighter = ld<u32>(ctx, mode + 128);
        u32 anchor = fighter != 0 ? ld<u32>(ctx, fighter + 34684) : 0;
        if (anchor != 0) {
            Frame f(ctx, 0x40);
            u32 m = f.at(0);
            call(ctx, func_002AC130, self, m);
            for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, m + k, ld<u32>(ctx, event + k));  // no poll: sixteen words
            call(ctx, func_00342A00, self, GameMode::members(mode) + AE::list, GameMode::owner.get(ctx, mode), anchor, m, code == 214 ? 8u : 1u);
        }
    }
    call(ctx, func_00316A70, self, mode, event, code);
}

GUEST_FUNCTION2(0x0034F250, 0x30, 0x00354310, 0x30, func_0034F250) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_003429E0, self, GameMode::members(mode) + AE::list);
    call(ctx, func_00316950, self, mode);
}

GUEST_FUNCTION2(0x0034F280, 0x30, 0x00354340, 0x30, func_0034F280) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_003429E0, self, GameMode::members(mode) + AE::list);
    call(ctx, func_003169E0, self, mode);
}

GUEST_FUNCTION_EU(0x0034F1F0, 0x60, func_0034F1F0) { ret(ctx, modes_f_remap(ctx, attached_remap_table, arg<1>(ctx))); }

}  // namespace guest
