// SFD errors, the handle check and lock, and the SFD library's initialisation and finish.
#include "tests/guest/sfd_core/sfd_fixture.h"

namespace sfd_test {
namespace {

class SfdErrorsTest : public SfdTest {};

// The state starts at 2 so that the sign change shows. Reading -2 after two reports means the
// second one did not flip it back to 2.
TEST_F(SfdErrorsTest, ReportLatchesTheFirstCodeNegatesTheStatusOnceAndCallsTheCallbackEveryTime) {
    u32 hn = new_handle();
    u32 record = hn + SfdHandle::errors;
    SfdHandle::state.set(ctx(), hn, 2);
    SfdErrorRecord::callback.set(ctx(), record, k_callback_a);
    SfdErrorRecord::object.set(ctx(), record, 0x1234);
    EXPECT_EQ(run(ctx(), func_002879A8, hn, 0xFF000C07u), 0xFF000C07u);
    EXPECT_EQ(run(ctx(), func_002879A8, hn, 0xFF000C08u), 0xFF000C08u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), record), 0xFF000C07u);
    EXPECT_EQ(SfdHandle::state.get(ctx(), hn), -2);
    auto seen = calls(k_callback_a);
    ASSERT_EQ(seen.size(), 2u);
    // The callback takes the record's object word first and the reported code second, so the
    // second call carries 0xFF000C08 although the record still holds 0xFF000C07.
    EXPECT_EQ(seen[0].arg(0), 0x1234u);
    EXPECT_EQ(seen[1].arg(1), 0xFF000C08u);
    // Code 0 changes nothing and calls nothing.
    EXPECT_EQ(run(ctx(), func_002879A8, hn, 0u), 0u);
    EXPECT_EQ(count(k_callback_a), 2u);
}

TEST_F(SfdErrorsTest, NullHandleReportsGoToTheLibraryRecord) {
    SfdErrorRecord::callback.set(ctx(), sfd_library_errors, k_callback_b);
    EXPECT_EQ(run(ctx(), func_002879A8, 0u, 0xFF000D01u), 0xFF000D01u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), sfd_library_errors), 0xFF000D01u);
    EXPECT_EQ(count(k_callback_b), 1u);
    // A copy of the library record through the null handle.
    u32 to = mem(20);
    EXPECT_EQ(run(ctx(), func_00287B00, 0u, to), 0u);
    EXPECT_EQ(ld<u32>(ctx(), to + 8), 0xFF000D01u);
    EXPECT_EQ(ld<u32>(ctx(), to), k_callback_b);
}

TEST_F(SfdErrorsTest, HandleCheckNeedsANonZeroStatusAndRemembersTheHandle) {
    u32 hn = new_handle();
    // Status -4 passes, so a handle whose state a report has negated still counts as a handle;
    // zero is refused.
    struct Case {
        u32 handle;
        s32 status;
        u32 result;
    } cases[] = {{hn, 1, 0}, {hn, -4, 0}, {hn, 0, (u32)-1}, {0, 0, (u32)-1}};
    for (const Case& c : cases) {
        // A null handle has no state word to write.
        if (c.handle) SfdHandle::state.set(ctx(), c.handle, c.status);
        // The 0xFFFF mark shows that the check stores the handle each time, even a null one or one
        // it refuses.
        st<u32>(ctx(), sfd_current_handle, 0xFFFF);
        EXPECT_EQ(run(ctx(), func_00287BC8, c.handle), c.result) << c.status;
        EXPECT_EQ(ld<u32>(ctx(), sfd_current_handle), c.handle);
    }
}

TEST_F(SfdErrorsTest, CallbackSetterAndRecordCopyRefuseABadHandleIntoTheLibraryRecord) {
    u32 hn = new_handle();
    EXPECT_EQ(run(ctx(), func_00287A58, hn, k_callback_a, 7u), 0u);
    EXPECT_EQ(SfdErrorRecord::callback.get(ctx(), hn + SfdHandle::errors), k_callback_a);
    EXPECT_EQ(SfdErrorRecord::object.get(ctx(), hn + SfdHandle::errors), 7u);
    // State 0 makes func_00287BC8 refuse the handle, so both calls below fail and report elsewhere
    // than in the handle's own record.
    SfdHandle::state.set(ctx(), hn, 0);
    EXPECT_EQ(run(ctx(), func_00287A58, hn, k_callback_b, 8u), 0xFF000101u);
    EXPECT_EQ(run(ctx(), func_00287B00, hn, mem(20)), 0xFF000102u);
    // Two refusals were reported, 0xFF000101 and then 0xFF000102. The library record latches the
    // first, as a handle's record does.
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), sfd_library_errors), 0xFF000101u);
    // Clearing empties all five words.
    for (u32 w = 0; w < 20; w += 4) st<u32>(ctx(), hn + SfdHandle::errors + w, 9);
    run(ctx(), func_00287978, hn + SfdHandle::errors);
    EXPECT_EQ(bytes(hn + SfdHandle::errors, 20), std::vector<u8>(20, 0));
}

TEST_F(SfdErrorsTest, LockIsTheServerManagersLockOneAndUnsupportedOperationsReport) {
    run(ctx(), func_00287C60);
    run(ctx(), func_00287C60);
    EXPECT_EQ(lock_depth, 2);
    run(ctx(), func_00287C78);
    run(ctx(), func_00287C78);
    EXPECT_EQ(lock_depth, 0);
    u32 hn = new_handle();
    EXPECT_EQ(run(ctx(), func_00287D40, hn), 0xFF000501u);
    EXPECT_EQ(run(ctx(), func_00287D60, hn), 0xFF000501u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0xFF000501u);
}

