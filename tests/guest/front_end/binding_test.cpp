// Package element bindings over a fake package view, and the display selectors of both releases.
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002BD9A0);
GUEST_DECLARE_EU(func_002BD9E0);
GUEST_DECLARE_EU(func_002BDAE0);
GUEST_DECLARE_EU(func_002BDC20);
GUEST_DECLARE_EU(func_002BDCA0);
GUEST_DECLARE_EU(func_002BDD00);
// The one selector with a Japanese address as well, so the same name can be run again after the
// release is switched.
GUEST_DECLARE2(func_002BDD20, 0x002BDD20, 0x002C0C70);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_view_ctor = 0x00157630, k_view_over = 0x001569F0, k_first_of_type = 0x00156930, k_view_close = 0x00156AD0,
              k_view_dtor = 0x001575C0, k_set_ctor = 0x001F2640, k_set_build = 0x001F2450;

class BindingTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // 0x00021008 belongs to no named function here: it is the address SetUp puts in slot +8 of
        // the set's class table, so a call to it shows that the set was destroyed.
        fake({k_view_ctor, k_view_over, k_first_of_type, k_view_close, k_view_dtor, k_set_ctor, k_set_build, 0x00021008});
        // The package's entry types are {3, 7, 3}; the set has three elements at 0x00C50000.
        on(k_first_of_type, [](GuestContext* c) {
            // Type 3 is in the package twice and answers with its first index, 0. 0xFFFF stands
            // for a type the package does not have.
            u32 type = arg<1>(c);
            return type == 3 ? 0u : type == 7 ? 1u : 0xFFFFu;
        });
        // Stands in for the set's build: element array at +12, count at +16, class table at +20.
        // Without these words a look-up would have no elements to index.
        on(k_set_build, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 12, 0x00C50000);
            st<u16>(c, arg<0>(c) + 16, 3);
            st<u32>(c, arg<0>(c) + 20, 0x00C60000);
            return 0u;
        });
        st<u32>(ctx(), 0x00C60000 + 8, 0x00021008);
    }
    // The type is passed by address, and the look-up also stores it in the binding's first
    // halfword, even when it finds nothing.
    u32 look_up(u32 b, u16 type) {
        u32 p = mem(4);
        st<u16>(ctx(), p, type);
        return run(ctx(), func_002BD9E0, b, p);
    }
};

