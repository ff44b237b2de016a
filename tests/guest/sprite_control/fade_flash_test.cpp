// Fade and flash control: the start codes, the flash patterns step by step, the fade update's
// switch of the fade element, the reset, and the Japanese answer that waits for the flash.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);
GUEST_DECLARE2(func_0030D110, 0x0030D110, 0x00311FF0);
GUEST_DECLARE2(func_0030D140, 0x0030D140, 0x00312020);
GUEST_DECLARE2(func_0030D170, 0x0030D170, 0x00312070);
GUEST_DECLARE2(func_0030D1B0, 0x0030D1B0, 0x003120B0);
GUEST_DECLARE2(func_0030D290, 0x0030D290, 0x00312190);
GUEST_DECLARE2(func_0030D370, 0x0030D370, 0x00312270);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_system = 0x00139590, k_reset = 0x0014CE00, k_depth = 0x0014E7A0, k_alpha = 0x00162CD0,
              k_alpha_jp = 0x001638D0, k_done = 0x00172D40, k_step = 0x00172DE0, k_in_white = 0x00172FD0,
              k_out_white = 0x00173150, k_in_black = 0x00173230, k_out_black = 0x00173310, k_init = 0x00173380;
constexpr u32 k_o = 0x00C00000, k_sys = 0x00C10000, k_flash_root = 0x00C20000, k_fade_root = 0x00C21000;

// Sets up one zeroed control whose parts lie inside it: the fade at +16, the fade element at +80,
// the flash element at +432 and the flash colour at +688. A start code goes in through start(),
// update() advances time, and the results are read from the colour's alpha and from the switch
// calls on the two roots.
class FadeFlashTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        use(0);
    }
    // Also called in the middle of a test to change the release; it wipes the control, so a start
    // made before it is lost.
    void use(int release) {
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_system, k_reset, k_depth, k_alpha, k_alpha_jp, k_done, k_step, k_in_white,
                                   k_out_white, k_in_black, k_out_black, k_init, 0x0014D010, 0x0014E9B0});
        install(release, fakes);
        // The fake stores the alpha where the colour's fourth float is, so update() can read back
        // what the step computed. Both releases' addresses get it.
        for (u32 a : {k_alpha, k_alpha_jp}) actions[a] = [](GuestContext* c) { st_f(c, arg<0>(c) + 12, arg_f<0>(c)); };
        answers[k_system] = k_sys;
        for (u32 i = 0; i < 768; i += 4) st<u32>(ctx(), k_o + i, 0);
        st<u32>(ctx(), k_o + 404, k_record_table);  // the ScreenFade's
        st<u32>(ctx(), k_o + 440, k_owner_table);   // the flash element's
        // Flash and fade have separate roots, and that is how switches() tells their calls apart,
        // since both share one table.
        st<u32>(ctx(), k_o + 444, k_flash_root);
        st<u32>(ctx(), k_o + 92, k_fade_root);
        st<u32>(ctx(), k_flash_root + 16, k_root_table);
        st<u32>(ctx(), k_fade_root + 16, k_root_table);
        FadeFlashControl::scene_part.set(ctx(), k_o, 0x00C30000);
    }
    void start(u32 code, f32 seconds, f32 rate = 0.0f) {
        calls.clear();
        call(ctx(), func_0030CCB0, 0u, k_o, code, seconds, rate);
    }
    f32 update(f32 t = 1.0f) {
        calls.clear();
        call(ctx(), func_0030D1B0, 0u, k_o, t);
        return ld_f(ctx(), k_o + 688 + 12);
    }
    std::vector<u32> switches(u32 root) {
        std::vector<u32> out;
        // Slot 28 takes 0 to switch an element on and 1 to switch it off.
        for (const Call& c : of(k_root_fn + 28)) {
            if (c.a[0] == root) out.push_back(c.a[1]);
        }
        return out;
    }
};

