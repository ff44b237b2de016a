// The IOP heap client: allocation, release and queries of IOP memory and loads into it, each
// one RPC call to the IOP's heap server 0x80000003 through one shared client record.
#include "guest/sdk_kernel/sif.h"

namespace guest {

namespace {
constexpr DataAddr iop_heap_bound_word = 0x003D6898;      // negative: not bound (the executable's data), 0: bound
constexpr DataAddr iop_heap_client = 0x00504800;          // `GuestRpcClient`
constexpr DataAddr iop_heap_answer = 0x00504840;          // receive buffer: the answer word
constexpr DataAddr iop_heap_request_buffer = 0x00504880;  // send buffer of the one- and three-word requests
constexpr DataAddr iop_heap_load_buffer = 0x005048C0;     // send buffer of the load request: IOP address, name

constexpr u32 iop_heap_server = 0x80000003;
constexpr u32 iop_heap_load_name_max = 252;  // bytes of the name field, its zero included

bool iop_heap_bound(GuestContext* ctx) { return ld<s32>(ctx, iop_heap_bound_word) >= 0; }

// One request: the call's result (negative when it failed).
s32 iop_heap_request(GuestContext* ctx, u32 ra, u32 function, u32 send, u32 send_size) {
    return sif_call_rpc(ctx, ra, iop_heap_client, function, 0, send, send_size, iop_heap_answer, 4);
}

// A request whose data are the given words in the request buffer; the answer word, or `failed`.
u32 iop_heap_words(GuestContext* ctx, u32 ra, u32 function, const u32* words, u32 count, u32 failed) {
    if (!iop_heap_bound(ctx)) return 0;
    for (u32 i = 0; i < count; ++i)  // no poll: one or three words, straight-line in the guest
        st<u32>(ctx, iop_heap_request_buffer + 4 * i, words[i]);
    if (iop_heap_request(ctx, ra, function, iop_heap_request_buffer, 4 * count) < 0) return failed;
    return ld<u32>(ctx, iop_heap_answer);
}

// A request that sends nothing.
u32 iop_heap_query(GuestContext* ctx, u32 ra, u32 function) {
    if (!iop_heap_bound(ctx)) return 0;
    if (iop_heap_request(ctx, ra, function, iop_heap_request_buffer, 0) < 0) return (u32)-1;
    return ld<u32>(ctx, iop_heap_answer);
}
}  // namespace

// Bind the client; 0 when bound, -1 when the bind call failed. Not guarded by the bound flag:
// calling it again binds again.
GUEST_FUNCTION(0x00116868, 0x88, sceSifInitIopHeap, "func_00116868") {
    for (;;) {
        poll(ctx);
        if ((s32)call(ctx, func_00112858, self, iop_heap_client, iop_heap_server, 0u) < 0) {
            ret(ctx, (u32)-1);
            return;
        }
        if (GuestRpcClient::server_handle.get(ctx, iop_heap_client) != 0) break;
        sif_busy_wait(ctx);
    }
    st<s32>(ctx, iop_heap_bound_word, 0);
    ret(ctx, 0);
}

// Allocate $a0 bytes of IOP memory: the IOP address, or 0.
GUEST_FUNCTION(0x001168F0, 0x70, sceSifAllocIopHeap, "func_001168F0") {
    const u32 w[] = {arg<0>(ctx)};
    ret(ctx, iop_heap_words(ctx, self, 1, w, 1, 0));
}

GUEST_FUNCTION(0x00116960, 0x80, sceSifAllocSysMemory, "func_00116960") {
    const u32 w[] = {arg<1>(ctx), arg<0>(ctx), arg<2>(ctx)};
    ret(ctx, iop_heap_words(ctx, self, 4, w, 3, 0));
}

GUEST_FUNCTION(0x001169E0, 0x78, sceSifFreeSysMemory, "func_001169E0") {
    const u32 w[] = {arg<0>(ctx)};
    ret(ctx, iop_heap_words(ctx, self, 2, w, 1, (u32)-1));
}

// The game's release of IOP memory.
GUEST_FUNCTION(0x00116A58, 0x20, func_00116A58) { ret(ctx, call(ctx, sceSifFreeSysMemory, self, arg<0>(ctx))); }

// Load the file $a0 into IOP memory at $a1: the name is cut to 251 characters.
GUEST_FUNCTION(0x00116A78, 0xF0, sceSifLoadIopHeap, "func_00116A78") {
    u32 name = arg<0>(ctx), iop_address = arg<1>(ctx);
    if (!iop_heap_bound(ctx)) {
        ret(ctx, 0);
        return;
    }
    u32 n = 0;
    for (; n < iop_heap_load_name_max; ++n) {
        poll(ctx);
        u8 c = ld<u8>(ctx, name + n);
        st<u8>(ctx, iop_heap_load_buffer + 4 + n, c);
        if (c == 0) break;
    }
    st<u8>(ctx, iop_heap_load_buffer + 255, 0);
    st<u32>(ctx, iop_heap_load_buffer, iop_address);
    // The address word, the name and its zero; a cut name fills the whole buffer.
    u32 size = n < iop_heap_load_name_max ? n + 5 : 256;
    if (iop_heap_request(ctx, self, 3, iop_heap_load_buffer, size) < 0) {
        ret(ctx, (u32)-1);
        return;
    }
    ret(ctx, ld<u32>(ctx, iop_heap_answer));
}

GUEST_FUNCTION(0x00116B68, 0x70, sceSifQueryMemSize, "func_00116B68") { ret(ctx, iop_heap_query(ctx, self, 5)); }

GUEST_FUNCTION(0x00116BD8, 0x70, sceSifQueryMaxFreeMemSize, "func_00116BD8") {
    ret(ctx, iop_heap_query(ctx, self, 6));
}

GUEST_FUNCTION(0x00116C48, 0x70, sceSifQueryTotalFreeMemSize, "func_00116C48") {
    ret(ctx, iop_heap_query(ctx, self, 7));
}

GUEST_FUNCTION(0x00116CB8, 0x80, sceSifQueryBlockTopAddress, "func_00116CB8") {
    const u32 w[] = {arg<0>(ctx)};
    ret(ctx, iop_heap_words(ctx, self, 8, w, 1, (u32)-1));
}

GUEST_FUNCTION(0x00116D38, 0x80, func_00116D38) {
    const u32 w[] = {arg<0>(ctx)};
    ret(ctx, iop_heap_words(ctx, self, 9, w, 1, (u32)-1));
}

}  // namespace guest
