#include "tests/roads/start_data.h"

#include <cstring>

#include "tests/fixtures/iso_builder.h"
#include "tests/fixtures/release_elf.h"

namespace road_start {

// In address order: the constructor list follows the initialisers' addresses, so the VU1
// program table's initialiser runs before the one that reads four of its words.
const uint32_t k_initialisers[44] = {
    0x004BE700, 0x004BE730, 0x004BE780, 0x004BE850, 0x004BE8A0, 0x004BE8E0, 0x004BF5B0, 0x004BF740, 0x004BF7B0,
    0x004C2140, 0x004C2220, 0x004C22B0, 0x004C2310, 0x004C2370, 0x004C3F60, 0x004C3FD0, 0x004C4040, 0x004C40C0,
    0x004C4130, 0x004C4170, 0x004C41B0, 0x004C41F0, 0x004C4200, 0x004C42C0, 0x004C4330, 0x004C4370, 0x004C4380,
    0x004C43C0, 0x004C4450, 0x004C44F0, 0x004C54C0, 0x004C5550, 0x004C5570, 0x004C5640, 0x004C5790, 0x004C7D70,
    0x004C7F90, 0x004C8010, 0x004C8090, 0x004C8100, 0x004C81F0, 0x004C85C0, 0x004C85E0, 0x004C8680,
};

std::vector<DataWord> startup_words() {
    std::vector<DataWord> w = {
        // The kernel set-up's two search pairs: number 131 served by the word search, number 90
        // by the word copy, which its search for the kernel's handler table relies on.
        {0x003D6F00, 131}, {0x003D6F04, 0x001187B0}, {0x003D6F08, 90}, {0x003D6F0C, 0x00118778},
        // The timer service not yet set up: no handler, no running alarm callback.
        {0x003D7E88 + 8, 0xFFFFFFFF}, {0x003D7E88 + 28, 0xFFFFFFFF},
        // The file client's three semaphores not yet created.
        {0x003D6884, 0xFFFFFFFF}, {0x003D6888, 0xFFFFFFFF}, {0x003D688C, 0xFFFFFFFF},
        // Newlib's heap break. Its value is disc data no description gives: the end of the
        // zero-filled area, where the break of a program laid out like this one starts.
        {0x003D67D4, k_bss_end},
    };
    // The DMA library's channel table: the register block of each of the ten channels.
    const uint32_t channels[10] = {0x10008000, 0x10009000, 0x1000A000, 0x1000B000, 0x1000B400,
                                   0x1000C000, 0x1000C400, 0x1000C800, 0x1000D000, 0x1000D400};
    for (uint32_t c = 0; c < 10; ++c) w.push_back({0x003D6570 + 4 * c, channels[c]});
    // The file client's asynchronous slots, all free.
    for (uint32_t i = 0; i < 32; ++i) w.push_back({0x003D67F8 + 4 * i, 0xFFFFFFFF});
    // The GS image transfer's format cases, upload and read-back, by the formats' pixel sizes:
    // the engine's GS set-up clears GS memory with 32-bit uploads.
    for (uint32_t f = 0; f <= 58; ++f) {
        uint32_t upload = 0x0010527C, readback = 0x00105714;  // the empty case
        if (f == 0 || f == 48) upload = 0x0010523C, readback = 0x001055D4;  // 4 bytes a pixel
        else if (f == 1 || f == 49) upload = 0x00105248, readback = 0x0010560C;  // 3
        else if (f == 2 || f == 10 || f == 50 || f == 58) upload = 0x0010525C, readback = 0x0010565C;  // 2
        else if (f == 19 || f == 27) upload = 0x00105268, readback = 0x00105694;  // 1
        else if (f == 20 || f == 36 || f == 44) upload = 0x00105274, readback = 0x001056C8;  // half
        w.push_back({0x00415B00 + 4 * f, upload});
        w.push_back({0x00415D10 + 4 * f, readback});
    }
    for (uint32_t i = 0; i < 44; ++i) w.push_back({0x004C86C0 + 4 * i, k_initialisers[i]});
    return w;
}

std::vector<DataWord> pad_words() {
    std::vector<DataWord> w = {
        // TypeTag: deleting destructor, equality.
        {0x004DA860 + 8, 0x002A4EE0}, {0x004DA860 + 12, 0x002A4EC0},
        // PadChannel: deleting destructor, connected test, reader-kind test, update.
        {0x004DA840 + 8, 0x002A4CA0}, {0x004DA840 + 12, 0x002A46A0}, {0x004DA840 + 16, 0x002A4640},
        {0x004DA840 + 20, 0x002A4A10},
        // The reader base while it is constructed: its clear.
        {0x004DA780 + 24, 0x002A3E60},
        // The pad device's poll target: its thread getter and its poll.
        {0x004DA7E8 + 8, 0x002A4550}, {0x004DA7E8 + 16, 0x002A4560},
        // PadPollMessage: deleting destructor, execute.
        {0x004DA870 + 8, 0x002A4F90}, {0x004DA870 + 12, 0x002A4F60},
    };
    // The three readers (analog, none, digital): destructor, frame step, tag, clear, read.
    const uint32_t readers[3][3] = {{0x004DA880, 0x002A5480, 0x002A5530},
                                    {0x004DA8D0, 0x002A5540, 0x002A55F0},
                                    {0x004DA900, 0x002A5600, 0x002A56B0}};
    for (const auto& r : readers) {
        w.push_back({r[0] + 8, r[1]});
        w.push_back({r[0] + 12, 0x002A53B0});
        w.push_back({r[0] + 20, r[2]});
        w.push_back({r[0] + 24, 0x002A3E60});
        w.push_back({r[0] + 28, 0x002A3E10});
    }
    // The frame core's button timing: the case of each of the twelve slots, hold times and press
    // timing, in the slots' button order.
    const uint32_t hold_cases[12] = {0x70, 0x90, 0xb0, 0xd0, 0xf0, 0x110, 0x130, 0x150, 0x170, 0x190, 0x1b0, 0x1d0};
    const uint32_t press_cases[12] = {0xa0, 0x110, 0x180, 0x1f0, 0x260, 0x2d0, 0x340, 0x3b0, 0x420, 0x490, 0x500, 0x570};
    for (uint32_t i = 0; i < 12; ++i) {
        w.push_back({0x004189E0 + 4 * i, 0x0013F900 + hold_cases[i]});
        w.push_back({0x004189B0 + 4 * i, 0x0013F300 + press_cases[i]});
    }
    return w;
}

std::vector<DataWord> pad_disc_words() {
    std::vector<DataWord> w = {
        // The mode-change test of each reader: the base form for the reader of no pad, so that a
        // pad that appears is detected; the tolerant form for the analog and digital readers.
        {0x004DA880 + 32, 0x002A52D0}, {0x004DA8D0 + 32, 0x002A3D70}, {0x004DA900 + 32, 0x002A52D0},
    };
    // The state step's cases by pad state: a stable pad (6) has its frame read, a port without a
    // pad (0) is cleared as no pad, every other state is unusable for now.
    for (uint32_t s = 0; s < 8; ++s)
        w.push_back({0x004B2690 + 4 * s, s == 6 ? 0x002A3C18u : s == 0 ? 0x002A3C60u : 0x002A3CA8u});
    return w;
}

std::vector<DataWord> engine_words() {
    std::vector<DataWord> w = {
        // The CRI IOP server that the ADX set-up binds to.
        {0x003FAE14, 0x90000200},
        // The ADX task: its vertical-blank operation, its frame operation (the service registry
        // calls it), and the registration's deleting destructor.
        {0x004DA3F0 + 8, 0x0029E060}, {0x004DA3FC + 12, 0x0029E340}, {0x004DACB0 + 8, 0x002AA490},
    };
    // The stream buffers' interfaces (memory, ring and chunk-list buffers): destroy, identity,
    // reset, get, unget, put and bytes in line at +12 to +36.
    const uint32_t kinds[3][8] = {
        {0x00406450, 0x00266220, 0x002662D8, 0x00266418, 0x002664F8, 0x00266728, 0x00266638, 0x002664B0},
        {0x00406938, 0x00266C50, 0x00266D08, 0x00266D20, 0x00266E20, 0x002671F0, 0x00267020, 0x00266DD0},
        {0x0040A970, 0x00267870, 0x00267928, 0x00267A68, 0x00267C70, 0x00267F98, 0x00267E20, 0x00267B70}};
    for (const auto& k : kinds)
        for (uint32_t i = 1; i < 8; ++i) w.push_back({k[0] + 8 + 4 * i, k[i]});
    return w;
}

std::vector<DataWord> frame_words() {
    std::vector<DataWord> w = {
        // DisplayRequest: deleting destructor, execute; the EngineObject's display part: its
        // display change; the DisplayModeRecord copy: its deleting destructor.
        {0x004DAB70 + 8, 0x002A81A0}, {0x004DAB70 + 12, 0x002A8410}, {0x004DAB0C + 12, 0x002A8060},
        {0x004DAB80 + 8, 0x002A84D0},
        // FrameMessage: deleting destructor, execute; its target part: the frame step; the
        // EngineObject's vertical-blank part: the kick.
        {0x004DAB50 + 8, 0x002A7F60}, {0x004DAB50 + 12, 0x002A7F30}, {0x004DAAFC + 12, 0x002A8040},
        {0x004DAAF0 + 8, 0x002A8020},
        // The dispatcher's four interfaces: the client dispatch of their source.
        {0x004DABC8 + 12, 0x002A9800}, {0x004DABD8 + 12, 0x002A9820}, {0x004DABE8 + 12, 0x002A9840},
        {0x004DABF8 + 12, 0x002A9860},
        // The frame clock's four interfaces: their callbacks.
        {0x004DACD0 + 8, 0x002AA600}, {0x004DACDC + 8, 0x002AA8C0}, {0x004DACE8 + 8, 0x002AA8D0},
        {0x004DACF4 + 8, 0x002AA8E0},
        // The DisplayBuffers' GS-interrupt part: its callback entry.
        {0x004DAE4C + 8, 0x002ADE90},
        // Sends: TestStatePacket, ScissorPacket, the engine's flat sprite and coloured strip.
        {0x004DAFD0 + 16, 0x002B12C0}, {0x004DAFF0 + 16, 0x002B14A0}, {0x004DAA60 + 16, 0x002A74B0},
        {0x004DA9A0 + 16, 0x002A61A0},
        // ScreenDrawChain: begin.
        {0x004DAE70 + 12, 0x002AE300},
        // The create and release pair of the EngineObject (its own, which builds the screen chain
        // and uploads the resident microcode) and of the main layer group (the draw target's,
        // which builds a plain chain): the display change calls +16 to create the packet and +20
        // to release it, the main group's creation calls its set-up +16; the group issue +12.
        {0x004DAAA0 + 16, 0x002A05D0}, {0x004DAAA0 + 20, 0x002A0580}, {0x004DA5F0 + 12, 0x002A0280},
        {0x004DA5F0 + 16, 0x002A0880}, {0x004DA5F0 + 20, 0x002A0830},
        // TransformNode: its update.
        {0x004DA6A0 + 16, 0x002A2210},
    };
    // InterruptMessage classes: deleting destructor and execute (the four executes are the same
    // code), in the order of their tables.
    const uint32_t messages[4][3] = {{0x004DAC20, 0x002A9610, 0x002A9550},
                                     {0x004DAC30, 0x002A9680, 0x002A9580},
                                     {0x004DAC40, 0x002A96F0, 0x002A95B0},
                                     {0x004DAC50, 0x002A9760, 0x002A95E0}};
    for (const auto& m : messages) {
        w.push_back({m[0] + 8, m[1]});
        w.push_back({m[0] + 12, m[2]});
    }
    return w;
}

std::vector<DataWord> frame_disc_words() {
    // A plain draw chain's begin: the same frame set-up as the screen chain's, the current draw
    // environment and the chain's scissor ("a frame's chain begins with the draw environment, the
    // scissor"); which function its table holds is disc data.
    return {{0x004DAE60 + 12, 0x002AE300}};
}

std::vector<DataWord> joined(std::initializer_list<std::vector<DataWord>> lists) {
    std::vector<DataWord> w;
    for (const auto& list : lists) w.insert(w.end(), list.begin(), list.end());
    return w;
}

std::vector<uint8_t> executable(const std::vector<DataWord>& words) {
    std::vector<uint8_t> data(k_bss_start - k_data_base, 0);
    for (const DataWord& d : words) memcpy(&data[d.address - k_data_base], &d.value, 4);
    fixtures::ReleaseElf spec;
    spec.release = 0;
    spec.more.push_back({1, k_data_base, data, k_bss_end - k_data_base});
    return fixtures::release_elf(spec);
}

std::vector<uint8_t> image() {
    return fixtures::build_iso({{"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\nVER = 1.00\r\n")}});
}

}  // namespace road_start
