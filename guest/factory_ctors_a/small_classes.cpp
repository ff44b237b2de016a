// The small factory classes: a FactoryObject root, an intermediate class that holds the parts, a
// member array or plain fields, and the class itself with nothing but its tables. The return
// addresses of the calls are the offsets the descriptions give from each constructor.
#include "guest/common_object_core/common_object_core.h"
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

// Constructs small factory objects in guest memory by running the same steps for each class.
// FactoryCtor yields the object address, ctor_root_and_base sets up the root and the intermediate
// class's table, the members are built at fixed offsets, and ctor_own then stores the final
// class's table. Classes that share an intermediate table also share its member layout and differ
// in their own table or a constant. Return addresses are computed from self, the entry of the
// running constructor, so a helper shared by several constructors relies on their calls sitting at
// the same offset.
GUEST_DECLARE(func_001023D0);     // static array construction
GUEST_DECLARE2(func_001B4EB0, 0x001B4EB0, 0x001B62E0);  // scheduled-object reset
GUEST_DECLARE2(func_0038AA40, 0x0038AA40, 0x00390D70);  // drawable part 0x4CDA20
GUEST_DECLARE_EU(func_0038A680);  // node part 0x4CF8A0
GUEST_DECLARE2(func_00393A90, 0x00393A90, 0x00399DC0);  // drawable part 0x4CEEE0
GUEST_DECLARE2(func_00394970, 0x00394970, 0x0039ACA0);  // drawable part 0x4CE960
GUEST_DECLARE2(func_00394AA0, 0x00394AA0, 0x0039ADD0);  // drawable part 0x4CE7E0
GUEST_DECLARE2(func_00303ED0, 0x00303ED0, 0x00308D90);  // drawable part 0x4CE8A0

namespace {
// The four scheduled objects of the array classes at +352, 400 bytes apart, then their two fields.
// The element constructor is the release's own; the element destructor keeps its European address
// in both releases, as its Japanese one is not known: the construction routine never calls it.
void small_classes_array(GuestContext* ctx, u32 o, u32 self) {
    // The elements start at +352, +752, +1152 and +1552. The return address is relative to the
    // caller, so self must be the entry of the constructor that uses this helper; func_0038AF30,
    // for example, gives 0x0038AF7C.
    call(ctx, func_001023D0, self + 0x4C, o + 352, rel(0x0038AFB0, 0x003912E0), 0x001B1080u, 400u, 4u);
    // The array ends at 352 + 4 * 400 = 1952, so these fields lie just past the last element and
    // are not touched by its constructor.
    st<u8>(ctx, o + 1952, 0);
    st<u32>(ctx, o + 1960, 0);
}
// The scheduled object's own fields, then its reset.
void small_classes_element(GuestContext* ctx, u32 o, u32 self) {
    st<u32>(ctx, o + 352, 0);
    st<u32>(ctx, o + 364, 0);
    // This halfword starts with all bits set, unlike the two words before it, which start at zero.
    st<u16>(ctx, o + 376, 0xFFFF);
    // The reset runs once the fields hold their start values, and it takes the whole object, not
    // the address of the fields at +352.
    call(ctx, func_001B4EB0, self + 0x44, o);
}
}  // namespace

GUEST_FUNCTION_EU(0x0038A9D0, 104, func_0038A9D0) {
    FactoryCtor c(ctx);
    // The intermediate table stands while the members are built; ctor_own at the end replaces it,
    // so that call has to stay last.
    ctor_root_and_base(ctx, c.o, 0x004CDBE0, self);
    call(ctx, func_0038AA40, self + 0x34, c.o + 352);
    // The node part begins 672 bytes after the drawable part. Its own last store is at +1216,
    // which is +2240 in this object.
    call(ctx, func_0038A680, self + 0x3C, c.o + 1024);
    ctor_own(ctx, c.o, 0x004CDB60);
}

GUEST_FUNCTION2(0x0038AF30, 128, 0x00391260, 128, func_0038AF30) {
    FactoryCtor c(ctx);
    // The four array classes pass this same intermediate table and differ only in the table stored
    // at the end.
    ctor_root_and_base(ctx, c.o, 0x004CD5A0, self);
    small_classes_array(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D1F40);
}

GUEST_FUNCTION2(0x0038B010, 128, 0x00391340, 128, func_0038B010) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004CD5A0, self);
    small_classes_array(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D1FC0);
}

