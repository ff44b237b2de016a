// The cri-adxi server and its SIF DMA hook fed by a hostile EE side: any RPC words, any
// command-buffer contents, mixer passes in between. Guest addresses are kept inside main
// memory, because an unmapped one ends the program through the fatal dump by design.
#include <cstdlib>
#include <cstring>

#include "audio/adxi_internal.h"
#include "audio/audio_internal.h"
#include "fuzz/fuzz_support.h"
#include "iop/iop.h"
#include "iop/iop_ram.h"
#include "runtime/log.h"
#include "runtime/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        g_verbosity = 0;
        setenv("KVORAN_AUDIO", "0", 1);
        iop_connect();  // the ADX player reads the IOP's memory
        if (alloc_guest_ram() != 0) abort();
        ready = true;
    }
    adxi_reset_for_test();
    GuestContext ctx{};
    FuzzInput in{data, size};
    static f32 mix[2 * AUDIO_MAX_FRAMES];
    while (in.size) {
        switch (in.u8_() % 4) {
        case 0: {  // an RPC call
            static const u32 functions[] = {2, 1024, 1032, 1033, 7, 1279, 1280, 0xFFFFFFFF};
            u32 function = functions[in.u8_() % 8];
            u32 w[4] = {in.u32_(), in.u32_(), in.u32_(), in.u32_()};
            if (function == 2) {
                w[1] &= 0x1EFFFFC;  // the EE buffer, in main memory
                w[3] &= 0xFFFF;
            }
            u8 reply[8];
            adxi_server(&ctx, function, (const u8*)w, in.u8_() % 17, reply, in.u8_() % 2 ? 4 : in.u8_() % 8);
            break;
        }
        case 1: {  // a SIF DMA into a command buffer, or anywhere
            u32 slot = in.u8_() % 5;
            u32 address = slot < 4 ? g_adxi.buffers[slot].iop_addr : in.u32_();
            u32 n = in.u8_() * 8;
            for (u32 i = 0; i < n; ++i) iop_ram()[(address + i) & IOP_RAM_MASK] = (u8)in.u8_();
            adxi_sif_packet(&ctx, address & IOP_RAM_MASK, n);
            break;
        }
        case 2:  // PCM anywhere in IOP memory
            iop_ram()[in.u32_() & IOP_RAM_MASK] = (u8)in.u8_();
            break;
        case 3:
            audio_mix_pass(mix, 1 + in.u8_() * 16);
            break;
        }
    }
    return 0;
}
