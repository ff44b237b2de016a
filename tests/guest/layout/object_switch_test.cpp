// The package object-type switch: every type index through the dispatch table to its case, the
// textured rectangles' vtables, codes and rectangles, an index past the table, a case entered
// directly, and a heap without the object.
#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
// Drives the type switch through a table of 29 case addresses planted in guest memory and checks
// what each case allocates, constructs, stores at owner + 412 and returns. A case asks 0x00100670
// for a block, hands it to a constructor, which is faked here to log the call and plant a vtable,
// and then calls the object's slot +12 with the owner; that slot's answer becomes the result. The
// three arrays below are parallel, so entry i of each belongs to type index i and they must be
// edited together.
GUEST_DECLARE2(func_001697B0, 0x001697B0, 0x0016A3B0);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_owner = 0x00600000;
// Offsets of the case entries from the start of func_001697B0. SetUp adds 0x001697B0 to each and
// writes the sums as the dispatch table; index 2 gives 0x001697B0 + 0x138, the entry the second
// test jumps to directly.
const u32 k_offsets[29] = {0x38,  0xb8,  0x138, 0x170, 0x1a8, 0x1e0, 0x254, 0x28c, 0x2c4, 0x2fc,
                           0x334, 0x36c, 0x3a4, 0x3dc, 0x414, 0x48c, 0x504, 0x584, 0x604, 0x63c,
                           0x674, 0x6ec, 0x724, 0x7a4, 0x81c, 0x894, 0x8cc, 0x94c, 0x9cc};
// Byte counts the cases must request. The 14 indices whose constructor is 0x3049B0 all request 64,
// which covers the fields checked up to the second vtable at +56.
const u32 k_sizes[29] = {64, 64, 8, 192, 176, 64, 20, 8, 8, 8, 8, 8, 8, 8, 64, 64, 64, 64, 8, 8, 64, 8, 64, 64, 64, 8, 64, 64, 64};
const u32 k_ctors[29] = {0x3049B0, 0x3049B0, 0x3054D0, 0x304680, 0x3041B0, 0x3049B0, 0x303A60, 0x305470, 0x305410, 0x3053B0,
                         0x305350, 0x3052F0, 0x305290, 0x305230, 0x3049B0, 0x3049B0, 0x3049B0, 0x3049B0, 0x3051D0, 0x305170,
                         0x3049B0, 0x305110, 0x3049B0, 0x3049B0, 0x3049B0, 0x3050B0, 0x3049B0, 0x3049B0, 0x3049B0};

// Every constructor gives the object the test's vtable 1, whose slot +12 answers 0x99.
void fake_ctor(GuestContext* ctx, u32) {
    // Logged under a fixed address first; ctor<A> replaces it once this returns.
    record(ctx, 0x003049B0);
    g_calls.back().a[7] = reg(ctx, RA);
    st<u32>(ctx, arg<0>(ctx) + 4, k_vtables + 0x100);
}
// One instantiation for each constructor address, so the log tells the constructors apart. The
// relabelling relies on fake_ctor leaving its own record last in g_calls.
template <u32 A>
void ctor(GuestContext* ctx, u32 e) {
    fake_ctor(ctx, e);
    g_calls.back().fn = A;
}

class ObjectSwitchTest : public ElementTest {
protected:
    void SetUp() override {
        extra = {{0x003049B0, 4, ctor<0x003049B0>, "c"}, {0x003054D0, 4, ctor<0x003054D0>, "c"}, {0x00304680, 4, ctor<0x00304680>, "c"},
                 {0x003041B0, 4, ctor<0x003041B0>, "c"}, {0x00303A60, 4, ctor<0x00303A60>, "c"}, {0x00305470, 4, ctor<0x00305470>, "c"},
                 {0x00305410, 4, ctor<0x00305410>, "c"}, {0x003053B0, 4, ctor<0x003053B0>, "c"}, {0x00305350, 4, ctor<0x00305350>, "c"},
                 {0x003052F0, 4, ctor<0x003052F0>, "c"}, {0x00305290, 4, ctor<0x00305290>, "c"}, {0x00305230, 4, ctor<0x00305230>, "c"},
                 {0x003051D0, 4, ctor<0x003051D0>, "c"}, {0x00305170, 4, ctor<0x00305170>, "c"}, {0x00305110, 4, ctor<0x00305110>, "c"},
                 {0x003050B0, 4, ctor<0x003050B0>, "c"}};
        ElementTest::SetUp();
        vtable(1);
        g_returns[k_methods + 4] = 0x99;
        for (u32 i = 0; i < 29; ++i) st<u32>(ctx(), 0x004945B0 + 4 * i, 0x001697B0 + k_offsets[i]);
        // The textured rectangles' own vtables: slot +12 the same fake.
        for (u32 vt = 0x004C9EF0; vt <= 0x004CA230; vt += 0x40) st<u32>(ctx(), vt + 12, k_methods + 4);
    }
};

