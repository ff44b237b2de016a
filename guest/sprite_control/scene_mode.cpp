// The scene mode manager: a screen's own mode manager, taken over from a source scene, placed
// from a row of placement data with two parameter objects, animated from the source's package
// and gliding to its target; a request of another kind waits until the old manager has ended.
// Its destructor, thunks and the host's two hold flags.
#include "guest/mode_manager/mode_manager.h"
#include "guest/random_records/random_records.h"
#include "guest/root_object/root_object.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // release a heap block
GUEST_DECLARE(func_00106BA8);  // matrix translate
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // a vector of four floats
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // a draw entry's state
GUEST_DECLARE2(func_00151A90, 0x00151A90, 0x001525E0);  // start an animation
GUEST_DECLARE_EU(func_00155540);  // fill an AnimationSet
GUEST_DECLARE_EU(func_001559F0);  // AnimationSet constructor
GUEST_DECLARE_EU(func_00155760);  // release its entries
GUEST_DECLARE_EU(func_00155870);  // AnimationSet destructor
GUEST_DECLARE2(func_00157FC0, 0x00157FC0, 0x00158B10);  // pass a key-track value
GUEST_DECLARE_EU(func_00158980);  // rotate a matrix by angles
GUEST_DECLARE_EU(func_001582B0);  // select the display entry
GUEST_DECLARE_EU(func_00194C80);
GUEST_DECLARE_EU(func_001C0FA0);
GUEST_DECLARE_EU(func_001CA970);  // clear a KindParam list
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);  // append to it
GUEST_DECLARE_EU(func_001E6920);  // ModeManagerBase destructor
GUEST_DECLARE2(func_001E7110, 0x001E7110, 0x001E8B00);  // take a source's state and mode
GUEST_DECLARE_EU(func_001E78C0);
GUEST_DECLARE_EU(func_001E7D30);  // destroy the mode and companion
GUEST_DECLARE_EU(func_001E7F50);  // ModeManager constructor
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_002ACF00, 0x002ACF00, 0x002AFE50);  // divide a vector in place
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE_EU(func_002B2FE0);  // kind-1 KindParam destructor
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // kind-1 KindParam constructor
GUEST_DECLARE_EU(func_002B30A0);  // kind-0 destructor
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 constructor
GUEST_DECLARE_EU(func_00312090);  // the manager's destructor
GUEST_DECLARE_EU(func_00313B90);  // placement
GUEST_DECLARE_EU(func_00313E40);  // request
GUEST_DECLARE_EU(func_00314440);  // release hook
GUEST_DECLARE2(func_00344910, 0x00344910, 0x00349990);  // a mode-32 game mode's flag

namespace {


bool g_scene_mode_alloc_logged = false;

u32 scene_mode_vcall(GuestContext* ctx, u32 m, u32 slot, u32 self) {
    return vcall(ctx, m, SceneModeManager::vtable.offset, slot, self);
}
template <class A>
u32 scene_mode_vcall1(GuestContext* ctx, u32 m, u32 slot, u32 self, A a) {
    return vcall(ctx, m, SceneModeManager::vtable.offset, slot, self, a);
}

// The view's member the manager is handed, or 0 without a view.
u32 scene_mode_view(GuestContext* ctx, u32 owner) {
    u32 view = SceneStage::screen.get(ctx, owner);
    return view != 0 ? view + 928 : 0;
}
// The placement row of the host's row index for the manager's mode.
u32 scene_mode_row(GuestContext* ctx, u32 owner, u32 m) {
    u32 rows = ld<u32>(ctx, SceneStage::cameras.get(ctx, owner) + 8 * (u32)SceneStage::row.get(ctx, owner) + 8);
    return rows + 136 * SceneModeManager::mode_id.get(ctx, m);
}

// The animation of the row from the source's model-data entries, and its display entry.
void scene_mode_animation(GuestContext* ctx, u32 self, u32 owner, u32 m) {
    u32 row = scene_mode_row(ctx, owner, m);
    u32 record = ld<u32>(ctx, SceneStage::source.get(ctx, owner) + 4040);
    u32 entry = ld<u32>(ctx, ld<u32>(ctx, record + 84) + 4 * (u32)(s32)ld<s16>(ctx, row + 128));
    u32 anim = m + SceneModeManager::animation;
    call(ctx, func_00155760, self, anim);
    call(ctx, func_00155540, self, anim, entry);
    call(ctx, func_00151A90, self, m, anim, 1u, 0.0f);
    u32 code = (u32)((s32)ld<s16>(ctx, row + 130) * 256 + (s32)ld<s16>(ctx, row + 132));
    call(ctx, func_001582B0, self, m, code & 0xFFFF);
}

void scene_mode_flag(GuestContext* ctx, u32 object, u16 bit) {
    if (object != 0) st<u16>(ctx, object, (u16)(ld<u16>(ctx, object) | bit));
}

}  // namespace