GUEST_FUNCTION2(0x0038B090, 128, 0x003913C0, 128, func_0038B090) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004CD5A0, self);
    small_classes_array(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D2040);
}

GUEST_FUNCTION2(0x0038B550, 128, 0x00391880, 128, func_0038B550) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004CD5A0, self);
    small_classes_array(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D1E30);
}

GUEST_FUNCTION2(0x0038AFB0, 88, 0x003912E0, 88, func_0038AFB0) {
    FactoryCtor c(ctx);
    // This is the element constructor that small_classes_array hands to the array routine. It has
    // no further class level, so the scheduled table stays in place as the final one.
    ctor_root_and_base(ctx, c.o, ScheduledObject::vt_scheduled, self);
    small_classes_element(ctx, c.o, self);
}

GUEST_FUNCTION2(0x0038B5D0, 112, 0x00391900, 112, func_0038B5D0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, ScheduledObject::vt_scheduled, self);
    small_classes_element(ctx, c.o, self);
    // Same construction as func_0038AFB0 with one more level on top: the scheduled table is in
    // place during the reset and is replaced only afterwards.
    ctor_own(ctx, c.o, 0x004D1DA0);
}

GUEST_FUNCTION2(0x0038C1D0, 112, 0x00392500, 112, func_0038C1D0) {
    FactoryCtor c(ctx);
    // This and the five constructors after it write out the steps of ctor_leaf with the plain
    // base: root, base table, part, constant, own table.
    ctor_root_and_base(ctx, c.o, 0x004E1F20, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    // The constant sits directly behind the CommonPart, at 384 + 1408 = 1792.
    st<u32>(ctx, c.o + 1792, 10);
    // The destructor func_0038C0E0 stores this same table before it steps down to the base, so the
    // two addresses must be changed together.
    ctor_own(ctx, c.o, 0x004E1FA0);
}

GUEST_FUNCTION2(0x0038CF60, 112, 0x00393290, 112, func_0038CF60) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004E1F20, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    st<u32>(ctx, c.o + 1792, 8);
    ctor_own(ctx, c.o, 0x004E1EA0);
}

GUEST_FUNCTION2(0x0038D080, 112, 0x003933B0, 112, func_0038D080) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004E1F20, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    // The constant does not identify a class: func_0038DB80 and func_0038E5C0 store 7 as well, and
    // only their tables tell the three apart.
    st<u32>(ctx, c.o + 1792, 7);
    ctor_own(ctx, c.o, 0x004E1E20);
}

GUEST_FUNCTION2(0x0038DB80, 112, 0x00393EB0, 112, func_0038DB80) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004E1F20, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    st<u32>(ctx, c.o + 1792, 7);
    ctor_own(ctx, c.o, 0x004E1DA0);
}

GUEST_FUNCTION2(0x0038E5C0, 112, 0x003948F0, 112, func_0038E5C0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004E1F20, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    st<u32>(ctx, c.o + 1792, 7);
    ctor_own(ctx, c.o, 0x004E1D20);
}

GUEST_FUNCTION2(0x003901E0, 112, 0x00396510, 112, func_003901E0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004E1F20, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    st<u32>(ctx, c.o + 1792, 4);
    // Paired with the destructor func_00390130, which names the same table.
    ctor_own(ctx, c.o, 0x004E1C20);
}

GUEST_FUNCTION2(0x0038F240, 120, 0x00395570, 120, func_0038F240) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D8810, self);
    call(ctx, func_0038F2C0, self + 0x3C, c.o + 384, 1u, 8u);
    // func_0038F2C0 builds the longer CommonPartExt, so the second part starts at 384 + 1600 =
    // 1984. Its call returns 0x10 bytes after the first one.
    call(ctx, func_0038F2C0, self + 0x4C, c.o + 1984, 1u, 8u);
    ctor_own(ctx, c.o, 0x004D3570);
}

GUEST_FUNCTION2(0x0038F470, 104, 0x003957A0, 104, func_0038F470) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D8890, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    // No constant is stored after the part in this class, unlike the leaf classes above.
    ctor_own(ctx, c.o, 0x004D35F0);
}

GUEST_FUNCTION2(0x0038F4E0, 104, 0x00395810, 104, func_0038F4E0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D8910, self);
    call(ctx, func_0038F2C0, self + 0x3C, c.o + 384, 1u, 8u);
    ctor_own(ctx, c.o, 0x004D3670);
}

