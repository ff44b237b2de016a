// The clash choice display through a whole selection, its input, its marker and its end; the
// battle message task's number and sound cues; the stream playlist, over recording fakes.
#include <cstdio>

#include "guest/option_classes/clash_choice.h"
#include "tests/guest/option_classes/clash_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0035A0B0, 0x0035A0B0, 0x0035F1E0);
GUEST_DECLARE_EU(func_0035A070);
GUEST_DECLARE_EU(func_0035A040);
GUEST_DECLARE_EU(func_0035A030);
GUEST_DECLARE_EU(func_0035A090);
GUEST_DECLARE_EU(func_0035A0A0);
GUEST_DECLARE_EU(func_00359DE0);
GUEST_DECLARE_EU(func_00358E40);
GUEST_DECLARE_EU(func_0035B580);
GUEST_DECLARE_EU(func_0035B500);
GUEST_DECLARE_EU(func_0035B7B0);
GUEST_DECLARE_EU(func_0035B600);
GUEST_DECLARE_EU(func_0035B700);
GUEST_DECLARE_EU(func_0035B4A0);
GUEST_DECLARE_EU(func_0035BF10);
GUEST_DECLARE_EU(func_0035C080);
GUEST_DECLARE_EU(func_0035C410);
}  // namespace guest

