// Small builders shared by the sound tests: sound-library ids, ADPCM blocks, a clean SPU2.
#pragma once
#include <cstring>

#include "audio/spu2_internal.h"
#include "iop/iop_ram.h"
#include "runtime/log.h"

namespace audio_test {

// A sound-library register id: register in bits 8-15, voice in bits 1-5, core in bit 0.
inline u32 sd_id(u32 reg, u32 core, u32 voice = 0) { return reg << 8 | voice << 1 | core; }

enum : u8 { LOOP_END = 1, LOOP_REPEAT = 2, LOOP_START = 4 };

// One 16-byte ADPCM block: header (filter << 4 | shift), flags, 28 nibbles low nibble first.
struct Block {
    u8 bytes[16];
};
inline Block adpcm_block(u8 header, u8 flags, const u8* nibbles) {
    Block b{};
    b.bytes[0] = header;
    b.bytes[1] = flags;
    for (u32 j = 0; j < 28; ++j) b.bytes[2 + j / 2] |= (u8)((nibbles[j] & 15) << ((j & 1) * 4));
    return b;
}
// The same nibble in every sample.
inline Block flat_block(u8 header, u8 flags, u8 nibble) {
    u8 n[28];
    memset(n, nibble, sizeof n);
    return adpcm_block(header, flags, n);
}
inline void put_block(u32 address, const Block& b) { spu2_write_ram(address, b.bytes, 16); }

// Both cores as after the library's Init, sound memory, IOP memory and the IRQ bits cleared.
inline void reset_spu2() {
    g_verbosity = 0;
    spu2_init();
    memset(g_spu2_ram, 0, sizeof g_spu2_ram);
    memset(iop_ram(), 0, IOP_RAM_SIZE);
    spu2_take_irq();
}

// A voice at full level after a three-frame attack, then held in sustain.
inline void full_voice(u32 core, u32 voice, u32 start, u16 pitch = 0x1000) {
    spu2_set_addr(sd_id(32, core, voice), start);
    spu2_set_param(sd_id(0, core, voice), 0x3FFF);
    spu2_set_param(sd_id(1, core, voice), 0x3FFF);
    spu2_set_param(sd_id(2, core, voice), pitch);
    spu2_set_param(sd_id(3, core, voice), 0x00FF);  // fastest attack, slowest decay, sustain level max
    spu2_set_param(sd_id(4, core, voice), 0x1F00 | 0x1F);  // sustain up, slowest; release slowest
}

}  // namespace audio_test
