// The collection resources: the load, the category tables built once from the unlock flags, the
// release of every part and the destructor's levels.
#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Follows a 60-byte resources object through its life, with the file, slot and allocator calls
// faked. The load func_002D2D90 fills in the flags pointer, the overlay block and two file
// requests. The busy query func_002D2A00 is then called until it returns 0, and that first idle
// call builds five tables from the flag bytes. The release func_002D2C30 gives everything back and
// nulls the fields, and the destructor func_002D28B0 runs on the emptied object. Tests of the
// later steps set the fields they need directly and do not run the load.
GUEST_DECLARE2(func_002D2D90, 0x002D2D90, 0x002D60B0);
GUEST_DECLARE2(func_002D2A00, 0x002D2A00, 0x002D5D20);
GUEST_DECLARE_EU(func_002D2C30);
GUEST_DECLARE_EU(func_002D28B0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_poll = 0x00320CF0, k_acquire = 0x00321630, k_variant = 0x0035C810, k_reset = 0x0030D290;
constexpr u32 k_array_free = 0x00100430;

class CollectionResourcesTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00178800, 0x00178760, k_reset, 0x003217E0, k_acquire, k_variant, 0x00310300, k_poll, 0x00321030,
              0x0014CEA0, k_array_free, 0x00100530, 0x00139590});
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // The added 1000 shows that a file number went through this call: the 2837 and 4490
        // expected below are 1837 and 3490 after it.
        on(k_variant, [](GuestContext* c) { return arg<0>(c) + 1000; });
        system_ = mem(16);
        on(0x00139590, [this](GuestContext*) { return system_; });
        table(0x004CA900, 0x00060000);  // the fade's element table (set by the test below)
    }
    u32 system_ = 0;
};

TEST_F(CollectionResourcesTest, LoadAsksForTheTwoFilesAndBuildsTheOverlay) {
    struct Case {
        u32 view;
        // The overlay's owner is the view's address plus 672, but a null view must give a null
        // owner and not the address 672.
        u32 owner;
    } cases[] = {{0, 0}, {0x00D00000, 0x00D00000 + 672}};
    for (const Case& k : cases) {
        g_calls.clear();
        st<u32>(ctx(), system_ + 8, k.view);
        st_f(ctx(), 0x00495038, 3.0f);
        u32 o = mem(60);
        run(ctx(), func_002D2D90, o, 0x4444u);
        EXPECT_EQ(CollectionResources::flags.get(ctx(), o), 0x00539C30u);
        EXPECT_EQ(CollectionResources::load_arg.get(ctx(), o), 0x4444u);
        u32 s = CollectionResources::sprites.get(ctx(), o);
        EXPECT_EQ(calls_to(0x00178800).at(0).a[0], s + 16);
        EXPECT_EQ(calls_to(0x00178760).at(0).a[0], s + 432);
        EXPECT_EQ(calls_to(0x00178760).at(0).a[1], 1u);
        Call reset = calls_to(k_reset).at(0);
        EXPECT_EQ(reset.a[0], s);
        EXPECT_EQ(reset.a[1], k.owner);
        EXPECT_EQ(reset.f12, 2.0f);
        EXPECT_EQ(calls_to(0x003217E0).at(0).a[1], 5u);
        auto files = calls_to(k_acquire);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].a[1], 2837u);
        EXPECT_EQ(files[0].a[2], 0u);
        EXPECT_EQ(files[1].a[1], 4490u);
        EXPECT_EQ(files[1].a[2], 1u);
        EXPECT_EQ(calls_to(0x00310300).at(0).a[0], CollectionResources::frames.get(ctx(), o));
    }
    // Set only after the working cases, because they need the same 768-byte block.
    g_fail_bytes = 768;
    EXPECT_DEATH(run(ctx(), func_002D2D90, mem(60), 0u), "func_002D2D90: no memory for 768 bytes");
}

