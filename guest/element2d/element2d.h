// The 2D element library: elements, their layer, textures from TIM2 pictures, the models shown
// as elements, curves and relocatable blocks. What the folder's files share: the records, the
// functions they call across files and beyond the folder, and the small steps many classes
// repeat.
#pragma once
#include "guest/element2d/colour_strip_element.h"
#include "guest/element2d/curve_path.h"
#include "guest/element2d/element_2d.h"
#include "guest/element2d/element_layer.h"
#include "guest/element2d/element_list.h"
#include "guest/element2d/material_record.h"
#include "guest/element2d/model_element.h"
#include "guest/element2d/quad_sprite_element.h"
#include "guest/element2d/rect_element.h"
#include "guest/element2d/sprite_element.h"
#include "guest/element2d/static_model_element.h"
#include "guest/element2d/strip_element.h"
#include "guest/element2d/texture_area.h"
#include "guest/element2d/texture_image.h"
#include "guest/element2d/textured_element.h"
#include "guest/element2d/textured_strip_element.h"
#include "guest/engine/engine.h"
#include "guest/engine/strip_packet.h"
#include "guest/frame_core/frame_core.h"
#include "guest/layout/colour_rgba.h"
#include "guest/layout/layout_view.h"
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "guest/render_state/render_state.h"
#include "guest/root_object/root_object.h"
#include "guest/text_archive/animation_set.h"
#include "runtime/guest.h"

namespace guest {

// ---- Functions of other areas ------------------------------------------------------------------
GUEST_DECLARE(func_00100430);  // game-heap array release
GUEST_DECLARE(func_001004B0);  // game-heap release
GUEST_DECLARE(func_00100530);  // game-heap array allocation
GUEST_DECLARE(func_00100670);  // game-heap allocation
GUEST_DECLARE(func_00102580);  // object array construction
GUEST_DECLARE(func_001022C0);  // object array delete
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE_EU(func_002BFA70);  // 0 in the 50 Hz video mode
GUEST_DECLARE_EU(func_0023BA60);  // the TextureArea's empty base steps
GUEST_DECLARE2(func_0023BA70, 0x0023BA70, 0x0023E9B0);
// Render-state and packet classes.
GUEST_DECLARE_EU(func_002AD4B0);  // StatePacket constructor
GUEST_DECLARE_EU(func_002AD460);  // StatePacket destructor
GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // BlendStatePacket constructor
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);  // BlendStatePacket destructor
GUEST_DECLARE_EU(func_002B0FA0);  // ALPHA_1 fields
GUEST_DECLARE_EU(func_002B0F90);  // FBA_1
GUEST_DECLARE_EU(func_002B0F60);  // TEXA
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // TestStatePacket destructor
GUEST_DECLARE_EU(func_002B1350);  // alpha test
GUEST_DECLARE_EU(func_002B1310);  // destination alpha test
GUEST_DECLARE_EU(func_002B12E0);  // depth test
GUEST_DECLARE2(func_002B0BC0, 0x002B0BC0, 0x002B3B10);  // transfer packet constructor
GUEST_DECLARE2(func_002B09B0, 0x002B09B0, 0x002B3900);  // transfer packet fill
GUEST_DECLARE2(func_002B19D0, 0x002B19D0, 0x002B4920);  // texture flush packet
GUEST_DECLARE_EU(func_002ADB70);  // CLUT register object constructor
GUEST_DECLARE_EU(func_002AF8F0);  // texture register object constructor
GUEST_DECLARE_EU(func_002AF830);  // link a CLUT register object
GUEST_DECLARE_EU(func_002B1760);  // TEX1 LOD
GUEST_DECLARE_EU(func_002B1720);  // TEX1 filters
GUEST_DECLARE_EU(func_002B16E0);  // TEX1 mipmaps
GUEST_DECLARE_EU(func_002B16B0);  // CLAMP modes
GUEST_DECLARE_EU(func_002B1650);  // CLAMP region
GUEST_DECLARE2(func_002AFE30, 0x002AFE30, 0x002B2D80);  // image buffer constructor
GUEST_DECLARE_EU(func_002AFC80);  // CLUT buffer constructor
GUEST_DECLARE2(func_002AB970, 0x002AB970, 0x002AE8C0);  // the owner base's destructor
// The engine's packets of the element classes.
GUEST_DECLARE_EU(func_002A7760);  // RectPacket constructor
GUEST_DECLARE_EU(func_002A76F0);  // its destructor
GUEST_DECLARE_EU(func_002A7670);  // its colour
GUEST_DECLARE_EU(func_002A7610);  // its depth
GUEST_DECLARE_EU(func_002A75A0);  // its PRIM bits cleared
GUEST_DECLARE_EU(func_002A75C0);  // set
GUEST_DECLARE_EU(func_002A75E0);  // read
GUEST_DECLARE_EU(func_002A74B0);  // its draw
GUEST_DECLARE_EU(func_002A7300);  // SpritePacket constructor
GUEST_DECLARE_EU(func_002A7290);  // its destructor
GUEST_DECLARE_EU(func_002A7240);  // its texture coordinates
GUEST_DECLARE_EU(func_002A71C0);  // its colour
GUEST_DECLARE_EU(func_002A7160);  // its depth
GUEST_DECLARE_EU(func_002A70A0);  // its PRIM bits cleared
GUEST_DECLARE_EU(func_002A70F0);  // set
GUEST_DECLARE_EU(func_002A6F50);  // its draw
GUEST_DECLARE_EU(func_002A6D20);  // QuadPacket constructor
GUEST_DECLARE_EU(func_002A6CB0);  // its destructor
GUEST_DECLARE_EU(func_002A6C80);  // its vector
GUEST_DECLARE_EU(func_002A6CA0);  // its float
GUEST_DECLARE_EU(func_002A6C20);  // its texture coordinates
GUEST_DECLARE_EU(func_002A6B90);  // its colour
GUEST_DECLARE_EU(func_002A6AF0);  // its depth
GUEST_DECLARE_EU(func_002A6A10);  // its PRIM bits cleared
GUEST_DECLARE_EU(func_002A6A60);  // set
GUEST_DECLARE_EU(func_002A6AB0);  // read
GUEST_DECLARE_EU(func_002A66D0);  // its draw
GUEST_DECLARE_EU(func_002A64F0);  // StripPacket constructor
GUEST_DECLARE_EU(func_002A5F70);  // TexturedStripPacket constructor