TEST_F(BindingTest, BuildLookUpShareRelease) {
    u32 b = mem(16);
    EXPECT_EQ(look_up(b, 3), 0u) << "nothing built";
    EXPECT_EQ(ld<u16>(ctx(), b), 3u);
    EXPECT_TRUE(calls_to(k_view_ctor).empty());
    PackageElementBinding::package.set(ctx(), b, 0x00C40000);
    run(ctx(), func_002BDC20, b, 0x11u, 0x22u);
    u32 holder = PackageElementBinding::holder.get(ctx(), b);
    const Call build = calls_to(k_set_build).at(0);
    EXPECT_EQ(build.a[0], holder);
    EXPECT_EQ(build.a[1], 0x00C40000u);
    EXPECT_EQ(build.a[2], 0x11u);
    EXPECT_EQ(build.a[3], 0x004FFCACu);
    // The recorder keeps only registers, so the fifth argument is an address and the value behind
    // it is read from guest memory after the run.
    EXPECT_EQ(ld<u32>(ctx(), build.a[4]), 0x22u);
    EXPECT_EQ(build.a[5], 1u);
    EXPECT_EQ(PackageElementBinding::count.get(ctx(), b), 3u);

    struct Case {
        u16 type;
        // Elements are 64 bytes apart: type 7 has index 1, so 0x00C50000 + 1 * 0x40 = 0x00C50040.
        // Type 9 gets 0xFFFF and ends as 0.
        u32 element;
    } cases[] = {{3, 0x00C50000}, {7, 0x00C50040}, {9, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(look_up(b, c.type), c.element) << c.type;
        EXPECT_EQ(ld<u16>(ctx(), b), c.type);
        EXPECT_EQ(calls_to(k_view_over).at(0).a[1], 0x00C40000u);
        EXPECT_EQ(calls_to(k_view_dtor).at(0).a[1], 0u);
    }
    // The borrower uses the owner's set and is marked by the byte at +8. It is released first,
    // while the owner's set still exists, so that a wrong destroy call would show.
    u32 borrowed = mem(16);
    run(ctx(), func_002BD9A0, borrowed, b);
    EXPECT_EQ(ld<u8>(ctx(), borrowed + 8), 1u);
    EXPECT_EQ(look_up(borrowed, 7), 0x00C50040u);
    g_calls.clear();
    run(ctx(), func_002BDCA0, borrowed);
    EXPECT_TRUE(calls_to(0x00021008).empty()) << "a borrower never destroys the set";
    EXPECT_EQ(PackageElementBinding::package.get(ctx(), borrowed), 0u);
    run(ctx(), func_002BDCA0, b);
    EXPECT_EQ(calls_to(0x00021008).at(0).a[0], holder);
    EXPECT_EQ(PackageElementBinding::holder.get(ctx(), b), 0u);
    EXPECT_EQ(PackageElementBinding::package.get(ctx(), b), 0x00C40000u) << "an owner keeps its package";
    run(ctx(), func_002BDD00, b);
    EXPECT_EQ(PackageElementBinding::package.get(ctx(), b), 0u);

    // Without memory for the set nothing is built through address 0.
    g_calls.clear();
    // The heap fake refuses requests of exactly this size, the set's 24 bytes, so other
    // allocations still succeed.
    g_fail_bytes = 24;
    PackageElementBinding::package.set(ctx(), b, 0x00C40000);
    run(ctx(), func_002BDC20, b, 0x11u, 0x22u);
    EXPECT_TRUE(calls_to(k_set_build).empty());
    EXPECT_EQ(PackageElementBinding::count.get(ctx(), b), 0u);
}

TEST_F(BindingTest, ValueTablesByType) {
    // Each value names its table in the hundreds and its index in the low digit, so a read from
    // the wrong table or word shows in the result.
    for (u32 i = 0; i < 6; ++i) {
        st<u32>(ctx(), 0x00410290 + 4 * i, 0x100 + i);
        st<u32>(ctx(), 0x004102B0 + 4 * i, 0x200 + i);
        st<u32>(ctx(), 0x004102D0 + 4 * i, 0x300 + i);
    }
    struct Case {
        u16 type;
        s32 index;
        // Types 4 and 5 have tables of their own, while 0 and 9 both read the first. Type 4 with
        // index 5 reads 0x004102B0 + 20, which holds 0x205. Indices 6 and -1 lie outside the six
        // words and give 0.
        u32 value;
    } cases[] = {{0, 0, 0x100}, {4, 5, 0x205}, {5, 2, 0x302}, {9, 1, 0x101}, {5, 6, 0}, {5, -1, 0}};
    u32 b = mem(16);
    for (const Case& c : cases) {
        st<u16>(ctx(), b, c.type);
        EXPECT_EQ(run(ctx(), func_002BDAE0, b, c.index), c.value) << c.type << " " << c.index;
    }
}

TEST_F(BindingTest, DisplaySelectorsOfBothReleases) {
    fake({0x0023FAB0, 0x00194460});
    auto pick = [](GuestContext* c) {
        u32 id = arg<0>(c);
        return id >= 1000 && id <= 1240 && id % 10 == 0 ? 1u : 0u;
    };
    on(0x0023FAB0, pick);
    u32 draws = 0;
    // Answers 0, then 1, which is why the two rows with id 1000 expect 0x300 and then 0x301. Their
    // order in the table matters.
    on(0x00194460, [&draws](GuestContext*) { return draws++; });
    struct Case {
        // 0x100C8 has 200 in its low 16 bits and selects the same values as 210. 1250 and 1005 are
        // both refused by pick, one past the range and one not a multiple of 10.
        u32 id, eu, jp;
    } cases[] = {{210, 0x404, 0x400}, {0x100C8, 0x404, 0x400}, {220, 0x405, 0x400}, {1250, 0x005, 0x400},
                 {40, 0x200, 0}, {30, 0x100, 0}, {190, 0, 0x300}, {1000, 0x300, 0x300}, {1000, 0x301, 0x300},
                 {1005, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(run(ctx(), func_002BDD20, c.id), c.eu) << c.id;
    EXPECT_EQ(draws, 2u);
    // Switching the release keeps the behaviours and the draw count, so the count checked at the
    // end covers both passes.
    select(1);
    fake({0x002429E0});
    on(0x002429E0, pick);
    for (const Case& c : cases) EXPECT_EQ(run(ctx(), func_002BDD20, c.id), c.jp) << c.id;
    EXPECT_EQ(draws, 2u) << "no random draw in the Japanese program";
}

}  // namespace
}  // namespace fe_test
