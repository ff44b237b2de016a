// The screen-scene and screen load-state steps, the list refill and mode flag, and the entries.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
// Steps a scene and a screen through their numbered load states and checks which class table slots
// and fakes each state reaches and which state is left behind. The tests write the state word
// themselves before most steps, and use fakes that change it during a call to play the part of a
// load that finishes. Objects, answers and actions stay in force from one block of a test to the
// next, so the blocks cannot be reordered freely. The remaining checks cover the list refill, the
// mode flag chosen by category, and entries that receive a pointer into the middle of an object.
GUEST_DECLARE2(func_00314480, 0x00314480, 0x003192C0);
GUEST_DECLARE_EU(func_00314500);
GUEST_DECLARE_EU(func_00314580);
GUEST_DECLARE_EU(func_00314630);
GUEST_DECLARE_EU(func_00314780);
GUEST_DECLARE_EU(func_00314860);
GUEST_DECLARE_EU(func_00314E30);
GUEST_DECLARE_EU(func_00314EB0);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_task_end = 0x00139AB0, k_key = 0x00157FC0, k_member = 0x00163DC0, k_chunk = 0x001685F0,
              k_end = 0x00168AA0, k_sdtor = 0x0019E9A0, k_ssdtor = 0x0019F6F0, k_cat = 0x001CA3B0,
              k_clear = 0x001CA970, k_append = 0x001CA9B0, k_started = 0x001E6290, k_pass = 0x001E7BF0,
              k_cursor = 0x002BD880, k_mode32 = 0x00344910;
constexpr u32 k_scene = 0x00C00000, k_screen = 0x00C10000, k_mode = 0x00C20000;

class ScreenSceneTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_task_end, k_key, k_member, k_chunk, k_end, k_sdtor, k_ssdtor, k_cat, k_clear,
                                   k_append, k_started, k_pass, k_cursor, k_mode32});
        install(0, fakes);
        for (u32 i = 0; i < 4136; i += 4) st<u32>(ctx(), k_scene + i, 0);
        // Scene, mode and screen get different class tables, so a recorded address tells which
        // object's slot was called: k_record_fn for the scene, k_root_fn for its mode and
        // k_owner_fn for the screen.
        st<u32>(ctx(), k_scene + 276, k_record_table);
        st<u32>(ctx(), k_scene + 4016, k_mode);
        st<u32>(ctx(), k_mode + 132, k_root_table);
        for (u32 i = 0; i < 424; i += 4) st<u32>(ctx(), k_screen + i, 0);
        st<u32>(ctx(), k_screen + 56, k_owner_table);
        st_f(ctx(), 0x004B27A0, 0.5f);
    }
    // The offset at is 4032 for the scene's state and 416 for the screen's.
    void state(u32 object, u32 at, s32 s) { st<s32>(ctx(), object + at, s); }
};

TEST_F(ScreenSceneTest, SceneSteps) {
    struct Row {
        s32 state;
        u32 result, final_state;
        std::vector<u32> calls;
    };
    // Only state 5 answers 1. States 2 and 3 both call slot +260 before +240 and end in 4, while
    // state 1 calls +240 alone and stays where it is.
    const Row rows[] = {
        {5, 1, 5, {}},
        {0, 0, 0, {}},
        {1, 0, 1, {k_record_fn + 240}},
        {2, 0, 4, {k_record_fn + 260, k_record_fn + 240}},
        {3, 0, 4, {k_record_fn + 260, k_record_fn + 240}},
    };
    for (const Row& row : rows) {
        state(k_scene, 4032, row.state);
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00314580, 0u, k_scene), row.result) << row.state;
        EXPECT_EQ(order(), row.calls) << row.state;
        EXPECT_EQ(ld<s32>(ctx(), k_scene + 4032), row.final_state);
    }
    // State 3: the key track steps while its index is below its count, then the manager's pass.
    state(k_scene, 4032, 3);
    st<u32>(ctx(), k_scene + 4108, 0x00C30000);
    st<u16>(ctx(), k_scene + 4120, 2);
    st<u16>(ctx(), k_scene + 4122, 3);
    st<u16>(ctx(), k_scene + 4124, 9);
    calls.clear();
    call(ctx(), func_00314630, 0u, k_scene, 1.25f);
    EXPECT_EQ(order(), (std::vector<u32>{k_cursor, k_key, k_pass}));
    EXPECT_EQ(of(k_cursor)[0].a[0], k_scene + 4108);
    EXPECT_EQ(of(k_key)[0].a[1], 9u);
    // An index equal to the count is already past the end: 2 of 3 stepped the track, 3 of 3 leaves
    // just the manager's pass.
    st<u16>(ctx(), k_scene + 4120, 3);
    calls.clear();
    call(ctx(), func_00314630, 0u, k_scene, 1.25f);
    EXPECT_EQ(order(), (std::vector<u32>{k_pass}));
    // With this byte set the key is asked for even though the index has reached the count, and
    // with 5 instead of the 9 stored at +4124.
    st<u8>(ctx(), k_scene + 4132, 1);
    calls.clear();
    call(ctx(), func_00314630, 0u, k_scene, 1.25f);
    EXPECT_EQ(of(k_key).at(0).a[1], 5u);
    // State 4: slot +12 once started.
    state(k_scene, 4032, 4);
    answers[k_started] = 1;
    calls.clear();
    call(ctx(), func_00314630, 0u, k_scene, 1.0f);
    EXPECT_EQ(order(), (std::vector<u32>{k_started, k_record_fn + 12}));
    // State 1: the latch starts the scene only when the poll changed the state.
    state(k_scene, 4032, 1);
    // The first step has no fake that moves the state, so the scene stays in 1, yet the latch is
    // used up.
    st<u8>(ctx(), k_scene + 4036, 1);
    calls.clear();
    call(ctx(), func_00314630, 0u, k_scene, 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), k_scene + 4032), 1);
    EXPECT_EQ(ld<u8>(ctx(), k_scene + 4036), 0u);
    // The latch has to be set again because the step before cleared it. This time slot +184 moves
    // the state to 2 during the step, and the start through slot +260 takes it on to 4.
    st<u8>(ctx(), k_scene + 4036, 1);
    actions[k_record_fn + 184] = [](GuestContext* c) { st<s32>(c, k_scene + 4032, 2); };
    calls.clear();
    call(ctx(), func_00314630, 0u, k_scene, 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), k_scene + 4032), 4);
    EXPECT_EQ(of(k_record_fn + 260).size(), 1u);
}

