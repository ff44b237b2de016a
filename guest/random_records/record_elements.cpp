// The record element classes of a record-built scene: the RecordElement base and its animated,
// linked, model, placed-model and overlay kinds, with their constructors, destructors, visual
// creators, the base levels' release methods and the animated element's record attach; and the
// KeyTrackCursor of type-101 records, whose constructor lies beside them.
#include "guest/random_records/random_records.h"
#include "guest/element2d/static_model_element.h"
#include "guest/text_archive/screen_effect.h"

namespace guest {

namespace {
// The size covers all the parts placed by fixed offsets below; the last word written is at 400 +
// 416 = 816.
constexpr u32 elements_visual_bytes = 832;

// Zeroed members let a release run on an element that never received them, because delete_member
// skips a zero pointer.
void elements_base(GuestContext* ctx, u32 e) {
    RecordElement::vtable.set(ctx, e, RecordElement::vt_base);
    RecordElement::main.set(ctx, e, 0);
    RecordElement::animation.set(ctx, e, 0);
    RecordElement::cursor.set(ctx, e, 0);
    RecordElement::attributes.set(ctx, e, 0);
    RecordElement::display.set(ctx, e, 0);
}

// Builds the base level and then writes its own table over the base one. Derived constructors call
// this first and install their table afterwards, so the last write decides the element's class.
void elements_linked(GuestContext* ctx, u32 e) {
    elements_base(ctx, e);
    RecordElement::vtable.set(ctx, e, RecordElement::vt_linked);
    RecordElement::linked.set(ctx, e, 0);
    RecordElement::effect.set(ctx, e, 0);
    RecordElement::kind.set(ctx, e, 0);
}

// Installs each level's table from the most derived to the base, calling the release method
// (slot +12) of those that have one, then frees the element when the flags say so.
void elements_destroy(GuestContext* ctx, const u32* tables, const bool* release, u32 levels, u32 self) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e == 0) {
        ret(ctx, 0);
        return;
    }
    // The table is installed before the call so that slot +12 reaches that level's own release
    // method. An overlay element goes through overlay, linked and base, with one release call at
    // each.
    for (u32 i = 0; i < levels; ++i) {  // no poll: two or three levels
        RecordElement::vtable.set(ctx, e, tables[i]);
        if (release[i]) vcall(ctx, e, RecordElement::vtable.offset, 12, self);
    }
    // The memory goes last, since the release methods still read the element.
    if (frees(flags)) call(ctx, func_001004B0, self, e);
    ret(ctx, e);
}

// The two 832-byte visuals share their parts: the element-list part at +112, the VertexStream at
// +400 and the RootObject at `root`; the three virtual-base offset words are 0.
void elements_visual_parts(GuestContext* ctx, u32 v, u32 root, u32 self) {
    // The links between the parts are written before the part constructors run. The word at 368
    // lies 256 bytes into the list part and points to the root, whose offset differs between the
    // two visuals (80 or 84).
    st<u32>(ctx, v + 368, v + root);
    st<u32>(ctx, v + 0, v + 112);
    st<u32>(ctx, v + 4, v + 400);
    call(ctx, func_00141AA0, self, v + root);
    call(ctx, func_001538E0, self, v + 112, 0u);
    call(ctx, func_002A25B0, self, v + 400, 1u);
}
// Has to run after the part constructors, so that nothing they write stays over these tables.
void elements_visual_tables(GuestContext* ctx, u32 v, u32 root, u32 list_vt, u32 root_vt, u32 stream_vt) {
    st<u32>(ctx, v + 112 + 276, list_vt);
    RootObject::vtable.set(ctx, v + root, root_vt);
    st<u32>(ctx, v + 400 + 144, stream_vt);
    RootObject::adjust.set(ctx, v + root, 0);
    st<u32>(ctx, v + 112 + 280, 0);
    st<u32>(ctx, v + 400 + 416, 0);
}

// The element's visual at +32 and its main part at +0 (0 when the heap refused the visual).
void elements_set_visual(GuestContext* ctx, u32 e, u32 v) {
    // A refused visual is stored as 0 too, which keeps both words in step. For the 832-byte
    // visuals, word +0 holds v + 112, so the main part is an address inside the visual and not a
    // block of its own.
    RecordElement::visual.set(ctx, e, v);
    RecordElement::main.set(ctx, e, v != 0 ? ld<u32>(ctx, v) : 0u);
}
}  // namespace

// ---- Constructors -----------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00199DA0, 0x40, func_00199DA0) {
    // The European body; the Japanese one also clears the companion word at +24.
    u32 e = arg<0>(ctx);
    elements_base(ctx, e);
    RecordElement::vtable.set(ctx, e, RecordElement::vt_animated);
    RecordElement::animated_visual.set(ctx, e, 0);
    ret(ctx, e);
}

GUEST_FUNCTION2(0x00199C90, 0x40, 0x0019AE50, 0x40, func_00199C90) {
    u32 e = arg<0>(ctx);
    elements_linked(ctx, e);
    ret(ctx, e);
}

