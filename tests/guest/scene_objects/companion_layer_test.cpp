// The companion layer: construction with and without its virtual base, the set-up with and
// without a requested companion, the poll that hands the companion its data once, the release,
// the opacity step, the shadow subject, and the forwarders and thunks.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Checks the companion layer's methods by laying out objects as raw bytes in guest memory and
// running one guest function on them at a time. The functions they call are replaced by fakes that
// record their arguments in g_calls, so results are read from the return value, from fields at
// fixed offsets and from the recorded calls. The cases follow a layer's life: construction, a
// request that has to come before the set-up, polling until the data is handed over, then release.
// g_calls is shared between cases, so the loops clear it before they run the next one.
GUEST_DECLARE_EU(func_002BA940);
GUEST_DECLARE_EU(func_002BA960);
GUEST_DECLARE_EU(func_002BAA30);
GUEST_DECLARE_EU(func_002BAA80);
GUEST_DECLARE_EU(func_002BAAA0);
GUEST_DECLARE_EU(func_002BAAD0);
GUEST_DECLARE_EU(func_002BAB40);
GUEST_DECLARE_EU(func_002BAC40);
GUEST_DECLARE_EU(func_002BADA0);
GUEST_DECLARE_EU(func_002BADB0);
GUEST_DECLARE_EU(func_002BAEC0);
GUEST_DECLARE_EU(func_002BAEF0);
GUEST_DECLARE_EU(func_002BAF00);
GUEST_DECLARE_EU(func_002BAF10);
}  // namespace guest

namespace fe_test {
namespace {

// An object whose table pointer is k_vt turns a virtual call through byte offset n into a call to
// k_slot + n, so the call through offset 160 is found with calls_to(k_slot + 160).
constexpr u32 k_vt = 0x00006000, k_slot = 0x00030000;
constexpr u32 k_identity = 0x002AC130, k_root_ctor = 0x00141AA0, k_base_ctor = 0x00323CE0, k_task_ctor = 0x0013A040,
              k_archive_ctor = 0x00157630, k_base_setup = 0x00323C40, k_element_ctor = 0x00152580, k_load = 0x0015BB30,
              k_base_poll = 0x00323BB0, k_relocate = 0x0013FED0, k_free_array = 0x00100430, k_base_release = 0x00323AC0,
              k_base_opacity = 0x003235F0, k_mm_dtor = 0x001E6D20, k_mm_e6ef0 = 0x001E6EF0, k_base_test = 0x003237C0,
              k_base_35d0 = 0x003235D0, k_base_3930 = 0x00323930;
// Words indexed by the low 16 bits of the id. For id 0x10005 the set-up reads the word at k_table
// + 20, and a 0 there means nothing is loaded.
constexpr u32 k_table = 0x0048F9B0;

class CompanionLayerTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_vt, k_slot);
        fake({k_identity, k_root_ctor, k_base_ctor, k_task_ctor, k_archive_ctor, k_base_setup, k_element_ctor, k_load,
              k_base_poll, k_relocate, k_free_array, k_base_release, k_base_opacity, k_mm_dtor, k_mm_e6ef0, k_base_test,
              k_base_35d0, k_base_3930});
    }
    // A layer whose RootObject (a part elsewhere) and companion are fakes with the test table.
    u32 layer() {
        // The block is large enough for a root at 2544, but the root is a separate block reached
        // through the pointer at 256, which makes code that assumes a fixed distance between the
        // two fail here.
        u32 o = mem(2600);
        u32 root = mem(32);
        st<u32>(ctx(), root + 16, k_vt);
        st<u32>(ctx(), o + 256, root);
        st<u32>(ctx(), o + 2440 + 16, k_vt);
        return o;
    }
    // The companion and its root share one test table, so a recorded call does not show by its
    // address which of the two it was made on; the tests compare a[0] for that.
    u32 companion() {
        u32 c = mem(960), root = mem(32);
        st<u32>(ctx(), c + 276, k_vt);
        st<u32>(ctx(), c + 256, root);
        st<u32>(ctx(), root + 16, k_vt);
        return c;
    }
};

