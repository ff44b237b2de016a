// The Japanese records of game-mode classes F: the same steps over the members 256 bytes further
// on, the Japanese vtables and data words the descriptions give, the 96-byte landing records, and
// the stops where a Japanese body reads data or calls a function that no description places.
#include <cstdio>
#include <cstring>

#include "guest/modes_f/chain_mode.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

// Japanese addresses of the services the bodies call (each in the Japanese table), beside the
// GameMode base's (jp_mode_services.h).
constexpr u32 k_identity = 0x002AF080, k_alloc = 0x00100530, k_array = 0x00102580, k_busy_count = 0x0031E710,
              k_impact = 0x0023F320, k_volley_ctor = 0x0032D960, k_volley_events = 0x0032D5C0,
              k_volley_release = 0x0032D460, k_volley_short = 0x0032D580;
// Host fakes reached through guest vtables, outside the program.
constexpr u32 k_release = 0x00D00000, k_busy = 0x00D00010, k_slot_end = 0x00D00020, k_float_zero = 0x00D00050;
constexpr u32 k_length = 0x002B0290;
constexpr u32 k_object_vt = 0x00D10000, k_slot_vt = 0x00D10100;
constexpr u32 k_mode = 0x00400000, k_owner = 0x00300000, k_object = 0x00310000, k_slot = 0x00320000, k_battle = 0x00340000,
              k_blocks = 0x00600000;
constexpr u32 k_jp_battle = 0x005070C0;  // gp-29872

class JapaneseModeRecordsTest : public ModesETest {
protected:
    u32 next_block = k_blocks;
    void effects(GuestContext* c, u32 entry) override {
        if (entry == k_identity)
            for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        if (entry == k_alloc) {
            answers[k_alloc] = next_block;
            next_block += 0x10000;
        }
        if (entry == k_array) answers[k_array] = arg<0>(c) + 16;
        if (entry == k_length || entry == k_float_zero) ret_f(c, 0.0f);
    }
    void SetUp() override {
        install_jp({jp_mode_ctor, jp_mode_overlays, jp_mode_event, jp_mode_release, jp_holder_set, jp_holder_release, jp_holder_poll, k_identity, k_alloc,
                    k_array, k_busy_count, k_impact, jp_sound_at, jp_sound, k_volley_ctor, k_volley_events, k_volley_release,
                    k_volley_short, k_release, k_busy, k_slot_end});
        std::memset(g_ram + k_mode, 0, 0x28000);
        std::memset(g_ram + k_object, 0, 0x100);
        std::memset(g_ram + k_slot, 0, 0x300);
        st<u32>(ctx(), k_object + 144, k_object_vt);
        st<u32>(ctx(), k_object_vt + 88, k_release);
        st<u32>(ctx(), k_object_vt + 96, k_busy);
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        st<u32>(ctx(), k_mode + 4, k_owner);
        st<u32>(ctx(), k_jp_battle, k_battle);
    }
};

