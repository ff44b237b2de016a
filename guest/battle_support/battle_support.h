// The battle support classes: the pad history and button assignment of the pad controllers and
// the move categories, the battle registry list, and the release settings and small look-ups.
// Their records and the functions the folder's files call across it and beyond it. European
// addresses, but for the Japanese variants of the release settings.
#pragma once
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

// Two records of nine u16 masks, one per battle action, for ports 0 and 1.
inline constexpr u32 button_assignment = 0x00524FB0;
inline constexpr u32 button_assignment_record = 18;
inline constexpr u32 button_actions = 9;
inline constexpr u32 move_category_table = 0x004A9350;  // 35 case addresses
inline constexpr u32 move_category_codes = 35;

// The pad state of the frame core.
GUEST_DECLARE_EU(func_0013E0E0);  // port record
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
namespace BattleRegistryList {
constexpr Field<u32, 12> vtable;
constexpr Field<f32, 20> scale;
constexpr Field<u16, 68> count;
constexpr Field<u32, 72> argument;
constexpr u32 size = 76;
constexpr u32 vt_base = 0x004C8AC0;
constexpr u32 vt_view = 0x004C8AE0;
constexpr u32 vt_registry = 0x004CA730;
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

// ---- Release settings -----------------------------------------------------------------------
inline constexpr DataAddr release_setting{0x005000E0};  // gp-30352
inline constexpr DataAddr variant_index{0x005000E4};    // gp-30348
inline constexpr u32 name_texts = 0x004A9830;           // 48-byte records

GUEST_DECLARE(func_001004B0);  // game heap release

}  // namespace guest
