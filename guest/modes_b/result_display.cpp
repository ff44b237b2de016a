// The battle result display: a Task that loads the result package, makes its 31 pictures into
// textures and shows 23 picture elements from the layout table, sliding in from the right in timed
// groups, with four grade pictures and, when asked, the battle time in digits.
#include "guest/battle_commands/battle_state.h"
#include "guest/element2d/texture_image.h"
#include "guest/frame_core/frame_core.h"
#include "guest/modes_b/modes_b.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

namespace ResultDisplay {
constexpr u32 grades = 60;  // A (entry 12), B (3), C (6), D (9)
constexpr Field<u32, 76> time_ms;
constexpr Field<u8, 80> show_time;
constexpr Field<u32, 84> count;
constexpr Field<f32, 88> leftmost;
constexpr Field<u8, 92> close_request;
constexpr Field<u32, 96> table;
constexpr Field<u32, 100> texture_word;
constexpr Field<u32, 104> draw_word;
constexpr Field<u32, 108> textures;
constexpr Field<u32, 112> pictures;
constexpr Field<u8, 116> sound_played;  // Japanese release only: the grade sound has been played
constexpr u32 size = 116;
constexpr u32 vt_main = 0x004DE920, vt_items = 0x004DE928, vt_links = 0x004DE934;
}  // namespace ResultDisplay

namespace {
constexpr u32 result_layout = 0x00413C00, result_grade_table = 0x00413BE0;
constexpr u32 result_file = 2232;
constexpr u32 result_pictures = 23, result_textures = 31;
constexpr u32 result_texture_size = TextureImage::size, result_picture_size = 464;
// The TextureImage constructor and destructor each release's array construction is handed.
constexpr DataAddr result_texture_ctor{0x0014F940, 0x00150480}, result_texture_dtor{0x0014F8D0, 0x00150410};
// Picture element slots (table at +8) and fields.
constexpr u32 result_pic_vtable = 8, result_setup = 196, result_refresh = 36, result_attach = 200, result_close = 44,
              result_finished = 204;
}  // namespace

GUEST_DECLARE_EU(func_002DCC30);  // ResourceTable constructor
GUEST_DECLARE_EU(func_002DCAB0);  // ResourceTable set-up
GUEST_DECLARE_EU(func_002DC950);  // ResourceTable request
GUEST_DECLARE_EU(func_002DC7D0);  // ResourceTable busy
GUEST_DECLARE_EU(func_002DC6A0);  // ResourceTable fetch
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // texture from a TIM2 picture
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_002DDF90, 0x002DDF90, 0x002E25D0);  // PictureElement constructor
GUEST_DECLARE2(func_002DDE80, 0x002DDE80, 0x002E24C0);  // PictureElement destructor
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // alpha
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_002DDA10, 0x002DDA10, 0x002E2050);  // picture start
GUEST_DECLARE2(func_002DD510, 0x002DD510, 0x002E1B40);  // picture animation
GUEST_DECLARE2(func_002DD290, 0x002DD290, 0x002E18C0);  // picture member
GUEST_DECLARE2(func_002DD4C0, 0x002DD4C0, 0x002E1AF0);  // picture value animation
GUEST_DECLARE2(func_002DD950, 0x002DD950, 0x002E1F80);  // picture members finished
GUEST_DECLARE_EU(func_002EF300);  // ResultDisplay destructor
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE_EU(func_00329A60);  // build
GUEST_DECLARE_EU(func_00328FE0);  // animations
GUEST_DECLARE_JP(func_002E2040);  // an element's waiting byte
GUEST_DECLARE2(func_002DDB00, 0x002DDB00, 0x002E2140);  // some member of an element still running
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect request
GUEST_DECLARE(func_00139590);     // the SystemObject

static u32 result_picture(GuestContext* ctx, u32 d, u32 i) {
    return ResultDisplay::pictures.get(ctx, d) + result_picture_size * i;
}

GUEST_FUNCTION_EU(0x0032A210, 0x70, func_0032A210) {
    u32 d = arg<0>(ctx);
    call(ctx, func_0013A040, self, d, 1536u);
    st<u32>(ctx, d + 56, ResultDisplay::vt_main);
    st<u32>(ctx, d + 20, ResultDisplay::vt_items);
    st<u32>(ctx, d + 36, ResultDisplay::vt_links);
    ResultDisplay::time_ms.set(ctx, d, 0);
    ResultDisplay::count.set(ctx, d, 0);
    ResultDisplay::close_request.set(ctx, d, 0);
    for (u32 k = 96; k <= 112; k += 4) st<u32>(ctx, d + k, 0);  // no poll: five words
    ret(ctx, d);
}

