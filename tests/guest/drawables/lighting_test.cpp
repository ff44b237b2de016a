// The guarded lighting presets, their destructor and the ambient light of an id.
#include <cmath>
#include <cstring>

#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

// Stands in for a constructor: it copies the four words at the second argument to the object,
// writes 0 at +16 and a marker at +32, and returns the object. The marker 0x4DB170 is neither of
// the values the tests expect at +32 and +80, so a preset that kept it would fail.
void kind0(GuestContext* ctx, u32) {
    u32 o = arg<0>(ctx);
    for (u32 w = 0; w < 4; ++w) st<u32>(ctx, o + 4 * w, ld<u32>(ctx, arg<1>(ctx) + 4 * w));
    st<s32>(ctx, o + 16, 0);
    st<u32>(ctx, o + 32, 0x4DB170);
    ret(ctx, o);
}
void kind1(GuestContext* ctx, u32) {
    u32 o = arg<0>(ctx), v = arg<2>(ctx);
    // The argument registers still hold the same object and first vector, so kind0 can fill the
    // common part. The stores at +16 and +32 have to come after it, because it writes 0 and
    // 0x4DB170 to the same words.
    kind0(ctx, 0);
    for (u32 w = 0; w < 4; ++w) st<u32>(ctx, o + 48 + 4 * w, ld<u32>(ctx, v + 4 * w));
    st<s32>(ctx, o + 16, 1);
    st<u32>(ctx, o + 32, 0x4DB150);
    ret(ctx, o);
}
// Logs all five arguments but calls neither of the two addresses passed after the base. Its one
// write is the word at +32 of the element; with the base at preset + 48 that is preset + 80, where
// the test looks for 0x4CAE70.
void in_place(GuestContext* ctx, u32) {
    char line[64];
    snprintf(line, sizeof line, "array %X %X %X %u %u", arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx));
    note(line);
    st<u32>(ctx, arg<0>(ctx) + 32, 0x4CAE70);
}
// Pushes the caller's record on the front of the list at 0x005005C8: link at +0, function at +4,
// object at +8. The old head must be read into the link before the record becomes the head, or the
// record would point to itself and registered() would loop forever.
void registration(GuestContext* ctx, u32) {
    u32 rec = arg<2>(ctx);
    st<u32>(ctx, rec, ld<u32>(ctx, 0x005005C8));
    st<u32>(ctx, rec + 4, arg<1>(ctx));
    st<u32>(ctx, rec + 8, arg<0>(ctx));
    st<u32>(ctx, 0x005005C8, rec);
    char line[48];
    snprintf(line, sizeof line, "register %X %X", arg<0>(ctx), arg<1>(ctx));
    note(line);
    ret(ctx, arg<0>(ctx));
}
void destroy_array(GuestContext* ctx, u32) {
    char line[64];
    snprintf(line, sizeof line, "destroy_array %X %X %u %u", arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
    note(line);
}
// The word at +32 is read at the time of the call, so the log shows what the code under test had
// stored there before it called the destructor.
void kind0_dtor(GuestContext* ctx, u32) {
    char line[48];
    snprintf(line, sizeof line, "kind0_dtor %X %X %u", arg<0>(ctx), ld<u32>(ctx, arg<0>(ctx) + 32), arg<1>(ctx));
    note(line);
}

class LightingTest : public DrawablesTest {
protected:
    void SetUp() override {
        DrawablesTest::SetUp();
        install({{0x002B3100, 4, kind0, "kind0"}, {0x002B3040, 4, kind1, "kind1"}, {0x001023D0, 4, in_place, "in_place"},
                 {0x00102A50, 4, registration, "register"}, {0x00102360, 4, destroy_array, "destroy_array"},
                 {0x002B30A0, 4, kind0_dtor, "kind0_dtor"}, recorder(0x002B2FE0, "kind1_dtor")});
        // An empty list lets registered() count from zero and gives its walk a zero link to end
        // on.
        st<u32>(ctx(), 0x005005C8, 0);
        // Temporaries are built below the stack pointer. With 0xEE there, a word copied from a
        // temporary without having been written shows up as 0xEEEEEEEE and not as a lucky zero.
        memset(g_ram + reg(ctx(), SP) - 0x400, 0xEE, 0x400);  // stale temporaries
    }
    // Follows the link at +0 of each record until it reads 0, so the count is the number of
    // registrations made since SetUp.
    u32 registered() {
        u32 n = 0;
        for (u32 r = ld<u32>(ctx(), 0x005005C8); r != 0; r = ld<u32>(ctx(), r)) ++n;
        return n;
    }
};

TEST_F(LightingTest, PresetsAreBuiltAndRegisteredOnce) {
    // Each row holds the guest routine, the preset it returns and the preset's guard byte.
    const u32 presets[][3] = {{0x003072B0, 0x004B7B40, 0x00500324}, {0x003074E0, 0x004B7AD0, 0x00500320}};
    u32 n = 0;
    for (const auto& p : presets) {
        const u32 preset = p[1];
        EXPECT_EQ(run(p[0]), preset);
        // The list is shared by both presets, so it must hold 1 record after the first and 2 after
        // the second.
        EXPECT_EQ(registered(), ++n);
        EXPECT_EQ(ld<u8>(ctx(), p[2]), 1);
        // Pairs of byte offset and raw bits, compared as words so that floats must match exactly.
        // The part at +0 starts with 0.4, 0.4, 0.6, 1.0 and the one at +48 with 0.6, 0.56, 0.512,
        // 0. The second part has the same layout shifted by 48: 16 becomes 64 and 32 becomes 80.
        const u32 want[][2] = {{0, 0x3ECCCCCD},  {4, 0x3ECCCCCD},  {8, 0x3F19999A},  {12, 0x3F800000}, {16, 0},
                               {32, 0x4CAEB0},   {48, 0x3F19999A}, {52, 0x3F0F5C29}, {56, 0x3F03126F}, {60, 0},
                               {64, 1},          {80, 0x4CAE70},   {96, 0xBEF61B4C}, {100, 0x3E29B457},
                               {104, 0xBF5C70B9}, {108, 0x3F800000}};
        for (const auto& w : want) EXPECT_EQ(ld<u32>(ctx(), preset + w[0]), w[1]) << w[0];
        for (u32 at : {20u, 24u, 28u, 68u, 72u, 76u}) EXPECT_EQ(ld<u32>(ctx(), preset + at), 0u) << at;
        const f32 x = ld_f(ctx(), preset + 96), y = ld_f(ctx(), preset + 100), z = ld_f(ctx(), preset + 104);
        // The vector at +96 is about (-0.481, 0.166, -0.861), and its squares add up to 1 within
        // float precision.
        EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0, 1e-6);
        u8 before[112];
        memcpy(before, g_ram + preset, 112);
        // The log is emptied between the two runs, so any entry after the second one would mean
        // that the guard did not stop a rebuild. The byte comparison catches changes made without
        // a logged call.
        g_calls.clear();
        EXPECT_EQ(run(p[0]), preset);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(memcmp(before, g_ram + preset, 112), 0);
    }
    // The registration: the preset's destructor and record.
    EXPECT_EQ(ld<u32>(ctx(), 0x005005C8), 0x0053BAE0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053BAE0 + 4), 0x00307220u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053BAE0 + 8), 0x004B7AD0u);
    // Registration pushes at the front, so the head belongs to the preset built last and its link
    // leads to the record of the first one.
    EXPECT_EQ(ld<u32>(ctx(), 0x0053BAE0), 0x0053BAF0u);
}