namespace {

using namespace clash_test;

constexpr u32 LAYOUT = 0x00414570, SND = 0x001B5FF0, SYS = 0x00490000, SYS_BANK = 0x00491000, BANK = 0x00492000;
constexpr u32 BATTLE = 0x00493000;

struct Placed {
    u32 owner;
    f32 x, y, z;
};
std::vector<Placed> g_placed;
void place_owner(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 v = arg<1>(ctx);
    g_placed.push_back({arg<0>(ctx), ld_f(ctx, v), ld_f(ctx, v + 4), ld_f(ctx, v + 8)});
}

class ClashChoiceTest : public ClashFixture {
protected:
    void extra(std::vector<GuestFunctionRecord>& r) override {
        for (auto& rec : r)
            if (rec.address == 0x0030E910) rec.function = place_owner;
    }
    u32 d = 0, loader = 0;
    void SetUp() override {
        ClashFixture::SetUp();
        g_placed.clear();
        for (u32 k = 0; k < 9; ++k) {
            st<u32>(ctx(), LAYOUT + 16 * k, k < 8 ? 0x1000 + k : 0);
            st_f(ctx(), LAYOUT + 16 * k + 4, 100.0f + 10.0f * (f32)k);
            st_f(ctx(), LAYOUT + 16 * k + 8, 200.0f);
            st_f(ctx(), LAYOUT + 16 * k + 12, (f32)k);
        }
        st<u32>(ctx(), 0x004C8900 + 8, SLOTS + 8);  // the angle's float cell
        st<u32>(ctx(), 0x004C8900 + 12, SLOTS + 12);
        g.answer[0x00139590] = SYS;
        st<u32>(ctx(), SYS + 16, SYS_BANK);
        d = take(140);
        call(ctx(), func_0035B580, 0, d);
        call(ctx(), func_0035B500, 0, d, 0x00494000u, 0x77u, 0u, 0u, BANK);
        loader = ld<u32>(ctx(), d + 116);
        st<u32>(ctx(), loader + 8, VT);  // its class slots through the fakes
        u32 holder = take(8);
        st<u32>(ctx(), holder, 0x004A0000);
        st<u32>(ctx(), loader + 24, holder);
    }
    void step() { call(ctx(), func_0035A0B0, 0, d); }
    u16 state() { return ld<u16>(ctx(), d); }
    u32 el(u32 k) { return ld<u32>(ctx(), d + 60) + 160 * k; }
    std::vector<u32> sounds_on(u32 bank) {
        std::vector<u32> r;
        for (const Call& c : calls_to(SND))
            if (c.a[0] == bank) r.push_back(c.a[1]);
        return r;
    }
};

// The Japanese frame step: its own layout table, record table and owner routines; elements 8 and 9
// set up from the HUD's frames and scaled by 1.5, then faded in while the options settle. Every
// frame with owners ends at the common step's marker routine, which has no Japanese address, so
// the fakes name what they are given on the error stream. The slide-in stops at the option
// set-up, which has no Japanese address either.
void jp_print(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    std::fprintf(stderr, "[%08X %08X %08X %g %g]\n", entry, arg<1>(ctx), arg<2>(ctx), arg_f<0>(ctx), arg_f<1>(ctx));
}

void jp_build(GuestContext* ctx, u32 entry) {
    std::fprintf(stderr, "[%08X %08X %08X]\n", entry, arg<1>(ctx), arg<2>(ctx));
    array_build(ctx, entry);
}

TEST_F(ClashChoiceTest, TheJapaneseStepAddsElementsEightAndNine) {
    constexpr u32 jp_layout = 0x0041AF30, jp_owner_setup = 0x00314BA0, jp_frame = 0x00314440;
    constexpr u32 hud = 0x00495000, hud_part = 0x00496000;
    g_release_index = 1;
    std::vector<GuestFunctionRecord> r = {{0x00100670, 4, alloc, "alloc"}, {0x00100530, 4, alloc, "array alloc"},
                                          {0x00102580, 4, jp_build, "array build"},
                                          {jp_owner_setup, 4, jp_print, "owner set-up"}, {jp_frame, 4, record, "frame"},
                                          {0x0011F6F0, 4, record, "sinf"}, {0x0011F8C8, 4, record, "fmodf"}};
    for (u32 off = 0; off < 0x200; off += 4) r.push_back({SLOTS + off, 4, off == 84 || off == 184 ? jp_print : record, "slot"});
    h.install(std::move(r));
    for (u32 k = 0; k < 11; ++k) {
        st<u32>(ctx(), jp_layout + 16 * k, k < 10 ? 0x2000 + k : 0);
        st_f(ctx(), jp_layout + 16 * k + 12, (f32)k);
    }
    st_f(ctx(), 0x0052A890, 3.0f);  // the Japanese frame time
    st<u32>(ctx(), d + 120, hud);
    st<u32>(ctx(), hud + 140, hud_part);
    st<u32>(ctx(), hud_part + 8, 0x00AA0008);
    st<u32>(ctx(), hud_part + 16, 0x00AA0016);
    // The load, then the set-up: the Japanese owner routines, element 0 over the loader's frames and
    // the Japanese record table, elements 8 and 9 over the HUD's frames without one, then both
    // scaled by 1.5.
    EXPECT_DEATH(step(), "\\[00102580 00314D20 001787D0\\].*"
                         "\\[00314BA0 004A0000 0041AA10.*\\[00314BA0 00AA0008 00000000.*\\[00314BA0 00AA0016 00000000.*"
                         "\\[000300B8 [0-9A-F]+ [0-9A-F]+ 1.5 1.5\\].*\\[000300B8 .* 1.5 1.5\\].*"
                         "call to func_00358E40, which is not built for the Japanese release");
    // The settling: both get (their value + 3.0 / 30.0), at most 1.0, before the owners are asked.
    u32 block = take(16 + 160 * 10);
    set_reg(ctx(), A0, block);
    set_reg(ctx(), A3, 160);
    set_reg(ctx(), T0, 10);
    array_build(ctx(), 0x00102580);
    st<u32>(ctx(), d + 60, block + 16);
    st<u32>(ctx(), d + 64, 10);
    g.fanswer_for[{SLOTS + 120, ld<u32>(ctx(), el(8) + 144)}] = 0.95f;
    st<u16>(ctx(), d, 257);
    EXPECT_DEATH(step(), "\\[00030054 [0-9A-F]+ [0-9A-F]+ 1 .*\\[00030054 [0-9A-F]+ [0-9A-F]+ 1 .*"
                         "call to func_00358E40, which is not built for the Japanese release");
    st<u16>(ctx(), d, 256);
    EXPECT_DEATH(step(), "func_00359AE0, which is not built for the Japanese release");
}

TEST_F(ClashChoiceTest, ASelectionRunsFromTheSlideInToTheFadeAndTheExit) {
    step();  // load, and the loader is ready at once: the set-up
    EXPECT_EQ(a1_of(SLOTS + 24), (std::vector<u32>{0x77}));
    EXPECT_EQ(state(), 255u);
    EXPECT_EQ(ld<s32>(ctx(), d + 64), 8);
    ASSERT_EQ(calls_to(0x0030FCB0).size(), 8u);
    EXPECT_EQ(calls_to(0x0030FCB0)[3].a[1], 0x004A0000u);
    EXPECT_EQ(calls_to(0x0030FCB0)[3].a[2], 0x00414070u);
    EXPECT_EQ(calls_to(0x0030FCB0)[3].a[3], 0x1003u);
    EXPECT_EQ(calls_to(0x0030FCB0)[3].f[0], 3.0f);
    EXPECT_EQ(a0_of(SLOTS + 156).size(), 8u);  // the scene object handed over
    EXPECT_EQ(calls_to(SLOTS + 156)[0].a[1], 0x00494000u + 672);
    EXPECT_EQ(call(ctx(), func_0035A0A0, 0, d), 1u);

    // Side 1 is marked; side 0's option 1 is not available. Defaults: 0 and 2.
    call(ctx(), func_0035A070, 0, d, 1u | (2u << 1), 0u, 2u, 60.0f);
    g.calls.clear();
    step();  // the slide-in, and every element is at rest at once
    EXPECT_EQ(state(), 512u);
    std::vector<u32> frames;
    for (const Call& c : calls_to(0x0030F550))
        if (c.a[2] == 0) frames.push_back(c.a[1]);
    EXPECT_EQ(frames, (std::vector<u32>{3, 6, 4, 7, 5, 8}));  // marked side 1: 3 + j and 6 + j
    std::vector<f32> xs;
    for (const Placed& p : g_placed) xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<f32>{-146, -136, -126, 396, 406, 416}));  // 256 off to each side
    g_placed.clear();

    g.calls.clear();
    g_placed.clear();
    g.answers[0x0013E020] = {0x2000, 0x4000};  // side 0 an unavailable option, side 1 option 2
    step();
    EXPECT_EQ(state(), 513u);
    EXPECT_EQ(ld<s16>(ctx(), d + 68), -1);
    EXPECT_EQ(ld<s16>(ctx(), d + 70), 2);
    EXPECT_EQ(sounds_on(SYS_BANK), (std::vector<u32>{4}));
    EXPECT_EQ(sounds_on(BANK), (std::vector<u32>{8}));
    EXPECT_EQ(ld_f(ctx(), d + 84), 59.0f);

    st_f(ctx(), d + 84, 0.5f);
    step();  // the time runs out
    EXPECT_EQ(state(), 514u);
    g.calls.clear();
    step();
    EXPECT_EQ(sounds_on(BANK), (std::vector<u32>{22}));
    EXPECT_EQ(ld_f(ctx(), d + 84), 29.0f);
    EXPECT_EQ(state(), 515u);
    st_f(ctx(), d + 84, 0.5f);
    step();
    EXPECT_EQ(state(), 768u);
    EXPECT_EQ(ld<s16>(ctx(), d + 68), 0);  // the default
    EXPECT_EQ(ld<u16>(ctx(), d + 72), 0u);
    EXPECT_EQ(ld<u16>(ctx(), d + 74), 1u);

    g.calls.clear();
    g_placed.clear();
    g.fanswer_for[{SLOTS + 96, el(6)}] = 500.0f;
    g.fanswer_for[{SLOTS + 100, el(6)}] = 150.0f;
    g.fanswer_for[{SLOTS + 104, el(6)}] = 2.0f;
    step();
    EXPECT_EQ(state(), 769u);
    ASSERT_EQ(g_placed.size(), 1u);  // the marker over side 1's choice
    EXPECT_EQ(g_placed[0].owner, el(0));
    EXPECT_EQ(g_placed[0].x, 556.0f);
    EXPECT_EQ(g_placed[0].y, 162.0f);
    EXPECT_EQ(g_placed[0].z, 1002.0f);
    EXPECT_EQ(ld<s32>(ctx(), d + 136), 528);  // started at 512 and, with a record of no width, already in place
    std::vector<u32> moved;
    for (const Call& c : calls_to(SLOTS + 40)) moved.push_back((c.a[0] - el(0)) / 160);
    EXPECT_EQ(moved, (std::vector<u32>{4, 2, 5, 3}));  // every option not chosen slides away
    EXPECT_EQ(call(ctx(), func_0035A090, 0, d), 1u);

    call(ctx(), func_0035A040, 0, d);
    EXPECT_EQ(state(), 770u);
    step();
    EXPECT_EQ(ld_f(ctx(), d + 92), 1.0f - 1.0f / 30.0f);
    st_f(ctx(), d + 92, 0.01f);
    g.calls.clear();
    step();
    EXPECT_EQ(state(), 255u);
    f32 left = ld_f(ctx(), d + 92);
    EXPECT_LT(left, 0.0f);
    ASSERT_EQ(calls_to(0x0030E810).size(), 6u);
    EXPECT_EQ(calls_to(0x0030E810)[0].f[0], left);  // the negative value is handed on

    call(ctx(), func_0035A030, 0, d);
    g.calls.clear();
    step();
    EXPECT_EQ(state(), 0xFF01u);
    EXPECT_EQ(calls_to(SLOTS + 160).size(), 8u);
    EXPECT_TRUE(calls_to(0x00139AB0).empty());  // the elements have not left yet
    g.answer[SLOTS + 164] = 1;
    step();
    EXPECT_EQ(a0_of(SLOTS + 8).back(), loader);
    EXPECT_EQ(a0_of(0x00139AB0), (std::vector<u32>{d}));
    EXPECT_EQ(ld<u32>(ctx(), d + 60), 0u);
    EXPECT_EQ(ld<u32>(ctx(), d + 116), 0u);
}

