// The battle's display presets: the stage's own (code 0, by stage number) and three fixed ones,
// applied to the active element of the battle's object list.
#include "guest/battle_main/battle_main.h"

namespace guest {

GUEST_DECLARE_EU(func_00307710);  // the fixed preset 3
GUEST_DECLARE_EU(func_00307760);  // the fixed preset 2
GUEST_DECLARE_EU(func_003077B0);  // the fixed preset 1
GUEST_DECLARE_EU(func_00307800);  // a row of the stage preset table
GUEST_DECLARE_EU(func_003B79C0);  // object list: set the active element's values
GUEST_DECLARE_EU(func_002F8910);

GUEST_FUNCTION_EU(0x002F8910, 0x120, func_002F8910) {
    u32 code = arg<0>(ctx) & 0xFFFF, row = arg<1>(ctx) & 0xFFFF, out = arg<2>(ctx);
    Frame frame(ctx, 0x20);
    u32 preset = frame.at(0);
    switch (code) {
    case 3: call(ctx, func_00307710, self, preset); break;
    case 2: call(ctx, func_00307760, self, preset); break;
    case 1: call(ctx, func_003077B0, self, preset); break;
    case 0: call(ctx, func_00307800, self, preset, row); break;
    default: return;  // no such preset: the output stays as it was
    }
    for (u32 i = 0; i < DisplayPreset::size; i += 4) {
        poll(ctx);
        st<u32>(ctx, out + i, ld<u32>(ctx, preset + i));
    }
}

GUEST_FUNCTION_EU(0x002F8A30, 0x50, func_002F8A30) {
    u32 b = arg<0>(ctx);
    Frame frame(ctx, 0x20);
    u32 preset = frame.at(0);
    call(ctx, func_002F8910, self, arg<1>(ctx), (u32)BattleState::stage_number.get(ctx, b), preset);
    call(ctx, func_003B79C0, self, BattleState::object_list.get(ctx, b), DisplayPreset::selector.get(ctx, preset),
         DisplayPreset::first_w.get(ctx, preset), DisplayPreset::second_w.get(ctx, preset),
         DisplayPreset::value_344.get(ctx, preset), DisplayPreset::value_348.get(ctx, preset));
}

}  // namespace guest
