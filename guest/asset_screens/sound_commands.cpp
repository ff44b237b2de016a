// The screen commands for sounds and streams (play and stop a bank's sounds, start, cross-fade
// and stop the streams by file name), their variants that skip the first value, the bank load,
// and the display entry and mode of an object of the screen's layer.
#include "guest/asset_screens/asset_screens.h"

namespace guest {

GUEST_DECLARE_EU(func_001A2560);   // sound stop
GUEST_DECLARE_EU(func_001A2620);   // sound play
GUEST_DECLARE_EU(func_001A21D0);   // stream start
GUEST_DECLARE_EU(func_001A2360);   // stream cross-fade
GUEST_DECLARE_EU(func_001A22B0);   // stream slot word
GUEST_DECLARE_EU(func_001A22D0);   // stream stop
GUEST_DECLARE_EU(func_001A2810);   // sound bank load
GUEST_DECLARE_EU(func_00157370);   // file index of a name
GUEST_DECLARE_EU(func_0019C750);   // object position of a key
GUEST_DECLARE_EU(func_001583C0);   // object display entry
GUEST_DECLARE_EU(func_00157FA0);   // object display mode word
GUEST_DECLARE2(func_00157FC0, 0x00157FC0, 0x00158B10);   // object display mode
GUEST_DECLARE_EU(func_001AB920);   // sound play command

namespace {
constexpr u32 snd_banks = 324, snd_bank_slots = 3, snd_layer = 160, snd_layer_objects = 168;
constexpr u32 snd_cases = 0x00495A30, snd_modes = 8;

// The variants read from value 1 on: value 0 is passed over unread (after a test of the head
// where the command makes one; without it an empty list is refused, logged).
bool snd_skip_first(ScreenArgs& a, bool tested) {
    if (a.node == 0 && !tested) {
        log_line("guest", "screen command %s: an empty list where one value is needed; skipped", a.command);
        return false;
    }
    sa_skip(a);
    return true;
}

// The stream start: the name's file index in a word of the frame, passed by address.
void snd_stream_start(GuestContext* ctx, ScreenArgs& a, u32 ra) {
    u32 s = arg<0>(ctx);
    u32 file = sa_present(a) ? call(ctx, func_00157370, ra, sa_name_or(a, 0), 0u) : 0u;
    u32 mode = sa_int_or(a, (u32)-1);
    if (file != 0) {
        Frame f(ctx, 0x20);
        u32 word = f.at(0x10);
        st<u32>(ctx, word, file);
        call(ctx, func_001A21D0, ra, s, word, mode);
    }
    ret(ctx, k_cmd_done);
}

void snd_crossfade(GuestContext* ctx, ScreenArgs& a, u32 ra) {
    u32 s = arg<0>(ctx);
    u32 file = sa_present(a) ? call(ctx, func_00157370, ra, sa_name_or(a, 0), 0u) : 0u;
    u32 mode = sa_int_or(a, 1);
    f32 time = sa_float_or(a, 0.0f);
    Frame f(ctx, 0x20);
    u32 word = f.at(0x10);
    st<u32>(ctx, word, file);
    call(ctx, func_001A2360, ra, s, word, mode, time);
    ret(ctx, k_cmd_done);
}

void snd_stream_stop(GuestContext* ctx, ScreenArgs& a, u32 ra) {
    u32 s = arg<0>(ctx);
    f32 time = sa_float_or(a, 1.0f);
    u32 mode = sa_int_or(a, 0);
    if (mode == 1)
        call(ctx, func_001A22B0, ra, s, 2u);
    else
        call(ctx, func_001A22D0, ra, s, time);
    ret(ctx, k_cmd_done);
}

void snd_stop(GuestContext* ctx, ScreenArgs& a, u32 ra) {
    u32 s = arg<0>(ctx);
    u32 key = sa_int_or(a, 0), slot = sa_int_or(a, 0), index = sa_int_or(a, (u32)-1);
    call(ctx, func_001A2560, ra, s, key, slot, index);
    ret(ctx, k_cmd_done);
}

// The display-mode case bodies, in the order of their entries from +0x130.
struct SndCase {
    bool word;  // the mode word setter rather than the mode setter
    u32 value;
};
constexpr SndCase snd_case_bodies[snd_modes] = {{false, 5}, {false, 0}, {false, 2}, {false, 4},
                                                {false, 1}, {false, 3}, {true, 4},  {true, 5}};
constexpr u32 snd_case_first = 0x130, snd_case_step = 0x14;

void snd_case(GuestContext* ctx, u32 object, u32 k, u32 ra) {
    call(ctx, snd_case_bodies[k].word ? func_00157FA0 : func_00157FC0, ra, object, snd_case_bodies[k].value);
}
}  // namespace

GUEST_FUNCTION_EU(0x001AB860, 0xC0, func_001AB860) {
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "sound stop");
    snd_stop(ctx, a, self);
}

GUEST_FUNCTION_EU(0x001AB920, 0x120, func_001AB920) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "sound");
    u32 sound = sa_int_or(a, 0), b = sa_int_or(a, 127), c = sa_int_or(a, 64), slot = sa_int_or(a, 0),
        index = sa_int_or(a, (u32)-1);
    call(ctx, func_001A2620, self, s, sound, b, c, slot, index);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB7C0, 0xA0, func_001AB7C0) {
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "stream start");
    snd_stream_start(ctx, a, self);
}