TEST_F(ClashChoiceTest, AnEndRequestWaitsForTheLoadAndAFailedArrayShowsNothing) {
    g.answers[SLOTS + 16] = {1};  // still loading on the first call
    call(ctx(), func_0035A030, 0, d);
    step();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), d + 96), 1u);
    g.fail_alloc = true;
    step();
    EXPECT_EQ(state(), 255u);
    EXPECT_EQ(ld<u32>(ctx(), d + 60), 0u);
    EXPECT_TRUE(calls_to(0x0030FCB0).empty());
    g.calls.clear();
    step();  // honoured now: the exit, with no elements to wait for
    EXPECT_EQ(a0_of(0x00139AB0), (std::vector<u32>{d}));
    EXPECT_TRUE(calls_to(SLOTS + 160).empty());
    EXPECT_TRUE(calls_to(SLOTS + 176).empty());
}

TEST_F(ClashChoiceTest, EachSidesPressPicksAnAvailableOption) {
    u32 fighter = take(35520), controller = object(16, {8});
    st<u32>(ctx(), fighter + 35268, controller);
    const struct {
        bool battle;
        u32 fighter, kind, pressed, random, mask;
        s32 result;
        std::vector<u32> sys_sounds, own_sounds;
    } cases[] = {
        {false, 0, 0, 0x1000, 0, 0, 0, {}, {8}},
        {false, 0, 0, 0x1000, 0, 2, -1, {4}, {}},           // option 0 not available
        {false, 0, 0, 0x3000, 0, 2, 1, {4}, {8}},           // refused, then the next button
        {true, fighter, 1, 0x4000, 41, 0, 1, {}, {8}},      // the computer: 41 mod 40 gives the circle
        {true, fighter, 1, 0x4000, 5, 0, -1, {}, {}},       // the computer presses nothing
        {true, fighter, 0, 0x4000, 0, 0, 2, {}, {8}},       // a player's side: the pad
        {true, 0, 0, 0x4000, 0, 0, -1, {}, {}},             // no fighter: no input
    };
    for (const auto& c : cases) {
        g.calls.clear();
        st<u32>(ctx(), 0x0050023C, c.battle ? BATTLE : 0);
        g.answer[0x002EC550] = c.fighter;
        g.answer[SLOTS + 152] = c.kind;
        g.answer[0x0013E020] = c.pressed;
        g.answer[0x00194460] = c.random;
        st<u32>(ctx(), d + 124, c.mask);
        EXPECT_EQ((s32)call(ctx(), func_00359DE0, 0, d, 0u), c.result) << c.pressed << " " << c.kind;
        EXPECT_EQ(sounds_on(SYS_BANK), c.sys_sounds);
        EXPECT_EQ(sounds_on(BANK), c.own_sounds);
        if (c.battle) {
            EXPECT_EQ(calls_to(0x002EC550)[0].a[0], BATTLE + 864u);
        }
    }
}

