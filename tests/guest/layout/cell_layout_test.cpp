// The cell layout's builder over a hand-built archive: the step sequence of a preset without
// optional files, with and without streamed cells, the scan-line budget of the per-frame driver,
// the grid queries, the release of a borrowed copy and the mended faults.
#include <algorithm>

#include "tests/guest/layout/cell_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0016AA50);
GUEST_DECLARE_EU(func_0016A9C0);
}  // namespace guest

namespace {

using namespace cell_test;
using e2d_test::k_system;

const u32 k_layout = 0x00600000, k_copy = 0x00601000;
const u32 k_row = LayoutPreset::table;  // preset row 0

class CellLayoutTest : public CellTest {
protected:
    // A preset naming the layout file 1, the texture package 2, the resident package 3 and the
    // cell data 4 (no optional file); a 2 x 2 grid of cell size 2 whose cells 0 and 2 are used.
    void archive() {
        clear(k_row, LayoutPreset::size);
        LayoutPreset::layout_file.set(ctx(), k_row, 1);
        LayoutPreset::texture_package.set(ctx(), k_row, 2);
        LayoutPreset::resident_package.set(ctx(), k_row, 3);
        LayoutPreset::cell_data.set(ctx(), k_row, 4);
        std::vector<u8> file(112, 0);
        put_u32(file, 8, 16);  // the header
        put_f32(file, 16, 2.0f);
        put_f32(file, 20, -2.0f);
        put_f32(file, 24, -2.0f);
        put_u16(file, 28, 2);
        put_u16(file, 30, 2);
        put_u32(file, 16 + 48, 96);  // the cell table
        const u16 cells[4][2] = {{1, 0}, {0, 0}, {1, 0}, {0, 0}};
        for (u32 i = 0; i < 4; ++i) {
            put_u16(file, 96 + 4 * i, cells[i][0]);
            put_u16(file, 98 + 4 * i, cells[i][1]);
        }
        // One placement record in array C and one point in array D.
        put_u16(file, 16 + 22, 1);
        put_u16(file, 16 + 24, 1);
        put_u32(file, 16 + 36, 128);
        put_u32(file, 16 + 40, 240);
        file.resize(272, 0);
        put_f32(file, 128 + 52, 3.5f);
        for (u32 i = 0; i < 32; ++i) file[128 + 64 + i] = (u8)('A' + i % 26);  // a name of 32 characters
        put_u16(file, 128 + 96, 9);
        put_u16(file, 128 + 98, 1);
        put_u32(file, 128 + 100, 0xEEEEEEEE);  // padding, not taken
        put_f32(file, 240, 1.25f);
        put_u32(file, 240 + 28, 0x12345678);
        g_files[1] = file;
        g_files[2] = package_file({});
        g_files[3] = package_file({std::vector<u8>(32, 0), std::vector<u8>(32, 0)});
        std::vector<u8> records(96, 0);
        put_u32(records, 32 + 12, 1);  // already fixed up
        put_u32(records, 64 + 12, 1);
        g_files[4] = records;
        empty_layout(k_layout);
        CellLayout::preset.set(ctx(), k_layout, k_row);
    }
    u16 step() { return CellLayout::step.get(ctx(), k_layout); }
};

TEST_F(CellLayoutTest, StepSequenceOfAPresetWithoutOptionalFiles) {
    struct Case {
        u8 streamed;
        std::vector<u16> steps;
    };
    const std::vector<u16> common = {1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 100};
    std::vector<u16> with_cells = common;
    for (u16 s : {300, 301, 302, 303, 304, 2000}) with_cells.push_back(s);
    std::vector<u16> without = common;
    without.push_back(2000);
    for (const Case& c : {Case{0, without}, Case{1, with_cells}}) {
        g_calls.clear();
        archive();
        CellLayout::streamed.set(ctx(), k_layout, c.streamed);
        std::vector<u16> seen;
        for (int i = 0; i < 80 && calls_to(0x00139AB0).empty(); ++i) {
            call(ctx(), func_00164EE0, 0, k_layout);
            if (seen.empty() || seen.back() != step()) seen.push_back(step());
        }
        EXPECT_EQ(seen, c.steps) << int(c.streamed);
        ASSERT_EQ(calls_to(0x00139AB0).size(), 1u);
        EXPECT_EQ(calls_to(0x00139AB0)[0].a[0], k_layout);
        // Every cell set up, the used ones numbered and handed the package source.
        const std::vector<Call> set_up = slot_calls(1, LayoutCell::slot_set_source);
        u32 source = CellLayout::source.get(ctx(), k_layout);
        EXPECT_EQ(PackageSource::file_index.get(ctx(), source), 4u);
        ASSERT_EQ(set_up.size(), c.streamed ? 6u : 4u);
        EXPECT_EQ(set_up[0].a[1], source);
        EXPECT_EQ(set_up[0].a[3], 1u);
        EXPECT_EQ(set_up[1].a[1], 0u);
        EXPECT_EQ(set_up[2].a[2], 1u);  // the second used cell's ordinal
        const std::vector<Call> built = slot_calls(1, LayoutCell::slot_build);
        if (c.streamed) {
            // The grid pass: the used cells get their entries, the package and buffers are gone.
            ASSERT_EQ(built.size(), 2u);
            EXPECT_EQ(built[1].a[1] - built[0].a[1], 32u);
            EXPECT_EQ(CellLayout::cell_package.get(ctx(), k_layout), 0u);
            EXPECT_EQ(CellLayout::buffer.get(ctx(), k_layout), 0u);
            EXPECT_EQ(CellLayout::cell_index_buffer.get(ctx(), k_layout), 0u);
        } else {
            EXPECT_TRUE(built.empty());
        }
        EXPECT_EQ(CellLayout::busy.get(ctx(), k_layout), 0u);
        EXPECT_EQ(CellLayout::cell_size.get(ctx(), k_layout), 2.0f);
        // The layout file's records, copied into the layout's own arrays.
        u32 rc = CellLayout::records_c.get(ctx(), k_layout), pd = CellLayout::points_a.get(ctx(), k_layout);
        EXPECT_EQ(CellLayout::count_c.get(ctx(), k_layout), 1u);
        EXPECT_EQ(ld_f(ctx(), rc + 52), 3.5f);
        EXPECT_EQ(ld<u8>(ctx(), rc + PlacementRecord::name + 31), 'A' + 31 % 26);
        EXPECT_EQ(PlacementRecord::value.get(ctx(), rc), 9u);
        EXPECT_EQ(PlacementRecord::flags.get(ctx(), rc), 1u);
        EXPECT_EQ(ld<u32>(ctx(), rc + 100), 0u);
        EXPECT_EQ(ld_f(ctx(), pd), 1.25f);
        EXPECT_EQ(ld<u32>(ctx(), pd + 28), 0x12345678u);
        EXPECT_EQ(CellLayout::columns.get(ctx(), k_layout), 2u);
    }
}

TEST_F(CellLayoutTest, DriverRunsStepsWithinTheScanLineBudget) {
    struct Case {
        u8 fps30;
        u32 video60;
        u32 budget;
    };
    for (const Case& c : {Case{0, 1, 192}, Case{1, 1, 384}, Case{0, 0, 204}, Case{1, 0, 409}}) {
        archive();
        LayoutPreset::resident_package.set(ctx(), k_row, 0);  // step 300 then does nothing and stays
        CellLayout::step.set(ctx(), k_layout, 300);
        SystemObject::request_30fps.set(ctx(), k_system, c.fps30);
        g_returns[0x002BFA70] = c.video60;
        g_calls.clear();
        g_timer = {c.budget - 1, c.budget - 1, c.budget, 0};
        call(ctx(), func_00165F10, 0, k_layout);
        EXPECT_EQ(calls_to(0x002A78D0).size(), 3u) << c.budget;
        g_calls.clear();
        g_timer = {c.budget + 1};
        call(ctx(), func_00165F10, 0, k_layout);
        EXPECT_EQ(calls_to(0x002A78D0).size(), 1u) << c.budget;
    }
    // A step that starts a read ends the frame's share whatever the timer says.
    archive();
    g_calls.clear();
    g_timer = {0, 0, 0};
    call(ctx(), func_00165F10, 0, k_layout);
    EXPECT_EQ(calls_to(0x002A78D0).size(), 1u);
    EXPECT_EQ(CellLayout::busy.get(ctx(), k_layout), 1u);
    EXPECT_EQ(step(), 1u);
}

// The placement record constructors answer their record as entered, whatever the identity's
// set-up leaves in $a0.
TEST_F(CellLayoutTest, PlacementRecordConstructorsReturnTheirRecord) {
    h.add(0x002AC130, [](GuestContext* c, u32) { set_reg(c, A0, 0x00DEAD00); }, "identity that leaves $a0 changed");
    const u32 r = 0x00606000;
    for (GuestFunction construct : {guest::func_0016AA50, guest::func_0016A9C0}) EXPECT_EQ(call(ctx(), construct, 0, r), r);
}

TEST_F(CellLayoutTest, GridQueries) {
    empty_layout(k_layout);
    CellLayout::cell_size.set(ctx(), k_layout, 2.0f);
    const u32 pos = 0x00602000, out = 0x00602100;
    struct Case {
        f32 x, z;
        s32 col, row;
    };
    // Half a cell left of the origin is column -1; exactly one cell below it is row -2.
    for (const Case& c : {Case{0.0f, 0.0f, 0, 0}, Case{-1.0f, 0.5f, -1, 0}, Case{1.0f, -2.0f, 0, -2}, Case{3.9f, 2.0f, 1, 1},
                          Case{-4.5f, -0.1f, -3, -1}}) {
        e2d_put_words(ctx(), pos, f2u(c.x), 0, f2u(c.z), f2u(1.0f));
        call(ctx(), func_001689D0, 0, k_layout, pos, out, out + 4);
        EXPECT_EQ(ld<s32>(ctx(), out), c.col) << c.x;
        EXPECT_EQ(ld<s32>(ctx(), out + 4), c.row) << c.z;
    }
    // Without collision data: no grid, no cell, position (0, 0).
    st<s32>(ctx(), out, 7);
    call(ctx(), func_001688A0, 0, k_layout, pos, out, out + 4);
    EXPECT_EQ(ld<s32>(ctx(), out), 0);
    call(ctx(), func_00164390, 0, k_layout, out, out + 2);
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
    EXPECT_EQ(call(ctx(), func_00164400, 0, k_layout, 0u, 0u), 0u);
    // A collision block: a 3 x 2 grid of cell size 1 from (1, 1).
    const u32 block = 0x00603000, grid = 0x00603100, cells = 0x00603200, faces = 0x00603400;
    clear(block, 0x800);
    CellLayout::collision.set(ctx(), k_layout, block);
    st<u32>(ctx(), block + 8, grid);
    CollisionGrid::cell_size.set(ctx(), grid, 1.0f);
    CollisionGrid::origin_x.set(ctx(), grid, 1.0f);
    CollisionGrid::origin_z.set(ctx(), grid, 1.0f);
    CollisionGrid::columns.set(ctx(), grid, 3);
    CollisionGrid::rows.set(ctx(), grid, 2);
    CollisionGrid::cells.set(ctx(), grid, cells);
    e2d_put_words(ctx(), pos, f2u(0.5f), 0, f2u(2.5f), f2u(1.0f));
    call(ctx(), func_001688A0, 0, k_layout, pos, out, out + 4);
    EXPECT_EQ(ld<s32>(ctx(), out), -1);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 1);
    call(ctx(), func_00164390, 0, k_layout, out, out + 2);
    EXPECT_EQ(ld<u16>(ctx(), out), 3u);
    EXPECT_EQ(ld<u16>(ctx(), out + 2), 2u);
    struct Cell {
        u32 col, row, at;
    };
    for (const Cell& c : {Cell{0, 0, cells}, Cell{2, 1, cells + 40}, Cell{0xFFFFFFFF, 0, 0}, Cell{0, 0xFFFF, 0}, Cell{3, 0, 0},
                          Cell{0, 2, 0}}) {
        EXPECT_EQ(call(ctx(), func_00164400, 0, k_layout, c.col, c.row), c.at) << c.col << "," << c.row;
    }
    // The mark reset: both lists of every cell; a cell without lists is skipped.
    st<u32>(ctx(), cells + 8, faces);       // cell 1, first list
    st<u32>(ctx(), cells + 40 + 4, faces);  // cell 5, second list
    st<u16>(ctx(), faces, 2);
    st<u32>(ctx(), faces + 4, faces + 0x10);
    st<u16>(ctx(), faces + 0x10 + 70, 1);
    st<u16>(ctx(), faces + 0x10 + 96 + 70, 1);
    call(ctx(), func_001644A0, 0, k_layout);
    EXPECT_EQ(ld<u16>(ctx(), faces + 0x10 + 70), 0u);
    EXPECT_EQ(ld<u16>(ctx(), faces + 0x10 + 96 + 70), 0u);
}

