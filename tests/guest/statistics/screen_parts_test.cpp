// The ranking screens' parts: the art holders' loaders and destructors, the picture child's
// fades from its holder to its end, and the destructors and this-adjusting entries of the
// screen and battle-choice classes.
#include <gtest/gtest.h>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
// Calls the small pieces of the ranking screens one by one, with the guest functions beneath them
// faked and class tables pointed at logging slots. Art holders load a file into a record and
// release it through two base levels. The picture child makes such a holder, waits for its load,
// fades the picture in, holds it until asked to close, fades it out and ends. The remaining tests
// check that destructors release only what an object owns, and that entries called with a
// sub-object's address work on the whole object.
GUEST_DECLARE_EU(func_0035E770);
GUEST_DECLARE_EU(func_0035FD70);
GUEST_DECLARE_EU(func_00360F30);
GUEST_DECLARE_EU(func_00360EC0);
GUEST_DECLARE_EU(func_003613B0);
GUEST_DECLARE_EU(func_0035D880);
GUEST_DECLARE_EU(func_0035FC40);
GUEST_DECLARE_EU(func_00360DB0);
GUEST_DECLARE_EU(func_0035FBA0);
GUEST_DECLARE_EU(func_0035D9E0);
GUEST_DECLARE_EU(func_00360FA0);
GUEST_DECLARE_EU(func_0035D920);
GUEST_DECLARE_EU(func_0035D670);
GUEST_DECLARE_EU(func_00361440);
GUEST_DECLARE_EU(func_00361580);
GUEST_DECLARE_EU(func_0035D770);
GUEST_DECLARE_EU(func_00364EE0);
GUEST_DECLARE_EU(func_00361620);
GUEST_DECLARE_EU(func_00361630);
GUEST_DECLARE_EU(func_00361640);
GUEST_DECLARE_EU(func_00361650);
GUEST_DECLARE_EU(func_00361660);
GUEST_DECLARE_EU(func_00361670);
GUEST_DECLARE_EU(func_00361680);
GUEST_DECLARE_EU(func_00361690);
GUEST_DECLARE_EU(func_003616A0);
GUEST_DECLARE_EU(func_00365030);
GUEST_DECLARE_EU(func_00365040);
GUEST_DECLARE_EU(func_00365050);
GUEST_DECLARE_EU(func_00365060);
GUEST_DECLARE_EU(func_00365070);
GUEST_DECLARE_EU(func_00365080);
GUEST_DECLARE_EU(func_00365090);
GUEST_DECLARE_EU(func_003650A0);
GUEST_DECLARE_EU(func_003650B0);
GUEST_DECLARE2(func_003650C0, 0x003650C0, 0x0036B380);
GUEST_DECLARE_EU(func_003650D0);
GUEST_DECLARE_EU(func_003650E0);
GUEST_DECLARE_EU(func_003650F0);
GUEST_DECLARE_EU(func_00365100);
GUEST_DECLARE_EU(func_00365110);
GUEST_DECLARE_EU(func_00365120);
GUEST_DECLARE_EU(func_0035D650);
GUEST_DECLARE_EU(func_00364FD0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;
namespace SI = ScreenImageTask;

// Guest functions replaced by fakes. Their calls are logged with arguments, and each test reads
// them back through calls() and count().
const std::vector<u32> k_fakes = {
    0x001004B0, 0x00100530, 0x00100670, 0x001022C0, 0x00102360, 0x001023D0, 0x00102580, 0x00139AB0, 0x00139F30,
    0x0013A040, 0x0013A470, 0x001419B0, 0x00141A10, 0x00141AA0, 0x0014AEC0, 0x0014E280, 0x0014E7A0, 0x0015CDD0,
    0x001623C0, 0x00162440, 0x00162CD0, 0x00162CE0, 0x00162CF0, 0x00162D00, 0x002A0330, 0x002A1130, 0x00310300,
    0x00321210, 0x00321630, 0x003217E0, 0x00139590, 0x002C5110, 0x002C5310, 0x00100430};
constexpr u32 F_NEW = 0x00100670, F_FREE = 0x001004B0, F_ARRAY_FREE = 0x001022C0, F_END = 0x00139AB0;
constexpr u32 F_TASK_DTOR = 0x00139F30, F_READY = 0x001419B0, F_RESET = 0x00141A10, F_ALPHA = 0x00162CD0;
constexpr u32 F_RECORD = 0x00310300, F_SLOTS = 0x003217E0, F_ACQUIRE = 0x00321630, F_BASE = 0x00321210;
constexpr u32 OBJ = 0x00400000, HOLDER = 0x00410000, VIEW = 0x00420000, HEAP = 0x01000000;
constexpr u32 VT_A = 0x00402000, VT_B = 0x00402400, VT_C = 0x00402800, VT_D = 0x00402C00;
// Bases of the fake functions behind the tables: slot +n of the table VT_A is counted under T_A +
// n, and likewise for the others.
constexpr u32 T_A = 0x00D10000, T_B = 0x00D11000, T_C = 0x00D12000, T_D = 0x00D13000, T_BASE = 0x00D14000;
constexpr u32 T_BASE_PART = 0x00D15000, T_CLASS = 0x00D16000;

class ScreenPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        reset(HEAP);
        std::vector<u32> a = k_fakes;
        // All the slots are installed up front, so a test may point any object at any of these
        // tables.
        for (u32 base : {T_A, T_B, T_C, T_D, T_BASE, T_BASE_PART, T_CLASS})
            for (u32 s : slot_addresses(base, 0xC0)) a.push_back(s);
        install(h, a);
        g_behaviour[F_NEW] = heap;
        vtable(ctx(), VT_A, T_A, 0xC0);
        vtable(ctx(), VT_B, T_B, 0xC0);
        vtable(ctx(), VT_C, T_C, 0xC0);
        vtable(ctx(), VT_D, T_D, 0xC0);
        // The tables of the holder's two base levels. They have separate fakes, so a destructor
        // that skips one level can be told from one that runs both.
        vtable(ctx(), 0x004DE5E0, T_BASE, 0x20);
        vtable(ctx(), 0x004DE600, T_BASE_PART, 0x20);
        // Clears what an earlier test left behind, so member pointers start as null and a test
        // sets only the ones it needs.
        std::memset(g_ram + OBJ, 0, 0x400);
        std::memset(g_ram + HOLDER, 0, 0x40);
        st<u16>(ctx(), 0x005000E4, 1);
        st<u32>(ctx(), 0x00414604, 10);
    }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
};

