// The movie object: set-up of its player, frame record, upload, texture and sprite; the per-frame
// fade, upload and draw; the release of its members and its deleting destructor.
#include "guest/engine/engine.h"
#include "guest/front_end/front_end.h"

namespace guest {

// Plays a video through a sprite. func_002C2320 builds the chain: the player and its work area, an
// image buffer, a frame record, the upload and texture that use the buffer, and the sprite on that
// texture. The step func_002C20B0 then takes each new picture from the player, uploads it, gives
// it back and draws the view. Its fade drives both the sprite and the volume from colour bytes
// kept in the object. func_002C2210 undoes the set-up, and the destructor func_002C2040 goes
// through it.
GUEST_DECLARE(func_00100320);     // the flagged allocation entry
GUEST_DECLARE(func_00100430);     // its release
GUEST_DECLARE_EU(func_0029E7D0);  // frame upload preparation
GUEST_DECLARE_EU(func_0029EA10);  // frame upload constructor
GUEST_DECLARE_EU(func_0029EA60);  // picture given back to the player
GUEST_DECLARE_EU(func_0029EAA0);  // a new decoded picture
GUEST_DECLARE_EU(func_0029EBF0);  // player volume
GUEST_DECLARE_EU(func_0029F220);  // Sofdec player creation
GUEST_DECLARE_EU(func_0029F2C0);  // player work size
GUEST_DECLARE_EU(func_0029F370);  // player object constructor
GUEST_DECLARE_EU(func_0029F490);  // frame record constructor
GUEST_DECLARE_EU(func_002A0720);  // the view's draw step
GUEST_DECLARE_EU(func_002A0780);  // the view rectangle from the engine
GUEST_DECLARE_EU(func_002A08E0);  // the view's destructor
GUEST_DECLARE_EU(func_002A71C0);  // sprite colour
GUEST_DECLARE_EU(func_002A7240);  // sprite second rectangle
GUEST_DECLARE_EU(func_002A7300);  // sprite packet constructor
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array insert
GUEST_DECLARE_EU(func_002AB3D0);  // aligned view of a block
GUEST_DECLARE_EU(func_002AF8F0);  // texture packet constructor
GUEST_DECLARE2(func_002AFE30, 0x002AFE30, 0x002B2D80);  // GS image buffer constructor
GUEST_DECLARE_EU(func_002B16E0);  // state packet settings
GUEST_DECLARE_EU(func_002B1720);
GUEST_DECLARE_EU(func_002B1760);
GUEST_DECLARE_EU(func_002BF930);  // 512.0
GUEST_DECLARE_EU(func_002BF960);  // 448.0
GUEST_DECLARE_EU(func_002BFA70);  // 60 Hz flag
GUEST_DECLARE2(func_002C2210, 0x002C2210, 0x002C5240);  // the member release
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // the options record
GUEST_DECLARE2(func_002C51F0, 0x002C51F0, 0x002C8280);  // its stream volume gain

namespace {
// Stops through fatal on a null result, so callers use the pointer unchecked.
u32 movie_alloc(GuestContext* ctx, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "%s: no memory for %u bytes", is_jp() ? "func_002C5350" : "func_002C2320", bytes);
    return p;
}
s32 movie_size(GuestContext* ctx, GuestFunction fn, u32 ra) {
    call(ctx, fn, ra);
    return cvt_w_s(ret_f_of(ctx));
}
void movie_rect(GuestContext* ctx, u32 at, s32 w, s32 h) {
    st<s32>(ctx, at, 0);
    st<s32>(ctx, at + 4, 0);
    st<s32>(ctx, at + 8, w);
    st<s32>(ctx, at + 12, h);
}
}  // namespace

