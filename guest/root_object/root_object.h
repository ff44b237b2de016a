// The root class of the game's drawable objects and its draw entries, the object clock tree, the
// text element and message window, the icon sprite and the geometry routines: their records and
// the functions their files call across the folder and beyond it. European addresses only, but
// for the Japanese text-code handler.
#pragma once
#include "guest/engine/engine.h"
#include "guest/root_object/clock_tree.h"
#include "runtime/guest.h"

namespace guest {

namespace RootObject {
constexpr Field<u32, 0x00> state;  // 0 idle, 1 queued, 2 drawn, 3 retired
constexpr Field<u32, 0x04> entry_flag;
constexpr Field<u8, 0x08> hidden;
constexpr Field<s32, 0x0C> stamp;
constexpr Field<u32, 0x10> vtable;
constexpr Field<s32, 0x14> adjust;
constexpr DataAddr vt_root{0x004C8A90};
}  // namespace RootObject

namespace ClockNode {
constexpr Field<u32, 0x00> parent;
constexpr Field<u32, 0x04> next;
constexpr Field<u32, 0x08> child;
constexpr Field<u32, 0x0C> vtable;
constexpr Field<f32, 0x10> clock;
constexpr Field<f32, 0x14> speed;
constexpr Field<f32, 0x18> step;
constexpr Field<f32, 0x1C> hold;
constexpr Field<u8, 0x20> override_started;
constexpr Field<f32, 0x24> override_time;
constexpr Field<f32, 0x28> override_speed;
constexpr DataAddr vt_link{0x004C8AC0, 0x004CF3C0};
constexpr DataAddr vt_node{0x004C8AE0, 0x004CF3E0};
constexpr u32 size = 44;
}  // namespace ClockNode

// A node's clock words as construction and a reset leave them: time 0, speed 1, no hold and no
// speed override.
KV_INLINE void clock_tree_reset(GuestContext* ctx, u32 n) {
    ClockNode::clock.set(ctx, n, 0.0f);
    ClockNode::speed.set(ctx, n, 1.0f);
    ClockNode::step.set(ctx, n, 0.0f);
    ClockNode::hold.set(ctx, n, 0.0f);
    ClockNode::override_speed.set(ctx, n, 0.0f);
    ClockNode::override_time.set(ctx, n, 0.0f);
    ClockNode::override_started.set(ctx, n, 0);
}
// A clock node built in place, as the constructors of the classes over it build their base: the
// link class's table, no links, the node's table and the clock words.
KV_INLINE void clock_node_build(GuestContext* ctx, u32 n) {
    ClockNode::vtable.set(ctx, n, ClockNode::vt_link);
    ClockNode::parent.set(ctx, n, 0);
    ClockNode::next.set(ctx, n, 0);
    ClockNode::child.set(ctx, n, 0);
    ClockNode::vtable.set(ctx, n, ClockNode::vt_node);
    clock_tree_reset(ctx, n);
}

// Functions of other areas.
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE_EU(func_00141500);  // part kind recognition

}  // namespace guest

namespace guest {

inline constexpr DataAddr static_identity_matrix = 0x00415380;
// f32: the line height of text measuring and the row spacing of the menu lists; its Japanese
// address is not known.
inline constexpr u32 text_line_height_const = 0x0041A4C8;
inline constexpr DataAddr static_identity_built{0x00500088, 0x00506F08};  // u8

namespace NamedNode {
constexpr Field<u32, 160> named_parent;
constexpr Field<u16, 164> parent_index;  // 0xFFFF for a root bone
constexpr u32 name = 166;
constexpr u32 name_size = 42;
constexpr u32 rest = 208;
constexpr Field<u8, 272> pose_held;  // the pose transition leaves the node alone
constexpr u32 size = 288;
constexpr u32 vt_named_node = 0x004C8B00;
}  // namespace NamedNode

GUEST_DECLARE(func_00106578);  // the SDK's VU0 matrix product
GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);
GUEST_DECLARE_EU(func_002409D0);
GUEST_DECLARE_EU(func_00240890);
GUEST_DECLARE_EU(func_00240980);
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);
GUEST_DECLARE2(func_002AC180, 0x002AC180, 0x002AF0D0);
GUEST_DECLARE_EU(func_002ABC40);

