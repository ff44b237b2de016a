// The sprite particle spawner over real key paths and recording elements: the build, launches
// from a seeded generator, particle steps to the end of their path, the pool's lists, reset and
// destruction.
#include <algorithm>

#include "guest/base_objects/base_objects.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

// These numbers tell the recorded class tables apart. class_table installs a table and slot_fn
// names one of its slots, so a virtual call can be counted by table and byte offset.
constexpr u32 k_element_table = 0, k_root_table = 1, k_owned_table = 2;
constexpr u32 k_rand = 0x00194460, k_ready = 0x001419B0, k_depth = 0x0014E7A0, k_alpha = 0x00162CD0;
constexpr u32 k_root_at = 420;  // the element's RootObject part

std::vector<u32> g_rand;  // the generator's next words, taken in order
// The position runs on across builds and launches within a test. A test that swaps g_rand after a
// build has to set it back to 0, or the new words are skipped.
size_t g_rand_next;
std::map<u32, u32> g_root_ready;  // root -> its answer on slot +24 (default 1)

void fake_rand(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    // Once the list is used up the generator answers 0, so a test needs to list just the words
    // whose values it checks.
    ret(ctx, g_rand_next < g_rand.size() ? g_rand[g_rand_next++] : 0u);
}
// Stands in for the element's constructor. It installs the pointers that later virtual calls go
// through: the element's table at +8, the root's address at +12 and the root's own table at root +
// 16. Without them the slot calls could not reach the recorded slots.
void fake_element_ctor(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 e = arg<0>(ctx);
    st<u32>(ctx, e + 8, class_table(k_element_table));
    st<u32>(ctx, e + 12, e + k_root_at);
    st<u32>(ctx, e + k_root_at + 16, class_table(k_root_table));
    ret(ctx, e);
}
// Answers by the root's address, which is the element's address plus 420, so a test can make a
// single element unready. Roots that are not in the map answer 1.
void fake_root_ready(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    auto it = g_root_ready.find(arg<0>(ctx));
    ret(ctx, it != g_root_ready.end() ? it->second : 1u);
}

