// Port features' hooks that the runtime calls.
#pragma once
#include "runtime/context.h"

// At every delivered vertical blank, after the INTC vertical-blank handlers.
void unlock_all_hook(GuestContext* ctx);
// 1 while the training code holds the game's battle-state pointer.
int battle_state_known();