// Engine list items, colour members and the frame core's model part links.
GUEST_DECLARE2(func_002A2950, 0x002A2950, 0x002A58A0);  // list item constructor
GUEST_DECLARE_EU(func_002A28D0);  // list item destructor
GUEST_DECLARE_EU(func_002A2670);  // list item value
GUEST_DECLARE2(func_002B2810, 0x002B2810, 0x002B5760);  // colour member constructor
GUEST_DECLARE2(func_002B27C0, 0x002B27C0, 0x002B5710);  // colour member destructor
GUEST_DECLARE_EU(func_002B13A0);  // TEST register data copy
GUEST_DECLARE_EU(func_002B0FF0);  // blend register data copy
GUEST_DECLARE_EU(func_00141890);  // ModelPartRef constructor
GUEST_DECLARE_EU(func_001418F0);  // ModelPartRef destructor
GUEST_DECLARE_EU(func_001417B0);  // ModelPartRef attribute decoding
GUEST_DECLARE_EU(func_00141A10);  // draw entry reset
GUEST_DECLARE_EU(func_001416F0);  // part object build
GUEST_DECLARE_EU(func_001416B0);  // part object attach
GUEST_DECLARE_EU(func_00141670);  // part object detach
GUEST_DECLARE_EU(func_00141600);  // part PRIM attribute bits (1 set, 0 clear)
GUEST_DECLARE_EU(func_00140560);  // part object from another record's part
GUEST_DECLARE_EU(func_00140230);  // part object built from a material's own part
GUEST_DECLARE2(func_0013FEC0, 0x0013FEC0, 0x001400A0);  // the material header of model data
GUEST_DECLARE_EU(func_001417A0);  // ModelPartRef type code
GUEST_DECLARE2(func_002AB2A0, 0x002AB2A0, 0x002AE1F0);  // PointerArray init
GUEST_DECLARE_EU(func_002AB240);  // PointerArray storage release
GUEST_DECLARE2(func_002A59A0, 0x002A59A0, 0x002A88F0);  // engine draw object constructor
GUEST_DECLARE_EU(func_002A5950);  // engine draw object destructor

