// The ADX set-up over fakes of CRI's ADX, ADXF and the engine: the ADX object and its
// semaphore, the library's bring-up, the DVD settings, partitions with their id pool, and the
// ADXF file objects.
#include "tests/guest/game_sound/gs_test.h"

#include "devices/disc.h"
#include "guest/cri_adx/cri_adx.h"
#include "runtime/log.h"
#include "tests/fixtures/iso_builder.h"

namespace gs_test {
namespace {

using namespace guest;

constexpr u32 ADX = 0x00539470, DVD = 0x005394C0;

class AdxTest : public GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        st<s32>(ctx(), gs_adx_sema, 6);
        // The fake buffer constructor hands out blocks 0x10000 apart with the start 0x40 in, so
        // the first buffer of a test starts at 0x00D00040 and tests can name that address. The
        // requested alignment is recorded but not applied.
        on(0x002AB430, [](GuestContext* c) {
            u32 r = arg<0>(c);
            u32 block = 0x00D00000 + 0x10000 * (blocks_++);
            AlignedBuffer::block.set(c, r, block);
            AlignedBuffer::start.set(c, r, block + 0x40);
            AlignedBuffer::size.set(c, r, arg<1, s32>(c));
            AlignedBuffer::alignment.set(c, r, arg<2, s32>(c));
            AlignedBuffer::vtable.set(c, r, 0x004DAD68);
            return r;
        });
        // Slot +8 of the buffer's table leads to a fake, so a buffer's deletion shows up as a call
        // to 0x01F00600.
        st<u32>(ctx(), 0x004DAD68 + 8, 0x01F00600);
        fake(0x01F00600);
        // The counter is static because the fake captures nothing. It outlives a test, so it has
        // to start from 0 here for the fixed addresses to hold.
        blocks_ = 0;
    }
    u32 new_partition(s32 files = 13208) {
        u32 p = mem(AdxfPartition::size_of);
        run(ctx(), func_0029D750, p, (u32)files);
        return p;
    }
    // A file source whose open argument is `value`.
    u32 source(u32 value, u32 kind = 1) {
        u32 s = mem(20);
        u32 t = table({{0x0C, 0x01F00610 + 4 * kind}, {0x10, 0x01F00620}});
        fake(0x01F00610 + 4 * kind, [kind](GuestContext*) { return kind; });
        fake(0x01F00620, [value](GuestContext*) { return value; });
        st<u32>(ctx(), s + 8, t);
        return s;
    }
    static inline u32 blocks_ = 0;
};

