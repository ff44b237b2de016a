// The shot volley's timer, count and arming, and the salvo's free-record launch, over the homing
// shot records with a faked manager and matrix services.
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

using namespace guest::modes_e;

// Guest functions that the volley and salvo code may call, named by entry address. SetUp replaces
// them with fakes that log their arguments, so the tests can check calls as well as memory.
constexpr u32 k_static_identity = 0x0013AEA0, k_set_row3 = 0x00164B80, k_copy = 0x0013ADA0, k_row_of = 0x00147BD0,
              k_unit = 0x00147BA0, k_product = 0x002ABB90, k_identity = 0x002AC130, k_element = 0x00158A30,
              k_row3 = 0x001DFB00, k_translation = 0x001DFA10, k_vec_mat_sdk = 0x001064F8;
// These entries exist for the test alone: SetUp stores them in made-up class tables, so a virtual
// call through a guest object's table lands on a fake.
constexpr u32 k_target_matrix = 0x00D00000, k_create = 0x00D00010, k_pool_owner = 0x00D00020,
              k_obj_command = 0x00D00030, k_obj_place = 0x00D00040;
constexpr u32 k_volley = 0x00100000, k_manager = 0x00110000, k_target = 0x00120000, k_place = 0x00130000,
              k_battle = 0x00140000, k_el = 0x00150000, k_mode = 0x00160000, k_salvo = 0x00170000,
              k_object = 0x00190000;

// Lays out a manager, a target, a launch place and a battle state in guest memory, links them to
// the fakes through class tables, and initialises the volley before each test.
class VolleyTest : public ModesETest {
protected:
    // The fake target-matrix method takes its output matrix in argument 0 and fills in just the
    // translation at +48. The values 7, 8, 9 differ from the place's 1, 2, 3 and the element's 4,
    // 5, 6, so one coordinate is enough to tell which source a position came from.
    void effects(GuestContext* c, u32 entry) override {
        if (entry == k_target_matrix) vec(arg<0>(c) + 48, 7.0f, 8.0f, 9.0f);
    }
    void SetUp() override {
        install({k_static_identity, k_set_row3, k_copy, k_row_of, k_unit, k_product, k_identity, k_element, k_row3,
                 k_translation, k_vec_mat_sdk, k_target_matrix, k_create, k_pool_owner, k_obj_command,
                 k_obj_place});
        // The manager keeps its class table pointer at +276, a shot object at +144 and the target
        // at +12, so each gets a table of its own.
        st<u32>(ctx(), k_manager + 276, 0x00D10100);
        st<u32>(ctx(), 0x00D10100 + 216, k_create);
        st<u32>(ctx(), 0x00D10100 + 208, k_pool_owner);
        st<u32>(ctx(), k_object + 144, 0x00D10200);
        st<u32>(ctx(), 0x00D10200 + 104, k_obj_command);
        st<u32>(ctx(), 0x00D10200 + 116, k_obj_place);
        st<u32>(ctx(), k_target + 12, 0x00D10000);
        st<u32>(ctx(), 0x00D10000 + 40, k_target_matrix);
        vec(k_place + 48, 1.0f, 2.0f, 3.0f);
        vec(k_el + 112, 4.0f, 5.0f, 6.0f);
        answers[k_element] = k_el;
        st<u32>(ctx(), battle_state_ptr, k_battle);
        ModesEBattle::time_step.set(ctx(), k_battle, 0.5f);
        // After the kind, 44, come two sound values: the second, 11, ends up in the records' sound
        // field, and the salvo test shows the first going to sound_at.
        call(ctx(), func_00342A80, 0u, k_volley, 44u, 10u, 11u);
    }
    void start(u32 count) { call(ctx(), func_00342A00, 0u, k_volley, k_manager, k_target, k_place, count); }
    void step(f32 dt) { call(ctx(), func_00342850, 0u, k_volley, k_mode, dt); }
};

// With steps of 1.0 the timer reaches 4.0 on step 4, launches at exactly that value and starts
// again from zero, which gives 4, 8 and 12. Disarming is left to the step after the last launch,
// so armed clears on 13, and the steps up to 16 show that no fourth launch follows.
TEST_F(VolleyTest, CountThreeLaunchesEveryFourSteps) {
    // Shot records begin at +64 and are 80 bytes apart, so index 15 lies at 64 + 1200 = +1264.
    EXPECT_EQ(HomingShot::sound.get(ctx(), k_volley + 64 + 80 * 15), 11);
    start(3);
    EXPECT_EQ(ShotVolley::armed.get(ctx(), k_volley), 1);
    // The start copies the launch place's translation to +32 and the target's to +48; the extra 8
    // picks z, 3.0 and 9.0 here.
    EXPECT_EQ(ld_f(ctx(), k_volley + 32 + 8), 3.0f);
    EXPECT_EQ(ld_f(ctx(), k_volley + 48 + 8), 9.0f);
    std::vector<u32> launched_at;
    u32 cleared_at = 0;
    for (u32 n = 1; n <= 16; ++n) {  // no poll: test loop
        // Emptying the log before the step makes any create call found afterwards belong to step
        // n.
        calls.clear();
        step(1.0f);
        if (!of(k_create).empty()) launched_at.push_back(n);
        if (cleared_at == 0 && ShotVolley::armed.get(ctx(), k_volley) == 0) cleared_at = n;
    }
    EXPECT_EQ(launched_at, (std::vector<u32>{4, 8, 12}));
    EXPECT_EQ(cleared_at, 13u);
    EXPECT_EQ(ShotVolley::launched.get(ctx(), k_volley), 3);  // counted although no object was made
}

