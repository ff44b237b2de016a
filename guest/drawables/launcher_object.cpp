// The launcher object: three launcher elements relaunched, once the ticks reach 60.0, at random
// angles about Y and with random durations, and stepped every tick.
#include "guest/common_object_core/common_object_core.h"
#include "guest/drawables/drawables.h"

namespace guest {

namespace {
u32 launcher_element(GuestContext* ctx, u32 o, u32 i) {
    return LauncherObject::elements.get(ctx, o) + LauncherElement::size_of * i;
}
// The next random number as a float in [0, 1].
f32 launcher_random(GuestContext* ctx, u32 self) { return (f32)call(ctx, func_00194460, self) * 2.3283064e-10f; }
}  // namespace

GUEST_FUNCTION_EU(0x00303A60, 0x30, func_00303A60) {
    u32 o = arg<0>(ctx);
    PackageObject::vtable.set(ctx, o, PackageObject::vt);
    PackageObject::owner.set(ctx, o, 0);
    PackageObject::vtable.set(ctx, o, LauncherObject::vt);
    LauncherObject::elements.set(ctx, o, 0);
    LauncherObject::timer.set(ctx, o, 0.0f);
    LauncherObject::group.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x003030D0, 0x90, func_003030D0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        package_object_release_level(ctx, o, LauncherObject::vt, self);
        package_object_release_level(ctx, o, PackageObject::vt, self);
        if (drawables_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// Attach: the owner, and three elements built and initialised; a failed block leaves none.
GUEST_FUNCTION_EU(0x003036A0, 0xA0, func_003036A0) {
    u32 o = arg<0>(ctx);
    PackageObject::owner.set(ctx, o, arg<1>(ctx));
    const u32 bytes = LauncherElement::size_of * LauncherElement::count + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    u32 elements = 0;
    if (block != 0)
        elements = call(ctx, func_00102580, self, block, 0x00303740u, 0x002BBB30u, LauncherElement::size_of, LauncherElement::count);
    LauncherObject::elements.set(ctx, o, elements);
    if (elements == 0) return;
    for (u32 i = 0; i < LauncherElement::count; ++i) {
        poll(ctx);
        call(ctx, func_002BBCB0, self, elements + LauncherElement::size_of * i, 0u);
    }
}

GUEST_FUNCTION_EU(0x00303740, 0x140, func_00303740) {
    u32 e = arg<0>(ctx);
    call(ctx, func_00240AE0, self, e);
    st<u32>(ctx, e + 172, ClockNode::vt_link);
    st<u32>(ctx, e + 160, 0);
    st<u32>(ctx, e + 164, 0);
    st<u32>(ctx, e + 168, 0);
    st<u32>(ctx, e + 172, ClockNode::vt_node);
    st<u32>(ctx, e + 176, 0);
    st_f(ctx, e + 180, 1.0f);
    st<u32>(ctx, e + 184, 0);
    st<u32>(ctx, e + 188, 0);
    st<u32>(ctx, e + 200, 0);
    st<u32>(ctx, e + 196, 0);
    st<u8>(ctx, e + 192, 0);
    st<u32>(ctx, e + 144, FactoryObject::vt_factory);
    st<u32>(ctx, e + 172, FactoryObject::vt_factory_second);
    st<u32>(ctx, e + 332, 0);
    st<u32>(ctx, e + 336, 0);
    st<u32>(ctx, e + 340, 0);
    st<u16>(ctx, e + 344, 0);
    st<u16>(ctx, e + 346, 0);
    st<u16>(ctx, e + 348, 0);
    for (u32 w = 0; w < 32; ++w) {
        poll(ctx);
        st<u32>(ctx, e + 204 + 4 * w, 0);
    }
    st<u32>(ctx, e + 144, LauncherElement::vt_element);
    st<u32>(ctx, e + 172, LauncherElement::vt_element_second);
    call(ctx, func_00303880, self, e + LauncherElement::drawable);
    drawable_store_vtables(ctx, e + LauncherElement::drawable, LauncherElement::vt_drawable);
    ret(ctx, e);
}

// Apply: the render group, and the texture of the owner's first record named by the fragment.
GUEST_FUNCTION_EU(0x00303250, 0xF0, func_00303250) {
    u32 o = arg<0>(ctx), group = arg<2>(ctx);
    if (LauncherObject::group.get(ctx, o) != 0) return;
    LauncherObject::group.set(ctx, o, group);
    LauncherObject::timer.set(ctx, o, 0.0f);
    u32 owner = PackageObject::owner.get(ctx, o);
    for (u32 i = 0; i < LayoutOwner::third_count.get(ctx, owner); ++i) {
        poll(ctx);
        u32 rec = LayoutOwner::third_records.get(ctx, owner) + LayoutOwner::locator_size * i;
        if (call(ctx, strstr, self, rec + LayoutOwner::locator_name, LauncherObject::name) == 0) continue;
        u32 texture = ld<u32>(ctx, LayoutOwner::textures.get(ctx, owner) + 4 * ld<u16>(ctx, rec + 96));
        for (u32 k = 0; k < LauncherElement::count; ++k) {
            poll(ctx);
            vcall(ctx, launcher_element(ctx, o, k), 144, LauncherElement::slot_texture, self, texture);
        }
        break;
    }
}

GUEST_FUNCTION_EU(0x003031D0, 0x80, func_003031D0) {
    u32 o = arg<0>(ctx);
    if (LauncherObject::group.get(ctx, o) == 0) return;
    LauncherObject::group.set(ctx, o, 0);
    if (LauncherObject::elements.get(ctx, o) == 0) return;
    LauncherObject::timer.set(ctx, o, 0.0f);
    for (u32 k = 0; k < LauncherElement::count; ++k) {
        poll(ctx);
        vcall(ctx, launcher_element(ctx, o, k), 144, LauncherElement::slot_stop, self);
    }
}

// Ready once every element is; without elements there is nothing to wait for. The entry at +0x14,
// past the prologue, runs the same query on $a0.
GUEST_FUNCTION_EU(0x00303160, 0x70, func_00303160) {
    u32 o = arg<0>(ctx);
    if (LauncherObject::elements.get(ctx, o) != 0) {
        for (u32 k = 0; k < LauncherElement::count; ++k) {
            poll(ctx);
            if (vcall(ctx, launcher_element(ctx, o, k), 144, LauncherElement::slot_ready, self) == 0) {
                ret(ctx, 0);
                return;
            }
        }
    }
    ret(ctx, 1);
}
GUEST_ENTRY_EU(0x00303174, func_00303160);

GUEST_FUNCTION_EU(0x00303340, 0x40, func_00303340) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001022C0, self, LauncherObject::elements.get(ctx, o), 0x002BBB30u);
    LauncherObject::elements.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x00303650, 0x50, func_00303650) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (LauncherObject::group.get(ctx, o) == 0) return;
    f32 t = fadd(LauncherObject::timer.get(ctx, o), dt);
    LauncherObject::timer.set(ctx, o, t);
    if (t >= 60.0f) call(ctx, func_00303380, self, o, dt);
}

