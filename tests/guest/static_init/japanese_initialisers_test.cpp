// The Japanese release's static initialisers, at their European address + 0x6900: the same steps
// over the Japanese globals, records, tables and callees. Where a callee has no Japanese address
// that the program has, the initialiser ends there in the fatal dump naming it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/guest/static_init/static_init_fixture.h"

namespace guest {
GUEST_DECLARE2(func_004BE730, 0x004BE730, 0x004C5030);
GUEST_DECLARE2(func_004BE780, 0x004BE780, 0x004C5080);
GUEST_DECLARE2(func_004BE850, 0x004BE850, 0x004C5150);
GUEST_DECLARE2(func_004BE8A0, 0x004BE8A0, 0x004C51A0);
GUEST_DECLARE2(func_004BF740, 0x004BF740, 0x004C6040);
GUEST_DECLARE2(func_004C22B0, 0x004C22B0, 0x004C8BB0);
GUEST_DECLARE2(func_004C2310, 0x004C2310, 0x004C8C10);
GUEST_DECLARE2(func_004C3FD0, 0x004C3FD0, 0x004CA8D0);
GUEST_DECLARE2(func_004C40C0, 0x004C40C0, 0x004CA9C0);
GUEST_DECLARE2(func_004C41F0, 0x004C41F0, 0x004CAAF0);
GUEST_DECLARE2(func_004C42C0, 0x004C42C0, 0x004CABC0);
GUEST_DECLARE2(func_004C4330, 0x004C4330, 0x004CAC30);
GUEST_DECLARE2(func_004C4370, 0x004C4370, 0x004CAC70);
GUEST_DECLARE2(func_004C4380, 0x004C4380, 0x004CAC80);
GUEST_DECLARE2(func_004C5550, 0x004C5550, 0x004CBE50);
GUEST_DECLARE2(func_004C54C0, 0x004C54C0, 0x004CBDC0);
GUEST_DECLARE2(func_004C8100, 0x004C8100, 0x004CEA00);
GUEST_DECLARE2(func_004C8090, 0x004C8090, 0x004CE990);
GUEST_DECLARE2(func_004C5790, 0x004C5790, 0x004CC090);
GUEST_DECLARE2(func_004C3F60, 0x004C3F60, 0x004CA860);
GUEST_DECLARE2(func_004C4040, 0x004C4040, 0x004CA940);
GUEST_DECLARE2(func_004C4130, 0x004C4130, 0x004CAA30);
GUEST_DECLARE2(func_004C4170, 0x004C4170, 0x004CAA70);
GUEST_DECLARE2(func_004C41B0, 0x004C41B0, 0x004CAAB0);
GUEST_DECLARE2(func_004C4200, 0x004C4200, 0x004CAB00);
GUEST_DECLARE2(func_004C43C0, 0x004C43C0, 0x004CACC0);
GUEST_DECLARE2(func_004C4450, 0x004C4450, 0x004CAD50);
GUEST_DECLARE2(func_004C44F0, 0x004C44F0, 0x004CADF0);
GUEST_DECLARE2(func_004C5570, 0x004C5570, 0x004CBE70);
GUEST_DECLARE2(func_004C5640, 0x004C5640, 0x004CBF40);
GUEST_DECLARE2(func_004C8010, 0x004C8010, 0x004CE910);
GUEST_DECLARE2(func_004C85C0, 0x004C85C0, 0x004CEEC0);
GUEST_DECLARE2(func_004C85E0, 0x004C85E0, 0x004CEEE0);
GUEST_DECLARE2(func_004C8680, 0x004C8680, 0x004CEF80);
GUEST_DECLARE2(func_004C7D70, 0x004C7D70, 0x004CE670);
GUEST_DECLARE2(func_004C7F90, 0x004C7F90, 0x004CE890);
GUEST_DECLARE2(func_004C81F0, 0x004C81F0, 0x004CEAF0);
}  // namespace guest