// The request: a new manager, the same kind placed anew, or another kind kept pending while the
// old manager ends.
GUEST_FUNCTION_EU(0x00313E40, 0x360, func_00313E40) {
    u32 owner = arg<0>(ctx), source = arg<1>(ctx);
    s32 index = arg<2, s32>(ctx), kind = arg<3, s32>(ctx);
    u32 m = SceneStage::mode_object.get(ctx, owner);
    if (m == 0) {
        SceneStage::source.set(ctx, owner, source);
        SceneStage::row.set(ctx, owner, index);
        SceneStage::kind.set(ctx, owner, kind);
        m = call(ctx, func_00100670, self, SceneModeManager::size);
        // Every later step works on the manager: without one the request stays stored.
        if (m == 0) {
            if (!g_scene_mode_alloc_logged) {
                g_scene_mode_alloc_logged = true;
                log_line("guest", "scene mode manager: no memory for its %u bytes; the scene is not shown", SceneModeManager::size);
            }
            return;
        }
        SceneModeManager::matrix.set(ctx, m, m + SceneModeManager::own_matrix);
        SceneModeManager::root.set(ctx, m, m + SceneModeManager::own_root);
        call(ctx, func_002AC130, self, m + SceneModeManager::own_matrix);
        call(ctx, func_00141AA0, self, m + SceneModeManager::own_root);
        call(ctx, func_001E7F50, self, m, 0u);
        SceneModeManager::vtable.set(ctx, m, SceneModeManager::vt);
        u32 root = SceneModeManager::root.get(ctx, m);
        RootObject::vtable.set(ctx, root, SceneModeManager::vt_root);
        SceneModeManager::vtable_node.set(ctx, m, SceneModeManager::vt_node);
        SceneModeManager::vtable_task.set(ctx, m, SceneModeManager::vt_task);
        RootObject::adjust.set(ctx, root, (s32)(m + SceneModeManager::own_root - root));
        call(ctx, func_001559F0, self, m + SceneModeManager::animation);
        SceneModeManager::kind.set(ctx, m, -1);
        SceneStage::mode_object.set(ctx, owner, m);
        SceneModeManager::kind.set(ctx, m, kind);
        call(ctx, func_001E7110, self, m, source);
        call(ctx, func_00313B90, self, owner);
        scene_mode_animation(ctx, self, owner, m);
        SceneStage::flag.set(ctx, owner, 0);
        u32 view = scene_mode_view(ctx, owner);
        scene_mode_flag(ctx, SceneModeManager::game_mode.get(ctx, m), 8);
        scene_mode_flag(ctx, SceneModeManager::companion.get(ctx, m), 8);
        scene_mode_flag(ctx, SceneModeManager::game_mode.get(ctx, m), 2);
        scene_mode_flag(ctx, SceneModeManager::companion.get(ctx, m), 2);
        if (SceneModeManager::mode_id.get(ctx, m) == 32) call(ctx, func_00344910, self, SceneModeManager::game_mode.get(ctx, m), 1u);
        call(ctx, func_001E78C0, self, m, view);
        scene_mode_vcall1(ctx, m, SceneModeManager::slot_hold, self, (u32)SceneStage::window_request.get(ctx, owner));
        return;
    }
    if (SceneStage::flag.get(ctx, owner) == 0 && SceneModeManager::kind.get(ctx, m) == kind) {
        if (SceneStage::window_request.get(ctx, owner) != 0) scene_mode_vcall1(ctx, m, SceneModeManager::slot_hold, self, 0u);
        SceneStage::row.set(ctx, owner, index);
        call(ctx, func_00313B90, self, owner);
        scene_mode_animation(ctx, self, owner, m);
        return;
    }
    scene_mode_vcall1(ctx, m, SceneModeManager::slot_end, self, scene_mode_view(ctx, owner));
    SceneStage::source.set(ctx, owner, source);
    SceneStage::row.set(ctx, owner, index);
    SceneStage::kind.set(ctx, owner, kind);
    SceneStage::flag.set(ctx, owner, 1);
}

