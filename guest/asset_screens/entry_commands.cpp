// The screen commands on a screen's displayable entries: interpolation, positions, scales and
// places (at once or timed), showing, place-and-update, value lists; the two asset entries laid
// out side by side; and the picture a script loads by name, shows centred and hands to timed
// transitions.
#include "guest/asset_screens/asset_screens.h"
#include "guest/scene_setup/scene_setup.h"
#include "guest/screens/scripted_scene.h"

namespace guest {

GUEST_DECLARE_EU(func_001A8F80);   // entry interpolation
GUEST_DECLARE_EU(func_001A9060);   // entry vector at once
GUEST_DECLARE_EU(func_001A9010);   // entry vector timed
GUEST_DECLARE_EU(func_001A93A0);   // entry scale at once
GUEST_DECLARE_EU(func_001A92A0);   // entry scale timed
GUEST_DECLARE_EU(func_001A91A0);   // entry place at once
GUEST_DECLARE_EU(func_001A90A0);   // entry place timed
GUEST_DECLARE_EU(func_001A94E0);   // entry stop
GUEST_DECLARE_EU(func_001A94C0);   // entry show
GUEST_DECLARE_EU(func_001A0C70);   // the table entry of an index
GUEST_DECLARE_EU(func_001A0C80);   // entry present
GUEST_DECLARE_EU(func_001A0CA0);   // view of a key
GUEST_DECLARE_EU(func_001A9510);   // entry update with a view
GUEST_DECLARE_EU(func_001A96D0);   // entry value list
GUEST_DECLARE_EU(func_001A96A0);   // entry current list index
GUEST_DECLARE_EU(func_001A0680);   // asset slot loaded
GUEST_DECLARE_EU(func_001A0650);   // asset slot value
GUEST_DECLARE_EU(func_001A08E0);   // entry from an asset
GUEST_DECLARE_EU(func_001A1930);   // screen rectangle
GUEST_DECLARE_EU(func_00157370);   // file index of a name
GUEST_DECLARE_EU(func_001A9C40);   // ScreenEntry constructor
GUEST_DECLARE_EU(func_001A8440);   // entry file binding
GUEST_DECLARE_EU(func_001A8260);   // entry file loaded
GUEST_DECLARE_EU(func_001A97F0);   // entry image size and mode
GUEST_DECLARE_EU(func_001A8FB0);   // entry value
GUEST_DECLARE_EU(func_001CB090);   // the screen clock
GUEST_DECLARE(func_00139590);   // get_system
GUEST_DECLARE(func_00100670);      // mem_alloc
GUEST_DECLARE_EU(func_001A0600);   // asset slot idle
GUEST_DECLARE_EU(func_001A05A0);   // asset slot release
GUEST_DECLARE_EU(func_001A0740);   // asset slot load
GUEST_DECLARE_EU(func_001A16E0);   // one-shot byte
GUEST_DECLARE_EU(func_001A1600);   // confirm prompt shown
GUEST_DECLARE_EU(func_001A16A0);   // confirm prompt closed
GUEST_DECLARE_EU(func_001A20C0);   // slot stream stop
GUEST_DECLARE_EU(func_001A1020);   // after the confirmation
GUEST_DECLARE_EU(func_001CB020);   // view state reset, clock set
GUEST_DECLARE(func_00138DE0);   // the pad state block
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);   // pressed buttons of a port
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);   // sound effect request
GUEST_DECLARE_EU(func_001A94A0);   // entry flag off
GUEST_DECLARE_EU(func_001A94B0);   // entry flag on with a value
GUEST_DECLARE_EU(func_001A0A20);   // pending entry created
GUEST_DECLARE_EU(func_001A0B40);   // pending entry ready
GUEST_DECLARE_EU(func_001ADF40);   // entry placement

