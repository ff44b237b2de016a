// The clash event: the base layer of the NovaburstEvent with its display members, the side
// object lists, and the functions its files share.
#pragma once
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/object_lists/screen_fade_holder.h"
#include "guest/clash_event/novaburst_event.h"
#include "guest/frame_core/frame_core.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace NovaburstEventBase {
constexpr u32 vtable = 200;
constexpr u32 vt_base = 0x004CD930;
constexpr Field<u32, 204> record_object;
constexpr Field<u32, 208> sound_bank;
constexpr Field<u32, 212> prompt;
constexpr Field<u32, 216> side_tables;
constexpr u32 own_table = 220;            // FileSlotTable, ArchiveFile at +240, vtable at +264
constexpr Field<u32, 268> resources;
constexpr Field<u32, 276> fade;           // ScreenFadeHolder
constexpr Field<u32, 280> fighter;        // + 4 * side
constexpr u32 side_lists = 288;           // two SideObjectLists
constexpr Field<u32, 344> clip_object;
constexpr Field<u32, 348> meter;
constexpr Field<s32, 416> state;
constexpr u32 panel = 464;
constexpr Field<u32, 1612> record_set;
constexpr Field<u32, 1776> screen_element;
constexpr u32 cursors = 1784;             // two 24-byte key-track cursors
constexpr Field<u32, 1904> end_fade;
constexpr Field<u8, 1908> end_fade_running;
constexpr Field<u32, 112> context;
}  // namespace NovaburstEventBase

namespace SideObjectList {
constexpr Field<u32, 0> array;
constexpr u32 header = 4;
constexpr u32 size = 28;
}  // namespace SideObjectList

// A stream slot of the event: slot 0 the music, slot s + 1 side s's lines.
namespace ClashStreamSlot {
constexpr Field<s32, 0> channel;   // -1: none
constexpr Field<s32, 4> token;
constexpr Field<s32, 8> state;     // 0 idle, 1 loading, 2 loading paused, 3 playing, 4 paused, 5 ended
constexpr Field<s32, 12> file;
constexpr u32 first = 1856, size = 16;
}  // namespace ClashStreamSlot
// ClashSideBank: a side's bank of the event (two at +216), and the event's own holder at +220 in the
// same layout: the entry table (32-byte entries) and the {key, value} pair list.
namespace ClashSideBank {
constexpr u32 size = 48;
constexpr Field<u32, 0> entries;
constexpr Field<s32, 4> entry_count;
constexpr Field<u32, 8> pairs;
constexpr Field<s32, 12> pair_count;
constexpr Field<s32, 16> pair_capacity;
constexpr u32 file = 20;               // ArchiveFile
constexpr u32 vtable = 44;
constexpr DataAddr vt_bank = 0x004CD910;
}  // namespace ClashSideBank
KV_INLINE u32 clash_side_bank(GuestContext* ctx, u32 event, u32 side) { return ld<u32>(ctx, event + 216) + ClashSideBank::size * side; }

KV_INLINE u32 clash_stream_slot(u32 event, u32 k) { return event + ClashStreamSlot::first + ClashStreamSlot::size * k; }

// The scene handlers' shared pieces: the battle HUD groups (start or end call), the screen fade's
// close and open, and the side's bank animation on the embedded scene object.
void clash_hud(GuestContext* ctx, GuestFunction fn, u32 self);
void clash_fade_close(GuestContext* ctx, u32 e, u32 self);
void clash_fade_open(GuestContext* ctx, u32 e, u32 self);
void clash_side_animation(GuestContext* ctx, u32 e, u32 s, u32 self);
u32 clash_cursor_bind(GuestContext* ctx, u32 e, u32 s, u32 track);
void clash_stage_place(GuestContext* ctx, u32 battle, u32 placement, u32 self);
void clash_cut_release(GuestContext* ctx, u32 e, bool retest, u32 self);
void clash_record_set_start(GuestContext* ctx, u32 e, u32 self);
void clash_character_step(GuestContext* ctx, u32 e, u32 self);
bool clash_attacker_strong(GuestContext* ctx, u32 e, u32 self);
void clash_step_cursors(GuestContext* ctx, u32 e, f32 t, u32 self);
s32 clash_sequence_first(GuestContext* ctx, u32 e, f32 t, u32 self);

