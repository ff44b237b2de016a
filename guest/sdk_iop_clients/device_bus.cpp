// The device-bus client: three servers bound at its start (commands and two bulk channels), the
// version check, the IOP's connection-status table, device opens and closes, one-word commands,
// the handle look-up, the data transfers and the asynchronous bulk sends.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

namespace {
constexpr DataAddr devbus_ready = 0x003DA1E8;
constexpr DataAddr devbus_command_client = 0x005087C8;
constexpr DataAddr devbus_bulk1_client = 0x005087F0;
constexpr DataAddr devbus_bulk2_client = 0x00508818;
constexpr DataAddr devbus_command = 0x00508840;
constexpr DataAddr devbus_bulk1 = 0x00508AC0;
constexpr DataAddr devbus_bulk2 = 0x00509BC0;
constexpr DataAddr devbus_status = 0x0050BCC0;
constexpr DataAddr devbus_snapshot = 0x0050BD40;
constexpr DataAddr devbus_sema = 0x0050BD80;
constexpr DataAddr devbus_version_message = 0x00418168;
constexpr DataAddr devbus_version_format = 0x00418190;
constexpr u32 devbus_command_size = 640;
constexpr u32 devbus_data_room = 512;  // the data fields of the send, receive and exchange
constexpr u32 devbus_bind_wait = 65537;

// A command-channel call, waiting for the reply; false (after the do-nothing debug print) when
// the SIF call fails.
bool devbus_call(GuestContext* ctx, u32 self, u32 function) {
    const u32 buf = devbus_command;
    if (sif_call_rpc(ctx, self, devbus_command_client, function, 0, buf, devbus_command_size, buf, devbus_command_size, 0, 0) >= 0)
        return true;
    call(ctx, func_0012FBE0, self);
    return false;
}

// The status table copied to the snapshot with interrupts off; the index's word is 1?
bool devbus_connected(GuestContext* ctx, u32 self, u32 index) {
    call(ctx, func_0010FF58, self, (u32)devbus_status, devbus_status + 4 * DeviceBusStatusTable::entries);
    const bool on = iop_interrupts_off(ctx, self);
    for (u32 i = 0; i < DeviceBusStatusTable::entries; ++i) {  // no poll: sixteen words
        st<u32>(ctx, devbus_snapshot + 4 * i, ld<u32>(ctx, devbus_status + 4 * i));
    }
    iop_interrupts_restore(ctx, on, self);
    // An index outside the table names no connected device.
    return index < DeviceBusStatusTable::entries && ld<u32>(ctx, devbus_snapshot + 4 * index) == 1;
}

// A one-word command: the argument (the caller's $a0, taken before any call) at +0x00, the result
// at +0x04, 0 on failure.
u32 devbus_word_command(GuestContext* ctx, u32 self, u32 function, u32 word) {
    st<u32>(ctx, devbus_command, word);
    return devbus_call(ctx, self, function) ? ld<u32>(ctx, devbus_command + 4) : 0;
}

// Copies n bytes between guest buffers one at a time.
void devbus_copy(GuestContext* ctx, u32 dest, u32 src, u32 n) {
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, dest + i, ld<u8>(ctx, src + i));
    }
}

// A length the data field has no room for: refused before anything is written.
bool devbus_fits(s32 length, const char* what) {
    if (length <= (s32)devbus_data_room) return true;
    log_line("devbus", "%s of %d bytes refused: its data field holds %u", what, length, devbus_data_room);
    return false;
}

