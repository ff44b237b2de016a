/*
 * Builds the test disc in two halves that have to agree: the data segment of the executable and
 * the files of the disc image. build() gathers the data words into one table, which words() keeps
 * after its first use and executable() lays into a zero-filled segment after dropping or
 * overriding some. archive() is the single source of the archive's files: afs() packs them,
 * image() and image_with() wrap the result in an ISO image, and build() derives the file-sector
 * table from their sizes. A change to a file name, magic or size on one side therefore has to keep
 * step with the other, and archive() has to give the same bytes on each call because it is run
 * anew by each user.
 */
#include "tests/roads/road_disc.h"

#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "tests/fixtures/iso_builder.h"
#include "tests/fixtures/release_elf.h"
#include "tests/guest/cri_adx/adx_reference.h"
#include "tests/roads/disc_parts.h"

namespace road_disc {

// In address order: the constructor list follows the initialisers' addresses, so the VU1
// program table's initialiser runs before the one that reads four of its words.
const uint32_t k_initialisers[44] = {
    0x004BE700, 0x004BE730, 0x004BE780, 0x004BE850, 0x004BE8A0, 0x004BE8E0, 0x004BF5B0, 0x004BF740, 0x004BF7B0,
    0x004C2140, 0x004C2220, 0x004C22B0, 0x004C2310, 0x004C2370, 0x004C3F60, 0x004C3FD0, 0x004C4040, 0x004C40C0,
    0x004C4130, 0x004C4170, 0x004C41B0, 0x004C41F0, 0x004C4200, 0x004C42C0, 0x004C4330, 0x004C4370, 0x004C4380,
    0x004C43C0, 0x004C4450, 0x004C44F0, 0x004C54C0, 0x004C5550, 0x004C5570, 0x004C5640, 0x004C5790, 0x004C7D70,
    0x004C7F90, 0x004C8010, 0x004C8090, 0x004C8100, 0x004C81F0, 0x004C85C0, 0x004C85E0, 0x004C8680,
};

namespace {

// ---- The archive's files ------------------------------------------------------------------------

constexpr const char k_package_magic[] = "PKG";
// It gets the same sound_bank() bytes in archive() as k_bank_file, so the two indices differ in
// the archive but not in content.
constexpr uint32_t k_boot_bank_file = 5660;  // the sound bank the flow's boot state loads (European)

// The game's resource variants: the caption data holds a message table for each.
constexpr uint32_t k_variants = 7;

// The caption's frame picture: eleven square cells of side 8 in a row (the nine frame cells and
// the part's two elements).
std::vector<uint8_t> frame_picture() { return tim2_picture(11 * 8, 8, 0); }

// The variant select's pictures (archive file 12623): the seven rows, the seven captions and
// fifteen more, each a small picture of its own shade.
constexpr uint32_t k_variant_select_file = 12623;
std::vector<uint8_t> variant_select_package() {
    std::vector<std::vector<uint8_t>> pictures;
    // The 29 pictures are the seven rows (0 to 6, 16 high), the seven captions (7 to 13, 24 high)
    // and fifteen more (14 to 28, 16 high). The last argument runs from 0 to 9 * 28 = 252, so it
    // differs for each picture and still fits a byte; a thirtieth would reach 261.
    for (uint32_t i = 0; i < 29; ++i) pictures.push_back(tim2_picture(32, i >= 7 && i < 14 ? 24 : 16, 9 * i));
    return resource_package(pictures);
}

// The archive: a package magic and an empty package, the whole-file loads of the subsystem
// creation (files 1560 and 2225 + the variant's offset, the variant package holding the caption's
// frame picture as its entry 0), the named file, a file of no bytes, the bank, the music, the card
// task's package and the variant select's pictures.
Files archive() {
    // The map is keyed by archive index and sorted, which afs() relies on when it cuts the tail
    // and reads the highest index. It is built from nothing on each call, so a caller may change
    // its copy freely.
    Files f;
    f[1] = pattern(1, 2048);
    f[2] = pattern(2, 100);
    f[k_named_file] = pattern(k_named_file, 10000);
    // The entry exists with no bytes, unlike an index that is absent from the map: file_bytes()
    // answers an empty vector for it, while an absent index makes it throw. In the AFS both look
    // the same, with size 0.
    f[k_empty_file] = {};
    f[k_bank_file] = sound_bank();
    f[k_boot_bank_file] = sound_bank();
    f[k_music_file] = music().bytes();
    f[1560] = pattern(1560, 3000);
    // The package is built from a list of one picture, so the frame picture is entry 0, where the
    // caption's loads look for it.
    f[2225] = resource_package({frame_picture()});
    f[k_package_file] = card_package();
    f[k_variant_select_file] = variant_select_package();
    // Each of these helpers adds its own files to the same map. An index that two of them wrote
    // would keep the bytes of the later call, so a new helper needs indices of its own or a
    // deliberate place in the order.
    flow_files(f);
    battle_files(f);
    knockout_files(f);
    select_files(f);
    attract_files(f);
    training_files(f);
    pause_files(f);
    stage_run_files(f);
    ladder_files(f);
    collection_files(f);
    options_files(f);
    return f;
}

// The AFS archive of those files before `files_before`, each at a sector boundary.
std::vector<uint8_t> afs(uint32_t files_before, const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& replaced = {}) {
    auto files = archive();
    // Replacements go in before the cut below, so one whose index is at or above files_before is
    // dropped with the rest. An index the archive does not have is added, and may raise the file
    // count.
    for (const auto& [index, bytes] : replaced) files[index] = bytes;
    // The bound is exclusive: files_before itself goes too. With ~0u, as image_with() passes, the
    // files below that largest index all stay.
    files.erase(files.lower_bound(files_before), files.end());
    // The count is the highest index left, not the number of files, because the indices have gaps.
    // At least one file has to remain after the cut, since rbegin() of an empty map has no element
    // to read.
    const uint32_t n = files.rbegin()->first;
    // The header is 8 bytes of magic and count plus 8 bytes for each of the n entries, rounded up
    // to a whole sector. For n = 12623 that is 8 + 100984 = 100992 bytes, which round up to 50
    // sectors, so the first file starts at 102400.
    const uint32_t first = (8 + 8 * n + 2047) / 2048 * 2048;
    std::vector<uint8_t> b(first, 0);
    // The fourth byte of the magic word stays 0 from the fill. The three letters have to match the
    // text that build() stores at 0x004AA688, which the program compares with them.
    b[0] = 'A', b[1] = 'F', b[2] = 'S';
    // Writes a word in little-endian order byte by byte, whatever the host's order. It refers to
    // the vector itself, so it stays valid while the files appended below make the vector grow;
    // the addresses passed to it lie within the header, which already has its full size.
    auto put32 = [&](uint32_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + (uint32_t)k] = (uint8_t)(v >> (8 * k));
    };
    put32(4, n);
    // Entry i lies at 8 * i, so file 1 follows straight after the magic and the count, and index 0
    // has no entry: its place is taken by those two words.
    for (uint32_t i = 1; i <= n; ++i) {
        auto it = files.find(i);
        // An index with no file still gets an entry, with size 0 and the current end as its
        // offset. This keeps later entries at 8 times their index.
        const uint32_t size = it == files.end() ? 0 : (uint32_t)it->second.size();
        put32(8 * i, (uint32_t)b.size());
        put32(8 * i + 4, size);
        if (size) b.insert(b.end(), it->second.begin(), it->second.end());
        // Padding after each file keeps b.size() a multiple of 2048, which makes the offset
        // written for the next entry a sector boundary. A file of 100 bytes takes 2048 bytes, one
        // of 3000 takes 4096 and one of 10000 takes 10240; an empty one takes none, so the next
        // file shares its offset.
        b.resize((b.size() + 2047) / 2048 * 2048, 0);
    }
    return b;
}

// ---- The table ----------------------------------------------------------------------------------

// The task classes the scheduler steps on the roads: slot +68 is their step.
struct TaskStep {
    // The address of the class's method table and the function for its slot +68. build() also
    // fills slots +56, +64, +72 and +76 of the same table, so one row stands for five words.
    uint32_t table, step;
    const char* reading;
};
// A class added here gets its step and its four do-nothing slots from one loop in build(). Its
// deletion slot +44 is not part of the row and has to be stated by itself, as it is for the movie
// task, the card task and the system's three tasks.
const TaskStep k_task_steps[] = {
    {0x004CD870, 0x001B6720, "SoundLayerTask (the stream task) +68: its step"},
    {0x004C8A30, 0x0013E140, "PadTask +68: its per-frame step"},
    {0x004C8960, 0x0013D450, "FlowTask +68: the top-level flow's per-frame method"},
    {0x004C96E0, 0x00156BB0, "ArchiveReader +68: the request pump's step"},
    {0x004DCD20, 0x002DFD70, "the interlude task +68: its step"},
    {0x004DC320, 0x002C3740, "the movie task +68: its step, the movie player"},
    {0x004DC980, 0x002D9C50, "SaveFlow (the memory-card task) +68: its step"},
    {0x004C8910, 0x0013C2A0, "ItemMenuTask +68: func_0013C2A0, its per-frame method"},
    {0x004DC130, 0x002C0A60, "VariantSelectTask +68: func_002C0A60, its per-frame step"},
};

// Collects the words in program order of use: start-up, engine, frame, sound, tasks, archive,
// card, then the words of each road. In the readings, given goes with a value the program itself
// determines, chosen with one picked among possible values and the reason for the pick, and text
// with a string laid out in the data. An address that no call names stays zero, because
// laid_out_executable() starts from a zero-filled segment.
std::vector<DiscWord> build() {
    Table t;

    // ---- Start-up: the kernel library, the DMA and GS libraries, the file client, newlib ----
    t.given(0x003D6F00, 131, "kernel set-up's search pairs: number 131, served by the word search");
    // The pairs are a number followed by its function, 8 bytes apart: 131 at +0 with its function
    // at +4, then 90 at +8 with its function at +12.
    t.given(0x003D6F04, 0x001187B0, "kernel set-up's search pairs: func_001187B0, the word search");
    t.given(0x003D6F08, 90, "kernel set-up's search pairs: number 90, served by the word copy");
    t.given(0x003D6F0C, 0x00118778, "kernel set-up's search pairs: func_00118778, the word copy");
    // The mark for nothing here is all ones, not zero, so these words have to be written although
    // they mean an empty state; left to the zero fill they would read as a handler at address 0.
    t.given(0x003D7E88 + 8, 0xFFFFFFFF, "timer service not yet set up: no handler");
    t.given(0x003D7E88 + 28, 0xFFFFFFFF, "timer service not yet set up: no running alarm callback");
    for (uint32_t i = 0; i < 3; ++i) t.given(0x003D6884 + 4 * i, 0xFFFFFFFF, "file client's semaphores: not yet created");
    // This is the same k_bss_end that executable() passes as the end of the segment's memory, so
    // the heap starts exactly where the zero-filled area stops. Moving one without the other would
    // make the heap overlap the program's data or leave a gap.
    t.chosen(0x003D67D4, k_bss_end,
             "newlib's heap break: the end of the zero-filled area, where the break of a program laid out like this one "
             "starts (the value is the link's)");
    // The record lies at k_texts + 0x400, clear of the save names, titles and answer texts that
    // build() places from k_texts + 0x00 to + 0xEF.
    t.chosen(0x003D9D68, k_texts + 0x400,
             "newlib's current reentrancy record: one in the data (its error word 0), which the link puts where the "
             "library's own static record lies");
    // The three pointers at +0x404, +0x408 and +0x40C lead to records at +0x440, +0x4A0 and
    // +0x500, each 0x60 bytes long, so they end at +0x560. The records themselves are not written:
    // their zeros come from the segment's fill, and other data placed in this stretch would break
    // them.
    for (uint32_t k = 0; k < 3; ++k)
        t.chosen(k_texts + 0x404 + 4 * k, k_texts + 0x440 + 0x60 * k,
                 "the reentrancy record's stdin, stdout and stderr: three zeroed FILE records in the data, as newlib's "
                 "static record points at its own");
    // The order is the channel number, 0 to 9, because the loop below uses the position as the
    // table index; it must follow the list of names in the reading.
    const uint32_t channels[10] = {0x10008000, 0x10009000, 0x1000A000, 0x1000B000, 0x1000B400,
                                   0x1000C000, 0x1000C400, 0x1000C800, 0x1000D000, 0x1000D400};
    for (uint32_t c = 0; c < 10; ++c)
        t.chosen(0x003D6570 + 4 * c, channels[c],
                 "DMA library's channel table: channel c's register block, the console's DMA channel registers (VIF0, "
                 "VIF1, GIF, IPU from, IPU to, SIF0, SIF1, SIF2, SPR from, SPR to) where the runtime's DMA controller "
                 "serves them; the program only says that the table holds channel c's base and comes with the "
                 "executable");
    for (uint32_t i = 0; i < 32; ++i) t.given(0x003D67F8 + 4 * i, 0xFFFFFFFF, "file client's asynchronous slots: free");
    // The GS image transfer's format cases, upload and read-back, by the formats' pixel sizes.
    for (uint32_t f = 0; f <= 58; ++f) {
        // Formats that none of the branches names keep the empty case, so the 59 entries are
        // filled without gaps and no format number in the table leads to address 0.
        uint32_t upload = 0x0010527C, readback = 0x00105714;  // the empty case
        // The numbers are the GS pixel storage formats, where the colour and depth formats of one
        // pixel size share a case: 0 and 48 are the 32-bit colour and depth formats, 19 and 27 the
        // two 8-bit indexed ones.
        if (f == 0 || f == 48) upload = 0x0010523C, readback = 0x001055D4;  // 4 bytes a pixel
        else if (f == 1 || f == 49) upload = 0x00105248, readback = 0x0010560C;  // 3
        else if (f == 2 || f == 10 || f == 50 || f == 58) upload = 0x0010525C, readback = 0x0010565C;  // 2
        else if (f == 19 || f == 27) upload = 0x00105268, readback = 0x00105694;  // 1
        else if (f == 20 || f == 36 || f == 44) upload = 0x00105274, readback = 0x001056C8;  // half
        // The two tables are indexed by the same format number. Format 19 puts 0x00105268 at
        // 0x00415B4C for the upload and 0x00105694 at 0x00415D5C for the read-back.
        t.given(0x00415B00 + 4 * f, upload, "GS image transfer's upload case for the format's pixel size");
        t.given(0x00415D10 + 4 * f, readback, "GS image transfer's read-back case for the format's pixel size");
    }
    // The loop copies k_initialisers in its order, which has to stay ascending for the reason
    // given there. The bound 44 is the array's size and has to change with it.
    for (uint32_t i = 0; i < 44; ++i) t.given(0x004C86C0 + 4 * i, k_initialisers[i], "constructor list: a static initialiser");

    // ---- The engine's threads ----
    // Each thread record's table: slot +8 is the thread's body, the entry of the part at +32 that
    // continues in the thread body loop, which calls the object's slot +48, the class's run method.
    t.given(0x004DABA0 + 8, 0x00174CD0, "InterruptDispatcher's thread record +8: func_00174CD0, the part at +32's body (the thread body loop)");
    // The four thread records share this body, so what a thread does is settled by slot +48 of its
    // object's own table, which the four lines further down fill with four different run methods.
    t.given(0x004DAAC8 + 8, 0x00174CD0, "EngineObject's thread record +8: func_00174CD0, the part at +32's body (the thread body loop)");
    t.given(0x004DA430 + 8, 0x00174CD0, "movie manager's thread record +8: func_00174CD0, the part at +32's body (the thread body loop)");
    t.given(0x004DA7C0 + 8, 0x00174CD0, "EnginePadDevice's thread record +8: func_00174CD0, the part at +32's body (the thread body loop)");
    t.given(0x004DAB90 + 48, 0x002A9280, "InterruptDispatcher +48: func_002A9280, the dispatcher's run loop");
    t.given(0x004DAAB8 + 48, 0x002A8010, "EngineObject's thread part +48: func_002A8010, the run method (-112, func_002A7900)");
    t.given(0x004DA420 + 48, 0x0029E4F0, "movie manager +48: func_0029E4F0, the manager thread's loop");
    t.given(0x004DA7B0 + 48, 0x002A3FE0, "EnginePadDevice +48: func_002A3FE0, the device thread's message loop");

    // ---- The engine's pad objects, and the frame core's button timing ----
    t.given(0x004DA860 + 8, 0x002A4EE0, "TypeTag +8: deleting destructor");
    t.given(0x004DA860 + 12, 0x002A4EC0, "TypeTag +12: equality");
    t.given(0x004DA840 + 8, 0x002A4CA0, "PadChannel +8: deleting destructor");
    t.given(0x004DA840 + 12, 0x002A46A0, "PadChannel +12: connected test");
    t.given(0x004DA840 + 16, 0x002A4640, "PadChannel +16: reader-kind test");
    t.given(0x004DA840 + 20, 0x002A4A10, "PadChannel +20: update");
    t.given(0x004DA780 + 24, 0x002A3E60, "pad reader base +24 (while constructed): func_002A3E60, its clear");
    t.given(0x004DA7E8 + 8, 0x002A4550, "EnginePadDevice's poll target +8: func_002A4550, its thread getter");
    t.given(0x004DA7E8 + 16, 0x002A4560, "EnginePadDevice's poll target +16: func_002A4560, its poll");
    t.given(0x004DA870 + 8, 0x002A4F90, "PadPollMessage +8: deleting destructor");
    t.given(0x004DA870 + 12, 0x002A4F60, "PadPollMessage +12: execute");
    t.given(0x004DA7FC + 8, 0x002A4580, "EnginePadDevice's vertical-blank part +8: func_002A4580, its callback");
    const uint32_t readers[3][3] = {{0x004DA880, 0x002A5480, 0x002A5530},
                                    {0x004DA8D0, 0x002A5540, 0x002A55F0},
                                    {0x004DA900, 0x002A5600, 0x002A56B0}};
    // The three readers differ in their destructor and their tag, the second and third numbers of
    // a row; the frame step, the clear and the read are common to them. The mode-change test at
    // +32 differs as well and is set one by one below.
    for (const auto& r : readers) {
        t.given(r[0] + 8, r[1], "pad reader (analog, none, digital) +8: its destructor");
        t.given(r[0] + 12, 0x002A53B0, "pad reader +12: func_002A53B0, the frame step");
        t.given(r[0] + 20, r[2], "pad reader +20: its tag");
        t.given(r[0] + 24, 0x002A3E60, "pad reader +24: func_002A3E60, the clear");
        t.given(r[0] + 28, 0x002A3E10, "pad reader +28: func_002A3E10, the read");
    }
    // The analog and the digital reader get the same test and the no-pad reader the base one. With
    // the tolerant form there as well, a pad that appears would not be noticed, which is the
    // reason stated for the exception.
    t.chosen(0x004DA880 + 32, 0x002A52D0,
             "analog pad reader +32, the mode-change test: the tolerant form (the two tests exist, which slot holds "
             "which is not fixed)");
    t.chosen(0x004DA8D0 + 32, 0x002A3D70,
             "no-pad reader +32, the mode-change test: the base form, so that a pad that appears is detected");
    t.chosen(0x004DA900 + 32, 0x002A52D0, "digital pad reader +32, the mode-change test: the tolerant form");
    // Of the eight states, 6 goes to 0x002A3C18, 0 to 0x002A3C60 and the other six to 0x002A3CA8.
    // If state 6 went elsewhere, a stable pad's frame would not be read and no press would arrive.
    for (uint32_t s = 0; s < 8; ++s)
        t.chosen(0x004B2690 + 4 * s, s == 6 ? 0x002A3C18u : s == 0 ? 0x002A3C60u : 0x002A3CA8u,
                 "pad state step's case by pad state: a stable pad (6) has its frame read, a port without a pad (0) is "
                 "cleared as no pad, every other state is unusable for now (the cases exist, their order is not fixed)");
    // The entries are offsets from the functions' starts, added in the loop: hold cases lie 0x20
    // apart and press cases 0x70 apart. For slot 3 the hold case is 0x0013F900 + 0xD0 = 0x0013F9D0
    // and the press case 0x0013F300 + 0x1F0 = 0x0013F4F0.
    const uint32_t hold_cases[12] = {0x70, 0x90, 0xb0, 0xd0, 0xf0, 0x110, 0x130, 0x150, 0x170, 0x190, 0x1b0, 0x1d0};
    const uint32_t press_cases[12] = {0xa0, 0x110, 0x180, 0x1f0, 0x260, 0x2d0, 0x340, 0x3b0, 0x420, 0x490, 0x500, 0x570};
    for (uint32_t i = 0; i < 12; ++i) {
        t.given(0x004189E0 + 4 * i, 0x0013F900 + hold_cases[i], "frame core's button timing: the slot's hold-time case");
        // The press table's twelve words run from 0x004189B0 up to the hold table's start at
        // 0x004189E0, so a thirteenth entry would overwrite the first hold case.
        t.given(0x004189B0 + 4 * i, 0x0013F300 + press_cases[i], "frame core's button timing: the slot's press-timing case");
    }

    // ---- The engine's initialisation: the CRI IOP server, the ADX task, the stream buffers ----
    t.given(0x003FAE14, 0x90000200, "the CRI IOP server the ADX set-up binds to");
    t.given(0x004DA3F0 + 8, 0x0029E060, "AdxTask +8: func_0029E060, its vertical-blank operation");
    t.given(0x004DA3FC + 12, 0x0029E340, "AdxTask's frame-task interface +12: func_0029E340, the frame operation, which the service registry calls");
    t.given(0x004DA3FC + 8, 0x0029E350,
            "AdxTask's frame-task interface +8, the deleting destructor a registration that owns its client calls: "
            "func_0029E350, the interface's entry to the ADX task's destructor");
    t.given(0x004DACB0 + 8, 0x002AA490, "FrameRegistration +8: func_002AA490, its deleting destructor");
    // Each row begins with the table's address and goes on with its seven operations in the order
    // the reading names them, so the columns must not be swapped.
    const uint32_t kinds[3][8] = {
        {0x00406450, 0x00266220, 0x002662D8, 0x00266418, 0x002664F8, 0x00266728, 0x00266638, 0x002664B0},
        {0x00406938, 0x00266C50, 0x00266D08, 0x00266D20, 0x00266E20, 0x002671F0, 0x00267020, 0x00266DD0},
        {0x0040A970, 0x00267870, 0x00267928, 0x00267A68, 0x00267C70, 0x00267F98, 0x00267E20, 0x00267B70}};
    for (const auto& k : kinds)
        for (uint32_t i = 1; i < 8; ++i)
            t.given(k[0] + 8 + 4 * i, k[i],
                    "SjInterface of a stream buffer (memory, ring, chunk list): destroy, identity, reset, get, unget, put, "
                    "bytes in line at +12 to +36");

    // ---- The frame: messages, the dispatcher, the frame clock, the draw chains, the packets ----
    t.given(0x004DAB70 + 8, 0x002A81A0, "DisplayRequest +8: deleting destructor");
    t.given(0x004DAB70 + 12, 0x002A8410, "DisplayRequest +12: execute");
    t.given(0x004DAB0C + 12, 0x002A8060, "EngineDisplay +12: func_002A8060, the display mode change");
    t.given(0x004DAB80 + 8, 0x002A84D0, "DisplayModeRecord +8: deleting destructor");
    t.given(0x004DAB50 + 8, 0x002A7F60, "FrameMessage +8: deleting destructor");
    t.given(0x004DAB50 + 12, 0x002A7F30, "FrameMessage +12: execute");
    t.given(0x004DAAFC + 12, 0x002A8040, "EngineObject's FrameMessage target part +12: func_002A8040, the frame step");
    t.given(0x004DAAF0 + 8, 0x002A8020, "EngineObject's vertical-blank part +8: func_002A8020, the kick");
    t.given(0x004DABC8 + 12, 0x002A9800, "InterruptDispatcher's vertical-blank-start interface +12: the client dispatch");
    t.given(0x004DABD8 + 12, 0x002A9820, "InterruptDispatcher's vertical-blank-end interface +12: the client dispatch");
    t.given(0x004DABE8 + 12, 0x002A9840, "InterruptDispatcher's GS interface +12: the client dispatch");
    t.given(0x004DABF8 + 12, 0x002A9860, "InterruptDispatcher's SBUS interface +12: the client dispatch");
    // Each interface's other entry, its getter of the dispatcher (the thread), which nothing calls.
    const struct { uint32_t table, getter; } interface_getters[] = {
        {0x004DABC8, 0x002A97F0}, {0x004DABD8, 0x002A9810}, {0x004DABE8, 0x002A9830}, {0x004DABF8, 0x002A9850}};
    // Slot +12 of the same four tables was set above with the dispatch. The getter is marked as
    // chosen since the program proves that it exists but not where it stands.
    for (const auto& g : interface_getters)
        t.chosen(g.table + 8, g.getter,
                 "InterruptDispatcher's interfaces +8 (vertical-blank start, vertical-blank end, GS, SBUS): the "
                 "interface's getter of the dispatcher, its entry beside the dispatch +12 that its messages call "
                 "(nothing calls the getter, so nothing fixes its slot)");
    t.given(0x004DACD0 + 8, 0x002AA600, "frame clock's vertical-blank-start interface +8: func_002AA600, the count");
    t.given(0x004DACDC + 8, 0x002AA8C0, "frame clock's vertical-blank-end interface +8: func_002AA8C0");
    t.given(0x004DACE8 + 8, 0x002AA8D0, "frame clock's GS interface +8: func_002AA8D0");
    t.given(0x004DACF4 + 8, 0x002AA8E0, "frame clock's SBUS interface +8: func_002AA8E0");
    t.given(0x004DAE4C + 8, 0x002ADE90, "DisplayBuffers' GS-interrupt part +8: its callback entry");
    t.given(0x004DAFD0 + 16, 0x002B12C0, "TestStatePacket +16: its send");
    t.given(0x004DAFF0 + 16, 0x002B14A0, "ScissorPacket +16: its send");
    t.given(0x004DAA60 + 16, 0x002A74B0, "the engine's flat sprite +16: its send");
    // The further GS register packets, over the StatePacket's table layout: +8 the deleting
    // destructor, +16 the send.
    const struct { uint32_t table, destructor, send; const char* reading; } packets[] = {
        {0x004DAF70, 0x002B0E10, 0x002B0DB0, "FramePacket: destructor +8, send +16 (FRAME_1)"},
        {0x004DB050, 0x002B1AE0, 0x002B1A90, "ZBufferPacket: destructor +8, send +16 (ZBUF_1)"},
        {0x004DAFF0, 0x002B1500, 0x002B14A0, "ScissorPacket: destructor +8, send +16 (SCISSOR_1)"},
        {0x004DAF50, 0x002B0CA0, 0x002B0C50, "FogColourPacket: destructor +8, send +16 (FOGCOL)"},
        {0x004DB010, 0x002B18F0, 0x002B1630, "TexturePacket: destructor +8, send +16 (TEX1_1, TEX0_1, CLAMP_1)"},
        {0x004DAFB0, 0x002B11E0, 0x002B1110, "LocalCopyPacket: destructor +8, send +16 (the GS-to-GS copy)"},
        {0x004DAF30, 0x002B0B60, 0x002B0800, "ImageUploadPacket: destructor +8, send +16 (the upload by reference)"},
        {0x004DB030, 0x002B19F0, 0x002B19D0, "ConstantPacket: destructor +8, send +16 (the constant packet)"},
    };
    // Eight packet classes share this layout, so a row supplies both slots with one reading. The
    // change notification at +12 is not in the rows; where a caller reaches it, it is set on its
    // own further down.
    for (const auto& k : packets) {
        t.given(k.table + 8, k.destructor, k.reading);
        // The scissor packet's send at +16 was already stated above with its own reading, so it is
        // passed over here and the word is stated once. Its destructor at +8 still comes from this
        // loop.
        if (k.table != 0x004DAFF0) t.given(k.table + 16, k.send, k.reading);
    }
    t.given(0x004DA9A0 + 16, 0x002A61A0, "the engine's coloured strip +16: its send");
    t.given(0x004DAE70 + 12, 0x002AE300, "ScreenDrawChain +12: func_002AE300, the begin");
    t.given(0x004DAE60 + 12, 0x002AE300, "PlainDrawChain +12: func_002AE300, the draw chains' begin");
    t.given(0x004DAAA0 + 16, 0x002A05D0, "EngineObject's layer group +16: func_002A05D0, create the frame packet");
    t.given(0x004DAAA0 + 20, 0x002A0580, "EngineObject's layer group +20: func_002A0580, release it");
    t.given(0x004DA5F0 + 12, 0x002A0280, "MainLayerGroup +12: func_002A0280, the group issue");
    t.given(0x004DA5F0 + 16, 0x002A0880, "MainLayerGroup +16: func_002A0880, the draw target's create (a plain chain)");
    t.given(0x004DA5F0 + 20, 0x002A0830, "MainLayerGroup +20: func_002A0830, its release");
    t.given(0x004DA5F0 + 8, 0x002A09D0, "MainLayerGroup +8: deleting destructor");
    t.given(0x004DA6A0 + 16, 0x002A2210, "TransformNode +16: its update");
    // The BucketNode (0x4DA730) and the classes over it that keep its operations: the scene root
    // (0x4DA760) and the system's root node, an element-list node (0x4C87B0).
    for (uint32_t node : {0x004DA730u, 0x004DA760u, 0x004C87B0u}) {
        // The two classes over the BucketNode do not replace its update and draw, so the three
        // tables carry the same two functions. A table left out would send the scene's walk
        // through a zero slot.
        t.given(node + 16, 0x002A34A0, "BucketNode +16: func_002A34A0, the update (kept by the classes over it)");
        t.given(node + 20, 0x002A32D0, "BucketNode +20: func_002A32D0, the draw (kept by the classes over it)");
    }
    const uint32_t messages[4][3] = {{0x004DAC20, 0x002A9610, 0x002A9550},
                                     {0x004DAC30, 0x002A9680, 0x002A9580},
                                     {0x004DAC40, 0x002A96F0, 0x002A95B0},
                                     {0x004DAC50, 0x002A9760, 0x002A95E0}};
    // The columns of a row are the table, the destructor for +8 and the execute for +12. The four
    // classes have tables 16 bytes apart and the same two slots.
    for (const auto& m : messages) {
        t.given(m[0] + 8, m[1], "InterruptMessage class +8: deleting destructor");
        t.given(m[0] + 12, m[2], "InterruptMessage class +12: execute");
    }
    t.given(0x004D9E90 + 12, 0x00237620, "the application object +12: func_00237620, its frame callback");
    t.chosen(0x004D9E90 + 8, 0x002375C0,
             "the application object +8, the frame client's deleting destructor a registration that owns its client "
             "calls: func_002375C0, the class's deleting destructor, one of its two virtual functions (nothing "
             "places either; the frame callback is +12, which the registry calls)");
    t.given(0x004DAD68 + 8, 0x002AB360, "AlignedBuffer +8: deleting destructor");

    // ---- The system's layout view and its packets ----
    t.given(0x004C9DD0 + 44, 0x002A0E50, "LayoutView +44: func_002A0E50, the engine view's camera set-up (the projection)");
    t.given(0x004C9DD0 + 8, 0x001390A0,
            "LayoutView +8, the deletion with 1 the battle's teardown makes of its LayoutScreen and its view: "
            "func_001390A0, the LayoutView's destructor (frees on a positive flag)");
    t.given(0x004C9DD0 + 52, 0x00161FA0, "LayoutView +52, which recomputes the projection: func_00161FA0, the projection update");
    // 0x00139830, a method that returns at once, is the filler for slots that are called but for
    // which no function is known: here, in the packets' change notifications and in the tasks'
    // four spare slots. A zero there would be a jump to address 0, so the slot has to hold
    // something callable that changes nothing.
    t.chosen(0x004C9DD0 + 40, 0x00139830,
             "the system's layout view +40, the camera's draw start (view, target), which the draw step calls before its "
             "nodes: no function is given for it; the method that returns at once, so the view matrix stays as the "
             "view's own updates leave it");
    // The view part is a second interface inside the same object, 192 bytes in. Its destructor and
    // issue entries step the pointer back by 192 before they go on to the LayoutView's own method,
    // which is why they are other addresses than the main table's.
    t.given(0x004C9DE0 + 8, 0x00162880, "LayoutView's view part +8: func_00162880 (-192), the LayoutView destructor");
    t.given(0x004C9DE0 + 12, 0x00162890, "LayoutView's view part +12, the issue slot: func_00162890 (-192), the engine's draw step of the view");
    t.given(0x004C9DE0 + 16, 0x002A0880, "LayoutView's view part +16, called before the view is opened: func_002A0880, the draw target's create");
    t.given(0x004C9DE0 + 20, 0x002A0830, "LayoutView's view part +20: func_002A0830, the draw target's release");
    t.given(0x004DAFD0 + 8, 0x002B13D0, "TestStatePacket +8: deleting destructor");
    t.given(0x004DAF90 + 8, 0x002B1020, "BlendStatePacket +8: func_002B1020, its destructor");
    t.given(0x004DAF90 + 16, 0x002B0F40, "BlendStatePacket +16: func_002B0F40, its send");
    // The packets' change notification (+12), called after their setters: no function is given
    // for it in the plain packet classes.
    t.chosen(0x004DAFD0 + 12, 0x00139830,
             "TestStatePacket +12, the change notification, which the element layer's reset calls last: the task "
             "base's method that returns at once (no function is fixed for the slot)");
    t.chosen(0x004DAF90 + 12, 0x00139830,
             "BlendStatePacket +12, the change notification, which the elements' once-only call makes: the task base's "
             "method that returns at once, as the TestStatePacket's");
    t.chosen(0x004DAF30 + 12, 0x00139830,
             "ImageUploadPacket +12, the change notification, which the texture's transfer reset makes: as the "
             "TestStatePacket's");

    // ---- The sound and movie layer ----
    t.given(0x004DADF0 + 8, 0x002AD5C0, "FileSource +8: func_002AD5C0, its destructor (the name block freed)");
    t.given(0x004DADF0 + 16, 0x002AD5B0, "FileSource +16: func_002AD5B0, the open-argument query of a plain FileSource (the name)");
    t.given(0x004DA390 + 8, 0x0029D520, "PartitionFileSource +8: func_0029D520, its deleting destructor");
    t.given(0x004DA390 + 16, 0x0029D500, "PartitionFileSource +16: func_0029D500, the open argument (the packed partition id)");
    t.given(0x004DA390 + 12, 0x0029E330,
            "PartitionFileSource +12, the kind query, which answers 1 (a file of an AFS partition): func_0029E330, the "
            "ADX layer's function that returns 1");
    t.given(0x004DA3B0 + 8, 0x0029D8E0, "AdxfAfsFile +8: func_0029D8E0, its destructor");
    t.given(0x004DA3B0 + 12, 0x0029D860, "AdxfAfsFile +12: func_0029D860, the open of the partition file");
    t.given(0x004DA3B0 + 20, 0x0029DB00, "AdxfAfsFile +20: func_0029DB00, the file size in bytes");
    t.given(0x004DA3D0 + 8, 0x0029DD90, "AdxfFile +8: func_0029DD90, its destructor");
    t.given(0x004DA3D0 + 12, 0x0029DD20, "AdxfFile +12: func_0029DD20, the open by name");
    t.given(0x004DA3D0 + 20, 0x0029DB00, "AdxfFile +20: func_0029DB00, the file size in bytes (the FileOpener's)");
    t.given(0x004CD850 + 12, 0x001B6510, "SoundBank +12: func_001B6510, the initialisation with a voice slot count");
    t.given(0x004CD8D0 + 8, 0x001B7B20, "the stream channel +8: func_001B7B20, its deleting destructor");
    t.given(0x004DA368 + 8, 0x0029D3A0, "the stream wrapper +8: func_0029D3A0, its deleting destructor");
    // The value decides whether loading can finish at all: the wait on the game's thread needs
    // servers that run on other threads, so with the combined form the wait and the server would
    // each hold up the other.
    t.given(0x003EDBEC, 1,
            "ADX library's split-registration switch: 1, the servers each on the thread of its class (2 ADXT, 4 ADX); "
            "the partition load waits on the game's thread for the servers that advance it, which one combined "
            "server in class 5, run only by the frame operation, never would");
    t.given(0x003FAE1C, 1,
            "command-buffer exchanges may send: 1 outside the ADX library's finish, which holds it at 0 only while it "
            "runs");
    t.chosen(0x003F91F4, 0, "ADX stream handles: ADXT's range");
    t.chosen(0x003F91F8, 24, "ADX stream handles: ADXT's range");
    t.chosen(0x003F91FC, 24, "ADX stream handles: ADXF's range");
    t.chosen(0x003F9200, 16, "ADX stream handles: ADXF's range");
    t.chosen(0x003FA148, 0x7FFFFFFF, "the file starts' end position: past any file");
    t.chosen(0x004FF994, 3,
             "the stream channel count at start: three, the least the remove leaves (the add goes up to four); the "
             "program keeps its first value in its data and says not which");
    // The index is unsigned, so i - 16 wraps to the two's complement word: nibble 8 gives
    // 0xFFFFFFF8 (-8) and nibble 15 gives 0xFFFFFFFF (-1). music_samples() builds the same sixteen
    // values for its reference decode; the two have to agree for the guest's output to match it.
    for (uint32_t i = 0; i < 16; ++i) t.chosen(0x004AA458 + 4 * i, i < 8 ? i : i - 16, "ADX low-nibble table: the nibble read as a signed number");
    // Modes 0, 1 and 4 share one entry, while modes 2 and 3 each have their own. The position in
    // the array is the mode number, so the order matters.
    const uint32_t end_of_input[5] = {0x002597F8, 0x002597F8, 0x00259820, 0x00259828, 0x002597F8};
    for (uint32_t i = 0; i < 5; ++i)
        t.chosen(0x004AB9D0 + 4 * i, end_of_input[i],
                 "end-of-input check by mode: file modes wait for the file's end, memory has it at once, an Sj start never");
    // The two stop tables are filled over the ten states 0 to 9 by one rule: states 1 and 2 go to
    // the abort, 9 to the reset, and the other seven to the plain end. In the first table state 2
    // gives 0x0025C930, state 9 gives 0x0025C9A8 and state 3 gives 0x0025C9B0.
    for (uint32_t s = 0; s < 10; ++s) {
        const bool running = s == 1 || s == 2;
        t.chosen(0x004AC860 + 4 * s, running ? 0x0025C930 : s == 9 ? 0x0025C9A8 : 0x0025C9B0,
                 "drive layer's stop dispatch by state: abort while requested or reading, reset when failed, done otherwise");
        t.chosen(0x004AC890 + 4 * s, running ? 0x0025CB18 : s == 9 ? 0x0025CB38 : 0x0025CB40,
                 "drive layer's second stop dispatch by state: as the first");
        // The poll sorts the same states differently from the stop: 0, 3 and 9 each have an answer
        // of their own and the rest count as running. A state 4, for example, answers running here
        // although a stop treats it as done.
        t.chosen(0x004ACD50 + 4 * s, s == 0 ? 0x0025E6B0 : s == 3 ? 0x0025E688 : s == 9 ? 0x0025E678 : 0x0025E6C4,
                 "device poll by state: reset when idle, complete when finished, error when failed, running otherwise");
        t.chosen(0x004AD160 + 4 * s, s == 0 ? 0x00260140 : s == 3 ? 0x00260118 : s == 9 ? 0x00260108 : 0x00260154,
                 "second device poll by state: as the first");
    }
    // Seven ADXT states, 0 to 6, index four tables, and each entry is the start of its function
    // plus an offset. State 3 gives 0x0029CFA4 (playing), 0x0029D028 (stop), 0x0029D118 and
    // 0x0029D1C8; state 0 takes the stopped branch in the last three.
    for (uint32_t s = 0; s < 7; ++s) {
        const char* why = "stream wrapper's status dispatch by ADXT state: playing while ADXT plays or ends its output; stop "
                          "unless stopped; loop flag set while stopped, cleared while playing; start while stopped, "
                          "resume while playing";
        t.chosen(0x004B2060 + 4 * s, 0x0029CF70 + (s == 3 || s == 4 ? 0x34u : 0x3Cu), why);
        t.chosen(0x004B2080 + 4 * s, 0x0029CFE0 + (s == 0 ? 0x40u : 0x48u), why);
        t.chosen(0x004B20A0 + 4 * s, 0x0029D0C0 + (s == 0 ? 0x44u : s <= 4 ? 0x58u : 0x78u), why);
        t.chosen(0x004B20C0 + 4 * s, 0x0029D150 + (s == 0 ? 0x3Cu : s <= 4 ? 0x78u : 0x94u), why);
    }
    // The SDK formatter's conversions, as printf knows them; every other character prints nothing.
    for (uint32_t k = 0; k < 73; ++k) {
        // The table starts at the character '0', so entry k stands for '0' + k. Its 73 entries end
        // at 'x' (120 - 48 = 72), the highest character that has a case; 'd' is entry 52, at
        // 0x00416550.
        const char c = (char)('0' + k);
        // The default is the case that prints nothing. Characters between the listed ones, such as
        // the capital X or i, stay on it, so each entry holds a valid address even for a
        // conversion the formatter does not know.
        uint32_t e = 0x00111800;
        if (c == '0') e = 0x001112EC;
        else if (c == 'l') e = 0x00111370;
        else if (c == 'h') e = 0x0011137C;
        else if (c == 'o') e = 0x00111384;
        else if (c == 'x') e = 0x00111440;
        else if (c == 'd') e = 0x00111500;
        else if (c == 'u') e = 0x001115F0;
        else if (c == 'f') e = 0x001116C0;
        else if (c == 's') e = 0x00111714;
        else if (c == 'c') e = 0x001117B8;
        t.chosen(0x00416480 + 4 * k, e,
                 "SDK formatter's conversion table, by character from '0': its entries are the conversions, which "
                 "character goes to which is chosen as printf knows them; every other character prints nothing");
    }

    // ---- The task classes and the top-level flow ----
    for (const TaskStep& s : k_task_steps) {
        // The step is the slot that does the class's work; the four around it are notifications
        // the scheduler makes when a task starts, ends or starts a child.
        t.given(s.table + 68, s.step, s.reading);
        for (uint32_t slot : {56u, 64u, 72u, 76u})
            t.chosen(s.table + slot, 0x00139830,
                     "task scheduler slot (+56 child started, +64 and +76 end, +72 started): the task base's method that "
                     "returns at once (no function is fixed for these slots)");
    }
    t.given(0x004DC320 + 44, 0x002C3670, "the movie task +44: its deletion by the top-level flow");
    // The system task table's three tasks, which its destructor ends and deletes through +44 with 1;
    // the SystemObject's destructor deletes the table through its +8.
    const struct { uint32_t table, destructor; const char* reading; } system_tasks[] = {
        {0x004C8A30, 0x00138F70, "PadTask +44, the deletion with 1 the system task table's destructor makes: "
                                 "func_00138F70, the PadTask's destructor (its flags free it)"},
        {0x004C8960, 0x00138EF0, "FlowTask +44, the deletion with 1 the system task table's destructor makes: "
                                 "func_00138EF0, the flow task's destructor (its flags free it)"},
        {0x004C96E0, 0x00156ED0, "ArchiveReader +44, the deletion with 1 the system task table's destructor makes: "
                                 "func_00156ED0, the reader's destructor (its flags free it)"},
    };
    // These three destructors are reached only at the shutdown chain described above, from the
    // SystemObject through its task table to each task, so a wrong entry would show when a run
    // ends and not while it plays.
    for (const auto& d : system_tasks) t.given(d.table + 44, d.destructor, d.reading);
    t.given(0x004C87D8 + 8, 0x00138DF0,
            "SystemTaskTable +8, the deletion with 1 the SystemObject's destructor makes of its task table: "
            "func_00138DF0, the table's destructor (its three tasks ended and deleted, its flags free it)");
    t.chosen(0x00495040, 0x3D4CCCCD,
             "the fade rate of the screens' fades: 0.05 a frame factor, the step the fade's own initialisation sets (a "
             "fade of twenty frames)");
    t.chosen(0x004FFCCC, 0x43B40000,
             "the variant select's bobbing wrap angle: 360.0 degrees, a whole turn of the highlighted row's bob");
    t.given(0x004DC130 + 44, 0x002C1F10, "VariantSelectTask +44: func_002C1F10, its destructor (the Task's deleting slot)");
    t.given(0x004C8910 + 44, 0x0013BBE0, "ItemMenuTask +44: func_0013BBE0, its destructor (the Task's deleting slot)");
    t.given(0x004C88E8 + 8, 0x0013C360, "ItemMenu +8: func_0013C360, its destroy (through its table at +24)");

    // Entry 0 of the movie table points at the text written by the next line. The name has to
    // equal the one image_of() gives the movie file, or the lookup on the disc would find nothing.
    t.chosen(0x004FFCD0, k_names + 0x80, "the movie name table: movie 0 is the disc's OPEN.MPG");
    t.text(k_names + 0x80, "OPEN.MPG", "the movie name table's movie 0", true);

    // ---- The archive: the file's operations, the resource package, the DVD device, the names ----
    t.given(0x004C9730 + 8, 0x001575C0, "ArchiveFile +8: deleting destructor");
    t.given(0x004C9730 + 12, 0x00157460, "ArchiveFile +12: open by name");
    t.given(0x004C9730 + 20, 0x001572D0, "ArchiveFile +20: start the read");
    t.given(0x004C9730 + 24, 0x00157250, "ArchiveFile +24: still reading");
    t.given(0x004C9730 + 28, 0x00157110, "ArchiveFile +28: close");
    t.given(0x004C9730 + 32, 0x001570E0, "ArchiveFile +32: size");
    t.given(0x004C96B0 + 12, 0x00157510, "ResourcePackage +12: func_00157510, the open by index (its callers pass file indices)");
    t.given(0x004C96B0 + 8, 0x0013D060,
            "ResourcePackage +8: func_0013D060, its deleting destructor (the view reset, the archive file's destructor, "
            "then freed)");
    t.given(0x004C96B0 + 20, 0x001572D0, "ResourcePackage +20: the archive file's start of the read");
    t.given(0x004C96B0 + 24, 0x00156B00, "ResourcePackage +24: func_00156B00, its finish-load step (1 while a read is in progress)");
    t.given(0x004C96B0 + 28, 0x00157110, "ResourcePackage +28: the archive file's close");
    t.given(0x004C96B0 + 32, 0x001570E0, "ResourcePackage +32: the archive file's size");
    const uint32_t dvd[][2] = {{0, 0x0025E6E8}, {4, 0x0025E760}, {8, 0x0025E878}, {16, 0x0025E990}, {20, 0x0025EB08},
                               {24, 0x0025EB60}, {28, 0x0025EBF8}, {32, 0x0025EC30}, {40, 0x0025EDD8}, {44, 0x0025EEC0},
                               {48, 0x0025EEF8}, {56, 0x0025EF00}, {96, 0x0025F088}};
    // Each pair is a slot offset and its function. Slots +64 and +68 are stated separately because
    // their readings explain how cvFs reaches them.
    for (const auto& d : dvd) t.given(0x003FBA58 + d[0], d[1], "the DVD device's interface table: its operation");
    t.given(0x003FBA58 + 64, 0x0025E7F0,
            "the DVD device's interface table +64, the name query cvFs's name operation func_0025B390 forwards: "
            "func_0025E7F0, the device's file-exists test (a name in, an answer out)");
    t.given(0x003FBA58 + 68, 0x0025E5D0,
            "the DVD device's interface table +68, the device query cvFs's func_0025B438 forwards without arguments: "
            "func_0025E5D0, the device's any-transfer-busy test");
    // The memory file device, which the ADX set-up registers before the DVD device: cvFs forwards to
    // the same slots of its table, and the registration calls +4 with cvFs's error forwarding.
    const uint32_t memory_device[][2] = {{0, 0x00262AC0},  {4, 0x00262B18},  {8, 0x00262B30},  {16, 0x00262C38},
                                         {20, 0x00262CD8}, {24, 0x00262D20}, {28, 0x00262DE0}, {32, 0x00262E18},
                                         {40, 0x00262FA0}, {44, 0x00262FF0}, {48, 0x00263028}, {52, 0x00263060},
                                         {56, 0x002630E0}, {96, 0x002631A0}};
    // The same list of slots as the DVD device's loop, with one more at +52. The device is
    // registered first, so its table has to be callable even though no path on the disc names the
    // device.
    for (const auto& d : memory_device)
        t.given(0x00401680 + d[0], d[1], "the memory file device's interface table: its operation");
    const char* name_entry =
        "file-name table: the entries of files 1, 2 and the named file, the addresses of their names (disc data), "
        "where the disc's data holds the texts";
    // Entry i of the table lies at 0x003DA590 + 4 * i and holds the address of a text. The texts
    // stand at least 0x20 bytes apart in k_names, so each name with its closing zero has to fit in
    // 31 characters plus the zero.
    t.chosen(0x003DA590 + 4 * 1, k_names + 0x00, name_entry);
    t.chosen(0x003DA590 + 4 * 2, k_names + 0x20, name_entry);
    t.chosen(0x003DA590 + 4 * k_named_file, k_names + 0x40, name_entry);
    t.text(k_names + 0x00, "SYS\\LOGO.PKG", "file-name table's name of file 1 (disc data)", true);
    t.text(k_names + 0x20, "SND\\BANK.PKG", "file-name table's name of file 2 (disc data)", true);
    t.text(k_names + 0x40, "ROAD\\FILE.BIN", "file-name table's name of the named file (disc data)", true);
    t.text(k_asked_name_address, k_asked_name, "the name the game module asks for", true);
    // This name and the DVD device's lie 8 bytes apart, so a device name here may have at most
    // seven characters before its closing zero.
    t.text(0x004AB010, "MFS",
           "cvFs device name of the memory file device: the program registers the device under the text stored here "
           "and says nothing of it; MFS, which no path of the disc names",
           true);
    t.text(0x004AB018, "DVD",
           "cvFs device name of the DVD device, the default device: the program registers and selects it by the text "
           "stored here and says nothing of it; DVD",
           true);
    // The name has to be that of the list file in image_of(), whose one line names the archive;
    // the archive's own name is stored at 0x0048ED90 below. The three spellings have to stay equal
    // for the archive to be found.
    t.text(0x004A92C0, "FILES.LST", "the DVD device's list file", true);
    t.text(0x004ACF60, "\\",
           "the DVD device's path separator (one character and its end): the program gives its length only; the "
           "backslash the names of the file-name table are written with",
           true);
    // The program appends this to the names it looks up, so it has to match what the image builder
    // writes after each file name in its records.
    t.text(0x004ACF68, ";1",
           "the DVD device's file name suffix (two characters): the program gives its length only; ISO 9660's version "
           "suffix, which the disc image's file records carry",
           true);
    t.text(0x004ACF70, "host",
           "the four-character prefix that sends a list file to the IOP file device: the program gives its length "
           "only; host, the IOP file server's name for the host's files",
           true);
    t.text(0x004AD030, "DVDROM",
           "the whole-disc name, the name that opens the disc itself rather than a file: the program compares with "
           "the text stored here and says nothing of it; DVDROM",
           true);
    t.text(0x0048ED90, "GAME.AFS", "the disc archive's name (disc data)", true);
    // afs() writes these same letters at the head of the archive. Changing one side alone would
    // make the comparison fail and the archive be refused.
    t.text(0x004AA688, "AFS",
           "the archive header's three-byte magic, which the program compares with the head of the disc's archive: "
           "the letters the AFS format begins with, which the disc's archive is written with (the program gives only "
           "their length)",
           true);
    // The comparison covers three characters, the length of k_package_magic without its closing
    // zero, so a longer magic would need more than a change of the constant.
    t.text(0x0041A8F8, k_package_magic,
           "the resource package's three-character magic, which the program compares with the head of every package: "
           "the program gives only its length; the letters the disc's packages are written with",
           true);
    // The file-sector table: each archive file's length in sectors.
    std::map<uint32_t, uint32_t> sectors;
    // The loop gathers the halves of a word in the map first, because two neighbouring files share
    // one 32-bit word and each word is stated once. The lengths come from archive() alone: a test
    // that swaps a file through image_with() for one with another sector count can restate the
    // word through executable()'s overrides.
    for (const auto& [index, bytes] : archive()) {
        const uint32_t at = 0x00488650 + 2 * index;
        // The table holds 16-bit lengths, so the word's address is rounded down to 4 and bit 1
        // picks the half. File 1 lies at 0x00488652: its one sector for 2048 bytes is shifted by
        // 16 and adds 0x00010000 to the word at 0x00488650. A length has to stay below 65536
        // sectors, or it would spill into the other file's half.
        sectors[at & ~3u] |= ((uint32_t)bytes.size() + 2047) / 2048 << ((at & 2) * 8);
    }
    for (const auto& [address, value] : sectors)
        t.chosen_numbers(address, value, "file-sector table: each archive file's length in sectors (follows from the disc's archive)");

    // ---- The memory-card task and its caption ----
    t.given(0x004DC980 + 44, 0x0013CE60, "SaveFlow +44: func_0013CE60, its deleting destructor");
    t.given(0x004DC980 + 100, 0x002D9D90,
            "SaveFlow +100, which its owners call right after storing it, before they set the mode: func_002D9D90, "
            "the set-up (it leaves the mode at 0xFFFF, so it runs before the mode is set)");
    // The release runs before the destructor's other work because it needs the object's pointers
    // still in place; slot +100 is its counterpart and sets them up.
    t.given(0x004DC980 + 104, 0x002D9CD0,
            "SaveFlow +104, called when the object finishes and first in its destructor: func_002D9CD0, the release "
            "of every buffer and object it holds (the card work area's release)");
    t.chosen(0x004DCB10 + 16, 0x002DCFA0,
             "the card work area's own table +16, which the SaveFlow's destructor stores and calls last on the work "
             "part: nothing names the slot's function; func_002DCFA0, the work area's close of its socket, the one "
             "operation of the work area that no code calls directly");
    // The RootObject's own methods over its state word and its hidden byte (+8): slot +28 sets the
    // byte (called with 1 when a fade ends), slot +32 is the query made before drawing, which
    // answers the byte, and slot +24 the readiness query over the state word. The holding classes'
    // root parts (the element layer's, the sprite and rectangle elements') inherit them.
    for (uint32_t root : {0x004C8A90u, 0x004C8E44u, 0x004C9144u, 0x004C9004u}) {
        // The sprite element's +28 is left out here because it is stated below with a reading of
        // its own. The function is the same, so the four roots still behave alike.
        if (root != 0x004C9144) t.given(root + 28, 0x0013C4E0, "RootObject part +28: func_0013C4E0, the hidden-byte setter (u8 +8)");
        t.given(root + 32, 0x0013C4F0, "RootObject part +32: func_0013C4F0, the query before drawing (answers u8 +8)");
        t.given(root + 24, 0x0013C490,
                "RootObject part +24, the readiness query (non-zero = ready): func_0013C490, 1 when the draw entry is "
                "idle or retired");
    }
    // The ElementLayer's StatePacket part, over the StatePacket's table layout: its adjusting
    // entries to the destructor (+8) and to the draw (+16, the send of a packet).
    t.given(0x004C8E30 + 8, 0x0014ED70, "ElementLayer's StatePacket part +8: func_0014ED70, to the destructor");
    t.given(0x004C8E30 + 16, 0x0014ED50, "ElementLayer's StatePacket part +16: func_0014ED50, to the draw");
    t.given(0x004C8E30 + 12, 0x0014ED60,
            "ElementLayer's StatePacket part +12, the packet family's change notification: func_0014ED60, to the "
            "layer's empty method (the part's third entry)");
    t.given(0x004C9144 + 28, 0x0013C4E0, "sprite element's RootObject part +28: func_0013C4E0, the root's hidden-flag setter (u8 +8)");
    // The nine cases lie 0x20 bytes apart from 0x00229CF0 to 0x00229DF0; element 4, for example,
    // goes to 0x00229D70. The straight order is a choice, so a change here moves frame cells and
    // not only code addresses.
    for (uint32_t i = 0; i < 9; ++i)
        t.chosen(0x004A9180 + 4 * i, 0x00229CF0 + 0x20 * i,
                 "nine-slice layout's case table: the case entries in their address order, element i to the i-th entry "
                 "(the entries and the indexing are fixed, not which element gets which)");
    t.chosen(0x004DBC40 + 152, 0x002285F0,
             "the labelled window's widget +152, the fade level (read back through +156 as the opacity): the widget's "
             "opacity forwarder, which sets the active part's");
    t.chosen(0x004DC9F0 + 152, 0x002285F0, "the yes/no window's widget +152, the fade level: the same reading as the labelled window's");
    t.given(0x004DC9F0 + 180, 0x00227260,
            "the yes/no window +180, the item creation (widget, item text list, record; returns the item array and "
            "sets the count): func_00227260, the menu widget's, which the window does not replace");
    // The labelled window and the yes/no window are tasks as well as widgets, so their tables also
    // need the slots the scheduler calls; one helper fills them for both.
    widget_task_slots(t, 0x004DBC40, "the labelled window's widget");
    widget_task_slots(t, 0x004DC9F0, "the yes/no window");
    t.given(0x004DBB80 + 180, 0x00144AD0,
            "the caption's text window part +180, the message selection: func_00144AD0, the text window's, which the "
            "caption does not replace");
    t.given(0x004DBB88 + 116, 0x00145E50,
            "the caption's text element part +116, the canvas clear: func_00145E50, the text element's, which the "
            "caption does not replace");
    t.given(0x004DBB80 + 156, 0x002BB6E0,
            "the caption +156, its disposal (the release calls it with 1): func_002BB6E0, the labelled window's "
            "destructor");
    const uint32_t gs_clut[][2] = {{8, 0x002ADAF0}, {16, 0x002ADA40}, {20, 0x002AD9B0}, {32, 0x002AD700}};
    for (const auto& [slot, function] : gs_clut)
        t.given(0x004DAE10 + slot, function, "GS CLUT: deleting destructor, attach of a shared buffer, release, send");
    // The memory-card client's request jump table: each request code the game posts to the
    // dispatcher's case of the same card operation (the request functions name the operation of
    // their code). Codes 7 and 11 (create a file, create a directory) go to the two create cases,
    // which make the same call.
    const struct { uint32_t code, entry; const char* reading; } cases[] = {
        {2, 0x00130C14, "memory-card request jump table: code 2, the card information, to the get-information case"},
        {5, 0x00130C2C, "memory-card request jump table: code 5, read a file, to the read case"},
        {6, 0x00130C50, "memory-card request jump table: code 6, write a file, to the write case"},
        {10, 0x00130CF4, "memory-card request jump table: code 10, list a directory, to the list case"},
        {12, 0x00130CD8, "memory-card request jump table: code 12, change the current directory, to the change case"},
        {14, 0x00130D68, "memory-card request jump table: code 14, look up one entry, to the look-up case"},
    };
    // The jump table starts at code 2, so code c stands at index c - 2: code 14 is the twelfth
    // word after the first, at 0x00418430. Codes 3, 4, 8, 9 and 13 get no entry here, so a road
    // that posts one of them needs its word added.
    for (const auto& c : cases) t.given(0x00418400 + 4 * (c.code - 2), c.entry, c.reading);
    // These two are marked as chosen rather than given since the cases cannot be told apart by
    // their call; swapping them would give the same result.
    for (const auto& [code, entry] : {std::pair<uint32_t, uint32_t>{7, 0x00130C88}, {11, 0x00130CBC}})
        t.chosen(0x00418400 + 4 * (code - 2), entry,
                 "memory-card request jump table: codes 7 and 11 (create a file, create a directory) to the two create "
                 "cases, which make the same call (which code takes which is not fixed)");
    t.text(0x004B29D8, "PS2D",
           "the icon descriptor's magic, which its builder copies to its head: the program says nothing of the text; "
           "PS2D, the letters the console's save browser looks for in icon.sys",
           true);
    t.text(k_texts + 0xC0, k_save_title, "the save's title (disc data)", true);
    // The seven variants point at one text, so the title does not depend on the variant. The title
    // starts at k_texts + 0xC0 and the answers block at + 0xE0, so it has 32 bytes including its
    // closing zero.
    for (uint32_t v = 0; v < k_variants; ++v) t.chosen(0x00411F20 + 4 * v, k_texts + 0xC0, "the save's title for each variant");
    t.chosen(0x0041A4C8, f32_bits(36.0f),
             "the text line height that measuring uses, which the menu lists take as their row spacing and the "
             "continue prompt as its layout margin: the program reads it and writes no value; 36.0, the default line "
             "height a text element is built with, so that a measured text is as high as its drawn lines");
    // The yes/no window's two answers: its builder takes the text block of the variant from the
    // language table and the two item texts from the block's offsets at +2 and +4, in halfwords.
    const uint32_t answers = k_texts + 0xE0;
    for (uint32_t v = 0; v < k_variants; ++v)
        t.chosen(0x003E8960 + 4 * v, answers,
                 "the language table of the yes/no window's answers, the address of the variant's text block: the "
                 "program gives no text; one block of the disc's texts for every variant");
    // The low half is the count 2 at +0 and the high half the offset 4 at +2. Four halfwords are 8
    // bytes, so the first answer's text starts at answers + 8.
    t.chosen_numbers(answers + 0, 2 | 4u << 16,
                     "the answers' text block: +0, which the builder does not read, the count of its texts (2); +2 the "
                     "offset of the first answer's text, 4 halfwords from the block");
    // Six halfwords are 12 bytes, so the second text starts at answers + 12. The halfword at +6 is
    // 0 and only fills the header up to the first text.
    t.chosen_numbers(answers + 4, 6, "the answers' text block: +4 the offset of the second answer's text, 6 halfwords");
    // Each word holds halfword 0 and then 0xFFFF, and the two words land at answers + 8 and + 12,
    // exactly where the offsets 4 and 6 point. Longer texts would need the second offset moved as
    // well.
    for (uint32_t k = 0; k < 2; ++k)
        t.chosen_numbers(answers + 8 + 4 * k, 0xFFFFu << 16,
                         "an answer's text: an empty text (the escape and the end code), as the disc's messages");
    const uint32_t frame_part[][2] = {{8, 0x00223C00},  {12, 0x00229770}, {20, 0x00229740}, {36, 0x002296A0},
                                      {40, 0x00229690}, {80, 0x00229EF0}, {84, 0x00229F80}, {88, 0x00229A30},
                                      {92, 0x00229970}, {96, 0x00229850}, {100, 0x00229790}};
    for (const auto& [slot, function] : frame_part)
        t.given(0x004D8FE0 + slot, function,
                "the frame part (the caption's window part), from the widget parts' interface and the frame part's "
                "versions: destructor, position, size, opacity, flag byte, readiness, draw step, reset, source set-up, "
                "release");
    // The position starts at the part itself and the size 16 bytes in, so the position accessor
    // returns its argument unchanged and the size accessor adds 16. Swapping the two slots would
    // have the layout take a position for a size.
    t.chosen(0x004D8FE0 + 16, 0x0022A880,
             "the frame part +16, the position query (the address of its position vector, the part itself): a header "
             "accessor that returns its object; the copies of the accessors are alike, which stage's table holds which "
             "is not fixed");
    t.chosen(0x004D8FE0 + 24, 0x0022A890,
             "the frame part +24, the size query (the address of its size pair, +16): a header accessor that returns "
             "its object + 16, as the position query");
    t.given(0x004D8FE0 + 104, 0x0022A8C0,
            "the frame part +104, which the labelled window's builder calls with 1: func_0022A8C0, the frame's "
            "centred-flag setter (part, flag), which lays its nine cells out again");
    // The 2D element classes: the slots the element base and its callers name, each holding the
    // class's own method of that role.
    for (const auto& e : k_element_slots) {
        // One row of k_element_slots names a role and the two functions that fill it, so the
        // sprite and the rectangle element get the same set of slots and a new role cannot be
        // given to one and forgotten for the other.
        t.given(0x004C90D0 + e.slot, e.sprite, reading("sprite element +" + std::to_string(e.slot) + ": " + e.role));
        t.given(0x004C8F90 + e.slot, e.rect, reading("rectangle element +" + std::to_string(e.slot) + ": " + e.role));
    }
    // The removal request's first call (+32) takes the element out of its layer: the screen fade
    // takes an element whose draw entry is not shown as not attached and shows it again through the
    // attach, which inserts it into the layer's list once more.
    t.given(0x004C90D0 + 32, 0x0014DBD0,
            "sprite element +32, the removal request's first call: func_0014DBD0, the detach from the layer (a "
            "removed element counts as not attached)");
    t.given(0x004C8F90 + 32, 0x0014C9A0,
            "rectangle element +32, the removal request's first call: func_0014C9A0, the detach from the layer (a "
            "removed element counts as not attached)");
    // Destructors call this on each root whether or not there is anything to let go, so the slot
    // has to hold a callable method; the empty one leaves the object to the destructor.
    t.chosen(0x004C8A90 + 12, 0x0013C510,
             "RootObject +12, the release hook every destructor of a root calls: no function is given; func_0013C510, "
             "the empty method among the root's own functions in its unit");
    // By the time this slot is called the element has usually left its layer through the class's
    // own detach, so the function put here has to bear a second call. The two base tables get the
    // same one.
    for (uint32_t base : {0x004C91D0u, 0x004C9170u})
        t.chosen(base + 24, 0x0014E7D0,
                 "the element base classes' +24 (Element2D, TexturedElement), which their destructor levels call after "
                 "the class's own detach: no function is given; func_0014E7D0, the base's forget_layer, which leaves an "
                 "element already out of its layer as it is");
    t.given(0x004C9228 + 8, 0x0014EDC0, "GsMemoryBlock +8: func_0014EDC0, its deleting destructor (a merged block)");
    t.given(0x004DAF08 + 8, 0x002AFDB0, "ImageBuffer +8: func_002AFDB0, its deleting destructor (the GS memory given back)");
    t.given(0x004DAEF8 + 8, 0x002AFC00, "ClutBuffer +8: func_002AFC00, its deleting destructor");
    t.given(0x004C9258 + 8, 0x0014FDC0, "TextureArea +8: func_0014FDC0, its deleting destructor (both areas destroyed)");
    // The four GS objects have to go before the memory they describe is freed. With an empty
    // method here they would stay allocated, since no other call gives them back.
    t.chosen(0x004C9240 + 12, 0x0014F7E0,
             "TextureImage +12, which its destructor calls before the memory goes: no function is given; "
             "func_0014F7E0, the release of the four GS objects the texture owns, which nothing else releases");
    t.given(0x004C9240 + 16, 0x0014EE90, "TextureImage +16: func_0014EE90, the upload its users call with their packet chain");
    t.given(0x004CA9B0 + 8, 0x001730B0, "ScreenFade +8: func_001730B0, show");
    t.given(0x004CA9B0 + 12, 0x001734B0, "ScreenFade +12: func_001734B0, hide");
    const uint32_t gs_texture[][2] = {{8, 0x002AF850}, {16, 0x002AF760}, {20, 0x002AF6D0}, {24, 0x002AF560}};
    for (const auto& [slot, function] : gs_texture)
        t.given(0x004DAEC0 + slot, function, "GS texture: deleting destructor, attach of a shared image, release, TEX0_1 refresh");
    t.given(0x004DAEC0 + 32, 0x002AF290,
            "GS texture +32, which the sprite packet's draw calls with its chain: func_002AF290, the texture's send "
            "(its upload when pending, the CLUT's send, the TEX registers), as the CLUT's +32 is the CLUT's");
    // Two 16-bit entries share a word, so the step is 2 and the address grows by 2 for each code.
    // For c = 4 the word at 0x004B2938 is 0x00050004: code 4 gives message 4 and code 5 gives
    // message 5. The 32 codes thus map to themselves.
    for (uint32_t c = 0; c < 32; c += 2) t.chosen_numbers(0x004B2930 + 2 * c, c | (c + 1) << 16, "status messages: message c for status code c");
    t.chosen(0x004B2900, 2, "the card's retry limit");
    t.chosen(0x004B2928, 500, "the free space a save needs");
    const char* save_name =
        "save-name table's texts (the card directory and the save's name of record 0, the bonus save, and of record "
        "1, the game's own): the program reads record r's words +0 and +12 as texts and says nothing of them; names "
        "after the European product code, as the console's saves are named";
    // The save texts stand in slots of 0x20 bytes from k_texts on: two names for each of the two
    // records, then the icon names at +0x80 and +0xA0 and the title at +0xC0. A text with its
    // closing zero has to fit its slot, or the next one would overwrite its end.
    t.text(k_texts + 0x00, "/BESLES-90816BONUS", save_name, true);
    t.text(k_texts + 0x20, "BESLES-90816BONUS", save_name, true);
    t.text(k_texts + 0x40, "/BESLES-90817ASTREON", save_name, true);
    t.text(k_texts + 0x60, "BESLES-90817ASTREON", save_name, true);
    const char* save_record =
        "save-name table: records 0 and 1's words +0 and +12, the addresses of their texts, where the disc's data "
        "holds them (a stretch no code addresses)";
    // A record is 48 bytes long, so record 1's two words lie at +48 and +60. The first word of a
    // record is the directory with its leading slash and the word at +12 the same name without it.
    t.chosen(0x004A9830 + 0, k_texts + 0x00, save_record);
    t.chosen(0x004A9830 + 12, k_texts + 0x20, save_record);
    t.chosen(0x004A9830 + 48, k_texts + 0x40, save_record);
    t.chosen(0x004A9830 + 60, k_texts + 0x60, save_record);
    // The format adds a slash of its own before each argument, so a name that already begins with
    // a slash gives two in a row.
    t.text(0x004B29C0, "/%s/%s",
           "the card path format, which joins a directory name and a file name into a card path: the program gives "
           "its two arguments only; each after a slash",
           true);
    const char* file_name =
        "the names of save files 1 and 2 (the icon model and the icon descriptor): the program gives no text; "
        "icon.icn and icon.sys, the console's usual names";
    t.text(k_texts + 0x80, "icon.icn", file_name, true);
    t.text(k_texts + 0xA0, "icon.sys", file_name, true);
    const char* file_pointer =
        "the addresses of the names of save files 1 and 2, which the save flows read: where the disc's data holds the "
        "two texts";
    // The pointers stand in descending order: save file 1, the icon model, has the higher address
    // and save file 2, the descriptor, the lower.
    t.chosen(0x004FFD30, k_texts + 0x80, file_pointer);
    t.chosen(0x004FFD2C, k_texts + 0xA0, file_pointer);
    t.chosen(0x004FFCDC, 1,
             "the options page's row 0, the save (operation 1): the save-to-card flow (1), which checks the card and "
             "asks before it creates or overwrites the save; not the entry and exit flow (4), whose first state waits "
             "for the end of a status line the caption has typed, which no flow has shown when it is the task's first");
    t.chosen(0x004FFCD8, 2,
             "the options page's row 1, the load (operation 2, the flow state 0x60 preset): the load flow (0 or 2, "
             "whose state 0x60 is its question before a load), 2");
    // The upper bound is included, so this fills 43 words from 0x004FFD34 to 0x004FFDDC. The value
    // 4 is the number of the entry and exit flow, as in the save and load rows above.
    for (uint32_t a = 0x004FFD34; a <= 0x004FFDDC; a += 4) t.chosen(a, 4, "every exit of the card flows goes to the entry and exit flow");
    // Each helper adds the words of its own road to the same table. Eleven of the twelve have a
    // partner in archive() that adds the files the road loads, and the pair has to be changed
    // together; skeleton_words() has words only.
    flow_words(t);
    battle_words(t);
    knockout_words(t);
    select_words(t);
    attract_words(t);
    training_words(t);
    pause_words(t);
    skeleton_words(t);
    stage_run_words(t);
    ladder_words(t);
    collection_words(t);
    options_words(t);
    return t.w;
}

}  // namespace

