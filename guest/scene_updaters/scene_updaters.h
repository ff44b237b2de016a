// The title scene, its drum menu, the screen launcher behind both: their records, the guest
// functions they call elsewhere, and the slot helpers their files share.
#pragma once
#include "guest/save_data/save_data.h"
#include "guest/root_object/clock_tree.h"
#include "guest/scene_updaters/model_sparkle.h"
#include "guest/frame_core/frame_core.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// ---- Records --------------------------------------------------------------------------------

// The 32-byte object that reserves the 3D scene's resource slots and owns its screen task.
namespace ScreenLauncher {
constexpr u32 size_of = 32;
constexpr u32 vtable = 0x004D9E00;
constexpr Field<u32, 0x00> slot_indices;
constexpr Field<s32, 0x04> slot_count;
constexpr Field<u32, 0x08> vtable_ptr;
constexpr Field<s32, 0x10> start_arg;
constexpr Field<u32, 0x18> record;
constexpr Field<u32, 0x1C> screen_task;
}  // namespace ScreenLauncher

// The launcher's 432-byte screen task (a screen layout class over a Task).
namespace LauncherScreenTask {
constexpr u32 size_of = 432;
constexpr Field<u16, 294> scene_number;
constexpr Field<s32, 408> start_arg;
constexpr Field<u32, 412> member;
constexpr Field<u32, 416> started;
}  // namespace LauncherScreenTask

// The title scene's 184-byte drum menu task.
namespace DrumMenuTask {
constexpr u32 size_of = 184;
constexpr Field<u16, 0> state;
constexpr Field<u32, 60> flags;
constexpr Field<u32, 64> result;
constexpr Field<u32, 68> result_vtable;
constexpr Field<s32, 72> confirmed;
constexpr Field<u32, 76> fade;
constexpr Field<f32, 80> elapsed;
constexpr u32 cursor = 84;  // the embedded CursorGraph
constexpr Field<u32, 88> cursor_iface;
constexpr Field<u32, 92> cursor_word_92;
constexpr Field<s32, 116> entry;
constexpr Field<f32, 120> angle;
constexpr Field<f32, 124> rate;
constexpr Field<f32, 128> turn_left;
constexpr Field<u8, 132> show_all;
constexpr Field<f32, 136> glow_phase;
constexpr Field<u32, 140> help;
constexpr Field<u32, 144> view;
constexpr Field<u32, 148> layer;
constexpr Field<f32, 152> camera_angle;
constexpr Field<u32, 156> owners;
constexpr Field<s32, 160> owner_count;
constexpr Field<u32, 164> launcher;
constexpr Field<u32, 168> display_list;
constexpr Field<u32, 172> controller;
constexpr Field<u32, 176> scene_controller;
constexpr Field<u32, 180> sounds;
}  // namespace DrumMenuTask

// The title screen's 352-byte task.
namespace TitleSceneTask {
constexpr u32 size_of = 352;
constexpr Field<u16, 0> state;
constexpr Field<s32, 60> keep;
constexpr Field<u32, 64> packet;
constexpr Field<u32, 68> screen;
constexpr Field<s32, 72> loader_value;
constexpr Field<f32, 76> elapsed;
constexpr Field<u32, 80> menu;
constexpr Field<u32, 84> controller;
constexpr Field<u32, 88> loader;
constexpr Field<u32, 92> launcher;
constexpr Field<u32, 96> holder;
constexpr Field<u32, 100> holder_record;
constexpr Field<u32, 104> script;
constexpr u32 picture = 112;  // the picture element
constexpr Field<u32, 120> picture_vtable;
constexpr Field<u32, 124> picture_root;
constexpr Field<f32, 144> picture_x;
constexpr Field<f32, 148> picture_y;
constexpr Field<u32, 272> corners;
constexpr Field<u32, 276> colours;
constexpr Field<u16, 280> colour_count;
constexpr Field<u32, 300> texture;
constexpr Field<u32, 304> uvs;
constexpr u32 pulse = 336;
constexpr Field<u32, 340> sounds;
constexpr Field<u32, 344> timed_sounds;
}  // namespace TitleSceneTask

