// The this-adjusting entries of the common-base classes: each takes $a0 at a secondary base of an
// object, moves it back to the object and continues in its target, whose result is its own. They
// are reached only through the vtables of live objects and make no null test.
#include "guest/common_object/common_object.h"

namespace guest {

// The factory-class destructors they lead into.
GUEST_DECLARE2(func_00188A30, 0x00188A30, 0x00189970);
// In each two-address declaration the second address is the first plus 0xF40, for example
// 0x00188B90 + 0xF40 = 0x00189AD0.
GUEST_DECLARE2(func_00188B90, 0x00188B90, 0x00189AD0);
GUEST_DECLARE2(func_00188E00, 0x00188E00, 0x00189D40);
GUEST_DECLARE2(func_00189080, 0x00189080, 0x00189FC0);
GUEST_DECLARE2(func_001893A0, 0x001893A0, 0x0018A2E0);
GUEST_DECLARE2(func_001895F0, 0x001895F0, 0x0018A530);
GUEST_DECLARE2(func_001896E0, 0x001896E0, 0x0018A620);
GUEST_DECLARE2(func_001897D0, 0x001897D0, 0x0018A710);
GUEST_DECLARE2(func_00189980, 0x00189980, 0x0018A8C0);
GUEST_DECLARE2(func_00189C00, 0x00189C00, 0x0018AB40);
GUEST_DECLARE2(func_00189CB0, 0x00189CB0, 0x0018ABF0);
GUEST_DECLARE2(func_00189D60, 0x00189D60, 0x0018ACA0);
GUEST_DECLARE2(func_00189E10, 0x00189E10, 0x0018AD50);
GUEST_DECLARE2(func_00189EC0, 0x00189EC0, 0x0018AE00);
// Declared with its European address alone, unlike its neighbours.
GUEST_DECLARE_EU(func_00189F70);
GUEST_DECLARE2(func_0018A120, 0x0018A120, 0x0018B060);
GUEST_DECLARE2(func_0018A3F0, 0x0018A3F0, 0x0018B330);
GUEST_DECLARE2(func_0018A6C0, 0x0018A6C0, 0x0018B600);

// The number is the distance in bytes from the object to the secondary base: with 160, a call on
// 0x10A0 continues on the object at 0x1000. A null $a0 would arrive as 0xFFFFFF60, which a null
// test in the target could not catch. From here the entry addresses rise by 0x10 while the
// targets' addresses fall.
GUEST_FUNCTION_EU(0x0018A900, 0x10, func_0018A900) { adjust_this(ctx, 160, func_0018A6C0); }
GUEST_FUNCTION_EU(0x0018A910, 0x10, func_0018A910) { adjust_this(ctx, 160, func_0018A3F0); }
GUEST_FUNCTION_EU(0x0018A920, 0x10, func_0018A920) { adjust_this(ctx, 160, func_0018A120); }
GUEST_FUNCTION_EU(0x0018A930, 0x10, func_0018A930) { adjust_this(ctx, 160, func_00189F70); }
GUEST_FUNCTION_EU(0x0018A940, 0x10, func_0018A940) { adjust_this(ctx, 160, func_00189EC0); }
GUEST_FUNCTION_EU(0x0018A950, 0x10, func_0018A950) { adjust_this(ctx, 160, func_00189E10); }
GUEST_FUNCTION_EU(0x0018A960, 0x10, func_0018A960) { adjust_this(ctx, 160, func_00189D60); }
GUEST_FUNCTION_EU(0x0018A970, 0x10, func_0018A970) { adjust_this(ctx, 160, func_00189CB0); }
GUEST_FUNCTION_EU(0x0018A980, 0x10, func_0018A980) { adjust_this(ctx, 160, func_00189C00); }
GUEST_FUNCTION_EU(0x0018A990, 0x10, func_0018A990) { adjust_this(ctx, 160, func_00189980); }
GUEST_FUNCTION_EU(0x0018A9A0, 0x10, func_0018A9A0) { adjust_this(ctx, 160, func_001897D0); }
GUEST_FUNCTION_EU(0x0018A9B0, 0x10, func_0018A9B0) { adjust_this(ctx, 160, func_001896E0); }
GUEST_FUNCTION_EU(0x0018A9C0, 0x10, func_0018A9C0) { adjust_this(ctx, 160, func_001895F0); }
GUEST_FUNCTION_EU(0x0018A9D0, 0x10, func_0018A9D0) { adjust_this(ctx, 160, func_001893A0); }
// The target is the same as in the entry above, but the secondary base lies 448 bytes into the
// object. func_001893A0 is reached from eight entries with eight different distances, so an entry
// cannot be swapped for another with the same target: the object address would be wrong.
GUEST_FUNCTION_EU(0x0018A9E0, 0x10, func_0018A9E0) { adjust_this(ctx, 448, func_001893A0); }
// This target is not one of the destructors declared above but a drawable method, reached from a
// base at +144.
GUEST_FUNCTION_EU(0x0018A9F0, 0x10, func_0018A9F0) { adjust_this(ctx, 144, func_001ED730); }
GUEST_FUNCTION_EU(0x0018AA00, 0x10, func_0018AA00) { adjust_this(ctx, 496, func_00182A40); }
GUEST_FUNCTION_EU(0x0018AA10, 0x10, func_0018AA10) { adjust_this(ctx, 496, func_001893A0); }
GUEST_FUNCTION_EU(0x0018AA20, 0x10, func_0018AA20) { adjust_this(ctx, 176, func_001D8660); }
GUEST_FUNCTION_EU(0x0018AA30, 0x10, func_0018AA30) { adjust_this(ctx, 528, func_001893A0); }
GUEST_FUNCTION_EU(0x0018AA40, 0x10, func_0018AA40) { adjust_this(ctx, 688, func_001893A0); }
GUEST_FUNCTION_EU(0x0018AA50, 0x10, func_0018AA50) { adjust_this(ctx, 1104, func_001893A0); }
GUEST_FUNCTION_EU(0x0018AA60, 0x10, func_0018AA60) { adjust_this(ctx, 688, func_00182A30); }
// This entry and the next two share the distance 1040 and differ only in their target, so the
// distance alone does not identify an entry either.
GUEST_FUNCTION_EU(0x0018AA70, 0x10, func_0018AA70) { adjust_this(ctx, 1040, func_00182A60); }
GUEST_FUNCTION_EU(0x0018AA80, 0x10, func_0018AA80) { adjust_this(ctx, 1040, func_00182A40); }
GUEST_FUNCTION_EU(0x0018AA90, 0x10, func_0018AA90) { adjust_this(ctx, 1040, func_001893A0); }
GUEST_FUNCTION_EU(0x0018AAA0, 0x10, func_0018AAA0) { adjust_this(ctx, 352, func_00182A40); }
GUEST_FUNCTION_EU(0x0018AAB0, 0x10, func_0018AAB0) { adjust_this(ctx, 352, func_001893A0); }
// The distance is 160 again, and the falling run of targets resumes below func_001893A0. With
// these last four, each destructor declared above has exactly one entry at 160.
GUEST_FUNCTION_EU(0x0018AAC0, 0x10, func_0018AAC0) { adjust_this(ctx, 160, func_00189080); }
GUEST_FUNCTION_EU(0x0018AAD0, 0x10, func_0018AAD0) { adjust_this(ctx, 160, func_00188E00); }
GUEST_FUNCTION_EU(0x0018AAE0, 0x10, func_0018AAE0) { adjust_this(ctx, 160, func_00188B90); }
GUEST_FUNCTION_EU(0x0018AAF0, 0x10, func_0018AAF0) { adjust_this(ctx, 160, func_00188A30); }

}  // namespace guest
