// The package drawable object: a package object that owns one sprite drawable through its
// locator sprite set, applied to a render group, stepped, queried, detached and released.
#include "guest/drawables/drawables.h"

namespace guest {

namespace {
constexpr u32 package_drawable_short_prefix = 0x004B76A8;  // 4 characters
constexpr u32 package_drawable_long_prefix = 0x004B76B0;   // 12 characters
constexpr u32 package_drawable_value_a = 0x004B7660, package_drawable_value_b = 0x004B7670;
const f32 package_drawable_angle = u2f(0xBF060A92u);  // -30 degrees
}  // namespace

namespace {
// The constructor from the rectangle's kind word on: the second step's words and tables.
void package_drawable_finish(GuestContext* ctx, u32 o) {
    PackageDrawableObject::kind.set(ctx, o, 0);
    PackageDrawableObject::motion.set(ctx, o, 0);
    const f32 a = u2f(0x3F410000u), b = u2f(0x3F5F0000u);
    drawables_set_vec(ctx, o + PackageDrawableObject::rect, a, a, b, b);
    PackageObject::vtable.set(ctx, o, PackageDrawableObject::vt);
    PackageDrawableObject::set_vtable.set(ctx, o, PackageDrawableObject::vt_set);
    ret(ctx, o);
}
}  // namespace

// The entry at +0x50 is the store of the rectangle's last word (1.0) of step 1: from there the
// rest of the constructor on $a0, and the close of the 16-byte frame the first part opened.
GUEST_FUNCTION_EU(0x003049B0, 0x90, func_003049B0) {
    u32 o = arg<0>(ctx);
    if (entry == self + 0x50) {
        st_f(ctx, o + PackageDrawableObject::rect + 12, 1.0f);
        package_drawable_finish(ctx, o);
        set_reg(ctx, SP, reg(ctx, SP) + 16);
        return;
    }
    PackageObject::vtable.set(ctx, o, PackageObject::vt);
    PackageObject::owner.set(ctx, o, 0);
    PackageDrawableObject::set_vtable.set(ctx, o, LocatorSpriteSet::vt);
    PackageDrawableObject::drawable.set(ctx, o, 0);
    drawables_set_vec(ctx, o + PackageDrawableObject::rect, 0.0f, 0.0f, 0.0f, 1.0f);
    package_drawable_finish(ctx, o);
}
GUEST_ENTRY_EU(0x00304A00, func_003049B0);

GUEST_FUNCTION_EU(0x00304990, 0x20, func_00304990) {
    u32 o = arg<0>(ctx), owner = arg<1>(ctx);
    PackageObject::owner.set(ctx, o, owner);
    call(ctx, func_00304C10, self, o + PackageDrawableObject::set, owner);
}

GUEST_FUNCTION_EU(0x003048B0, 0x30, func_003048B0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00304A40, self, o + PackageDrawableObject::set, arg<1>(ctx), arg<2>(ctx), PackageObject::owner.get(ctx, o));
}

GUEST_FUNCTION_EU(0x00304930, 0x60, func_00304930) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 d = PackageDrawableObject::drawable.get(ctx, o);
    if (d != 0) vcall(ctx, d, 8, DrawableBase::slot_step, self, dt);
    u32 m = PackageDrawableObject::motion.get(ctx, o);
    if (m != 0) call(ctx, func_002BC460, self, m, dt);
}

void package_drawable_release(GuestContext* ctx, u32 o, u32 self) {
    locator_sprite_set_release(ctx, o + PackageDrawableObject::set, self);
    PackageObject::owner.set(ctx, o, 0);
}

// The locator sprite set's release done in place, and the owner cleared.
GUEST_FUNCTION_EU(0x003048E0, 0x50, func_003048E0) { package_drawable_release(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x00304830, 0x50, func_00304830) {
    u32 d = PackageDrawableObject::drawable.get(ctx, arg<0>(ctx));
    if (d == 0) {
        ret(ctx, 1);
        return;
    }
    u32 ready = vcall(ctx, d + RenderStateObject::root, 16, DrawableBase::slot_root_ready, self);
    ret(ctx, ready != 0 ? 1u : 0u);
}

GUEST_FUNCTION_EU(0x00304880, 0x30, func_00304880) {
    u32 d = PackageDrawableObject::drawable.get(ctx, arg<0>(ctx));
    if (d != 0) vcall(ctx, d, 8, DrawableBase::slot_detach, self);
}

// Attaches the set's drawable to the render group and hands the group to the owner's elements:
// those named by the short prefix get slot +24, those by the long one the placement and the value.
GUEST_FUNCTION_EU(0x00304A40, 0x180, func_00304A40) {
    u32 set = arg<0>(ctx), value = arg<1>(ctx), owner = arg<3>(ctx);
    u32 d = LocatorSpriteSet::drawable.get(ctx, set);
    if (d != 0) {
        u32 texture = ld<u32>(ctx, LayoutOwner::textures.get(ctx, owner) + 4 * LocatorSpriteSet::kind.get(ctx, set));
        vcall(ctx, d, 8, DrawableBase::slot_set_texture, self, texture);
        vcall(ctx, d, 8, DrawableBase::slot_attach, self, value, owner != 0 ? owner + LayoutOwner::node : 0u);
    }
    for (u32 i = 0; i < LayoutOwner::second_count.get(ctx, owner); ++i) {
        poll(ctx);
        u32 rec = LayoutOwner::second_records.get(ctx, owner) + LayoutOwner::locator_size * i;
        u32 elem = ld<u32>(ctx, ld<u32>(ctx, owner + 348) + 4 * i);
        u32 name = rec + LayoutOwner::locator_name;
        if (call(ctx, strncmp, self, name, package_drawable_short_prefix, 4u) == 0) {
            vcall(ctx, elem, 276, 24, self, 0u);
        } else if (call(ctx, strncmp, self, name, package_drawable_long_prefix, 12u) == 0) {
            ctx->fpr[12] = package_drawable_angle;
            call(ctx, func_002BC780, self, LocatorSpriteSet::motion.get(ctx, set), elem, rec, package_drawable_value_a,
                 package_drawable_value_b);
            call(ctx, func_0019D570, self, elem, value);
        }
    }
}

}  // namespace guest
