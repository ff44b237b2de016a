// The particle field drawable and its fade records over recording fakes of the mesh stream's
// channel writers: a record's fade, drift, shrink and end; the pool's set-up, start, spawning
// ring and finish; the guarded count and interval; a set-up without memory; the destructor.
#include <cstring>

#include "tests/guest/objects_i/oi_fixture.h"

namespace guest {
// Runs the particle field, its fade records and the effect objects that hold a field and an
// emitter, and checks the guest memory they change and the calls they make. The channel fakes keep
// each write in g_writes, in order, while g_calls has the calls as such; a test clears either one
// before the step it wants to look at. A field is set up, started and then stepped with update,
// which returns 1 once spawning is off and no record is alive. EffectTest reuses the field's fakes
// for a larger object with the field at +352.
GUEST_DECLARE_EU(func_001C8FD0);
GUEST_DECLARE_EU(func_001C9670);
GUEST_DECLARE_EU(func_001C9740);
GUEST_DECLARE_EU(func_001C9B60);
GUEST_DECLARE_EU(func_001C9F10);
GUEST_DECLARE_EU(func_001CA1E0);
GUEST_DECLARE_EU(func_001C9A70);
GUEST_DECLARE_EU(func_001C95F0);
}  // namespace guest

namespace {

using namespace guest;
using namespace oi_test;

constexpr u32 k_position = 0x002B8BB0, k_size = 0x002B88F0, k_rect = 0x002B8820, k_colour = 0x002B8A90,
              k_flag = 0x002B8730, k_random = 0x00194460;

struct Write {
    u32 channel, index, value;  // the first word of the data
};
std::vector<Write> g_writes;
void fake_channel(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    // The flag and rectangle writers are compared by the argument itself, a flag word or a
    // pointer. The others pass a pointer to their data, which is read during the call because the
    // caller may reuse that memory afterwards.
    g_writes.push_back({entry, arg<1>(ctx), entry == k_flag || entry == k_rect ? arg<2>(ctx) : ld<u32>(ctx, arg<2>(ctx))});
}
size_t count_of_calls(u32 address) { return calls_to(address).size(); }
std::vector<Write> writes_of(u32 channel) {
    std::vector<Write> out;
    for (const Write& w : g_writes)
        if (w.channel == channel) out.push_back(w);
    return out;
}
void fake_copy3(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, ld<u32>(ctx, arg<1>(ctx) + 4 * i));
}
void fake_array(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    // The block starts with a 16-byte header and the 48-byte records follow it, so two records
    // take 112 bytes. The constructor runs on each record, and the caller gets the address of the
    // first one, not of the block.
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), n = arg<4>(ctx);
    for (u32 i = 0; i < n; ++i) call_ptr(ctx, ctor, 0x00100008u, block + 16 + 48 * i);
    ret(ctx, block + 16);
}

class ParticleFieldTest : public ObjectsITest {
protected:
    void SetUp() override {
        ObjectsITest::SetUp();
        g_writes.clear();
        for (u32 a : {k_position, k_size, k_rect, k_colour, k_flag}) h.add(a, fake_channel, "channel");
        // The random function is among these, so a draw is 0 unless g_result says otherwise. That
        // makes the drawn times, sizes and offsets fixed numbers the tests can compare.
        for (u32 a : {0x001EBF90u, 0x001EBF50u, 0x001EBD20u, 0x001EBCF0u, 0x002A27F0u, 0x002A27A0u, k_random,
                      0x002B27C0u, 0x002A28D0u, 0x002B7AC0u, 0x002B13D0u, 0x002B1020u})
            h.add(a, recording_fake, "fake");
        h.add(0x002B84E0, [](GuestContext* c, u32 entry) {
            recording_fake(c, entry);
            // Fresh heap memory is filled with 0xCD, so without a table here a later call through
            // the mesh's slots would jump to a garbage address.
            st<u32>(c, arg<0>(c), 0x00004000);  // its table: the recording slots
        }, "mesh");
        h.add(0x00102580, fake_array, "array");
        h.add(0x001CA290, fake_copy3, "copy3");  // the folder's own; faked the same for the fixture
        o = mem(660);
        // Stands for an object the field is given from outside; set-up passes it on as the first
        // argument of 0x002A27F0.
        st<u32>(ctx(), o + 616, 0x00C10000);
        rect = mem(16);
    }
    void setup(u32 count, f32 interval) {
        // The float arguments go in their own registers from f12 on, beside the integer arguments
        // that run passes.
        ctx()->fpr[12] = 1.0f;   // scale
        ctx()->fpr[13] = -1.4f;  // drift factor
        ctx()->fpr[14] = interval;
        ctx()->fpr[15] = 60.0f;  // life
        run(func_001C9B60, o, count, rect);
    }
    u32 update(f32 dt) {
        ctx()->fpr[12] = dt;
        return run(func_001C9740, o);
    }
    // Reads the pool pointer anew each time, since another set-up may replace the pool. It needs a
    // pool: with a pointer of 0 it would give a low address, not an error.
    u32 record(u32 i) { return ld<u32>(ctx(), o + 624) + 48 * i; }
    u32 o = 0, rect = 0;
};