// Nodes and scene draw lists.
GUEST_DECLARE2(func_002A25B0, 0x002A25B0, 0x002A5500);  // VertexStream constructor
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE_EU(func_002B79A0);  // a node's bound draw object
GUEST_DECLARE_EU(func_00240980);  // node linked under a parent
GUEST_DECLARE_EU(func_00240930);  // node unlinked from its parent
GUEST_DECLARE_EU(func_00240890);  // every child unlinked
GUEST_DECLARE_EU(func_002AAE30);  // a scene's draw list by index
GUEST_DECLARE_EU(func_002A3210);  // node taken out of a scene's draw lists
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node marked dirty
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // Matrix4 identity
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray add at an index

// The engine's VU0 vector routines.
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vec_scale(out, in, $f12): all four components
GUEST_DECLARE_EU(func_002AD0F0);  // vec_add(out, a, b): all four components
GUEST_DECLARE_EU(func_002AD2E0);  // vec_dot(a, b) of x, y, z
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // vec_normalize(v) of x, y, z, in place
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // model data block relocation (frame core)

// ---- Functions of this library called across its files ---------------------------------------
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // Element2D set_position
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // set_depth
GUEST_DECLARE2(func_0014E7D0, 0x0014E7D0, 0x0014E9E0);  // forget_layer
GUEST_DECLARE2(func_0014E960, 0x0014E960, 0x0014EB70);  // Element2D destructor
GUEST_DECLARE2(func_0014EA30, 0x0014EA30, 0x0014EC40);  // Element2D constructor
GUEST_DECLARE2(func_0014AD50, 0x0014AD50, 0x0014AF50);  // ElementLayer sorted insert
GUEST_DECLARE2(func_0014AB50, 0x0014AB50, 0x0014AD50);  // ElementLayer draw
GUEST_DECLARE2(func_0014AD20, 0x0014AD20, 0x0014AF20);  // ElementLayer empty methods
GUEST_DECLARE2(func_0014AD30, 0x0014AD30, 0x0014AF30);
GUEST_DECLARE2(func_0014AD40, 0x0014AD40, 0x0014AF40);
GUEST_DECLARE2(func_0014AE30, 0x0014AE30, 0x0014B030);  // ElementLayer clear
GUEST_DECLARE2(func_0014AE40, 0x0014AE40, 0x0014B040);  // ElementLayer reset
GUEST_DECLARE2(func_0014AFB0, 0x0014AFB0, 0x0014B1B0);  // ElementLayer constructor
GUEST_DECLARE2(func_0014AEC0, 0x0014AEC0, 0x0014B0C0);  // ElementLayer destructor
GUEST_DECLARE2(func_0014B060, 0x0014B060, 0x0014B260);  // a Vector4 point at the origin
GUEST_DECLARE2(func_0014EE20, 0x0014EE20, 0x0014F720);  // TextureImage empty method
GUEST_DECLARE2(func_0014EE30, 0x0014EE30, 0x0014F730);  // TextureImage transfers changed
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // TextureImage set_from_tim2
GUEST_DECLARE2(func_0014F2F0, 0x0014F2F0, 0x0014FC20);  // set_clut_mode
GUEST_DECLARE2(func_0014F3A0, 0x0014F3A0, 0x0014FCD0);  // build_packets
GUEST_DECLARE2(func_0014F750, 0x0014F750, 0x00150280);  // set_clut_transfer
GUEST_DECLARE2(func_0014FA20, 0x0014FA20, 0x00150570);  // TextureArea add_clut_area
GUEST_DECLARE2(func_0014E670, 0x0014E670, 0x0014E880);  // TexturedElement constructor
GUEST_DECLARE2(func_0014E550, 0x0014E550, 0x0014E760);  // TexturedElement destructor
GUEST_DECLARE2(func_0014D9B0, 0x0014D9B0, 0x0014DBC0);  // forget the texture
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // SpriteElement destructor
GUEST_DECLARE2(func_0014DAD0, 0x0014DAD0, 0x0014DCE0);  // SpriteElement removal request
GUEST_DECLARE2(func_0014DB30, 0x0014DB30, 0x0014DD40);  // SpriteElement show in the current scene
GUEST_DECLARE2(func_0014D830, 0x0014D830, 0x0014DA40);  // QuadSpriteElement destructor
GUEST_DECLARE2(func_0014D120, 0x0014D120, 0x0014D330);  // removal request
GUEST_DECLARE2(func_0014D180, 0x0014D180, 0x0014D390);  // show in the current scene
GUEST_DECLARE2(func_0014D9C0, 0x0014D9C0, 0x0014DBD0);  // forget_layer
GUEST_DECLARE2(func_0014D3A0, 0x0014D3A0, 0x0014D5B0);  // once-only call
GUEST_DECLARE2(func_0014D300, 0x0014D300, 0x0014D510);  // draw
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // RectElement destructor
GUEST_DECLARE2(func_0014C8A0, 0x0014C8A0, 0x0014CAB0);  // removal request
GUEST_DECLARE2(func_0014C900, 0x0014C900, 0x0014CB10);  // show in the current scene
GUEST_DECLARE2(func_0014CDF0, 0x0014CDF0, 0x0014D000);  // forget_layer
GUEST_DECLARE2(func_0014CAD0, 0x0014CAD0, 0x0014CCE0);  // once-only call
GUEST_DECLARE2(func_0014CA70, 0x0014CA70, 0x0014CC80);  // draw
GUEST_DECLARE2(func_0014B080, 0x0014B080, 0x0014B280);  // StripElement destructor
GUEST_DECLARE2(func_0014B180, 0x0014B180, 0x0014B380);  // ColourStripElement removal request
GUEST_DECLARE2(func_0014B1E0, 0x0014B1E0, 0x0014B3E0);  // show in the current scene
GUEST_DECLARE2(func_0014B7D0, 0x0014B7D0, 0x0014B9D0);  // storage release
GUEST_DECLARE2(func_0014B980, 0x0014B980, 0x0014BB80);  // destructor
GUEST_DECLARE2(func_0014BBB0, 0x0014BBB0, 0x0014BDB0);  // TexturedStripElement removal request
GUEST_DECLARE2(func_0014BC10, 0x0014BC10, 0x0014BE10);  // show in the current scene
GUEST_DECLARE2(func_0014C350, 0x0014C350, 0x0014C560);  // storage release
GUEST_DECLARE2(func_0014C530, 0x0014C530, 0x0014C740);  // destructor
GUEST_DECLARE_EU(func_00145330);  // the text sprite's forget_layer
GUEST_DECLARE2(func_00153D70, 0x00153D70, 0x001548C0);  // MaterialRecord material state
GUEST_DECLARE2(func_00154210, 0x00154210, 0x00154D60);  // MaterialRecord copy
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // ElementList constructor
GUEST_DECLARE2(func_00152D20, 0x00152D20, 0x00153870);  // ElementList build from model data
GUEST_DECLARE2(func_00153590, 0x00153590, 0x001540E0);  // ElementList copy
GUEST_DECLARE2(func_00152AF0, 0x00152AF0, 0x00153640);  // ElementList draw entry shown
GUEST_DECLARE2(func_00152AA0, 0x00152AA0, 0x001535F0);  // ElementList removal request
GUEST_DECLARE2(func_00152C90, 0x00152C90, 0x001537E0);  // record: linked texture drawn
GUEST_DECLARE2(func_00152CC0, 0x00152CC0, 0x00153810);  // record: test state drawn
GUEST_DECLARE2(func_00152CF0, 0x00152CF0, 0x00153840);  // record: blend state drawn
GUEST_DECLARE2(func_00153C00, 0x00153C00, 0x00154750);  // record: part bits set
GUEST_DECLARE2(func_001543C0, 0x001543C0, 0x00154F10);  // MaterialRecord entry count
GUEST_DECLARE2(func_001536F0, 0x001536F0, 0x00154240);  // ElementList release of all records
// The colour record's setters.
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // red
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // green
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // blue
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // alpha