// Lays out two particle kinds, an owner and the spawner's memory in guest memory. Nothing is built
// in SetUp: a test calls build, then sets an interval, since a built spawner starts with interval
// 0 and launches nothing.
class Spawner : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        // These are globals and outlive a test, so each test starts with no words, the first
        // position and every root ready.
        g_rand.clear();
        g_rand_next = 0;
        g_root_ready.clear();
        fake(k_rand, fake_rand);
        fake(0x0014D9D0, fake_element_ctor);
        fake(slot_fn(k_root_table, 24), fake_root_ready);
        for (u32 a : {0x0014D830u, k_depth, 0x0014E900u, 0x00162D00u, 0x00162CF0u, 0x00162CE0u, k_alpha, 0x001A7FF0u})
            fake(a, recording_fake);
        // Two kinds: a path along x of three keys ending at t = 2, and one along y ending at t = 0.5.
        keys = mem(7 * 16);
        // A key is x, y, z and its time. Rows 0 to 2 belong to kind 0 and rows 3 and 4 to kind 1;
        // the loop copies these five.
        const f32 k[7][4] = {{0, 0, 0, 0}, {10, 0, 0, 1}, {20, 0, 0, 2}, {0, 0, 0, 0}, {0, 8, 0, 0.5f}};
        for (u32 i = 0; i < 5; ++i)
            for (u32 c = 0; c < 4; ++c) st_f(ctx(), keys + 16 * i + 4 * c, k[i][c]);
        kinds = mem(2 * 24);
        // With rate 0.5 and speed 1 a unit step moves the path time by 0.5, so a particle of this
        // kind needs four such steps to reach its end at t = 2.
        kind(0, 3, keys, 5.0f, 1.0f, 2.0f, 0.5f);
        // The second path starts after three keys of 16 bytes, hence + 48. At rate 1 one unit step
        // already carries a particle past its end at 0.5.
        kind(1, 2, keys + 48, 6.0f, 0.5f, 0.5f, 1.0f);
        // The block has to reach beyond offset 672, because a launch hands owner + 672 to the
        // element.
        owner = mem(1024);
        s = mem(SpriteSpawner::size_of);
    }
    void kind(u32 i, s32 n, u32 at, f32 depth, f32 w, f32 h, f32 rate) {
        u32 r = kinds + 24 * i;
        SpriteParticleKind::key_count.set(ctx(), r, n);
        SpriteParticleKind::keys.set(ctx(), r, at);
        SpriteParticleKind::depth.set(ctx(), r, depth);
        SpriteParticleKind::width.set(ctx(), r, w);
        SpriteParticleKind::height.set(ctx(), r, h);
        SpriteParticleKind::rate.set(ctx(), r, rate);
    }
    // Constructs the spawner and then initialises it, in that order. The initialisation draws one
    // generator word for each kind to set its first timer.
    void build(s32 count, u32 kind_count = 2) {
        run(ctx(), func_00323140, s);
        run(ctx(), func_00322E00, s, (u32)count, owner, kinds, kind_count);
    }
    void update(f32 step) { run(ctx(), func_003225E0, s, step); }
    // A spawner of one particle, launched on kind 0 by the first update; the particle.
    u32 launch_one() {
        // The interval of 100 keeps a second launch out of the way of the steps that follow. The
        // launching update does not move the particle, so it comes back at path time 0.
        g_rand = {0, 0};
        build(1, 1);
        run(ctx(), func_00322270, s, 100u, 1.0f);
        // The build gave the timer a start value from the generator. Setting it to 0 makes the
        // kind due in the very next update.
        set_timer(0, 0.0f);
        update(1.0f);
        return particle(0);
    }
    u32 pool() { return SpriteSpawner::pool.get(ctx(), s); }
    // The strides used by these helpers are the guest record sizes: 80 bytes for a particle, 448
    // for an element and 4 for a timer.
    u32 particle(u32 i) { return SpriteSpawner::particles.get(ctx(), s) + 80 * i; }
    u32 element(u32 i) { return SpriteElementPool::elements.get(ctx(), pool()) + 448 * i; }
    f32 timer(u32 k) { return ld_f(ctx(), SpriteSpawner::timers.get(ctx(), s) + 4 * k); }
    void set_timer(u32 k, f32 v) { st_f(ctx(), SpriteSpawner::timers.get(ctx(), s) + 4 * k, v); }
    s32 index(u32 i) { return SpriteParticle::index.get(ctx(), particle(i)); }
    // The root slot +28 calls as (root, argument).
    std::vector<std::pair<u32, u32>> parks() {
        // Argument 1 parks an element and 0 shows it. The calls come out in the order they were
        // made, so a test can check the sequence as well as the count.
        std::vector<std::pair<u32, u32>> out;
        for (const Call& c : calls_to(slot_fn(k_root_table, 28))) out.push_back({c.a[0], c.a[1]});
        return out;
    }
    // The free list and the used list hold every element exactly once between them.
    void expect_lists_whole(u32 want_free) {
        u32 links = SpriteElementPool::links.get(ctx(), pool());
        s16 cap = SpriteElementPool::capacity.get(ctx(), pool());
        std::vector<s32> seen;
        s16 f = SpriteElementPool::free_head.get(ctx(), pool());
        // The free list is walked by its count and the used list by its -1 end mark, so a count
        // that disagrees with the links shows up as a wrong or repeated element.
        for (s32 n = SpriteElementPool::free_count.get(ctx(), pool()); n > 0; --n) {
            seen.push_back(f);
            f = PoolLink::next.get(ctx(), links + 6 * (u32)f);
        }
        EXPECT_EQ(seen.size(), want_free);
        s16 prev = -1;
        // The size limit stops the walk on a circular list. With capacity 3 it ends once four
        // entries are collected, and the comparison below then fails instead of the test hanging.
        for (s16 u = SpriteElementPool::used_head.get(ctx(), pool()); u != -1 && seen.size() <= (size_t)cap;
             u = PoolLink::next.get(ctx(), links + 6 * (u32)u)) {
            EXPECT_EQ(PoolLink::previous.get(ctx(), links + 6 * (u32)u), prev);
            seen.push_back(u);
            prev = u;
        }
        // The order within the lists depends on the takes and returns before, so only membership
        // is compared: sorted, the entries must be exactly 0 to capacity - 1, which catches both
        // lost and doubled elements.
        std::sort(seen.begin(), seen.end());
        std::vector<s32> all(cap);
        for (s32 i = 0; i < cap; ++i) all[i] = i;
        EXPECT_EQ(seen, all);
    }
    u32 keys = 0, kinds = 0, owner = 0, s = 0;
};

