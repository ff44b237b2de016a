// The three-element package widget: load, build, close and release through its states, and the
// pose's pulse and size factors.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00312D70);
GUEST_DECLARE_EU(func_003128E0);
GUEST_DECLARE_EU(func_003128F0);
GUEST_DECLARE_EU(func_003127F0);
GUEST_DECLARE_EU(func_003121E0);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_product = 0x00106578, k_roty = 0x0013AE00, k_reloc = 0x0013FED0, k_lookat = 0x00147BE0,
              k_tim2 = 0x0014F2D0, k_file_ctor = 0x00157630, k_rotx = 0x00180B40, k_append = 0x001CA9B0,
              k_dirty = 0x002A1E20, k_mul = 0x002ABB90, k_identity = 0x002AC130, k_construct = 0x00102580,
              k_delete = 0x001022C0, k_free = 0x001004B0;
constexpr u32 k_trio = 0x00C00000, k_offsets = 0x00C01000, k_base = 0x00C10000, k_pose = 0x00C20000;

// Drives one widget through its states: -1 idle, 1 while reading, 255 built, 256 posing, then
// 0xFF00, 0xFF01 and 0xFF02 for closing and release. The package and the elements are fakes whose
// tables lead to logged calls, so a step is judged by its new state and by what it called.
class ElementTrioTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_product, k_roty, k_reloc, k_lookat, k_tim2, k_file_ctor, k_rotx, k_append,
                                   k_dirty, k_mul, k_identity, k_construct, k_delete, k_free});
        install(0, fakes);
        // The package class's table names the record fakes; the read fills the view.
        for (u32 slot = 0; slot < k_table_slots; slot += 4) st<u32>(ctx(), 0x004C96B0 + slot, k_record_fn + slot);
        actions[k_record_fn + 20] = [](GuestContext* c) {
            ResourcePackage::base.set(c, arg<0>(c), k_base);
            ResourcePackage::offsets.set(c, arg<0>(c), k_offsets);
        };
        // The package's size; the first allocation of the load must ask for just this many bytes.
        answers[k_record_fn + 32] = 0x400;
        // Elements: their ElementList part and its RootObject, with fake tables.
        actions[k_construct] = [](GuestContext* c) {
            u32 first = arg<0>(c) + 16;
            // The same constructor helper serves arrays of other element sizes, so only the one
            // with 768-byte elements gets the element layout.
            if (arg<3>(c) == 768) {
                for (u32 k = 0; k < 3; ++k) {
                    u32 e = first + 768 * k, list = 0x00C30000 + 0x400 * k;
                    st<u32>(c, e, list);
                    st<u32>(c, e + 4, 0x00C40000 + 0x100 * k);
                    st<u32>(c, e + 12, k_owner_table);
                    // Objects reached through an element need a table too, or a virtual call on
                    // them would go through an empty pointer.
                    st<u32>(c, list + 276, k_root_table);
                    st<u32>(c, list + 256, list + 0x300);
                    st<u32>(c, list + 0x300 + 16, k_root_table);
                }
            }
            set_reg(c, V0, first);
        };
        // Six entries at 0x100 apart: the first three are the textures and the last three the data
        // to relocate, so texture 2 is at k_base + 0x200 and element 2's data at k_base + 0x500.
        for (u32 k = 0; k < 6; ++k) st<u32>(ctx(), k_offsets + 4 * k, 0x100 * k);
        call(ctx(), func_00312D70, 0u, k_trio);
    }
    void step(f32 dt = 1.0f) {
        // The log is emptied first, so it holds the calls of this one step.
        calls.clear();
        call(ctx(), func_003128F0, 0u, k_trio, dt);
    }
    s32 state() { return ElementTrio::state.get(ctx(), k_trio); }
};