TEST_F(AdxTest, TheAdxObjectAndItsSemaphore) {
    // The id 42 differs from the 6 stored by SetUp, so the later checks prove that the new
    // semaphore replaced the old one.
    on(0x0010F660, [](GuestContext*) { return 42u; });
    EXPECT_EQ(run(ctx(), func_0029E260, ADX), ADX);
    EXPECT_EQ(AdxTask::table.get(ctx(), ADX), 0x004DA3F0u);
    EXPECT_EQ(AdxTask::frame_table.get(ctx(), ADX), 0x004DA3FCu);
    EXPECT_EQ(calls_to(0x002AA590)[0].a[0], ADX + 4);
    EXPECT_EQ(calls_to(0x0010F660)[0].a[0], ADX + 8);
    // The six words at +8 are the block that the semaphore is created from, which is why the
    // create call gets ADX + 8. The six priorities follow at +36 and are passed on later by the
    // system set-up.
    const s32 params[6] = {0, 1, 1, 16, 0, 0}, priorities[6] = {61, 62, 77, 78, 79, 94};
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(ld<s32>(ctx(), ADX + 8 + 4 * i), params[i]);
        EXPECT_EQ(ld<s32>(ctx(), ADX + 36 + 4 * i), priorities[i]);
    }
    EXPECT_EQ(ld<s32>(ctx(), gs_adx_sema), 42);
    EXPECT_EQ(run(ctx(), func_0029E010, ADX), 4u);
    run(ctx(), func_0029E030, ADX);
    run(ctx(), func_0029E020, ADX);
    EXPECT_EQ(calls_to(0x0010F6A0)[0].a[0], 42u);
    EXPECT_EQ(calls_to(0x0010F680)[0].a[0], 42u);
    // The argument 0x101 must reach the library as 1.
    run(ctx(), func_0029E000, ADX, 0x101u);
    EXPECT_EQ(calls_to(0x00257D38)[0].a[0], 1u);
    // This operation is entered with ADX + 4, the address of the object's second table pointer, as
    // is the destructor below.
    EXPECT_EQ(run(ctx(), func_0029E340, ADX + 4), 0u);
    EXPECT_EQ(calls_to(0x0024E118).size(), 1u);
    run(ctx(), func_0029E060, ADX);
    EXPECT_TRUE(calls_to(0x0024E100).empty()) << "the manager is not set up";
    // A busy answer that is not zero counts as the manager being set up. Until then the
    // vertical-blank operation makes no step.
    on(k_file_is_busy, [](GuestContext*) { return 1u; });
    run(ctx(), func_0029E060, ADX);
    EXPECT_EQ(calls_to(0x0024E100).size(), 1u);
    // The destructor deletes the semaphore by the stored id and passes the flag 0 on to the second
    // table's part.
    run(ctx(), func_0029E350, ADX + 4, 0u);
    EXPECT_EQ(calls_to(0x0010F670)[0].a[0], 42u);
    EXPECT_EQ(calls_to(0x002AA530)[0].a[1], 0u);
}

// The vertical-blank operation steps the manager with the argument 0, not with what the busy
// query's call left in $a0.
TEST_F(AdxTest, TheVerticalBlankOperationStepsTheManagerWithArgument0) {
    on(k_file_is_busy, [](GuestContext*) { return 1u; });
    // With the argument registers overwritten after calls, a 0 found in the step's first argument
    // must have been set for that call.
    h.clobber_arguments_after_calls();
    EXPECT_EQ(run(ctx(), func_0029E060, ADX), 0u);
    ASSERT_EQ(calls_to(0x0024E100).size(), 1u);
    EXPECT_EQ(calls_to(0x0024E100)[0].a[0], 0u);
}

TEST_F(AdxTest, TheSystemSetUpRunsOnce) {
    st<u32>(ctx(), interrupt_dispatcher_ptr, 0x00AB0000);
    EXPECT_EQ(run(ctx(), func_0029E0B0), 1u);
    EXPECT_EQ(calls_to(k_setup_dvd_fs)[0].a[0], 0u);
    // 0x00539494 is ADX + 36, the priorities that the constructor wrote.
    EXPECT_EQ(calls_to(0x0024D7E0)[0].a[0], 0x00539494u);
    EXPECT_EQ(calls_to(0x0024D7C8)[0].a[0], 0x0029E0A0u);
    EXPECT_EQ(calls_to(0x0024BEC0).size(), 1u);
    auto insert = calls_to(0x002AA3D0);
    ASSERT_EQ(insert.size(), 1u);
    EXPECT_EQ(insert[0].a[0], 0x005398F0u);
    // The list node is a 20-byte allocation. It points to ADX + 4, the part with the frame table,
    // and carries 128 at +12.
    u32 node = insert[0].a[1];
    EXPECT_EQ(ld<u32>(ctx(), node), 0x004DACB0u);
    EXPECT_EQ(ld<u32>(ctx(), node + 4), 0u);
    EXPECT_EQ(ld<u32>(ctx(), node + 8), 0x00539474u);
    EXPECT_EQ(ld<u32>(ctx(), node + 12), 128u);
    auto vblank = calls_to(0x002A9030);
    ASSERT_EQ(vblank.size(), 1u);
    EXPECT_EQ(vblank[0].a[0], 0x00AB0000u);
    EXPECT_EQ(vblank[0].a[1], ADX);
    EXPECT_EQ(vblank[0].a[2], 0u);
    g_calls.clear();
    // Once the manager answers as busy, the set-up returns 1 without adding a second list node or
    // vertical-blank entry.
    on(k_file_is_busy, [](GuestContext*) { return 1u; });
    EXPECT_EQ(run(ctx(), func_0029E0B0), 1u);
    EXPECT_EQ(g_calls.size(), 1u) << "only the busy test";
    // The busy fake is removed so that the set-up goes the whole way again and reaches the node's
    // allocation. A failure there stops the program instead of returning an error.
    fail_alloc(20);
    on(k_file_is_busy, nullptr);
    EXPECT_DEATH(run(ctx(), func_0029E0B0), "no block of 20 bytes");
}