TEST_F(ClashChoiceTest, TheMarkerStopsAtItsPlaceWhenOneStepWouldOvershoot) {
    step();  // set up the elements
    st<s32>(ctx(), d + 136, 256);
    g.calls.clear();
    g.fanswer[SLOTS + 100] = 40.0f;
    g.fanswer[SLOTS + 152] = -296.0f;
    call(ctx(), func_00358E40, 0, d, 100.0f);
    std::vector<f32> offsets;
    for (const Call& c : calls_to(SLOTS + 124)) offsets.push_back(c.f[0]);
    EXPECT_EQ(offsets, (std::vector<f32>{-276.0f, -20.0f}));
    EXPECT_EQ(ld<s32>(ctx(), d + 136), 272);
    g.answer[0x0030CC00] = 1;
    call(ctx(), func_00358E40, 0, d, 1.0f);  // the pop, then its fade reaches 0 at once
    EXPECT_EQ(ld<s32>(ctx(), d + 136), 288);
    g.fanswer[SLOTS + 120] = 0.0f;
    call(ctx(), func_00358E40, 0, d, 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), d + 136), 0);
}

TEST_F(ClashChoiceTest, TheLoaderLoadsItsFileOrTakesTheDataItWasGiven) {
    const struct {
        u32 data;
        std::vector<u32> loading;  // answers of the slot load
        u32 fetched;
    } cases[] = {{0, {1, 0}, 0x004B0000}, {0x004B8000, {}, 0x004B8000}};
    for (const auto& c : cases) {
        g.calls.clear();
        u32 l = take(32);
        st<u32>(ctx(), l + 28, c.data);
        call(ctx(), func_0035B700, 0, l, 0x99u);
        EXPECT_EQ(ld<u32>(ctx(), l + 16), 0x99u);
        EXPECT_EQ(calls_to(0x00321630).size(), c.data == 0 ? 1u : 0u);
        if (c.data == 0) {
            EXPECT_EQ(calls_to(0x00321630)[0].a[1], 12323u);
        }
        u32 holder = ld<u32>(ctx(), l + 24);
        EXPECT_NE(holder, 0u);
        g.answers[0x00321440] = c.loading;
        g.answer[0x00321A60] = 0x004B0000;
        for (u32 i = 0; i < c.loading.size() - (c.loading.empty() ? 0 : 1); ++i)
            EXPECT_EQ(call(ctx(), func_0035B600, 0, l), 1u);  // still loading
        EXPECT_EQ(call(ctx(), func_0035B600, 0, l), 0u);
        u32 pkg = ld<u32>(ctx(), l + 20);
        ASSERT_NE(pkg, 0u);
        EXPECT_EQ(ld<u32>(ctx(), pkg + 16), 0x004C96B0u);
        EXPECT_EQ(calls_to(0x001569F0)[0].a[1], c.fetched);
        ASSERT_EQ(calls_to(0x0030FF60).size(), 1u);
        EXPECT_EQ(calls_to(0x0030FF60)[0].a[0], holder);
        EXPECT_EQ(calls_to(0x0030FF60)[0].a[2], 0x99u);
        EXPECT_EQ(call(ctx(), func_0035B600, 0, l), 0u);  // built once
        EXPECT_EQ(calls_to(0x0030FF60).size(), 1u);
    }
    g.calls.clear();
    call(ctx(), func_0035B4A0, 0, d);  // the display lets its loader and owners go
    EXPECT_EQ(a0_of(SLOTS + 8), (std::vector<u32>{loader}));
    EXPECT_EQ(ld<u32>(ctx(), d + 116), 0u);
    call(ctx(), func_0035B4A0, 0, d);  // with no loader left, nothing is deleted twice
    EXPECT_EQ(a0_of(SLOTS + 8).size(), 1u);
}

