// The interlude picture over fake archive files and elements: the files its index chooses, the
// elements' preparation, the textures once loaded, the layout, the fade in and out, the idle
// query and the destructor.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// One logged call, with its first two integer arguments and its first float argument. The fixtures
// for the gauge and the task below share this log, and calls_to searches it by address.
struct ICall {
    u32 address, a0, a1;
    f32 f12;
};
std::vector<ICall> i_log;
std::deque<u32> i_polls;  // the files' polls: 1 while reading
// i_idle_root is the answer each root part gives through its slot + 24. At 1 the elements count as
// idle, and at 0 the idle query answers 0.
u32 i_heap, i_idle_root = 1;

constexpr u32 kPic = 0x00600000, kVt = 0x00601000, kFileVt = 0x00602000, kElVt = 0x00603000, kRootVt = 0x00604000;
constexpr u32 kRoots = 0x00605000, kFakes = 0x00620000, kLayout = 0x004B2DE0;

template <u32 Address>
void i_logged(GuestContext* ctx, u32) {
    i_log.push_back({Address, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx)});
    ret(ctx, 0);
}
// Hands out blocks in rising order with at least 32 bytes between them, so an array's 16-byte
// header and its elements stay clear of the next block.
void i_alloc(GuestContext* ctx, u32) {
    ret(ctx, i_heap);
    i_heap += (arg<0>(ctx) + 63) & ~31u;
}
void i_file(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 16, kFileVt); }
// Takes one answer from the queue for each poll, and answers 0, meaning loaded, once the queue is
// empty. A test therefore lists only the polls up to the last one that matters.
void i_poll(GuestContext* ctx, u32) {
    u32 r = i_polls.empty() ? 0 : i_polls.front();
    if (!i_polls.empty()) i_polls.pop_front();
    ret(ctx, r);
}
void i_size(GuestContext* ctx, u32) { ret(ctx, 64); }
void i_construct(GuestContext* ctx, u32) {  // elements get a table and a root part
    // The elements begin 16 bytes into the block, after the array's header, and that address is
    // what gets returned.
    u32 first = arg<0>(ctx) + 16, size = arg<3>(ctx), n = arg<4>(ctx);
    // Only arrays with 384-byte entries are display elements and get tables. Other arrays, such as
    // the textures, are left as they are.
    if (size == 384)
        for (u32 i = 0; i < n; ++i) {
            st<u32>(ctx, first + size * i + 8, kElVt);
            st<u32>(ctx, first + size * i + 12, kRoots + 0x20 * i);
            st<u32>(ctx, kRoots + 0x20 * i + 16, kRootVt);
        }
    ret(ctx, first);
}
// The argument is the element's colour at + 192, so the alpha lands at + 204, where the alpha()
// helper reads it.
void i_alpha(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx) + 12, arg_f<0>(ctx)); }
void i_root_ready(GuestContext* ctx, u32) { ret(ctx, i_idle_root); }
void i_count(GuestContext* ctx, u32) { ret(ctx, 3); }

class InterludePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        i_log.clear();
        i_polls.clear();
        i_heap = 0x00700000;
        i_idle_root = 1;
        std::memset(g_ram + kPic, 0, 0x40);
        std::memset(g_ram + 0x00700000, 0, 0x10000);
        h.add(0x00100670, i_alloc, "alloc");
        h.add(0x00100530, i_alloc, "array alloc");
        h.add(0x001004B0, i_logged<0x001004B0>, "free");
        h.add(0x00100430, i_logged<0x00100430>, "array free");
        h.add(0x00157630, i_file, "archive file");
        h.add(0x00157510, i_logged<0x00157510>, "archive file: open by index");
        h.add(0x00102580, i_construct, "array construction");
        h.add(0x001022C0, i_logged<0x001022C0>, "array deletion");
        h.add(0x0014E7A0, i_logged<0x0014E7A0>, "depth");
        h.add(0x00162CD0, i_alpha, "alpha");
        h.add(0x0014E900, i_logged<0x0014E900>, "blend");
        h.add(0x0014F2D0, i_logged<0x0014F2D0>, "texture from TIM2");
        h.add(0x001735D0, i_logged<0x001735D0>, "unpack");
        h.add(0x00139590, +[](GuestContext* ctx, u32) { ret(ctx, 0x00630000); }, "system object");
        st<u32>(ctx(), 0x00630008, 0x00640000);
        const std::pair<u32, GuestFunction> file[] = {{8, i_logged<kFakes + 8>}, {20, i_logged<kFakes + 20>},
                                                      {24, i_poll}, {32, i_size}};
        for (const auto& [slot, fn] : file) {
            st<u32>(ctx(), kFileVt + slot, kFakes + slot);
            h.add(kFakes + slot, fn, "file");
        }
        const std::pair<u32, GuestFunction> element[] = {{20, i_logged<kFakes + 0x100 + 20>},
                                                         {36, i_logged<kFakes + 0x100 + 36>},
                                                         {44, i_logged<kFakes + 0x100 + 44>},
                                                         {112, i_logged<kFakes + 0x100 + 112>}};
        for (const auto& [slot, fn] : element) {
            st<u32>(ctx(), kElVt + slot, kFakes + 0x100 + slot);
            h.add(kFakes + 0x100 + slot, fn, "element");
        }
        st<u32>(ctx(), kRootVt + 24, kFakes + 0x200);
        h.add(kFakes + 0x200, i_root_ready, "root ready");
        // The picture's table: its own slots and the base's.
        const std::pair<u32, GuestFunction> table[] = {{12, func_002E1A80}, {16, func_002E19F0}, {20, func_002E1920},
                                                       {28, i_count}, {36, func_002E0690}};
        for (const auto& [slot, fn] : table) {
            st<u32>(ctx(), kVt + slot, kFakes + 0x300 + slot);
            h.add(kFakes + 0x300 + slot, fn, "picture");
        }
        // No constructor runs for this object, so its table pointer has to be set before the first
        // call that goes through it.
        InterludeDisplay::vptr.set(ctx(), kPic, kVt);
        st_f(ctx(), 0x004FFE04, 0.0f);
        st_f(ctx(), 0x004FFE08, 0.8f);
        st_f(ctx(), 0x004FFE0C, 0.0f);
        st_f(ctx(), 0x004FFE10, 1.0f);
        st_f(ctx(), 0x005239E4, 3.0f);  // the step: 0.3 of alpha a frame
        // Element 0 centred at (100, 50) with the texture's size, the others at their corners.
        const s16 rec[3][11] = {{100, 50, 200, 150, 0, 0, 4, 8, 32, 16, 1},
                                {10, 20, 30, 40, 64, 48, 0, 0, 32, 32, 0},
                                {1, 2, 3, 4, 5, 6, 0, 0, 1, 1, 0}};
        for (u32 r = 0; r < 3; ++r)
            for (u32 k = 0; k < 11; ++k) st<s16>(ctx(), kLayout + 22 * r + 2 * k, rec[r][k]);
    }
    GuestContext* ctx() { return &h.ctx; }
    u32 element(u32 i) { return InterludeDisplay::elements.get(ctx(), kPic) + 384 * i; }
    f32 alpha(u32 i) { return ld_f(ctx(), element(i) + 204); }
    std::vector<ICall> calls_to(u32 a) {
        std::vector<ICall> out;
        for (const auto& c : i_log)
            if (c.address == a) out.push_back(c);
        return out;
    }
    testing_support::GuestHarness h;
};