namespace {
constexpr u32 ec_entries = 66, ec_list_max = 32, ec_entry_size = 400;

// The entry at an index of the screen's table; an index outside it answers 0, logged.
u32 ec_entry(GuestContext* ctx, u32 s, u32 index, const char* command) {
    if (index >= ec_entries) {
        log_line("guest", "screen command %s: entry %d is outside the screen's %u", command, (s32)index, ec_entries);
        return 0;
    }
    return ld<u32>(ctx, s + ScriptedScene::sprites + 4 * index);
}

// The two timed forms of the entry commands: at once when the span is not positive.
bool ec_at_once(f32 t0, f32 t1) { return fsub(t1, t0) <= 0.0f; }

// The place and update of an entry: placed unless x or y is -1.0, then updated with the view
// of its key (its mode word when asked, else 0).
void ec_place_update(GuestContext* ctx, u32 s, u32 e, u32 again, f32 x, f32 y, bool keyed, u32 ra) {
    if (x != -1.0f && y != -1.0f) call(ctx, func_001A91A0, ra, again, (u32)-1, x, y);
    u32 key = keyed ? ld<u32>(ctx, e + 216) : 0;
    u32 view = call(ctx, func_001A0CA0, ra, s, key);
    call(ctx, func_001A9510, ra, e, view);
}
}  // namespace

namespace {
// Interpolation: index, then a and b (no defaults) and c (1.0); the method takes c, a, b.
void ec_interpolate(GuestContext* ctx, u32 ra) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), ra, "interpolate");
    u32 index = sa_int(a);
    f32 va = sa_float_or(a, 0.0f), vb = sa_float_or(a, 0.0f), vc = sa_float_or(a, 1.0f);
    u32 e = a.short_list ? 0 : ec_entry(ctx, s, index, "interpolate");
    if (e != 0) call(ctx, func_001A8F80, ra, e, vc, va, vb);
    ret(ctx, k_cmd_done);
}

// Place and update: index, (a skipped value,) the key flag, x and y.
void ec_place_update_command(GuestContext* ctx, bool skip_one, u32 ra) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), ra, "place and update");
    u32 index = sa_int(a);
    if (skip_one) sa_skip(a);
    u32 flag = sa_int_or(a, 0);
    f32 x = sa_float_or(a, 0.0f), y = sa_float_or(a, 0.0f);
    if (a.short_list) return ret(ctx, k_cmd_done);
    u32 e = call(ctx, func_001A0C70, ra, s, index);
    if (e == 0) return ret(ctx, k_cmd_done);
    u32 again = x != -1.0f && y != -1.0f ? call(ctx, func_001A0C70, ra, s, index) : e;
    ec_place_update(ctx, s, e, again, x, y, flag != 0, ra);
    ret(ctx, k_cmd_done);
}

// Stop then show an entry, the second fetched from the table again.
void ec_refresh(GuestContext* ctx, u32 ra) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), ra, "show entry");
    u32 index = sa_int(a);
    u32 e = a.short_list ? 0 : ec_entry(ctx, s, index, "show entry");
    if (e != 0) {
        call(ctx, func_001A94E0, ra, e);
        call(ctx, func_001A94C0, ra, ec_entry(ctx, s, index, "show entry"));
    }
    ret(ctx, k_cmd_done);
}
}  // namespace

GUEST_FUNCTION_EU(0x001AD550, 0xF0, func_001AD550) { ec_interpolate(ctx, self); }

GUEST_FUNCTION_EU(0x001AA590, 0xF0, func_001AA590) { ec_interpolate(ctx, self); }

GUEST_FUNCTION_EU(0x001AD640, 0x180, func_001AD640) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "vector");
    u32 index = sa_int(a);
    f32 t0 = sa_float_or(a, 0.0f), t1 = sa_float_or(a, 0.0f);
    f32 x = sa_float_or(a, 0.0f), y = sa_float_or(a, 0.0f), z = sa_float_or(a, 0.0f);
    u32 e = a.short_list ? 0 : ec_entry(ctx, s, index, "vector");
    if (e == 0) return ret(ctx, k_cmd_done);
    if (ec_at_once(t0, t1))
        call(ctx, func_001A9060, self, e, x, y, z);
    else
        call(ctx, func_001A9010, self, e, x, y, z, t0, t1);
    ret(ctx, k_cmd_done);
}

namespace {
// The scale and place commands: entry, two times, two values, a rate and a count; at once or over
// the times.
void ec_pair_command(GuestContext* ctx, u32 self, const char* what, GuestFunction at_once, GuestFunction timed,
                     f32 value_default) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, what);
    u32 index = sa_int(a);
    f32 t0 = sa_float_or(a, 0.0f), t1 = sa_float_or(a, 0.0f);
    f32 v0 = sa_float_or(a, value_default), v1 = sa_float_or(a, value_default), k = sa_float_or(a, 0.0f);
    u32 n = sa_int_or(a, 0);
    u32 e = a.short_list ? 0 : ec_entry(ctx, s, index, what);
    if (e == 0) return ret(ctx, k_cmd_done);
    if (ec_at_once(t0, t1))
        call(ctx, at_once, self, e, n, v0, v1);
    else
        call(ctx, timed, self, e, n, v0, v1, t0, t1, k);
    ret(ctx, k_cmd_done);
}
}  // namespace

