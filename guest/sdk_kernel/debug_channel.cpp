// The host debug channel (kernel call 124 with a function code and a block of parameter words)
// and the console on it: its set-up, its event handler, the input ring, the console read and
// the standard library's read entry. The kernel answers every channel call with 0 and does
// nothing else, so the channel opens with id 0 and no input ever arrives.
#include <initializer_list>

#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

namespace guest {

// The console channel's record.
namespace DebugChannelState {
constexpr Field<s32, 0x00> channel;
constexpr Field<u32, 0x04> to_send;
constexpr Field<u32, 0x08> received;
constexpr Field<u32, 0x0C> status;
constexpr Field<u32, 0x10> send_buffer;
constexpr Field<u32, 0x14> receive_buffer;
constexpr Field<u32, 0x18> ring;
}  // namespace DebugChannelState

// The console input ring: a 16-byte header, then capacity bytes.
namespace ConsoleInputRing {
constexpr Field<u32, 0x0> capacity;
constexpr Field<s32, 0x4> held;
constexpr Field<u32, 0x8> read;
constexpr Field<u32, 0xC> write;
constexpr u32 DATA = 16;
}  // namespace ConsoleInputRing

namespace {
constexpr DataAddr dbgch_receive_buffer = 0x005012C0, dbgch_send_buffer = 0x00501180, dbgch_work = 0x00501010;
constexpr DataAddr dbgch_ring = 0x00501040;
constexpr DataAddr dbgch_state = 0x00501150;
// The channel's buffers and work area, through the uncached view of main memory.
KV_INLINE u32 dbgch_receive() { return dbgch_receive_buffer | 0x20000000u; }
KV_INLINE u32 dbgch_send() { return dbgch_send_buffer | 0x20000000u; }
KV_INLINE u32 dbgch_work_area() { return dbgch_work | 0x20000000u; }
constexpr u32 dbgch_buffer_size = 320;
constexpr u32 dbgch_packet_data = 12;
constexpr u32 dbgch_console_protocol = 0x210;
constexpr DataAddr dbgch_ready = 0x003D67D0;
constexpr DataAddr dbgch_send_error_text = 0x00416418, dbgch_unsent_text = 0x00416430;
constexpr DataAddr dbgch_receive_error_text = 0x00416400, dbgch_overflow_text = 0x004163D8;

// A channel call: the parameter words in a block on the stack, then kernel call 124.
void dbgch_call(GuestContext* ctx, s32 code, u32 frame, std::initializer_list<u32> words, u32 ra) {
    Frame f(ctx, frame);
    u32 block = f.at(0);
    u32 i = 0;
    for (u32 w : words) st<u32>(ctx, block + 4 * i++, w);  // no poll: straight-line stores in the guest
    ret(ctx, call(ctx, func_0010FA90, ra, code, block));
}

// A ring address moved on by one, back to the data's start at its end.
u32 dbgch_ring_next(GuestContext* ctx, u32 ring, u32 at) {
    using namespace ConsoleInputRing;
    return at + 1 == ring + DATA + capacity.get(ctx, ring) ? ring + DATA : at + 1;
}
}  // namespace

// The channel's call wrappers: each returns the kernel's answer.
GUEST_FUNCTION(0x001107B0, 0x48, func_001107B0) {
    dbgch_call(ctx, 1, 32, {arg<0>(ctx) & 0xFFFF, arg<1>(ctx), arg<2>(ctx), dbgch_work_area()}, self);
}
GUEST_FUNCTION(0x001107F8, 0x28, func_001107F8) { dbgch_call(ctx, 2, 32, {arg<0>(ctx)}, self); }
GUEST_FUNCTION(0x00110820, 0x30, func_00110820) {
    dbgch_call(ctx, 3, 32, {arg<0>(ctx), (u32)(s32)(s8)arg<1>(ctx)}, self);
}
GUEST_FUNCTION(0x00110850, 0x28, func_00110850) { dbgch_call(ctx, 4, 32, {arg<0>(ctx)}, self); }
GUEST_FUNCTION(0x00110878, 0x30, func_00110878) {
    dbgch_call(ctx, 32, 48, {arg<0>(ctx) & 0xFF, arg<1>(ctx), arg<2>(ctx)}, self);
}
GUEST_FUNCTION(0x001108A8, 0x28, func_001108A8) { dbgch_call(ctx, 33, 32, {arg<0>(ctx)}, self); }
GUEST_FUNCTION(0x001108D0, 0x38, func_001108D0) {  // receive
    dbgch_call(ctx, -5, 32, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx) & 0xFFFF}, self);
}
GUEST_FUNCTION(0x00110908, 0x38, func_00110908) {  // send
    dbgch_call(ctx, -6, 32, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx) & 0xFFFF}, self);
}
GUEST_FUNCTION(0x00110940, 0x30, func_00110940) {
    dbgch_call(ctx, -7, 32, {arg<0>(ctx), (u32)(s32)(s8)arg<1>(ctx)}, self);
}
GUEST_FUNCTION(0x00110970, 0x28, func_00110970) { dbgch_call(ctx, -8, 32, {arg<0>(ctx)}, self); }
GUEST_FUNCTION(0x00110998, 0x28, func_00110998) { dbgch_call(ctx, -9, 32, {arg<0>(ctx)}, self); }
GUEST_FUNCTION(0x001109C0, 0x28, func_001109C0) { dbgch_call(ctx, 16, 32, {arg<0>(ctx)}, self); }  // line output

