// Seeds of the GS recording fuzz target: compact recordings of a few pictures, and a whole file
// cut short.
#include <cstring>
#include <string>

#include "gs/local_memory.h"
#include "tests/fixtures/gsrec_builder.h"
#include "tests/fixtures/iso_builder.h"

namespace {

using fixtures::GifPacket;

// The compact form: flag byte, register file, GIF paths and the three words, pending bytes, records.
std::vector<uint8_t> compact(uint8_t flag, const fixtures::GsRecording& r) {
    // Bit 0 of the flag has to be clear for the fuzz target to expand the input. The bits above it
    // go to gs_replay, so a flag of 2 passes 1.
    std::vector<uint8_t> out(1, flag);
    out.insert(out.end(), (const uint8_t*)&r.regs, (const uint8_t*)&r.regs + sizeof r.regs);
    // Zeroed GIF path states. With the three words after them they form the 84 bytes that expand
    // copies in one piece, so neither size can change alone.
    out.resize(out.size() + 72, 0);
    u32 words[3] = {r.current_path, (u32)r.pending.size(), r.expected};
    out.insert(out.end(), (const uint8_t*)words, (const uint8_t*)words + sizeof words);
    out.insert(out.end(), r.pending.begin(), r.pending.end());
    out.insert(out.end(), r.records.begin(), r.records.end());
    return out;
}

}  // namespace

void write_gsrec_seeds(const std::string& dir) {
    fixtures::GsRecording r;
    GifPacket setup;
    setup.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)},
                     {GS_SCISSOR_1, fixtures::gs_scissor(0, 639, 0, 447)},
                     {GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, 0x2000, 1, PSMCT32)},
                     {GS_TRXPOS, 0},
                     {GS_TRXREG, fixtures::gs_trxreg(4, 4)},
                     {GS_TRXDIR, 0}});
    // A 4 by 4 PSMCT32 upload is 64 bytes, the 4 quadwords of the IMAGE tag.
    std::vector<u32> texels(16, 0x80402010);
    setup.tag(4, false, GifPacket::IMAGE, 0, 0).image(texels.data(), 64);
    r.gif(setup);
    for (u32 i = 0; i < 3; ++i) {
        GifPacket p;
        // UV carries four fraction bits, so the 64 below is 4 texels: the full side of this
        // texture, whose size is given as the logarithms 2 and 2.
        p.ad_packet({{GS_TEX0_1, fixtures::gs_tex0(0x2000, 1, PSMCT32, 2, 2)},
                     {GS_PRIM, fixtures::gs_prim(6, false, true, false, true)},
                     {GS_UV, 0},
                     {GS_XYZ2, fixtures::gs_xyz(16 * i, 0, 0)},
                     {GS_UV, 64 | 64ull << 16},
                     {GS_XYZ2, fixtures::gs_xyz(16 * (i + 20), 16 * 20, 0)},
                     {GS_PRIM, fixtures::gs_prim(4, true)},
                     {GS_XYZ2, 0},
                     {GS_XYZ2, fixtures::gs_xyz(160, 0, 0)},
                     {GS_XYZ2, fixtures::gs_xyz(0, 160, 0)}},
                    true);
        u64 tag = 0x1122334455667788ull;
        r.gif(p).record(3, &tag, 8).record(1, p.data(), 32).picture();
    }
    fixtures::write_file(dir + "/pictures.bin", compact(2, r));
    fixtures::GsRecording pending = r;
    pending.pending = {1, 2, 3, 4, 5, 6, 7, 8};
    // The recording starts in the middle of an upload: 8 bytes are held of the 64 that 4 by 4
    // pixels of 4 bytes need.
    pending.expected = 64;
    pending.regs.transfer_active = 1;
    pending.regs.rrw = 4;
    pending.regs.rrh = 4;
    fixtures::write_file(dir + "/pending.bin", compact(0, pending));
    std::vector<uint8_t> whole = r.bytes();
    // Cut before the flag byte goes in front, so the file itself is 4000 bytes, far less than the
    // 4 MiB of local memory a whole one holds.
    whole.resize(4000);
    whole.insert(whole.begin(), 1);
    fixtures::write_file(dir + "/cut.bin", whole);
}