TEST_F(JapaneseModeRecordsTest, ReleaseStepsAndEventsReachTheMembers256BytesFurtherOn) {
    // The pulse emitter's release: entry 1 at +464 (European +208) stops its slot and object.
    const u32 e = k_mode + 400 + 64;
    st<u8>(ctx(), e, 1);
    st<u32>(ctx(), e + 48, k_slot);
    st<u32>(ctx(), e + 40, k_object);
    st<u8>(ctx(), k_mode + 208, 1);  // the European entry 1 stays as it is
    call_ptr(ctx(), 0x0034DCC0, 0u, k_mode);
    EXPECT_EQ(ld<u8>(ctx(), e), 0u);
    EXPECT_EQ(ld<u32>(ctx(), e + 40), 0u);
    EXPECT_EQ(ld<u8>(ctx(), k_mode + 208), 1u);
    ASSERT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_release).size(), 1u);
    ASSERT_EQ(of(jp_mode_release).size(), 1u);
    EXPECT_EQ(of(jp_mode_release)[0].a[0], k_mode);
    // Its events other than 371 and 372 reach the Japanese GameMode hook.
    call_ptr(ctx(), 0x0034DDA0, 0u, k_mode, 0x1234u, 99u);
    ASSERT_EQ(of(jp_mode_event).size(), 1u);
    EXPECT_EQ(of(jp_mode_event)[0].a[2], 99u);

    // The chain mode's holders at +156496 and +156504, its hidden flag at +428.
    struct HolderCase {
        u32 code, holder;
    };
    for (HolderCase c : {HolderCase{152, k_mode + 156496}, HolderCase{155, k_mode + 156504}}) {
        calls.clear();
        call_ptr(ctx(), 0x0034EB90, 0u, k_mode, k_object, c.code);
        ASSERT_EQ(of(jp_holder_set).size(), 1u) << c.code;
        EXPECT_EQ(of(jp_holder_set)[0].a[0], c.holder);
        EXPECT_EQ(of(jp_holder_set)[0].a[1], k_object);
    }
    calls.clear();
    call_ptr(ctx(), 0x0034EB00, 0u, k_mode);
    ASSERT_EQ(of(jp_holder_release).size(), 2u);
    EXPECT_EQ(of(jp_holder_release)[0].a[0], k_mode + 156496);
    EXPECT_EQ(of(jp_holder_release)[1].a[0], k_mode + 156504);
    EXPECT_EQ(of(jp_mode_release).size(), 1u);
    st<u8>(ctx(), k_mode + 428, 1);
    EXPECT_EQ(call_ptr(ctx(), 0x00350500, 0u, k_mode), 1u);

    // The shot mode's holder at +552.
    calls.clear();
    call_ptr(ctx(), 0x00351ED0, 0u, k_mode);
    ASSERT_EQ(of(jp_holder_release).size(), 1u);
    EXPECT_EQ(of(jp_holder_release)[0].a[0], k_mode + 552);
}

// The emitter effect-record mode: vtable 0x4E6480, its record at +3600, the handler's jump table
// at 0x4C1B80 and the volley mode's Japanese twins.
TEST_F(JapaneseModeRecordsTest, EmitterModeRecordAtItsJapanesePlace) {
    const u32 r = k_mode + 3600;
    call_ptr(ctx(), 0x00354160, 0u, k_mode, k_owner);
    ASSERT_EQ(of(k_volley_ctor).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004E6480u);
    EXPECT_EQ(ld<u16>(ctx(), r + 108), 0xFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), r + 120), 0xFFFFFFFFu);
    ASSERT_EQ(of(k_identity).size(), 1u);
    EXPECT_EQ(of(k_identity)[0].a[0], r + 32);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 3344 + 108), 0u);

    // Code 184 through the Japanese table to the finish body (+0x88), then the base's handler.
    st<u32>(ctx(), 0x004C1B80 + 4, 0x00353EC0 + 0x88);
    st<u8>(ctx(), r, 1);
    st<u32>(ctx(), r + 104, k_slot);
    call_ptr(ctx(), 0x00353EC0, 0u, k_mode, 0u, 184u);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 2u);
    EXPECT_EQ(ld_f(ctx(), r + 4), 30.0f);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    ASSERT_EQ(of(k_volley_events).size(), 1u);
    EXPECT_EQ(of(k_volley_events)[0].a[2], 184u);

    // The release step stops the record at once and goes on into the volley mode's twin.
    st<u32>(ctx(), r + 20, k_object);
    calls.clear();
    call_ptr(ctx(), 0x00353DE0, 0u, k_mode);
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 104), 0u);
    EXPECT_EQ(of(k_release).size(), 1u);
    EXPECT_EQ(of(k_volley_release).size(), 1u);
}

// The Japanese record step's table lists two entries inside its probe hit handling, which no guest
// code enters: entered there, the step ends through the fatal dump naming the entry.
TEST_F(JapaneseModeRecordsTest, TheRecordStepsInnerEntriesAreListedAndEndTheProgram) {
    ASSERT_TRUE(testing_support::program_has(1, 0x00352C80));
    for (u32 at : {0x00353030u, 0x00353074u}) {
        EXPECT_TRUE(testing_support::program_has(1, at)) << std::hex << at;
        char want[96];
        snprintf(want, sizeof want, "effect record step entered at %08X, inside its probe hit handling", at);
        EXPECT_DEATH(call_ptr(ctx(), at, 0u, k_mode + 3600, k_mode), want) << std::hex << at;
    }
}