TEST_F(Spawner, BuildParksEveryElementAndStaggersTheKinds) {
    // The first word has its top bit set to show that the remainder is taken unsigned: read as a
    // signed number it would be -1 and could not give 15.
    g_rand = {0xFFFFFFFFu, 61};
    build(3);
    EXPECT_EQ(SpriteSpawner::count.get(ctx(), s), 3);
    EXPECT_EQ(SpriteSpawner::kind_count.get(ctx(), s), 2);
    EXPECT_EQ(SpriteSpawner::kinds.get(ctx(), s), kinds);
    EXPECT_EQ(SpriteSpawner::owner.get(ctx(), s), owner);
    EXPECT_EQ(SpriteSpawner::interval.get(ctx(), s), 0);
    EXPECT_EQ(SpriteSpawner::alpha.get(ctx(), s), 1.0f);
    EXPECT_EQ(SpriteSpawner::speed.get(ctx(), s), 1.0f);
    EXPECT_EQ(SpriteSpawner::owns.get(ctx(), s), 0);
    // 0xFFFFFFFF % 30 = 15, 61 % 30 = 1.
    EXPECT_EQ(timer(0), 15.0f);
    EXPECT_EQ(timer(1), 1.0f);
    // The links in order, all free.
    u32 links = SpriteElementPool::links.get(ctx(), pool());
    // Each row is own index, previous, next. A link is three 16-bit values, which gives the stride
    // of 6, and -1 marks either end.
    const s16 want[3][3] = {{0, -1, 1}, {1, 0, 2}, {2, 1, -1}};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(PoolLink::own.get(ctx(), links + 6 * i), want[i][0]);
        EXPECT_EQ(PoolLink::previous.get(ctx(), links + 6 * i), want[i][1]);
        EXPECT_EQ(PoolLink::next.get(ctx(), links + 6 * i), want[i][2]);
    }
    EXPECT_EQ(SpriteElementPool::free_head.get(ctx(), pool()), 0);
    EXPECT_EQ(SpriteElementPool::used_head.get(ctx(), pool()), -1);
    EXPECT_EQ(SpriteElementPool::free_count.get(ctx(), pool()), 3);
    EXPECT_EQ(SpriteElementPool::capacity.get(ctx(), pool()), 3);
    // Each element set up (slot +20) and then parked.
    EXPECT_EQ(count_of(slot_fn(k_element_table, 20)), 3u);
    // The parks are expected in element order, each on the element's root part rather than on the
    // element itself.
    std::vector<std::pair<u32, u32>> want_parks;
    for (u32 i = 0; i < 3; ++i) want_parks.push_back({element(i) + k_root_at, 1});
    EXPECT_EQ(parks(), want_parks);
    const Call marker = calls_to(0x001A7FF0).at(0);
    EXPECT_EQ(marker.a[0], element(0));
    EXPECT_EQ(marker.a[2], 0x004B84B8u);
    EXPECT_EQ(marker.a[3], 0x004B84A0u);
    EXPECT_EQ(marker.a[4], 298u);
    // Idle particles and kind-1 paths over the kinds' keys.
    for (u32 i = 0; i < 3; ++i) {
        // Index -1 is the mark of an idle particle, and its pool address is 0 until it takes an
        // element.
        EXPECT_EQ(index(i), -1);
        EXPECT_EQ(SpriteParticle::pool.get(ctx(), particle(i)), 0u);
        // The position is four floats at +32, so +44 is its fourth component, which starts at 1.
        EXPECT_EQ(ld_f(ctx(), particle(i) + 44), 1.0f);
    }
    // A path record takes 48 bytes, so this is the second one. It refers to the kind's keys in
    // place and does not copy them.
    u32 path1 = SpriteSpawner::paths.get(ctx(), s) + 48;
    EXPECT_EQ(KeyPath::kind.get(ctx(), path1), 1);
    EXPECT_EQ(KeyPath::count.get(ctx(), path1), 2);
    EXPECT_EQ(KeyPath::keys.get(ctx(), path1), keys + 48);
}

TEST_F(Spawner, SetterKeepsTheIntervalPositive) {
    build(1, 1);
    // Zero and negative intervals are raised to 1, while the speed is stored unchanged each time.
    // Interval 0, which stops launching, is therefore reached in these tests by writing the field
    // directly.
    const s32 cases[][2] = {{7, 7}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        // The speed is the first float argument and travels in $f12. It is put there by hand
        // because the call below passes integers only.
        ctx()->fpr[12] = 0.25f;
        run(ctx(), func_00322270, s, (u32)c[0]);
        EXPECT_EQ(SpriteSpawner::interval.get(ctx(), s), c[1]);
        EXPECT_EQ(SpriteSpawner::speed.get(ctx(), s), 0.25f);
    }
}

