// The clash event's display: six picture panels placed from a fixed table of layout records, two
// parameter objects and a view with its camera element; and the scene panel class whose array
// the display builds.
#include "guest/objects_i/objects_i.h"
#include "guest/element2d/element_list.h"
#include "guest/render_state/render_state.h"
#include "guest/text_archive/screen_effect.h"
#include "guest/root_object/root_object.h"

namespace guest {

// Builds and takes down the clash event's display. The constructor zeroes the object; the set-up
// then fills in the parameter objects, the panel array and the view, and it needs the texture set
// pointer already in place, since the placement loop reads through it. The array construction is
// handed the panel constructor and destructor by guest address. A panel joins an element, a list
// and a vertex stream over one shared root, so the part pointers are written first, the parts
// constructed next and the panel's own tables stored last, through those same pointers.
GUEST_DECLARE(memset);
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 parameter object
GUEST_DECLARE_EU(func_002B3230);  // kind-2 parameter object
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // TestStatePacket destructor
GUEST_DECLARE2(func_002A25B0, 0x002A25B0, 0x002A5500);  // VertexStream constructor
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE_EU(func_002A5950);  // ElementList member destructor
GUEST_DECLARE_EU(func_002AB240);  // PointerArray storage release
GUEST_DECLARE_EU(func_0015E0B0);  // a view's camera element
GUEST_DECLARE_EU(func_0015D9C0);  // a view's projection
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // element constructor
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // element destructor
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // element normal alpha blending
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // ElementList constructor

namespace {

// The clash event's display (piece-19's ClashMeter): the fields its constructor and set-up use.
namespace ClashMeter {
constexpr Field<u32, 0> textures;  // PackageElementSet
// Address of the first panel as the array construction returns it, not of the block it was built
// in.
constexpr Field<u32, 4> panels;
constexpr Field<u32, 24> param_a;
constexpr Field<u32, 28> param_b;
constexpr Field<u32, 60> view;
constexpr Field<f32, 76> scale;
constexpr Field<f32, 80> time;
constexpr Field<u8, 110> flag;
constexpr Field<u16, 116> id;
constexpr Field<u32, 120> vtable;
constexpr u32 vt = 0x004CD980;
}  // namespace ClashMeter

// A panel's root lies at +68, its element at +96, its list at +464 and its stream at +752. A
// record is ten u16 values: the texture index, then nine numbers for the element.
constexpr u32 panel_size = 1184, panel_count = 6, panel_records = 0x00495C30, panel_record_size = 20;
constexpr u32 view_size = 832;

// The panel's vtables and adjustment words, through its part pointers.
void panel_tables(GuestContext* ctx, u32 p) {
    st<u32>(ctx, p + 64, 0x004DB960);
    u32 e = ld<u32>(ctx, p), l = ld<u32>(ctx, p + 4), s = ld<u32>(ctx, p + 8);
    st<u32>(ctx, e + 8, 0x004DB9B0);
    // The adjustment word is the distance from the part's usual place to where it really lies.
    // With e at p + 96, as the panel constructor puts it, this stores 0; the three words below
    // work out to 0 in the same way.
    st<u32>(ctx, e + 356, p + 96 - e);
    u32 root = ld<u32>(ctx, e + 12);
    st<u32>(ctx, root + 16, 0x004DB98C);
    st<u32>(ctx, root + 20, p + 68 - root);
    st<u32>(ctx, e + 216, 0x004DB9E0);
    st<u32>(ctx, e + 220, 0x004DB9F4);
    st<u32>(ctx, l + 276, 0x004DBA24);
    st<u32>(ctx, l + 280, p + 464 - l);
    st<u32>(ctx, s + 144, 0x004DBA6C);
    st<u32>(ctx, s + 416, p + 752 - s);
}

f32 panel_field(GuestContext* ctx, u32 record, u32 at) { return (f32)ld<u16>(ctx, record + at); }

void display_vec(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}

}  // namespace

// Undoes the constructor in reverse: tables, packet, then stream, list, element and root. A zero
// flags word leaves the four parts standing. A null panel gives 0; otherwise the address is
// returned even when the memory has been freed.
GUEST_FUNCTION_EU(0x001C5A10, 0x1D0, func_001C5A10) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    panel_tables(ctx, p);
    call(ctx, func_002B13D0, self, p + 16, -1);
    if (flags != 0) {
        call(ctx, func_002A2540, self, p + 752, 0u);
        // The list's own tables go back before its virtual call, so that the call runs the list's
        // method and not the panel's. The list starts at +464, hence 464 + 276 = 740; with the
        // root at p + 68 the adjustment becomes 744 - 68 = 676.
        st<u32>(ctx, p + 740, ElementList::vt_list);
        u32 root = ld<u32>(ctx, p + 720);
        st<u32>(ctx, root + 16, ElementList::vt_list_root);
        st<u32>(ctx, root + 20, p + 744 - root);
        vcall(ctx, p + 464, 276, 12, self);
        call(ctx, func_002A5950, self, p + 496, -1);
        call(ctx, func_002AB240, self, p + 468, 0u);
        call(ctx, func_0014E280, self, p + 96, 0u);
        // The root is shared by the element and the list, so it goes after both, again with its
        // own table restored before the virtual call.
        st<u32>(ctx, p + 84, RootObject::vt_root);
        vcall(ctx, p + 68, 16, 12, self);
    }
    if (objects_i_frees(flags)) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

// A failed allocation of a parameter object or of the view is stored as 0 and its construction
// skipped; a failed panel block stops the program.
GUEST_FUNCTION_EU(0x001C5BE0, 0x4F0, func_001C5BE0) {
    u32 d = arg<0>(ctx);
    ClashMeter::time.set(ctx, d, 300.0f);
    ClashMeter::id.set(ctx, d, (u16)arg<1>(ctx));
    ClashMeter::flag.set(ctx, d, 0);
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    u32 a = call(ctx, func_00100670, self, 48u);
    if (a != 0) {
        display_vec(ctx, v, 0.35f, 0.35f, 0.35f, 1.0f);
        call(ctx, func_002B3100, self, a, v);
        // Stored after the constructor call, so this table is the one that stays.
        st<u32>(ctx, a + 32, KindParam::vt_kind0);
    }
    ClashMeter::param_a.set(ctx, d, a);
    u32 b = call(ctx, func_00100670, self, 80u);
    if (b != 0) {
        display_vec(ctx, v, 0.65f, 0.65f, 0.65f, 0.0f);
        call(ctx, func_002B3230, self, b, v, 0x00495C20u, 32.0f);
        st<u32>(ctx, b + 32, KindParam::vt_kind2);
    }
    ClashMeter::param_b.set(ctx, d, b);
    u32 block = call(ctx, func_00100530, self, panel_size * panel_count + 16);
    // The placement below needs the six panels; the game does not test the block.
    if (block == 0) fatal(ctx, "clash display set-up: no panel array of %u bytes", panel_size * panel_count + 16);
    // The block is 1184 * 6 + 16 = 7120 bytes. Panels are stepped from the returned address, never
    // from the block.
    u32 first = call(ctx, func_00102580, self, block, 0x001C60D0u, 0x001C5A10u, panel_size, panel_count);
    ClashMeter::panels.set(ctx, d, first);
    for (u32 i = 0; i < panel_count; ++i) {
        poll(ctx);
        u32 p = first + panel_size * i, rec = panel_records + panel_record_size * i;
        // Runs before the record is applied, so the record's values have the last word over
        // anything this call sets.
        vcall(ctx, p, 64, 12, self);
        // Textures are 64 bytes apart: index 3 lies 192 bytes into the set's array.
        u32 texture = ld<u32>(ctx, ClashMeter::textures.get(ctx, d) + 12) + 64 * ld<u16>(ctx, rec);
        // The depth is counted down from a constant, so a larger record value gives a smaller z:
        // 10 gives 16776950. The values stay below 2^24, where a float holds whole numbers
        // exactly.
        display_vec(ctx, v, panel_field(ctx, rec, 14), panel_field(ctx, rec, 16), fsub(16776960.0f, panel_field(ctx, rec, 18)),
                    1.0f);
        u32 e = ld<u32>(ctx, p);
        st_f(ctx, e + 164, panel_field(ctx, rec, 10));
        st_f(ctx, e + 168, panel_field(ctx, rec, 12));
        st_f(ctx, e + 172, panel_field(ctx, rec, 2));
        st_f(ctx, e + 176, panel_field(ctx, rec, 4));
        // The far edge is start - 0.5 + extent: start 10 and extent 64 give 73.5. The start is
        // read back from the element, so it must be stored first.
        st_f(ctx, e + 180, fadd(fsub(ld_f(ctx, e + 172), 0.5f), panel_field(ctx, rec, 6)));
        st_f(ctx, e + 184, fadd(fsub(ld_f(ctx, e + 176), 0.5f), panel_field(ctx, rec, 8)));
        call(ctx, func_0014E770, self, e, v);
        call(ctx, func_0014E900, self, e);
        st<u32>(ctx, ld<u32>(ctx, e + 12) + 4, 2);
        st<u32>(ctx, e + 160, texture);
        vcall(ctx, e, 8, 36, self);
    }
    u32 w = call(ctx, func_00100670, self, view_size);
    if (w != 0) {
        // The view is laid out like a panel without the element: list at +112, stream at +400,
        // root at +84. The list's root pointer at +368 has to be set before the list is
        // constructed.
        st<u32>(ctx, w, w + 112);
        st<u32>(ctx, w + 4, w + 400);
        st<u32>(ctx, w + 112 + 256, w + 84);
        call(ctx, func_00141AA0, self, w + 84);
        call(ctx, func_001538E0, self, w + 112, 0u);
        call(ctx, func_002A25B0, self, w + 400, 1u);
        // The view's tables replace those of its parts, so they follow the three part
        // constructors. The parts lie at their usual places, which makes the adjustment words 0.
        ScreenEffect::vtable.set(ctx, w, ScreenEffect::vt_effect);
        st<u32>(ctx, w + 84 + 16, ScreenEffect::vt_root);
        st<u32>(ctx, w + 84 + 20, 0);
        st<u32>(ctx, w + 112 + 276, ScreenEffect::vt_list);
        st<u32>(ctx, w + 112 + 280, 0);
        st<u32>(ctx, w + 400 + 144, ScreenEffect::vt_node);
        st<u32>(ctx, w + 400 + 416, 0);
        st<u32>(ctx, w + 8, 0);
        call(ctx, func_002B1430, self, w + 16);
        st<u16>(ctx, w + 72, 0);
        st<u16>(ctx, w + 74, 0);
        st<u8>(ctx, w + 76, 0);
        st<u8>(ctx, w + 77, 0);
    }
    ClashMeter::view.set(ctx, d, w);
    if (w == 0) return;  // no view: no camera element or projection to give it
    call(ctx, func_0015E0B0, self, w);
    st<u32>(ctx, w + 68, ld<u32>(ctx, 0x004FF9B0));
    call(ctx, func_0015D9C0, self, w, 0x004FF9ACu);
}

// The low 16 bits of the second argument say whether to build the parts. When they are zero, the
// part pointers must already be valid, because panel_tables follows them.
GUEST_FUNCTION_EU(0x001C60D0, 0x150, func_001C60D0) {
    u32 p = arg<0>(ctx);
    if ((arg<1>(ctx) & 0xFFFF) != 0) {
        st<u32>(ctx, p, p + 96);
        st<u32>(ctx, p + 4, p + 464);
        st<u32>(ctx, p + 8, p + 752);
        // The element at +96 and the list at +464 both get the same root, at +108 and +720. Giving
        // them separate roots would break the single root teardown in the destructor.
        st<u32>(ctx, p + 108, p + 68);
        st<u32>(ctx, p + 720, p + 68);
        call(ctx, func_00141AA0, self, p + 68);
        call(ctx, func_0014E400, self, p + 96, 0u);
        call(ctx, func_001538E0, self, p + 464, 0u);
        call(ctx, func_002A25B0, self, p + 752, 1u);
    }
    panel_tables(ctx, p);
    st<u32>(ctx, p + 12, 0);
    call(ctx, func_002B1430, self, p + 16);
    ret(ctx, p);
}

// Leaves time and id unwritten; the set-up fills them in. The memset covers +12 to +19, between
// the two zeroing loops.
GUEST_FUNCTION_EU(0x001C6220, 0x90, func_001C6220) {
    u32 d = arg<0>(ctx);
    ClashMeter::vtable.set(ctx, d, ClashMeter::vt);
    for (u32 off = 0; off <= 8; off += 4) st<u32>(ctx, d + off, 0);  // no poll: three words
    for (u32 off = 24; off <= 72; off += 4) st<u32>(ctx, d + off, 0);  // no poll: 13 words
    ClashMeter::scale.set(ctx, d, 1.0f);
    ClashMeter::flag.set(ctx, d, 0);
    call(ctx, memset, self, d + 12, 0u, 8u);
    ret(ctx, d);
}

}  // namespace guest
