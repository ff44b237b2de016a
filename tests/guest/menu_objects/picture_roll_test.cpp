// The closing picture roll over fakes: a whole run from the read to the end of the task, the two
// variants' pages, speeds and streams, the START skip, the scripts one at a time, and the release.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// One call caught by a fake: its guest address, the first three integer arguments and the first
// float argument. Arguments beyond these are not kept, so a test can check no more than this of a
// call.
struct RCall {
    u32 address, a0, a1, a2;
    f32 f12;
};
// Calls in the order they happened. Tests clear it between steps, so a count taken from it covers
// only what ran since the last clear.
std::vector<RCall> r_log;
std::map<u32, u32> r_ret;  // results of the logged fakes by address
// Next free address of the fake heap. It only grows within a test, so no two blocks share an
// address and a pointer read earlier stays distinct.
u32 r_heap;

constexpr u32 kRoll = 0x00600000, kSys = 0x00601000, kScene = 0x00602000, kManager = 0x00603000;
constexpr u32 kChannels = 0x00603100, kPad = 0x00604000, kPackageData = 0x00605000, kRoot = 0x00606000;
constexpr u32 kHolderTask = 0x00607000, kObjects = 0x00608000;
// Fake virtual methods: picture, draw part, package, screen, registry list, holder, record, fade,
// root object and background object tables.
constexpr u32 kVtPicture = 0x00610000, kVtDraw = 0x00610200, kVtScreen = 0x00610400, kVtHolder = 0x00610600;
constexpr u32 kVtRecord = 0x00610800, kVtRoot = 0x00610A00, kVtObject = 0x00610C00;
constexpr u32 kFake = 0x00620000;  // logged fakes at kFake + 16 * n
enum : u32 {
    kPicShown = kFake, kPicPage = kFake + 0x10, kPicScrolled = kFake + 0x20, kDrawReady = kFake + 0x30,
    kPkgOpen = kFake + 0x40, kPkgRead = kFake + 0x50, kPkgReading = kFake + 0x60, kPkgSize = kFake + 0x70,
    kDelete = kFake + 0x80, kListInit = kFake + 0x90, kFadeHide = kFake + 0xA0, kRootDone = kFake + 0xB0,
    kObjPlace = kFake + 0xC0, kObjScale = kFake + 0xD0, kObjTexture = kFake + 0xE0, kElementDetach = kFake + 0xF0,
};

