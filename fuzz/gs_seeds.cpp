// Seeds of the GIF and DMA fuzz target: a few packets of each mode and a small DMA chain.
#include <cstring>
#include <string>

#include "tests/fixtures/iso_builder.h"
#include "tests/fixtures/gif_builder.h"

namespace {

using fixtures::GifPacket;

// The packet starts at byte 16, behind one quadword of header. QWC and the address go in with the
// host's byte order, and header bytes not set here stay zero.
std::vector<uint8_t> with_header(const GifPacket& p, uint8_t channel, uint8_t chcr, uint16_t qwc, uint32_t address) {
    std::vector<uint8_t> out(16, 0);
    out[0] = channel;
    out[1] = chcr;
    memcpy(&out[2], &qwc, 2);
    memcpy(&out[4], &address, 4);
    out[12] = 3;
    out.insert(out.end(), p.data(), p.data() + p.qwords() * 16);
    return out;
}

}  // namespace

void write_gs_seeds(const std::string& dir) {
    GifPacket draws;
    draws.ad_packet({{0x4C, fixtures::gs_frame(0, 10)}, {0x40, fixtures::gs_scissor(0, 639, 0, 447)}});
    draws.tag(4, false, GifPacket::PACKED, 2, 0x51, true, fixtures::gs_prim(4, true));
    for (u32 i = 0; i < 4; ++i) draws.rgbaq(i, i, i, 0x80).xyz2(i * 160, (i & 1) * 160, i);
    // REGLIST packs two 8-byte values into a quadword, so 2 loops of 2 registers take exactly the
    // two raw quadwords below.
    draws.tag(2, true, GifPacket::REGLIST, 2, 0x65);
    draws.raw(fixtures::gs_tex0(64, 1, 0, 4, 4), 0).raw(0, 0);
    fixtures::write_file(dir + "/draws.bin", with_header(draws, 2, 0, (uint16_t)draws.qwords(), 0));

    GifPacket image;
    image.ad_packet({{0x50, fixtures::gs_bitbltbuf(0, 0, 0, 0, 2, 0x13)},
                     {0x51, fixtures::gs_trxpos(0, 0, 16, 4)},
                     {0x52, fixtures::gs_trxreg(16, 4)},
                     {0x53, 0}});
    // 16 by 4 pixels of one byte each make 64 bytes, the 4 quadwords the IMAGE tag announces.
    std::vector<uint8_t> pixels(64, 0x3C);
    image.tag(4, true, GifPacket::IMAGE, 0, 0).image(pixels.data(), pixels.size());
    image.ad_packet({{0x51, fixtures::gs_trxpos(0, 0, 8, 8)}, {0x52, fixtures::gs_trxreg(8, 8)}, {0x53, 2}});
    fixtures::write_file(dir + "/image.bin", with_header(image, 2, 0, (uint16_t)image.qwords(), 0));

    // A chain: cnt over a packet, call into a ref, ret, end.
    GifPacket chain;
    chain.q.push_back(fixtures::dma_tag(1, 1));
    chain.ad(0x3B, 1);
    // Addresses assume the first tag lies at 0x100000. This call jumps to offset 0x40, the ref,
    // whose block is the quadword at 0x10 that the cnt already sent; ret then comes back to the
    // end tag at 0x30.
    chain.q.push_back(fixtures::dma_tag(5, 0, 0x100000 + 0x40));
    chain.q.push_back(fixtures::dma_tag(7, 0));
    chain.q.push_back(fixtures::dma_tag(3, 1, 0x100000 + 0x10));
    chain.q.push_back(fixtures::dma_tag(6, 0));
    fixtures::write_file(dir + "/chain.bin", with_header(chain, 2, 1 << 2, 0, 0));
    // toSPR keeps no call stack: to_spr_chain copies the cnt's quadword and stops at the call.
    fixtures::write_file(dir + "/spr.bin", with_header(chain, 9, 1 << 2, 0, 0));
}
