// The battle support classes: the pad history and button assignment of the pad controllers and
// the move categories, the battle registry list, and the release settings and small look-ups.
// Their records and the functions the folder's files call across it and beyond it. European
// addresses, but for the Japanese variants of the release settings.
#pragma once
#include "guest/battle_commands/battle_state.h"
#include "guest/bringup/bringup.h"
#include "guest/battle_support/stage_part.h"
#include "guest/game_sound/game_sound.h"
#include "guest/layout/cell_layout.h"
#include "guest/object_lists/pool_owner.h"
#include "guest/scene_objects/scene_objects.h"
#include "guest/frame_core/frame_core.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// ---- Pad history and button assignment ------------------------------------------------------
namespace PadHistory {
constexpr Field<u16, 0> port;
constexpr u32 ring = 4;  // PadHistoryRing
constexpr Field<u32, 16> vtable;
constexpr u32 size = 20;
constexpr u32 length = 80;
constexpr u32 vt_history = 0x004DA188;
}  // namespace PadHistory

// The button assignment (bringup.h): two records of nine u16 masks, one per battle action, for
// ports 0 and 1.
inline constexpr u32 button_assignment_record = 18;
inline constexpr u32 button_actions = 9;
inline constexpr u32 move_category_table = 0x004A9350;  // 35 case addresses
inline constexpr u32 move_category_codes = 35;

// The pad state of the frame core.
GUEST_DECLARE2(func_0013E0E0, 0x0013E0E0, 0x0013E2C0);  // port record
GUEST_DECLARE_EU(func_0013E100);  // port record
GUEST_DECLARE_EU(func_0013E2C0);  // ring append
GUEST_DECLARE_EU(func_0013E360);  // ring set-up
GUEST_DECLARE_EU(func_0013E3F0);  // ring release
GUEST_DECLARE_EU(func_0013E420);  // ring construction
GUEST_DECLARE_EU(func_0013E910);  // or into pressed
GUEST_DECLARE_EU(func_0013E950);  // or into held

// The options record's per-port controller entries: eight s32 action words per port.
GUEST_DECLARE_EU(func_002C52F0);  // action word of a button slot

// ---- Battle registry list -------------------------------------------------------------------
// A PoolOwner (its fields up to +71 are the owner's) with the word its users pass on.
namespace BattleRegistryList {
constexpr Field<u32, 72> argument;
constexpr u32 size = 76;
constexpr u32 vt_list = 0x004DA1A0;
}  // namespace BattleRegistryList

inline constexpr u32 battle_registry_ranges = 0x004A9748;  // two id range indices
inline constexpr u32 battle_registry_types = 0x004BCA40;

GUEST_DECLARE_EU(func_00170080);  // view part reset
GUEST_DECLARE_EU(func_00172440);  // ids in a range
GUEST_DECLARE_EU(func_00170010);  // add a range's handler
GUEST_DECLARE_EU(func_0016F410);  // create by id
GUEST_DECLARE_EU(func_0016F380);  // broadcast
GUEST_DECLARE_EU(func_0016F6B0);  // look-up by id
GUEST_DECLARE_EU(func_0016FE30);  // registry set-up
GUEST_DECLARE_EU(func_0016FA10);  // create the missing types of a list
GUEST_DECLARE_EU(func_0023C4F0);

// ---- Stage collision ------------------------------------------------------------------------
// The stage is a ShadowStage over a CellLayout: its cells, collision block (+304), parts (the
// placement array A, +328..+336), attachments (array C, +352..+360) and target vector source
// (array E, +372/+376) are the layout's fields, read through CellLayout's names; the target
// vector it rewrites every frame is the ShadowStage's light vector (+448).
namespace BattleStage {
constexpr Field<u16, 464> kind;  // the stage number; 29 none
constexpr Field<u32, 468> parts;
constexpr Field<f32, 472> sound_timer;
constexpr Field<u8, 476> frame_flag;
constexpr u32 size = 480;
constexpr u16 no_stage = 29;
// Its level's five tables over the ShadowStage's (CellLayout::table_offsets).
constexpr u32 vt_stage[5] = {0x004DA1D0, 0x004DA1D8, 0x004DA1E4, 0x004DA220, 0x004DA238};
}  // namespace BattleStage

namespace StagePartRecord {
constexpr u32 translation = 48;
constexpr Field<u16, 96> parent;
constexpr Field<u16, 98> flags;
constexpr u32 size = 112;
}  // namespace StagePartRecord

namespace StageAttachment {
constexpr u32 name = 64;
constexpr u32 size = 112;
}  // namespace StageAttachment

