// The Japanese variants of the select's routines against their European twins: the refresh that
// first stores the Japanese default states, the pick's alternative form, the caption set-up under
// the release code, and the builder's view angle, each over its release's tables and callees.
#include <deque>
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00174EC0, 0x00174EC0, 0x00175BF0);
GUEST_DECLARE2(func_00175170, 0x00175170, 0x00175EB0);
GUEST_DECLARE2(func_0017BB40, 0x0017BB40, 0x0017CA30);
GUEST_DECLARE2(func_0017C070, 0x0017C070, 0x0017CF70);
GUEST_DECLARE2(func_0017BE80, 0x0017BE80, 0x0017CD70);
GUEST_DECLARE2(func_001754A0, 0x001754A0, 0x001761F0);
GUEST_DECLARE2(func_00178330, 0x00178330, 0x001791E0);
GUEST_DECLARE2(func_0017C3D0, 0x0017C3D0, 0x0017D2F0);
GUEST_DECLARE2(func_001755E0, 0x001755E0, 0x00176360);
GUEST_DECLARE_JP(func_001797F0);
GUEST_DECLARE_JP(func_001797E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr SelectTables k_tables_of[2] = {select_tables_eu, select_tables_jp};

// Each release's addresses of the callees these routines make in other areas.
struct Callees {
    u32 random, graph_set_up, graph_record, graph_move, sound_ctor, sound_set_up;
    u32 choosable, chosen, choose, value, id;
    u32 release_code, caption[13];
    u32 builder[13];
};
constexpr Callees k_callees[2] = {
    {0x00194460, 0x0031F810, 0x0031F2B0, 0x0031F200, 0x00313AC0, 0x00313930, 0x0031F320, 0x0031F3E0, 0x0031F380,
     0x0031F3F0, 0x0031F3C0, 0x0023FC40,
     {0x00311150, 0x00311050, 0x00310D60, 0x00310B20, 0x00310B90, 0x00310A20, 0x003109B0, 0x002C5120, 0x002C5110,
      0x002C5310, 0x003108B0, 0x00310F10, 0x00310850},
     {0x0014FE60, 0x0014FCE0, 0x00161C20, 0x00149480, 0x00178910, 0x001624B0, 0x00162490, 0x002A36E0, 0x002AB2A0,
      0x002A59A0, 0x002A35D0, 0x002AB090, 0x0030D290}},
    {0x001953A0, 0x003245E0, 0x00324080, 0x00323FD0, 0x00318900, 0x00318770, 0x003240F0, 0x003241B0, 0x00324150,
     0x003241C0, 0x00324190, 0x00242B60,
     {0x00315F90, 0x00315E90, 0x00315BA0, 0x00315960, 0x003159D0, 0x00315860, 0x003157F0, 0x002C81B0, 0x002C81A0,
      0x002C83A0, 0x003156F0, 0x00315D50, 0x00315690},
     {0x001509B0, 0x00150830, 0x00162820, 0x00149680, 0x00179800, 0x001630B0, 0x00163090, 0x002A6630, 0x002AE1F0,
      0x002A88F0, 0x002A6520, 0x002ADFE0, 0x00312190}},
};

u32 g_random_counter;
void fake_random(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_random_counter++ * 2654435761u);
}

class JpVariants : public FrameCoreTest {
protected:
    // The release r's table, with its fakes.
    // A callee the release's program lacks gets no fake: a call to it ends in the fatal dump.
    void release(int r) {
        rel = r;
        if (r == 1) use_japanese();
        const Callees& c = k_callees[r];
        g_random_counter = 1;
        fake(c.random, fake_random);
        for (u32 a : {c.graph_set_up, c.graph_record, c.graph_move, c.sound_ctor, c.sound_set_up, c.choosable, c.chosen,
                      c.choose, c.value, c.id, c.release_code})
            fake(a, recording_fake);
        for (u32 a : c.caption) fake(a, recording_fake);
        for (u32 a : c.builder) fake(a, recording_fake);
    }
    void fake(u32 address, GuestFunction fn) {
        if (testing_support::fake_allowed(rel, address)) FrameCoreTest::fake(address, fn);
    }
    const SelectTables& t() const { return k_tables_of[rel]; }
    const Callees& c() const { return k_callees[rel]; }
    // Records whose state words hold `old`, with the flag bytes and (Japanese) defaults given.
    void records(u32 slots, u32 flags, u32 defaults, const std::vector<u8>& f, s32 old) {
        for (u32 i = 0; i < f.size(); ++i) {
            SlotRecord::state.set(ctx(), slots + 12 * i, old);
            SlotRecord::id.set(ctx(), slots + 12 * i, (s32)(100 + i));
            st<u8>(ctx(), flags + i, f[i]);
            if (defaults != 0) st<s32>(ctx(), defaults + 4 * i, 40 + (s32)i);
        }
    }
    s32 state(u32 slots, u32 i) { return SlotRecord::state.get(ctx(), slots + 12 * i); }
    int rel = 0;
};