// The title scene's resource loader (a BaseObject whose start and queries lie in its class).
namespace TitleLoader {
constexpr u32 size_of = 32;
constexpr u32 vtable = 0x004D9E70;
constexpr Field<u32, 16> value;
constexpr Field<u32, 20> package;
constexpr Field<u32, 24> picture_ref;
constexpr Field<s32, 28> resource;
}  // namespace TitleLoader

// One sparkle point, bound to one or two joints of the owner.
namespace SparklePoint {
constexpr u32 size_of = 80;
constexpr u32 position_a = 0, position_b = 16, normal_a = 32, normal_b = 48;
constexpr Field<u16, 64> joint_a;
constexpr Field<u16, 66> joint_b;
constexpr Field<f32, 68> weight;
constexpr Field<f32, 72> phase;
}  // namespace SparklePoint

// ---- Guest data -----------------------------------------------------------------------------

inline constexpr DataAddr k_last_menu_result{0x004FFC64, 0x00506A64};  // gp - 31500 in both programs
inline constexpr DataAddr k_drum_angles{0x003E8F10, 0x003EF750};
inline constexpr DataAddr k_drum_cursor_records{0x003E8EB0, 0x003EF6F0};
inline constexpr DataAddr k_drum_owner_table{0x003E8E40, 0x003EF660};

// ---- Functions of this area that its files call ---------------------------------------------

GUEST_DECLARE2(func_002330C0, 0x002330C0, 0x00235F10);
GUEST_DECLARE_EU(func_00233380);
GUEST_DECLARE_EU(func_002335B0);
GUEST_DECLARE_EU(func_002337F0);
GUEST_DECLARE_EU(func_002360A0);
GUEST_DECLARE2(func_00235B80, 0x00235B80, 0x002389E0);
GUEST_DECLARE_EU(func_00236090);
GUEST_DECLARE_EU(func_00236340);
GUEST_DECLARE_EU(func_00233010);
GUEST_DECLARE_EU(func_002363A0);

// ---- Functions of other areas ---------------------------------------------------------------

GUEST_DECLARE(func_00100670);  // game heap allocation
GUEST_DECLARE(func_00100530);  // the same for arrays
GUEST_DECLARE(func_001004B0);  // release
GUEST_DECLARE(func_00102580);  // array construction
GUEST_DECLARE(func_001022C0);  // array destruction
GUEST_DECLARE_EU(func_00102240);  // double a > b
GUEST_DECLARE(func_00121728);  // float to double
GUEST_DECLARE(func_001222E0);  // double to float
GUEST_DECLARE(__muldf3);
GUEST_DECLARE(__fixdfsi);
GUEST_DECLARE(fabs);
GUEST_DECLARE_EU(sin, 0x0011F048);
GUEST_DECLARE_EU(cos, 0x0011EA60);

GUEST_DECLARE2(func_00139590, 0x00139590, 0x00139590);  // the system object
GUEST_DECLARE(func_00138DE0);  // the pad task
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons pressed
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);  // buttons held
GUEST_DECLARE(func_0013A040);  // task construction
GUEST_DECLARE(func_00139F30);  // task destruction
GUEST_DECLARE(func_0013A470);  // child task link
GUEST_DECLARE(func_00139AB0);  // task end
GUEST_DECLARE(func_00138B20);  // 30-fps request
GUEST_DECLARE(func_0013C340);  // global flag bit

GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject construction
GUEST_DECLARE_EU(func_003217E0);
GUEST_DECLARE_EU(func_00321630);
GUEST_DECLARE_EU(func_00320CF0);
GUEST_DECLARE_EU(func_00321250);
GUEST_DECLARE_EU(func_00321030);
GUEST_DECLARE_EU(func_00321A60);
GUEST_DECLARE_EU(func_0035C810);  // resource variant offset
GUEST_DECLARE_EU(func_0016B410);  // layout preset and start
GUEST_DECLARE_EU(func_00310300);