// Logs first and answers second. An address with no entry in r_ret answers 0, and the lookup uses
// find so that asking does not add an entry.
void r_record(GuestContext* ctx, u32 address) {
    r_log.push_back({address, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg_f<0>(ctx)});
    auto it = r_ret.find(address);
    ret(ctx, it != r_ret.end() ? it->second : 0);
}
// The address is a template argument because the fake is a plain function pointer: each address
// gets its own instance, which knows what to log without any lookup.
template <u32 A>
void r_logged(GuestContext* ctx, u32) {
    r_record(ctx, A);
}
// Hands out zeroed blocks and logs nothing. The size is rounded up to 32 bytes with 32 more as a
// gap: 100 bytes advance the heap by 163 & ~31 = 160. Even a request for 0 bytes moves it by 32,
// so blocks never coincide.
void r_alloc(GuestContext* ctx, u32) {
    u32 bytes = arg<0>(ctx);
    ret(ctx, r_heap);
    std::memset(g_ram + r_heap, 0, bytes);
    r_heap += (bytes + 63) & ~31u;
}
// Returns the address 16 bytes into the block it was given and runs no constructor on the
// elements, so they stay zero until another fake fills them.
void r_array(GuestContext* ctx, u32) {
    r_record(ctx, 0x00102580);
    ret(ctx, arg<0>(ctx) + 16);
}
// Stores the two table pointers a picture needs, its own and the one of its draw part at +24.
// Without them the later virtual calls would go through a null table instead of reaching the
// logged fakes.
void r_picture_init(GuestContext* ctx, u32) {
    r_record(ctx, 0x00144D20);
    st<u32>(ctx, arg<0>(ctx) + PagePicture::vptr, kVtPicture);
    st<u32>(ctx, arg<0>(ctx) + 24, kVtDraw);
}
// Copies four raw words to +32 of the target, so float coordinates keep their exact bits and stay
// readable in guest memory.
void r_position(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, arg<0>(ctx) + 32 + i, ld<u32>(ctx, arg<1>(ctx) + i));
}
// Sets only the table pointer, which is enough for the release: entry +8 of that table is the
// logged delete.
void r_screen(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 176, kVtScreen); }
// Every holder gets the same task, kHolderTask. A test therefore steers any script through the
// word at kHolderTask + 48, where 3 means still running and 4 means ended.
void r_holder(GuestContext* ctx, u32) {
    r_record(ctx, 0x0022C610);
    st<u32>(ctx, arg<0>(ctx), kHolderTask);
    st<u32>(ctx, arg<0>(ctx) + 40, kVtHolder);
}
void r_render_record(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 28, kVtRecord); }
// The element shares the draw table of the pictures, whose entry +24 is the logged detach, and
// points to the one root object, whose table SetUp fills.
void r_element(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 8, kVtDraw);
    st<u32>(ctx, arg<0>(ctx) + 12, kRoot);
}
void r_attach(GuestContext* ctx, u32) {
    r_record(ctx, 0x001569F0);
    if (arg<0>(ctx) == ld<u32>(ctx, kRoll + 60)) {  // the roll's package reads the unpacked data
        st<u32>(ctx, arg<0>(ctx) + 20, kPackageData);
        st<u32>(ctx, arg<0>(ctx) + 24, kPackageData);
    }
}
// Builds a distinct address from type and index, so a wrong lookup shows up as a wrong address:
// type 2, index 3 gives 0x00702030.
void r_entry(GuestContext* ctx, u32) {
    r_record(ctx, 0x001568A0);
    u32 type = arg<1>(ctx), index = arg<2>(ctx);
    ret(ctx, type == 1 && index == 1 ? 0 : 0x00700000 + 0x1000 * type + 0x10 * index);  // script 1 has no package
}
void r_object(GuestContext* ctx, u32) {
    r_record(ctx, 0x0016F410);
    // Not reset by SetUp, so the first object of a test can be any of the eight blocks. Tests
    // count the calls and do not rely on an object's address.
    static u32 n;
    u32 o = kObjects + 0x100 * (n++ % 8);
    st<u32>(ctx, o + 144, kVtObject);
    ret(ctx, o);
}

// Writes the address once for both the registration and the log entry, so the two cannot differ.
#define L(a) {a, r_logged<a>}

