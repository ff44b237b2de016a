// SFD handles: creation in the caller's work area, the handle table, module slots and their
// wiring, the parameter tables, stop with the rebuild in place, and destroy.
#include "tests/guest/sofdec_glue/sofdec_test.h"

namespace sofdec_test {
namespace {

using namespace guest;

class SfdHandleTest : public SofdecTest {
protected:
    // A module table with modules 0 to 8 all present.
    std::vector<u32> all_modules() {
        std::vector<u32> m;
        for (u32 i = 0; i < 9; ++i) m.push_back(module_descriptor(i));
        return m;
    }
    s32 param(u32 h, u32 id) { return ld<s32>(ctx(), h + SfdHandle::word_table + 4 * id); }
    s32 retained(u32 h, u32 id) { return ld<s32>(ctx(), h + SfdHandle::retained + 4 * id); }
};

TEST_F(SfdHandleTest, CreationBuildsTheHandleWithItsRecordsAndEntersItInTheTable) {
    for (u32 i = 0; i < 100; ++i) st<s32>(ctx(), sfd_work + 4 * i, 1000 + (s32)i);
    u32 h = create_handle(all_modules());
    ASSERT_NE(h, 0u);
    EXPECT_EQ(h % 32, 0u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_handle_slots), h);
    EXPECT_EQ(SfdHandle::state.get(ctx(), h), 1);
    EXPECT_EQ(SfdHandle::requested.get(ctx(), h), 1);
    EXPECT_EQ(SfdHandle::activity.get(ctx(), h), 1);
    EXPECT_EQ(ld<u32>(ctx(), sfd_work_size), SfdHandle::min_work);
    // Both parameter tables are the library's defaults.
    EXPECT_EQ(param(h, 0), 1000);
    EXPECT_EQ(retained(h, 99), 1099);
    // The 64-byte record, the time area and the time statistics.
    EXPECT_EQ(ld<s32>(ctx(), h + 2316 + 28), 1);
    EXPECT_EQ(ld<s32>(ctx(), h + 2316 + 36), -1);
    EXPECT_EQ(SfdTimingRecord::now_count.get(ctx(), sfd_timing(h)), -1);
    EXPECT_EQ(SfdTimingRecord::now_unit.get(ctx(), sfd_timing(h)), 1);
    EXPECT_EQ(SfdTimingRecord::speed.get(ctx(), sfd_timing(h)), 1000);
    EXPECT_EQ(SfdTimingRecord::second_clock.get(ctx(), sfd_timing(h)), -1);
    EXPECT_EQ(ld<u32>(ctx(), h + 4072), 0xBF800000u);
    EXPECT_EQ(ld<u32>(ctx(), h + SfdHandle::time_block + SfdTimingRecord::sources), 0x00295888u);
    EXPECT_EQ(ld<u32>(ctx(), h + SfdHandle::time_block + SfdTimingRecord::sources + 20), 0x00295950u);
    EXPECT_EQ(SfdTimeStamp::count.get(ctx(), h + SfdHandle::time_block + SfdTimingRecord::stamp5), 0x7FFFFFFF);
    EXPECT_EQ(SfdTimeStats::minimum.get(ctx(), h + SfdHandle::server_stats), 0x7FFFFFFFFFFFFFFFll);
    EXPECT_EQ(SfdHandle::start_picture.get(ctx(), h), -3);
    // Module event 3 ran on every slot, in slot order.
    std::vector<u32> setups;
    for (const Call& c : g_calls)
        if (c.address >= k_test_code && (c.address & 0xFF) == 12) setups.push_back((c.address - k_test_code) >> 8);
    EXPECT_EQ(setups, (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SfdHandleTest, TheChecksOfTheRecordAndTheWorkSize) {
    struct Case {
        u32 size;
        bool made;
        u32 error;
    } cases[] = {{14104, true, 0}, {14103, false, 0xFF000205}, {28208, true, 0}, {28209, false, 0}};
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(create_handle({module_descriptor(0), module_descriptor(1)}, c.size) != 0, c.made) << c.size;
        EXPECT_EQ(library_error(), c.error) << c.size;
    }
    // A later handle must use the first one's work size, and is refused silently otherwise.
    SetUp();
    ASSERT_NE(create_handle({module_descriptor(0), module_descriptor(1)}, 14200), 0u);
    EXPECT_EQ(create_handle({module_descriptor(0), module_descriptor(1)}, 14104), 0u);
    EXPECT_EQ(library_error(), 0u);
}

TEST_F(SfdHandleTest, TheNinthHandleIsRefusedAndTheBufferRoundedInBothRecords) {
    std::vector<u32> mods{module_descriptor(0), module_descriptor(1)};
    for (int i = 0; i < 8; ++i) ASSERT_NE(create_handle(mods), 0u);
    EXPECT_EQ(create_handle(mods), 0u);
    EXPECT_EQ(library_error(), 0xFF000206u);

    SetUp();
    // A record at an address that is not a multiple of 8 is copied byte for byte.
    u32 table = mem(36);
    st<u32>(ctx(), table, module_descriptor(0));
    st<u32>(ctx(), table + 4, module_descriptor(1));
    u32 params = mem(128) + 4;
    SfdCreateParams::module_table.set(ctx(), params, table);
    SfdCreateParams::buffer.set(ctx(), params, 0x1001);
    for (u32 i = 8; i < 60; ++i) st<u8>(ctx(), params + i, (u8)(i * 3));
    SfdCreateParams::work_area.set(ctx(), params, mem(14200) + 8);
    SfdCreateParams::work_size.set(ctx(), params, 14104);
    u32 h = run(ctx(), func_00292568, params, 0u);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(SfdCreateParams::buffer.get(ctx(), params), 0x1020u);
    EXPECT_EQ(SfdCreateParams::buffer.get(ctx(), h), 0x1020u);
    for (u32 i = 8; i < 60; ++i) EXPECT_EQ(ld<u8>(ctx(), h + i), (u8)(i * 3)) << i;
}

TEST_F(SfdHandleTest, TheModuleGraphFollowsTheModulesPresent) {
    // All nine: records 0..7 written by 0, 1, 1, 2, 3, 4, 5, 1 and read by 1..8.
    u32 h = create_handle(all_modules());
    const s32 writers[8] = {0, 1, 1, 2, 3, 4, 5, 1};
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(SfdStreamRecord::owner.get(ctx(), sfd_stream(h, k)), writers[k]) << k;
        EXPECT_EQ(SfdStreamRecord::second_owner.get(ctx(), sfd_stream(h, k)), (s32)k + 1) << k;
    }
    EXPECT_EQ(SfdModuleSlot::output2.get(ctx(), sfd_slot(h, 1)), 7);
    EXPECT_EQ(SfdModuleSlot::input.get(ctx(), sfd_slot(h, 0)), 8);  // module 0 is the source