TEST_F(InterludePictureTest, ThePictureLoadsItsFilesFadesInAndOut) {
    call(ctx(), func_002E06B0, 0u, kPic, 0x00650000u, 3u, 10.0f);
    std::vector<u32> files;
    for (const auto& c : calls_to(0x00157510)) files.push_back(c.a1);
    // The whole vector is compared, so the order in which the files are opened is checked as well
    // as the numbers.
    EXPECT_EQ(files, (std::vector<u32>{2210, 2211, 2221}));
    ASSERT_EQ(calls_to(0x0014E7A0).size(), 3u);
    // Each element lies one deeper than the one before it: 10 + 2 = 12 for the third.
    EXPECT_EQ(calls_to(0x0014E7A0)[2].f12, 12.0f);
    EXPECT_EQ(alpha(1), 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kPic), 0u);

    // One poll answers "reading", which keeps the first update in state 0. By the second update
    // the queue is empty, so all the files count as loaded and the state moves on.
    i_polls = {1};  // still reading
    call(ctx(), func_002E0370, 0u, kPic, 3u, 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kPic), 0u);
    call(ctx(), func_002E0370, 0u, kPic, 3u, 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kPic), 1u);
    EXPECT_EQ(calls_to(0x0014F2D0).size(), 3u);
    // The third texture is at + 128, so the textures are 64 bytes apart, and each element points
    // to the one with its own index.
    EXPECT_EQ(ld<u32>(ctx(), element(2) + 160), InterludeDisplay::textures.get(ctx(), kPic) + 128);
    EXPECT_EQ(calls_to(kFakes + 0x100 + 112)[0].a1, 0x00640000u + 672);

    // At 0.3 a frame the alpha goes 0.3, 0.6, then 0.9 cut to 0.8. The fourth frame shows that it
    // stays there.
    for (int frame = 0; frame < 4; ++frame) call(ctx(), func_002E0370, 0u, kPic, 3u, 0.0f);
    EXPECT_FLOAT_EQ(alpha(0), 0.8f);  // clamped at the upper bound
    // Odd index: the first coordinates, centred on the anchor; the texture's own size.
    EXPECT_EQ(ld_f(ctx(), element(0) + 32), 100.0f - 16.0f);
    EXPECT_EQ(ld_f(ctx(), element(0) + 36), 50.0f - 8.0f);
    EXPECT_EQ(ld_f(ctx(), element(0) + 180), 36.0f);
    EXPECT_EQ(ld_f(ctx(), element(1) + 164), 64.0f);
    // The last argument, 1, selects the second coordinate pair: element 1 moves from x = 10 to x =
    // 30.
    call(ctx(), func_002E16B0, 0u, kPic, kLayout, 1u);
    EXPECT_EQ(ld_f(ctx(), element(1) + 32), 30.0f);

    call(ctx(), func_002E0690, 0u, kPic);
    i_idle_root = 0;  // not idle: the fade runs
    // From 0.8 the alpha falls to 0.5, 0.2 and then to 0, where the bound stops it. Only when the
    // fade is complete do the elements get detached and the state become 100.
    for (int frame = 0; frame < 3; ++frame) call(ctx(), func_002E0370, 0u, kPic, 3u, 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kPic), 100u);
    EXPECT_EQ(alpha(2), 0.0f);
    EXPECT_EQ(calls_to(kFakes + 0x100 + 44).size(), 3u);  // detached
}