TEST_F(ScreenPartsTest, TheHoldersLoadTheirFile) {
    struct Case {
        GuestFunction load;
        // The id in the holder goes into the choice of file: func_003613B0 with id 3, for example,
        // must ask for file 2073.
        s32 id;
        u32 file;
    } cases[] = {{func_0035E770, 0, 2097}, {func_0035FD70, 0, 2102}, {func_00360F30, 0, 2092},
                 {func_00360EC0, 1, 1044}, {func_003613B0, 3, 2073}};
    for (const Case& c : cases) {
        // The checks read the first logged call, so the log must hold this case alone.
        g_log.clear();
        ArtHolder::id.set(ctx(), HOLDER, c.id);
        call(ctx(), c.load, 0, HOLDER, 0x00430000u);
        EXPECT_EQ(ArtHolder::render.get(ctx(), HOLDER), 0x00430000u);
        EXPECT_EQ(calls(F_SLOTS)[0].a[1], 1u);
        ASSERT_EQ(count(F_ACQUIRE), 1u);
        EXPECT_EQ(calls(F_ACQUIRE)[0].a[1], c.file);
        // The record is allocated, handed to F_RECORD and kept in the holder, so all three have to
        // agree on one address.
        u32 record = ArtHolder::record.get(ctx(), HOLDER);
        EXPECT_NE(record, 0u);
        EXPECT_EQ(calls(F_RECORD)[0].a[0], record);
    }
    // The record takes 8 bytes, so failing that size makes its allocation return null; the loader
    // must then store null and carry on.
    g_heap_fail_size = 8;
    call(ctx(), func_0035E770, 0, HOLDER, 0u);
    EXPECT_EQ(ArtHolder::record.get(ctx(), HOLDER), 0u);
}

