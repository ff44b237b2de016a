// The cells of a cell layout: loading in the background and at once, the release and the
// unload; the visibility pass against a view wedge; attach, detach and readiness over the
// layout's members; the colour and visibility broadcasts.
#include <cmath>

#include "tests/guest/layout/cell_fixture.h"

namespace {

using namespace cell_test;

const u32 k_layout = 0x00600000, k_cell = 0x00620000, k_source = 0x00621000, k_entry = 0x00622000;

class LayoutCellTest : public CellTest {
protected:
    // A cell whose content comes from entry 1 of a package source reading file 9.
    void cell() {
        clear(k_cell, LayoutCell::size);
        LayoutCell::vtable.set(ctx(), k_cell, k_class_vtables + 0x400);
        LayoutCell::content.set(ctx(), k_cell, 1);
        LayoutCell::source.set(ctx(), k_cell, k_source);
        LayoutCell::entry.set(ctx(), k_cell, 1);
        LayoutCell::drawable_wanted.set(ctx(), k_cell, 1);
        e2d_put_words(ctx(), k_cell + LayoutCell::position, f2u(3.0f), 0, f2u(5.0f), f2u(1.0f));
        clear(k_source, PackageSource::size);
        ResourcePackage::vtable.set(ctx(), k_source, 0x004CA4F0);
        PackageSource::file_index.set(ctx(), k_source, 9);
        // Its offset table: entry 1 is the 48 bytes at 64 of file 9, a fixed-up record without groups.
        clear(k_entry, 0x40);
        ResourcePackage::offsets.set(ctx(), k_source, k_entry);
        st<u32>(ctx(), k_entry + 4, 64);
        st<u32>(ctx(), k_entry + 8, 112);
        std::vector<u8> file(112, 0);
        put_u32(file, 64 + 8, 0x00623000);  // the model block: three empty group words at +8
        put_u32(file, 64 + 12, 1);
        g_files[9] = file;
        clear(0x00623000, 0x20);
    }
    u16 load_state() { return LayoutCell::load_state.get(ctx(), k_cell); }
    u16 content() { return LayoutCell::content.get(ctx(), k_cell); }
};

TEST_F(LayoutCellTest, LoadsInTheBackgroundAndAtOnce) {
    cell();
    call(ctx(), func_0016C130, 0, k_cell, 0u);
    EXPECT_EQ(load_state(), 1u);
    EXPECT_EQ(content(), 2u);
    ASSERT_EQ(calls_to(0x0013A4F0).size(), 1u);
    EXPECT_EQ(calls_to(0x0013A4F0)[0].a[1], k_cell + LayoutCell::task);
    EXPECT_EQ(slot_calls(1, LayoutCell::slot_load_started).size(), 1u);
    // A second request while the load runs changes nothing; it answers 1.
    EXPECT_EQ(call(ctx(), func_0016C130, 0, k_cell, 0u), 1u);
    EXPECT_EQ(calls_to(0x0013A4F0).size(), 1u);
    // The source's file handle is busy: the read waits.
    g_source_busy = 1;
    call(ctx(), func_0016BAE0, 0, k_cell);
    EXPECT_EQ(load_state(), 1u);
    EXPECT_TRUE(calls_to(0x001572D0).empty());
    call(ctx(), func_0016BAE0, 0, k_cell);
    EXPECT_EQ(load_state(), 2u);
    ASSERT_EQ(calls_to(0x001572D0).size(), 1u);
    EXPECT_EQ(calls_to(0x001572D0)[0].a[2], 64u);  // the entry's offset
    EXPECT_EQ(calls_to(0x001572D0)[0].a[3], 48u);  // and size
    u32 buffer = LayoutCell::buffer.get(ctx(), k_cell);
    call(ctx(), func_0016BAE0, 0, k_cell);
    EXPECT_EQ(content(), 3u);
    EXPECT_EQ(load_state(), 0u);
    EXPECT_EQ(LayoutCell::buffer.get(ctx(), k_cell), 0u);
    ASSERT_FALSE(calls_to(0x001004B0).empty());
    EXPECT_EQ(calls_to(0x001004B0).back().a[0], buffer);
    EXPECT_NE(LayoutCell::drawable.get(ctx(), k_cell), 0u);
    ASSERT_EQ(calls_to(0x001EF450).size(), 1u);
    EXPECT_EQ(calls_to(0x001EF450)[0].a[2], 2u);
    EXPECT_EQ(calls_to(0x00139AB0).back().a[0], k_cell + LayoutCell::task);
    // The cell is placed at its position.
    EXPECT_EQ(ld_f(ctx(), k_cell + LayoutCell::node + 48), 3.0f);
    EXPECT_EQ(ld_f(ctx(), k_cell + LayoutCell::node + 56), 5.0f);
    EXPECT_EQ(ld_f(ctx(), k_cell + LayoutCell::node + 40), 1.0f);

    // A release with a load requested again: the groups go, the load starts over.
    LayoutCell::load_state.set(ctx(), k_cell, 3);
    LayoutCell::request.set(ctx(), k_cell, 1);
    call(ctx(), func_0016BAE0, 0, k_cell);
    EXPECT_EQ(content(), 1u);
    EXPECT_EQ(load_state(), 1u);
    // A release requested before the read: straight to releasing, nothing read.
    g_calls.clear();
    LayoutCell::request.set(ctx(), k_cell, 3);
    call(ctx(), func_0016BAE0, 0, k_cell);
    EXPECT_EQ(load_state(), 3u);
    EXPECT_TRUE(calls_to(0x001572D0).empty());

    // At once: the entry is read and built through slot +100 before the call returns.
    cell();
    g_calls.clear();
    call(ctx(), func_0016C130, 0, k_cell, 1u);
    ASSERT_EQ(slot_calls(1, LayoutCell::slot_build).size(), 1u);
    EXPECT_NE(slot_calls(1, LayoutCell::slot_build)[0].a[1], 0u);
    EXPECT_EQ(load_state(), 0u);
    EXPECT_TRUE(calls_to(0x0013A4F0).empty());
    // A blocking load that finds the source busy starts no read and builds nothing from address 0.
    cell();
    g_calls.clear();
    g_source_busy = 3;
    call(ctx(), func_0016C020, 0, k_cell);
    EXPECT_EQ(calls_to(0x004CA4F0 + 24).size(), 4u);
    EXPECT_TRUE(calls_to(0x001572D0).empty());
    EXPECT_TRUE(slot_calls(1, LayoutCell::slot_build).empty());
    EXPECT_TRUE(calls_to(0x0014AA10).empty());
}

TEST_F(LayoutCellTest, UnloadFreesTheTaskItemsAndTheDrawable) {
    cell();
    const u32 items = 0x00624010, drawable = 0x00625000;
    LayoutCell::task_items.set(ctx(), k_cell, items);
    LayoutCell::drawable.set(ctx(), k_cell, drawable);
    LayoutMeshDrawable::vtable.set(ctx(), drawable, class_vtable(9));
    call(ctx(), func_0016C200, 0, k_cell);
    ASSERT_EQ(calls_to(0x00100430).size(), 1u);
    EXPECT_EQ(calls_to(0x00100430)[0].a[0], items - 16);
    ASSERT_EQ(slot_calls(9, 8).size(), 1u);
    EXPECT_EQ(slot_calls(9, 8)[0].a[1], 1u);
    EXPECT_EQ(content(), 0u);
    EXPECT_EQ(LayoutCell::source.get(ctx(), k_cell), 0u);
    EXPECT_EQ(LayoutCell::task_items.get(ctx(), k_cell), 0u);
    EXPECT_EQ(LayoutCell::drawable.get(ctx(), k_cell), 0u);
}

class LayoutSceneTest : public CellTest {
protected:
    // A layout of `cols` x `rows` cells of size `size` from (ox, oz), placed by the identity.
    void grid(u32 cols, u32 rows, f32 size, f32 ox, f32 oz) {
        empty_layout(k_layout);
        CellLayout::columns.set(ctx(), k_layout, (u16)cols);
        CellLayout::rows.set(ctx(), k_layout, (u16)rows);
        CellLayout::cell_size.set(ctx(), k_layout, size);
        CellLayout::origin_x.set(ctx(), k_layout, ox);
        CellLayout::origin_z.set(ctx(), k_layout, oz);
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), k_layout + CellLayout::node + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: identity
        const u32 cells = 0x00630000;
        clear(cells, cols * rows * LayoutCell::size);
        CellLayout::cells.set(ctx(), k_layout, cells);
        for (u32 i = 0; i < cols * rows; ++i) LayoutCell::vtable.set(ctx(), cells + LayoutCell::size * i, k_class_vtables + 0x400);  // no poll: host loop
    }
    u32 cell_at(u32 i) { return 0x00630000 + LayoutCell::size * i; }
};