    // Modules 0, 2 and 6: 0.0 -> 1, 1 -> 2, 2.0 -> 3, 3 -> 6; the audio branch is switched off.
    SetUp();
    st<s32>(ctx(), sfd_work + 4 * 6, 1);
    h = create_handle({module_descriptor(0), 0, module_descriptor(2), 0, 0, 0, module_descriptor(6)});
    ASSERT_NE(h, 0u);
    EXPECT_EQ(SfdModuleSlot::output0.get(ctx(), sfd_slot(h, 0)), 1);
    EXPECT_EQ(SfdModuleSlot::input.get(ctx(), sfd_slot(h, 2)), 1);
    EXPECT_EQ(SfdModuleSlot::output0.get(ctx(), sfd_slot(h, 2)), 3);
    EXPECT_EQ(SfdModuleSlot::input.get(ctx(), sfd_slot(h, 6)), 3);
    EXPECT_EQ(param(h, 6), 0);
    EXPECT_EQ(SfdHandle::branch3_word.get(ctx(), h), 0);

    // Module 0 alone: no graph, 0xFF000302 reported on the handle, which is built all the same.
    SetUp();
    h = create_handle({module_descriptor(0)});
    ASSERT_NE(h, 0u);
    EXPECT_EQ(handle_error(h), 0xFF000302u);
}

TEST_F(SfdHandleTest, ModuleEventsStopAtTheFirstFailure) {
    u32 h = create_handle(all_modules());
    g_calls.clear();
    module_result(3, 4, 5);
    EXPECT_EQ(run(ctx(), func_00297090, h, 4u), 5u);
    EXPECT_EQ(calls_to(k_test_code + 0x400 + 16).size(), 0u);  // module 4 did not run
    // A single call to a slot without a module returns 0 and calls nothing.
    SfdModuleSlot::descriptor.set(ctx(), sfd_slot(h, 5), 0);
    EXPECT_EQ(run(ctx(), func_00297128, h, 5u, 9u, 1u, 2u), 0u);
    EXPECT_EQ(run(ctx(), func_002971D8, h, 5u), 0u);
    // The library list stops at its first 0 word.
    u32 list = mem(60);
    st<u32>(ctx(), list, module_descriptor(0));
    st<u32>(ctx(), list + 4, module_descriptor(1));
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002969F8, sfd_module_list, list), 0u);
    EXPECT_EQ(calls_to(k_test_code + 0x000).size() + calls_to(k_test_code + 0x100).size(), 2u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_module_list + 4), ld<u32>(ctx(), list + 4));
}