TEST_F(LightingTest, AGuardAlreadySetBuildsNothing) {
    st<u8>(ctx(), 0x00500324, 1);
    // The object is cleared so that a build would be visible: it would leave 0x4CAEB0 at +32,
    // where the test wants 0. The address is returned all the same.
    memset(g_ram + 0x004B7B40, 0, 112);
    EXPECT_EQ(run(0x003072B0), 0x004B7B40u);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ld<u32>(ctx(), 0x004B7B40 + 32), 0u);
}

// The entry in the ambient part's copy: on the build's 176-byte frame, with the directional
// temporary at +0x30, it finishes the part, builds the directional part from the temporary,
// destroys both temporaries, registers the preset, sets the guard and closes the frame.
TEST_F(LightingTest, TheCopyEntryFinishesTheBuildOnItsFrame) {
    // 0xB0 is the 176-byte frame. The entry is reached without the code that opens the frame, so
    // the test lowers the stack pointer itself and later checks that it came back to sp.
    u32 sp = reg(ctx(), SP), frame = sp - 0xB0;
    set_reg(ctx(), SP, frame);
    // The 0x77 fill separates the words the entry writes from those it leaves, such as word 0
    // below.
    memset(g_ram + 0x004B7B40, 0x77, 112);
    // Each word carries its own index, which makes the copy traceable: word 0 must arrive at
    // preset + 48 as 0x100, and word 12, at byte 48 of the temporary, at preset + 96 as 0x10C.
    for (u32 w = 0; w < 16; ++w) st<u32>(ctx(), frame + 0x30 + 4 * w, 0x100 + w);  // the directional temporary
    EXPECT_EQ(call_ptr(ctx(), 0x00307400, 0x00100008u), 0x004B7B40u);
    EXPECT_EQ(reg(ctx(), SP), sp);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B7B40 + 0), 0x77777777u);  // copied before the entry
    EXPECT_EQ(ld<u32>(ctx(), 0x004B7B40 + 24), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B7B40 + 32), 0x4CAEB0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B7B40 + 48), 0x100u);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B7B40 + 96), 0x10Cu);
    EXPECT_EQ(ld<u8>(ctx(), 0x00500324), 1);
    char d[32], a[48];
    snprintf(d, sizeof d, "kind1_dtor %X", frame + 0x30);
    // The test stores nothing at frame + 32, so the 4CAEB0 in this line must have been written by
    // the entry before it called the destructor.
    snprintf(a, sizeof a, "kind0_dtor %X 4CAEB0 0", frame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"array 4B7B70 1A1F30 177FB0 64 1", d, a, "register 4B7B40 307220"}));
}

