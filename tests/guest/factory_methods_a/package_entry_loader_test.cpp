// Package entry loaders over hand-built packages and a fake ResourcePackage file object: the
// read states, one record per step, the single-record file, the frame budget, the refused
// entries beyond the owner's table and a nested package without a type table.
#include <algorithm>
#include <cstring>

#include "guest/factory_methods_a/package_entry_loader.h"
#include "guest/text_archive/resource_package.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_view_slots = 1;  // the package view's table is recording table 1
constexpr u32 k_elements = 2;    // element objects' tables
constexpr u32 k_file_name = 0x00080000;
// The timer values a test wants, handed out in order by fake_timer. After the fourth read the last
// value repeats, so a loop that waits for a large final value is sure to see it.
u32 g_timer[4];
u32 g_timer_reads;

// The package layout the attach reads: magic, u16 count, u16 flags, offsets (and the closing
// one under 0x4000), u16 types (none under 0x8000).
void fake_attach(GuestContext* ctx, u32 entry) {
    // The call is recorded before the null check, so attaches with null data count as well. They
    // leave the package's fields as they were.
    recording_fake(ctx, entry);
    u32 p = arg<0>(ctx), data = arg<1>(ctx);
    if (data == 0) return;
    ResourcePackage::data.set(ctx, p, data);
    ResourcePackage::base.set(ctx, p, data);
    u16 count = ld<u16>(ctx, data + 4), flags = ld<u16>(ctx, data + 6);
    ResourcePackage::count.set(ctx, p, count);
    ResourcePackage::flags.set(ctx, p, flags);
    ResourcePackage::offsets.set(ctx, p, data + 8);
    // The type table starts right after the offsets, so its place depends on the closing offset:
    // with 4 entries and flag 0x4000 it is at data + 8 + 16 + 4 = data + 28.
    ResourcePackage::types.set(ctx, p, (flags & 0x8000) ? 0 : data + 8 + 4 * count + ((flags & 0x4000) ? 4 : 0));
}
// Three bytes decide whether data counts as a package, so test contents that are meant to be plain
// must not begin with "PKG".
void fake_is_package(GuestContext* ctx, u32) { ret(ctx, memcmp(g_ram + arg<0>(ctx), "PKG", 3) == 0 ? 1 : 0); }
// The size is the distance to the next offset, which needs the closing offset for the last entry.
// It includes padding: a 20-byte entry written by package() is reported as 32 bytes.
void fake_entry_size(GuestContext* ctx, u32) {
    u32 offsets = ResourcePackage::offsets.get(ctx, arg<0>(ctx)), i = ld<u32>(ctx, arg<1>(ctx));
    ret(ctx, ld<u32>(ctx, offsets + 4 * i + 4) - ld<u32>(ctx, offsets + 4 * i));
}
void fake_memcpy(GuestContext* ctx, u32) {
    memmove(g_ram + arg<0>(ctx), g_ram + arg<1>(ctx), arg<2>(ctx));
    ret(ctx, arg<0>(ctx));
}
void fake_timer(GuestContext* ctx, u32) { ret(ctx, g_timer[g_timer_reads < 4 ? g_timer_reads++ : 3]); }
// Constructors give their object a recording table and return it.
void fake_ctor(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 o = arg<0>(ctx);
    // The three kinds of object keep their class table at different places, so the constructor's
    // address picks the offset: 276, 12 or 44. A table in the wrong place would send the later
    // virtual calls astray.
    u32 at = entry == 0x00152580 ? 276 : entry == 0x00150D60 ? 12 : 44;
    st<u32>(ctx, o + at, class_table(k_elements));
    ret(ctx, o);
}

