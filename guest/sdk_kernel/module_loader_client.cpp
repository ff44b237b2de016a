// The IOP module loader client: requests to the IOP's loader, RPC server 0x80000006, through one
// client record and one 512-byte request buffer. The client binds on first use and fetches the
// loader's version then; most requests refuse to work for a version they do not expect.
#include "guest/sdk_kernel/sif.h"

namespace guest {

namespace {
constexpr DataAddr module_loader_bound = 0x003D68A0;             // negative: not bound, 0: bound
constexpr DataAddr module_loader_version_expected = 0x003D67CC;  // 4 bytes
constexpr DataAddr module_loader_version_alt_ptr = 0x003D68A4;   // address of a second accepted version
constexpr DataAddr module_loader_client = 0x00504BC0;            // `GuestRpcClient`
constexpr DataAddr module_loader_version = 0x00504BE8;           // the 4 bytes the loader answered
constexpr DataAddr module_loader_buffer = 0x005049C0;            // request and answer buffer, 512 bytes
constexpr DataAddr module_loader_second_path = 0x00416628;       // the fixed second path of `func_00117920`

constexpr u32 module_loader_server = 0x80000006;
constexpr u32 module_loader_field = 252;  // a path field, its last byte always 0
constexpr s32 module_loader_bind_failed = -65536;
constexpr s32 module_loader_call_failed = -65537;
constexpr s32 module_loader_bad_width = -65538;
constexpr s32 module_loader_load_missed = -65539;
constexpr s32 module_loader_bad_version = -65540;

s32 module_loader_call(GuestContext* ctx, u32 ra, u32 function, u32 send_size, u32 receive_size) {
    return sif_call_rpc(ctx, ra, module_loader_client, function, 0, module_loader_buffer, send_size,
                        module_loader_buffer, receive_size);
}

// A path into its 252-byte field, terminated at the field's last byte.
void module_loader_path(GuestContext* ctx, u32 ra, u32 field, u32 path) {
    call(ctx, strncpy, ra, field, path, module_loader_field);
    st<u8>(ctx, field + module_loader_field - 1, 0);
}

// An argument block of at most 252 bytes at `data`, its length (0 without a block) at `length`.
void module_loader_arguments(GuestContext* ctx, u32 ra, u32 length, u32 data, u32 block, u32 size) {
    if (!block) {
        st<u32>(ctx, length, 0);
        return;
    }
    // A length above the field (a negative one included) is cut to the field.
    if (size > module_loader_field) size = module_loader_field;
    call(ctx, memcpy, ra, data, block, size);
    st<u32>(ctx, length, size);
}
}  // namespace

// ---- Binding and the version -----------------------------------------------------------------

// Bind once: 0 when bound (now or before), -1 when the bind failed, -65537 when the version
// request failed (the client then stays bound with a zero version).
GUEST_FUNCTION(0x00116DB8, 0x100, func_00116DB8) {
    if (ld<s32>(ctx, module_loader_bound) >= 0) {
        ret(ctx, 0);
        return;
    }
    for (;;) {
        poll(ctx);
        if ((s32)call(ctx, func_00112858, self, module_loader_client, module_loader_server, 0u) < 0) {
            ret(ctx, (u32)-1);
            return;
        }
        if (GuestRpcClient::server_handle.get(ctx, module_loader_client) != 0) break;
        sif_busy_wait(ctx);
    }
    st<s32>(ctx, module_loader_bound, 0);
    if (module_loader_call(ctx, self, 255, 0, 4) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<u8>(ctx, module_loader_version + i, ld<u8>(ctx, module_loader_buffer + i));
    }
    ret(ctx, 0);
}

// 0 when the loader's version is one of the two expected ones (or the two are the same), else 1.
GUEST_FUNCTION(0x00116EB8, 0x90, func_00116EB8) {
    u32 alt = ld<u32>(ctx, module_loader_version_alt_ptr);
    if (call(ctx, memcmp, self, module_loader_version, module_loader_version_expected, 4u) == 0 ||
        call(ctx, memcmp, self, module_loader_version, alt, 4u) == 0) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, call(ctx, memcmp, self, module_loader_version_expected, alt, 4u) != 0 ? 1 : 0);
}

// Forget the binding: the next request binds and asks for the version again.
GUEST_FUNCTION(0x00116F48, 0x38, func_00116F48) {
    st<s32>(ctx, module_loader_bound, -1);
    st<u32>(ctx, module_loader_version, 0);
    ret(ctx, 0);
}

