// The script's light and camera commands on the scene's 3D layer: one light set entry and its
// slot, the camera placed, moved or set orbiting; and the small vector routines they use.
#include "guest/character_select/side_panel_view.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // KindParam kinds 1, 2 and 0 from a colour (and vector)
GUEST_DECLARE_EU(func_002B3230);
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);
GUEST_DECLARE_EU(func_002B2FE0);  // their destructors
GUEST_DECLARE_EU(func_002B31D0);
GUEST_DECLARE_EU(func_002B30A0);
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // a view matrix rebuilt
GUEST_DECLARE_EU(func_00149470);  // a 16-byte copy
GUEST_DECLARE_EU(func_0019F590);
GUEST_DECLARE_EU(func_0019F680);
GUEST_DECLARE_EU(func_0019F5C0);  // a layer's view transform record
GUEST_DECLARE_JP(func_001797F0);  // the Japanese program's one (it has no func_0019F5C0)
GUEST_DECLARE_EU(func_0019F5B0);
GUEST_DECLARE_EU(func_0019F550);
GUEST_DECLARE_EU(func_0019F490);

namespace {
constexpr u32 camera_start_angle = 0x004FF958;  // f32 of the guest's data

// The commands below that take the scene reach the 3D layer through this pointer.
u32 camera_screen(GuestContext* ctx, u32 s) { return ld<u32>(ctx, s + 860); }

// The fourth float always comes from w; the colour's own fourth float is not read.
void camera_vec(GuestContext* ctx, u32 at, u32 colour, f32 w) {
    for (u32 i = 0; i < 3; ++i) st_f(ctx, at + 4 * i, ld_f(ctx, colour + 4 * i));  // no poll: three floats
    st_f(ctx, at + 12, w);
}

// One entry's slot, in use or empty.
void camera_slot(GuestContext* ctx, u32 lights, u32 slot, u32 entry, u32 kind, bool used) {
    // The set begins with three entry pointers, followed by three kinds. Slot 1 has its pointer at
    // byte 4 and its kind at byte 16, and an empty slot has 0 in both.
    st<u32>(ctx, lights + 4 * slot, used ? lights + entry : 0u);
    st<u32>(ctx, lights + 12 + 4 * slot, used ? kind : 0u);
}
}  // namespace

// Bit 1 of flags rewrites the entry's values and bit 0 says whether its slot is in use. So 3 sets
// and enables a light, 1 enables it with the values it already has, and 0 or 2 empties the slot.
GUEST_FUNCTION_EU(0x0019F130, 0x290, func_0019F130) {
    u32 s = arg<0>(ctx), kind = arg<1>(ctx), flags = arg<2>(ctx), colour = arg<3>(ctx), vector = arg<4>(ctx);
    f32 distance = arg_f<0>(ctx);
    // The kind minus 1 indexes the entries table, the slot and the bit below, so other kinds must
    // stop here.
    if (kind < 1 || kind > 3) return;
    u32 lights = SidePanelView::effects.get(ctx, camera_screen(ctx, s));
    if (flags & 2) {
        Frame f(ctx, 0x80);
        u32 temp = f.at(0), value = f.at(0x60);
        camera_vec(ctx, value, colour, kind == 3 ? 1.0f : 0.0f);
        if (kind == 1) {
            call(ctx, func_002B3040, self, temp, value, vector);
            st<u32>(ctx, temp + 32, KindParam::vt_kind1);
            // The values are built in a temporary on the frame and passed to the entry through its
            // own virtual call; the field at temp + 48 is then copied separately. Kind 2 also
            // carries one more word, and kind 3 has neither.
            vcall(ctx, lights + LayerLightSet::directional, 32, 16, self, temp);
            st128(ctx, lights + 80, ld128(ctx, temp + 48));
            st<u32>(ctx, temp + 32, KindParam::vt_kind1);
            // The 0 tells the destructor not to free the block, which belongs to this frame.
            call(ctx, func_002B2FE0, self, temp, 0u);
        } else if (kind == 2) {
            call(ctx, func_002B3230, self, temp, value, vector, distance);
            st<u32>(ctx, temp + 32, KindParam::vt_kind2);
            vcall(ctx, lights + LayerLightSet::point, 32, 16, self, temp);
            st128(ctx, lights + 272, ld128(ctx, temp + 48));
            st<u32>(ctx, lights + 288, ld<u32>(ctx, temp + 64));
            st<u32>(ctx, temp + 32, KindParam::vt_kind2);
            call(ctx, func_002B31D0, self, temp, 0u);
        } else {
            call(ctx, func_002B3100, self, temp, value);
            st<u32>(ctx, temp + 32, KindParam::vt_kind0);
            vcall(ctx, lights + LayerLightSet::ambient, 32, 16, self, temp);
            st<u32>(ctx, temp + 32, KindParam::vt_kind0);
            call(ctx, func_002B30A0, self, temp, 0u);
        }
    }
    static constexpr u32 entries[3] = {LayerLightSet::directional, LayerLightSet::point, LayerLightSet::ambient};
    camera_slot(ctx, lights, kind - 1, entries[kind - 1], kind, (flags & 1) != 0);
    // Kinds 1, 2 and 3 set bits 1, 2 and 4. The bit is set even when the slot was just emptied.
    st<u32>(ctx, s + 864, ld<u32>(ctx, s + 864) | (1u << (kind - 1)));
}