TEST_F(AdxTest, TheCriModules) {
    // Flag 1 makes one call, with 0x004B2100. Flag 0 makes two, and the first of them has
    // 0x004B20E0.
    run(ctx(), func_0029E1A0, 1u);
    ASSERT_EQ(calls_to(0x001177B8).size(), 1u);
    EXPECT_EQ(calls_to(0x001177B8)[0].a[0], 0x004B2100u);
    g_calls.clear();
    run(ctx(), func_0029E1A0, 0u);
    ASSERT_EQ(calls_to(0x001177B8).size(), 2u);
    EXPECT_EQ(calls_to(0x001177B8)[0].a[0], 0x004B20E0u);
}

TEST_F(AdxTest, DvdSettings) {
    u32 dir = source(0x004A92C0, 0);
    // Before the work area exists, setting the directory must neither store it nor call the
    // library.
    run(ctx(), func_0029DE90, dir);
    EXPECT_TRUE(calls_to(0x00254700).empty()) << "not set up yet";
    EXPECT_EQ(ld<u32>(ctx(), DVD), 0u);
    run(ctx(), func_0029DF00, 40u, 128u);
    EXPECT_EQ(DvdFsSettings::work_size.get(ctx(), DVD), 5480);
    EXPECT_EQ(DvdFsSettings::files.get(ctx(), DVD), 128);
    EXPECT_EQ(calls_to(0x002AB430)[0].a[2], 64u);
    u32 work = DvdFsSettings::work.get(ctx(), DVD);
    // A second set-up with other numbers is ignored: the size, and the buffer that the library may
    // already be using, stay as they were.
    run(ctx(), func_0029DF00, 10u, 10u);
    EXPECT_EQ(DvdFsSettings::work_size.get(ctx(), DVD), 5480) << "once";
    EXPECT_EQ(DvdFsSettings::work.get(ctx(), DVD), work);
    run(ctx(), func_0029DE90, dir);
    EXPECT_EQ(ld<u32>(ctx(), DVD), 0x004A92C0u);
    EXPECT_EQ(calls_to(0x00254700)[0].a[0], DVD);
    // One take over the whole test shows that the early directory call and the ignored set-up left
    // the semaphore alone.
    EXPECT_EQ(calls_to(0x0010F6A0).size(), 1u);
}