TEST_F(VolleyTest, LaunchHomesOnElementThreeFromTheLaunchPoint) {
    start(1);
    calls.clear();
    step(9.0f);  // past 4.0 in one step: one launch, the timer starts again
    auto create = of(k_create);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].a[1], 44u);
    EXPECT_EQ(of(k_element)[0].a[0], k_target + 128);
    EXPECT_EQ(of(k_element)[0].a[1], 3u);
    EXPECT_EQ(of(k_copy)[0].a[1], k_manager + 352);
    // The start had put the target matrix's y, 8.0, here. The launch replaces it with the
    // element's 5.0, so the aim is taken afresh when a shot leaves.
    EXPECT_EQ(ld_f(ctx(), k_volley + 48 + 4), 5.0f);
    // The overshoot is dropped, not carried over: 9.0 - 4.0 would leave 5.0, enough for another
    // launch on the very next step.
    EXPECT_EQ(ShotVolley::timer.get(ctx(), k_volley), 0.0f);
    calls.clear();
    // The launched count has already reached 1, so this step disarms the volley although 9.0 is
    // past the launch time.
    step(9.0f);
    EXPECT_TRUE(of(k_create).empty());
    EXPECT_EQ(ShotVolley::armed.get(ctx(), k_volley), 0);
}

TEST_F(VolleyTest, CountZeroAndStop) {
    // A count of zero is met from the outset, so the first step disarms without waiting for 4.0.
    start(0);
    step(1.0f);
    EXPECT_EQ(ShotVolley::armed.get(ctx(), k_volley), 0);
    EXPECT_TRUE(of(k_create).empty());
    start(2);
    call(ctx(), func_003429E0, 0u, k_volley);
    EXPECT_EQ(ShotVolley::armed.get(ctx(), k_volley), 0);
    EXPECT_EQ(ShotVolley::target.get(ctx(), k_volley), 0u);
    // Five steps of 1.0 add up to 5.0, past the point where an armed volley would launch.
    for (int i = 0; i < 5; ++i) step(1.0f);  // no poll: test loop
    EXPECT_TRUE(of(k_create).empty());
}

