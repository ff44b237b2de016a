// The game frame core: the SystemObject and its frame step, the tasks and their scheduler, the
// top-level flow, the pad state block, the model relocation and mesh draw objects, and the
// small shared matrix, angle and list-cursor routines. Its records and the functions its files
// call across the folder and beyond it. European addresses, but for the Japanese variants of
// the set-up, the top-level flow, the item menu's input step and the flow task's preparation.
#pragma once
#include "guest/engine/node.h"
#include "guest/frame_core/angle.h"
#include "guest/root_object/clock_tree.h"
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "guest/render_state/render_state.h"
#include "guest/root_object/root_object.h"
#include "guest/frame_core/save_data_record.h"
#include "runtime/guest.h"

namespace guest {

// ---- Globals ----------------------------------------------------------------------------------
inline constexpr DataAddr system_object_ptr{0x005000A0, 0x00506F20};
// The next four have no known Japanese address.
inline constexpr u32 task_scheduler_ptr = 0x005000A4;
inline constexpr u32 system_flag_bits = 0x005000A8;
inline constexpr u32 item_menu_ptr = 0x005000AC;       // the flow's item menu
inline constexpr u32 item_menu_task_ptr = 0x005000B0;  // the task of its one item
inline constexpr DataAddr battle_state_ptr{0x0050023C, 0x005070C0};  // gp-30004 in the European program, gp-29872 in the Japanese
inline constexpr DataAddr variant_index{0x005000E4, 0x00506F64};  // u16: the language variant, gp-30348, JP gp-30220
inline constexpr DataAddr battle_task_ptr{0x0050033C, 0x005071C4};  // the flow's 204-byte battle task: gp-29748, JP gp-29612
// The layouts\' preset colours, 29 rows of 16 bytes (f32 +0 and +4, four colour bytes +8, bytes
// +12 and +13); the battle display takes its stage\'s row as its depth cue.
inline constexpr DataAddr preset_colour_table{0x004B5A60, 0x004BC2C0};
inline constexpr u32 frame_stamp = 0x004FF990;           // u16
inline constexpr u32 vblank_counter = 0x005398E0;
inline constexpr u32 video_mode_word = 0x0050022C;
inline constexpr u32 tree_root_scale = 0x005239B4;      // f32 +20 of clock_tree_root
inline constexpr u32 tree_root_step = 0x005239B8;       // f32 +24 of clock_tree_root: this frame's step
inline constexpr DataAddr vibration_node_step{0x005239E4};  // f32 +24 of the tree node at 0x5239CC
inline constexpr DataAddr free_camera{0x00523910};     // the static FreeCamera

// ---- SystemObject and its tables ---------------------------------------------------------------
namespace SystemObject {
constexpr Field<u32, 0> text_holder;
constexpr Field<u32, 4> member4;
constexpr Field<u32, 8> layout_view;
constexpr Field<u32, 12> root_node;
constexpr Field<u32, 16> sound_bank;
constexpr Field<u32, 20> stream_manager;
constexpr Field<u32, 24> sound_layer_task;
constexpr Field<u32, 28> task_table;
constexpr Field<u8, 32> request_30fps;
constexpr Field<u32, 36> vblank_last;
constexpr Field<s32, 40> frame_counter;
constexpr Field<u32, 44> vtable;
constexpr u32 size = 48;
constexpr u32 vt_system = 0x004C87A0;
}  // namespace SystemObject

namespace SystemTaskTable {
constexpr Field<u32, 0> pad_task;
constexpr Field<u32, 4> flow_task;
constexpr Field<u32, 8> archive_reader;
constexpr Field<u32, 12> vtable;
constexpr u32 size = 16;
constexpr u32 vt_table = 0x004C87D8;
}  // namespace SystemTaskTable

// A node of the engine's node class (block sizes 100) with an element-list core at +240.
namespace SystemRootNode {
constexpr u32 core = 240;  // word: the address of the pointer array at +244
constexpr u32 array = 244;  // PointerArray, capacity 16
constexpr u32 member = 272;  // the 0x4DA928 class
constexpr u32 member_core = 480;  // the member's word +208: core's address
constexpr u32 size = 496;
constexpr DataAddr vt_root_node = 0x004C87B0;
}  // namespace SystemRootNode

// ---- Task and scheduler -----------------------------------------------------------------------
namespace Task {
constexpr Field<u16, 0> step;
constexpr Field<u32, 4> items;
constexpr Field<s32, 8> item_capacity;
constexpr Field<s32, 12> item_word12;
constexpr Field<s32, 16> item_count;
constexpr Field<u32, 20> vt_items;
constexpr Field<u32, 24> parent;
constexpr Field<u32, 28> next;
constexpr Field<u32, 32> child;
constexpr Field<u32, 36> vt_links;
constexpr Field<u32, 40> scheduler;
constexpr Field<u16, 44> priority;
constexpr Field<s32, 48> state;
constexpr Field<u8, 52> flag;
constexpr Field<u32, 56> vtable;
constexpr u32 size = 60;
constexpr u32 items_part = 4, links_part = 24;
constexpr DataAddr vt_main = 0x004C87F0, vt_items_final = 0x004C87F8, vt_links_final = 0x004C8804;
constexpr DataAddr vt_items_base = 0x004C8840, vt_items_mid = 0x004C8850, vt_links_base = 0x004C8860;
constexpr s32 constructed = 0, started = 2, active = 3, ended = 4;
// Virtual slots of the main table (pointer at +56).
constexpr u32 slot_delete = 44, slot_child_added = 56, slot_end_second = 64, slot_step = 68,
              slot_started = 72, slot_end_first = 76;
}  // namespace Task
// A Task class level's three tables (main, items, links), as each constructor and destructor
// stores its own and its bases'.
KV_INLINE void task_level_tables(GuestContext* ctx, u32 task, u32 main, u32 items, u32 links) {
    Task::vtable.set(ctx, task, main);
    Task::vt_items.set(ctx, task, items);
    Task::vt_links.set(ctx, task, links);
}
KV_INLINE void task_level_tables(GuestContext* ctx, u32 task, const u32 (&tables)[3]) {
    task_level_tables(ctx, task, tables[0], tables[1], tables[2]);
}

namespace TaskScheduler {
constexpr Field<u32, 0> pool;
constexpr Field<s32, 4> run_count;
constexpr Field<u32, 8> running;
constexpr Field<u32, 12> vtable;
constexpr u32 size = 16;
constexpr u32 vt_scheduler = 0x004C8878;
}  // namespace TaskScheduler

namespace TaskNodePool {
constexpr Field<s32, 0> count;
constexpr Field<s32, 4> used;
constexpr Field<u32, 8> nodes;
constexpr u32 sentinel = 12;
constexpr u32 size = 28;
}  // namespace TaskNodePool

namespace TaskNode {
constexpr Field<u8, 0> used;
constexpr Field<u32, 4> prev;
constexpr Field<u32, 8> next;
constexpr Field<u32, 12> task;
constexpr u32 size = 16;
}  // namespace TaskNode

// ---- The top-level flow and its tasks -----------------------------------------------------------
namespace FlowTask {
constexpr Field<s32, 60> state;
constexpr Field<u32, 64> child;
constexpr Field<u16, 68> rotation;
constexpr u32 size = 72;
constexpr u32 vt_main = 0x004C8960, vt_items = 0x004C8968, vt_links = 0x004C8974;
}  // namespace FlowTask

namespace ListCursor {
constexpr Field<s16, 0> count;
constexpr Field<s16, 2> visible;
constexpr Field<s16, 4> cursor;
constexpr Field<s16, 6> first;
constexpr Field<u8, 8> wrap;
}  // namespace ListCursor

namespace ItemMenu {
constexpr Field<u32, 0> owner;
constexpr Field<s32, 4> slots;
constexpr Field<u32, 8> items;
constexpr Field<u32, 12> task;
constexpr Field<s32, 16> started_word;
constexpr Field<u8, 20> built;
constexpr Field<u32, 24> vtable;
constexpr u32 size = 28;
constexpr u32 vt_menu = 0x004C88E8;
}  // namespace ItemMenu

namespace MenuItem {
constexpr Field<u8, 0> used;
constexpr Field<u8, 1> running;
constexpr Field<u32, 4> task;
constexpr Field<u32, 8> label;
constexpr u32 size = 12;
}  // namespace MenuItem

namespace ItemMenuTask {
constexpr Field<u32, 60> menu;
constexpr Field<u8, 64> mode;
constexpr u32 cursor = 66;  // ListCursor
constexpr Field<f32, 76> running_time;
constexpr u32 size = 80;
constexpr u32 vt_main = 0x004C8910, vt_items = 0x004C8918, vt_links = 0x004C8924;
}  // namespace ItemMenuTask

namespace FreeCamera {
constexpr Field<u8, 60> started;
constexpr Field<u32, 64> view;
constexpr u32 position = 80;  // Vector4
constexpr u32 yaw = 96, pitch = 104;  // Angle
constexpr Field<u8, 112> saved_switch0;
constexpr u32 vt_main = 0x004C8890, vt_items = 0x004C8898, vt_links = 0x004C88A4;
}  // namespace FreeCamera


// ---- The pad state block ------------------------------------------------------------------------
namespace PadTask {
constexpr u32 records = 60;
constexpr u32 size = 516;
constexpr u32 vt_main = 0x004C8A30, vt_items = 0x004C8A38, vt_links = 0x004C8A44;
}  // namespace PadTask

namespace PadPortRecord {
constexpr Field<s16, 0> port;
constexpr Field<u8, 2> ready;
constexpr Field<u8, 3> updated;
constexpr Field<u8, 4> stick_dpad;
constexpr Field<u16, 6> held;
constexpr Field<u16, 8> pressed;
constexpr Field<u16, 10> released;
constexpr Field<u16, 12> repeat;
constexpr u32 ring = 16;
constexpr Field<f32, 28> left_x;
constexpr Field<f32, 32> left_y;
constexpr Field<f32, 36> right_x;
constexpr Field<f32, 40> right_y;
constexpr u32 left_geometry = 44, right_geometry = 52;  // {angle, magnitude}
constexpr Field<f32, 56> right_magnitude;
constexpr Field<u8, 60> directions;
constexpr Field<u8, 61> new_directions;
constexpr Field<u8, 62> rotations;
constexpr Field<u8, 63> quadrants;
constexpr Field<f32, 64> repeat_timer;
constexpr u32 hold_times = 68;     // f32 x 12
constexpr u32 press_timing = 116;  // {f32 since, f32 rate} x 12
constexpr Field<f32, 212> small_time;
constexpr Field<f32, 216> large_time;
constexpr Field<u32, 220> actuator;
constexpr Field<u32, 224> vtable;
constexpr u32 size = 228;
constexpr u32 vt_record = 0x004C87C8;
}  // namespace PadPortRecord

namespace PadHistoryRing {
constexpr Field<u16, 0> length;
constexpr Field<u32, 4> entries;
constexpr Field<u16, 8> write;
constexpr u32 entry_size = 6;
}  // namespace PadHistoryRing

// Button bits of the pad words, active-high.
inline constexpr u32 pad_start = 0x8, pad_up = 0x10, pad_down = 0x40, pad_circle = 0x2000, pad_cross = 0x4000;
// The button that confirms and the one that goes back: the Japanese program swaps them.
KV_INLINE u32 pad_confirm() { return rel(pad_cross, pad_circle); }
KV_INLINE u32 pad_back() { return rel(pad_circle, pad_cross); }

// The record of port p of a PadTask; port -1 stands for both.
KV_INLINE u32 pad_record(u32 pad_task, s32 port) { return pad_task + PadTask::records + PadPortRecord::size * (u32)port; }

// ---- Model files and mesh draw objects ------------------------------------------------------------
namespace ModelFile {
constexpr Field<u32, 8> block;
constexpr Field<u32, 12> relocated;
}  // namespace ModelFile

namespace ModelBlock {
constexpr Field<u16, 2> mesh_count;
constexpr Field<u32, 4> word4;
constexpr Field<u32, 8> meshes;
}  // namespace ModelBlock

namespace MeshRecord {
constexpr Field<u16, 0> kind;
constexpr Field<u16, 2> vertex_count;
constexpr Field<u16, 8> flags;
constexpr Field<u32, 12> positions;
constexpr Field<u32, 16> normals;
constexpr Field<u32, 20> colours;
constexpr Field<u32, 24> texcoords;
constexpr Field<u32, 28> bone_indices;
constexpr Field<u32, 32> weights;
constexpr u32 palette = 36;
constexpr u32 size = 48;
}  // namespace MeshRecord

namespace AnimationRecord {
constexpr Field<u16, 8> count;
constexpr Field<u32, 12> entries;
constexpr Field<u32, 16> relocated;
constexpr u32 entry_size = 48;
}  // namespace AnimationRecord

namespace MeshDrawRecord {
constexpr Field<u32, 0> code;
constexpr Field<u32, 4> source;
constexpr u32 palette = 8;
constexpr Field<u32, 20> object;
constexpr u32 size = 28;
}  // namespace MeshDrawRecord

// Mesh format code bits.
inline constexpr u32 mesh_texcoords = 0x10, mesh_normals = 0x100, mesh_colours = 0x1000, mesh_skinned = 0x10000,
                     mesh_two_bones = 0x100000;

// The engine's node records as the mesh builder reads them: bone g's world matrix.
KV_INLINE u32 bone_world_matrix(u32 nodes, u32 g) { return nodes + 288 * g + 64; }

// ---- Shared helpers ---------------------------------------------------------------------------
KV_INLINE bool frees(u32 flags) { return (s16)(u16)flags > 0; }
KV_INLINE f32 u32_to_f32(u32 v) { return (f32)v; }  // the compiler's unsigned conversion, rounded
KV_INLINE u32 system_object(GuestContext* ctx) { return ld<u32>(ctx, system_object_ptr); }
// The PadTask: word +0 of the SystemTaskTable at +28 of the SystemObject.
KV_INLINE u32 system_pad_task(GuestContext* ctx) {
    return SystemTaskTable::pad_task.get(ctx, SystemObject::task_table.get(ctx, system_object(ctx)));
}
// A this-adjusting entry: $a0 less the part's offset, then the method.
KV_INLINE void this_adjust(GuestContext* ctx, u32 offset, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - offset);
    jump(ctx, fn);
}
// The list cursor's rule after a one-row step: the first visible row follows the cursor.
void list_cursor_follow(GuestContext* ctx, u32 cursor);
// One motor's vibration countdown of the pad's per-frame update.
void vibration_countdown(GuestContext* ctx, u32 record, bool large, u32 self);
// The Angle rule of the setter: an angle outside [-pi, pi] brought back into it.
f32 angle_wrap(GuestContext* ctx, f32 v, u32 self);
// Allocations the guest code uses without a test end here, naming the function and the size.
void frame_core_out_of_memory(GuestContext* ctx, const char* what, u32 bytes);

