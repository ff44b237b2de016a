// The host ADX player behind the "cri-adxi" RPC server.
#pragma once
#include "runtime/context.h"

// After every SIF DMA transfer into IOP RAM (address masked to 2 MiB).
void adxi_sif_packet(GuestContext* ctx, u32 iop_address, u32 size);
// RPC handler of "cri-adxi" (0x90000200); returns the number of reply bytes.
u32 adxi_server(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size);