TEST_F(CollectionResourcesTest, BusyQueryBuildsTheTablesOnceFromTheFlags) {
    // The runs of flag bytes are adjacent: 62 + 56 = 118, 118 + 5 = 123, 123 + 44 = 167, 167 + 8 =
    // 175. The last ends before byte 214, so the 256-byte buffers cover them all.
    const u32 counts[5] = {56, 5, 44, 8, 39}, first[5] = {62, 118, 123, 167, 175};
    for (u32 i = 0; i < 44; ++i) st<u32>(ctx(), 0x003E7660 + 12 * i + 8, 0x500 + i);
    struct Case {
        u8 flag;  // every flag byte
        // Bit 0 alone decides the state: 0x01 and 0x05 give 3, while 0x00 and 0x04 give 1.
        s32 state;
    } cases[] = {{0x00, 1}, {0x01, 3}, {0x05, 3}, {0x04, 1}};
    for (const Case& k : cases) {
        u32 o = mem(60), flags = mem(256);
        memset(g_ram + flags, k.flag, 256);
        CollectionResources::flags.set(ctx(), o, flags);
        on(k_poll, [](GuestContext*) { return 1u; });
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_002D2A00, o), 1u);
        // While the poll reports work the query returns 1 and must not touch the tables. The log
        // is not cleared before the idle call, so the five requests counted next all come from
        // that call.
        EXPECT_TRUE(calls_to(0x00100530).empty());
        on(k_poll, [](GuestContext*) { return 0u; });
        EXPECT_EQ(run(ctx(), func_002D2A00, o), 0u);
        auto allocs = calls_to(0x00100530);
        ASSERT_EQ(allocs.size(), 5u);
        for (u32 c = 0; c < 5; ++c) {
            EXPECT_EQ(allocs[c].a[0], counts[c] * 12);
            u32 t = ld<u32>(ctx(), o + 32 + 4 * c);
            for (u32 i = 0; i < counts[c]; ++i) EXPECT_EQ(ld<s32>(ctx(), t + 12 * i), k.state) << c << " " << i;
        }
        u32 models = ld<u32>(ctx(), o + 40);
        // The third word of each 12-byte record is copied from the static table at 0x003E7660.
        // Only the table at +40, which is 32 + 4 * 2, is checked for it.
        for (u32 i = 0; i < 44; ++i) EXPECT_EQ(ld<u32>(ctx(), models + 12 * i + 8), 0x500 + i);
        // Built once.
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_002D2A00, o), 0u);
        EXPECT_TRUE(calls_to(0x00100530).empty());
    }
    // Each record follows its own flag byte.
    u32 o = mem(60), flags = mem(256);
    // Only the second byte of each run is set, for example byte 63 for the run starting at 62.
    // Record 0 must then read 1 and record 1 must read 3, which a base wrong by one would swap or
    // lose.
    for (u32 c = 0; c < 5; ++c) st<u8>(ctx(), flags + first[c] + 1, 1);
    CollectionResources::flags.set(ctx(), o, flags);
    run(ctx(), func_002D2A00, o);
    for (u32 c = 0; c < 5; ++c) {
        u32 t = ld<u32>(ctx(), o + 32 + 4 * c);
        EXPECT_EQ(ld<s32>(ctx(), t), 1);
        EXPECT_EQ(ld<s32>(ctx(), t + 12), 3);
    }
}

