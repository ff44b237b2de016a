// The multi-part factory classes: a FactoryObject root built in the body, the class's tables,
// then its parts back to back from +384, each in charge of its own RootObject.
#include "guest/drawables/drawables.h"
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

// Lays out composite objects at fixed offsets, so the work of each constructor lies in choosing
// part kinds and placing them. FactoryCtor supplies the object address and returns it at scope
// end, ctor_start builds the root and stores the class's tables, and the part helpers then run in
// rising address order. The spacing follows the kind of part: 1408 bytes for a common part, 1600
// for an ext part, 1472 for a matrix part and 640 for the effect node. Changing the kind of one
// part therefore moves every part behind it.
GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_0038AA40, 0x0038AA40, 0x00390D70);  // drawable part 0x4CDA20

// The NodeDrawable part of the effect class 0x4CED40, without a virtual base.
void multi_part_effect_node(GuestContext* ctx, u32 p, u32 ra) {
    call(ctx, func_00183640, ra, p);
    part_classes_level_4ced40(ctx, p);
}

namespace {
// The drawable part 0x4D2340 over the record emitter part.
void multi_part_emitter_drawable(GuestContext* ctx, u32 p, u32 ra) {
    call(ctx, func_0038AA40, ra, p);
    part_classes_drawable_words(ctx, p, EffectDrawableExt::vt[0]);
    st<u32>(ctx, p + 672, 0);
    st<u32>(ctx, p + 680, 0);
    // The point is built by a guest call because its last component is 1.0; the two fields before
    // it are plain zero words.
    call(ctx, func_00149480, ra, p + 688);
}
}  // namespace

GUEST_FUNCTION2(0x0038D350, 436, 0x00393680, 436, func_0038D350) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2F70, self);
    // The 8 is the part's size argument and not its length in bytes. Other constructors below pass
    // 2 and still place common parts 1408 bytes apart.
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x0038DBF0, 436, 0x00393F20, 436, func_0038DBF0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D30F0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x0038DDB0, 436, 0x003940E0, 436, func_0038DDB0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3170, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x0038FDE0, 436, 0x00396110, 436, func_0038FDE0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D38F0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x00391CF0, 436, 0x00398020, 436, func_00391CF0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3DF0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x00391EB0, 436, 0x003981E0, 436, func_00391EB0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3E70, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x00392070, 436, 0x003983A0, 436, func_00392070) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3EF0, self);
    // Differs from the single-part constructors around it in using an ext part, which has its own
    // helper and takes up 1600 bytes where another part follows.
    ctor_ext_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x00392230, 436, 0x00398560, 436, func_00392230) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3F70, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x0038D510, 436, 0x00393840, 436, func_0038D510) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2FF0, self);
    // The state group part is a common part with its RootObject further out, at +1664, so the
    // 1408-byte spacing of plain common parts would be too small for anything placed behind it.
    ctor_state_group_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x0038BB40, 984, 0x00391E70, 984, func_0038BB40) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2D70, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    // Ext parts are 1600 bytes apart: 384 + 1600 = 1984, then 3584 and 5184.
    ctor_ext_part(ctx, c.o + 1984, 8, self);
    ctor_ext_part(ctx, c.o + 3584, 8, self);
    ctor_ext_part(ctx, c.o + 5184, 8, self);
}

GUEST_FUNCTION2(0x0038E960, 984, 0x00394C90, 984, func_0038E960) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3370, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
    ctor_ext_part(ctx, c.o + 3584, 8, self);
    ctor_ext_part(ctx, c.o + 5184, 8, self);
}

GUEST_FUNCTION2(0x00390790, 984, 0x00396AC0, 984, func_00390790) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3A70, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    // Common parts are 1408 bytes apart: 384 + 1408 = 1792, then 3200 and 4608. With four parts of
    // this kind the last one starts 576 bytes earlier than in the four-ext layout.
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
    ctor_common_part(ctx, c.o + 4608, 8, self);
}

