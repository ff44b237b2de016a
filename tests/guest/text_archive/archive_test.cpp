// Archive file access: the name look-up, the request slots, the pump's order and sector
// arithmetic over host fakes of the ADXF wrappers, the resource package view, and the
// resource slot table over the archive file.
#include <algorithm>
#include <map>

#include "guest/base_objects/base_objects.h"
#include "tests/guest/text_archive/ta_test.h"

namespace {

using namespace guest;
using namespace ta_test;

constexpr u32 k_reader = 0x00680000, k_partition = 0x00681000;
constexpr u32 DESC_DELETE = 0x00080000, OBJ_DELETE = 0x00080010, RECORD_DELETE = 0x00080020;
constexpr u32 k_desc_table = 0x00682000, k_obj_table = 0x00682100;

std::map<u32, u32> g_status;     // ADXF status of each file object
std::vector<u32> g_started;      // file numbers whose read started, in order
std::map<u32, u32> g_object_file;  // file number of each ADXF file object
std::map<u32, s32> g_refused;      // file numbers whose read ADXF refuses, with its result

void fake_reader(GuestContext* ctx, u32) { ret(ctx, k_reader); }
void fake_descriptor(GuestContext* ctx, u32) {
    record(ctx, 0x0029D580);
    u32 d = 0x00690000 + 32 * arg<1>(ctx);
    st<u32>(ctx, d + 8, k_desc_table);
    st<u32>(ctx, d + 16, arg<1>(ctx));
    ret(ctx, d);
}
void fake_file_object(GuestContext* ctx, u32) {
    record(ctx, 0x0029D980);
    st<u32>(ctx, arg<0>(ctx), k_obj_table);
    g_object_file[arg<0>(ctx)] = ld<u32>(ctx, arg<1>(ctx) + 16);
}
// The read start answers the sectors asked, or ADXF's refusal, which leaves the handle stopped.
void fake_read(GuestContext* ctx, u32) {
    record(ctx, 0x0029DB50);
    u32 file = g_object_file[arg<0>(ctx)];
    auto refused = g_refused.find(file);
    if (refused != g_refused.end()) {
        g_status[arg<0>(ctx)] = 1;
        ret(ctx, (u32)refused->second);
        return;
    }
    g_started.push_back(file);
    g_status[arg<0>(ctx)] = 2;
    ret(ctx, (u32)AlignedBuffer::size.get(ctx, arg<1>(ctx)) / 2048);
}
void fake_status(GuestContext* ctx, u32) { ret(ctx, g_status[arg<0>(ctx)]); }

class ArchiveTest : public TaTest {
protected:
    void SetUp() override {
        TaTest::SetUp();
        g_status.clear();
        g_started.clear();
        g_object_file.clear();
        g_refused.clear();
        fake(0x00138DD0, fake_reader);
        fake(0x0029D580, fake_descriptor);
        fake(0x0029D980, fake_file_object);
        fake(0x0029DB50, fake_read);
        fake(0x0029DAB0, fake_status);
        for (u32 a : {0x0029D9F0u, 0x0029DA60u, 0x0013A040u, DESC_DELETE, OBJ_DELETE, RECORD_DELETE}) recorder(a);
        slot(k_desc_table, 8, DESC_DELETE);
        slot(k_obj_table, 8, OBJ_DELETE);
        slot(vt_aligned_buffer, 8, RECORD_DELETE);
        slot(ArchiveFile::vt_file, 12, 0x00157460);
        slot(ArchiveFile::vt_file, 20, 0x001572D0);
        slot(ArchiveFile::vt_file, 24, 0x00157250);
        slot(ArchiveFile::vt_file, 28, 0x00157110);
        slot(ArchiveFile::vt_file, 32, 0x001570E0);
        st<u32>(ctx(), archive_partition_ptr, k_partition);
        call(ctx(), func_00156FB0, 0, k_reader);
        call(ctx(), func_00156E60, 0, k_reader);
    }
    u32 new_file() {
        u32 f = mem(ArchiveFile::size_of);
        call(ctx(), func_00157630, 0, f);
        return f;
    }
    u32 open(u32 index, u16 sectors = 10) {
        st<u16>(ctx(), file_sector_table + 2 * index, sectors);
        u32 f = new_file();
        call(ctx(), func_00157510, 0, f, index);
        return f;
    }
    u32 poll_file(u32 f) { return call(ctx(), func_00157250, 0, f); }
    u32 transfer() { return ArchiveReader::transfer.get(ctx(), k_reader); }
    void finish_transfer(u32 status = 3) { g_status[transfer()] = status; }
};

TEST_F(ArchiveTest, NamesAreFoundIgnoringCaseFromTheHintAndEntryZeroYieldsNothing) {
    const u32 names = mem(256);
    put_string(names, "other");
    put_string(names + 16, "RESERVED");
    put_string(names + 32, "a.bin");
    put_string(names + 48, "Title.pkg");
    put_string(names + 64, "last");
    for (u32 i = 0; i <= k_archive_files; ++i) st<u32>(ctx(), file_name_table + 4 * i, names);
    st<u32>(ctx(), file_name_table, names + 16);
    st<u32>(ctx(), file_name_table + 4 * 9, names + 16);
    st<u32>(ctx(), file_name_table + 4 * 5, names + 32);
    st<u32>(ctx(), file_name_table + 4 * 7, names + 48);
    st<u32>(ctx(), file_name_table + 4 * k_archive_files, names + 64);
    const u32 query = mem(32);
    struct Case {
        const char* name;
        s32 hint;
        u32 index;
    };
    const Case cases[] = {
        {"TITLE.PKG", 0, 7},    {"title.pkg", 7, 7},  {"a.bin", 100, 5},         {"reserved", 0, 0},
        {"missing", 0, 0},      {"last", 13208, 13208}, {"a.bin", 13209, 5},       {"a.bin", -3, 5},
        {"Title.pkg", 6, 7},
    };
    for (const Case& c : cases) {
        put_string(query, c.name);
        EXPECT_EQ(call(ctx(), func_00157370, 0, query, c.hint), c.index) << c.name << " from " << c.hint;
    }
    EXPECT_EQ(call(ctx(), func_001570B0, 0, 7u), names + 48);
    // Open by name goes through the look-up; a name not in the table leaves the file closed.
    u32 f = new_file();
    put_string(query, "missing");
    call(ctx(), func_00157460, 0, f, query);
    EXPECT_EQ(ArchiveFile::open.get(ctx(), f), 0);
    EXPECT_EQ(poll_file(f), 0u);
    put_string(query, "a.bin");
    call(ctx(), func_00157460, 0, f, query);
    EXPECT_EQ(ArchiveFile::index.get(ctx(), f), 5u);
    EXPECT_EQ(ArchiveFile::slot.get(ctx(), f), archive_slot(0));
}

TEST_F(ArchiveTest, AReadToTheEndTransfersWholeSectorsIntoTheAlignedBuffer) {
    u32 f = open(3, 10);
    EXPECT_EQ(call(ctx(), func_001570E0, 0, f), 20480u);
    EXPECT_EQ(poll_file(f), 1u);  // open, nothing requested: busy
    call(ctx(), func_001572D0, 0, f, 0x00700020u, 4096u, 0u);
    u32 s = archive_slot(0);
    EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), s), ArchiveRequestSlot::k_requested);
    EXPECT_EQ(ArchiveRequestSlot::bytes.get(ctx(), s), 16384u);
    EXPECT_EQ(poll_file(f), 1u);
    EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), s), ArchiveRequestSlot::k_running);
    ASSERT_EQ(count_of(0x0029D580), 1u);
    EXPECT_EQ(calls_to(0x0029D580)[0].a[0], k_partition);
    EXPECT_EQ(calls_to(0x0029D580)[0].a[1], 2u);  // file number index - 1
    EXPECT_EQ(calls_to(0x0029D9F0)[0].a[1], 2u);  // sector 4096 >> 11
    u32 record = ArchiveReader::buffer_record.get(ctx(), k_reader);
    EXPECT_EQ(AlignedBuffer::start.get(ctx(), record), 0x00700040u);  // the next 64-byte boundary
    EXPECT_EQ(AlignedBuffer::size.get(ctx(), record), 16384);
    EXPECT_EQ(AlignedBuffer::block.get(ctx(), record), 0u);  // borrowed, not owned
    finish_transfer();
    EXPECT_EQ(poll_file(f), 0u);
    EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), s), ArchiveRequestSlot::k_complete);
    EXPECT_EQ(count_of(OBJ_DELETE) + count_of(RECORD_DELETE) + count_of(DESC_DELETE), 3u);
    EXPECT_EQ(transfer(), 0u);
    // A 3000-byte read asks for one sector.
    call(ctx(), func_001572D0, 0, f, 0x00700000u, 0u, 3000u);
    poll_file(f);
    EXPECT_EQ(AlignedBuffer::size.get(ctx(), ArchiveReader::buffer_record.get(ctx(), k_reader)), 3000);
    call(ctx(), func_00157110, 0, f);
    EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), s), ArchiveRequestSlot::k_free);
    EXPECT_EQ(ArchiveFile::slot.get(ctx(), f), 0u);
}