GUEST_FUNCTION2(0x0038F550, 120, 0x00395880, 120, func_0038F550) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D8990, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    // The first part is a plain CommonPart, so the CommonPartExt follows at 384 + 1408 = 1792, not
    // at 1984.
    call(ctx, func_0038F2C0, self + 0x4C, c.o + 1792, 1u, 8u);
    ctor_own(ctx, c.o, 0x004D36F0);
}

GUEST_FUNCTION2(0x003900C0, 104, 0x003963F0, 104, func_003900C0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D8790, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 8u);
    ctor_own(ctx, c.o, 0x004D3970);
}

GUEST_FUNCTION2(0x00393890, 104, 0x00399BC0, 104, func_00393890) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D6F10, self);
    // The last argument is 2 in this constructor and the next two, where the other part classes
    // here pass 8.
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 2u);
    ctor_own(ctx, c.o, 0x004D4370);
}

GUEST_FUNCTION2(0x00393900, 152, 0x00399C30, 152, func_00393900) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D6F90, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 2u);
    // Four plain parts at a spacing of 1408 bytes: 384, 1792, 3200 and 4608. Each return address
    // is 0x10 past the one before, from 0x3C to 0x6C.
    call(ctx, func_0038C3F0, self + 0x4C, c.o + 1792, 1u, 2u);
    call(ctx, func_0038C3F0, self + 0x5C, c.o + 3200, 1u, 2u);
    call(ctx, func_0038C3F0, self + 0x6C, c.o + 4608, 1u, 2u);
    ctor_own(ctx, c.o, 0x004D43F0);
}

GUEST_FUNCTION2(0x003939A0, 136, 0x00399CD0, 136, func_003939A0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D7010, self);
    call(ctx, func_0038C3F0, self + 0x3C, c.o + 384, 1u, 2u);
    call(ctx, func_0038F2C0, self + 0x4C, c.o + 1792, 1u, 2u);
    // The spacing depends on the part before: 1408 bytes after the plain part gives 1792, then
    // 1600 after the CommonPartExt gives 3392.
    call(ctx, func_0038F2C0, self + 0x5C, c.o + 3392, 1u, 2u);
    ctor_own(ctx, c.o, 0x004D4470);
}

GUEST_FUNCTION2(0x00393A30, 96, 0x00399D60, 96, func_00393A30) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D7090, self);
    // The member fills its own tables and fields relative to +352; its final field, 1.0 at +700,
    // ends up at +1052 of this object.
    call(ctx, func_00393A90, self + 0x34, c.o + 352);
    ctor_own(ctx, c.o, 0x004D44F0);
}

GUEST_FUNCTION2(0x00394740, 96, 0x0039AA70, 96, func_00394740) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D4870, self);
    call(ctx, func_00303ED0, self + 0x34, c.o + 352);
    ctor_own(ctx, c.o, 0x004D4770);
}

GUEST_FUNCTION2(0x003947A0, 96, 0x0039AAD0, 96, func_003947A0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D4870, self);
    // Same intermediate table and drawable member as func_00394740; only the final table differs.
    call(ctx, func_00303ED0, self + 0x34, c.o + 352);
    ctor_own(ctx, c.o, 0x004D47F0);
}

GUEST_FUNCTION2(0x00394A40, 96, 0x0039AD70, 96, func_00394A40) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D49F0, self);
    call(ctx, func_00394AA0, self + 0x34, c.o + 352);
    ctor_own(ctx, c.o, 0x004D48F0);
}

GUEST_FUNCTION2(0x00394B60, 96, 0x0039AE90, 96, func_00394B60) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D49F0, self);
    // Shares its intermediate table and member constructor with func_00394A40, so a change to the
    // layout of one applies to both.
    call(ctx, func_00394AA0, self + 0x34, c.o + 352);
    ctor_own(ctx, c.o, 0x004D4970);
}

GUEST_FUNCTION2(0x00394D00, 96, 0x0039B030, 96, func_00394D00) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D4B70, self);
    call(ctx, func_00394970, self + 0x34, c.o + 352);
    ctor_own(ctx, c.o, 0x004D4A70);
}

GUEST_FUNCTION2(0x00394D60, 96, 0x0039B090, 96, func_00394D60) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D4B70, self);
    // The member constructor stacks three levels at +352, DrawableBase, 0x4CEA30 and the stream
    // emitter, and is complete before this class's own table is stored.
    call(ctx, func_00394970, self + 0x34, c.o + 352);
    ctor_own(ctx, c.o, 0x004D4AF0);
}

}  // namespace guest