// Flags 0x00 keep the old state in the European release and store the default in the Japanese
// one; 0x03 gives 2 and 0x01 gives 3 in both; record 10 of the item table is never refreshed.
TEST_F(JpVariants, RefreshStoresTheJapaneseDefaultsFirst) {
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        release(r);
        records(t().ten, t().ten_flags(), t().ten_defaults, {0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, 2);
        SlotRecord::state.set(ctx(), t().ten + 12 * 10, 7);
        u32 bag = mem(16), ids = mem(64);
        st<u32>(ctx(), bag + 4, ids);
        run(ctx(), func_00174EC0, bag);
        EXPECT_EQ(state(t().ten, 0), r == 0 ? 2 : 40);
        EXPECT_EQ(state(t().ten, 1), 2);
        EXPECT_EQ(state(t().ten, 2), 3);
        EXPECT_EQ(state(t().ten, 10), 7);
        // The bag holds the one choosable item, then its end mark, without a swap.
        EXPECT_EQ(ld<s32>(ctx(), bag + 8), 1);
        EXPECT_EQ(ld<s32>(ctx(), ids), 102);
        EXPECT_EQ(ld<s32>(ctx(), ids + 4), -1);
        EXPECT_EQ(count_of(c().random), 0u);

        // The character bag over its release's table: two choosable, every swap exchanges them.
        std::vector<u8> f(44, 0x02);
        f[5] = f[9] = 0x01;
        records(t().characters, t().character_flags(), t().character_defaults, f, 3);
        run(ctx(), func_00175170, bag);
        EXPECT_EQ(ld<s32>(ctx(), bag + 8), 2);
        EXPECT_EQ(ld<s32>(ctx(), ids), 105);
        EXPECT_EQ(count_of(c().random), 400u);
        SetUp();
    }
}

// The ten-entry bag's constructor, opening and draw at their Japanese addresses: the opening and
// a draw that finds the bag empty refill it over the Japanese item table, defaults first.
TEST_F(JpVariants, TenBagOpensAndRefillsOverTheJapaneseTable) {
    release(1);
    records(t().ten, t().ten_flags(), t().ten_defaults, {0x02, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02}, 7);
    u32 bag = mem(16);
    st<u32>(ctx(), bag + 4, 0xDEADBEEF);
    EXPECT_EQ(call_ptr(ctx(), 0x00175E40, 0x00100008, bag), bag);
    EXPECT_EQ(ld<u32>(ctx(), bag + 4), 0u);
    call_ptr(ctx(), 0x00175E00, 0x00100008, bag);
    u32 ids = ld<u32>(ctx(), bag + 4);
    ASSERT_NE(ids, 0u);
    EXPECT_EQ(ld<s32>(ctx(), bag + 8), 1);
    EXPECT_EQ(state(t().ten, 0), 2);
    EXPECT_EQ(state(t().ten, 1), 3);
    EXPECT_EQ(call_ptr(ctx(), 0x00175B90, 0x00100008, bag), 101u);
    // Item 1 locked and item 4 freed since: the next draw refills and finds item 4 alone.
    st<u8>(ctx(), t().ten_flags() + 1, 0x02);
    st<u8>(ctx(), t().ten_flags() + 4, 0x01);
    EXPECT_EQ(call_ptr(ctx(), 0x00175B90, 0x00100008, bag), 104u);
    EXPECT_EQ(state(t().ten, 1), 2);
    EXPECT_EQ(count_of(c().random), 0u);
}

