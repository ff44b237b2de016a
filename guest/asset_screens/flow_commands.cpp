// The screen commands for the flow of a screen's script: waits on the screen clock and on the
// screen's members, the timed modes and colour of its sprite control, showing its scene and
// asset entries, the menu and its table, two volume factors, the screen rectangle, and the load
// of a named file into the screen's file reader.
#include "guest/asset_screens/asset_screens.h"
#include "guest/screens/scripted_scene.h"

namespace guest {

GUEST_DECLARE_EU(func_001A0D60);   // screen ready
GUEST_DECLARE_EU(func_0019E740);   // a member still busy
GUEST_DECLARE_EU(func_001CB020);   // view state reset, clock set
GUEST_DECLARE_EU(func_001CB090);   // the screen clock
GUEST_DECLARE_EU(func_002E1CC0);   // loading display: done
GUEST_DECLARE_EU(func_001A0DA0);   // sprite-control timed mode
GUEST_DECLARE_EU(func_001A0DC0);   // sprite-control colour
GUEST_DECLARE_EU(func_001A94E0);   // entry: stop
GUEST_DECLARE_EU(func_001A94C0);   // entry: show
GUEST_DECLARE_EU(func_001A1910);   // show the scene object and the asset entries
GUEST_DECLARE_EU(func_001A1B20);   // show or hide the scene object and the asset entries
GUEST_DECLARE_EU(func_001A1810);   // scene object selection
GUEST_DECLARE_EU(func_001A1C70);   // display step, 0 while not done
GUEST_DECLARE_EU(func_001A3EE0);   // stream volume factor
GUEST_DECLARE_EU(func_001A3EF0);   // cross-fade volume factor
GUEST_DECLARE_EU(func_001A3F10);   // display object release
GUEST_DECLARE_EU(func_0035C830);   // file index of a name with a suffix
GUEST_DECLARE_EU(func_001A1050);   // the screen's menu widget
GUEST_DECLARE_EU(func_001A15E0);   // table entry {value, file}
GUEST_DECLARE_EU(func_001A3F50);   // display object set-up for a value
GUEST_DECLARE_EU(func_001A72B0);   // rectangle to the display object
GUEST_DECLARE_EU(func_001A7230);   // load a file by path into the file reader

namespace {
constexpr u32 fc_timed_codes = 0x003E8110, fc_timed_count = 7;
constexpr u32 fc_table_suffix = 0x00495A50, fc_file_suffix = 0x00495A58, fc_file_folder = 0x00495A60;
constexpr u32 fc_name_max = 255;

// A name as the 256-byte buffers of the file-load command hold it: longer ones are cut, logged.
u32 fc_copy(GuestContext* ctx, u32 address, char* out, u32 at, const char* what) {
    char part[fc_name_max + 2];
    u32 n = guest_string(ctx, address, part, sizeof part);
    if (n > fc_name_max) {
        log_line("guest", "screen file load: the %s is longer than %u characters; cut", what, fc_name_max);
        n = fc_name_max;
    }
    u32 room = fc_name_max - at;
    if (n > room) {
        log_line("guest", "screen file load: the path is longer than %u characters; cut", fc_name_max);
        n = room;
    }
    for (u32 i = 0; i < n; ++i) out[at + i] = part[i];  // no poll: a host copy
    out[at + n] = 0;
    return at + n;
}
}  // namespace

GUEST_FUNCTION_EU(0x001AC0C0, 0x70, func_001AC0C0) {
    u32 s = arg<0>(ctx);
    if (call(ctx, func_001A0D60, self, s) == 0) return ret(ctx, k_cmd_wait);
    if (call(ctx, func_0019E740, self, s) != 0) return ret(ctx, k_cmd_wait);
    call(ctx, func_001CB020, self, s, 0.0f);
    call(ctx, func_002E1CC0, self);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC130, 0x80, func_001AC130) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "wait");
    f32 seconds = sa_float(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    call(ctx, func_001CB090, self, s);
    f32 clock = ret_f_of(ctx);
    if (fmul(seconds, 1000.0f) <= clock) {
        call(ctx, func_001CB020, self, s, 0.0f);
        return ret(ctx, k_cmd_done);
    }
    ret(ctx, k_cmd_wait);
}