// ---- Battle messages ----------------------------------------------------------------------------

struct Rect {
    u32 track;
    f32 l, t, r, b;
    bool operator==(const Rect& o) const { return track == o.track && l == o.l && t == o.t && r == o.r && b == o.b; }
};
std::vector<Rect> g_rects;
void track_rect(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 r = arg<1>(ctx);
    g_rects.push_back({arg<2>(ctx), ld_f(ctx, r), ld_f(ctx, r + 4), ld_f(ctx, r + 8), ld_f(ctx, r + 12)});
}

class BattleMessageTest : public ClashFixture {
protected:
    void extra(std::vector<GuestFunctionRecord>& r) override {
        for (auto& rec : r)
            if (rec.address == 0x0022BA40) rec.function = track_rect;
    }
    u32 t = 0, holder = 0, task = 0;
    void SetUp() override {
        ClashFixture::SetUp();
        g_rects.clear();
        t = take(108);
        holder = object(108, {40});
        task = take(60);
        st<u32>(ctx(), holder, task);
        st<u32>(ctx(), t + 84, holder);
    }
};

TEST_F(BattleMessageTest, TheNumberShowsItsLastThreeDigitsAndItsFrame) {
    const struct {
        u16 n;
        std::vector<u32> off;
        std::vector<Rect> rects;
        u32 frame;
    } cases[] = {
        {7, {0, 1, 2, 3, 4, 5, 6, 7}, {{8, 96, 88, 144, 176}, {9, 96, 88, 144, 176}, {10, 96, 88, 144, 176}, {11, 96, 88, 144, 176}}, 17},
        {1005, {0, 1, 2, 3, 4, 5, 6, 7}, {{8, 0, 88, 48, 176}, {9, 0, 88, 48, 176}, {10, 0, 88, 48, 176}, {11, 0, 88, 48, 176}}, 17},
        {250, {}, {{0, 96, 0, 144, 88}, {1, 96, 0, 144, 88}, {2, 96, 0, 144, 88}, {3, 96, 0, 144, 88},
                   {4, 0, 88, 48, 176}, {5, 0, 88, 48, 176}, {6, 0, 88, 48, 176}, {7, 0, 88, 48, 176},
                   {8, 0, 0, 48, 88}, {9, 0, 0, 48, 88}, {10, 0, 0, 48, 88}, {11, 0, 0, 48, 88}}, 19},
    };
    g.answer[0x0022B9A0] = 1;
    for (const auto& c : cases) {
        g.calls.clear();
        g_rects.clear();
        st<u16>(ctx(), t, 3);
        st<u16>(ctx(), t + 64, c.n);
        call(ctx(), func_0035B7B0, 0, t);
        EXPECT_EQ(ld<u16>(ctx(), t), 2u);
        std::vector<u32> off, on;
        for (const Call& k : calls_to(0x0022BAC0)) (k.a[2] == 0 ? off : on).push_back(k.a[1]);
        EXPECT_EQ(off, c.off) << c.n;
        EXPECT_EQ(on, (std::vector<u32>{c.frame})) << c.n;
        EXPECT_TRUE(g_rects == c.rects) << c.n;
    }
    g.answers[0x0022B9A0] = {1, 0};  // track 4 not ready: try again next frame
    st<u16>(ctx(), t, 3);
    call(ctx(), func_0035B7B0, 0, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 3u);
}

