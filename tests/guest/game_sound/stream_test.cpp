// Streams over a faked ADXT: the wrapper's conversions and status-dispatched operations, the
// manager's channels with their fades and volume levels, the music task's states in both
// releases, the per-file gain, and the track sets.
#include <cmath>

#include "tests/guest/game_sound/gs_test.h"

namespace guest {
void func_001B6720_jp(GuestContext* ctx, u32 entry);  // the Japanese step, run here over the European fakes
}

namespace gs_test {
namespace {

using namespace guest;

// OPTIONS and SYSTEM are the guest addresses that two faked getters hand back, so a test changes
// an option by writing at OPTIONS plus an offset. KIND is the address of a faked virtual method
// placed in the file source's table.
constexpr u32 OPTIONS = 0x00539D08, SYSTEM = 0x00A80000, KIND = 0x01F00500;
constexpr u32 HANDLE = 0x00700000;

// The ADXT side is reduced to four members: status_, paused_, volume_ and level_. The fakes
// capture this and read or write them, so a test sets status_ to move the stream along and reads
// paused_ and volume_ to see what the guest code last sent. There is one set for all channels, so
// a changed status_ applies to each stream at once.
class StreamTest : public GameSoundTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the stores and fakes below need the guest context it
        // provides.
        GameSoundTest::SetUp();
        // The four status tables of the executable's data: statuses 0 and 5 are stopped.
        for (u32 s = 0; s < 7; ++s) {
            // Each table has seven words, for statuses 0 to 6, and each word is the address inside
            // the function where that status continues. In the last two tables 0 and 5 part ways:
            // the loop setter and the start act for 0 but do nothing for 5.
            bool stopped = s == 0 || s == 5;
            st<u32>(ctx(), 0x004B2060 + 4 * s, 0x0029CF70 + (stopped ? 0x3C : 0x34));
            st<u32>(ctx(), 0x004B2080 + 4 * s, 0x0029CFE0 + (stopped ? 0x40 : 0x48));
            st<u32>(ctx(), 0x004B20A0 + 4 * s, 0x0029D0C0 + (s == 0 ? 0x44 : s == 5 ? 0x78 : 0x58));
            st<u32>(ctx(), 0x004B20C0 + 4 * s, 0x0029D150 + (s == 0 ? 0x3C : stopped ? 0x94 : 0x78));
        }
        // The buffer factor goes into the work sizes expected below, such as 307684, so changing
        // it here changes those numbers. The semaphore value 3 is the one the creation test looks
        // for.
        st<s32>(ctx(), gs_buffer_factor, 4);
        st<s32>(ctx(), gs_adx_sema, 3);
        on(0x002556F8, [this](GuestContext*) { return status_; });
        on(0x002573E8, [this](GuestContext*) { return paused_; });
        on(0x00257278, [this](GuestContext* c) {
            paused_ = arg<1>(c);
            return 0u;
        });
        on(0x00256410, [this](GuestContext* c) {
            volume_ = arg<1, s32>(c);
            return 0u;
        });
        on(0x00254B58, [](GuestContext*) { return HANDLE; });
        // The archive's file sources: PartitionFileSources of kind 1.
        st<u32>(ctx(), PartitionFileSource::vt + 0x08, 0x0029D520);
        // The kind is answered by a fake, so a test can replace the answer 1 with 2 and send the
        // same source down the other path.
        st<u32>(ctx(), PartitionFileSource::vt + 0x0C, KIND);
        st<u32>(ctx(), PartitionFileSource::vt + 0x10, 0x0029D500);
        fake(KIND, [](GuestContext*) { return 1u; });
        // The source's file number is the requested index less one: a request for 30 gives file
        // 29, which is what PlayRequestAndFind expects to see entered.
        on(0x00157340, [this](GuestContext* c) {
            u32 source = mem(PartitionFileSource::size_of);
            PartitionFileSource::table.set(c, source, PartitionFileSource::vt);
            PartitionFileSource::file.set(c, source, arg<0>(c) - 1);
            return source;
        });
        // The deletes of the classes the channels own.
        st<u32>(ctx(), StreamWrapper::vt + 8, 0x0029D3A0);
        st<u32>(ctx(), StreamChannel::vt + 8, 0x001B7B20);
        // 0x004DAD68 is the table the faked buffer builders below install. Its delete entry leads
        // to an empty fake, so deleting a work area is recorded as a call and frees nothing.
        st<u32>(ctx(), 0x004DAD68 + 8, 0x01F00510);
        fake(0x01F00510);
        for (u32 build : {0x002AB3D0u, 0x002AB430u})
            on(build, [](GuestContext* c) {
                // The builders fill in just the table and the start address, which is the second
                // argument unchanged; no alignment is applied and the size field is not set.
                AlignedBuffer::vtable.set(c, arg<0>(c), 0x004DAD68);
                AlignedBuffer::start.set(c, arg<0>(c), arg<1>(c));
                return arg<0>(c);
            });
        // Options: levels of 1.0 unless a test says otherwise.
        on(0x002C5110, [](GuestContext*) { return OPTIONS; });
        for (u32 level : {0x002C51F0u, 0x002C5190u})
            on(level, [this](GuestContext* c) {
                // The level goes back in the float register. Returning the present V0 leaves the
                // integer result register as it was.
                ret_f(c, level_);
                return (u32)reg(c, V0);
            });
        on(0x00139590, [](GuestContext*) { return SYSTEM; });
    }
    // Builds the manager in the order the code needs: the channel count is stored first because
    // set-up creates that many channels, then the constructor runs, then the set-up. The pointer
    // at SYSTEM + 20 publishes the manager to code that is not handed one, such as the task's
    // step.
    u32 new_manager(s32 channels = 3) {
        st<s32>(ctx(), gs_channel_count, channels);
        u32 m = mem(StreamManager::size_of);
        run(ctx(), func_001B7D80, m);
        run(ctx(), func_001B7C80, m);
        st<u32>(ctx(), SYSTEM + 20, m);
        return m;
    }
    // The manager holds a pointer to an array of 4-byte channel pointers, hence two loads. An
    // unused slot reads as 0.
    u32 channel(u32 m, u32 i) { return ld<u32>(ctx(), StreamManager::channels.get(ctx(), m) + 4 * i); }
    // Turns the last level sent back into a linear volume: -999 gives 0.0 and 0 gives 1.0. Since
    // the level was truncated to an integer, compare the result with a tolerance of about 0.001 or
    // more.
    f32 stream_volume() { return (f32)volume_ / 999.0f + 1.0f; }
    u32 status_ = 0, paused_ = 0;
    // The start value lies outside the -999 to 0 that the conversion yields, so a volume that was
    // never sent cannot pass for a real one.
    s32 volume_ = 12345;
    f32 level_ = 1.0f;
};