class PictureRollTest : public ::testing::Test {
protected:
    // Tests with several cases call this again by hand, so everything a case may change has to be
    // reset here: the log, the answers, the heap and the guest memory from 0x00600000 to
    // 0x007FFFFF. The heap lies above that range and is zeroed block by block in r_alloc.
    void SetUp() override {
        // Index 0 runs the European code paths; the test of the Japanese roll switches to 1 after
        // this.
        g_release_index = 0;
        r_log.clear();
        r_ret.clear();
        r_heap = 0x00800000;
        std::memset(g_ram + 0x00600000, 0, 0x200000);
        const std::pair<u32, GuestFunction> fakes[] = {
            {0x00100670, r_alloc}, {0x00100530, r_alloc}, {0x00100320, r_alloc}, {0x00102580, r_array},
            {0x00144D20, r_picture_init}, {0x0014E770, r_position}, {0x00161C20, r_screen},
            {0x0022C610, r_holder}, {0x0014FE60, r_render_record}, {0x0014CFE0, r_element},
            {0x001569F0, r_attach}, {0x001568A0, r_entry}, {0x0016F410, r_object},
        };
        for (const auto& [a, fn] : fakes) h.add(a, fn, "fake");
        const std::pair<u32, GuestFunction> logged[] = {
            L(0x001004B0), L(0x00100430), L(0x00157630), L(0x001575C0), L(0x00156AD0), L(0x001735D0), L(0x0014FCE0),
            L(0x0014F0A0), L(0x00172310), L(0x00170010), L(0x0016FE30), L(0x0016F6B0), L(0x0016F380), L(0x001B76E0),
            L(0x001B75B0), L(0x001B84F0), L(0x001B8190), L(0x001B8300), L(0x001B72D0), L(0x0022B8A0), L(0x0022C3F0),
            L(0x0022BE40), L(0x0022C190), L(0x0022BF30), L(0x0022BE50), L(0x0022BED0), L(0x00143120), L(0x00143100),
            L(0x0014DDB0), L(0x00146410), L(0x00173380), L(0x00173310), L(0x00173230), L(0x00172DE0), L(0x00172D40),
            L(0x0015CEB0), L(0x001022C0), L(0x0014CEA0), L(0x0013A040), L(0x00139F30), L(0x00139AB0), L(0x0013A470),
            L(0x0013E020), L(kFake + 0x0), L(kFake + 0x10), L(kFake + 0x20), L(kFake + 0x30), L(kFake + 0x40),
            L(kFake + 0x50), L(kFake + 0x60), L(kFake + 0x70), L(kFake + 0x80), L(kFake + 0x90), L(kFake + 0xA0),
            L(kFake + 0xB0), L(kFake + 0xC0), L(kFake + 0xD0), L(kFake + 0xE0), L(kFake + 0xF0),
        };
        for (const auto& [a, fn] : logged) h.add(a, fn, "logged");
        h.add(0x00139590, +[](GuestContext* ctx, u32) { ret(ctx, kSys); }, "system object");
        h.add(0x00138DE0, +[](GuestContext* ctx, u32) { ret(ctx, kPad); }, "pad task");
        // The chain the code follows from the system object: the scene at +8, the manager at +20,
        // and from the manager's +4 the table of four channel pointers.
        st<u32>(ctx(), kSys + 8, kScene);
        st<u32>(ctx(), kSys + 20, kManager);
        st<u32>(ctx(), kManager + 4, kChannels);
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), kChannels + 4 * i, 0x00609000 + 0x100 * i);
        st<s32>(ctx(), 0x004FF994, 2);
        st<u16>(ctx(), 0x004B29C8, 2);  // two scripts
        st_f(ctx(), 0x00523A10, 48.0f);  // frame time: 72 pixels a step at 1.5
        st_f(ctx(), 0x00495040, 0.05f);
        st<u32>(ctx(), kPackageData, 0x40);  // the first entry: data at +0x40
        st<u32>(ctx(), kRoot + 16, kVtRoot);
        st<u32>(ctx(), kVtRoot + 24, kRootDone);
        // Puts the logged fakes into the virtual tables. The tables at 0x004C96B0, 0x004CA730 and
        // 0x004CA9B0 have fixed addresses that no fake stores into an object. Five tables share
        // kDelete, so a count of its calls mixes packages, lists, screens, holders and records.
        const std::pair<u32, u32> slots[] = {
            {kVtPicture + 176, kPicShown}, {kVtPicture + 180, kPicPage}, {kVtPicture + 184, kPicScrolled},
            {kVtDraw + 132, kDrawReady}, {kVtDraw + 24, kElementDetach}, {0x004C96B0 + 12, kPkgOpen},
            {0x004C96B0 + 20, kPkgRead}, {0x004C96B0 + 24, kPkgReading}, {0x004C96B0 + 32, kPkgSize},
            {0x004C96B0 + 8, kDelete}, {0x004CA730 + 24, kListInit}, {0x004CA730 + 8, kDelete},
            {kVtScreen + 8, kDelete}, {kVtHolder + 8, kDelete}, {kVtRecord + 8, kDelete},
            {0x004CA9B0 + 12, kFadeHide}, {kVtObject + 112, kObjPlace}, {kVtObject + 104, kObjScale},
            {kVtObject + 64, kObjTexture},
        };
        for (const auto& [at, target] : slots) st<u32>(ctx(), at, target);
        r_ret[kPkgSize] = 0x2000;
        r_ret[0x001B76E0] = 0;  // every stream request finds channel 0
        // The draw parts report ready and the root object reports done by default, so the end of
        // the task is not held up unless a test changes an answer.
        r_ret[kDrawReady] = 1;
        r_ret[0x001B72D0] = 1;
        r_ret[kRootDone] = 1;
        r_ret[0x0022BE50] = 1;
        r_ret[0x00172310] = 706;
        st<s32>(ctx(), kHolderTask + 48, 4);  // every script ends at once
    }
    GuestContext* ctx() { return &h.ctx; }
    // The variant must be in guest memory before the two calls, because the file, the page count
    // and the speed chosen from it are already checked right after them.
    void create(u16 variant) {
        st<u16>(ctx(), 0x005000E4, variant);
        call(ctx(), func_002DC030, 0u, kRoll);
        call(ctx(), func_002DBDC0, 0u, kRoll);
    }
    u16 state() { return ld<u16>(ctx(), kRoll); }
    // Runs the roll's task function once. Some states hand over to the next within the same call,
    // so the number of steps is not the number of states passed.
    void step() { call(ctx(), func_002DB1B0, 0u, kRoll); }
    // Reads the height of one of the two pictures, which lie 848 bytes apart. The picture array
    // must exist: after the release the pointer at +72 is 0 and the result would mean nothing.
    f32 y(u32 picture) { return ld_f(ctx(), ld<u32>(ctx(), kRoll + 72) + 848 * picture + 52); }
    // Returns copies in call order, so a result stays valid when the log grows or is cleared
    // afterwards.
    std::vector<RCall> calls_to(u32 a) {
        std::vector<RCall> out;
        for (const auto& c : r_log)
            if (c.address == a) out.push_back(c);
        return out;
    }
    // Steps from the read to the scroll.
    void to_scroll() {
        // Three steps suffice: the ended read leads to state 1, the finished fade takes states 1
        // and 2 together to 10, and the last step reaches 11.
        r_ret[kPkgReading] = 0;
        step();
        // This answer stays at 1 after the helper returns. A test that needs a fade still running
        // has to set it back to 0.
        r_ret[0x00172D40] = 1;
        step();
        step();
        // A failed assertion here leaves only this helper; the calling test goes on, so its later
        // failures may follow from this one.
        ASSERT_EQ(state(), 11);
    }
    testing_support::GuestHarness h;
};

