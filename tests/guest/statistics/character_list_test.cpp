// The character list screen over host fakes: the setter's current character, the list places
// up to the current one, the count, the portrait's sound played once, the exit's slide cases and
// the member release.
#include <gtest/gtest.h>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
GUEST_DECLARE_EU(func_00360E50);
GUEST_DECLARE_EU(func_00360C60);
GUEST_DECLARE_EU(func_0035FDE0);
GUEST_DECLARE2(func_00360CC0, 0x00360CC0, 0x00366D90);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;
namespace CL = CharacterListScreen;

// Guest routines replaced by host fakes, which log their calls. The F_ addresses below are entries
// of this list, and a routine has to be in it before its calls can be counted.
const std::vector<u32> k_fakes = {0x00100430, 0x00100530, 0x00100670, 0x001022C0, 0x00102580, 0x00138DE0, 0x00139AB0,
                                  0x0013A040, 0x0013A470, 0x0013E020, 0x0014E400, 0x0014FCE0, 0x0014FE60, 0x00162100,
                                  0x00162290, 0x001624B0, 0x001626E0, 0x0017BFE0, 0x002BF970, 0x002BF9A0, 0x0030E580,
                                  0x0030E810, 0x0030E910, 0x0030F310, 0x0030F550, 0x0030FCB0, 0x00321210, 0x0035C810,
                                  0x001B5FF0, 0x001B60C0, 0x001B62D0, 0x001B6630};
constexpr u32 F_DIGITS = 0x0030E580, F_FRAME = 0x0030F550, F_TIME = 0x0030E810, F_PRESSED = 0x0013E020;
constexpr u32 F_END = 0x00139AB0, F_NEW = 0x00100670, F_SOUND = 0x001B5FF0;
constexpr u32 SCREEN = 0x00400000, LIST = 0x00410000, HEAP = 0x01000000, RECORDS = 0x00600000, FRAMES = 0x00610000;
constexpr u32 SFRAME = 0x00640000, LAYOUT = 0x00650000;
// A VT_ address is a method table in guest memory, and the T_ block of the same name supplies its
// targets. A call through the slot at byte s therefore appears in the log as T_ plus s, for
// example T_OWNER + 116.
constexpr u32 VT_OWNER = 0x00402000, VT_RECORD = 0x00402400, VT_BANK = 0x00402800;
constexpr u32 T_OWNER = 0x00D10000, T_RECORD = 0x00D11000, T_HOLDER = 0x00D12000, T_PORTRAIT = 0x00D13000;
constexpr u32 T_IMAGE = 0x00D14000, T_VIEW = 0x00D15000, T_BANK = 0x00D16000;

u32 g_pressed;

