// LayoutSlot: the display objects of a package-owning layout screen (views, an element, scene
// nodes, a texture holder) and the LayoutItem it shows; LayoutItem: an origin, two colours, a
// main element and a row of item elements; LayerNode, an engine node with an ElementLayer.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace LayoutSlot {
constexpr Field<u32, 0> item;  // the attached LayoutItem, 0 = none
constexpr Field<u32, 8> node_a;
constexpr Field<u32, 12> node_b;
constexpr Field<u32, 16> view;     // LayoutView
constexpr Field<u32, 20> element;  // the full-screen element
constexpr Field<u32, 24> view_a;   // 176-byte flat views
constexpr Field<u32, 28> view_b;
constexpr Field<u8, 32> blackout;
constexpr Field<u32, 36> textures;  // texture holder
constexpr Field<u32, 40> vtable;
inline constexpr DataAddr vt_slot = 0x004C9BF8;
}  // namespace LayoutSlot

namespace LayoutItem {
constexpr Field<u8, 0> flag;
constexpr Field<u8, 1> waiting;
constexpr Field<u32, 4> word;
constexpr u32 vector = 16, origin = 32, colour_b = 48, colour_a = 64;
constexpr Field<f32, 32> origin_x;
constexpr Field<f32, 36> origin_y;
constexpr Field<f32, 40> origin_z;
constexpr Field<u32, 80> vtable;
constexpr Field<u32, 96> element;  // the main element
constexpr Field<u32, 100> items;   // the row of item elements, 224 bytes each
constexpr u32 item_size = 224;
constexpr u32 slot_points = 8, slot_corners = 12, slot_word = 16, slot_built = 20, slot_destroy = 24, slot_ready = 28;
constexpr u32 slot_step = 36, slot_done = 40, slot_changed = 44, slot_finished = 104;
inline constexpr DataAddr vt_item = 0x004C9C30;
inline constexpr DataAddr vt_item_building = 0x004C9CA0;
inline constexpr DataAddr item_count = 0x004FF840;  // s32: the elements of a row
}  // namespace LayoutItem

// The element fields the item routines use (the item-storage element classes).
namespace LayoutItemElement {
constexpr Field<u32, 160> offsets;  // {x, y} floats per item
constexpr Field<u32, 164> colours;  // 16 bytes per item
constexpr Field<f32, 172> angle;
constexpr Field<f32, 176> second;
constexpr Field<u32, 188> parameter;
constexpr Field<u32, 192> corners;  // {x, y} floats per item
constexpr Field<f32, 240> width;
constexpr Field<f32, 244> height;
constexpr u32 slot_changed = 36;
}  // namespace LayoutItemElement

namespace LayerNode {
constexpr Field<u32, 4> vtable;
constexpr u32 layer = 64;
inline constexpr DataAddr vt_layer_node = 0x004C9C10;
}  // namespace LayerNode

}  // namespace guest