// ---- StreamWrapper -----------------------------------------------------------------------------

TEST_F(StreamTest, VolumeConversions) {
    u32 w = mem(StreamWrapper::size_of);
    // The level is (v - 1) * 999, truncated towards zero and kept within -999 to 0. For 0.5 that
    // is -499.5, which becomes -499; -0.2 and 1.5 land on the two limits.
    for (auto [v, a] : {std::pair<f32, s32>{0.5f, -499}, {1.0f, 0}, {0.0f, -999}, {-0.2f, -999}, {1.5f, 0}}) {
        run(ctx(), func_0029CED0, w, v);
        EXPECT_EQ(volume_, a) << v;
    }
    // The way back is clamped too: a level above 0 reads as 1.0 and one below -999 as 0.0.
    for (auto [a, v] : {std::pair<s32, f32>{0, 1.0f}, {100, 1.0f}, {-999, 0.0f}, {-2000, 0.0f}}) {
        on(0x002564C0, [a = a](GuestContext*) { return (u32)a; });
        run(ctx(), func_0029CE50, w);
        EXPECT_EQ(f0(ctx()), v) << a;
    }
    // Between the limits the result is level / 999 + 1, so -500 gives about 0.4995.
    on(0x002564C0, [](GuestContext*) { return (u32)-500; });
    run(ctx(), func_0029CE50, w);
    EXPECT_NEAR(f0(ctx()), 0.4995f, 0.0001f);
}

TEST_F(StreamTest, WorkSizeAndCreation) {
    u32 w = mem(StreamWrapper::size_of);
    run(ctx(), func_0029D440, w, 2u);
    // The size for 2 is 307684 and for 1 it is 153892, so each unit costs 153792 bytes on top of a
    // fixed 100.
    EXPECT_EQ(run(ctx(), func_0029D390, w), 307684u);
    run(ctx(), func_0029D440, w, 1u);
    EXPECT_EQ(StreamWrapper::work_size.get(ctx(), w), 153892);
    EXPECT_EQ(StreamWrapper::table.get(ctx(), w), 0x004DA368u);
    u32 work = mem(AlignedBuffer::size_of);
    // The buffer is filled by hand: start at +4 and size at +8. The size of 4000 is passed on to
    // the create call as it is, not replaced by the size the wrapper worked out for itself.
    st<u32>(ctx(), work + 4, 0x00B00000);
    st<s32>(ctx(), work + 8, 4000);
    AlignedBuffer::vtable.set(ctx(), work, 0x004DAD68);
    EXPECT_EQ(run(ctx(), func_0029D2F0, w, work), 1u);
    auto create = calls_to(0x00254B58);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].a[0], 1u);
    EXPECT_EQ(create[0].a[1], 0x00B00000u);
    EXPECT_EQ(create[0].a[2], 4000u);
    EXPECT_EQ(calls_to(0x0010F6A0)[0].a[0], 3u) << "under the game ADX semaphore";
    EXPECT_EQ(StreamWrapper::handle.get(ctx(), w), HANDLE);
    // A second creation is refused with 0 and must leave the first work area in place, or the live
    // handle would lose track of its memory.
    EXPECT_EQ(run(ctx(), func_0029D2F0, w, 0u), 0u) << "a handle exists";
    EXPECT_EQ(StreamWrapper::work.get(ctx(), w), work);
    // The wrapper owns the work area even when the caller supplied it: destroying the wrapper
    // destroys the handle and deletes the area as well.
    run(ctx(), func_0029D3A0, w, 0u);
    EXPECT_EQ(calls_to(0x00254FE0)[0].a[0], HANDLE);
    EXPECT_EQ(calls_to(0x01F00510).size(), 1u) << "the work area deleted";
    // Without a work area of its own the wrapper makes one; with no block for it, the fatal dump.
    u32 own = mem(StreamWrapper::size_of);
    run(ctx(), func_0029D440, own, 2u);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0029D2F0, own, 0u), 1u);
    auto made = calls_to(0x002AB430);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].a[0], StreamWrapper::work.get(ctx(), own));
    EXPECT_EQ(made[0].a[1], 307684u);
    EXPECT_EQ(made[0].a[2], 64u);
    u32 third = mem(StreamWrapper::size_of);
    run(ctx(), func_0029D440, third, 2u);
    // The 20-byte block is refused so that the wrapper cannot make its own work area. The death
    // check runs its statement in a child process, so the abort does not end the test program.
    fail_alloc(20);
    EXPECT_DEATH(run(ctx(), func_0029D2F0, third, 0u), "no block of 20 bytes");
}

TEST_F(StreamTest, StatusDispatchedOperations) {
    u32 w = mem(StreamWrapper::size_of);
    StreamWrapper::handle.set(ctx(), w, HANDLE);
    // Status 7 lies past the seven table words, so it must be treated as neither playing nor
    // startable without reading the table. Status 5 is stopped like 0 but cannot be started again
    // through this call, while 1 is resumed rather than started.
    struct Case {
        u32 status, playing;
        bool stops, starts, resumes;
    } cases[] = {{0, 0, false, true, false}, {1, 1, true, false, true}, {5, 0, false, false, false}, {7, 0, false, false, false}};
    for (const Case& k : cases) {
        g_calls.clear();
        status_ = k.status;
        // Each case begins paused, so a paused_ of 0 at the end can come only from the resume
        // step.
        paused_ = 1;
        EXPECT_EQ(run(ctx(), func_0029CF70, w), k.playing) << k.status;
        run(ctx(), func_0029CFE0, w);
        EXPECT_EQ(calls_to(0x00255608).size(), k.stops ? 1u : 0u) << k.status;
        EXPECT_EQ(calls_to(0x0024C9D0).size(), k.stops ? 1u : 0u) << k.status;
        run(ctx(), func_0029D150, w);
        EXPECT_EQ(calls_to(0x0024C598).size(), k.starts ? 1u : 0u) << k.status;
        EXPECT_EQ(paused_, k.resumes ? 0u : 1u) << k.status;
    }
    // The loop flag: entry +0x44 sets it, +0x58 only switches it off.
    status_ = 0;
    // The argument is 0x101 while the stored flag must be exactly 1, so the value is reduced to a
    // flag before it is kept.
    run(ctx(), func_0029D0C0, w, 0x101u);
    EXPECT_EQ(StreamWrapper::loop.get(ctx(), w), 1u);
    // With the stream running, a request to loop makes no call and the flag keeps the 1 from
    // before. A request not to loop does go through and clears it.
    status_ = 2;
    g_calls.clear();
    run(ctx(), func_0029D0C0, w, 1u);
    EXPECT_TRUE(calls_to(0x0024C678).empty());
    EXPECT_EQ(StreamWrapper::loop.get(ctx(), w), 1u);
    run(ctx(), func_0029D0C0, w, 0u);
    EXPECT_EQ(calls_to(0x0024C958).size(), 1u);
    EXPECT_EQ(StreamWrapper::loop.get(ctx(), w), 0u);
}

