// The scene's stage (camera points, the sub-scene's mode object and the window and camera
// requests) and its corner icon: their construction at the scene's start, the icon's destructor
// and per-frame step, and the camera aimed from a sub-scene's camera record.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // Vector4 (0, 0, 0, 1)
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // kind-1 KindParam from a value and a vector
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 KindParam from a value
GUEST_DECLARE_EU(func_00314420);  // the stage's layout screen and requests
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // element constructor
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // element destructor
GUEST_DECLARE_EU(func_00311A10);  // the icon's picture
GUEST_DECLARE_EU(func_003118E0);  // the icon's animation step
GUEST_DECLARE_EU(func_00313AD0);  // the stage's camera request
GUEST_DECLARE_EU(func_00313E40);  // the stage's mode object for a sub-scene
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // a view's matrix rebuilt
GUEST_DECLARE2(func_001A1F30, 0x001A1F30, 0x001A32A0);
GUEST_DECLARE_EU(func_001A1EE0);

namespace {
constexpr u32 stage_screen = 856, stage_packets = 140, stage_frame_step = 84;

u32 stage_system_view(GuestContext* ctx, u32 ra) {
    u32 view = ld<u32>(ctx, call(ctx, func_00139590, ra) + 8);
    return view != 0 ? view + 672 : 0u;
}

void stage_unit_vector(GuestContext* ctx, u32 at) { screens_vector4(ctx, at, 0.0f, 0.0f, 0.0f, 1.0f); }

void stage_icon_tables(GuestContext* ctx, u32 icon) {
    u32 root = CornerIcon::root.get(ctx, icon);
    CornerIcon::vtable.set(ctx, icon, CornerIcon::vt_main);
    st<u32>(ctx, root + 16, CornerIcon::vt_root);
    CornerIcon::vtable2.set(ctx, icon, CornerIcon::vt_second);
    CornerIcon::vtable3.set(ctx, icon, CornerIcon::vt_third);
    st<u32>(ctx, root + 20, icon + CornerIcon::root_part - root);
}

// An empty sub-scene slot, or one outside the table, is no sub-scene.
u32 stage_sub_scene(GuestContext* ctx, u32 s, s32 slot) {
    static bool logged;
    if (slot < 0) return 0;
    if ((u32)slot >= SubScene::table_slots) {
        if (!logged) log_line("guest", "scene camera: sub-scene slot %d is outside the %u; taken as none", slot, SubScene::table_slots);
        logged = true;
        return 0;
    }
    return ld<u32>(ctx, s + SubScene::table + 4 * (u32)slot);
}
}  // namespace

GUEST_FUNCTION2(0x001A1F30, 0x60, 0x001A32A0, 0x60, func_001A1F30) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x30);
    u32 value = f.at(0x10), vector = f.at(0x20);
    stage_unit_vector(ctx, value);
    stage_unit_vector(ctx, vector);
    call(ctx, func_002B3040, self, o, value, vector);
    st<u32>(ctx, o + 32, KindParam::vt_kind1);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001A1EE0, 0x50, func_001A1EE0) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x20);
    u32 value = f.at(0x10);
    stage_unit_vector(ctx, value);
    call(ctx, func_002B3100, self, o, value);
    st<u32>(ctx, o + 32, KindParam::vt_kind0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001A1D80, 0x160, func_001A1D80) {
    u32 s = arg<0>(ctx);
    u32 stage = call(ctx, func_00100670, self, SceneStage::size);
    if (stage == 0) fatal(ctx, "scene stage (func_001A1D80): no memory for a 224-byte SceneStage");
    static constexpr u32 points[3] = {SceneStage::point_a, SceneStage::point_b, SceneStage::point_c};
    for (u32 at : points) call(ctx, func_00149480, self, stage + at);  // no poll: three points
    call(ctx, func_001A1F30, self, stage + SceneStage::directional);
    call(ctx, func_001A1EE0, self, stage + SceneStage::ambient);
    SceneStage::mode_object.set(ctx, stage, 0);
    SceneStage::flag.set(ctx, stage, 0);
    SceneStage::window_request.set(ctx, stage, 0);
    ScriptedScene::stage.set(ctx, s, stage);
    call(ctx, func_00314420, self, stage, ld<u32>(ctx, s + stage_screen), 1u, 0u);  // window request 1, camera request 0

    u32 icon = call(ctx, func_00100670, self, CornerIcon::size);
    if (icon == 0) fatal(ctx, "scene corner icon (func_001A1D80): no memory for a 448-byte CornerIcon");
    CornerIcon::root.set(ctx, icon, icon + CornerIcon::root_part);
    call(ctx, func_00141AA0, self, icon + CornerIcon::root_part);
    call(ctx, func_0014E400, self, icon, 0u);
    stage_icon_tables(ctx, icon);
    call(ctx, func_0014F940, self, icon + CornerIcon::texture);
    st<u32>(ctx, s + 1044, icon);
    call(ctx, func_00311A10, self, icon, ld<u32>(ctx, s + stage_packets));
    vcall(ctx, icon, 8, CornerIcon::slot_attach, self, stage_system_view(ctx, self));
    screens_root_switch(ctx, icon, 1, self);
    CornerIcon::timer.set(ctx, icon, 0.0f);
}

