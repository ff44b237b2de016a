// Draw layers, the EngineObject's start-up, kick and frame step, display requests and the pad
// device, over fakes of the render-state area, the glue and the kernel.
#include "guest/render_state/render_state.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002A7DF0);
GUEST_DECLARE_EU(func_002A7C90);
GUEST_DECLARE_EU(func_002A7A80);
GUEST_DECLARE_EU(func_002A7900);
GUEST_DECLARE_EU(func_002A7FF0);
GUEST_DECLARE_EU(func_002A8210);
GUEST_DECLARE_EU(func_002A8520);
GUEST_DECLARE_EU(func_002A0280);
GUEST_DECLARE_EU(func_002A0BC0);
GUEST_DECLARE_EU(func_002A3FE0);
GUEST_DECLARE_EU(func_002A4140);
GUEST_DECLARE_EU(func_002A9BF0);
GUEST_DECLARE_EU(func_002A9A70);
GUEST_DECLARE_EU(func_002A3E60);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

// Runs the guest constructor on n elements lying size bytes apart, in ascending order and with 1
// as the second argument. A plain recorder would leave the elements unbuilt.
void fake_array_construct(GuestContext* ctx, u32) {
    u32 a = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    for (u32 i = 0; i < n; ++i) call_ptr(ctx, ctor, 0, a + i * size, 1u);
}

class LayerTest : public EngineTest {
protected:
    const u32 ivt = 0x00760000;  // the members' vtable: slot +12 records the issue
    void SetUp() override {
        EngineTest::SetUp();
        // Each recorder sits at the address of the slot that will hold it, ivt plus the slot's
        // offset, so the address of a recorded call tells which slot it came through.
        recorder(0x0076000C);
        recorder(0x00760010);  // packet issue (slot +16)
        recorder(0x00760008);  // packet delete (slot +8)
        st<u32>(ctx(), ivt + 12, 0x0076000C);
        st<u32>(ctx(), ivt + 16, 0x00760010);
        st<u32>(ctx(), ivt + 8, 0x00760008);
        recorder(0x002AE390);
    }
    u32 group() {
        // The group takes the next fake heap block and moves the heap on, so later allocations do
        // not land on it. It is enabled by hand because a disabled group issues nothing.
        u32 g = g_heap_next;
        g_heap_next += 0x100;
        call(ctx(), func_002A0490, 0, g, 0u, 256);
        LayerItem::enabled.set(ctx(), g, 1);
        return g;
    }
    // An index of -1 appends here, unlike in the PointerArray insert, where -1 means the place
    // before the last entry. The vtable pointer is at +4 in a member and must be in place before
    // the group is issued.
    u32 member(u32 g, u32 at, s32 index = -1) {
        st<u32>(ctx(), at + 4, ivt);
        call(ctx(), func_002A0380, 0, g, at, index);
        return at;
    }
};

