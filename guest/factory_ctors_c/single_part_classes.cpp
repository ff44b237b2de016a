// The single-part factory classes: SinglePartObject (PartFactoryBase, tables 0x4E1F20 / 0x4E1F38,
// a CommonPart at +384 and the part key at +1792) with fourteen subclasses that differ only in their
// tables and their key. Each has its Japanese copy 0x6330 further on.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

// Builds and tears down fourteen leaf classes, then readies built objects for use. Each
// constructor hands ctor_leaf a part key and a table address, and its destructor hands dtor_leaf
// the same table address, so the two literals of a pair must change together. The two functions at
// the end run on an object that is already constructed: they reset its PartList, reset the
// embedded part with the key kept behind it, and append that part to the list.
GUEST_FUNCTION2(0x003A52D0, 112, 0x003AB600, 112, func_003A52D0) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 16, 0x004E0C20, self);
}
GUEST_FUNCTION2(0x003A5220, 168, 0x003AB550, 168, func_003A5220) {
    FactoryDtor f(ctx, self, false, true);
    // A null object skips the teardown, but the test comes after the FactoryDtor is set up, so
    // that step runs for null too.
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0C20, self);
}

// Table addresses step down by 0x80 from class to class while the code addresses rise: 0x4E0C20 -
// 0x80 gives this 0x4E0BA0.
GUEST_FUNCTION2(0x003A8080, 112, 0x003AE3B0, 112, func_003A8080) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 7, 0x004E0BA0, self);
}
GUEST_FUNCTION2(0x003A7FD0, 168, 0x003AE300, 168, func_003A7FD0) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0BA0, self);
}

GUEST_FUNCTION2(0x003A8360, 112, 0x003AE690, 112, func_003A8360) {
    FactoryCtor f(ctx);
    // Keys are not unique, so a key cannot identify a class: 5 is also passed by func_003AB040 and
    // func_003ABC20, while 7 and 19 are each passed by two classes. The table address is what
    // differs every time.
    ctor_leaf(ctx, f.o, false, 5, 0x004E0B20, self);
}
GUEST_FUNCTION2(0x003A82B0, 168, 0x003AE5E0, 168, func_003A82B0) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0B20, self);
}

GUEST_FUNCTION2(0x003A8E50, 112, 0x003AF180, 112, func_003A8E50) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 22, 0x004E0AA0, self);
}
GUEST_FUNCTION2(0x003A8DA0, 168, 0x003AF0D0, 168, func_003A8DA0) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0AA0, self);
}

GUEST_FUNCTION2(0x003A9850, 112, 0x003AFB80, 112, func_003A9850) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 20, 0x004E0A20, self);
}
// In each pair the destructor lies 0xB0 before its constructor, here 0x3A97A0 and 0x3A9850.
GUEST_FUNCTION2(0x003A97A0, 168, 0x003AFAD0, 168, func_003A97A0) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0A20, self);
}

GUEST_FUNCTION2(0x003A9970, 112, 0x003AFCA0, 112, func_003A9970) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 19, 0x004E09A0, self);
}
GUEST_FUNCTION2(0x003A98C0, 168, 0x003AFBF0, 168, func_003A98C0) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E09A0, self);
}

GUEST_FUNCTION2(0x003AA980, 112, 0x003B0CB0, 112, func_003AA980) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 11, 0x004E0920, self);
}
GUEST_FUNCTION2(0x003AA8D0, 168, 0x003B0C00, 168, func_003AA8D0) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0920, self);
}

GUEST_FUNCTION2(0x003AB040, 112, 0x003B1370, 112, func_003AB040) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 5, 0x004E08A0, self);
}
GUEST_FUNCTION2(0x003AAF90, 168, 0x003B12C0, 168, func_003AAF90) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E08A0, self);
}

GUEST_FUNCTION2(0x003AB940, 112, 0x003B1C70, 112, func_003AB940) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 7, 0x004E0820, self);
}
GUEST_FUNCTION2(0x003AB890, 168, 0x003B1BC0, 168, func_003AB890) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0820, self);
}

GUEST_FUNCTION2(0x003ABC20, 112, 0x003B1F50, 112, func_003ABC20) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 5, 0x004E07A0, self);
}
GUEST_FUNCTION2(0x003ABB70, 168, 0x003B1EA0, 168, func_003ABB70) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E07A0, self);
}