TEST_F(ScreenPartsTest, TheHolderDestructorsReleaseBothBaseLevels) {
    struct Case {
        GuestFunction dtor;
        u32 vt;
    } cases[] = {{func_0035D880, 0x004E0080}, {func_0035FC40, 0x004E00F0}, {func_00360DB0, 0x004E0180},
                 {func_0035FBA0, 0x004E0160}, {func_0035D9E0, 0x004E01F0}};
    for (const Case& c : cases) {
        // 0xFFFF has bit 0 set but is -1 as a signed halfword, and it frees nothing; 1 does. The
        // flag is thus tested for being above zero, not bit by bit.
        for (auto [flags, frees] : {std::pair{0u, 0u}, {0xFFFFu, 0u}, {1u, 1u}}) {
            g_log.clear();
            EXPECT_EQ(call(ctx(), c.dtor, 0, HOLDER, flags), HOLDER);
            // Slot +12 of each base level runs once, whichever holder class is being destroyed.
            EXPECT_EQ(count(T_BASE + 12), 1u);
            EXPECT_EQ(count(T_BASE_PART + 12), 1u);
            EXPECT_EQ(count(F_FREE), frees);
            // Each level puts its own table in place as destruction goes down, so the innermost
            // base's table is the one left.
            EXPECT_EQ(ArtHolder::vptr.get(ctx(), HOLDER), 0x004DE600u);
        }
        g_log.clear();
        // A null holder comes back as 0 without one call, even with the free flag set.
        EXPECT_EQ(call(ctx(), c.dtor, 0, 0u, 1u), 0u);
        EXPECT_TRUE(g_log.empty());
        (void)c.vt;
    }
}

class ScreenImageTest : public ScreenPartsTest {
protected:
    void SetUp() override {
        ScreenPartsTest::SetUp();
        // The holder the task makes gets the test's image table; its record holds the picture.
        vtable(ctx(), 0x004E01F0, T_CLASS, 0x20);
        // Stands for the holder's busy question; the lambda captures this, so a test can change
        // busy between frames.
        g_behaviour[T_CLASS + 16] = [this](GuestContext* c) { ret(c, busy); };
        // Stands for the holder's load. It hangs a record at +24 whose first word is the picture,
        // and this is the chain the task follows to find its texture.
        g_behaviour[T_CLASS + 24] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 24, 0x00440000);
            st<u32>(c, 0x00440000, 0x00450000);
        };
        // The picture's width and height, which must come out as floats in the task's width and
        // texture edge.
        st<u16>(ctx(), 0x00450000 + 52, 320);
        st<u16>(ctx(), 0x00450000 + 54, 200);
        // The real function is replaced, so the fake stores the given float at +12 of its object;
        // otherwise the value would be lost after the call.
        g_behaviour[F_ALPHA] = [](GuestContext* c) { st_f(c, arg<0>(c) + 12, arg_f<0>(c)); };
        g_behaviour[T_B + 24] = [this](GuestContext* c) { ret(c, root_ready); };
        st<u32>(ctx(), OBJ + 72, VT_A);  // the element's table
        // The element's root object, whose own table pointer is at +16. Slot +24 of that table
        // answers the closing wait with root_ready.
        st<u32>(ctx(), OBJ + 76, 0x00460000);
        st<u32>(ctx(), 0x00460000 + 16, VT_B);
        SI::view.set(ctx(), OBJ, VIEW);
        SI::image.set(ctx(), OBJ, 7);
        // The view's packets, which the task must pass to the holder when it starts the load.
        st<u32>(ctx(), VIEW + 932, 0x00470000);
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    void frame() { call(ctx(), func_00360FA0, 0, OBJ); }
    u32 busy = 0, root_ready = 0;
};

