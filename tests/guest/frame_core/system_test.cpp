// The SystemObject: the set-up, the frame step (its 60 and 50 Hz step lengths, the wrapped
// counter, the pad-driven debug line and random draws, the 30-fps wait on the kernel's vertical
// blank), subsystem creation and the start-up run order, and the destructors of the system's
// own objects.
#include <cstring>

#include "guest/frame_core/frame_core.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/guest/frame_core/system_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;
using system_test::g_view_items;
using system_test::System;

TEST_F(System, SetUpBuildsTheSchedulerAndAnEmptySystemObject) {
    run(ctx(), func_00139680);
    u32 o = system_object(ctx());
    ASSERT_NE(o, 0u);
    EXPECT_EQ(SystemObject::vtable.get(ctx(), o), 0x004C87A0u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), o + 4 * i), 0u);
    u32 s = ld<u32>(ctx(), task_scheduler_ptr);
    EXPECT_EQ(TaskNodePool::count.get(ctx(), TaskScheduler::pool.get(ctx(), s)), 96);
    EXPECT_EQ(calls_to(0x002A8210)[0].a[0], ld<u32>(ctx(), engine_object_ptr) + EngineObject::display);
    EXPECT_EQ(calls_to(0x002A84D0)[0].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(order_of({0x0023FC20, 0x002BFA80, 0x0023BA80, 0x00142070, 0x001565B0, 0x002E1DB0, 0x0030CBF0, 0x0023C660,
                        0x00170D00}),
              (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(count_of(0x002C6960), 0u);
    // The Japanese set-up ends with one more call, to a function of the Japanese program only:
    // run here in the European release, its body gets that far and stops there.
    EXPECT_DEATH(run(ctx(), func_00139680_jp), "call to func_002C6960, which is not built for the European release");
}

TEST_F(System, SetUpWithoutTheSystemObjectEndsInTheFatalDump) {
    g_fail_bytes = SystemObject::size;
    EXPECT_DEATH(run(ctx(), func_00139680), "the SystemObject: the game heap has no 48 bytes");
}

TEST_F(System, FrameStepLengthFromTheVerticalBlanks) {
    struct Case {
        f32 rate;
        u32 last, now;
        f32 step;
    };
    const Case cases[] = {
        {60.0f, 100, 100, 0.0f}, {60.0f, 100, 108, 8.0f}, {60.0f, 100, 130, 8.0f}, {60.0f, 100, 103, 3.0f},
        {50.0f, 100, 106, 7.2f}, {50.0f, 100, 107, 8.0f}, {60.0f, 0xFFFFFFFE, 3, 5.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        u32 o = system_with_pads();
        g_result_f[0x002BFA40] = c.rate;
        SystemObject::vblank_last.set(ctx(), o, c.last);
        st<u32>(ctx(), vblank_counter, c.now);
        st<u16>(ctx(), frame_stamp, 0xFFFF);
        run(ctx(), func_00138B30, o);
        ASSERT_EQ(count_of(0x00141EB0), 1u);
        EXPECT_FLOAT_EQ(calls_to(0x00141EB0)[0].f[0], c.step) << c.last << " to " << c.now << " at " << c.rate;
        EXPECT_EQ(calls_to(0x00141EB0)[0].a[0], clock_tree_root);
        EXPECT_EQ(SystemObject::vblank_last.get(ctx(), o), c.now);
        EXPECT_EQ(SystemObject::frame_counter.get(ctx(), o), 1);
        EXPECT_EQ(ld<u16>(ctx(), frame_stamp), 0u);  // wraps at 65536
        EXPECT_EQ(order_of({0x0030C7F0, 0x00141EB0, 0x001B7260}), (std::vector<u32>{0, 1, 2}));
    }
}

TEST_F(System, TreeRootScaleIsPutBackBeforeTheUpdate) {
    u32 o = system_with_pads();
    run(ctx(), func_00138B30, o);
    EXPECT_EQ(count_of(0x00141B60), 0u);  // at 1.0 nothing happens
    st_f(ctx(), tree_root_scale, 0.5f);
    st_f(ctx(), tree_root_step, 3.0f);
    st<u32>(ctx(), clock_tree_root + 40, 0x1234);
    st<u8>(ctx(), clock_tree_root + 32, 1);
    run(ctx(), func_00138B30, o);
    ASSERT_EQ(count_of(0x00141B60), 1u);
    EXPECT_FLOAT_EQ(calls_to(0x00141B60)[0].f[0], 3.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), tree_root_scale), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), clock_tree_root + 40), 0u);
    EXPECT_EQ(ld<u8>(ctx(), clock_tree_root + 32), 0u);
}

