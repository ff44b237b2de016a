// The battle's main update below its step handlers: the two battle sides and the FighterBase
// that links a fighter to its side, the per-frame step, the arena and the battle line, the
// camera, time effects, fight display and pause, round result, clash hand-off, fighter creation,
// match set-up, the effect set, the result sequence and the ending. European addresses only.
#pragma once
#include "guest/engine/engine.h"
#include "guest/root_object/clock_tree.h"
#include "guest/base_objects/gauge_record.h"
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_commands/fighter_controller.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/clash_event/novaburst_event.h"
#include "guest/element2d/element_2d.h"
#include "guest/element2d/textured_element.h"
#include "guest/engine/math_records.h"
#include "guest/frame_core/frame_core.h"
#include "guest/object_lists/screen_fade_holder.h"
#include "guest/option_classes/match_record.h"
#include "guest/root_object/root_object.h"
#include "guest/text_archive/screen_effect.h"
#include "runtime/guest.h"

namespace guest {

// The rate of the screen fades (f32, read-only data).
inline constexpr DataAddr fade_rate{0x00495040, 0x0049B7E0};
// The gauge scale of the fight display (f32, read-only data).
inline constexpr DataAddr gauge_scale{0x004B8498, 0x004BED48};

// ---- Records owned here ---------------------------------------------------------------------
// A battle side: an object-tree node with one attachment slot for its fighter.
namespace BattleSide {
constexpr Field<u16, 44> index;  // 0 or 1; 0xFFFF while unassigned
constexpr Field<u32, 48> slot;   // the attached fighter, 0 when empty
constexpr u32 slot_count = 1;
constexpr u32 size = 52;
constexpr u32 vt_side = 0x004DD370;
}  // namespace BattleSide

// The first part of a Fighter: an object-tree node linked to its battle side.
namespace FighterBase {
constexpr Field<u32, 44> virtual_base;
constexpr Field<u32, 52> side;
constexpr Field<u16, 56> slot;  // 0xFFFF while detached
constexpr u32 vector_a = 64;
constexpr u32 vector_b = 80;
constexpr u32 base_matrix = 96;
constexpr u32 vt_fighter_base = 0x004DD030;
}  // namespace FighterBase

// A display preset for the battle's object list (20 bytes, guest data read by value).
namespace DisplayPreset {
constexpr Field<u32, 0> selector;  // its low 16 bits reach the list
constexpr Field<f32, 4> first_w;
constexpr Field<f32, 8> second_w;
constexpr Field<f32, 12> value_344;
constexpr Field<f32, 16> value_348;
constexpr u32 size = 20;
}  // namespace DisplayPreset

// ---- Records of objects the battle drives, by the fields its routines touch -----------------
// The battle's text overlay (+676) is a ScreenEffect.

// The stage object (+680): a Task with its stage parts.
namespace StageObject {
constexpr u32 vtable = 56;  // slot +164 ready, +176 attach, +188 shade, +192 step
constexpr Field<u16, 328> part_count;
constexpr Field<u32, 332> part_records;     // 112 bytes each; u16 +98 bit 0x10 keeps the owner
constexpr Field<u32, 336> part_objects;
constexpr Field<u32, 360> attached_objects;
constexpr u32 part_object_vtable = 276;  // slot +56 faded, +60 opaque, +64 set colour, +68 get colour
constexpr u32 part_object_position = 400;
constexpr u32 attached_vtable = 144;     // slot +104 set colour
constexpr u32 part_record_size = 112;
constexpr u32 part_record_flags = 98;
}  // namespace StageObject

// A stage part's description (208 bytes).
namespace StagePartDesc {
constexpr Field<u16, 0> kind;       // kinds 2 and 3 are never faded
constexpr Field<u16, 2> flags;      // 0x4 always opaque, 0x6 partly faded
constexpr Field<u16, 18> attached;  // 0xFFFF = none
constexpr Field<u16, 20> linked;    // 0xFFFF = none
}  // namespace StagePartDesc

// An effect model (768 bytes): its part object carries the elements and the draw entry.
namespace EffectPart {
constexpr u32 vtable = 276;
constexpr u32 draw = 256;
constexpr Field<u16, 264> element_count;
constexpr Field<u32, 272> elements;
}  // namespace EffectPart

// ---- Guest data -----------------------------------------------------------------------------
// The default draw owner's effective rate: the frame factor the battle's fades step with.
inline constexpr u32 result_alpha = 0x004FFE44;  // gp-31020
inline constexpr u32 camera_angle = 0x004FFE24;  // gp-31052
inline constexpr DataAddr ground_height{0x004FFE50, 0x00506C90};  // gp-31008, JP gp-30944
inline constexpr u32 facing_height = 0x004FFE2C;  // gp-31044
inline constexpr u32 line_w0 = 0x004FFE38;  // gp-31032
inline constexpr u32 line_w1 = 0x004FFE3C;  // gp-31028
inline constexpr u32 line_ref_x = 0x004FFE30;  // gp-31040
inline constexpr u32 line_ref_z = 0x004FFE34;  // gp-31036
inline constexpr u32 line_cos_lo = 0x004FFE4C;  // gp-31012
inline constexpr u32 line_cos_hi = 0x004FFE48;  // gp-31016
inline constexpr DataAddr life_scale{0x004B8490, 0x004BED40};
inline constexpr DataAddr battle_offset_value{0x004B72B0, 0x004BDB10};  // float, set at start-up
inline constexpr u32 result_rate = 0x004B7928;
inline constexpr u32 result_sound_value = 0x00495048;
inline constexpr DataAddr effect_link_object{0x0053ACF0, 0x00541B70};

// ---- Functions of this folder called across its files ---------------------------------------
GUEST_DECLARE_EU(func_002EC310);
GUEST_DECLARE_EU(func_002EC340);
GUEST_DECLARE_EU(func_002EC370);
GUEST_DECLARE_EU(func_002EC3A0);
GUEST_DECLARE_EU(func_002EC510);
GUEST_DECLARE_EU(func_002EC550);
GUEST_DECLARE_EU(func_002EC590);
GUEST_DECLARE_EU(func_002EC620);
GUEST_DECLARE_EU(func_002EC6C0);
GUEST_DECLARE_EU(func_002EC850);
GUEST_DECLARE_EU(func_002EC8D0);
GUEST_DECLARE_EU(func_002EC980);
GUEST_DECLARE_EU(func_002EC990);
GUEST_DECLARE_EU(func_002ECC80);
GUEST_DECLARE_EU(func_002F0650);
GUEST_DECLARE_EU(func_002F1BD0);
GUEST_DECLARE_EU(func_002F1E10);
GUEST_DECLARE2(func_002F62E0, 0x002F62E0, 0x002FB090);
GUEST_DECLARE_EU(func_002F67A0);
GUEST_DECLARE_EU(func_002F6B90);
GUEST_DECLARE2(func_002F6CB0, 0x002F6CB0, 0x002FB990);
GUEST_DECLARE_EU(func_002F7490);
GUEST_DECLARE2(func_002F7590, 0x002F7590, 0x002FC2D0);
GUEST_DECLARE_EU(func_002F82F0);
GUEST_DECLARE_EU(func_002F8480);
GUEST_DECLARE_EU(func_002F87D0);
GUEST_DECLARE_EU(func_002F8A80);
GUEST_DECLARE_EU(func_002F9030);
GUEST_DECLARE_EU(func_002F95F0);
GUEST_DECLARE_EU(func_002F98B0);
GUEST_DECLARE_EU(func_002F9A80);
GUEST_DECLARE_EU(func_002ECE30);

// ---- Functions of other areas ---------------------------------------------------------------
// Guest start-up, heap and the language support.
GUEST_DECLARE(func_00100320);  // allocation in the other direction
GUEST_DECLARE(func_00100430);  // array block release
GUEST_DECLARE(func_001004B0);  // heap release
GUEST_DECLARE(func_00100530);  // array allocation
GUEST_DECLARE(func_00100670);  // heap allocation
GUEST_DECLARE(func_00106578);  // VU0 matrix product
GUEST_DECLARE(func_00121728);  // float to double
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);
GUEST_DECLARE_EU(acosf, 0x0011F880);
GUEST_DECLARE_EU(isnan, 0x0011EE20);
// Engine library and root object.
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry ready
GUEST_DECLARE_EU(func_00141AD0);  // clock node: effective rate from the parent
GUEST_DECLARE_EU(func_00141B60);  // clock node: evaluate the subtree
GUEST_DECLARE_EU(func_00141E70);  // clock node: override
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // the point (0, 0, 0, 1)
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix
GUEST_DECLARE_EU(func_001484B0);  // sphere push-apart
GUEST_DECLARE_EU(func_00149470);  // vector copy
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node: mark dirty
GUEST_DECLARE_EU(func_002ABA40);  // rigid matrix inverse
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE_EU(func_002AD0F0);  // vector add
GUEST_DECLARE_EU(func_002AD2E0);  // dot product
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
// Game frame core.
GUEST_DECLARE(func_00138DE0);  // the PadTask
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE(func_00139AB0);  // task end
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE(func_0013AE00);  // matrix rotate about y
GUEST_DECLARE(func_0013AEA0);  // matrix identity
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pad pressed
GUEST_DECLARE_EU(func_0013E570);  // clamp
GUEST_DECLARE_EU(func_0013E5B0);  // dot product
GUEST_DECLARE_EU(func_0013E5D0);  // normalised copy
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // vector set
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // data block relocation
// 2D element library and text output and archive files.
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // TextureImage from a TIM2 picture
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // composite element constructor
GUEST_DECLARE2(func_00153C00, 0x00153C00, 0x00154750);  // element entry lookup
GUEST_DECLARE_EU(func_00155040);  // curve owner reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE_EU(func_00157590);  // ArchiveFile close
GUEST_DECLARE_EU(func_00158340);  // display entry select
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view matrix rebuild
GUEST_DECLARE_EU(func_0015D9C0);  // camera projection
// Layout library.
GUEST_DECLARE2(func_00162100, 0x00162100, 0x00162D00);  // camera view angle
GUEST_DECLARE2(func_00162440, 0x00162440, 0x00163040);  // projected view detach
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
// Scene object lists, sound, random records, clash event.
GUEST_DECLARE_EU(func_00172DE0);  // ScreenFade step
GUEST_DECLARE_EU(func_00180B40);  // matrix rotate about x
GUEST_DECLARE_EU(func_0019D570);  // draw part: change owner
GUEST_DECLARE_EU(func_0019F550);  // vector difference, w = 1
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect request
GUEST_DECLARE_EU(func_001B6E10);  // sound request object: value
GUEST_DECLARE_EU(func_001B6E20);  // sound request object: sound
GUEST_DECLARE2(func_001B72D0, 0x001B72D0, 0x001B85D0);  // stream channels idle
GUEST_DECLARE_EU(func_001C1530);  // clash event display update
GUEST_DECLARE_EU(func_001C4260);  // clash event: drawn entries
GUEST_DECLARE_EU(func_001C43D0);  // clash event: per-side fields
GUEST_DECLARE_EU(func_001C48B0);  // NovaburstEvent base destructor
GUEST_DECLARE_EU(func_001CA990);  // pointer array: remove
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);  // pointer array: append
GUEST_DECLARE_EU(func_001EA380);  // test-state preset
GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending
// Battle support classes, menu widgets and objects, front end.
GUEST_DECLARE_EU(func_0022ABA0);  // held object delete
GUEST_DECLARE_EU(func_0023C4B0);  // scene registry of the +692 object
GUEST_DECLARE_EU(func_0023C830);  // pad port read
GUEST_DECLARE_EU(func_0023D2E0);  // vector add, w of the first
GUEST_DECLARE_EU(func_0023D320);  // vector copy
GUEST_DECLARE_EU(func_0023EB20);  // stage part description
GUEST_DECLARE_EU(func_002BADA0);  // display part flag
GUEST_DECLARE_EU(func_002BFA40);  // display frame rate
GUEST_DECLARE_EU(func_002DFB20);  // handle release
// Battle fighters and commands.
GUEST_DECLARE_EU(func_002E3BA0);  // fighter gauge step
GUEST_DECLARE_EU(func_002E5F40);  // settle request
GUEST_DECLARE_EU(func_002E6570);  // damage
GUEST_DECLARE_EU(func_002E8EA0);  // gauge record step
GUEST_DECLARE_EU(func_002E9DD0);  // state request
GUEST_DECLARE_EU(func_002E9E10);  // state word
GUEST_DECLARE2(func_002E9E20, 0x002E9E20, 0x002EE610);  // status word
GUEST_DECLARE_EU(func_002E9F80);  // draw transform reset
GUEST_DECLARE_EU(func_002EA0A0);  // entry select
GUEST_DECLARE_EU(func_002EA600);  // face an object
GUEST_DECLARE_EU(func_002EAC90);  // character set-up
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // the opponent
GUEST_DECLARE_EU(func_002EAF30);  // Fighter constructor
GUEST_DECLARE_EU(func_002EB900);  // clash-refusing state
GUEST_DECLARE_EU(func_002FAEF0);  // sign of a float
GUEST_DECLARE2(func_002FF580, 0x002FF580, 0x00304440);  // controller creation
GUEST_DECLARE_EU(func_00301720);  // empty routine
GUEST_DECLARE_EU(func_00305E20);  // part always opaque
GUEST_DECLARE_EU(func_00305E30);  // part partly faded
GUEST_DECLARE_EU(func_00310780);  // sprite object release
// Game-mode classes, gauge and display objects.
GUEST_DECLARE_EU(func_00317640);  // fighters' sub-records step
GUEST_DECLARE_EU(func_00319C30);  // scene record defaults
GUEST_DECLARE_EU(func_0031A8C0);  // display: entry state step
GUEST_DECLARE_EU(func_0031AA90);  // display: count
GUEST_DECLARE_EU(func_0031AB40);  // display: clock
GUEST_DECLARE_EU(func_0031AF80);  // display: entry trigger
GUEST_DECLARE_EU(func_0031B3F0);  // display: gauge bar
GUEST_DECLARE_EU(func_0031B540);  // display: level
GUEST_DECLARE_EU(func_0031B770);  // display: busy flags
GUEST_DECLARE_EU(func_0031B790);  // display: clear busy flags
GUEST_DECLARE_EU(func_0031B7B0);  // display: life bar
GUEST_DECLARE_EU(func_0031B9D0);  // display: own update
GUEST_DECLARE_EU(func_0031C300);  // display: ready
GUEST_DECLARE_EU(func_0031C3D0);  // display: attach
GUEST_DECLARE_EU(func_0031C510);  // display: table release
GUEST_DECLARE2(func_0031E8C0, 0x0031E8C0, 0x003236A0);  // gauge record: level
GUEST_DECLARE2(func_0031EA10, 0x0031EA10, 0x00323800);  // gauge record: parameters
GUEST_DECLARE_EU(func_0031EAA0);  // gauge record: rate
GUEST_DECLARE_EU(func_0031EAC0);  // gauge record: gauge cleared
GUEST_DECLARE2(func_0031EB60, 0x0031EB60, 0x003238B0);  // gauge record: state while alive
GUEST_DECLARE2(func_0031ECF0, 0x0031ECF0, 0x00323A40);  // gauge record: gauge
GUEST_DECLARE2(func_0031EDC0, 0x0031EDC0, 0x00323B90);  // gauge record: life
GUEST_DECLARE2(func_0031EDD0, 0x0031EDD0, 0x00323BA0);  // gauge record: set life
GUEST_DECLARE2(func_0031EDE0, 0x0031EDE0, 0x00323BB0);  // gauge record: reset
GUEST_DECLARE_EU(func_00323FE0);  // clash event drive
GUEST_DECLARE_EU(func_00324050);  // clash event reset
GUEST_DECLARE_EU(func_00324080);  // clash event preparation
GUEST_DECLARE_EU(func_003257C0);  // side entry by id
GUEST_DECLARE_EU(func_0035BF10);  // message allows the pause
GUEST_DECLARE_EU(func_0035BF40);  // message step
GUEST_DECLARE_EU(func_0035C080);  // message start
GUEST_DECLARE_EU(func_0035C6F0);  // camera shake
GUEST_DECLARE_EU(func_0035D4C0);  // statistics reset
GUEST_DECLARE_EU(func_003B78A0);  // object list ready
GUEST_DECLARE_EU(func_003B7900);  // object list update