// ---- The folder's functions that its files call across files ------------------------------------
GUEST_DECLARE(func_00138B20);
GUEST_DECLARE(func_00138DE0);
GUEST_DECLARE_EU(func_00138EF0);
GUEST_DECLARE_EU(func_00138F70);
GUEST_DECLARE_EU(func_00139010);
GUEST_DECLARE_EU(func_00139140);
GUEST_DECLARE_EU(func_00139850);
GUEST_DECLARE_EU(func_001398B0);
GUEST_DECLARE_EU(func_00139920);
GUEST_DECLARE_EU(func_00139A20);
GUEST_DECLARE(func_00139AB0);
GUEST_DECLARE_EU(func_00139AF0);
GUEST_DECLARE_EU(func_00139E60);
GUEST_DECLARE(func_00139F30);
GUEST_DECLARE(func_0013A040);
GUEST_DECLARE_EU(func_0013A2A0);
GUEST_DECLARE_EU(func_0013A3D0);
GUEST_DECLARE(func_0013A470);
GUEST_DECLARE_EU(func_0013A4F0);
GUEST_DECLARE_EU(func_0013A550);
GUEST_DECLARE_EU(func_0013A900);
GUEST_DECLARE_EU(func_0013AA00);
GUEST_DECLARE_EU(func_0013AA20);
GUEST_DECLARE_EU(func_0013AA30);
GUEST_DECLARE_EU(func_0013AA90);
GUEST_DECLARE_EU(func_0013AB30);
GUEST_DECLARE(func_0013AD00);
GUEST_DECLARE(func_0013ADA0);
GUEST_DECLARE(func_0013AE00);
GUEST_DECLARE(func_0013AEA0);
GUEST_DECLARE_EU(func_0013AF50);
GUEST_DECLARE_EU(func_0013BA20);
GUEST_DECLARE_EU(func_0013B9C0);
GUEST_DECLARE_EU(func_0013B9F0);
GUEST_DECLARE_EU(func_0013BBB0);
GUEST_DECLARE_EU(func_0013BBE0);
GUEST_DECLARE_EU(func_0013BC60);
GUEST_DECLARE_EU(func_0013BCD0);
GUEST_DECLARE_EU(func_0013BDF0);
GUEST_DECLARE_EU(func_0013BE10);
GUEST_DECLARE(func_0013BE40);
GUEST_DECLARE_EU(func_0013C110);
GUEST_DECLARE_EU(func_0013C320);
GUEST_DECLARE(func_0013C340);
GUEST_DECLARE_EU(func_0013C580);
GUEST_DECLARE_EU(func_0013C6B0);
GUEST_DECLARE_EU(func_0013C780);
GUEST_DECLARE_EU(func_0013C840);
GUEST_DECLARE_EU(func_0013C900);
GUEST_DECLARE2(func_0013CB90, 0x0013CB90, 0x0013CD10);
GUEST_DECLARE_EU(func_0013CC60);
GUEST_DECLARE_EU(func_0013CD40);
GUEST_DECLARE_EU(func_0013CE60);
GUEST_DECLARE_EU(func_0013CF50);
GUEST_DECLARE_EU(func_0013CF80);
GUEST_DECLARE2(func_0013D140, 0x0013D140, 0x0013D2C0);
GUEST_DECLARE_EU(func_0013D2F0);
GUEST_DECLARE2(func_0013D450, 0x0013D450, 0x0013D600);
GUEST_DECLARE2(func_0013DA40, 0x0013DA40, 0x0013DC00);
GUEST_DECLARE2(func_0013DA50, 0x0013DA50, 0x0013DC20);
GUEST_DECLARE_EU(func_0013DA70);
GUEST_DECLARE_EU(func_0013DAD0);
GUEST_DECLARE_EU(func_0013DCD0);
GUEST_DECLARE_EU(func_0013DD10);
GUEST_DECLARE_EU(func_0013DD60);
GUEST_DECLARE_EU(func_0013DDB0);
GUEST_DECLARE_EU(func_0013DE00);
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);
GUEST_DECLARE_EU(func_0013E190);
GUEST_DECLARE_EU(func_0013E1E0);
GUEST_DECLARE_EU(func_0013E260);
GUEST_DECLARE_EU(func_0013E2C0);
GUEST_DECLARE_EU(func_0013E360);
GUEST_DECLARE_EU(func_0013E3F0);
GUEST_DECLARE_EU(func_0013E430);
GUEST_DECLARE_EU(func_0013E570);
GUEST_DECLARE_EU(func_0013E5B0);
GUEST_DECLARE_EU(func_0013E5D0);
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);
GUEST_DECLARE_EU(func_0013E990);
GUEST_DECLARE_EU(func_0013F0A0);
GUEST_DECLARE_EU(func_0013F180);
GUEST_DECLARE_EU(func_0013F300);
GUEST_DECLARE_EU(func_0013F900);
GUEST_DECLARE_EU(func_0013FB10);
GUEST_DECLARE_EU(func_0013FBC0);
GUEST_DECLARE_EU(func_0013FCF0);
GUEST_DECLARE_EU(func_0013FDF0);
GUEST_DECLARE2(func_0013FE60, 0x0013FE60, 0x00140040);
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);
GUEST_DECLARE_EU(func_0013FF20);
GUEST_DECLARE_EU(func_0013FFD0);
GUEST_DECLARE_EU(func_001400B0);
GUEST_DECLARE_EU(func_00140150);
GUEST_DECLARE_EU(func_00140580);
GUEST_DECLARE_EU(func_00140920);
GUEST_DECLARE_EU(func_00140A80);
GUEST_DECLARE_EU(func_00140E10);
GUEST_DECLARE_EU(func_00141330);
GUEST_DECLARE_EU(func_00141440);
GUEST_DECLARE_EU(func_001416F0);

