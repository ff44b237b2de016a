// The object pool, engine messages and queues, the interrupt callback lists and the engine
// threads, over host fakes of the kernel calls.
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002A9A70);
GUEST_DECLARE_EU(func_002A9BF0);
GUEST_DECLARE_EU(func_002A9B90);
GUEST_DECLARE_EU(func_002A87C0);
GUEST_DECLARE_EU(func_002A8740);
GUEST_DECLARE_EU(func_002A8860);
GUEST_DECLARE_EU(func_002A8950);
GUEST_DECLARE_EU(func_002A8A80);
GUEST_DECLARE_EU(func_002A8C40);
GUEST_DECLARE_EU(func_002A9030);
GUEST_DECLARE_EU(func_002A94F0);
GUEST_DECLARE_EU(func_002AAB80);
GUEST_DECLARE_EU(func_002AAB10);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

// The runtime's array construction as the pool uses it: the constructor on each element.
void fake_array_construct(GuestContext* ctx, u32) {
    // The third argument is not read. Unlike the fake of the same name in the sprite tests, the
    // elements start at a itself and no result is set.
    u32 a = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    for (u32 i = 0; i < n; ++i) call_ptr(ctx, ctor, 0, a + i * size, 1u);
}

// Each test starts with a freshly built pool of one block. Slots lie 32 bytes apart although take
// and give name a size of 20.
class PoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x001023D0, fake_array_construct, "func_001023D0");
        fake(0x002A9BF0, func_002A9BF0, "func_002A9BF0");
        // The heap position is fixed before the pool is built, so the first block lands at a known
        // address that the tests can compare with.
        g_heap_next = 0x01000000;
        call(ctx(), func_002A9A70, 0);
    }
    u32 take() { return call(ctx(), func_002A9A30, 0, 20u); }
    void give(u32 s) { call(ctx(), func_002A99F0, 0, s, 20u); }
};

// A block is 4096 bytes: a 32-byte header and 127 slots of 32 bytes. In the header, +4 links to
// the next block and +8 counts the slots in use.
TEST_F(PoolTest, SlotsComeInAscendingOrderAndABlockIsAddedWhenFull) {
    const u32 first = ld<u32>(ctx(), object_pool_ptr);
    EXPECT_EQ(first, 0x01000000u);
    for (u32 k = 0; k < 127; ++k) EXPECT_EQ(take(), first + 32 + 32 * k);
    EXPECT_EQ(ld<s32>(ctx(), first + 8), 127);
    // The 128th request finds no free slot, so a second block is added and serves it from its
    // first slot.
    u32 s = take();
    u32 second = ld<u32>(ctx(), object_pool_ptr);  // the new block has the higher address: first
    EXPECT_NE(second, first);
    EXPECT_EQ(s, second + 32);
    EXPECT_EQ(ld<u32>(ctx(), second + 4), first);
    // Each path through the pool must give back the lock it took; a count other than 0 here would
    // mean one of them returned while still holding it.
    EXPECT_EQ(ld<s32>(ctx(), engine_lock_count), 0);

    // Last in, first out; the highest block serves first; an emptied block other than the
    // first stays in the chain.
    give(first + 96);
    EXPECT_EQ(ld<s32>(ctx(), first + 8), 126);
    // first has a free slot again, but the chain starts at second, so its next slot, +64, is
    // handed out.
    u32 t = take();
    EXPECT_EQ(t, second + 64);
    give(t);
    EXPECT_EQ(take(), t);
    give(t);
    give(s);
    EXPECT_EQ(ld<s32>(ctx(), second + 8), 0);
    EXPECT_EQ(ld<u32>(ctx(), object_pool_ptr), second);
    EXPECT_TRUE(calls_to(0x001004B0).empty());
    // t went back before s, so s is the latest returned slot and comes out first.
    EXPECT_EQ(take(), s);
}

TEST_F(PoolTest, AHeapWithoutRoomForANewBlockEndsTheProgram) {
    // Filling the block must come before the heap is made to fail: these 127 requests need no new
    // memory, and only the next one does. EXPECT_DEATH runs that request in a child process, so
    // the pool of this process stays as it was.
    for (u32 k = 0; k < 127; ++k) take();
    g_heap_fails = true;
    EXPECT_DEATH(take(), "no 4096 bytes");
}

