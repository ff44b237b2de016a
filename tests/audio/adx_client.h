// A synthetic EE-side client of "cri-adxi", shaped like the middleware's PS2RNA layer: it
// registers command buffers, creates rings and voices by RPC, and sends its buffers to IOP
// memory the way the SIF DMA does, then reads the answers in its own guest buffer.
#pragma once
#include <cstring>
#include <vector>

#include "audio/adxi_internal.h"
#include "iop/iop_ram.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace audio_test {

struct AdxEntry {
    u32 w[4];
};

struct AdxReport {
    u32 tag, address, length;
};

class AdxClient {
public:
    static constexpr u32 EE_BASE = 0x00200000;
    static constexpr u32 IOP_BASE = 0x00060000;

    AdxClient() { adxi_reset_for_test(); }

    // An RPC call with the request words; the reply word, or `none` when no bytes came back.
    static constexpr u32 none = 0xDEADBEEF;
    u32 call(u32 function, u32 w0 = 0, u32 w1 = 0, u32 w2 = 0, u32 w3 = 0, u32 reply_size = 4) {
        u32 request[4] = {w0, w1, w2, w3};
        u8 reply[16];
        memset(reply, 0xEE, sizeof reply);
        u32 n = adxi_server(&harness.ctx, function, (const u8*)request, sizeof request, reply, reply_size);
        if (n != 4) return none;
        u32 r;
        memcpy(&r, reply, 4);
        return r;
    }

    u32 ee_addr(u32 slot) const { return EE_BASE + 0x1000 * slot; }
    u32 iop_addr(u32 slot) const { return IOP_BASE + 0x1000 * slot; }

    // Registers slot `slot` with a buffer of `size` bytes.
    u32 register_buffer(u32 slot, u32 size) {
        sizes[slot] = size;
        return call(2, slot, ee_addr(slot), iop_addr(slot), size);
    }

    // Writes the entries and the next sequence word into the EE buffer, copies it to IOP
    // memory and runs the hook, as the SIF DMA would.
    void send(u32 slot, const std::vector<AdxEntry>& entries) {
        GuestContext* ctx = &harness.ctx;
        u32 ee = ee_addr(slot), size = sizes[slot];
        st<u32>(ctx, ee, (u32)entries.size());
        for (size_t j = 0; j < entries.size() && 16 + 16 * j + 16 <= size - 4; ++j)
            for (u32 k = 0; k < 4; ++k) st<u32>(ctx, ee + 16 + 16 * (u32)j + 4 * k, entries[j].w[k]);
        st<u32>(ctx, ee + size - 4, ++sequence);
        memcpy(iop_ram() + iop_addr(slot), g_ram + ee, size);
        adxi_sif_packet(ctx, iop_addr(slot), size);
    }

    void submit(const std::vector<AdxEntry>& chunks) { send(0, chunks); }
    static AdxEntry chunk(u32 ring, u32 address, u32 length) { return {{0, ring, address, length}}; }
    static AdxEntry command(u32 command, u32 handle, s32 value) { return {{command, handle, (u32)value, 0}}; }

    u32 answer_count(u32 slot) { return ld<u32>(&harness.ctx, ee_addr(slot)); }
    u32 answer_sequence(u32 slot) { return ld<u32>(&harness.ctx, ee_addr(slot) + sizes[slot] - 4); }
    std::vector<AdxReport> reports() {
        std::vector<AdxReport> r;
        u32 n = answer_count(0);
        for (u32 j = 0; j < n; ++j) {
            u32 a = ee_addr(0) + 16 + 16 * j;
            EXPECT_EQ(ld<u32>(&harness.ctx, a), 0u);
            r.push_back({ld<u32>(&harness.ctx, a + 4), ld<u32>(&harness.ctx, a + 8), ld<u32>(&harness.ctx, a + 12)});
        }
        return r;
    }

    // 16-bit PCM into IOP memory.
    static void put_pcm(u32 address, const std::vector<s16>& samples) {
        for (size_t i = 0; i < samples.size(); ++i) memcpy(iop_ram() + ((address + 2 * i) & IOP_RAM_MASK), &samples[i], 2);
    }

    testing_support::GuestHarness harness;
    u32 sizes[4] = {};
    u32 sequence = 100;
};

}  // namespace audio_test