TEST_F(ArchiveTest, TheLowestFileIndexGoesFirstAndTheNextStartsInTheCallThatCompletesIt) {
    u32 a = open(900), b = open(17), c = open(17);
    for (u32 f : {a, b, c}) call(ctx(), func_001572D0, 0, f, 0x00700000u, 0u, 2048u);
    poll_file(a);
    EXPECT_EQ(g_started, (std::vector<u32>{16}));
    EXPECT_EQ(ArchiveReader::served.get(ctx(), k_reader), 1);  // slot 1 before slot 2 for the same file
    EXPECT_EQ(poll_file(a), 1u);  // still reading
    EXPECT_EQ(g_started.size(), 1u);
    finish_transfer();
    EXPECT_EQ(poll_file(b), 0u);
    EXPECT_EQ(g_started, (std::vector<u32>{16, 16}));  // the second read of file 17: a transfer of its own
    finish_transfer();
    call(ctx(), func_00156BB0, 0, k_reader);  // the reader's task method drives the pump too
    EXPECT_EQ(g_started, (std::vector<u32>{16, 16, 899}));
    EXPECT_EQ(poll_file(c), 0u);
    EXPECT_EQ(poll_file(a), 1u);
}

TEST_F(ArchiveTest, CloseDuringATransferStopsItAndThePumpMovesOn) {
    u32 a = open(5), b = open(6);
    for (u32 f : {a, b}) call(ctx(), func_001572D0, 0, f, 0x00700000u, 0u, 2048u);
    poll_file(a);
    ASSERT_EQ(g_started, (std::vector<u32>{4}));
    call(ctx(), func_00157110, 0, a);
    EXPECT_EQ(count_of(0x0029DA60), 1u);  // status 2: stopped
    EXPECT_EQ(count_of(OBJ_DELETE), 1u);
    EXPECT_EQ(ArchiveReader::pump_state.get(ctx(), k_reader), 0);
    EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), archive_slot(0)), ArchiveRequestSlot::k_free);
    EXPECT_EQ(ArchiveFile::open.get(ctx(), a), 0);
    poll_file(b);
    EXPECT_EQ(g_started, (std::vector<u32>{4, 5}));
    // A requested read that had not started is dropped by the close.
    u32 c = open(2);
    call(ctx(), func_001572D0, 0, c, 0x00700000u, 0u, 2048u);
    call(ctx(), func_00157110, 0, c);
    finish_transfer();
    poll_file(b);
    EXPECT_EQ(g_started, (std::vector<u32>{4, 5}));
}