TEST_F(InterludePictureTest, TheIdleQueryWaitsForTheElementsAndTheLoads) {
    call(ctx(), func_002E06B0, 0u, kPic, 0x00650000u, 2u, 0.0f);
    // The query polls the three files in turn and meets the one still reading last. That uses up
    // the queue, so the next query finds them all loaded.
    i_polls = {0, 0, 1};
    EXPECT_EQ(call(ctx(), func_002E1920, 0u, kPic), 0u);  // a file still reading
    EXPECT_EQ(call(ctx(), func_002E1920, 0u, kPic), 1u);
    i_idle_root = 0;
    EXPECT_EQ(call(ctx(), func_002E1920, 0u, kPic), 0u);
    // The accessor must step by 384 bytes from the start of the array, as the element() helper
    // does.
    EXPECT_EQ(call(ctx(), func_002E18C0, 0u, kPic, 2u), element(2));
}

TEST_F(InterludePictureTest, TheDestructorFreesItsArraysAndTable) {
    call(ctx(), func_002E06B0, 0u, kPic, 0x00650000u, 0u, 0.0f);
    // This puts a logged fake in the delete slot of the table at 0x004DCB00, so the destructor's
    // call through it can be counted.
    st<u32>(ctx(), 0x004DCB00 + 8, kFakes + 0x400);
    h.add(kFakes + 0x400, i_logged<kFakes + 0x400>, "table delete");
    // Setting up the picture logs calls too. Clearing them leaves only what the destructor does.
    i_log.clear();
    EXPECT_EQ(call(ctx(), func_002E08E0, 0u, kPic, 1u), kPic);
    EXPECT_EQ(calls_to(0x001022C0).size(), 2u);
    EXPECT_EQ(calls_to(0x001022C0)[0].a1, 0x0014F8D0u);
    EXPECT_EQ(calls_to(kFakes + 0x400).size(), 1u);
    EXPECT_EQ(InterludeDisplay::vptr.get(ctx(), kPic), 0x004DCDE0u);
    EXPECT_EQ(calls_to(0x001004B0).back().a0, kPic);
    // The destructor zeroes the object's first four words, so no pointer to a freed array or table
    // is left behind.
    for (u32 off : {0u, 4u, 8u, 12u}) EXPECT_EQ(ld<u32>(ctx(), kPic + off), 0u);
}

}  // namespace
}  // namespace menu_objects_test