TEST_F(LayoutSceneTest, VisibilityPassAgainstTheViewWedge) {
    // One column of 16 cells of size 2 along z from -12; the eye at z = -2 looking along +z.
    grid(1, 16, 2.0f, 0.0f, -12.0f);
    const f32 angle = 0.3f;
    st_f(ctx(), 0x004FF844, 1.5f);
    st_f(ctx(), 0x004FF848, 0.25f);
    st_f(ctx(), 0x004FF84C, angle);
    st_f(ctx(), 0x004FF850, -angle);
    g_returns[slot(0, CellLayout::slot_cell_flags)] = 7;
    const u32 eye = 0x00640000, target = 0x00640010, drawable = 0x00641000;
    e2d_put_words(ctx(), eye, 0, f2u(9.0f), f2u(-2.0f), f2u(1.0f));
    e2d_put_words(ctx(), target, 0, f2u(9.0f), f2u(6.0f), f2u(1.0f));
    LayoutCell::drawable.set(ctx(), cell_at(10), drawable);
    call(ctx(), func_00163DF0, 0, k_layout, eye, target);
    EXPECT_EQ(ld_f(ctx(), eye + 4), 1.5f);
    EXPECT_EQ(ld_f(ctx(), target + 4), 0.25f);
    const f32 margin = 2.0f * 1.41421354f * 1.5f;
    const std::vector<Call> shown = slot_calls(1, LayoutCell::slot_shown), flags = slot_calls(1, LayoutCell::slot_flags);
    ASSERT_EQ(shown.size(), 16u);
    u32 visible = 0;
    for (u32 i = 0; i < 16; ++i) {
        f32 z = -12.0f + 2.0f * (f32)i, ahead = z + 2.0f;  // the cell's low corner from the eye
        bool hidden = std::cos(angle) * ahead <= -margin;
        EXPECT_EQ(shown[i].a[0], cell_at(i));
        EXPECT_EQ(shown[i].a[1], hidden ? 1u : 7u) << i;
        if (hidden) continue;
        ASSERT_LT(visible, flags.size());
        EXPECT_EQ(flags[visible].a[0], cell_at(i));
        bool near = std::sqrt(ahead * ahead + 1.5f * 1.5f) <= margin + 10.0f;
        EXPECT_EQ(flags[visible].a[1], near ? 0x8002u : 0x8000u) << i;
        ++visible;
    }
    EXPECT_EQ(visible, flags.size());
    EXPECT_LT(visible, 16u);
    EXPECT_GT(visible, 8u);
    EXPECT_EQ(slot_calls(0, CellLayout::slot_cell_flags).size(), visible);
    // The cell with a drawable: both of its draw entries get the flags.
    const std::vector<Call> entries = calls_to(0x001EF100);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].a[0], drawable);
    EXPECT_EQ(entries[1].a[2], 1u);
}