TEST_F(ObjectSwitchTest, EveryIndexReachesItsCaseAndStoresItsObject) {
    // A sample of the textured rectangles. In each row vt2 is vt + 0x28, as 0x4CA230 + 0x28 =
    // 0x4CA258, and the rectangle is kept as raw words so that the comparison is bit for bit.
    struct Rect {
        u32 index, vt, vt2, code, rect[4];
    };
    const Rect rects[] = {
        {0, 0x4CA230, 0x4CA258, 11, {0x3F420000, 0x3F010000, 0x3F7E0000, 0x3F1F0000}},
        {1, 0x4CA1F0, 0x4CA218, 6, {0x3F420000, 0x3C000000, 0x3F7E0000, 0x3E780000}},
        {5, 0x4CA1B0, 0x4CA1D8, 0, {0x3D000000, 0x3D000000, 0x3F780000, 0x3F780000}},
        {17, 0x4CA0B0, 0x4CA0D8, 3, {0x3F610000, 0x3F410000, 0x3F7F0000, 0x3F5F0000}},
        {28, 0x4C9EF0, 0x4C9F18, 2, {0x3F420000, 0x3F010000, 0x3F7E0000, 0x3F1F0000}},
    };
    for (u32 i = 0; i < 29; ++i) {
        g_calls.clear();
        // Marker values: a case that leaves the frame allocated or loses the caller's $s0 shows up
        // after the call.
        const u32 sp = reg(ctx(), SP), s0 = 0x1234;
        set_reg(ctx(), S0, s0);
        EXPECT_EQ(call(ctx(), func_001697B0, 0, k_owner, i), 0x99u) << i;
        EXPECT_EQ(reg(ctx(), SP), sp);
        EXPECT_EQ(reg(ctx(), S0), s0);
        ASSERT_EQ(calls_to(0x00100670).size(), 1u);
        EXPECT_EQ(calls_to(0x00100670)[0].a[0], k_sizes[i]) << i;
        ASSERT_EQ(calls_to(k_ctors[i]).size(), 1u) << i;
        const u32 obj = calls_to(k_ctors[i])[0].a[0];
        EXPECT_EQ(ld<u32>(ctx(), k_owner + 412), obj);
        // The hook must run exactly once, with the new object first and the owner second.
        const std::vector<Call> hook = calls_to(k_methods + 4);
        ASSERT_EQ(hook.size(), 1u);
        EXPECT_EQ(hook[0].a[0], obj);
        EXPECT_EQ(hook[0].a[1], k_owner);
        for (const Rect& r : rects) {
            if (r.index != i) continue;
            // The case has overwritten the vtable the constructor put at +4. The hook is then
            // reached through the class's own table, which is why SetUp plants slot +12 in those
            // tables as well as in vtable 1.
            EXPECT_EQ(ld<u32>(ctx(), obj + 4), r.vt);
            EXPECT_EQ(ld<u32>(ctx(), obj + 56), r.vt2);
            EXPECT_EQ(ld<u16>(ctx(), obj + 48), r.code);
            for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld<u32>(ctx(), obj + 32 + 4 * k), r.rect[k]) << i;
        }
    }
}

TEST_F(ObjectSwitchTest, PastTheTableADirectCaseEntryAndNoHeap) {
    st<u32>(ctx(), k_owner + 412, 0x5555);
    // $v0 is preset and read back from the register: index 29, one past the last entry, must
    // return without writing it, so the caller sees whatever was there before.
    set_reg(ctx(), V0, 0x77);
    call(ctx(), func_001697B0, 0, k_owner, 29u);
    EXPECT_EQ(reg(ctx(), V0), 0x77u);
    EXPECT_EQ(ld<u32>(ctx(), k_owner + 412), 0x5555u);
    EXPECT_TRUE(g_calls.empty());

    // A case entered with the function start's frame and owner already in place.
    const u32 sp = reg(ctx(), SP);
    // The frame is 272 bytes with the saved $s0 at its bottom. The case's own exit must undo both,
    // giving back sp and the 0xAA planted here.
    set_reg(ctx(), SP, sp - 272);
    st<u64>(ctx(), sp - 272, 0xAAu);  // $s0 saved
    set_reg(ctx(), S0, k_owner);
    call_at(ctx(), func_001697B0, 0x001697B0 + 0x138, 0);
    EXPECT_EQ(reg(ctx(), SP), sp);
    EXPECT_EQ(reg(ctx(), S0), 0xAAu);
    EXPECT_EQ(calls_to(0x003054D0).size(), 1u);

    // No block: 0 is stored, nothing is called through address 0, the result is 0.
    extra.push_back({0x00100670, 4, fake<0x00100670>, "func_00100670"});
    release(0);
    g_calls.clear();
    // Index 0 would normally construct through 0x003049B0 and then call the hook, so the two empty
    // logs below show that both steps are skipped.
    EXPECT_EQ(call(ctx(), func_001697B0, 0, k_owner, 0u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_owner + 412), 0u);
    EXPECT_TRUE(calls_to(0x003049B0).empty());
    EXPECT_TRUE(calls_to(k_methods + 4).empty());
}

}  // namespace