TEST_F(ParticleFieldTest, AFadeRecordFadesDriftsShrinksAndEnds) {
    u32 r = mem(48), target = mem(128), pos = mem(16);
    st_f(ctx(), pos + 4, 10.0f);
    g_result[k_random] = 0;
    ctx()->fpr[12] = 0.0f;
    ctx()->fpr[13] = 60.0f;
    // f12 is the age the record starts with and f13 its nominal life; the life is stored at +20
    // and the age at +24.
    run(func_001CA1E0, r, pos);
    EXPECT_EQ(ld_f(ctx(), r + 20), 48.0f);  // a draw of 0 gives 0.8 of the nominal time
    EXPECT_EQ(ld<u8>(ctx(), r + 36), 1);
    st_f(ctx(), r + 16, 1.0f);
    st_f(ctx(), r + 32, 4.0f);
    st_f(ctx(), r + 28, 0.5f);
    struct Step {
        f32 dt;
        u32 alpha;
        // With a life of 48 the steps reach ages 9.6, 19.2 and 33.6, which are 0.2, 0.4 and 0.7 of
        // it. Alpha climbs to its peak of 128 at 0.4 and is halfway down again at 0.7. The size
        // falls in a straight line towards half: 4 x (1 - 0.5 x 0.7) = 2.6.
        f32 size;
    } steps[] = {{9.6f, 64, 3.6f}, {9.6f, 128, 3.2f}, {14.4f, 64, 2.6f}};
    for (const Step& s : steps) {
        g_writes.clear();
        ctx()->fpr[12] = s.dt;
        ctx()->fpr[13] = 0.0f;  // no drift: the velocity stays
        run(func_001C9F10, r, target, 3u);
        auto colours = writes_of(k_colour);
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_EQ(colours[0].value, 0x00808080u | s.alpha << 24) << s.dt;
        EXPECT_EQ(colours[0].index, 3u);
        EXPECT_FLOAT_EQ(u2f(writes_of(k_size).at(0).value), s.size);
        EXPECT_EQ(writes_of(k_flag).at(0).value, 0x004FFA64u);
        EXPECT_EQ(ld_f(ctx(), r + 28), 0.5f);
    }
    // The velocity of 0.5 acts over the summed steps, 33.6, and so lifts y from 10 to 26.8.
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + 4), 10.0f + 0.5f * 33.6f);
    g_writes.clear();
    // Takes the age to 53.6, past the life of 48: the age is held at 48, the record goes inactive,
    // and one last write with alpha 0 hides the particle.
    ctx()->fpr[12] = 20.0f;
    run(func_001C9F10, r, target, 3u);
    EXPECT_EQ(ld<u8>(ctx(), r + 36), 0);
    EXPECT_EQ(ld_f(ctx(), r + 24), 48.0f);
    ASSERT_EQ(g_writes.size(), 3u);  // position, colour, flag; no size
    EXPECT_EQ(g_writes[0].channel, k_position);
    EXPECT_EQ(g_writes[1].value, 0x00808080u);
    EXPECT_EQ(g_writes[2].value, 0x004FFA60u);
    g_writes.clear();
    // An inactive record returns without writing, so its slot keeps the hidden state from the
    // ending step.
    run(func_001C9F10, r, target, 3u);
    EXPECT_TRUE(g_writes.empty());

    // A level of 2.0 peaks at 256, whose low byte is 0.
    run(func_001CA1E0, r, pos);
    st_f(ctx(), r + 16, 2.0f);
    st_f(ctx(), r + 24, 0.0f);
    g_writes.clear();
    ctx()->fpr[12] = 19.2f;
    run(func_001C9F10, r, target, 0u);
    EXPECT_EQ(writes_of(k_colour).at(0).value >> 24, 0u);
}

