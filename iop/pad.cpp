/*
 * Keeps the guest buffer address of two pad ports and, at each vertical blank, builds a 128-byte
 * block for each open port and writes it to guest memory. pad_open_port stores the address that
 * pad_update tests, so a port gets no blocks until it has been opened. The input block is read
 * with relaxed atomics, while the optional word source is published with release and read with
 * acquire.
 */
#include "iop/pad.h"

#include <cstdlib>
#include <cstring>

#include "audio/audio.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

PadInputBlock g_pad_input = {{0, 0}, {{128, 128, 128, 128}, {128, 128, 128, 128}}, 0, {}};

namespace {

struct PadPorts {
    u32 buffer[2];
    u32 counter;
    s32 pad2 = -1;  // KVORAN_PAD2, read on first use
    PadWordSource source = nullptr;
};

PadPorts g_pads;

bool pad2_forced() {
    if (g_pads.pad2 < 0) {
        const char* v = getenv("KVORAN_PAD2");
        g_pads.pad2 = v && atoi(v) != 0;
    }
    return g_pads.pad2 != 0;
}

void put16(u8* b, u32 offset, u16 v) { memcpy(b + offset, &v, 2); }
void put32(u8* b, u32 offset, u32 v) { memcpy(b + offset, &v, 4); }

// A connected analog controller, as the guest's pad library reads its DMA block.
void connected_block(u8 b[128], u32 port, u32 counter, u16 word) {
    memset(b, 0, 128);
    b[0] = 0x00;
    b[1] = 0x73;
    // The block has 0 for a held button, the reverse of the input word: 0x0001 goes out as 0xFFFE.
    put16(b, 2, (u16)~word);
    for (u32 i = 0; i < 4; ++i) b[4 + i] = __atomic_load_n(&g_pad_input.analog[port][i], __ATOMIC_RELAXED);
    put16(b, 80, 0x0041);
    put16(b, 82, 0x0073);
    put32(b, 88, counter);
    put32(b, 96, 8);
    b[100] = 1;
    b[101] = 0x73;
    b[102] = 3;
    b[103] = 1;
    b[104] = 2;
    b[105] = 1;
    b[106] = 2;
    b[112] = 6;
    b[114] = 1;
}

void empty_block(u8 b[128], u32 counter) {
    memset(b, 0, 128);
    b[0] = 0xFF;
    put32(b, 88, counter);
}

}  // namespace

void pad_open_port(u32 port, u32 slot, u32 guest_buffer) {
    if (port > 1 || slot != 0) return;
    g_pads.buffer[port] = guest_buffer;
    log_line("pad", "port %u opened, buffer %08X", port, guest_buffer);
}

u16 pad_port0_word_at(u32 v) {
    u16 word = pad_input_word(0);
    for (u32 bit = 0; bit < 16; ++bit) {
        const u32 end = __atomic_load_n(&g_pad_input.script_end[bit], __ATOMIC_RELAXED);
        // With an end of 10 the button is still held at v = 10 and gone from v = 11.
        if (end != 0 && v > end) word &= (u16) ~(1u << bit);
    }
    return word;
}

void pad_input_set_source(PadWordSource source) { __atomic_store_n(&g_pads.source, source, __ATOMIC_RELEASE); }

void pad_update(GuestContext* ctx) {
    const u32 v = vblank_count();
    const PadWordSource source = __atomic_load_n(&g_pads.source, __ATOMIC_ACQUIRE);
    if (source) pad_input_set_word(0, source(v));
    // A source's word is taken as it is; the script ends only trim the published word.
    const u16 word0 = source ? pad_input_word(0) : pad_port0_word_at(v);
    u32 counter = ++g_pads.counter;
    for (u32 port = 0; port < 2; ++port) {
        u32 buffer = g_pads.buffer[port];
        if (!buffer) continue;
        bool connected = port == 0 || pad2_forced() || __atomic_load_n(&g_pad_input.port2_present, __ATOMIC_RELAXED) == 1;
        u8 block[128];
        if (connected) connected_block(block, port, counter, port == 0 ? word0 : pad_input_word(1));
        else empty_block(block, counter);
        // The guest buffer is two 128-byte halves written in turn: odd counters go to +128, even
        // ones to +0.
        guest_write_block128(ctx, buffer + 128 * (counter & 1), block);
    }
}

void pad_reset() {
    g_pads = PadPorts{};
    g_pad_input = {{0, 0}, {{128, 128, 128, 128}, {128, 128, 128, 128}}, 0, {}};
}