GUEST_FUNCTION_EU(0x001AD7C0, 0x1B0, func_001AD7C0) { ec_pair_command(ctx, self, "scale", func_001A93A0, func_001A92A0, 1.0f); }
GUEST_FUNCTION_EU(0x001AD970, 0x1B0, func_001AD970) { ec_pair_command(ctx, self, "place", func_001A91A0, func_001A90A0, 0.0f); }

GUEST_FUNCTION_EU(0x001ADB20, 0x60, func_001ADB20) { ec_refresh(ctx, self); }

GUEST_FUNCTION_EU(0x001ABBC0, 0x60, func_001ABBC0) { ec_refresh(ctx, self); }

GUEST_FUNCTION_EU(0x001ADB80, 0x190, func_001ADB80) { ec_place_update_command(ctx, true, self); }

GUEST_FUNCTION_EU(0x001ABC20, 0x180, func_001ABC20) { ec_place_update_command(ctx, false, self); }

GUEST_FUNCTION_EU(0x001ADD10, 0x150, func_001ADD10) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "value list");
    u32 index = sa_int(a);
    u32 current = sa_int_or(a, 0);
    s32 count = (s32)sa_int_or(a, 0);
    if (a.short_list) return ret(ctx, k_cmd_done);
    if (count > (s32)ec_list_max) count = (s32)ec_list_max;
    u32 e = ec_entry(ctx, s, index, "value list");
    Frame f(ctx, 0x90);
    u32 values = f.at(0x10);
    if (count > 0) {
        for (s32 i = 0; i < count && sa_present(a); ++i) {
            poll(ctx);
            st_f(ctx, values + 4 * (u32)i, sa_float_or(a, 0.0f));
        }
        if (e != 0) call(ctx, func_001A96D0, self, e, values, (u32)count & 0xFFFF);
    }
    if (e != 0) call(ctx, func_001A96A0, self, e, current & 0xFFFF);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC4D0, 0x2E0, func_001AC4D0) {
    using namespace ScriptedScene;
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "asset layout");
    sa_int(a);
    s32 x = (s32)sa_int(a), y = (s32)sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    if (call(ctx, func_001A0680, self, s, 0u) == 0) return ret(ctx, k_cmd_wait);
    if (call(ctx, func_001A0C80, self, s, 64u) == 0) {
        u32 v = call(ctx, func_001A0650, self, s, 0u, 1u);
        call(ctx, func_001A08E0, self, s, 64u, v, 7u);
    }
    if (call(ctx, func_001A0680, self, s, 1u) != 0 && call(ctx, func_001A0C80, self, s, 65u) == 0) {
        u32 v = call(ctx, func_001A0650, self, s, 1u, 2u);
        call(ctx, func_001A08E0, self, s, 65u, v, 7u);
    }
    const s32 dx[2] = {128, 384};
    const u32 fields[2] = {sprite_64.offset, sprite_65.offset};
    for (u32 i = 0; i < 2; ++i) {  // no poll: the two asset entries
        u32 e = ld<u32>(ctx, s + fields[i]);
        if (e == 0) continue;
        ec_place_update(ctx, s, e, e, cvt_s_w(x + dx[i]), cvt_s_w(y + 64), true, self);
    }
    f32 base = ld_f(ctx, fade_depth_base);
    if (sprite_64.get(ctx, s) != 0) st_f(ctx, sprite_64.get(ctx, s) + 212, fsub(base, 21.0f));
    if (sprite_65.get(ctx, s) != 0) st_f(ctx, sprite_65.get(ctx, s) + 212, fsub(base, 22.0f));
    call(ctx, func_001A1930, self, s, 0u, cvt_s_w(x), cvt_s_w(y), 512.0f, 256.0f);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001ACD60, 0x280, func_001ACD60) {
    using namespace ScriptedScene;
    u32 s = arg<0>(ctx), phase = arg<2>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "picture");
    u32 file = 0;
    f32 x = -1.0f, y = -1.0f;
    if (sa_present(a)) {
        file = call(ctx, func_00157370, self, sa_name_or(a, 0), 0u);
        x = sa_float_or(a, -1.0f);
        y = sa_float_or(a, -1.0f);
    }
    if (s == 0) return ret(ctx, k_cmd_done);
    if (phase != 0) {
        if (picture.get(ctx, s) != 0) removing.set(ctx, s, picture.get(ctx, s));
        picture_x.set(ctx, s, x);
        picture_y.set(ctx, s, y);
        u32 e = call(ctx, func_00100670, self, ec_entry_size);
        if (e != 0) call(ctx, func_001A9C40, self, e, s, 1u);
        picture.set(ctx, s, e);
        if (e != 0) {
            call(ctx, func_001A8440, self, e, file);
            picture_alpha.set(ctx, s, 0.0f);
            picture_fade.set(ctx, s, 1);
            picture_prepared.set(ctx, s, 1);
        }
        return ret(ctx, k_cmd_done);
    }
    picture_file.set(ctx, s, file);
    if (picture_fade.get(ctx, s) != 1) return ret(ctx, k_cmd_done);
    u32 e = picture.get(ctx, s);
    if (call(ctx, func_001A8260, self, e) == 0) return ret(ctx, k_cmd_loading);
    u16 w = ld<u16>(ctx, e + 370), h = ld<u16>(ctx, e + 372);
    picture_x.set(ctx, s, fadd(picture_x.get(ctx, s), fdiv(cvt_s_w(w), 2.0f)));
    picture_y.set(ctx, s, fadd(picture_y.get(ctx, s), fdiv(cvt_s_w(h), 2.0f)));
    call(ctx, func_001A97F0, self, e, (u32)w, (u32)h, 5u);
    call(ctx, func_001A91A0, self, e, (u32)-1, picture_x.get(ctx, s), picture_y.get(ctx, s));
    call(ctx, func_001A8FB0, self, e, 0.0f);
    st<u32>(ctx, e + 216, 5);
    st<u8>(ctx, e + 392, 1);
    u32 v = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    call(ctx, func_001A9510, self, e, v != 0 ? v + 672 : 0u);
    picture_fade.set(ctx, s, 2);
    ret(ctx, k_cmd_done);
}