TEST_F(ScreenImageTest, ThePictureFadesInHoldsAndFadesOut) {
    // A busy holder keeps the task in step 1, so the making of the holder can be checked before
    // any picture shows.
    busy = 1;
    frame();
    u32 holder = SI::holder.get(ctx(), OBJ);
    ASSERT_NE(holder, 0u);
    EXPECT_EQ(ArtHolder::vptr.get(ctx(), holder), 0x004E01F0u);
    EXPECT_EQ(ArtHolder::id.get(ctx(), holder), 7);
    EXPECT_EQ(calls(T_CLASS + 24)[0].a[1], 0x00470000u);
    EXPECT_EQ(SI::step.get(ctx(), OBJ), 1);
    busy = 0;
    frame();  // the picture shows, and its first fade step in the same call
    EXPECT_EQ(SI::texture.get(ctx(), OBJ), 0x00450000u);
    EXPECT_EQ(SI::width.get(ctx(), OBJ), 320.0f);
    EXPECT_EQ(SI::tex_bottom.get(ctx(), OBJ), 200.0f);
    // Slot +112 attaches the element to the part of the view at +672.
    EXPECT_EQ(calls(T_A + 112)[0].a[1], VIEW + 672);
    EXPECT_FLOAT_EQ(SI::alpha.get(ctx(), OBJ), 1.0f / 30.0f);
    SI::close.set(ctx(), OBJ, 1);  // too early: seen only once shown
    // The alpha rises by 1/30 a frame, so about 30 frames are needed; 40 leaves room and still
    // ends the loop if the step sticks.
    for (int i = 0; i < 40 && SI::step.get(ctx(), OBJ) == 2; ++i) frame();
    EXPECT_EQ(SI::step.get(ctx(), OBJ), SI::step_shown);
    // Compared exactly: the fade has to end on 1.0 itself, although 1/30 has no exact float and
    // the sum could land beside it.
    EXPECT_EQ(SI::alpha.get(ctx(), OBJ), 1.0f);
    frame();
    EXPECT_EQ(SI::step.get(ctx(), OBJ), SI::step_close);
    int fades = 0;
    for (; fades < 40 && SI::step.get(ctx(), OBJ) != SI::step_detach; ++fades) frame();
    // One frame either way is allowed, because rounding may make the last step fall a frame early
    // or late.
    EXPECT_NEAR(fades, 30, 1);
    EXPECT_EQ(SI::alpha.get(ctx(), OBJ), 0.0f);
    g_log.clear();
    frame();  // the hide and the closing wait together
    // Slot +44 hides the element. The task does not end yet, since the root object still answers
    // 0.
    EXPECT_EQ(count(T_A + 44), 1u);
    EXPECT_EQ(SI::step.get(ctx(), OBJ), SI::step_closing);
    EXPECT_EQ(count(F_END), 0u);
    root_ready = 0x100;  // only the low byte counts
    frame();
    EXPECT_EQ(count(F_END), 0u);
    root_ready = 1;
    frame();
    // Once the root is ready, one frame detaches the element through slot +24, drops the holder
    // and ends the task.
    EXPECT_EQ(count(T_A + 24), 1u);
    EXPECT_EQ(SI::holder.get(ctx(), OBJ), 0u);
    EXPECT_EQ(count(F_END), 1u);
}

TEST_F(ScreenImageTest, WithoutAHolderOrAViewItShowsNothingAndStillEnds) {
    // No holder can be made and there is no view, yet the fades must run their full course on the
    // alpha alone.
    g_behaviour[F_NEW] = [](GuestContext* c) { ret(c, 0); };
    SI::view.set(ctx(), OBJ, 0);
    frame();
    EXPECT_EQ(SI::holder.get(ctx(), OBJ), 0u);
    for (int i = 0; i < 40 && SI::step.get(ctx(), OBJ) != SI::step_shown; ++i) frame();
    EXPECT_EQ(SI::step.get(ctx(), OBJ), SI::step_shown);
    SI::close.set(ctx(), OBJ, 1);
    for (int i = 0; i < 40 && count(F_END) == 0; ++i) frame();
    EXPECT_EQ(count(F_END), 1u);
    // The element was not attached to any view, so none of the calls that show, hide or attach it
    // may happen.
    for (u32 slot : {20u, 36u, 44u, 112u}) EXPECT_EQ(count(T_A + slot), 0u) << slot;
}

