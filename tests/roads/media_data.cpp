#include "tests/roads/media_data.h"

#include "tests/fixtures/iso_builder.h"
#include "tests/guest/cri_adx/adx_reference.h"

namespace road_media {

using road_start::DataWord;

void put(std::vector<DataWord>& w, uint32_t address, uint32_t value) { w.push_back({address, value}); }

void put_text(std::vector<DataWord>& w, uint32_t address, const std::string& text) {
    std::vector<uint8_t> b(text.begin(), text.end());
    b.resize((b.size() + 4) & ~3u, 0);
    for (size_t i = 0; i < b.size(); i += 4)
        put(w, address + (uint32_t)i, b[i] | b[i + 1] << 8 | b[i + 2] << 16 | (uint32_t)b[i + 3] << 24);
}

namespace {

// Slots of class tables: {table, slot offset, function}.
struct Slot {
    uint32_t table, offset, function;
};
void put_slots(std::vector<DataWord>& w, const std::vector<Slot>& slots) {
    for (const Slot& s : slots) put(w, s.table + s.offset, s.function);
}

// The task classes the scheduler steps on these roads: slot +68 is their step.
const Slot k_task_steps[] = {
    {0x004CD870, 68, 0x001B6720},  // SoundLayerTask, the stream task
    {0x004C8A30, 68, 0x0013E140},  // PadTask
    {0x004C8960, 68, 0x0013D450},  // FlowTask, the top-level flow
    {0x004C96E0, 68, 0x00156BB0},  // ArchiveReader
    {0x004DCD20, 68, 0x002DFD70},  // the interlude task
    {0x004DC320, 68, 0x002C3740},  // the movie task
};

// The words the descriptions give for the code along these roads, besides the start-up's, the
// pads' and the engine's and frame's of start_data.cpp: class tables (the slot a caller uses and
// the function that a description names for it) and the file-name table's entries.
std::vector<DataWord> described_words() {
    std::vector<DataWord> w;
    // The engine: the application's frame callback, the main layer group's deleting destructor,
    // the aligned buffers' and the pad device's vertical-blank callback.
    put_slots(w, {
        {0x004D9E90, 12, 0x00237620}, {0x004DA5F0, 8, 0x002A09D0}, {0x004DAD68, 8, 0x002AB360}, {0x004DA7FC, 8, 0x002A4580},
    });
    // The system's layout view (its projection, its view part's destructor, draw and packet
    // pair) and the render-state packets it opens with.
    put_slots(w, {
        {0x004C9DD0, 44, 0x002A0E50}, {0x004C9DD0, 52, 0x00161FA0},
        {0x004C9DE0, 8, 0x00162880}, {0x004C9DE0, 12, 0x00162890}, {0x004C9DE0, 16, 0x002A0880}, {0x004C9DE0, 20, 0x002A0830},
        {0x004DAFD0, 8, 0x002B13D0}, {0x004DAF90, 8, 0x002B1020}, {0x004DAF90, 16, 0x002B0F40},
    });
    // The sound and movie layer: the file sources and ADXF file objects, the sound bank, the
    // stream channels and wrappers.
    put_slots(w, {
        {0x004DADF0, 8, 0x002AD5C0}, {0x004DADF0, 16, 0x002AD5B0}, {0x004DA390, 8, 0x0029D520}, {0x004DA390, 16, 0x0029D500},
        {0x004DA3B0, 8, 0x0029D8E0}, {0x004DA3B0, 12, 0x0029D860}, {0x004DA3B0, 20, 0x0029DB00},
        {0x004DA3D0, 8, 0x0029DD90}, {0x004DA3D0, 12, 0x0029DD20}, {0x004DA3D0, 20, 0x0029DB00},
        {0x004CD850, 12, 0x001B6510}, {0x004CD8D0, 8, 0x001B7B20}, {0x004DA368, 8, 0x0029D3A0},
    });
    // The archive file's operations, which the resource package answers too (the sound bank
    // load and the whole-file loads reach them through its table).
    put_slots(w, {
        {0x004C9730, 8, 0x001575C0}, {0x004C9730, 12, 0x00157460}, {0x004C9730, 20, 0x001572D0}, {0x004C9730, 24, 0x00157250},
        {0x004C9730, 28, 0x00157110}, {0x004C9730, 32, 0x001570E0},
        {0x004C96B0, 20, 0x001572D0}, {0x004C96B0, 24, 0x00156B00}, {0x004C96B0, 28, 0x00157110}, {0x004C96B0, 32, 0x001570E0},
    });
    for (const Slot& s : k_task_steps) put(w, s.table + s.offset, s.function);
    // The movie task's deletion by the top-level flow.
    put(w, 0x004DC320 + 44, 0x002C3670);
    // The DVD device's interface table.
    const uint32_t dvd[][2] = {{0, 0x0025E6E8}, {4, 0x0025E760}, {8, 0x0025E878}, {16, 0x0025E990}, {20, 0x0025EB08},
                               {24, 0x0025EB60}, {28, 0x0025EBF8}, {32, 0x0025EC30}, {40, 0x0025EDD8}, {44, 0x0025EEC0},
                               {48, 0x0025EEF8}, {56, 0x0025EF00}, {96, 0x0025F088}};
    for (const auto& d : dvd) put(w, 0x003FBA58 + d[0], d[1]);
    // The file-name table: the entries of the files the roads name (the others point at the
    // empty text at guest address 0).
    put(w, 0x003DA590 + 4 * k_named_file, 0x00430040);
    put(w, 0x003DA590 + 4 * 1, 0x00430000);
    put(w, 0x003DA590 + 4 * 2, 0x00430020);
    return w;
}

// Archive files: a package magic and an empty package, the whole-file loads of the subsystem
// creation (files 1560 and 2225 + the variant's offset), the named file, the bank and the music.
const char k_package_magic[] = "PKG";

std::vector<uint8_t> pattern(uint32_t index, uint32_t size) {
    std::vector<uint8_t> b(size);
    for (uint32_t k = 0; k < size; ++k) b[k] = (uint8_t)(index * 37 + k * 7 + (k >> 8));
    return b;
}

// A sound bank: a package of two entries, the bank's registration record (its word +8 the bytes
// the driver is sent) and the bank's data block (word +8 its size, half-word +50 its id).
std::vector<uint8_t> bank() {
    std::vector<uint8_t> b = {'P', 'K', 'G', 0, 2, 0, 0x00, 0x80, 16, 0, 0, 0, 48, 0, 0, 0};
    for (uint32_t i = 0; i < 32; ++i) b.push_back((uint8_t)(i == 8 ? 32 : i > 8 && i < 12 ? 0 : 0xA0 + i));
    std::vector<uint8_t> block(1024);
    for (uint32_t i = 0; i < block.size(); ++i) block[i] = (uint8_t)(i * 13);
    block[8] = 0, block[9] = 4, block[10] = 0, block[11] = 0;
    block[50] = 7, block[51] = 0;
    b.insert(b.end(), block.begin(), block.end());
    return b;
}

std::map<uint32_t, std::vector<uint8_t>> archive(const DiscAdditions& more = {}) {
    std::map<uint32_t, std::vector<uint8_t>> f;
    f[1] = pattern(1, 2048);
    f[2] = pattern(2, 100);
    f[k_named_file] = pattern(k_named_file, 10000);
    f[k_bank_file] = bank();
    f[k_music_file] = music().bytes();
    f[1560] = pattern(1560, 3000);
    f[2225] = {'P', 'K', 'G', 0, 0, 0, 0x00, 0x80};
    for (const auto& [index, bytes] : more.files) f[index] = bytes;
    return f;
}

// The AFS archive of those files, each at a sector boundary.
std::vector<uint8_t> afs(const DiscAdditions& more) {
    const auto files = archive(more);
    const uint32_t n = files.rbegin()->first;
    const uint32_t first = (8 + 8 * n + 2047) / 2048 * 2048;
    std::vector<uint8_t> b(first, 0);
    b[0] = 'A', b[1] = 'F', b[2] = 'S';
    auto le32 = [&](uint32_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + (uint32_t)k] = (uint8_t)(v >> (8 * k));
    };
    le32(4, n);
    for (uint32_t i = 1; i <= n; ++i) {
        auto it = files.find(i);
        const uint32_t size = it == files.end() ? 0 : (uint32_t)it->second.size();
        le32(8 * i, (uint32_t)b.size());
        le32(8 * i + 4, size);
        if (size) b.insert(b.end(), it->second.begin(), it->second.end());
        b.resize((b.size() + 2047) / 2048 * 2048, 0);
    }
    return b;
}

// Disc data that no description gives and that these roads need to run on, each with the
// reason it takes the value it has.
std::vector<DataWord> disc_words(Flow flow, const DiscAdditions& more) {
    std::vector<DataWord> w;
    // The thread entries of the engine's threads (slot +8 of each thread record's table): no
    // description gives them. The road's stand-ins run the body each class describes: the
    // dispatcher's and the movie manager's run loops and the pad device's message loop; the
    // EngineObject's thread runs the road (media_road.cpp).
    put(w, 0x004DABA0 + 8, k_dispatcher_body);
    put(w, 0x004DAAC8 + 8, k_engine_body);
    put(w, 0x004DA430 + 8, k_movie_manager_body);
    put(w, 0x004DA7C0 + 8, k_pad_device_body);
    // The other scheduler slots of the task classes (+56 child started, +64 and +76 end, +72
    // started): the task base's method that returns at once, which no description places.
    for (const Slot& s : k_task_steps)
        for (uint32_t slot : {56u, 64u, 72u, 76u}) put(w, s.table + slot, 0x00139830);
    // The test packet's slot +12, which the element layer's reset calls last: the same method.
    put(w, 0x004DAFD0 + 12, 0x00139830);
    // The partition file source's kind query (1): the layer's function that returns 1.
    put(w, 0x004DA390 + 12, 0x0029E330);
    // The resource package's open and deleting destructor: its callers pass file indices (the
    // bank, the whole-file loads), so its open is the open by index; its destructor the archive
    // file's, which closes it and frees it.
    put(w, 0x004C96B0 + 8, 0x001575C0);
    put(w, 0x004C96B0 + 12, 0x00157510);
    // The ADX library registers its servers separately (class 2 the ADXT server, class 4 the
    // ADX server): with one registration in class 5 alone, the disc archive's blocking load in
    // the subsystem creation, which runs on the only thread that runs class 5, never ends.
    put(w, 0x003EDBEC, 1);
    // The command-buffer exchanges may send (the ADX library's finish clears it).
    put(w, 0x003FAE1C, 1);
    // The ADX stream handles: ADXT's range, ADXF's range.
    put(w, 0x003F91F4, 0);
    put(w, 0x003F91F8, 24);
    put(w, 0x003F91FC, 24);
    put(w, 0x003F9200, 16);
    // The file starts' end position: past any file.
    put(w, 0x003FA148, 0x7FFFFFFF);
    // Three stream channels, as the add and remove limits expect.
    put(w, 0x004FF994, 3);
    // The ADX low-nibble table: the nibble read as a signed number.
    for (uint32_t i = 0; i < 16; ++i) put(w, 0x004AA458 + 4 * i, i < 8 ? i : i - 16);
    // Dispatch tables by state: the end-of-input check (file modes wait for the file's end,
    // memory has it at once, an Sj start never); the drive layer's stop dispatch (abort while
    // requested or reading, reset when failed, done otherwise); the devices' polls (reset when
    // idle, complete when finished, error when failed, running otherwise); the stream wrapper's
    // status dispatch (playing while ADXT plays or ends its output; stop unless stopped; loop
    // flag set while stopped, cleared while playing; start while stopped, resume while playing).
    const uint32_t end_of_input[5] = {0x002597F8, 0x002597F8, 0x00259820, 0x00259828, 0x002597F8};
    for (uint32_t i = 0; i < 5; ++i) put(w, 0x004AB9D0 + 4 * i, end_of_input[i]);
    for (uint32_t s = 0; s < 10; ++s) {
        const bool running = s == 1 || s == 2;
        put(w, 0x004AC860 + 4 * s, running ? 0x0025C930 : s == 9 ? 0x0025C9A8 : 0x0025C9B0);
        put(w, 0x004AC890 + 4 * s, running ? 0x0025CB18 : s == 9 ? 0x0025CB38 : 0x0025CB40);
        put(w, 0x004ACD50 + 4 * s, s == 0 ? 0x0025E6B0 : s == 3 ? 0x0025E688 : s == 9 ? 0x0025E678 : 0x0025E6C4);
        put(w, 0x004AD160 + 4 * s, s == 0 ? 0x00260140 : s == 3 ? 0x00260118 : s == 9 ? 0x00260108 : 0x00260154);
    }
    for (uint32_t s = 0; s < 7; ++s) {
        put(w, 0x004B2060 + 4 * s, 0x0029CF70 + (s == 3 || s == 4 ? 0x34u : 0x3Cu));
        put(w, 0x004B2080 + 4 * s, 0x0029CFE0 + (s == 0 ? 0x40u : 0x48u));
        put(w, 0x004B20A0 + 4 * s, 0x0029D0C0 + (s == 0 ? 0x44u : s <= 4 ? 0x58u : 0x78u));
        put(w, 0x004B20C0 + 4 * s, 0x0029D150 + (s == 0 ? 0x3Cu : s <= 4 ? 0x78u : 0x94u));
    }
    // The SDK formatter's conversions, as printf knows them; every other character prints nothing.
    for (uint32_t k = 0; k < 73; ++k) {
        const char c = (char)('0' + k);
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
        put(w, 0x00416480 + 4 * k, e);
    }
    // The top-level flow's jump table: state 0 and every state but 1 go on to state 1; state 1
    // stays there (idle), or runs the movie state, which plays movie 0 and goes on to state 7.
    for (uint32_t s = 0; s < 18; ++s)
        put(w, 0x00418950 + 4 * s, 0x0013D450 + (s == 1 && flow == Flow::movie ? 0x130u : 0x5Cu));
    // Texts: the cvFs device names, the DVD device's list file, path separator, version suffix,
    // host-file prefix and whole-disc name, the disc archive's name, the AFS and package magics.
    put_text(w, 0x004AB010, "MFS");
    put_text(w, 0x004AB018, "DVD");
    put_text(w, 0x004A92C0, "FILES.LST");
    put_text(w, 0x004ACF60, "\\");
    put_text(w, 0x004ACF68, ";1");
    put_text(w, 0x004ACF70, "host");
    put_text(w, 0x004AD030, "DVDROM");
    put_text(w, 0x0048ED90, "GAME.AFS");
    put_text(w, 0x004AA688, "AFS");
    put_text(w, 0x0041A8F8, k_package_magic);
    // The names of the file-name table's entries (in a stretch of the data no code addresses)
    // and the name the game module asks for.
    put_text(w, 0x00430000, "SYS\\LOGO.PKG");
    put_text(w, 0x00430020, "SND\\BANK.PKG");
    put_text(w, 0x00430040, k_table_name);
    put_text(w, k_asked_name_address, k_asked_name);
    // The file-sector table: each archive file's length in sectors.
    std::map<uint32_t, uint32_t> sectors;
    for (const auto& [index, bytes] : archive(more)) {
        const uint32_t at = 0x00488650 + 2 * index;
        sectors[at & ~3u] |= ((uint32_t)bytes.size() + 2047) / 2048 << ((at & 2) * 8);
    }
    for (const auto& [address, value] : sectors) put(w, address, value);
    // The movie name table: movie 0.
    put(w, 0x004FFCD0, 0x00430080);
    put_text(w, 0x00430080, "OPEN.MPG");
    return w;
}

}  // namespace