TEST_F(BattleMessageTest, KindNinePlaysItsTwoCuesOnceEach) {
    st<u16>(ctx(), t, 2);
    st<u16>(ctx(), t + 60, 9);
    st<u32>(ctx(), t + 72, BANK);
    st<s32>(ctx(), task + 48, 2);  // the layout still runs
    st_f(ctx(), FT, 3.0f);
    std::vector<std::pair<u32, u32>> cues;  // frame, sound
    for (u32 frame = 1; frame <= 20; ++frame) {
        g.calls.clear();
        call(ctx(), func_0035B7B0, 0, t);
        for (const Call& c : calls_to(SND)) cues.push_back({frame, c.a[1]});
    }
    EXPECT_EQ(cues, (std::vector<std::pair<u32, u32>>{{2, 39}, {14, 36}}));
    EXPECT_EQ(ld<u16>(ctx(), t), 2u);
    st<s32>(ctx(), task + 48, 4);  // the layout ended: the message is over
    call(ctx(), func_0035B7B0, 0, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 0u);
    EXPECT_EQ(a0_of(SLOTS + 8), (std::vector<u32>{holder}));
    EXPECT_EQ(ld<u32>(ctx(), t + 84), 0u);
    const struct {
        u16 step;
        u32 over;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        st<u16>(ctx(), t, c.step);
        EXPECT_EQ(call(ctx(), func_0035BF10, 0, t), c.over) << c.step;
    }
}