// Ids are handed out like a stack, and gs_partition_count is the number taken. Up to 260 buffers
// are made here, and at 0x10000 each they end at 0x01D40000, below the addresses of the fakes at
// 0x01F00600.
TEST_F(AdxTest, PartitionIdsComeFromAPoolOf256) {
    u32 a = new_partition(), b = new_partition();
    EXPECT_EQ(AdxfPartition::id.get(ctx(), a), 0u);
    EXPECT_EQ(AdxfPartition::id.get(ctx(), b), 1u);
    EXPECT_EQ(calls_to(0x002AB430)[0].a[1], 26700u);
    EXPECT_EQ(calls_to(0x002A8700)[0].a[0], 0x00500208u);
    run(ctx(), func_0029D6B0, a, 0u);
    u32 c = new_partition(13207);
    EXPECT_EQ(AdxfPartition::id.get(ctx(), c), 0u) << "last released, first out";
    // One file fewer than 13208 makes the table 26696 bytes, four less than the 26700 above.
    EXPECT_EQ(calls_to(0x002AB430).back().a[1], 26696u);
    run(ctx(), func_0029D6B0, b, 1u);
    run(ctx(), func_0029D6B0, c, 1u);
    EXPECT_EQ(calls_to(0x01F00600).size(), 3u) << "each buffer deleted";
    EXPECT_EQ(ld<s32>(ctx(), gs_partition_count), 0);
    // The count is already 0, so this release must not take it to -1.
    run(ctx(), func_0029D6B0, mem(8), 0u);
    EXPECT_EQ(ld<s32>(ctx(), gs_partition_count), 0) << "a release without a take is ignored";
    EXPECT_EQ(AdxfPartition::id.get(ctx(), new_partition()), 0u) << "refilled";
    for (u32 i = 1; i < 256; ++i) new_partition();
    u32 extra = new_partition();
    EXPECT_EQ(AdxfPartition::id.get(ctx(), extra), 0xFFFFFFFFu) << "the 257th is refused";
    EXPECT_EQ(ld<s32>(ctx(), gs_partition_count), 256);
    // A refused partition has the id 0xFFFFFFFF. Pushing that back would put a false id in the
    // pool and lower the count, so its release must leave both alone.
    run(ctx(), func_0029D6B0, extra, 0u);
    EXPECT_EQ(ld<s32>(ctx(), gs_partition_count), 256) << "the refused one gives nothing back";
    // Each call of the first function is matched by one of the second, on the early returns too.
    EXPECT_EQ(calls_to(0x002A8700).size(), calls_to(0x002A86B0).size());
}

TEST_F(AdxTest, PartitionLoadWaitsForTheTable) {
    u32 p = new_partition();
    u32 name = source(0x0048ED90, 0);
    on(0x00249570, [](GuestContext*) { return 5u; });
    // State 1 keeps the wait going and 3 ends it, so the status is asked three times. The
    // function's result is what the start call returned, here 5.
    on(0x00249E30, [n = 0](GuestContext*) mutable { return ++n < 3 ? 1u : 3u; });
    EXPECT_EQ(run(ctx(), func_0029D600, p, name), 5u);
    auto start = calls_to(0x00249570);
    EXPECT_EQ(start[0].a[1], 0x0048ED90u);
    EXPECT_EQ(start[0].a[3], 0x00D00040u);
    EXPECT_EQ(calls_to(0x00249E30).size(), 3u);
    // The second argument is the end of the table, 0x00D00040 + 26700 = 0x00D0688C, so the call
    // covers the whole of it.
    EXPECT_EQ(calls_to(0x0010FF58)[0].a[1], 0x00D00040u + 26700);
    EXPECT_EQ(calls_to(0x0010F6A0).size(), 1u);
    EXPECT_EQ(calls_to(0x0010F680).size(), 1u);
    // A load that fails ends the wait and lets the semaphore go.
    on(0x00249E30, [](GuestContext*) { return 4u; });
    run(ctx(), func_0029D600, p, name);
    EXPECT_EQ(calls_to(0x0010F680).size(), 2u);
}