TEST_F(SfdHandleTest, TheParameterTables) {
    u32 h1 = create_handle(all_modules());
    u32 h2 = create_handle({module_descriptor(0), module_descriptor(1)});  // no module in slots 2 and 3
    // A null handle: the default and every live working table, through the acceptance rule.
    EXPECT_EQ(run(ctx(), func_00294740, 0u, 6u, 1u), 0u);
    EXPECT_EQ(ld<s32>(ctx(), sfd_work + 24), 1);
    EXPECT_EQ(param(h1, 6), 1);
    EXPECT_EQ(param(h2, 6), 0);
    EXPECT_EQ(retained(h1, 6), 0);
    // A handle: both of its tables; a switch without its module is refused silently.
    EXPECT_EQ(run(ctx(), func_00294740, h2, 5u, 1u), 0u);
    EXPECT_EQ(param(h2, 5), 0);
    EXPECT_EQ(retained(h2, 5), 0);
    EXPECT_EQ(run(ctx(), func_00294740, h1, 30u, 7u), 0u);
    EXPECT_EQ(param(h1, 30), 7);
    EXPECT_EQ(retained(h1, 30), 7);
    // Internal sets change the working table only.
    run(ctx(), func_00294868, h1, 30u, 9u);
    EXPECT_EQ(param(h1, 30), 9);
    EXPECT_EQ(retained(h1, 30), 7);
    // Gets, with defaults for a null handle; a bad handle leaves the word.
    u32 out = mem(16);
    EXPECT_EQ(run(ctx(), func_00294990, h1, 30u, out), 0u);
    EXPECT_EQ(ld<s32>(ctx(), out), 9);
    EXPECT_EQ(run(ctx(), func_00294990, 0u, 6u, out), 0u);
    EXPECT_EQ(ld<s32>(ctx(), out), 1);
    u32 dead = mem(0x100);
    st<s32>(ctx(), out, 77);
    EXPECT_EQ(run(ctx(), func_00294990, dead, 6u, out), 0xFF000113u);
    EXPECT_EQ(ld<s32>(ctx(), out), 77);
    EXPECT_EQ(run(ctx(), func_00294740, dead, 6u, 1u), 0xFF000112u);
    // Ids outside the 100-word tables are refused without touching the word after them.
    st<s32>(ctx(), h1 + SfdHandle::word_table + 400, 0x1234);
    st<s32>(ctx(), sfd_work + 400, 0x5678);
    run(ctx(), func_00294740, h1, 100u, 1u);
    run(ctx(), func_00294740, 0u, 100u, 1u);
    EXPECT_EQ(ld<s32>(ctx(), h1 + SfdHandle::word_table + 400), 0x1234);
    EXPECT_EQ(ld<s32>(ctx(), sfd_work + 400), 0x5678);
    EXPECT_EQ(run(ctx(), func_00294A30, h1, 100u), 0u);
}