// Each continuation entered through the table runs its own step, whatever the status (1 here,
// whose table words name other continuations), on the wrapper in $s0 and the loop flag in $s1;
// none reads the status again.
TEST_F(StreamTest, EachStatusContinuationRunsItsOwnStep) {
    u32 w = mem(StreamWrapper::size_of);
    StreamWrapper::handle.set(ctx(), w, HANDLE);
    struct Case {
        u32 at, loop, v0;
        // loop_set is true for one row, the +0x44 entry. The loop setter's +0x78 entry also gets a
        // loop flag of 1 and must leave the member at 0.
        bool stops, starts, resumes, loop_set;
    } cases[] = {
        {0x0029CF70 + 0x34, 0, 1, false, false, false, false}, {0x0029CF70 + 0x3C, 0, 0, false, false, false, false},
        {0x0029CF70 + 0x54, 0, 0, false, false, false, false}, {0x0029CFE0 + 0x40, 0, 0, false, false, false, false},
        {0x0029CFE0 + 0x48, 0, 0, true, false, false, false},  {0x0029D0C0 + 0x44, 1, 0, false, false, false, true},
        {0x0029D0C0 + 0x78, 1, 0, false, false, false, false}, {0x0029D150 + 0x3C, 0, 0, false, true, false, false},
        {0x0029D150 + 0x78, 0, 0, false, false, true, false},  {0x0029D150 + 0x94, 0, 0, false, false, false, false},
    };
    const GuestFunction bodies[] = {func_0029CF70, func_0029CFE0, func_0029D0C0, func_0029D150};
    const u32 heads[] = {0x0029CF70, 0x0029CFE0, 0x0029D0C0, 0x0029D150};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        // Finds which of the four functions holds the address by moving on while the next
        // function's start is not above it. For 0x0029D138 it stops at index 2, since 0x0029D150
        // is higher. This relies on heads being in rising order and matching bodies.
        u32 f = 0;
        while (f + 1 < 4 && k.at >= heads[f + 1]) ++f;
        // The address is registered with the function that contains it, so the indirect call below
        // enters that body part way through.
        h.add(k.at, bodies[f], "continuation", 0);
        status_ = 1;
        paused_ = 1;
        StreamWrapper::loop.set(ctx(), w, 0);
        // These are the registers the function's beginning would have set. It is skipped here, so
        // they are loaded by hand; V0 is cleared so that the 1 expected from the +0x34 entry has
        // to be produced by that entry.
        set_reg(ctx(), S0, w);
        set_reg(ctx(), S1, k.loop);
        set_reg(ctx(), V0, 0);
        g_calls.clear();
        EXPECT_EQ(call_ptr(ctx(), k.at, 0x00100008u, 0u, 0u), k.v0);
        EXPECT_TRUE(calls_to(0x002556F8).empty());
        EXPECT_EQ(calls_to(0x00255608).size(), k.stops ? 1u : 0u);
        EXPECT_EQ(calls_to(0x0024C598).size(), k.starts ? 1u : 0u);
        EXPECT_EQ(paused_, k.resumes ? 0u : 1u);
        EXPECT_EQ(StreamWrapper::loop.get(ctx(), w), k.loop_set ? 1u : 0u);
    }
}

TEST_F(StreamTest, EnteringAFileBySourceKind) {
    u32 w = mem(StreamWrapper::size_of);
    StreamWrapper::handle.set(ctx(), w, HANDLE);
    u32 source = mem(PartitionFileSource::size_of);
    PartitionFileSource::table.set(ctx(), source, PartitionFileSource::vt);
    PartitionFileSource::partition.set(ctx(), source, 3);
    PartitionFileSource::file.set(ctx(), source, 517);
    // Partition and file are packed into one word as file * 256 + partition: 517 is 0x205, and
    // with partition 3 that gives 0x20503.
    EXPECT_EQ(run(ctx(), func_0029D500, source), 0x20503u);
    run(ctx(), func_0029D200, w, source);
    auto entered = calls_to(0x0024C480);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].a[1], 3u);
    EXPECT_EQ(entered[0].a[2], 517u);
    g_calls.clear();
    // Replaces the kind answer while the source stays the same, so the different outcome is due to
    // the kind alone.
    on(KIND, [](GuestContext*) { return 2u; });
    run(ctx(), func_0029D200, w, source);
    EXPECT_TRUE(calls_to(0x0010F6A0).empty()) << "kind 2 never takes the semaphore";
}

// ---- Channels -------------------------------------------------------------------------------------

TEST_F(StreamTest, SetUpAndTheChannelLimits) {
    u32 m = new_manager(3);
    EXPECT_EQ(StreamManager::adx.get(ctx(), m), gs_adx_task);
    EXPECT_NE(channel(m, 2), 0u);
    // The slot after the last channel is null, and set-up has to leave it so, because it is where
    // the fourth channel goes later.
    EXPECT_EQ(channel(m, 3), 0u);
    EXPECT_EQ(StreamChannel::volume.get(ctx(), channel(m, 0)), 1.0f);
    // 0x4B224 is 307748, which is the 307684-byte work size for 2 plus 64 bytes, the same 64 that
    // is handed to the buffer builder.
    EXPECT_EQ(calls_to(0x00100530).back().a[0], 0x4B224u);
    run(ctx(), func_001B7AA0, m);
    EXPECT_EQ(ld<s32>(ctx(), gs_channel_count), 3) << "three stay";
    // One function adds a channel up to a limit of four and the other removes it again down to
    // three. Both can be repeated at the limit without effect, and the count and the slot change
    // together.
    run(ctx(), func_001B7BD0, m);
    EXPECT_EQ(ld<s32>(ctx(), gs_channel_count), 4);
    EXPECT_NE(channel(m, 3), 0u);
    run(ctx(), func_001B7BD0, m);
    EXPECT_EQ(ld<s32>(ctx(), gs_channel_count), 4);
    run(ctx(), func_001B7AA0, m);
    EXPECT_EQ(channel(m, 3), 0u);
    EXPECT_EQ(run(ctx(), func_001B72D0, m), 1u) << "every channel free";
}

