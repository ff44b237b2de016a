// The common-part factory classes: the root built in the body, the class's tables, then one to
// eight CommonParts and CommonPartExt parts back to back from +384. No description gives their
// guest sizes: they follow the sizes of the same shapes elsewhere in these constructors (436
// bytes for one part, 624 for two and 180 more for each further part).
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

// Constructs factory classes that differ only in their table address and in the number, kind and
// order of their parts. Each body opens a FactoryCtor, lets ctor_start build the root and set the
// tables, then places the parts in ascending order, passing self as the return address throughout.
// A part's offset is the previous one plus 1408 after a CommonPart or 1600 after a CommonPartExt:
// here +384, +1792, +3392 and +4992. Changing a part's kind therefore moves each part behind it.
// FactoryCtor is given 3 for a single part and 4 for two or more.
GUEST_FUNCTION2(0x003A5340, 984, 0x003AB670, 984, func_003A5340) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D7890, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1792, 8, self);
    ctor_ext_part(ctx, c.o + 3392, 8, self);
    ctor_common_part(ctx, c.o + 4992, 8, self);
}

// The longest run here. The eighth part starts at 384 + 7 * 1408 = 10240 and ends at 11648. The
// guest size follows from the count as 624 + 6 * 180 = 1704.
GUEST_FUNCTION2(0x003A5720, 1704, 0x003ABA50, 1704, func_003A5720) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D7990, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
    ctor_common_part(ctx, c.o + 4608, 8, self);
    ctor_common_part(ctx, c.o + 6016, 8, self);
    ctor_common_part(ctx, c.o + 7424, 8, self);
    ctor_common_part(ctx, c.o + 8832, 8, self);
    ctor_common_part(ctx, c.o + 10240, 8, self);
}

// The smallest shape: one part at +384, with 3 passed to FactoryCtor and a size of 436. The other
// single-part classes repeat it with their own table address.
GUEST_FUNCTION2(0x003A5DD0, 436, 0x003AC100, 436, func_003A5DD0) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D7A10, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003A5F90, 436, 0x003AC2C0, 436, func_003A5F90) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D7A90, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

// Two CommonPartExt parts, so the second starts at 384 + 1600 = 1984 and not at +1792. The guest
// size stays 624, because it depends on how many parts there are and not on their kind.
GUEST_FUNCTION2(0x003A6150, 624, 0x003AC480, 624, func_003A6150) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D7B10, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x003A7AF0, 624, 0x003ADE20, 624, func_003A7AF0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D7F10, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x003A7D60, 624, 0x003AE090, 624, func_003A7D60) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D7F90, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x003A80F0, 436, 0x003AE420, 436, func_003A80F0) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D8010, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

// Five parts, which gives 624 + 3 * 180 = 1164 bytes of guest code. The extra store in the body is
// not counted separately in that figure.
GUEST_FUNCTION2(0x003A85E0, 1164, 0x003AE910, 1164, func_003A85E0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8110, self);
    // This word lies between the root and the first part at +384, in a stretch that the other
    // bodies here leave alone. It belongs to this class, so it is lost if the body is folded into
    // a shared run of parts.
    st<u32>(ctx, c.o + 352, 0);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
    ctor_common_part(ctx, c.o + 4608, 8, self);
    ctor_common_part(ctx, c.o + 6016, 8, self);
}

// The longer part comes first, so the CommonParts behind it start at +1984 and +3392, where a run
// of CommonParts alone would have +1792 and +3200.
GUEST_FUNCTION2(0x003A8A70, 804, 0x003AEDA0, 804, func_003A8A70) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8190, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1984, 8, self);
    ctor_common_part(ctx, c.o + 3392, 8, self);
}

GUEST_FUNCTION2(0x003AA280, 624, 0x003B05B0, 624, func_003AA280) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8310, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

// Four CommonPartExt parts, 1600 bytes apart; the last starts at 384 + 3 * 1600 = 5184 and ends at
// 6784.
GUEST_FUNCTION2(0x003AA4F0, 984, 0x003B0820, 984, func_003AA4F0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8390, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
    ctor_ext_part(ctx, c.o + 3584, 8, self);
    ctor_ext_part(ctx, c.o + 5184, 8, self);
}

