// The emitter object's hold, ready query and detach, reached through its vtable.
#include "guest/drawables/drawables.h"

namespace guest {

// The hold is stored first because emitter_object_attach_emitter tests it: zero sends the stored
// value again, nonzero sends nothing. Only the low byte counts, so 0x100 is stored as 0.
GUEST_FUNCTION_EU(0x00303A90, 0x80, func_00303A90) {
    u32 o = arg<0>(ctx);
    EmitterObject::hold.set(ctx, o, (u8)arg<1>(ctx));
    u32 e = EmitterObject::emitter.get(ctx, o);
    if (e == 0) return;
    emitter_object_attach_emitter(ctx, o, EmitterObject::value.get(ctx, o), self);
    vcall(ctx, e + RenderStateObject::root, 16, DrawableBase::slot_root_flag, self, (u32)EmitterObject::hold.get(ctx, o));
}

// Answers 1 only if the file query returns 0 and both the emitter and the sprite set's drawable
// are either absent or ready.
GUEST_FUNCTION_EU(0x00303B10, 0x90, func_00303B10) {
    u32 o = arg<0>(ctx);
    if (call(ctx, func_00157250, self, o + EmitterObject::texture + TextureFile::file) != 0) {
        ret(ctx, 0);
        return;
    }
    u32 e = EmitterObject::emitter.get(ctx, o);
    if (e != 0 && vcall(ctx, e + RenderStateObject::root, 16, DrawableBase::slot_root_ready, self) == 0) {
        ret(ctx, 0);
        return;
    }
    u32 d = PackageDrawableObject::drawable.get(ctx, o);
    if (d == 0) {
        ret(ctx, 1);
        return;
    }
    ret(ctx, vcall(ctx, d + RenderStateObject::root, 16, DrawableBase::slot_root_ready, self) != 0 ? 1u : 0u);
}

// A value of 0 means detached, so a repeated call does nothing. Clearing it also lets
// func_00303C10 accept the same value again. The hold is not consulted here.
GUEST_FUNCTION_EU(0x00303BA0, 0x70, func_00303BA0) {
    u32 o = arg<0>(ctx);
    if (EmitterObject::value.get(ctx, o) == 0) return;
    EmitterObject::value.set(ctx, o, 0);
    u32 e = EmitterObject::emitter.get(ctx, o);
    if (e != 0) vcall(ctx, e, 8, DrawableBase::slot_detach, self);
    u32 d = PackageDrawableObject::drawable.get(ctx, o);
    if (d != 0) vcall(ctx, d, 8, DrawableBase::slot_detach, self);
}

}  // namespace guest
