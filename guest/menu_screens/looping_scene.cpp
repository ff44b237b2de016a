// The looping 3D scene behind the character select: a full-screen view with one scene node, a
// record set loading the scene into it, and the view's keyframed animation played by the task's
// own time, looping on its first 120 frames until the owner releases it, then played on to 172.
#include "guest/engine/engine.h"
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/clock_tree.h"
#include "guest/character_select/side_panel_view.h"

namespace guest {

GUEST_DECLARE(func_00100530);  // game-heap array allocation
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE(func_00139AB0);  // end the task
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render record constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its render packets
GUEST_DECLARE_EU(func_001782B0);  // LoopingSceneTask destructor
GUEST_DECLARE_EU(func_003B7C20);  // ObjectListHandle constructor
GUEST_DECLARE_EU(func_003B7B50);  // create its ObjectList
GUEST_DECLARE_EU(func_003B79C0);  // the list's active element
GUEST_DECLARE_EU(func_003B7900);  // the list's release
GUEST_DECLARE_EU(func_003B78A0);  // the list's release finished
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE_EU(func_0019B430);  // RecordObjectSet constructor
GUEST_DECLARE_EU(func_0019A320);  // RecordObjectSet reset
GUEST_DECLARE_EU(func_0015C310);  // attach keyframe data to a player
GUEST_DECLARE_EU(func_0015C070);  // advance a player
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // the owner's screen fade
GUEST_DECLARE_EU(func_0022ABA0);
GUEST_DECLARE_JP(func_001797F0);  // the view's player member
GUEST_DECLARE_JP(func_001797E0);  // a player's +48 word, copied from an address

namespace LoopingSceneTask {
constexpr Field<u32, 60> flags;  // bit 0: the render record is the task's own
constexpr Field<u32, 64> screen;
constexpr Field<u32, 68> records;
constexpr Field<u32, 72> render;
constexpr Field<u32, 76> fade_owner;
constexpr Field<f32, 80> time;
constexpr Field<f32, 84> speed;
constexpr Field<u8, 88> release;
constexpr Field<u32, 92> list;
constexpr u32 own_render = 1;
constexpr u32 vt_main = 0x004DC600, vt_items = 0x004DC608, vt_links = 0x004DC614;
constexpr u16 build = 0, load = 1, loading = 2, loaded = 255, play = 256, looping = 257, playing_out = 258,
              finished = 259, close = 0xFF00, closing = 0xFF01;
}  // namespace LoopingSceneTask

namespace {
constexpr u32 looping_scene_screen_size = 1552, looping_scene_node_size = 496, looping_scene_records_size = 204;
constexpr u32 looping_scene_player = 784, looping_scene_player_time = 896;
constexpr f32 looping_scene_loop_end = 120.0f, looping_scene_end = 172.0f;

constexpr DataAddr looping_scene_load_arg{0x004FFD20, 0x00506B2C};
constexpr DataAddr looping_scene_loop_step{0x004FFD24, 0x00506B30};
constexpr DataAddr looping_scene_out_step{0x004FFD28, 0x00506B34};
constexpr u32 looping_scene_player_value_jp = 0x00506B28;  // Japanese address: only the Japanese build reads it

// Slots of the screen's table at +176 and of the record set's at +200.
KV_INLINE u32 looping_scene_screen_call(GuestContext* ctx, u32 screen, u32 slot, u32 ra, u32 a1) {
    return vcall(ctx, screen, 176, slot, ra, a1);
}
template <class... A>
KV_INLINE u32 looping_scene_records_call(GuestContext* ctx, u32 set, u32 slot, u32 ra, A... args) {
    return vcall(ctx, set, 200, slot, ra, args...);
}

// Its one scene node.
u32 looping_scene_build_node(GuestContext* ctx, const char* who, u32 ra) {
    u32 node = ms_alloc(ctx, who, looping_scene_node_size, ra);
    system_root_node_build(ctx, node, 100u, 100u, 100u, ra);
    return node;
}

// Key +14 is 0 on every key of a table but its last, which gets 1.
void looping_scene_mark_keys(GuestContext* ctx, u32 table, u32 count) {
    if (count <= 1) {
        st<u16>(ctx, table + 14, 1);
        return;
    }
    for (u32 k = 0; k < count; ++k) {
        poll(ctx);
        st<u16>(ctx, table + 16 * k + 14, k + 1 == count ? 1 : 0);
    }
}

KV_INLINE f32 looping_scene_advance(GuestContext* ctx, u32 t, f32 f) {
    f32 time = fadd(LoopingSceneTask::time.get(ctx, t), fmul(LoopingSceneTask::speed.get(ctx, t), f));
    LoopingSceneTask::time.set(ctx, t, time);
    return time;
}

// The per-frame method: one step of the state machine; steps 0, 1, 256 and 0xFF00 run on into the
// next in the same call.
void looping_scene_frame(GuestContext* ctx, u32 t, const char* who, bool jp, u32 ra) {
    using namespace LoopingSceneTask;
    f32 f = ld_f(ctx, default_draw_step);
    u32 step = Task::step.get(ctx, t);
    if (step == build) {
        u32 handle = ms_alloc(ctx, who, 8, ra);
        call(ctx, func_003B7C20, ra, handle);
        list.set(ctx, t, handle);
        call(ctx, func_003B7B50, ra, handle);
        ctx->fpr[12] = 0.08f;
        ctx->fpr[13] = 0.64f;
        ctx->fpr[14] = 4.8f;
        ctx->fpr[15] = 0.8f;
        call(ctx, func_003B79C0, ra, handle, 4u);
        u32 v = looping_scene_build_screen(ctx, who, jp, ra);
        screen.set(ctx, t, v);
        st<s32>(ctx, v + 1544, 1);
        u32 nodes = call(ctx, func_00100530, ra, 4u);
        if (nodes == 0) fatal(ctx, "%s: no memory for 4 bytes", who);
        st<u32>(ctx, v + 1540, nodes);
        u32 node = looping_scene_build_node(ctx, who, ra);
        st<u32>(ctx, nodes, node);
        u32 array = ld<u32>(ctx, v + 560);
        call(ctx, func_002AB090, ra, array, node, ld<u32>(ctx, array + 16));
        st<u8>(ctx, v + 228, 1);
        st<u32>(ctx, current_view_ptr, v);
        Task::step.set(ctx, t, step = load);
    }
    if (step == load) {
        u32 set = ms_alloc(ctx, who, looping_scene_records_size, ra);
        call(ctx, func_0019B430, ra, set);
        records.set(ctx, t, set);
        call(ctx, func_0019A320, ra, set);
        st<u32>(ctx, set + 84, render.get(ctx, t));
        st<u32>(ctx, set + 60, looping_scene_screen_call(ctx, screen.get(ctx, t), 80, ra, 1u));
        st<u32>(ctx, set + 80, screen.get(ctx, t) + looping_scene_player);
        looping_scene_records_call(ctx, set, 40, ra, (u32)looping_scene_load_arg);
        Task::step.set(ctx, t, loading);
        return;
    }
    if (step == loading) {
        if (looping_scene_records_call(ctx, records.get(ctx, t), 48, ra) == 0) Task::step.set(ctx, t, loaded);
        return;
    }
    if (step == play) {
        u32 v = screen.get(ctx, t), set = records.get(ctx, t);
        u32 r = looping_scene_screen_call(ctx, v, 80, ra, 0u);
        looping_scene_records_call(ctx, set, 56, ra, r, v);
        ctx->fpr[12] = 0.0f;
        looping_scene_records_call(ctx, set, 52, ra);
        u32 d = ld<u32>(ctx, set + 76);
        u32 first = ld<u16>(ctx, d + 8), second = ld<u16>(ctx, d + 10);
        looping_scene_mark_keys(ctx, d + 32, first);
        looping_scene_mark_keys(ctx, d + 32 + 16 * first, second);
        call(ctx, func_0015C310, ra, v + looping_scene_player, d);
        time.set(ctx, t, 1.0f);
        speed.set(ctx, t, 0.7f);
        st_f(ctx, v + looping_scene_player_time, time.get(ctx, t));
        Task::step.set(ctx, t, step = looping);
    }
    if (step == looping) {
        f32 now = looping_scene_advance(ctx, t, f);
        if (now >= looping_scene_loop_end) {
            if (release.get(ctx, t) == 0) {
                time.set(ctx, t, fsub(now, looping_scene_loop_end));
            } else {
                time.set(ctx, t, fadd(now, 1.0f));
                ctx->fpr[12] = 1.5f;
                ctx->fpr[13] = 1.0f;
                call(ctx, func_0030CCB0, ra, fade_owner.get(ctx, t), 257u);
                Task::step.set(ctx, t, playing_out);
            }
        }
        u32 v = screen.get(ctx, t);
        st_f(ctx, v + looping_scene_player_time, time.get(ctx, t));
        call(ctx, func_0015C070, ra, v + looping_scene_player, (u32)looping_scene_loop_step);
        return;
    }
    if (step == playing_out) {
        f32 now = looping_scene_advance(ctx, t, f);
        u32 v = screen.get(ctx, t);
        st_f(ctx, v + looping_scene_player_time, now);
        call(ctx, func_0015C070, ra, v + looping_scene_player, (u32)looping_scene_out_step);
        if (now >= looping_scene_end) Task::step.set(ctx, t, finished);
        return;
    }
    if (step == close) {
        u32 set = records.get(ctx, t);
        u32 r = looping_scene_screen_call(ctx, screen.get(ctx, t), 80, ra, 0u);
        looping_scene_records_call(ctx, set, 60, ra, r);
        st<u32>(ctx, set + 80, 0);
        if (list.get(ctx, t) != 0) call(ctx, func_003B7900, ra, list.get(ctx, t));
        Task::step.set(ctx, t, step = closing);
    }
    if (step == closing) {
        if (looping_scene_records_call(ctx, records.get(ctx, t), 68, ra) == 0) return;
        if (vcall(ctx, screen.get(ctx, t), 176, 84, ra) == 0) return;
        if (list.get(ctx, t) != 0 && call(ctx, func_003B78A0, ra, list.get(ctx, t)) == 0) return;
        call(ctx, func_0022ABA0, ra, ld<u32>(ctx, call(ctx, func_00139590, ra)));
        st<u32>(ctx, current_view_ptr, 0);
        u32 set = records.get(ctx, t);
        looping_scene_records_call(ctx, set, 28, ra);
        looping_scene_records_call(ctx, set, 32, ra);
        if (records.get(ctx, t) != 0) looping_scene_records_call(ctx, records.get(ctx, t), 20, ra, 1u);
        records.set(ctx, t, 0);
        if (screen.get(ctx, t) != 0) vcall(ctx, screen.get(ctx, t), 176, 8, ra, 1u);
        screen.set(ctx, t, 0);
        if (list.get(ctx, t) != 0) vcall(ctx, list.get(ctx, t), 4, 8, ra, 1u);
        list.set(ctx, t, 0);
        if ((flags.get(ctx, t) & own_render) != 0) {
            if (render.get(ctx, t) != 0) vcall(ctx, render.get(ctx, t), 28, 8, ra, 1u);
            render.set(ctx, t, 0);
        }
        call(ctx, func_00139AB0, ra, t);
    }
}
}  // namespace

// The full-screen view: a SidePanelView with flags 0x4000 and levels 50, no light set; in the
// Japanese program its player member's +48 takes the word at 0x506B28.
u32 looping_scene_build_screen(GuestContext* ctx, const char* who, bool player_value, u32 ra) {
    u32 v = ms_alloc(ctx, who, looping_scene_screen_size, ra);
    side_panel_view_build(ctx, v, 0x4000, 50, ra);
    if (player_value) {
        u32 player = call(ctx, func_001797F0, ra, v);
        call(ctx, func_001797E0, ra, player, looping_scene_player_value_jp);
    }
    return v;
}

GUEST_FUNCTION_EU(0x002CDED0, 0x6B0, func_002CDED0) {
    looping_scene_frame(ctx, arg<0>(ctx), "func_002CDED0", false, self);
}
// The Japanese build sets the view's player value once the view is built.
GUEST_FUNCTION_JP(0x002D1190, 0x6D0, func_002CDED0) {
    looping_scene_frame(ctx, arg<0>(ctx), "func_002D1190", true, self);
}

// func_002CE580(task, render record or 0, fade owner): without a record the task builds its own
// 512 by 512 one and owns it.
GUEST_FUNCTION2(0x002CE580, 0x80, 0x002D1860, 0x80, func_002CE580) {
    u32 t = arg<0>(ctx), r = arg<1>(ctx);
    LoopingSceneTask::flags.set(ctx, t, 0);
    LoopingSceneTask::fade_owner.set(ctx, t, arg<2>(ctx));
    LoopingSceneTask::render.set(ctx, t, r);
    if (r == 0) {
        r = ms_alloc(ctx, "func_002CE580", 32, self);
        call(ctx, func_0014FE60, self, r);
        LoopingSceneTask::render.set(ctx, t, r);
        call(ctx, func_0014FCE0, self, r, 512u, 512u, 0u, 1u);
        LoopingSceneTask::flags.set(ctx, t, LoopingSceneTask::flags.get(ctx, t) | LoopingSceneTask::own_render);
    }
    LoopingSceneTask::release.set(ctx, t, 0);
}

// The Japanese constructor follows the Japanese set-up as here; its class tables have no known
// Japanese place.
GUEST_FUNCTION2(0x002CE600, 0x60, 0x002D18E0, 0x60, func_002CE600) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    const char* tables = "the looping scene task's class tables";
    Task::vtable.set(ctx, t, eu_data(ctx, LoopingSceneTask::vt_main, tables));
    Task::vt_items.set(ctx, t, eu_data(ctx, LoopingSceneTask::vt_items, tables));
    Task::vt_links.set(ctx, t, eu_data(ctx, LoopingSceneTask::vt_links, tables));
    LoopingSceneTask::list.set(ctx, t, 0);
    LoopingSceneTask::render.set(ctx, t, 0);
    LoopingSceneTask::screen.set(ctx, t, 0);
    LoopingSceneTask::records.set(ctx, t, 0);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002CE660, 0x10, func_002CE660) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::items_part);
    jump(ctx, func_001782B0);
}
GUEST_FUNCTION_EU(0x002CE670, 0x10, func_002CE670) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::links_part);
    jump(ctx, func_001782B0);
}

}  // namespace guest