TEST_F(StreamTest, PlayRequestAndFind) {
    u32 m = new_manager(3);
    // File 0 means no file, as in a channel's own file member, so a request for it is refused
    // before a channel is taken.
    EXPECT_EQ((s32)run(ctx(), func_001B76E0, m, 0u), -1);
    for (u32 f : {20u, 30u, 40u}) run(ctx(), func_001B76E0, m, f);
    EXPECT_EQ(run(ctx(), func_001B72D0, m), 0u);
    EXPECT_EQ(run(ctx(), func_001B79A0, m, 30u), 1u);
    EXPECT_EQ((s32)run(ctx(), func_001B79A0, m, 50u), -1);
    // Each start stores the running counter as the channel's serial and then raises it, so the
    // third start has serial 2 and the counter stands at 3. The music task relies on these serials
    // to tell whether a channel still plays what it started.
    EXPECT_EQ(ld<s32>(ctx(), m + StreamManager::serials + 8), 2);
    EXPECT_EQ(StreamManager::counter.get(ctx(), m), 3);
    u32 c = channel(m, 1);
    EXPECT_EQ(StreamChannel::file.get(ctx(), c), 30);
    EXPECT_EQ(calls_to(0x0024C480)[1].a[2], 29u) << "file number = index - 1";
    EXPECT_EQ(paused_, 1u) << "set up paused";
    auto buffer = calls_to(0x002AB3D0);
    // 0x4B1E4 is 307684, the wrapper's work size for 2.
    EXPECT_EQ(buffer[0].a[2], 0x4B1E4u);
    EXPECT_EQ(buffer[0].a[3], 64u);
    EXPECT_EQ((s32)run(ctx(), func_001B76E0, m, 50u), -1) << "no free channel after two passes";
    // A finished channel whose stream has stopped is released by the second pass.
    status_ = 0;
    run(ctx(), func_001B8190, channel(m, 2));
    // Finishing the channel does not free it: it still has its wrapper, so the search finds
    // neither the file nor a free channel and gives -1. The play request that follows releases it
    // and takes the same channel, 2.
    EXPECT_EQ((s32)run(ctx(), func_001B79A0, m, 50u), -1);
    EXPECT_EQ(run(ctx(), func_001B76E0, m, 50u), 2u);
    // With a channel free, an unknown file gives -2.
    run(ctx(), func_001B8190, channel(m, 2));
    // An update of 0.0 frames moves no fade but still releases a finished channel whose stream has
    // stopped. That leaves a free one, which turns the answer for an unknown file from -1 into -2.
    run(ctx(), func_001B7DA0, channel(m, 2), 0.0f);
    EXPECT_EQ((s32)run(ctx(), func_001B79A0, m, 60u), -2);
}

TEST_F(StreamTest, BusyAndPreparingQueries) {
    u32 m = new_manager(3);
    run(ctx(), func_001B76E0, m, 20u);
    u32 c = channel(m, 0);
    for (u32 s = 0; s < 7; ++s) {
        status_ = s;
        // The two queries differ for statuses 3 and 4: the first answers 0 and the second 1. Both
        // answer 0 for the stopped statuses 0 and 5.
        EXPECT_EQ(run(ctx(), func_001B8110, c), s == 1 || s == 2 || s == 6 ? 1u : 0u) << s;
        EXPECT_EQ(run(ctx(), func_001B8290, c), s == 0 || s == 5 ? 0u : 1u) << s;
    }
    // status_ is still 6 here, for which a channel with a stream answers 1, so the 0 comes from
    // the absent wrapper.
    EXPECT_EQ(run(ctx(), func_001B8110, channel(m, 1)), 0u) << "no wrapper";
}

// The channel-busy test in the Japanese release asks the ADXT status at its Japanese address.
TEST_F(StreamTest, TheJapaneseChannelBusyTest) {
    u32 m = new_manager(3);
    run(ctx(), func_001B76E0, m, 20u);
    u32 c = channel(m, 0);
    // The release is switched after the manager and the stream are set up, so those steps still
    // run through the European fakes.
    g_release_index = 1;
    u32 ra = 0;
    fake(0x00258648, [this, &ra](GuestContext* g) {
        ra = reg(g, RA);
        return status_;
    });
    for (u32 s = 0; s < 7; ++s) {
        status_ = s;
        // Clearing the recorded return address in each round shows that the status was asked again
        // for that round, and from the expected place.
        ra = 0;
        EXPECT_EQ(run(ctx(), func_001B8110, c), s == 1 || s == 2 || s == 6 ? 1u : 0u) << s;
        EXPECT_EQ(ra, 0x001B9410u);
    }
    EXPECT_EQ(run(ctx(), func_001B8110, channel(m, 1)), 0u) << "no wrapper";
}

TEST_F(StreamTest, AOneSecondFadeIn) {
    u32 m = new_manager(3);
    run(ctx(), func_001B76E0, m, 20u);
    u32 c = channel(m, 0);
    // The channel's own volume is below 1.0 so that the test can tell a fade that scales up to it
    // from one that scales up to full volume.
    StreamChannel::volume.set(ctx(), c, 0.8f);
    status_ = 2;
    run(ctx(), func_001B84F0, c, 1u, 1.0f);
    EXPECT_EQ(volume_, -999) << "the fade starts silent";
    EXPECT_EQ(paused_, 0u);
    // The last argument is a number of frames, each worth 1000 / 60 ms, so the first update takes
    // 1000 to 983.3333. The curve is far from linear: after a sixtieth of the time the stream is
    // already at about 0.76 of the channel volume, or 0.608.
    run(ctx(), func_001B7DA0, c, 1.0f);
    EXPECT_NEAR(StreamChannel::remaining.get(ctx(), c), 983.3333f, 0.001f);
    EXPECT_NEAR(stream_volume(), 0.7597f * 0.8f, 0.002f);
    // With the update above these 58 make 59 frames, which leaves a last frame of the 60 still to
    // go.
    for (int i = 1; i < 59; ++i) run(ctx(), func_001B7DA0, c, 1.0f);
    EXPECT_GT(StreamChannel::remaining.get(ctx(), c), 0.0f);
    run(ctx(), func_001B7DA0, c, 1.0f);
    EXPECT_EQ(StreamChannel::remaining.get(ctx(), c), 0.0f);
    // The expected level uses the guest's own float operations and truncation: (0.8 - 1) * 999 is
    // about -199.8, so -199 is sent.
    EXPECT_EQ(volume_, cvt_w_s(fmul(fsub(0.8f, 1.0f), 999.0f))) << "the channel volume exactly";
}