// ---- The static identity matrix ------------------------------------------------------------------
// Built once on first need by whichever of its users runs first (the byte at 0x500088 says it is),
// through the engine's element-wise matrix setter, whose last eight values come from the caller's
// outgoing argument slots, one per 8-byte slot.
KV_INLINE void static_identity_ensure(GuestContext* ctx, u32 ra) {
    if (ld<u8>(ctx, static_identity_built) != 0) return;
    Frame f(ctx, 0x40);
    static constexpr f32 rest[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 8; ++i) st_f(ctx, f.at(8 * i), rest[i]);  // no poll: eight slots
    call(ctx, func_002AC180, ra, static_identity_matrix, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    st<u8>(ctx, static_identity_built, 1);
}

}  // namespace guest

namespace guest {

// ---- Text elements -----------------------------------------------------------------------------------
namespace TextElement {
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> root;
constexpr u32 position = 32;
constexpr Field<f32, 164> shown_width;
constexpr Field<f32, 168> shown_height;
constexpr Field<f32, 204> alpha;
constexpr Field<u8, 408> table_select;
constexpr Field<f32, 416> cursor_x;
constexpr Field<f32, 420> cursor_y;
constexpr Field<f32, 432> spacing;
constexpr Field<f32, 436> line_height;
constexpr Field<f32, 440> top_margin;
constexpr Field<f32, 448> left_margin;
constexpr Field<f32, 456> widest;
constexpr Field<f32, 460> text_height;
constexpr Field<u8, 464> parts_built;
constexpr Field<u32, 468> cells;
constexpr Field<u16, 472> part_count;
constexpr Field<u32, 476> sheet;
constexpr Field<u32, 480> part_elements;
constexpr Field<u32, 484> part_records;
constexpr u32 own_root = 488;
constexpr DataAddr vt_element = 0x004C8D30;
constexpr DataAddr vt_216 = 0x004C8D60;
constexpr DataAddr vt_220 = 0x004C8D74;
constexpr DataAddr vt_root = 0x004C8DBC;
}  // namespace TextElement

inline constexpr u32 glyph_table_first = 0x00418A40;
inline constexpr u32 glyph_table_small = 0x0041A240;

// The 2D element library and the text sprite.
GUEST_DECLARE2(func_0014DAD0, 0x0014DAD0, 0x0014DCE0);  // element draw request
GUEST_DECLARE2(func_0014DB30, 0x0014DB30, 0x0014DD40);  // attach to the current scene
GUEST_DECLARE2(func_0014DB90, 0x0014DB90, 0x0014DDA0);  // element show
GUEST_DECLARE2(func_0014DDB0, 0x0014DDB0, 0x0014DFC0);  // element draw update
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // element destructor
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // element constructor
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // TextureImage from a TIM2 picture
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE_EU(func_00155CB0);  // canvas clear
GUEST_DECLARE_EU(func_00155D10);  // canvas placement
GUEST_DECLARE_EU(func_00155D50);  // canvas fill rectangle
GUEST_DECLARE2(func_00155E40, 0x00155E40, 0x00156990);  // glyph blit
GUEST_DECLARE_EU(func_00155EE0);  // canvas sprite placement from a rectangle
GUEST_DECLARE_EU(func_00155F20);  // canvas sprite placement from a layout
GUEST_DECLARE_EU(func_00156320);  // text sprite texture record
GUEST_DECLARE_EU(func_001563B0);  // TextSprite destructor
GUEST_DECLARE_EU(func_001564F0);  // TextSprite constructor
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE_EU(func_0022AC70);  // data block entry

GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);
GUEST_DECLARE_EU(func_00142DD0);
GUEST_DECLARE_EU(func_00146160);
GUEST_DECLARE_EU(func_00146240);
GUEST_DECLARE_EU(func_00146360);
GUEST_DECLARE_EU(func_00146410);
GUEST_DECLARE_EU(func_00147110);
GUEST_DECLARE_EU(func_00145910);
GUEST_DECLARE_EU(func_001459F0);
GUEST_DECLARE_EU(func_00145F50);
GUEST_DECLARE_EU(func_00146D10);
GUEST_DECLARE_EU(func_00146AA0);
GUEST_DECLARE_EU(func_001467C0);
GUEST_DECLARE_EU(func_00146A80);
GUEST_DECLARE_EU(func_00144CE0);
GUEST_DECLARE_EU(func_00144CF0);

