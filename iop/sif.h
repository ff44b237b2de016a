// SIF command and RPC link between the EE and the IOP: what the EE kernel calls, the RPC server
// registry and the queue of calls from the IOP to the guest's own servers.
#pragma once
#include "runtime/context.h"

void sif_start();
void sif_dma_to_iop(GuestContext* ctx, u32 guest_source, u32 iop_destination, u32 size);
int sif_pending();
void sif_deliver(GuestContext* ctx, void (*handler)(GuestContext*));
void sif_poll(GuestContext* ctx);

// Command ids of the SIF packets.
enum SifCommand : u32 {
    SIF_CMD_CHANGE_SADDR = 0x80000000,
    SIF_CMD_SET_SREG = 0x80000001,
    SIF_CMD_INIT_CMD = 0x80000002,
    SIF_CMD_RPC_END = 0x80000008,
    SIF_CMD_RPC_BIND = 0x80000009,
    SIF_CMD_RPC_CALL = 0x8000000A,
    SIF_CMD_RPC_RDATA = 0x8000000C,
};

// Where command packets land in IOP RAM.
inline constexpr u32 SIF_COMMAND_AREA = 0x1F000;
// Largest answer a call copies back to the guest.
inline constexpr u32 RPC_REPLY_AREA_SIZE = 0x10000;

// Queues a packet of at most 64 bytes for the guest.
void sif_reply(const u8* packet, u32 size);

// Appends a call to one of the guest's RPC servers (one-way); callable from any thread.
void iop_call_ee(u32 ee_server, u32 function, const u8* data, u32 size);

// An RPC server's handler: the request is in IOP RAM at the server's receive buffer; it writes
// its answer into the reply area and returns the number of reply bytes.
using RpcHandler = u32 (*)(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply,
                           u32 reply_size);

// Adds a server with the next pool buffer, or gives an existing id a new name and handler.
// 0, or -1 when the registry is full.
int rpc_register_server(u32 id, const char* name, RpcHandler handler);
void rpc_set_server_buffer(u32 id, u32 iop_address);
// The receive buffer of a registered server; 0 when the id is not registered.
u32 rpc_server_buffer(u32 id);
// The id of the server whose call is being dispatched.
u32 rpc_current_server();

u32 sif_unknown_server(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply,
                       u32 reply_size);

// Back to the start state: empty registry and queues, no EE receive buffer.
void sif_reset();
