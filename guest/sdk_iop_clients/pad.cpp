// The pad library: initialisation and end, ports opened over a caller's DMA area, the requests to
// the IOP's pad server, the output bytes by SIF DMA, and the read side: the pad data of the
// current block and the state, mode and table queries.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

GUEST_DECLARE(func_001383E8);
GUEST_DECLARE(func_00138560);

namespace {
constexpr DataAddr pad_initialised = 0x003DA528;
constexpr DataAddr pad_debug = 0x003DA52C;
constexpr DataAddr pad_state_names = 0x003DA530;    // eight string addresses
constexpr DataAddr pad_request_names = 0x003DA550;  // four string addresses
constexpr DataAddr pad_client = 0x00523640;
constexpr DataAddr pad_client2 = 0x00523668;
constexpr DataAddr pad_slots = 0x00523690;
constexpr DataAddr pad_outputs = 0x00523780;
constexpr DataAddr pad_request = 0x00523880;
constexpr DataAddr pad_transfer_message = 0x00418708;
constexpr DataAddr pad_version_message = 0x00418750;
constexpr DataAddr pad_version_format = 0x00418778;
constexpr DataAddr pad_align_message = 0x004187A0;
constexpr DataAddr pad_open_message = 0x004187D0;
constexpr DataAddr pad_no_name = 0x00418828;
constexpr u32 pad_request_size = 128;
constexpr u32 pad_bind_wait = 0x10001;

KV_INLINE bool pad_debugging(GuestContext* ctx) { return ld<u32>(ctx, pad_debug) != 0; }
KV_INLINE u32 pad_slot(u32 port, u32 slot) { return pad_slots + 112 * port + PadSlotRecord::size * slot; }
KV_INLINE u32 pad_output(u32 port, u32 slot) { return pad_outputs + 128 * port + 32 * slot; }
KV_INLINE bool pad_is_open(GuestContext* ctx, u32 port, u32 slot) {
    return PadSlotRecord::open.get(ctx, pad_slot(port, slot)) != 0;
}

// Sends the request buffer to the pad server and waits for its reply; false when the call fails.
bool pad_send(GuestContext* ctx, u32 self) {
    const u32 req = pad_request;
    return sif_call_rpc(ctx, self, pad_client, 1, 0, req, pad_request_size, req, pad_request_size, 0, 0) >= 0;
}

// A request without port ($a0-style argument or none): its result word, or 0.
u32 pad_simple_request(GuestContext* ctx, u32 self, u32 code, u32 result_offset) {
    st<u32>(ctx, pad_request, code);
    if (!pad_send(ctx, self)) return 0;
    return ld<u32>(ctx, pad_request + result_offset);
}

// The port requests whose result 1 marks the port's request outstanding.
u32 pad_port_request(GuestContext* ctx, u32 self, u32 port, u32 slot, u32 result_offset) {
    if (!pad_send(ctx, self)) return 0;
    if (ld<u32>(ctx, pad_request + result_offset) == 1) call(ctx, func_00137F80, self, port, slot, 2u);
    return ld<u32>(ctx, pad_request + result_offset);
}

// Binds a client until it names its server, retrying after a busy-wait; the bind's own result is
// not looked at.
void pad_bind(GuestContext* ctx, u32 self, u32 client, u32 server) {
    for (u32 attempt = 0;; ++attempt) {
        poll(ctx);
        iop_bind_attempt(ctx, attempt, server);
        call(ctx, func_00112858, self, client, server, 0u);
        if (ld<u32>(ctx, client + k_rpc_client_server) != 0) return;
        iop_busy_wait(ctx, pad_bind_wait);
    }
}

// The current block when the port is open and its byte +114 is 1, else 0.
u32 pad_ready_block(GuestContext* ctx, u32 self, u32 port, u32 slot) {
    if (!pad_is_open(ctx, port, slot)) return 0;
    const u32 b = call(ctx, func_00137CB8, self, port, slot);
    return PadBlock::ready.get(ctx, b) == 1 ? b : 0;
}

// A state's name from a table of string addresses, or the one byte of the no-name string.
void pad_state_name(GuestContext* ctx, u32 self, u32 table, u32 count) {
    const u32 state = arg<0>(ctx), dest = arg<1>(ctx);
    if (state < count) {
        call(ctx, strcpy, self, dest, ld<u32>(ctx, table + 4 * state));
    } else {
        st<u8>(ctx, dest, ld<u8>(ctx, pad_no_name));
    }
}
}  // namespace