namespace CollisionFace {
constexpr u32 normal = 48;
constexpr Field<u32, 60> normal_w;
constexpr Field<u32, 64> flags;  // bits 0-3 kind A, 4-7 kind B, 0x10000 ground, 0x20000 push-out
constexpr Field<u16, 68> group;
constexpr Field<u16, 70> state;  // bit 0: the tests skip the face
constexpr u32 copy_size = 84;
constexpr u32 size = 96;
constexpr u32 ground = 0x10000;
constexpr u32 push_out = 0x20000;
}  // namespace CollisionFace

namespace FaceList {
constexpr Field<u16, 0> count;
constexpr Field<u32, 4> faces;
}  // namespace FaceList

namespace SweepContacts {
constexpr Field<u8, 0> kind_counts;
constexpr u32 kind_a = 1;
constexpr u32 kind_b = 7;
constexpr Field<u8, 21> group_a2;
constexpr Field<u8, 22> group_a5;
constexpr u32 push = 32;
constexpr Field<u16, 48> a4_count;
constexpr u32 a4_point = 64;
}  // namespace SweepContacts

GUEST_DECLARE_EU(func_001688A0);  // column and row of a position
GUEST_DECLARE_EU(func_00164400);  // cell of a column and row
GUEST_DECLARE2(func_0014A6D0, 0x0014A6D0, 0x0014A8D0);  // an object's word +8
GUEST_DECLARE_EU(func_00148990);  // sphere against a face
GUEST_DECLARE_EU(func_00148F90);  // segment against a face
GUEST_DECLARE_EU(func_00149470);  // Vector4 copy
GUEST_DECLARE_EU(func_0019F550);  // Vector4 difference
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // Vector4 times a factor
GUEST_DECLARE_EU(func_002AD2E0);  // dot product
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // length
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE_EU(func_0023CF20);
GUEST_DECLARE_EU(func_0023D2E0);
GUEST_DECLARE_EU(func_0023D320);
GUEST_DECLARE_EU(func_0023D720);
GUEST_DECLARE_EU(func_0023DA00);
GUEST_DECLARE_EU(func_0023DD40);
GUEST_DECLARE_EU(func_00123E98);  // abort; abs at +0x18

// The stage object's neighbours.
GUEST_DECLARE_EU(func_002BA2D0);  // scene-object base constructor
GUEST_DECLARE_EU(func_002BA220);  // start the preset's package
GUEST_DECLARE_EU(func_002B9EA0);  // the base's list set-up
GUEST_DECLARE_EU(func_00164630);  // the marker text test
GUEST_DECLARE_EU(func_001644A0);  // per-frame pass over the grid's cells
GUEST_DECLARE_EU(func_00307070);  // StagePart constructor
GUEST_DECLARE_EU(func_00306F20);  // StagePart set-up
GUEST_DECLARE_EU(func_00306F00);  // parent link
GUEST_DECLARE_EU(func_00306F10);  // child link
GUEST_DECLARE_EU(func_00306E20);  // end of the child chain
GUEST_DECLARE_EU(func_00305E20);  // flag 4
GUEST_DECLARE_EU(func_00305E30);  // flag 2 or 4
GUEST_DECLARE_EU(func_003065B0);  // the drawable's current matrix
GUEST_DECLARE_EU(func_00306D50);  // the part's step
GUEST_DECLARE(func_00100530);  // array allocation
GUEST_DECLARE(func_00102580);  // array construction
GUEST_DECLARE(func_001022C0);  // array destruction
GUEST_DECLARE_EU(func_002409D0);  // Node destructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_0023CA80);
GUEST_DECLARE_EU(func_0023CAA0);
GUEST_DECLARE_EU(func_0023EB50);
GUEST_DECLARE_EU(func_0023F1D0);

// The stage's frame update.
inline constexpr u32 stage_target_defaults = 0x004FFC70;  // gp-0x7B00: x, y, z
GUEST_DECLARE_EU(func_00306090);  // a part's frame step
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // MT19937
GUEST_DECLARE_EU(func_002B9420);  // the base's update
GUEST_DECLARE2(func_00163DF0, 0x00163DF0, 0x001649F0);  // the layout solver
GUEST_DECLARE_EU(func_002B9C90);
GUEST_DECLARE_EU(func_002B9BB0);
GUEST_DECLARE_EU(func_002B9B00);
GUEST_DECLARE2(func_002AC180, 0x002AC180, 0x002AF0D0);  // Matrix4 from sixteen floats
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // world dirty, downwards