TEST_F(ArchiveTest, AReadThatEndsInAnErrorIsMarkedFailedAndTheRequestsBehindItAreServed) {
    u32 a = open(5), b = open(6);
    for (u32 f : {a, b}) call(ctx(), func_001572D0, 0, f, 0x00700000u, 0u, 2048u);
    poll_file(a);
    finish_transfer(4);
    EXPECT_EQ(poll_file(a), 0u);  // not busy: the read is over, if without its data
    EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), archive_slot(0)), ArchiveRequestSlot::k_failed);
    EXPECT_EQ(g_started, (std::vector<u32>{4, 5}));
    finish_transfer(1);  // any other status keeps waiting
    EXPECT_EQ(poll_file(b), 1u);
}

// A read that ADXF refuses never reaches a read end: its request ends in the transfer start,
// complete when it asked for nothing (an empty file), else failed, and the next request starts
// in the same pump call.
TEST_F(ArchiveTest, AReadThatAdxfRefusesEndsAtOnceAndTheNextRequestStarts) {
    struct Case {
        u16 sectors;
        s32 result;
        u16 state;
    };
    const Case cases[] = {{0, -3, ArchiveRequestSlot::k_complete}, {4, -2, ArchiveRequestSlot::k_failed}};
    for (const Case& c : cases) {
        g_started.clear();
        u32 a = open(5, c.sectors), b = open(6);
        g_refused[4] = c.result;
        for (u32 f : {a, b}) call(ctx(), func_001572D0, 0, f, 0x00700000u, 0u, 0u);  // to the end
        u32 deleted = count_of(OBJ_DELETE) + count_of(RECORD_DELETE) + count_of(DESC_DELETE);
        EXPECT_EQ(poll_file(a), 0u) << c.sectors;
        EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), ArchiveFile::slot.get(ctx(), a)), c.state) << c.sectors;
        EXPECT_EQ(count_of(OBJ_DELETE) + count_of(RECORD_DELETE) + count_of(DESC_DELETE), deleted + 3) << c.sectors;
        EXPECT_EQ(g_started, (std::vector<u32>{5})) << c.sectors;
        EXPECT_EQ(ArchiveReader::pump_state.get(ctx(), k_reader), 2);
        EXPECT_EQ(poll_file(b), 1u);
        finish_transfer();
        EXPECT_EQ(poll_file(b), 0u);
        for (u32 f : {a, b}) call(ctx(), func_00157110, 0, f);
    }
}