// The bulk sends: refused over their limit or while the channel's previous call is pending
// (before anything is copied, so a refused send leaves the buffer as it was).
u32 devbus_bulk(GuestContext* ctx, u32 self, u32 client, u32 buffer, u32 limit, u32 function, u32 end) {
    const u32 a0 = arg<0>(ctx), a1 = arg<1>(ctx), length_word = arg<2>(ctx), data = arg<3>(ctx);
    const s32 length = ld<s32>(ctx, length_word);
    if (length > (s32)limit) {
        call(ctx, func_0012FBE0, self);
        return 0;
    }
    call(ctx, func_0010F6A0, self, ld<u32>(ctx, devbus_sema));
    if (call(ctx, func_00112C20, self, client) == 1) {
        call(ctx, func_0012FBE0, self);
        call(ctx, func_0010F680, self, ld<u32>(ctx, devbus_sema));
        return 0;
    }
    st<u32>(ctx, buffer, a0);
    st<u32>(ctx, buffer + 4, a1);
    st<s32>(ctx, buffer + 8, length);
    for (s32 i = 0; i < ld<s32>(ctx, length_word); ++i) {
        poll(ctx);
        st<u8>(ctx, buffer + 12 + (u32)i, ld<u8>(ctx, data + (u32)i));
    }
    const s32 r = sif_call_rpc(ctx, self, client, function, 1, buffer, limit + 0x10, buffer, limit + 0x10, end, 0);
    call(ctx, func_0010F680, self, ld<u32>(ctx, devbus_sema));
    return r >= 0 ? 1 : 0;
}
}  // namespace

// The service's version: the reply word, also after a failed call.
GUEST_FUNCTION(0x0012ECE8, 0x58, func_0012ECE8) {
    devbus_call(ctx, self, 0x80001363);
    ret(ctx, ld<u32>(ctx, devbus_command));
}

// Start: the three servers bound, the version checked (major 3), the lock created, the status
// table's address given to the IOP; 1 when ready, 0 when not.
GUEST_FUNCTION(0x0012ED40, 0x240, func_0012ED40) {
    if (ld<u32>(ctx, devbus_ready) == 1) {
        ret(ctx, 1);
        return;
    }
    st<u32>(ctx, devbus_sema, 0);
    call(ctx, func_001120C0, self, 0u);
    const u32 clients[3] = {devbus_command_client, devbus_bulk1_client, devbus_bulk2_client};
    const u32 servers[3] = {0x80001300, 0x8000131B, 0x8000131C};
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        for (u32 attempt = 0;; ++attempt) {
            poll(ctx);
            iop_bind_attempt(ctx, attempt, servers[i]);
            if ((s32)call(ctx, func_00112858, self, clients[i], servers[i], 0u) < 0) {
                call(ctx, func_0012FBE0, self);
                ret(ctx, 0);
                return;
            }
            if (ld<u32>(ctx, clients[i] + k_rpc_client_server) != 0) break;
            iop_busy_wait(ctx, devbus_bind_wait);
        }
    }
    const s32 version = (s32)call(ctx, func_0012ECE8, self);
    if (version >> 8 != 3) {
        call(ctx, func_00111888, self, (u32)devbus_version_message);
        call(ctx, func_00111888, self, (u32)devbus_version_format, 3u, 0u, version >> 8, version & 0xFF);
        ret(ctx, 0);
        return;
    }
    {
        Frame f(ctx, 0x30);
        const u32 param = f.at(0x10);
        st<s32>(ctx, param + 4, 127);
        st<s32>(ctx, param + 8, 1);
        const s32 id = (s32)call(ctx, func_0010F660, self, param);
        st<s32>(ctx, devbus_sema, id);
        if (id < 0) {
            ret(ctx, 0);
            return;
        }
    }
    for (u32 i = 0; i < DeviceBusStatusTable::entries; ++i) {  // no poll: sixteen words
        st<u32>(ctx, devbus_snapshot + 4 * i, 0);
    }
    call(ctx, func_0012FBE0, self, (u32)devbus_status);
    call(ctx, func_0012EFC8, self, (u32)devbus_status);
    st<u32>(ctx, devbus_ready, 1);
    ret(ctx, 1);
}

// End: 1, or 0 when not started; the bindings stay.
GUEST_FUNCTION(0x0012EF80, 0x48, func_0012EF80) {
    if (ld<u32>(ctx, devbus_ready) == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, devbus_ready, 0);
    const s32 sema = ld<s32>(ctx, devbus_sema);
    if (sema >= 0) call(ctx, func_0010F670, self, sema);
    ret(ctx, 1);
}

// The status table's EE address given to the IOP ($a0); the reply word, 0 on failure.
GUEST_FUNCTION(0x0012EFC8, 0x70, func_0012EFC8) {
    st<u32>(ctx, devbus_command + 4, arg<0>(ctx));
    ret(ctx, devbus_call(ctx, self, 0x80001304) ? ld<u32>(ctx, devbus_command) : 0);
}