GUEST_DECLARE2(func_0031F810, 0x0031F810, 0x003245E0);  // cursor graph
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);
GUEST_DECLARE2(func_0031F2B0, 0x0031F2B0, 0x00324080);
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);
GUEST_DECLARE_EU(func_0031F080);
GUEST_DECLARE_EU(func_0031F140);
GUEST_DECLARE_EU(func_0031F2F0);
GUEST_DECLARE2(func_0031F380, 0x0031F380, 0x00324150);
GUEST_DECLARE2(func_0031F3C0, 0x0031F3C0, 0x00324190);
GUEST_DECLARE2(func_0031F3F0, 0x0031F3F0, 0x003241C0);
GUEST_DECLARE_EU(func_0031F4B0);

GUEST_DECLARE_EU(func_00323140);  // element controller
GUEST_DECLARE_EU(func_00322E00);
GUEST_DECLARE_EU(func_003225E0);
GUEST_DECLARE_EU(func_00322270);
GUEST_DECLARE_EU(func_00322300);
GUEST_DECLARE_EU(func_00322CD0);
GUEST_DECLARE_EU(func_00322290);
GUEST_DECLARE_EU(func_00322C40);
GUEST_DECLARE_EU(func_00322A80);

GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);  // sprite owners
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);
GUEST_DECLARE2(func_0030D290, 0x0030D290, 0x00312190);  // sprite-control (fade) object
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);
GUEST_DECLARE2(func_0030D1B0, 0x0030D1B0, 0x003120B0);
GUEST_DECLARE2(func_0030D170, 0x0030D170, 0x00312070);
GUEST_DECLARE2(func_0030D140, 0x0030D140, 0x00312020);
GUEST_DECLARE_EU(func_0030CC50);
GUEST_DECLARE2(func_00311150, 0x00311150, 0x00315F90);  // sprite handles
GUEST_DECLARE2(func_00311050, 0x00311050, 0x00315E90);
GUEST_DECLARE2(func_00310D60, 0x00310D60, 0x00315BA0);
GUEST_DECLARE2(func_00310B20, 0x00310B20, 0x00315960);
GUEST_DECLARE2(func_00310B90, 0x00310B90, 0x003159D0);
GUEST_DECLARE2(func_00310A20, 0x00310A20, 0x00315860);
GUEST_DECLARE2(func_003109B0, 0x003109B0, 0x003157F0);
GUEST_DECLARE_EU(func_00310900);
GUEST_DECLARE2(func_003108B0, 0x003108B0, 0x003156F0);
GUEST_DECLARE2(func_00310D10, 0x00310D10, 0x00315B50);
GUEST_DECLARE2(func_00310F10, 0x00310F10, 0x00315D50);
GUEST_DECLARE2(func_00310EB0, 0x00310EB0, 0x00315CF0);
GUEST_DECLARE2(func_00310FD0, 0x00310FD0, 0x00315E10);
GUEST_DECLARE2(func_00310F90, 0x00310F90, 0x00315DD0);
GUEST_DECLARE_EU(func_003110C0);
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);  // sound sets
GUEST_DECLARE2(func_00313AC0, 0x00313AC0, 0x00318900);
GUEST_DECLARE2(func_00313930, 0x00313930, 0x00318770);
GUEST_DECLARE_EU(func_003138F0);
GUEST_DECLARE2(func_00313820, 0x00313820, 0x00318660);
GUEST_DECLARE_EU(func_003136A0);  // timed sound lists
GUEST_DECLARE_EU(func_00313680);
GUEST_DECLARE_EU(func_00313460);
GUEST_DECLARE_EU(func_003136C0);
GUEST_DECLARE_EU(func_003131C0);
GUEST_DECLARE_EU(func_00313200);

GUEST_DECLARE_EU(func_001B6E20);  // stream requests
GUEST_DECLARE_EU(func_001B6E10);
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);
GUEST_DECLARE2(func_001B72D0, 0x001B72D0, 0x001B85D0);
GUEST_DECLARE_EU(func_001B5E20);
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade done

