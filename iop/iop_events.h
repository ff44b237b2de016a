// Words that host code outside the IOP mutex raises for the next IOP tick: each is one word,
// stored atomically.
#pragma once
#include "runtime/types.h"

// The transfer-done flag of a core (core & 1): the tick runs that core's transfer handler.
void iop_set_transfer_done(u32 core);
// The IOP event flag: there is work for the tick.
void iop_set_event_flag();
