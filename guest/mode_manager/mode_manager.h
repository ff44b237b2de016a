// ModeManager: the object that runs a game mode and its companion; the actors of record-built
// scenes are ModeManagers (the fields the record-built objects use; the game-mode manager area
// owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ModeManager {
constexpr Field<u32, 256> root;  // its RootObject
constexpr Field<u32, 276> vtable;
constexpr Field<u32, 432> vt_432;
constexpr Field<u32, 760> vt_760;
constexpr Field<u16, 918> id;
constexpr Field<u32, 924> word924;
constexpr Field<u32, 1020> display_owner;
constexpr Field<u32, 1024> render_member;
constexpr Field<u16, 1744> draw_mode;
constexpr Field<u8, 1746> context_given;
constexpr Field<u32, 1748> context;
constexpr Field<u32, 1752> element_set;
constexpr Field<u32, 2480> colour_object;
constexpr Field<u8, 2489> built_for_scene;
constexpr Field<u32, 4016> mode;       // the current GameMode, vtable pointer at its +132
constexpr Field<u32, 4020> companion;  // the ModeCompanion, vtable pointer at its +20
constexpr u32 size = 4160;
constexpr u32 root_base = 4096;  // the RootObject virtual base of an object built in charge
constexpr u32 mode_vtable = 132, companion_vtable = 20;
}  // namespace ModeManager

}  // namespace guest