TEST_F(ElementTrioTest, LoadBuildCloseRelease) {
    EXPECT_EQ(state(), -1);
    step();
    EXPECT_TRUE(calls.empty());
    // The 0x77 given with the request is kept until the build, where it arrives as the third
    // argument for a texture.
    call(ctx(), func_003128E0, 0u, k_trio, 0x77u);
    // One step opens, reads and, with the read done at once, builds.
    step();
    EXPECT_EQ(state(), 255);
    EXPECT_EQ(of(k_record_fn + 12).at(0).a[1], 2240u);
    EXPECT_EQ(of(0x00100530).at(0).a[0], 0x400u);
    auto tex = of(k_tim2);
    ASSERT_EQ(tex.size(), 3u);
    EXPECT_EQ(tex[2].a[1], k_base + 0x200);
    EXPECT_EQ(tex[2].a[2], 0x77u);
    EXPECT_EQ(of(k_reloc).at(2).a[0], k_base + 0x500);
    EXPECT_EQ(of(k_append).at(0).a[1], 0x0053BB10u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00C30000 + 0x300 + 4), 1u);
    EXPECT_EQ(of(k_root_fn + 52).at(0).a[1], 0x8002u);
    // Posing: the time grows by the frame time; the close request ends it.
    ElementTrio::state.set(ctx(), k_trio, 256);
    call(ctx(), func_003127F0, 0u, k_trio, 255u, k_pose);
    EXPECT_EQ(of(k_owner_fn + 24).size(), 3u);
    step(0.5f);
    step(0.5f);
    // Two steps of 0.5 add up to 1.0, while the three k_dirty calls, one per element, come from
    // the last step alone.
    EXPECT_EQ(ElementTrio::time.get(ctx(), k_trio), 1.0f);
    EXPECT_EQ(of(k_dirty).size(), 3u);
    ElementTrio::closing.set(ctx(), k_trio, 1);
    step();
    EXPECT_EQ(state(), 0xFF00);
    // The answers 1 and then 0 leave the close unfinished, so the step stops at 0xFF01. Once the
    // answer is 1 throughout, the next step goes on to 0xFF02 and releases.
    sequences[k_root_fn + 28] = {1, 0};
    step();
    EXPECT_EQ(state(), 0xFF01);
    EXPECT_EQ(of(k_owner_fn + 28).at(0).a[1], 255u);
    answers[k_root_fn + 28] = 1;
    step();
    EXPECT_EQ(state(), 0xFF02);
    EXPECT_EQ(of(k_record_fn + 8).at(0).a[1], 1u);
    // The widget's first four words must be zero after the release, so that no pointer to freed
    // memory is left behind.
    for (u32 at : {0u, 4u, 8u, 12u}) EXPECT_EQ(ld<u32>(ctx(), k_trio + at), 0u);
}

TEST_F(ElementTrioTest, CloseBeforeTheBuildAndFailures) {
    call(ctx(), func_003128E0, 0u, k_trio, 0u);
    answers[k_record_fn + 24] = 1;  // still reading
    step();
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(of(k_tim2).empty());
    ElementTrio::closing.set(ctx(), k_trio, 1);
    answers[k_record_fn + 24] = 0;
    answers[k_root_fn + 28] = 1;
    // The read completes with the close already requested, and one step takes the widget from 1 to
    // 0xFF00 without resting at 255.
    step();
    EXPECT_EQ(state(), 0xFF00);
    // No memory for the elements: the textures are built, the elements left out.
    call(ctx(), func_00312D70, 0u, k_trio);
    call(ctx(), func_003128E0, 0u, k_trio, 0u);
    // Three elements of 768 bytes and the 16 in front make 2320, so only the element array fails
    // to allocate.
    fail_bytes = 2320;
    step();
    EXPECT_EQ(state(), 255);
    EXPECT_EQ(of(k_tim2).size(), 3u);
    EXPECT_TRUE(of(k_reloc).empty());
    EXPECT_EQ(ElementTrio::elements.get(ctx(), k_trio), 0u);
}

TEST_F(ElementTrioTest, PosePulseAtTimeZero) {
    // Nonzero constants differ from each other, which lets a result be traced to its slot: the
    // 1.25 below is 1 plus the 0.25 at index 8.
    const f32 constants[] = {0.1f, 0.2f, 0.3f, 0, 0.5f, 0, 2.0f, 0, 0.25f, 0, 3.0f, 0, 0.125f, 0, 5.0f, 0, 0.375f};
    for (u32 i = 0; i < 17; ++i) st_f(ctx(), 0x004B78C8 + 4 * i, constants[i]);
    std::vector<std::vector<f32>> scales;
    // The matrix is read inside the fake, at the moment of the call, since the caller may use the
    // same memory for the next one. Offsets 0, 20 and 40 are the diagonal of a 4 by 4 float
    // matrix.
    actions[k_product] = [&scales](GuestContext* c) {
        u32 s = arg<2>(c);
        scales.push_back({ld_f(c, s), ld_f(c, s + 20), ld_f(c, s + 40)});
    };
    call(ctx(), func_003121E0, 0u, k_trio, k_pose + 16, k_pose + 32, 0x00C50000u, 0x00C51000u, 0x00C52000u, 0.0f);
    // Per element: the pulse (1 + Ax, 1, 1 at t = 0), then 1.3 for the first and 0.9 for the last.
    ASSERT_EQ(scales.size(), 5u);
    EXPECT_EQ(scales[0], (std::vector<f32>{1.25f, 1.0f, 1.0f}));
    EXPECT_EQ(scales[1], (std::vector<f32>{1.3f, 1.3f, 1.3f}));
    EXPECT_EQ(scales[2], (std::vector<f32>{1.25f, 1.0f, 1.0f}));
    EXPECT_EQ(scales[4], (std::vector<f32>{0.9f, 0.9f, 0.9f}));
    auto ry = of(k_roty);
    ASSERT_EQ(ry.size(), 3u);
    // The angle's address is k_rotx's second argument: 16 bytes into the constants, which is index
    // 4.
    EXPECT_EQ(of(k_rotx).at(0).a[1], 0x004B78D8u);
    EXPECT_EQ(of(k_lookat).at(0).a[1], k_pose + 16);
}

}  // namespace
}  // namespace sctest