// The glyph record of a glyph index: base + offset[index] of the font record.
KV_INLINE u32 text_glyph_record(GuestContext* ctx, s32 index, u32 ra) {
    u32 system = call(ctx, func_00139590, ra);
    u32 font = ld<u32>(ctx, ld<u32>(ctx, system) + 4);
    return ld<u32>(ctx, font + 24) + ld<u32>(ctx, ld<u32>(ctx, font + 20) + 4 * (u32)index);
}

}  // namespace guest

namespace guest {

namespace TextWindow {
constexpr u32 element = 16;
constexpr Field<u32, 24> vtable_element;
constexpr Field<u32, 28> root;
constexpr Field<u8, 504> ended;
constexpr Field<u8, 505> typing;
constexpr Field<u32, 508> cursor;
constexpr Field<u32, 512> table;
constexpr u32 text_tables = 516;
constexpr Field<u16, 532> page_counter;
constexpr Field<f32, 536> wait;
constexpr Field<s16, 540> speed;
constexpr Field<s16, 542> depth;
constexpr u32 stack_texts = 544;
constexpr u32 stack_indices = 584;
constexpr Field<u16, 604> state;
constexpr Field<u16, 606> substate;
constexpr Field<u32, 608> ruby_block;
// A word between the ruby text's width and the widest line that the game leaves unused: the game's
// time the message under way has held the window (the typing's bound in time).
constexpr Field<f32, 628> held;
constexpr Field<f32, 632> widest_x;
constexpr Field<f32, 636> float636;
constexpr Field<u32, 640> word640;
constexpr Field<u32, 644> colour;
constexpr Field<u32, 764> word764;
constexpr Field<u32, 768> vtable;
constexpr Field<u8, 772> owner_hide;
constexpr Field<u8, 773> own_hide;
constexpr Field<u16, 774> button_mask;
constexpr u32 registers = 776;
constexpr u32 register_buffers = 792;
constexpr Field<s16, 808> selector;
constexpr Field<s16, 810> pad_port;
constexpr u32 own_root = 812;
constexpr DataAddr vt_window = 0x004C8B80;
constexpr DataAddr vt_element = 0x004C8B88;
constexpr DataAddr vt_232 = 0x004C8BB8;
constexpr DataAddr vt_236 = 0x004C8BCC;
constexpr DataAddr vt_root = 0x004C8C40;
}  // namespace TextWindow

// The window's text cursor (8 bytes of the game heap, at TextWindow +508).
namespace TextCursor {
constexpr Field<u32, 0> text;
constexpr Field<s16, 4> index;
// The record's last half-word, which the game leaves unused: the typing calls the message has
// taken so far (the typing's bound across frames).
constexpr Field<u16, 6> typing_calls;
}  // namespace TextCursor

GUEST_DECLARE_EU(func_00146F50);
GUEST_DECLARE_EU(func_00147070);
GUEST_DECLARE_EU(func_00147190);
GUEST_DECLARE_EU(func_00142EB0);
GUEST_DECLARE_EU(func_00144AD0);

}  // namespace guest