TEST_F(ArchiveTest, WithEverySlotTakenAnOpenHasNoSlotAndItsReadIsRefused) {
    std::vector<u32> files;
    for (u32 i = 0; i < k_archive_slots; ++i) files.push_back(open(1 + i));
    u32 extra = open(200);
    EXPECT_EQ(ArchiveFile::open.get(ctx(), extra), 1);
    EXPECT_EQ(ArchiveFile::index.get(ctx(), extra), 200u);
    EXPECT_EQ(ArchiveFile::slot.get(ctx(), extra), 0u);
    call(ctx(), func_001572D0, 0, extra, 0x00700000u, 0u, 2048u);
    EXPECT_EQ(poll_file(extra), 0u);
    EXPECT_TRUE(g_started.empty());
    call(ctx(), func_00157110, 0, extra);
    EXPECT_EQ(ArchiveFile::open.get(ctx(), extra), 0);
    // A poll on a file never opened is not busy.
    EXPECT_EQ(poll_file(new_file()), 0u);
    call(ctx(), func_00157110, 0, files[3]);
    u32 again = open(300);
    EXPECT_EQ(ArchiveFile::slot.get(ctx(), again), archive_slot(3));
}

TEST_F(ArchiveTest, TheDiscArchiveOpensItsPartitionAndTheReaderReleasesItsTransfer) {
    for (u32 a : {0x0029D750u, 0x0029D600u, 0x0029D6B0u, 0x00139F30u}) recorder(a);
    put_string(archive_file_name, "DATA.AFS");
    call(ctx(), func_00157040, 0);
    u32 partition = ld<u32>(ctx(), archive_partition_ptr);
    ASSERT_EQ(count_of(0x0029D750), 1u);
    EXPECT_EQ(calls_to(0x0029D750)[0].a[0], partition);
    EXPECT_EQ(calls_to(0x0029D750)[0].a[1], 13208u);
    ASSERT_EQ(count_of(0x0029D600), 1u);
    u32 name = calls_to(0x0029D600)[0].a[1];
    EXPECT_EQ(calls_to(0x0029D600)[0].a[0], partition);
    EXPECT_EQ(ld<u32>(ctx(), name + 8), 0x004DADF0u);  // a name object on the stack, destroyed again
    call(ctx(), func_00157010, 0);
    EXPECT_EQ(calls_to(0x0029D6B0)[0].a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), archive_partition_ptr), 0u);
    // Destroying the reader during a transfer deletes its three objects.
    u32 f = open(8);
    call(ctx(), func_001572D0, 0, f, 0x00700000u, 0u, 2048u);
    poll_file(f);
    call(ctx(), func_00157670, 0, k_reader + 24, 0u);
    EXPECT_EQ(count_of(OBJ_DELETE) + count_of(RECORD_DELETE) + count_of(DESC_DELETE), 3u);
    EXPECT_EQ(calls_to(0x00139F30)[0].a[0], k_reader);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), k_reader), 0);  // flags 0: not freed
}

// ---- Resource packages --------------------------------------------------------------------------