// Places the camera at once. Eye and target go both to the layer's own pair and into the view
// record at 784, where they sit at 16 and 32. The matrix is rebuilt after those writes because it
// depends on them.
GUEST_FUNCTION_EU(0x0019F6A0, 0x50, func_0019F6A0) {
    u32 v = camera_screen(ctx, arg<0>(ctx)), eye = arg<1>(ctx), target = arg<2>(ctx);
    st128(ctx, v + 1440, ld128(ctx, eye));
    st128(ctx, v + 1456, ld128(ctx, target));
    st128(ctx, v + 800, ld128(ctx, eye));
    st128(ctx, v + 816, ld128(ctx, target));
    st_f(ctx, v + 832, 0.0f);
    call(ctx, func_0015CEB0, self, v + 784);
    // The still, move and orbit commands all overwrite this one field, so the newest command
    // replaces the one before.
    SidePanelView::flags.set(ctx, v, SidePanelView::camera_still);
}

// The Japanese copy (0x1A0940, the European size) is the same code at its own addresses.
GUEST_FUNCTION2(0x0019F5D0, 0xB0, 0x001A0940, 0xB0, func_0019F5D0) {
    u32 v = camera_screen(ctx, arg<0>(ctx)), eye = arg<1>(ctx), target = arg<2>(ctx);
    SidePanelView::move_time.set(ctx, v, cvt_s_w(arg<3, s32>(ctx)));
    st_f(ctx, v + 1508, 0.0f);
    Frame f(ctx, 0x20);
    // The start points are read from the current view record, so a move begun during another
    // starts from where the camera stands. The end points go to 1472 and 1488.
    call(ctx, func_0019F590, self, f.at(0), v + 784);
    call(ctx, func_00149470, self, v + 1440, f.at(0));
    call(ctx, func_0019F680, self, f.at(0x10), v + 784);
    call(ctx, func_00149470, self, v + 1456, f.at(0x10));
    call(ctx, func_00149470, self, v + 1472, eye);
    call(ctx, func_00149470, self, v + 1488, target);
    SidePanelView::flags.set(ctx, v, SidePanelView::camera_move);
}

u32 screens_view_record(GuestContext* ctx, u32 view, u32 self) {
    // The European record starts at view + 784, so a target written at its offset 32 lands at view
    // + 816.
    return is_jp() ? call(ctx, func_001797F0, self, view) : call(ctx, func_0019F5C0, self, view);
}