class CharacterListTest : public ::testing::Test {
protected:
    // Some tests call this a second time to start again with a new screen and an empty log, so it
    // has to set up everything it depends on and must not assume a first run.
    void SetUp() override {
        g_release_index = 0;
        reset(HEAP);
        std::vector<u32> a = k_fakes;
        for (u32 base : {T_OWNER, T_RECORD, T_HOLDER, T_PORTRAIT, T_IMAGE, T_VIEW, T_BANK})
            for (u32 s : slot_addresses(base, 0xC0)) a.push_back(s);
        install(h, a);
        g_pressed = 0;
        g_behaviour[F_NEW] = heap;
        g_behaviour[0x00100530] = heap;
        // Leaves the image's halfword and its word at +48 at 0. The tests later write 256 and 4
        // there by hand to let the screen go on.
        g_behaviour[0x0013A040] = [](GuestContext* c) {
            st<u16>(c, arg<0>(c), 0);
            st<s32>(c, arg<0>(c) + 48, 0);
        };
        g_behaviour[0x001B6630] = [](GuestContext* c) { st<u32>(c, arg<0>(c) + 72, VT_BANK); };
        // Builds the owner array in place: 16 bytes are skipped at the front, then each element
        // takes 160 bytes and gets its method table, the shared layout and its own block of
        // records. The pointer returned is to the first element, not to the start of the
        // allocation.
        g_behaviour[0x00102580] = [](GuestContext* c) {
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) {
                st<u32>(c, first + 160 * i, VT_OWNER);
                st<u32>(c, first + 160 * i + 140, LAYOUT);
                st<u32>(c, first + 160 * i + 144, RECORDS + 0x1000 * i);
            }
            ret(c, first);
        };
        g_behaviour[F_TIME] = [](GuestContext* c) { st_f(c, arg<0>(c) + 124, arg_f<0>(c)); };
        g_behaviour[0x0017BFE0] = [](GuestContext* c) { ret(c, arg<0>(c)); };
        g_behaviour[F_PRESSED] = [](GuestContext* c) { ret(c, g_pressed); };
        g_behaviour[T_OWNER + 164] = [](GuestContext* c) { ret(c, 1); };
        // The x position read back is fixed at 100, whatever was set before, so each slide step is
        // measured from 100 and does not build up over frames.
        g_behaviour[T_OWNER + 96] = [](GuestContext* c) { ret_f(c, 100.0f); };
        g_behaviour[0x002BF970] = [](GuestContext* c) { ret_f(c, 448.0f); };
        g_behaviour[0x002BF9A0] = [](GuestContext* c) { ret_f(c, 512.0f); };
        g_behaviour[0x001626E0] = [](GuestContext* c) { st<u32>(c, arg<0>(c) + 236, 0x00620000); };
        // The holder and the portrait load different frame sets, which lets a test tell from the
        // pointer alone which of the two an owner was given. The base is captured by value because
        // the lambda outlives the loop.
        for (u32 base : {T_HOLDER, T_PORTRAIT})
            g_behaviour[base + 24] = [base](GuestContext* c) {
                u32 rec = base == T_HOLDER ? 0x00630000 : 0x00630100;
                st<u32>(c, arg<0>(c) + 24, rec);
                st<u32>(c, rec, base == T_HOLDER ? FRAMES : FRAMES + 0x100);
            };
        vtable(ctx(), VT_OWNER, T_OWNER, 0xC0);
        vtable(ctx(), VT_BANK, T_BANK, 0x20);
        vtable(ctx(), 0x004E0180, T_HOLDER, 0x20);
        vtable(ctx(), 0x004E0160, T_PORTRAIT, 0x20);
        vtable(ctx(), 0x004E01A0, T_IMAGE, 0x40);
        vtable(ctx(), 0x004E0040, T_VIEW, 0x20);
        vtable(ctx(), VT_RECORD, T_RECORD, 0xC0);
        st<u16>(ctx(), SFRAME + 52, 64);
        st<u16>(ctx(), SFRAME + 54, 32);
        st<s32>(ctx(), LAYOUT + 32 + 4, 400);
        // Each of the 16 owners has 8 records of 320 bytes, 0xA00 in all, which fits the 0x1000
        // spacing used by the owner fake.
        for (u32 i = 0; i < 16; ++i)
            for (u32 r = 0; r < 8; ++r) {
                st<u32>(ctx(), RECORDS + 0x1000 * i + 320 * r + 8, VT_RECORD);
                st<u32>(ctx(), RECORDS + 0x1000 * i + 320 * r + 188, SFRAME);
            }
        for (u32 i = 0; i < 16; ++i) {
            st<u32>(ctx(), 0x00414810 + 16 * i, 0x100 + i);
            st_f(ctx(), 0x00414810 + 16 * i + 4, 10.0f * i);
            st<u32>(ctx(), 0x00414920 + 16 * i, 0x200 + i);
            // Owner 0 slides right, owner 1 left, every other stays.
            st<u32>(ctx(), 0x004BBDD0 + 4 * i, i == 0 ? 0x00360A30u : i == 1 ? 0x00360A78u : 0x00360AB8u);
        }
        // Place j holds character 20 + j and image number 30 + j, so a value seen in a test leads
        // straight back to its place.
        for (u32 j = 0; j < 12; ++j) {
            st<u16>(ctx(), LIST + 8 * j + 4, (u16)(20 + j));
            st<u16>(ctx(), LIST + 8 * j + 6, (u16)(30 + j));
        }
        // The screen is filled with a pattern before its constructor runs, so code that relies on
        // a field nobody has set does not find a convenient zero.
        std::memset(g_ram + SCREEN, 0x5A, CL::size);
        call(ctx(), func_00360E50, 0, SCREEN);
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    GuestContext* ctx() { return &h.ctx; }
    void frame() { call(ctx(), func_0035FDE0, 0, SCREEN); }
    u16 step() { return CL::step.get(ctx(), SCREEN); }
    // Writes two entries 20 bytes apart: the first names the owner that appears, and the second
    // has owner -1.
    void appear(s32 owner) {
        st<s32>(ctx(), 0x00414A30, 0);
        st<s32>(ctx(), 0x00414A30 + 4, owner);
        st<s32>(ctx(), 0x00414A30 + 20, 10);
        st<s32>(ctx(), 0x00414A30 + 24, -1);
    }
    // The image is taken from the screen after the first frame and its halfword set to 256, which
    // lets the second frame reach step 256. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    void to_entrance(s32 kind, s32 k) {
        call(ctx(), func_00360C60, 0, SCREEN, (u32)kind, LIST, (u32)k, 0.0f);
        frame();
        st<u16>(ctx(), CL::image.get(ctx(), SCREEN), 256);
        frame();
        ASSERT_EQ(step(), 256);
    }
    u32 owner(u32 i) { return CL::owners.get(ctx(), SCREEN) + 160 * i; }
    std::vector<u32> sounds() {
        std::vector<u32> r;
        for (const Call& c : calls(F_SOUND)) r.push_back(c.a[1]);
        return r;
    }
    testing_support::GuestHarness h;
};

