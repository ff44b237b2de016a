// The SystemObject tests' fixture: the frame core's fixture with fakes of the set-up's task, the
// SoundBank, ArchiveReader and LayoutView constructors and the heap statistics, and the display's
// rate and size answers.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "tests/guest/frame_core/fc_fixture.h"
#include "tests/guest/frame_core/fc_functions.h"

namespace system_test {

using namespace guest;
using namespace fc_test;

inline constexpr u32 k_setup_task_table = 6;

// The set-up's 104-byte task of the menu-object area: a Task of priority 1536 started on the
// scheduler.
inline void fake_setup_task(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {}, {}, reg(ctx, RA)});
    u32 t = heap_take(104);
    call(ctx, func_0013A040, 0x00100008, t, 1536u);
    Task::vtable.set(ctx, t, class_table(k_setup_task_table));
    st<u32>(ctx, 0x00500238, t);
    call(ctx, func_0013A4F0, 0x00100008, call(ctx, func_0013AA20, 0x00100008), t);
}
// The SoundBank's constructor: its table at +72.
inline void fake_sound_bank(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx)}, {}, reg(ctx, RA)});
    st<u32>(ctx, arg<0>(ctx) + 72, class_table(7));
    ret(ctx, arg<0>(ctx));
}
// The ArchiveReader's constructor: a Task of priority 1024.
inline void fake_archive_reader(GuestContext* ctx, u32 entry) {
    u32 reader = arg<0>(ctx);
    g_calls.push_back({entry, {reader}, {}, reg(ctx, RA)});
    call(ctx, func_0013A040, 0x00100008, reader, 1024u);
    Task::vtable.set(ctx, reader, class_table(8));
    ret(ctx, reader);
}
// The LayoutView's constructor: its item array at +560.
inline u32 g_view_items;
inline void fake_layout_view(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)}, {}, reg(ctx, RA)});
    st<u32>(ctx, arg<0>(ctx) + 560, g_view_items);
    ret(ctx, arg<0>(ctx));
}
// The heap statistics: five words.
inline void fake_heap_stats(GuestContext* ctx, u32 entry) {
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

}  // namespace system_test