std::vector<uint8_t> file_bytes(uint32_t index) { return archive().at(index); }

fixtures::AdxFile music() {
    fixtures::AdxFile a;
    a.channels = 1;
    a.total = 32 * 400;
    a.blocks = adx_test::random_blocks(400, 40);
    return a;
}

// The reference decode from a zero history with the prediction of a 500 Hz cutoff at 44100 Hz.
std::vector<int16_t> music_samples() {
    const fixtures::AdxFile a = music();
    int32_t low[16], p1 = 0, p2 = 0;
    for (int32_t i = 0; i < 16; ++i) low[i] = i < 8 ? i : i - 16;
    std::vector<int16_t> out =
        adx_test::reference_decode(a.blocks.data(), (uint32_t)a.blocks.size() / 18, 18, 7334, -3283, low, &p1, &p2);
    out.resize(a.total);
    return out;
}

std::vector<road_start::DataWord> words(Flow flow, const DiscAdditions& more) {
    return road_start::joined({road_start::startup_words(), road_start::pad_words(), road_start::pad_disc_words(),
                               road_start::engine_words(), road_start::frame_words(), described_words(),
                               disc_words(flow, more), more.words});
}

std::vector<uint8_t> image(const std::vector<uint8_t>& movie, const DiscAdditions& more) {
    std::vector<fixtures::IsoFile> files = {
        {"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\nVER = 1.00\r\n")},
        {"FILES.LST", fixtures::bytes("GAME.AFS\n")},
        {"GAME.AFS", afs(more)},
    };
    if (!movie.empty()) files.push_back({"OPEN.MPG", movie});
    return fixtures::build_iso(files);
}

}  // namespace road_media
