// Destructors of the multi-part factory classes with tables 0x4D7110 to 0x4D8A10 (guest 0x219FE0
// up to 0x222280, but for func_0021FE10): their parts from the highest offset down, each as its
// kind's stage, then the root.
#include "guest/drawables/drawables.h"
#include "guest/factory_dtors_b/factory_dtors_b.h"
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Tears down guest objects made of a root and one or more embedded parts, with one function for
// each class. Every destructor takes the same path: FactoryDtor yields the object's address, a
// zero address ends the work, dtor_level enters the class's level with its table, the parts go
// from the highest offset down, and stage_factory_object finishes the root. Drawable parts go
// through a shared helper, the others straight to the stage of their kind. No state is kept here
// between calls. The functions differ just in table, part kinds and offsets, so these must agree
// with the layout of the class.
GUEST_DECLARE_EU(func_001C8FD0);
GUEST_DECLARE_EU(func_002049E0);
GUEST_DECLARE_EU(func_00182C90);
GUEST_DECLARE_EU(func_00186260);
GUEST_DECLARE_EU(func_001DD240);

// A drawable part at p of class W: its five words (the fifth at +336 on the NodeDrawable layout,
// else +496), its body where its kind has one, its base destructor with 0.
void dtors_b_drawable_part(GuestContext* ctx, u32 p, u32 w, bool node_layout, bool body, GuestFunction base, u32 ra) {
    // The flag has to fit the class behind w: with the wrong layout the fifth word lands 160 bytes
    // off (496 - 336), over some other field, and the real one keeps its old value.
    if (node_layout) {
        node_words(ctx, p, w);
    } else {
        drawable_words(ctx, p, w);
    }
    // The words of w are in place before the body runs, so the body works on a part that carries
    // its own class's words. The base destructor follows the body, in the C++ order of derived
    // before base.
    if (body) part_body(ctx, p, ra);
    // p is an address inside the whole object and not an allocation of its own, so nothing may
    // free it here. The call gets its return address from dtor_ra, derived from the ra that the
    // caller passes on.
    call(ctx, base, dtor_ra(ctx, ra), p, 0u);
}