TEST_F(PictureRollTest, TheVariantChoosesFilePagesSpeedAndMusic) {
    struct Case {
        u16 variant;
        u32 file, pages, music;
        f32 speed;
    };
    for (const Case& c : {Case{0, 2069, 39, 119, 1.5f}, Case{3, 2068, 20, 120, 0.75f}}) {
        // Resets between the cases, since the log and the roll's memory would otherwise carry over
        // from the first variant to the second.
        SetUp();
        create(c.variant);
        EXPECT_EQ(calls_to(kPkgOpen).at(0).a1, c.file);
        EXPECT_EQ(ld<u16>(ctx(), kRoll + 560), c.pages);
        EXPECT_EQ(ld_f(ctx(), kRoll + 556), c.speed);
        EXPECT_EQ(calls_to(kPkgRead).at(0).a1, ld<u32>(ctx(), kRoll + 64));  // the read buffer
        EXPECT_EQ(ld<s32>(ctx(), kRoll + 544), -1);
        // While the poll answers 1 the state must not move, however often the task runs; only an
        // ended read lets the set-up go on.
        r_ret[kPkgReading] = 1;
        step();
        EXPECT_EQ(state(), 0) << "the read still runs";
        r_ret[kPkgReading] = 0;
        step();
        EXPECT_EQ(state(), 1);
        EXPECT_EQ(calls_to(0x001B76E0).at(0).a1, c.music);
        EXPECT_EQ(ld<u8>(ctx(), kRoll + 568), 1) << "no record was given: the roll made its own";
        EXPECT_EQ(ld<u32>(ctx(), kRoll + 64), 0u);
        // 706 is the answer SetUp gives for 0x00172310. Finding it here shows that the result was
        // passed on.
        EXPECT_EQ(calls_to(0x0016F6B0).at(0).a1, 706u);
    }
}