// The Japanese release's routines of the texture code.
GUEST_DECLARE_JP(func_003CD640);  // 1 for a TIM2 file of pre-arranged GS data
GUEST_DECLARE_JP(func_003CD660);  // the exponent of a power of two
GUEST_DECLARE2(func_002B04B0, 0x002B04B0, 0x002B3400);  // GsMemoryBlock constructor
GUEST_DECLARE2(func_0014F550, 0x0014F550, 0x0014FE80);  // TextureImage set_image_transfer
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F7E0, 0x0014F7E0, 0x00150310);  // TextureImage release_packets

// The model element's skeleton and player, across their files.
GUEST_DECLARE2(func_001549C0, 0x001549C0, 0x00155510);  // AnimationPlayer initialisation with the bones
GUEST_DECLARE2(func_00154980, 0x00154980, 0x001554D0);  // pose array release
GUEST_DECLARE2(func_001547D0, 0x001547D0, 0x00155320);  // play with pose transition
GUEST_DECLARE2(func_00154700, 0x00154700, 0x00155250);  // advance
GUEST_DECLARE2(func_00154520, 0x00154520, 0x00155070);  // pose transition step
GUEST_DECLARE2(func_001522C0, 0x001522C0, 0x00152E10);  // bones from the model's skeleton block
GUEST_DECLARE2(func_00154B40, 0x00154B40, 0x00155690);  // AnimationPlayer constructor
GUEST_DECLARE_EU(func_00155360);  // AnimationPlayer lists emptied
GUEST_DECLARE_EU(func_00154F40);  // play with cross-fade
GUEST_DECLARE_EU(func_002A14E0);  // two-list base destructor
GUEST_DECLARE_EU(func_00142C10);  // bone: local matrix = rest matrix
GUEST_DECLARE_EU(func_00147860);  // matrix from a quaternion
GUEST_DECLARE_EU(func_00147E50);  // quaternion of a matrix's 3x3 part