// A message vtable whose slot +8 deletes into the pool and slot +12 records the execution.
void message_delete(GuestContext* ctx, u32) {
    // Recorded under its slot address, so a test can count deletions with calls_to; the slot is
    // then really returned to the pool with the arguments passed on unchanged.
    record(ctx, 0x00700008);
    call(ctx, func_002A9C30, 0, arg<0>(ctx), arg<1>(ctx));
}
void message_execute(GuestContext* ctx, u32) { record(ctx, 0x0070000C); }

// Adds a hand-made thread record and a message class whose virtual slots are the two functions
// above. No thread constructor runs, so a test may rely only on the three fields set here: an
// empty queue, wake-up threshold 16 and kernel id 7. The kernel calls are recorders, so nothing
// blocks and no other thread runs.
class MessageTest : public PoolTest {
protected:
    const u32 thread = 0x00620000, vt = 0x00700000;
    void SetUp() override {
        PoolTest::SetUp();
        fake(0x00700008, message_delete, "delete");
        fake(0x0070000C, message_execute, "execute");
        st<u32>(ctx(), vt + 8, 0x00700008);
        st<u32>(ctx(), vt + 12, 0x0070000C);
        recorder(0x0010F590);  // WakeupThread
        recorder(0x00110510);  // its interrupt form
        recorder(0x0010F5B0);  // CancelWakeupThread
        recorder(0x0010F580);  // SleepThread
        EngineThread::first_message.set(ctx(), thread, 0);
        EngineThread::threshold.set(ctx(), thread, 16);
        EngineThread::id.set(ctx(), thread, 7);
    }
    // Takes a pool slot, initialises it as a message of the given level and queues it on thread.
    // The returned address is the message's identity in the comparisons.
    u32 post(u32 level) {
        u32 m = take();
        engine_message_init(ctx(), m, vt, 0, level, 0, 0);
        call(ctx(), func_002AA9E0, 0, thread, m);
        return m;
    }
    // Follows the links at +4 from the head without popping, so it can be called between posts
    // without changing the order.
    std::vector<u32> queue() {
        std::vector<u32> v;
        for (u32 m = EngineThread::first_message.get(ctx(), thread); m != 0; m = ld<u32>(ctx(), m + 4)) v.push_back(m);
        return v;
    }
};

TEST_F(MessageTest, QueueOrdersByLevelAndKeepsPostingOrderWithinALevel) {
    u32 a = post(32), b = post(48), c = post(32), d = post(64);
    // Step by step: a; b, a; b, a, c; d, b, a, c. A message goes behind those of an equal level,
    // so c stays after a.
    EXPECT_EQ(queue(), (std::vector<u32>{d, b, a, c}));
    // a woke the idle thread, b and d became first too; c stood behind a.
    EXPECT_EQ(calls_to(0x0010F590).size(), 3u);
    EXPECT_EQ(calls_to(0x0010F590)[0].a[0], 7u);
    EXPECT_EQ(call(ctx(), func_002A9900, 0, thread), d);
    // The popped message must have its link cleared, or it would still lead into the queue it has
    // left.
    EXPECT_EQ(ld<u32>(ctx(), d + 4), 0u);
    EXPECT_EQ(ld<s32>(ctx(), engine_lock_count), 0);
}

TEST_F(MessageTest, WakeUpsFollowTheThresholdAndTheInterruptFlag) {
    post(8);  // below the threshold: nobody woken
    EXPECT_TRUE(calls_to(0x0010F590).empty());
    // Pops the level 8 message, so that the next post goes to an empty queue and becomes first.
    // Only a new first message can wake the thread.
    call(ctx(), func_002A9900, 0, thread);
    // With the flag set, the wake-up must go through the interrupt form of the kernel call.
    st<u8>(ctx(), in_interrupt_flag, 1);
    post(32);
    EXPECT_EQ(calls_to(0x00110510).size(), 1u);
    st<u8>(ctx(), in_interrupt_flag, 0);
    post(64);
    // Forgets the wake-up caused by the level 64 message; the level 48 message then queues behind
    // it and must cause none.
    g_calls.clear();
    post(48);  // not first
    EXPECT_TRUE(calls_to(0x0010F590).empty());
    EXPECT_EQ(call(ctx(), func_002A9900, 0, 0x00620100u), 0u);  // an empty queue
}