TEST_F(PictureRollTest, ARollRunsFromTheFadeToTheEndOfItsTask) {
    create(0);
    r_ret[kPkgReading] = 0;
    step();
    // Clears the log so that the counts below belong to the next step alone.
    r_log.clear();
    step();  // state 1 runs the first fade step of state 2
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(calls_to(0x00173310).size(), 1u);
    EXPECT_EQ(calls_to(0x00172DE0).size(), 1u);
    EXPECT_EQ(calls_to(0x0016F410).size(), 8u);
    EXPECT_EQ(calls_to(kObjScale).at(0).a1, 9u);
    EXPECT_EQ(ld_f(ctx(), ld<u32>(ctx(), kRoll + 88) + 784 + 24), 16.0f);
    r_ret[0x00172D40] = 1;
    step();
    EXPECT_EQ(state(), 10) << "the fade completes and the state moves on in the same step";
    EXPECT_EQ(calls_to(kFadeHide).size(), 1u);
    r_log.clear();
    step();
    EXPECT_EQ(state(), 11);
    // The pictures start one page height apart: 432 for the first page and 864 for the second.
    EXPECT_EQ(y(0), 432.0f);
    EXPECT_EQ(y(1), 864.0f);
    ASSERT_EQ(calls_to(0x001B84F0).size(), 1u);
    EXPECT_EQ(calls_to(0x001B84F0)[0].a1, 0u) << "the first music plays without loop";

    r_ret[0x001B8190] = 1;  // every stream has ended when asked
    r_log.clear();
    u32 steps = 0;
    // The limit only keeps a stuck roll from hanging the test. At 72 pixels a step, 39 pages of
    // 432 pixels take about 234 steps.
    while (state() == 11 && steps < 2000) {
        step();
        ++steps;
    }
    ASSERT_EQ(state(), 12);
    std::vector<RCall> pages = calls_to(kPicPage);
    ASSERT_EQ(pages.size(), 37u);  // pages 2 to 38 after the first two
    for (u32 i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i].a1, i + 2);
    // Only two pictures exist and take turns in showing pages. The last page is on the one that
    // the index at +564 does not name, hence 1 minus the index.
    f32 last = y(1 - ld<u16>(ctx(), kRoll + 564));
    EXPECT_LE(last, -120.0f);
    // The scroll stops in the first step that reaches -120. As a step is 72 pixels, the last
    // position must lie above -192.
    EXPECT_GT(last, -120.0f - 72.0f);
    // Script 0 ran, script 1 has no package and is skipped; the looping music once.
    EXPECT_EQ(calls_to(0x0022C190).size(), 1u);
    // The counter includes the skipped script, so 2 means that both scripts have been dealt with.
    EXPECT_EQ(ld<u16>(ctx(), kRoll + 566), 2);
    EXPECT_EQ(ld<u32>(ctx(), kRoll + 92), 0u);
    std::vector<RCall> requests = calls_to(0x001B76E0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].a1, 120u);
    // The second music starts with 1 as its loop argument, where the first one had 0.
    EXPECT_EQ(calls_to(0x001B84F0).back().a1, 1u);

    // Kept for the check during the closing fade, which must leave the pictures where they are
    // now.
    f32 before = y(0);
    step();
    EXPECT_EQ(state(), 13);
    EXPECT_EQ(calls_to(0x001B76E0).back().a1, 12856u);
    step();
    EXPECT_EQ(state(), 14);
    EXPECT_EQ(ld_f(ctx(), kRoll + 552), 120.0f);
    EXPECT_EQ(ld<s32>(ctx(), kRoll + 548), -1);
    // The pause of 120 runs down as 72, 24, -24, so the third step is the one that ends it.
    for (u32 i = 0; i < 3; ++i) step();  // 120 frame units at 48 a step
    EXPECT_EQ(state(), 20);
    // Keeps the closing fade unfinished; otherwise the roll would pass through state 21 before the
    // test could look at it.
    r_ret[0x00172D40] = 0;
    r_log.clear();
    step();  // state 20 runs the first step of state 21
    EXPECT_EQ(state(), 21);
    EXPECT_EQ(calls_to(0x001B8300).size(), 2u);
    // The logged argument is an address, so the value 4.0 has to be read from guest memory behind
    // it.
    EXPECT_EQ(ld_f(ctx(), calls_to(0x001B8300)[0].a1), 4.0f);
    EXPECT_EQ(calls_to(0x00173230).size(), 1u);
    EXPECT_FLOAT_EQ(calls_to(0x00172DE0).at(0).f12, 0.2f * 48.0f);
    EXPECT_EQ(y(0), before) << "the last page is placed: the closing fade leaves the pictures";
    r_ret[0x00172D40] = 1;
    step();
    EXPECT_EQ(state(), 22);
    EXPECT_EQ(calls_to(kPicShown).size(), 2u);
    EXPECT_EQ(calls_to(0x0016F380).size(), 1u);
    step();
    EXPECT_EQ(state(), 23);
    // One draw part that is not ready holds the roll in its last state: neither the release nor
    // the end of the task may happen yet.
    r_ret[kDrawReady] = 0;
    step();
    EXPECT_TRUE(calls_to(0x00139AB0).empty()) << "waits for the pictures' draw parts";
    r_ret[kDrawReady] = 1;
    step();
    ASSERT_EQ(calls_to(0x00139AB0).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), kRoll + 72), 0u);
    EXPECT_EQ(ld<u32>(ctx(), kRoll + 76), 0u) << "the roll's own record is deleted";
}