// ---- The SFD library ----------------------------------------------------------------------------

TEST_F(SfdErrorsTest, SizeCheckAcceptsOnlyTheHandleSize) {
    // The size is the second argument. One byte less and one byte more are both refused, so the
    // match is exact.
    EXPECT_EQ(run(ctx(), func_00287788, 0u, 14072u), 1u);
    EXPECT_EQ(run(ctx(), func_00287788, 0u, 14071u), 0u);
    EXPECT_EQ(run(ctx(), func_00287788, 0u, 14073u), 0u);
    EXPECT_EQ(run(ctx(), func_00287778), sfd_version_text);
    EXPECT_EQ(run(ctx(), func_00287710), 2u);
}

TEST_F(SfdErrorsTest, InitialisationCopiesTheDefaultsAndSetsUpTheSubModules) {
    // Word i of the defaults holds 1000 + i, so word 27 of the work area must read 1027 once the
    // table is copied.
    for (u32 i = 0; i < 100; ++i) st<u32>(ctx(), sfd_default_conditions + 4 * i, 1000 + i);
    // A non-zero pattern over these 548 bytes makes a word that initialisation leaves alone
    // visible.
    for (u32 w = 0; w < 548; w += 4) st<u32>(ctx(), sfd_work + w, 0x77777777);
    u32 params = mem(16) + 1;  // any alignment
    st<u32>(ctx(), params, 0x00AA0000);
    st<u32>(ctx(), params + 4, 0x00BB0000);
    EXPECT_EQ(run(ctx(), func_00287798, params), 0u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_handle_size), 14072u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_version_text_ptr), sfd_version_text);
    EXPECT_EQ(ld<u32>(ctx(), sfd_work + 4 * 27), 1027u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040FA48), 0x00AA0000u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040FA4C), 0x00BB0000u);
    EXPECT_EQ(bytes(sfd_library_errors, 20), std::vector<u8>(20, 0));
    EXPECT_EQ(ld<u32>(ctx(), sfd_reuse_player), 0u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_kept_player), 0u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), sfd_handle_slots + 4 * i), 0u);
    ASSERT_EQ(count(0x294E00), 1u);
    // The two parameter words part ways here: the second goes to 0x294E00, the first to 0x2969F8
    // below.
    EXPECT_EQ(calls(0x294E00)[0].arg(1), 0x00BB0000u);
    ASSERT_EQ(count(0x2969F8), 1u);
    EXPECT_EQ(calls(0x2969F8)[0].arg(0), 0x0040FA78u);
    EXPECT_EQ(calls(0x2969F8)[0].arg(1), 0x00AA0000u);
    // The Sj class identifiers learnt from two throw-away objects.
    EXPECT_EQ(ld<u32>(ctx(), sfd_sj_ring_type_id), k_sj_ring_type);
    EXPECT_EQ(ld<u32>(ctx(), sfd_sj_memory_type_id), k_sj_memory_type);
    EXPECT_EQ(order({0x266A28, 0x291488, 0x2984F0}), (std::vector<u32>{0x266A28, 0x291488, 0x2984F0}));
    EXPECT_EQ(calls(0x2984F0)[0].arg(0), 32u);
    EXPECT_EQ(calls(0x2984F0)[0].arg(1), sfd_block_area);
}

TEST_F(SfdErrorsTest, InitialisationStopsAfterTheUpperModulesRefuse) {
    // The refusal code 5 becomes the result, and 0x291488, a later step of the initialisation, is
    // not reached.
    answer(0x2969F8, 5);
    EXPECT_EQ(run(ctx(), func_00287798, mem(8)), 5u);
    EXPECT_EQ(count(0x291488), 0u);
}

TEST_F(SfdErrorsTest, FinishDestroysTheOpenHandlesInSlotOrder) {
    // Byte offsets 8 and 20 are slots 2 and 5. The other slots are zero after SetUp and must cause
    // no destroy call.
    st<u32>(ctx(), sfd_handle_slots + 8, 0x01200000);
    st<u32>(ctx(), sfd_handle_slots + 20, 0x01300000);
    // The two handles fail with different codes, 0x44 and then 0x55. The result 0x55 shows that a
    // later failure replaces an earlier one, and that the zero from 0x296A90 does not wipe it out.
    on(0x292B08, [](GuestContext* c) { ret(c, arg<0>(c) == 0x01300000 ? 0x55u : 0x44u); });
    EXPECT_EQ(run(ctx(), func_002878D0), 0x55u);
    auto destroyed = calls(0x292B08);
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0].arg(0), 0x01200000u);
    EXPECT_EQ(destroyed[1].arg(0), 0x01300000u);
    EXPECT_EQ(order({0x294E10, 0x296A90, 0x298580, 0x266AA8}), (std::vector<u32>{0x294E10, 0x296A90, 0x298580, 0x266AA8}));
    answer(0x296A90, 9);
    EXPECT_EQ(run(ctx(), func_002878D0), 9u);
}

TEST_F(SfdErrorsTest, DecoderUnitsSetUpReportsTheMpegLayersRefusal) {
    st<u32>(ctx(), sfd_lost_bytes_count, 3);
    EXPECT_EQ(run(ctx(), func_00287E68), 0u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_lost_bytes_count), 0u);
    EXPECT_EQ(calls(0x2744D8)[0].arg(1), sfd_unit_work);
    // No handle is passed here, so the refusal is latched in the library record.
    answer(0x2744D8, 1);
    EXPECT_EQ(run(ctx(), func_00287E68), 0xFF000D01u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), sfd_library_errors), 0xFF000D01u);
}

}  // namespace
}  // namespace sfd_test
