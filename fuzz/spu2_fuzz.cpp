// The SPU2 as a misbehaving sound driver could drive it: any register id and value, any
// sound-memory contents, reverb presets and block transfers, with rendering in between.
#include <cstring>

#include "audio/spu2_internal.h"
#include "fuzz/fuzz_support.h"
#include "iop/iop.h"
#include "iop/iop_ram.h"
#include "runtime/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_verbosity = 0;
    iop_connect();  // block transfers read the IOP's memory
    spu2_init();
    FuzzInput in{data, size};
    static f32 out[2 * 300];
    while (in.size) {
        u32 op = in.u8_() % 10;
        u32 id = in.u32_(), value = in.u32_();
        switch (op) {
        case 0: spu2_set_param(id, value); break;
        case 1: spu2_set_switch(id, value); break;
        case 2: spu2_set_addr(id, value); break;
        case 3: spu2_set_core_attr(id, value); break;
        case 4: spu2_set_effect_attr(id, value, (s16)in.u32_(), (s16)in.u32_(), in.u32_(), in.u32_()); break;
        case 5: {
            u8 bytes[64];
            u32 n = in.u8_() % 65;
            for (u32 i = 0; i < n; ++i) bytes[i] = (u8)in.u8_();
            spu2_write_ram(id, bytes, n);
            break;
        }
        case 6: spu2_block_trans(id & 1, value, in.u32_(), in.u32_()); break;
        case 7: iop_ram()[id & IOP_RAM_MASK] = (u8)value; break;
        case 8:
            spu2_get_param(id);
            spu2_get_switch(id);
            spu2_get_addr(id);
            spu2_block_trans_status(id);
            spu2_take_irq();
            break;
        default:
            memset(out, 0, sizeof out);
            spu2_render(out, 1 + value % 300);
            break;
        }
    }
    return 0;
}