// The character bag's opening and draw at their Japanese addresses (0x1760C0, 0x175E50): the
// Japanese fill over the character table, defaults first, and a refill when the bag runs out.
TEST_F(JpVariants, CharacterBagOpensAndDrawsOverTheJapaneseTable) {
    release(1);
    std::vector<u8> f(44, 0x02);
    f[7] = 0x01;
    records(t().characters, t().character_flags(), t().character_defaults, f, 9);
    u32 bag = mem(16);
    call_ptr(ctx(), 0x001760C0, 0x00100008, bag);
    u32 ids = ld<u32>(ctx(), bag + 4);
    ASSERT_NE(ids, 0u);
    EXPECT_EQ(ld<s32>(ctx(), bag + 8), 1);
    EXPECT_EQ(ld<s32>(ctx(), ids), 107);
    EXPECT_EQ(ld<s32>(ctx(), ids + 4), -1);
    EXPECT_EQ(state(t().characters, 0), 2);
    EXPECT_EQ(state(t().characters, 7), 3);
    EXPECT_EQ(call_ptr(ctx(), 0x00175E50, 0x00100008, bag), 107u);
    // Character 7 locked and 30 freed (from its default, a flag byte of 0) since: the draw refills.
    st<u8>(ctx(), t().character_flags() + 7, 0x02);
    st<u8>(ctx(), t().character_flags() + 30, 0x00);
    st<s32>(ctx(), t().character_defaults + 4 * 30, 3);
    EXPECT_EQ(call_ptr(ctx(), 0x00175E50, 0x00100008, bag), 130u);
    EXPECT_EQ(state(t().characters, 7), 2);
    EXPECT_EQ(count_of(c().random), 0u);
}

TEST_F(JpVariants, PairResolutionAndSetUpUseTheReleasesTables) {
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        release(r);
        // A random item: only item 4 is choosable once refreshed (its flag frees it).
        records(t().ten, t().ten_flags(), t().ten_defaults, {0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0}, 2);
        records(t().characters, t().character_flags(), 0, std::vector<u8>(44, 0), 2);
        u32 pair = mem(ChoicePair::size);
        st<s16>(ctx(), pair + ChoicePair::requested + SelectionRecord::player_slot, -1);
        st<s16>(ctx(), pair + ChoicePair::requested + SelectionRecord::player_slot + 2, -1);
        SelectionRecord::ten_choice.set(ctx(), pair + ChoicePair::requested, -1);
        run(ctx(), func_0017BB40, pair);
        EXPECT_EQ(SelectionRecord::ten_choice.get(ctx(), pair + ChoicePair::resolved), 104);
        EXPECT_EQ(state(t().ten, 0), r == 0 ? 2 : 40);
        EXPECT_EQ(count_of(c().random), 1u);

        // The set-up refreshes the characters and lays both graphs over the release's table.
        records(t().characters, t().character_flags(), t().character_defaults, std::vector<u8>(44, 0), 2);
        u32 s = mem(SelectScene::size);
        run(ctx(), func_0017C070, s, 1u, 47u, 3u, 2u);
        EXPECT_EQ(state(t().characters, 43), r == 0 ? 2 : 83);
        ASSERT_EQ(count_of(c().graph_set_up), 2u);
        EXPECT_EQ(calls_to(c().graph_set_up).at(1).a[2], t().characters);
        EXPECT_EQ(calls_to(c().graph_record).at(0).a[1], 3u);  // 47 folds to 3
        EXPECT_EQ(count_of(c().sound_set_up), 1u);
        SetUp();
    }
}

// With the alternative form allowed and set: a value of 3 gives 47 in both releases; when the
// value read differs from the one the flag was read for (7 here), only the European release adds.
TEST_F(JpVariants, PickAddsTheAlternativeFormOnlyToFirstFiveInJapanese) {
    struct Case {
        s32 flag_value, value;
        u16 eu, jp;
    } cases[] = {{3, 3, 47, 47}, {3, 7, 51, 7}, {3, -1, 43, 0xFFFF}, {5, 5, 5, 5}};
    for (int r = 0; r < 2; ++r) {
        release(r);
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "release " << r << " value " << k.value);
            u32 s = mem(SelectScene::size);
            u32 list = s + SelectScene::order_list, entries = mem(16);
            st<u32>(ctx(), list, entries);
            st<s32>(ctx(), list + 4, 2);
            st<s32>(ctx(), entries + 0, 1);
            st<s32>(ctx(), entries + 8, -1);
            st<s32>(ctx(), list + 8, -1);
            st<s32>(ctx(), list + 12, 0);
            st<u8>(ctx(), t().alt_flags() + 3, 1);
            g_result[c().choosable] = 1;
            g_result[c().chosen] = (u32)-1;
            g_result[c().value] = (u32)k.flag_value;
            g_result[c().id] = (u32)k.value;
            EXPECT_EQ(run(ctx(), func_0017BE80, s, 0u, 0x11u, 1u), 1u);
            EXPECT_EQ(ld<u16>(ctx(), s + 124), r == 0 ? k.eu : k.jp);
            EXPECT_EQ(ld<u8>(ctx(), s + 156), k.flag_value == 3 ? 1u : 0u);
            EXPECT_EQ(ld<s32>(ctx(), list + 8), 0);  // the side joined the taken list
        }
        SetUp();
    }
}

