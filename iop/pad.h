// Pad ports: the per-vertical-blank pad blocks in guest memory.
#pragma once
#include "runtime/context.h"

void pad_update(GuestContext* ctx);