TEST_F(StreamTest, AHalfSecondFadeOutFinishesThenReleases) {
    u32 m = new_manager(3);
    run(ctx(), func_001B76E0, m, 20u);
    u32 c = channel(m, 0);
    status_ = 2;
    u32 t = mem(4);
    // The length is passed by address and in seconds; the channel keeps it in milliseconds, so 0.5
    // becomes 500.
    st_f(ctx(), t, 0.5f);
    run(ctx(), func_001B8300, c, t);
    EXPECT_EQ(StreamChannel::length.get(ctx(), c), 500.0f);
    EXPECT_EQ(StreamChannel::remaining.get(ctx(), c), 500.0f);
    EXPECT_EQ(StreamChannel::fade_out.get(ctx(), c), 1u);
    // Thirty frames add up to 500 ms, but float rounding leaves a tiny positive rest, so the fade
    // ends on the 31st update. Just before it the volume is still about 0.35, so the end is a cut
    // and not a glide to silence.
    for (int i = 0; i < 30; ++i) run(ctx(), func_001B7DA0, c, 1.0f);
    EXPECT_GT(StreamChannel::remaining.get(ctx(), c), 0.0f);
    EXPECT_LT(StreamChannel::remaining.get(ctx(), c), 0.001f);
    EXPECT_NEAR(stream_volume(), 0.3474f, 0.002f);
    run(ctx(), func_001B7DA0, c, 1.0f);
    // Finishing clears the file, restores the volume to 1.0 and asks the stream to stop, but keeps
    // the wrapper. Releasing it waits for a later update that finds the stream stopped, because
    // the stream is still using the wrapper's buffer until then.
    EXPECT_EQ(StreamChannel::file.get(ctx(), c), 0);
    EXPECT_EQ(StreamChannel::volume.get(ctx(), c), 1.0f);
    EXPECT_EQ(calls_to(0x00255608).size(), 1u) << "stopped";
    EXPECT_NE(StreamChannel::wrapper.get(ctx(), c), 0u);
    run(ctx(), func_001B7DA0, c, 1.0f);
    EXPECT_NE(StreamChannel::wrapper.get(ctx(), c), 0u) << "still busy";
    status_ = 5;
    run(ctx(), func_001B7DA0, c, 1.0f);
    EXPECT_EQ(StreamChannel::wrapper.get(ctx(), c), 0u);
    EXPECT_EQ(StreamChannel::source.get(ctx(), c), 0u);
}

TEST_F(StreamTest, AFadeOutDuringAFadeInKeepsItsProportion) {
    u32 m = new_manager(3);
    run(ctx(), func_001B76E0, m, 20u);
    u32 c = channel(m, 0);
    status_ = 2;
    StreamChannel::length.set(ctx(), c, 1000.0f);
    StreamChannel::remaining.set(ctx(), c, 500.0f);
    u32 t = mem(4);
    st_f(ctx(), t, 2.0f);
    // A fade already under way keeps its fraction: 500 of 1000 ms is one half, so a 2-second fade
    // out starts with 1000 of 2000 ms left and the volume does not jump back up.
    run(ctx(), func_001B8300, c, t);
    EXPECT_EQ(StreamChannel::length.get(ctx(), c), 2000.0f);
    EXPECT_EQ(StreamChannel::remaining.get(ctx(), c), 1000.0f);
    EXPECT_EQ(StreamChannel::fade_out.get(ctx(), c), 1u);
    st_f(ctx(), t, 0.0f);
    run(ctx(), func_001B8300, c, t);
    EXPECT_EQ(StreamChannel::file.get(ctx(), c), 0) << "no time: finished at once";
    EXPECT_EQ(calls_to(0x00255608).size(), 1u);
}

TEST_F(StreamTest, VolumeLevelsAndTheRestart) {
    u32 m = new_manager(3);
    run(ctx(), func_001B76E0, m, 117u);
    u32 c = channel(m, 0);
    // The table starts at file 115, so file 117 uses word 2.
    st<u32>(ctx(), 0x00495B10 + 4 * 2, 0x001B6E60 + 0x70);  // file 117: 0.95
    level_ = 0.5f;
    run(ctx(), func_001B7430, m, 0u, 0.8f);
    // The channel volume is request * option level * file gain, here 0.8 * 0.5 * 0.95 = 0.38. The
    // comparison is exact, so the order of the multiplications matters: float products can differ
    // in the last bit when regrouped.
    EXPECT_EQ(StreamChannel::volume.get(ctx(), c), fmul(fmul(0.8f, 0.5f), __builtin_bit_cast(f32, 0x3F733333u)));
    run(ctx(), func_001B74B0, m, 0u, 1.0f);
    // This setter uses a fixed factor of about 0.98 in place of the file's 0.95, giving 0.49. The
    // next one applies the option level alone.
    EXPECT_EQ(StreamChannel::volume.get(ctx(), c), fmul(0.5f, __builtin_bit_cast(f32, 0x3F7AE148u)));
    run(ctx(), func_001B7630, m, 0u);
    EXPECT_EQ(StreamChannel::volume.get(ctx(), c), 0.5f);
    g_calls.clear();
    // Channel -1, the answer of a failed play request, is accepted and makes no calls at all.
    run(ctx(), func_001B7630, m, (u32)-1);
    EXPECT_TRUE(g_calls.empty());
    status_ = 2;
    u32 old = StreamChannel::wrapper.get(ctx(), c);
    // A restart puts the new file on the same channel at once. The running stream is stopped and
    // its handle destroyed straight away, without the wait for a stopped status that a fade out
    // goes through.
    run(ctx(), func_001B78A0, m, 118u, 0u);
    EXPECT_EQ(calls_to(0x00255608).size(), 1u) << "the old stream stopped";
    EXPECT_EQ(calls_to(0x00254FE0).size(), 1u) << "its handle destroyed";
    EXPECT_EQ(StreamChannel::file.get(ctx(), c), 118);
    EXPECT_NE(StreamChannel::wrapper.get(ctx(), c), 0u);
    (void)old;
    // Keeping the serial means that whoever started the channel still counts as its owner after
    // the restart.
    EXPECT_EQ(ld<s32>(ctx(), m + StreamManager::serials), 0) << "the serial is unchanged";
    run(ctx(), func_001B73F0, m);
    EXPECT_EQ(calls_to(0x00257D38).back().a[0], 0u);
    st<s32>(ctx(), OPTIONS + 12, 1);
    run(ctx(), func_001B73F0, m);
    EXPECT_EQ(calls_to(0x00257D38).back().a[0], 1u);
}

