// Menu objects: the resource table that loads archive files into numbered slots, and what the
// folder's files share. European addresses.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// A loader of whole archive files into numbered slots, fetched unpacked and relocated.
namespace ResourceTable {
constexpr Field<u32, 0> entries;  // u32 slot pointers, 0 for an empty slot
constexpr Field<u32, 4> count;
constexpr Field<u32, 8> vptr;
constexpr u32 size = 12;
constexpr u32 vt_table = 0x004DCB00;
}  // namespace ResourceTable

namespace ResourceEntry {
constexpr Field<u32, 0> loader;  // ArchiveFile
constexpr Field<u32, 4> data;
constexpr Field<u8, 8> flags;  // ResourceLoadFlags
constexpr u32 size = 12;
}  // namespace ResourceEntry

namespace ResourceLoadFlags {
constexpr u8 variant_file = 0x01, script_block = 0x02;
}  // namespace ResourceLoadFlags

inline constexpr u32 variant_file_offsets = 0x00411F40;  // s16 per variant
inline constexpr DataAddr random_pick_table{0x004B2B80, 0x004B93D0};  // s16 per picture index, set at start-up

GUEST_DECLARE_EU(func_002DCC30);  // ResourceTable constructor
GUEST_DECLARE_EU(func_002DCAB0);  // set-up
GUEST_DECLARE_EU(func_002DC950);  // load a slot
GUEST_DECLARE_EU(func_002DC7B0);  // present test
GUEST_DECLARE_EU(func_002DC7D0);  // busy test
GUEST_DECLARE_EU(func_002DC6A0);  // fetch
GUEST_DECLARE_EU(func_002DC8B0);  // release a slot
GUEST_DECLARE_EU(func_002DCB10);  // deleting destructor

// Allocations the guest code uses without a test end here, naming the function and the size.
[[noreturn]] void menu_objects_out_of_memory(GuestContext* ctx, const char* what, u32 bytes);
// A block from the allocator (the game heap's allocate or array allocate), or that end.
u32 menu_objects_alloc(GuestContext* ctx, GuestFunction allocator, u32 bytes, const char* what, u32 self);
// The draw list of the current scene (672 bytes into the SystemObject's scene), or 0 without one.
u32 menu_objects_scene_list(GuestContext* ctx, u32 self);
// Entry `index` of a resource package, read through a package view built at `view` (36 bytes)
// and released again.
u32 menu_objects_package_entry(GuestContext* ctx, u32 view, u32 package, u32 index, u32 self);

// Functions of other areas.
GUEST_DECLARE(func_00100670);     // allocate
GUEST_DECLARE(func_00100530);     // array allocate
GUEST_DECLARE(func_001004B0);     // free
GUEST_DECLARE(func_00100430);     // array free
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_001735D0);  // CMPS unpack
GUEST_DECLARE_EU(func_0022B8A0);  // relocate a script block

}  // namespace guest