// ---- Shared steps --------------------------------------------------------------------------------
// The flag rules of the classes with virtual bases: the bases are built when the low 16 bits,
// signed, are non-zero; the object is freed when they are above 0.
KV_INLINE bool e2d_builds_bases(u32 flag) { return (s16)(u16)flag != 0; }
KV_INLINE bool e2d_frees(u32 flag) { return (s16)(u16)flag > 0; }
KV_INLINE void e2d_free_by_flags(GuestContext* ctx, u32 object, u32 flags, u32 ra) {
    if (e2d_frees(flags)) call(ctx, func_001004B0, ra, object);
}

// One class level of an element: its own vtable at +8 and, through word +12, its RootObject
// part's vtable and the displacement (this + R) - part.
KV_INLINE void e2d_level(GuestContext* ctx, u32 obj, u32 vtable, u32 root_vtable, u32 r) {
    Element2D::vtable.set(ctx, obj, vtable);
    u32 p = Element2D::root.get(ctx, obj);
    RootObject::vtable.set(ctx, p, root_vtable);
    RootObject::adjust.set(ctx, p, (s32)(obj + r - p));
}
// The virtual base of a complete object: word +12 = this + R and the RootObject constructor.
void e2d_build_root(GuestContext* ctx, u32 obj, u32 r, u32 flag, u32 self);
// The Element2D constructor's steps after its virtual base.
void e2d_element_steps(GuestContext* ctx, u32 obj, u32 self);
// The Element2D reset: flags, pending PRIM bits, normal alpha blending and FBA_1 off.
void e2d_element_reset(GuestContext* ctx, u32 obj, u32 self);
// One destructor level: the level's pointers again, then slot +24 through them.
void e2d_destroy_level(GuestContext* ctx, u32 obj, u32 vtable, u32 root_vtable, u32 r, u32 self);
// The Element2D level of every destructor, then the virtual base at this + R and the release.
void e2d_destroy_element(GuestContext* ctx, u32 obj, u32 r, u32 flags, u32 self);
// The colour record at `colour` made (1.0, 1.0, 1.0, 1.0) through its four setters.
void e2d_colour_white(GuestContext* ctx, u32 colour, u32 self);
// The source rectangle (+172 to +184) cleared and the colour made white.
void e2d_textured_reset(GuestContext* ctx, u32 obj, u32 self);