// The placement: the two parameter objects of the row, the rotation, the target and the start.
GUEST_FUNCTION_EU(0x00313B90, 0x2B0, func_00313B90) {
    u32 owner = arg<0>(ctx);
    u32 m = SceneStage::mode_object.get(ctx, owner);
    u32 r = scene_mode_row(ctx, owner, m);
    call(ctx, func_001CA970, self, m);
    Frame f(ctx, 0xC0);
    u32 value = f.at(0x10), dir = f.at(0x20), temp = f.at(0x30);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three lanes
        st_f(ctx, dir + 4 * i, ld_f(ctx, r + 48 + 4 * i));
        st_f(ctx, value + 4 * i, ld_f(ctx, r + 32 + 4 * i));
    }
    st_f(ctx, dir + 12, 1.0f);
    st_f(ctx, value + 12, 0.0f);
    call(ctx, func_002AD410, self, dir);
    call(ctx, func_002B3040, self, temp, value, dir);
    st<u32>(ctx, temp + 32, KindParam::vt_kind1);
    u32 k1 = owner + SceneStage::directional;
    st128(ctx, k1, ld128(ctx, temp));
    for (u32 at = 16; at <= 28; at += 4) {  // no poll: the kind word and three words
        st<u32>(ctx, k1 + at, ld<u32>(ctx, temp + at));
    }
    st128(ctx, k1 + 48, ld128(ctx, temp + 48));
    st<u32>(ctx, temp + 32, KindParam::vt_kind1);
    call(ctx, func_002B2FE0, self, temp, 0u);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three lanes
        st_f(ctx, value + 4 * i, ld_f(ctx, r + 64 + 4 * i));
    }
    st_f(ctx, value + 12, 1.0f);
    call(ctx, func_002B3100, self, temp, value);
    st<u32>(ctx, temp + 32, KindParam::vt_kind0);
    u32 k0 = owner + SceneStage::ambient;
    st128(ctx, k0, ld128(ctx, temp));
    for (u32 at = 16; at <= 28; at += 4) {  // no poll: the kind word and three words
        st<u32>(ctx, k0 + at, ld<u32>(ctx, temp + at));
    }
    st<u32>(ctx, temp + 32, KindParam::vt_kind0);
    call(ctx, func_002B30A0, self, temp, 0u);
    call(ctx, func_001CA9B0, self, m, k1);
    call(ctx, func_001CA9B0, self, m, k0);
    u32 matrix = SceneModeManager::matrix.get(ctx, m);
    call(ctx, func_002AC130, self, matrix);
    call(ctx, func_0013E630, self, value, fmul(ld_f(ctx, r + 96), 0.017453292f), fmul(ld_f(ctx, r + 100), 0.017453292f),
         fmul(ld_f(ctx, r + 104), 0.017453292f), 1.0f);
    call(ctx, func_00158980, self, matrix, value);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three lanes
        st_f(ctx, owner + SceneStage::point_c + 4 * i, ld_f(ctx, r + 80 + 4 * i));
        st_f(ctx, matrix + 48 + 4 * i, ld_f(ctx, r + 112 + 4 * i));
    }
    st_f(ctx, owner + SceneStage::point_c + 12, 1.0f);
    st_f(ctx, matrix + 60, 1.0f);
}