// The Japanese copy (0x1649F0) is the same code; a layout without cells has nothing to do, and
// with cells the pass stops at the eye height, whose Japanese place is not known.
TEST_F(LayoutSceneTest, TheJapaneseVisibilityPassStopsAtTheEyeHeight) {
    const u32 eye = 0x00640000, target = 0x00640010;
    g_release_index = 1;
    empty_layout(k_layout);
    call(ctx(), func_00163DF0, 0, k_layout, eye, target);
    EXPECT_EQ(ld<u32>(ctx(), eye + 4), 0u) << "no cells: nothing read or written";
    grid(1, 4, 2.0f, 0.0f, 0.0f);
    EXPECT_DEATH(call(ctx(), func_00163DF0, 0, k_layout, eye, target),
                 testing_support::unknown_japanese_datum("layout visibility: the eye height", 0x004FF844));
}

TEST_F(LayoutSceneTest, AttachDetachAndReadyReachEveryMember) {
    grid(2, 1, 1.0f, 0.0f, 0.0f);
    const u32 records = 0x00650000, table = 0x00650100, groups = 0x00651000, kind = 0x00652000;
    clear(records, 0x100);
    PlacementRecord::flags.set(ctx(), records + PlacementRecord::size, 1);  // group 1 to the first part
    CellLayout::count_a.set(ctx(), k_layout, 2);
    CellLayout::records_a.set(ctx(), k_layout, records);
    CellLayout::groups_a.set(ctx(), k_layout, table);
    CellLayout::count_b.set(ctx(), k_layout, 1);
    CellLayout::records_b.set(ctx(), k_layout, records);
    CellLayout::groups_b.set(ctx(), k_layout, table + 8);
    for (u32 i = 0; i < 3; ++i) {
        st<u32>(ctx(), table + 4 * i, groups + 0x100 * i);
        LayeredModel::vtable.set(ctx(), groups + 0x100 * i, class_vtable(10));
    }
    CellLayout::kind.set(ctx(), k_layout, kind);
    PackageObject::vtable.set(ctx(), kind, class_vtable(11));
    const u32 a = 0x1111, b = 0x2222;
    call(ctx(), func_00168280, 0, k_layout, a, b);
    const std::vector<Call> attach = slot_calls(10, LayeredModel::slot_attach);
    ASSERT_EQ(attach.size(), 3u);
    EXPECT_EQ(attach[0].a[1], b);  // flag clear: the second part
    EXPECT_EQ(attach[1].a[1], a);
    EXPECT_EQ(attach[1].a[2], k_layout + CellLayout::node);
    EXPECT_EQ(slot_calls(1, LayoutCell::slot_attach).size(), 2u);
    EXPECT_EQ(slot_calls(11, PackageObject::slot_apply).size(), 1u);
    EXPECT_EQ(calls_to(0x00240980)[0].a[0], 0x00539670u);
    EXPECT_EQ(CellLayout::root_state.get(ctx(), k_layout), 1u);
    call(ctx(), func_00167F00, 0, k_layout, a, b);
    EXPECT_EQ(slot_calls(10, LayeredModel::slot_detach).size(), 3u);
    EXPECT_EQ(slot_calls(1, LayoutCell::slot_detach).size(), 2u);
    EXPECT_EQ(slot_calls(11, PackageObject::slot_detach).size(), 1u);
    // Ready: the first member that answers 0 ends the query.
    struct Case {
        u32 cells, groups, kind, result;
        size_t group_calls;
    };
    for (const Case& c : {Case{1, 1, 1, 1, 3}, Case{0, 1, 1, 0, 0}, Case{1, 0, 1, 0, 1}, Case{1, 1, 0, 0, 3}}) {
        g_calls.clear();
        g_returns[slot(1, LayoutCell::slot_ready)] = c.cells;
        g_returns[slot(10, LayeredModel::slot_ready)] = c.groups;
        g_returns[slot(11, PackageObject::slot_ready)] = c.kind;
        EXPECT_EQ(call(ctx(), func_001685F0, 0, k_layout), c.result);
        EXPECT_EQ(slot_calls(10, LayeredModel::slot_ready).size(), c.group_calls);
    }
    // The colour broadcast: the second table's groups get the colour alone.
    g_calls.clear();
    const u32 colour = 0x00653000;
    e2d_put_words(ctx(), colour, f2u(1.0f), f2u(0.5f), f2u(0.25f), f2u(0.75f));
    call(ctx(), func_00167980, 0, k_layout, colour);
    EXPECT_EQ(slot_calls(10, LayeredModel::slot_colour).size(), 3u);
    ASSERT_EQ(slot_calls(10, LayeredModel::slot_opacity).size(), 2u);
    EXPECT_EQ(slot_calls(10, LayeredModel::slot_opacity)[0].f, 0.75f);
    EXPECT_EQ(slot_calls(1, LayoutCell::slot_colour).size(), 2u);
    EXPECT_EQ(slot_calls(1, LayoutCell::slot_opacity)[0].at_a1[0], f2u(0.75f));
    // Visibility: a value whose low byte is unchanged reaches nobody.
    g_calls.clear();
    call(ctx(), func_00167CE0, 0, k_layout, 0x100u);
    EXPECT_TRUE(g_calls.empty());
    call(ctx(), func_00167CE0, 0, k_layout, 1u);
    EXPECT_EQ(slot_calls(10, LayeredModel::slot_visible).size(), 3u);
    EXPECT_EQ(slot_calls(1, LayoutCell::slot_shown).size(), 2u);
    EXPECT_EQ(slot_calls(11, PackageObject::slot_hold).size(), 1u);
    EXPECT_EQ(CellLayout::visibility.get(ctx(), k_layout), 1u);
}

}  // namespace