TEST_F(CollectionResourcesTest, ReleaseAndDestructor) {
    u32 o = mem(60), s = mem(768), root = mem(32), tables[5];
    table(0x004C8A90, 0x00061000);
    st<u32>(ctx(), s + 444, root);
    st<u32>(ctx(), s + 88, 0x004CA900);
    CollectionResources::sprites.set(ctx(), o, s);
    // These addresses are only compared, since the array free is faked.
    for (u32 c = 0; c < 5; ++c) st<u32>(ctx(), o + 32 + 4 * c, tables[c] = 0x00E00000 + 0x1000 * c);
    u32 owned = 0x00E10000;
    CollectionResources::flags.set(ctx(), o, owned);
    CollectionResources::owns_flags.set(ctx(), o, 1);
    run(ctx(), func_002D2C30, o);
    EXPECT_EQ(calls_to(0x00321030).at(0).a[0], o);
    EXPECT_EQ(ld<u32>(ctx(), s + 440), 0x004CAF40u);
    EXPECT_EQ(ld<u32>(ctx(), root + 16), 0x004CAFB4u);
    // The root stores the distance from itself to s + 720, not an address. If root lies above s +
    // 720 the unsigned difference wraps, and the cast turns it into the negative distance.
    EXPECT_EQ(ld<s32>(ctx(), root + 20), (s32)(s + 720 - root));
    EXPECT_EQ(ld<u32>(ctx(), s + 404), 0x004CA9B0u);
    auto dtors = calls_to(0x0014CEA0);
    ASSERT_EQ(dtors.size(), 2u);
    EXPECT_EQ(dtors[0].a[0], s + 432);
    EXPECT_EQ(dtors[0].a[1], 0u);
    EXPECT_EQ(dtors[1].a[0], s + 80);
    EXPECT_EQ(dtors[1].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(calls_to(0x00061000 + 12).at(0).a[0], s + 720);
    EXPECT_EQ(calls_to(0x00060000 + 24).at(0).a[0], s + 80);
    auto frees = calls_to(k_array_free);
    ASSERT_EQ(frees.size(), 5u);
    for (u32 c = 0; c < 5; ++c) EXPECT_EQ(frees[c].a[0], tables[c]);
    // The flags block is freed here because owns_flags is 1. The five tables go through the array
    // free instead and so do not appear in this list.
    EXPECT_EQ(g_freed, (std::vector<u32>{s, owned}));
    for (u32 at = 28; at <= 52; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
    // A second release finds nothing left but the array frees of null tables.
    g_calls.clear();
    g_freed.clear();
    run(ctx(), func_002D2C30, o);
    EXPECT_TRUE(g_freed.empty());

    // The destructor runs each level's release in turn, and frees by its flags.
    table(0x004DC770, 0x00062000);
    table(0x004DE5E0, 0x00063000);
    table(0x004DE600, 0x00064000);
    for (u32 flags : {1u, 0u}) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_002D28B0, o, flags), o);
        EXPECT_EQ(calls_to(0x00062000 + 12).size(), 1u);
        EXPECT_EQ(calls_to(0x00063000 + 12).size(), 1u);
        EXPECT_EQ(calls_to(0x00064000 + 12).size(), 1u);
        // The object was emptied by the release above, so the only block left to free is the
        // object itself: one for flags 1, none for flags 0.
        EXPECT_EQ(g_freed.size(), flags);
    }
    g_calls.clear();
    // A null object is returned at once, even with the freeing flag set.
    EXPECT_EQ(run(ctx(), func_002D28B0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

// The Japanese load (0x2D60B0) builds the overlay over the Japanese fade float and then asks for its
// slot list, and the Japanese busy query (0x2D5D20) first polls the slot list: neither slot
// function has a Japanese address.
TEST_F(CollectionResourcesTest, TheJapaneseLoadAndBusyQueryStopAtTheSlotList) {
    // Callees the Japanese load reaches before its slot list. They have to be faked for the run to
    // get as far as the expected message.
    fake({0x001796D0, 0x00179630, 0x00312190});
    select(1);
    st<u32>(ctx(), system_ + 8, 0);
    u32 o = mem(60);
    // A death test runs its statement in a child process, so what the load wrote to o is not seen
    // by the busy query on the next line.
    EXPECT_DEATH(run(ctx(), func_002D2D90, o, 0x4444u), "call to func_003217E0, which is not built for the Japanese release");
    EXPECT_DEATH(run(ctx(), func_002D2A00, o), "call to func_00320CF0, which is not built for the Japanese release");
}

}  // namespace
}  // namespace fe_test