// The step: while drawn, the source's key value, the manager's update and a quarter of the way
// to the target; otherwise the pending replacement once the old manager has finished.
GUEST_FUNCTION_EU(0x003141E0, 0x1B0, func_003141E0) {
    u32 owner = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 m = SceneStage::mode_object.get(ctx, owner);
    if (m == 0) return;
    if (call(ctx, func_001419B0, self, SceneModeManager::root.get(ctx, m)) == 1) {
        u32 source = SceneStage::source.get(ctx, owner);
        if (ld<u32>(ctx, source + 4108) != 0 && ld_f(ctx, source + 4116) <= ld_f(ctx, key_delay_limit)) {
            call(ctx, func_00157FC0, self, m, (u32)ld<u16>(ctx, source + 4124));
        }
        scene_mode_vcall1(ctx, m, SceneModeManager::slot_update, self, dt);
        u32 matrix = SceneModeManager::matrix.get(ctx, m);
        Frame f(ctx, 0x20);
        u32 v = f.at(0x10);
        for (u32 i = 0; i < 3; ++i) {  // no poll: three lanes
            st_f(ctx, v + 4 * i, fsub(ld_f(ctx, owner + SceneStage::point_c + 4 * i), ld_f(ctx, matrix + 48 + 4 * i)));
        }
        st_f(ctx, v + 12, 1.0f);
        call(ctx, func_002ACF00, self, v, 4.0f);
        call(ctx, func_00106BA8, self, matrix, matrix, v);
        return;
    }
    if (scene_mode_vcall(ctx, m, SceneModeManager::slot_finished, self) == 0 || SceneStage::flag.get(ctx, owner) == 0) return;
    scene_mode_vcall1(ctx, m, SceneModeManager::slot_delete, self, 1u);
    SceneStage::mode_object.set(ctx, owner, 0);
    call(ctx, func_00313E40, self, owner, SceneStage::source.get(ctx, owner), (u32)SceneStage::row.get(ctx, owner),
         (u32)SceneStage::kind.get(ctx, owner));
    u32 fresh = SceneStage::mode_object.get(ctx, owner);
    if (fresh != 0) scene_mode_vcall1(ctx, fresh, SceneModeManager::slot_update, self, 0.0f);
}

GUEST_FUNCTION_EU(0x003141A0, 0x40, func_003141A0) {
    u32 owner = arg<0>(ctx);
    u32 m = SceneStage::mode_object.get(ctx, owner);
    if (m != 0) scene_mode_vcall1(ctx, m, SceneModeManager::slot_end, self, scene_mode_view(ctx, owner));
}