TEST_F(CompanionLayerTest, ConstructWithOrWithoutItsVirtualBase) {
    // 1 asks for the virtual base to be built as well. 0x10000 is nonzero as a word but has to
    // count as no, because its low 16 bits are 0.
    for (u32 flag : {1u, 0x10000u}) {
        g_calls.clear();
        u32 o = mem(2600);
        // The fill pattern makes the later checks for 0 meaningful: a field the constructor forgot
        // would read 0xCD bytes.
        memset(g_ram + o, 0xCD, 2600);
        bool complete = flag == 1;
        u32 root = complete ? o + 2544 : mem(32);
        if (!complete) st<u32>(ctx(), o + 256, root);  // the derived class put it elsewhere
        EXPECT_EQ(run(ctx(), func_002BADB0, o, flag), o);
        EXPECT_EQ(calls_to(k_identity).size(), complete ? 1u : 0u);
        EXPECT_EQ(calls_to(k_root_ctor).size(), complete ? 1u : 0u);
        if (complete) {
            EXPECT_EQ(ld<u32>(ctx(), o + 912), o + 2480);
            EXPECT_EQ(calls_to(k_identity)[0].a[0], o + 2480);
        }
        EXPECT_EQ(ld<u32>(ctx(), o + 256), root);
        EXPECT_EQ(calls_to(k_base_ctor).at(0).a[1], 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 276), 0x004DBA90u);
        EXPECT_EQ(ld<u32>(ctx(), o + 432), 0x004DBAD8u);
        EXPECT_EQ(ld<u32>(ctx(), o + 760), 0x004DBAF8u);
        EXPECT_EQ(ld<u32>(ctx(), root + 16), 0x004DBB58u);
        // The root stores how far it lies from offset 2544 of its object: 0 in the complete case,
        // otherwise a difference that may wrap in 32 bits. Thunks entered through the root add it
        // to find the object again, so it must match the real placement.
        EXPECT_EQ(ld<u32>(ctx(), root + 20), o + 2544 - root);
        for (u32 off : {2368u, 2369u, 2370u}) EXPECT_EQ(ld<u8>(ctx(), o + off), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2372), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2464), 0u);
        EXPECT_EQ(calls_to(k_task_ctor).at(0).a[0], o + 2376);
        EXPECT_EQ(calls_to(k_task_ctor).at(0).a[1], 1536u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2376 + 56), 0x004C98F0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2376 + 60), 0u);
        EXPECT_EQ(calls_to(k_archive_ctor).at(0).a[0], o + 2440);
        EXPECT_EQ(ld<u8>(ctx(), o + 2460), 0u);
    }
}

TEST_F(CompanionLayerTest, SetUpBuildsTheRequestedCompanionAndStartsItsLoad) {
    // The three cases are no request, a request whose table entry is empty, and a request with
    // file 7 to load.
    struct Case {
        bool requested;
        u32 file;
    } cases[] = {{false, 7}, {true, 0}, {true, 7}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = layer();
        st<u8>(ctx(), o + 2368, 1);
        // Nonzero markers tell a field that was left alone from one that was cleared: without a
        // request 9, 0x1234 and 0x5678 must survive, and just the byte at 2368 goes to 0.
        st<u8>(ctx(), o + 2370, 9);
        st<u32>(ctx(), o + 2372, 0x1234);
        st<u32>(ctx(), o + 2464, 0x5678);
        // The request has to be made before the set-up, which decides there and then whether to
        // build a companion.
        if (c.requested) run(ctx(), func_002BADA0, o);
        st<u32>(ctx(), k_table + 4 * 5, c.file);
        run(ctx(), func_002BAC40, o, 0x10005u);  // the id counts in 16 bits
        // The base set-up gets the id whole, upper half included; the cut to 16 bits applies to
        // the table index.
        EXPECT_EQ(calls_to(k_base_setup).at(0).a[1], 0x10005u);
        EXPECT_EQ(ld<u8>(ctx(), o + 2368), 0u);
        if (!c.requested) {
            EXPECT_TRUE(calls_to(k_element_ctor).empty());
            EXPECT_EQ(ld<u8>(ctx(), o + 2370), 9u);
            EXPECT_EQ(ld<u32>(ctx(), o + 2372), 0x1234u);
            EXPECT_EQ(ld<u32>(ctx(), o + 2464), 0x5678u);
            continue;
        }
        u32 e = ld<u32>(ctx(), o + 2372);
        EXPECT_EQ(calls_to(0x00100670).at(0).a[0], 960u);
        // The companion is one block of 960 bytes with its root inside at 916, which is why the
        // root's stored displacement is 0 below and the element constructor is passed 0 as its
        // flag.
        EXPECT_EQ(ld<u32>(ctx(), e + 256), e + 916);
        EXPECT_EQ(calls_to(k_root_ctor).at(0).a[0], e + 916);
        EXPECT_EQ(calls_to(k_element_ctor).at(0).a[1], 0u);
        EXPECT_EQ(ld<u32>(ctx(), e + 276), 0x004D1AF0u);
        EXPECT_EQ(ld<u32>(ctx(), e + 432), 0x004D1B38u);
        EXPECT_EQ(ld<u32>(ctx(), e + 760), 0x004D1B58u);
        EXPECT_EQ(ld<u32>(ctx(), e + 916 + 16), 0x004D1B98u);
        EXPECT_EQ(ld<u32>(ctx(), e + 916 + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), e + 912), 0u);
        // The load is given the address of the field at 2464 rather than a buffer, and the byte at
        // 2370 records that a load is under way so that the poll knows to wait for it. With an
        // empty table entry that byte is 0 and no load starts.
        auto load = calls_to(k_load);
        ASSERT_EQ(load.size(), c.file ? 1u : 0u);
        EXPECT_EQ(ld<u8>(ctx(), o + 2370), c.file ? 1u : 0u);
        if (c.file) {
            EXPECT_EQ(load[0].a[0], o + 2376);
            EXPECT_EQ(load[0].a[1], 7u);
            EXPECT_EQ(load[0].a[2], o + 2464);
            EXPECT_EQ(load[0].a[3], 1u);
            EXPECT_EQ(ld<u32>(ctx(), o + 2464), 0x5678u);  // the load fills it later
        } else {
            // With nothing to load the field is cleared, so the old 0x5678 cannot later be handed
            // over or freed as if it were data.
            EXPECT_EQ(ld<u32>(ctx(), o + 2464), 0u);
        }
    }
}