TEST_F(Spawner, LaunchPlacesSizesAndShowsTheElement) {
    struct Case {
        bool owner;
        u32 root_state;  // the draw readiness answer
        bool attach;
    };
    // Readiness answers 0 and 2 both lead to the attach call and 1 leaves it out. The second case
    // also drops the owner, where the attach must receive 0 and not 0 + 672.
    for (const Case& k : {Case{true, 0, true}, Case{false, 2, true}, Case{true, 1, false}}) {
        g_rand = {0, 0};
        build(2, 1);
        if (!k.owner) SpriteSpawner::owner.set(ctx(), s, 0);
        SpriteSpawner::texture.set(ctx(), s, 0x00ABC000);
        SpriteSpawner::alpha.set(ctx(), s, 0.75f);
        run(ctx(), func_00322270, s, 30u);
        // A timer of 1 less the step of 1 is exactly 0, which already counts as due. Kind 0 then
        // reloads to the interval, 30.
        set_timer(0, 1.0f);
        // The cell (25 % 11 = 3), the spin (r = 0.5), the size (r2 = 0.25).
        g_rand = {25, 0x80000000u, 0x40000000u};
        // The build has already drawn from the generator, so the position goes back for the launch
        // to receive these three words from the first.
        g_rand_next = 0;
        g_result[k_ready] = k.root_state;
        // The build parked both elements; its calls are dropped so that the counts below belong to
        // the launch alone.
        g_calls.clear();
        update(1.0f);
        EXPECT_EQ(timer(0), 30.0f);
        u32 p = particle(0), e = element(0);
        ASSERT_EQ(index(0), 0);
        EXPECT_EQ(index(1), -1);
        EXPECT_EQ(SpriteParticle::pool.get(ctx(), p), pool());
        EXPECT_EQ(SpriteParticle::path.get(ctx(), p), SpriteSpawner::paths.get(ctx(), s));
        EXPECT_EQ(SpriteParticle::time.get(ctx(), p), 0.0f);
        EXPECT_EQ(SpriteParticle::rate.get(ctx(), p), 0.5f);
        // The particle keeps the address of the spawner's speed, not its value, so a later change
        // of speed reaches particles already on their way.
        EXPECT_EQ(SpriteParticle::speed.get(ctx(), p), s + 48);
        EXPECT_EQ(SpriteParticle::spin.get(ctx(), p), 1.5f * 0.01f);
        EXPECT_EQ(ld_f(ctx(), p + 32), 0.0f);
        EXPECT_EQ(ld_f(ctx(), p + 44), 1.0f);
        EXPECT_EQ(ld<u32>(ctx(), e + 160), 0x00ABC000u);
        // The texture cells are 24 wide: cell 3 starts at 3 * 24 = 72 and its last texel is 72 +
        // 23 = 95. The edges are inclusive.
        const f32 rect[4] = {72.0f, 0.0f, 95.0f, 23.0f};
        for (u32 c = 0; c < 4; ++c) EXPECT_EQ(ld_f(ctx(), e + 172 + 4 * c), rect[c]);
        // Kind 0 is 1 wide and 2 high, which gives 1 * 0.75 * 24 - 1 = 17 here and 2 * 0.75 * 24 -
        // 1 = 35 for the height below.
        EXPECT_EQ(ld_f(ctx(), e + 164), 1.0f * 0.75f * 24.0f - 1.0f);
        EXPECT_EQ(ld_f(ctx(), e + 168), 2.0f * 0.75f * 24.0f - 1.0f);
        EXPECT_EQ(calls_to(k_depth).at(0).f[0], 5.0f);
        std::vector<f32> alphas;
        for (const Call& c : calls_to(k_alpha)) alphas.push_back(c.f[0]);
        // The order matters: the element is first set to full alpha and only then to the spawner's
        // 0.75, so the spawner's value is the one that lasts.
        EXPECT_EQ(alphas, (std::vector<f32>{1.0f, 0.75f}));
        EXPECT_EQ(count_of(0x0014E900), 1u);
        std::vector<Call> attach = calls_to(slot_fn(k_element_table, 112));
        ASSERT_EQ(attach.size(), k.attach ? 1u : 0u);
        if (k.attach) { EXPECT_EQ(attach[0].a[1], k.owner ? owner + 672 : 0u); }
        EXPECT_EQ(parks(), (std::vector<std::pair<u32, u32>>{{e + k_root_at, 0}}));
        expect_lists_whole(1);
        // The answer is taken back so that the next case's build runs with the default readiness
        // again.
        g_result.erase(k_ready);
    }
}

