// SIF command and RPC link between the EE and the IOP: what the EE kernel calls.
#pragma once
#include "runtime/context.h"

void sif_start();
void sif_dma_to_iop(GuestContext* ctx, u32 guest_source, u32 iop_destination, u32 size);
int sif_pending();
void sif_deliver(GuestContext* ctx, void (*handler)(GuestContext*));
void sif_poll(GuestContext* ctx);