namespace guest {

// A textured picture carrying a list of running effects, stepped by its own task, with a show
// delay. The TexturedElement part at +0, the Task at +356, the RootObject virtual base at +436.
namespace AnimatedElement {
constexpr Field<u32, 8> vptr;
constexpr Field<u32, 12> root;
constexpr Field<f32, 172> tex_left;
constexpr Field<f32, 176> tex_top;
constexpr Field<f32, 180> tex_right;
constexpr Field<f32, 184> tex_bottom;
constexpr Field<u32, 216> vptr2;
constexpr Field<u32, 220> vptr3;
constexpr u32 task = 356;
constexpr Field<u32, 376> task_vt_items;
constexpr Field<u32, 392> task_vt_links;
constexpr Field<s32, 404> task_state;
constexpr Field<u32, 412> task_vptr;
constexpr Field<u32, 416> capacity;
constexpr Field<u32, 420> effects;
constexpr Field<u32, 424> draw_owner;
constexpr Field<u8, 428> auto_run;
constexpr Field<u8, 429> delay_active;
constexpr Field<f32, 432> delay;
constexpr u32 root_part = 436;
constexpr Field<u32, 452> root_vptr;
constexpr u32 size = 464;
}  // namespace AnimatedElement

// The effects a picture steps: the picture at +0, the done byte at +4, the table at +12.
namespace ElementEffect {
constexpr Field<u32, 0> element;
constexpr Field<u8, 4> done;
constexpr Field<u32, 12> vptr;
constexpr u32 slot_delete = 8, slot_start = 12, slot_stop = 20, slot_finished = 24, slot_finish = 28, slot_update = 32;
}  // namespace ElementEffect

// The last steps of every effect creator: the picture's task runs, the effect starts and takes
// the first free slot. With every slot taken nothing is started (false).
bool animated_element_add_effect(GuestContext* ctx, u32 picture, u32 effect, u32 self);
// Puts an auto-run picture's task into the scheduler when its list is empty and it is not running.
void animated_element_ensure_running(GuestContext* ctx, u32 picture, u32 self);

GUEST_DECLARE2(func_002DDF90, 0x002DDF90, 0x002E25D0);  // AnimatedElement constructor
GUEST_DECLARE2(func_002DDE00, 0x002DDE00, 0x002E2440);  // set-up
GUEST_DECLARE2(func_002DDA10, 0x002DDA10, 0x002E2050);  // start with a show delay
GUEST_DECLARE2(func_002DDCC0, 0x002DDCC0, 0x002E2300);  // per-frame step
GUEST_DECLARE2(func_002DDB00, 0x002DDB00, 0x002E2140);  // busy test
GUEST_DECLARE2(func_002DD950, 0x002DD950, 0x002E1F80);  // finish the busy effects
GUEST_DECLARE2(func_002DDB90, 0x002DDB90, 0x002E21D0);  // stop every effect
GUEST_DECLARE2(func_002DD760, 0x002DD760, 0x002E1D90);  // ready to release
GUEST_DECLARE2(func_002DD830, 0x002DD830, 0x002E1E60);  // leave the scene
GUEST_DECLARE2(func_002DD8C0, 0x002DD8C0, 0x002E1EF0);  // join the current scene
GUEST_DECLARE2(func_002DD920, 0x002DD920, 0x002E1F50);  // join a given scene
GUEST_DECLARE2(func_002DDC10, 0x002DDC10, 0x002E2250);  // release the effects
GUEST_DECLARE2(func_002DDE80, 0x002DDE80, 0x002E24C0);  // deleting destructor
GUEST_DECLARE2(func_002DD720, 0x002DD720, 0x002E1D50);  // mirror vertically
GUEST_DECLARE2(func_002DD740, 0x002DD740, 0x002E1D70);  // mirror horizontally
GUEST_DECLARE2(func_002DED40, 0x002DED40, 0x002E3380);  // root entry: join the current scene
GUEST_DECLARE2(func_002DED50, 0x002DED50, 0x002E3390);  // root entry: release
GUEST_DECLARE2(func_002DEDD0, 0x002DEDD0, 0x002E3410);  // task entry: deleting destructor
GUEST_DECLARE2(func_002DEDC0, 0x002DEDC0, 0x002E3400);  // task entry: the task's record
GUEST_DECLARE_JP(func_002E2040);                         // the delay-active byte
GUEST_DECLARE2(func_002DD250, 0x002DD250, 0x002E1880);
GUEST_DECLARE2(func_002DD260, 0x002DD260, 0x002E1890);

GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // TexturedElement constructor
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // TexturedElement destructor
GUEST_DECLARE2(func_0014E1C0, 0x0014E1C0, 0x0014E3D0);  // TexturedElement reset
GUEST_DECLARE2(func_0014DDB0, 0x0014DDB0, 0x0014DFC0);  // TexturedElement draw update
GUEST_DECLARE2(func_0014DAD0, 0x0014DAD0, 0x0014DCE0);  // TexturedElement: leave the draw list
GUEST_DECLARE2(func_0014DB90, 0x0014DB90, 0x0014DDA0);  // TexturedElement: join a draw list
GUEST_DECLARE2(func_0014E7D0, 0x0014E7D0, 0x0014E9E0);  // TexturedElement: clear the element word
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_0013AA20);  // the scheduler's list
GUEST_DECLARE_EU(func_0013A4F0);  // start a task
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_00139590);     // the SystemObject

}  // namespace guest