namespace menu_objects_test {
namespace {

void g_count6(GuestContext* ctx, u32) { ret(ctx, 6); }

class InterludeGaugeTest : public InterludePictureTest {
protected:
    static constexpr u32 kGauge = 0x00608000, kGaugeVt = 0x00609000;
    void SetUp() override {
        // The base fixture clears the log and the heap and registers the shared fakes, so it has
        // to run first. The values set afterwards replace its own, such as the frame step of 1.0
        // in place of 3.0.
        InterludePictureTest::SetUp();
        std::memset(g_ram + kGauge, 0, 0x60);
        h.add(0x0022AC70, i_logged<0x0022AC70>, "data block entry");
        h.add(0x0014F940, i_logged<0x0014F940>, "texture");
        h.add(0x0014F0A0, i_logged<0x0014F0A0>, "texture from TIM2");
        h.add(0x0014E930, i_logged<0x0014E930>, "additive");
        h.add(0x0014D9D0, +[](GuestContext* ctx, u32) {  // the glow: its table and root part
            st<u32>(ctx, arg<0>(ctx) + 8, kElVt);
            // The glow's root lies at kRoots + 0x200, beyond the roots that i_construct gives the
            // six elements, which end below + 0xC0.
            st<u32>(ctx, arg<0>(ctx) + 12, kRoots + 0x200);
            st<u32>(ctx, kRoots + 0x200 + 16, kRootVt);
        }, "glow");
        st<u32>(ctx(), kRootVt + 28, kFakes + 0x210);
        h.add(kFakes + 0x210, i_logged<kFakes + 0x210>, "root visibility");
        const std::pair<u32, GuestFunction> table[] = {{12, func_002E1240}, {16, func_002E1190}, {20, func_002E10A0},
                                                       {28, g_count6}, {36, func_002E1090}};
        for (const auto& [slot, fn] : table) {
            st<u32>(ctx(), kGaugeVt + slot, kFakes + 0x500 + slot);
            h.add(kFakes + 0x500 + slot, fn, "gauge");
        }
        InterludeDisplay::vptr.set(ctx(), kGauge, kGaugeVt);
        st<s32>(ctx(), 0x004FFDE8, 0);
        st<s32>(ctx(), 0x004FFDEC, 3);
        st_f(ctx(), 0x004FFDF0, 2.0f);
        for (u32 a : {0x004FFDF4u, 0x004FFDFCu}) st_f(ctx(), a, 0.0f);
        for (u32 a : {0x004FFDF8u, 0x004FFE00u}) st_f(ctx(), a, 1.0f);
        st_f(ctx(), 0x005239E4, 1.0f);
    }
    u32 el(u32 i) { return InterludeDisplay::elements.get(ctx(), kGauge) + 384 * i; }
};

TEST_F(InterludeGaugeTest, TheGaugeTintsAndSpinsByLevelAndFadesOut) {
    call(ctx(), func_002E1320, 0u, kGauge, 0x00650000u, 1u, 20.0f);
    u32 glow = InterludeGauge::glow.get(ctx(), kGauge);
    EXPECT_EQ(calls_to(0x0022AC70)[0].a1, 7u);
    EXPECT_EQ(calls_to(kFakes + 0x100 + 112).size(), 7u);  // the glow and six elements attached
    EXPECT_EQ(calls_to(0x0014E7A0).back().f12, 19.0f);     // the glow behind
    EXPECT_EQ(InterludeGauge::pulse.get(ctx(), kGauge), 1u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), kGauge + 32), 0.02f);  // the initialisation's update, level 0: towards blue
    // The initialisation has already run one update, so the spin and the colour are put back to
    // zero. The values below then come from a single update with a known start.
    st_f(ctx(), glow + 416, 0.0f);
    for (u32 c = 0; c < 16; c += 4) st_f(ctx(), kGauge + 32 + c, 0.0f);  // black and transparent again
    call(ctx(), func_002E09A0, 0u, kGauge, 1u, 1u, 4.0f);  // level 4.0: the level-3 arrangement
    // The colour covers 4 % of the remaining distance in a frame, 0.04 of 1.0 and 0.02 of 0.5,
    // while the alpha covers 10 %.
    EXPECT_FLOAT_EQ(ld_f(ctx(), kGauge + 32), 0.04f);      // red approaching 1.0
    EXPECT_FLOAT_EQ(ld_f(ctx(), kGauge + 36), 0.02f);      // green approaching 0.5
    EXPECT_FLOAT_EQ(ld_f(ctx(), kGauge + 44), 0.1f);       // alpha approaching 1.0
    EXPECT_FLOAT_EQ(ld_f(ctx(), el(0) + 192), 0.04f);
    const f32 pi = 3.14159274f;
    // In degrees this is 2 + 1.5 * 32.768 = 51.152, or about -0.893 rad, with the sign giving the
    // direction of the spin.
    EXPECT_NEAR(ld_f(ctx(), glow + 416), -(2.0f * pi / 180.0f + 1.5f * 3.2f * 3.2f * 3.2f * pi / 180.0f), 1e-5);
    // The fade-out: every alpha to zero, then detached.
    call(ctx(), func_002E1090, 0u, kGauge);
    i_idle_root = 0;
    // The bound on the frames makes a fade that never finishes fail the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 12 && InterludeDisplay::state.get(ctx(), kGauge) != 100; ++frame)
        call(ctx(), func_002E09A0, 0u, kGauge, 0u, 0u, 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kGauge), 100u);
    EXPECT_EQ(ld_f(ctx(), glow + 204), 0.0f);
    EXPECT_EQ(ld_f(ctx(), el(5) + 204), 0.0f);
}

}  // namespace
}  // namespace menu_objects_test

