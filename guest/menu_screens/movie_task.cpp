// The movie task: the Task the top-level flow plays a movie with; its step is the runtime's
// movie player.
#include "devices/movie.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

namespace MovieTask {
constexpr Field<u16, 60> base_word;
constexpr Field<u16, 64> movie;
constexpr Field<u32, 68> player;
constexpr Field<u8, 72> skipped;
constexpr u32 size_of = 76;
// The Japanese task (72 bytes) holds no player: a byte at +66 and a halfword at +68 instead.
constexpr Field<u8, 66> jp_byte;
constexpr Field<u16, 68> jp_half;
constexpr DataAddr vt_main{0x004DC320, 0x004E2CF0}, vt_items{0x004DC328, 0x004E2CF8}, vt_links{0x004DC334, 0x004E2D04};
}  // namespace MovieTask

namespace {
}  // namespace

GUEST_FUNCTION_EU(0x002C3650, 0x10, func_002C3650) { ret(ctx, 0x004B2808); }
GUEST_FUNCTION_EU(0x002C3660, 0x10, func_002C3660) {}

GUEST_FUNCTION_EU(0x002C3670, 0xD0, func_002C3670) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    task_level_tables(ctx, t, MovieTask::vt_main, MovieTask::vt_items, MovieTask::vt_links);
    u32 player = MovieTask::player.get(ctx, t);
    if (player != 0) {
        vcall(ctx, player, 0, 8, self, 1u);
        MovieTask::player.set(ctx, t, 0);
    }
    stepped_task_tables(ctx, t);
    call(ctx, func_00139F30, self, t, 0u);
    if (ms_frees(flags)) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// The Japanese destructor: no player to delete, and the flags tested as they are.
GUEST_FUNCTION_JP(0x002C66E0, 0xA0, func_002C3670) {
    u32 t = arg<0>(ctx);
    s32 flags = arg<1, s32>(ctx);  // read before the Task destructor's call takes $a1
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    task_level_tables(ctx, t, MovieTask::vt_main, MovieTask::vt_items, MovieTask::vt_links);
    stepped_task_tables(ctx, t);
    call(ctx, func_00139F30, self, t, 0u);
    if (flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002C3740, 0x1B0, func_002C3740) { movie_play_hook(ctx); }
GUEST_FUNCTION_JP(0x002C6780, 0x110, func_002C3740) { movie_play_hook(ctx); }

GUEST_FUNCTION_EU(0x002C38F0, 0x10, func_002C38F0) {
    u32 t = arg<0>(ctx);
    Task::step.set(ctx, t, 0);
    MovieTask::movie.set(ctx, t, (u16)arg<1>(ctx));
    MovieTask::skipped.set(ctx, t, 0);
}

// The Japanese task is 72 bytes: no player object, a byte at +66 and a halfword at +68 instead.
GUEST_FUNCTION_JP(0x002C6970, 0x20, func_002C38F0) {
    u32 t = arg<0>(ctx);
    Task::step.set(ctx, t, 0);
    MovieTask::movie.set(ctx, t, (u16)arg<1>(ctx));
    MovieTask::jp_byte.set(ctx, t, 0);
    MovieTask::jp_half.set(ctx, t, 0xFFFF);
}

// The Japanese task holds no player at +68: its constructor leaves that halfword alone.
GUEST_FUNCTION2(0x002C3900, 0x80, 0x002C6990, 0x80, func_002C3900) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    stepped_task_tables(ctx, t);
    MovieTask::base_word.set(ctx, t, 0);
    task_level_tables(ctx, t, MovieTask::vt_main, MovieTask::vt_items, MovieTask::vt_links);
    if (!is_jp()) MovieTask::player.set(ctx, t, 0);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002C3980, 0x10, func_002C3980) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::items_part);
    jump(ctx, func_002C3670);
}
GUEST_FUNCTION_EU(0x002C3990, 0x10, func_002C3990) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::links_part);
    jump(ctx, func_002C3670);
}

}  // namespace guest
