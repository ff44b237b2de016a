// Sprite record construction, its storage set-up, accessors and the this-adjusting entries.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
// Runs the record's constructor, storage set-up, accessors and this-adjusting entries on one
// 320-byte object in guest memory. The record has a base that normally lies at 284 inside it but
// can be elsewhere, so word 12 points to the base and the base's word 20 holds how far it is
// displaced. The entries undo that displacement to find the full object before passing control to
// their targets. Storage set-up fills the fields that the accessors then read.
GUEST_DECLARE_EU(func_0030FAA0);
GUEST_DECLARE_EU(func_0030F9E0);
GUEST_DECLARE_EU(func_00310310);
GUEST_DECLARE_EU(func_00310320);
GUEST_DECLARE_EU(func_00310330);
GUEST_DECLARE_EU(func_00310340);
GUEST_DECLARE_EU(func_00310350);
GUEST_DECLARE_EU(func_00310360);
GUEST_DECLARE_EU(func_00310370);
GUEST_DECLARE_EU(func_00310380);
GUEST_DECLARE_EU(func_00310390);
GUEST_DECLARE_EU(func_003103A0);
GUEST_DECLARE_EU(func_003103B0);
GUEST_DECLARE_EU(func_003103C0);
GUEST_DECLARE_EU(func_003103D0);
GUEST_DECLARE_EU(func_003103E0);
GUEST_DECLARE_EU(func_003103F0);
GUEST_DECLARE_EU(func_00310400);
GUEST_DECLARE_EU(func_00310410);
GUEST_DECLARE_EU(func_00310420);
GUEST_DECLARE_EU(func_00310430);
GUEST_DECLARE_EU(func_00310440);
GUEST_DECLARE_EU(func_00310450);
GUEST_DECLARE_EU(func_00310460);
GUEST_DECLARE_EU(func_00310470);
GUEST_DECLARE_EU(func_00310480);
GUEST_DECLARE_EU(func_00310490);
GUEST_DECLARE_EU(func_003104A0);
GUEST_DECLARE_EU(func_003104B0);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_root_ctor = 0x00141AA0, k_base_ctor = 0x0014C680, k_storage = 0x0014C3D0, k_a = 0x0014BBB0,
              k_b = 0x0014BC10, k_piece_dtor = 0x00177A40;
constexpr u32 k_record = 0x00C00000, k_points = 0x00C10000;

class SpriteRecordBuildTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        // The targets of the entries that lie in this area are faked by their callees.
        install(0, {k_root_ctor, k_base_ctor, k_storage, k_a, k_b, k_piece_dtor, 0x0014C530, 0x0014C350,
                    0x001419B0, 0x00240890});
        // The marker makes sure that the zeros checked later were written by the tested code and
        // were not there already.
        for (u32 i = 0; i < 320; i += 4) st<u32>(ctx(), k_record + i, 0xCDCDCDCD);
    }
};

TEST_F(SpriteRecordBuildTest, ConstructionAndStorage) {
    // The low half of the flag says whether this constructor is in charge: 0x10001 counts as 1 and
    // builds the base at 284, while 0x10000 below counts as 0.
    call(ctx(), func_0030FAA0, 0u, k_record, 0x10001u);
    EXPECT_EQ(reg(ctx(), V0), k_record);
    EXPECT_EQ(order(), (std::vector<u32>{k_root_ctor, k_base_ctor}));
    EXPECT_EQ(calls[0].a[0], k_record + 284);
    // The inner constructor is told it is not in charge, so the shared base is not built a second
    // time.
    EXPECT_EQ(calls[1].a[1], 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_record + 8), 0x004DDA20u);
    EXPECT_EQ(ld<u32>(ctx(), k_record + 12), k_record + 284);
    EXPECT_EQ(ld<u32>(ctx(), k_record + 284 + 16), 0x004DDAFCu);
    EXPECT_EQ(ld<u32>(ctx(), k_record + 284 + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_record + 280), 0u);

    // In-charge 0: the base its builder set.
    u32 base = 0x00C20000;
    // A constructor not in charge reads word 12 instead of setting it, so the pointer must be in
    // place before the call.
    st<u32>(ctx(), k_record + 12, base);
    calls.clear();
    call(ctx(), func_0030FAA0, 0u, k_record, 0x10000u);
    EXPECT_EQ(order(), (std::vector<u32>{k_base_ctor}));
    EXPECT_EQ(ld<u32>(ctx(), k_record + 12), base);
    EXPECT_EQ(ld<u32>(ctx(), base + 16), 0x004DDAFCu);
    // The displacement wraps as an unsigned word: 0x00C0011C - 0x00C20000 is 0xFFFE011C, and
    // adding it to the base leads back to record + 284.
    EXPECT_EQ(ld<u32>(ctx(), base + 20), k_record + 284 - base);

    // Storage: the first point, the base's depth, the extents, the scales.
    st<u32>(ctx(), k_record + 160, k_points);
    const f32 pts[4] = {3.0f, 4.0f, 13.0f, 24.5f};
    for (int i = 0; i < 4; ++i) st_f(ctx(), k_points + 4 * i, pts[i]);
    st_f(ctx(), k_record + 40, 7.0f);
    call(ctx(), func_0030F9E0, 0u, k_record);
    EXPECT_EQ(of(k_storage).at(0).a[1], 4u);
    // The extents are differences of the coordinates: 13 - 3 = 10 and 24.5 - 4 = 20.5. The 7 is
    // the depth at word 40. The list covers bytes 196 to 267, and the three words after it are
    // checked as zero.
    const f32 want[] = {3.0f, 4.0f, 7.0f, 10.0f, 20.5f, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    for (u32 i = 0; i < 18; ++i) EXPECT_EQ(ld_f(ctx(), k_record + 196 + 4 * i), want[i]) << i;
    for (u32 at : {268u, 272u, 276u}) EXPECT_EQ(ld<u32>(ctx(), k_record + at), 0u);
}