TEST_F(Spawner, KindsAreServedInOrderAndWaitWhenEveryParticleIsBusy) {
    g_rand = {0, 0};
    build(2);
    run(ctx(), func_00322270, s, 10u);
    // After a step of 1 these become -0.5 and 0, so a timer is due both below zero and exactly at
    // it.
    set_timer(0, 0.5f);
    set_timer(1, 1.0f);
    update(1.0f);  // both due: kind 0 into particle 0, kind 1 into particle 1
    EXPECT_EQ(SpriteParticle::path.get(ctx(), particle(0)), SpriteSpawner::paths.get(ctx(), s));
    EXPECT_EQ(SpriteParticle::path.get(ctx(), particle(1)), SpriteSpawner::paths.get(ctx(), s) + 48);
    EXPECT_EQ(index(0), 0);
    EXPECT_EQ(index(1), 1);
    // Due again with every particle busy: the timer reloads, nothing launches.
    set_timer(0, 0.25f);
    g_calls.clear();
    run(ctx(), func_00322270, s, 10u, 0.0f);  // speed 0: the paths stand still
    update(1.0f);
    // Kind 0 went to 0.25 - 1 = -0.75 and reloads to the whole interval; the overshoot is not
    // carried over, or this would be 9.25. Kind 1 was reloaded to 10 by the update before and
    // simply counts down.
    EXPECT_EQ(timer(0), 10.0f);
    EXPECT_EQ(timer(1), 9.0f);
    EXPECT_EQ(count_of(0x0014E900), 0u);
    // With the interval 0 nothing launches and the timers keep their values; moving particles go on.
    SpriteSpawner::interval.set(ctx(), s, 0);
    // This timer is long overdue, so a launch or a reload would be seen if the interval of 0 did
    // not hold them back.
    set_timer(1, -3.0f);
    update(1.0f);
    EXPECT_EQ(timer(0), 10.0f);
    EXPECT_EQ(timer(1), -3.0f);
    EXPECT_EQ(count_of(slot_fn(k_element_table, 36)), 4u);  // two steps of two particles
}

TEST_F(Spawner, StepMovesTurnsAndEndsOnThePath) {
    u32 p = launch_one(), e = element(0);
    ASSERT_EQ(index(0), 0);
    SpriteParticle::spin.set(ctx(), p, 0.5f);
    // Two steps of rate 0.5: along the path from t = 0 to 0.5, then to 1.0 where x = 10.
    update(1.0f);
    EXPECT_EQ(SpriteParticle::previous.get(ctx(), p), 0.0f);
    EXPECT_EQ(SpriteParticle::time.get(ctx(), p), 0.5f);
    // The value between the keys is not fixed here, only that the recorded movement agrees with
    // it. At t = 1 the path must pass exactly through its second key.
    f32 x1 = ld_f(ctx(), p + 32);
    EXPECT_EQ(ld_f(ctx(), p + 48), x1);  // the movement of the step
    update(1.0f);
    EXPECT_EQ(ld_f(ctx(), p + 32), 10.0f);
    EXPECT_EQ(ld_f(ctx(), e + 32), 10.0f);
    // The movement is the new position less the one before, so this step covers what the first one
    // left of the 10 units.
    EXPECT_EQ(ld_f(ctx(), p + 48), 10.0f - x1);
    // Two unit steps of spin 0.5 add up to 1. The kind's rate of 0.5 applies to the path time and
    // not to the turning.
    EXPECT_EQ(SpriteParticle::angle.get(ctx(), p), 1.0f);
    EXPECT_EQ(ld_f(ctx(), e + 416), 1.0f);
    // The angle stays in [-pi, pi).
    struct Turn {
        f32 angle, spin, want;
    };
    // Pi itself wraps to about -pi because the upper end is excluded, 3.1 is still below pi and
    // stays, and -3.2 comes back as about 3.08.
    const Turn turns[] = {{3.14159274f, 0.0f, 3.14159274f - 6.28318548f},
                          {3.0f, 0.1f, (3.0f + 0.1f)},
                          {-3.0f, -0.2f, (-3.0f - 0.2f) + 6.28318548f}};
    SpriteSpawner::speed.set(ctx(), s, 0.0f);  // the path time stands still, the spin goes on
    for (const Turn& t : turns) {
        SpriteParticle::angle.set(ctx(), p, t.angle);
        SpriteParticle::spin.set(ctx(), p, t.spin);
        update(1.0f);
        EXPECT_EQ(SpriteParticle::angle.get(ctx(), p), t.want) << t.angle;
        EXPECT_EQ(SpriteParticle::time.get(ctx(), p), 1.0f);
    }
    // Reaching the last key's time ends the particle: its element is parked and back in the pool.
    SpriteSpawner::speed.set(ctx(), s, 1.0f);
    // With launching switched off, the calls recorded from here on come from stepping alone.
    SpriteSpawner::interval.set(ctx(), s, 0);
    g_calls.clear();
    // From t = 1 the step adds 0.5 * 2 = 1 and lands exactly on the last key's time 2, which shows
    // that reaching the end is enough.
    update(2.0f);
    EXPECT_EQ(index(0), -1);
    EXPECT_EQ(SpriteParticle::pool.get(ctx(), p), 0u);
    EXPECT_EQ(SpriteParticle::angle.get(ctx(), p), 0.0f);
    EXPECT_EQ(parks(), (std::vector<std::pair<u32, u32>>{{e + k_root_at, 1}}));
    expect_lists_whole(1);
    g_calls.clear();
    update(1.0f);  // an idle particle does nothing
    EXPECT_TRUE(g_calls.empty());
}