namespace guest {

// A picture effect that moves one property of the picture along its own keyframe curve.
namespace CurveEffect {
constexpr u32 curve = 16;  // KeyframeCurve
constexpr u32 current = 32, target = 48;
constexpr Field<f32, 32> x;
constexpr Field<f32, 36> y;
constexpr Field<f32, 40> z;
constexpr Field<f32, 64> elapsed;
constexpr Field<f32, 68> duration;
constexpr Field<u32, 96> property;  // 0 position, 1 size, 2 RGB colour, 3 alpha
constexpr Field<u8, 100> finished;
constexpr u32 size = 112;
}  // namespace CurveEffect

GUEST_DECLARE2(func_002DD4C0, 0x002DD4C0, 0x002E1AF0);  // a curve effect between two scalars
GUEST_DECLARE2(func_002DD510, 0x002DD510, 0x002E1B40);  // a curve effect between two vectors
GUEST_DECLARE2(func_002DEA50, 0x002DEA50, 0x002E3090);  // CurveEffect constructor
GUEST_DECLARE2(func_002DE960, 0x002DE960, 0x002E2FA0);  // update
GUEST_DECLARE2(func_002DE950, 0x002DE950, 0x002E2F90);  // stop
GUEST_DECLARE2(func_002DE940, 0x002DE940, 0x002E2F80);  // finish
GUEST_DECLARE2(func_002DED10, 0x002DED10, 0x002E3350);  // finished query
GUEST_DECLARE2(func_002DEC80, 0x002DEC80, 0x002E32C0);  // CurveEffect deleting destructor
GUEST_DECLARE2(func_002DD430, 0x002DD430, 0x002E1A60);  // ElementEffect deleting destructor
GUEST_DECLARE2(func_002DD4A0, 0x002DD4A0, 0x002E1AD0);  // ElementEffect start
GUEST_DECLARE2(func_002DD4B0, 0x002DD4B0, 0x002E1AE0);  // ElementEffect release hook

GUEST_DECLARE_EU(func_001F1A80);  // KeyframeCurve initialisation
GUEST_DECLARE_EU(func_001F1A30);  // KeyframeCurve destructor
GUEST_DECLARE_EU(func_001F1AB0);  // KeyframeCurve step
GUEST_DECLARE_EU(func_001F1E00);  // KeyframeCurve reset
GUEST_DECLARE_EU(func_002CD640);  // set a curve moving towards a point
GUEST_DECLARE_EU(func_002CD730);  // x of a four-float record
GUEST_DECLARE_EU(func_002CD720);  // y
GUEST_DECLARE_EU(func_002CD710);  // z
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // TexturedElement position
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // ColourRGBA red
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // green
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // blue
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // alpha

}  // namespace guest

namespace guest {

// A picture effect of faint enlarged copies that shrink onto the picture or shimmer around it.
namespace EchoEffect {
constexpr Field<u32, 8> stopping;
constexpr Field<u32, 16> copies;  // TexturedElement array, 384 bytes each
constexpr Field<u32, 20> blend;   // 0..3, 4 random per copy
constexpr Field<u32, 24> count;
constexpr Field<u32, 28> pattern;
constexpr Field<f32, 32> duration_arg;
constexpr Field<f32, 36> elapsed;
constexpr Field<f32, 40> duration;
constexpr Field<f32, 44> growth;
constexpr Field<f32, 48> one;
constexpr Field<f32, 52> stagger;
constexpr u32 size = 56, copy_size = 384;
}  // namespace EchoEffect

GUEST_DECLARE2(func_002DD290, 0x002DD290, 0x002E18C0);  // create an echo effect
GUEST_DECLARE2(func_002DE6E0, 0x002DE6E0, 0x002E2D20);  // start
GUEST_DECLARE2(func_002DEAF0, 0x002DEAF0, 0x002E3130);  // prepare a copy
GUEST_DECLARE2(func_002DE190, 0x002DE190, 0x002E27D0);  // update
GUEST_DECLARE2(func_002DE240, 0x002DE240, 0x002E2880);  // place the copies
GUEST_DECLARE2(func_002DE110, 0x002DE110, 0x002E2750);  // stop
GUEST_DECLARE2(func_002DE080, 0x002DE080, 0x002E26C0);  // finished query
GUEST_DECLARE2(func_002DE070, 0x002DE070, 0x002E26B0);  // finish
GUEST_DECLARE2(func_002DE6A0, 0x002DE6A0, 0x002E2CE0);  // release hook
GUEST_DECLARE2(func_002DEBF0, 0x002DEBF0, 0x002E3230);  // deleting destructor

GUEST_DECLARE(func_00102580);  // array construction
GUEST_DECLARE(func_001022C0);  // array deletion
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random number
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // TexturedElement depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // additive blending
GUEST_DECLARE2(func_0014E8D0, 0x0014E8D0, 0x0014EAE0);  // blend values (1, 0, 0, 1, 0)
GUEST_DECLARE2(func_0014E8A0, 0x0014E8A0, 0x0014EAB0);  // blend values (0, 1, 0, 1, 0)
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);

}  // namespace guest