TEST_F(ParticleFieldTest, TheFieldPrimesItsPoolSpawnsInARingAndFinishes) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    setup(2, 1.0f);
    EXPECT_EQ(ld<u16>(ctx(), o + 652), 2);
    ASSERT_NE(ld<u32>(ctx(), o + 624), 0u);
    u32 mesh = ld<u32>(ctx(), o + 628);
    EXPECT_EQ(calls_to(0x00020000 + 12).at(0).a1, 88u);
    auto colours = writes_of(k_colour);
    // One colour write per record: set-up gives both particles a channel value before anything has
    // spawned.
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[1].value, 0x80808080u);
    EXPECT_EQ(writes_of(k_rect).at(0).value, rect);  // the caller's rectangle itself
    EXPECT_EQ(writes_of(k_flag).at(1).value, 0x004FFA58u);
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a0, 0x00C10000u);
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a1, mesh);
    EXPECT_EQ(ld_f(ctx(), record(0) + 32), 2.0f);  // draws of 0: size 2 x scale
    EXPECT_FLOAT_EQ(ld_f(ctx(), record(0) + 28), -0.02f);

    g_writes.clear();
    run(func_001C9670, o, 5u, 6u);
    EXPECT_EQ(ld<u8>(ctx(), o + 656), 1);
    EXPECT_EQ(writes_of(k_flag).at(0).value, 0x004FFA5Cu);
    EXPECT_EQ(calls_to(0x001EBD20).at(0).a1, 5u);

    // The accumulator is 3.5, 2.5 and 1.5 at the three spawns and 0.5 is carried over. Each record
    // starts at the accumulator's value, so that a long step ages its spawns as if they had come
    // on time. The third spawn takes slot 0 again, which leaves 1 as the next slot.
    EXPECT_EQ(update(3.5f), 0u);  // three intervals: slots 0, 1, then 0 again
    EXPECT_EQ(ld<u16>(ctx(), o + 654), 1);
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 632), 0.5f);
    EXPECT_EQ(ld<u8>(ctx(), record(0) + 36), 1);
    EXPECT_FLOAT_EQ(ld_f(ctx(), record(0) + 24), 1.5f + 3.5f);  // restarted with the last accumulator, then stepped
    EXPECT_FLOAT_EQ(ld_f(ctx(), record(0)), -1.0f);              // the cube's corner for draws of 0

    st<u8>(ctx(), o + 656, 0);
    // Record 0 is at age 5 with a life of 48, so a step of 100 ends it along with the other one.
    EXPECT_EQ(update(100.0f), 1u);  // spawning off and every record ended
    run(func_001C95F0, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 624), 0u);
    EXPECT_EQ(calls_to(0x00020000 + 24).at(0).a1, 1u);
    // After the release there is no pool left, and update reports a finished field instead of
    // reading records.
    EXPECT_EQ(update(1.0f), 1u);
}

TEST_F(ParticleFieldTest, BadCountsIntervalsAndAMissingHeapAreHandled) {
    setup(0, 1.0f);  // a count of 0 spawns nothing
    run(func_001C9670, o, 0u, 0u);
    g_calls.clear();
    // Still 0 with no records at all, because spawning is on. The 2.5 holds two intervals of 1,
    // each with three draws, which makes the six random calls.
    EXPECT_EQ(update(2.5f), 0u);
    EXPECT_EQ(ld_f(ctx(), o + 632), 0.5f);
    EXPECT_EQ(calls_to(k_random).size(), 6u);  // the offsets are drawn, no record is started

    setup(2, 0.0f);
    run(func_001C9670, o, 0u, 0u);
    // Taking 0 from the accumulator never brings it below the interval. The death test runs the
    // update in a child process, so this test goes on with its own state unchanged.
    EXPECT_DEATH(update(1.0f), "a spawn interval of 0.0+ never ends the spawn loop");

    // Four records and their header need 208 bytes, so it is not the pool's allocation that fails
    // here. The pool pointer still ends up 0 and so does the count: a field is set up whole or
    // left empty.
    g_fail_bytes = 144;
    setup(4, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), o + 624), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 628), 0u);
    EXPECT_EQ(ld<u16>(ctx(), o + 652), 0);
    EXPECT_EQ(update(1.0f), 1u);
}