TEST_F(CellLayoutTest, ReleasingACopyLeavesTheTemplateUsable) {
    // A loaded template: one cell, two textures with render records, a package source, records.
    const u32 t = k_layout, d = k_copy, blocks = 0x00610000;
    empty_layout(t);
    CellLayout::columns.set(ctx(), t, 1);
    CellLayout::rows.set(ctx(), t, 1);
    CellLayout::cell_size.set(ctx(), t, 4.0f);
    const u32 grid = blocks + 16, cells = blocks + 0x100 + 16, textures = blocks + 0x300, records = blocks + 0x340,
              source = blocks + 0x400, points = blocks + 0x500 + 16, placements = blocks + 0x600 + 16;
    clear(blocks, 0x800);
    CellLayout::grid.set(ctx(), t, grid);
    CellLayout::cells.set(ctx(), t, cells);
    LayoutCell::vtable.set(ctx(), cells, class_vtable(1));
    CellLayout::texture_count.set(ctx(), t, 2);
    CellLayout::textures.set(ctx(), t, textures);
    CellLayout::render_records.set(ctx(), t, records);
    const u32 objects = blocks + 0x700;
    class_vtable(2);
    for (u32 k = 0; k < 2; ++k) {
        st<u32>(ctx(), textures + 4 * k, objects + 0x40 * k);
        TextureImage::vtable.set(ctx(), objects + 0x40 * k, k_class_vtables + 0x400 * 2);
        st<u32>(ctx(), records + 4 * k, 0);  // the shared record
    }
    CellLayout::source.set(ctx(), t, source);
    ResourcePackage::vtable.set(ctx(), source, class_vtable(3));
    CellLayout::count_d.set(ctx(), t, 1);
    CellLayout::points_a.set(ctx(), t, points);
    CellLayout::count_c.set(ctx(), t, 1);
    CellLayout::records_c.set(ctx(), t, placements);
    CellLayout::texture_buffer.set(ctx(), t, blocks + 0x7C0);
    empty_layout(d);
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), MarkerPreset::marker_text + i, "MK\0"[i]);  // no poll: four bytes
    call(ctx(), func_00163040, 0, d, t, 1u, 1u);
    EXPECT_EQ(CellLayout::borrowed.get(ctx(), d), 1u);
    EXPECT_EQ(CellLayout::textures.get(ctx(), d), textures);
    EXPECT_EQ(CellLayout::source.get(ctx(), d), source);
    EXPECT_EQ(CellLayout::grid.get(ctx(), d), grid);
    EXPECT_EQ(CellLayout::points_a.get(ctx(), d), points);
    u32 own_cells = CellLayout::cells.get(ctx(), d);
    ASSERT_NE(own_cells, 0u);
    EXPECT_NE(own_cells, cells);
    EXPECT_EQ(LayoutCell::source.get(ctx(), own_cells), 0u);  // an unused grid square
    EXPECT_EQ(LayoutCell::drawable_wanted.get(ctx(), own_cells), 0u);
    g_calls.clear();
    call(ctx(), func_00168AA0, 0, d);
    // The copy's own cells are destroyed; nothing of the template is freed or deleted.
    ASSERT_EQ(calls_to(0x001022C0).size(), 1u);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[0], own_cells);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[1], LayoutCell::destructor);
    EXPECT_TRUE(slot_calls(2, 8).empty());
    EXPECT_TRUE(slot_calls(3, 8).empty());
    for (const Call& c : calls_to(0x00100430)) {
        EXPECT_TRUE(c.a[0] == 0 || c.a[0] < blocks || c.a[0] >= blocks + 0x800) << std::hex << c.a[0];
    }
    for (const Call& c : calls_to(0x001004B0)) {
        EXPECT_TRUE(c.a[0] == 0 || c.a[0] < blocks || c.a[0] >= blocks + 0x800) << std::hex << c.a[0];
    }
    EXPECT_EQ(CellLayout::textures.get(ctx(), d), 0u);
    EXPECT_EQ(CellLayout::borrowed.get(ctx(), d), 0u);
    EXPECT_EQ(CellLayout::preset_index.get(ctx(), d), 0xFFFFu);
    EXPECT_EQ(CellLayout::textures.get(ctx(), t), textures);
    EXPECT_EQ(ld<u32>(ctx(), textures + 4), objects + 0x40);
    EXPECT_EQ(CellLayout::source.get(ctx(), t), source);
    // The owner's release of the template frees what it owns.
    g_calls.clear();
    call(ctx(), func_00168AA0, 0, t);
    EXPECT_EQ(slot_calls(2, 8).size(), 2u);
    EXPECT_EQ(slot_calls(3, 8).size(), 1u);
    std::vector<u32> freed;
    for (const Call& c : calls_to(0x00100430)) freed.push_back(c.a[0]);
    for (u32 block : {points - 16, textures, records, grid - 16, placements - 16}) {
        EXPECT_NE(std::find(freed.begin(), freed.end(), block), freed.end()) << std::hex << block;
    }
}