namespace guest {

// A task that loads a text file and shows its rows in a menu widget until the list is closed.
namespace TextListWindow {
constexpr Field<u16, 0> step;
constexpr Field<u16, 60> state;
constexpr Field<u32, 64> lent_record;
constexpr Field<u8, 68> lent;
constexpr Field<u16, 70> file_entry;
constexpr Field<s16, 72> builder_arg;
constexpr Field<u32, 76> loader;
constexpr Field<u32, 80> buffer;
constexpr Field<u32, 84> holder;
constexpr Field<u32, 88> widget;
constexpr u32 size = 92;
}  // namespace TextListWindow

GUEST_DECLARE_EU(func_002DF4B0);  // TextListWindow constructor
GUEST_DECLARE_EU(func_002DF480);  // choose its file
GUEST_DECLARE_EU(func_002DF390);  // per-frame update
GUEST_DECLARE_EU(func_002DEF40);  // load and build
GUEST_DECLARE_EU(func_002DEE00);  // deleting destructor
GUEST_DECLARE_EU(func_002DF540);  // its entry at +4

GUEST_DECLARE_EU(func_002C6480);  // text block of a package holder by variant
GUEST_DECLARE_EU(func_002C6470);  // bind a text block to a holder
GUEST_DECLARE_EU(func_002C6450);  // text j of a bound block
GUEST_DECLARE_EU(func_00227240);  // menu widget: set its text
GUEST_DECLARE2(func_00224180, 0x00224180, 0x00225FC0);  // menu widget: build its item list
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // menu widget constructor
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // menu widget: active part
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);  // centre a part horizontally
GUEST_DECLARE2(func_0022A3F0, 0x0022A3F0, 0x0022C2D0);  // centre a part vertically
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // show a widget
GUEST_DECLARE_EU(func_0013BA20);  // list cursor move
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // package reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor

}  // namespace guest

namespace guest {

// The battle camera's orbit about a centre, with a breathing offset; orbit 9 swings.
namespace CameraOrbit {
constexpr Field<u32, 0> record;  // CameraOrbitRecord
constexpr u32 angle = 4;         // Angle: value +4, table +8
constexpr Field<f32, 4> angle_value;
constexpr Field<u32, 8> angle_vtable;
constexpr Field<u8, 12> swing_back;
constexpr Field<u32, 16> number;
constexpr Field<f32, 20> phase;
constexpr u32 size = 24;
}  // namespace CameraOrbit

GUEST_DECLARE_EU(func_002DFB70);  // CameraOrbit constructor
GUEST_DECLARE_EU(func_002DFA20);  // start an orbit
GUEST_DECLARE_EU(func_002DF580);  // per-frame update
GUEST_DECLARE_EU(func_002DFB20);  // destructor
GUEST_DECLARE_EU(func_002E1E70);  // the sign of an angle

GUEST_DECLARE(func_0013AEA0);  // identity matrix
GUEST_DECLARE(func_0013AE00);  // rotate about Y
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view matrix from the eye and look-at point

}  // namespace guest

namespace guest {

// A fixed pool of script scenes, each a timeline-script block with the package entries its tracks
// draw on; a scene becomes a started timeline-script holder.
namespace ScriptSceneList {
constexpr Field<u32, 0> list;  // PooledList
}  // namespace ScriptSceneList

namespace PooledList {
constexpr Field<u32, 0> capacity;
constexpr Field<u32, 4> count;
constexpr Field<u32, 8> pool;
constexpr u32 sentinel = 12;
constexpr u32 size = 28;
}  // namespace PooledList

namespace PooledListNode {
constexpr Field<u8, 0> in_use;
constexpr Field<u32, 4> prev;
constexpr Field<u32, 8> next;
constexpr Field<u32, 12> value;
constexpr u32 size = 16;
}  // namespace PooledListNode

namespace ScriptScene {
constexpr Field<u32, 0> script;
constexpr Field<u32, 4> resources;
constexpr Field<u32, 8> owned;
constexpr Field<u32, 12> binding;  // ScriptResourceBinding: 0, the caller's word, the resources
constexpr u32 size = 16, binding_size = 12;
}  // namespace ScriptScene

GUEST_DECLARE_EU(func_002DC670);  // ScriptSceneList constructor
GUEST_DECLARE_EU(func_002DC480);  // create the pool
GUEST_DECLARE_EU(func_002DC180);  // add a scene
GUEST_DECLARE_EU(func_002DC380);  // build a scene's holder
GUEST_DECLARE_EU(func_002DC560);  // destroy the scenes

GUEST_DECLARE_EU(func_0022C610);  // TimelineScriptHolder constructor
GUEST_DECLARE_EU(func_0022C3F0);  // holder: draw list
GUEST_DECLARE_EU(func_0022BE40);  // holder: resource binding
GUEST_DECLARE_EU(func_0022C190);  // holder: create the player
GUEST_DECLARE_EU(func_0022BF30);  // holder: start the tracks

}  // namespace guest