namespace menu_objects_test {
namespace {

std::deque<u32> t_random;
u32 t_pressed;
f32 t_rate = 60.0f;
// Index 0 belongs to the gauge and index 1 to the picture, matching the Which argument of
// t_display_slot.
u32 t_idle[2];  // the fakes' idle answers: gauge, picture

// The stepped task's slots: set step stores the step and resets the sub-step through slot +84.
void t_set_sub_step(GuestContext* ctx, u32) { st<u16>(ctx, arg<0>(ctx) + 60, (u16)arg<1>(ctx)); }
void t_set_step(GuestContext* ctx, u32) {
    u32 t = arg<0>(ctx);
    st<u16>(ctx, t, (u16)arg<1>(ctx));
    // The task part is at the start of this object, so the sub-step is at t + 60, the word that
    // t_set_sub_step writes.
    st<u16>(ctx, t + 60, 0);
}
template <u32 Slot, u32 Which>
void t_display_slot(GuestContext* ctx, u32) {
    // The tag equals the address where the fake is registered: 0x00690000 plus the slot for the
    // gauge and 0x00690100 plus the slot for the picture.
    i_log.push_back({0x00690000 + 0x100 * Which + Slot, arg<0>(ctx), arg<1>(ctx), 0.0f});
    ret(ctx, Slot == 20 ? t_idle[Which] : Slot == 28 ? (Which == 0 ? 6u : 3u) : 0u);
}

class InterludeTaskTest : public InterludeGaugeTest {
protected:
    static constexpr u32 kOwnVt = 0x004DCD20, kRecordVt = 0x0060A000, kSystem = 0x00630000;
    static constexpr u32 kRecordDelete = 0x0068F008, kFade = 36, kDelete = 8;
    void SetUp() override {
        InterludeGaugeTest::SetUp();
        t_random.clear();
        t_pressed = 0;
        t_rate = 60.0f;
        t_idle[0] = t_idle[1] = 0;
        st<u8>(ctx(), kSystem + 32, 1);  // the 30-fps request is on
        // Without this the object created by an earlier test would still be found through the
        // global pointer.
        st<u32>(ctx(), interlude_ptr, 0);
        st_f(ctx(), 0x004FFDE4, 40.0f);
        st_f(ctx(), 0x005239E4, 1.0f);
        // The table of speed changes by number of pressed buttons: -0.25 for none, 0.5 for two and
        // 3.0 for all twelve.
        for (u32 n = 0; n <= 12; ++n) st_f(ctx(), 0x004B2B90 + 4 * n, n == 0 ? -0.25f : 0.25f * (f32)n);
        // An entry of -1 admits its picture unconditionally, so a random start accepts the first
        // draw unless a test changes the table.
        for (u32 r = 0; r < 8; ++r) st<s16>(ctx(), 0x004B2B80 + 2 * r, -1);
        h.add(0x0013A040, i_logged<0x0013A040>, "task constructor");
        h.add(0x00139F30, i_logged<0x00139F30>, "task destructor");
        h.add(0x0013AA20, +[](GuestContext* ctx, u32) { ret(ctx, 0x00631000); }, "scheduler");
        h.add(0x0013A4F0, i_logged<0x0013A4F0>, "start task");
        h.add(0x00138B20, i_logged<0x00138B20>, "30-fps request");
        h.add(0x001002F0, +[](GuestContext* ctx, u32) { ret(ctx, 2); }, "heap option");
        h.add(0x00100300, i_logged<0x00100300>, "set heap option");
        h.add(0x0014FE60, +[](GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 28, kRecordVt); }, "record");
        h.add(0x0014FCE0, +[](GuestContext* ctx, u32) {
            // The last two arguments are packed into the float field as tens and units, since the
            // record has no room for them: 0 and 1 are logged as 1.0.
            i_log.push_back({0x0014FCE0, arg<1>(ctx), arg<2>(ctx), (f32)(arg<3>(ctx) * 10 + arg<4>(ctx))});
        }, "record packets");
        st<u32>(ctx(), kRecordVt + 8, kRecordDelete);
        h.add(kRecordDelete, i_logged<kRecordDelete>, "record delete");
        // Gives out the queued draws and then 0, so what is left in the queue tells a test how
        // many draws were used.
        h.add(0x00194460, +[](GuestContext* ctx, u32) {
            u32 r = t_random.empty() ? 0 : t_random.front();
            if (!t_random.empty()) t_random.pop_front();
            ret(ctx, r);
        }, "random");
        h.add(0x002BFA40, +[](GuestContext* ctx, u32) { ret_f(ctx, t_rate); }, "frame rate");
        h.add(0x00138DE0, +[](GuestContext* ctx, u32) { ret(ctx, 0x00632000); }, "pad task");
        h.add(0x0013E020, +[](GuestContext* ctx, u32) { ret(ctx, t_pressed); }, "pressed");
        st<u32>(ctx(), kOwnVt + 80, kFakes + 0x700);
        st<u32>(ctx(), kOwnVt + 84, kFakes + 0x704);
        h.add(kFakes + 0x700, t_set_step, "set step");
        h.add(kFakes + 0x704, t_set_sub_step, "set sub-step");
        // The displays' tables: fakes that log, answer idle on demand and count 6 and 3 elements.
        const std::pair<u32, GuestFunction> gauge[] = {{8, t_display_slot<8, 0>},   {12, t_display_slot<12, 0>},
                                                       {16, t_display_slot<16, 0>}, {20, t_display_slot<20, 0>},
                                                       {28, t_display_slot<28, 0>}, {36, t_display_slot<36, 0>}};
        const std::pair<u32, GuestFunction> picture[] = {{8, t_display_slot<8, 1>},   {12, t_display_slot<12, 1>},
                                                         {16, t_display_slot<16, 1>}, {20, t_display_slot<20, 1>},
                                                         {28, t_display_slot<28, 1>}, {36, t_display_slot<36, 1>}};
        for (const auto& [slot, fn] : gauge) {
            // The displays are built by the real code, which installs these two tables. Replacing
            // their slots with fakes lets the task be tested without the displays' own loading and
            // fading.
            st<u32>(ctx(), 0x004DCDB0 + slot, 0x00690000 + slot);
            h.add(0x00690000 + slot, fn, "gauge slot");
        }
        for (const auto& [slot, fn] : picture) {
            st<u32>(ctx(), 0x004DCD80 + slot, 0x00690100 + slot);
            h.add(0x00690100 + slot, fn, "picture slot");
        }
    }
    u32 task() { return ld<u32>(ctx(), interlude_ptr); }
    u16 step() { return InterludeTask::step.get(ctx(), task()); }
    u16 sub() { return InterludeTask::sub_step.get(ctx(), task()); }
    void update() { call(ctx(), func_002DFD70, 0u, task()); }
    u32 active() { return call(ctx(), func_002E1CB0, 0u); }
    size_t count(u32 a) { return calls_to(a).size(); }
    // The first update takes the request, the second creates the objects and the third moves on to
    // step 2. An ASSERT that fails in here leaves only this helper, and the calling test goes on.
    void run_to_step_2() {
        for (int i = 0; i < 3; ++i) update();
        ASSERT_EQ(step(), 2u);
    }
    void finish() {  // the end request faded out and deleted
        t_idle[0] = t_idle[1] = 1;
        // Both displays answer idle, so the fade ends within a few updates. The loop stops at step
        // 3, sub-step 2, where the deletions are done but the task has not gone on yet.
        for (int i = 0; i < 4 && !(step() == 3 && sub() == 2); ++i) update();
        ASSERT_EQ(sub(), 2u);
    }
};

TEST_F(InterludeTaskTest, AStartRunsThePictureAndGaugeUntilTheEndFadesThemOut) {
    call(ctx(), func_002E1DB0, 0u);
    u32 t = task();
    ASSERT_NE(t, 0u);
    EXPECT_EQ(calls_to(0x0013A040)[0].a1, 1536u);
    EXPECT_EQ(calls_to(0x0013A4F0)[0].a0, 0x00631000u);
    EXPECT_EQ(calls_to(0x0013A4F0)[0].a1, t);
    EXPECT_EQ(ld<u32>(ctx(), t + 56), kOwnVt);
    EXPECT_EQ(ld<u32>(ctx(), t + 20), 0x004DCD28u);
    EXPECT_EQ(ld<u32>(ctx(), t + 36), 0x004DCD34u);
    EXPECT_EQ(InterludeTask::depth.get(ctx(), t), 40.0f);

    call(ctx(), func_002E1CD0, 0u, 0x10003u);  // the low 16 bits choose picture 3
    EXPECT_EQ(InterludeTask::picture_index.get(ctx(), t), 3u);
    EXPECT_EQ(InterludeTask::saved_30fps.get(ctx(), t), 1u);
    EXPECT_EQ(calls_to(0x00138B20).back().a0, 0u);  // off while the interlude runs
    EXPECT_EQ(active(), 0u);                          // until the next update takes the request
    update();
    EXPECT_EQ(active(), 1u);
    EXPECT_EQ(step(), 1u);
    update();  // the create step
    EXPECT_EQ(sub(), 1u);
    u32 record = InterludeTask::record.get(ctx(), t), gauge = InterludeTask::gauge.get(ctx(), t),
        picture = InterludeTask::picture.get(ctx(), t);
    ASSERT_NE(record, 0u);
    ASSERT_EQ(count(0x0014FCE0), 1u);
    EXPECT_EQ(calls_to(0x0014FCE0)[0].a0, 256u);
    EXPECT_EQ(calls_to(0x0014FCE0)[0].a1, 256u);
    EXPECT_EQ(calls_to(0x0014FCE0)[0].f12, 1.0f);  // 0 and 1
    EXPECT_EQ(InterludeDisplay::vptr.get(ctx(), picture), 0x004DCD80u);
    EXPECT_EQ(InterludeDisplay::vptr.get(ctx(), gauge), 0x004DCDB0u);
    EXPECT_EQ(InterludeDisplay::record.get(ctx(), picture), record);
    // The depth of 40 plus the picture's 3 elements places the gauge behind the picture. The glow
    // lies one less than that, at 42.
    EXPECT_EQ(calls_to(0x0014E7A0).back().f12, 40.0f + 3.0f - 1.0f);  // the gauge's glow behind its elements
    std::vector<u32> heap_option;
    for (const auto& c : calls_to(0x00100300)) heap_option.push_back(c.a0);
    EXPECT_EQ(heap_option, (std::vector<u32>{1, 2}));  // set for the allocations, then restored

    // A speed left over from before must not carry into the running step, so it is set here to
    // show that it gets cleared.
    InterludeTask::speed.set(ctx(), t, 3.0f);
    update();
    EXPECT_EQ(step(), 2u);
    EXPECT_EQ(InterludeTask::speed.get(ctx(), t), 0.0f);  // the meter starts from rest
    update();
    EXPECT_EQ(InterludeTask::phase.get(ctx(), t), 1.5f);  // the least phase step

    call(ctx(), func_002E1CC0, 0u);
    update();
    EXPECT_EQ(step(), 3u);
    update();
    EXPECT_EQ(count(0x00690000 + kFade), 1u);
    EXPECT_EQ(count(0x00690100 + kFade), 1u);
    // Neither display may be deleted before both are idle: with only the gauge done, two updates
    // leave the sub-step at 1 and the delete count at 0.
    t_idle[0] = 1;  // the gauge is done, the picture still fading
    update();
    update();
    EXPECT_EQ(sub(), 1u);
    EXPECT_EQ(count(0x00690000 + kDelete), 0u);
    t_idle[1] = 1;
    update();
    EXPECT_EQ(sub(), 2u);
    EXPECT_EQ(calls_to(0x00690000 + kDelete)[0].a0, gauge);
    EXPECT_EQ(calls_to(0x00690000 + kDelete)[0].a1, 1u);
    EXPECT_EQ(calls_to(0x00690100 + kDelete)[0].a0, picture);
    EXPECT_EQ(calls_to(kRecordDelete)[0].a0, record);  // built here, deleted here
    for (u32 off : {76u, 80u, 84u}) EXPECT_EQ(ld<u32>(ctx(), t + off), 0u) << off;
    // The task still counts as active after the deletions. It takes one more update to return to
    // step 0, restore the 30-fps request and clear the command.
    EXPECT_EQ(active(), 1u);
    update();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(active(), 0u);
    EXPECT_EQ(calls_to(0x00138B20).back().a0, 1u);  // the 30-fps request restored
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), 0u);
}