// The second macro argument is the length of the guest function in bytes: 0x219FE0 + 1584 =
// 0x21A610, where the next one starts. With common and ext parts alone the length is 240 + 192 for
// each part, here 240 + 7 * 192 = 1584, a quick check that no part was left out.
GUEST_FUNCTION_EU(0x00219FE0, 1584, func_00219FE0) {
    FactoryDtor d(ctx, self, entry, false);
    // A zero object ends the call before the first store. Otherwise the table and the parts would
    // be written at small guest addresses, such as 0 + 9408.
    if (d.o == 0) return;
    // The class's own level comes before its parts: its code may still need them whole, while the
    // parts need nothing from it.
    dtor_level(ctx, d.o, 0x004D7110, self);
    // An ext part takes 1600 bytes and a common part 1408. Three common parts from +384 end at 384
    // + 3 * 1408 = 4608, where the ext parts begin, and the last of these starts at 4608 + 3 *
    // 1600 = 9408.
    stage_ext_part(ctx, d.o + 9408, self);
    stage_ext_part(ctx, d.o + 7808, self);
    stage_ext_part(ctx, d.o + 6208, self);
    stage_ext_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    // The root comes last because it begins at offset 0, below the parts, and falling offsets are
    // the reverse of the order in which C++ builds a base and its members.
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021A610, 624, func_0021A610) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7190, self);
    // The second ext part starts one ext size above the first: 384 + 1600 = 1984. A common part in
    // the first place would put it at 1792 instead.
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021A880, 340, func_0021A880) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7210, self);
    // A lone drawable part sits at +352, not at the +384 used for the first common, ext or grouped
    // part. This kind has a body, which accounts for the guest length of 340 against 320 for the
    // kinds without one.
    dtors_b_drawable_part(ctx, d.o + 352, 0x004CEEE0, false, true, func_001C8FD0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021A9E0, 1008, func_0021A9E0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7290, self);
    // The kinds are mixed, so the steps between offsets differ: 384 + 1408 = 1792, then + 1600 =
    // 3392, then + 1600 = 4992. Exchanging two kinds without moving the offsets would make the
    // stages work on the wrong bytes.
    stage_common_part(ctx, d.o + 4992, self);
    stage_ext_part(ctx, d.o + 3392, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021ADD0, 624, func_0021ADD0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7310, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021B040, 1584, func_0021B040) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7390, self);
    // Two ext parts lie lowest and five common parts above them: 384 + 2 * 1600 = 3584, and 3584 +
    // 4 * 1408 = 9216 for the last.
    stage_common_part(ctx, d.o + 9216, self);
    stage_common_part(ctx, d.o + 7808, self);
    stage_common_part(ctx, d.o + 6400, self);
    stage_common_part(ctx, d.o + 4992, self);
    stage_common_part(ctx, d.o + 3584, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021B670, 320, func_0021B670) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7410, self);
    // No body runs for this kind, so its words are followed directly by func_002049E0. The table
    // and that base destructor belong together and recur as a pair in later classes.
    dtors_b_drawable_part(ctx, d.o + 352, 0x004D2400, false, false, func_002049E0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021B7B0, 320, func_0021B7B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7490, self);
    // The table differs from that of func_0021A880, yet the base destructor is the same
    // func_001C8FD0. The base therefore can't be worked out from the function alone, and w, body
    // and base must be changed together.
    dtors_b_drawable_part(ctx, d.o + 352, EffectDrawableExt::vt[0], false, false, func_001C8FD0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021B8F0, 1008, func_0021B8F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7510, self);
    // Four common parts in a row: 384 + 3 * 1408 = 4608 for the highest.
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021BCE0, 340, func_0021BCE0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7590, self);
    // The one part here on the node layout, hence the first true. Its fifth word goes to 352 + 336
    // = 688 of the whole object, where the other layout would give 352 + 496 = 848.
    dtors_b_drawable_part(ctx, d.o + 352, 0x004CF1E0, true, true, func_00182C90, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021BE40, 624, func_0021BE40) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7610, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021C0B0, 432, func_0021C0B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7690, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021C260, 432, func_0021C260) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7710, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021C410, 432, func_0021C410) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7790, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021C5C0, 624, func_0021C5C0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7810, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021C830, 1008, func_0021C830) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    // The parts and offsets equal those of func_0021A9E0. The table is what tells the two classes
    // apart, so the functions can't stand in for each other.
    dtor_level(ctx, d.o, 0x004D7890, self);
    stage_common_part(ctx, d.o + 4992, self);
    stage_ext_part(ctx, d.o + 3392, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021CC20, 432, func_0021CC20) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7910, self);
    // An ext part and a common part can both come first at +384, so the offset doesn't show the
    // kind. The guest length doesn't either, as both give 432.
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021CDD0, 1776, func_0021CDD0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7990, self);
    // Eight common parts, the longest run here: 384 + 7 * 1408 = 10240, and the guest length is
    // 240 + 8 * 192 = 1776.
    stage_common_part(ctx, d.o + 10240, self);
    stage_common_part(ctx, d.o + 8832, self);
    stage_common_part(ctx, d.o + 7424, self);
    stage_common_part(ctx, d.o + 6016, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021D4C0, 432, func_0021D4C0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7A10, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021D670, 432, func_0021D670) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7A90, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021D820, 624, func_0021D820) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7B10, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021DA90, 432, func_0021DA90) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7B90, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021DC40, 320, func_0021DC40) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7C10, self);
    dtors_b_drawable_part(ctx, d.o + 352, 0x004D2400, false, false, func_002049E0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021DD80, 320, func_0021DD80) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7C90, self);
    dtors_b_drawable_part(ctx, d.o + 352, EffectDrawableExt::vt[0], false, false, func_001C8FD0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021DEC0, 320, func_0021DEC0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7D10, self);
    // Another drawable kind without a body, with a base destructor of its own, func_00186260, in
    // place of the two used by the other bodiless parts.
    dtors_b_drawable_part(ctx, d.o + 352, BillboardSprayEmitter::vt[0], false, false, func_00186260, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021E000, 1300, func_0021E000) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7E10, self);
    // The drawable part lies above five common parts, at 384 + 5 * 1408 = 7424, so it goes first.
    // Its words, body call and base call add 100 bytes to the guest length: 1200 + 100 = 1300.
    dtors_b_drawable_part(ctx, d.o + 7424, RingEmitterManager::vt_arc, false, true, func_001DD240, self);
    stage_common_part(ctx, d.o + 6016, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021E520, 1492, func_0021E520) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7E90, self);
    // One common part more than in func_0021E000 moves the drawable part up by 1408, from 7424 to
    // 8832.
    dtors_b_drawable_part(ctx, d.o + 8832, RingEmitterManager::vt_arc, false, true, func_001DD240, self);
    stage_common_part(ctx, d.o + 7424, self);
    stage_common_part(ctx, d.o + 6016, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021EB00, 624, func_0021EB00) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7F10, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021ED70, 624, func_0021ED70) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7F90, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021EFE0, 432, func_0021EFE0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8010, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021F190, 532, func_0021F190) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8090, self);
    // This part takes the vt table where the two earlier ring parts take vt_arc. The body flag and
    // the base destructor are the same, so the table alone marks the variant.
    dtors_b_drawable_part(ctx, d.o + 1792, RingEmitterManager::vt, false, true, func_001DD240, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021F3B0, 1200, func_0021F3B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8110, self);
    stage_common_part(ctx, d.o + 6016, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021F860, 816, func_0021F860) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8190, self);
    // Here the ext part lies lowest, so the common parts start at 384 + 1600 = 1984 and 1984 +
    // 1408 = 3392, not at 1792 and 3200.
    stage_common_part(ctx, d.o + 3392, self);
    stage_common_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021FB90, 320, func_0021FB90) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8210, self);
    dtors_b_drawable_part(ctx, d.o + 352, 0x004D2400, false, false, func_002049E0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0021FCD0, 320, func_0021FCD0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8290, self);
    dtors_b_drawable_part(ctx, d.o + 352, EffectDrawableExt::vt[0], false, false, func_001C8FD0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00220080, 1008, func_00220080) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8390, self);
    // Four ext parts, the highest at 384 + 3 * 1600 = 5184. Four common parts would end their run
    // at 4608, though the guest length of 1008 is the same for both.
    stage_ext_part(ctx, d.o + 5184, self);
    stage_ext_part(ctx, d.o + 3584, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00220470, 1008, func_00220470) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8410, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00220860, 432, func_00220860) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8490, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00220A10, 428, func_00220A10) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8510, self);
    // The one grouped part here, with a stage of its own. The guest length is 428, not the 432 of
    // a single common or ext part, so the stages aren't interchangeable.
    stage_grouped_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00220BC0, 816, func_00220BC0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8590, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00220EF0, 320, func_00220EF0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8610, self);
    dtors_b_drawable_part(ctx, d.o + 352, 0x004D2400, false, false, func_002049E0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00221030, 320, func_00221030) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8690, self);
    dtors_b_drawable_part(ctx, d.o + 352, EffectDrawableExt::vt[0], false, false, func_001C8FD0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00221170, 432, func_00221170) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8710, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00221320, 432, func_00221320) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8790, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x002214D0, 624, func_002214D0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8810, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00221740, 432, func_00221740) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8890, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x002218F0, 432, func_002218F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8910, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00221AA0, 624, func_00221AA0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8990, self);
    // The reverse of func_0021F860's order: the common part lies lowest, so the ext part above it
    // starts at 384 + 1408 = 1792.
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00221D10, 1392, func_00221D10) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D8A10, self);
    // Three ext parts reach up to 384 + 3 * 1600 = 5184, and three common parts follow at 5184,
    // 6592 and 8000. The guest length fits six parts: 240 + 6 * 192 = 1392.
    stage_common_part(ctx, d.o + 8000, self);
    stage_common_part(ctx, d.o + 6592, self);
    stage_common_part(ctx, d.o + 5184, self);
    stage_ext_part(ctx, d.o + 3584, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

}  // namespace guest