TEST_F(PictureRollTest, StartSkipsOnlyWhileThePicturesAreShownBeforeTheClose) {
    struct Case {
        u16 state;
        bool pictures;
        u16 after;
    };
    // Without pictures START changes nothing, and in state 21 the close is already running. From
    // 12 and 14 it leads to state 20, which begins the close on the next step.
    for (const Case& c : {Case{2, false, 2}, Case{12, true, 20}, Case{14, true, 20}, Case{21, true, 21}}) {
        SetUp();
        create(1);
        to_scroll();
        if (!c.pictures) st<u32>(ctx(), kRoll + 72, 0);
        st<u16>(ctx(), kRoll, c.state);
        // A pause this long cannot run out in one step, so leaving state 14 can only be the effect
        // of START.
        st_f(ctx(), kRoll + 552, 1.0e6f);
        // With the fade unfinished, states 2 and 21 have no reason of their own to move on, so an
        // unchanged state shows that START was ignored.
        r_ret[0x00172D40] = 0;
        r_ret[0x0013E020] = 0x0008;
        step();
        EXPECT_EQ(state(), c.after) << c.state;
    }
}

TEST_F(PictureRollTest, WithoutAClosingStreamTheRollPausesAndScrollsDuringTheFadeIfNotDone) {
    create(1);
    to_scroll();
    step();
    st<u16>(ctx(), kRoll, 12);
    step();
    EXPECT_EQ(state(), 14);
    // Without a stream to wait for, state 12 goes straight to the pause, which is 1200 here
    // instead of 120: 25 steps at 48 each.
    EXPECT_EQ(ld_f(ctx(), kRoll + 552), 1200.0f);
    // Forces the close long before the last page is placed, which is the case where the pictures
    // have to keep moving. The expected move is 0.75 * 48 = 36 pixels.
    st<u16>(ctx(), kRoll, 20);
    r_ret[0x00172D40] = 0;
    f32 before = y(0);
    step();
    EXPECT_FLOAT_EQ(y(0), before - 0.75f * 48.0f) << "the last page is not placed: the roll keeps scrolling";
}

TEST_F(PictureRollTest, AScriptStillRunningHoldsTheNextAndIsStoppedAtTheClose) {
    create(0);
    to_scroll();
    // Marks the script's task as running before the first scroll step, so the script started there
    // does not end.
    st<s32>(ctx(), kHolderTask + 48, 3);
    step();
    step();
    EXPECT_EQ(calls_to(0x0022C190).size(), 1u);
    // The counter already stands at the next script, though that one may not start while the
    // holder is in use.
    EXPECT_EQ(ld<u16>(ctx(), kRoll + 566), 1);
    u32 holder = ld<u32>(ctx(), kRoll + 92);
    ASSERT_NE(holder, 0u);
    EXPECT_EQ(calls_to(0x0013A470).back().a1, kHolderTask) << "the holder's task is the roll's child";
    st<u16>(ctx(), kRoll, 21);
    r_ret[0x00172D40] = 1;
    step();
    // The close asks the running script to stop but does not delete its holder, since the task is
    // still alive.
    EXPECT_EQ(calls_to(0x0022BED0).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), kRoll + 92), holder) << "a running holder stays";
    r_ret[0x0022BE50] = 1;
    step();
    EXPECT_EQ(state(), 23);
    EXPECT_EQ(ld<u16>(ctx(), kHolderTask), 2);
    step();
    EXPECT_TRUE(calls_to(0x00139AB0).empty()) << "the holder's task has not ended";
    // Only now does the task count as ended, which lets the roll delete the holder and then end
    // itself.
    st<s32>(ctx(), kHolderTask + 48, 4);
    step();
    EXPECT_EQ(calls_to(0x00139AB0).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), kRoll + 92), 0u);
}