GUEST_FUNCTION_EU(0x001A1720, 0xF0, func_001A1720) {
    u32 icon = arg<0>(ctx), flags = arg<1>(ctx);
    if (icon == 0) return ret(ctx, 0);
    stage_icon_tables(ctx, icon);
    vcall(ctx, icon, 8, 24, self);
    call(ctx, func_0014F8D0, self, icon + CornerIcon::texture, (u32)-1);
    call(ctx, func_0014E280, self, icon, 0u);
    if (flags != 0) {
        u32 root = CornerIcon::root.get(ctx, icon);
        st<u32>(ctx, root + 16, RootObject::vt_root);
        vcall(ctx, root, 16, 12, self);
    }
    if ((s16)flags > 0) call(ctx, func_001004B0, self, icon);
    ret(ctx, icon);
}

// Per frame: the icon animates while a window asks for it (the stage's window request is down) or
// a choice window is open; otherwise it is switched off.
GUEST_FUNCTION_EU(0x001A1600, 0xA0, func_001A1600) {
    u32 s = arg<0>(ctx);
    u32 stage = ScriptedScene::stage.get(ctx, s), icon = ld<u32>(ctx, s + 1044);
    u32 request = stage != 0 ? SceneStage::window_request.get(ctx, stage) : 1u;
    if (request == 0 || SceneFollowUp::window.get(ctx, s) != 0) {
        screens_root_switch(ctx, icon, 0, self);
        call(ctx, func_003118E0, self, icon, ld_f(ctx, s + stage_frame_step));
    } else {
        screens_root_switch(ctx, icon, 1, self);
    }
}

GUEST_FUNCTION_EU(0x001A16A0, 0x40, func_001A16A0) {
    u32 icon = ld<u32>(ctx, arg<0>(ctx) + 1044);
    screens_root_switch(ctx, icon, 1, self);
    CornerIcon::timer.set(ctx, icon, 0.0f);
}

// The first layout screen's view aimed from camera `camera` of the stage's camera table, at the
// record of the sub-scene's mode id; a negative or empty slot only raises the camera request.
GUEST_FUNCTION_EU(0x001A1810, 0x100, func_001A1810) {
    u32 s = arg<0>(ctx), camera = arg<3>(ctx);
    s32 slot = arg<2, s32>(ctx);
    u32 stage = ScriptedScene::stage.get(ctx, s);
    u32 sub = stage_sub_scene(ctx, s, slot);
    if (sub == 0) {
        call(ctx, func_00313AD0, self, stage, 1u);
        return;
    }
    u32 mode = ld<u16>(ctx, sub + 918);
    call(ctx, func_00313E40, self, stage, sub, camera, (u32)slot);
    call(ctx, func_00313AD0, self, stage, 0u);
    u32 r = ld<u32>(ctx, SceneStage::cameras.get(ctx, stage) + 8 + 8 * camera) + SceneStage::camera_record * mode;
    u32 screen = ld<u32>(ctx, s + stage_screen);
    for (u32 k = 0; k < 3; ++k) {  // no poll: the eye and aimed points
        st<u32>(ctx, screen + 800 + 4 * k, ld<u32>(ctx, r + 4 * k));
        st<u32>(ctx, screen + 816 + 4 * k, ld<u32>(ctx, r + 16 + 4 * k));
    }
    st_f(ctx, screen + 812, 1.0f);
    st_f(ctx, screen + 828, 1.0f);
    st<u32>(ctx, screen + 832, 0);
    call(ctx, func_0015CEB0, self, screen + 784);
}

}  // namespace guest