// A float made a GS byte as the draw updates do: floorf of v * k, converted to an unsigned
// integer, its low 8 bits. No clamping.
u32 e2d_byte(GuestContext* ctx, f32 v, f32 k, u32 ra);
// The float-to-unsigned conversion of the guest compiler: values of 2^31 or more lose 2^31
// before the truncation and get bit 31 back.
KV_INLINE u32 e2d_to_unsigned(f32 v) {
    if (v >= 2147483648.0f) return (u32)cvt_w_s(fsub(v, 2147483648.0f)) | 0x80000000u;
    return (u32)cvt_w_s(v);
}
// The 50 Hz stretch applies: the video mode is 50 Hz and the element's flag +25 is set.
bool e2d_stretched(GuestContext* ctx, u32 obj, u32 self);
inline constexpr f32 k_e2d_stretch = 1.14285719f;  // 0x3F924925, 512 lines over 448

// Four words, or four bytes, at a guest address (records the packets take from the stack).
KV_INLINE u32 e2d_put_words(GuestContext* ctx, u32 at, u32 a, u32 b, u32 c, u32 d) {
    st<u32>(ctx, at, a);
    st<u32>(ctx, at + 4, b);
    st<u32>(ctx, at + 8, c);
    st<u32>(ctx, at + 12, d);
    return at;
}
KV_INLINE u32 e2d_put_bytes(GuestContext* ctx, u32 at, u32 a, u32 b, u32 c, u32 d) {
    st<u8>(ctx, at, (u8)a);
    st<u8>(ctx, at + 1, (u8)b);
    st<u8>(ctx, at + 2, (u8)c);
    st<u8>(ctx, at + 3, (u8)d);
    return at;
}
// The colour (0, 0, 0, 1.0) the constructors store.
KV_INLINE void e2d_colour_black(GuestContext* ctx, u32 colour) {
    ColourRGBA::red.set(ctx, colour, 0.0f);
    ColourRGBA::green.set(ctx, colour, 0.0f);
    ColourRGBA::blue.set(ctx, colour, 0.0f);
    ColourRGBA::alpha.set(ctx, colour, 1.0f);
}
// A colour byte of the textured classes: 1 for 0.0 to 128 for 1.0.
KV_INLINE u32 e2d_halved(u32 byte) { return (byte >> 1) + 1; }
// The rectangle of a draw update in whole pixels (scale 1.0) or 1/16 pixel (16.0), stretched by
// 8/7 in y and height in the 50 Hz mode where the element asks for it.
void e2d_rectangle(GuestContext* ctx, u32 obj, f32 width, f32 height, f32 scale, u32 out, u32 self);
// The pending PRIM bits passed to a packet (clear, then set), each word consumed.
void e2d_pending_prim(GuestContext* ctx, u32 obj, u32 packet, GuestFunction clear, GuestFunction set, u32 self);