// Sets up the ring at 0x501040 with the capacity in $a0.
GUEST_FUNCTION(0x001109E8, 0x28, func_001109E8) {
    using namespace ConsoleInputRing;
    capacity.set(ctx, dbgch_ring, arg<0>(ctx));
    held.set(ctx, dbgch_ring, 0);
    read.set(ctx, dbgch_ring, dbgch_ring + DATA);
    write.set(ctx, dbgch_ring, dbgch_ring + DATA);
    ret(ctx, dbgch_ring);
}

// After a byte was stored at the write address, and after one was taken at the read address.
GUEST_FUNCTION(0x00110A10, 0x40, func_00110A10) {
    using namespace ConsoleInputRing;
    u32 ring = arg<0>(ctx);
    held.set(ctx, ring, held.get(ctx, ring) + 1);
    write.set(ctx, ring, dbgch_ring_next(ctx, ring, write.get(ctx, ring)));
}
GUEST_FUNCTION(0x00110A50, 0x40, func_00110A50) {
    using namespace ConsoleInputRing;
    u32 ring = arg<0>(ctx);
    held.set(ctx, ring, held.get(ctx, ring) - 1);
    read.set(ctx, ring, dbgch_ring_next(ctx, ring, read.get(ctx, ring)));
}

// The console channel's set-up: 1 when the channel is open.
GUEST_FUNCTION(0x00110E70, 0xC0, func_00110E70) {
    using namespace DebugChannelState;
    call(ctx, func_0010F8E0, self, 0u);
    s32 id = (s32)call(ctx, func_001107B0, self, dbgch_console_protocol, dbgch_state, 0x00110A90u);
    channel.set(ctx, dbgch_state, id);
    if (id < 0) return ret(ctx, 0);
    status.set(ctx, dbgch_state, 0);
    to_send.set(ctx, dbgch_state, 0);
    received.set(ctx, dbgch_state, 0);
    send_buffer.set(ctx, dbgch_state, dbgch_send());
    receive_buffer.set(ctx, dbgch_state, dbgch_receive());
    st_uncached<u16>(ctx, dbgch_send() + 4, dbgch_console_protocol);
    st_uncached<u8>(ctx, dbgch_send() + 6, 0x45);  // "E"
    st_uncached<u8>(ctx, dbgch_send() + 7, 0x48);  // "H"
    st_uncached<u32>(ctx, dbgch_send() + 8, 0);
    st_uncached<u16>(ctx, dbgch_send() + 2, 0);
    ring.set(ctx, dbgch_state, call(ctx, func_001109E8, self, 256u));
    ret(ctx, 1);
}