// Runs the loader against recording tables. A test calls func_001F1620 to make the records,
// start_package() to begin a read, then step() until it returns 0.
class LoaderTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x001569F0, fake_attach);
        fake(0x00156AA0, fake_is_package);
        fake(0x00156870, fake_entry_size);
        fake(0x00127218, fake_memcpy);
        fake(0x002A78D0, fake_timer);
        for (u32 a : {0x00152580u, 0x00150D60u, 0x001559F0u}) fake(a, fake_ctor);
        for (u32 a : {0x00139590u, 0x002BFA70u, 0x0013FED0u, 0x0013FEC0u, 0x001400B0u}) fake(a, recording_fake);
        class_slots(ResourcePackage::vt_package, k_view_slots);
        system = mem(48);
        // Byte 32 of this block selects the 30 fps limits in the budget test, and the result 1 set
        // below stands for 60 Hz.
        g_result[0x00139590] = system;
        g_result[0x002BFA70] = 1;
        loader = mem(PackageEntryLoader::size);
        g_timer_reads = 0;
    }
    // A package of `n` entries at `at`: entry i is `entries[i]` bytes long, typed `types[i]`.
    u32 package(u32 at, std::initializer_list<std::pair<u16, std::vector<u8>>> entries, u16 flags = ResourcePackage::k_closing_offset) {
        u32 n = (u32)entries.size();
        memcpy(g_ram + at, "PKG", 4);
        st<u16>(ctx(), at + 4, (u16)n);
        st<u16>(ctx(), at + 6, flags);
        // The first entry follows the 8-byte header, n + 1 offsets and the u16 types rounded up to
        // a multiple of 4. For n = 4 that is 8 + 20 + 8 = 36.
        u32 offset = 8 + 4 * (n + 1) + ((2 * n + 3) & ~3u);
        u32 i = 0;
        for (const auto& e : entries) {
            st<u32>(ctx(), at + 8 + 4 * i, offset);
            // Types are written even when the flags say there are none, so an untyped package
            // differs from a typed one in its flag alone.
            st<u16>(ctx(), at + 8 + 4 * (n + 1) + 2 * i, e.first);
            memcpy(g_ram + at + offset, e.second.data(), e.second.size());
            // Entries are padded to 16 bytes: a 20-byte entry at 36 puts the next one at 68. The
            // final offset doubles as the closing offset and as the returned file length.
            offset += ((u32)e.second.size() + 15) & ~15u;
            ++i;
        }
        st<u32>(ctx(), at + 8 + 4 * n, offset);
        return offset;
    }
    // Reads the array's address anew on each call, so it is usable only between func_001F1620 and
    // the release that sets the field to 0.
    u32 record(u32 i) { return PackageEntryLoader::records.get(ctx(), loader) + PackageEntryRecord::size * i; }
    // Reads `file_bytes` from `image` as the file: the size slot gives its length, the read
    // copies it into the buffer, the poll says 'running' `polls` times.
    u32 step() { return run(ctx(), func_001F1010, loader); }
    // The size must be set before the start, which asks for it to get its buffer. The read slot
    // just records its call, so the helper puts the file's bytes in the buffer itself, before the
    // first step can attach them. It needs a start that did get a buffer.
    void start_package(u32 image, u32 file_bytes) {
        g_result[slot_fn(k_view_slots, ResourcePackage::slot_size)] = file_bytes;
        run(ctx(), func_001F13E0, loader, k_file_name);
        u32 buffer = PackageEntryLoader::package_buffer.get(ctx(), loader);
        memcpy(g_ram + buffer, g_ram + image, file_bytes);
    }
    u32 system = 0, loader = 0;
};

// Counts up from `first`, wrapping at 256. Different starting values keep the blocks apart, so a
// record that received the wrong entry fails the comparison.
std::vector<u8> bytes(u32 n, u8 first) {
    std::vector<u8> v(n);
    for (u32 i = 0; i < n; ++i) v[i] = (u8)(first + i);  // no poll: host fixture
    return v;
}