GUEST_FUNCTION_EU(0x00314390, 0x50, func_00314390) {
    u32 m = SceneStage::mode_object.get(ctx, arg<0>(ctx));
    ret(ctx, m == 0 || scene_mode_vcall(ctx, m, SceneModeManager::slot_finished, self) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x003143E0, 0x40, func_003143E0) {
    u32 owner = arg<0>(ctx);
    u32 m = SceneStage::mode_object.get(ctx, owner);
    if (m != 0) scene_mode_vcall1(ctx, m, SceneModeManager::slot_delete, self, 1u);
    SceneStage::mode_object.set(ctx, owner, 0);
}

GUEST_FUNCTION_EU(0x00314420, 0x20, func_00314420) {
    u32 owner = arg<0>(ctx);
    SceneStage::screen.set(ctx, owner, arg<1>(ctx));
    SceneStage::window_request.set(ctx, owner, (u8)arg<2>(ctx));
    SceneStage::camera_request.set(ctx, owner, (u8)arg<3>(ctx));
}

GUEST_FUNCTION_EU(0x00314440, 0x40, func_00314440) {
    u32 m = arg<0>(ctx);
    call(ctx, func_001E7D30, self, m);
    call(ctx, func_00155760, self, m + SceneModeManager::animation);
    SceneModeManager::kind.set(ctx, m, -1);
}

// Thunks from the manager's RootObject (+4176), Node (+288) and Task (+704) parts.
namespace {
void scene_mode_from_root(GuestContext* ctx) {
    u32 base = arg<0>(ctx);
    set_reg(ctx, A0, base + ld<u32>(ctx, base + 20) - SceneModeManager::own_root);
}
}  // namespace
GUEST_FUNCTION_EU(0x00314EE0, 0x10, func_00314EE0) {
    scene_mode_from_root(ctx);
    jump(ctx, func_001C0FA0);
}
GUEST_FUNCTION_EU(0x00314EF0, 0x10, func_00314EF0) {
    scene_mode_from_root(ctx);
    jump(ctx, func_00194C80);
}
GUEST_FUNCTION_EU(0x00314F00, 0x10, func_00314F00) {
    scene_mode_from_root(ctx);
    jump(ctx, func_00314440);
}
GUEST_FUNCTION_EU(0x00314F10, 0x10, func_00314F10) {
    scene_mode_from_root(ctx);
    jump(ctx, func_00312090);
}
GUEST_FUNCTION_EU(0x00314F20, 0x10, func_00314F20) {
    set_reg(ctx, A0, arg<0>(ctx) - 288);
    jump(ctx, func_00312090);
}
GUEST_FUNCTION_EU(0x00314F30, 0x10, func_00314F30) {
    set_reg(ctx, A0, arg<0>(ctx) - 704);
    jump(ctx, func_00312090);
}

// ---- Teardown and hold flags -------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00312090, 0x150, func_00312090) {
    u32 m = arg<0>(ctx);
    u32 flags = arg<1>(ctx);
    if (m == 0) return ret(ctx, 0);
    u32 root = SceneModeManager::root.get(ctx, m);
    SceneModeManager::vtable.set(ctx, m, SceneModeManager::vt);
    RootObject::vtable.set(ctx, root, SceneModeManager::vt_root);
    SceneModeManager::vtable_node.set(ctx, m, SceneModeManager::vt_node);
    SceneModeManager::vtable_task.set(ctx, m, SceneModeManager::vt_task);
    RootObject::adjust.set(ctx, root, (s32)(m + SceneModeManager::own_root - root));
    scene_mode_vcall(ctx, m, SceneModeManager::slot_release, self);
    call(ctx, func_00155870, self, m + SceneModeManager::animation, (u32)-1);
    root = SceneModeManager::root.get(ctx, m);
    SceneModeManager::vtable.set(ctx, m, ModeManager::vt_manager);
    RootObject::vtable.set(ctx, root, ModeManager::vt_root);
    SceneModeManager::vtable_node.set(ctx, m, ModeManager::vt_second);
    SceneModeManager::vtable_task.set(ctx, m, ModeManager::vt_task);
    RootObject::adjust.set(ctx, root, (s32)(m + 4096 - root));
    scene_mode_vcall(ctx, m, SceneModeManager::slot_release, self);
    call(ctx, func_001E6920, self, m, 0u);
    if (flags != 0) {
        u32 own = m + SceneModeManager::own_root;
        RootObject::vtable.set(ctx, own, RootObject::vt_root);
        vcall(ctx, own, RootObject::vtable.offset, 12, self);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, m);
    }
    ret(ctx, m);
}

// Hold flags: the manager is told whether either is set, then the flag is stored.
GUEST_FUNCTION_EU(0x00313B30, 0x60, func_00313B30) {
    u32 scene = arg<0>(ctx);
    u8 flag = (u8)arg<1>(ctx);
    u32 m = SceneStage::mode_object.get(ctx, scene);
    if (m != 0) scene_mode_vcall1(ctx, m, SceneModeManager::slot_hold, self, (SceneStage::camera_request.get(ctx, scene) | flag) != 0 ? 1u : 0u);
    SceneStage::window_request.set(ctx, scene, flag);
}
GUEST_FUNCTION_EU(0x00313AD0, 0x60, func_00313AD0) {
    u32 scene = arg<0>(ctx);
    u8 flag = (u8)arg<1>(ctx);
    u32 m = SceneStage::mode_object.get(ctx, scene);
    if (m != 0) scene_mode_vcall1(ctx, m, SceneModeManager::slot_hold, self, (SceneStage::window_request.get(ctx, scene) | flag) != 0 ? 1u : 0u);
    SceneStage::camera_request.set(ctx, scene, flag);
}

}  // namespace guest