TEST_F(LayerTest, MembersAreAddedOnceAndIssuedFromTheLast) {
    u32 g = group();
    u32 a = member(g, 0x00770000), b = member(g, 0x00770100), c = member(g, 0x00770200, 0);
    member(g, 0x00770100);  // twice: one entry
    EXPECT_EQ(PointerArray::count.get(ctx(), g + 76), 3);
    EXPECT_EQ(LayerItem::owner.get(ctx(), a), g);
    call(ctx(), func_002A0280, 0, g, 0x00780000u);
    auto issued = calls_to(0x0076000C);
    ASSERT_EQ(issued.size(), 3u);
    // Adding a, then b, then c at index 0 leaves the array as c, a, b, and walking it from the end
    // gives b, a, c.
    EXPECT_EQ((std::vector<u32>{issued[0].a[0], issued[1].a[0], issued[2].a[0]}), (std::vector<u32>{b, a, c}));
    EXPECT_EQ(issued[0].a[1], 0x00780000u);  // no frame packet: the given target
    EXPECT_EQ(calls_to(0x002AE390).size(), 1u);

    // Removal clears the owner only when it is the group doing the removing. b now names another
    // owner and keeps it, while a still names g and ends with 0.
    LayerItem::owner.set(ctx(), b, 0x00790000);
    call(ctx(), func_002A0330, 0, g, b);  // owned elsewhere: entry removed, owner kept
    EXPECT_EQ(LayerItem::owner.get(ctx(), b), 0x00790000u);
    call(ctx(), func_002A0330, 0, g, a);
    EXPECT_EQ(LayerItem::owner.get(ctx(), a), 0u);

    g_calls.clear();
    LayerItem::enabled.set(ctx(), g, 0);
    call(ctx(), func_002A0280, 0, g, 0x00780000u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LayerTest, ANullMemberStopsTheWalkAndOwnPacketsAreIssuedWithTheFramePacket) {
    u32 g = group();
    member(g, 0x00770000);
    // The null is put straight into the member array at +76. The array becomes 0x00770000, 0,
    // 0x00770200, so the backward walk issues the last member, meets the null and never reaches
    // the first.
    call(ctx(), func_002AB090, 0, g + 76, 0u, 1);  // a null entry after it
    member(g, 0x00770200);
    // Once set, the frame packet takes the place of the target passed to the call: both the member
    // and the group's own packet receive 0x007A0000 instead of 0x00780000.
    LayerItem::frame_packet.set(ctx(), g, 0x007A0000);
    const u32 packet = 0x007B0000;
    // In a packet the vtable pointer is at +8, not at +4 as in a member. The group keeps its own
    // packets in a second array, at +12.
    st<u32>(ctx(), packet + 8, ivt);
    call(ctx(), func_002AB090, 0, g + 12, packet, 0);
    call(ctx(), func_002A0280, 0, g, 0x00780000u);
    auto issued = calls_to(0x0076000C);
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(issued[0].a[0], 0x00770200u);
    EXPECT_EQ(issued[0].a[1], 0x007A0000u);
    ASSERT_EQ(calls_to(0x00760010).size(), 1u);
    EXPECT_EQ(calls_to(0x00760010)[0].a[1], 0x007A0000u);

    // With two more packets the array at +12 holds three. Each of them is deleted through vtable
    // slot +8, starting with the first.
    for (u32 i = 1; i < 3; ++i) {
        st<u32>(ctx(), packet + 0x100 * i + 8, ivt);
        call(ctx(), func_002AB090, 0, g + 12, packet + 0x100 * i, (s32)i);
    }
    call(ctx(), func_002A0BC0, 0, g, 0u);
    auto deleted = calls_to(0x00760008);
    ASSERT_EQ(deleted.size(), 3u);
    EXPECT_EQ(deleted[0].a[0], packet);
}

class EngineObjectTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x00237550u, 0x00237520u, 0x002AE5C0u, 0x0010F480u, 0x002A0540u, 0x002ADBE0u, 0x00237430u,
                      0x0010F590u})
            recorder(a);
        recorder(0x0010F460, 21);  // CreateThread
        fake(0x001023D0, fake_array_construct, "func_001023D0");
        fake(0x002A9BF0, func_002A9BF0, "func_002A9BF0");
        // The thread list is laid out by hand before an object with a thread is created: the words
        // at +0 and +8 point to the array at +12, which gets room for 16 entries.
        st<u32>(ctx(), engine_thread_list, engine_thread_list + 12);
        st<u32>(ctx(), engine_thread_list + 8, engine_thread_list + 12);
        call(ctx(), func_002AB2A0, 0, engine_thread_list + 12, 16, 0);
        call(ctx(), func_002A9A70, 0);
    }
};

TEST_F(EngineObjectTest, StartUpBuildsTheObjectOnceWithItsThreadDispatcherAndTimer) {
    // The arguments can be followed into the object: 256 is stored at +40 and 0x10000 becomes the
    // thread's stack size, while 48 turns up as the level of the frame message in the frame step
    // test.
    u32 o = call(ctx(), func_002A7DF0, 0, 0u, 256, 48, 0x10000u);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(ld<u32>(ctx(), engine_object_ptr), o);
    EXPECT_EQ(ld<u32>(ctx(), o + 4), 0x004DAAA0u);
    EXPECT_EQ(ld<u8>(ctx(), o + 36), 1);
    EXPECT_EQ(ld<s32>(ctx(), o + 40), 256);
    EXPECT_EQ(ThreadRecord::priority.get(ctx(), o + 144), 79u);
    EXPECT_EQ(ThreadRecord::stack_size.get(ctx(), o + 144), 0x10000u);
    EXPECT_EQ(ld<u32>(ctx(), o + 196), 0x004DAAC8u);
    EXPECT_EQ(ld<u32>(ctx(), o + 288 + 8), 320u);  // the display part's default record
    EXPECT_NE(ld<u32>(ctx(), interrupt_dispatcher_ptr), 0u);
    EXPECT_EQ(calls_to(0x00237550).size(), 1u);
    EXPECT_EQ(calls_to(0x00237520).size(), 1u);
    g_calls.clear();
    // A repeated start-up finds the existing object through the global pointer and returns it
    // without a recorded call, so callers need not check first.
    EXPECT_EQ(call(ctx(), func_002A7DF0, 0, 0u, 256, 48, 0x10000u), o);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(call_at(ctx(), func_002A7900, 0x002A7A60, 0, o), o + 112);
    // A null object has to give 0, not 112: the offset is added only to a real object.
    EXPECT_EQ(call_at(ctx(), func_002A7900, 0x002A7A60, 0, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_002A7FF0, 0, o + 112), o + 112);
}

