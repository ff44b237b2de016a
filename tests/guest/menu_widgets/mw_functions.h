// The menu widgets' functions, for the tests to call by name.
#pragma once
#include "runtime/guest.h"

namespace guest {
GUEST_DECLARE_EU(func_00228100);
GUEST_DECLARE_EU(func_00228E20);
GUEST_DECLARE_EU(func_00228FC0);
GUEST_DECLARE_EU(func_00228250);
GUEST_DECLARE_EU(func_00228060);
GUEST_DECLARE_EU(func_00228F90);
GUEST_DECLARE_EU(func_00228F10);
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);
GUEST_DECLARE_EU(func_002284B0);
GUEST_DECLARE_EU(func_002283C0);
GUEST_DECLARE_EU(func_00228540);
GUEST_DECLARE_EU(func_00228990);
GUEST_DECLARE_EU(func_00227F70);
GUEST_DECLARE_EU(func_00228800);
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);
GUEST_DECLARE2(func_0022A3F0, 0x0022A3F0, 0x0022C2D0);
GUEST_DECLARE_EU(func_0022A150);
GUEST_DECLARE_EU(func_0022A250);
GUEST_DECLARE_EU(func_0022A370);
GUEST_DECLARE_EU(func_00229F80);
GUEST_DECLARE_EU(func_00229EF0);
GUEST_DECLARE_EU(func_00227260);
GUEST_DECLARE_EU(func_00227420);
GUEST_DECLARE_EU(func_00227240);
GUEST_DECLARE_EU(func_002271B0);
GUEST_DECLARE_EU(func_00227700);
GUEST_DECLARE_EU(func_00227950);
GUEST_DECLARE_EU(func_002287B0);
GUEST_DECLARE_EU(func_00228760);
GUEST_DECLARE_EU(func_00228710);
GUEST_DECLARE_EU(func_00227F20);
GUEST_DECLARE_EU(func_002286A0);
GUEST_DECLARE_EU(func_00228640);
GUEST_DECLARE_EU(func_002285F0);
GUEST_DECLARE_EU(func_002285A0);
GUEST_DECLARE_EU(func_00228940);
GUEST_DECLARE_EU(func_002288F0);
GUEST_DECLARE_EU(func_002288A0);
GUEST_DECLARE_EU(func_00228850);
GUEST_DECLARE_EU(func_002239A0);
GUEST_DECLARE_EU(func_0022AAF0);
GUEST_DECLARE_EU(func_0022AB00);
GUEST_DECLARE_EU(func_0022AB10);
GUEST_DECLARE_EU(func_0022AAB0);
}  // namespace guest

namespace mw_test {
using namespace guest;
// A loaded variant package at `package` whose entry id ids[i] is at base + offsets[i]: the id
// table at its disc address, the view's offset table at `table`, its entry count n.
inline void variant_package(GuestContext* c, u32 package, u32 table, u32 base, const u32* ids, const u32* offsets,
                            u32 n) {
    for (u32 i = 0; i < n; ++i) {
        st<u16>(c, 0x004A91B0 + 2 * ids[i], (u16)i);
        st<u32>(c, table + 4 * i, offsets[i]);
    }
    st<u32>(c, package + 28, table);
    st<u32>(c, package + 32, base);
    st<u16>(c, package + 40, (u16)n);
}
}  // namespace mw_test