TEST_F(StreamTest, PerFileGain) {
    u32 m = new_manager(3);
    // The 50 words cover files 115 to 164. Even entries lead to the 0.9 case and odd ones to 1.0.
    for (u32 i = 0; i < 50; ++i) st<u32>(ctx(), 0x00495B10 + 4 * i, 0x001B6E60 + (i % 2 ? 0x98 : 0x140));
    u32 c = channel(m, 0);
    // 115 is entry 0 and gives 0x3F666666, about 0.9; 116 is entry 1 and gives 1.0. 114 and 165
    // fall just outside the table at either end, and 0 is no file, so they get 1.0 without a
    // lookup.
    for (auto [file, gain] : {std::pair<s32, u32>{115, 0x3F666666}, {116, 0x3F800000}, {114, 0x3F800000}, {165, 0x3F800000}, {0, 0x3F800000}}) {
        StreamChannel::file.set(ctx(), c, file);
        run(ctx(), func_001B6E60, m, 0u);
        EXPECT_EQ(bits(f0(ctx())), gain) << file;
    }
    // Enters the function at one of its case labels directly and checks the gain by its bits, a
    // value just under 0.97.
    call_at(ctx(), func_001B6E60, 0x001B6E60 + 0x1CC, 0x00100008u);
    EXPECT_EQ(bits(f0(ctx())), 0x3F7851EBu);
}

// ---- The music task -------------------------------------------------------------------------------

class StreamTaskTest : public StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        // The manager has to exist and be published before the first step, since the task is given
        // no pointer to it.
        manager_ = new_manager(3);
        task_ = mem(StreamTask::size_of);
        run(ctx(), func_001B6E30, task_);
    }
    void step() { run(ctx(), func_001B6720, task_); }
    // Calls the Japanese body directly with the task and a return address in their registers, and
    // entry 0 for its beginning. The release index is left alone, so the functions it calls are
    // still the European ones.
    void jp_step() {
        set_reg(ctx(), A0, task_);
        set_reg(ctx(), RA, 0x00100008);
        func_001B6720_jp(ctx(), 0);
    }
    // The states as the tests walk through them: 0 idle, 1 waiting for a started stream to be
    // ready, 2 playing, 3 waiting for it to stop, 4 ending the task. A step makes at most the one
    // move each test checks for.
    u16 state() { return StreamTask::state.get(ctx(), task_); }
    u32 manager_ = 0, task_ = 0;
};

TEST_F(StreamTaskTest, AFileStartsPlaysAndIsReplaced) {
    run(ctx(), func_001B6E20, task_, 162u, 1.0f, 1u);
    step();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(StreamTask::channel.get(ctx(), task_), 0);
    // Status 1 holds the task in state 1; status 3 lets the next step set the volume from the
    // options and lift the pause the stream was set up with.
    status_ = 1;  // preparing
    step();
    EXPECT_EQ(state(), 1u);
    status_ = 3;
    level_ = 0.5f;
    step();
    EXPECT_EQ(state(), 2u);
    u32 c = channel(manager_, 0);
    EXPECT_EQ(StreamChannel::volume.get(ctx(), c), 0.5f);
    EXPECT_EQ(paused_, 0u) << "started";
    step();
    EXPECT_EQ(state(), 2u);
    // A request made during play does not take over the channel. It stays in the task while the
    // old stream fades for 1000 ms, and it is picked up once the state has gone through 3 and back
    // to 0.
    run(ctx(), func_001B6E20, task_, 116u, 1.0f, 0u);
    step();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(StreamChannel::fade_out.get(ctx(), c), 1u);
    EXPECT_EQ(StreamChannel::length.get(ctx(), c), 1000.0f);
    EXPECT_EQ(StreamTask::file.get(ctx(), task_), 116) << "the request waits for state 0";
    step();
    EXPECT_EQ(state(), 3u) << "waits for the stream to stop";
    status_ = 0;
    paused_ = 0;
    // A one-second fade lasts 60 frames; one more is run so that a rounding rest cannot keep it
    // open. These are the manager's updates, and the task's own steps do not advance the fade.
    for (int i = 0; i < 61; ++i) run(ctx(), func_001B7260, manager_, 1.0f);
    step();
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(StreamTask::channel.get(ctx(), task_), -1);
    step();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(StreamChannel::file.get(ctx(), channel(manager_, StreamTask::channel.get(ctx(), task_))), 116);
}

TEST_F(StreamTaskTest, StopWhilePausedFadesInNoTime) {
    run(ctx(), func_001B6E20, task_, 20u, 1.0f, 0u);
    step();
    status_ = 3;
    step();
    // The pause member is a request: the stream is paused by the next step, not by the store.
    StreamTask::pause.set(ctx(), task_, 1);
    step();
    EXPECT_EQ(paused_, 1u) << "the pause request pauses it";
    // The stop asks for a 2-second fade, but on a paused stream the step uses 0.0 instead, so the
    // channel is finished in that same step. The stop request is cleared once it has been acted
    // on.
    run(ctx(), func_001B6E10, task_, 2.0f);
    step();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(StreamChannel::file.get(ctx(), channel(manager_, 0)), 0) << "a fade of 0.0 finishes at once";
    EXPECT_EQ(StreamTask::stop.get(ctx(), task_), 0u);
}

TEST_F(StreamTaskTest, FinishWhileIdleEndsTheTask) {
    // Ending takes two steps: the first moves to state 4 without the final call, and the second
    // makes it with the task as its argument.
    StreamTask::finish.set(ctx(), task_, 1);
    step();
    EXPECT_EQ(state(), 4u);
    EXPECT_TRUE(calls_to(0x00139AB0).empty());
    step();
    EXPECT_EQ(calls_to(0x00139AB0)[0].a[0], task_);
}

TEST_F(StreamTaskTest, AStreamThatEndsByItselfIsFinished) {
    run(ctx(), func_001B6E20, task_, 20u, 1.0f, 0u);
    step();
    status_ = 3;
    step();
    // The stream stops without any request. The step notices this in state 2 and finishes the
    // channel, and the next step can go idle without a manager update in between, since the stream
    // is already stopped.
    status_ = 0;
    step();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(StreamChannel::file.get(ctx(), channel(manager_, 0)), 0);
    step();
    EXPECT_EQ(state(), 0u);
}

TEST_F(StreamTaskTest, NoChannelPassesThroughToIdle) {
    // All three channels are taken by other files, so the task's play request fails and its
    // channel stays at -1. The later steps must accept that channel and run through to idle; the
    // request is dropped and not tried again.
    for (u32 i = 0; i < 3; ++i) run(ctx(), func_001B76E0, manager_, 30u + i);
    run(ctx(), func_001B6E20, task_, 20u, 0.0f, 0u);
    status_ = 2;
    step();
    EXPECT_EQ(StreamTask::channel.get(ctx(), task_), -1);
    step();
    step();
    step();
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(StreamTask::file.get(ctx(), task_), 0) << "the request is consumed";
}

