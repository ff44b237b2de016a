// The collection screen: the task that shows the unlocked extras in five categories, its shared
// resources, the category lists and the viewers it starts.
#pragma once
#include "guest/save_data/save_data.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100430);  // game-heap array release
GUEST_DECLARE(func_001004B0);  // game-heap release
GUEST_DECLARE(func_00100530);  // game-heap array allocation
GUEST_DECLARE(func_00100670);  // game-heap allocation
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE2(func_00310850, 0x00310850, 0x00315690);  // SpriteHandle: hidden
GUEST_DECLARE2(func_003108B0, 0x003108B0, 0x003156F0);  // SpriteHandle: refresh
GUEST_DECLARE_EU(func_00310900);
GUEST_DECLARE2(func_003109B0, 0x003109B0, 0x003157F0);  // SpriteHandle: depth
GUEST_DECLARE2(func_00310A20, 0x00310A20, 0x00315860);  // SpriteHandle: colours
GUEST_DECLARE2(func_00310B20, 0x00310B20, 0x00315960);  // SpriteHandle: position
GUEST_DECLARE2(func_00310B90, 0x00310B90, 0x003159D0);  // SpriteHandle: size
GUEST_DECLARE2(func_00310D10, 0x00310D10, 0x00315B50);  // SpriteHandle: frame
GUEST_DECLARE2(func_00310D60, 0x00310D60, 0x00315BA0);  // SpriteHandle: data
GUEST_DECLARE2(func_00310EB0, 0x00310EB0, 0x00315CF0);  // SpriteHandle: leave
GUEST_DECLARE2(func_00310F10, 0x00310F10, 0x00315D50);  // SpriteHandle: draw owner
GUEST_DECLARE2(func_00310F90, 0x00310F90, 0x00315DD0);  // SpriteHandle update
GUEST_DECLARE2(func_00310FD0, 0x00310FD0, 0x00315E10);  // SpriteHandle: finished
GUEST_DECLARE2(func_00311050, 0x00311050, 0x00315E90);
GUEST_DECLARE2(func_00311150, 0x00311150, 0x00315F90);  // SpriteHandle constructor

// The float of the executable's data that the fades' depths are taken from.
inline constexpr DataAddr fade_depth_base{0x00495038, 0x0049B7D8};

// A destructor's delete flag: its low 16 bits, read as signed, above 0 free the object.
KV_INLINE bool collection_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }
// A game-heap block that the caller uses unchecked: a failure ends through the fatal dump naming
// the function and the size asked.
u32 collection_alloc(GuestContext* ctx, GuestFunction heap, const char* fn, u32 bytes, u32 ra);

// The screen's shared data object (a BaseObject): its two files, the fade overlay, the unlock
// flags and the five category record tables.
// The viewer task classes the collection screen starts, by their three Task tables (+56, +20, +36).
struct ViewerClass {
    u32 vt_main, vt_items, vt_links;
};
constexpr ViewerClass viewer_sequence{0x004DC790, 0x004DC798, 0x004DC7A4}, viewer_model{0x004DC7E0, 0x004DC7E8, 0x004DC7F4},
                      viewer_sprite{0x004DC8A0, 0x004DC8A8, 0x004DC8B4}, viewer_picture{0x004DC910, 0x004DC918, 0x004DC924};

namespace CollectionResources {
constexpr Field<u32, 0> slots;
constexpr Field<s32, 4> slot_count;
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 16> load_arg;
constexpr Field<u32, 20> package;
constexpr Field<u32, 24> frames;   // 8 bytes: the list elements' SpriteFrame table, a word
constexpr Field<u32, 28> sprites;  // sprite-control object; its ScreenFade at +16 is the fade overlay
constexpr u32 tables = 32;         // five record tables, one per category
constexpr Field<u32, 52> flags;
constexpr Field<u8, 56> owns_flags;
constexpr Field<u8, 57> loading;
constexpr u32 size = 60;
constexpr u32 vt_resources = 0x004DC770;
constexpr u32 category_count = 5;
}  // namespace CollectionResources

// A category's 12-byte CursorGraph record: state 3 available, 1 locked; a value word.
namespace CollectionRecord {
constexpr Field<s32, 0> state;
constexpr Field<u32, 8> value;
constexpr u32 size = 12;
constexpr s32 available = 3, locked = 1;
}  // namespace CollectionRecord

// The collection screen task's members that the lists, marks and member release use.
namespace CollectionTask {
constexpr Field<u16, 0> code;        // the state code: high byte the group, low byte the step
constexpr Field<u32, 60> resources;
constexpr u32 cursor = 64;           // CursorGraph of the five-item menu
constexpr Field<u32, 68> cursor_interface;
constexpr Field<u32, 72> cursor_cells;
constexpr Field<u32, 96> viewer;
constexpr Field<s32, 100> selection;
constexpr Field<u32, 104> render;
constexpr Field<u32, 108> screen_a;  // a LayoutScreen; its +672 is the marks' draw owner
constexpr Field<u32, 112> screen_b;
constexpr Field<u32, 116> scene_first;
constexpr Field<u32, 120> scene_second;
constexpr Field<u32, 124> menu_sprites;
constexpr Field<u32, 128> picture;
constexpr Field<u32, 132> rect;
constexpr Field<u32, 136> list;
constexpr Field<u32, 140> marks;
constexpr Field<u32, 144> texts;
constexpr Field<u32, 148> positions;  // category 2: list position to entry number
constexpr u32 kept = 152;             // s32 per category 0 to 3: the last chosen entry
constexpr Field<s32, 168> word168;
constexpr Field<f32, 172> confirm_time;
constexpr Field<f32, 176> pulse;
constexpr Field<f32, 180> phase;
constexpr Field<u32, 184> backdrop;
constexpr Field<u32, 188> sounds;
constexpr u32 size = 192;
constexpr u32 vt_main = 0x004DC720, vt_items = 0x004DC728, vt_links = 0x004DC734;
}  // namespace CollectionTask

// A picture's SpriteHandle set up from its data: at (512, y), size (0, height), the screen's colours,
// drawn by `screen`, hidden until shown.
void collection_picture_setup(GuestContext* ctx, u32 handle, u32 data, u32 a3, f32 y, f32 height, u32 screen, u32 ra);

// The number of marks of the open list that are shown: its visible rows, bounded by the marks the
// builder made.
u32 collection_marks_shown(GuestContext* ctx, u32 task, u32 ra);

}  // namespace guest

namespace guest {

// The model viewers' camera: angles, distance, eye and target, and the picture's pan.
namespace OrbitCamera {
constexpr Field<f32, 0> pitch;
constexpr Field<f32, 4> yaw;
constexpr Field<f32, 8> roll;
constexpr Field<f32, 12> distance;
constexpr u32 eye = 16, target = 32;
constexpr Field<s32, 48> pan_x;
constexpr Field<s32, 52> pan_y;
constexpr u32 size = 64;
}  // namespace OrbitCamera

// The viewer's start view: eye (0, -10, 35), target (0, -10, 0), distance 35, angles 0, and the pan.
void orbit_camera_reset(GuestContext* ctx, u32 cam, s32 pan_x, s32 pan_y, u32 ra);

}  // namespace guest