namespace {
void ec_transition(GuestContext* ctx, u32 state, u32 ra) {
    u32 s = arg<0>(ctx), phase = arg<2>(ctx);
    if (phase != 0) return ret(ctx, k_cmd_done);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), ra, "transition");
    sa_float_or(a, 0.0f);
    if (s != 0) {
        call(ctx, func_001CB090, ra, s);
        f32 t = ret_f_of(ctx);
        ScriptedScene::transition_start.set(ctx, s, t);
        ScriptedScene::transition_end.set(ctx, s, fadd(t, 0.5f));
        ScriptedScene::picture_fade.set(ctx, s, state);
    }
    ret(ctx, k_cmd_done);
}
}  // namespace

GUEST_FUNCTION_EU(0x001ACC60, 0x80, func_001ACC60) { ec_transition(ctx, 5, self); }

GUEST_FUNCTION_EU(0x001ACCE0, 0x80, func_001ACCE0) { ec_transition(ctx, 3, self); }

// Entry from an asset slot: once slot j is loaded, entry i is made from its record k, set up with l.
GUEST_FUNCTION_EU(0x001ABDC0, 0x100, func_001ABDC0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "entry from asset");
    u32 i = sa_int(a), j = sa_int(a), k = sa_int(a), l = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    if (call(ctx, func_001A0680, self, s, j) == 0) return ret(ctx, k_cmd_wait);
    if (call(ctx, func_001A0C80, self, s, i) != 0) return ret(ctx, k_cmd_done);
    u32 r = call(ctx, func_001A0650, self, s, j, k);
    call(ctx, func_001A08E0, self, s, i, r, l);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001ABDA0, 0x20, func_001ABDA0) { jump(ctx, func_001ADF40); }