// The small methods every drawable element class repeats on its own offsets.
void e2d_request_removal(GuestContext* ctx, u32 obj, u32 self);
void e2d_show_in(GuestContext* ctx, u32 obj, u32 layer, u32 self);
void e2d_show_in_scene(GuestContext* ctx, u32 obj, u32 self);
// The scene protocol of the model classes over their parts: the node under its parent (the
// default node without one) and into the draw list the RootObject's selector names; and out of
// the scene again while the draw entry is shown.
void e2d_model_add_to_scene(GuestContext* ctx, u32 stream, u32 parent_slot, u32 list, u32 scene, u32 parent, u32 self);
void e2d_model_remove_from_scene(GuestContext* ctx, u32 stream, u32 parent_slot, u32 list, u32 scene, u32 self);
// The node unlinked from its parent in the scene (the slot cleared), then every child unlinked.
void e2d_model_unlink(GuestContext* ctx, u32 stream, u32 parent_slot, u32 self);
// The static identity matrix, built on first use from sixteen floats; its guest address.
u32 e2d_static_identity(GuestContext* ctx, u32 self);
// One Matrix4 copied row by row.
KV_INLINE void e2d_matrix_copy(GuestContext* ctx, u32 to, u32 from) {
    for (u32 i = 0; i < 64; i += 16) st128(ctx, to + i, ld128(ctx, from + i));  // no poll: four rows
}
void e2d_detach(GuestContext* ctx, u32 obj);
// The draw-entry state of the element's RootObject part is 1 (shown).
bool e2d_drawn(GuestContext* ctx, u32 obj, u32 self);

// The ElementList level of a destructor: its pointers again, its slot +12, its draw object and
// the storage of its PointerArray (the RootObject is the caller's).
void element_list_destroy_part(GuestContext* ctx, u32 list, u32 self);
// The SpriteElement and QuadSpriteElement destructors: the class level (`level`), the detach, the
// packet's destructor, the TexturedElement level, then the Element2D level and the virtual base.
void e2d_destroy_textured(GuestContext* ctx, u32 obj, u32 flags, void (*level)(GuestContext*, u32), GuestFunction packet_destructor,
                          u32 packet, u32 r, u32 self);

// ---- MaterialRecord steps the model builders repeat inline -------------------------------------
void material_record_construct(GuestContext* ctx, u32 r, u32 self);
// `count` new ModelPartRef entries (the array is 0 when the heap had none), then the record's
// material fields and colour reset.
void material_record_set_entries(GuestContext* ctx, u32 r, u32 count, u32 self);

// The TextureArea constructor's steps: no areas, key -1 in all five key words.
void texture_area_construct(GuestContext* ctx, u32 area, u32 self);

// ---- TextureImage steps both releases share ---------------------------------------------------
inline constexpr DataAddr texture_image_flush_object = 0x00523A38;  // the shared texture-flush packet holder
KV_INLINE u32 texture_image_pixel_address(GuestContext* ctx, u32 file) {
    return file + TextureImage::tim2_picture + ld<u16>(ctx, file + TextureImage::tim2_header_size);
}
void texture_image_construct(GuestContext* ctx, u32 t, u32 vtable);
u32 texture_image_new_transfer(GuestContext* ctx, u32 self);
u32 texture_image_clut_address(GuestContext* ctx, u32 file);
void texture_image_set_from_tim2(GuestContext* ctx, u32 self);
void texture_image_replace(GuestContext* ctx, u32 self);
void texture_image_release(GuestContext* ctx, u32 t, u32 self);
// The image transfer of the European set-up into `packet` (0: none) with the destination base.
void texture_image_fill_image(GuestContext* ctx, u32 t, u32 base, u32 packet, u32 self);
// The 64-word base pointer of an image or CLUT area: its GsMemoryBlock's address >> 6.
u32 texture_image_base(GuestContext* ctx, u32 area_object);
// The image and CLUT transfers (each when there is one) and the texture flush, into the chain.
void texture_image_send(GuestContext* ctx, u32 t, u32 chain, u32 self);

}  // namespace guest
