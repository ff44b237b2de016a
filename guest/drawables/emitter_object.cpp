// The emitter object: a package drawable object that reads archive file 1559 into its texture
// file and, once the texture is built, runs a particle emitter drawable showing it.
#include "guest/drawables/drawables.h"

namespace guest {

// Passes a heap block through and turns address 0 into a fatal error naming the caller and the
// size, so a caller can allocate and check in one expression.
u32 drawables_need(GuestContext* ctx, u32 block, const char* function, u32 bytes) {
    if (KV_UNLIKELY(block == 0)) fatal(ctx, "%s: the game heap has no block of %u bytes", function, bytes);
    return block;
}

// Hands the value and the owner's node to the emitter drawable. Without an emitter, or while the
// hold is nonzero, nothing is sent and the value stays only in the object's field. func_00303D40
// calls this again after making the emitter, and func_00303A90 after changing the hold, so a
// skipped value can still arrive.
void emitter_object_attach_emitter(GuestContext* ctx, u32 o, u32 value, u32 self) {
    u32 e = EmitterObject::emitter.get(ctx, o);
    if (e == 0 || EmitterObject::hold.get(ctx, o) != 0) return;
    u32 owner = PackageObject::owner.get(ctx, o);
    // A zero owner is passed on as node 0; adding the offset to it would give a small nonzero
    // address.
    vcall(ctx, e, 8, DrawableBase::slot_attach, self, value, owner != 0 ? owner + LayoutOwner::node : 0u);
}

// Base parts are built first and their vtables then replaced. The emitter and packets fields must
// start at 0, because the update and the release take any nonzero value there as a live pointer.
void emitter_object_construct(GuestContext* ctx, u32 o, u32 self) {
    call(ctx, func_003049B0, self, o);
    PackageObject::vtable.set(ctx, o, EmitterObject::vt);
    PackageDrawableObject::set_vtable.set(ctx, o, EmitterObject::vt_set);
    EmitterObject::emitter.set(ctx, o, 0);
    EmitterObject::value.set(ctx, o, 0);
    // The texture file lies inside the object, so tf is an address within o and not a block of its
    // own.
    u32 tf = o + EmitterObject::texture;
    call(ctx, func_0014F940, self, tf + TextureFile::image);
    call(ctx, func_00157630, self, tf + TextureFile::file);
    TextureFile::image_vtable.set(ctx, tf, TextureFile::vt_image);
    TextureFile::file_vtable.set(ctx, tf, TextureFile::vt_file);
    TextureFile::buffer.set(ctx, tf, 0);
    TextureFile::built.set(ctx, tf, 0);
    TextureFile::halve_alpha.set(ctx, tf, 0);
    EmitterObject::packets.set(ctx, o, 0);
    EmitterObject::hold.set(ctx, o, 0);
    PackageDrawableObject::kind.set(ctx, o, EmitterObject::kind);
    // The bit patterns are exact fractions: 194/256, 129/256, 254/256 and 159/256, or 0.7578125,
    // 0.50390625, 0.9921875 and 0.62109375.
    drawables_set_vec(ctx, o + PackageDrawableObject::rect, u2f(0x3F420000u), u2f(0x3F010000u), u2f(0x3F7E0000u),
                      u2f(0x3F1F0000u));
}

// Each pointer is zeroed once its object is deleted, so a second release skips it. The emitter,
// which was given the texture in func_00303D40, goes before the texture is released.
void emitter_object_release(GuestContext* ctx, u32 o, u32 self) {
    u32 rec = EmitterObject::packets.get(ctx, o);
    if (rec != 0) vcall(ctx, rec, RenderPacketRecord::vtable.offset, 8, self, 1u);
    EmitterObject::packets.set(ctx, o, 0);
    u32 e = EmitterObject::emitter.get(ctx, o);
    if (e != 0) vcall(ctx, e, 8, DrawableBase::slot_delete, self, 1u);
    EmitterObject::emitter.set(ctx, o, 0);
    vcall(ctx, o + EmitterObject::texture, 60, TextureFile::slot_release, self);
    package_drawable_release(ctx, o, self);
}

// Takes the object apart from the derived level down. The vtables of a level are stored before its
// release runs, so that virtual calls made there resolve to that level and not to one already torn
// down.
void emitter_object_destroy_bases(GuestContext* ctx, u32 o, u32 self) {
    u32 tf = o + EmitterObject::texture;
    TextureFile::image_vtable.set(ctx, tf, TextureFile::vt_image);
    TextureFile::file_vtable.set(ctx, tf, TextureFile::vt_file);
    vcall(ctx, tf, 60, TextureFile::slot_release, self);
    // The file part goes before the image part, the reverse of their construction. Both lie inside
    // the object, whose storage func_003046D0 frees as a whole.
    call(ctx, func_001575C0, self, tf + TextureFile::file, 0u);
    call(ctx, func_0014F8D0, self, tf + TextureFile::image, 0u);
    PackageObject::vtable.set(ctx, o, PackageDrawableObject::vt);
    PackageDrawableObject::set_vtable.set(ctx, o, PackageDrawableObject::vt_set);
    vcall(ctx, o, 4, PackageObject::slot_release, self);
    PackageDrawableObject::set_vtable.set(ctx, o, LocatorSpriteSet::vt);
    locator_sprite_set_release(ctx, o + PackageDrawableObject::set, self);
    package_object_release_level(ctx, o, PackageObject::vt, self);
}

GUEST_FUNCTION_EU(0x003041B0, 0x130, func_003041B0) {
    u32 o = arg<0>(ctx);
    emitter_object_construct(ctx, o, self);
    ret(ctx, o);
}

// Attach: the sprite set, the texture's packet record, and the read of archive file 1559.
GUEST_FUNCTION_EU(0x00304110, 0xA0, func_00304110) {
    u32 o = arg<0>(ctx), owner = arg<1>(ctx);
    // The owner is kept because emitter_object_attach_emitter and func_00303C10 read it later.
    PackageObject::owner.set(ctx, o, owner);
    call(ctx, func_00304C10, self, o + PackageDrawableObject::set, owner);
    u32 rec = drawables_need(ctx, call(ctx, func_00100670, self, RenderPacketRecord::size_of), "func_00304110",
                             RenderPacketRecord::size_of);
    call(ctx, func_0014FE60, self, rec);
    EmitterObject::packets.set(ctx, o, rec);
    call(ctx, func_0014FCE0, self, rec, 64u, 64u, 0u, 1u);
    u32 tf = o + EmitterObject::texture;
    TextureFile::halve_alpha.set(ctx, tf, 0);
    u32 file = tf + TextureFile::file;
    call(ctx, func_00157510, self, file, EmitterObject::texture_file_index);
    // The size can be asked for only after the call above has tied the file to its archive index;
    // it then sets the length of the buffer.
    u32 size = call(ctx, func_001570E0, self, file);
    u32 buffer = drawables_need(ctx, call(ctx, func_00100530, self, size), "func_00304110", size);
    // The texture file holds the buffer address before the read into it is requested.
    TextureFile::buffer.set(ctx, tf, buffer);
    call(ctx, func_001572D0, self, file, buffer, 0u, 0u);
}

// Takes a new value. The value already held is ignored: after 5, another 5 does nothing until
// func_00303BA0 has put the field back to 0.
GUEST_FUNCTION_EU(0x00303C10, 0x90, func_00303C10) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx), value = arg<2>(ctx);
    if (EmitterObject::value.get(ctx, o) == value) return;
    // Stored before the attach, so that it is kept even when there is no emitter yet or the hold
    // is set.
    EmitterObject::value.set(ctx, o, value);
    emitter_object_attach_emitter(ctx, o, value, self);
    call(ctx, func_00304A40, self, o + PackageDrawableObject::set, a1, value, PackageObject::owner.get(ctx, o));
}

