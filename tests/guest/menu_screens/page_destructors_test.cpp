// The options pages' destructors: the page's own release first, then the widget, the words and
// the delete flag; the task destructor entries.
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// The tests run each page destructor on a hand-made page and check the order and the traces of its
// work. A destructor sets the page's own table, calls the page's release through it, deletes the
// widget at +4 if there is one, clears the words at +4, +8 and +12, and leaves the table
// 0x004DC510 at +16. The flags then decide whether the memory is freed. The two task entries are
// checked for turning a pointer to +24 back into the start of the object.
GUEST_DECLARE_EU(func_002CDAF0);
GUEST_DECLARE_EU(func_002CDBB0);
GUEST_DECLARE_EU(func_002CDC60);
GUEST_DECLARE_EU(func_002CDD10);
GUEST_DECLARE_EU(func_002CDDC0);
GUEST_DECLARE_EU(func_002CDBA0);
GUEST_DECLARE_EU(func_002CDE80);
GUEST_DECLARE_EU(func_002CDEA0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_widget_vt = 0x000C0000, k_widget_table = 0x000C1000;

class PageDestructorsTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x0013A040, 0x00139F30});
        table(k_widget_table, k_widget_vt);
    }
};

TEST_F(PageDestructorsTest, OwnReleaseThenWidgetThenFlags) {
    struct Page {
        GuestFunction fn;
        u32 vt;
    } pages[] = {{func_002CDAF0, 0x004DC420}, {func_002CDBB0, 0x004DC450}, {func_002CDC60, 0x004DC480},
                 {func_002CDD10, 0x004DC4B0}, {func_002CDDC0, 0x004DC4E0}};
    u32 base = 0x000C2000;
    for (const Page& p : pages) {
        // Each page class gets its own range of fake slots, 0x200 apart, so a release called
        // through another class's table would show a different address.
        table(p.vt, base);  // the page's own release is its slot +24
        // 0x10000 has a clear low half and must not free the page; a test of the whole word for
        // nonzero would free it.
        for (u32 flags : {1u, 0u, 0x10000u}) {
            for (bool with_widget : {true, false}) {
                g_calls.clear();
                g_freed.clear();
                u32 page = mem(80), widget = mem(80);
                st<u32>(ctx(), widget + 56, k_widget_table);
                st<u32>(ctx(), page + 4, with_widget ? widget : 0u);
                st<u32>(ctx(), page + 8, 5);
                st<u32>(ctx(), page + 12, 6);
                u32 vt_at_release = 0;
                // Reads the table pointer at the moment of the release. It must already be the
                // page's own, since the test put none there, and it is replaced by the time the
                // destructor returns.
                on(base + 24, [page, &vt_at_release](GuestContext* c) { return vt_at_release = ld<u32>(c, page + 16), 0u; });
                EXPECT_EQ(run(ctx(), p.fn, page, flags), page);
                EXPECT_EQ(vt_at_release, p.vt);
                ASSERT_EQ(g_calls.size() >= 1, true);
                EXPECT_EQ(g_calls[0].address, base + 24);  // before the widget goes
                EXPECT_EQ(calls_to(k_widget_vt + 44).size(), with_widget ? 1u : 0u);
                // The widget's delete is passed 1.
                if (with_widget) { EXPECT_EQ(calls_to(k_widget_vt + 44)[0].a[1], 1u); }
                EXPECT_EQ(ld<u32>(ctx(), page + 16), 0x004DC510u);
                for (u32 at : {4u, 8u, 12u}) EXPECT_EQ(ld<u32>(ctx(), page + at), 0u);
                EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u) << flags;
            }
        }
        base += 0x200;
    }
    g_calls.clear();
    // A null page is answered with 0, and neither a release nor a free is attempted even though
    // the flag is 1.
    EXPECT_EQ(run(ctx(), func_002CDDC0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
    u32 page = mem(80);
    st_f(ctx(), page + 60, 0.75f);
    run(ctx(), func_002CDBA0, page);
    EXPECT_EQ(ctx()->fpr[0], 0.75f);
}

// The entries are given t + 24 and must both call the base destructor with t and answer t. Passing
// t + 24 on would make the base work on the wrong words.
TEST_F(PageDestructorsTest, TaskDestructorEntriesAdjustTheObject) {
    // Both destructors run on the object from the part at +24; their Task base is a fake here.
    for (GuestFunction entry : {func_002CDE80, func_002CDEA0}) {
        g_calls.clear();
        u32 t = mem(96);
        EXPECT_EQ(run(ctx(), entry, t + 24, 0u), t);
        ASSERT_EQ(calls_to(0x00139F30).size(), 1u);
        EXPECT_EQ(calls_to(0x00139F30)[0].a[0], t);
    }
}

}  // namespace
}  // namespace fe_test
