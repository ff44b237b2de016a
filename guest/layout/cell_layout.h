// The cell layout: a stage or scene built from the archive files a preset row names, as a square
// grid of streamed cells over the ground plane with placed element groups, model elements,
// textures, markers, a collision grid and one kind object; its records and the members it holds.
#pragma once
#include "guest/drawables/package_object.h"
#include "guest/random_records/layered_model.h"
#include "guest/release_layout.h"

namespace guest {

namespace CellLayout {
constexpr Field<u16, 0> step;  // the Task step: the builder's step code
constexpr Field<s32, 48> task_state;
constexpr Field<u32, 56> task_vtable;
constexpr u32 node = 64;  // the Node part; its local matrix places the grid
constexpr u32 root = 224;
constexpr Field<u32, 224> root_state;
constexpr Field<u8, 232> root_hidden;
constexpr Field<s32, 236> root_stamp;
constexpr Field<u32, 244> file;  // the current load's file object (vtable at its +16)
constexpr Field<u32, 248> buffer;
constexpr Field<u32, 252> cell_index_buffer;
constexpr Field<u32, 256> cell_package;  // CellDataPackage
constexpr Field<u32, 260> unpacked;
constexpr Field<u16, 264> column_cursor;
constexpr Field<u16, 266> row_cursor;
constexpr Field<u16, 268> entry_cursor;
constexpr Field<u8, 270> busy;
constexpr Field<u8, 271> borrowed;
constexpr Field<u8, 272> streamed;
constexpr Field<f32, 276> cell_size;
constexpr Field<f32, 280> origin_x;
constexpr Field<f32, 284> origin_z;
constexpr Field<u16, 288> columns;
constexpr Field<u16, 290> rows;
constexpr Field<u16, 292> texture_count;
constexpr Field<u16, 294> preset_index;
constexpr Field<u32, 296> grid;   // LayoutGridCell, counted array
constexpr Field<u32, 300> cells;  // LayoutCell, counted array
constexpr Field<u32, 304> collision;
constexpr Field<u32, 308> texture_buffer;
constexpr Field<u32, 312> textures;
constexpr Field<u32, 316> render_records;
constexpr Field<u32, 320> preset;
constexpr Field<u32, 324> source;  // PackageSource
constexpr Field<u16, 328> count_a;
constexpr Field<u32, 332> records_a;
constexpr Field<u32, 336> groups_a;
constexpr Field<u16, 340> count_b;
constexpr Field<u32, 344> records_b;
constexpr Field<u32, 348> groups_b;
constexpr Field<u16, 352> count_c;
constexpr Field<u32, 356> records_c;
constexpr Field<u32, 360> markers;
constexpr Field<u16, 364> count_d;
constexpr Field<u32, 368> points_a;
constexpr Field<u16, 372> count_e;
constexpr Field<u32, 376> points_b;
constexpr Field<u32, 380> model_b;    // composite model element (vtable at +12)
constexpr Field<u32, 384> group_c;    // LayeredModel
constexpr Field<u32, 388> model_a;    // LayoutModelElement (vtable at +12)
constexpr Field<u32, 392> group_d;    // LayeredModel
constexpr Field<u8, 396> no_collision;
constexpr Field<u8, 397> no_drawables;
constexpr Field<u8, 398> visibility;
constexpr Field<u32, 400> marker_node;
constexpr Field<u8, 404> shared_records_only;
constexpr Field<u32, 408> shared_record;
constexpr Field<u32, 412> kind;
constexpr u32 slot_cell_flags = 184, slot_started = 156;  // Task vtable slots
// The class's vtables, as both releases' code names them.
inline constexpr DataAddr vt_task = 0x004C9E10;   // at +56
inline constexpr DataAddr vt_task2 = 0x004C9E18;  // at +20
inline constexpr DataAddr vt_task3 = 0x004C9E24;  // at +36
inline constexpr DataAddr vt_node = 0x004C9E60;   // at +208
inline constexpr DataAddr vt_root = 0x004C9E78;   // at +240
}  // namespace CellLayout

// A preset row: archive file indices, 0 = no such file.
namespace LayoutPreset {
constexpr Field<u32, 32> layout_file;
constexpr Field<u32, 36> texture_package;
constexpr Field<u32, 40> resident_package;  // also the first cell data file and the row's key
constexpr Field<u32, 44> cell_data;
constexpr Field<u32, 48> elements_a;
constexpr Field<u32, 52> model_b;
constexpr Field<u32, 56> elements_b;
constexpr Field<u32, 60> element_c;
constexpr Field<u32, 64> element_d;
constexpr Field<u32, 68> model_a;
constexpr Field<u32, 72> collision;
constexpr u32 size = 76, rows = 30;
inline constexpr u32 table = 0x0048FF10;
}  // namespace LayoutPreset

namespace PlacementRecord {
constexpr u32 matrix = 0, name = 64;
constexpr Field<u16, 96> value;
constexpr Field<u16, 98> flags;  // bit 0: the first scene part
constexpr u32 size = 112;
}  // namespace PlacementRecord

namespace LayoutPoint {
constexpr u32 size = 32;
}  // namespace LayoutPoint

namespace LayoutGridCell {
constexpr Field<u16, 0> used;
constexpr Field<u16, 2> ordinal;
constexpr u32 size = 4;
}  // namespace LayoutGridCell

namespace LayoutCell {
constexpr Field<u32, 16> vtable;
constexpr u32 node = 32;
constexpr Field<u32, 192> group0;
constexpr Field<u32, 212> task_items;
constexpr u32 task = 208;
constexpr Field<s32, 256> task_state;
constexpr Field<u32, 268> buffer;
constexpr Field<u16, 272> load_state;  // 0 idle, 1 waiting to read, 2 reading, 3 releasing
constexpr Field<u16, 274> request;     // 1 load again, 3 release
constexpr Field<u16, 276> content;     // 0 nothing, 1 released, 2 pending, 3 built
constexpr Field<u32, 280> source;
constexpr Field<u16, 284> entry;
constexpr Field<u32, 288> textures;
constexpr Field<u16, 292> texture_count;
constexpr u32 position = 304;
constexpr Field<u32, 320> drawable;
constexpr Field<u8, 324> drawable_wanted;
constexpr u32 size = 336;
constexpr u32 slot_ready = 24, slot_shown = 28, slot_flags = 88, slot_colour = 92, slot_opacity = 96, slot_build = 100,
              slot_set_source = 196, slot_attach = 200, slot_detach = 204, slot_load_started = 208;
inline constexpr u32 constructor = 0x00163990;
inline constexpr u32 destructor = 0x001638B0;
}  // namespace LayoutCell

// The package whose entries the cells read one by one (a ResourcePackage and two words).
namespace PackageSource {
constexpr Field<u32, 36> package;  // the whole package file, an array block
constexpr Field<u32, 40> file_index;
constexpr u32 size = 44;
inline constexpr DataAddr vt_source = 0x004CA4F0;
constexpr u32 slot_poll = 24;
}  // namespace PackageSource

namespace CellDataPackage {
constexpr Field<u32, 36> index_buffer;
constexpr Field<u32, 40> records;
constexpr u32 size = 44;
inline constexpr DataAddr vt_package = 0x004CA2A0;
constexpr u32 slot_release = 40;
}  // namespace CellDataPackage

// The layout's model element: a StaticModelElement (static_model_element.h) with a drawable and
// its virtual bases further on.
namespace LayoutModelElement {
constexpr Field<u32, 16> drawable;
constexpr Field<u8, 20> drawable_wanted;
constexpr u32 root = 24, list = 48, stream = 336;
constexpr Field<u32, 304> root_pointer;
inline constexpr DataAddr vt_element = 0x004CA2D0;
inline constexpr DataAddr vt_root = 0x004CA30C;
inline constexpr DataAddr vt_list = 0x004CA330;
inline constexpr DataAddr vt_stream = 0x004CA378;
constexpr u32 slot_attach = 44, slot_detach = 48, slot_ready = 52, slot_visible = 56;
}  // namespace LayoutModelElement

namespace LayoutMeshDrawable {
constexpr Field<u32, 16> vtable;
constexpr u32 stream = 32, blend = 464, test = 560;
constexpr Field<u32, 448> entry_count;
constexpr Field<u32, 452> entries;
constexpr u32 size = 624;
inline constexpr DataAddr vt_drawable = 0x004D1A70;
inline constexpr DataAddr vt_stream = 0x004D1A94;
constexpr u32 slot_delete = 8, slot_release = 12, slot_ready = 24, slot_flag = 28, slot_add = 68, slot_remove = 72,
              slot_step = 76;
}  // namespace LayoutMeshDrawable

// The collision grid of a layout's collision data block (its word +8 after the fix-up).
namespace CollisionGrid {
constexpr Field<f32, 0> cell_size;
constexpr Field<f32, 4> origin_x;
constexpr Field<f32, 8> origin_z;
constexpr Field<u16, 12> columns;
constexpr Field<u16, 14> rows;
constexpr Field<u32, 16> cells;  // 8 bytes a cell: two face lists
constexpr u32 cell_size_bytes = 8;
}  // namespace CollisionGrid

// The 48-byte object-tree node through which the marker objects are registered.
namespace MarkerNode {
constexpr Field<u32, 12> vtable;
constexpr Field<u16, 44> registry_slot;
constexpr u32 size = 48;
inline constexpr DataAddr vt_marker_node = 0x004CA810;
}  // namespace MarkerNode

namespace MarkerPreset {
constexpr u32 name = 0;
constexpr Field<u16, 32> frame_row;
constexpr Field<f32, 36> parameter;
constexpr Field<f32, 40> height;
constexpr u32 size = 44;
inline constexpr u32 lists = 0x003E7440;
inline constexpr u32 marker_text = 0x004945A0;
}  // namespace MarkerPreset

}  // namespace guest
