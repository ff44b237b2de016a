// The widget part: screen centring through the 2D header accessors, the picture set-up and
// release, and the row of nine cells, on fake textures, records and elements.
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_widgets/mw_functions.h"

namespace fe_test {
namespace {

// Lays out an 880-byte part by hand and runs its centring, picture and cell-row functions on it.
// The position is at +0 and the size at +16, both reached through the header table at +36;
// picture, record and texture are at +68, +72 and +76, and two elements lie at +80 and +464.
// Set-up must come before release, which relies on the pointers and on the byte at +848 that tells
// a given record from one the part made. Tables that the faked constructors do not install are
// written by the tests before the release runs.
constexpr u32 k_width = 0x002BF950, k_height = 0x002BF940, k_record_ctor = 0x0014FE60, k_record_setup = 0x0014FCE0,
              k_texture_ctor = 0x0014F940, k_texture_bind = 0x0014F0A0,
              k_alloc_array = 0x00100530, k_array_ctor = 0x00102580, k_array_delete = 0x001022C0;
// k_header_vt has no fake slots: its entries are real guest addresses, so the accessors themselves
// run during centring.
constexpr u32 k_header_vt = 0x00006000, k_obj_vt = 0x00006400, k_obj_slots = 0x00030000;

class WidgetPartTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x0014E7A0, k_width, k_height, k_record_ctor, k_record_setup, k_texture_ctor, k_texture_bind,
              k_alloc_array, k_array_ctor, k_array_delete});
        // The screen size comes back as a float, so it is set with ret_f; the integer return value
        // is unused padding for the fake's signature.
        on(k_width, [](GuestContext* c) {
            ret_f(c, 512.0f);
            return 0u;
        });
        on(k_height, [](GuestContext* c) {
            ret_f(c, 448.0f);
            return 0u;
        });
        for (u32 k = 0; k < 9; ++k) st<u32>(ctx(), 0x004A9180 + 4 * k, 0x00229CF0 + 0x20 * k);  // nine-slice cases
        // Many kinds of object share this one table, so a slot's calls are told apart by their
        // first argument, not by the slot.
        table(k_obj_vt, k_obj_slots);  // records, textures, elements and their roots
        // The part's own header slots: +12 set position, +16 position, +24 size.
        st<u32>(ctx(), k_header_vt + 12, 0x0022A220);
        st<u32>(ctx(), k_header_vt + 16, 0x0022A240);
        st<u32>(ctx(), k_header_vt + 24, 0x0022A230);
    }
    u32 part() {
        u32 p = mem(880);
        st<u32>(ctx(), p + 36, k_header_vt);
        // An element keeps its table word 8 bytes in, hence +80 + 8 and +464 + 8.
        st<u32>(ctx(), p + 80 + 8, k_obj_vt);
        st<u32>(ctx(), p + 464 + 8, k_obj_vt);
        return p;
    }
};

// Centred x is (512 - 100) / 2 = 206 and centred y is (448 - 48) / 2 = 200; the other coordinate
// is kept, and the fourth component becomes 1. For func_0022A150 just the low byte of the flag
// counts: 0x100 is stored at +849 as 0 and leaves the position as it was, fourth component
// included.
TEST_F(WidgetPartTest, Centring) {
    struct Case {
        GuestFunction fn;
        u32 flag;
        f32 want[4];
    } cases[] = {{func_0022A4B0, 0, {206.0f, 7.0f, 9.0f, 1.0f}},
                 {func_0022A3F0, 0, {5.0f, 200.0f, 9.0f, 1.0f}},
                 {func_0022A150, 1, {206.0f, 7.0f, 9.0f, 1.0f}},
                 {func_0022A150, 0x100, {5.0f, 7.0f, 9.0f, 3.0f}}};
    for (const Case& c : cases) {
        u32 p = part();
        const f32 start[6] = {5.0f, 7.0f, 9.0f, 3.0f, 100.0f, 48.0f};
        for (int i = 0; i < 6; ++i) st_f(ctx(), p + 4 * i, start[i]);
        run(ctx(), c.fn, p, c.flag);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), p + 4 * i), c.want[i]) << i;
        if (c.fn == func_0022A150) { EXPECT_EQ(ld<u8>(ctx(), p + 849), c.flag & 0xFF); }
    }
}