// The table is built on the first call and kept for the rest of the run, so the reference stays
// valid and later callers pay nothing. Tests vary their copy through executable() and must not
// expect a change in archive() after the first call to reach the sector table.
const std::vector<DiscWord>& words() {
    static const std::vector<DiscWord> table = build();
    return table;
}

// Lays words into a data segment that starts at k_data_base. The file holds bytes up to bss_start,
// and the memory size reaches on to bss_end, so the stretch between them is zeroed by the loader
// and takes no room in the file.
std::vector<uint8_t> laid_out_executable(int release, const std::vector<std::pair<uint32_t, uint32_t>>& words,
                                         uint32_t bss_start, uint32_t bss_end) {
    // Zero is the value of each address that no word names, which is why the word list states the
    // values that matter and leaves the rest out.
    std::vector<uint8_t> data(bss_start - k_data_base, 0);
    // Each address has to lie from k_data_base up to bss_start - 4, since the index is taken
    // without a check. Where two words name one address the later one stands, which executable()
    // uses for its overrides. The bytes are copied in the host's order, so this expects a
    // little-endian host like the guest.
    for (const auto& [address, value] : words) memcpy(&data[address - k_data_base], &value, 4);
    fixtures::ReleaseElf spec;
    spec.release = release;
    // The third value is the data and the fourth the size in memory, counted from k_data_base and
    // not from the end of the data.
    spec.more.push_back({1, k_data_base, data, bss_end - k_data_base});
    return fixtures::release_elf(spec);
}