GUEST_FUNCTION_EU(0x001ABAF0, 0xD0, func_001ABAF0) {
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "stream cross-fade");
    snd_crossfade(ctx, a, self);
}

GUEST_FUNCTION_EU(0x001ABA40, 0xB0, func_001ABA40) {
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "stream stop");
    snd_stream_stop(ctx, a, self);
}

GUEST_FUNCTION_EU(0x001AC830, 0xB0, func_001AC830) {
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "stream start");
    snd_skip_first(a, true);
    snd_stream_start(ctx, a, self);
}

GUEST_FUNCTION_EU(0x001AC9E0, 0xD0, func_001AC9E0) {
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "stream cross-fade");
    if (!snd_skip_first(a, false)) return ret(ctx, k_cmd_done);
    snd_crossfade(ctx, a, self);
}

GUEST_FUNCTION_EU(0x001AC930, 0xB0, func_001AC930) {
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "stream stop");
    if (!snd_skip_first(a, false)) return ret(ctx, k_cmd_done);
    snd_stream_stop(ctx, a, self);
}

GUEST_FUNCTION_EU(0x001ACAB0, 0xD0, func_001ACAB0) {
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "sound stop");
    snd_skip_first(a, true);
    snd_stop(ctx, a, self);
}

GUEST_FUNCTION_EU(0x001ACB80, 0x30, func_001ACB80) {
    u32 list = arg<1>(ctx);
    if (list != 0) list = ScriptArg::next.get(ctx, list);
    ret(ctx, call(ctx, func_001AB920, self, arg<0>(ctx), list));
}

GUEST_FUNCTION_EU(0x001ACBB0, 0xB0, func_001ACBB0) {
    u32 s = arg<0>(ctx), phase = arg<2>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "sound bank");
    if (!sa_present(a)) return ret(ctx, k_cmd_done);
    u32 name = sa_name(a), slot = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    if (slot >= snd_bank_slots) {
        log_line("guest", "screen command sound bank: bank slot %d is not one of the %u", (s32)slot, snd_bank_slots);
        return ret(ctx, k_cmd_done);
    }
    if (ld<u32>(ctx, s + snd_banks + 4 * slot) == 0 && phase == 1) {
        u32 file = call(ctx, func_00157370, self, name, 0u);
        call(ctx, func_001A2810, self, s, file, slot);
    }
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001ACFE0, 0x1F0, func_001ACFE0) {
    if (entry >= self + snd_case_first && entry < self + snd_case_first + snd_modes * snd_case_step &&
        (entry - self - snd_case_first) % snd_case_step == 0) {
        // A case body entered from its jump table: the object is in $s0.
        snd_case(ctx, reg(ctx, S0), (entry - self - snd_case_first) / snd_case_step, self);
        return ret(ctx, k_cmd_done);
    }
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "object display");
    snd_skip_first(a, true);
    u32 key = sa_int_or(a, (u32)-1), shown = sa_int_or(a, (u32)-1), mode = sa_int_or(a, (u32)-1);
    if (s == 0) return ret(ctx, k_cmd_done);
    u32 layer = ld<u32>(ctx, s + snd_layer);
    if (layer == 0) return ret(ctx, k_cmd_done);
    u32 table = ld<u32>(ctx, layer + snd_layer_objects);
    u32 object = 0;
    if (table != 0) {
        s32 p = (s32)call(ctx, func_0019C750, self, table, key & 0xFFFF);
        object = p == -1 ? 0 : ld<u32>(ctx, table + 4 + 4 * (u32)p);
    }
    if (object == 0) return ret(ctx, k_cmd_done);
    if (shown != (u32)-1) call(ctx, func_001583C0, self, object, shown & 0xFFFF);
    if (mode != (u32)-1) {
        u32 k = 0;  // modes outside 0-7 take the first case body
        if (mode < snd_modes) {
            u32 target = ld<u32>(ctx, snd_cases + 4 * mode);
            u32 off = target - self - snd_case_first;
            if (target < self + snd_case_first || off >= snd_modes * snd_case_step || off % snd_case_step != 0)
                fatal(ctx, "object display: jump table word %08X for mode %u is not a case of the command", target,
                      mode);
            k = off / snd_case_step;
        }
        snd_case(ctx, object, k, self);
    }
    ret(ctx, k_cmd_done);
}
GUEST_ENTRY_EU(0x001AD110, func_001ACFE0);
GUEST_ENTRY_EU(0x001AD124, func_001ACFE0);
GUEST_ENTRY_EU(0x001AD138, func_001ACFE0);
GUEST_ENTRY_EU(0x001AD14C, func_001ACFE0);
GUEST_ENTRY_EU(0x001AD160, func_001ACFE0);
GUEST_ENTRY_EU(0x001AD174, func_001ACFE0);
GUEST_ENTRY_EU(0x001AD188, func_001ACFE0);
GUEST_ENTRY_EU(0x001AD19C, func_001ACFE0);

}  // namespace guest
