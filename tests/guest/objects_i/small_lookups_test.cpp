// The mode-id grouping, the word table, the pointer-array handles over the engine's recorded
// array routines, and the secondary-base entries reaching their methods with the whole object.
#include "tests/guest/objects_i/oi_fixture.h"

namespace guest {
// Checks small guest routines by calling them with known arguments and comparing what they return,
// store or pass on. Lookups are judged by their return value. A routine that forwards is judged
// through recording fakes, put at the addresses it calls before it runs, so that the arguments
// which arrive can be compared. The last test enters its routines by address instead of by
// function name.
GUEST_DECLARE_EU(func_001CA390);
GUEST_DECLARE_EU(func_001CA3B0);
GUEST_DECLARE_EU(func_001CA960);
GUEST_DECLARE_EU(func_001CA970);
GUEST_DECLARE_EU(func_001CA990);
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace oi_test;

// The match uses the low 16 bits: 0x10005 counts as 5 and gives group 0. An id that matches
// nothing comes back whole, so 0x10001 is not cut to 1.
TEST_F(ObjectsITest, ModeIdsFoldIntoTheirGroups) {
    struct Case {
        u32 id, group;
    } cases[] = {{5, 0},  {44, 0}, {6, 1},  {45, 1},       {17, 2},      {46, 2},  {8, 3},  {47, 3},  {9, 4},
                 {48, 4}, {36, 21}, {37, 29}, {38, 27},    {39, 28},     {40, 30}, {0, 0},  {4, 4},   {33, 33},
                 {34, 34}, {41, 41}, {49, 49}, {0x10005, 0}, {0x10001, 0x10001}, {18, 18}};
    for (const Case& c : cases) EXPECT_EQ(run(func_001CA3B0, c.id), c.group) << c.id;
    st<u32>(ctx(), 0x003E8640 + 4 * 7, 0xDEADBEEF);
    EXPECT_EQ(run(func_001CA390, 7u), 0xDEADBEEFu);
}

TEST_F(ObjectsITest, HandlesForwardToTheirArray) {
    for (u32 a : {0x002AAE80u, 0x002AAEF0u, 0x002AB090u}) h.add(a, recording_fake, "array");
    u32 handle = mem(4), array = mem(32), object = mem(256);
    st<u32>(ctx(), handle, array);
    st<u32>(ctx(), array + 16, 3);
    run(func_001CA9B0, handle, 0x1234u);
    auto insert = calls_to(0x002AB090);
    ASSERT_EQ(insert.size(), 1u);
    EXPECT_EQ(insert[0].a0, array);
    EXPECT_EQ(insert[0].a1, 0x1234u);
    g_result[0x002AAEF0] = (u32)-1;
    EXPECT_EQ(run(func_001CA990, handle, 0x99u), (u32)-1);
    run(func_001CA970, handle);
    EXPECT_EQ(calls_to(0x002AAE80).at(0).a0, array);
    // The low byte of 0x1FF is kept; loading the full word shows that the bits above it are zero.
    run(func_001CA960, object, 0x1FFu);
    EXPECT_EQ(ld<u32>(ctx(), object + 224), 0xFFu);
}

TEST_F(ObjectsITest, SecondaryBaseEntriesReachTheirMethodsWithTheWholeObject) {
    struct Case {
        u32 entry, offset, method;
    } cases[] = {{0x001CA2C0, 176, 0x001ED330}, {0x001CA320, 144, 0x001EBD60},
                 {0x001CA350, 176, 0x001EBC00}};  // those into this file's own methods: their tests
    for (const Case& c : cases) {
        h.add(c.method, recording_fake, "method");
        g_calls.clear();
        // Entry 0x001CA2C0 gets 0x00C810B0, the object plus 176, and must take the 176 off again
        // while leaving a1 alone.
        call_ptr(ctx(), c.entry, 0x00100008u, 0x00C81000u + c.offset, 7u);
        auto got = calls_to(c.method);
        ASSERT_EQ(got.size(), 1u) << std::hex << c.entry;
        EXPECT_EQ(got[0].a0, 0x00C81000u);
        EXPECT_EQ(got[0].a1, 7u);
    }
}

}  // namespace