// The launch group at +156512 with the Japanese data words and its 96-byte landing records.
TEST_F(JapaneseModeRecordsTest, LaunchGroupWithNinetySixByteLandingRecords) {
    const u32 g = k_mode + 156512;
    st<u16>(ctx(), 0x004BA880, 3);
    st<u32>(ctx(), 0x004BACB0, 7);
    st<u32>(ctx(), 0x004BACB8, 8);
    call_ptr(ctx(), 0x00355E50, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), g + 88), 3u);
    ASSERT_EQ(of(k_alloc).size(), 2u);
    EXPECT_EQ(of(k_alloc)[0].a[0], 3u * 128 + 16);
    EXPECT_EQ(of(k_alloc)[1].a[0], 3u * 96 + 16);
    ASSERT_EQ(of(k_array).size(), 2u);
    EXPECT_EQ(of(k_array)[0].a[1], 0x00354F00u);  // the entries' constructor
    EXPECT_EQ(of(k_array)[1].a[1], 0x00354EB0u);  // the landing records'
    EXPECT_EQ(of(k_array)[1].a[3], 96u);
    const u32 records = ld<u32>(ctx(), g + 84);
    EXPECT_EQ(ld<s32>(ctx(), records + 96 * 2 + 12), 8);  // record 2's second sound

    // The record constructor also starts the idle time at 0.
    st_f(ctx(), records + 96 + 80, 5.0f);
    call_ptr(ctx(), 0x00354EB0, 0u, records + 96);
    EXPECT_EQ(ld_f(ctx(), records + 96 + 80), 0.0f);
    EXPECT_EQ(ld<s32>(ctx(), records + 96 + 8), -1);

    // Landing: the per-frame update steps record 1, 96 bytes on; a quiet slot is let go once the
    // summed frame steps pass 48.0.
    st<u32>(ctx(), k_owner + 260, 1);  // no chain update
    st<s32>(ctx(), g, 2);
    st<s32>(ctx(), g + 100, 2);
    st<u32>(ctx(), records + 96, k_object);
    st<u32>(ctx(), records + 96 + 4, k_slot);
    answers[k_busy] = 1;
    for (f32 dt : {30.0f, 18.0f}) {
        calls.clear();
        call_ptr(ctx(), 0x00355EA0, 0u, k_mode, dt);
        EXPECT_EQ(ld<u32>(ctx(), records + 96 + 4), k_slot) << dt;
        EXPECT_TRUE(of(k_slot_end).empty());
    }
    EXPECT_EQ(ld_f(ctx(), records + 96 + 80), 48.0f);
    call_ptr(ctx(), 0x00355EA0, 0u, k_mode, 0.5f);
    EXPECT_EQ(ld<u32>(ctx(), records + 96 + 4), 0u);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), records + 96), k_object);  // the landing object stays
    EXPECT_EQ(ld<s32>(ctx(), g), 2);
}

// The chain update reads the element library's static identity and its guard at their Japanese
// places (0x41BD80, 0x506F08) and the anchors 256 bytes further on; an owner answering 0.0
// switches all 200 links off.
TEST_F(JapaneseModeRecordsTest, ChainUpdateWithTheJapaneseStaticMatrixAndMembers) {
    constexpr u32 k_matrix16 = 0x002AF0D0, k_record_of = 0x001520B0, k_turned = 0x00151F10, k_blend = 0x00155220,
                  k_mode_vt = 0x00D10200, k_mode_slot116 = 0x00D00030, k_owner_vt = 0x00D10300, k_owner_176 = 0x00D00040,
                  k_owner_236 = k_float_zero, k_list = 0x00380000, k_root = 0x00381000, k_root_vt = 0x00D10400,
                  k_switch = 0x00D00060, k_records = 0x00390000;
    install_jp({k_identity, k_matrix16, k_record_of, k_turned, k_blend, k_length, k_mode_slot116, k_owner_176, k_owner_236,
                k_switch});
    answers[k_record_of] = k_records;
    st<u32>(ctx(), k_mode + 132, k_mode_vt);
    st<u32>(ctx(), k_mode_vt + 116, k_mode_slot116);
    st<u32>(ctx(), k_owner + 276, k_owner_vt);
    st<u32>(ctx(), k_owner_vt + 176, k_owner_176);
    st<u32>(ctx(), k_owner_vt + 236, k_owner_236);
    st<u32>(ctx(), k_list + 256, k_root);
    st<u32>(ctx(), k_root + 16, k_root_vt);
    st<u32>(ctx(), k_root_vt + 28, k_switch);
    for (u32 k = 0; k < 200; ++k) st<u32>(ctx(), k_mode + 256 + 944 + 768 * k, k_list);  // no poll: test set-up
    st<u16>(ctx(), k_mode + 156360, 5);      // chain 0's anchor (European +156104)
    st<u16>(ctx(), k_mode + 156362, 6);
    st<u8>(ctx(), 0x00506F08, 0);
    st<u8>(ctx(), 0x00500088, 0x5A);  // the European guard is not the Japanese one
    call_ptr(ctx(), 0x0034FF20, 0u, k_mode, 1.0f);
    ASSERT_EQ(of(k_matrix16).size(), 1u);
    EXPECT_EQ(of(k_matrix16)[0].a[0], 0x0041BD80u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00506F08), 1u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 0x5Au);
    ASSERT_FALSE(of(k_record_of).empty());
    EXPECT_EQ(of(k_record_of)[0].a[1], 5u);
    EXPECT_EQ(of(k_owner_176).size(), 1u);
    EXPECT_EQ(of(k_switch).size(), 400u);
    EXPECT_EQ(of(k_switch)[0].a[1], 1u);
}