// The partition is the disc's archive, which every file of the game comes from: one that does not
// load, or holds no file, is told to the user whatever the verbosity, with why.
TEST_F(AdxTest, AnArchiveThatDoesNotLoadOrHoldsNoFileIsToldToTheUser) {
    const std::string dir = ::testing::TempDir();
    ASSERT_TRUE(fixtures::write_file(dir + "with.iso", fixtures::build_iso({{"GAME.AFS", std::vector<uint8_t>(5000, 1)}})));
    ASSERT_TRUE(fixtures::write_file(dir + "without.iso", fixtures::build_iso({{"OTHER.AFS", std::vector<uint8_t>(10, 1)}})));
    u32 name = source(0x0048ED90, 0);
    // Nine bytes are copied so that the name's terminating zero goes along.
    for (u32 i = 0; i < 9; ++i) st<u8>(ctx(), 0x0048ED90 + i, (u8)"GAME.AFS"[i]);
    on(0x00249570, [](GuestContext*) { return 0u; });
    // The faked load writes nothing to the table, so each case sets the file count here by hand,
    // before the load runs.
    const u32 record = 0x00D00040;  // the first partition's file table
    struct Case {
        const char* image;
        u32 state;
        s32 files;
        std::string notice;
    } cases[] = {
        {"with.iso", 3, 13209, ""},
        {"without.iso", 4, 0, "the disc's archive GAME.AFS is not on the disc image: the game cannot run without it\n"},
        {"with.iso", 4, 0,
         "the disc's archive GAME.AFS cannot be read from the disc image (its 5000 bytes from sector 19 do not all "
         "read): the game cannot run without it\n"},
        {"with.iso", 3, 0, "the disc's archive GAME.AFS holds no file: the game cannot run without its files\n"},
    };
    const s32 verbosity = g_verbosity;
    g_verbosity = 0;
    u32 p = new_partition();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " " + std::to_string(c.state) + " " + std::to_string(c.files));
        ASSERT_EQ(cdvd_open_image((dir + c.image).c_str()), 0);
        on(0x00249E30, [state = c.state](GuestContext*) { return state; });
        AdxfPartitionRecord::file_count.set(ctx(), record, c.files);
        testing::internal::CaptureStderr();
        run(ctx(), func_0029D600, p, name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.notice);
        cdvd_close_image();
    }
    g_verbosity = verbosity;
}

TEST_F(AdxTest, PartitionFileSource) {
    u32 p = new_partition();
    // The second partition takes id 1, so the 0 in the low byte below has to be p's own id and not
    // the latest one.
    new_partition();
    u32 s = run(ctx(), func_0029D580, p, 77u);
    EXPECT_EQ(PartitionFileSource::table.get(ctx(), s), 0x004DA390u);
    EXPECT_EQ(ld<s32>(ctx(), s + 4), -1);
    // The open argument is the file number shifted up by 8 with the partition's id in the low
    // byte, 77 << 8 = 19712 for id 0.
    EXPECT_EQ(run(ctx(), func_0029D500, s), 77u << 8);
    fail_alloc(20);
    // Here a failed allocation is returned to the caller as 0.
    EXPECT_EQ(run(ctx(), func_0029D580, p, 1u), 0u);
}