// For kind 2 the last place, 11, gives character 15 instead of the list's 31, while the image
// number still comes from the list as 30 + 11 = 41. Kind 4 takes 31 from the same place.
TEST_F(CharacterListTest, TheLastPlaceOfACountShowsCharacterFifteen) {
    call(ctx(), func_00360C60, 0, SCREEN, 2u, LIST, 11u, 0.0f);
    EXPECT_EQ(CL::character.get(ctx(), SCREEN), 15);
    EXPECT_EQ(CL::image_number.get(ctx(), SCREEN), 41);
    call(ctx(), func_00360C60, 0, SCREEN, 4u, LIST, 11u, 9.0f);
    EXPECT_EQ(CL::character.get(ctx(), SCREEN), 31);
    EXPECT_EQ(CL::time.get(ctx(), SCREEN), 9.0f);
}

TEST_F(CharacterListTest, PlacesUpToTheCurrentOneShowTheirCharacters) {
    for (s32 k : {0, 11}) {
        // Starts over for the second place; calls logged for the first would otherwise be counted
        // again.
        SetUp();
        to_entrance(2, k);
        std::vector<u32> chars, shows;
        for (const Call& c : calls(F_FRAME))
            if (c.a[2] == 1) chars.push_back(c.a[1]);
        for (const Call& c : calls(T_OWNER + 168))
            if (c.a[2] == 0 && c.a[1] == 0) shows.push_back(c.a[0]);
        // Places 0 to k receive a character, which makes k + 1, but only k show calls match the
        // filter. At k = 11 that is 12 characters, the last one being the fixed 15.
        EXPECT_EQ(chars.size(), (size_t)k + 1) << k;
        EXPECT_EQ(chars[0], 20u);
        if (k == 11) {
            EXPECT_EQ(chars[11], 15u);
        }
        EXPECT_EQ(shows.size(), (size_t)k);
        auto digits = calls(F_DIGITS);
        ASSERT_EQ(digits.size(), 1u);
        EXPECT_EQ(digits[0].a[0], owner(13));
        EXPECT_EQ(digits[0].a[3], (u32)k);
        EXPECT_EQ(calls(T_RECORD + 124).size() > 0, true);
        EXPECT_EQ(ld<u32>(ctx(), owner(15) + 132), FRAMES + 0x100u);
    }
}

TEST_F(CharacterListTest, ThePortraitSoundPlaysOnce) {
    appear(15);
    to_entrance(2, 3);
    // The bound of 10 frames keeps a screen that never reaches step 513 from hanging the test.
    for (int i = 0; i < 10 && step() != 513; ++i) frame();
    EXPECT_EQ(sounds(), (std::vector<u32>{5, 8}));
    // Skipped before the portrait moved: the rest plays it instead.
    SetUp();
    appear(3);
    to_entrance(2, 3);
    for (int i = 0; i < 10 && step() != 513; ++i) frame();
    EXPECT_EQ(sounds(), (std::vector<u32>{5, 8}));
}