// Gives the usual executable with some words taken out and others put in, so that a test can show
// what a single word is needed for. The shared table from words() is not changed.
std::vector<uint8_t> executable(const std::vector<Gap>& without, const std::vector<Override>& with) {
    std::vector<std::pair<uint32_t, uint32_t>> kept;
    for (const DiscWord& d : words()) {
        bool left_out = false;
        // A gap is half open: its start is left out and its end is kept. A gap from 0x100 to 0x108
        // drops the words at 0x100 and 0x104. Overlapping gaps do no harm, because one match is
        // enough.
        for (const Gap& g : without) left_out |= d.address >= g.from && d.address < g.to;
        if (!left_out) kept.push_back({d.address, d.value});
    }
    // Overrides come after the filter and at the end of the list, so they win over the table's own
    // word, can refill an address inside a gap, and can add an address the table does not have.
    for (const Override& o : with) kept.push_back({o.address, o.value});
    return laid_out_executable(0, kept, k_bss_start, k_bss_end);
}

// Throws std::out_of_range for an index that has no file. The whole archive is built for one
// lookup, so a caller that needs many files does better to keep the results.
std::vector<uint8_t> file_bytes(uint32_t index) { return archive().at(index); }
// This is the count that afs() writes into its header when it neither cuts nor replaces files.
uint32_t last_file_index() { return archive().rbegin()->first; }