// ---- Functions of this folder called across its files ---------------------------------------
GUEST_DECLARE_EU(func_001C67B0);
GUEST_DECLARE2(func_001C2AD0, 0x001C2AD0, 0x001C42C0);  // scene build
GUEST_DECLARE_EU(func_001B8D50);  // the event's fades: set-up
GUEST_DECLARE_EU(func_001B9E00);  // the event's fades: reset  // FileSlotTable header reset
GUEST_DECLARE_EU(func_001BC650);  // stream slots: volume
GUEST_DECLARE_EU(func_001BCDA0);  // stream slots: stop
GUEST_DECLARE_EU(func_001BC740);  // stream slots: start a file
GUEST_DECLARE_EU(func_001BCB70);  // stream slots: poll
GUEST_DECLARE_EU(func_001BCA90);  // stream slots: keep prepared
GUEST_DECLARE_EU(func_001BB4B0);  // voice line lookup
GUEST_DECLARE_EU(func_001C40B0);  // the clip set's requests
GUEST_DECLARE_EU(func_001BC620);  // stream slots: keep a side's slot prepared
GUEST_DECLARE_EU(func_001BAFB0);  // spin step
GUEST_DECLARE_EU(func_001B92D0);  // prompt flip
GUEST_DECLARE_EU(func_001B9050);  // mash gauge step
GUEST_DECLARE2(func_001B8CA0, 0x001B8CA0, 0x001B9FA0);  // end-fade step
GUEST_DECLARE2(func_001BE280, 0x001BE280, 0x001BF8D0);  // scene object placement
GUEST_DECLARE_EU(func_001C0260);  // the scene's fade may open
GUEST_DECLARE2(func_001BF6C0, 0x001BF6C0, 0x001C0E00);  // sequence step
GUEST_DECLARE_EU(func_001BB210);  // counter line choice
GUEST_DECLARE_EU(func_001C5860);  // meter: release the members
GUEST_DECLARE_EU(func_001C4D40);  // meter: shift
GUEST_DECLARE_EU(func_001C1010);  // meter: marker placement
GUEST_DECLARE_EU(func_001C1130);  // meter: side poses
GUEST_DECLARE_EU(func_001C1320);  // meter: binding

