// A synthetic guest SIF client: builds command packets in guest memory, sends them with the SIF
// DMA and collects what the IOP delivers into its receive buffer, one packet per SIF0 interrupt.
#pragma once
#include <cstring>
#include <vector>

#include "iop/sif.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace iop_test {

class GuestSif {
public:
    static constexpr u32 PACKET = 0x00100000;   // where packets are built
    static constexpr u32 RECEIVE = 0x00110000;  // the EE receive buffer
    static constexpr u32 DATA = 0x00120000;     // request data sent ahead of calls
    static constexpr u32 ANSWER = 0x00130000;   // where call answers are copied

    GuestSif() { current() = this; }
    ~GuestSif() { current() = nullptr; }

    GuestContext* ctx() { return &h.ctx; }

    void send(const std::vector<u32>& words, u32 iop_destination = SIF_COMMAND_AREA) {
        memcpy(g_ram + PACKET, words.data(), words.size() * 4);
        sif_dma_to_iop(&h.ctx, PACKET, iop_destination, (u32)words.size() * 4);
    }
    // Request data for a call, sent to the server's receive buffer.
    void send_data(const std::vector<u8>& bytes, u32 iop_destination) {
        memcpy(g_ram + DATA, bytes.data(), bytes.size());
        sif_dma_to_iop(&h.ctx, DATA, iop_destination, (u32)bytes.size());
    }

    void init(u32 option = 0) { send({24, 0, SIF_CMD_INIT_CMD, option, RECEIVE, 0}); }
    void change_saddr() { send({20, 0, SIF_CMD_CHANGE_SADDR, 0, RECEIVE}); }
    void bind(u32 server, u32 tag = 0x1234) { send({36, 0, SIF_CMD_RPC_BIND, 0, tag, tag + 1, tag + 2, tag + 3, server}); }
    void call(u32 server, u32 function, u32 request_size, u32 answer_address, u32 answer_size, u32 tag = 0x5678) {
        send({56, 0, SIF_CMD_RPC_CALL, 0, tag, tag + 1, tag + 2, tag + 3, function, request_size, answer_address,
              answer_size, 0, server});
    }
    void rdata(u32 iop_source, u32 guest_destination, u32 size) {
        send({48, 0, SIF_CMD_RPC_RDATA, 0, 1, 2, 3, 4, iop_source, guest_destination, size, 0});
    }
    // The guest's answer to a bind or call the IOP sent.
    void rpc_end(u32 answered, u32 server_value, u32 buffer) {
        send({48, 0, SIF_CMD_RPC_END, 0, 0, 0, 0, 0, answered, server_value, buffer, buffer});
    }

    // Delivers what waits; each packet as the SIF0 handler saw it in the receive buffer.
    std::vector<std::vector<u32>> deliver() {
        received.clear();
        sif_deliver(&h.ctx, on_sif0);
        return received;
    }

    testing_support::GuestHarness h;
    std::vector<std::vector<u32>> received;

private:
    static GuestSif*& current() {
        static GuestSif* p;
        return p;
    }
    static void on_sif0(GuestContext*) {
        GuestSif* s = current();
        u32 size = g_ram[RECEIVE];
        std::vector<u32> words((size + 3) / 4);
        memcpy(words.data(), g_ram + RECEIVE, words.size() * 4);
        s->received.push_back(words);
        memset(g_ram + RECEIVE, 0, 64);
    }
};

inline u32 guest_word(u32 address) {
    u32 v;
    memcpy(&v, g_ram + address, 4);
    return v;
}

}  // namespace iop_test
