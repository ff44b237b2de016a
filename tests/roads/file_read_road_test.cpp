// The road of one file read: a game module asks for an archive file by name and its bytes on the
// test's ISO arrive in guest memory. It crosses the archive file access with the file-name table
// and the archive reader's request pump (text_archive), the request layer's partition file
// sources, ADXF file objects and the game ADX semaphore (game_sound), ADXF's partition and file
// reads (cri_adx) and the ADX stream file layer (cri_adx_stream) advanced by the ADX server pass on
// the ADX PS2 manager's class-4 thread, which the engine's interrupt dispatcher wakes at every
// vertical blank (engine, cri_adx), cvFs and the DVD device with its file-list table and the drive
// layer (cri_fs), the SDK CD library's search and sector read (sdk_iop_clients), whose bodies are
// the runtime's CD replacements (devices/cd), and the disc image reader (devices/disc). The disc
// archive itself was opened by the subsystem creation (frame_core), whose two whole-file loads
// (the text-data holder, menu_widgets and screens) are file reads by index over the same road.
//
// The game module is the road's own (road_machine.h), inside the engine's frame step: it builds an
// ArchiveFile from the game heap, opens it by name through its class table, starts the read of
// the whole file into a 64-byte aligned buffer and polls it once per frame until it is complete,
// as the archive file's callers do; the reader task runs in the game's task scheduler meanwhile.
#include <gtest/gtest.h>

#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00100530);
GUEST_DECLARE(func_00100670);
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);
GUEST_DECLARE_EU(func_00157510);
GUEST_DECLARE_EU(func_002DF4B0);  // the text list window's constructor
GUEST_DECLARE_EU(func_002DF480);  // its file entry, builder argument and lent record
GUEST_DECLARE_EU(func_002DEF40);  // its load and build steps
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;
using namespace road_disc;

constexpr u32 k_slot_table = 0x00523A50;  // archive_request_slots
constexpr u32 k_drive_reads_started = 0x003FA5E0;

void read_by_name(GuestContext* ctx) {
    const u32 file = call(ctx, func_00100670, k_site, 20u);
    call(ctx, func_00157630, k_site, file);
    const u32 reads_before = ld<u32>(ctx, k_drive_reads_started);
    vcall(ctx, file, 16, 12, k_site, k_asked_name_address);  // open by name
    const u32 slot = ld<u32>(ctx, file + 12);
    ev("opened: flag %u, file index %u, slot %u, slot state %u", ld<u8>(ctx, file), ld<u32>(ctx, file + 4),
       (slot - k_slot_table) / 20, ld<u16>(ctx, slot));
    const u32 size = vcall(ctx, file, 16, 32, k_site);
    const u32 block = call(ctx, func_00100530, k_site, size + 64);
    const u32 buffer = (block + 63) & ~63u;
    vcall(ctx, file, 16, 20, k_site, buffer, 0u, 0u);  // the whole file
    ev("read of %u bytes requested, slot state %u", size, ld<u16>(ctx, slot));
    u32 busy = 0;
    while (vcall(ctx, file, 16, 24, k_site) != 0) {
        if (++busy == 300) break;
        next_frame(ctx);
    }
    ev("read complete: %u, slot state %u, after %u busy polls", (u32)(busy < 300), ld<u16>(ctx, slot), busy);
    ev("drive reads for it: %u", ld<u32>(ctx, k_drive_reads_started) - reads_before);
    const std::vector<u8> want = file_bytes(k_named_file);
    u32 equal = 0;
    for (u32 i = 0; i < want.size(); ++i) equal += ld<u8>(ctx, buffer + i) == want[i];
    u32 padding = 0;
    for (u32 i = (u32)want.size(); i < size; ++i) padding += ld<u8>(ctx, buffer + i) == 0;
    ev("bytes as on the disc: %u of %u, then %u of %u zero", equal, (u32)want.size(), padding, size - (u32)want.size());
    vcall(ctx, file, 16, 28, k_site);  // close
    ev("closed: slot state %u, file index %u", ld<u16>(ctx, slot), ld<u32>(ctx, file + 4));
    call(ctx, func_001575C0, k_site, file, 1u);
}

using FileReadRoad = road_machine::RoadTest;

TEST_F(FileReadRoad, AFileAskedForByNameArrivesFromTheDiscInGuestMemory) {
    EXPECT_EXIT(run(read_by_name), ::testing::ExitedWithCode(0),
                in_order({"sceCdSearchFile\\(\"\\\\GAME.AFS;1\"\\) -> found lsn [0-9]+ size [0-9]+",
                          "event: system up after [0-9]+ frames",
                          "event: opened: flag 1, file index " + std::to_string(k_named_file) + ", slot [0-9]+, slot state 1",
                          "event: read of 10240 bytes requested, slot state 2",
                          "event: read complete: 1, slot state 4, after [1-9][0-9]* busy polls",
                          "event: drive reads for it: [1-9][0-9]*",
                          "event: bytes as on the disc: 10000 of 10000, then 240 of 240 zero",
                          "event: closed: slot state 0, file index 0", "road end"}));
}

// Reads of nothing: an archive file of no bytes, a file of data and a file the disc's archive
// lacks (its last, which this road's disc leaves out while the executable's sector table still
// gives its length), each opened by index and read to its end in one frame, so that the reader
// serves them in that order. ADXF refuses the two reads that cannot run (a read of no bytes gets
// no buffer; a file the partition lacks gets no handle), so no read end comes: each request ends
// at once, the empty file's complete and the lacking one's failed, nothing written, and the
// reader goes on to the next.
constexpr u32 k_behind_file = 1560;
constexpr u8 k_untouched = 0xA5;