// The part at +48 is destroyed before the part at +0, the reverse of their order in memory. Of the
// three flag values only 1 frees the object; 0xFFFFFFFF does not, so a plain test for nonzero
// would be wrong.
TEST_F(LightingTest, PresetDestructor) {
    const u32 o = mem(112);
    for (u32 flags : {0xFFFFFFFFu, 0u, 1u}) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(0x00307220, o, flags), o);
        char a[64], b[64];
        snprintf(a, sizeof a, "destroy_array %X 177FB0 64 1", o + 48);
        snprintf(b, sizeof b, "kind0_dtor %X 4CAEB0 0", o);
        EXPECT_EQ(g_calls, (std::vector<std::string>{a, b}));
        EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u);
    }
    g_calls.clear();
    // A null object is returned as it is, with no destructor called, even when the flags ask for a
    // free.
    EXPECT_EQ(run(0x00307220, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LightingTest, AmbientLightOfAnId) {
    // Ids 0 to 57 name cases k = id % 55, but ids 3 and 4 share case 7.
    const u32 cases[55] = {0x30,   0xa8,   0x120,  0x198,  0x210,  0x288,  0x300,  0x378,  0x3f0,  0x468,  0x4e0,
                           0x558,  0x5d0,  0x648,  0x6c0,  0x738,  0x7b0,  0x828,  0x8a0,  0x918,  0x990,  0xa08,
                           0xa78,  0xaf0,  0xb68,  0xbe0,  0xc58,  0xcd0,  0xd48,  0xdb8,  0xe30,  0xea8,  0xf20,
                           0xf98,  0x1008, 0x1080, 0x10f8, 0x1170, 0x11e0, 0x1250, 0x12c8, 0x1340, 0x13b8, 0x1430,
                           0x14a8, 0x1520, 0x1598, 0x1608, 0x1680, 0x16f8, 0x1770, 0x17e8, 0x1860, 0x18d8, 0x1950};
    // Fills the 58-entry table of code addresses that the routine jumps through. Id 56 gives 56 %
    // 55 = 1 and so the address 0x00308550 + 0xa8, while ids 3 and 4 both get the offset of case
    // 7.
    for (u32 id = 0; id < 58; ++id) st<u32>(ctx(), 0x004B7C60 + 4 * id, 0x00308550 + cases[id == 3 || id == 4 ? 7 : id % 55]);
    // Each row gives an id, the object expected for it and the bits of its three equal components:
    // 0.6, 1.0, 0.8 or 0.9. Ids from 58 up lie past the table and get the object of case 54.
    struct Case {
        u32 id, object, grey;
    } table[] = {{58, 0x53BAB0, 0x3F19999A}, {0x1003A, 0x53BAB0, 0x3F19999A}, {0xFFFF, 0x53BAB0, 0x3F19999A},
                 {21, 0x53B270, 0x3F800000}, {0, 0x53AD30, 0x3F4CCCCD},      {3, 0x53AEF0, 0x3F666666},
                 {4, 0x53AEF0, 0x3F666666},  {56, 0x53AD70, 0x3F19999A}};
    for (const Case& c : table) {
        u32 before = registered();
        // Objects are 64 bytes apart and their guards 4, hence the division by 16: 0x53B270 -
        // 0x53AD30 = 1344, and 1344 / 16 = 84 = 4 * 21. Reading the guard before the call tells
        // whether a new record is due; the rows for 0x1003A, 0xFFFF and 4 reuse an object built by
        // an earlier row.
        bool built = ld<u8>(ctx(), 0x00500244 + (c.object - 0x53AD30) / 16) != 0;
        EXPECT_EQ(run(0x00308550, c.id), c.object) << c.id;
        EXPECT_EQ(registered(), before + (built ? 0 : 1)) << c.id;
        for (u32 w = 0; w < 3; ++w) EXPECT_EQ(ld<u32>(ctx(), c.object + 4 * w), c.grey) << c.id;
        EXPECT_EQ(ld<u32>(ctx(), c.object + 12), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), c.object + 32), 0x4CAEB0u);
        // The registration record sits in the 16 bytes before its object, and its second word is
        // the registered function.
        EXPECT_EQ(ld<u32>(ctx(), c.object - 16 + 4), 0x0017EAB0u);
    }
    u32 set = 0;
    for (u32 k = 0; k < 55; ++k) set += ld<u8>(ctx(), 0x00500244 + 4 * k);
    EXPECT_EQ(set, 5u);  // cases 54, 21, 0, 7 and 1 only
}

}  // namespace
