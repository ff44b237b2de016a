// Port features' hooks that the runtime calls.
#pragma once
#include "runtime/context.h"

// At every delivered vertical blank, after the INTC vertical-blank handlers.
void unlock_all_hook(GuestContext* ctx);
// 1 while the training code holds the game's battle-state pointer.
int battle_state_known();
// At the entry of the guest program's array construction (func_00102580), with the registers as
// they are: widens the select screen's strip piece array.
void csel_arg_patch_b(GuestContext* ctx);