// Follows the state through a whole load: 1 while reading, 2 once attached, 3 after record 0, and
// 0 after the last record. The step returns 1 until that last record is built.
TEST_F(LoaderTest, APackageOfPackagesBuildsOneRecordPerStepThenGoesIdle) {
    u32 inner0 = mem(0x200), inner1 = mem(0x200), outer = mem(0x800);
    u32 n0 = package(inner0, {{2, bytes(20, 1)}, {3, bytes(32, 0x40)}, {4, bytes(8, 0)}, {5, bytes(8, 0)}});
    u32 n1 = package(inner1, {{1, bytes(48, 0x80)}, {0, bytes(16, 0)}});
    u32 body = mem(16);
    // The u16 at +12 decides which element field is filled: with 1 the new object ends up in
    // element2 and element stays null, as checked further down.
    st<u16>(ctx(), body + 12, 1);  // a 768-byte element
    g_result[0x0013FEC0] = body;
    // The inner packages are copied out whole, so that they can be nested as entries of the outer
    // one.
    std::vector<u8> p0(g_ram + inner0, g_ram + inner0 + n0), p1(g_ram + inner1, g_ram + inner1 + n1);
    u32 total = package(outer, {{0, p0}, {0, p1}});
    run(ctx(), func_001F1620, loader, 2u);
    // An index of -1 marks a record that has not been built yet.
    EXPECT_EQ((s32)PackageEntryRecord::index.get(ctx(), record(1)), -1);
    start_package(outer, total);
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 1u);
    auto reading = slot_fn(k_view_slots, ResourcePackage::slot_reading);
    g_result[reading] = 1;
    EXPECT_EQ(step(), 1u);  // still reading
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 1u);
    g_result[reading] = 0;
    EXPECT_EQ(step(), 1u);  // read over: attached
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 2u);
    EXPECT_EQ(step(), 1u);  // record 0
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 3u);
    // The buffer's address has to be taken before the last step, which frees the buffer and clears
    // the field.
    u32 buffer = PackageEntryLoader::package_buffer.get(ctx(), loader);
    EXPECT_EQ(step(), 0u);  // record 1, the last: idle
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 0u);
    EXPECT_EQ(PackageEntryLoader::file.get(ctx(), loader), 0u);
    EXPECT_EQ(PackageEntryLoader::package_buffer.get(ctx(), loader), 0u);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), buffer), 1);
    EXPECT_EQ(count_of(slot_fn(k_view_slots, 8)), 1u);
    EXPECT_EQ(calls_to(slot_fn(k_view_slots, 8))[0].a[1], 1u);

    u32 r0 = record(0), r1 = record(1);
    EXPECT_EQ(PackageEntryRecord::index.get(ctx(), r0), 0);
    EXPECT_EQ(PackageEntryRecord::index.get(ctx(), r1), 1);
    u32 data = PackageEntryRecord::data.get(ctx(), r0), header = PackageEntryRecord::header.get(ctx(), r0);
    EXPECT_EQ(std::vector<u8>(g_ram + data, g_ram + data + 20), bytes(20, 1));
    // Type 3 fills the header field. The entry has 32 bytes, of which the first 24 are compared.
    EXPECT_EQ(std::vector<u8>(g_ram + header, g_ram + header + 24), bytes(24, 0x40));
    for (u32 o : {4u, 8u, 12u, 16u}) EXPECT_EQ(ld<u32>(ctx(), r0 + o), 0u) << "types 4 and 5 build nothing: " << o;
    u32 model = PackageEntryRecord::model.get(ctx(), r1), set = PackageEntryRecord::animation.get(ctx(), r1);
    EXPECT_EQ(std::vector<u8>(g_ram + model, g_ram + model + 48), bytes(48, 0x80));
    ASSERT_NE(set, 0u);
    ASSERT_EQ(count_of(0x00155540), 1u);
    // The animation set is given the model of the same record, so both entries must have been
    // handled by the time of this call, whatever their order in the package.
    EXPECT_EQ(calls_to(0x00155540)[0].a[0], set);
    EXPECT_EQ(calls_to(0x00155540)[0].a[1], model);
    u32 element = PackageEntryRecord::element2.get(ctx(), r1);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(PackageEntryRecord::element.get(ctx(), r1), 0u);
    auto setup = calls_to(slot_fn(k_elements, 12));
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].a[0], element);
    EXPECT_EQ(setup[0].a[2], 1u);
    EXPECT_EQ(setup[0].a[3], 1u);

    // Released twice: the records' owned blocks go once.
    run(ctx(), func_001F1540, r1, 0u);
    EXPECT_EQ(count_of(slot_fn(k_elements, 8)), 2u);  // the element and the animation set
    run(ctx(), func_001F1540, r1, 0u);
    EXPECT_EQ(count_of(slot_fn(k_elements, 8)), 2u);
    // A release puts the index back to -1 and clears what it gave up, which is why the second call
    // above adds no deletion.
    EXPECT_EQ(PackageEntryRecord::index.get(ctx(), r1), -1);
    run(ctx(), func_001F14C0, loader);
    EXPECT_EQ(PackageEntryLoader::records.get(ctx(), loader), 0u);
    // Record 1 was released by hand and record 0 goes with the loader. One free for each block
    // shows that the loader's release does not repeat the earlier one.
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), data), 1);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), header), 1);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), model), 1);
}

// The file's only entry begins with the bytes 7, 8, 9 and so is no package itself. The file then
// counts as record 0, and the other records keep index -1.
TEST_F(LoaderTest, AFileThatIsOneRecordIsBuiltFromTheWholeFileInOneStep) {
    u32 image = mem(0x200);
    u32 total = package(image, {{2, bytes(16, 7)}});
    run(ctx(), func_001F1620, loader, 3u);
    start_package(image, total);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 0u);
    EXPECT_EQ(PackageEntryRecord::index.get(ctx(), record(0)), 0);
    EXPECT_EQ(PackageEntryRecord::index.get(ctx(), record(1)), -1);
    u32 data = PackageEntryRecord::data.get(ctx(), record(0));
    EXPECT_EQ(std::vector<u8>(g_ram + data, g_ram + data + 16), bytes(16, 7));
}