// Open ($a0 DeviceBusOpenRequest, $a1 and $a2 two EE addresses): the handle, or 0.
GUEST_FUNCTION(0x0012F038, 0xD8, func_0012F038) {
    const u32 request = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (ld<u32>(ctx, devbus_ready) == 0) {
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; i < 5; ++i) {  // no poll: five words
        st<u32>(ctx, devbus_command + 4 * i, ld<u32>(ctx, request + 4 * i));
    }
    for (u32 i = 0; i < 16; ++i) {  // no poll: sixteen name bytes
        st<u8>(ctx, devbus_command + DeviceBusOpenRequest::name + i, ld<u8>(ctx, request + DeviceBusOpenRequest::name + i));
    }
    st<u32>(ctx, devbus_command + 0x28, a1);
    st<u32>(ctx, devbus_command + 0x2C, a2);
    ret(ctx, devbus_call(ctx, self, 0x80001301) ? ld<u32>(ctx, devbus_command + 0x24) : 0);
}

// Close ($a0 handle): the reply word, or 0.
GUEST_FUNCTION(0x0012F110, 0x88, func_0012F110) {
    if (ld<u32>(ctx, devbus_ready) == 0) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, devbus_word_command(ctx, self, 0x80001302, arg<0>(ctx)));
}

// Index query ($a0 device index): -12 unless its status is 1; else the reply word, 0 on failure.
GUEST_FUNCTION(0x0012F198, 0x148, func_0012F198) {
    const u32 index = arg<0>(ctx);
    if (!devbus_connected(ctx, self, index)) {
        ret(ctx, (u32)-12);
        return;
    }
    ret(ctx, devbus_word_command(ctx, self, 0x80001303, index));
}

// Status test ($a0 device index): 1 when its status is 1, else 3.
GUEST_FUNCTION(0x0012F2E0, 0xF8, func_0012F2E0) { ret(ctx, devbus_connected(ctx, self, arg<0>(ctx)) ? 1 : 3); }

// One-word commands.
GUEST_FUNCTION(0x0012F3D8, 0x70, func_0012F3D8) { ret(ctx, devbus_word_command(ctx, self, 0x80001315, arg<0>(ctx))); }
GUEST_FUNCTION(0x0012F448, 0x70, func_0012F448) { ret(ctx, devbus_word_command(ctx, self, 0x80001316, arg<0>(ctx))); }
GUEST_FUNCTION(0x0012F4B8, 0x70, func_0012F4B8) { ret(ctx, devbus_word_command(ctx, self, 0x80001317, arg<0>(ctx))); }

// Handle look-up ($a0 a record whose words +0x08 and +0x0C are sent): the handle, -1 on failure.
GUEST_FUNCTION(0x0012F528, 0x88, func_0012F528) {
    const u32 rec = arg<0>(ctx);
    st<u32>(ctx, devbus_command + 8, 2);
    st<u32>(ctx, devbus_command + 0x10, ld<u32>(ctx, rec + 8));
    st<u32>(ctx, devbus_command + 0x14, ld<u32>(ctx, rec + 12));
    ret(ctx, devbus_call(ctx, self, 0x8000131D) ? ld<u32>(ctx, devbus_command + 4) : (u32)-1);
}

// Exchange ($a0, $a1 words, $a2 input-length word, $a3 input, $t0 output-length word, $t1
// output): the status word, 0 on failure. The message is laid out as the SDK lays it; lengths
// beyond the 512 bytes of its data fields are refused.
GUEST_FUNCTION(0x0012F5B0, 0x148, func_0012F5B0) {
    const u32 in_length = arg<2>(ctx), in = arg<3>(ctx), out_length = arg<4>(ctx), out = arg<5>(ctx);
    const u32 buf = devbus_command;
    if (!devbus_fits(ld<s32>(ctx, in_length), "exchange")) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, buf, arg<0>(ctx));
    st<u32>(ctx, buf + 4, arg<1>(ctx));
    st<u32>(ctx, buf + 8, ld<u32>(ctx, in_length));
    st<u32>(ctx, buf + 12, ld<u32>(ctx, out_length));
    for (s32 i = 0; i < ld<s32>(ctx, in_length); ++i) {
        poll(ctx);
        st<u8>(ctx, buf + 0x10 + (u32)i, ld<u8>(ctx, in + (u32)i));
    }
    if (!devbus_call(ctx, self, 0x80001318)) {
        ret(ctx, 0);
        return;
    }
    if (ld<s32>(ctx, buf + 0x410) >= 0) {
        const s32 n = ld<s32>(ctx, buf + 12);
        st<u32>(ctx, in_length, ld<u32>(ctx, buf + 8));
        st<s32>(ctx, out_length, n);
        if (devbus_fits(n, "exchange reply")) devbus_copy(ctx, out, buf + 0x210, n > 0 ? (u32)n : 0);
    }
    ret(ctx, ld<u32>(ctx, buf + 0x410));
}