TEST_F(ParticleFieldTest, TheDestructorTakesEveryLevelDown) {
    // The destructor stores table addresses in the object as it goes down the levels, so the
    // recording slots have to be in those tables; a table set on the object beforehand would be
    // overwritten.
    for (u32 t : {0x004CDA20u, 0x004D12E0u, 0x004CB220u, 0x004C8A90u}) recording_slots(t);
    g_calls.clear();
    EXPECT_EQ(call_ptr(ctx(), 0x001CA340, 0x00100008u, o + 144, 1u), o);  // through the root part's entry
    EXPECT_EQ(calls_to(0x00020000 + 76).size(), 3u);
    EXPECT_EQ(calls_to(0x002B27C0).at(0).a0, o + 544);
    EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x004C98D0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 160), 0x004C8A90u);
    EXPECT_EQ(g_freed, std::vector<u32>{o});
    // A null object gives 0 back, even with the delete flag set.
    EXPECT_EQ(run(func_001C8FD0, 0u, 1u), 0u);
    // The other entries into the destructor and the release, each from its own base.
    struct Entry {
        // Each entry takes a pointer to a part inside the object and subtracts that part's offset.
        // The destructor entries therefore return o itself, whereas 0x001CA330 leads to the
        // release and returns 0.
        u32 entry, offset;
    } entries[] = {{0x001CA310, 96}, {0x001CA360, 176}, {0x001CA370, 496}, {0x001CA330, 144}};
    for (const Entry& e : entries) {
        g_freed.clear();
        g_calls.clear();
        // Pool and mesh are set to 0 so that each entry runs on a field that holds neither.
        st<u32>(ctx(), o + 624, 0);
        st<u32>(ctx(), o + 628, 0);
        EXPECT_EQ(call_ptr(ctx(), e.entry, 0x00100008u, o + e.offset, 0u), e.entry == 0x001CA330 ? 0u : o);
        EXPECT_EQ(count_of_calls(0x001EBF50), e.entry == 0x001CA330 ? 1u : 0u) << std::hex << e.entry;
    }
}

// The effect classes: a field at +352 and an emitter at +1024 of a factory object.
class EffectTest : public ParticleFieldTest {
protected:
    void SetUp() override {
        ParticleFieldTest::SetUp();
        for (u32 a : {0x001B5750u, 0x001B50F0u, 0x001B56D0u, 0x001CD470u, 0x001D7E20u, 0x001D7BF0u, 0x001D7BE0u,
                      0x00170C10u, 0x00191820u, 0x0017F030u})
            h.add(a, recording_fake, "fake");
        effect = mem(1800);
        st<u32>(ctx(), effect + 352 + 616, 0x00C10000);
        st<u32>(ctx(), effect + 352 + 8, 0x00004000);
        st<u32>(ctx(), effect + 1024 + 8, 0x00004000);
    }
    u32 effect = 0;
};

TEST_F(EffectTest, SetUpsFixTheirCountDriftEmitterAndColour) {
    struct Case {
        u32 setup, count;
        f32 drift;
        u32 emitter;
        f32 b;
    } cases[] = {{0x001C8880, 80, 1.4f, 0x001CD470, 0.6f}, {0x001C89C0, 80, -1.4f, 0x001CD470, 0.6f},
                 {0x001C8CD0, 60, 1.4f, 0x001D7E20, 0.6f}, {0x001C8E60, 60, 1.2f, 0x001D7E20, 1.0f}};
    // Static, so that the lambda can fill it without a capture. The colour is copied during the
    // call, as the caller's memory may not outlast it.
    static f32 colour[4];
    for (const Case& c : cases) {
        h.add(c.emitter, [](GuestContext* cx, u32 entry) {
            recording_fake(cx, entry);
            for (u32 i = 0; i < 4; ++i) colour[i] = ld_f(cx, arg<1>(cx) + 4 * i);
        }, "emitter");
        g_calls.clear();
        call_ptr(ctx(), c.setup, 0x00100008u, effect);
        EXPECT_EQ(ld<u16>(ctx(), effect + 352 + 652), c.count);
        EXPECT_EQ(ld_f(ctx(), effect + 352 + 644), c.drift);
        EXPECT_EQ(ld_f(ctx(), effect + 352 + 640), 1.4f);
        auto appends = calls_to(0x001B50F0);
        // The field is appended first and the emitter second; the checks below rely on that order.
        ASSERT_EQ(appends.size(), 2u);
        EXPECT_EQ(appends[0].a1, effect + 352);
        EXPECT_EQ(appends[1].a1, effect + 1024);
        auto e = calls_to(c.emitter);
        ASSERT_EQ(e.size(), 1u) << std::hex << c.setup;
        EXPECT_EQ(e[0].a0, effect + 1024);
        EXPECT_EQ(colour[2], c.b);
        EXPECT_FLOAT_EQ(colour[3], 0.2f);  // a draw of 0
        // Releases the field, so the next case does not set up over the pool of this one.
        call_ptr(ctx(), 0x001C95F0, 0x00100008u, effect + 352);
    }
}