// Output transfer ($a0 port, $a1 slot): the slot's output block to the IOP by SIF DMA, to the
// IOP address or 32 bytes past it by the counter's parity; 1, or 0 while the last is queued.
GUEST_FUNCTION(0x001376A0, 0x118, func_001376A0) {
    const u32 rec = pad_slot(arg<0>(ctx), arg<1>(ctx));
    const u32 id = PadSlotRecord::transfer.get(ctx, rec);
    if (id == 0 || (s32)call(ctx, func_0010FA00, self, id) < 0) {
        const u32 out = PadSlotRecord::output.get(ctx, rec);
        const u32 counter = ld<u32>(ctx, out) + 1;
        st<u32>(ctx, out, counter);
        const u32 dest = PadSlotRecord::iop_address.get(ctx, rec) + ((counter & 1) ? 32 : 0);
        call(ctx, func_0010FF58, self, out, out + 31);
        Frame f(ctx, 0x20);
        const u32 desc = f.at(0x10);
        st<u32>(ctx, desc, out);
        st<u32>(ctx, desc + 4, dest);
        st<u32>(ctx, desc + 8, 32);
        st<u32>(ctx, desc + 12, 0);
        const u32 started = call(ctx, func_0010FA20, self, desc, 1u);
        if (started != 0) {
            PadSlotRecord::transfer.set(ctx, rec, started);
            ret(ctx, 1);
            return;
        }
    }
    if (pad_debugging(ctx)) call(ctx, func_00111888, self, (u32)pad_transfer_message);
    ret(ctx, 0);
}

// Initialisation ($a0 mode, not used): both clients bound, the server's version checked; the
// reset's result for version 4, else 0.
GUEST_FUNCTION(0x001377B8, 0x140, func_001377B8) {
    st<u32>(ctx, pad_initialised, 1);
    pad_bind(ctx, self, pad_client, 0x80000100);
    pad_bind(ctx, self, pad_client2, 0x80000101);
    const s32 version = (s32)call(ctx, func_00138A50, self);
    const s32 major = version >> 8, minor = version & 0xFF;
    if (major == 4) {
        ret(ctx, call(ctx, func_001378F8, self, 0u));
        return;
    }
    if (pad_debugging(ctx)) {
        call(ctx, func_00111888, self, (u32)pad_version_message);
        call(ctx, func_00111888, self, (u32)pad_version_format, 4u, 0u, major, minor);
    }
    ret(ctx, 0);
}

// Reset: every slot record's words +16 to +24 cleared, then request 16.
GUEST_FUNCTION(0x001378F8, 0xA0, func_001378F8) {
    for (u32 port = 0; port < 2; ++port) {
        poll(ctx);
        for (u32 slot = 0; slot < 4; ++slot) {  // no poll: four records
            const u32 rec = pad_slot(port, slot);
            PadSlotRecord::open.set(ctx, rec, 0);
            PadSlotRecord::word20.set(ctx, rec, 0);
            PadSlotRecord::word24.set(ctx, rec, 0);
        }
    }
    st<u32>(ctx, pad_request + 16, 0);
    ret(ctx, pad_simple_request(ctx, self, 16, 12));
}

// End: request 15; a result of 1 clears the initialised word.
GUEST_FUNCTION(0x00137998, 0x80, func_00137998) {
    const u32 r = pad_simple_request(ctx, self, 15, 12);
    if (r == 1) st<u32>(ctx, pad_initialised, 0);
    ret(ctx, r);
}

// Open ($a0 port, $a1 slot, $a2 a 64-byte aligned PadDmaArea): both blocks prepared, request 1
// sent, the slot record set; the reply's result word, or 0.
GUEST_FUNCTION(0x00137A18, 0x1E8, func_00137A18) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx), area = arg<2>(ctx);
    const u32 rec = pad_slot(port, slot);
    if (area & 63) {
        if (pad_debugging(ctx)) call(ctx, func_00111888, self, (u32)pad_align_message, area);
        ret(ctx, 0);
        return;
    }
    if (PadSlotRecord::open.get(ctx, rec) == 1) {
        if (pad_debugging(ctx)) call(ctx, func_00111888, self, (u32)pad_open_message, port, slot);
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        const u32 b = area + PadDmaArea::block_size * i;
        PadBlock::counter.set(ctx, b, 0);
        PadBlock::state.set(ctx, b, 5);
        PadBlock::request_state.set(ctx, b, 2);
        PadBlock::byte103.set(ctx, b, 0);
        call(ctx, memset, self, b, 0xFFu, 32u);
        PadBlock::length.set(ctx, b, 0);
    }
    st<u32>(ctx, pad_request, 1);
    st<u32>(ctx, pad_request + 4, port);
    st<u32>(ctx, pad_request + 8, slot);
    st<u32>(ctx, pad_request + 16, area);
    if (!pad_send(ctx, self)) {
        ret(ctx, 0);
        return;
    }
    const u32 out = pad_output(port, slot);
    PadSlotRecord::open.set(ctx, rec, 1);
    st<u32>(ctx, out, 0);
    PadSlotRecord::transfer.set(ctx, rec, 0);
    PadSlotRecord::iop_address.set(ctx, rec, ld<u32>(ctx, pad_request + 20));
    PadSlotRecord::area.set(ctx, rec, area);
    PadSlotRecord::output.set(ctx, rec, out);
    ret(ctx, ld<u32>(ctx, pad_request + 12));
}