namespace guest {

// The interlude's displays: a render-packet record, textures, an element array, a resource table
// (the picture's), a state and the table pointer.
namespace InterludeDisplay {
constexpr Field<u32, 0> record;
constexpr Field<u32, 4> textures;
constexpr Field<u32, 8> elements;  // 384-byte TexturedElements
constexpr Field<u32, 12> table;
constexpr Field<u32, 16> state;  // 0 loading or running, 1 shown, 10 fading out, 100 done
constexpr Field<u32, 20> vptr;
constexpr u32 size = 24, element_size = 384;
constexpr u32 vt_base = 0x004DCDE0, vt_picture = 0x004DCD80;
constexpr u32 slot_delete = 8, slot_attach = 12, slot_detach = 16, slot_idle = 20, slot_count = 28, slot_fade = 36;
constexpr u32 shown = 1, fading = 10, done = 100;
}  // namespace InterludeDisplay

// One element's place: s16 x, y, alternate x, y, width, height, u, v, texture width, height, anchor.
namespace InterludeLayoutRecord {
constexpr u32 size = 22;
}  // namespace InterludeLayoutRecord

GUEST_DECLARE_EU(func_002E06B0);  // InterludePicture initialisation
GUEST_DECLARE_EU(func_002E0370);  // InterludePicture update
GUEST_DECLARE_EU(func_002E0690);  // begin the fade-out
GUEST_DECLARE_EU(func_002E06A0);  // element count
GUEST_DECLARE_EU(func_002E08E0);  // InterludePicture deleting destructor
GUEST_DECLARE_EU(func_002E16B0);  // lay out a display's elements
GUEST_DECLARE_EU(func_002E1890);  // loading query
GUEST_DECLARE_EU(func_002E18C0);  // element address
GUEST_DECLARE_EU(func_002E1920);  // idle query
GUEST_DECLARE_EU(func_002E1A80);  // attach the elements
GUEST_DECLARE_EU(func_002E19F0);  // detach the elements
GUEST_DECLARE_EU(func_002E1B20);  // InterludeDisplay deleting destructor

GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // TextureImage from a TIM2 picture
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor

}  // namespace guest

namespace guest {

// The interlude's gauge: six elements on one texture and a spinning glow behind the first.
namespace InterludeGauge {
constexpr Field<u32, 24> glow;  // 448-byte rotating element, angle at +416
constexpr u32 current = 32, target = 48;
constexpr Field<u8, 64> pulse;
constexpr u32 size = 80, glow_size = 448;
constexpr u32 vt_gauge = 0x004DCDB0;
}  // namespace InterludeGauge

GUEST_DECLARE_EU(func_002E1320);  // InterludeGauge initialisation
GUEST_DECLARE_EU(func_002E09A0);  // InterludeGauge update
GUEST_DECLARE_EU(func_002E1090);  // begin the fade-out
GUEST_DECLARE_EU(func_002E10A0);  // idle query
GUEST_DECLARE_EU(func_002E1190);  // detach
GUEST_DECLARE_EU(func_002E1240);  // attach
GUEST_DECLARE_EU(func_002E1310);  // element count
GUEST_DECLARE_EU(func_002E15F0);  // deleting destructor

GUEST_DECLARE_EU(func_0022AC70);  // resident data block entry
GUEST_DECLARE2(func_0014D9D0, 0x0014D9D0, 0x0014DBE0);  // rotating element constructor
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // TextureImage from a TIM2 picture (in place)

}  // namespace guest

namespace guest {

// The interlude: a stepped task (step +0, sub-step +60) holding the picture and the gauge, the
// render-packet record they draw into, and the meter's speed, level and phase.
namespace InterludeTask {
constexpr Field<u16, 0> step;  // 0 idle, 1 create, 2 run, 3 finish
constexpr Field<u16, 60> sub_step;
constexpr Field<u8, 64> saved_30fps;
constexpr Field<u8, 65> lent;  // the record is the caller's
constexpr Field<u32, 68> command;
constexpr Field<f32, 72> depth;
constexpr Field<u32, 76> gauge;
constexpr Field<u32, 80> picture;
constexpr Field<u32, 84> record;
constexpr Field<u16, 88> picture_index;
constexpr Field<f32, 92> speed;
constexpr Field<f32, 96> level;
constexpr Field<f32, 100> phase;
constexpr u32 size = 104;
constexpr u32 none = 0, start = 1, end = 2;
}  // namespace InterludeTask

inline constexpr u32 interlude_ptr = 0x00500238;

GUEST_DECLARE_EU(func_002E1DB0);  // build and start the interlude
GUEST_DECLARE2(func_002E1CD0, 0x002E1CD0, 0x002E6310);  // start request
GUEST_DECLARE_EU(func_002E1C90);  // lend a render-packet record
GUEST_DECLARE_EU(func_002E1CC0);  // end request
GUEST_DECLARE_EU(func_002E1CB0);  // activity test
GUEST_DECLARE_EU(func_002DFD70);  // per-frame update
GUEST_DECLARE_EU(func_002E01F0);  // create step
GUEST_DECLARE_EU(func_002DFEB0);  // run step
GUEST_DECLARE2(func_002DFFB0, 0x002DFFB0, 0x002E45F0);  // press meter
GUEST_DECLARE_EU(func_002DFB90);  // finish step
GUEST_DECLARE_EU(func_002E1B70);  // deleting destructor
GUEST_DECLARE_EU(func_002E1FC0);  // item-container entry: deleting destructor
GUEST_DECLARE_EU(func_002E1FD0);  // link entry: deleting destructor

GUEST_DECLARE(func_00138B20);  // the 30-fps scene request
GUEST_DECLARE_EU(func_002BFA40);  // the display's frame rate
GUEST_DECLARE(func_00138DE0);     // the PadTask
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons newly pressed
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // RenderPacketRecord constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // RenderPacketRecord set-up
GUEST_DECLARE(func_001002F0);     // heap placement option
GUEST_DECLARE(func_00100300);     // set the heap placement option

}  // namespace guest