GUEST_FUNCTION_EU(0x001ABEC0, 0x70, func_001ABEC0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "asset release");
    u32 i = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    if (call(ctx, func_001A0600, self, s, i) == 0) return ret(ctx, k_cmd_wait);
    call(ctx, func_001A05A0, self, s, i);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001ABF30, 0x90, func_001ABF30) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "asset load");
    u32 i = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    u32 file = sa_present(a) ? call(ctx, func_00157370, self, sa_name_or(a, 0), 0u) : 0u;
    ret(ctx, call(ctx, func_001A0740, self, s, i, file) == 0 ? k_cmd_loading : k_cmd_done);
}

GUEST_FUNCTION_EU(0x001ABFC0, 0x100, func_001ABFC0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "confirm wait");
    f32 t = sa_float(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    call(ctx, func_001CB090, self, s);
    f32 now = ret_f_of(ctx);
    if (!(now >= fmul(t, 1000.0f))) return ret(ctx, k_cmd_wait);
    if (call(ctx, func_001A16E0, self, s) != 0) {
        call(ctx, func_001A1600, self, s);
        return ret(ctx, k_cmd_wait);
    }
    u32 pad = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), 0u);
    if (!(pad & 0x4000)) {
        call(ctx, func_001A1600, self, s);
        return ret(ctx, k_cmd_wait);
    }
    call(ctx, func_00139590, self);
    u32 system = call(ctx, func_00139590, self);
    call(ctx, func_001B5FF0, self, ld<u32>(ctx, system + 16), 6u, 127u, 64u);
    call(ctx, func_001A20C0, self, s);
    call(ctx, func_001A16A0, self, s);
    call(ctx, func_001CB020, self, s, 0.0f);
    call(ctx, func_001A1020, self, s);
    ret(ctx, k_cmd_done);
}

// The screen entries' flag, value, placement and load, the screen flag, and the no-op marker.
GUEST_FUNCTION_EU(0x001ADE60, 0x50, func_001ADE60) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "entry flag off");
    u32 i = sa_int(a);
    u32 e = a.short_list ? 0 : ec_entry(ctx, s, i, "entry flag off");
    if (e != 0) call(ctx, func_001A94A0, self, e);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001ADEB0, 0x90, func_001ADEB0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "entry flag on");
    u32 i = sa_int(a);
    sa_skip(a);
    u32 value = sa_int_or(a, 0);
    u32 e = a.short_list ? 0 : ec_entry(ctx, s, i, "entry flag on");
    if (e != 0) call(ctx, func_001A94B0, self, e, value);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001ADF40, 0x1A0, func_001ADF40) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "entry placement");
    u32 i = sa_int(a);
    f32 x = sa_float_or(a, 0.0f), y = sa_float_or(a, 0.0f), sx = sa_float_or(a, 1.0f), sy = sa_float_or(a, 1.0f);
    u32 frame = sa_int_or(a, 0);
    f32 alpha = sa_float_or(a, 1.0f);
    u32 e = a.short_list ? 0 : ec_entry(ctx, s, i, "entry placement");
    if (e != 0) {
        call(ctx, func_001A93A0, self, e, (u32)-1, sx, sy);
        call(ctx, func_001A8FB0, self, e, alpha);
        call(ctx, func_001A91A0, self, e, frame, x, y);
    }
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AE0E0, 0x160, func_001AE0E0) {
    u32 s = arg<0>(ctx), phase = arg<2>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "entry load");
    u32 i = sa_int(a);
    u32 file = sa_present(a) ? call(ctx, func_00157370, self, sa_name_or(a, 0), 0u) : 0u;
    u32 width = sa_int_or(a, (u32)-1), height = sa_int_or(a, (u32)-1), value = sa_int_or(a, 0);
    if (a.short_list) return ret(ctx, k_cmd_done);
    if (phase == 0) return ret(ctx, call(ctx, func_001A0B40, self, s, i) == 0 ? k_cmd_loading : k_cmd_done);
    if (phase == 1) call(ctx, func_001A0A20, self, s, i, file, width, height, value);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AE240, 0x10, func_001AE240) { ret(ctx, k_cmd_done); }

GUEST_FUNCTION_EU(0x001AE490, 0x40, func_001AE490) {
    if (arg<0>(ctx) != 0) ScriptedScene::layout_hold.set(ctx, arg<0>(ctx), 0);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AE4D0, 0x50, func_001AE4D0) {
    if (arg<0>(ctx) != 0) ScriptedScene::layout_hold.set(ctx, arg<0>(ctx), 1);
    ret(ctx, k_cmd_done);
}

}  // namespace guest