TEST_F(ScreenSceneTest, ListFlagScreenAndEntries) {
    // A light set: slot 0 a directional entry (kind 1), slot 1 an entry left with kind 0, slot 2
    // the ambient entry (kind 3). The entries of the slots in use are appended, not their kinds.
    u32 lights = 0x00C40000;
    // The first three words point to the entries and the next three hold their kinds. Kinds 1, 0
    // and 3 therefore append the entries at +32 and +304 and skip the one at +96.
    st<u32>(ctx(), lights + 0, lights + 32);
    st<u32>(ctx(), lights + 4, lights + 96);
    st<u32>(ctx(), lights + 8, lights + 304);
    st<u32>(ctx(), lights + 12, 1);
    st<u32>(ctx(), lights + 16, 0);
    st<u32>(ctx(), lights + 20, 3);
    // The list is cleared in each of these states, but refilled only in 2 and 3, so state 4 leaves
    // it empty.
    for (auto [s, appended] : {std::pair<s32, size_t>{2, 2}, {3, 2}, {4, 0}}) {
        state(k_scene, 4032, s);
        calls.clear();
        call(ctx(), func_00314500, 0u, k_scene, lights);
        EXPECT_EQ(of(k_clear).size(), 1u);
        ASSERT_EQ(of(k_append).size(), appended) << s;
        if (appended) {
            EXPECT_EQ(of(k_append)[0].a[1], lights + 32);
            EXPECT_EQ(of(k_append)[1].a[1], lights + 304);
        }
    }
    EXPECT_EQ(of(k_append).size(), 0u);
    // The mode flag by category.
    st<u16>(ctx(), k_scene + 918, 12);
    // Category 3 goes to slot +40 of the mode, 32 to k_mode32, and 5 to neither. The flag is
    // passed in as 0x101 and must arrive as 1 wherever it goes.
    for (auto [k, slot, mode32] : {std::tuple<u32, size_t, size_t>{3, 1, 0}, {32, 0, 1}, {5, 0, 0}}) {
        answers[k_cat] = k;
        calls.clear();
        call(ctx(), func_00314480, 0u, k_scene, 0x101u);
        EXPECT_EQ(of(k_cat).at(0).a[0], 12u);
        EXPECT_EQ(of(k_root_fn + 40).size(), slot);
        EXPECT_EQ(of(k_mode32).size(), mode32);
        for (const Call& c : calls) {
            if (c.what != k_cat) { EXPECT_EQ(c.a[1], 1u); }
        }
    }
    // The screen: loading ends without a start (state 2) or with one once the state moved.
    state(k_screen, 416, 1);
    calls.clear();
    call(ctx(), func_00314780, 0u, k_screen);
    EXPECT_EQ(ld<s32>(ctx(), k_screen + 416), 2);
    state(k_screen, 416, 1);
    // With the latch set and slot +156 moving the state to 3, the same step goes on to start the
    // screen and ends in 4.
    st<u8>(ctx(), k_screen + 420, 1);
    actions[k_owner_fn + 156] = [](GuestContext* c) { st<s32>(c, k_screen + 416, 3); };
    call(ctx(), func_00314780, 0u, k_screen);
    EXPECT_EQ(ld<s32>(ctx(), k_screen + 416), 4);
    // The log was not cleared between the two steps, so a count of one also shows that the step
    // without the latch made no start.
    EXPECT_EQ(of(k_owner_fn + 208).size(), 1u);
    // The screen is still in state 4 from the step above; here slot +160 follows once k_chunk
    // answers 1.
    answers[k_chunk] = 1;
    calls.clear();
    call(ctx(), func_00314780, 0u, k_screen);
    EXPECT_EQ(order(), (std::vector<u32>{k_chunk, k_owner_fn + 160}));
    state(k_screen, 416, 3);
    calls.clear();
    call(ctx(), func_00314780, 0u, k_screen);
    EXPECT_EQ(order(), (std::vector<u32>{k_member}));
    call(ctx(), func_00314860, 0u, k_screen);
    EXPECT_EQ(ld<s32>(ctx(), k_screen + 416), 5);
    // Entries.
    calls.clear();
    // The pointer lies 64 bytes into the screen, and the destructor must get the screen's start
    // with the flags unchanged.
    call(ctx(), func_00314E30, 0u, k_screen + 64, 1u);
    EXPECT_EQ(of(k_sdtor).at(0).a[0], k_screen);
    EXPECT_EQ(of(k_sdtor).at(0).a[1], 1u);
    // This word lies at 4228, beyond the 4136 bytes that SetUp clears, so it is written here
    // before the entry is called.
    st<u32>(ctx(), k_scene + 4208 + 20, 0);
    call(ctx(), func_00314EB0, 0u, k_scene + 4208, 1u);
    EXPECT_EQ(of(k_ssdtor).at(0).a[0], k_scene);
}

}  // namespace
}  // namespace sctest