TEST_F(LoaderTest, EntriesBeyondTheOwnersTableAndUntypedPackagesBuildNothing) {
    u32 inner = mem(0x100), untyped = mem(0x100), outer = mem(0x400);
    u32 n = package(inner, {{2, bytes(16, 1)}});
    // 0xC000 is the closing-offset flag 0x4000 together with 0x8000, which leaves the package
    // without types. Entry sizes can still be computed.
    u32 m = package(untyped, {{2, bytes(16, 1)}}, 0xC000);
    std::vector<u8> p(g_ram + inner, g_ram + inner + n), q(g_ram + untyped, g_ram + untyped + m);
    u32 total = package(outer, {{0, q}, {0, p}, {0, p}});
    run(ctx(), func_001F1620, loader, 2u);
    start_package(outer, total);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(step(), 1u);  // the untyped package: an empty record
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(step(), 0u);  // entry 2 has no record: refused
    // The untyped package still claims its record and sets the index. It just has no data.
    EXPECT_EQ(PackageEntryRecord::index.get(ctx(), record(0)), 0);
    EXPECT_EQ(PackageEntryRecord::data.get(ctx(), record(0)), 0u);
    EXPECT_NE(PackageEntryRecord::data.get(ctx(), record(1)), 0u);
    EXPECT_EQ(count_of(0x001569F0), 3u);  // the file and two records: entry 2 was never built
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 0u);
}

// A plain read goes through state 4 and builds no records. When the read is over, the step
// finishes and drops the file object but leaves the buffer for the caller.
TEST_F(LoaderTest, APlainReadKeepsTheFileAndIdleLoadersDoNothing) {
    g_result[slot_fn(k_view_slots, ResourcePackage::slot_size)] = 100;
    run(ctx(), func_001F1300, loader, k_file_name);
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 4u);
    u32 buffer = PackageEntryLoader::plain_buffer.get(ctx(), loader);
    ASSERT_EQ(count_of(slot_fn(k_view_slots, ResourcePackage::slot_open)), 1u);
    EXPECT_EQ(calls_to(slot_fn(k_view_slots, ResourcePackage::slot_open))[0].a[1], k_file_name);
    EXPECT_EQ(calls_to(slot_fn(k_view_slots, ResourcePackage::slot_read))[0].a[1], buffer);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(PackageEntryLoader::plain_buffer.get(ctx(), loader), buffer);
    EXPECT_EQ(PackageEntryLoader::file.get(ctx(), loader), 0u);
    EXPECT_EQ(count_of(slot_fn(k_view_slots, ResourcePackage::slot_finish)), 1u);

    // State 3 with a null file object shows that the file pointer is checked before the state. The
    // value also serves as a marker: it is still 3 after the start without a name.
    PackageEntryLoader::state.set(ctx(), loader, 3);
    EXPECT_EQ(step(), 0u);  // no file object, whatever the state
    EXPECT_EQ(run(ctx(), func_001F1230, loader), 0u);
    run(ctx(), func_001F13E0, loader, 0u);  // no file: nothing starts
    EXPECT_EQ(PackageEntryLoader::package_buffer.get(ctx(), loader), 0u);
    EXPECT_EQ(PackageEntryLoader::state.get(ctx(), loader), 3u);
}

// A file the game heap has no read buffer for (its size, from the disc's file table, too large):
// no read starts, and the file object goes with it, so that both starts leave a loader whose step
// reports it done, with no buffer and nothing built, where it would answer busy for ever.
TEST_F(LoaderTest, AFileWithNoReadBufferLeavesTheLoaderDone) {
    for (GuestFunction start : {func_001F1300, func_001F13E0}) {
        g_calls.clear();
        g_result[slot_fn(k_view_slots, ResourcePackage::slot_size)] = 100;
        // The failing allocation is picked by its size, so this number has to match the file size
        // set above.
        g_fail_bytes = 100;
        run(ctx(), start, loader, k_file_name);
        EXPECT_EQ(count_of(slot_fn(k_view_slots, ResourcePackage::slot_read)), 0u);
        EXPECT_EQ(count_of(slot_fn(k_view_slots, 8)), 1u) << "the file object deleted";
        EXPECT_EQ(PackageEntryLoader::file.get(ctx(), loader), 0u);
        EXPECT_EQ(PackageEntryLoader::plain_buffer.get(ctx(), loader), 0u);
        EXPECT_EQ(PackageEntryLoader::package_buffer.get(ctx(), loader), 0u);
        EXPECT_EQ(step(), 0u);
        // If the loader answered busy here, the fourth read, 1000, would end the loop with the
        // result 1. The test would then fail rather than hang.
        const u32 timer[4] = {0, 0, 0, 1000};  // past the frame's budget after three reads
        memcpy(g_timer, timer, sizeof g_timer);
        g_timer_reads = 0;
        EXPECT_EQ(run(ctx(), func_001F1230, loader), 0u);
    }
}