// The visual starts at 0 and is made later by a separate slot +20 call, so the constructor itself
// allocates nothing.
GUEST_FUNCTION2(0x00199BB0, 0x50, 0x0019AD70, 0x50, func_00199BB0) {
    u32 e = arg<0>(ctx);
    elements_linked(ctx, e);
    RecordElement::vtable.set(ctx, e, RecordElement::vt_model);
    RecordElement::visual.set(ctx, e, 0);
    ret(ctx, e);
}

GUEST_FUNCTION2(0x00199A60, 0x50, 0x0019AC20, 0x50, func_00199A60) {
    u32 e = arg<0>(ctx);
    elements_linked(ctx, e);
    RecordElement::vtable.set(ctx, e, RecordElement::vt_placed);
    RecordElement::visual.set(ctx, e, 0);
    ret(ctx, e);
}

// The overlay adds a fade word to the linked level, which makes it the largest element in the
// build rows at 40 bytes.
GUEST_FUNCTION2(0x001997E0, 0x60, 0x0019A9A0, 0x60, func_001997E0) {
    u32 e = arg<0>(ctx);
    elements_linked(ctx, e);
    RecordElement::vtable.set(ctx, e, RecordElement::vt_overlay);
    RecordElement::visual.set(ctx, e, 0);
    RecordElement::fade.set(ctx, e, 0);
    ret(ctx, e);
}

// Not a RecordElement: it has its own table and no linked or visual members. Its build row is the
// one whose count is kept.
GUEST_FUNCTION2(0x001994D0, 0x40, 0x0019A690, 0x40, func_001994D0) {
    u32 c = arg<0>(ctx);
    KeyTrackCursor::vtable.set(ctx, c, KeyTrackCursor::vt_cursor);
    KeyTrackCursor::track.set(ctx, c, 0);
    call(ctx, func_002BD950, self, c);
    ret(ctx, c);
}

// ---- Destructors ------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00199840, 0x70, func_00199840) {
    // A single level: the base table is installed and its release is called.
    const u32 tables[] = {RecordElement::vt_base};
    static const bool release[] = {true};
    elements_destroy(ctx, tables, release, 1, self);
}

// The animated level has no release call of its own; its table is replaced at once by the base
// one, whose release then runs.
GUEST_FUNCTION2(0x00199D20, 0x80, 0x0019AEE0, 0x80, func_00199D20) {
    const u32 tables[] = {RecordElement::vt_animated, RecordElement::vt_base};
    static const bool release[] = {false, true};
    elements_destroy(ctx, tables, release, 2, self);
}

GUEST_FUNCTION2(0x00199C00, 0x90, 0x0019ADC0, 0x90, func_00199C00) {
    const u32 tables[] = {RecordElement::vt_linked, RecordElement::vt_base};
    static const bool release[] = {true, true};
    elements_destroy(ctx, tables, release, 2, self);
}

// The model level only installs its table; the releases start at the linked level.
GUEST_FUNCTION2(0x00199B10, 0xA0, 0x0019ACD0, 0xA0, func_00199B10) {
    const u32 tables[] = {RecordElement::vt_model, RecordElement::vt_linked, RecordElement::vt_base};
    static const bool release[] = {false, true, true};
    elements_destroy(ctx, tables, release, 3, self);
}

GUEST_FUNCTION2(0x001999C0, 0x80, 0x0019AB80, 0x80, func_001999C0) {
    const u32 tables[] = {RecordElement::vt_placed, RecordElement::vt_linked, RecordElement::vt_base};
    static const bool release[] = {false, true, true};
    elements_destroy(ctx, tables, release, 3, self);
}

// All three levels release, so slot +12 is called three times on one element. This works because
// delete_member stores 0 after each delete and the next level then finds nothing to delete.
GUEST_FUNCTION2(0x00199630, 0xB0, 0x0019A7F0, 0xB0, func_00199630) {
    const u32 tables[] = {RecordElement::vt_overlay, RecordElement::vt_linked, RecordElement::vt_base};
    static const bool release[] = {true, true, true};
    elements_destroy(ctx, tables, release, 3, self);
}

// The destructor of the arrays at +104 and +108. It installs no table here and leaves the teardown
// to func_001CA510 before the optional free.
GUEST_FUNCTION2(0x00199DE0, 0x60, 0x0019AFA0, 0x60, func_00199DE0) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r == 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_001CA510, self, r);
    if (frees(flags)) call(ctx, func_001004B0, self, r);
    ret(ctx, r);
}

// ---- Visual creators (slot +20) --------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00199CD0, 0x50, func_00199CD0) {
    // Here the main part is the visual itself, unlike the creators that take it from the visual's
    // word +0. Both members are written even when the heap refused the 960 bytes, so both are then
    // 0.
    u32 e = arg<0>(ctx);
    u32 v = call(ctx, func_00100670, self, 960u);
    if (v != 0) call(ctx, func_00152580, self, v, 1u);
    RecordElement::animated_visual.set(ctx, e, v);
    RecordElement::main.set(ctx, e, v);
}