// Also four parts and 984 bytes of guest code, but all CommonParts, so the last one starts at
// +4608 and the run ends at 6016.
GUEST_FUNCTION2(0x003AA9F0, 984, 0x003B0D20, 984, func_003AA9F0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8410, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
    ctor_common_part(ctx, c.o + 4608, 8, self);
}

GUEST_FUNCTION2(0x003AADD0, 436, 0x003B1100, 436, func_003AADD0) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D8490, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003AB270, 804, 0x003B15A0, 804, func_003AB270) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8590, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
}

GUEST_FUNCTION2(0x003AB9B0, 436, 0x003B1CE0, 436, func_003AB9B0) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D8790, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

// Table addresses do not always rise with the function addresses: this class has 0x4D8710, while
// the function before it has 0x4D8790. Do not derive one from the other.
GUEST_FUNCTION2(0x003ABDB0, 436, 0x003B20E0, 436, func_003ABDB0) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D8710, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003AC2D0, 624, 0x003B2600, 624, func_003AC2D0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8810, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x003AC540, 436, 0x003B2870, 436, func_003AC540) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D8890, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

// The single-part shape with a CommonPartExt. The size of 436 and the 3 for FactoryCtor are the
// same as for a single CommonPart.
GUEST_FUNCTION2(0x003AC700, 436, 0x003B2A30, 436, func_003AC700) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D8910, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
}

// The first part is a CommonPart, so the CommonPartExt behind it starts at +1792 and reaches to
// +3392. In the opposite order the second part would start at +1984.
GUEST_FUNCTION2(0x003AC8C0, 624, 0x003B2BF0, 624, func_003AC8C0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8990, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1792, 8, self);
}

// The stride changes halfway. The three CommonPartExt parts start at +384, +1984 and +3584, the
// CommonParts at +5184, +6592 and +8000. Six parts give 624 + 4 * 180 = 1344 bytes.
GUEST_FUNCTION2(0x003ACB30, 1344, 0x003B2E60, 1344, func_003ACB30) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D8A10, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
    ctor_ext_part(ctx, c.o + 3584, 8, self);
    ctor_common_part(ctx, c.o + 5184, 8, self);
    ctor_common_part(ctx, c.o + 6592, 8, self);
    ctor_common_part(ctx, c.o + 8000, 8, self);
}

// From this class on the tables lie in a lower range, at 0x4CB410 and up, although the function
// addresses keep rising.
GUEST_FUNCTION2(0x003AE570, 436, 0x003B48A0, 436, func_003AE570) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CB410, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003AE730, 436, 0x003B4A60, 436, func_003AE730) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CB490, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003AE8F0, 436, 0x003B4C20, 436, func_003AE8F0) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CB510, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003AEAB0, 624, 0x003B4DE0, 624, func_003AEAB0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CB590, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x003AED20, 436, 0x003B5050, 436, func_003AED20) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CB610, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003AEEE0, 624, 0x003B5210, 624, func_003AEEE0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CB690, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x003AF150, 436, 0x003B5480, 436, func_003AF150) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CB710, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

// Same layout as the class with tables 0x4D8990: a CommonPart, then a CommonPartExt at 384 + 1408
// = 1792.
GUEST_FUNCTION2(0x003B0360, 624, 0x003B6690, 624, func_003B0360) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CBD10, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x003B0B80, 624, 0x003B6EB0, 624, func_003B0B80) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CBE90, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x003B0DF0, 624, 0x003B7120, 624, func_003B0DF0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CBF10, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x003B1060, 624, 0x003B7390, 624, func_003B1060) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CBF90, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x003B16F0, 624, 0x003B7A20, 624, func_003B16F0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CC110, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x003B1D00, 624, 0x003B8030, 624, func_003B1D00) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CC210, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

// The table address steps back again here, to 0x4CBB10 after 0x4CC210 in the function before.
GUEST_FUNCTION2(0x003B2560, 436, 0x003B8890, 436, func_003B2560) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CBB10, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003B2720, 436, 0x003B8A50, 436, func_003B2720) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CC650, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}
}  // namespace guest