// Update: the sprite set; once the texture is built, the emitter drawable made and set up; then
// the emitter stepped, in the same call it was made.
GUEST_FUNCTION_EU(0x00303D40, 0x190, func_00303D40) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    // The sprite set's drawable and motion are optional, and they advance even while the texture
    // is still being built.
    u32 d = PackageDrawableObject::drawable.get(ctx, o);
    if (d != 0) vcall(ctx, d, 8, DrawableBase::slot_step, self, dt);
    u32 m = PackageDrawableObject::motion.get(ctx, o);
    if (m != 0) call(ctx, func_002BC460, self, m, dt);
    if (EmitterObject::emitter.get(ctx, o) == 0) {
        // A nonzero result means the texture is not built yet. The update ends here and asks again
        // on the next call; once an emitter exists this is no longer asked.
        if (call(ctx, func_00304F70, self, o + EmitterObject::texture, EmitterObject::packets.get(ctx, o)) != 0) return;
        u32 e = drawables_need(ctx, call(ctx, func_00100670, self, ObjectEmitterDrawable::size_of), "func_00303D40",
                               ObjectEmitterDrawable::size_of);
        call(ctx, func_00303ED0, self, e);
        drawable_store_vtables(ctx, e, ObjectEmitterDrawable::vt);
        call(ctx, func_00149480, self, e + ObjectEmitterDrawable::drift);
        // The field must be set before emitter_object_attach_emitter below, which finds the
        // emitter through it.
        EmitterObject::emitter.set(ctx, o, e);
        Frame f(ctx, 0x10);
        // The vector is about (-0.1, 0.05, 0.05, 1.0). It sits in a guest stack frame because the
        // call below takes its address.
        drawables_set_vec(ctx, f.at(0), u2f(0xBDCCCCCDu), u2f(0x3D4CCCCDu), u2f(0x3D4CCCCDu), 1.0f);
        call(ctx, func_002BC3A0, self, e, f.at(0), 80u, 1.5f);
        vcall(ctx, e, 8, DrawableBase::slot_set_texture, self, o + EmitterObject::texture);
        // Delivers a value that came in before the emitter existed, unless the hold is set.
        emitter_object_attach_emitter(ctx, o, EmitterObject::value.get(ctx, o), self);
    }
    u32 e = EmitterObject::emitter.get(ctx, o);
    if (e != 0) vcall(ctx, e, 8, DrawableBase::slot_step, self, dt);
}

GUEST_FUNCTION_EU(0x00303CA0, 0xA0, func_00303CA0) { emitter_object_release(ctx, arg<0>(ctx), self); }

// The entry at +0x130 is the release of the object's storage (step 6): the object in $a0 is
// freed and returned.
GUEST_FUNCTION_EU(0x003046D0, 0x160, func_003046D0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    // The second entry frees the storage without tearing anything down and without looking at the
    // flags.
    if (entry == self + 0x130) {
        call(ctx, func_001004B0, self, o);
        return ret(ctx, o);
    }
    // A null object skips both the teardown and the free, and 0 is returned.
    if (o != 0) {
        PackageObject::vtable.set(ctx, o, EmitterObject::vt);
        PackageDrawableObject::set_vtable.set(ctx, o, EmitterObject::vt_set);
        vcall(ctx, o, 4, PackageObject::slot_release, self);
        emitter_object_destroy_bases(ctx, o, self);
        // The free comes last, since the steps above still read and write the object.
        if (drawables_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}
// 0x003046D0 + 0x130 = 0x00304800, the offset tested in the function above.
GUEST_ENTRY_EU(0x00304800, func_003046D0);

}  // namespace guest