namespace {
// Steps 1 and 2 of every versioned request: 0 to go on, else the request's result.
s32 module_loader_ready(GuestContext* ctx, u32 ra) {
    if ((s32)call(ctx, func_00116DB8, ra) < 0) return module_loader_bind_failed;
    if (call(ctx, func_00116EB8, ra) != 0) return module_loader_bad_version;
    return 0;
}

}  // namespace

// ---- Requests by a word with arguments -------------------------------------------------------

// $a0 the word, $a1 argument length, $a2 argument block or 0, $a3 pointer for word +4; request 6.
GUEST_FUNCTION(0x00116F80, 0x208, func_00116F80) {
    u32 word = arg<0>(ctx), length = arg<1>(ctx), block = arg<2>(ctx), result = arg<3>(ctx);
    if (s32 r = module_loader_ready(ctx, self)) {
        ret(ctx, (u32)r);
        return;
    }
    st<u32>(ctx, module_loader_buffer, word);
    module_loader_arguments(ctx, self, module_loader_buffer + 4, module_loader_buffer + 260, block, length);
    if (module_loader_call(ctx, self, 6, 512, 8) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    st<u32>(ctx, result, ld<u32>(ctx, module_loader_buffer + 4));
    ret(ctx, ld<u32>(ctx, module_loader_buffer));
}

// The same as request 7.
GUEST_FUNCTION(0x00117188, 0x208, func_00117188) {
    u32 word = arg<0>(ctx), length = arg<1>(ctx), block = arg<2>(ctx), result = arg<3>(ctx);
    if (s32 r = module_loader_ready(ctx, self)) {
        ret(ctx, (u32)r);
        return;
    }
    st<u32>(ctx, module_loader_buffer, word);
    module_loader_arguments(ctx, self, module_loader_buffer + 4, module_loader_buffer + 260, block, length);
    if (module_loader_call(ctx, self, 7, 512, 8) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    st<u32>(ctx, result, ld<u32>(ctx, module_loader_buffer + 4));
    ret(ctx, ld<u32>(ctx, module_loader_buffer));
}

// Request 6 without the second result.
GUEST_FUNCTION(0x00117550, 0x20, func_00117550) {
    Frame f(ctx, 0x10);
    ret(ctx, call(ctx, func_00116F80, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), f.at(0)));
}

GUEST_FUNCTION(0x00117570, 0x20, func_00117570) {
    ret(ctx, call(ctx, func_00116F80, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)));
}

// ---- Requests by a word or a path --------------------------------------------------------------