TEST_F(StreamTaskTest, TheJapaneseStepFadesAnEndedStreamAndDoesNotWait) {
    run(ctx(), func_001B6E20, task_, 20u, 1.0f, 0u);
    step();
    status_ = 3;
    step();
    // A stream that has ended: the Japanese step fades (it is not busy, so that finishes it).
    status_ = 0;
    jp_step();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(StreamChannel::file.get(ctx(), channel(manager_, 0)), 0);
    // State 3 is left on the very next step, and the task forgets its serial so that it no longer
    // claims the channel.
    jp_step();
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(StreamTask::serial.get(ctx(), task_), -1);
    // A channel another start took over is left at once.
    run(ctx(), func_001B6E20, task_, 21u, 1.0f, 0u);
    jp_step();
    status_ = 3;
    jp_step();
    // Writing another serial into the channel's slot makes it look as if someone else has started
    // a stream there. The task must then let go without stopping that stream.
    st<s32>(ctx(), manager_ + StreamManager::serials + 4 * (u32)StreamTask::channel.get(ctx(), task_), 99);
    g_calls.clear();
    jp_step();
    EXPECT_EQ(state(), 3u);
    EXPECT_TRUE(calls_to(0x00255608).empty()) << "not faded";
}

TEST_F(StreamTaskTest, TheTasksSmallMembers) {
    EXPECT_EQ(run(ctx(), func_001B6700), 0x00495BD8u);
    run(ctx(), func_001B6680, task_ + 0, 0u);
    EXPECT_EQ(StreamTask::table56.get(ctx(), task_), 0x004CD870u);
    EXPECT_EQ(calls_to(0x00139F30)[0].a[1], 0u);
    // The pointer passed is 24 bytes into the task, and the call made at the end has to receive
    // the start of the task, so the entry moves the pointer back before the delete.
    run(ctx(), func_001B8740, task_ + 24, 1u);
    EXPECT_EQ(calls_to(0x001004B0).back().a[0], task_);
    // With a flag of 0 the manager's members are torn down and its channel pointer is cleared.
    run(ctx(), func_001B8660, manager_, 0u);
    EXPECT_EQ(StreamManager::channels.get(ctx(), manager_), 0u);
    EXPECT_EQ(calls_to(0x00100430).size(), 4u) << "three stream buffers and the array";
}

// ---- Track sets --------------------------------------------------------------------------------------

class TrackSetTest : public GameSoundTest {
protected:
    // Data of n tracks of the given types, each 48 bytes with two keys.
    u32 data(std::vector<s32> types, f32 end) {
        // The layout is a 16-byte header with the track count at +4 and the end time at +8, then
        // the tracks, each with its type at +0, key count at +4 and 48 at +8, the same as the
        // distance between tracks. No key values are written, since sampling is faked.
        u32 d = mem(16 + 48 * (u32)types.size());
        st<s32>(ctx(), d + 4, (s32)types.size());
        st_f(ctx(), d + 8, end);
        for (size_t i = 0; i < types.size(); ++i) {
            u32 t = d + 16 + 48 * (u32)i;
            st<s32>(ctx(), t, types[i]);
            st<s32>(ctx(), t + 4, 2);
            st<s32>(ctx(), t + 8, 48);
        }
        return d;
    }
    // Makes each track sample return the same value, whatever the track or time, until it is
    // called again.
    void sample(f32 value) {
        on(0x0015C970, [value](GuestContext* c) {
            ret_f(c, value);
            return (u32)reg(c, V0);
        });
    }
};

TEST_F(TrackSetTest, AdvanceClampsOrWraps) {
    u32 set = mem(TrackSet::size_of);
    u32 frame = mem(4);
    st_f(ctx(), frame, 2.0f);
    run(ctx(), func_001B8B40, set, frame);
    // Without data there is no end time to compare with, so the time does not move.
    EXPECT_EQ(TrackSet::time.get(ctx(), set), 0.0f) << "no data";
    run(ctx(), func_001B8C20, set, data({0}, 10.0f));
    run(ctx(), func_001B8B40, set, frame);
    // The time advances by half the frame value: 2.0 gives 1.0.
    EXPECT_EQ(TrackSet::time.get(ctx(), set), 1.0f);
    struct Case {
        f32 from, frame;
        u8 loop;
        // Worked through with an end of 10: 9.5 + 1.5 is 11, which wraps to 1 when looping and is
        // held at 10 when not. A step of 21 from 0 has to drop the length twice to reach 1.
        f32 to;
    } cases[] = {{9.5f, 3.0f, 1, 1.0f}, {0.0f, 42.0f, 1, 1.0f}, {9.5f, 3.0f, 0, 10.0f}};
    for (const Case& k : cases) {
        TrackSet::time.set(ctx(), set, k.from);
        TrackSet::loop.set(ctx(), set, k.loop);
        st_f(ctx(), frame, k.frame);
        run(ctx(), func_001B8B40, set, frame);
        EXPECT_EQ(TrackSet::time.get(ctx(), set), k.to) << k.from << " " << k.frame;
    }
    // A looping set whose end is not above 0 does not wrap (nor hang).
    u32 other = mem(TrackSet::size_of);
    run(ctx(), func_001B8C20, other, data({0}, 0.0f));
    TrackSet::loop.set(ctx(), other, 1);
    run(ctx(), func_001B8B40, other, frame);
    // The frame word still holds the 3.0 of the last case, hence 1.5.
    EXPECT_EQ(TrackSet::time.get(ctx(), other), 1.5f);
    run(ctx(), func_001B8C90, set);
    EXPECT_EQ(TrackSet::time.get(ctx(), set), 0.0f);
    EXPECT_EQ(TrackSet::loop.get(ctx(), set), 0u);
}

TEST_F(TrackSetTest, AttachKeepsTypeBitsAndAtMostEightTracks) {
    u32 set = mem(TrackSet::size_of + 16);
    // A marker word just past the set shows whether attaching writes beyond the object.
    st<u32>(ctx(), set + TrackSet::size_of, 0xC0FFEE);
    run(ctx(), func_001B8C20, set, data({1, 3}, 1.0f));
    // Ten tracks are offered and the type 6 one is the tenth. The second attach fills the slots
    // from the start again, so slot 7, at offset 28, holds track 7 of the new data. The ninth and
    // tenth are ignored, so bit 6 stays clear, while bits 1 and 3 remain from the first attach.
    u32 d = data({5, 5, 5, 5, 5, 5, 5, 5, 5, 6}, 1.0f);
    run(ctx(), func_001B8C20, set, d);
    EXPECT_EQ(TrackSet::types.get(ctx(), set), (1u << 1) | (1u << 3) | (1u << 5));
    EXPECT_EQ(ld<u32>(ctx(), set + 28), d + 16 + 48 * 7);
    EXPECT_EQ(TrackSet::data.get(ctx(), set), d) << "nothing written past the eight";
    EXPECT_EQ(ld<u32>(ctx(), set + TrackSet::size_of), 0xC0FFEEu);
}

