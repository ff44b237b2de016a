// The screen fade holder: one 1168-byte object holding a ScreenFade, a RootObject, an ElementList
// and a VertexStream, with pointers to three of its parts in its first words. Its users build it
// inline; the operations reached through its parts' vtables live in screen_fade_holder.cpp.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace ScreenFadeHolder {
// The part pointers: each holds the holder's address plus the part's offset.
constexpr Field<u32, 0> fade;    // the ScreenFade part
constexpr Field<u32, 4> list;    // the ElementList part
constexpr Field<u32, 8> stream;  // the VertexStream part
constexpr Field<u32, 12> vtable;
// Where the parts lie.
constexpr u32 fade_part = 16, root_part = 420, list_part = 448, stream_part = 736;
// Each part's vtable and offset word (the holder plus the part's offset, less the part's address:
// 0 for the holder's own parts).
constexpr Field<u32, 404> fade_vtable;
constexpr Field<s32, 416> fade_offset;
constexpr Field<u32, 436> root_vtable;
constexpr Field<s32, 440> root_offset;
constexpr Field<u32, 704> list_root;  // the ElementList's RootObject: the holder's own part
constexpr Field<u32, 724> list_vtable;
constexpr Field<s32, 728> list_offset;
constexpr Field<u32, 880> stream_vtable;
constexpr Field<s32, 1152> stream_offset;
constexpr u32 size = 1168;
inline constexpr DataAddr vt_holder = 0x004CA8E0, vt_fade = 0x004CA910, vt_root = 0x004CA920, vt_list = 0x004CA944,
                          vt_stream = 0x004CA98C;
}  // namespace ScreenFadeHolder

GUEST_DECLARE_EU(func_0019AF50);                        // ScreenFade constructor
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // ElementList constructor
GUEST_DECLARE2(func_002A25B0, 0x002A25B0, 0x002A5500);  // VertexStream constructor

// Builds a holder in a 1168-byte block as its users do inline: the part pointers (and the list's
// RootObject, the holder's own), the four parts' constructors (the list without a RootObject of
// its own), then the holder's vtables and zero offset words over the parts' own.
KV_INLINE void screen_fade_holder_build(GuestContext* ctx, u32 h, u32 self) {
    using namespace ScreenFadeHolder;
    fade.set(ctx, h, h + fade_part);
    list.set(ctx, h, h + list_part);
    stream.set(ctx, h, h + stream_part);
    list_root.set(ctx, h, h + root_part);
    call(ctx, func_0019AF50, self, h + fade_part);
    call(ctx, func_00141AA0, self, h + root_part);
    call(ctx, func_001538E0, self, h + list_part, 0u);
    call(ctx, func_002A25B0, self, h + stream_part, 1u);
    vtable.set(ctx, h, vt_holder);
    fade_vtable.set(ctx, h, vt_fade);
    root_vtable.set(ctx, h, vt_root);
    list_vtable.set(ctx, h, vt_list);
    stream_vtable.set(ctx, h, vt_stream);
    fade_offset.set(ctx, h, 0);
    root_offset.set(ctx, h, 0);
    list_offset.set(ctx, h, 0);
    stream_offset.set(ctx, h, 0);
}

}  // namespace guest