GUEST_FUNCTION(0x00117390, 0x90, func_00117390) {
    u32 word = arg<0>(ctx);
    if (s32 r = module_loader_ready(ctx, self)) {
        ret(ctx, (u32)r);
        return;
    }
    st<u32>(ctx, module_loader_buffer, word);
    if (module_loader_call(ctx, self, 8, 4, 4) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    ret(ctx, ld<u32>(ctx, module_loader_buffer));
}

GUEST_FUNCTION(0x00117420, 0xA0, func_00117420) {
    u32 path = arg<0>(ctx);
    if (s32 r = module_loader_ready(ctx, self)) {
        ret(ctx, (u32)r);
        return;
    }
    module_loader_path(ctx, self, module_loader_buffer + 8, path);
    if (module_loader_call(ctx, self, 9, 512, 4) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    ret(ctx, ld<u32>(ctx, module_loader_buffer));
}

GUEST_FUNCTION(0x001174C0, 0x90, func_001174C0) {
    u32 word = arg<0>(ctx);
    if (s32 r = module_loader_ready(ctx, self)) {
        ret(ctx, (u32)r);
        return;
    }
    st<u32>(ctx, module_loader_buffer, word);
    if (module_loader_call(ctx, self, 10, 4, 4) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    ret(ctx, ld<u32>(ctx, module_loader_buffer));
}

// ---- Loading by path -------------------------------------------------------------------------

// $a0 path, $a1 argument length, $a2 argument block or 0, $a3 pointer for word +4, $t0 request.
GUEST_FUNCTION(0x00117590, 0x228, func_00117590) {
    u32 path = arg<0>(ctx), length = arg<1>(ctx), block = arg<2>(ctx), result = arg<3>(ctx), request = arg<4>(ctx);
    if (s32 r = module_loader_ready(ctx, self)) {
        ret(ctx, (u32)r);
        return;
    }
    module_loader_arguments(ctx, self, module_loader_buffer, module_loader_buffer + 260, block, length);
    if (!block) st<u8>(ctx, module_loader_buffer + 260, 0);
    module_loader_path(ctx, self, module_loader_buffer + 8, path);
    if (module_loader_call(ctx, self, request, 512, 8) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    st<u32>(ctx, result, ld<u32>(ctx, module_loader_buffer + 4));
    ret(ctx, ld<u32>(ctx, module_loader_buffer));
}

// Load a module by path, the game's entry: the module id.
GUEST_FUNCTION(0x001177B8, 0x20, func_001177B8) {
    Frame f(ctx, 0x10);
    ret(ctx, call(ctx, func_00117590, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), f.at(0), 0u));
}

GUEST_FUNCTION(0x001177D8, 0x20, func_001177D8) {
    ret(ctx, call(ctx, func_00117590, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), 0u));
}

// ---- Requests by two paths -------------------------------------------------------------------

// $a0 first path, $a1 second path, $a2 two result words, $a3 request: 0 with both words
// stored, or -65539 when word +0 of the answer is 0.
GUEST_FUNCTION(0x001177F8, 0x108, func_001177F8) {
    u32 first = arg<0>(ctx), second = arg<1>(ctx), result = arg<2>(ctx), request = arg<3>(ctx);
    if (s32 r = module_loader_ready(ctx, self)) {
        ret(ctx, (u32)r);
        return;
    }
    module_loader_path(ctx, self, module_loader_buffer + 8, first);
    module_loader_path(ctx, self, module_loader_buffer + 260, second);
    if (module_loader_call(ctx, self, request, 512, 16) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    if (ld<u32>(ctx, module_loader_buffer) == 0) {
        ret(ctx, (u32)module_loader_load_missed);
        return;
    }
    st<u32>(ctx, result, ld<u32>(ctx, module_loader_buffer));
    st<u32>(ctx, result + 4, ld<u32>(ctx, module_loader_buffer + 4));
    ret(ctx, 0);
}

GUEST_FUNCTION(0x00117900, 0x20, func_00117900) {
    ret(ctx, call(ctx, func_001177F8, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), 1u));
}

GUEST_FUNCTION(0x00117920, 0x28, func_00117920) {
    ret(ctx, call(ctx, func_001177F8, self, arg<0>(ctx), module_loader_second_path, arg<1>(ctx), 1u));
}

// ---- IOP memory, byte, halfword or word (width 0, 1, 2) --------------------------------------

GUEST_FUNCTION(0x00117948, 0xF0, func_00117948) {
    u32 address = arg<0>(ctx), destination = arg<1>(ctx), width = arg<2>(ctx);
    if ((s32)call(ctx, func_00116DB8, self) < 0) {
        ret(ctx, (u32)module_loader_bind_failed);
        return;
    }
    if (width > 2) {
        ret(ctx, (u32)module_loader_bad_width);
        return;
    }
    st<u32>(ctx, module_loader_buffer, address);
    st<u32>(ctx, module_loader_buffer + 4, width);
    if (module_loader_call(ctx, self, 3, 32, 32) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    if (width == 0) st<u8>(ctx, destination, ld<u8>(ctx, module_loader_buffer));
    else if (width == 1) st<u16>(ctx, destination, ld<u16>(ctx, module_loader_buffer));
    else st<u32>(ctx, destination, ld<u32>(ctx, module_loader_buffer));
    ret(ctx, 0);
}

GUEST_FUNCTION(0x00117A38, 0xE0, func_00117A38) {
    u32 address = arg<0>(ctx), source = arg<1>(ctx), width = arg<2>(ctx);
    if ((s32)call(ctx, func_00116DB8, self) < 0) {
        ret(ctx, (u32)module_loader_bind_failed);
        return;
    }
    st<u32>(ctx, module_loader_buffer, address);
    st<u32>(ctx, module_loader_buffer + 4, width);
    if (width > 2) {
        ret(ctx, (u32)module_loader_bad_width);
        return;
    }
    if (width == 0) st<u8>(ctx, module_loader_buffer + 8, ld<u8>(ctx, source));
    else if (width == 1) st<u16>(ctx, module_loader_buffer + 8, ld<u16>(ctx, source));
    else st<u32>(ctx, module_loader_buffer + 8, ld<u32>(ctx, source));
    if (module_loader_call(ctx, self, 2, 32, 16) < 0) {
        ret(ctx, (u32)module_loader_call_failed);
        return;
    }
    ret(ctx, 0);
}

}  // namespace guest