TEST_F(JpVariants, CaptionSetUpRunsOnlyUnderAReleaseCode) {
    for (u32 code : {0u, 0x10000u, 2u}) {
        SCOPED_TRACE(code);
        release(1);
        g_result[c().release_code] = code;
        u32 s = mem(SelectScene::size), holder = mem(28), record = mem(32), pictures = mem(600);
        st<u32>(ctx(), holder + 20, record);
        st<u32>(ctx(), record + 20, pictures);
        SelectScene::resources.set(ctx(), s, holder);
        st<u32>(ctx(), 0x005000A0, mem(16));
        for (u32 at : {312u, 316u, 320u}) st<s32>(ctx(), s + at, 5);
        fake(c().caption[0], [](GuestContext* ctx, u32 e) {
            recording_fake(ctx, e);
            st<u32>(ctx, arg<0>(ctx), 0x00D20000);
        });
        run(ctx(), func_001754A0, s);
        bool runs = (code & 0xFFFF) != 0;
        EXPECT_EQ(count_of(c().release_code), runs ? 2u : 1u);
        EXPECT_EQ(SelectScene::caption.get(ctx(), s) != 0, runs);
        EXPECT_EQ(count_of(0x00100670), runs ? 1u : 0u);
        for (u32 at : {312u, 316u, 320u}) EXPECT_EQ(ld<s32>(ctx(), s + at), runs ? -1 : 5);
        if (runs) { EXPECT_EQ(calls_to(c().caption[5]).at(0).a[1], 0x0052B300u); }
        SetUp();
    }
}

TEST_F(JpVariants, BuilderGivesEachNewJapaneseViewItsAngle) {
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        release(r);
        const Callees& k = c();
        fake(k.builder[2], [](GuestContext* ctx, u32 e) {
            recording_fake(ctx, e);
            st<u32>(ctx, arg<0>(ctx) + 560, 0x00D30000);
        });
        // The screen fade's constructor (another area's) faked at its release's address; the fade
        // element's is the folder's own, over its release's root object and element constructors.
        fake(r == 1 ? 0x001796D0 : 0x00178800, recording_fake);
        for (u32 a : r == 1 ? std::vector<u32>{0x00141C80, 0x0014D1F0} : std::vector<u32>{0x00141AA0, 0x0014CFE0})
            fake(a, recording_fake);
        st<u32>(ctx(), 0x005000A0, mem(16));
        st<u32>(ctx(), 0x00506654, 0x3F000000);  // the Japanese view angle, 0.5
        st_f(ctx(), 0x00495038, 10.0f);
        st_f(ctx(), 0x0049B7D8, 20.0f);
        u32 s = mem(SelectScene::size);
        run(ctx(), func_00178330, s, 0u, 0u, 0u, 0u);
        u32 v = SelectScene::view0.get(ctx(), s);
        ASSERT_NE(v, 0u);
        EXPECT_EQ(ld<u32>(ctx(), v + 176), r == 0 ? 0x004CAED0u : 0x004D1800u);
        EXPECT_EQ(ld<u32>(ctx(), v + 1072), r == 0 ? 0x004CAF08u : 0x004D1838u);
        EXPECT_EQ(ld<u32>(ctx(), v + 784 + 48), r == 0 ? 0xCDCDCDCDu : 0x3F000000u);  // fresh heap memory in Europe
        EXPECT_EQ(count_of(k.builder[7]), 6u);
        EXPECT_EQ(calls_to(k.builder[12]).at(0).f[0], r == 0 ? 9.0f : 19.0f);
        SetUp();
    }
}

TEST_F(JpVariants, ViewTransformAccessors) {
    release(1);
    u32 v = mem(900), value = mem(4);
    st<u32>(ctx(), value, 0x7F800001);  // copied bit for bit, a NaN included
    EXPECT_EQ(run(ctx(), func_001797F0, v), v + 784);
    run(ctx(), func_001797E0, v, value);
    EXPECT_EQ(ld<u32>(ctx(), v + 48), 0x7F800001u);
    EXPECT_EQ(f2u(ret_f_of(ctx())), 0x7F800001u);
}