GUEST_FUNCTION2(0x003ABD40, 112, 0x003B2070, 112, func_003ABD40) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 3, 0x004E0720, self);
}
GUEST_FUNCTION2(0x003ABC90, 168, 0x003B1FC0, 168, func_003ABC90) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0720, self);
}

GUEST_FUNCTION2(0x003AC020, 112, 0x003B2350, 112, func_003AC020) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 19, 0x004E06A0, self);
}
GUEST_FUNCTION2(0x003ABF70, 168, 0x003B22A0, 168, func_003ABF70) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E06A0, self);
}

GUEST_FUNCTION2(0x003AC140, 112, 0x003B2470, 112, func_003AC140) {
    FactoryCtor f(ctx);
    ctor_leaf(ctx, f.o, false, 18, 0x004E0620, self);
}
GUEST_FUNCTION2(0x003AC090, 168, 0x003B23C0, 168, func_003AC090) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E0620, self);
}

GUEST_FUNCTION2(0x003AC260, 112, 0x003B2590, 112, func_003AC260) {
    FactoryCtor f(ctx);
    // The last of the fourteen tables, thirteen steps of 0x80 below the first: 0x4E0C20 - 0x680 =
    // 0x4E05A0.
    ctor_leaf(ctx, f.o, false, 17, 0x004E05A0, self);
}
GUEST_FUNCTION2(0x003AC1B0, 168, 0x003B24E0, 168, func_003AC1B0) {
    FactoryDtor f(ctx, self, false, true);
    if (f.o != 0) dtor_leaf(ctx, f.o, false, 0x004E05A0, self);
}

}  // namespace guest

namespace guest {

// The 0x6330 distance to the Japanese copy does not hold for these four: the PartList functions
// lie 0x1430 further on and the part resets 0x1E40, so each needs its own pair of addresses.
GUEST_DECLARE2(func_001B5750, 0x001B5750, 0x001B6B80);  // PartList cursor reset
GUEST_DECLARE2(func_001EAC90, 0x001EAC90, 0x001ECAD0);  // CommonPart reset with its key
GUEST_DECLARE2(func_001ED2A0, 0x001ED2A0, 0x001EF0E0);  // CommonPart reset
GUEST_DECLARE2(func_001B50F0, 0x001B50F0, 0x001B6520);  // PartList append

// The set-up of a single-part object: the PartList's cursors, the part's key and reset, then the
// part appended to the list (the append refuses a full list, so a repeated set-up stays within it).
GUEST_FUNCTION2(0x003B32D0, 0x40, 0x003B9600, 0x40, func_003B32D0) {
    Frame f(ctx, 32);
    // $s0 is overwritten below, so the caller's full 128 bits are saved first; they fill bytes 0
    // to 15 of the frame, which puts $ra at 16.
    f.save128(S0, 0);
    f.save(RA, 16);
    const u32 o = arg<0>(ctx);
    set_reg(ctx, S0, o);
    call(ctx, func_001B5750, self, o);
    // The key is the word directly behind the CommonPart: 384 + 1408 = 1792. It has to be in place
    // from construction, since nothing here supplies a default.
    call(ctx, func_001EAC90, self, o + 384, ld<u32>(ctx, o + 1792));
    // The appended part is embedded in the object that holds the list, so both share one lifetime.
    call(ctx, func_001B50F0, self, o, o + 384);
}

// The same for the CommonPartExt layout: its key stored by the method before a reset without one.
GUEST_FUNCTION2(0x003B3310, 0x40, 0x003B9640, 0x40, func_003B3310) {
    Frame f(ctx, 32);
    f.save128(S0, 0);
    f.save(RA, 16);
    const u32 o = arg<0>(ctx);
    set_reg(ctx, S0, o);
    call(ctx, func_001B5750, self, o);
    // The longer part moves the key to 384 + 1600 = 1984, and its copy goes to +1512 within the
    // part (1896 - 384). This store must stay ahead of the reset, which gets only the part's
    // address and would otherwise run with whatever key the part held before.
    st<u32>(ctx, o + 1896, ld<u32>(ctx, o + 1984));
    call(ctx, func_001ED2A0, self, o + 384);
    call(ctx, func_001B50F0, self, o, o + 384);
}

}  // namespace guest