GUEST_FUNCTION_EU(0x0032A0D0, 0x40, func_0032A0D0) {
    u32 d = arg<0>(ctx), v = arg<1>(ctx);
    for (u32 k = 0; k <= 16; k += 4) st<u32>(ctx, d + ResultDisplay::grades + k, ld<u32>(ctx, v + k));  // no poll: five words
    ResultDisplay::show_time.set(ctx, d, ld<u8>(ctx, v + 20));
    ResultDisplay::texture_word.set(ctx, d, arg<2>(ctx));
    ResultDisplay::draw_word.set(ctx, d, arg<3>(ctx));
}

GUEST_FUNCTION_EU(0x0032A190, 0x80, func_0032A190) {
    u32 d = arg<0>(ctx);
    u32 block = call(ctx, func_00100670, self, 12u);
    u32 table = block != 0 ? call(ctx, func_002DCC30, self, block) : 0;
    ResultDisplay::table.set(ctx, d, table);
    if (table == 0) {
        log_line("guest", "result display: no memory for its resource table; nothing is shown");
        return;
    }
    call(ctx, func_002DCAB0, self, table, 8u);
    Frame f(ctx, 0x10);
    u32 flag = f.at(0);
    st<u8>(ctx, flag, 1);  // bit 0: the file of the current variant
    call(ctx, func_002DC950, self, table, result_file, flag, 0u);
}

// A grade or picture index beyond the tables is not drawn (logged once).
static bool result_index_ok(u32 index, u32 limit, const char* what) {
    if (index < limit) return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("guest", "result display: %s %u is outside its table; that picture is not drawn", what, index);
    }
    return false;
}

GUEST_FUNCTION_EU(0x00329A60, 0x540, func_00329A60) {
    u32 d = arg<0>(ctx);
    u32 t = ResultDisplay::time_ms.get(ctx, d);
    u32 ms = t % 1000, seconds = (t / 1000) % 60, minutes = (t / 60000) % 60;
    s32 index[result_pictures];
    bool ok[result_pictures];
    for (u32 i = 0; i < result_pictures; ++i) {  // no poll: the layout's 23 entries
        index[i] = ld<s32>(ctx, result_layout + 16 * i + 12);
        ok[i] = true;
    }
    const u32 grade_entry[4] = {12, 3, 6, 9};
    for (u32 g = 0; g < 4; ++g) {  // no poll: four grades
        u32 grade = ld<u32>(ctx, d + ResultDisplay::grades + 4 * g);
        u32 e = grade_entry[g];
        if (!result_index_ok(grade, 6, "grade")) {
            ok[e] = false;
            continue;
        }
        index[e] = (s32)ld<u32>(ctx, result_grade_table + 4 * grade) + (e == 12 ? 5 : 25);
    }
    index[15] = (s32)(14 + minutes / 10);
    index[16] = (s32)(14 + minutes % 10);
    index[18] = (s32)(14 + seconds / 10);
    index[19] = (s32)(14 + seconds % 10);
    index[21] = (s32)(14 + ms / 100);
    index[22] = (s32)(14 + (ms / 10) % 10);
    ResultDisplay::count.set(ctx, d, result_pictures);
    ResultDisplay::leftmost.set(ctx, d, 512.0f);
    u32 bytes = result_pictures * result_picture_size + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    u32 array = block != 0 ? call(ctx, func_00102580, self, block, 0x002DDF90u, 0x002DDE80u, result_picture_size, result_pictures) : 0;
    ResultDisplay::pictures.set(ctx, d, array);
    u32 textures = ResultDisplay::textures.get(ctx, d);
    if (array == 0 || textures == 0) {
        // Without the pictures or their textures there is nothing to show.
        log_line("guest", "result display: no memory for its %s; nothing is shown", array == 0 ? "pictures" : "textures");
        ResultDisplay::count.set(ctx, d, array == 0 ? 0 : result_pictures);
        return;
    }
    Frame f(ctx, 0x10);
    u32 at = f.at(0);
    for (u32 i = 0; i < result_pictures; ++i) {
        poll(ctx);
        u32 p = array + result_picture_size * i, e = result_layout + 16 * i;
        if (!ok[i] || !result_index_ok((u32)index[i], result_textures, "picture index")) continue;
        u32 x = textures + result_texture_size * (u32)index[i];
        vcall(ctx, p, result_pic_vtable, result_setup, self, 8u, 1u);
        st<u32>(ctx, p + 160, x);
        f32 ex = cvt_s_w(ld<s32>(ctx, e));
        st_f(ctx, at, ex);
        st_f(ctx, at + 4, cvt_s_w(ld<s32>(ctx, e + 4)));
        st_f(ctx, at + 8, fadd(cvt_s_w(ld<s32>(ctx, e + 8)), 16777000.0f));
        st_f(ctx, at + 12, 1.0f);
        call(ctx, func_0014E770, self, p, at);
        call(ctx, func_00162CD0, self, p + 192, 1.0f);
        f32 w = cvt_s_w((s32)ld<u16>(ctx, x + 52)), h = cvt_s_w((s32)ld<u16>(ctx, x + 54));
        st_f(ctx, p + 164, w);
        st_f(ctx, p + 168, h);
        st_f(ctx, p + 172, 0.0f);
        st_f(ctx, p + 176, 0.0f);
        st_f(ctx, p + 180, w);
        st_f(ctx, p + 184, h);
        call(ctx, func_0014E900, self, p);
        vcall(ctx, p, result_pic_vtable, result_refresh, self);
        vcall(ctx, p, result_pic_vtable, result_attach, self, ResultDisplay::draw_word.get(ctx, d));
        u32 root = ld<u32>(ctx, p + 12);
        vcall(ctx, root, 16, 28, self, 1u);
        if (ex < ResultDisplay::leftmost.get(ctx, d)) ResultDisplay::leftmost.set(ctx, d, ex);
    }
}