// A kind whose path has no keys: the path has no time to run, so its particle ends at its first
// step and its element goes back to the pool. Nothing before the key array is read: the word
// there is a key time that would keep the particle moving; a key array at 0 is a kind table of
// zeros.
TEST_F(Spawner, APathOfNoKeysEndsAtTheFirstStep) {
    const u32 before = mem(32);
    // With no keys, the last key would have index -1, and its time would be read at before + 16 -
    // 16 + 12 = before + 12. That is the word set here, and 1000 is far beyond a step of 0.5.
    st_f(ctx(), before + 12, 1000.0f);
    for (u32 at : {before + 16, 0u}) {
        // The kind has to be changed before launch_one, because the build fills the paths from the
        // kinds.
        kind(0, 0, at, 5.0f, 1.0f, 1.0f, 0.5f);
        u32 p = launch_one();
        ASSERT_EQ(index(0), 0) << at;
        SpriteSpawner::interval.set(ctx(), s, 0);
        g_calls.clear();
        update(1.0f);
        EXPECT_EQ(index(0), -1) << at;
        EXPECT_EQ(SpriteParticle::pool.get(ctx(), p), 0u) << at;
        EXPECT_EQ(parks(), (std::vector<std::pair<u32, u32>>{{element(0) + k_root_at, 1}})) << at;
        expect_lists_whole(1);
    }
}

// The step's entry after its prologue, through the table: the particle in $s0, not $a0.
TEST_F(Spawner, TheStepEntryTakesTheParticleFromS0) {
    u32 p = launch_one();
    ASSERT_EQ(index(0), 0);
    // The real function is registered under the inner address as well, so the call below enters
    // 0x14 bytes past its start.
    h.add(0x00323174, func_00323160, "func_00323160+0x14", 0);
    set_reg(ctx(), S0, p);
    // A zero in $a0 makes sure the result can only come from the particle in $s0.
    set_reg(ctx(), A0, 0);
    ctx()->fpr[12] = 1.0f;
    guest_call(ctx(), 0x00323174);
    EXPECT_EQ(SpriteParticle::time.get(ctx(), p), 0.5f);
    EXPECT_EQ(SpriteParticle::previous.get(ctx(), p), 0.0f);
}