TEST_F(System, PadsDriveTheDebugLineAndTheRandomDraws) {
    struct Case {
        u16 held0, held1, pressed1;
        size_t draws, lines;
    };
    const Case cases[] = {
        {0, 0, 0, 2, 0}, {0x000F, 0x0100, 0, 2, 0}, {0x0010, 0, 0, 0, 0}, {0, 0x8000, 0, 0, 0}, {0, 0, 0x0004, 2, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        u32 o = system_with_pads();
        PadPortRecord::held.set(ctx(), pad_record(pads, 0), c.held0);
        PadPortRecord::held.set(ctx(), pad_record(pads, 1), c.held1);
        PadPortRecord::pressed.set(ctx(), pad_record(pads, 1), c.pressed1);
        g_result[0x002B0520] = 256;
        run(ctx(), func_00138B30, o);
        EXPECT_EQ(count_of(0x00194460), c.draws);
        EXPECT_EQ(count_of(0x001285D8), c.lines);
        EXPECT_EQ(count_of(0x002B0520), c.lines);
        if (c.lines == 0) continue;
        Call p = calls_to(0x001285D8)[0];
        EXPECT_EQ(p.a[0], 0x00418860u);
        EXPECT_EQ(p.a[1], 0x500000u);  // the fifth word
        // The two doubles come through the float conversion: 4 MiB and 1.0 KiB.
        std::vector<Call> widened = calls_to(0x00121728);
        ASSERT_EQ(widened.size(), 2u);
        EXPECT_FLOAT_EQ(widened[0].f[0], 4.0f);
        EXPECT_FLOAT_EQ(widened[1].f[0], 1.0f);
    }
}

// The vertical-blank handler of the kernel test: the engine's timer callback advances the counter.
void vblank_handler(GuestContext* ctx, u32) { st<u32>(ctx, vblank_counter, ld<u32>(ctx, vblank_counter) + 1); }
// The stream fade step of the last frame raises the next vertical blank.
void fade_then_vblank(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {}, {}, 0});
    vblank_tick();
}
void fade_counter_moves(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {}, {}, 0});
    st<u32>(ctx, vblank_counter, ld<u32>(ctx, vblank_counter) + 1);
}

TEST_F(System, The30FpsRequestWaitsForTheNextVerticalBlank) {
    u32 o = system_with_pads();
    SystemObject::request_30fps.set(ctx(), o, 1);
    // A counter that moved during the step: no wait.
    fake(0x001B7260, fade_counter_moves);
    run(ctx(), func_00138B30, o);
    EXPECT_EQ(SystemObject::frame_counter.get(ctx(), o), 1);

    // Unchanged: the wait polls the kernel until the vertical blank's handler has run.
    ee_kernel_reset();
    fake(0x00100300, vblank_handler);
    set_reg(ctx(), A0, 2);
    set_reg(ctx(), A1, 0x00100300);
    set_reg(ctx(), A2, 0);
    set_reg(ctx(), A3, 0);
    syscall(ctx(), 16, 0x00100004);  // AddIntcHandler(2, handler)
    set_reg(ctx(), A0, 2);
    syscall(ctx(), 20, 0x00100004);  // EnableIntc(2)
    fake(0x001B7260, fade_then_vblank);
    u32 before = ld<u32>(ctx(), vblank_counter);
    run(ctx(), func_00138B30, o);
    EXPECT_EQ(ld<u32>(ctx(), vblank_counter), before + 1);
    EXPECT_EQ(SystemObject::frame_counter.get(ctx(), o), 2);
    ee_kernel_reset();
}