class PackageTest : public ArchiveTest {
protected:
    u32 pkg = 0;
    void SetUp() override {
        ArchiveTest::SetUp();
        put_string(package_magic, "PKG");
        for (u32 k : {12u, 20u, 24u, 28u, 32u}) slot(ResourcePackage::vt_package, k, ld<u32>(ctx(), ArchiveFile::vt_file + k));
        pkg = mem(ResourcePackage::size_of);
        package_view_build(ctx(), pkg, ResourcePackage::vt_package, 0);
    }
    // A package with entries of the given types and sizes.
    u32 package(const std::vector<u16>& types, u16 flags, u32 at = 0) {
        u32 p = at != 0 ? at : mem(512);
        put_string(p, "PKG");
        u16 n = (u16)types.size();
        st<u16>(ctx(), p + 4, n);
        st<u16>(ctx(), p + 6, flags);
        u32 offsets = n + ((flags & 0x4000) ? 1 : 0);
        u32 data = 8 + 4 * offsets + ((flags & 0x8000) ? 0 : 2 * n);
        for (u32 i = 0; i < offsets; ++i) st<u32>(ctx(), p + 8 + 4 * i, data + 16 * i);
        if (!(flags & 0x8000))
            for (u32 i = 0; i < n; ++i) st<u16>(ctx(), p + 8 + 4 * offsets + 2 * i, types[i]);
        return p;
    }
};

TEST_F(PackageTest, HeadersGiveTheOffsetAndTypeTables) {
    u32 p = package({1, 2, 3}, 0);
    call(ctx(), func_001569F0, 0, pkg, p);
    EXPECT_EQ(ResourcePackage::offsets.get(ctx(), pkg), p + 8);
    EXPECT_EQ(ResourcePackage::types.get(ctx(), pkg), p + 20);
    EXPECT_EQ(ResourcePackage::count.get(ctx(), pkg), 3);
    u32 q = package({1, 2, 3}, 0x4000);
    call(ctx(), func_001569F0, 0, pkg, q);
    EXPECT_EQ(ResourcePackage::types.get(ctx(), pkg), q + 24);
    u32 index = mem(4);
    st<u32>(ctx(), index, 2);
    EXPECT_EQ(call(ctx(), func_00156870, 0, pkg, index), 16u);  // offset[3] - offset[2]
    u32 r = package({1, 2, 3}, 0x8000);
    call(ctx(), func_001569F0, 0, pkg, r);
    EXPECT_EQ(ResourcePackage::types.get(ctx(), pkg), 0u);
    EXPECT_EQ(call(ctx(), func_001568A0, 0, pkg, 1u, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_00156990, 0, pkg, 1u), 0u);
    EXPECT_EQ(call(ctx(), func_00156930, 0, pkg, 1u), 0xFFFFu);  // no type table: none, not a read of address 0
    EXPECT_EQ(call(ctx(), func_00156AA0, 0, r), 1u);
    put_string(r, "PKX");
    EXPECT_EQ(call(ctx(), func_00156AA0, 0, r), 0u);
}

TEST_F(PackageTest, EntriesAreFoundByTypeAndByTheNthOfAType) {
    u32 p = package({5, 7, 5, 5}, 0);
    call(ctx(), func_001569F0, 0, pkg, p);
    u32 data = 8 + 16 + 8;
    EXPECT_EQ(call(ctx(), func_00156990, 0, pkg, 5u), 3u);
    EXPECT_EQ(call(ctx(), func_00156930, 0, pkg, 5u), 0u);
    EXPECT_EQ(call(ctx(), func_00156930, 0, pkg, 0x10007u), 1u);  // the low 16 bits count
    EXPECT_EQ(call(ctx(), func_001568A0, 0, pkg, 5u, 2u), p + data + 48);
    EXPECT_EQ(call(ctx(), func_001568A0, 0, pkg, 5u, 3u), 0u);
    EXPECT_EQ(call(ctx(), func_00156930, 0, pkg, 9u), 0xFFFFu);
}