namespace {

// The marker objects' parameter and placement slots, with the data their pointers lead to.
struct MarkerCall {
    u32 slot, id;
    f32 data[16];
};
std::vector<MarkerCall> g_marker_calls;
void marker_parameter(GuestContext* ctx, u32) {
    MarkerCall c{104, arg<1>(ctx), {}};
    for (u32 i = 0; i < 4; ++i) c.data[i] = ld_f(ctx, arg<2>(ctx) + 4 * i);  // no poll: host loop
    g_marker_calls.push_back(c);
}
void marker_place(GuestContext* ctx, u32) {
    MarkerCall c{116, arg<1>(ctx), {}};
    for (u32 i = 0; i < 16; ++i) c.data[i] = ld_f(ctx, arg<1>(ctx) + 4 * i);  // no poll: host loop
    g_marker_calls.push_back(c);
}

TEST_F(LayoutSceneTest, MarkersRegisteredMadeAndPlaced) {
    grid(1, 1, 1.0f, 0.0f, 0.0f);
    CellLayout::preset_index.set(ctx(), k_layout, 0);
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), MarkerPreset::marker_text + i, "MK\0"[i]);  // no poll: four bytes
    const u32 records = 0x00660000, table = 0x00661000, texture = 0x00662000, list = 0x00663000, marker = 0x00664000;
    clear(records, 3 * PlacementRecord::size);
    const char* names[3] = {"xMKa", "plain", "MKb"};
    for (u32 i = 0; i < 3; ++i) {
        u32 r = records + PlacementRecord::size * i;
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), r + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: identity
        e2d_put_words(ctx(), r + 48, f2u(2.0f * (f32)i), f2u(1.0f), f2u(3.0f), f2u(1.0f));
        for (u32 k = 0; names[i][k] != 0; ++k) st<u8>(ctx(), r + PlacementRecord::name + k, (u8)names[i][k]);  // no poll: a name
    }
    PlacementRecord::flags.set(ctx(), records + 2 * PlacementRecord::size, 1);
    CellLayout::count_c.set(ctx(), k_layout, 3);
    CellLayout::records_c.set(ctx(), k_layout, records);
    CellLayout::textures.set(ctx(), k_layout, table);
    st<u32>(ctx(), table, texture);
    TextureImage::width.set(ctx(), texture, 64);
    TextureImage::height.set(ctx(), texture, 64);
    // Preset 0's list: "xMKa" on frame row 1 with parameter 2.5 and 10 higher, then the end.
    clear(list, 2 * MarkerPreset::size);
    st<u32>(ctx(), MarkerPreset::lists, list);
    for (u32 k = 0; k < 4; ++k) st<u8>(ctx(), list + k, (u8)"xMKa"[k]);  // no poll: a name
    MarkerPreset::frame_row.set(ctx(), list, 1);
    MarkerPreset::parameter.set(ctx(), list, 2.5f);
    MarkerPreset::height.set(ctx(), list, 10.0f);
    u32 vt = class_vtable(12);
    st<u32>(ctx(), vt + 104, 0x007A0000);
    st<u32>(ctx(), vt + 116, 0x007A0004);
    h.add(0x007A0000, marker_parameter, "marker_parameter");
    h.add(0x007A0004, marker_place, "marker_place");
    st<u32>(ctx(), marker + 144, vt);
    g_marker_calls.clear();

    call(ctx(), func_00164B90, 0, k_layout);
    u32 node = CellLayout::marker_node.get(ctx(), k_layout);
    ASSERT_NE(node, 0u);
    EXPECT_EQ(MarkerNode::vtable.get(ctx(), node), MarkerNode::vt_marker_node);
    ASSERT_EQ(calls_to(0x00170670).size(), 1u);
    EXPECT_EQ(calls_to(0x00170670)[0].a[1], 102u);
    EXPECT_EQ(calls_to(0x00170670)[0].a[2], 2u);  // two types: the plain record does not count
    const std::vector<Call> types = calls_to(0x00170450);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].a[1], 690u);
    EXPECT_EQ(types[1].a[1], 691u);

    g_returns[0x00170270] = marker;
    const u32 a = 0x1111, b = 0x2222;
    call(ctx(), func_00164660, 0, k_layout, a, b);
    const std::vector<Call> made = calls_to(0x00170270);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].a[1], 690u);
    EXPECT_EQ(made[0].a[2], k_layout + CellLayout::node);
    EXPECT_EQ(made[0].a[3], a);  // flag clear: the call's first part
    EXPECT_EQ(made[1].a[3], b);
    u32 markers = CellLayout::markers.get(ctx(), k_layout);
    EXPECT_EQ(ld<u32>(ctx(), markers), marker);
    EXPECT_EQ(ld<u32>(ctx(), markers + 4), 0u);
    EXPECT_EQ(slot_calls(12, 64)[0].a[1], texture);
    // The preset's marker: raised by its height, parameter 5 and the two frames of row 1.
    ASSERT_EQ(g_marker_calls.size(), 5u);
    EXPECT_EQ(g_marker_calls[0].slot, 116u);
    EXPECT_EQ(g_marker_calls[0].data[13], 11.0f);
    EXPECT_EQ(g_marker_calls[0].data[14], 3.0f);
    EXPECT_EQ(g_marker_calls[1].id, 5u);
    EXPECT_EQ(g_marker_calls[1].data[0], 2.5f);
    EXPECT_EQ(g_marker_calls[2].id, 1000u);
    EXPECT_FLOAT_EQ(g_marker_calls[2].data[0], 0.5f / 64.0f);
    EXPECT_FLOAT_EQ(g_marker_calls[2].data[1], 1.0f - 32.5f / 64.0f);
    EXPECT_FLOAT_EQ(g_marker_calls[2].data[3], -31.5f / 64.0f);
    EXPECT_EQ(g_marker_calls[3].id, 1001u);
    EXPECT_FLOAT_EQ(g_marker_calls[3].data[0], 32.5f / 64.0f);
    // The other marker is placed by its record as it stands.
    EXPECT_EQ(g_marker_calls[4].slot, 116u);
    EXPECT_EQ(g_marker_calls[4].data[12], 4.0f);
    EXPECT_EQ(g_marker_calls[4].data[13], 1.0f);
}

}  // namespace