TEST_F(CellLayoutTest, MendedFaults) {
    // A preset index beyond the table's 30 rows is refused by both starters.
    for (u32 index : {30u, 0xFFFFu}) {
        archive();
        g_calls.clear();
        call(ctx(), func_0016B540, 0, k_layout, index, 0u, 0u);
        call(ctx(), func_0016B410, 0, k_layout, index);
        EXPECT_TRUE(calls_to(0x0013A470).empty());
        EXPECT_EQ(CellLayout::preset.get(ctx(), k_layout), k_row);
    }
    call(ctx(), func_0016B540, 0, k_layout, 29u, 0u, 0u);
    EXPECT_EQ(CellLayout::preset.get(ctx(), k_layout), k_row + 29 * LayoutPreset::size);
    ASSERT_EQ(calls_to(0x0013A470).size(), 1u);
    EXPECT_EQ(calls_to(0x0013A470)[0].a[0], k_root_task);
    // A cell array the heap refuses ends the build: no array constructed on address 0.
    archive();
    g_refused = {4 * LayoutCell::size + 16};
    for (int i = 0; i < 30 && calls_to(0x00139AB0).empty(); ++i) call(ctx(), func_00164EE0, 0, k_layout);
    EXPECT_EQ(CellLayout::cells.get(ctx(), k_layout), 0u);
    EXPECT_TRUE(slot_calls(1, LayoutCell::slot_set_source).empty());
    EXPECT_EQ(calls_to(0x00139AB0).size(), 1u);
    // A layout file buffer the heap refuses: no read into address 0, the build ends.
    archive();
    g_calls.clear();
    g_refused = {(u32)g_files[1].size()};
    call(ctx(), func_00164EE0, 0, k_layout);
    EXPECT_TRUE(calls_to(0x004C96B0 + 20).empty());
    EXPECT_EQ(step(), 2000u);
}

}  // namespace