TEST_F(InterludeTaskTest, ALentRecordIsKeptAndARestartPassesThroughTheFinish) {
    call(ctx(), func_002E1DB0, 0u);
    u32 t = task();
    // The request must be consumed even though nothing runs, or it would end the next interlude as
    // soon as that one started.
    call(ctx(), func_002E1CC0, 0u);  // an end request while idle is dropped
    update();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), 0u);

    call(ctx(), func_002E1CD0, 0u, 2u);
    // The record is lent after the start request and before the update that creates the objects,
    // which then uses it instead of building one.
    call(ctx(), func_002E1C90, 0u, 0x00660000u);
    st<u32>(ctx(), 0x00660000 + 28, kRecordVt);
    // The fake for the 30-fps request only logs and never changes this byte, so the test does it.
    // A later start then saves 0.
    st<u8>(ctx(), kSystem + 32, 0);  // the interlude switched it off
    run_to_step_2();
    EXPECT_EQ(count(0x0014FCE0), 0u);
    EXPECT_EQ(InterludeTask::record.get(ctx(), t), 0x00660000u);
    call(ctx(), func_002E1CC0, 0u);
    update();
    finish();
    EXPECT_EQ(count(kRecordDelete), 0u);  // the caller's record is not deleted
    EXPECT_EQ(InterludeTask::record.get(ctx(), t), 0u);
    update();
    EXPECT_EQ(step(), 0u);

    // The earlier loan is over, since the finish cleared the record field, so this start has to
    // build a record of its own.
    call(ctx(), func_002E1CD0, 0u, 2u);
    run_to_step_2();
    EXPECT_EQ(count(0x0014FCE0), 1u);  // its own record this time
    // The new request does not cut the running interlude short. That one goes through the fade-out
    // and the deletions first, and the task then enters step 1 without stopping at 0.
    call(ctx(), func_002E1CD0, 0u, 5u);  // a new start while running
    EXPECT_EQ(InterludeTask::saved_30fps.get(ctx(), t), 0u);
    update();
    EXPECT_EQ(step(), 3u);
    finish();
    EXPECT_EQ(count(kRecordDelete), 1u);
    update();
    EXPECT_EQ(step(), 1u);  // straight into the next interlude
    EXPECT_EQ(calls_to(0x00138B20).back().a0, 0u);  // the request saved while off
    EXPECT_EQ(active(), 1u);
    update();
    EXPECT_EQ(InterludeTask::picture_index.get(ctx(), t), 5u);
    EXPECT_EQ(count(0x0014FCE0), 2u);
}

