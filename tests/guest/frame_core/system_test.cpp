// The SystemObject: the set-up, the frame step (its 60 and 50 Hz step lengths, the wrapped
// counter, the pad-driven debug line and random draws, the 30-fps wait on the kernel's vertical
// blank), subsystem creation and the start-up run order, and the destructors of the system's
// own objects.
#include <cstring>

#include "guest/frame_core/frame_core.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/guest/frame_core/fc_fixture.h"
#include "tests/guest/frame_core/fc_functions.h"

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_setup_task_table = 6;

// The set-up's 104-byte task of the menu-object area: a Task of priority 1536 started on the
// scheduler.
void fake_setup_task(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {}, {}, reg(ctx, RA)});
    u32 t = heap_take(104);
    call(ctx, func_0013A040, 0x00100008, t, 1536u);
    Task::vtable.set(ctx, t, class_table(k_setup_task_table));
    st<u32>(ctx, 0x00500238, t);
    call(ctx, func_0013A4F0, 0x00100008, call(ctx, func_0013AA20, 0x00100008), t);
}
// The SoundBank's constructor: its table at +72.
void fake_sound_bank(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx)}, {}, reg(ctx, RA)});
    st<u32>(ctx, arg<0>(ctx) + 72, class_table(7));
    ret(ctx, arg<0>(ctx));
}
// The ArchiveReader's constructor: a Task of priority 1024.
void fake_archive_reader(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx)}, {}, reg(ctx, RA)});
    call(ctx, func_0013A040, 0x00100008, arg<0>(ctx), 1024u);
    Task::vtable.set(ctx, arg<0>(ctx), class_table(8));
    ret(ctx, arg<0>(ctx));
}
// The LayoutView's constructor: its item array at +560.
u32 g_view_items;
void fake_layout_view(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)}, {}, reg(ctx, RA)});
    st<u32>(ctx, arg<0>(ctx) + 560, g_view_items);
    ret(ctx, arg<0>(ctx));
}
// The heap statistics: five words.
void fake_heap_stats(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx)}, {}, reg(ctx, RA)});
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, 0x100000 * (i + 1));
}

class System : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        g_result_f[0x002BFA40] = 60.0f;
        g_result_f[0x002BF970] = 448.0f;
        g_result_f[0x002BF9A0] = 512.0f;
        // The class tables of the disc that the started tasks reach.
        for (u32 table : {0x004CD870u, 0x004C8A30u, 0x004C8960u}) class_slots(table, 9);
        fake(0x002E1DB0, fake_setup_task);
        fake(0x001B6630, fake_sound_bank);
        fake(0x00156FB0, fake_archive_reader);
        fake(0x001626E0, fake_layout_view);
        fake(0x00100230, fake_heap_stats);
        g_view_items = mem(PointerArray::size);
        st_f(ctx(), tree_root_scale, 1.0f);
    }
    // The system set-up and a SystemObject with a pad block whose words the tests write.
    u32 system_with_pads() {
        run(ctx(), func_00139680);
        u32 o = system_object(ctx());
        SystemObject::request_30fps.set(ctx(), o, 0);  // creation's work: the heap's block is not cleared
        SystemObject::frame_counter.set(ctx(), o, 0);
        u32 table = mem(SystemTaskTable::size);
        SystemObject::task_table.set(ctx(), o, table);
        pads = mem(PadTask::size);
        SystemTaskTable::pad_task.set(ctx(), table, pads);
        g_calls.clear();
        return o;
    }
    u32 pads = 0;
};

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