TEST_F(LoaderTest, TheBudgetedRunnerStepsWhileTheTimerIsBelowItsLimit) {
    // The timer is read before each step, and a step runs while the value is below the limit. In
    // the first case 0 and 191 allow two steps and 192 stops the loop. The last limit is 409, one
    // more than twice 204, so 408 still allows a step.
    struct Case {
        u32 sixty_hz;
        u8 thirty_fps;
        u32 timer[4];
        size_t steps;
    } cases[] = {
        {1, 0, {0, 191, 192, 0}, 2},  // 192 lines at 60 Hz
        {0, 0, {0, 203, 204, 0}, 2},  // 204 at 50 Hz
        {1, 1, {383, 384, 0, 0}, 1},  // 384 at 30 fps
        {0, 1, {408, 409, 0, 0}, 1},  // 409
        {1, 0, {192, 0, 0, 0}, 0},    // already past: no step, still working
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_result[0x002BFA70] = c.sixty_hz;
        st<u8>(ctx(), system + 32, c.thirty_fps);
        memcpy(g_timer, c.timer, sizeof g_timer);
        g_timer_reads = 0;
        // A file that keeps reporting that it is being read makes each step return busy, so the
        // loop can end through the timer alone. The number of slot_reading calls then equals the
        // number of steps.
        PackageEntryLoader::file.set(ctx(), loader, mem(ResourcePackage::size_of));
        st<u32>(ctx(), PackageEntryLoader::file.get(ctx(), loader) + 16, class_table(k_view_slots));
        PackageEntryLoader::state.set(ctx(), loader, 4);
        g_result[slot_fn(k_view_slots, ResourcePackage::slot_reading)] = 1;
        EXPECT_EQ(run(ctx(), func_001F1230, loader), 1u) << c.timer[0];
        EXPECT_EQ(count_of(slot_fn(k_view_slots, ResourcePackage::slot_reading)), c.steps) << c.timer[0];
    }
}

}  // namespace

namespace {

TEST_F(LoaderTest, EntryDataOfAnObjectsPackage) {
    u32 image = mem(0x200), object = mem(16);
    package(image, {{2, bytes(16, 1)}, {2, bytes(16, 2)}});
    st<u32>(ctx(), object + 12, image);
    // Offset 1 lies at image + 8 + 4. With two entries the first starts at 24 and takes 16 bytes,
    // so the second is at image + 40.
    u32 second = image + ld<u32>(ctx(), image + 12);
    // The low 16 bits of the index count, taken as signed: 0x10001 means entry 1, while 0x8000 and
    // 0xFFFFFFFF are negative and are turned away before the package is attached. Index 2 is
    // turned away after the attach, against the count.
    struct Case {
        u32 index, want;
    } cases[] = {{1, second}, {0x10001, second}, {2, 0}, {0x8000, 0}, {0xFFFFFFFF, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001F0F00, object, c.index), c.want) << c.index;
        EXPECT_EQ(count_of(0x001569F0), (c.index & 0x8000) ? 0u : 1u) << c.index;
    }
    st<u32>(ctx(), object + 12, 0);
    EXPECT_EQ(run(ctx(), func_001F0F00, object, 0u), 0u);
}

// Records are 28 bytes with the key in the first word; the table keeps their count at +20 and
// their address at +24. Key 4 occurs twice and gives the first record. A missing key gives the
// end, 3 * 28 = 84 bytes on, which a caller must compare before reading. A zero or negative count
// gives the start, which is then also the end.
TEST_F(LoaderTest, RecordByKeyGivesTheFirstMatchOrTheEnd) {
    u32 table = mem(28), records = mem(28 * 3);
    st<u32>(ctx(), table + 24, records);
    s32 keys[] = {4, -7, 4};
    for (u32 i = 0; i < 3; ++i) st<s32>(ctx(), records + 28 * i, keys[i]);
    struct Case {
        s32 count, key;
        u32 want;
    } cases[] = {{3, 4, records}, {3, -7, records + 28}, {3, 9, records + 84}, {0, 4, records}, {-2, 4, records}};
    for (const Case& c : cases) {
        st<s32>(ctx(), table + 20, c.count);
        EXPECT_EQ(run(ctx(), func_001F0FC0, table, (u32)c.key), c.want) << c.count << " " << c.key;
    }
}

}  // namespace