// The channel's event handler ($a0 event, $a1 parameter, $a2 the channel's record).
GUEST_FUNCTION(0x00110A90, 0x198, func_00110A90) {
    using namespace DebugChannelState;
    u32 event = arg<0>(ctx), parameter = arg<1>(ctx), state = arg<2>(ctx);
    if (event == 3) {  // ready to send: the rest goes
        s32 sent = (s32)call(ctx, func_00110908, self, (u32)channel.get(ctx, state), send_buffer.get(ctx, state),
                             to_send.get(ctx, state) & 0xFFFF);
        if (sent < 0) {
            call(ctx, func_00111850, self, dbgch_send_error_text);
            status.set(ctx, state, 0);
        } else {
            send_buffer.set(ctx, state, send_buffer.get(ctx, state) + (u32)sent);
            to_send.set(ctx, state, to_send.get(ctx, state) - (u32)sent);
        }
    } else if (event == 4) {
        if (to_send.get(ctx, state)) call(ctx, func_00111850, self, dbgch_unsent_text, to_send.get(ctx, state));
        status.set(ctx, state, 0);
    } else if ((event == 1 || event == 2) && parameter == 0) {  // a packet is complete
        u32 buffer = receive_buffer.get(ctx, state), ring_at = ring.get(ctx, state);  // the buffer is uncached
        u32 length = ld_uncached<u16>(ctx, buffer);
        for (u32 i = dbgch_packet_data; i < length; ++i) {
            poll(ctx);
            st<u8>(ctx, ConsoleInputRing::write.get(ctx, ring_at), ld_uncached<u8>(ctx, buffer + i));
            call(ctx, func_00110A10, self, ring_at);
        }
        received.set(ctx, state, 0);
    } else if (event == 1 || event == 2) {  // parameter bytes are waiting
        u32 offset = received.get(ctx, state);
        if (offset + parameter > dbgch_buffer_size) {
            // They would not fit the receive buffer: told, and not taken.
            call(ctx, func_00111850, self, dbgch_overflow_text);
            return;
        }
        s32 got = (s32)call(ctx, func_001108D0, self, (u32)channel.get(ctx, state),
                            receive_buffer.get(ctx, state) + offset, parameter & 0xFFFF);
        if (got < 0) call(ctx, func_00111850, self, dbgch_receive_error_text);
        received.set(ctx, state, offset + parameter);
    }
}

// The console read ($a0 buffer, $a1 at most n bytes): up to and including a line end.
GUEST_FUNCTION(0x00110DA0, 0xD0, func_00110DA0) {
    using namespace ConsoleInputRing;
    u32 buffer = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    if (n <= 0) return ret(ctx, 0);
    u32 ring_at = DebugChannelState::ring.get(ctx, dbgch_state);
    s32 stored = 0;
    while (stored < n) {
        poll(ctx);
        while (held.get(ctx, ring_at) == 0) poll(ctx);
        u8 c = ld<u8>(ctx, read.get(ctx, ring_at));
        st<u8>(ctx, buffer + (u32)stored++, c);
        call(ctx, func_00110A50, self, ring_at);
        if (c == '\n' || c == '\r') break;
    }
    ret(ctx, (u32)stored);
}

// The standard library's read entry ($a0 descriptor, $a1 buffer, $a2 length): descriptor 0 only.
GUEST_FUNCTION(0x0010FCA8, 0x78, func_0010FCA8) {
    u32 fd = arg<0>(ctx), buffer = arg<1>(ctx), length = arg<2>(ctx);
    if (fd != 0) return ret(ctx, 0xFFFFFFFFu);
    if (ld<u32>(ctx, dbgch_ready) == 0) {
        if (call(ctx, func_00110E70, self) == 0) return ret(ctx, 0xFFFFFFFFu);
        st<u32>(ctx, dbgch_ready, 1);
    }
    ret(ctx, call(ctx, func_00110DA0, self, buffer, length));
}

}  // namespace guest