TEST_F(MessageTest, WaitDeletesLevel126MessagesAndSleepsWhenNothingReachesTheThreshold) {
    u32 skip = post(126);
    u32 keep = post(32);
    // The two posts have already recorded wake-ups; clearing them leaves only the calls made by
    // the wait itself.
    g_calls.clear();
    // The level 126 message is first in the queue, gets deleted through slot +8 and is not
    // returned; the wait goes on to the level 32 message. Both levels reach the threshold of 16,
    // so there is no sleep.
    EXPECT_EQ(call(ctx(), func_002AA8F0, 0, thread, 16u), keep);
    EXPECT_EQ(calls_to(0x00700008).size(), 1u);
    EXPECT_EQ(calls_to(0x00700008)[0].a[0], skip);
    EXPECT_EQ(calls_to(0x0010F5B0).size(), 2u);
    EXPECT_TRUE(calls_to(0x0010F580).empty());
    // A queue whose first message is below the threshold: one sleep, then the pop.
    u32 low = post(8);
    g_calls.clear();
    // The recorded SleepThread returns at once, as if the thread had been woken. The wait then
    // takes the first message even though its level, 8, is below 16.
    EXPECT_EQ(call(ctx(), func_002AA8F0, 0, thread, 16u), low);
    EXPECT_EQ(calls_to(0x0010F580).size(), 1u);
}

// Sets up a dispatcher record at d by hand, with only its four callback lists. It builds on
// MessageTest because the interrupt handler test needs both the message pool and the wake-up
// recorders.
class CallbackTest : public MessageTest {
protected:
    const u32 d = 0x00630000;
    void SetUp() override {
        MessageTest::SetUp();
        // The answer 5 stands for the handler id, which must be kept and passed back when the
        // handler is removed.
        recorder(0x0010F340, 5);  // AddIntcHandler
        recorder(0x0010F360, 0);  // RemoveIntcHandler
        recorder(0x001101A8);
        recorder(0x00110140);
        // The interrupt mask read back when a GS callback is added; the test compares it with what
        // is then written to 0x00105BC8.
        recorder(0x00105C90, 0xFF00);
        recorder(0x00105BC8);
        // Each holder word points to the pointer array right behind it, with room for 4 entries.
        // The dispatcher test in ThreadTest checks the same layout on a record built by the real
        // constructor.
        for (u32 holder : {164u, 196u, 228u, 260u}) {
            st<u32>(ctx(), d + holder, d + holder + 4);
            call(ctx(), func_002AB2A0, 0, d + holder + 4, 4, 0);
        }
    }
    u32 list(u32 holder) { return d + holder + 4; }
};

// Shared by every callback object: 0 keeps a callback in its list, any other answer removes it.
u32 g_callback_answer;
void callback(GuestContext* ctx, u32) {
    record(ctx, 0x00710008);
    ret(ctx, g_callback_answer);
}

TEST_F(CallbackTest, TheFirstAddInstallsTheHandlerAndTheLastRemovalTakesItAway) {
    // Position -1 appends and position 0 puts the callback in front, so the one added second is
    // found at index 0 below. Only the first add meets an empty list and installs the handler.
    call(ctx(), func_002A87C0, 0, d, 0x00640000u, -1);
    call(ctx(), func_002A87C0, 0, d, 0x00640010u, 0);
    ASSERT_EQ(calls_to(0x0010F340).size(), 1u);
    EXPECT_EQ(calls_to(0x0010F340)[0].a[0], 1u);
    EXPECT_EQ(calls_to(0x0010F340)[0].a[1], 0x002A8950u);
    EXPECT_EQ(ld<u32>(ctx(), d + 256), 5u);
    EXPECT_EQ(call(ctx(), func_002AAE30, 0, list(260), 0), 0x00640010u);
    // One callback is still listed after this removal, so the handler must stay installed.
    call(ctx(), func_002A8740, 0, d, 0x00640000u);
    EXPECT_TRUE(calls_to(0x0010F360).empty());
    call(ctx(), func_002A8740, 0, d, 0x00640010u);
    ASSERT_EQ(calls_to(0x0010F360).size(), 1u);
    EXPECT_EQ(calls_to(0x0010F360)[0].a[1], 5u);
    EXPECT_EQ(calls_to(0x00110140).size(), 1u);
    call(ctx(), func_002A8740, 0, d, 0x00640010u);  // absent, list empty: no second removal
    EXPECT_EQ(calls_to(0x0010F360).size(), 1u);
    EXPECT_EQ(ld<s32>(ctx(), engine_lock_count), 0);

    call(ctx(), func_002A8A80, 0, d, 0x00640000u, -1);  // GS: unmasks SIGNAL and FINISH
    ASSERT_EQ(calls_to(0x00105BC8).size(), 1u);
    // 0xFF00 with bits 8 and 9 cleared is 0xFC00; the other mask bits must be written back as they
    // were read.
    EXPECT_EQ(calls_to(0x00105BC8)[0].a[0], 0xFC00u);
}