namespace guest {

// The interface of the pause menu and its item list: the table's slots.
namespace PauseMenuBase {
constexpr u32 vt_base = 0x004DCEB0;
constexpr u32 slot_delete = 8, slot_setup = 12, slot_release = 16, slot_show = 20, slot_decision = 24,
              slot_finished = 28, slot_result = 32, slot_widget = 36, slot_load = 40, slot_busy = 44,
              slot_package = 48, slot_sub_screen = 52, slot_question = 56;
}  // namespace PauseMenuBase

// The battle's pause menu: the interface at +0, the stepped task at +4 (step +4, state +52,
// sub-step +64), its list and what it opens from it.
namespace BattlePauseMenu {
constexpr Field<u32, 68> list;
constexpr Field<u32, 72> sub_screen;  // TextListWindow
constexpr Field<s16, 76> cursor;
constexpr Field<s16, 78> result;
constexpr Field<u16, 80> player;
constexpr Field<u32, 84> word_a;
constexpr Field<u32, 88> word_b;  // a data-block entry
constexpr Field<u32, 92> show_word;
constexpr Field<f32, 96> depth;
constexpr Field<u32, 100> sub_record;
constexpr Field<u16, 104> sub_file;
constexpr Field<s16, 106> sub_arg;
constexpr Field<s16, 108> answer;
constexpr Field<u32, 112> answers;  // the confirmation's MenuWidget
constexpr Field<u32, 116> message;  // the confirmation's labelled scene object
constexpr u32 size = 120;
constexpr u32 vt_menu = 0x004DCE10;
}  // namespace BattlePauseMenu

GUEST_DECLARE_EU(func_002E2260);  // BattlePauseMenu factory
GUEST_DECLARE_EU(func_002E1FE0);  // set-up
GUEST_DECLARE_EU(func_002E2000);  // release the members
GUEST_DECLARE_EU(func_002E20A0);  // PauseMenuBase destructor
GUEST_DECLARE_EU(func_002E2120);  // show
GUEST_DECLARE_EU(func_002E2170);  // finished test
GUEST_DECLARE_EU(func_002E2180);  // result
GUEST_DECLARE_EU(func_002E2190);  // the list's widget
GUEST_DECLARE_EU(func_002E21D0);  // busy test
GUEST_DECLARE_EU(func_002E2200);  // sub-screen arguments
GUEST_DECLARE_EU(func_002E2110);
GUEST_DECLARE_EU(func_002E2160);
GUEST_DECLARE_EU(func_002E21C0);
GUEST_DECLARE_EU(func_002E2220);
GUEST_DECLARE_EU(func_002E2230);
GUEST_DECLARE_EU(func_002E2240);
GUEST_DECLARE_EU(func_002E2250);
GUEST_DECLARE_EU(func_002E2500);  // per-frame update
GUEST_DECLARE_EU(func_002E2D30);  // deleting destructor
GUEST_DECLARE_EU(func_002E3A10);  // task entry: update
GUEST_DECLARE_EU(func_002E3A20);  // task entry: deleting destructor
GUEST_DECLARE_EU(func_002E39D0);  // item-container entry: deleting destructor
GUEST_DECLARE_EU(func_002E39E0);  // link entry: deleting destructor
GUEST_DECLARE_EU(func_002E39F0);
GUEST_DECLARE_EU(func_002E3A00);

GUEST_DECLARE_EU(func_002E2340);  // PauseMenuList factory
GUEST_DECLARE2(func_00224F00, 0x00224F00, 0x00226D40);  // item-list cursor up
GUEST_DECLARE2(func_00224FA0, 0x00224FA0, 0x00226DE0);  // item-list cursor down
GUEST_DECLARE_EU(func_002BB8B0);  // labelled scene object constructor
GUEST_DECLARE_EU(func_002BB420);  // labelled scene object layout
GUEST_DECLARE_EU(func_0022ACB0);  // data-block entry by id
GUEST_DECLARE_EU(func_00224050);  // menu item set-up

}  // namespace guest