TEST_F(CompanionLayerTest, PollHandsTheCompanionItsDataOnce) {
    // The poll answers 1 while something is busy. A nonzero archive byte counts as busy without
    // asking the archive; otherwise its answer through offset 24 decides. Third case: 0x100 has a
    // low byte of 0, so the load is finished, the result is 0 and the data goes out through offset
    // 160. With a request but no load, the companion is called through offset 164 instead.
    struct Case {
        u32 base_busy;
        u8 requested, loading, archive_byte;
        u32 archive_answer;
        u32 result;
        u32 given;  // companion slot called: 160, 164 or 0
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0},      {0, 1, 0, 0, 0, 0, 164},    {0, 1, 1, 0, 0x100, 0, 160},  // the answer's low byte counts
        {0, 1, 1, 1, 0, 1, 0},      {0, 1, 1, 0, 1, 1, 0},      {1, 1, 1, 1, 0, 1, 0},        // busy loads: the result is 0 or 1
        {1, 0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = layer(), comp = companion();
        st<u8>(ctx(), o + 2369, c.requested);
        st<u8>(ctx(), o + 2370, c.loading);
        st<u8>(ctx(), o + 2440, c.archive_byte);
        st<u32>(ctx(), o + 2372, comp);
        st<u32>(ctx(), o + 2464, 0x00990000);
        on(k_base_poll, [c](GuestContext*) { return c.base_busy; });
        on(k_slot + 24, [c](GuestContext*) { return c.archive_answer; });
        EXPECT_EQ(run(ctx(), func_002BAB40, o), c.result);
        EXPECT_EQ(calls_to(k_slot + 24).size(), c.loading && !c.archive_byte ? 1u : 0u);
        // The byte at 2368 marks the layer as done and is set in the same poll that answers 0.
        EXPECT_EQ(ld<u8>(ctx(), o + 2368), c.result == 0 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_slot + 164).size(), c.given == 164 ? 1u : 0u);
        auto data = calls_to(k_slot + 160);
        ASSERT_EQ(data.size(), c.given == 160 ? 1u : 0u);
        // The companion receives the data and the layer itself. The layer relocates the block and
        // frees it within this poll, then zeroes its pointer, so a later release has no stale
        // address to free.
        if (c.given == 160) {
            EXPECT_EQ(data[0].a[0], comp);
            EXPECT_EQ(data[0].a[1], 0x00990000u);
            EXPECT_EQ(data[0].a[2], o);
            EXPECT_EQ(calls_to(k_relocate).at(0).a[0], 0x00990000u);
            EXPECT_EQ(calls_to(k_free_array).at(0).a[0], 0x00990000u);
            EXPECT_EQ(ld<u32>(ctx(), o + 2464), 0u);
            EXPECT_EQ(ld<u8>(ctx(), o + 2370), 1u);  // the pending byte keeps its value
        }
        // The pending byte and the request are not what stops a repeat, since the pending byte is
        // still 1 after a hand-over; the done byte is what the first poll changed in the no-data
        // case too.
        if (c.result == 0) {  // done: a second poll hands nothing over again
            g_calls.clear();
            run(ctx(), func_002BAB40, o);
            EXPECT_TRUE(calls_to(k_slot + 160).empty());
            EXPECT_TRUE(calls_to(k_slot + 164).empty());
        }
    }
}