// The Japanese copy (0x1A0740, the European size) takes the view transform record from the select
// file's accessor.
GUEST_FUNCTION2(0x0019F3C0, 0xD0, 0x001A0740, 0xD0, func_0019F3C0) {
    u32 v = camera_screen(ctx, arg<0>(ctx)), target = arg<1>(ctx);
    s32 n = arg<2, s32>(ctx), d = arg<3, s32>(ctx);
    // The target is written first, then the eye is read and the target subtracted. For an orbit,
    // 1440 therefore holds an offset from the target, not a position as in the other two commands.
    call(ctx, func_0019F5B0, self, screens_view_record(ctx, v, self), target);
    Frame f(ctx, 0x30);
    call(ctx, func_0019F590, self, f.at(0), v + 784);
    call(ctx, func_0019F550, self, f.at(0x10), f.at(0), target);
    call(ctx, func_00149470, self, v + 1440, f.at(0x10));
    st_f(ctx, f.at(0x20), ld_f(ctx, eu_data(ctx, camera_start_angle, "the camera orbit's start angle")));
    call(ctx, func_0019F490, self, v + SidePanelView::orbit, f.at(0x20));
    // The step is n parts of a full turn cut into d: n = 1 and d = 360 gives about 0.01745, one
    // degree. A negative n turns the other way, and d must not be 0.
    st_f(ctx, v + 1520, fmul(cvt_s_w(n), fdiv(6.2831855f, cvt_s_w(d))));
    SidePanelView::flags.set(ctx, v, SidePanelView::camera_orbit);
}

GUEST_FUNCTION_EU(0x0019F5C0, 0x10, func_0019F5C0) { ret(ctx, arg<0>(ctx) + 784); }

// Offset 32 is the target that func_0019F680 reads back. The matrix is not rebuilt here.
GUEST_FUNCTION_EU(0x0019F5B0, 0x10, func_0019F5B0) { st128(ctx, arg<0>(ctx) + 32, ld128(ctx, arg<1>(ctx))); }

namespace {
// The default point (0, 0, 0, 1) is fully replaced by the 16 bytes from the source, w included.
// The two must not overlap, as the source would be cleared before it is read.
void camera_point(GuestContext* ctx, u32 dest, u32 from) {
    st_f(ctx, dest, 0.0f);
    st_f(ctx, dest + 4, 0.0f);
    st_f(ctx, dest + 8, 0.0f);
    st_f(ctx, dest + 12, 1.0f);
    st128(ctx, dest, ld128(ctx, from));
}
}  // namespace

GUEST_FUNCTION_EU(0x0019F590, 0x20, func_0019F590) { camera_point(ctx, arg<0>(ctx), arg<1>(ctx) + 16); }
GUEST_FUNCTION_EU(0x0019F680, 0x20, func_0019F680) { camera_point(ctx, arg<0>(ctx), arg<1>(ctx) + 32); }

GUEST_FUNCTION_EU(0x0019F550, 0x40, func_0019F550) {
    u32 dest = arg<0>(ctx), p = arg<1>(ctx), q = arg<2>(ctx);
    // All three differences are taken before the first store, so dest may be the same address as p
    // or q.
    f32 x = fsub(ld_f(ctx, p), ld_f(ctx, q)), y = fsub(ld_f(ctx, p + 4), ld_f(ctx, q + 4)), z = fsub(ld_f(ctx, p + 8), ld_f(ctx, q + 8));
    st_f(ctx, dest, x);
    st_f(ctx, dest + 4, y);
    st_f(ctx, dest + 8, z);
    st_f(ctx, dest + 12, 1.0f);
}

GUEST_FUNCTION_EU(0x0019F490, 0xC0, func_0019F490) {
    u32 object = arg<0>(ctx);
    // The angle is wrapped before the object receives it through its virtual call, so callers may
    // pass one outside the range.
    f32 a = screens_angle_wrap(ctx, ld_f(ctx, arg<1>(ctx)), self);
    vcall(ctx, object, 4, 12, self, a);
    ret(ctx, object);
}

}  // namespace guest
