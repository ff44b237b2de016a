// Port features' hooks. A hook that runs at the entry of a guest function is that function's
// first statement, called with the registers as they are; a hook that replaces a guest
// function's body is the whole body. Each finds its guest addresses in the release address
// table and tells its call sites apart by $ra where its guest function has other callers.
#pragma once
#include "runtime/context.h"

// ---- Registered with the units below (port_connect) ----------------------------------------
// At every delivered vertical blank, after the INTC vertical-blank handlers.
void unlock_all_hook(GuestContext* ctx);
// 1 while the training code holds the game's battle-state pointer (primitive assembly asks).
int battle_state_known();

// ---- Training battle hooks (entry hooks unless marked as bodies) -----------------------------
void training_frame(GuestContext* ctx);           // func_002F9140: $a0 BattleState
void training_life_hook(GuestContext* ctx);       // func_0031E5F0: $a0 GaugeRecord
void training_opponent_hook(GuestContext* ctx);   // func_002FF490: $a0 FighterController
void training_ai_gate(GuestContext* ctx);         // body of func_00315310 (European release)

// ---- Mode menu ------------------------------------------------------------------------------
void training_menu_insert(GuestContext* ctx);  // func_00224180, the item-list builder
void training_menu_count(GuestContext* ctx);   // func_0013BA20
void training_mode_chosen(GuestContext* ctx);  // func_0013DC10

// ---- Widescreen -----------------------------------------------------------------------------
void widescreen_fov_hook(GuestContext* ctx);  // func_002A0E50, the camera projection set-up

// ---- Character select -----------------------------------------------------------------------
void csel_arg_patch_a(GuestContext* ctx);      // func_00100530, the heap's array allocation
void csel_arg_patch_b(GuestContext* ctx);      // func_00102580, the array construction
void csel_layout_hook(GuestContext* ctx);      // func_00179D80
void csel_pieces_hook(GuestContext* ctx);      // func_00179BF0
void csel_side_hook(GuestContext* ctx);        // body of func_001798C0
void csel_strip_hook_a(GuestContext* ctx);     // func_0017A1E0
void csel_strip_hook_b(GuestContext* ctx);     // func_001419B0, draw_entry_ready_fn
void csel_visibility_hook(GuestContext* ctx);  // func_0017A030

// ---- Text -----------------------------------------------------------------------------------
void font_blit_hook(GuestContext* ctx);  // func_00155E40, the glyph blit

// ---- Clash event and revival ----------------------------------------------------------------
// func_002FF8A0, func_002FF910, func_002FF960 and func_002FF9D0, a human controller's clash
// input functions.
void novaburst_mash_hook(GuestContext* ctx);
void novaburst_counter_hook(GuestContext* ctx);  // body of func_00315070
void revival_hook(GuestContext* ctx);            // func_002F2630: $a0 BattleState

// ---- Small hooks (bodies) -------------------------------------------------------------------
void hsync_timer_hook(GuestContext* ctx);  // func_002A78D0
void video_mode_hook(GuestContext* ctx);   // func_002BFA80
void scene_30fps_hook(GuestContext* ctx);  // func_00138B20