TEST_F(Spawner, PoolListsStayWholeThroughTakesAndReturns) {
    g_rand = {0, 0};
    build(3, 1);
    const u32 pl = pool();
    u32 p[3];
    for (u32 i = 0; i < 3; ++i) {
        p[i] = particle(i);
        // Takes an element straight from the pool without a launch. The free list gives them out
        // from its head, so particle i receives element i.
        run(ctx(), func_00323420, p[i], pl, 0u);
        EXPECT_EQ(index(i), (s32)i);
    }
    // Each take puts its element at the front, so the used list now runs 2, 1, 0.
    EXPECT_EQ(SpriteElementPool::used_head.get(ctx(), pl), 2);
    expect_lists_whole(0);
    // An empty pool leaves the particle idle and every element alone.
    u32 extra = mem(80);
    // This particle lies outside the spawner's array and has not been through its constructor, so
    // it is marked idle by hand.
    SpriteParticle::index.set(ctx(), extra, -1);
    g_calls.clear();
    run(ctx(), func_00323420, extra, pl, 0u);
    EXPECT_EQ(SpriteParticle::index.get(ctx(), extra), -1);
    EXPECT_EQ(count_of(slot_fn(k_element_table, 36)), 0u);
    // The middle one ends first, then the head of the used list, then the last.
    SpriteSpawner::interval.set(ctx(), s, 0);
    // With the used list 2, 1, 0 this order unlinks an element with two neighbours, then one that
    // is the head, and at last the only one left.
    for (u32 i : {1u, 2u, 0u}) {
        SpriteParticle::path.set(ctx(), p[i], SpriteSpawner::paths.get(ctx(), s));
        // Kind 0's path ends at 2, so the stored time of 5 is already past it. With rate 0 and no
        // speed address, the particle ends by that time and not by the step's advance.
        SpriteParticle::time.set(ctx(), p[i], 5.0f);
        SpriteParticle::rate.set(ctx(), p[i], 0.0f);
        SpriteParticle::speed.set(ctx(), p[i], 0);
        run(ctx(), func_00323160, p[i], 1.0f);
        EXPECT_EQ(SpriteParticle::index.get(ctx(), p[i]), -1);
        // A returned element goes to the head of the free list and will be the next one taken, so
        // the list ends up as 0, 2, 1.
        EXPECT_EQ(SpriteElementPool::free_head.get(ctx(), pl), (s16)i);
    }
    expect_lists_whole(3);
    EXPECT_EQ(SpriteElementPool::used_head.get(ctx(), pl), -1);
}

TEST_F(Spawner, AlphaReadinessRefreshAndReset) {
    g_rand = {0, 0};
    build(3, 1);
    // Particle 1 takes element 0. The differing numbers show below that the alpha call follows the
    // particle's index and not its place in the array.
    run(ctx(), func_00323420, particle(1), pool(), 0u);
    g_calls.clear();
    run(ctx(), func_00322300, s, 0.5f);
    EXPECT_EQ(SpriteSpawner::alpha.get(ctx(), s), 0.5f);
    std::vector<Call> alphas = calls_to(k_alpha);
    ASSERT_EQ(alphas.size(), 1u);  // the active particle's element only
    EXPECT_EQ(alphas[0].a[0], element(0) + 192);
    g_calls.clear();
    run(ctx(), func_00322290, s);
    // Unlike the alpha setter, this call goes to all three elements, though only one is in use.
    EXPECT_EQ(count_of(slot_fn(k_element_table, 44)), 3u);
    struct Ready {
        u32 not_ready;  // element whose root answers 0, or 3 for none
        u32 want;
    };
    // Root 3 does not exist, so the first case has every root ready. In the second a single
    // unready root is enough to turn the whole answer to 0.
    for (const Ready& r : {Ready{3, 1}, Ready{1, 0}}) {
        g_root_ready.clear();
        if (r.not_ready < 3) g_root_ready[element(r.not_ready) + k_root_at] = 0;
        EXPECT_EQ(run(ctx(), func_00322C40, s), r.want);
    }
    g_calls.clear();
    run(ctx(), func_00322CD0, s);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(index(i), -1);
    // The reset parks the idle elements too and rebuilds the free list in order, which is why its
    // head is 0 again.
    EXPECT_EQ(parks().size(), 3u);
    expect_lists_whole(3);
    EXPECT_EQ(SpriteElementPool::free_head.get(ctx(), pool()), 0);
    // An empty pool is ready.
    u32 empty = mem(16);
    SpriteSpawner::pool.set(ctx(), s, empty);
    EXPECT_EQ(run(ctx(), func_00322C40, s), 1u);
}