TEST_F(EffectTest, EventsReachTheFieldAndTheEmitter) {
    setup(3, 1.0f);  // the test's own field at o: used only for its writers
    u32 data = mem(16);
    st_f(ctx(), data, 10.0f);
    st_f(ctx(), data + 4, 20.0f);
    st_f(ctx(), data + 8, 30.0f);
    st_f(ctx(), data + 12, 40.0f);
    // This field never went through set-up: a count of 2 and a zeroed block as its mesh are enough
    // for the handler to write two rectangles.
    st<u16>(ctx(), effect + 352 + 652, 2);
    st<u32>(ctx(), effect + 352 + 628, mem(144));
    struct Case {
        u32 handler, code;
        u32 rects, emitter_vector, scale, slots;
    } cases[] = {{0x001C8710, 1000, 2, 0, 0, 0}, {0x001C8B00, 1001, 0, 1, 0, 0}, {0x001C8710, 3, 0, 0, 0, 0},
                 {0x001C8B00, 3, 0, 0, 0, 2},    {0x001C8B00, 5, 0, 0, 1, 0},    {0x001C8710, 7, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_writes.clear();
        call_ptr(ctx(), c.handler, 0x00100008u, effect, c.code, data);
        EXPECT_EQ(writes_of(k_rect).size(), c.rects) << c.code;
        EXPECT_EQ(calls_to(0x001D7BF0).size(), c.emitter_vector);
        EXPECT_EQ(calls_to(0x001D7BE0).size(), c.scale);
        EXPECT_EQ(calls_to(0x00020000 + 176).size() + calls_to(0x00020000 + 200).size(), c.slots);
        if (c.code == 1000) {
            u32 r = writes_of(k_rect).at(0).value;
            // The event brings a corner and an extent and the channel gets both corners: 10 + 30 =
            // 40 and 20 + 40 = 60.
            EXPECT_EQ(ld_f(ctx(), r + 8), 40.0f);
            EXPECT_EQ(ld_f(ctx(), r + 12), 60.0f);
        }
        if (c.slots) {
            EXPECT_EQ(ld_f(ctx(), calls_to(0x00020000 + 200).at(0).a1 + 12), 20.0f);
        }
        if (c.scale) {
            EXPECT_EQ(ld_f(ctx(), effect + 352 + 640), 10.0f);
        }
    }
}

TEST_F(EffectTest, DestructorsTakeTheirLevelsDownAndFreeOnce) {
    for (u32 t : {0x004CDBE0u, 0x004CDB60u, 0x004CD9A0u, 0x004CF8A0u, 0x004CDF70u, 0x004CDA20u, 0x004D12E0u, 0x004CB220u,
                  0x004C8A90u})
        for (u32 slot : {12u, 20u, 52u, 76u}) st<u32>(ctx(), t + slot, 0x00020000 + slot);  // the tables lie close
    struct Case {
        u32 dtor, flags, levels;
        size_t freed;
        u32 entry;  // the same destructor through the second base
    } cases[] = {{0x001C9230, 1, 1, 1, 0x001CA2E0}, {0x001C9410, 0, 2, 0, 0x001CA2F0}, {0x001C9190, 1, 2, 1, 0x001CA300},
                 {0x001C8430, 0xFFFF, 1, 0, 0x001CA380}};
    for (const Case& c : cases)
        for (bool through_base : {false, true}) {
        g_calls.clear();
        g_freed.clear();
        u32 at = through_base ? c.entry : c.dtor, a0 = through_base ? effect + 160 : effect;
        EXPECT_EQ(call_ptr(ctx(), at, 0x00100008u, a0, c.flags), effect);
        EXPECT_EQ(calls_to(0x00020000 + 52).size(), c.levels) << std::hex << c.dtor;
        EXPECT_EQ(calls_to(0x00191820).at(0).a0, effect + 1024 + 688);
        // This call gets 0 even when the flags are 1, which leaves a single free for the whole
        // object.
        EXPECT_EQ(calls_to(0x00170C10).at(0).a1, 0u);
        EXPECT_EQ(g_freed.size(), c.freed);
        }
    EXPECT_EQ(call_ptr(ctx(), 0x001C94E0, 0x00100008u, 0u, 1u), 0u);
}

}  // namespace