// Part hits, face groups and cells.
inline constexpr u32 stage_kind_vectors = 0x004B7020;  // 16 bytes per stage kind
GUEST_DECLARE_EU(func_00306620);  // knock a part down
GUEST_DECLARE_EU(func_00305D90);  // a value to a part's drawable and attachment
GUEST_DECLARE_EU(func_00164390);  // the grid's size
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // Vector4 times Matrix4
GUEST_DECLARE_EU(func_001EE950);  // positioned sound effect
GUEST_DECLARE_EU(func_0016C1F0);  // cell ready question
GUEST_DECLARE_EU(func_0016C130);  // advance a cell's package
GUEST_DECLARE_EU(func_0016BE90);  // hand a cell a value
GUEST_DECLARE_EU(func_0023E830);

// Placement tables, by stage number.
inline constexpr u32 stage_point_pairs = 0x004B4750;  // 144 bytes per stage
inline constexpr u32 stage_centres = 0x004B57A0;      // 24 bytes per stage
inline constexpr u32 stage_start_distance = 0x004B7788;
inline constexpr u32 stage_pair_yaw = 0x004FFC68;   // gp-31496
inline constexpr u32 stage_point_yaw = 0x004FFC6C;  // gp-31492
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // orientation from two points and an up vector
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1)
GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE(func_0013AE00);  // rotation about y
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity

// ---- Slide show ---------------------------------------------------------------------------
namespace SlideShowTask {
constexpr Field<u16, 0> step;
constexpr Field<u32, 60> flags;  // bit 0: skipping forbidden
constexpr Field<u32, 64> frames;
constexpr Field<u32, 68> sprites;
constexpr Field<u32, 72> script;
constexpr u32 element = 80;
constexpr Field<u32, 92> root;
constexpr Field<f32, 464> timer;
constexpr Field<s32, 468> channel;
constexpr u32 size = 480;
constexpr u32 vt_task = 0x004DA2C0;
constexpr u32 vt_items = 0x004DA2C8;
constexpr u32 vt_links = 0x004DA2D4;
}  // namespace SlideShowTask

namespace SlideFrameSet {
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 16> owner;
constexpr Field<u32, 24> pictures;  // 8-byte record: word +0 the SpriteFrame table
constexpr u32 size = 28;
constexpr u32 vt_set = 0x004DA310;
}  // namespace SlideFrameSet

inline constexpr u32 slide_script_variant0 = 0x003E92F0;  // variant_index 0
inline constexpr u32 slide_script_other = 0x003E93F0;
inline constexpr u32 slide_commands = 0x004A9870;
inline constexpr u32 slide_skips = 0x004A98A0;
inline constexpr u32 slide_end_word = 10;

GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // picture element constructor
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // picture element destructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // 2D element destructor
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // colour red
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // green
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // blue
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // alpha
GUEST_DECLARE2(func_00178800, 0x00178800, 0x001796D0);  // ScreenFade constructor
GUEST_DECLARE2(func_00178760, 0x00178760, 0x00179630);  // its 2D element
GUEST_DECLARE2(func_0030D290, 0x0030D290, 0x00312190);  // sprite-control reset
GUEST_DECLARE2(func_0030D1B0, 0x0030D1B0, 0x003120B0);  // sprite-control step
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite-control timed mode
GUEST_DECLARE2(func_0030D170, 0x0030D170, 0x00312070);  // sprite-control end
GUEST_DECLARE2(func_0030D140, 0x0030D140, 0x00312020);  // sprite-control done question
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_EU(func_003217E0);  // resource slots
GUEST_DECLARE_EU(func_00321630);  // a file into a slot
GUEST_DECLARE_EU(func_00310300);  // the 8-byte picture record
GUEST_DECLARE2(func_00139590, 0x00139590, 0x00139590);  // the SystemObject
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pressed buttons
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // stream channel update
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // play a file on a free channel
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // channel busy
GUEST_DECLARE_EU(func_001B7530);  // channel volume
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // channel start
GUEST_DECLARE2(func_001B72D0, 0x001B72D0, 0x001B85D0);  // a channel free
GUEST_DECLARE_EU(func_0023FCB0);
GUEST_DECLARE_EU(func_0023FD60);
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);
inline constexpr u32 stream_channel_count = 0x004FF994;  // gp-32220

// ---- Release settings -----------------------------------------------------------------------
inline constexpr DataAddr release_setting{0x005000E0, 0x00506F60};  // gp-30352
inline constexpr u32 name_texts = 0x004A9830;           // 48-byte records

GUEST_DECLARE(func_00100670);  // game heap allocation
GUEST_DECLARE(func_001004B0);  // game heap release

}  // namespace guest