// ---- Helpers shared by the files --------------------------------------------------------------
KV_INLINE u32 battle_side(u32 b, u32 i) { return b + BattleState::sides + BattleSide::size * i; }
KV_INLINE u32 battle_fighter(GuestContext* ctx, u32 b, u32 i) { return ld<u32>(ctx, b + 968 + 4 * i); }
// The fighter in slot 0 of side i.
KV_INLINE u32 battle_side_fighter(GuestContext* ctx, u32 b, u32 i, u32 ra) {
    return call(ctx, func_002EC550, ra, battle_side(b, i), 0u);
}
// The BattleState's Task slots: set the step (and phase 0), set the phase.
KV_INLINE void battle_set_step(GuestContext* ctx, u32 b, u32 step, u32 ra) {
    vcall(ctx, b, BattleState::task_vtable, BattleState::slot_set_step, ra, step);
}
KV_INLINE void battle_set_phase(GuestContext* ctx, u32 b, u32 phase, u32 ra) {
    vcall(ctx, b, BattleState::task_vtable, BattleState::slot_set_phase, ra, phase & 0xFFFF);
}
// The sound request object of the system object (fetched twice, as the game does).
KV_INLINE u32 battle_sound_requests(GuestContext* ctx, u32 ra) {
    call(ctx, func_00139590, ra);
    return SystemObject::sound_layer_task.get(ctx, call(ctx, func_00139590, ra));
}
// The owner handed to a ScreenFade's timed changes: the layout view's +672, 0 without a view.
KV_INLINE u32 battle_fade_owner(GuestContext* ctx, u32 ra) {
    u32 view = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, ra));
    return view != 0 ? view + 672 : 0;
}