TEST_F(AdxTest, FileObjectsOpenReadAndClose) {
    on(0x0024A840, [](GuestContext*) { return 0x00770000u; });
    u32 f = mem(12);
    // The constructor opens the file through slot +0x0C of the AFS table, and the whole-file read
    // asks for the size through slot +0x14. Both slots have to hold the real functions before the
    // object is made.
    st<u32>(ctx(), AdxfFile::vt_afs + 0x0C, 0x0029D860);
    st<u32>(ctx(), AdxfFile::vt_afs + 0x14, 0x0029DB00);
    // The packed value comes apart as partition 3 in the low byte and file 517 above it.
    EXPECT_EQ(run(ctx(), func_0029D980, f, source((517u << 8) | 3)), f);
    EXPECT_EQ(AdxfFile::table.get(ctx(), f), 0x004DA3B0u);
    auto open = calls_to(0x0024A840);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].a[0], 3u);
    EXPECT_EQ(open[0].a[1], 517u);
    EXPECT_EQ(run(ctx(), func_0029D860, f), 0u) << "open already";
    EXPECT_EQ(calls_to(0x0024A840).size(), 1u);
    on(0x0024B530, [](GuestContext*) { return 3u; });
    // Sizes are counted in sectors of 2048 bytes, so 3 sectors make 6144.
    EXPECT_EQ(run(ctx(), func_0029DB00, f), 6144u);
    // A destination of 5000 bytes reads two sectors; one of size 0 gets the whole file.
    u32 d = mem(AlignedBuffer::size_of);
    // 5000 bytes hold 2.44 sectors, and the count is rounded down so that the read cannot run past
    // the end of the buffer.
    AlignedBuffer::size.set(ctx(), d, 5000);
    AlignedBuffer::start.set(ctx(), d, 0x00B00000);
    run(ctx(), func_0029DB50, f, d);
    EXPECT_EQ(calls_to(0x0024AF48).back().a[1], 2u);
    EXPECT_EQ(calls_to(0x0024AF48).back().a[2], 0x00B00000u);
    AlignedBuffer::size.set(ctx(), d, 0);
    run(ctx(), func_0029DB50, f, d);
    EXPECT_EQ(calls_to(0x002AB430).back().a[1], 6144u);
    EXPECT_EQ(calls_to(0x002AB310).size(), 1u);
    // The whole-file read builds a temporary buffer of 6144 bytes, and this call with -1 disposes
    // of it.
    EXPECT_EQ((s32)calls_to(0x002AB360)[0].a[1], -1);
    EXPECT_EQ(calls_to(0x0024AF48).back().a[1], 3u);
    // The blocking read polls until complete, or until ADXF reports its error state.
    AlignedBuffer::size.set(ctx(), d, 4096);
    // State 2 means still reading and 3 complete, so the fourth poll ends the wait. The result is
    // the 2 sectors reported by the other fake times 2048, which is 4096.
    on(0x0024B758, [n = 0](GuestContext*) mutable { return ++n < 4 ? 2u : 3u; });
    on(0x0024B6F0, [](GuestContext*) { return 2u; });
    EXPECT_EQ(run(ctx(), func_0029DC10, f, d), 4096u);
    EXPECT_EQ(calls_to(0x0024B758).size(), 4u);
    on(0x0024B758, [](GuestContext*) { return 4u; });
    on(0x0024B6F0, [](GuestContext*) { return 0u; });
    EXPECT_EQ(run(ctx(), func_0029DC10, f, d), 0u);
    // Takes and releases balance over both blocking reads, the one that ended in an error
    // included.
    EXPECT_EQ(calls_to(0x0010F6A0).size(), calls_to(0x0010F680).size());
    run(ctx(), func_0029D8E0, f, 0u);
    EXPECT_EQ(calls_to(0x0024A998)[0].a[0], 0x00770000u);
    EXPECT_EQ(calls_to(0x002AD690)[0].a[1], 0u);
}

TEST_F(AdxTest, ANamedFileThatDoesNotOpen) {
    // As with the AFS file, the constructor opens through slot +0x0C of its table, so the slot is
    // filled first.
    st<u32>(ctx(), AdxfFile::vt_named + 0x0C, 0x0029DD20);
    u32 f = mem(12);
    run(ctx(), func_0029DE20, f, source(0x00480000, 0));
    EXPECT_EQ(calls_to(0x0024A4D8)[0].a[0], 0x00480000u);
    // The faked open returns 0, and a handle of 0 marks a file that is not open.
    EXPECT_EQ(AdxfFile::handle.get(ctx(), f), 0u);
    EXPECT_EQ(run(ctx(), func_0029DD20, f), 1u) << "nothing open";
    run(ctx(), func_0029DD90, f, 1u);
    // With no handle there is nothing to close, yet flag 1 still frees the object itself.
    EXPECT_TRUE(calls_to(0x0024A998).empty());
    EXPECT_EQ(calls_to(0x001004B0)[0].a[0], f);
}

}  // namespace
}  // namespace gs_test
