// The options a battle starts from: the level factor each side's set-up stores and the match's
// time limit, and the defaults of the record that describes one match.
#include "guest/menu_screens/options_record.h"
#include "guest/option_classes/match_record.h"

namespace guest {

GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // the OptionsRecord
GUEST_DECLARE_EU(func_002C5130);  // its level factor
GUEST_DECLARE_EU(func_00351040);
GUEST_DECLARE_EU(func_003510E0);

namespace {

constexpr u32 match_static_record = 0x004BBB10;

f32 level_factor(GuestContext* ctx, u32 ra) {
    call(ctx, func_002C5130, ra, call(ctx, func_002C5110, ra));
    return ret_f_of(ctx);
}

}  // namespace

GUEST_FUNCTION_EU(0x00351040, 0x30, func_00351040) {
    u32 to = arg<0>(ctx);  // before the calls take $a0
    st_f(ctx, to, level_factor(ctx, self));
}

// Settings 3, 2, 1, 0 give no limit, 999, 600 and 300. The setting comes from the memory card: one
// outside them, which the game settings page shows as its default, takes the default setting's
// limit here too (logged once), so that the battle has the limit the page shows.
GUEST_FUNCTION_EU(0x00351070, 0x70, func_00351070) {
    u32 m = arg<0>(ctx);
    s32 setting = OptionsRecord::time_setting.get(ctx, call(ctx, func_002C5110, self));
    if (setting < 0 || setting > 3) {
        static bool logged;
        if (!logged) {
            logged = true;
            log_line("guest", "match setup: the time setting %d is none of 0 to 3: the battle takes setting %d's limit",
                     setting, OptionsRecord::default_words[1]);
        }
        setting = OptionsRecord::default_words[1];
    }
    switch (setting) {
    case 3: MatchRecord::time_limit.set(ctx, m, 0); break;
    case 2: MatchRecord::time_limit.set(ctx, m, 999); break;
    case 1: MatchRecord::time_limit.set(ctx, m, 600); break;
    default: MatchRecord::time_limit.set(ctx, m, 300); break;
    }
}

GUEST_FUNCTION_EU(0x003510E0, 0x120, func_003510E0) {
    u32 m = arg<0>(ctx);
    MatchRecord::kind.set(ctx, m, 0);
    MatchRecord::no_time_limit.set(ctx, m, 0);
    st<u32>(ctx, m + MatchRecord::roster.offset, 0);
    st<u32>(ctx, m + MatchRecord::roster.offset + 4, 0);
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        u32 e = m + MatchRecord::side_entries + SideSetup::size * side;
        f32 factor = level_factor(ctx, self);  // fetched afresh for each side
        for (u32 k = 0; k < 8; ++k) st<u16>(ctx, e + 2 * k, 0);           // no poll: eight settings
        for (u32 k = 0; k < 8; ++k) st_f(ctx, e + 16 + 4 * k, 0.0f);      // no poll: eight modifiers
        SideSetup::controller_value.set(ctx, e, factor);
    }
    MatchRecord::half_116.set(ctx, m, 0xFFFF);
    MatchRecord::time_limit.set(ctx, m, 0);
    MatchRecord::clash_flag.set(ctx, m, 0);
    MatchRecord::id.set(ctx, m, 0);
    MatchRecord::byte_124.set(ctx, m, 1);
    MatchRecord::word_128.set(ctx, m, 0);
}

// A static record of the guest data, reached through a table of functions.
GUEST_FUNCTION_EU(0x00351200, 0x10, func_00351200) { ret(ctx, match_static_record); }
GUEST_FUNCTION_EU(0x00351210, 0x10, func_00351210) {}

}  // namespace guest