// The stage at full brightness: current and target 1.0, rate 0.1, and the stage object (when there
// is one) given that colour.
void battle_shade_reset(GuestContext* ctx, u32 b, u32 ra);
// Sets `bits` in the u16 of the fighter's GameMode and ModeCompanion, where it has them.
void battle_fighter_mode_flags(GuestContext* ctx, u32 f, u16 bits);

// A ScreenFade set at once to (grey, grey, grey, alpha), then stepped once.
void battle_fade_at_once(GuestContext* ctx, u32 fade, f32 grey, f32 alpha, u32 ra);
// Whether the event kind (1, 4, 5 or 6) took the stage away and there is a stage object.
bool battle_stage_kind(GuestContext* ctx, u32 b);
// After such a kind, the stage is attached again (slot +176, while not drawn) or detached (+168,
// while drawn) with the battle's two draw groups.
void battle_stage_call(GuestContext* ctx, u32 b, u32 slot, u32 ra);
// Slot `slot` of both BattleSides with the second draw group.
void battle_sides_call(GuestContext* ctx, u32 b, u32 slot, u32 ra);
// Whether a fighter behind the sides is down (state 26) or its gauge record says so.
bool battle_any_fighter_down(GuestContext* ctx, u32 b, u32 ra);
// The battle's music: the match's own, else the stage's.
void battle_start_music(GuestContext* ctx, u32 b, u32 ra);