// Close ($a0 port, $a1 slot): request 14; 0 for a port that is not open.
GUEST_FUNCTION(0x00137C00, 0xB8, func_00137C00) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx);
    if (!pad_is_open(ctx, port, slot)) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, pad_request, 14);
    st<u32>(ctx, pad_request + 4, port);
    st<u32>(ctx, pad_request + 8, slot);
    st<u32>(ctx, pad_request + 16, 1);
    if (!pad_send(ctx, self)) {
        ret(ctx, 0);
        return;
    }
    PadSlotRecord::open.set(ctx, pad_slot(port, slot), 0);
    ret(ctx, ld<u32>(ctx, pad_request + 12));
}

// The current block of a port: of the area's two, the one with the larger update counter (the
// first on a tie).
GUEST_FUNCTION(0x00137CB8, 0x60, func_00137CB8) {
    const u32 area = PadSlotRecord::area.get(ctx, pad_slot(arg<0>(ctx), arg<1>(ctx)));
    call(ctx, func_0010FF58, self, area, area + PadDmaArea::size - 1);
    const u32 second = area + PadDmaArea::block_size;
    ret(ctx, PadBlock::counter.get(ctx, area) < PadBlock::counter.get(ctx, second) ? second : area);
}

// The current block's update counter, or 0 for a port that is not open.
GUEST_FUNCTION(0x00137D18, 0x50, func_00137D18) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx);
    if (!pad_is_open(ctx, port, slot)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)PadBlock::counter.get(ctx, call(ctx, func_00137CB8, self, port, slot)));
}

// Read ($a0 port, $a1 slot, $a2 destination): the current block copied whole with interrupts
// off, then its first (word +96) bytes to the destination; $v0 = that length. A length outside
// the block's 128 bytes is cut to them.
GUEST_FUNCTION(0x00137D68, 0x168, func_00137D68) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx), dest = arg<2>(ctx);
    if (!pad_is_open(ctx, port, slot)) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0xA0);
    const u32 copy = f.at(0x10);
    const bool on = iop_interrupts_off(ctx, self);
    const u32 b = call(ctx, func_00137CB8, self, port, slot);
    for (u32 i = 0; i < PadDmaArea::block_size; i += 8) {  // no poll: sixteen doublewords
        st<u64>(ctx, copy + i, ld<u64>(ctx, b + i));
    }
    s32 n = PadBlock::length.get(ctx, copy);
    if (n < 0 || n > (s32)PadDmaArea::block_size) {
        static bool logged;
        if (!logged) log_line("pad", "pad block of %d data bytes: cut to its 128", n), logged = true;
        n = n < 0 ? 0 : (s32)PadDmaArea::block_size;
    }
    call(ctx, memcpy, self, dest, copy, (u32)n);
    iop_interrupts_restore(ctx, on, self);
    ret(ctx, (u32)n);
}

// Pad state: 99 for a port that is not open; 5 while a request of a connected pad is pending.
GUEST_FUNCTION(0x00137ED0, 0x78, func_00137ED0) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx);
    if (!pad_is_open(ctx, port, slot)) {
        ret(ctx, 99);
        return;
    }
    const u32 b = call(ctx, func_00137CB8, self, port, slot);
    const u32 state = PadBlock::state.get(ctx, b);
    ret(ctx, state == 6 && PadBlock::request_state.get(ctx, b) == 2 ? 5 : state);
}

// State names ($a0 state, $a1 destination).
GUEST_FUNCTION(0x00137F48, 0x38, func_00137F48) { pad_state_name(ctx, self, pad_state_names, 8); }
GUEST_FUNCTION(0x00138038, 0x38, func_00138038) { pad_state_name(ctx, self, pad_request_names, 4); }

// Request state ($a2) of the current block; 1, or 0 for a port that is not open.
GUEST_FUNCTION(0x00137F80, 0x68, func_00137F80) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx), value = arg<2>(ctx);
    if (!pad_is_open(ctx, port, slot)) {
        ret(ctx, 0);
        return;
    }
    PadBlock::request_state.set(ctx, call(ctx, func_00137CB8, self, port, slot), (u8)value);
    ret(ctx, 1);
}