TEST_F(InterludeTaskTest, TheRandomPictureIsOneTheAdmissionTableAdmits) {
    call(ctx(), func_002E1DB0, 0u);
    // An entry of -2 shuts a picture out, -1 always admits it, and 0 or more names a flag counted
    // from byte 167. Entry 3 therefore reads byte 170.
    const s16 table[8] = {-2, 0, -2, 3, -2, -1, -2, -2};  // 1 and 3 by their flags, 5 always
    for (u32 r = 0; r < 8; ++r) st<s16>(ctx(), 0x004B2B80 + 2 * r, table[r]);
    struct Case {
        u8 flag167, flag170;
        std::deque<u32> draws;
        u32 index;
        size_t draws_used;
    } cases[] = {
        {0, 0, {0x10, 1, 3, 6, 0x25}, 5, 5},  // 0 and 2 never, 1 and 3 locked, 6 never, 5 always (0x25 & 7)
        {1, 0, {2, 9}, 1, 2},                 // 9 & 7 = 1, unlocked by entry 167
        {0, 1, {1, 3}, 3, 2},                 // entry 167 + 3
        {0, 0, {0xFFFFFFFD}, 5, 1},
    };
    for (const Case& c : cases) {
        st<u8>(ctx(), 0x00539C30 + 167, c.flag167);
        // The locked value has neighbouring bits set, so a check for a nonzero byte instead of bit
        // 0 would wrongly admit picture 3.
        st<u8>(ctx(), 0x00539C30 + 170, c.flag170 ? 0x0F : 0x0E);  // only bit 0 counts
        t_random = c.draws;
        call(ctx(), func_002E1CD0, 0u, 0x00FFu);
        EXPECT_EQ(InterludeTask::picture_index.get(ctx(), task()), c.index);
        EXPECT_EQ(c.draws.size() - t_random.size(), c.draws_used);
    }
}

TEST_F(InterludeTaskTest, ATableThatAdmitsNoPictureEndsTheDrawThroughTheFatalDump) {
    call(ctx(), func_002E1DB0, 0u);
    // Rows 4 to 7 name entry 7, which is byte 167 + 7 = 174, and its bit 0 is clear below. No draw
    // can succeed, so the function has to give up by itself.
    for (u32 r = 0; r < 8; ++r) st<s16>(ctx(), 0x004B2B80 + 2 * r, r < 4 ? -2 : 7);  // 4..7 by a locked entry
    st<u8>(ctx(), 0x00539C30 + 174, 0x0E);
    // The call runs in a child process, so ending the program there leaves the other tests
    // unaffected.
    EXPECT_DEATH(call(ctx(), func_002E1CD0, 0u, 255u), "admits no picture");
}