TEST_F(FadeFlashTest, FlashPatterns) {
    struct Row {
        u32 code;
        f32 seconds, rate;
        std::vector<f32> alphas;
    };
    // Both patterns repeat when the phase, the sum of the rates, reaches 2. Code 0x301 at 0.25
    // climbs to 1.0 in four updates and falls back in four. Code 0x300 at 0.5 is 1 while the phase
    // is below 1 and 0 after that: phases 0.5, 1.0, 1.5 and 2.0 give 1, 0, 0, 1.
    const Row rows[] = {
        {0x301, 1.0f, 0.25f, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}},
        {0x300, 1.0f, 0.5f, {1.0f, 0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Row& row : rows) {
        start(row.code, row.seconds, row.rate);
        // Codes 0x300 to 0x302 become modes 1 to 3, which leaves 0 to mean that no pattern runs.
        EXPECT_EQ(FadeFlashControl::mode.get(ctx(), k_o), row.code - 0x2FF);
        EXPECT_EQ(FadeFlashControl::flash_code.get(ctx(), k_o), row.code);
        // The length is kept in sixtieths of a second, so 1.0 becomes 60 units.
        EXPECT_EQ(ld_f(ctx(), k_o + 704), 60.0f);
        EXPECT_EQ(ld_f(ctx(), k_o + 688 + 12), 0.0f);
        EXPECT_EQ(switches(k_flash_root), (std::vector<u32>{0}));
        for (size_t i = 0; i < row.alphas.size(); ++i) EXPECT_EQ(update(), row.alphas[i]) << i;
    }
    // One period of fade-down: 16 units at rate 0.125, then the element is switched off.
    start(0x302, 0.0f, 0.125f);
    EXPECT_EQ(ld_f(ctx(), k_o + 704), 16.0f);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(update(), 1.0f - 0.0625f * i) << i;
        EXPECT_TRUE(switches(k_flash_root).empty());
    }
    // The sixteenth update reaches the length: the mode goes to 0, the element is switched off and
    // alpha ends at 0.
    update();
    EXPECT_EQ(FadeFlashControl::mode.get(ctx(), k_o), 0u);
    EXPECT_EQ(switches(k_flash_root), (std::vector<u32>{1}));
    EXPECT_EQ(ld_f(ctx(), k_o + 688 + 12), 0.0f);
    update();
    EXPECT_TRUE(of(k_alpha).empty());  // idle: no step
    // A 50 Hz frame (1.2 units) ends a one-second pattern after 50 updates.
    start(0x300, 1.0f, 0.01f);
    for (int i = 1; i < 50; ++i) {
        update(1.2f);
        ASSERT_NE(FadeFlashControl::mode.get(ctx(), k_o), 0u) << i;
    }
    update(1.2f);
    EXPECT_EQ(FadeFlashControl::mode.get(ctx(), k_o), 0u);
    // Rate 0 with no time: never ends.
    start(0x300, 0.0f, 0.0f);
    // The period for rate 0 would be 2 / 0; the length becomes the largest finite float instead of
    // infinity.
    EXPECT_EQ(ld_f(ctx(), k_o + 704), 3.4028235e38f);
}

