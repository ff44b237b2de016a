// This-adjusting entries of the common object classes: the tables of their further bases hold
// them, and each turns the base part's address back into the whole object's and continues in
// the class's own function with every other register unchanged.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

// Entry points for calls made through the tables of an object's further bases. Such a call arrives
// with A0 holding the address of a part inside the object; object_thunk takes the part's distance
// off A0 and jumps to the class function. The distance is fixed for each entry: 160 in thirty-one
// of them, 144 in two and 96 in one. Nothing is kept between calls. Each function declared here is
// the target of one entry below, except func_00183290, which has two.
GUEST_DECLARE_EU(func_0017EE70);
GUEST_DECLARE_EU(func_0017F190);
GUEST_DECLARE_EU(func_00183290);
GUEST_DECLARE_EU(func_00184200);
GUEST_DECLARE_EU(func_00184520);
GUEST_DECLARE_EU(func_001846E0);
GUEST_DECLARE_EU(func_00184840);
GUEST_DECLARE_EU(func_00184CA0);
GUEST_DECLARE_EU(func_00184E50);
GUEST_DECLARE_EU(func_001852E0);
GUEST_DECLARE_EU(func_00185550);
GUEST_DECLARE_EU(func_00185700);
GUEST_DECLARE_EU(func_00185970);
GUEST_DECLARE_EU(func_00185B20);
GUEST_DECLARE_EU(func_00185E60);
GUEST_DECLARE_EU(func_00185F10);
GUEST_DECLARE_EU(func_00185FC0);
GUEST_DECLARE_EU(func_00186070);
GUEST_DECLARE_EU(func_00186120);
// Both addresses are written out here; they are 0xF40 apart, the same distance as between the two
// addresses of every thunk below.
GUEST_DECLARE2(func_00186350, 0x00186350, 0x00187290);
GUEST_DECLARE2(func_001864B0, 0x001864B0, 0x001873F0);
GUEST_DECLARE_EU(func_00186660);
GUEST_DECLARE_EU(func_001867C0);
GUEST_DECLARE_EU(func_001868B0);
GUEST_DECLARE_EU(func_00186AC0);
GUEST_DECLARE_EU(func_00186D30);
GUEST_DECLARE_EU(func_00187190);
GUEST_DECLARE_EU(func_001872F0);
GUEST_DECLARE_EU(func_00187560);
GUEST_DECLARE_EU(func_001877D0);
GUEST_DECLARE_EU(func_00187A40);
GUEST_DECLARE2(func_00188360, 0x00188360, 0x001892A0);
GUEST_DECLARE2(func_001887C0, 0x001887C0, 0x00189700);

namespace {
// offset must be the distance from the start of the whole object to the base part the caller
// holds; a wrong value shifts every field the target reads. There is no null test, so A0 must be a
// real part address: 0 with offset 160 would wrap to 0xFFFFFF60.
void object_thunk(GuestContext* ctx, u32 offset, GuestFunction target) {
    // With offset 160 (0xA0), a part at 0x001000A0 gives the object at 0x00100000.
    set_reg(ctx, A0, arg<0>(ctx) - offset);
    // A jump and not a call: the target returns straight to the thunk's caller, so its result
    // needs no passing on here.
    jump(ctx, target);
}
}  // namespace