TEST_F(TrackSetTest, VisibilityFadeAndTheVectorStores) {
    st<u16>(ctx(), gs_visibility_type, 2);
    st<u16>(ctx(), gs_fade_type, 4);
    u32 set = mem(TrackSet::size_of);
    // A set without data counts as visible and gives a fade of 1.0, so an object with no animation
    // is drawn as normal.
    EXPECT_EQ(run(ctx(), func_001B8A80, set), 1u);
    run(ctx(), func_001B89D0, set);
    EXPECT_EQ(f0(ctx()), 1.0f);
    run(ctx(), func_001B8C20, set, data({2, 4, 7, 9}, 1.0f));
    sample(0.5f);
    EXPECT_EQ(run(ctx(), func_001B8A80, set), 1u) << "only exactly 0.0 hides";
    sample(0.0f);
    EXPECT_EQ(run(ctx(), func_001B8A80, set), 0u);
    EXPECT_EQ(calls_to(0x0015C970).back().a[3], 0u) << "without interpolation";
    // The fade is one minus the sample, so 0.25 gives 0.75.
    sample(0.25f);
    run(ctx(), func_001B89D0, set);
    EXPECT_EQ(f0(ctx()), 0.75f);
    // The table of the executable sends type 7 to the x store and type 9 to the w store.
    for (u32 t = 0; t < 11; ++t) st<u32>(ctx(), 0x00495BE0 + 4 * t, 0x001B8870 + 0x118);
    st<u32>(ctx(), 0x00495BE0 + 4 * 7, 0x001B8870 + 0xB0);
    st<u32>(ctx(), 0x00495BE0 + 4 * 9, 0x001B8870 + 0xC8);
    u32 vector = mem(16), mask = mem(2);
    // Each bit of the mask admits one track type. Types 2 and 4 are in the data but not in the
    // mask, so they store nothing.
    st<u16>(ctx(), mask, (1 << 7) | (1 << 9));
    // x takes the sample as it is, even outside 0 to 1. w is one minus the sample held within 0 to
    // 1, so 1.7 gives 0.0 and -0.2 gives 1.0.
    for (auto [value, w] : {std::pair<f32, f32>{1.7f, 0.0f}, {-0.2f, 1.0f}}) {
        sample(value);
        EXPECT_EQ(run(ctx(), func_001B8870, set, vector, mask), 1u);
        EXPECT_EQ(ld_f(ctx(), vector), value);
        EXPECT_EQ(ld_f(ctx(), vector + 12), w) << value;
    }
    // No track has type 12, so nothing is stored and the result is 0, which tells the caller that
    // the vector was not touched.
    st<u16>(ctx(), mask, 1 << 12);
    EXPECT_EQ(run(ctx(), func_001B8870, set, vector, mask), 0u);
}

// A per-type store entered through the table stores the value in $f0 and goes on with the loop
// from the track after $s3 ($s0 the set, $s1 the vector, $s2 the mask), whatever the table says of
// that track's type.
TEST_F(TrackSetTest, AStoreEntryStoresTheSampleAndGoesOnWithTheNextTrack) {
    u32 set = mem(TrackSet::size_of);
    run(ctx(), func_001B8C20, set, data({2, 4, 7, 9}, 1.0f));
    for (u32 t = 0; t < 11; ++t) st<u32>(ctx(), 0x00495BE0 + 4 * t, 0x001B8870 + 0x118);
    st<u32>(ctx(), 0x00495BE0 + 4 * 7, 0x001B8870 + 0xB0);
    st<u32>(ctx(), 0x00495BE0 + 4 * 9, 0x001B8870 + 0xC8);
    sample(0.25f);
    struct Case {
        // The track number goes in $s3 as the one just sampled, so the loop resumes at track + 1.
        // Starting at 0 it still reaches track 2 (x = 0.25) and track 3 (w = 0.75); starting at 2
        // it reaches just track 3, and x keeps its filler.
        u32 at, track;
        f32 x, y, z, w;
    } cases[] = {
        {0xB8, 2, 9, 3, 9, 0.75f},     // y from $f0; track 3 (type 9) after it
        {0xC0, 3, 9, 9, 3, 9},         // z; no track after the last
        {0x118, 0, 0.25f, 9, 9, 0.75f},  // nothing stored; tracks 1 to 3 by the table
        {0xC8, 3, 9, 9, 9, 0},         // w = 1 - the value clamped to 1
    };
    u32 vector = mem(16);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        // The filler 9.0 is a value no store here produces, so a component that still holds it was
        // not written.
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), vector + 4 * i, 9.0f);
        h.add(0x001B8870 + k.at, func_001B8870, "func_001B8870+store", 0);
        set_reg(ctx(), S0, set);
        set_reg(ctx(), S1, vector);
        set_reg(ctx(), S2, (1 << 7) | (1 << 9));
        set_reg(ctx(), S3, k.track);
        // 3.0 differs from the 0.25 that later samples return, which shows whether a component
        // came from the entry itself or from the loop that followed.
        ret_f(ctx(), 3.0f);  // the sample's value as it came back
        EXPECT_EQ(call_ptr(ctx(), 0x001B8870 + k.at, 0x00100008u, 0u, 0u, 0u), 1u);
        EXPECT_EQ(ld_f(ctx(), vector), k.x);
        EXPECT_EQ(ld_f(ctx(), vector + 4), k.y);
        EXPECT_EQ(ld_f(ctx(), vector + 8), k.z);
        EXPECT_EQ(ld_f(ctx(), vector + 12), k.w);
    }
}

// The Japanese apply (its copy at 0x1B9A50) is the same code; the visibility track's type word,
// which it reads first, has no known Japanese place, so it ends there naming it.
TEST_F(TrackSetTest, TheJapaneseApplyStopsAtTheVisibilityType) {
    u32 owner = mem(512), target = mem(16);
    // Selecting the Japanese release makes the lookup of the track type fail with its message. The
    // expected text names the item and its European address, so it must be kept in step with the
    // lookup's own wording.
    g_release_index = 1;
    EXPECT_DEATH(run(ctx(), func_001B8750, owner, target),
                 testing_support::unknown_japanese_datum("track set: the visibility track type", 0x004FF998));
}

}  // namespace
}  // namespace gs_test