GUEST_FUNCTION2(0x00390DE0, 984, 0x00397110, 984, func_00390DE0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3B70, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
    // The spacing changes after this part: the ext part at 1984 ends at 3584, and the common part
    // placed there ends at 4992.
    ctor_common_part(ctx, c.o + 3584, 8, self);
    ctor_common_part(ctx, c.o + 4992, 8, self);
}

GUEST_FUNCTION2(0x003934B0, 984, 0x003997E0, 984, func_003934B0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D42F0, self);
    // Same offsets as func_00390790, but with a size argument of 2 for each part. The argument
    // does not affect where the next part goes.
    ctor_common_part(ctx, c.o + 384, 2, self);
    ctor_common_part(ctx, c.o + 1792, 2, self);
    ctor_common_part(ctx, c.o + 3200, 2, self);
    ctor_common_part(ctx, c.o + 4608, 2, self);
}

GUEST_FUNCTION2(0x00394360, 984, 0x0039A690, 984, func_00394360) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D46F0, self);
    ctor_common_part(ctx, c.o + 384, 2, self);
    // Two ext parts sit between common ones, so the steps are 1408, 1600 and 1600: 384, 1792,
    // 3392, 4992.
    ctor_ext_part(ctx, c.o + 1792, 2, self);
    ctor_ext_part(ctx, c.o + 3392, 2, self);
    ctor_common_part(ctx, c.o + 4992, 2, self);
}

GUEST_FUNCTION2(0x0038B8D0, 624, 0x00391C00, 624, func_0038B8D0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2CF0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x0038DF70, 624, 0x003942A0, 624, func_0038DF70) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D31F0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x0038ED40, 624, 0x00395070, 624, func_0038ED40) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D33F0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x0038F900, 624, 0x00395C30, 624, func_0038F900) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D37F0, self);
    ctor_matrix_part(ctx, c.o + 384, 8, self);
    // 384 + 1472 = 1856. A matrix part keeps its RootObject at +1416, which already lies beyond
    // the 1408 bytes of a common part.
    ctor_matrix_part(ctx, c.o + 1856, 8, self);
}

GUEST_FUNCTION2(0x0038FB70, 624, 0x00395EA0, 624, func_0038FB70) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3870, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x00390B70, 624, 0x00396EA0, 624, func_00390B70) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3AF0, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    // The ext part comes first, so the common part starts at 1984. func_00392990 has the opposite
    // order, and its second part starts at 1792.
    ctor_common_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x00391310, 720, 0x00397640, 720, func_00391310) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3C70, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    // The effect node takes no size argument and fills the 640 bytes between the ext parts: 1984 +
    // 640 = 2624.
    multi_part_effect_node(ctx, c.o + 1984, self);
    ctor_ext_part(ctx, c.o + 2624, 8, self);
}

GUEST_FUNCTION2(0x003915E0, 624, 0x00397910, 624, func_003915E0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3CF0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x00392720, 624, 0x00398A50, 624, func_00392720) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D4070, self);
    ctor_common_part(ctx, c.o + 384, 2, self);
    ctor_common_part(ctx, c.o + 1792, 2, self);
}

GUEST_FUNCTION2(0x00392990, 624, 0x00398CC0, 624, func_00392990) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D40F0, self);
    ctor_common_part(ctx, c.o + 384, 2, self);
    ctor_ext_part(ctx, c.o + 1792, 2, self);
}

GUEST_FUNCTION2(0x00393FA0, 624, 0x0039A2D0, 624, func_00393FA0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D45F0, self);
    ctor_common_part(ctx, c.o + 384, 2, self);
    ctor_common_part(ctx, c.o + 1792, 2, self);
}

GUEST_FUNCTION2(0x0038C5E0, 2244, 0x00392910, 2244, func_0038C5E0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2E70, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    // The single ext part moves the run of common parts to 1984. Ten of them follow at steps of
    // 1408, so the last starts at 1984 + 9 * 1408 = 14656.
    ctor_common_part(ctx, c.o + 1984, 8, self);
    ctor_common_part(ctx, c.o + 3392, 8, self);
    ctor_common_part(ctx, c.o + 4800, 8, self);
    ctor_common_part(ctx, c.o + 6208, 8, self);
    ctor_common_part(ctx, c.o + 7616, 8, self);
    ctor_common_part(ctx, c.o + 9024, 8, self);
    ctor_common_part(ctx, c.o + 10432, 8, self);
    ctor_common_part(ctx, c.o + 11840, 8, self);
    ctor_common_part(ctx, c.o + 13248, 8, self);
    ctor_common_part(ctx, c.o + 14656, 8, self);
}