// The current block's request state, or 0 for a port that is not open.
GUEST_FUNCTION(0x00137FE8, 0x50, func_00137FE8) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx);
    if (!pad_is_open(ctx, port, slot)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, PadBlock::request_state.get(ctx, call(ctx, func_00137CB8, self, port, slot)));
}

// Table A ($a2 index, $a3 field 1-4) and table B (fields -1 to 2): an entry's byte, the count
// for index -1, else 0.
GUEST_FUNCTION(0x00138070, 0x120, func_00138070) {
    const s32 index = arg<2, s32>(ctx), field = arg<3, s32>(ctx);
    const u32 b = pad_ready_block(ctx, self, arg<0>(ctx), arg<1>(ctx));
    if (b == 0 || PadBlock::level.get(ctx, b) < 2) {
        ret(ctx, 0);
        return;
    }
    const s32 n = PadBlock::table_a_count.get(ctx, b);
    if (index >= n) ret(ctx, 0);
    else if (index == -1) ret(ctx, (u32)n);
    else if (field >= 1 && field <= 4) ret(ctx, ld<u8>(ctx, b + PadBlock::table_a + 4 * (u32)index + (u32)(field - 1)));
    else ret(ctx, 0);
}
GUEST_FUNCTION(0x00138190, 0x120, func_00138190) {
    const s32 index = arg<2, s32>(ctx), field = arg<3, s32>(ctx);
    const u32 b = pad_ready_block(ctx, self, arg<0>(ctx), arg<1>(ctx));
    if (b == 0 || PadBlock::level.get(ctx, b) < 2) {
        ret(ctx, 0);
        return;
    }
    const s32 n = PadBlock::table_b_count.get(ctx, b);
    if (index == -1) ret(ctx, (u32)n);
    else if (index >= n) ret(ctx, 0);
    else if (field >= -1 && field <= 2) ret(ctx, ld<u8>(ctx, b + PadBlock::table_b + 4 * (u32)index + (u32)(field + 1)));
    else ret(ctx, 0);
}

// Mode information ($a2 term, $a3 index), 0 unless the block is ready and no request pending.
GUEST_FUNCTION(0x001382B0, 0x138, func_001382B0) {
    const s32 term = arg<2, s32>(ctx), index = arg<3, s32>(ctx);
    const u32 b = pad_ready_block(ctx, self, arg<0>(ctx), arg<1>(ctx));
    if (b == 0 || PadBlock::request_state.get(ctx, b) == 2) {
        ret(ctx, 0);
        return;
    }
    const bool basic = PadBlock::level.get(ctx, b) == 1;
    const u32 current = PadBlock::mode_index.get(ctx, b);
    switch (term) {
    case 1: {
        const u32 id = PadBlock::mode_id.get(ctx, b);
        ret(ctx, id == 0xF3 ? 0 : id >> 4);
        return;
    }
    case 2: ret(ctx, basic ? 0 : ld<u16>(ctx, b + PadBlock::modes + 2 * current)); return;
    case 3: ret(ctx, basic ? 0 : current); return;
    case 4: {
        const s32 count = PadBlock::mode_count.get(ctx, b);
        if (basic) ret(ctx, 0);
        else if (index == -1) ret(ctx, (u32)count);
        else if (index < count) ret(ctx, ld<u16>(ctx, b + PadBlock::modes + 2 * (u32)index));
        else ret(ctx, 0);
        return;
    }
    default: ret(ctx, 0); return;
    }
}