// Send ($a0, $a1 words, $a2 length word, $a3 data) under the client's lock: the status word, 0
// on failure or for a length beyond the 512 bytes of the data field.
GUEST_FUNCTION(0x0012F6F8, 0x130, func_0012F6F8) {
    const u32 a0 = arg<0>(ctx), a1 = arg<1>(ctx), length_word = arg<2>(ctx), data = arg<3>(ctx);
    const u32 buf = devbus_command;
    if (!devbus_fits(ld<s32>(ctx, length_word), "send")) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0010F6A0, self, ld<u32>(ctx, devbus_sema));
    st<u32>(ctx, buf, a0);
    st<u32>(ctx, buf + 4, a1);
    st<u32>(ctx, buf + 8, ld<u32>(ctx, length_word));
    for (s32 i = 0; i < ld<s32>(ctx, length_word); ++i) {
        poll(ctx);
        st<u8>(ctx, buf + 12 + (u32)i, ld<u8>(ctx, data + (u32)i));
    }
    if (!devbus_call(ctx, self, 0x80001319)) {
        call(ctx, func_0010F680, self, ld<u32>(ctx, devbus_sema));
        ret(ctx, 0);
        return;
    }
    if (ld<s32>(ctx, buf + 0x20C) >= 0) st<u32>(ctx, length_word, ld<u32>(ctx, buf + 8));
    call(ctx, func_0010F680, self, ld<u32>(ctx, devbus_sema));
    ret(ctx, ld<u32>(ctx, buf + 0x20C));
}

// Bulk sends on channel 1 and on channel 2 ($t0 its end function): 1 sent, 0 not.
GUEST_FUNCTION(0x0012F828, 0x160, func_0012F828) {
    ret(ctx, devbus_bulk(ctx, self, devbus_bulk1_client, devbus_bulk1, 0x1080, 0x8000131B, 0));
}
GUEST_FUNCTION(0x0012F988, 0x168, func_0012F988) {
    ret(ctx, devbus_bulk(ctx, self, devbus_bulk2_client, devbus_bulk2, 0x2080, 0x8000131C, arg<4>(ctx)));
}

// Receive ($a0, $a1 words, $a2 length word, $a3 output): the status word, 0 on failure or for a
// length beyond the 512 bytes of the data field.
GUEST_FUNCTION(0x0012FAF0, 0xF0, func_0012FAF0) {
    const u32 length_word = arg<2>(ctx), out = arg<3>(ctx);
    const u32 buf = devbus_command;
    if (!devbus_fits(ld<s32>(ctx, length_word), "receive")) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, buf, arg<0>(ctx));
    st<u32>(ctx, buf + 4, arg<1>(ctx));
    st<u32>(ctx, buf + 8, ld<u32>(ctx, length_word));
    if (!devbus_call(ctx, self, 0x8000131A)) {
        ret(ctx, 0);
        return;
    }
    if (ld<s32>(ctx, buf + 0x20C) >= 0) {
        const s32 n = ld<s32>(ctx, buf + 8);
        st<s32>(ctx, length_word, n);
        if (devbus_fits(n, "receive reply")) devbus_copy(ctx, out, buf + 12, n > 0 ? (u32)n : 0);
    }
    ret(ctx, ld<u32>(ctx, buf + 0x20C));
}

// The debug print: prints nothing and leaves $v0 as it was.
GUEST_FUNCTION(0x0012FBE0, 0x28, func_0012FBE0) {}

}  // namespace guest