// ---- Functions of other areas ---------------------------------------------------------------
GUEST_DECLARE(func_001004B0);     // heap release
GUEST_DECLARE(func_00100670);     // heap allocation
GUEST_DECLARE(func_001023D0);     // construct an embedded array
GUEST_DECLARE(func_00106578);     // matrix product
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE_EU(func_00139530);  // pointer array holder destructor
GUEST_DECLARE(func_0013AE00);  // matrix rotate about y
GUEST_DECLARE(func_0013AEA0);  // matrix identity
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw state
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // element: normal alpha blending
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // resource package view reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_0015AAC0, 0x0015AAC0, 0x0015B6B0);  // key-track cursor destructor
GUEST_DECLARE_EU(func_00172D00);  // fade holder initialisation
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade done
GUEST_DECLARE_EU(func_00172DE0);  // fade step
GUEST_DECLARE_EU(func_00173150);  // fade out to white
GUEST_DECLARE2(func_00195060, 0x00195060, 0x00195FA0);  // record object set start
GUEST_DECLARE_EU(func_0019A360);  // record object set stop
GUEST_DECLARE_EU(func_0019B430);  // record object set constructor
GUEST_DECLARE_EU(func_001B7430);  // stream volume with the file's factor
GUEST_DECLARE_EU(func_001B74B0);  // stream volume, 0.98
GUEST_DECLARE_EU(func_001B7630);  // stream volume reset
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // start a file on a free channel
GUEST_DECLARE_EU(func_001B8080);  // channel pause
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // channel loading
GUEST_DECLARE2(func_001B8190, 0x001B8190, 0x001B9490);  // channel release test
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // channel stop
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // channel start
GUEST_DECLARE2(func_0029CF50, 0x0029CF50, 0x0029FEA0);  // stream paused
GUEST_DECLARE_EU(func_0022ACB0);  // text block entry
GUEST_DECLARE(func_00138DE0);  // the PadTask
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons newly pressed
GUEST_DECLARE2(func_0013E0E0, 0x0013E0E0, 0x0013E2C0);  // the port's pad record
GUEST_DECLARE_EU(func_0013E7B0);  // pad record: first actuator
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // speaker panel: hold time
GUEST_DECLARE_EU(func_00143110);  // speaker panel: active
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // start a motion
GUEST_DECLARE2(func_00157FC0, 0x00157FC0, 0x00158B10);  // mode manager display value
GUEST_DECLARE_EU(func_0015C070);  // keyframe animation step
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE_EU(func_00172FD0);  // fade in from white
GUEST_DECLARE_EU(func_00173230);  // fade in from black
GUEST_DECLARE_EU(func_0019C400);  // record object set update
GUEST_DECLARE_EU(func_001B5E90);  // sound bank: stop a voice
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect request
GUEST_DECLARE2(func_001BA950, 0x001BA950, 0x001BBC50);  // mash phase set-up
GUEST_DECLARE_EU(func_001C39F0);  // the event's entry tables
GUEST_DECLARE_EU(func_001C7130);  // side slot table: loaded data
GUEST_DECLARE_EU(func_001CA560);  // gauge marker step
GUEST_DECLARE_EU(func_001E5100);  // mode manager query
GUEST_DECLARE_EU(func_001E50B0);  // mode manager reset
GUEST_DECLARE_EU(func_001E51A0);  // mode manager level
GUEST_DECLARE2(func_001E7BF0, 0x001E7BF0, 0x001E9610);  // mode manager per-frame pass
GUEST_DECLARE2(func_002BD880, 0x002BD880, 0x002C07D0);  // key-track cursor step
GUEST_DECLARE_EU(func_002BD950);  // key-track cursor reset
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_00195FE0, 0x00195FE0, 0x00196FD0);  // record-object step
GUEST_DECLARE_EU(func_0019A320);  // record object set reset
GUEST_DECLARE_EU(func_001C63E0);  // resource entry data
GUEST_DECLARE_EU(func_0023F3F0);  // reference placement
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node dirty mark
GUEST_DECLARE_EU(func_0023F660);  // stage placement matrix
GUEST_DECLARE_EU(func_002EC550);  // the side's fighter
GUEST_DECLARE2(func_0031EB60, 0x0031EB60, 0x003238B0);  // gauge record: state while alive
GUEST_DECLARE2(func_0031ECF0, 0x0031ECF0, 0x00323A40);  // gauge record: gauge
GUEST_DECLARE_EU(func_0035B4A0);  // sequence task member
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE_EU(func_002F7350);  // battle object list: detach
GUEST_DECLARE2(func_002F73D0, 0x002F73D0, 0x002FC0D0);  // battle object list: attach
GUEST_DECLARE_EU(func_0015C310);  // attach keyframe data
GUEST_DECLARE_EU(func_0015CFD0);  // matrix copy
GUEST_DECLARE_EU(func_0015D000);  // matrix copy
GUEST_DECLARE_EU(func_0015D060);  // identity matrix
GUEST_DECLARE_EU(func_00159190);  // key lookup in the part's sorted table
GUEST_DECLARE_EU(func_001582B0);  // pose code
GUEST_DECLARE2(func_001593F0, 0x001593F0, 0x00159FB0);  // apply the placement
GUEST_DECLARE_EU(func_0016F410);  // registry request
GUEST_DECLARE_EU(func_00194B20);  // record object set release query
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE_EU(func_002AC040);  // rotation about the vertical axis
GUEST_DECLARE_EU(func_002E3D20);  // gauge segments
GUEST_DECLARE_EU(func_002E3DA0);
GUEST_DECLARE_EU(func_002F6B90);  // battle: the effect set's step (the BattleState, the time step)
GUEST_DECLARE_EU(func_003517C0);  // struggle task: result word
GUEST_DECLARE_EU(func_003517D0);  // struggle task: progress
GUEST_DECLARE_EU(func_00351810);  // struggle task: result byte
GUEST_DECLARE_EU(func_00351820);  // struggle task: contest ended
GUEST_DECLARE_EU(func_00351830);  // struggle task: stop request
GUEST_DECLARE_EU(func_00351840);  // struggle task: inputs
GUEST_DECLARE_EU(func_00352390);  // StruggleTask constructor
GUEST_DECLARE_EU(func_0013A4F0);  // task start
GUEST_DECLARE_EU(func_0013AA20);  // task scheduler list
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // texture from a TIM2 picture
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // resource package attach
GUEST_DECLARE_EU(func_00194380);  // distinct random integers
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random number
GUEST_DECLARE_EU(func_001C63B0);  // own slot table: request
GUEST_DECLARE_EU(func_001C6710);  // own slot table: append
GUEST_DECLARE_EU(func_001C7100);  // side slot table: request
GUEST_DECLARE_EU(func_001C7440);  // side slot table: lookup
GUEST_DECLARE_EU(func_001C74B0);  // side slot table: append
GUEST_DECLARE_EU(func_001C7500);  // side slot table: reset the requests
GUEST_DECLARE_EU(func_0022B8A0);  // script block relocation
GUEST_DECLARE_EU(func_0022BE40);  // script holder: resource table
GUEST_DECLARE_EU(func_0022BF30);  // script holder: start the tracks
GUEST_DECLARE_EU(func_0022C190);  // script holder: player
GUEST_DECLARE_EU(func_0022C3F0);  // script holder: reset
GUEST_DECLARE_EU(func_0022C610);  // script holder constructor
GUEST_DECLARE_EU(func_0022FBC0);  // resource table entry
GUEST_DECLARE_EU(func_002A56C0);  // node routine over the member's entries
GUEST_DECLARE_EU(func_002AAE30);  // pointer array element
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array insert
GUEST_DECLARE2(func_002AB2A0, 0x002AB2A0, 0x002AE1F0);  // pointer array initialisation
GUEST_DECLARE_EU(func_002B0E70);  // FRAME state packet
GUEST_DECLARE_EU(func_002BB420);  // labelled widget
GUEST_DECLARE_EU(func_002BB6E0);  // labelled scene object destructor
GUEST_DECLARE_EU(func_002BB8B0);  // labelled scene object constructor
GUEST_DECLARE_EU(func_002F95E0);  // battle: the display
GUEST_DECLARE_EU(func_0031A010);  // display groups: first call
GUEST_DECLARE_EU(func_0031A2A0);  // display groups: second call
GUEST_DECLARE2(func_00344910, 0x00344910, 0x00349990);  // character mode object refresh

}  // namespace guest