TEST_F(VolleyTest, SalvoTakesTheFirstFreeRecord) {
    u32 target_matrix = 0x00180000;
    // The salvo takes its aim from a matrix that the target points to at +1040, hence values
    // unlike the 7, 8, 9 of the faked class-table method.
    st<u32>(ctx(), k_target + 1040, target_matrix);
    vec(target_matrix + 48, 20.0f, 21.0f, 22.0f);
    call(ctx(), func_00341AA0, 0u, k_salvo, 45u, 1u, 2u);
    EXPECT_EQ(ShotSalvo::kind.get(ctx(), k_salvo), 45);
    // The salvo's records start at +0, so +320 is index 4, the last of five.
    EXPECT_EQ(HomingShot::sound_at.get(ctx(), k_salvo + 320), 1);
    // Marks record 0 as in use through its first byte, so the search has to move on to the record
    // at +80.
    st<u8>(ctx(), k_salvo, 1);
    answers[k_create] = k_object;
    calls.clear();
    call(ctx(), func_003419D0, 0u, k_salvo, k_manager, k_target, k_place);
    EXPECT_EQ(of(k_create).at(0).a[1], 45u);
    u32 shot = k_salvo + 80;
    EXPECT_EQ(HomingShot::active.get(ctx(), shot), 1);
    EXPECT_EQ(HomingShot::directed.get(ctx(), shot), 1);
    EXPECT_EQ(HomingShot::element.get(ctx(), shot), 0u);
    EXPECT_EQ(ld_f(ctx(), shot + 16 + 8), 22.0f);
    // With the five records busy the launch gives up before calling any fake, so no object is made
    // that no record could hold.
    for (u32 i = 0; i < 5; ++i) st<u8>(ctx(), k_salvo + 80 * i, 1);  // no poll: test set-up
    calls.clear();
    call(ctx(), func_003419D0, 0u, k_salvo, k_manager, k_target, k_place);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace modes_e_test

namespace modes_e_test {
namespace {

using namespace guest::modes_e;

// The Japanese twins of the volley, the salvo and the homing shot: the same functions at their
// Japanese addresses, over the Japanese battle state pointer and constants.
class JapaneseVolleyTest : public ModesETest {
protected:
    static constexpr u32 k_volley = 0x00100000, k_target = 0x00120000, k_place = 0x00130000, k_battle = 0x00140000,
                         k_other_battle = 0x00148000, k_mode = 0x00160000, k_object = 0x00190000;
    static constexpr u32 k_target_matrix = 0x00D00000, k_obj_release = 0x00D00050;
    void effects(GuestContext* c, u32 entry) override {
        if (entry == k_target_matrix) vec(arg<0>(c) + 48, 7.0f, 8.0f, 9.0f);
    }
    void SetUp() override {
        install_jp({k_target_matrix, k_obj_release});
        st<u32>(ctx(), k_target + 12, 0x00D10000);
        st<u32>(ctx(), 0x00D10000 + 40, k_target_matrix);
        st<u32>(ctx(), k_object + 144, 0x00D10200);
        st<u32>(ctx(), 0x00D10200 + 88, k_obj_release);
        vec(k_place + 48, 1.0f, 2.0f, 3.0f);
        // The Japanese program keeps the battle at gp - 29872; the European word names another.
        st<u32>(ctx(), 0x005070C0, k_battle);
        st<u32>(ctx(), 0x0050023C, k_other_battle);
        ModesEBattle::time_step.set(ctx(), k_battle, 0.5f);
        // Code that read the European word would find a time step of 0.0 here, and the ageing test
        // below would fail because its shot would stay at 119.8.
        ModesEBattle::time_step.set(ctx(), k_other_battle, 0.0f);
    }
};

TEST_F(JapaneseVolleyTest, TheTwinsLieAtTheirJapaneseAddresses) {
    // The two addresses of a pair are 0x5220 apart throughout, for example 0x00347CA0 -
    // 0x00342A80, so a mistyped entry shows up as a different distance.
    constexpr std::pair<u32, u32> twins[] = {{0x00342A80, 0x00347CA0}, {0x00342A00, 0x00347C20}, {0x003429E0, 0x00347C00},
                                             {0x00342850, 0x00347A70}, {0x00341AA0, 0x00346CC0}, {0x003419D0, 0x00346BF0},
                                             {0x003427E0, 0x00347A00}, {0x00343420, 0x00348640}, {0x003421B0, 0x003473D0},
                                             {0x00341B20, 0x00346D40}};
    for (const auto& [eu, jp] : twins) {
        EXPECT_TRUE(testing_support::program_has(0, eu)) << std::hex << eu;
        EXPECT_TRUE(testing_support::program_has(1, jp)) << std::hex << jp;
    }
}

// Initialise, start and stop through the Japanese table: the same record, the target's matrix
// through its slot +40.
TEST_F(JapaneseVolleyTest, StartAndStopThroughTheJapaneseTable) {
    call_ptr(ctx(), 0x00347CA0, 0u, k_volley, 44u, 10u, 11u);
    EXPECT_EQ(ShotVolley::kind.get(ctx(), k_volley), 44);
    EXPECT_EQ(HomingShot::sound.get(ctx(), k_volley + 64 + 80 * 15), 11);
    call_ptr(ctx(), 0x00347C20, 0u, k_volley, 0x00110000u, k_target, k_place, 3u);
    EXPECT_EQ(ShotVolley::armed.get(ctx(), k_volley), 1);
    EXPECT_EQ(ShotVolley::count.get(ctx(), k_volley), 3);
    EXPECT_EQ(ld_f(ctx(), k_volley + 32 + 8), 3.0f);
    EXPECT_EQ(ld_f(ctx(), k_volley + 48 + 8), 9.0f);
    call_ptr(ctx(), 0x00347C00, 0u, k_volley);
    EXPECT_EQ(ShotVolley::armed.get(ctx(), k_volley), 0);
    EXPECT_EQ(ShotVolley::target.get(ctx(), k_volley), 0u);
}

// The volley's step steps its shots with the Japanese battle state's time step: a shot at age
// 119.8 ages out at 0.5 and releases its object.
TEST_F(JapaneseVolleyTest, TheShotsStepWithTheJapaneseBattleStateTime) {
    // No start follows, so the test also shows that shots in flight are stepped without one.
    call_ptr(ctx(), 0x00347CA0, 0u, k_volley, 44u, -1, -1);
    const u32 shot = k_volley + 64 + 80 * 2;
    HomingShot::active.set(ctx(), shot, 1);
    HomingShot::object.set(ctx(), shot, k_object);
    // 119.8 + 0.5 = 120.3 crosses the age limit in a single step.
    HomingShot::age.set(ctx(), shot, 119.8f);
    call_ptr(ctx(), 0x00347A70, 0u, k_volley, k_mode, 1.0f);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(HomingShot::active.get(ctx(), shot), 0);
    EXPECT_EQ(HomingShot::object.get(ctx(), shot), 0u);
}

}  // namespace
}  // namespace modes_e_test