// Both the archive and music_samples() call this, so the reference decode fits the music on the
// disc only as long as the block generator gives the same bytes for the same arguments.
fixtures::AdxFile music() {
    fixtures::AdxFile a;
    a.channels = 1;
    // An ADX block of 18 bytes is a 2-byte scale and 16 bytes of nibbles, thus 32 samples; 400
    // blocks give 12800. The total and the block count below have to change together.
    a.total = 32 * 400;
    a.blocks = adx_test::random_blocks(400, 40);
    return a;
}

// The reference decode from a zero history with the prediction of a 500 Hz cutoff at 44100 Hz.
std::vector<int16_t> music_samples() {
    const fixtures::AdxFile a = music();
    int32_t low[16], p1 = 0, p2 = 0;
    // Turns a nibble into its signed value, 0 to 7 as they are and 8 to 15 as -8 to -1, the same
    // table build() stores for the guest's decoder.
    for (int32_t i = 0; i < 16; ++i) low[i] = i < 8 ? i : i - 16;
    // The block count is the byte length divided by 18. The two factors are the second-order
    // prediction of ADX with 12 fraction bits: 7334 / 4096 is about 1.79 and -3283 / 4096 about
    // -0.80, which is what the ADX formula gives for 500 Hz at 44100 Hz. Another cutoff or sample
    // rate would need new factors.
    std::vector<int16_t> out =
        adx_test::reference_decode(a.blocks.data(), (uint32_t)a.blocks.size() / 18, 18, 7334, -3283, low, &p1, &p2);
    // Fits the output to the sample total in the header. With 400 whole blocks the two are equal
    // at 12800; a total that is not a multiple of 32 would cut the last block's surplus samples
    // here.
    out.resize(a.total);
    return out;
}