TEST_F(SpriteRecordBuildTest, Accessors) {
    struct Row {
        GuestFunction get, set;
        u32 offset;
    };
    const Row rows[] = {
        {func_00310310, nullptr, 196}, {func_00310320, nullptr, 200}, {func_00310330, nullptr, 204},
        {func_00310340, nullptr, 216}, {func_00310350, nullptr, 220}, {func_00310360, nullptr, 224},
        {func_00310370, nullptr, 228}, {func_00310380, nullptr, 240}, {func_00310390, func_003103A0, 252},
        {func_003103B0, func_003103C0, 256}, {func_003103D0, func_003103E0, 260}, {func_003103F0, nullptr, 272},
        {func_00310400, nullptr, 276},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        // The value is made from the offset, so it differs from row to row, and the added half
        // keeps it exact as a float.
        st_f(ctx(), k_record + row.offset, (f32)row.offset + 0.5f);
        call(ctx(), row.get, 0u, k_record);
        EXPECT_EQ(ctx()->fpr[0], (f32)row.offset + 0.5f);
        if (row.set != nullptr) {
            call(ctx(), row.set, 0u, k_record, -2.25f);
            EXPECT_EQ(ld_f(ctx(), k_record + row.offset), -2.25f);
        }
    }
    // With all bits set the getter gives 3, so it passes on only the two low bits.
    st<u32>(ctx(), k_record + 268, 0xFFFFFFFF);
    EXPECT_EQ(call(ctx(), func_00310410, 0u, k_record), 3u);
    st<u32>(ctx(), k_record + 152, 0x12345678);
    EXPECT_EQ(call(ctx(), func_00310420, 0u, k_record), 0x12345678u);
    EXPECT_EQ(call(ctx(), func_003104B0, 0u, k_record), 0x004B7D48u);
}

// Each entry hands its target the full object and every other argument unchanged.
TEST_F(SpriteRecordBuildTest, AdjustingEntries) {
    struct Row {
        GuestFunction fn;
        // An entry computes base - place + the word stored at base + word. In the first row that
        // is 0x00C3011C - 284 + 0x40 = 0x00C30040.
        u32 word, place, target;
    };
    const Row rows[] = {
        {func_00310430, 20, 284, k_a},
        {func_00310440, 20, 284, k_b},
        {func_00310480, 20, 84, k_piece_dtor},
        {func_003104A0, 416, 112, k_piece_dtor},
        {func_00310450, 20, 284, 0x0014C350},  // the release, whose first call takes the record
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        u32 object = 0x00C30000, base = object + row.place;
        st<u32>(ctx(), base + row.word, 0x40);  // the base sits 0x40 past its place
        calls.clear();
        call(ctx(), row.fn, 0u, base, 0x77u, 0x88u);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].what, row.target);
        EXPECT_EQ(calls[0].a[0], object + 0x40);
        // For the release the recorded call is one made inside it, not the target itself, so the
        // other arguments need not come through unchanged.
        if (row.target != 0x0014C350) {
            EXPECT_EQ(calls[0].a[1], 0x77u);
            EXPECT_EQ(calls[0].a[2], 0x88u);
        }
    }
    // A record built as an array element: its RootObject's entry reaches the destructor with the
    // record itself.
    call(ctx(), func_0030FAA0, 0u, k_record, 1u);
    // Construction stored the record's real class table, so the fake detach has to be planted in
    // that table's slot at 24.
    st<u32>(ctx(), 0x004DDA20 + 24, k_b);  // the record class's detach
    calls.clear();
    // The constructor left a displacement of 0, so the entry only takes 284 off. The flag of 0
    // leads to no freeing call, and the detach runs before the storage is released.
    call(ctx(), func_00310460, 0u, k_record + 284, 0u);
    EXPECT_EQ(order(), (std::vector<u32>{k_b, 0x0014C350, 0x0014C530}));  // the detach, the storage's release, the base
    EXPECT_EQ(calls[0].a[0], k_record);
    EXPECT_EQ(reg(ctx(), V0), k_record);
}

}  // namespace
}  // namespace sctest
