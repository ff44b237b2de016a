// Pad ports: the per-vertical-blank pad blocks in guest memory.
#pragma once
#include "runtime/context.h"

void pad_update(GuestContext* ctx);

// The pad word of port 0 or 1 in the pad input block (1 = held), as the display's input
// handling last stored it: the word the game receives this frame.
u16 pad_input_word(u32 port);
