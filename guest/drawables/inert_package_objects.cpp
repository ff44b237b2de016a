// The twelve inert package object classes: types a package can name whose own operations do
// nothing. Each has a constructor, three empty operations and a deleting destructor.
#include "guest/drawables/drawables.h"

namespace guest {

namespace {

// Shared constructor body: the base level's table and a zero owner go in first, then the class's
// own table, which is the one that stays. The object comes from the caller's first argument and is
// also the result.
void inert_construct(GuestContext* ctx, u32 table) {
    u32 o = arg<0>(ctx);
    PackageObject::vtable.set(ctx, o, PackageObject::vt);
    PackageObject::owner.set(ctx, o, 0);
    PackageObject::vtable.set(ctx, o, table);
    ret(ctx, o);
}

// The class's own release, then the package object's, and the memory for positive flags.
void inert_delete(GuestContext* ctx, u32 table, u32 self) {
    // Both arguments are read before the release calls, which run on the same context.
    u32 o = arg<0>(ctx);
    u32 flags = arg<1>(ctx);
    // A null object is neither released nor freed, and 0 is returned.
    if (o != 0) {
        package_object_release_level(ctx, o, table, self);
        // The base level follows the class's own, the reverse of the order in inert_construct.
        package_object_release_level(ctx, o, PackageObject::vt, self);
        if (drawables_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

}  // namespace


// First class. The empty operations set no result. Its constructor and destructor must be given
// the same table address, here 0x004DD760, because the destructor releases the object at the level
// the constructor set up.
GUEST_FUNCTION_EU(0x00305080, 0x10, func_00305080) {}
GUEST_FUNCTION_EU(0x00305090, 0x10, func_00305090) {}
GUEST_FUNCTION_EU(0x003050A0, 0x10, func_003050A0) {}
GUEST_FUNCTION_EU(0x003050B0, 0x30, func_003050B0) { inert_construct(ctx, 0x004DD760); }
GUEST_FUNCTION_EU(0x00305690, 0x90, func_00305690) { inert_delete(ctx, 0x004DD760, self); }

// Second class. From one class to the next the table address grows by 0x30, the constructor
// address by 0x60 and the destructor address by 0x90: here 0x004DD760 + 0x30 = 0x004DD790.
GUEST_FUNCTION_EU(0x003050E0, 0x10, func_003050E0) {}
GUEST_FUNCTION_EU(0x003050F0, 0x10, func_003050F0) {}
GUEST_FUNCTION_EU(0x00305100, 0x10, func_00305100) {}
GUEST_FUNCTION_EU(0x00305110, 0x30, func_00305110) { inert_construct(ctx, 0x004DD790); }
GUEST_FUNCTION_EU(0x00305720, 0x90, func_00305720) { inert_delete(ctx, 0x004DD790, self); }

// Third class, with table 0x004DD7C0 in both its constructor and its destructor.
GUEST_FUNCTION_EU(0x00305140, 0x10, func_00305140) {}
GUEST_FUNCTION_EU(0x00305150, 0x10, func_00305150) {}
GUEST_FUNCTION_EU(0x00305160, 0x10, func_00305160) {}
GUEST_FUNCTION_EU(0x00305170, 0x30, func_00305170) { inert_construct(ctx, 0x004DD7C0); }
GUEST_FUNCTION_EU(0x003057B0, 0x90, func_003057B0) { inert_delete(ctx, 0x004DD7C0, self); }

// Fourth class: three steps of 0x30 from the first table give 0x004DD7F0.
GUEST_FUNCTION_EU(0x003051A0, 0x10, func_003051A0) {}
GUEST_FUNCTION_EU(0x003051B0, 0x10, func_003051B0) {}
GUEST_FUNCTION_EU(0x003051C0, 0x10, func_003051C0) {}
GUEST_FUNCTION_EU(0x003051D0, 0x30, func_003051D0) { inert_construct(ctx, 0x004DD7F0); }
GUEST_FUNCTION_EU(0x00305840, 0x90, func_00305840) { inert_delete(ctx, 0x004DD7F0, self); }

// Fifth class; only the table address tells its objects from those of the other classes here.
GUEST_FUNCTION_EU(0x00305200, 0x10, func_00305200) {}
GUEST_FUNCTION_EU(0x00305210, 0x10, func_00305210) {}
GUEST_FUNCTION_EU(0x00305220, 0x10, func_00305220) {}
GUEST_FUNCTION_EU(0x00305230, 0x30, func_00305230) { inert_construct(ctx, 0x004DD820); }
GUEST_FUNCTION_EU(0x003058D0, 0x90, func_003058D0) { inert_delete(ctx, 0x004DD820, self); }

// Sixth class: the constructor is at 0x003050B0 + 5 * 0x60 = 0x00305290.
GUEST_FUNCTION_EU(0x00305260, 0x10, func_00305260) {}
GUEST_FUNCTION_EU(0x00305270, 0x10, func_00305270) {}
GUEST_FUNCTION_EU(0x00305280, 0x10, func_00305280) {}
GUEST_FUNCTION_EU(0x00305290, 0x30, func_00305290) { inert_construct(ctx, 0x004DD850); }
GUEST_FUNCTION_EU(0x00305960, 0x90, func_00305960) { inert_delete(ctx, 0x004DD850, self); }

// Seventh class: the destructor is at 0x00305690 + 6 * 0x90 = 0x003059F0.
GUEST_FUNCTION_EU(0x003052C0, 0x10, func_003052C0) {}
GUEST_FUNCTION_EU(0x003052D0, 0x10, func_003052D0) {}
GUEST_FUNCTION_EU(0x003052E0, 0x10, func_003052E0) {}
GUEST_FUNCTION_EU(0x003052F0, 0x30, func_003052F0) { inert_construct(ctx, 0x004DD880); }
GUEST_FUNCTION_EU(0x003059F0, 0x90, func_003059F0) { inert_delete(ctx, 0x004DD880, self); }

// Eighth class, sharing table 0x004DD8B0 between constructor and destructor.
GUEST_FUNCTION_EU(0x00305320, 0x10, func_00305320) {}
GUEST_FUNCTION_EU(0x00305330, 0x10, func_00305330) {}
GUEST_FUNCTION_EU(0x00305340, 0x10, func_00305340) {}
GUEST_FUNCTION_EU(0x00305350, 0x30, func_00305350) { inert_construct(ctx, 0x004DD8B0); }
GUEST_FUNCTION_EU(0x00305A80, 0x90, func_00305A80) { inert_delete(ctx, 0x004DD8B0, self); }

// Ninth class: its table is 0x004DD760 + 8 * 0x30 = 0x004DD8E0.
GUEST_FUNCTION_EU(0x00305380, 0x10, func_00305380) {}
GUEST_FUNCTION_EU(0x00305390, 0x10, func_00305390) {}
GUEST_FUNCTION_EU(0x003053A0, 0x10, func_003053A0) {}
GUEST_FUNCTION_EU(0x003053B0, 0x30, func_003053B0) { inert_construct(ctx, 0x004DD8E0); }
GUEST_FUNCTION_EU(0x00305B10, 0x90, func_00305B10) { inert_delete(ctx, 0x004DD8E0, self); }

// Tenth class, with table 0x004DD910 for both ends of the object's life.
GUEST_FUNCTION_EU(0x003053E0, 0x10, func_003053E0) {}
GUEST_FUNCTION_EU(0x003053F0, 0x10, func_003053F0) {}
GUEST_FUNCTION_EU(0x00305400, 0x10, func_00305400) {}
GUEST_FUNCTION_EU(0x00305410, 0x30, func_00305410) { inert_construct(ctx, 0x004DD910); }
GUEST_FUNCTION_EU(0x00305BA0, 0x90, func_00305BA0) { inert_delete(ctx, 0x004DD910, self); }

// Eleventh class: its table is one step of 0x30 past the tenth, at 0x004DD940.
GUEST_FUNCTION_EU(0x00305440, 0x10, func_00305440) {}
GUEST_FUNCTION_EU(0x00305450, 0x10, func_00305450) {}
GUEST_FUNCTION_EU(0x00305460, 0x10, func_00305460) {}
GUEST_FUNCTION_EU(0x00305470, 0x30, func_00305470) { inert_construct(ctx, 0x004DD940); }
GUEST_FUNCTION_EU(0x00305C30, 0x90, func_00305C30) { inert_delete(ctx, 0x004DD940, self); }

// Last class: eleven steps from the first give table 0x004DD970, constructor 0x003054D0 and
// destructor 0x00305CC0.
GUEST_FUNCTION_EU(0x003054A0, 0x10, func_003054A0) {}
GUEST_FUNCTION_EU(0x003054B0, 0x10, func_003054B0) {}
GUEST_FUNCTION_EU(0x003054C0, 0x10, func_003054C0) {}
GUEST_FUNCTION_EU(0x003054D0, 0x30, func_003054D0) { inert_construct(ctx, 0x004DD970); }
GUEST_FUNCTION_EU(0x00305CC0, 0x90, func_00305CC0) { inert_delete(ctx, 0x004DD970, self); }

}  // namespace guest