TEST_F(CompanionLayerTest, ReleaseOpacityAndShadowSubject) {
    // Loaded data is freed in both cases, but the companion is deleted, through offset 8, just
    // when the request byte is set. Without it the pointer at 2372 stays as it was.
    for (u8 requested : {1, 0}) {
        g_calls.clear();
        u32 o = layer(), comp = companion();
        st<u8>(ctx(), o + 2368, 1);
        st<u8>(ctx(), o + 2369, requested);
        st<u32>(ctx(), o + 2372, comp);
        st<u32>(ctx(), o + 2464, 0x00990000);
        run(ctx(), func_002BAAD0, o);
        EXPECT_EQ(calls_to(k_base_release).size(), 1u);
        EXPECT_EQ(calls_to(k_free_array).at(0).a[0], 0x00990000u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2464), 0u);
        EXPECT_EQ(calls_to(k_slot + 8).size(), requested ? 1u : 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2372), requested ? 0u : comp);
        // Request and done bytes both end at 0, so after a release a companion has to be requested
        // again before the next set-up.
        EXPECT_EQ(ld<u8>(ctx(), o + 2369), 0u);
        EXPECT_EQ(ld<u8>(ctx(), o + 2368), 0u);
    }

    // The companion's root is told to hide as soon as the opacity is below 1: 0.999 gives 1, while
    // 1.0 and 1.5 give 0. The opacity travels by pointer, and the base step receives that same
    // pointer.
    struct Opacity {
        f32 x;
        u32 hide;
    } opacities[] = {{1.0f, 0}, {0.999f, 1}, {1.5f, 0}};
    for (const Opacity& c : opacities) {
        g_calls.clear();
        u32 o = layer(), comp = companion(), v = mem(16);
        st<u32>(ctx(), o + 2372, comp);
        st_f(ctx(), v, c.x);
        run(ctx(), func_002BA960, o, v);
        const Call hide = calls_to(k_slot + 28).at(0);
        EXPECT_EQ(hide.a[0], ld<u32>(ctx(), comp + 256));
        EXPECT_EQ(hide.a[1], c.hide) << c.x;
        EXPECT_EQ(calls_to(k_base_opacity).at(0).a[1], v);
    }
    g_calls.clear();
    u32 o = layer();
    run(ctx(), func_002BA960, o, mem(16));  // no companion: only the base
    EXPECT_TRUE(calls_to(k_slot + 28).empty());
    EXPECT_EQ(calls_to(k_base_opacity).size(), 1u);

    u32 stage = mem(480), comp = companion();
    st<u32>(ctx(), o + 2372, comp);
    // The stage gets the companion as its subject at 432, although the layer was passed in and is
    // also what comes back.
    EXPECT_EQ(run(ctx(), func_002BAAA0, o, stage, 1u), o);
    EXPECT_EQ(ld<u32>(ctx(), stage + 432), comp);
}

TEST_F(CompanionLayerTest, ForwardersAndThunks) {
    // An a0 of 0 marks a thunk entered through the root, whose address is not known until the test
    // allocates it. The other rows use plain numbers, because the faked targets never read the
    // object.
    struct Case {
        GuestFunction fn;
        u32 a0, target, a0_seen;
    } cases[] = {
        {func_002BA940, 0x100, k_base_35d0, 0x100}, {func_002BAA80, 0x100, k_base_3930, 0x100},
        {func_002BAEC0, 0, k_mm_e6ef0, 0},          {func_002BAEF0, 0, k_mm_dtor, 0},
        {func_002BAF00, 0x00C90000 + 288, k_mm_dtor, 0x00C90000}, {func_002BAF10, 0x00C90000 + 704, k_mm_dtor, 0x00C90000},
    };
    u32 o = mem(2600), root = mem(32);
    // The thunk adds this word to the root's address and takes off 2544: root + (o + 2544 - root)
    // - 2544 = o.
    st<u32>(ctx(), root + 20, o + 2544 - root);  // the root thunks go back to the object
    for (const Case& c : cases) {
        g_calls.clear();
        bool root_thunk = c.a0 == 0;
        // 0x42 stands in for the second argument, which a thunk has to pass on untouched while it
        // changes the first.
        run(ctx(), c.fn, root_thunk ? root : c.a0, 0x42u);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].address, c.target);
        EXPECT_EQ(g_calls[0].a[0], root_thunk ? o : c.a0_seen);
        EXPECT_EQ(g_calls[0].a[1], 0x42u);
    }
    // The answer is reduced to 0 or 1 from its low byte: 0x100 gives 0 and 2 gives 1.
    for (u32 answer : {0x100u, 0x2u}) {
        on(k_base_test, [answer](GuestContext*) { return answer; });
        EXPECT_EQ(run(ctx(), func_002BAA30, o), answer & 0xFF ? 1u : 0u);
    }
}

}  // namespace
}  // namespace fe_test