void read_nothing(GuestContext* ctx) {
    struct Asked {
        u32 index, file, slot, size, buffer, busy;
        bool done;
    };
    std::vector<Asked> asked;
    for (u32 index : {k_empty_file, k_missing_file, k_behind_file}) {
        Asked a{index, call(ctx, func_00100670, k_site, 20u), 0, 0, 0, 0, false};
        call(ctx, func_00157630, k_site, a.file);
        call(ctx, func_00157510, k_site, a.file, index);
        a.slot = ld<u32>(ctx, a.file + 12);
        a.size = vcall(ctx, a.file, 16, 32, k_site);
        a.buffer = (call(ctx, func_00100530, k_site, a.size + 128) + 63) & ~63u;
        for (u32 i = 0; i < a.size + 64; ++i) st<u8>(ctx, a.buffer + i, k_untouched);
        vcall(ctx, a.file, 16, 20, k_site, a.buffer, 0u, 0u);  // to the end
        ev("file %u: %u bytes, slot state %u", index, a.size, ld<u16>(ctx, a.slot));
        asked.push_back(a);
    }
    // A bounded wait: a reader that never ends a request leaves its file busy to the end of it.
    for (u32 frame = 0; frame < 300; ++frame) {
        bool all = true;
        for (Asked& a : asked) {
            if (a.done) continue;
            a.done = vcall(ctx, a.file, 16, 24, k_site) == 0;
            a.busy += a.done ? 0 : 1;
            all = all && a.done;
        }
        if (all) break;
        next_frame(ctx);
    }
    for (Asked& a : asked) {
        ev("file %u: read complete %u after %u busy polls, slot state %u", a.index, (u32)a.done, a.busy,
           ld<u16>(ctx, a.slot));
        const std::vector<u8> want = a.index == k_behind_file ? file_bytes(a.index) : std::vector<u8>{};
        u32 equal = 0, untouched = 0;
        for (u32 i = 0; i < want.size(); ++i) equal += ld<u8>(ctx, a.buffer + i) == want[i];
        for (u32 i = a.size; i < a.size + 64; ++i) untouched += ld<u8>(ctx, a.buffer + i) == k_untouched;
        ev("file %u: bytes as on the disc: %u of %u, the 64 bytes past its end untouched: %u", a.index, equal,
           (u32)want.size(), untouched);
        vcall(ctx, a.file, 16, 28, k_site);
        call(ctx, func_001575C0, k_site, a.file, 1u);
    }
    end();
}

TEST_F(FileReadRoad, ReadsOfAnEmptyOrMissingFileEndAtOnceAndTheReaderGoesOn) {
    ASSERT_EQ(file_bytes(k_empty_file).size(), 0u);
    road_machine::Options o;
    o.files_before = k_missing_file;  // the archive on this road's disc ends before it
    EXPECT_EXIT(run(read_nothing, o), ::testing::ExitedWithCode(0),
                in_order({"event: file 4: 0 bytes, slot state 2", "event: file 13208: 2048 bytes, slot state 2",
                          "event: file 1560: 4096 bytes, slot state 2",
                          "read of file 4 has nothing to read \\(ADXF refused it: -3\\): complete with no bytes",
                          "read of 2048 bytes of file 13208 refused by ADXF \\(-3\\); its request is marked failed",
                          "event: file 4: read complete 1 after 0 busy polls, slot state 4",
                          "event: file 4: bytes as on the disc: 0 of 0, the 64 bytes past its end untouched: 64",
                          "event: file 13208: read complete 1 after [0-9]+ busy polls, slot state 5",
                          "event: file 13208: bytes as on the disc: 0 of 0, the 64 bytes past its end untouched: 64",
                          "event: file 1560: read complete 1 after [1-9][0-9]* busy polls, slot state 4",
                          "event: file 1560: bytes as on the disc: 3000 of 3000, the 64 bytes past its end untouched: 64",
                          "road end"}));
}

// The pause menu's command list: a text list window for a fighter of each character the select
// offers, its load step run once as its update runs it, which builds its ArchiveFile and opens the
// file of its character's entry in the window's file table through the file's +12, the open by
// name. The file opened is the command lists' text file, whose whole read is requested.
constexpr u32 k_command_list_file = 30, k_select_characters = 5;

void command_list(GuestContext* ctx) {
    for (u32 id = 0; id < k_select_characters; ++id) {
        const u32 window = call(ctx, func_00100670, k_site, 92u);
        call(ctx, func_002DF4B0, k_site, window);
        call(ctx, func_002DF480, k_site, window, id, 0u, 0u);
        call(ctx, func_002DEF40, k_site, window);
        // The window's state +60, its loader +76: the ArchiveFile's open byte, index +4, slot +12.
        const u32 loader = ld<u32>(ctx, window + 76), slot = ld<u32>(ctx, loader + 12);
        ev("command list of character %u: state %u, file %u open %u, read state %u", id, (u32)ld<u16>(ctx, window + 60),
           ld<u32>(ctx, loader + 4), (u32)ld<u8>(ctx, loader), slot ? (u32)ld<u16>(ctx, slot) : 0u);
    }
    end();
}

TEST_F(FileReadRoad, ThePauseMenusCommandListOpensItsTextFileByName) {
    std::vector<std::string> lines;
    for (u32 id = 0; id < k_select_characters; ++id)
        lines.push_back("event: command list of character " + std::to_string(id) + ": state 1, file " +
                        std::to_string(k_command_list_file) + " open 1, read state 2");
    lines.push_back("road end");
    EXPECT_EXIT(run(command_list), ::testing::ExitedWithCode(0), in_order(lines));
}

}  // namespace