GUEST_DECLARE_EU(func_003B7C20);  // object lists
GUEST_DECLARE_EU(func_003B7B50);
GUEST_DECLARE_EU(func_003B79C0);
GUEST_DECLARE_EU(func_003B7900);
GUEST_DECLARE_EU(func_003B78A0);

GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // layout screens
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);
GUEST_DECLARE2(func_00162490, 0x00162490, 0x00163090);
GUEST_DECLARE2(func_00161EA0, 0x00161EA0, 0x00162AA0);
GUEST_DECLARE2(func_00161E80, 0x00161E80, 0x00162A80);
GUEST_DECLARE2(func_00162560, 0x00162560, 0x00163160);
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);
GUEST_DECLARE2(func_0014C3D0, 0x0014C3D0, 0x0014C5E0);  // 2D elements
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);
GUEST_DECLARE2(func_0014C530, 0x0014C530, 0x0014C740);
GUEST_DECLARE2(func_0014C350, 0x0014C350, 0x0014C560);  // the textured element's storage release
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);
GUEST_DECLARE2(func_00178800, 0x00178800, 0x001796D0);
GUEST_DECLARE2(func_00178760, 0x00178760, 0x00179630);
GUEST_DECLARE2(func_00178910, 0x00178910, 0x00179800);
GUEST_DECLARE2(func_00177920, 0x00177920, 0x001787D0);

GUEST_DECLARE2(func_002A36E0, 0x002A36E0, 0x002A6630);  // engine nodes and arrays
GUEST_DECLARE2(func_002AB2A0, 0x002AB2A0, 0x002AE1F0);
GUEST_DECLARE2(func_002A59A0, 0x002A59A0, 0x002A88F0);
GUEST_DECLARE2(func_002A35D0, 0x002A35D0, 0x002A6520);
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view transform rebuild

GUEST_DECLARE_EU(func_0022C610);  // timeline script holder
GUEST_DECLARE_EU(func_0022C3F0);
GUEST_DECLARE_EU(func_0022BE40);
GUEST_DECLARE_EU(func_0022B8A0);
GUEST_DECLARE_EU(func_0022C190);
GUEST_DECLARE_EU(func_0022BF30);
GUEST_DECLARE_EU(func_0022BB60);
GUEST_DECLARE_EU(func_0022BC10);
GUEST_DECLARE_EU(func_0022BCD0);
GUEST_DECLARE_EU(func_0022BD20);
GUEST_DECLARE_EU(func_0022BDB0);
GUEST_DECLARE_EU(func_0022BED0);

// ---- Helpers --------------------------------------------------------------------------------

// Sprite owner i of the menu's owner array, and record j of an owner.
KV_INLINE u32 scene_owner(GuestContext* ctx, u32 menu, u32 i) { return DrumMenuTask::owners.get(ctx, menu) + 160 * i; }
KV_INLINE u32 scene_record(GuestContext* ctx, u32 owner, u32 j) { return ld<u32>(ctx, owner + 144) + 320 * j; }
KV_INLINE s32 scene_owner_records(GuestContext* ctx, u32 owner) { return ld<s32>(ctx, owner + 148); }
// A sprite owner's slot (table at +0) and a sprite record's slot (table at +8).
template <class... A>
KV_INLINE u32 owner_slot(GuestContext* ctx, u32 owner, u32 slot, u32 ra, A... args) {
    return vcall(ctx, owner, 0, slot, ra, args...);
}
template <class... A>
KV_INLINE u32 record_slot(GuestContext* ctx, u32 record, u32 slot, u32 ra, A... args) {
    return vcall(ctx, record, 8, slot, ra, args...);
}
KV_INLINE f32 scene_frame_time(GuestContext* ctx) { return ld_f(ctx, default_draw_step); }

// A heap block the function uses without a test: its failure ends through the fatal dump.
u32 scene_alloc_checked(GuestContext* ctx, u32 bytes, u32 ra, const char* who);

}  // namespace guest