TEST_F(FadeFlashTest, FadeCodesAndTheUpdate) {
    struct Row {
        u32 code, start;
        bool done;
        std::vector<u32> fade_switch;
    };
    // Codes 0x1xx fade with black and 0x2xx with white; a last digit of 0 means out and 1 means
    // in. Only an out fade that is done switches the fade element off; while it runs, and for the
    // in codes shown here, the update keeps it on.
    const Row rows[] = {{0x100, k_out_black, true, {1}}, {0x100, k_out_black, false, {0}},
                        {0x101, k_in_black, true, {0}},  {0x200, k_out_white, true, {1}},
                        {0x201, k_in_white, false, {0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        start(row.code, 0.5f);
        EXPECT_EQ(FadeFlashControl::fade_code.get(ctx(), k_o), row.code);
        auto s = of(row.start).at(0);
        EXPECT_EQ(s.a[0], k_o + 16);
        EXPECT_EQ(s.a[1], 0x00C30000u);
        // The step per unit is 1 / (seconds * 60), so half a second gives 1 / 30. A timed start
        // only sets the fade up; the first step waits for the update.
        EXPECT_EQ(s.f[0], 1.0f / 30.0f);
        EXPECT_TRUE(of(k_step).empty());
        answers[k_done] = row.done;
        update(1.0f);
        EXPECT_EQ(of(k_step).at(0).f[0], 1.0f);
        EXPECT_EQ(switches(k_fade_root), row.fade_switch);
    }
    // No time: the current scene part, step 1.0, and one step at once.
    st<u32>(ctx(), k_sys + 8, 0x00C40000);
    start(0x201, 0.0f);
    EXPECT_EQ(order(), (std::vector<u32>{k_system, k_in_white, k_step}));
    // The scene part lies 672 bytes into the object that k_sys + 8 points to. With a null pointer
    // there the argument has to be 0, not 672, as the second start checks.
    EXPECT_EQ(calls[1].a[1], 0x00C40000u + 672);
    EXPECT_EQ(calls[1].f[0], 1.0f);
    st<u32>(ctx(), k_sys + 8, 0);
    start(0x101, 0.0f);
    EXPECT_EQ(calls[1].a[1], 0u);
    // An unknown code changes nothing.
    u32 before = FadeFlashControl::fade_code.get(ctx(), k_o);
    // This is decimal 300, or 0x12C, which is none of the codes; it is not 0x300.
    start(300, 1.0f, 1.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(FadeFlashControl::fade_code.get(ctx(), k_o), before);
}

TEST_F(FadeFlashTest, ResetColourPassAndAnswers) {
    // A running pattern with alpha 0.25 gives the reset something to undo: the mode must return to
    // 0 and the alpha to 0.
    start(0x301, 1.0f, 0.25f);
    update();
    calls.clear();
    call(ctx(), func_0030D290, 0u, k_o, 0x00C50000u, 7.0f);
    // The fade is initialised first, then each element gets its depth, the fade's at +80 before
    // the flash's at +432. The new scene part follows, and the flash is switched off last.
    EXPECT_EQ(order(), (std::vector<u32>{k_init, k_depth, k_reset, k_depth, k_owner_fn + 36, k_owner_fn + 112,
                                         k_root_fn + 28}));
    EXPECT_EQ(calls[1].a[0], k_o + 80);
    EXPECT_EQ(calls[1].f[0], 7.0f);
    EXPECT_EQ(calls[3].a[0], k_o + 432);
    EXPECT_EQ(calls[5].a[1], 0x00C50000u);
    EXPECT_EQ(calls[6].a[1], 1u);
    EXPECT_EQ(FadeFlashControl::mode.get(ctx(), k_o), 0u);
    EXPECT_EQ(FadeFlashControl::width.get(ctx(), k_o), 512.0f);
    // White with alpha 0: the colour is ready for the next flash but shows nothing yet.
    const f32 white[4] = {1, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), k_o + 688 + 4 * i), white[i]);
    EXPECT_EQ(FadeFlashControl::scene_part.get(ctx(), k_o), 0x00C50000u);

    u32 colour = 0x00C60000;
    for (int i = 0; i < 4; ++i) st_f(ctx(), colour + 4 * i, 0.25f * i);
    calls.clear();
    call(ctx(), func_0030D110, 0u, k_o, colour);
    EXPECT_EQ(ld_f(ctx(), k_o + 688 + 8), 0.5f);
    // Setting the colour copies the four floats and then makes one call on the flash element
    // through slot 36.
    EXPECT_EQ(order(), (std::vector<u32>{k_owner_fn + 36}));
    calls.clear();
    call(ctx(), func_0030D170, 0u, k_o);
    // The fade's call comes before the flash element's.
    EXPECT_EQ(order(), (std::vector<u32>{k_record_fn + 12, k_owner_fn + 44}));
    EXPECT_EQ(calls[0].a[0], k_o + 16);

    // The answer: the fade's entry; in the Japanese program only once the flash's answers too.
    struct Row {
        int release;
        u32 flash, fade, result;
    };
    const Row rows[] = {{0, 0, 5, 5}, {1, 0, 5, 0}, {1, 1, 5, 5}};
    for (const Row& row : rows) {
        use(row.release);
        // Answers are used up in call order. The Japanese program asks the flash first, so its
        // queue holds two; the other asks the fade alone, and a flash answer in front would be
        // taken for the fade's.
        sequences[k_root_fn + 24] = row.release ? std::deque<u32>{row.flash, row.fade} : std::deque<u32>{row.fade};
        EXPECT_EQ(call(ctx(), func_0030D140, 0u, k_o), row.result);
    }
    // The Japanese pattern step is the same.
    use(1);
    start(0x301, 1.0f, 0.25f);
    EXPECT_EQ(ld_f(ctx(), k_o + 704), 60.0f);
    // Calls the pattern step directly on the flash element at +432; the alpha it changes is 268
    // bytes further on, at +700 of the control. One unit at rate 0.25 gives 0.25, as in the first
    // pattern row.
    call(ctx(), guest::func_0030D370, 0u, k_o + 432, 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_o + 688 + 12), 0.25f);
}

}  // namespace
}  // namespace sctest