// The Japanese item menu: circle confirms and cross cancels (the European one has them the other
// way round), the items take their default states first, and a screen it builds gets the view angle.
u16 g_pressed;
s32 g_item_state;
void fake_pressed(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_pressed);
}
void fake_item_state(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, (u32)g_item_state);
}

TEST_F(JpVariants, ItemMenuButtonRolesAndItsStart) {
    constexpr u32 k_holder = 5,
                  k_sound = 0x003185B0;
    struct Case {
        u16 button;
        s32 item;
        u16 next;
        u32 bank, sound;
    } cases[] = {{0x2000, 3, 0x300, 1, 8}, {0x2000, 2, 0x201, 1, 6}, {0x4000, 3, 0x400, 0, 5}, {0x1000, 3, 0x201, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.button);
        release(1);
        fake(0x0013E200, fake_pressed);
        fake(0x00324220, fake_item_state);
        for (u32 a : {0x0013E260u, 0x00138DE0u, k_sound}) fake(a, recording_fake);
        g_result[c().chosen] = 0;  // the panel's cursor has a choice: its step moves nothing
        // Without an item list record the frame tail leaves the panel alone; its step and frame are
        // the folder's own (tested with the panel's own tests).
        u32 t = mem(FollowUpSelect::size);
        Task::step.set(ctx(), t, 0x201);
        FollowUpSelect::port.set(ctx(), t, -1);
        g_pressed = k.button;
        g_item_state = k.item;
        run(ctx(), func_0017C3D0, t);
        EXPECT_EQ(Task::step.get(ctx(), t), k.next);
        if (k.sound == 0) {
            EXPECT_EQ(count_of(k_sound), 0u);
        } else {
            ASSERT_EQ(count_of(k_sound), 1u);
            EXPECT_EQ(calls_to(k_sound).at(0).a[1], k.bank);
            EXPECT_EQ(calls_to(k_sound).at(0).a[2], k.sound);
        }
        SetUp();
    }

    // The start builds its screen and its nodes (the node constructor's Japanese copy at 0x2A6630),
    // sets up its cursor graphs (their Japanese copy at 0x324430) and then sets up its item list
    // record (0x17EEE0), which stops at the strip pieces' constructor: no description gives its
    // Japanese address.
    release(1);
    for (u32 a : {0x00324430u, 0x0013E200u, 0x0013E260u, 0x00138DE0u}) fake(a, recording_fake);
    fake(0x00162820, [](GuestContext* ctx, u32 e) {
        recording_fake(ctx, e);
        st<u32>(ctx, arg<0>(ctx) + 560, 0x00D30000);
    });
    st<u32>(ctx(), 0x005000A0, mem(16));
    u32 m = mem(FollowUpSelect::size);
    st<u32>(ctx(), m + FollowUpSelect::holder + 8, class_table(k_holder));
    EXPECT_DEATH(run(ctx(), func_0017C3D0, m), testing_support::unknown_japanese_datum("the strip piece constructor", 0x0030DD60));
}

// The scene's state body in the Japanese release (the European one runs its folder's real sides,
// in the scene body's own tests): 0x4000 alone cancels, 0x1000 with 0x4000 confirms (with the pick
// byte 1, as circle is not pressed), and a refused pick sounds in the single style.
u16 g_scene_pressed;
void fake_scene_pressed(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_scene_pressed);
}

