// Host fakes of the render-state area's DMA writers, written from their description: each
// writes at the DmaPacket's write pointer (+32) and advances it.
#pragma once
#include "tests/guest/engine/engine_test.h"

namespace engine_test {

inline void fake_dma_ref(GuestContext* ctx, u32) {  // (packet, address, bytes, vif0, vif1)
    using namespace guest;
    u32 p = arg<0>(ctx), w = ld<u32>(ctx, p + 32);
    st<u32>(ctx, w, 0x30000000u | (arg<2>(ctx) / 16));
    st<u32>(ctx, w + 4, arg<1>(ctx));
    st<u32>(ctx, w + 8, arg<3>(ctx));
    st<u32>(ctx, w + 12, arg<4>(ctx));
    st<u32>(ctx, p + 32, w + 16);
}
inline void fake_dma_cnt(GuestContext* ctx, u32) {  // (packet, source, bytes, vif0, vif1)
    using namespace guest;
    u32 p = arg<0>(ctx), src = arg<1>(ctx), w = ld<u32>(ctx, p + 32);
    u32 qwc = (u32)(arg<2, s32>(ctx) >> 4);
    st<u64>(ctx, w, 0x10000000ull | qwc);
    st<u32>(ctx, w + 8, arg<3>(ctx));
    st<u32>(ctx, w + 12, arg<4>(ctx));
    w += 16;
    for (u32 i = 0; i < qwc * 16; i += 4) st<u32>(ctx, w + i, ld<u32>(ctx, src + i));
    st<u32>(ctx, p + 32, w + qwc * 16);
}
inline void fake_dma_cnt_tag(GuestContext* ctx, u32) {  // (packet, bytes, vif0, vif1)
    using namespace guest;
    u32 p = arg<0>(ctx), w = ld<u32>(ctx, p + 32);
    st<u64>(ctx, w, 0x10000000ull | (arg<1>(ctx) / 16));
    st<u32>(ctx, w + 8, arg<2>(ctx));
    st<u32>(ctx, w + 12, arg<3>(ctx));
    st<u32>(ctx, p + 32, w + 16);
}
inline void fake_dma_copy(GuestContext* ctx, u32) {  // (packet, source, quadwords)
    using namespace guest;
    u32 p = arg<0>(ctx), src = arg<1>(ctx), w = ld<u32>(ctx, p + 32);
    for (u32 i = 0; i < arg<2>(ctx) * 16; i += 4) st<u32>(ctx, w + i, ld<u32>(ctx, src + i));
    st<u32>(ctx, p + 32, w + arg<2>(ctx) * 16);
}
inline void fake_dma_mpg(GuestContext* ctx, u32) {  // (packet, image, bytes, load address)
    using namespace guest;
    u32 p = arg<0>(ctx), w = ld<u32>(ctx, p + 32), size = arg<2>(ctx);
    st<u32>(ctx, w, 0x30000000u | ((size + 8) / 16));
    st<u32>(ctx, w + 4, arg<1>(ctx));
    st<u32>(ctx, w + 8, 0x13000000);
    st<u32>(ctx, w + 12, 0x4A000000u | ((size / 8) << 16) | arg<3>(ctx));
    st<u32>(ctx, p + 32, w + 16);
}

// A DmaPacket at `packet` writing from `start`.
class PacketTest : public EngineTest {
protected:
    const u32 packet = 0x00680000, start = 0x00690000;
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x002AEB00, fake_dma_ref, "func_002AEB00");
        fake(0x002AEB60, fake_dma_cnt, "func_002AEB60");
        fake(0x002AEBE0, fake_dma_cnt_tag, "func_002AEBE0");
        fake(0x002AEC30, fake_dma_copy, "func_002AEC30");
        fake(0x002AEA90, fake_dma_mpg, "func_002AEA90");
        st<u32>(ctx(), packet + 32, start);
    }
    u32 written() { return (ld<u32>(ctx(), packet + 32) - start) / 16; }
    u32 word(u32 qw, u32 w) { return ld<u32>(ctx(), start + 16 * qw + 4 * w); }
};

}  // namespace engine_test