// Down to the entry at 0x0018ACD0, entry addresses rise by 16 while target addresses fall, which
// helps to spot a wrong pairing.
GUEST_FUNCTION2(0x0018AB00, 0x8, 0x0018BA40, 0x8, func_0018AB00) { object_thunk(ctx, 160, func_001887C0); }
GUEST_FUNCTION2(0x0018AB10, 0x8, 0x0018BA50, 0x8, func_0018AB10) { object_thunk(ctx, 160, func_00188360); }
GUEST_FUNCTION2(0x0018AB20, 0x8, 0x0018BA60, 0x8, func_0018AB20) { object_thunk(ctx, 160, func_00187A40); }
GUEST_FUNCTION2(0x0018AB30, 0x8, 0x0018BA70, 0x8, func_0018AB30) { object_thunk(ctx, 160, func_001877D0); }
GUEST_FUNCTION2(0x0018AB40, 0x8, 0x0018BA80, 0x8, func_0018AB40) { object_thunk(ctx, 160, func_00187560); }
GUEST_FUNCTION2(0x0018AB50, 0x8, 0x0018BA90, 0x8, func_0018AB50) { object_thunk(ctx, 160, func_001872F0); }
GUEST_FUNCTION2(0x0018AB60, 0x8, 0x0018BAA0, 0x8, func_0018AB60) { object_thunk(ctx, 160, func_00187190); }
GUEST_FUNCTION2(0x0018AB70, 0x8, 0x0018BAB0, 0x8, func_0018AB70) { object_thunk(ctx, 160, func_00186D30); }
GUEST_FUNCTION2(0x0018AB80, 0x8, 0x0018BAC0, 0x8, func_0018AB80) { object_thunk(ctx, 160, func_00186AC0); }
GUEST_FUNCTION2(0x0018AB90, 0x8, 0x0018BAD0, 0x8, func_0018AB90) { object_thunk(ctx, 160, func_001868B0); }
GUEST_FUNCTION2(0x0018ABA0, 0x8, 0x0018BAE0, 0x8, func_0018ABA0) { object_thunk(ctx, 160, func_001867C0); }
GUEST_FUNCTION2(0x0018ABB0, 0x8, 0x0018BAF0, 0x8, func_0018ABB0) { object_thunk(ctx, 160, func_00186660); }
GUEST_FUNCTION2(0x0018ABC0, 0x8, 0x0018BB00, 0x8, func_0018ABC0) { object_thunk(ctx, 160, func_001864B0); }
GUEST_FUNCTION2(0x0018ABD0, 0x8, 0x0018BB10, 0x8, func_0018ABD0) { object_thunk(ctx, 160, func_00186350); }
GUEST_FUNCTION2(0x0018ABE0, 0x8, 0x0018BB20, 0x8, func_0018ABE0) { object_thunk(ctx, 160, func_00186120); }
GUEST_FUNCTION2(0x0018ABF0, 0x8, 0x0018BB30, 0x8, func_0018ABF0) { object_thunk(ctx, 160, func_00186070); }
GUEST_FUNCTION2(0x0018AC00, 0x8, 0x0018BB40, 0x8, func_0018AC00) { object_thunk(ctx, 160, func_00185FC0); }
GUEST_FUNCTION2(0x0018AC10, 0x8, 0x0018BB50, 0x8, func_0018AC10) { object_thunk(ctx, 160, func_00185F10); }
GUEST_FUNCTION2(0x0018AC20, 0x8, 0x0018BB60, 0x8, func_0018AC20) { object_thunk(ctx, 160, func_00185E60); }
GUEST_FUNCTION2(0x0018AC30, 0x8, 0x0018BB70, 0x8, func_0018AC30) { object_thunk(ctx, 160, func_00185B20); }
GUEST_FUNCTION2(0x0018AC40, 0x8, 0x0018BB80, 0x8, func_0018AC40) { object_thunk(ctx, 160, func_00185970); }
GUEST_FUNCTION2(0x0018AC50, 0x8, 0x0018BB90, 0x8, func_0018AC50) { object_thunk(ctx, 160, func_00185700); }
GUEST_FUNCTION2(0x0018AC60, 0x8, 0x0018BBA0, 0x8, func_0018AC60) { object_thunk(ctx, 160, func_00185550); }
GUEST_FUNCTION2(0x0018AC70, 0x8, 0x0018BBB0, 0x8, func_0018AC70) { object_thunk(ctx, 160, func_001852E0); }
GUEST_FUNCTION2(0x0018AC80, 0x8, 0x0018BBC0, 0x8, func_0018AC80) { object_thunk(ctx, 160, func_00184E50); }
GUEST_FUNCTION2(0x0018AC90, 0x8, 0x0018BBD0, 0x8, func_0018AC90) { object_thunk(ctx, 160, func_00184CA0); }
GUEST_FUNCTION2(0x0018ACA0, 0x8, 0x0018BBE0, 0x8, func_0018ACA0) { object_thunk(ctx, 160, func_00184840); }
GUEST_FUNCTION2(0x0018ACB0, 0x8, 0x0018BBF0, 0x8, func_0018ACB0) { object_thunk(ctx, 160, func_001846E0); }
GUEST_FUNCTION2(0x0018ACC0, 0x8, 0x0018BC00, 0x8, func_0018ACC0) { object_thunk(ctx, 160, func_00184520); }
GUEST_FUNCTION2(0x0018ACD0, 0x8, 0x0018BC10, 0x8, func_0018ACD0) { object_thunk(ctx, 160, func_00184200); }
// The part lies at +96 here; taking off 160 would land 64 bytes before the object.
GUEST_FUNCTION2(0x0018ACE0, 0x8, 0x0018BC20, 0x8, func_0018ACE0) { object_thunk(ctx, 96, func_00183290); }
GUEST_FUNCTION2(0x0018ACF0, 0x8, 0x0018BC30, 0x8, func_0018ACF0) { object_thunk(ctx, 144, func_0017F190); }
// Same target as the +96 entry, reached from a part at +144. Both subtractions must end at the
// start of the object, so the two entries cannot share one offset.
GUEST_FUNCTION2(0x0018AD00, 0x8, 0x0018BC40, 0x8, func_0018AD00) { object_thunk(ctx, 144, func_00183290); }
GUEST_FUNCTION2(0x0018AD10, 0x8, 0x0018BC50, 0x8, func_0018AD10) { object_thunk(ctx, 160, func_0017EE70); }

}  // namespace guest