TEST_F(ScreenImageTest, TheDestructorDetachesAndDestroysTheElement) {
    SI::holder.set(ctx(), OBJ, HOLDER);
    // An art holder keeps its table pointer at +8 of its block, so a table of the test's own shows
    // how it is deleted.
    ArtHolder::vptr.set(ctx(), HOLDER, VT_C);
    EXPECT_EQ(call(ctx(), func_0035D920, 0, OBJ, 0u), OBJ);
    EXPECT_EQ(count(T_A + 24), 1u);
    // The holder was allocated by the task, so it is deleted with flag 1, which also frees its
    // memory.
    EXPECT_EQ(calls(T_C + 8)[0].a[1], 1u);
    EXPECT_EQ(calls(0x0014E280)[0].a[0], OBJ + 64);
    // The element is part of the task's own block, so it is destroyed with -1: a flag of 1 would
    // free an address inside the task.
    EXPECT_EQ(calls(0x0014E280)[0].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(count(F_FREE), 0u);
    EXPECT_EQ(ld<u32>(ctx(), OBJ + 56), 0x004E01A0u);
    EXPECT_EQ(call(ctx(), func_0035D920, 0, 0u, 1u), 0u);
}

TEST_F(ScreenPartsTest, TheScreenDestructorsReleaseTheirMembers) {
    // A picture child, owners, holders and a view that the byte says is the screen's or not.
    for (u8 owns : {0, 1}) {
        std::memset(g_ram + OBJ, 0, 0x100);
        g_log.clear();
        st<u32>(ctx(), OBJ + 60, 0x00480000);
        // The place of the table pointer depends on the kind of object: +56 for a task, +8 for a
        // holder, +176 for a view.
        st<u32>(ctx(), 0x00480000 + 56, VT_A);
        st<u32>(ctx(), OBJ + 64, 0x00481000);
        st<u32>(ctx(), 0x00481000 + 8, VT_B);
        st<u32>(ctx(), OBJ + 76, 0x00482000);
        st<u32>(ctx(), OBJ + 80, 0x00483000);
        st<u32>(ctx(), 0x00483000 + 176, VT_C);
        // With 0 the view belongs to someone else: it must not be deleted, and its pointer stays
        // as it was.
        st<u8>(ctx(), OBJ + 84, owns);
        EXPECT_EQ(call(ctx(), func_0035D670, 0, OBJ, 0u), OBJ);
        EXPECT_EQ(calls(T_A + 44)[0].a[1], 1u);
        EXPECT_EQ(calls(F_ARRAY_FREE)[0].a[1], 0x00177920u);
        EXPECT_EQ(count(T_B + 8), 1u);
        EXPECT_EQ(count(T_C + 8), owns ? 1u : 0u);
        EXPECT_EQ(ld<u32>(ctx(), OBJ + 80), owns ? 0u : 0x00483000u);
        // These three are released whatever the byte says, and are set to null afterwards.
        for (u32 off : {60u, 64u, 76u}) EXPECT_EQ(ld<u32>(ctx(), OBJ + off), 0u);
        EXPECT_EQ(ld<u32>(ctx(), OBJ + 56), 0x004DFFF0u);
    }
    // The record screen: two holders, the view at +84 by the byte at +88.
    std::memset(g_ram + OBJ, 0, 0x100);
    g_log.clear();
    st<u32>(ctx(), OBJ + 64, 0x00481000);
    // Both fields name the same fake holder, so two releases show as a count of 2.
    st<u32>(ctx(), OBJ + 68, 0x00481000);
    st<u32>(ctx(), 0x00481000 + 8, VT_B);
    st<u32>(ctx(), OBJ + 84, 0x00483000);
    st<u8>(ctx(), OBJ + 88, 1);
    call(ctx(), func_00361440, 0, OBJ, 1u);
    EXPECT_EQ(count(T_B + 8), 2u);
    EXPECT_EQ(count(T_C + 8), 1u);
    EXPECT_EQ(count(F_FREE), 1u);
    // The list screen releases through its member release: its picture child at +60 among them.
    std::memset(g_ram + OBJ, 0, 0x100);
    st<u32>(ctx(), OBJ + 60, 0x00480000);
    g_log.clear();
    // The flags are -1 as a halfword again: the members are released, and the block itself is
    // kept.
    call(ctx(), func_00361580, 0, OBJ, 0xFFFFu);
    EXPECT_EQ(count(T_A + 44), 1u);
    EXPECT_EQ(ld<u32>(ctx(), OBJ + 60), 0u);
    EXPECT_EQ(count(F_FREE), 0u);
    EXPECT_EQ(ld<u32>(ctx(), OBJ + 56), 0x004E0110u);
    // Each of these destructors must accept null before it touches a member.
    for (GuestFunction d : {func_0035D670, func_00361440, func_00361580, func_0035D770, func_00364EE0}) {
        g_log.clear();
        EXPECT_EQ(call(ctx(), d, 0, 0u, 1u), 0u);
        EXPECT_TRUE(g_log.empty());
    }
}

TEST_F(ScreenPartsTest, TheViewReleasesItsPacketsOnlyWhenItOwnsThem) {
    for (u32 owns : {0u, 1u}) {
        g_log.clear();
        // The word at +928 says whether the view owns the packets at +932.
        st<u32>(ctx(), VIEW + 928, owns);
        st<u32>(ctx(), VIEW + 932, 0x00484000);
        st<u32>(ctx(), 0x00484000 + 28, VT_D);
        // The view is taken out of the object this global points to, by passing that object and
        // the view's part at +192.
        st<u32>(ctx(), 0x00500204, 0x00485000);
        EXPECT_EQ(call(ctx(), func_0035D770, 0, VIEW, 0u), VIEW);
        EXPECT_EQ(count(T_D + 8), owns);
        EXPECT_EQ(ld<u32>(ctx(), VIEW + 932), owns ? 0u : 0x00484000u);
        EXPECT_EQ(calls(0x002A0330)[0].a[0], 0x00485000u);
        EXPECT_EQ(calls(0x002A0330)[0].a[1], VIEW + 192);
        // The view's built-in parts at +784 and +672 are destroyed in both cases, as they lie
        // inside its block.
        EXPECT_EQ(calls(0x0015CDD0)[0].a[0], VIEW + 784);
        EXPECT_EQ(calls(0x0014AEC0)[0].a[0], VIEW + 672);
        EXPECT_EQ(calls(0x002A1130)[0].a[1], 0u);
        EXPECT_EQ(ld<u32>(ctx(), VIEW + 176), 0x004C9DD0u);
    }
}

TEST_F(ScreenPartsTest, AdjustingEntriesHandTheWholeObjectOn) {
    // Each destructor entry given the sub-object returns the whole object.
    for (u32 vt : {0x004E01A0u, 0x004E0110u, 0x004E00A0u, 0x004DFFF0u, 0x004E0210u, 0x004E0270u, 0x004D1CE0u})
        vtable(ctx(), vt, T_CLASS, 0x60);
    vtable(ctx(), 0x004E02D0, T_CLASS, 0x90);  // these two reach slot +124
    vtable(ctx(), 0x004E0360, T_CLASS, 0x80);
    vtable(ctx(), 0x004C8A90, T_D, 0x20);
    st<u32>(ctx(), OBJ + 72, VT_A);
    struct Case {
        GuestFunction entry;
        // How far inside the object the sub-object lies. The entry has to subtract it before
        // calling the destructor: given OBJ + 24, it must return OBJ.
        u32 by;
    } cases[] = {{func_00361620, 4},  {func_00361630, 24}, {func_00361640, 4},  {func_00361650, 24},
                 {func_00361660, 4},  {func_00361670, 24}, {func_00361680, 192}, {func_00361690, 4},
                 {func_003616A0, 24}, {func_00365030, 4},  {func_00365040, 24}, {func_00365080, 64},
                 {func_00365090, 4},  {func_003650A0, 24}, {func_003650E0, 64}, {func_003650F0, 4},
                 {func_00365100, 24}, {func_00365110, 4},  {func_00365120, 24}};
    for (const Case& c : cases) {
        // The destructor of the case before has written to the object, so the words that matter
        // are set again to give each entry the same start.
        std::memset(g_ram + OBJ + 56, 0, 8);
        st<u32>(ctx(), OBJ + 72, VT_A);
        EXPECT_EQ(call(ctx(), c.entry, 0, OBJ + c.by, 0u), OBJ) << c.by;
    }
    // The RootObject entries of the two children reach their draw-entry methods.
    struct Root {
        GuestFunction entry;
        u32 fn;
    } roots[] = {{func_00365060, F_READY}, {func_003650C0, F_READY}, {func_003650D0, F_RESET}};
    for (auto [entry, fn] : roots) {
        g_log.clear();
        // Unlike the destructor entries, these pass on the address they were given: the methods
        // belong to the element at +64 and expect that address.
        call(ctx(), entry, 0, OBJ + 64);
        ASSERT_EQ(count(fn), 1u);
        EXPECT_EQ(calls(fn)[0].a[0], OBJ + 64);
    }
    // These two only return a fixed guest address and take no object.
    EXPECT_EQ(call(ctx(), func_0035D650, 0), 0x004BBE10u);
    EXPECT_EQ(call(ctx(), func_00364FD0, 0), 0x004BBEF8u);
}

}  // namespace