TEST_F(Spawner, DestroyDeletesTheMembersAndTheOwnedOnes) {
    for (bool owns : {false, true}) {
        g_rand = {0, 0};
        build(2, 1);
        // The addresses are read before the destruction, which clears the fields they come from.
        u32 pl = pool(), links = SpriteElementPool::links.get(ctx(), pl), elements = element(0);
        u32 particles = particle(0), paths = SpriteSpawner::paths.get(ctx(), s), timers = SpriteSpawner::timers.get(ctx(), s);
        u32 texture = object(64, 60, k_owned_table), other = object(32, 28, k_owned_table);
        SpriteSpawner::texture.set(ctx(), s, texture);
        // Just a recognisable address: the test only looks for it in the list of freed blocks.
        SpriteSpawner::owned_array.set(ctx(), s, 0x00ABCDE0);
        SpriteSpawner::owned_object.set(ctx(), s, other);
        SpriteSpawner::owns.set(ctx(), s, owns ? 1 : 0);
        g_calls.clear();
        g_freed.clear();
        run(ctx(), func_00322A80, s);
        // The arrays go through the array deletion with their element destructors, in this order.
        // The pool and the timers have none and are only looked for among the freed blocks.
        std::vector<std::pair<u32, u32>> deletions;
        for (const Call& c : calls_to(0x001022C0)) deletions.push_back({c.a[0], c.a[1]});
        EXPECT_EQ(deletions, (std::vector<std::pair<u32, u32>>{
                                 {links, 0x00322BF0}, {elements, 0x0014D830}, {particles, 0x00322BA0}, {paths, 0x00322580}}));
        EXPECT_EQ(count_of(0x0014D830), 2u);  // each element destroyed without freeing
        // The spawner's own pointers are cleared whether or not it owns the rest, while the owned
        // fields further down are cleared only when owns is set.
        for (u32 off : {0u, 8u, 16u, 20u, 24u}) EXPECT_EQ(ld<u32>(ctx(), s + off), 0u) << off;
        std::vector<u32> freed = g_freed;
        EXPECT_NE(std::find(freed.begin(), freed.end(), pl), freed.end());
        EXPECT_NE(std::find(freed.begin(), freed.end(), timers), freed.end());
        EXPECT_EQ(std::find(freed.begin(), freed.end(), 0x00ABCDE0u) != freed.end(), owns);
        std::vector<Call> deletes = calls_to(slot_fn(k_owned_table, 8));
        ASSERT_EQ(deletes.size(), owns ? 2u : 0u);
        if (owns) {
            EXPECT_EQ(deletes[0].a[0], texture);
            EXPECT_EQ(deletes[1].a[0], other);
            EXPECT_EQ(deletes[0].a[1], 1u);
            for (u32 off : {36u, 52u, 56u}) EXPECT_EQ(ld<u32>(ctx(), s + off), 0u) << off;
        } else {
            EXPECT_EQ(SpriteSpawner::texture.get(ctx(), s), texture);
        }
    }
}

TEST_F(Spawner, ElementFunctionsFreeOnlyWhenAskedToDelete) {
    u32 block = mem(80);
    // The particle's constructor sets the vectors at +32 and +48 to (0, 0, 0, 1) and marks the
    // particle idle.
    run(ctx(), func_00322FE0, block);
    const f32 want[8] = {0, 0, 0, 1, 0, 0, 0, 1};
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld_f(ctx(), block + 32 + 4 * i), want[i]);
    EXPECT_EQ(SpriteParticle::index.get(ctx(), block), -1);
    struct Case {
        u32 object, flags;
        bool freed;
    };
    for (GuestFunction fn : {func_00322BA0, func_00322BF0, func_00322580}) {
        // The flag is read as a signed 16-bit number and frees only above zero: 1 does, 0xFFFFFFFF
        // is -1, and the low half of 0x10000 is 0. Object 0 is returned without a free.
        for (const Case& c : {Case{block, 1, true}, Case{block, 0xFFFFFFFF, false}, Case{block, 0x10000, false}, Case{0, 1, false}}) {
            g_freed.clear();
            EXPECT_EQ(run(ctx(), fn, c.object, c.flags), c.object);
            EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u);
        }
    }
    u32 path = mem(48);
    run(ctx(), func_00322560, path);
    EXPECT_EQ(ld_f(ctx(), path + 12), 1.0f);
    EXPECT_EQ(run(ctx(), func_00323130, path), path);
}

TEST_F(Spawner, FailedAllocationsEndThroughTheFatalDump) {
    // The allocation that fails is picked by its size: two elements of 448 bytes and 16 bytes more
    // make 912, the number the dump must name.
    g_fail_bytes = 2 * 448 + 16;
    EXPECT_DEATH(build(2, 1), "func_00322E00.*912 bytes");
    // Likewise for two paths of 48 bytes: 96 + 16 = 112.
    g_fail_bytes = 2 * 48 + 16;
    EXPECT_DEATH(build(3, 2), "func_003223E0.*112 bytes");
}

}  // namespace