TEST_F(CallbackTest, DispatchCallsInOrderAndRemovesThoseAnsweringNonZero) {
    fake(0x00710008, callback, "callback");
    const u32 cvt = 0x00710000;
    st<u32>(ctx(), cvt + 8, 0x00710008);
    const u32 cb1 = 0x00640000, cb2 = 0x00640010;
    st<u32>(ctx(), cb1, cvt);
    st<u32>(ctx(), cb2, cvt);
    call(ctx(), func_002A87C0, 0, d, cb1, -1);
    call(ctx(), func_002A87C0, 0, d, cb2, -1);
    g_calls.clear();
    g_callback_answer = 0;
    // Both callbacks answer 0, so they run in the order they were added and stay listed for the
    // second dispatch.
    call(ctx(), func_002A8860, 0, d);
    auto seen = calls_to(0x00710008);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].a[0], cb1);
    EXPECT_EQ(seen[1].a[0], cb2);
    g_callback_answer = 1;
    // Now both answer 1. Four calls in total show that removing the first during the walk does not
    // skip the second, and the emptied list takes the handler away.
    call(ctx(), func_002A8860, 0, d);
    EXPECT_EQ(PointerArray::count.get(ctx(), list(260)), 0);
    EXPECT_EQ(calls_to(0x0010F360).size(), 1u);
    EXPECT_EQ(calls_to(0x00710008).size(), 4u);
}

TEST_F(CallbackTest, HandlersPostAnInterruptMessageOfLevel32) {
    // The handler is called without arguments and finds its dispatcher through this global, so it
    // must be set first, along with the queue fields the posting reads.
    st<u32>(ctx(), interrupt_dispatcher_ptr, d);
    EngineThread::first_message.set(ctx(), d, 0);
    EngineThread::threshold.set(ctx(), d, 16);
    EngineThread::id.set(ctx(), d, 9);
    // A handler is entered with interrupts off. After the call they must be on again and the
    // in-interrupt flag back at 0.
    ee_disable_interrupts(ctx());
    call(ctx(), func_002A8950, 0);
    u32 m = EngineThread::first_message.get(ctx(), d);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(EngineMessage::vtable.get(ctx(), m), 0x004DAC20u);
    EXPECT_EQ(EngineMessage::target.get(ctx(), m), d + 156);
    EXPECT_EQ(EngineMessage::level.get(ctx(), m), 32u);
    EXPECT_EQ(calls_to(0x00110510).size(), 1u);  // the interrupt form of the wake-up
    EXPECT_EQ(ld<u8>(ctx(), in_interrupt_flag), 0);
    EXPECT_TRUE(interrupts_enabled(ctx()));
}

// Runs the real thread constructor over recorded kernel calls. CreateThread and GetThreadId both
// answer 12, so a newly built thread has the id of the running one until a test changes it.
class ThreadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        recorder(0x0010F460, 12);  // CreateThread
        recorder(0x0010F480);      // StartThread
        recorder(0x0010F580);
        recorder(0x0010F550, 12);  // GetThreadId
        // The list's holder words are pointed at the array behind them, which gets room for 16
        // threads. Starting a thread adds to this array, so it must exist before any test does so.
        st<u32>(ctx(), engine_thread_list, engine_thread_list + 12);
        st<u32>(ctx(), engine_thread_list + 8, engine_thread_list + 12);
        call(ctx(), func_002AB2A0, 0, engine_thread_list + 12, 16, 0);
    }
};