TEST_F(PackageTest, ALoadAttachesOnceWhenTheReadIsOverAndOnlyWithTheMagic) {
    u32 buffer = mem(512);
    call(ctx(), func_00157510, 0, pkg, 4u);
    st<u16>(ctx(), file_sector_table + 8, 1);
    call(ctx(), func_001572D0, 0, pkg, buffer, 0u, 0u);
    EXPECT_EQ(call(ctx(), func_00156B00, 0, pkg), 1u);
    EXPECT_EQ(ResourcePackage::offsets.get(ctx(), pkg), 0u);
    package({1, 2}, 0, buffer);  // the data arrives
    finish_transfer();
    EXPECT_EQ(call(ctx(), func_00156B00, 0, pkg), 0u);
    EXPECT_EQ(ResourcePackage::offsets.get(ctx(), pkg), buffer + 8);
    st<u16>(ctx(), buffer + 4, 9);
    call(ctx(), func_00156B00, 0, pkg);
    EXPECT_EQ(ResourcePackage::count.get(ctx(), pkg), 2);  // not parsed again
    call(ctx(), func_00157110, 0, pkg);
    EXPECT_EQ(ResourcePackage::offsets.get(ctx(), pkg), buffer + 8);  // the close keeps the package
    call(ctx(), func_00156AD0, 0, pkg);
    EXPECT_EQ(ResourcePackage::offsets.get(ctx(), pkg), 0u);
    EXPECT_EQ(ArchiveFile::buffer.get(ctx(), pkg), 0u);
    EXPECT_EQ(call(ctx(), func_00156B00, 0, pkg), 0u);
    EXPECT_EQ(ResourcePackage::offsets.get(ctx(), pkg), 0u);
    // A buffer without the magic is not attached, and the load still reports finished.
    u32 other = mem(ResourcePackage::size_of);
    package_view_build(ctx(), other, ResourcePackage::vt_package, 0);
    call(ctx(), func_00157510, 0, other, 4u);
    put_string(buffer, "BAD");
    call(ctx(), func_001572D0, 0, other, buffer, 0u, 0u);
    poll_file(other);
    finish_transfer();
    EXPECT_EQ(call(ctx(), func_00156B00, 0, other), 0u);
    EXPECT_EQ(ResourcePackage::offsets.get(ctx(), other), 0u);
}

// The entry size in the Japanese release, through its Japanese address in that table.
TEST_F(PackageTest, TheJapaneseEntrySize) {
    use_release(h, 1);
    u32 offsets = mem(16), index = mem(4);
    const u32 words[4] = {0x20, 0x50, 0x50, 0x58};
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), offsets + 4 * i, words[i]);
    ResourcePackage::offsets.set(ctx(), pkg, offsets);
    const u32 want[3] = {0x30, 0, 8};  // the middle entry is empty
    for (u32 i = 0; i < 3; ++i) {
        st<u32>(ctx(), index, i);
        EXPECT_EQ(call_ptr(ctx(), 0x001573C0, 0x00100008u, pkg, index), want[i]) << i;
    }
}

}  // namespace


// The resource slot table (base_objects) over the archive file as it is: a record's load opens
// its file by index, so the file's size and the whole read are those of that archive file. The
// file's table slot +12 is its open by name, which would take the index for a name and open
// nothing.
TEST_F(ArchiveTest, TheResourceSlotTableOpensItsFileByIndexAndReadsItWhole) {
    slot(ArchiveFile::vt_file, 8, 0x001575C0);
    st<u32>(ctx(), resource_slot_table_ptr, 0);
    st<s32>(ctx(), resource_slot_in_use, 0);
    st<u16>(ctx(), file_sector_table + 2 * 12, 3);
    call(ctx(), func_00322000, 0);
    ASSERT_EQ((s32)call(ctx(), func_00321EA0, 0, 12u, 0u), 0);
    const u32 r = ld<u32>(ctx(), resource_slot_table_ptr);
    const u32 f = ResourceSlotTable::loader.get(ctx(), r);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(ArchiveFile::index.get(ctx(), f), 12u);
    const u32 s = ArchiveFile::slot.get(ctx(), f);
    ASSERT_EQ(s, archive_slot(0));
    EXPECT_EQ(ArchiveRequestSlot::bytes.get(ctx(), s), 3u * 2048);  // the file's whole length
    EXPECT_EQ(calls_to(0x00100530).back().a[0], 3u * 2048);         // its buffer, of the file's size
    // The read runs; once the transfer ends the busy query completes the record.
    EXPECT_EQ(call(ctx(), func_00321BE0, 0, 0u), 1u);
    EXPECT_EQ(g_started, (std::vector<u32>{11}));
    finish_transfer();
    EXPECT_EQ(call(ctx(), func_00321BE0, 0, 0u), 0u);
    EXPECT_EQ(ResourceSlotTable::loader.get(ctx(), r), 0u);
    EXPECT_NE(ResourceSlotTable::data.get(ctx(), r), 0u);
}