namespace guest {

// The pause menu's item list: the interface at +0, a MenuWidget virtual base (at +40 in a whole
// list, its address at +4), the header sprite and its texture, the text package's resource table
// and the heap copy of the pause item table ({u16 value, u16 marker} pairs up to a 0xFFFF marker).
namespace PauseMenuList {
constexpr Field<u32, 4> widget;
constexpr Field<u32, 8> sprite;
constexpr Field<u32, 12> texture;
constexpr Field<u32, 16> table;  // ResourceTable
constexpr Field<u32, 20> file;
constexpr Field<u16, 24> count;
constexpr Field<u16, 26> question;
constexpr Field<u32, 32> result;
constexpr Field<u32, 36> items;
constexpr u32 size = 240;
constexpr u32 vt_list = 0x004DCEF0;
}  // namespace PauseMenuList

GUEST_DECLARE_EU(func_002E37C0);  // PauseMenuList constructor
GUEST_DECLARE_EU(func_002E3610);  // deleting destructor
GUEST_DECLARE_EU(func_002E3270);  // set-up
GUEST_DECLARE_EU(func_002E31E0);  // release
GUEST_DECLARE_EU(func_002E3070);  // show
GUEST_DECLARE_EU(func_002E38C0);  // result
GUEST_DECLARE_EU(func_002E38D0);  // the widget
GUEST_DECLARE_EU(func_002E3170);  // begin loading
GUEST_DECLARE_EU(func_002E3140);  // busy test
GUEST_DECLARE_EU(func_002E38E0);  // text package
GUEST_DECLARE_EU(func_002E3900);  // confirmation message index
GUEST_DECLARE_EU(func_002E3050);  // hide the widget
GUEST_DECLARE_EU(func_002E3880);
GUEST_DECLARE_EU(func_002E3890);  // finished test through the table's last slot
GUEST_DECLARE_EU(func_002E2F00);  // per-frame update
GUEST_DECLARE_EU(func_002E2E20);  // combined ready query
GUEST_DECLARE_EU(func_002E2E70);
GUEST_DECLARE_EU(func_002E2EB0);
GUEST_DECLARE_EU(func_002E3910);
GUEST_DECLARE_EU(func_002E3920);
GUEST_DECLARE_EU(func_002E3960);  // widget entries: update, the two methods, the three widget calls
GUEST_DECLARE_EU(func_002E3970);
GUEST_DECLARE_EU(func_002E3980);
GUEST_DECLARE_EU(func_002E3990);
GUEST_DECLARE_EU(func_002E39A0);
GUEST_DECLARE_EU(func_002E39B0);
GUEST_DECLARE_EU(func_002E39C0);  // widget entries: deleting destructor from +56, +20, +36, +72
GUEST_DECLARE_EU(func_002E3930);
GUEST_DECLARE_EU(func_002E3940);
GUEST_DECLARE_EU(func_002E3950);

GUEST_DECLARE_EU(func_00225550);  // item list: ready
GUEST_DECLARE_EU(func_00225740);  // item list: detach
GUEST_DECLARE_EU(func_00225880);  // item list: attach
GUEST_DECLARE_EU(func_002284B0);  // widget: hide
GUEST_DECLARE_EU(func_00225F70);  // set-up with created items
GUEST_DECLARE_EU(func_00225060);  // size the frame for a number of rows
GUEST_DECLARE_EU(func_00228540);  // widget: the active part
GUEST_DECLARE_EU(func_002287B0);  // widget: active part position
GUEST_DECLARE_EU(func_002253B0);  // widget: place the active part
GUEST_DECLARE_EU(func_00224300);  // item-list update
GUEST_DECLARE_EU(func_00228710);  // widget: active part size
GUEST_DECLARE_EU(func_002285A0);  // widget: active part alpha
GUEST_DECLARE_EU(func_00226380);  // menu widget destruction stages
GUEST_DECLARE_EU(func_00228060);
GUEST_DECLARE_EU(func_00228DA0);
GUEST_DECLARE_EU(func_00228FC0);
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // alpha

}  // namespace guest