TEST_F(ThreadTest, ConstructionFillsTheRecordAndTheLevelSetsThePriority) {
    const u32 t = 0x00650000;
    // The constructor copies the GP register into the kernel's thread record, so it is given a
    // recognisable value first.
    set_reg(ctx(), GP, 0x00507770);
    struct Case {
        u32 level, priority;
    };
    // Priority is 127 minus the level, since the kernel treats lower numbers as more urgent: 48
    // gives 79 and 80 gives 47. Only the low 16 bits count as the level, so 0x10030 is 48 again.
    for (Case c : {Case{48, 79}, Case{80, 47}, Case{0x10030, 79}}) {
        g_calls.clear();
        EXPECT_EQ(call(ctx(), func_002AAC90, 0, t, 0x1234u, c.level, 100u), t);
        EXPECT_EQ(ThreadRecord::priority.get(ctx(), t + 32), c.priority);
        EXPECT_EQ(EngineThread::level.get(ctx(), t), c.level & 0xFFFF);
    }
    // The stack size of 100 is rounded up to a multiple of 16, giving 112, both for the allocation
    // and in the record. The calls are cleared on each round, so this is the last case's
    // allocation.
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 112u);
    EXPECT_EQ(ThreadRecord::stack_size.get(ctx(), t + 32), 112u);
    // The kernel starts each of these threads at this fixed address, not at the 0x1234 passed to
    // the constructor.
    EXPECT_EQ(ThreadRecord::entry.get(ctx(), t + 32), 0x002A8190u);
    EXPECT_EQ(ThreadRecord::gp.get(ctx(), t + 32), 0x00507770u);
    EXPECT_EQ(EngineThread::id.get(ctx(), t), 12u);
    EXPECT_EQ(EngineThread::threshold.get(ctx(), t), 16u);
    EXPECT_EQ(EngineThread::first_message.get(ctx(), t), 0u);
    EXPECT_EQ(EngineThread::vtable_record.get(ctx(), t), 0x004DAD40u);
    // The child list starts with room for one entry, embedded in the thread itself at +104.
    EXPECT_EQ(PointerArray::capacity.get(ctx(), t + 104), 1);
    EXPECT_EQ(EngineThread::children.get(ctx(), t), t + 104);
}

TEST_F(ThreadTest, TheDispatcherIsCreatedOnceAsAStartedChildAndThreadsAreFound) {
    const u32 parent = 0x00650000;
    call(ctx(), func_002AAC90, 0, parent, 0u, 48u, 4096u);
    call(ctx(), func_002A94F0, 0, parent);
    u32 d = ld<u32>(ctx(), interrupt_dispatcher_ptr);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(ld<u32>(ctx(), d + 144), 0x004DABC8u);
    EXPECT_EQ(ld<u32>(ctx(), d + 164), d + 168);
    EXPECT_EQ(PointerArray::capacity.get(ctx(), d + 264), 4);
    // 47 corresponds to level 80, so the dispatcher is more urgent than its parent at level 48,
    // whose priority is 79.
    EXPECT_EQ(ThreadRecord::priority.get(ctx(), d + 32), 47u);
    EXPECT_EQ(calls_to(0x0010F480).size(), 1u);
    EXPECT_EQ(call(ctx(), func_002AAE30, 0, parent + 104, 0), d);
    // The second call finds the dispatcher already there and must neither build nor start another.
    call(ctx(), func_002A94F0, 0, parent);
    EXPECT_EQ(calls_to(0x0010F480).size(), 1u);

    // The lookup compares the running thread's id, 12, with started threads only. parent also has
    // id 12 but has not been started, so with the dispatcher moved to id 3 nothing matches.
    EngineThread::id.set(ctx(), d, 3);
    EXPECT_EQ(call(ctx(), func_002AAB80, 0), 0u);  // id 12 is in no started thread
    EngineThread::id.set(ctx(), d, 12);
    EXPECT_EQ(call(ctx(), func_002AAB80, 0), d);

    call(ctx(), func_002AAB10, 0, parent);  // main hands over and sleeps
    // The dispatcher was in the list already; parent joins it as the second started thread.
    EXPECT_EQ(PointerArray::count.get(ctx(), engine_thread_list + 12), 2);
    EXPECT_EQ(calls_to(0x0010F480).size(), 2u);
    EXPECT_EQ(calls_to(0x0010F580).size(), 1u);
}

}  // namespace