namespace {

using namespace guest;
using namespace static_init_test;
using testing_support::unknown_japanese_datum;

constexpr u32 k_shift = 0x6900;
constexpr u32 k_jp_pointer_array = 0x002AE1F0, k_jp_task_ctor = 0x0013A040;

// One Japanese initialiser: its European address, and either what it leaves (its callees'
// Japanese calls, its registrations oldest first and the words it stores) or where it stops (a
// callee the Japanese program lacks, a Japanese address its table has no function at, or a datum
// with no known Japanese address).
struct JapaneseCase {
    const char* name;
    GuestFunction init;
    u32 eu;
    std::string stops_at;  // empty: it runs to its end
    std::vector<Call> calls;
    std::vector<Registration> registered;
    std::vector<std::pair<u32, u32>> words;
};

class JapaneseInitialisers : public StaticInitTest {
protected:
    // The Japanese table: the registration, and fakes at the two Japanese callees where the
    // program has them.
    void japanese() {
        g_release_index = 1;
        std::vector<GuestFunctionRecord> records = {{0x00102A50, 4, fake_register, "registration"}};
        if (testing_support::program_has(1, k_jp_pointer_array))
            records.push_back({k_jp_pointer_array, 4, fake<k_jp_pointer_array, 3>, "pointer array set-up"});
        if (testing_support::program_has(1, k_jp_task_ctor)) records.push_back({k_jp_task_ctor, 4, fake<k_jp_task_ctor, 2>, "task ctor"});
        h.install(records);
        h.reset_context();
    }
    void run_japanese(const JapaneseCase& c) {
        SCOPED_TRACE(c.name);
        const u32 jp = c.eu + k_shift;
        EXPECT_TRUE(testing_support::program_has(1, jp)) << std::hex << jp;
        g_calls.clear();
        st<u32>(ctx(), HEAD_JP, 0);
        if (!c.stops_at.empty()) {
            EXPECT_DEATH(call(ctx(), c.init, 0x00102ABCu), c.stops_at.c_str());
            return;
        }
        for (const auto& [at, value] : c.words) st<u32>(ctx(), at, 0xDEADBEEF);
        const u32 sp = reg(ctx(), SP);
        call(ctx(), c.init, 0x00102ABCu);
        EXPECT_EQ(reg(ctx(), SP), sp);
        EXPECT_EQ(g_calls, c.calls);
        std::vector<Registration> got = chain();
        ASSERT_EQ(got.size(), c.registered.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const Registration& w = c.registered[c.registered.size() - 1 - i];
            EXPECT_EQ(got[i].record, w.record);
            EXPECT_EQ(got[i].destructor, w.destructor);
            EXPECT_EQ(got[i].object, w.object);
        }
        for (const auto& [at, value] : c.words) EXPECT_EQ(ld<u32>(ctx(), at), value) << std::hex << at;
    }
    // The stop at a Japanese callee the program's table lacks, or its run through the fake.
    // The kind-0 constructor has its Japanese record in the render-state area, which this test
    // program leaves out (the render-state tests show it stopping at its base constructor).
    static constexpr const char* k_kind0_stop =
        "call to 002B6050, which is not a known function";
    static inline u32 s_answer = 0;
    static void fake_answer(GuestContext* c, u32 entry) {
        fake<0x00242B60, 0>(c, entry);
        ret(c, s_answer);
    }
    static void print_battle_offset(GuestContext* c, u32) {
        std::fprintf(stderr, "battle offset %.2f\n", ld_f(c, 0x004BDB10));
        std::fflush(stderr);
    }
    static const char* unless_present(u32 jp, const char* message) { return testing_support::program_has(1, jp) ? "" : message; }
};

TEST_F(JapaneseInitialisers, EachBuildsTheJapaneseGlobalsOrStopsAtItsUnplacedCallee) {
    japanese();
    const JapaneseCase cases[] = {
        {"pointer array holder", func_004BE730, 0x004BE730,
         testing_support::program_has(1, k_jp_pointer_array) ? unknown_japanese_datum("pointer_array_holder's destructor record", 0x00500448)
                                                             : "call to 002AE1F0, which is not a known function",
         {}, {}, {}},
        {"pad hold task", func_004BE780, 0x004BE780, unless_present(k_jp_task_ctor, "call to 0013A040, which is not a known function"),
         {{k_jp_task_ctor, {0x0052A790, 512}}},
         {{0x0052A780, 0x0013AA90, 0x0052A790}},
         {{0x0052A790 + 56, 0x004CF190}, {0x0052A790 + 20, 0x004CF198}, {0x0052A790 + 36, 0x004CF1A4}, {0x0052A790 + 92, ONE},
          {0x0052A790 + 100, 0x004CF200}, {0x0052A790 + 108, 0x004CF200}, {0x0052A790 + 96, 0}, {0x0052A790 + 104, 0}}},
        // The array routine constructs the records through the table: their constructor has no
        // Japanese address.
        {"tree root records", func_004BE850, 0x004BE850, "call to 00142440, which is not a known function", {}, {}, {}},
        {"element state packet", func_004BE8A0, 0x004BE8A0, "call to func_002B1A50, which is not built for the Japanese release", {}, {}, {}},
        {"unit kind param", func_004BF740, 0x004BF740, k_kind0_stop, {}, {}, {}},
        {"application object", func_004C22B0, 0x004C22B0, "call to func_002AA590, which is not built for the Japanese release", {}, {}, {}},
        {"adx objects", func_004C2310, 0x004C2310, "call to func_0029E260, which is not built for the Japanese release", {}, {}, {}},
        {"gs mode packets", func_004C3FD0, 0x004C3FD0, unknown_japanese_datum("prmodecont_packets", 0x005395F0), {}, {}, {}},
        {"device list", func_004C40C0, 0x004C40C0, unknown_japanese_datum("engine_device_list", 0x00539860), {}, {}, {}},
        {"lock count", func_004C41F0, 0x004C41F0, unknown_japanese_datum("engine_lock_count", 0x00500208), {}, {}, {}},
        {"thread list", func_004C42C0, 0x004C42C0, unknown_japanese_datum("engine_thread_list", 0x00539910), {}, {}, {}},
        {"state packet 1", func_004C4330, 0x004C4330, unknown_japanese_datum("render_state_packet_1", 0x00539948), {}, {}, {}},
        {"screen offset", func_004C4370, 0x004C4370, unknown_japanese_datum("gs_screen_offset", 0x00500220), {}, {}, {}},
        {"state packet 2", func_004C4380, 0x004C4380, unknown_japanese_datum("render_state_packet_2", 0x00539BA0), {}, {}, {}},
        {"save data", func_004C5550, 0x004C5550, "call to func_002D9E30, which is not built for the Japanese release", {}, {}, {}},
        {"scene colour records", func_004C54C0, 0x004C54C0, unknown_japanese_datum("scene_colour_records", 0x00539BE0), {}, {}, {}},
        {"tint colour table", func_004C8100, 0x004C8100, unknown_japanese_datum("tint_colour_table", 0x0053BE40), {}, {}, {}},
        {"sprite unit kind param", func_004C8090, 0x004C8090, unknown_japanese_datum("sprite_unit_kind_param", 0x0053BB10), {}, {}, {}},
        {"stage parameter sets", func_004C5790, 0x004C5790, k_kind0_stop, {}, {}, {}},
    };
    for (const JapaneseCase& c : cases) run_japanese(c);
}

// The initialisers whose tables, objects or class tables lie in initialised data that has no
// Japanese address: each runs up to its first use of such a datum (or a callee before it) and ends
// in the fatal dump naming it.
TEST_F(JapaneseInitialisers, EachStopsAtItsFirstUnplacedDatum) {
    japanese();
    const struct {
        const char* name;
        GuestFunction init;
        u32 eu;
        std::string stops_at;
    } cases[] = {
        {"vu1 call blocks", func_004C3F60, 0x004C3F60, unknown_japanese_datum("vu1_program_table", 0x004B2330)},
        {"default parent node", func_004C4040, 0x004C4040, "call to 002A6630, which is not a known function"},
        {"registered object 1", func_004C4130, 0x004C4130, unknown_japanese_datum("registered_objects", 0x004B26D0)},
        {"registered object 2", func_004C4170, 0x004C4170, unknown_japanese_datum("registered_objects", 0x004B26D8)},
        {"registered object 3", func_004C41B0, 0x004C41B0, unknown_japanese_datum("registered_objects", 0x004B26E0)},
        {"interrupt callback set", func_004C4200, 0x004C4200, unknown_japanese_datum("the interrupt callback set's class tables", 0x004DACD0)},
        {"gs memory manager", func_004C43C0, 0x004C43C0, unknown_japanese_datum("gs_memory_manager", 0x00539BC0)},
        {"screen layout", func_004C4450, 0x004C4450, unknown_japanese_datum("screen_layout_constants", 0x004B2760)},
        // The count's float has its Japanese place; its 56 targets have none.
        {"converted count", func_004C44F0, 0x004C44F0, unknown_japanese_datum("the converted count's halfwords", 0x004102F4)},
        {"random pick", func_004C5570, 0x004C5570, "call to 00242B60, which is not a known function"},
        {"mode vectors", func_004C5640, 0x004C5640, unknown_japanese_datum("mode_vector_constants", 0x004B3FD0)},
        {"view points", func_004C8010, 0x004C8010, unknown_japanese_datum("drawable_view_points", 0x004B7660)},
        {"emitter parameter", func_004C85C0, 0x004C85C0, unknown_japanese_datum("the emitter parameter's source word", 0x004B3F88)},
        {"rotation radians", func_004C85E0, 0x004C85E0, unknown_japanese_datum("mode_rotation_radians", 0x004B9DB0)},
        {"halfword copies", func_004C8680, 0x004C8680, unknown_japanese_datum("the second copied word", 0x004B43A8)},
        {"fighter parameter set", func_004C7D70, 0x004C7D70, unknown_japanese_datum("fighter_param_set", 0x004B70D0)},
        {"side presets", func_004C81F0, 0x004C81F0, unknown_japanese_datum("side_presets_a", 0x004B84F0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(testing_support::program_has(1, c.eu + k_shift)) << std::hex << c.eu + k_shift;
        EXPECT_DEATH(call(ctx(), c.init, 0x00102ABCu), c.stops_at.c_str());
    }
}

// The random pick table: the question is asked before each of the eight stores, and the Japanese
// table at 0x4B93D0 gets the entries of the answer (0 in the Japanese program); the European
// table is left alone.
TEST_F(JapaneseInitialisers, TheRandomPickAsksTheJapaneseQuestionFirst) {
    japanese();
    h.add(0x00242B60, fake_answer, "release answer");
    const struct {
        u32 answer;
        s16 want[8];
    } cases[] = {{0, {7, 4, 6, 5, 1, 1, -1, -1}}, {2, {7, 4, 6, 5, -1, -1, -2, -2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        g_calls.clear();
        s_answer = c.answer;
        for (u32 i = 0; i < 8; ++i) {
            st<s16>(ctx(), 0x004B93D0 + 2 * i, 0x5555);
            st<s16>(ctx(), 0x004B2B80 + 2 * i, 0x5555);
        }
        call(ctx(), func_004C5570, 0x00102ABCu);
        EXPECT_EQ(g_calls.size(), 8u);
        for (u32 i = 0; i < 8; ++i) {
            EXPECT_EQ(ld<s16>(ctx(), 0x004B93D0 + 2 * i), c.want[i]) << i;
            EXPECT_EQ(ld<s16>(ctx(), 0x004B2B80 + 2 * i), 0x5555) << i;
        }
    }
}

// The battle unit parameter: the Japanese data float at 0x49B7D8 less 100 goes to the Japanese
// battle_offset_value at 0x4BDB10 before the kind-0 constructor runs (its fake prints what it
// finds there); the destructor record that follows has no Japanese address.
TEST_F(JapaneseInitialisers, TheBattleOffsetComesFromTheJapaneseFloat) {
    japanese();
    h.add(0x002B6050, print_battle_offset, "kind-0 ctor");
    st_f(ctx(), 0x0049B7D8, 123.5f);
    st_f(ctx(), 0x00495038, 999.0f);
    st_f(ctx(), 0x004BDB10, 0.0f);
    EXPECT_DEATH(call(ctx(), func_004C7F90, 0x00102ABCu),
                 "battle offset 23\\.50(.|\n)*" + unknown_japanese_datum("battle_unit_kind_param's destructor record", 0x0053ACE0));
}

// The destructors and element routines these initialisers hand on whose Japanese addresses no
// description gives keep their European values: the Japanese program has no function there, so
// the destructor chain's run (or the array routine) ends in the fatal dump naming the address.
TEST_F(JapaneseInitialisers, TheUnplacedCodeAddressesAreNoJapaneseFunction) {
    for (u32 a : {0x0013AA90u, 0x00142440u, 0x00142250u, 0x00142220u, 0x002B19F0u, 0x0017EAB0u, 0x002375C0u, 0x0029E1E0u,
                  0x0029DFB0u, 0x002B1FF0u, 0x002A44C0u, 0x002AAD50u})
        EXPECT_FALSE(testing_support::program_has(1, a)) << std::hex << a << " is a Japanese function now: give its address";
}

}  // namespace