TEST_F(SfdHandleTest, AStopPastState1RebuildsTheHandleInPlaceWithItsRetainedSettings) {
    u32 h = create_handle(all_modules());
    run(ctx(), func_00294740, h, 30u, 5u);   // retained
    run(ctx(), func_00294868, h, 31u, 8u);   // working table only
    run(ctx(), func_00291338, h, 500u);     // speed
    run(ctx(), func_00287A58, h, 0x00F01000u, 0x1234u);
    SfdHandle::state.set(ctx(), h, 6);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_00292C88, h), 0u);
    EXPECT_EQ(SfdHandle::state.get(ctx(), h), 1);
    EXPECT_EQ(SfdHandle::requested.get(ctx(), h), 1);
    EXPECT_EQ(SfdHandle::activity.get(ctx(), h), 1);
    EXPECT_EQ(param(h, 30), 5);
    EXPECT_EQ(param(h, 31), 0);  // what only the working table held is gone
    EXPECT_EQ(SfdTimingRecord::speed.get(ctx(), sfd_timing(h)), 500);
    EXPECT_EQ(SfdErrorRecord::callback.get(ctx(), h + SfdHandle::errors), 0x00F01000u);
    EXPECT_EQ(SfdErrorRecord::object.get(ctx(), h + SfdHandle::errors), 0x1234u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_handle_slots), h);
    EXPECT_EQ(ld<u32>(ctx(), sfd_reuse_player), 0u);
    EXPECT_EQ(calls_to(0x00283ED0).size(), 1u);  // the speed handed over again
    // Module events 4 (release) then 3 (set-up) on every module.
    EXPECT_EQ(calls_to(k_test_code + 16).size(), 1u);
    EXPECT_EQ(calls_to(k_test_code + 12).size(), 1u);
}

TEST_F(SfdHandleTest, ARunningHandleStopsOnlyWhenModule7AllowsIt) {
    u32 h = create_handle(all_modules());
    SfdHandle::state.set(ctx(), h, 4);
    SfdHandle::requested.set(ctx(), h, 4);
    SfdHandle::activity.set(ctx(), h, 0);
    module_result(7, 7, 9);
    EXPECT_EQ(run(ctx(), func_00292C88, h), 9u);
    EXPECT_EQ(SfdHandle::state.get(ctx(), h), 4);
    EXPECT_EQ(SfdHandle::requested.get(ctx(), h), 4);
    EXPECT_EQ(SfdHandle::activity.get(ctx(), h), 1);
    // A stop in state 1 changes nothing but the execution request; a bad handle is reported.
    SfdHandle::state.set(ctx(), h, 1);
    EXPECT_EQ(run(ctx(), func_00292C88, h), 0u);
    EXPECT_EQ(run(ctx(), func_00292C88, 0u), 0xFF000133u);
}

TEST_F(SfdHandleTest, DestroyReleasesTheModulesAndClearsEveryTableEntryOfTheHandle) {
    u32 h = create_handle(all_modules());
    st<u32>(ctx(), sfd_handle_slots + 12, h);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_00292B08, h), 0u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_handle_slots), 0u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_handle_slots + 12), 0u);
    EXPECT_EQ(SfdHandle::state.get(ctx(), h), 0);
    EXPECT_EQ(calls_to(0x00284580).size(), 1u);
    EXPECT_EQ(run(ctx(), func_00292B08, h), 0xFF000131u);
}

}  // namespace
}  // namespace sofdec_test