TEST_F(System, CreationFillsTheSystemObjectAndFixesTheStartUpRunOrder) {
    run(ctx(), func_00139680);
    u32 o = system_object(ctx());
    st<u32>(ctx(), vblank_counter, 777);
    st<u32>(ctx(), system_flag_bits, 0xFF00);
    run(ctx(), func_001391A0, o);
    EXPECT_EQ(ld<u32>(ctx(), system_flag_bits), 1u);
    EXPECT_EQ(SystemObject::frame_counter.get(ctx(), o), 0);
    EXPECT_EQ(SystemObject::vblank_last.get(ctx(), o), 777u);
    EXPECT_EQ(calls_to(0x00194960)[0].a[0], 1u);
    EXPECT_EQ(calls_to(slot_fn(7, 12))[0].a[1], 4u);  // the SoundBank's slot +12 with 4
    u32 table = SystemObject::task_table.get(ctx(), o);
    u32 pad = SystemTaskTable::pad_task.get(ctx(), table), flow = SystemTaskTable::flow_task.get(ctx(), table);
    u32 reader = SystemTaskTable::archive_reader.get(ctx(), table), layer = SystemObject::sound_layer_task.get(ctx(), o);
    EXPECT_EQ(SystemTaskTable::vtable.get(ctx(), table), 0x004C87D8u);
    EXPECT_EQ(FlowTask::state.get(ctx(), flow), 1);
    EXPECT_EQ(Task::vtable.get(ctx(), layer), 0x004CD870u);
    EXPECT_EQ(PadPortRecord::port.get(ctx(), pad_record(pad, 1)), 1);
    // The run order: SoundLayerTask, ArchiveReader, PadTask, the set-up's task, FlowTask.
    u32 setup_task = ld<u32>(ctx(), 0x00500238);
    u32 s = ld<u32>(ctx(), task_scheduler_ptr);
    u32 sentinel = TaskScheduler::pool.get(ctx(), s) + TaskNodePool::sentinel;
    std::vector<u32> order;
    for (u32 n = TaskNode::next.get(ctx(), sentinel); n != sentinel; n = TaskNode::next.get(ctx(), n))
        order.push_back(TaskNode::task.get(ctx(), n));
    EXPECT_EQ(order, (std::vector<u32>{layer, reader, pad, setup_task, flow}));
    // The layout view: 6144 bytes of items, the screen rectangle {0, 0, 512, 448}.
    Call view = calls_to(0x001626E0)[0];
    EXPECT_EQ(view.a[2], 6144u);
    u32 rect = calls_to(0x00162290)[0].a[1];
    EXPECT_EQ(ld<s32>(ctx(), rect + 8), 512);
    EXPECT_EQ(ld<s32>(ctx(), rect + 12), 448);
    // The root node joins the view's item array at its end, with its attachment.
    u32 node = SystemObject::root_node.get(ctx(), o);
    EXPECT_EQ(calls_to(0x002AB090)[0].a[0], g_view_items);
    EXPECT_EQ(calls_to(0x002AB090)[0].a[1], node);
    EXPECT_EQ(ld<u32>(ctx(), node + 240), node + 244);
    EXPECT_EQ(ld<u32>(ctx(), node + 480), node + 240);
    EXPECT_EQ(Node::vtable.get(ctx(), node), 0x004C87B0u);
    EXPECT_EQ(calls_to(0x002A35D0)[0].a[1], node + 272);
    // The text-data holder is the last object, after the archive is opened.
    EXPECT_NE(SystemObject::text_holder.get(ctx(), o), 0u);
    EXPECT_EQ(order_of({0x00157040, 0x0022AE60, 0x0022ACF0}), (std::vector<u32>{0, 1, 2}));
    EXPECT_EQ(calls_to(0x001285D8).size(), 2u);  // the two banners
}

// The archive's request slots are cleared for the reader just built: it is handed on as $a0,
// whatever the calls before it left there.
TEST_F(System, CreationClearsTheArchiveSlotsForItsReader) {
    run(ctx(), func_00139680);
    u32 o = system_object(ctx());
    h.clobber_arguments_after_calls();
    run(ctx(), func_001391A0, o);
    u32 reader = SystemTaskTable::archive_reader.get(ctx(), SystemObject::task_table.get(ctx(), o));
    ASSERT_EQ(count_of(0x00156E60), 1u);
    EXPECT_EQ(calls_to(0x00156E60)[0].a[0], reader);
    EXPECT_EQ(order_of({0x00156FB0, 0x00156E60}), (std::vector<u32>{0, 1}));
}

TEST_F(System, DestructorsReleaseTheirMembers) {
    // The SystemObject deletes its layout view, member +4 and task table through their tables.
    u32 o = mem(SystemObject::size);
    st<u32>(ctx(), system_object_ptr, o);
    u32 view = object(928, 176, 1), m4 = object(16, 4, 2), table = object(16, 12, 3);
    SystemObject::layout_view.set(ctx(), o, view);
    SystemObject::member4.set(ctx(), o, m4);
    SystemObject::task_table.set(ctx(), o, table);
    EXPECT_EQ(run(ctx(), func_001395A0, o, 1u), o);
    EXPECT_EQ(order_of({slot_fn(1, 8), slot_fn(2, 8), slot_fn(3, 8)}), (std::vector<u32>{0, 1, 2}));
    EXPECT_EQ(calls_to(0x002A0330)[0].a[1], view + 192);
    EXPECT_EQ(ld<u32>(ctx(), system_object_ptr), 0u);
    EXPECT_EQ(g_freed, (std::vector<u32>{o}));

    // A task table whose words are 0 only stores its table.
    u32 empty = mem(16);
    g_calls.clear();
    run(ctx(), func_00138DF0, empty, 0u);
    EXPECT_EQ(SystemTaskTable::vtable.get(ctx(), empty), 0x004C87D8u);
    EXPECT_TRUE(g_calls.empty());

    // The text-data holder of an object without one is made without deleting anything.
    u32 o2 = mem(SystemObject::size);
    run(ctx(), func_00139140, o2);
    EXPECT_EQ(calls_to(0x0022ADD0)[0].a[0], 0u);
    EXPECT_EQ(calls_to(0x0022ACF0)[0].a[0], SystemObject::text_holder.get(ctx(), o2));
}

}  // namespace