namespace {

class FileStepTest : public CellLayoutTest {};

TEST_F(FileStepTest, ElementPackageGroupsPlacedAndTextured) {
    archive();
    const u32 textures = 0x00604000, placements = 0x00605000;
    CellLayout::texture_count.set(ctx(), k_layout, 2);
    CellLayout::textures.set(ctx(), k_layout, textures);
    e2d_put_words(ctx(), textures, 0x111, 0x222, 0, 0);
    clear(placements, PlacementRecord::size);
    st_f(ctx(), placements + 48, 7.0f);
    CellLayout::records_b.set(ctx(), k_layout, placements);
    g_files[5] = package_file({std::vector<u8>(64, 0)});
    struct Case {
        bool refused;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        g_calls.clear();
        g_refused.clear();
        if (c.refused) g_refused = {LayeredModel::size};
        ASSERT_EQ(call(ctx(), func_00166670, 0, k_layout, 5u), 1u);
        CellLayout::step.set(ctx(), k_layout, 21);
        call(ctx(), func_00164EE0, 0, k_layout);
        EXPECT_EQ(CellLayout::count_b.get(ctx(), k_layout), 1u);
        ASSERT_EQ(step(), 22u);
        u32 package = CellLayout::file.get(ctx(), k_layout), buffer = CellLayout::buffer.get(ctx(), k_layout);
        call(ctx(), func_00164EE0, 0, k_layout);
        EXPECT_EQ(step(), 30u);
        u32 g = ld<u32>(ctx(), CellLayout::groups_b.get(ctx(), k_layout));
        EXPECT_EQ(CellLayout::file.get(ctx(), k_layout), 0u);
        EXPECT_EQ(CellLayout::buffer.get(ctx(), k_layout), 0u);
        EXPECT_EQ(calls_to(0x004C96B0 + 8).back().a[0], package);
        EXPECT_EQ(calls_to(0x001004B0).back().a[0], buffer);
        if (c.refused) {
            // No group: nothing is called or stored through address 0.
            EXPECT_EQ(g, 0u);
            EXPECT_TRUE(slot_calls(5, LayeredModel::slot_build).empty());
            continue;
        }
        ASSERT_NE(g, 0u);
        const std::vector<Call> build = slot_calls(5, LayeredModel::slot_build);
        ASSERT_EQ(build.size(), 1u);
        EXPECT_EQ(build[0].a[1], buffer + ld<u32>(ctx(), buffer + 8));
        EXPECT_EQ(build[0].a[2], 1u);
        EXPECT_EQ(build[0].a[3], 0u);
        EXPECT_EQ(build[0].a[5], 1u);
        const std::vector<Call> tex = slot_calls(5, LayeredModel::slot_texture);
        ASSERT_EQ(tex.size(), 2u);
        EXPECT_EQ(tex[1].a[1], 0x222u);
        EXPECT_EQ(tex[1].a[2], 1u);
        EXPECT_EQ(slot_calls(5, LayeredModel::slot_flags)[0].a[1], 0x8000u);
        EXPECT_EQ(ld_f(ctx(), g + LayeredModel::node + 48), 7.0f);
    }
}

TEST_F(FileStepTest, PackedElementFileUnpackedThenBuilt) {
    archive();
    // File C packed with CMPS: unpacked into +260, built from it in the next step.
    std::vector<u8> packed(32, 0);
    packed[0] = 'C';
    packed[1] = 'M';
    packed[2] = 'P';
    packed[3] = 'S';
    put_u32(packed, 8, 200);
    g_files[6] = packed;
    ASSERT_EQ(call(ctx(), func_00166670, 0, k_layout, 6u), 1u);
    EXPECT_EQ(call(ctx(), func_00166E60, 0, k_layout), 1u);
    EXPECT_EQ(CellLayout::busy.get(ctx(), k_layout), 1u);  // the frame ends here
    u32 unpacked = CellLayout::unpacked.get(ctx(), k_layout);
    ASSERT_NE(unpacked, 0u);
    EXPECT_EQ(calls_to(0x001735D0)[0].a[1], unpacked);
    call(ctx(), func_00166D40, 0, k_layout);
    EXPECT_EQ(slot_calls(5, LayeredModel::slot_build)[0].a[1], unpacked);
    EXPECT_EQ(CellLayout::busy.get(ctx(), k_layout), 0u);
    EXPECT_EQ(CellLayout::unpacked.get(ctx(), k_layout), 0u);
    EXPECT_EQ(RootObject::entry_flag.get(ctx(), CellLayout::group_c.get(ctx(), k_layout) + LayeredModel::root), 2u);

}

// Model file A: every element of the built model gets the alpha test (on, not equal, reference 0,
// fail 0), the destination alpha test off (DATE and DATM 0) and the depth test (on, greater or
// equal); what the alpha test's call left in $a2 is not the destination alpha mode.
TEST_F(FileStepTest, ModelFileAGivesEveryElementItsTests) {
    archive();
    model_file_a(k_layout);
    h.clobber_arguments_after_calls();
    ASSERT_EQ(call(ctx(), func_00166760, 0, k_layout), 1u);
    const struct {
        u32 fn, args;
        std::vector<u32> want;
    } tests[] = {{0x002B1350, 5, {1, 7, 0, 0}}, {0x002B1310, 3, {0, 0}}, {0x002B12E0, 3, {1, 2}}};
    for (const auto& t : tests) {
        SCOPED_TRACE(t.fn);
        std::vector<Call> made = calls_to(t.fn);
        ASSERT_EQ(made.size(), 2u);
        for (u32 i = 0; i < 2; ++i) {
            EXPECT_EQ(made[i].a[0], k_model_elements[i] + 240);
            EXPECT_EQ(std::vector<u32>(made[i].a + 1, made[i].a + t.args), t.want);
        }
    }
    EXPECT_EQ(slot_calls(10, 12).size(), 2u);  // each packet told its render state changed
}

}  // namespace