namespace {
// The pass's 464-byte frame: T +0x00, R +0x40, the product +0x80, its copies +0xC0 and +0x100,
// the identities +0x140 and +0x180, the angle +0x1C0.
constexpr u32 launcher_pass_frame = 0x1D0;

// Element e of the pass, relaunched first when `relaunch` (it was idle), then stepped.
void launcher_pass_element(GuestContext* ctx, u32 o, u32 e, f32 dt, u32 frame, bool relaunch, u32 self) {
    const u32 t = frame + 0x00, r = frame + 0x40, p = frame + 0x80, l = frame + 0xC0, m = frame + 0x100,
              tmp = frame + 0x140, tmp2 = frame + 0x180, angle = frame + 0x1C0;
    if (relaunch) {
        vcall(ctx, e, 144, LauncherElement::slot_launch, self, 0u, 0u, LauncherObject::group.get(ctx, o));
        call(ctx, func_0013AEA0, self, tmp);
        call(ctx, func_00164B80, self, tmp, LauncherObject::offset);
        call(ctx, func_0013ADA0, self, t, tmp);
        f32 degrees = fmadd(-100.0f, launcher_random(ctx, self), 235.0f);
        st_f(ctx, angle, (f32)((double)degrees * 3.141592653589793 / 180.0));
        call(ctx, func_0013AEA0, self, tmp2);
        call(ctx, func_0013AE00, self, tmp2, angle);
        call(ctx, func_0013ADA0, self, r, tmp2);
        call(ctx, func_002ABB90, self, p, t, r);
        call(ctx, func_0013ADA0, self, l, p);
        call(ctx, func_0013ADA0, self, m, l);
        vcall(ctx, e, 144, LauncherElement::slot_place, self, m);
        f32 duration = fmadd(50.0f, fdiv((f32)call(ctx, func_00194460, self), 4294967296.0f), 15.0f);
        call(ctx, func_00222B80, self, e + LauncherElement::drawable, duration);
    }
    ctx->fpr[12] = dt;
    if (vcall(ctx, e, 144, LauncherElement::slot_step, self) != 0) vcall(ctx, e, 144, LauncherElement::slot_stop, self);
}

// The elements from k on, each relaunched when idle and stepped.
void launcher_pass_from(GuestContext* ctx, u32 o, u32 k, f32 dt, u32 frame, u32 self) {
    for (; k < LauncherElement::count; ++k) {
        poll(ctx);
        u32 e = launcher_element(ctx, o, k);
        bool idle = vcall(ctx, e, 144, LauncherElement::slot_busy, self) == 0;
        launcher_pass_element(ctx, o, e, dt, frame, idle, self);
    }
}
}  // namespace

// The entry at +0x80 is the relaunch of an idle element: a caller entering there supplies the
// pass's frame, the object in $s0, the element in $s1, its number in $s2 and the time step in
// $f20; the pass then goes on with the later elements and closes the frame.
GUEST_FUNCTION_EU(0x00303380, 0x2D0, func_00303380) {
    if (entry == self + 0x80) {
        u32 o = reg(ctx, S0), frame = reg(ctx, SP);
        f32 dt = ctx->fpr[20];
        launcher_pass_element(ctx, o, reg(ctx, S1), dt, frame, true, self);
        launcher_pass_from(ctx, o, reg(ctx, S2) + 1, dt, frame, self);
        set_reg(ctx, SP, frame + launcher_pass_frame);
        return;
    }
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (LauncherObject::elements.get(ctx, o) == 0 || LauncherObject::group.get(ctx, o) == 0 || !(dt > 0.0f)) return;
    Frame f(ctx, launcher_pass_frame);
    launcher_pass_from(ctx, o, 0, dt, f.at(0), self);
}
GUEST_ENTRY_EU(0x00303400, func_00303380);

}  // namespace guest