std::vector<uint8_t> icon_model() {
    // 1008 is 63 rows of 16 bytes, so the package needs no padding after the entry and its stored
    // length is the model's own.
    std::vector<uint8_t> b(1008);  // whole 16-byte rows: the package entry holds nothing else
    // The factor 11 is odd, so the bytes run through 256 different values before they repeat: byte
    // 0 is 3, byte 1 is 14 and byte 23 is 0, after 256 wraps. A copy that is shifted by less than
    // 256 bytes therefore differs from the original.
    for (uint32_t k = 0; k < b.size(); ++k) b[k] = (uint8_t)(k * 11 + 3);
    return b;
}

std::vector<uint8_t> card_package() {
    // Entry 0 is the icon model and entry 1 a package of its own, which holds the same message
    // table seven times, one for each variant. Whatever variant is active finds a table at its
    // index.
    return resource_package({icon_model(), resource_package(std::vector<std::vector<uint8_t>>(k_variants, message_table()))});
}

std::vector<uint8_t> movie(const std::string& folder) {
    // A file that cannot be opened raises no error here: the stream yields nothing and the result
    // is an empty vector, which image_of() takes as a disc without a movie.
    std::ifstream in(folder + "/video.mpg", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {
std::vector<uint8_t> image_of(const std::vector<uint8_t>& movie, const std::string& boot, std::vector<uint8_t> archive) {
    // SYSTEM.CNF names the boot file in the form the console expects, with one backslash and the
    // version suffix, and each line ends in a carriage return and a line feed. The executable is
    // not put into the image; boot is its name only.
    std::vector<fixtures::IsoFile> files = {
        {"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\" + boot + ";1\r\nVER = 1.00\r\n")},
        {"FILES.LST", fixtures::bytes("GAME.AFS\n")},
        {"GAME.AFS", std::move(archive)},
    };
    // Without a movie the file is left out altogether and not added empty, although the movie name
    // table still names it, so a test can run the disc with the movie absent.
    if (!movie.empty()) files.push_back({"OPEN.MPG", movie});
    return fixtures::build_iso(files);
}
}  // namespace

std::vector<uint8_t> image(const std::vector<uint8_t>& movie, const std::string& boot, uint32_t files_before) {
    // files_before shortens the archive, while the sector table in the executable still lists the
    // full set of files.
    return image_of(movie, boot, afs(files_before));
}

std::vector<uint8_t> image_with(const std::vector<uint8_t>& movie, const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& files) {
    // The bound ~0u keeps the whole archive, and the boot name is fixed because these discs differ
    // from the usual one only in the files passed in.
    return image_of(movie, "SLES_908.17", afs(~0u, files));
}

}  // namespace road_disc