GUEST_FUNCTION_EU(0x002C2040, 0x70, func_002C2040) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    MovieObject::vtable.set(ctx, o, MovieObject::vt_movie);
    call(ctx, func_002C2210, self, o);
    // The base destructor gets flags 0 so that it leaves the memory alone; the object is freed
    // below, and only if the caller's flags ask for it.
    call(ctx, func_002A08E0, self, o, 0u);
    if (fe_frees(flags)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

// The Japanese step scales the fade's volume by the object's volume factor.
GUEST_FUNCTION2(0x002C20B0, 0x160, 0x002C50E0, 0x160, func_002C20B0) {
    u32 o = arg<0>(ctx), target = arg<1>(ctx);
    if (MovieObject::drawing.get(ctx, o) == 0) return;
    if (MovieObject::fading.get(ctx, o) != 0) {
        // Alpha falls by 2 a call and is copied to the other colour bytes. The test against 2
        // keeps the byte from wrapping: from 128 it reaches 0 after 64 calls, and an odd start
        // ends at 1. Fading is not cleared here, so the volume is still set on later calls.
        u8 a = ld<u8>(ctx, o + MovieObject::colour + 3);
        if (a >= 2) {
            a = (u8)(a - 2);
            st<u8>(ctx, o + MovieObject::colour + 3, a);
            st<u8>(ctx, o + MovieObject::colour + 0, a);
            st<u8>(ctx, o + MovieObject::colour + 2, a);
            st<u8>(ctx, o + MovieObject::colour + 1, a);
            call(ctx, func_002A71C0, self, MovieObject::sprite.get(ctx, o), o + MovieObject::colour);
            vcall(ctx, MovieObject::sprite.get(ctx, o), 8, 12, self);
        }
        // Alpha 128 counts as full volume, so 64 gives 0.5.
        f32 volume = fdiv(cvt_s_w(ld<u8>(ctx, o + MovieObject::colour + 3)), 128.0f);
        if (is_jp()) volume = fmul(volume, MovieObject::volume_jp.get(ctx, o));
        call(ctx, func_0029EBF0, self, MovieObject::player.get(ctx, o), volume);
    }
    // An attachment replaces the caller's target for both the upload and the draw.
    if (MovieObject::attachment.get(ctx, o) != 0) target = MovieObject::attachment.get(ctx, o);
    // The picture is on loan from the player: it goes back only after the upload call has used the
    // frame record.
    if (call(ctx, func_0029EAA0, self, MovieObject::player.get(ctx, o), MovieObject::frame.get(ctx, o)) != 0) {
        call(ctx, func_0029E7D0, self, MovieObject::upload.get(ctx, o), MovieObject::frame.get(ctx, o));
        vcall(ctx, MovieObject::upload.get(ctx, o), 8, 16, self, target);
        call(ctx, func_0029EA60, self, MovieObject::player.get(ctx, o), MovieObject::frame.get(ctx, o));
        // The 24-bit mask keeps the count from turning negative: -1 becomes 0 on the first
        // picture, and 0xFFFFFF wraps to 0.
        MovieObject::pictures.set(ctx, o, (s32)(((u32)MovieObject::pictures.get(ctx, o) + 1) & 0xFFFFFF));
    }
    // A negative count means there is no picture to show yet. After the first one the view is
    // drawn even on calls that bring no new picture.
    if (MovieObject::pictures.get(ctx, o) >= 0) call(ctx, func_002A0720, self, o, target);
}

GUEST_FUNCTION2(0x002C2210, 0x110, 0x002C5240, 0x110, func_002C2210) {
    u32 o = arg<0>(ctx);
    // The first number is where the movie keeps the pointer, the second where that member keeps
    // its own table pointer: {80, 24} loads the member from +80 and finds its table through the
    // member's +24.
    struct Member {
        u32 field, vtable;
    };
    static constexpr Member members[] = {{64, 8}, {68, 68}, {72, 136}, {76, 8}, {80, 24}, {84, 8}, {88, 20}};
    for (const Member& m : members) {  // no poll: seven members
        u32 p = ld<u32>(ctx, o + m.field);
        // Argument 1 asks the member to free itself too. Null members are skipped and each pointer
        // is zeroed, so a second pass deletes nothing twice.
        if (p != 0) vcall(ctx, p, m.vtable, 8, self, 1u);
        st<u32>(ctx, o + m.field, 0);
    }
    // The work area goes last, after the member destructors, because the player was created on it.
    call(ctx, func_00100430, self, ld<u32>(ctx, MovieObject::work_at(o)));
    st<u32>(ctx, MovieObject::work_at(o), 0);
}

// The Japanese set-up also gives the player the options' stream volume.
GUEST_FUNCTION2(0x002C2320, 0x2B0, 0x002C5350, 0x2D0, func_002C2320) {
    // Member pointers are overwritten without being read, so an object that is already set up must
    // go through func_002C2210 first.
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x60);
    u32 size = f.at(0x10), r1 = f.at(0x20), r2 = f.at(0x30);
    s32 w = movie_size(ctx, func_002BF930, self), h = movie_size(ctx, func_002BF960, self);
    st<s32>(ctx, size, w);
    st<s32>(ctx, size + 4, h);
    u32 p = movie_alloc(ctx, 72, self);
    call(ctx, func_0029F370, self, p, size, 8.0f);
    MovieObject::player.set(ctx, o, p);
    // The 128 spare bytes pay for alignment: moving the start up to a multiple of 128 can lose up
    // to 127 bytes. The raw address is what the object keeps, since that is the one to release.
    u32 work_bytes = call(ctx, func_0029F2C0, self, p) + 128;
    u32 work = call(ctx, func_00100320, self, work_bytes);
    if (work == 0) fatal(ctx, "%s: no memory for a work area of %u bytes", is_jp() ? "func_002C5350" : "func_002C2320", work_bytes);
    st<u32>(ctx, MovieObject::work_at(o), work);
    vcall(ctx, o, 4, 16, self);
    call(ctx, func_002A0780, self, o, ld<u32>(ctx, engine_object_ptr) + 48);
    u32 attached = MovieObject::attachment.get(ctx, o);
    if (attached != 0) st<u8>(ctx, attached + 324, 0);
    else log_line("guest", "func_002C2320: the movie view has no attachment to clear");
    u32 b = movie_alloc(ctx, 28, self);
    call(ctx, func_002AFE30, self, b, (u32)w, (u32)h, 0u, 0u);
    MovieObject::picture.set(ctx, o, b);
    u32 r = movie_alloc(ctx, 20, self);
    call(ctx, func_002AB3D0, self, r, work, call(ctx, func_0029F2C0, self, MovieObject::player.get(ctx, o)), 128u, 0u);
    call(ctx, func_0029F220, self, MovieObject::player.get(ctx, o), r);
    u32 fr = movie_alloc(ctx, 144, self);
    call(ctx, func_0029F490, self, fr);
    MovieObject::frame.set(ctx, o, fr);
    u32 u = movie_alloc(ctx, 28, self);
    call(ctx, func_0029EA10, self, u, MovieObject::picture.get(ctx, o));
    MovieObject::upload.set(ctx, o, u);
    u32 t = movie_alloc(ctx, 256, self);
    u32 pic = MovieObject::picture.get(ctx, o);
    call(ctx, func_002AF8F0, self, t, ld<u32>(ctx, pic + 8), ld<u32>(ctx, pic + 12), ld<u32>(ctx, pic + 4), ld<u32>(ctx, pic + 4));
    MovieObject::texture.set(ctx, o, t);
    vcall(ctx, t, 20, 16, self, MovieObject::picture.get(ctx, o));
    vcall(ctx, t, 20, 24, self);
    call(ctx, func_002B1760, self, t + 32, 1u, 0u, 0u);
    call(ctx, func_002B1720, self, t + 32, 0u, 0u);
    call(ctx, func_002B16E0, self, t + 32, 0u, 1u);
    // The first rectangle is 512 high unless the 60 Hz flag is set, when it takes 448 from
    // func_002BF960. The second rectangle is 512 by 448 either way.
    f32 height = 512.0f;
    if (call(ctx, func_002BFA70, self) != 0) {
        call(ctx, func_002BF960, self);
        height = ret_f_of(ctx);
    }
    u32 s = movie_alloc(ctx, 144, self);
    movie_rect(ctx, r1, movie_size(ctx, func_002BF930, self), cvt_w_s(height));
    call(ctx, func_002A7300, self, s, r1, MovieObject::texture.get(ctx, o), o + MovieObject::colour, 0u);
    MovieObject::sprite.set(ctx, o, s);
    movie_rect(ctx, r2, 512, 448);
    call(ctx, func_002A7240, self, MovieObject::sprite.get(ctx, o), r2);
    vcall(ctx, MovieObject::sprite.get(ctx, o), 8, 12, self);
    u32 children = MovieObject::children.get(ctx, o);
    call(ctx, func_002AB090, self, children, MovieObject::sprite.get(ctx, o), ld<u32>(ctx, children + 16));
    if (is_jp()) {
        // The comma expression fixes the order: options record, gain call, then the float return
        // register, which a later call could overwrite. The fade multiplies by this stored factor.
        MovieObject::volume_jp.set(ctx, o, (call(ctx, func_002C51F0, self, call(ctx, func_002C5110, self)), ret_f_of(ctx)));
        call(ctx, func_0029EBF0, self, MovieObject::player.get(ctx, o), MovieObject::volume_jp.get(ctx, o));
    }
    st<u8>(ctx, MovieObject::started_at(o), 0);
}

}  // namespace guest
