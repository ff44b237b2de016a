// The screen classes: the scripted scene that plays a scene script, with its two event lists.
// Records and what the files share.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/stage_flow.h"
#include "guest/objects_i/objects_i.h"
#include "guest/screens/light_set.h"
#include "guest/screens/scripted_scene.h"
#include "guest/sprite_control/scene_mode_stage.h"
#include "runtime/guest.h"

namespace guest {

// A colour channel as a byte: the product converted as an unsigned integer (truncated toward
// zero, reduced by 2^31 first when it reaches it), its low 8 bits.
KV_INLINE u8 screens_colour_byte(f32 v, f32 scale) {
    f32 p = fmul(v, scale);
    if (p >= 2147483648.0f) p = fsub(p, 2147483648.0f);
    return (u8)cvt_w_s(p);
}

// Four floats stored in a row (a vector or an RGBA colour).
KV_INLINE void screens_vector4(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at + 0, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

// The scene's picture list: 66 nodes of 20 bytes and a sentinel node in a ring.
namespace PictureList {
constexpr Field<u32, 0> capacity;
constexpr Field<u32, 4> count;
constexpr Field<u32, 8> nodes;
constexpr u32 sentinel = 12;
constexpr u32 size = 32, node_size = 20, node_count = 66;
}  // namespace PictureList

// An angle in radians wrapped into [-pi, pi] through the guest's fmodf; pi and -pi stay.
f32 screens_angle_wrap(GuestContext* ctx, f32 a, u32 self);

// A layer's view transform record (its +784), through the screen-class accessor of the release:
// the Japanese program has it in the select file only.
u32 screens_view_record(GuestContext* ctx, u32 view, u32 self);

// A scene layout (432 bytes) built in line, as its creator builds it; 0 when the heap has no room.
u32 scene_layout_new(GuestContext* ctx, u32 self);

// A finished sprite destroyed and its node taken out of the scene's sprite list (the node keeps
// its own next link, so a walk goes on from it; with a count of 0 the node stays linked).
void scene_sprite_unlist(GuestContext* ctx, u32 list, u32 node, u32 self);

// A scene's picture (400 bytes, a plain record): a texture from a TIM2 image, a SpriteQuad that
// draws one cell of it, a frame animation and four timed channels.
namespace SceneSprite {
constexpr Field<u32, 0> owner;
constexpr Field<u32, 4> packets;   // the render-packet record, borrowed when +378 is set
constexpr Field<u32, 8> texture;   // TextureImage, vptr at +60
constexpr Field<s32, 12> shares;   // the sprite number whose texture this one uses; -1 own
constexpr Field<s32, 16> texture_refs;
constexpr Field<u32, 20> image;    // TIM2 data
constexpr Field<u8, 24> built;
constexpr Field<u32, 28> quad;
constexpr Field<f32, 212> depth;
constexpr Field<s32, 216> kind;
constexpr Field<u16, 370> cell_w;
constexpr Field<u16, 372> cell_h;
constexpr Field<u8, 378> borrows;
constexpr Field<u8, 384> removal;
constexpr Field<s32, 388> removal_count;
constexpr Field<s32, 396> resource_slot;
constexpr u32 size = 400;
}  // namespace SceneSprite

// The textured quad of a SceneSprite (320 bytes): a PolygonElement with RootObject at +288.
namespace SpriteQuad {
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> root;
constexpr Field<f32, 32> pos_x;
constexpr Field<f32, 36> pos_y;
constexpr Field<u32, 160> positions;  // 8 bytes a vertex
constexpr Field<u32, 164> colours;    // 16 bytes a vertex
constexpr Field<f32, 172> element_angle;
constexpr Field<u32, 188> texture;
constexpr Field<u32, 192> uvs;  // 8 bytes a vertex
constexpr Field<f32, 196> x;
constexpr Field<f32, 200> y;
constexpr Field<f32, 204> depth;
constexpr Field<f32, 208> w;
constexpr Field<f32, 212> h;
constexpr Field<f32, 216> angle;
constexpr Field<u8, 244> set_up;
constexpr Field<f32, 248> u0;
constexpr Field<f32, 252> u1;
constexpr Field<f32, 256> v0;
constexpr Field<f32, 260> v1;
constexpr u32 rgba = 264;  // four floats
constexpr Field<u32, 280> anchor;
constexpr Field<u32, 284> word284;
constexpr u32 root_part = 288, size = 320;
constexpr u32 vt_main = 0x004CD540, vt_root = 0x004CD574;
}  // namespace SpriteQuad

// The case of a guest switch: the index in `bodies` (offsets in the function) of the body its
// jump table word names, or -1 for a word naming none of them (logged once through `logged`).
s32 screens_switch_case(u32 table_word, u32 self, const u32* bodies, u32 count, const char* what, bool& logged);

// The resource package that reads its own disc file (112 bytes), in the scene's eight asset
// slots (+872) and in each sub-scene.
namespace AssetLoader {
constexpr Field<u32, 16> vtable;
constexpr Field<u32, 20> offsets;  // the package's entry offset table
constexpr Field<u32, 24> base;
constexpr u32 sprite_set = 36;
constexpr Field<u32, 96> buffer;
constexpr Field<s32, 100> state;  // 0 idle, 1 reading, 2 ready
constexpr Field<u8, 104> builds_sprites;
constexpr Field<u32, 108> sprite_value;
constexpr u32 size = 112, slots = 872, slot_count = 8;
constexpr u32 vt_main = 0x004CD510;
}  // namespace AssetLoader

// A loader built in line, as every creating function builds it (0 when the heap has no room).
u32 asset_loader_new(GuestContext* ctx, u32 self);
// Opens the loader's file, allocates its buffer and starts the whole-file read.
void asset_loader_read(GuestContext* ctx, u32 loader, u32 file, u32 self);
// Once the read is no longer busy: finishes it, attaches the package in the buffer and builds
// the sprite set when asked (state 2). False while the read is still under way.
bool asset_loader_finish(GuestContext* ctx, u32 loader, u32 self);

// A ModeManager that a scene drives from its sub-scene table (+904, six slots): 4288 bytes with
// its own package, an AnimationSet and a key-track cursor.
namespace SubScene {
constexpr Field<u32, 256> root_base;
constexpr Field<u32, 276> vtable;
constexpr Field<u32, 432> vtable2;
constexpr Field<u32, 760> vtable3;
constexpr Field<u32, 912> matrix_base;
constexpr Field<u32, 1020> screen_holder;  // the model viewer's screen and render objects
constexpr Field<u32, 1024> render;
constexpr Field<u8, 1746> owned;
constexpr Field<u32, 1748> scene_value;
constexpr Field<u8, 2489> no_object_set;
constexpr Field<s32, 4032> state;  // 0 built, 1 started, 2 and 3 running, 4 stopped, 5 finished
constexpr Field<u8, 4036> stop_flag;
constexpr Field<u32, 4040> loader;
constexpr u32 animations = 4044, cursor = 4108, matrix = 4144, root = 4208;
constexpr Field<u32, 4128> cursor_vtable;
constexpr Field<u32, 4136> word4136;
constexpr u32 size = 4288, table = 904, table_slots = 6;
constexpr DataAddr vt_main{0x004DDEC0, 0x004E48F0}, vt_second{0x004DDF08, 0x004E4938}, vt_third{0x004DDF28, 0x004E4958},
    vt_root{0x004DDFC8, 0x004E49F8};
}  // namespace SubScene

// The scene's choice window (200 bytes, built in line): a mode-menu widget with one owned array;
// the collection screen's category list and the menu screens' message list are this class too.
// The words before +196 are the MenuWidget's and ItemListWidget's (menu_widgets.h).
namespace ChoiceWidget {
constexpr Field<u32, 196> array;
constexpr u32 size = 200;
// Vtables in the order +56, +20, +36, +72, for each stage of the class chain.
constexpr DataAddr vt_own[4] = {0x004CD450, 0x004CD458, 0x004CD464, 0x004CD4A0};
constexpr u32 slot_delete = 44, slot_close_query = 120, slot_place = 128, slot_position = 132, slot_size = 140,
              slot_refresh = 160;
}  // namespace ChoiceWidget

// The follow-up menu (228 bytes): a ChoiceWidget whose entries are sprite elements.
namespace IconChoiceWidget {
constexpr Field<u8, 200> offered;    // the entries were set up
constexpr Field<u8, 204> all_lit;    // every entry shows lit
constexpr Field<u32, 208> array;     // owned: a lit byte per entry
constexpr Field<s32, 212> lit_count;
constexpr Field<s32, 216> menu_state;  // 0 hidden, positive shown, negative closed
constexpr Field<s32, 220> frames;      // of the current state
constexpr Field<u32, 224> initial;     // the initial entry, the step's bound on the entries it shows
constexpr u32 size = 228;
constexpr u32 vt_own[4] = {0x004DDC30, 0x004DDC38, 0x004DDC44, 0x004DDC80};
}  // namespace IconChoiceWidget

// The scene's follow-up table (+948, four {text id, file index}) and the menu entries built from
// it (+980, four {availability, text address, unused}).
namespace SceneFollowUp {
constexpr u32 table = 948, entry_size = 8, menu = 980, menu_entry_size = 12, count = 4;
constexpr Field<u32, 1028> menu_widget;  // the IconChoiceWidget
constexpr Field<u32, 1032> window;       // the ChoiceWidget
constexpr Field<s32, 1036> chosen;
constexpr u32 open = 3, unavailable = 0;
}  // namespace SceneFollowUp

// The animated corner icon (448 bytes): a 2D element with a TextureImage and a RootObject base.
namespace CornerIcon {
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> root;
constexpr Field<u32, 216> vtable2;
constexpr Field<u32, 220> vtable3;
constexpr u32 texture = 356;
constexpr Field<f32, 420> timer;
constexpr u32 root_part = 424, size = 448;
constexpr u32 vt_main = 0x004DDCF0, vt_second = 0x004DDD20, vt_third = 0x004DDD34, vt_root = 0x004DDD64;
constexpr u32 slot_place_done = 36, slot_attach = 112, root_slot_show = 28;
}  // namespace CornerIcon

// The RootObject slot +28 of an element (root pointer at +12, its vtable at root +16), through
// which the windows switch the corner icon and the window sprites' quads.
KV_INLINE void screens_root_switch(GuestContext* ctx, u32 element, u32 flag, u32 ra) {
    vcall(ctx, ld<u32>(ctx, element + 12), 16, CornerIcon::root_slot_show, ra, flag);
}

}  // namespace guest
