// The battle result display over the planted layout and grade tables, with the resource table,
// textures and picture elements faked: every picture shares a recording class table.
#include "guest/battle_commands/battle_state.h"
#include "guest/frame_core/frame_core.h"
#include "guest/modes_b/modes_b.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0032A210);
GUEST_DECLARE_EU(func_0032A0D0);
GUEST_DECLARE_EU(func_0032A190);
GUEST_DECLARE2(func_00328DF0, 0x00328DF0, 0x0032DD00);
GUEST_DECLARE_EU(func_00329FA0);
GUEST_DECLARE_EU(func_0032A050);
GUEST_DECLARE_EU(func_0032A110);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_display = 0x00580000, k_pic_vt = 0x00D90000, k_root = 0x00DA0000, k_slots = 0x00D94000;
constexpr u32 k_alloc = 0x00100670, k_array_alloc = 0x00100530, k_array_make = 0x00102580, k_busy = 0x002DC7D0,
              k_start = 0x002DDA10, k_slide = 0x002DD510, k_member = 0x002DD290, k_fade = 0x002DD4C0,
              k_running = 0x002DDB00, k_finish = 0x002DD950, k_ended = 0x00139AB0, k_fetch = 0x002DC6A0,
              k_attach = 0x001569F0, k_texture = 0x0014F2D0;

class ResultTest : public CombatTest {
protected:
    u32 heap = 0x00800000;
    void SetUp() override {
        CombatTest::SetUp();
        std::vector<GuestFunctionRecord> extra = {{k_alloc, 4, alloc, "alloc"}, {k_array_alloc, 4, alloc, "array alloc"},
                                                  {k_array_make, 4, array_make, "array make"},
                                                  {0x0014E770, 4, place, "element position"},
                                                  {k_slide, 4, slide, "slide"}};
        for (u32 n = 0; n < 0x100; n += 4) extra.push_back({k_slots + n, 4, fake, "picture slot"});
        for (u32 a : {k_busy, k_start, k_member, k_fade, k_running, k_finish, k_ended, k_fetch, k_attach, k_texture,
                      0x0013A040u, 0x002DCC30u, 0x002DCAB0u, 0x002DC950u, 0x00157630u, 0x00156AD0u, 0x001575C0u,
                      0x00162CD0u, 0x0014E900u, 0x001022C0u})
            extra.push_back({a, 4, fake, "service"});
        install(0, extra);
        answers[0x002DCC30] = 0x00700000;  // the resource table
        st<u32>(ctx(), 0x00700000 + 8, k_pic_vt);
        for (u32 n = 0; n < 0x100; n += 4) {
            st<u32>(ctx(), k_pic_vt + n, k_slots + n);
            st<u32>(ctx(), k_root + 0x100 + n, k_slots + n);
        }
        st<u32>(ctx(), k_root + 16, k_root + 0x100);
        for (u32 i = 0; i < 23; ++i) {
            st<s32>(ctx(), 0x00413C00 + 16 * i, 100 + 10 * (s32)i);
            st<s32>(ctx(), 0x00413C00 + 16 * i + 4, 50);
            st<s32>(ctx(), 0x00413C00 + 16 * i + 12, (s32)i);
        }
        for (u32 g = 0; g < 6; ++g) st<u32>(ctx(), 0x00413BE0 + 4 * g, g);
        call(ctx(), func_0032A210, 0u, k_display);
    }
    std::vector<f32> slide_from;
    static void slide(GuestContext* c, u32 entry) {
        fake(c, entry);
        me()->slide_from.push_back(ld_f(c, arg<2>(c)));
    }
    static void place(GuestContext* c, u32) { st128(c, arg<0>(c) + 32, ld128(c, arg<1>(c))); }
    static ResultTest* me() { return static_cast<ResultTest*>(current()); }
    static void alloc(GuestContext* c, u32 entry) {
        fake(c, entry);
        if (me()->answers.count(entry)) return;
        ret(c, me()->heap);
        me()->heap += (arg<0>(c) + 15) & ~15u;
    }
    // Each picture gets the recording class table and a root object.
    static void array_make(GuestContext* c, u32 entry) {
        fake(c, entry);
        u32 first = arg<0>(c) + 16;
        if (arg<3>(c) == 464)
            for (u32 i = 0; i < arg<4>(c); ++i) {
                st<u32>(c, first + 464 * i + 8, k_pic_vt);
                st<u32>(c, first + 464 * i + 12, k_root);
            }
        ret(c, first);
    }
    void values(u32 a, u32 b, u32 cgrade, u32 dgrade, u32 ms, u8 show) {
        u32 v = 0x00590000;
        const u32 words[] = {a, b, cgrade, dgrade, ms};
        for (u32 k = 0; k < 5; ++k) st<u32>(ctx(), v + 4 * k, words[k]);
        st<u8>(ctx(), v + 20, show);
        call(ctx(), func_0032A0D0, 0u, k_display, v, 0x11u, 0x22u);
    }
    void load() {
        call(ctx(), func_0032A190, 0u, k_display);
        answers[k_busy] = 1;
        call(ctx(), func_00328DF0, 0u, k_display);
        EXPECT_EQ(Task::step.get(ctx(), k_display), 0);
        answers[k_busy] = 0;
        call(ctx(), func_00328DF0, 0u, k_display);
        EXPECT_EQ(Task::step.get(ctx(), k_display), 1);
    }
    u32 picture(u32 i) { return ld<u32>(ctx(), k_display + 112) + 464 * i; }
    u32 texture_of(u32 i) { return (ld<u32>(ctx(), picture(i) + 160) - ld<u32>(ctx(), k_display + 108)) / 64; }
    std::vector<u32> started() {
        std::vector<u32> r;
        for (const Call& c : calls_to(k_start)) r.push_back((c.a[0] - picture(0)) / 464);
        return r;
    }
};

