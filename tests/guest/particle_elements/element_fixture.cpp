/*
 * Supplies what the element tests share: the guest table set, the addresses to fake, and a set-up
 * that runs the base's first and then installs the lock's answer.
 */
#include "tests/guest/particle_elements/element_test.h"

extern const GuestTableSet g_elements_guest_tables;

namespace element_test {

const GuestTableSet& ElementTest::tables() { return g_elements_guest_tables; }

void ElementTest::SetUp() {
    FakeAreaTest::SetUp();
    // The engine's lock around its matrix stack: interrupts were on.
    on(0x001186A0, [](GuestContext*) { return 1u; });
}

std::vector<u32> ElementTest::faked() {
    return {0x00100530, 0x00100670, 0x00100430, 0x001004B0, 0x002B4C60, 0x002B4080, 0x002B6810,
            0x002B4BF0, 0x002B4010, 0x002B67A0, 0x00102580, 0x001186A0, 0x001186F8, 0x002B48A0, 0x002B64D0, 0x002B3D00, 0x00188F80, 0x00189570};
}

void ElementTest::class_table(u32 primary, u32 flip, u32 k) {
    for (u32 s = 0; s < 0x80; s += 4) st<u32>(ctx(), primary + s, slot(k, s));
    // Offset 56 lies inside the range just filled, so the real flip has to be stored after the
    // loop.
    st<u32>(ctx(), primary + 56, flip);
}

}  // namespace element_test
