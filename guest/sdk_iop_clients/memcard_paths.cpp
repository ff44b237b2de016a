// The memory-card file side's path and name functions: character checks, the last component's
// length, entry names, the wildcard match, the tokenizer and the absolute path of a slot.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

GUEST_DECLARE(func_001312E8);
GUEST_DECLARE(func_001314C8);
GUEST_DECLARE(func_00131648);

namespace {
constexpr DataAddr mc_paths_continuation = 0x00518300;
constexpr DataAddr mc_paths_token_buffer = 0x00518308;
constexpr DataAddr mc_paths_current = 0x00418590;  // the current folder's entry name
constexpr DataAddr mc_paths_parent = 0x00418598;   // the parent folder's entry name
constexpr DataAddr mc_paths_quote_end = 0x004185A0;
constexpr u32 mc_paths_max_component = 32, mc_paths_max_path = 128;

// The part after the last '/', or the whole path.
u32 mc_paths_last_component(GuestContext* ctx, u32 self, u32 path) {
    const u32 slash = call(ctx, strrchr, self, path, (u32)'/');
    return slash != 0 ? slash + 1 : path;
}
}  // namespace

// Index of the first occurrence of a character ($a1's low byte) in $a0, the terminator
// included; -1 when absent.
GUEST_FUNCTION(0x001312E8, 0x60, func_001312E8) {
    const u32 s = arg<0>(ctx);
    const s8 c = (s8)arg<1>(ctx);
    for (u32 i = 0;; ++i) {
        poll(ctx);
        const s8 b = ld<s8>(ctx, s + i);
        if (b == c) {
            ret(ctx, i);
            return;
        }
        if (b == 0) {
            ret(ctx, (u32)-1);
            return;
        }
    }
}

// 1 when the last component is shorter than 32 characters.
GUEST_FUNCTION(0x00131348, 0x70, func_00131348) {
    const u32 last = mc_paths_last_component(ctx, self, arg<0>(ctx));
    ret(ctx, call(ctx, strlen, self, last) < mc_paths_max_component ? 1 : 0);
}

// 0 when the string holds '?', '*' or a control or high byte, else 1.
GUEST_FUNCTION(0x001313B8, 0x58, func_001313B8) {
    const u32 s = arg<0>(ctx);
    for (u32 i = 0;; ++i) {
        poll(ctx);
        const s8 b = ld<s8>(ctx, s + i);
        if (b == 0) break;
        if (b == '?' || b == '*' || b < 32) {
            ret(ctx, 0);
            return;
        }
    }
    ret(ctx, 1);
}

// 1 when the last component is shorter than 32 characters and names neither the current nor
// the parent folder's entry.
GUEST_FUNCTION(0x00131410, 0xB8, func_00131410) {
    const u32 last = mc_paths_last_component(ctx, self, arg<0>(ctx));
    if (call(ctx, strlen, self, last) >= mc_paths_max_component) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x40);
    const u32 name = f.at(0x10);
    call(ctx, strcpy, self, name, last);
    const bool special = call(ctx, strcmp, self, name, (u32)mc_paths_current) == 0 ||
                         call(ctx, strcmp, self, name, (u32)mc_paths_parent) == 0;
    ret(ctx, special ? 0 : 1);
}

// Wildcard match ($a0 name, $a1 pattern with '?' and '*'): 1 or 0.
GUEST_FUNCTION(0x001314C8, 0x180, func_001314C8) {
    u32 n = arg<0>(ctx), p = arg<1>(ctx);
    for (;;) {
        poll(ctx);
        const s32 q = (s32)call(ctx, func_001312E8, self, p, (u32)'?');
        const s32 s = (s32)call(ctx, func_001312E8, self, p, (u32)'*');
        if (q < 0 && s < 0) {
            ret(ctx, call(ctx, strcmp, self, p, n) == 0 ? 1 : 0);
            return;
        }
        const u32 k = (u32)(q < 0 ? s : s < 0 ? q : q < s ? q : s);
        if (call(ctx, strncmp, self, p, n, k) != 0) {
            ret(ctx, 0);
            return;
        }
        p += k;
        n += k;
        while (ld<u8>(ctx, p) == '?') {
            poll(ctx);
            if (ld<u8>(ctx, n) == 0) {
                ret(ctx, 1);
                return;
            }
            ++p;
            ++n;
        }
        if (ld<u8>(ctx, p) != '*') continue;
        while (ld<u8>(ctx, p) == '*' || ld<u8>(ctx, p) == '?') {
            poll(ctx);
            ++p;
        }
        const u8 c = ld<u8>(ctx, p);
        if (c == 0) {
            ret(ctx, 1);
            return;
        }
        for (;;) {
            poll(ctx);
            const s32 at = (s32)call(ctx, func_001312E8, self, n, (u32)c);
            if (at < 0) {
                ret(ctx, 0);
                return;
            }
            n += (u32)at;
            if (call(ctx, func_001314C8, self, n, p) != 0) {
                ret(ctx, 1);
                return;
            }
            ++n;
        }
    }
}

