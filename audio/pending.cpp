// Stands in for the sound output until it is built: everything plays silently.
#include "audio/audio.h"
#include "runtime/log.h"

// Satisfies the sound side's interface with stubs that keep no sound state: setters discard their
// arguments, getters and status queries answer 0, and only guest memory writes take real effect.
void audio_start() {
    static bool told;
    if (!told) log_line("adxi", "no audio: sound output is not implemented");
    told = true;
}

#include "audio/adxi.h"
#include "audio/spu2.h"
#include "runtime/host.h"
#include "runtime/memory.h"

// Each byte goes through st on its own, in ascending order, so the block needs no alignment.
void guest_write_block128(GuestContext* ctx, u32 guest_address, const u8* bytes) {
    for (u32 i = 0; i < 128; ++i) st<u8>(ctx, guest_address + i, bytes[i]);
}

void spu2_init() { log_line("spu2", "init"); }
void spu2_set_param(u32, u32) {}
u32 spu2_get_param(u32) { return 0; }
void spu2_set_switch(u32, u32) {}
u32 spu2_get_switch(u32) { return 0; }
void spu2_set_addr(u32, u32) {}
u32 spu2_get_addr(u32) { return 0; }
void spu2_set_core_attr(u32, u32) {}
u32 spu2_get_core_attr(u32) { return 0; }
void spu2_set_effect_attr(u32, u32, s16, s16, u32, u32) {}
void spu2_write_ram(u32, const u8*, u32) {}
// Fills the whole destination with zeros, so the caller never reads stale bytes.
void spu2_read_ram(u32, u8* destination, u32 size) {
    for (u32 i = 0; i < size; ++i) destination[i] = 0;
}
u32 spu2_block_trans(u32, u32, u32, u32) { return 0; }
u32 spu2_block_trans_status(u32) { return 0; }
void spu2_transfer_done(u32) {}
u32 spu2_take_irq() { return 0; }
// Never returns and never calls the IOP link's clock_block, so no IOP time advances from here.
void iop_clock_thread() { sleep_forever(); }

void adxi_sif_packet(GuestContext*, u32, u32) {}
// The 0 returned means no reply bytes; the reply buffer stays untouched.
u32 adxi_server(GuestContext*, u32 function, const u8*, u32, u8*, u32) {
    log_line("adxi", "cri-adxi fn %u: the ADX player is not implemented", function);
    return 0;
}
