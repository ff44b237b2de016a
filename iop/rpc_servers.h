// The host RPC servers that stand for the IOP modules the game's SDK libraries talk to.
#pragma once
#include "runtime/context.h"

// Registers the host server table; called by sif_start.
void register_rpc_servers();

// The common body of the servers that only log what they are asked.
void rpc_log_call(const char* name, u32 function, const u8* request, u32 request_size, u32 reply_size);

u32 iopheap_server(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size);
u32 loadfile_server(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size);
u32 pad_server(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size);
u32 rssd_server(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size);

// Back to the start state: heap top, module ids, rssd counters, settings read again.
void rpc_servers_reset();