GUEST_FUNCTION2(0x0038D7A0, 804, 0x00393AD0, 804, func_0038D7A0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3070, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
}

GUEST_FUNCTION2(0x0038E1E0, 804, 0x00394510, 804, func_0038E1E0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3270, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    // Three ext parts reach 3584 for the last start, against 3200 for the three common parts of
    // func_0038D7A0.
    ctor_ext_part(ctx, c.o + 1984, 8, self);
    ctor_ext_part(ctx, c.o + 3584, 8, self);
}

GUEST_FUNCTION2(0x0038E630, 804, 0x00394960, 804, func_0038E630) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D32F0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
}

GUEST_FUNCTION2(0x0038F5D0, 804, 0x00395900, 804, func_0038F5D0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3770, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
}

GUEST_FUNCTION2(0x00390250, 1344, 0x00396580, 1344, func_00390250) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D39F0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
    ctor_common_part(ctx, c.o + 4608, 8, self);
    // The ext part in fifth place pushes the last common part to 6016 + 1600 = 7616; after a
    // common part it would start at 7424.
    ctor_ext_part(ctx, c.o + 6016, 8, self);
    ctor_common_part(ctx, c.o + 7616, 8, self);
}

GUEST_FUNCTION2(0x00391850, 1172, 0x00397B80, 1172, func_00391850) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3D70, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
    ctor_common_part(ctx, c.o + 3200, 8, self);
    ctor_common_part(ctx, c.o + 4608, 8, self);
    ctor_common_part(ctx, c.o + 6016, 8, self);
    // These two words belong to the object itself and lie directly behind the fifth part, at 6016
    // + 1408 = 7424. The part constructors do not cover them, so they are cleared here.
    st<u32>(ctx, c.o + 7424, 0);
    st<u32>(ctx, c.o + 7428, 0);
}

GUEST_FUNCTION2(0x003923F0, 804, 0x00398720, 804, func_003923F0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3FF0, self);
    ctor_common_part(ctx, c.o + 384, 2, self);
    ctor_common_part(ctx, c.o + 1792, 2, self);
    ctor_common_part(ctx, c.o + 3200, 2, self);
}

GUEST_FUNCTION2(0x00392C00, 804, 0x00398F30, 804, func_00392C00) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D4170, self);
    ctor_common_part(ctx, c.o + 384, 2, self);
    ctor_common_part(ctx, c.o + 1792, 2, self);
    ctor_common_part(ctx, c.o + 3200, 2, self);
}

GUEST_FUNCTION2(0x00392F30, 804, 0x00399260, 804, func_00392F30) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D41F0, self);
    ctor_ext_part(ctx, c.o + 384, 2, self);
    // The leading ext part shifts both common parts by 192 bytes compared with func_00392C00: 1984
    // and 3392 in place of 1792 and 3200.
    ctor_common_part(ctx, c.o + 1984, 2, self);
    ctor_common_part(ctx, c.o + 3392, 2, self);
}

GUEST_FUNCTION2(0x00393B70, 1072, 0x00399EA0, 1072, func_00393B70) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D4570, self);
    ctor_common_part(ctx, c.o + 384, 2, self);
    ctor_common_part(ctx, c.o + 1792, 2, self);
    ctor_common_part(ctx, c.o + 3200, 2, self);
    ctor_common_part(ctx, c.o + 4608, 2, self);
    // The drawable follows the fourth common part at 4608 + 1408 = 6016. Its own fields therefore
    // land at object offsets 6688, 6696 and 6704.
    multi_part_emitter_drawable(ctx, c.o + 6016, self);
}
}  // namespace guest