GUEST_FUNCTION_EU(0x001AC1B0, 0x100, func_001AC1B0) {
    u32 s = arg<0>(ctx);
    u32 codes[fc_timed_count];
    for (u32 i = 0; i < fc_timed_count; ++i) {
        poll(ctx);
        codes[i] = ld<u32>(ctx, fc_timed_codes + 4 * i);
    }
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "timed mode");
    u32 index = sa_int(a);
    f32 t1 = sa_float(a), t2 = sa_float(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    if (index >= fc_timed_count) {
        log_line("guest", "screen command timed mode: mode %d is not one of the %u; skipped", (s32)index,
                 fc_timed_count);
        return ret(ctx, k_cmd_done);
    }
    call(ctx, func_001A0DA0, self, s, codes[index], t1, t2);
    call(ctx, func_001CB020, self, s, 0.0f);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC2B0, 0xA0, func_001AC2B0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "colour");
    f32 r = sa_float(a), g = sa_float(a), b = sa_float(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    Frame f(ctx, 0x20);
    u32 v = f.at(0x10);
    st_f(ctx, v, r);
    st_f(ctx, v + 4, g);
    st_f(ctx, v + 8, b);
    st_f(ctx, v + 12, 1.0f);
    call(ctx, func_001A0DC0, self, s, v);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC350, 0x80, func_001AC350) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "show entries");
    u32 index = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    const u32 fields[2] = {ScriptedScene::sprite_64.offset, ScriptedScene::sprite_65.offset};
    for (u32 field : fields) {  // no poll: the two asset entries
        if (ld<u32>(ctx, s + field) == 0) continue;
        call(ctx, func_001A94E0, self, ld<u32>(ctx, s + field));
        call(ctx, func_001A94C0, self, ld<u32>(ctx, s + field));
    }
    call(ctx, func_001A1910, self, s, index);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC3D0, 0x70, func_001AC3D0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "show scene");
    u32 index = sa_int(a), flag = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    call(ctx, func_001A1B20, self, s, index, flag != 0 ? 1u : 0u);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC440, 0x90, func_001AC440) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "scene object");
    u32 v0 = sa_int(a), v1 = sa_int(a), v2 = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    call(ctx, func_001A1810, self, s, v0, v1, v2);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC7B0, 0x30, func_001AC7B0) {
    ret(ctx, call(ctx, func_001A1C70, self, arg<0>(ctx)) == 0 ? k_cmd_wait : k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC7E0, 0x50, func_001AC7E0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "stream volume");
    call(ctx, func_001A3EE0, self, s, sa_float_or(a, 1.0f));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AC8E0, 0x50, func_001AC8E0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "cross-fade volume");
    call(ctx, func_001A3EF0, self, s, sa_float_or(a, 1.0f));
    ret(ctx, k_cmd_done);
}

// The two list-B gate events: the scene's event runner compares handler addresses with them, in the
// Japanese program with its own (0x1AE600, 0x1AE610).
GUEST_FUNCTION2(0x001AD1D0, 0x10, 0x001AE600, 0x10, func_001AD1D0) { ret(ctx, k_cmd_done); }

GUEST_FUNCTION_EU(0x001AD540, 0x10, func_001AD540) { ret(ctx, k_cmd_done); }

GUEST_FUNCTION2(0x001AD1E0, 0x20, 0x001AE610, 0x20, func_001AD1E0) {
    call(ctx, func_001A3F10, self, arg<0>(ctx));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AD200, 0x140, func_001AD200) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "menu");
    sa_skip(a);
    u32 value = sa_int_or(a, 0);
    s32 mode = (s32)sa_int_or(a, 0);
    u32 file = 0;
    if (sa_present(a)) {
        u32 name = sa_name_or(a, 0);
        file = call(ctx, func_0035C830, self, name, fc_table_suffix, 0u);
    }
    if (mode == -2)
        call(ctx, func_001A1050, self, s, value);
    else if (mode >= 0 && mode <= 3)
        call(ctx, func_001A15E0, self, s, (u32)mode, value, file);
    else
        call(ctx, func_001A3F50, self, s, value & 0xFFFF);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AD340, 0x120, func_001AD340) {
    using namespace ScriptedScene;
    u32 s = arg<0>(ctx);
    if (text_rect_set.get(ctx, s) != 0) return ret(ctx, k_cmd_done);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "rectangle");
    f32 x = sa_float_or(a, 0.0f), y = sa_float_or(a, 0.0f), w = sa_float_or(a, 0.0f), h = sa_float_or(a, 0.0f);
    text_left.set(ctx, s, x);
    text_top.set(ctx, s, y);
    text_right.set(ctx, s, fadd(x, w));
    text_bottom.set(ctx, s, fadd(y, h));
    text_rect_set.set(ctx, s, 1);
    call(ctx, func_001A72B0, self, s);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AD460, 0xE0, func_001AD460) {
    u32 s = arg<0>(ctx), phase = arg<2>(ctx);
    if (phase == 0 || phase == 2) return ret(ctx, k_cmd_done);
    if (ScriptedScene::files_ready.get(ctx, s) != 0) return ret(ctx, k_cmd_done);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "file load");
    u32 name = sa_name(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    char n[fc_name_max + 1], p[fc_name_max + 1];
    fc_copy(ctx, name, n, 0, "name");
    bool has_folder = false;
    for (u32 i = 0; n[i] != 0; ++i) {  // no poll: a host string
        if (n[i] == '\\') has_folder = true;
    }
    u32 at = 0;
    p[0] = 0;
    if (!has_folder) at = fc_copy(ctx, fc_file_folder, p, at, "folder");
    for (u32 i = 0; n[i] != 0 && at < fc_name_max; ++i) p[at++] = n[i];  // no poll: a host copy
    p[at] = 0;
    fc_copy(ctx, fc_file_suffix, p, at, "suffix");
    Frame f(ctx, 0x110);
    u32 path = f.at(0x10);
    for (u32 i = 0;; ++i) {  // no poll: a host string into the frame
        st<u8>(ctx, path + i, (u8)p[i]);
        if (p[i] == 0) break;
    }
    call(ctx, func_001A7230, self, s, path);
    ret(ctx, k_cmd_done);
}

}  // namespace guest