TEST_F(InterludeTaskTest, ThePressMeterFeedsSpeedAndLevelWithinTheirBounds) {
    const u32 p = 0x00670000;
    struct Case {
        u32 pressed;
        // The speed is changed first and the level then grows by 0.011 of the new speed. In the
        // first case 1.0 - 3 * 0.25 = 0.25, and the level becomes 1.00275.
        f32 rate, step, speed, level, want_speed, want_level;
    } cases[] = {
        // No button: 3 x T[0] per 1/60 s; a floor at 0.0.
        {0x0000, 60.0f, 1.0f, 1.0f, 1.0f, 0.25f, 1.0f + 0.011f * 0.25f},
        {0x000F, 60.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f},  // SELECT, L3, R3, START do not count; -0.25 clamps
        // Two buttons, T[2] = 0.5; at 50 Hz 20 % more per frame.
        {0x0110, 60.0f, 1.0f, 0.0f, 0.0f, 1.5f, 0.011f * 1.5f},
        {0x0110, 50.0f, 1.0f, 0.0f, 0.0f, 1.8f, 0.011f * 1.8f * 1.2f},
        {0x2020, 60.0f, 2.0f, 0.0f, 0.0f, 3.0f, 0.011f * 3.0f * 2.0f},  // the frame step scales both
        // Twelve buttons: T[12] = 3.0, the speed capped at 4.0, the level at 4.0.
        {0xFFFF, 60.0f, 1.0f, 3.0f, 3.99f, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        t_pressed = c.pressed;
        t_rate = c.rate;
        st_f(ctx(), 0x005239E4, c.step);
        st_f(ctx(), p, c.speed);
        st_f(ctx(), p + 4, c.level);
        call(ctx(), func_002DFFB0, 0u, p);
        EXPECT_FLOAT_EQ(ld_f(ctx(), p), c.want_speed) << c.pressed;
        EXPECT_FLOAT_EQ(ld_f(ctx(), p + 4), c.want_level) << c.pressed;
    }
}

TEST_F(InterludeTaskTest, ThePhaseStepsBetweenOneAndAHalfAndThreeAndWrapsAtTwelve) {
    call(ctx(), func_002E1DB0, 0u);
    call(ctx(), func_002E1CD0, 0u, 1u);
    run_to_step_2();
    u32 t = task();
    struct Case {
        f32 speed, phase, want;
    } cases[] = {{0.5f, 0.0f, 1.5f}, {2.0f, 1.0f, 3.0f}, {3.5f, 0.0f, 3.0f}, {2.5f, 11.0f, 1.5f}, {2.5f, 4.0f, 6.5f}};
    for (const Case& c : cases) {
        t_pressed = 0x0110;  // the meter adds 1.5 before the phase reads the speed
        // The meter's share is taken off beforehand: for a speed of 0.5 the field starts at -1.0,
        // and the two pressed buttons add 1.5.
        InterludeTask::speed.set(ctx(), t, c.speed - 1.5f);
        InterludeTask::phase.set(ctx(), t, c.phase);
        call(ctx(), func_002DFEB0, 0u, t);
        EXPECT_FLOAT_EQ(InterludeTask::phase.get(ctx(), t), c.want) << c.speed << " " << c.phase;
    }
}

TEST_F(InterludeTaskTest, TheDestructorDeletesWhatIsPresentAndClearsTheInterludeWord) {
    call(ctx(), func_002E1DB0, 0u);
    u32 t = task();
    // The gauge and the record are given tables whose delete slots are logged, while the picture
    // stays 0, so the destructor must test each pointer before using its table.
    InterludeTask::gauge.set(ctx(), t, 0x00668000);
    InterludeDisplay::vptr.set(ctx(), 0x00668000, 0x004DCDB0);
    InterludeTask::record.set(ctx(), t, 0x00660000);
    st<u32>(ctx(), 0x00660000 + 28, kRecordVt);
    // This entry point receives t + 4 and the one below t + 24. Each must step back by its own
    // distance to the start of the object, which is what it returns.
    EXPECT_EQ(call(ctx(), func_002E1FC0, 0u, t + 4, 1u), t);
    EXPECT_EQ(task(), 0u);
    EXPECT_EQ(calls_to(0x00690000 + kDelete).size(), 1u);
    EXPECT_EQ(calls_to(0x00690100 + kDelete).size(), 0u);  // no picture
    EXPECT_EQ(calls_to(kRecordDelete).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004D1CE0u);
    EXPECT_EQ(calls_to(0x00139F30)[0].a0, t);
    EXPECT_EQ(calls_to(0x001004B0).back().a0, t);
    i_log.clear();
    EXPECT_EQ(call(ctx(), func_002E1FD0, 0u, t + 24, 0u), t);  // flags 0: not freed
    EXPECT_EQ(count(0x001004B0), 0u);
}

// The Japanese start request (0x2E6310) finds the object through the interlude pointer, whose
// Japanese place no description gives.
TEST_F(InterludeTaskTest, TheJapaneseStartRequestStopsAtTheInterludePointer) {
    // Selects the Japanese release's addresses. SetUp sets the index back to 0, so the choice does
    // not reach later tests.
    g_release_index = 1;
    EXPECT_DEATH(call(ctx(), func_002E1CD0, 0u, 255u), testing_support::unknown_japanese_datum("the interlude object's pointer", 0x00500238));
}

}  // namespace
}  // namespace menu_objects_test
