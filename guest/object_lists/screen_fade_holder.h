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

}  // namespace guest