namespace guest {

// The closing roll: a Task that fades to black, scrolls a column of page pictures from one packed
// package upwards while the package's timeline scripts run one after the other and music plays,
// then a closing stream or pause, a fade out and the end of the task. START cuts it short.
namespace PictureRoll {
constexpr Field<u16, 0> state;  // the Task step word
constexpr Field<u32, 20> vt_items;
constexpr Field<u32, 36> vt_links;
constexpr Field<s32, 48> task_state;
constexpr Field<u32, 56> vptr;
constexpr Field<u32, 60> package;  // ResourcePackage (36 bytes)
constexpr Field<u32, 64> packed;   // CmpsBlock read buffer, 0 once unpacked
constexpr Field<u32, 68> data;     // the unpacked package
constexpr Field<u32, 72> pictures;  // two page pictures
constexpr Field<u32, 76> record;    // RenderPacketRecord
constexpr Field<u32, 80> textures;  // one TextureImage
constexpr Field<u32, 84> entries;   // the registry entry list
constexpr Field<u32, 88> screen;    // LayoutScreen
constexpr Field<u32, 92> holder;    // TimelineScriptHolder of the running script
constexpr Field<u32, 96> context;   // its 12-byte script context record
constexpr u32 script_package = 100;  // embedded ResourcePackage
constexpr u32 fade = 144;            // embedded ScreenFade
constexpr Field<s32, 544> music;
constexpr Field<s32, 548> closing;
constexpr Field<f32, 552> countdown;
constexpr Field<f32, 556> speed;
constexpr Field<u16, 560> pages;
constexpr Field<u16, 562> page;
constexpr Field<u16, 564> upper;
constexpr Field<u16, 566> script;
constexpr Field<u8, 568> own_record;
constexpr Field<u8, 569> looping;
constexpr Field<u32, 572> finale;  // the Japanese program's RollFinale, 0 when none
constexpr u32 size = 576;
constexpr DataAddr vt_main{0x004DCAB0, 0x004E34D0}, vt_items_own{0x004DCAB8, 0x004E34D8}, vt_links_own{0x004DCAC4, 0x004E34E4};
constexpr DataAddr static_record{0x004B29D0, 0x004B9210};
}  // namespace PictureRoll

// The Japanese program's closing finale of the roll: a Task showing one picture of the roll's
// package through a sprite owner with 64 records.
namespace RollFinale {
constexpr Field<s32, 60> index;     // picture and stream index, 0 or 1
constexpr Field<u32, 64> texture;   // TextureImage of the picture, 0 when none
constexpr Field<u32, 68> owner;     // the 160-byte sprite owner, 0 when none
constexpr Field<f32, 72> a;         // first animation value
constexpr Field<f32, 76> b;         // second animation value
constexpr Field<f32, 80> spread;    // 2.0 from the start on
constexpr Field<s32, 84> channel;   // the finale stream's channel, -1 or a channel
constexpr Field<u32, 88> package;   // the roll's ResourcePackage
constexpr Field<u32, 92> record;    // the roll's render-packet record
constexpr Field<u32, 96> screen;    // the roll's LayoutScreen
constexpr u32 size = 100;
constexpr u32 vt[3] = {0x004E3480, 0x004E3488, 0x004E3494};  // the Japanese Task tables: +56, +20, +36
}  // namespace RollFinale

// The page picture the roll scrolls (a root-object family picture of 848 bytes).
namespace PagePicture {
constexpr u32 draw = 16;  // Element2D: its vtable at +24, its position at +48
constexpr Field<f32, 52> y;
constexpr u32 vptr = 768;
constexpr u32 slot_shown = 176, slot_page = 180, slot_scrolled = 184, draw_slot_ready = 132;
constexpr u32 size = 848;
}  // namespace PagePicture

GUEST_DECLARE2(func_002DC030, 0x002DC030, 0x002E0540);  // PictureRoll constructor
GUEST_DECLARE2(func_002DBDC0, 0x002DBDC0, 0x002E02B0);  // set-up
GUEST_DECLARE2(func_002DB1B0, 0x002DB1B0, 0x002DF680);  // per-frame step
GUEST_DECLARE2(func_002DAF90, 0x002DAF90, 0x002DF460);  // unpack and build
GUEST_DECLARE2(func_002DAE80, 0x002DAE80, 0x002DF350);  // fill the next page
GUEST_DECLARE2(func_002DAD50, 0x002DAD50, 0x002DF220);  // start a script
GUEST_DECLARE2(func_002DBF00, 0x002DBF00, 0x002E03F0);  // release the members
GUEST_DECLARE2(func_002DAC70, 0x002DAC70, 0x002E0690);  // destructor
GUEST_DECLARE_JP(func_002DF0A0);  // the Japanese RollFinale's set-up
GUEST_DECLARE2(func_002DC170, 0x002DC170, 0x002E0780);  // destructor from the Task's part at +24

}  // namespace guest