// Tokenizer ($a0 a string to split, or 0 to go on; $a1 the delimiter set): the next token in
// the token buffer, or 0. A string longer than the buffer's 255 characters is cut there.
GUEST_FUNCTION(0x00131648, 0x120, func_00131648) {
    const u32 s = arg<0>(ctx), delimiters = arg<1>(ctx);
    u32 at;
    if (s != 0) {
        const u32 n = call(ctx, strlen, self, s);
        if (n < 256) {
            call(ctx, strcpy, self, (u32)mc_paths_token_buffer, s);
        } else {
            log_line("mc", "card path of %u characters cut to the token buffer's 255", n);
            call(ctx, memcpy, self, (u32)mc_paths_token_buffer, s, 255u);
            st<u8>(ctx, mc_paths_token_buffer + 255, 0);
        }
        at = mc_paths_token_buffer;
    } else {
        at = ld<u32>(ctx, mc_paths_continuation);
        if (at == 0) {
            ret(ctx, 0);
            return;
        }
    }
    while (call(ctx, strchr, self, delimiters, (u32)ld<u8>(ctx, at)) != 0) {
        poll(ctx);
        if (ld<u8>(ctx, at) == 0) {
            ret(ctx, 0);
            return;
        }
        ++at;
    }
    u32 start = at;
    u32 enders = delimiters;
    if (ld<u8>(ctx, at) == '"') {
        start = ++at;
        enders = mc_paths_quote_end;
    }
    while (ld<u8>(ctx, at) != 0 && call(ctx, strchr, self, enders, (u32)ld<u8>(ctx, at)) == 0) {
        poll(ctx);
        ++at;
    }
    st<u32>(ctx, mc_paths_continuation, ld<u8>(ctx, at) == 0 ? 0 : at + 1);
    st<u8>(ctx, at, 0);
    ret(ctx, start);
}

// Number of '/' characters in $a0.
GUEST_FUNCTION(0x00131768, 0x48, func_00131768) {
    const u32 s = arg<0>(ctx);
    u32 count = 0;
    for (u32 i = 0; ld<u8>(ctx, s + i) != 0; ++i) {
        poll(ctx);
        if (ld<u8>(ctx, s + i) == '/') ++count;
    }
    ret(ctx, count);
}

// Absolute path ($a0 slot, $a1 path, $a2 output): the path resolved from the slot's current
// folder (or the root for a leading '/'); 1, or 0 for a path of 128 characters or more or a
// parent step above the root.
GUEST_FUNCTION(0x001317B0, 0x188, func_001317B0) {
    const u32 slot = arg<0>(ctx), path = arg<1>(ctx), out = arg<2>(ctx);
    if (call(ctx, strlen, self, path) >= mc_paths_max_path) {
        ret(ctx, 0);
        return;
    }
    call(ctx, strcpy, self, out, memcard_fs_port(slot) + MemcardFsPort::current_path);
    u32 split = path;
    if (ld<u8>(ctx, path) == '/') {
        st<u8>(ctx, out, ld<u8>(ctx, memcard_separator));
        st<u8>(ctx, out + 1, ld<u8>(ctx, memcard_separator + 1));
        split = path + 1;
    }
    for (u32 token = call(ctx, func_00131648, self, split, (u32)memcard_separator); token != 0;
         token = call(ctx, func_00131648, self, 0u, (u32)memcard_separator)) {
        poll(ctx);
        if (call(ctx, strcmp, self, token, (u32)mc_paths_current) == 0) continue;
        if (call(ctx, strcmp, self, token, (u32)mc_paths_parent) == 0) {
            const u32 n = call(ctx, strlen, self, out);
            if (n > 0) st<u8>(ctx, out + n - 1, 0);
            const u32 slash = call(ctx, strrchr, self, out, (u32)'/');
            if (slash == 0) {
                ret(ctx, 0);
                return;
            }
            st<u8>(ctx, slash + 1, 0);
            continue;
        }
        call(ctx, strcat, self, out, token);
        call(ctx, strcat, self, out, (u32)memcard_separator);
    }
    if (call(ctx, strcmp, self, out, (u32)memcard_separator) != 0) {
        const u32 slash = call(ctx, strrchr, self, out, (u32)'/');
        if (slash != 0) st<u8>(ctx, slash, 0);
    }
    ret(ctx, 1);
}

}  // namespace guest