// ---- Functions of other areas -------------------------------------------------------------------
// The guest start-up and heap.
GUEST_DECLARE(func_00100220);  // heap statistics at +0x10
GUEST_DECLARE(func_001002C0);  // heap descriptor state byte
GUEST_DECLARE(func_00102360);  // in-place array destruction
GUEST_DECLARE(func_001023D0);  // in-place array construction
GUEST_DECLARE(func_00137600);  // hand over to another executable
// The engine.
GUEST_DECLARE2(func_002A0330, 0x002A0330, 0x002A3280);  // view part out of the EngineObject's list
GUEST_DECLARE_EU(func_002A1130);  // LayoutView engine base destructor
GUEST_DECLARE_EU(func_002A27A0);  // list detach
GUEST_DECLARE_EU(func_002A27F0);  // list attach
GUEST_DECLARE_EU(func_002A2B00);  // control stream element
GUEST_DECLARE_EU(func_002A2B20);  // colour stream element
GUEST_DECLARE_EU(func_002A2B50);  // texture-coordinate stream element
GUEST_DECLARE_EU(func_002A2B80);  // normal stream element
GUEST_DECLARE_EU(func_002A2BB0);  // position stream element
GUEST_DECLARE_EU(func_002A2BE0);  // control stream set-up
GUEST_DECLARE_EU(func_002A2CC0);  // colour stream set-up
GUEST_DECLARE_EU(func_002A2D80);  // texture-coordinate stream set-up
GUEST_DECLARE_EU(func_002A2E40);  // normal stream set-up
GUEST_DECLARE_EU(func_002A2F00);  // position stream set-up
GUEST_DECLARE2(func_002A35D0, 0x002A35D0, 0x002A6520);  // node attachment
GUEST_DECLARE_EU(func_002A3600);  // node class destructor
GUEST_DECLARE2(func_002A36E0, 0x002A36E0, 0x002A6630);  // node class constructor
GUEST_DECLARE_EU(func_002A4140);  // the pad object of a port and slot
GUEST_DECLARE_EU(func_002A44B0);  // the pad device
GUEST_DECLARE_EU(func_002A46D0);  // one analog axis
GUEST_DECLARE_EU(func_002A49A0);  // a button word of a pad object
GUEST_DECLARE_EU(func_002A5950);  // 0x4DA928 class destructor
GUEST_DECLARE2(func_002A59A0, 0x002A59A0, 0x002A88F0);  // 0x4DA928 class constructor
GUEST_DECLARE_EU(func_002A8210);  // display set-up for a mode
GUEST_DECLARE_EU(func_002A84D0);  // display-mode record destructor
// The root object area.
GUEST_DECLARE_EU(func_00141B60);  // tree node step re-evaluation
GUEST_DECLARE_EU(func_00141EB0);  // object-tree update
GUEST_DECLARE_EU(func_00142070);  // object-tree records
// The render-state area.
GUEST_DECLARE_EU(func_002B0520);  // free GS memory
GUEST_DECLARE_EU(func_002B2950);  // actuator output flag
GUEST_DECLARE_EU(func_002B2960);  // large motor value
GUEST_DECLARE_EU(func_002B29C0);  // small motor value
GUEST_DECLARE_EU(func_002B2A20);  // actuator output stop
GUEST_DECLARE_EU(func_002B2A80);  // actuator output start
GUEST_DECLARE_EU(func_002B2BB0);  // PadActuator constructor
GUEST_DECLARE_EU(func_002B62F0);  // bone table append
// The game sound area.
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // play a sound effect
GUEST_DECLARE2(func_001B60C0, 0x001B60C0, 0x001B74F0);  // sound bank upload step
GUEST_DECLARE2(func_001B62D0, 0x001B62D0, 0x001B7700);  // sound bank file load
GUEST_DECLARE2(func_001B6630, 0x001B6630, 0x001B7A60);  // SoundBank constructor
GUEST_DECLARE_EU(func_001B6E30);  // SoundLayerTask fields
GUEST_DECLARE_EU(func_001B7260);  // stream fades
GUEST_DECLARE_EU(func_001B73F0);  // stream output mode
GUEST_DECLARE_EU(func_001B7C80);  // StreamManager channels
GUEST_DECLARE_EU(func_001B7D80);  // StreamManager constructor
// Text output and archive files.
GUEST_DECLARE_EU(func_001565B0);  // shared text-sprite globals
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE_EU(func_00156E60);  // the reader's archive request slots cleared
GUEST_DECLARE_EU(func_00156FB0);  // ArchiveReader constructor
GUEST_DECLARE_EU(func_00157010);  // disc archive close
GUEST_DECLARE_EU(func_00157040);  // disc archive open
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_0015CDD0);  // LayoutView member destructor
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view record node matrix
// System bring-up glue.
GUEST_DECLARE_EU(func_0023BA80);
GUEST_DECLARE_EU(func_00237340);  // progress value
// The 2D element library.
GUEST_DECLARE2(func_0014AEC0, 0x0014AEC0, 0x0014B0C0);  // LayoutView member destructor
GUEST_DECLARE2(func_0014C680, 0x0014C680, 0x0014C890);  // selection screen element
// The layout library.
GUEST_DECLARE2(func_001623C0, 0x001623C0, 0x00162FC0);  // LayoutView release
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);  // LayoutView rectangle
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);  // LayoutView constructor
// Scene object lists.
GUEST_DECLARE_EU(func_00170D00);  // registry reset
// Character select.
GUEST_DECLARE_EU(func_0017BE30);  // two-player selection record
// Menu widgets.
GUEST_DECLARE_EU(func_0022ACF0);  // text-data holder load
GUEST_DECLARE_EU(func_0022ADD0);  // text-data holder destructor
GUEST_DECLARE_EU(func_0022AE60);  // text-data holder constructor
// Battle support.
GUEST_DECLARE2(func_0023C660, 0x0023C660, 0x0023F590);  // button assignment
GUEST_DECLARE_EU(func_0023FC00);  // variant index
GUEST_DECLARE_EU(func_0023FC10);  // the halfword at 0x5000E0
GUEST_DECLARE2(func_0023FC20, 0x0023FC20, 0x00242B50);  // release start values
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // the release code
GUEST_DECLARE_EU(func_002407A0);  // battle flow task constructor
// Front-end flow.
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE_EU(func_002BF9D0);  // display-mode record
GUEST_DECLARE_EU(func_002BFA40);  // frame rate
GUEST_DECLARE2(func_002BFA80, 0x002BFA80, 0x002C2AE0);  // video-mode choice
GUEST_DECLARE_EU(func_002BFF50);
GUEST_DECLARE_EU(func_002BFF60);
GUEST_DECLARE_EU(func_002C0480);
GUEST_DECLARE_EU(func_002C0490);
GUEST_DECLARE_EU(func_002C1F90);
// Menu screens.
GUEST_DECLARE2(func_002C38F0, 0x002C38F0, 0x002C6970);
GUEST_DECLARE2(func_002C3900, 0x002C3900, 0x002C6990);
GUEST_DECLARE_EU(func_002C5080);
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // the options record
GUEST_DECLARE_EU(func_002C52D0);  // a port's vibration setting
GUEST_DECLARE_JP(func_002C6890);  // the Japanese menu object: release
GUEST_DECLARE_JP(func_002C68D0);  // the Japanese menu object: creation
GUEST_DECLARE_JP(func_002C6960);  // a global of the Japanese menu screens
// Scene setup, menu objects, save data, sprite control, option classes, statistics.
GUEST_DECLARE_EU(func_002D2960);
GUEST_DECLARE_EU(func_002D9CD0);
GUEST_DECLARE_EU(func_002D9D90);
GUEST_DECLARE_EU(func_002E1DB0);
GUEST_DECLARE2(func_0030C7F0, 0x0030C7F0, 0x003116D0);  // sprite system display settings
GUEST_DECLARE2(func_0030C930, 0x0030C930, 0x00311810);  // sprite system creation
GUEST_DECLARE2(func_0030CBF0, 0x0030CBF0, 0x00311AD0);  // sprite system pointer
GUEST_DECLARE_EU(func_00351040);  // level factor
GUEST_DECLARE_JP(func_003638D0);  // the Japanese release's 108-byte task
// Random numbers.
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);
GUEST_DECLARE_EU(func_00194960);
GUEST_DECLARE2(func_002AB2A0, 0x002AB2A0, 0x002AE1F0);  // pointer array set-up

// The construction of the 496-byte SystemRootNode class that its many owners (the system object,
// the scenes' draw groups and background nodes, the layout's screens, slots and items) perform
// inline: the node constructor with its three list sizes, the pointer array the core word names,
// the member, the class table and the member as the node's attachment.
KV_INLINE void system_root_node_build(GuestContext* ctx, u32 node, u32 a1, u32 a2, u32 a3, u32 ra) {
    call(ctx, func_002A36E0, ra, node, a1, a2, a3);
    st<u32>(ctx, node + SystemRootNode::core, node + SystemRootNode::array);
    call(ctx, func_002AB2A0, ra, node + SystemRootNode::array, 16u, 0u);
    call(ctx, func_002A59A0, ra, node + SystemRootNode::member);
    st<u32>(ctx, node + SystemRootNode::member_core, node + SystemRootNode::core);
    Node::vtable.set(ctx, node, SystemRootNode::vt_root_node);
    call(ctx, func_002A35D0, ra, node, node + SystemRootNode::member);
}

}  // namespace guest