// The groups slide in from the right edge in turn; the time digits fade in last when shown.
GUEST_FUNCTION_EU(0x00328FE0, 0x6E0, func_00328FE0) {
    u32 d = arg<0>(ctx);
    if (ResultDisplay::pictures.get(ctx, d) == 0) return;
    f32 s = fsub(512.0f, ResultDisplay::leftmost.get(ctx, d));
    struct Group {
        u32 first, last;
        f32 delay, duration;
    };
    static constexpr Group groups[] = {{0, 1, 0.0f, 30.0f},    {2, 4, 60.0f, 20.0f},   {5, 7, 90.0f, 20.0f},
                                       {8, 10, 120.0f, 20.0f}, {11, 13, 150.0f, 20.0f}};
    Frame f(ctx, 0x20);
    u32 from = f.at(0x00), to = f.at(0x10);
    auto drawn = [&](u32 i) { return ld<u32>(ctx, result_picture(ctx, d, i) + 160) != 0; };
    for (const Group& g : groups) {
        poll(ctx);
        for (u32 i = g.first; i <= g.last; ++i)  // no poll: a few pictures
            if (i != 12 && drawn(i)) call(ctx, func_002DDA10, self, result_picture(ctx, d, i), 1u, g.delay);
        for (u32 i = g.first; i <= g.last; ++i) {  // no poll: a few pictures
            if (i == 12 || !drawn(i)) continue;
            u32 p = result_picture(ctx, d, i);
            st_f(ctx, from, fadd(ld_f(ctx, p + 32), s));
            st_f(ctx, from + 4, ld_f(ctx, p + 36));
            st_f(ctx, from + 8, ld_f(ctx, p + 40));
            st_f(ctx, from + 12, 1.0f);
            st128(ctx, to, ld128(ctx, p + 32));
            call(ctx, func_002DD510, self, p, 0u, from, to, 2u, g.duration);
        }
    }
    if (drawn(12)) {
        u32 p = result_picture(ctx, d, 12);
        call(ctx, func_002DDA10, self, p, 1u, 180.0f);
        call(ctx, func_002DD290, self, p, 1u, 25u, 1u, 0.7f, 60.0f);
    }
    if (ResultDisplay::show_time.get(ctx, d) == 0) return;
    for (u32 i = 14; i < result_pictures; ++i)  // no poll: nine pictures
        if (drawn(i)) call(ctx, func_002DDA10, self, result_picture(ctx, d, i), 1u, 240.0f);
    for (u32 i = 14; i < result_pictures; ++i)  // no poll: nine pictures
        if (drawn(i)) call(ctx, func_002DD4C0, self, result_picture(ctx, d, i), 3u, 2u, 0.0f, 1.0f, 20.0f);
}

// The Japanese display's grade sound: once, when picture 12 has waited out its delay and no
// member of it runs any more, on the battle's sound bank (23) or, without a battle, the system
// object's (9).
static void result_grade_sound(GuestContext* ctx, u32 d, u32 self) {
    if (ResultDisplay::sound_played.get(ctx, d) != 0) return;
    u32 grade = result_picture(ctx, d, 12);
    if (call(ctx, func_002E2040, self, grade) != 0 || call(ctx, func_002DDB00, self, grade) != 0) return;
    ResultDisplay::sound_played.set(ctx, d, 1);
    if (u32 battle = ld<u32>(ctx, battle_state_ptr)) {
        call(ctx, func_001B5FF0, self, BattleState::sound_bank.get(ctx, battle), 23u, 127u, 64u);
    } else {
        call(ctx, func_001B5FF0, self, ld<u32>(ctx, call(ctx, func_00139590, self) + 16), 9u, 127u, 64u);
    }
}