// The launch group's frame step waits for the Japanese launch interval (0x4BA890).
TEST_F(JapaneseModeRecordsTest, LaunchStepWaitsForTheJapaneseInterval) {
    constexpr u32 k_owner_vt = 0x00D10300, k_create = 0x00D00040, k_motion = 0x00392000;
    install_jp({k_create});
    st<u32>(ctx(), k_owner + 276, k_owner_vt);
    st<u32>(ctx(), k_owner_vt + 216, k_create);
    st<u32>(ctx(), k_owner + 4000, k_motion);
    const u32 g = k_mode + 156512, entries = 0x00393000;
    st<s32>(ctx(), g, 1);
    st<u32>(ctx(), g + 80, entries);
    st<s32>(ctx(), g + 88, 2);
    st_f(ctx(), 0x004BA890, 10.0f);
    st_f(ctx(), 0x004B4040, 0.0f);  // the European interval would launch at once
    call_ptr(ctx(), 0x003546F0, 0u, g, k_mode, 4.0f);
    EXPECT_TRUE(of(k_create).empty());
    EXPECT_EQ(ld_f(ctx(), g + 96), 4.0f);
    EXPECT_EQ(ld<s32>(ctx(), g + 100), 0);
}

// Where a Japanese body reads data or calls a function that no description places, it stops
// there, naming it.
TEST_F(JapaneseModeRecordsTest, StopsWhereNoJapaneseAddressIsKnown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Stop {
        u32 at;
        std::string stops_at;
    };
    const Stop stops[] = {
        {0x0034DEC0, testing_support::unknown_japanese_datum("pulse-emitter mode constructor: its vtable", 0x004DF630)},
        {0x00351020, testing_support::unknown_japanese_datum("chain mode base: its vtable", 0x004DF850)},
        {0x00351FC0, testing_support::unknown_japanese_datum("shot mode: its vtable", 0x004DF8D0)},
        {0x0034E510, testing_support::unknown_japanese_datum("remapped-record mode reset: its first record word", 0x004B45A0)},
        {0x003523C0, "effect-record mode set-up: a record word"},
        {0x00353FD0, "emitter effect-record mode: its base records' first word"},
        {0x003544F0, "attached-effect mode set-up: a record value"},
        {0x00350DB0, "chain mode load: an anchor's name"},
        {0x003524C0, "call to func_003379F0, which is not built for the Japanese release"},
        {0x00354570, "call to func_00316C10, which is not built for the Japanese release"},
        {0x0034C0B0, "call to func_003459C0, which is not built for the Japanese release"},
        {0x0034DE50, "call to func_003483B0, which is not built for the Japanese release"},
    };
    for (const Stop& s : stops) EXPECT_DEATH(call_ptr(ctx(), s.at, 0u, k_mode, k_owner), s.stops_at) << std::hex << s.at;
}

}  // namespace
}  // namespace modes_e_test