TEST_F(BattleMessageTest, APlaylistStartsEachFileAndCutsItAtTheNextCue) {
    constexpr u32 MGR = 0x00495000, CHANNELS = 0x00495100;
    g.answer[0x00139590] = SYS;
    st<u32>(ctx(), SYS + 20, MGR);
    st<u32>(ctx(), MGR + 4, CHANNELS);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), CHANNELS + 4 * i, 0x00496000 + 0x40 * i);
    const u16 items[6] = {10, 30, 11, 90, 255, 0};
    for (u32 k = 0; k < 6; ++k) st<u16>(ctx(), 0x004BBB20 + 16 * 3 + 2 * k, items[k]);
    st<u32>(ctx(), 0x004BBBC0 + 4, 1000);
    u32 pl = take(24);
    st<u32>(ctx(), t + 104, pl);
    st_f(ctx(), FT, 10.0f);
    g.answer[0x001B76E0] = 2;
    call(ctx(), func_0035C080, 0, t, 3u, 0u, 0u, 1u);  // the start steps it once
    EXPECT_EQ(a1_of(0x001B76E0), (std::vector<u32>{1010}));
    EXPECT_EQ(ld<u32>(ctx(), pl), 1u);
    EXPECT_EQ(ld<s32>(ctx(), pl + 4), 2);
    g.answer[0x001B8110] = 1;  // the stream is still starting
    call(ctx(), func_0035C410, 0, pl);
    EXPECT_EQ(ld<u32>(ctx(), pl), 1u);
    g.answer[0x001B8110] = 0;
    call(ctx(), func_0035C410, 0, pl);  // started; the timer reaches 30
    EXPECT_EQ(ld<u32>(ctx(), pl), 2u);
    call(ctx(), func_0035C410, 0, pl);  // cued at 30
    EXPECT_EQ(ld<u32>(ctx(), pl), 0u);
    EXPECT_EQ(ld<u32>(ctx(), pl + 12), 1u);
    EXPECT_EQ(a1_of(0x001B7530), (std::vector<u32>{2}));
    EXPECT_EQ(a0_of(0x001B84F0), (std::vector<u32>{0x00496080}));
    g.answer[0x001B8290] = 1;  // the first file plays on past its item
    call(ctx(), func_0035C410, 0, pl);
    EXPECT_EQ(ld<s32>(ctx(), pl + 4), 2);
    EXPECT_TRUE(calls_to(0x001B8300).empty());
    g.answer[0x001B8290] = 0;
    g.answer[0x001B76E0] = 1;
    call(ctx(), func_0035C410, 0, pl);  // it stopped: the next file
    EXPECT_EQ(a0_of(0x001B8300), (std::vector<u32>{0x00496080}));
    EXPECT_EQ(a1_of(0x001B76E0), (std::vector<u32>{1010, 1011}));
    EXPECT_EQ(ld<s32>(ctx(), pl + 4), 1);
    // A list that begins with its end: finished at once, no channel, the timer still runs.
    st<u16>(ctx(), 0x004BBB20, 255);
    g.calls.clear();
    call(ctx(), func_0035C080, 0, t, 0u, 0u, 0u, 1u);
    call(ctx(), func_0035C410, 0, pl);
    EXPECT_EQ(ld<u32>(ctx(), pl), 3u);
    EXPECT_EQ(ld_f(ctx(), pl + 16), 20.0f);
    EXPECT_TRUE(calls_to(0x001B76E0).empty());
}

}  // namespace