// Runs set-up and release both ways. Without a given record the part makes one from the picture's
// size and owns it; with one it sets +848 to 1 and must leave that record alive on release.
TEST_F(WidgetPartTest, PictureSetUpAndRelease) {
    for (bool own_record : {true, false}) {
        g_calls.clear();
        u32 p = part(), picture = mem(64), given = mem(32);
        st<u16>(ctx(), picture + 36, 64);
        st<u16>(ctx(), picture + 38, 32);
        // The given record has a working table too, so a mistaken delete would be recorded and
        // counted.
        st<u32>(ctx(), given + 28, k_obj_vt);
        run(ctx(), func_0022A250, p, picture, own_record ? 0u : given);
        u32 record = ld<u32>(ctx(), p + 72), texture = ld<u32>(ctx(), p + 76);
        EXPECT_EQ(ld<u32>(ctx(), p + 68), picture);
        EXPECT_EQ(ld<u8>(ctx(), p + 848), own_record ? 0u : 1u);
        EXPECT_EQ(calls_to(k_record_ctor).size(), own_record ? 1u : 0u);
        if (own_record) {
            auto setup = calls_to(k_record_setup);
            ASSERT_EQ(setup.size(), 1u);
            EXPECT_EQ(setup[0].a[1], 64u);
            EXPECT_EQ(setup[0].a[2], 32u);
            EXPECT_EQ(setup[0].a[4], 1u);
            // The faked constructor leaves no table, so one is written here for the delete that
            // the release will make.
            st<u32>(ctx(), record + 28, k_obj_vt);
        } else {
            EXPECT_EQ(record, given);
        }
        auto bind = calls_to(k_texture_bind);
        ASSERT_EQ(bind.size(), 1u);
        EXPECT_EQ(bind[0].a[0], texture);
        EXPECT_EQ(bind[0].a[1], picture);
        EXPECT_EQ(bind[0].a[2], record);
        EXPECT_EQ(bind[0].a[3], 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(k_obj_slots + 20).size(), 2u);  // both elements refreshed

        st<u32>(ctx(), texture + 60, k_obj_vt);
        g_calls.clear();
        run(ctx(), func_0022A370, p);
        auto deletes = calls_to(k_obj_slots + 8);
        ASSERT_EQ(deletes.size(), own_record ? 2u : 1u);  // a given record is not destroyed
        // The texture is deleted last, after the record where the part owns one.
        EXPECT_EQ(deletes.back().a[0], texture);
        EXPECT_EQ(deletes.back().a[1], 1u);
        EXPECT_EQ(ld<u32>(ctx(), p + 68), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 72), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 76), 0u);
        EXPECT_EQ(ld<u8>(ctx(), p + 848), 0u);
    }
}

// The part's own two elements serve as the tenth and eleventh cells of the picture, beside the row
// of nine made as an array.
TEST_F(WidgetPartTest, CellRowShowsTheTenthAndEleventhCells) {
    u32 p = part(), picture = mem(64), record = mem(32), cells = mem(384 * 9);
    st<u16>(ctx(), picture + 38, 16);
    for (u32 i = 0; i < 9; ++i) st<u32>(ctx(), cells + 384 * i + 8, k_obj_vt);
    u32 root_a = mem(32), root_b = mem(32);
    st<u32>(ctx(), root_a + 16, k_obj_vt);
    st<u32>(ctx(), root_b + 16, k_obj_vt);
    st<u32>(ctx(), p + 80 + 12, root_a);
    st<u32>(ctx(), p + 464 + 12, root_b);
    on(k_alloc_array, [](GuestContext*) { return 0x00A00000u; });
    // The part must keep the address the array constructor returns, not the raw allocation, so the
    // two fakes answer different addresses.
    on(k_array_ctor, [&](GuestContext*) { return cells; });
    run(ctx(), func_00229F80, p, picture, record);
    // Nine elements of 384 bytes are 3456; the other 16 bytes are room in front of the array.
    EXPECT_EQ(calls_to(k_alloc_array)[0].a[0], 3472u);
    EXPECT_EQ(ld<u32>(ctx(), p + 864), cells);
    u32 texture = ld<u32>(ctx(), p + 76);
    EXPECT_EQ(ld<u32>(ctx(), cells + 384 * 8 + 160), texture);
    // Cells are squares as wide as the picture is high, here 16. The tenth starts at 9 * 16 = 144
    // and ends at 159, the eleventh runs from 160 to 175; the edges are inclusive.
    const f32 want[2][4] = {{144, 0, 159, 15}, {160, 0, 175, 15}};
    for (int k = 0; k < 2; ++k) {
        u32 e = p + (k == 0 ? 80 : 464);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), e + 172 + 4 * i), want[k][i]) << k << " " << i;
        EXPECT_EQ(ld_f(ctx(), e + 164), 16.0f);
        EXPECT_EQ(ld_f(ctx(), e + 168), 16.0f);
        EXPECT_EQ(ld<u32>(ctx(), e + 160), texture);
    }
    // Slot +28 is called on the elements' roots, which are found through element +12 and keep
    // their table at +16.
    auto flags = calls_to(k_obj_slots + 28);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].a[0], root_a);
    EXPECT_EQ(flags[0].a[1], 1u);
    EXPECT_EQ(ld_f(ctx(), cells + 164), 16.0f);  // the nine-slice layout ran over the row
    EXPECT_EQ(ld_f(ctx(), p + 24), 16.0f);

    st<u32>(ctx(), texture + 60, k_obj_vt);
    st<u32>(ctx(), record + 28, k_obj_vt);
    g_calls.clear();
    run(ctx(), func_00229EF0, p);
    ASSERT_EQ(calls_to(k_array_delete).size(), 1u);
    EXPECT_EQ(calls_to(k_array_delete)[0].a[0], cells);
    // The array delete receives the element destructor's address along with the array, so it can
    // destroy the cells before the memory goes.
    EXPECT_EQ(calls_to(k_array_delete)[0].a[1], 0x0014E280u);
    EXPECT_EQ(ld<u32>(ctx(), p + 864), 0u);
}

}  // namespace
}  // namespace fe_test