u32 g_path_busy;
// The busy mask is kept in a global so that a test can change the GPU state between two kicks.
void fake_sync_path(GuestContext* ctx, u32) { ret(ctx, g_path_busy); }

TEST_F(EngineObjectTest, TheKickPostsTheFrameOnlyWhenTheGsIsIdle) {
    fake(0x00104EB8, fake_sync_path, "sceGsSyncPath");
    u32 o = call(ctx(), func_002A7DF0, 0, 0u, 256, 48, 0x10000u);
    EngineObject::frame_message.set(ctx(), o, 0);
    recorder(0x002ADF90);
    LayerItem::frame_packet.set(ctx(), o, 0x007C0000);
    EXPECT_EQ(call(ctx(), func_002A7C90, 0, o), 0u);  // no frame waiting
    EXPECT_TRUE(calls_to(0x002ADF90).empty());
    u32 m = call(ctx(), func_002A9A30, 0, 20u);
    // Built by hand with the same vtable, target and level that the frame step gives its message,
    // so the kick can be tested without running a frame step.
    engine_message_init(ctx(), m, 0x004DAB50, o + 260, 48, 0, 0);
    EngineObject::frame_message.set(ctx(), o, m);
    // 0x4 lies within the low five bits, so the kick leaves the message parked for a later one.
    // With 0x20 the masked value is 0x20 & 0x1F = 0, and the message goes out.
    g_path_busy = 0x4;
    call(ctx(), func_002A7C90, 0, o);
    EXPECT_EQ(EngineObject::frame_message.get(ctx(), o), m);
    g_path_busy = 0x20;  // above the five path bits: idle
    call(ctx(), func_002A7C90, 0, o);
    // Posting moves the message: the object's field is cleared and the message becomes the first
    // in the queue of the thread at o + 112. Leaving it in both places would let the next kick
    // post it twice.
    EXPECT_EQ(EngineObject::frame_message.get(ctx(), o), 0u);
    EXPECT_EQ(EngineThread::first_message.get(ctx(), o + 112), m);
    EXPECT_EQ(calls_to(0x002ADF90).size(), 1u);  // the display registers of the shown frame
    EXPECT_EQ(EngineObject::shown_packet.get(ctx(), o), 0x007C0000u);
}

TEST_F(EngineObjectTest, TheFrameStepRunsTheRegistriesAndParksTheNextFrame) {
    u32 o = call(ctx(), func_002A7DF0, 0, 0u, 256, 48, 0x10000u);
    // A shown packet is set so that the step has something to clear, and both registries are given
    // a zero list word so that it finds no entries to run.
    EngineObject::shown_packet.set(ctx(), o, 0x007C0000);
    st<u32>(ctx(), display_buffers_ptr, 0x007D0000);
    st<u32>(ctx(), application_registry + 4, 0);
    st<u32>(ctx(), service_registry + 4, 0);
    call(ctx(), func_002A7A80, 0, o);
    ASSERT_EQ(calls_to(0x002ADBE0).size(), 1u);
    EXPECT_EQ(calls_to(0x002ADBE0)[0].a[0], 0x007D0000u);
    EXPECT_EQ(EngineObject::shown_packet.get(ctx(), o), 0u);
    // The step does not post the new message itself. It leaves it in frame_message, where the kick
    // picks it up once the GS is idle.
    u32 m = EngineObject::frame_message.get(ctx(), o);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(EngineMessage::vtable.get(ctx(), m), 0x004DAB50u);
    EXPECT_EQ(EngineMessage::target.get(ctx(), m), o + 260);
    EXPECT_EQ(EngineMessage::level.get(ctx(), m), 48u);
}