TEST_F(CharacterListTest, TheExitSlidesByTheTableAndReleasesEverything) {
    appear(2);
    to_entrance(4, 1);
    for (int i = 0; i < 10 && step() != 513; ++i) frame();
    g_pressed = 0x4000;
    // The button is held for a single frame, then released and the log cleared, so the positions
    // checked below come only from the frame after the press.
    frame();
    g_pressed = 0;
    g_log.clear();
    frame();
    auto xs = calls(T_OWNER + 116);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[0].a[0], owner(0));
    // One frame moves an owner by 512 / 60, about 8.53, so owner 0 goes to about 108.53 and owner
    // 1 to about 91.47. The other owners stay, which is why there are exactly two calls.
    EXPECT_FLOAT_EQ(xs[0].f[0], 100.0f + 512.0f / 60.0f);
    EXPECT_EQ(xs[1].a[0], owner(1));
    EXPECT_FLOAT_EQ(xs[1].f[0], 100.0f - 512.0f / 60.0f);
    // Sets the image word that the exit waits for; the loop then runs until the end call is
    // logged, for 40 frames at most.
    st<s32>(ctx(), CL::image.get(ctx(), SCREEN) + 48, 4);
    for (int i = 0; i < 40 && count(F_END) == 0; ++i) frame();
    EXPECT_EQ(count(F_END), 1u);
    EXPECT_EQ(count(T_BANK + 8), 1u);
    EXPECT_EQ(count(0x00100430), 1u);
    EXPECT_EQ(count(T_HOLDER + 8), 1u);
    EXPECT_EQ(count(T_PORTRAIT + 8), 1u);
    // The released members must also be cleared on the screen, so that no stale pointer is left to
    // be released twice.
    for (u32 off : {60u, 64u, 68u, 80u, 84u, 88u, 120u}) EXPECT_EQ(ld<u32>(ctx(), SCREEN + off), 0u);
}

// A slide case entered through the table goes on with the slide loop at the owner in $s1 for the
// screen in $s0: that owner by the entry's own case, the later ones by the table (owner 1 left),
// the earlier ones not at all.
TEST_F(CharacterListTest, ASlideCaseEntryGoesOnWithTheLoopFromItsOwner) {
    appear(2);
    to_entrance(4, 1);
    for (int i = 0; i < 10 && step() != 513; ++i) frame();
    struct Case {
        u32 at, from;
        std::vector<std::pair<u32, f32>> moved;  // owner, new x
    } cases[] = {
        {0xC50, 1, {{1, 100.0f + 512.0f / 60.0f}}},  // owner 1 right by the entry, not left by the table
        {0xCD8, 0, {{1, 100.0f - 512.0f / 60.0f}}},  // owner 0 stays by the entry, owner 1 left
        {0xC98, 15, {{15, 100.0f - 512.0f / 60.0f}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        // Registers the case address as a further entry into the same routine, so that the call
        // through the pointer can find it.
        h.add(0x0035FDE0 + k.at, func_0035FDE0, "func_0035FDE0+case", 0);
        // The log keeps growing over the cases, so only the calls after this count belong to the
        // current one.
        size_t before = calls(T_OWNER + 116).size();
        // The loop takes its screen and owner from these saved registers and not from arguments,
        // so both must be set before the jump into the middle of the routine.
        set_reg(ctx(), S0, SCREEN);
        set_reg(ctx(), S1, k.from);
        call_ptr(ctx(), 0x0035FDE0 + k.at, 0x00100008u, 0u);
        auto xs = calls(T_OWNER + 116);
        ASSERT_EQ(xs.size() - before, k.moved.size());
        for (size_t n = 0; n < k.moved.size(); ++n) {
            EXPECT_EQ(xs[before + n].a[0], owner(k.moved[n].first));
            EXPECT_FLOAT_EQ(xs[before + n].f[0], k.moved[n].second);
        }
    }
}

}  // namespace