// Requests 6, 8, 10 and 11 ($a0 port, $a1 slot, then their arguments), sent whether the port is
// open or not; a result of 1 marks the request outstanding.
GUEST_FUNCTION(0x001383E8, 0xB8, func_001383E8) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx);
    st<u32>(ctx, pad_request, 6);
    st<u32>(ctx, pad_request + 4, port);
    st<u32>(ctx, pad_request + 8, slot);
    st<u32>(ctx, pad_request + 12, arg<2>(ctx));
    st<u32>(ctx, pad_request + 16, arg<3>(ctx));
    ret(ctx, pad_port_request(ctx, self, port, slot, 20));
}
GUEST_FUNCTION(0x00138560, 0xD8, func_00138560) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx), bytes = arg<2>(ctx);
    st<u32>(ctx, pad_request, 8);
    st<u32>(ctx, pad_request + 4, port);
    st<u32>(ctx, pad_request + 8, slot);
    for (u32 i = 0; i < 6; ++i) {  // no poll: six bytes
        st<u8>(ctx, pad_request + 12 + i, ld<u8>(ctx, bytes + i));
    }
    ret(ctx, pad_port_request(ctx, self, port, slot, 20));
}
GUEST_FUNCTION(0x001386F0, 0xB0, func_001386F0) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx);
    st<u32>(ctx, pad_request, 10);
    st<u32>(ctx, pad_request + 4, port);
    st<u32>(ctx, pad_request + 8, slot);
    st<u32>(ctx, pad_request + 12, arg<2>(ctx));
    ret(ctx, pad_port_request(ctx, self, port, slot, 16));
}
GUEST_FUNCTION(0x001388B0, 0xD0, func_001388B0) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx), bytes = arg<2>(ctx);
    st<u32>(ctx, pad_request, 11);
    st<u32>(ctx, pad_request + 4, port);
    st<u32>(ctx, pad_request + 8, slot);
    for (u32 i = 0; i < 12; ++i) {  // no poll: twelve bytes
        st<u8>(ctx, pad_request + 12 + i, ld<u8>(ctx, bytes + i));
    }
    ret(ctx, pad_port_request(ctx, self, port, slot, 28));
}

// Output bytes ($a0 port, $a1 slot, $a2 six bytes): stored in the slot's output block and sent;
// 1, or 0 when the block is not ready or the transfer is refused.
GUEST_FUNCTION(0x001384A0, 0xC0, func_001384A0) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx), bytes = arg<2>(ctx);
    const u32 b = call(ctx, func_00137CB8, self, port, slot);
    if (PadBlock::ready.get(ctx, b) != 1) {
        ret(ctx, 0);
        return;
    }
    const u32 out = pad_output(port, slot);
    for (u32 i = 0; i < 6; ++i) {  // no poll: six bytes
        st<u8>(ctx, out + 12 + i, ld<u8>(ctx, bytes + i));
    }
    st<u32>(ctx, out + 4, 1);
    st<u32>(ctx, out + 8, 6);
    ret(ctx, call(ctx, func_001376A0, self, port, slot) == 1 ? 1 : 0);
}

// The 32-bit value of the current block (bytes +121 to +124), when the levels allow it.
GUEST_FUNCTION(0x00138638, 0xB8, func_00138638) {
    const u32 b = pad_ready_block(ctx, self, arg<0>(ctx), arg<1>(ctx));
    if (b == 0 || PadBlock::level.get(ctx, b) < 2 || PadBlock::level2.get(ctx, b) < 2) {
        ret(ctx, 0);
        return;
    }
    u32 v = 0;
    for (u32 i = 0; i < 4; ++i) {  // no poll: four bytes
        v |= (u32)ld<u8>(ctx, b + PadBlock::value + i) << (8 * i);
    }
    ret(ctx, v);
}

// 1 when the 32-bit value is 0x3FFFF.
GUEST_FUNCTION(0x001387A0, 0x60, func_001387A0) {
    ret(ctx, call(ctx, func_00138638, self, arg<0>(ctx), arg<1>(ctx)) == 0x3FFFF ? 1 : 0);
}

// Request 10 with 0xFFF, or with 0, for an open port; 0 otherwise.
GUEST_FUNCTION(0x00138800, 0x58, func_00138800) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx);
    ret(ctx, pad_is_open(ctx, port, slot) ? call(ctx, func_001386F0, self, port, slot, 0xFFFu) : 0);
}
GUEST_FUNCTION(0x00138858, 0x58, func_00138858) {
    const u32 port = arg<0>(ctx), slot = arg<1>(ctx);
    ret(ctx, pad_is_open(ctx, port, slot) ? call(ctx, func_001386F0, self, port, slot, 0u) : 0);
}

// Requests 12, 13 ($a0), 18 (the server's version) and 20 ($a0).
GUEST_FUNCTION(0x00138980, 0x68, func_00138980) { ret(ctx, pad_simple_request(ctx, self, 12, 12)); }
GUEST_FUNCTION(0x001389E8, 0x68, func_001389E8) {
    st<u32>(ctx, pad_request + 4, arg<0>(ctx));
    ret(ctx, pad_simple_request(ctx, self, 13, 12));
}
GUEST_FUNCTION(0x00138A50, 0x68, func_00138A50) { ret(ctx, pad_simple_request(ctx, self, 18, 12)); }
GUEST_FUNCTION(0x00138AB8, 0x68, func_00138AB8) {
    st<u32>(ctx, pad_request + 4, arg<0>(ctx));
    ret(ctx, pad_simple_request(ctx, self, 20, 8));
}

}  // namespace guest