// The step over a release's rule for step 1.
static void result_step(GuestContext* ctx, bool grade_sound, u32 self) {
    u32 d = arg<0>(ctx);
    u16 step = Task::step.get(ctx, d);
    if (step == 0) {
        if (grade_sound) ResultDisplay::sound_played.set(ctx, d, 0);  // on every frame of the loading step
        u32 table = ResultDisplay::table.get(ctx, d);
        if (table == 0) return;  // nothing was requested
        if (call(ctx, func_002DC7D0, self, table, 0xFFFFFFFFu) != 0) return;
        u32 block = call(ctx, func_00100530, self, result_textures * result_texture_size + 16);
        u32 textures = block != 0 ? call(ctx, func_00102580, self, block, (u32)result_texture_ctor, (u32)result_texture_dtor,
                                         result_texture_size, result_textures)
                                  : 0;
        ResultDisplay::textures.set(ctx, d, textures);
        Frame f(ctx, 0x30);
        u32 package = f.at(0);
        call(ctx, func_00157630, self, package);
        st<u32>(ctx, package + 16, ResourcePackage::vt_package);
        for (u32 k = 20; k <= 28; k += 4) st<u32>(ctx, package + k, 0);  // no poll: three words
        st<u16>(ctx, package + 32, 0);
        st<u16>(ctx, package + 34, 0);
        call(ctx, func_001569F0, self, package, call(ctx, func_002DC6A0, self, table, 0u));
        if (textures != 0) {
            u32 offsets = ld<u32>(ctx, package + 20), base = ld<u32>(ctx, package + 24);
            for (u32 i = 0; i < result_textures; ++i) {
                poll(ctx);
                call(ctx, func_0014F2D0, self, textures + result_texture_size * i, base + ld<u32>(ctx, offsets + 4 * i),
                     ResultDisplay::texture_word.get(ctx, d), i, 0u);
            }
        }
        call(ctx, func_00329A60, self, d);
        call(ctx, func_00328FE0, self, d);
        Task::step.set(ctx, d, 1);
        call(ctx, func_00156AD0, self, package);
        call(ctx, func_001575C0, self, package, 0u);
    } else if (step == 1) {
        if (grade_sound) result_grade_sound(ctx, d, self);
        if (ResultDisplay::close_request.get(ctx, d) != 0) Task::step.set(ctx, d, 2);
    } else if (step == 2) {
        for (u32 i = 0; i < ResultDisplay::count.get(ctx, d); ++i) {
            poll(ctx);
            if (vcall(ctx, result_picture(ctx, d, i), result_pic_vtable, result_finished, self) == 0) return;
        }
        call(ctx, func_00139AB0, self, d);
    }
}

GUEST_FUNCTION_EU(0x00328DF0, 0x140, func_00328DF0) { result_step(ctx, false, self); }
// Its size is its European twin's: no Japanese neighbour of it is placed.
GUEST_FUNCTION_JP(0x0032DD00, 0x140, func_00328DF0) { result_step(ctx, true, self); }

GUEST_FUNCTION_EU(0x00329FA0, 0xB0, func_00329FA0) {
    u32 d = arg<0>(ctx);
    u32 n = ResultDisplay::count.get(ctx, d);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (call(ctx, func_002DDB00, self, result_picture(ctx, d, i)) == 0) continue;
        for (u32 k = 0; k < n; ++k) {
            poll(ctx);
            call(ctx, func_002DD950, self, result_picture(ctx, d, k));
        }
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0032A050, 0x80, func_0032A050) {
    u32 d = arg<0>(ctx);
    for (u32 i = 0; i < ResultDisplay::count.get(ctx, d); ++i) {
        poll(ctx);
        vcall(ctx, result_picture(ctx, d, i), result_pic_vtable, result_close, self);
    }
    ResultDisplay::close_request.set(ctx, d, 1);
}

GUEST_FUNCTION_EU(0x0032A110, 0x80, func_0032A110) {
    u32 d = arg<0>(ctx);
    if (u32 table = ResultDisplay::table.get(ctx, d)) vcall(ctx, table, 8, 8, self, 1u);
    ResultDisplay::table.set(ctx, d, 0);
    call(ctx, func_001022C0, self, ResultDisplay::textures.get(ctx, d), (u32)result_texture_dtor);
    ResultDisplay::textures.set(ctx, d, 0);
    call(ctx, func_001022C0, self, ResultDisplay::pictures.get(ctx, d), 0x002DDE80u);
    ResultDisplay::pictures.set(ctx, d, 0);
    ResultDisplay::texture_word.set(ctx, d, 0);
    ResultDisplay::draw_word.set(ctx, d, 0);
    ResultDisplay::count.set(ctx, d, 0);
}

GUEST_FUNCTION_EU(0x0032A280, 0x10, func_0032A280) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002EF300);
}
GUEST_FUNCTION_EU(0x0032A290, 0x10, func_0032A290) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_002EF300);
}

}  // namespace guest