TEST_F(EngineObjectTest, DisplayRecordsAndRequests) {
    const u32 r = 0x007E0000, rect = 0x007E0100;
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), rect + 4 * i, i == 3 ? 480u : 0u);
    set_reg(ctx(), A0, r);
    set_reg(ctx(), A1, rect);
    call(ctx(), func_002A8520, 0, r, rect, 0, 1, 3, 0, 0, 49);
    EXPECT_EQ(ld<s32>(ctx(), r + 44), 18);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), rect + 4 * i, i == 3 ? 448u : 0u);
    // This second record overwrites the first at the same address, and it is the one the requests
    // below pass on.
    call(ctx(), func_002A8520, 0, r, rect, 0, 1, 2, 0, 0, 49);
    EXPECT_EQ(ld<s32>(ctx(), r + 44), 0);
    EXPECT_EQ(ld<u32>(ctx(), r + 48), 0x004DAB80u);

    u32 o = call(ctx(), func_002A7DF0, 0, 0u, 256, 48, 0x10000u);
    const u32 disp = o + 272;
    put_vec(0x00410280, 0, 0, 0, 0);
    st<u32>(ctx(), 0x00410280, 1);
    st<u32>(ctx(), 0x00410284, 2);
    st<u32>(ctx(), 0x00410288, 1);
    // An accepted request raises the count at disp + 80 and posts a message of level 16 to the
    // object's thread. The message's argument points to a record that carries the same vtable word
    // at +48.
    EXPECT_EQ(call(ctx(), func_002A8210, 0, disp, r), 1u);
    EXPECT_EQ(ld<u32>(ctx(), disp + 80), 1u);
    u32 m = EngineThread::first_message.get(ctx(), o + 112);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(EngineMessage::level.get(ctx(), m), 16u);
    u32 copy = EngineMessage::argument.get(ctx(), m);
    EXPECT_EQ(ld<u32>(ctx(), copy + 48), 0x004DAB80u);
    // Nothing in this test takes messages off the thread, so the count goes from 1 to 2 and the
    // next request meets the limit.
    EXPECT_EQ(call(ctx(), func_002A8210, 0, disp, r), 1u);
    EXPECT_EQ(ld<u32>(ctx(), disp + 80), 2u);
    g_calls.clear();
    EXPECT_EQ(call(ctx(), func_002A8210, 0, disp, r), 0u);  // two in flight: refused
    EXPECT_TRUE(calls_to(0x00100670).empty());
}

// Logs under a fixed address, which is the one calls_to is asked for after the poll.
void record_update(GuestContext* ctx, u32) { record(ctx, 0x007F0014); }

TEST_F(EngineObjectTest, ThePadDeviceListsOneRecordPerPortAndSlotAndPollsThemInOrder) {
    // The channel array needs the same preparation as the thread list, a pointer to the array at
    // +12, before the device is built, because the device adds its channels there.
    st<u32>(ctx(), pad_channel_array_ptr, pad_channel_array_ptr + 12);
    call(ctx(), func_002AB2A0, 0, pad_channel_array_ptr + 12, 2, 0);
    const u32 dev = 0x00700000, dev2 = 0x00700400;
    // The pad library cannot open the ports: each channel gets a NoPadReader.
    recorder(0x002B2B90);
    recorder(0x00137A18);
    fake(0x002A3E60, func_002A3E60, "clear");
    st<u32>(ctx(), 0x004DA780 + 24, 0x002A3E60);
    // Two ports with one slot each make two records, in the order port 0 slot 0, then port 1 slot
    // 0. A lookup for port 2 is therefore out of range and gives 0.
    call(ctx(), func_002A42D0, 0, dev, 2u, 1u, 1u);
    EXPECT_EQ(ld<u32>(ctx(), pad_device_ptr), dev);
    ASSERT_EQ(PointerArray::count.get(ctx(), pad_channel_array_ptr + 12), 2);
    u32 second = call(ctx(), func_002AAE30, 0, pad_channel_array_ptr + 12, 1);
    EXPECT_EQ(ld<u32>(ctx(), second + 44), 1u);  // port 1, slot 0
    EXPECT_EQ(ld<u32>(ctx(), second + 48), 0u);
    EXPECT_EQ(call(ctx(), func_002A4140, 0, dev, 1, 0), second);
    EXPECT_EQ(call(ctx(), func_002A4140, 0, dev, 2, 0), 0u);
    EXPECT_EQ(ThreadRecord::priority.get(ctx(), dev + 32), 79u);

    fake(0x007F0014, record_update, "update");
    for (u32 i = 0; i < 2; ++i) {
        u32 rec = call(ctx(), func_002AAE30, 0, pad_channel_array_ptr + 12, (s32)i);
        // Each record's vtable pointer is switched to a table at 0x007F0000, whose slot +20 holds
        // the logging function, so the poll can be watched without running a real reader.
        st<u32>(ctx(), rec, 0x007F0000);
    }
    st<u32>(ctx(), 0x007F0014, 0x007F0014);
    call_at(ctx(), func_002A3FE0, 0x002A4040, 0, dev);
    auto polled = calls_to(0x007F0014);
    ASSERT_EQ(polled.size(), 2u);
    // The second poll reaches the record at index 1, so polling follows the order in which the
    // channels were listed.
    EXPECT_EQ(polled[1].a[0], second);

    call(ctx(), func_002A42D0, 0, dev2, 0u, 0u, 1u);  // a second device: the pointer stays
    EXPECT_EQ(ld<u32>(ctx(), pad_device_ptr), dev);
}

}  // namespace
