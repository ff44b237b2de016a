// Small routines around the interpreter that the program reaches only through its class tables:
// a slot record's in-use mark and constant answers.
#include "guest/battle_commands/battle_commands.h"

namespace guest {

// Marks a slot record as taken and answers a row of class-table calls with fixed values. Taking a
// slot also clears its mark, binding and destroyed state, so nothing from an earlier use carries
// over. The constant routines read no argument and touch no guest memory.
GUEST_FUNCTION_EU(0x002FB7D0, 0x18, func_002FB7D0) {
    u32 s = arg<0>(ctx);
    ModeSlot::in_use.set(ctx, s, 1);
    ModeSlot::marked.set(ctx, s, 0);
    ModeSlot::binding.set(ctx, s, 0);
    ModeSlot::destroyed.set(ctx, s, 0);
}

// The class tables hold guest addresses, so each routine keeps its own registration even where the
// answers are equal.
GUEST_FUNCTION_EU(0x002FB7F0, 0x8, func_002FB7F0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCC30, 0x8, func_002FCC30) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCC40, 0x8, func_002FCC40) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCC50, 0x8, func_002FCC50) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCC60, 0x8, func_002FCC60) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCC70, 0x8, func_002FCC70) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCC80, 0x8, func_002FCC80) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCC90, 0x8, func_002FCC90) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCCA0, 0x8, func_002FCCA0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCCB0, 0x8, func_002FCCB0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCCC0, 0x8, func_002FCCC0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCCD0, 0x8, func_002FCCD0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCCE0, 0x8, func_002FCCE0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCCF0, 0x8, func_002FCCF0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCD00, 0x8, func_002FCD00) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCD10, 0x8, func_002FCD10) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCD20, 0x8, func_002FCD20) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCD30, 0x8, func_002FCD30) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCD40, 0x8, func_002FCD40) { ret(ctx, 0); }
// The answer is 65535 in the full register; it equals -1 only for a caller that reads it as a
// signed halfword.
GUEST_FUNCTION_EU(0x002FCD50, 0x8, func_002FCD50) { ret(ctx, 0xFFFF); }
GUEST_FUNCTION_EU(0x002FCD60, 0x8, func_002FCD60) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCD70, 0x8, func_002FCD70) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCD80, 0x8, func_002FCD80) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FCD90, 0x8, func_002FCD90) { ret(ctx, 0); }
// The one routine in this row that answers 1.
GUEST_FUNCTION_EU(0x002FCDA0, 0x8, func_002FCDA0) { ret(ctx, 1); }

}  // namespace guest
