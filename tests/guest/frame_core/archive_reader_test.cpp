// Subsystem creation through the text archive's real ArchiveReader constructor and request-slot
// reset: the slots are cleared and the reset's pump state lands in the reader just built.
#include "guest/text_archive/text_archive.h"
#include "tests/guest/frame_core/system_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;
using system_test::System;

TEST_F(System, CreationResetsTheArchiveReadersRequestSlots) {
    // The archive's opening below the reader: the partition, its name and its file table.
    for (u32 a : {0x0029D750u, 0x002AD620u, 0x0029D600u, 0x002AD5C0u}) fake(a, recording_fake);
    class_slots(ArchiveReader::vt_task, 8);  // the reader's Task table, as the disc has it
    run(ctx(), func_00139680);
    u32 o = system_object(ctx());
    for (u32 i = 0; i < k_archive_slots; ++i) {
        ArchiveRequestSlot::state.set(ctx(), archive_slot(i), ArchiveRequestSlot::k_complete);
        ArchiveRequestSlot::index.set(ctx(), archive_slot(i), 300 + i);
    }
    h.clobber_arguments_after_calls();
    run(ctx(), func_001391A0, o);
    u32 reader = SystemTaskTable::archive_reader.get(ctx(), SystemObject::task_table.get(ctx(), o));
    ASSERT_NE(reader, 0u);
    EXPECT_EQ(ArchiveReader::pump_state.get(ctx(), reader), 0u);  // the heap's block held 0xCDCD there
    for (u32 i = 0; i < k_archive_slots; ++i) {
        EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), archive_slot(i)), ArchiveRequestSlot::k_free) << i;
        EXPECT_EQ(ArchiveRequestSlot::index.get(ctx(), archive_slot(i)), 0u) << i;
    }
}

}  // namespace