class JpScene : public JpVariants {
protected:
    // Release r's scene resting in state `step`, with its sides and without caption or voices.
    u32 scene(int r, u16 step) {
        release(r);
        const bool jp = r == 1;
        fake(jp ? 0x0013E200 : 0x0013E020, fake_scene_pressed);
        for (u32 a : {0x00138DE0u, jp ? 0x0013E260u : 0x0013E080u, jp ? 0x003185B0u : 0x00313770u,
                      jp ? 0x00317BF0u : 0x00312E40u, 0x0013A470u, 0x0013A040u, jp ? 0x00325FE0u : 0x00321210u,
                      jp ? 0x00324220u : 0x0031F450u})
            fake(a, recording_fake);
        u32 s = mem(SelectScene::size);
        // The sides (the folder's own carousel and update run on them) over the scene's graphs,
        // whose cursors answer cell 0, and its loader; no pieces or owners, and no portrait loaded.
        u32 sides = mem(2 * SelectSide::size), loader = mem(SceneLoaderSize);
        SelectScene::sides.set(ctx(), s, sides);
        for (u32 i = 0; i < 2; ++i) {
            u32 d = sides + SelectSide::size * i, g = s + SelectScene::cursors + 32 * i;
            CursorGraph::cursor.set(ctx(), g, object(32, 8, 13));
            SelectSide::graph.set(ctx(), d, g);
            SelectSide::loader.set(ctx(), d, loader);
            SelectSide::index.set(ctx(), d, (u8)i);
        }
        SelectScene::sound_player.set(ctx(), s, 0x00A20000);
        SelectScene::loader.set(ctx(), s, loader);
        Task::step.set(ctx(), s, step);
        u32 list = s + SelectScene::order_list, entries = mem(16);
        st<u32>(ctx(), list, entries);
        st<s32>(ctx(), list + 4, 2);
        st<s32>(ctx(), entries, 1);
        st<s32>(ctx(), entries + 8, -1);
        st<s32>(ctx(), list + 8, -1);
        for (u32 at : {312u, 316u, 320u}) st<s32>(ctx(), s + at, 0);
        return s;
    }
    static constexpr u32 SceneLoaderSize = 136;
    u32 sound_fn() const { return rel == 1 ? 0x003185B0 : 0x00313770; }
};

TEST_F(JpScene, ButtonRolesOfTheSingleStyle) {
    struct Case {
        int release;
        u16 buttons;
        u32 choosable;
        u16 step;
        u32 sound, bank;
        u32 pick_byte;
    } cases[] = {
        {1, 0x4000, 1, 0xC00, 5, 0, 0},   // cancel
        {1, 0x5000, 1, 0x800, 8, 1, 1},   // confirm is tested first; circle not pressed: pick byte 1
        {1, 0x2000, 1, 0x800, 8, 1, 0},
        {1, 0x1000, 0, 0x301, 6, 1, 1},   // a refused pick sounds here (it is silent in Europe)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "release " << k.release << " buttons " << std::hex << k.buttons);
        u32 s = scene(k.release, 0x301);
        g_result[c().choosable] = k.choosable;
        g_result[c().chosen] = (u32)-1;
        g_result[c().value] = 2;
        g_result[c().id] = 2;
        g_scene_pressed = k.buttons;
        run(ctx(), func_001755E0, s);
        EXPECT_EQ(Task::step.get(ctx(), s), k.step);
        if (k.sound == 0) {
            EXPECT_EQ(count_of(sound_fn()), 0u);
        } else {
            ASSERT_EQ(count_of(sound_fn()), 1u);
            EXPECT_EQ(calls_to(sound_fn()).at(0).a[1], k.bank);
            EXPECT_EQ(calls_to(sound_fn()).at(0).a[2], k.sound);
        }
        if (k.choosable && k.step == 0x800) { EXPECT_EQ(ld<u8>(ctx(), s + 128), k.pick_byte); }
        for (u32 at : {312u, 316u, 320u}) EXPECT_EQ(ld<s32>(ctx(), s + at), 0);
        SetUp();
    }
}

// The follow-up selection opens through the Japanese table at the Japanese case entries, building
// its base object with func_00321210's copy at 0x325FE0.
TEST_F(JpScene, FollowUpOpensThroughTheReleasesTable) {
    u32 s = scene(1, 0xA00);
    st<s32>(ctx(), s + 120, 1);
    // A table word that names none of the Japanese entries is a fault of its own.
    st<u32>(ctx(), 0x0049BEF0 + 4 * 1, 0x001755E0 + 0x199c);
    EXPECT_DEATH(run(ctx(), func_001755E0, s), "is none of its case entries");
    st<u32>(ctx(), 0x0049BEF0 + 4 * 1, 0x00176360 + 0x1a68);
    run(ctx(), func_001755E0, s);
    EXPECT_EQ(count_of(0x00325FE0), 1u);
}

// The three functions the wide select hooks have their Japanese copies at the hooks' sites there,
// each 0xEF0 above its European twin; the portraits' body (the hook itself) places nothing for a
// side without strip pieces.
TEST_F(JpVariants, TheWideSelectHookSitesHaveTheirJapaneseCopies) {
    release(1);
    for (u32 a : {0x0017A7B0u, 0x0017AAE0u, 0x0017AC70u}) EXPECT_TRUE(testing_support::program_has(1, a)) << std::hex << a;
    u32 side = mem(128);
    g_calls.clear();
    call_ptr(ctx(), 0x0017A7B0, 0x00100008, side);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