// One hour, two minutes and 3.456 seconds show 02, 03 and 45; the grades pick their pictures; the
// time pictures fade in last.
TEST_F(ResultTest, BuildShowsTheGradesAndTheTime) {
    values(2, 1, 3, 4, 3723456, 1);
    load();
    EXPECT_EQ(ld<u32>(ctx(), k_display + 84), 23u);
    EXPECT_EQ(ld_f(ctx(), k_display + 88), 100.0f);
    EXPECT_EQ(texture_of(3), 1u + 25);
    EXPECT_EQ(texture_of(6), 3u + 25);
    EXPECT_EQ(texture_of(9), 4u + 25);
    EXPECT_EQ(texture_of(12), 2u + 5);
    const u32 digits[][2] = {{15, 0}, {16, 2}, {18, 0}, {19, 3}, {21, 4}, {22, 5}};
    for (auto& d : digits) EXPECT_EQ(texture_of(d[0]), 14 + d[1]) << d[0];
    EXPECT_EQ(texture_of(17), 17u);  // kept from the layout
    EXPECT_EQ(calls_to(k_texture).size(), 31u);
    EXPECT_EQ(started(), (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
    auto slides = calls_to(k_slide);
    ASSERT_EQ(slides.size(), 13u);
    ASSERT_EQ(slide_from.size(), 13u);
    EXPECT_EQ(slide_from[0], 512.0f);  // picture 0 from x 100 + (512 - 100)
    EXPECT_EQ(slide_from[12], 642.0f);  // picture 13 from x 230 + 412
    EXPECT_EQ(calls_to(k_member).size(), 1u);
    EXPECT_EQ(calls_to(k_fade).size(), 9u);
}

// A grade outside 0 to 5 leaves its picture undrawn; without the time the digits never start.
TEST_F(ResultTest, BadGradeAndHiddenTime) {
    values(7, 0, 0, 0, 0, 0);
    load();
    EXPECT_EQ(ld<u32>(ctx(), picture(12) + 160), 0u);
    EXPECT_EQ(texture_of(15), 14u);  // T = 0: every digit 0
    std::vector<u32> s = started();
    EXPECT_EQ(s, (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
}

// Skip, close and the end: the step waits for every picture to finish after the close.
TEST_F(ResultTest, SkipCloseAndEnd) {
    values(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(call(ctx(), func_00329FA0, 0u, k_display), 0u);  // before the build: no pictures
    load();
    calls.clear();
    EXPECT_EQ(call(ctx(), func_00329FA0, 0u, k_display), 0u);
    EXPECT_TRUE(calls_to(k_finish).empty());
    answers[k_running] = 1;
    EXPECT_EQ(call(ctx(), func_00329FA0, 0u, k_display), 1u);
    EXPECT_EQ(calls_to(k_finish).size(), 23u);
    call(ctx(), func_0032A050, 0u, k_display);
    call(ctx(), func_0032A050, 0u, k_display);
    EXPECT_EQ(calls_to(k_slots + 44).size(), 46u);
    call(ctx(), func_00328DF0, 0u, k_display);
    EXPECT_EQ(Task::step.get(ctx(), k_display), 2);
    call(ctx(), func_00328DF0, 0u, k_display);
    EXPECT_TRUE(calls_to(k_ended).empty());  // the pictures have not finished
    answers[k_slots + 204] = 1;
    call(ctx(), func_00328DF0, 0u, k_display);
    EXPECT_EQ(calls_to(k_ended).size(), 1u);
    call(ctx(), func_0032A110, 0u, k_display);
    EXPECT_EQ(ld<u32>(ctx(), k_display + 112), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_display + 84), 0u);
}

// The Japanese step plays the grade sound once, when picture 12 has waited out its delay and has
// no member running: on the battle's bank with sound 23, or on the system object's with 9.
TEST_F(ResultTest, TheJapaneseStepPlaysTheGradeSoundOnce) {
    constexpr u32 jp_waiting = 0x002E2040, jp_running = 0x002E2140, jp_sound = 0x001B7420, system_object = 0x00139590;
    constexpr u32 d = 0x00590000, pictures = 0x005A0000, system = 0x005B0000, battle = 0x005C0000;
    install(1, {{jp_waiting, 4, fake, "waiting"}, {jp_running, 4, fake, "running"}, {jp_sound, 4, fake, "sound"},
                {system_object, 4, fake, "system object"}});
    answers[system_object] = system;
    st<u32>(ctx(), system + 16, 0x00ABC000);
    BattleState::sound_bank.set(ctx(), battle, 0x00DEF000);
    struct Case {
        u32 battle, waiting, running;
        u32 bank, sound;  // 0: no sound
    };
    const Case cases[] = {{battle, 0, 0, 0x00DEF000, 23}, {0, 0, 0, 0x00ABC000, 9}, {battle, 1, 0, 0, 0}, {battle, 0, 1, 0, 0}};
    for (const Case& c : cases) {
        calls.clear();
        Task::step.set(ctx(), d, 1);
        st<u8>(ctx(), d + 92, 0);
        st<u8>(ctx(), d + 116, 0);
        st<u32>(ctx(), d + 112, pictures);
        st<u32>(ctx(), 0x005070C0, c.battle);
        answers[jp_waiting] = c.waiting;
        answers[jp_running] = c.running;
        call(ctx(), func_00328DF0, 0u, d);
        ASSERT_EQ(calls_to(jp_waiting).size(), 1u);
        EXPECT_EQ(calls_to(jp_waiting)[0].a[0], pictures + 464 * 12);
        auto sound = calls_to(jp_sound);
        ASSERT_EQ(sound.size(), c.sound ? 1u : 0u) << c.battle << c.waiting << c.running;
        EXPECT_EQ(ld<u8>(ctx(), d + 116), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(sound[0].a[0], c.bank);
            EXPECT_EQ(sound[0].a[1], c.sound);
            EXPECT_EQ(sound[0].a[2], 127u);
            EXPECT_EQ(sound[0].a[3], 64u);
        }
        EXPECT_EQ(Task::step.get(ctx(), d), 1);
    }
    // Played once: a later step asks nothing; the close request moves on as in the European step.
    calls.clear();
    st<u8>(ctx(), d + 116, 1);
    st<u8>(ctx(), d + 92, 1);
    call(ctx(), func_00328DF0, 0u, d);
    EXPECT_TRUE(calls_to(jp_waiting).empty());
    EXPECT_EQ(Task::step.get(ctx(), d), 2);
}

// The loading step's texture array: 31 TextureImages of 64 bytes behind the 16-byte header, made
// with the selected release's constructor and destructor. The Japanese step clears its sound flag
// on every frame of that step, and then asks the resource table, whose Japanese address no
// description gives: there it stops, before the array.
TEST_F(ResultTest, TheLoadingStepMakesTheTexturesOfItsRelease) {
    values(0, 0, 0, 0, 0, 0);
    load();
    auto made = calls_to(k_array_make);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made[0].a[1], 0x0014F940u);
    EXPECT_EQ(made[0].a[2], 0x0014F8D0u);
    EXPECT_EQ(made[0].a[3], 64u);
    EXPECT_EQ(made[0].a[4], 31u);
    EXPECT_EQ(calls_to(k_array_alloc)[0].a[0], 31u * 64 + 16);
    call(ctx(), func_0032A110, 0u, k_display);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[1], 0x0014F8D0u);

    install(1);
    constexpr u32 d = 0x00590000;
    Task::step.set(ctx(), d, 0);
    st<u32>(ctx(), d + 96, 0);  // nothing requested
    st<u8>(ctx(), d + 116, 1);
    call(ctx(), func_00328DF0, 0u, d);
    EXPECT_EQ(ld<u8>(ctx(), d + 116), 0u);
    st<u32>(ctx(), d + 96, 0x00700000);
    EXPECT_DEATH(call(ctx(), func_00328DF0, 0u, d), "call to func_002DC7D0, which is not built for the Japanese release");
}

}  // namespace
}  // namespace modes_a_test