// The GaugeRecord copied member by member, each with its width; the bytes between members are not
// written.
void battle_gauge_copy(GuestContext* ctx, u32 dest, u32 src);

// The text overlay faded out at `speed`: its projection and element alpha set, the element
// refreshed, the overlay hidden and its fade started.
void battle_overlay_fade_out(GuestContext* ctx, u32 b, f32 speed, u32 ra);
// Clears `bits` in the u16 of the fighter's GameMode and ModeCompanion, where it has them.
void battle_fighter_mode_clear(GuestContext* ctx, u32 f, u16 bits);
// The per-frame display step: the fade and the view (the Japanese release has its own, which
// also lays the stage out towards the view).
void battle_display_step(GuestContext* ctx, u32 b, bool jp, u32 ra);
// The stage placed by its stage number: its node's local matrix set and the node marked dirty.
void battle_stage_place(GuestContext* ctx, u32 stage, u32 ra);

// Whether a ScreenFade has reached its destination: its current colour (+48) against the
// destination (+16), word by word as floats, so a NaN never matches.
bool battle_fade_done(GuestContext* ctx, u32 fade);

// Clock-node rate changes, shared by the result, pause, ending and time-effect routines.
void battle_node_set_rate(GuestContext* ctx, u32 node, f32 rate, u32 ra);
void battle_node_clear_effects(GuestContext* ctx, u32 node);
// The camera and time node set for a decided knock-out or a revival clash.
void battle_result_camera(GuestContext* ctx, u32 b, u32 ra);
// The battle's per-scene records back to their start: its word, record, two bytes and points.
void battle_scene_records_reset(GuestContext* ctx, u32 b, u32 ra);
// Unlinks a node from its parent's child list and clears its parent and next links.
void battle_node_unlink(GuestContext* ctx, u32 node);

}  // namespace guest