// This visual is built whole by one constructor call with 1; func_001998B0 passes 0 to the same
// constructor after building the parts itself.
GUEST_FUNCTION_EU(0x00199AB0, 0x40, func_00199AB0) {
    u32 e = arg<0>(ctx);
    u32 v = call(ctx, func_00100670, self, 768u);
    if (v != 0) call(ctx, func_00150D60, self, v, 1u);
    elements_set_visual(ctx, e, v);
}

GUEST_FUNCTION_EU(0x001998B0, 0x110, func_001998B0) {
    u32 e = arg<0>(ctx);
    u32 v = call(ctx, func_00100670, self, elements_visual_bytes);
    if (v != 0) {
        // The order matters: parts first, then the shared constructor, and the billboard tables
        // last so that they remain in place.
        elements_visual_parts(ctx, v, 80, self);
        call(ctx, func_00150D60, self, v, 0u);
        st<u32>(ctx, v + 12, BillboardModelElement::vt_billboard);
        elements_visual_tables(ctx, v, 80, BillboardModelElement::vt_billboard_list, BillboardModelElement::vt_billboard_root,
                               BillboardModelElement::vt_billboard_stream);
        // The same call fills a matrix of four 16-byte rows in func_00198C50; here that is +16 to
        // +79, which ends just below the root at +80.
        call(ctx, func_002AC130, self, v + 16);
    }
    elements_set_visual(ctx, e, v);
}

GUEST_FUNCTION_EU(0x00199510, 0x120, func_00199510) {
    u32 e = arg<0>(ctx);
    u32 v = call(ctx, func_00100670, self, elements_visual_bytes);
    if (v != 0) {
        // The root sits at +84 here because this visual's own fields reach up to +77.
        elements_visual_parts(ctx, v, 84, self);
        ScreenEffect::vtable.set(ctx, v, ScreenEffect::vt_effect);
        elements_visual_tables(ctx, v, 84, ScreenEffect::vt_list, ScreenEffect::vt_root, ScreenEffect::vt_node);
        st<u32>(ctx, v + 8, 0);
        call(ctx, func_002B1430, self, v + 16);
        st<u16>(ctx, v + 72, 0);
        st<u16>(ctx, v + 74, 0);
        st<u8>(ctx, v + 76, 0);
        st<u8>(ctx, v + 77, 0);
    }
    // The element gets its visual before the rectangle call, so it already owns the block while
    // that call runs.
    elements_set_visual(ctx, e, v);
    // A refused visual has no rectangle to make.
    if (v != 0) call(ctx, func_0015E0B0, self, v);
}

// ---- Release methods of the base levels (slot +12) --------------------------------------------------------
GUEST_FUNCTION_EU(0x001996E0, 0x70, func_001996E0) {
    // Deletes the two members the base level owns. The main word is only cleared, because it
    // refers to the visual or a part of it and is not a separate allocation.
    u32 e = arg<0>(ctx);
    delete_member(ctx, e + RecordElement::animation.offset, AnimationSet::vtable.offset, self);
    delete_member(ctx, e + RecordElement::cursor.offset, TrackCursor::vtable.offset, self);
    RecordElement::main.set(ctx, e, 0);
}

GUEST_FUNCTION_EU(0x00199750, 0x90, func_00199750) {
    u32 e = arg<0>(ctx);
    delete_member(ctx, e + RecordElement::animation.offset, AnimationSet::vtable.offset, self);
    delete_member(ctx, e + RecordElement::cursor.offset, TrackCursor::vtable.offset, self);
    RecordElement::main.set(ctx, e, 0);
    // The linked visual goes last, after the main word has stopped pointing to anything, and
    // through its own table offset, which differs from that of the other members.
    delete_member(ctx, e + RecordElement::linked.offset, RecordVisual::linked_vtable, self);
}

// ---- The animated element's record attach ---------------------------------------------------------------
GUEST_FUNCTION_EU(0x00198990, 0x90, func_00198990) {
    // The visual must have been created by slot +20 before this runs, since the new animation set
    // is handed to it. The record is passed to func_001400B0 first, even if the set cannot be
    // allocated afterwards.
    u32 e = arg<0>(ctx), record = arg<1>(ctx);
    call(ctx, func_001400B0, self, record);
    u32 set = call(ctx, func_00100670, self, AnimationSet::size_of);
    if (set != 0) call(ctx, func_001559F0, self, set);
    // The old word is overwritten without a delete, so the element should hold no animation set at
    // this point. A refused block leaves 0, which the release methods skip.
    RecordElement::animation.set(ctx, e, set);
    u32 v = RecordElement::animated_visual.get(ctx, e);
    // Without its animation set there is nothing to fill or to start.
    if (set == 0) return;
    // The set is filled from the record before the visual receives it, and the visual's slot +132
    // is called only once it has the set.
    call(ctx, func_00155540, self, set, record);
    call(ctx, func_00151A90, self, v, set, 0u, 0.0f);
    vcall(ctx, v, RecordVisual::animated_vtable, 132, self, 0u, 0.0f);
}

}  // namespace guest