TEST_F(PictureRollTest, AGivenRecordIsKeptAndTheReleaseMayRunTwice) {
    create(0);
    // Must be stored before the first step: once the read has ended, the roll makes its own record
    // if this word is still 0.
    st<u32>(ctx(), kRoll + 76, 0x00680000);
    to_scroll();
    EXPECT_EQ(ld<u8>(ctx(), kRoll + 568), 0);
    call(ctx(), func_002DBF00, 0u, kRoll);
    EXPECT_EQ(ld<u32>(ctx(), kRoll + 76), 0x00680000u);
    // Taken before the log is cleared below, as both counts belong to the first release.
    size_t deletes = calls_to(kDelete).size(), frees = calls_to(0x00100430).size();
    EXPECT_EQ(deletes, 3u);  // screen, registry list, package
    r_log.clear();
    // The destructor receives an address 24 bytes inside the roll and returns the roll's start.
    // With flag 1 it also frees the roll's memory, and the second release it runs finds nothing
    // left to delete.
    EXPECT_EQ(call(ctx(), func_002DC170, 0u, kRoll + 24, 1u), kRoll);
    EXPECT_TRUE(calls_to(kDelete).empty());
    EXPECT_TRUE(calls_to(0x001022C0).empty());
    EXPECT_EQ(calls_to(0x00139F30).size(), 1u);
    ASSERT_EQ(calls_to(0x001004B0).size(), 1u);
    EXPECT_EQ(calls_to(0x001004B0)[0].a0, kRoll);
    EXPECT_GT(frees, 0u);
}

// The Japanese roll: its state 13 waits for its finale and deletes it, START cuts the roll short
// only before state 12, and its release ends a finale still running.
TEST_F(PictureRollTest, TheJapaneseRollWaitsForItsFinaleAndEndsIt) {
    constexpr u32 kFinale = 0x00630000, kVtFinale = 0x00611000, kFinaleDelete = 0x00621000;
    // Overrides the index from SetUp. The roll is not created here: its memory is all zero, and
    // the test writes just the fields that state 13 and the release use.
    g_release_index = 1;
    h.add(kFinaleDelete, r_logged<kFinaleDelete>, "finale delete");
    h.add(0x0013E200, r_logged<0x0013E200>, "pressed buttons");  // the Japanese pad word
    st<u32>(ctx(), kFinale + 56, kVtFinale);
    // The finale's table pointer is at +56 and its delete is the entry at +44, called with 1 so
    // that the memory is freed as well.
    st<u32>(ctx(), kVtFinale + 44, kFinaleDelete);
    st<u32>(ctx(), kRoll + 572, kFinale);
    st<u16>(ctx(), kRoll, 13);
    st<s32>(ctx(), kFinale + 48, 3);
    step();
    EXPECT_EQ(state(), 13) << "the finale still runs";
    st<s32>(ctx(), kFinale + 48, 4);
    step();
    EXPECT_EQ(state(), 14);
    EXPECT_EQ(calls_to(kFinaleDelete).at(0).a1, 1u);
    EXPECT_EQ(ld<u32>(ctx(), kRoll + 572), 0u);
    // The finale takes the place of the pause, so state 14 starts with nothing left to wait for.
    EXPECT_EQ(ld_f(ctx(), kRoll + 552), 0.0f);
    EXPECT_EQ(ld<s32>(ctx(), kRoll + 548), -1);

    st<u32>(ctx(), kRoll + 72, 0x00690000);  // pictures shown: START would cut a European roll short here
    r_ret[0x0013E200] = 0x0008;
    st<u16>(ctx(), kRoll, 13);
    st<u32>(ctx(), kRoll + 572, kFinale);
    st<s32>(ctx(), kFinale + 48, 3);
    step();
    EXPECT_EQ(state(), 13);
    // The address stored above holds no real pictures, so it has to go before the release, which
    // would otherwise try to free it.
    st<u32>(ctx(), kRoll + 72, 0);
    r_log.clear();
    st<u32>(ctx(), kRoll + 572, kFinale);
    call(ctx(), func_002DBF00, 0u, kRoll);
    EXPECT_EQ(calls_to(kFinaleDelete).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), kRoll + 572), 0u);
}

}  // namespace
}  // namespace menu_objects_test
