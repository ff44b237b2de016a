// Character select in widescreen: what the hooks share with the rest of the runtime.
#pragma once
#include "runtime/context.h"

// 1 unless KVORAN_WIDE_SELECT is set to 0; read once.
int wide_select_enabled();
// The select side's strip piece array when it was widened to 90 pieces, else 0.
u32 csel_side_array(GuestContext* ctx, u32 side);
