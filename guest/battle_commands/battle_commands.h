// Battle commands and event scripts: the battle object, the fighters' event-script runner and
// interpreter, their controllers and the battle camera. Records and the functions the files
// call across the folder and beyond it.
#pragma once
#include "guest/base_objects/gauge_record.h"
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_commands/event_script.h"
#include "guest/battle_commands/fighter_controller.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/bringup/bringup.h"
#include "guest/frame_core/frame_core.h"
#include "guest/modes_a/mode_slot.h"
#include "guest/release_layout.h"
#include "guest/root_object/root_object.h"
#include "runtime/guest.h"

namespace guest {

// The battle object, through the frame core's word.
KV_INLINE u32 battle_commands_state(GuestContext* ctx) { return ld<u32>(ctx, battle_state_ptr); }

// ---- Fighter fields the commands and controllers use ----------------------------------------
namespace FighterScript {
constexpr u32 runner = 34464;
constexpr Field<u32, 1144> file;
constexpr Field<u8, 34478> repeated;       // the runner's repeat flag
constexpr Field<u32, 34700> mark;
constexpr Field<u8, 34716> direction_held;
constexpr Field<u8, 34717> gate;
constexpr Field<u8, 34800> follow_up_flag;
constexpr Field<u8, 34801> slot_reset;
constexpr Field<u16, 34812> level;
constexpr Field<u8, 34814> follow_up_allowed;
constexpr Field<u8, 34815> search_allowed;
constexpr Field<s16, 34816> pending;
constexpr Field<u8, 34818> pending_plain;
constexpr Field<u8, 34819> pending_follow_up;
constexpr Field<u8, 34820> level_override;
constexpr Field<u8, 34821> signal_enable;
constexpr Field<u16, 34822> signal_value;
constexpr Field<u8, 34824> signal_flag;
constexpr Field<u16, 34980> command_class;
constexpr u32 entry_list = 35100;
constexpr Field<u32, 35268> controller;
constexpr Field<u32, 34720> facing;
constexpr u32 slot_base = 11216, slot_size = 768, slot_ffff = 29648, slot_fffe = 30416;
constexpr u32 slot_params = 640;
}  // namespace FighterScript

// The 768-byte ModeSlot a slot index selects, 0 for an index the Fighter has no slot for (logged
// once: script data from the disc would otherwise reach outside the Fighter).
u32 battle_commands_slot(GuestContext* ctx, u32 fighter, u32 index);

// ---- Functions of this folder called across its files ---------------------------------------
GUEST_DECLARE_EU(func_002FAFE0);  // bounded command lookup
GUEST_DECLARE_EU(func_002FAF60);  // command list sort
GUEST_DECLARE_EU(func_002FB420);  // move by an offset in the fighter's frame
GUEST_DECLARE_EU(func_002FB4D0);  // make and place an object
GUEST_DECLARE_EU(func_002FB680);  // start a fighter slot
GUEST_DECLARE_EU(func_002FB330);  // start a move script
GUEST_DECLARE_EU(func_002FB370);  // start a state script
GUEST_DECLARE_EU(func_002FAAA0);  // BattleParamRecord initialisation
GUEST_DECLARE_EU(func_002FAC40);  // CameraView initialisation
GUEST_DECLARE_EU(func_002FACB0);  // FramingCamera constructor

GUEST_DECLARE_EU(func_002FF190);  // the controller's decision
GUEST_DECLARE2(func_002FF490, 0x002FF490, 0x00304350);  // the controllers' shared per-frame step
GUEST_DECLARE_EU(func_002FF640);  // attach a controller
GUEST_DECLARE_EU(func_002FF610);  // detach a controller
GUEST_DECLARE_EU(func_002FF680);  // FighterController constructor
GUEST_DECLARE_EU(func_003015B0);  // PadController constructor
GUEST_DECLARE_EU(func_002FF570);  // the controller's Fighter
GUEST_DECLARE_EU(func_002FD110);  // command-list trial
GUEST_DECLARE_EU(func_002FD330);  // Aurix level-2 request
GUEST_DECLARE_EU(func_002FD4C0);  // group request
GUEST_DECLARE_EU(func_002FDAB0);  // states 4 to 7 request
GUEST_DECLARE2(func_002FCDB0, 0x002FCDB0, 0x00301BC0);  // scripted command trial
GUEST_DECLARE_EU(func_002FB2D0);  // runner resume
GUEST_DECLARE_EU(func_003017E0);  // the stage eye override

// ---- Functions of other areas ---------------------------------------------------------------
GUEST_DECLARE(func_00100670);     // heap allocation
GUEST_DECLARE(func_00138DE0);  // the PadTask
GUEST_DECLARE_EU(func_0013DE50);  // buttons of the port's recent frames
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons newly pressed
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);  // buttons held
GUEST_DECLARE2(func_0013E0E0, 0x0013E0E0, 0x0013E2C0);  // the port's pad record
GUEST_DECLARE_EU(func_0013E3F0);  // history ring destructor
GUEST_DECLARE_EU(func_0013E7B0);  // pad record: first actuator
GUEST_DECLARE2(func_0013E860, 0x0013E860, 0x0013EA40);  // pad record: second actuator
GUEST_DECLARE_EU(func_0023BA90);  // command match in an input history
GUEST_DECLARE_EU(func_0023C140);  // input history: record this frame
GUEST_DECLARE_EU(func_0023C1C0);  // input history: release
GUEST_DECLARE_EU(func_0023C1E0);  // input history: set up for a port
GUEST_DECLARE_EU(func_0023C210);  // input history constructor
GUEST_DECLARE_EU(func_002EBB10);  // state class of a group state
GUEST_DECLARE2(func_00315820, 0x00315820, 0x0031A660);  // CpuController constructor
GUEST_DECLARE_EU(func_002E4090);  // stop the voice bank
GUEST_DECLARE_EU(func_002E5F20);  // the group lock
GUEST_DECLARE_EU(func_002E5F40);  // the group's closing state
GUEST_DECLARE_EU(func_002E6040);  // the group's follow-up state
GUEST_DECLARE_EU(func_002E7950);
GUEST_DECLARE_EU(func_002E95E0);  // animation part and transform for the stage
GUEST_DECLARE2(func_002E9E20, 0x002E9E20, 0x002EE610);  // the script mark
GUEST_DECLARE_EU(func_002EBAC0);  // state class over 9 to 19
GUEST_DECLARE_EU(func_0031B2D0);  // display: Aurix level 2
GUEST_DECLARE_EU(func_0031E480);  // gauge record: entry status
GUEST_DECLARE_EU(func_0035D240);  // statistics updaters
GUEST_DECLARE_EU(func_0035D280);
GUEST_DECLARE_EU(func_0035D2E0);
GUEST_DECLARE_EU(func_0035D320);
GUEST_DECLARE(func_001004B0);     // heap release
GUEST_DECLARE(qsort);
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE_EU(func_0013C6B0);  // side entry record
GUEST_DECLARE_EU(func_00142440);  // clock node constructor
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // the point (0, 0, 0, 1)
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // named record index
GUEST_DECLARE2(func_00154C60, 0x00154C60, 0x001557B0);  // remaining count of a curve owner
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_0015BD70);  // placement set: add an entry
GUEST_DECLARE_EU(func_0015BDC0);  // placement set: evaluate
GUEST_DECLARE_EU(func_0015BF10);  // placement set: release the entries
GUEST_DECLARE_EU(func_0015BF40);  // placement set: capacity
GUEST_DECLARE_EU(func_0015BFB0);  // placement entry constructor
GUEST_DECLARE_EU(func_0015C010);  // placement set constructor
GUEST_DECLARE_EU(func_001E7720);  // mode manager: object made
GUEST_DECLARE_EU(func_001E8970);  // mode manager: make an object
GUEST_DECLARE_EU(func_001F0A30);  // BattleState destructor
GUEST_DECLARE_EU(func_0023C250);  // command class of a code
GUEST_DECLARE_EU(func_0023E6F0);  // stage: point effect
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE_EU(func_002E3E20);  // fighter sounds
GUEST_DECLARE_EU(func_002E3E90);
GUEST_DECLARE_EU(func_002E3F10);
GUEST_DECLARE_EU(func_002E44E0);  // positional fighter sound
GUEST_DECLARE_EU(func_002E5AB0);
GUEST_DECLARE_EU(func_002E6F90);  // damage to a fighter
GUEST_DECLARE_EU(func_002E8D70);  // entry list reset
GUEST_DECLARE_EU(func_002E8EC0);  // move the fighter by a vector
GUEST_DECLARE_EU(func_002E9710);  // start a state from a code
GUEST_DECLARE_EU(func_002E9980);  // apply the state
GUEST_DECLARE_EU(func_002E9D90);  // request a code + 1000 state
GUEST_DECLARE_EU(func_002E9DD0);  // request a plain state
GUEST_DECLARE_EU(func_002E9E10);  // the state word
GUEST_DECLARE_EU(func_002EA060);
GUEST_DECLARE_EU(func_002EA0A0);
GUEST_DECLARE_EU(func_002EA800);
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // the opponent
GUEST_DECLARE_EU(func_002EB8C0);  // state 20, 21 or 22
GUEST_DECLARE_EU(func_002EC7E0);  // BattleSide constructor
GUEST_DECLARE_EU(func_002EC980);  // the side record
GUEST_DECLARE_EU(func_002F7460);
GUEST_DECLARE_EU(func_002F7570);
GUEST_DECLARE_EU(func_002F7580);
GUEST_DECLARE_EU(func_002F95E0);  // battle: the display
GUEST_DECLARE_EU(func_002F9750);
GUEST_DECLARE_EU(func_00318260);
GUEST_DECLARE_EU(func_00318930);
GUEST_DECLARE_EU(func_00319BA0);  // slot parameter setters
GUEST_DECLARE_EU(func_00319BB0);
GUEST_DECLARE_EU(func_00319BC0);
GUEST_DECLARE_EU(func_00319BD0);
GUEST_DECLARE_EU(func_00319C10);
GUEST_DECLARE2(func_00319C20, 0x00319C20, 0x0031E960);
GUEST_DECLARE2(func_00319C60, 0x00319C60, 0x0031E9A0);
GUEST_DECLARE2(func_00319CA0, 0x00319CA0, 0x0031E9E0);
GUEST_DECLARE_EU(func_00319CC0);
GUEST_DECLARE_EU(func_00319CD0);
GUEST_DECLARE_EU(func_00319CE0);
GUEST_DECLARE_EU(func_00319CF0);
GUEST_DECLARE_EU(func_00319D10);
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // slot start
GUEST_DECLARE_EU(func_0031AF80);  // display: entry trigger
GUEST_DECLARE_EU(func_0031E6F0);
GUEST_DECLARE2(func_0031E8C0, 0x0031E8C0, 0x003236A0);  // gauge record: level
GUEST_DECLARE_EU(func_0031EA70);  // gauge record: +24
GUEST_DECLARE2(func_0031EA90, 0x0031EA90, 0x00323880);  // gauge record: +20
GUEST_DECLARE_EU(func_0031EAB0);  // gauge record: +12
GUEST_DECLARE2(func_0031EB60, 0x0031EB60, 0x003238B0);  // gauge record: state while alive
GUEST_DECLARE2(func_0031EB90, 0x0031EB90, 0x003238E0);  // gauge record: lock
GUEST_DECLARE2(func_0031EBB0, 0x0031EBB0, 0x00323900);  // gauge record: gain
GUEST_DECLARE2(func_0031ED00, 0x0031ED00, 0x00323A50);  // gauge record: set the gauge
GUEST_DECLARE_EU(func_003510E0);  // MatchRecord initialisation
GUEST_DECLARE_EU(func_0035C7F0);  // camera shake values
GUEST_DECLARE_EU(func_0035D360);  // statistics: count

}  // namespace guest
