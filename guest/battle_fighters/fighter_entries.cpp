// This-adjusting entries of the Fighter's event-script runner part and of the two fighter
// sound-holder classes, and the Japanese release's fighter functions of its own: the down vector,
// the ground point and the request-pending test with their entries.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

GUEST_DECLARE2(func_002FB800, 0x002FB800, 0x003005C0);  // event-script interpreter
GUEST_DECLARE_EU(func_002E48B0);                       // first sound-holder class: deleting destructor
GUEST_DECLARE_JP(func_002E8140);
GUEST_DECLARE_JP(func_002E8160);

namespace {
void entries_adjust(GuestContext* ctx, Reg r, u32 by, GuestFunction fn) {
    set_reg(ctx, r, (u32)reg(ctx, r) - by);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x002EC270, 0x20, func_002EC270) { entries_adjust(ctx, A1, 34464, func_002FB800); }
GUEST_FUNCTION_EU(0x002EC2B0, 0x10, func_002EC2B0) { entries_adjust(ctx, A0, 80, func_002E48B0); }
GUEST_FUNCTION_EU(0x002EC2C0, 0x10, func_002EC2C0) { entries_adjust(ctx, A0, 100, func_002E48B0); }
GUEST_FUNCTION_EU(0x002EC2D0, 0x10, func_002EC2D0) { entries_adjust(ctx, A0, 76, func_002E48B0); }
GUEST_FUNCTION_EU(0x002EC2E0, 0x10, func_002EC2E0) { entries_adjust(ctx, A0, 80, func_002EADC0); }
GUEST_FUNCTION_EU(0x002EC2F0, 0x10, func_002EC2F0) { entries_adjust(ctx, A0, 100, func_002EADC0); }
GUEST_FUNCTION_EU(0x002EC300, 0x10, func_002EC300) { entries_adjust(ctx, A0, 76, func_002EADC0); }

// ---- The Japanese release's own fighter functions --------------------------------------------
namespace {
constexpr u32 entries_ground_height_jp = 0x00506C5C;  // $gp - 30996
constexpr u32 entries_stage_heights_jp = 0x004BAE50;
}  // namespace

GUEST_FUNCTION_JP(0x002E8140, 0x20, func_002E8140) {
    u32 out = arg<0>(ctx);
    st_f(ctx, out, 0.0f);
    st_f(ctx, out + 4, -1.0f);
    st_f(ctx, out + 8, 0.0f);
    st_f(ctx, out + 12, 1.0f);
}

GUEST_FUNCTION_JP(0x002E8160, 0x90, func_002E8160) {
    u32 out = arg<0>(ctx), f = arg<1>(ctx);
    u32 p = Fighter::transform.get(ctx, f) + 48;
    f32 y = ld_f(ctx, entries_ground_height_jp);
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b != 0) {
        u32 stage = ld<u32>(ctx, b + 680);
        if (stage != 0 && BattleState::step.get(ctx, b) == 4)
            y = cvt_s_w(ld<s16>(ctx, entries_stage_heights_jp + 12 * ld<u16>(ctx, stage + 464) + 6));
    }
    st<u32>(ctx, out, ld<u32>(ctx, p));
    st_f(ctx, out + 4, y);
    st<u32>(ctx, out + 8, ld<u32>(ctx, p + 8));
    st<u32>(ctx, out + 12, ld<u32>(ctx, p + 12));
}

GUEST_FUNCTION_JP(0x002EE150, 0x20, func_002EE150) { ret(ctx, ld<s16>(ctx, arg<0>(ctx) + 34708) != -1 ? 1 : 0); }

// The two entries the Japanese mode-manager part's table adds, adjusting the object in $a1.
GUEST_FUNCTION_JP(0x002F09E0, 0x10, func_002F09E0) { entries_adjust(ctx, A1, 128, func_002E8140); }
GUEST_FUNCTION_JP(0x002F09F0, 0x10, func_002F09F0) { entries_adjust(ctx, A1, 128, func_002E8160); }

}  // namespace guest
