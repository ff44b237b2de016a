// newlib's standard streams and its reentrant system-call wrappers. The three standard streams
// are the FILE pointers of the current reentrancy record (+4 stdin, +8 stdout, +12 stderr);
// their buffering state is kept here. As newlib sets them up: stderr is unbuffered, stdout gets
// a buffer from the heap on its first output (__smakebuf) and is line-buffered, because every
// descriptor is a terminal; stdin is read-only.
#include "guest/libc/libc_internal.h"

namespace guest {

namespace {

constexpr u32 STDIO_BUFSIZ = 1024;

enum StreamMode : u8 { STREAM_UNSET, STREAM_UNBUFFERED, STREAM_LINE, STREAM_FULL };

struct LibcStream {
    StreamMode mode;
    u8 error;
    u32 buffer;  // guest address of the buffer from the heap
    u32 size;
    u32 used;
};
LibcStream g_streams[3];

// Writes n bytes of guest memory to the stream's descriptor through _write_r, until all are
// written or the write fails.
int stdio_write(GuestContext* ctx, int stream, u32 bytes, u32 n, u32 ra) {
    u32 reent = libc_reent(ctx);
    while (n > 0) {
        poll(ctx);
        s32 w = (s32)call(ctx, func_0012EB78, ra, reent, (u32)stream, bytes, n);
        if (w <= 0) {
            g_streams[stream].error = 1;
            return -1;
        }
        if ((u32)w > n) w = (s32)n;
        bytes += (u32)w;
        n -= (u32)w;
    }
    return 0;
}

int stdio_flush(GuestContext* ctx, int stream, u32 ra) {
    LibcStream& s = g_streams[stream];
    if (s.used == 0) return 0;
    u32 n = s.used;
    s.used = 0;
    return stdio_write(ctx, stream, s.buffer, n, ra);
}

// What __smakebuf does for a stream: a buffer of the descriptor's block size (BUFSIZ when the
// status gives none) from the heap, line-buffered when the descriptor is a terminal; without
// memory the stream stays unbuffered.
void stdio_make_buffer(GuestContext* ctx, int stream, u32 ra) {
    LibcStream& s = g_streams[stream];
    u32 reent = libc_reent(ctx);
    bool could_be_tty = false;
    u32 size = STDIO_BUFSIZ;
    {
        Frame f(ctx, 96);  // the file-status record
        u32 status = f.at(0);
        if (libc_sys_call(ctx, reent, func_0010FE18, ra, (u64)stream, status, 0) >= 0) {
            could_be_tty = (ld<u32>(ctx, status + 4) & 0xF000) == 0x2000;
            s64 block = ld<s64>(ctx, status + 72);
            if (block > 0 && block <= 0x10000) size = (u32)block;
        }
    }
    call(ctx, func_00127490, ra, reent);
    u32 buffer = libc_malloc_locked(ctx, reent, size, ra);
    call(ctx, __malloc_unlock, ra, reent);
    if (!buffer) {
        s.mode = STREAM_UNBUFFERED;
        return;
    }
    s.buffer = buffer;
    s.size = size;
    s.used = 0;
    s.mode = STREAM_FULL;
    if (could_be_tty && (s32)call(ctx, func_0010FE10, ra, (u32)stream) != 0) s.mode = STREAM_LINE;
}

void stdio_setup(GuestContext* ctx, int stream, u32 ra) {
    if (g_streams[stream].mode != STREAM_UNSET) return;
    if (stream == 2) g_streams[stream].mode = STREAM_UNBUFFERED;
    else stdio_make_buffer(ctx, stream, ra);
}

}  // namespace

void libc_stdio_reset() {
    for (LibcStream& s : g_streams) s = LibcStream{};  // no poll: host data
}

int libc_stream_of(GuestContext* ctx, u32 file) {
    u32 reent = libc_reent(ctx);
    if (!reent || !file) return -1;
    if (file == ld<u32>(ctx, reent + 8)) return 1;
    if (file == ld<u32>(ctx, reent + 12)) return 2;
    if (file == ld<u32>(ctx, reent + 4)) return 0;
    return -1;
}

u32 libc_stream_file(GuestContext* ctx, int stream) {
    u32 reent = libc_reent(ctx);
    return reent ? ld<u32>(ctx, reent + 4 + 4 * (u32)stream) : 0;
}

int libc_stream_error(int stream) { return g_streams[stream].error; }

int libc_stream_put(GuestContext* ctx, int stream, const u8* bytes, u32 n, u32 ra) {
    LibcStream& s = g_streams[stream];
    if (stream == 0) {  // opened for reading only
        s.error = 1;
        return -1;
    }
    stdio_setup(ctx, stream, ra);
    if (s.mode == STREAM_UNBUFFERED) {
        // As newlib's unbuffered output: the bytes go out from a buffer on the stack.
        Frame f(ctx, 512);
        while (n > 0) {
            poll(ctx);
            u32 chunk = n < 512 ? n : 512;
            libc_to_guest(ctx, f.at(0), bytes, chunk);
            if (stdio_write(ctx, stream, f.at(0), chunk, ra) != 0) return -1;
            bytes += chunk;
            n -= chunk;
        }
        return 0;
    }
    int result = 0;
    while (n > 0) {
        poll(ctx);
        u32 chunk = s.size - s.used;
        if (chunk > n) chunk = n;
        bool line_end = false;
        if (s.mode == STREAM_LINE) {
            if (const void* nl = __builtin_memchr(bytes, '\n', chunk)) {
                chunk = (u32)((const u8*)nl - bytes) + 1;
                line_end = true;
            }
        }
        libc_to_guest(ctx, s.buffer + s.used, bytes, chunk);
        s.used += chunk;
        bytes += chunk;
        n -= chunk;
        if ((s.used == s.size || line_end) && stdio_flush(ctx, stream, ra) != 0) result = -1;
    }
    return result;
}

void libc_flush_all(GuestContext* ctx, u32 ra) {
    for (int i = 1; i < 3; ++i) {
        poll(ctx);
        stdio_flush(ctx, i, ra);
    }
}

s32 libc_sys_call(GuestContext* ctx, u32 reent, GuestFunction entry, u32 ra, u64 a0, u64 a1, u64 a2) {
    // newlib's wrapper clears its system layer's error word, calls the entry and copies that
    // word into the record when the entry fails with it set. The system entries here store
    // their error numbers in the reentrancy record themselves (through func_001254D0) and never
    // set that word, so there is nothing to copy.
    (void)reent;
    return (s32)call(ctx, entry, ra, a0, a1, a2);
}

// __smakebuf($a0 FILE): gives the stream its buffer.
GUEST_UNLISTED(__smakebuf) {
    int stream = libc_stream_of(ctx, arg<0>(ctx));
    if (stream < 0) return;
    g_streams[stream].mode = STREAM_UNSET;
    stdio_make_buffer(ctx, stream, self);
}

// __sread($a0 FILE, $a1 buffer, $a2 length) -> bytes read, 0 at the end, -1 on an error: the
// stdio read routine, reaching the descriptor through _read_r.
GUEST_UNLISTED(__sread) {
    u32 file = arg<0>(ctx), buffer = arg<1>(ctx), n = arg<2>(ctx);
    int stream = libc_stream_of(ctx, file);
    if (stream < 0) {
        ret(ctx, (u32)-1);
        return;
    }
    ret(ctx, call(ctx, func_00129038, self, libc_reent(ctx), (u32)stream, buffer, n));
}

// _lseek_r($a0 reent, $a1 descriptor, $a2 offset, $a3 whence) -> the entry's result.
GUEST_UNLISTED(_lseek_r) {
    ret(ctx, (u32)libc_sys_call(ctx, arg<0>(ctx), func_0010FD58, self, arg64<1>(ctx), arg64<2>(ctx), arg64<3>(ctx)));
}

// _read_r($a0 reent, $a1 descriptor, $a2 buffer, $a3 length).
GUEST_LISTED_EU(0x00129038, 0x60, func_00129038) {
    ret(ctx, (u32)libc_sys_call(ctx, arg<0>(ctx), func_0010FCA8, self, arg64<1>(ctx), arg64<2>(ctx), arg64<3>(ctx)));
}

// _write_r($a0 reent, $a1 descriptor, $a2 buffer, $a3 length).
GUEST_LISTED_EU(0x0012EB78, 0x60, func_0012EB78) {
    ret(ctx, (u32)libc_sys_call(ctx, arg<0>(ctx), func_0010FC28, self, arg64<1>(ctx), arg64<2>(ctx), arg64<3>(ctx)));
}

// Reentrant wrapper of the failing entry func_0010FD48.
GUEST_LISTED_EU(0x00123FE0, 0x60, func_00123FE0) {
    ret(ctx, (u32)libc_sys_call(ctx, arg<0>(ctx), func_0010FD48, self, arg64<1>(ctx), arg64<2>(ctx), arg64<3>(ctx)));
}

// _kill_r($a0 reent, $a1 process, $a2 signal).
GUEST_LISTED_EU(0x00129B30, 0x60, func_00129B30) {
    ret(ctx, (u32)libc_sys_call(ctx, arg<0>(ctx), func_0010FE38, self, arg64<1>(ctx), arg64<2>(ctx), 0));
}

// _getpid_r($a0 reent).
GUEST_LISTED_EU(0x00129B90, 0x40, func_00129B90) {
    ret(ctx, (u32)libc_sys_call(ctx, arg<0>(ctx), func_0010FE30, self, 0, 0, 0));
}

// __errno: the current reentrancy record, whose word 0 is the error number.
GUEST_LISTED_EU(0x001254D0, 0x10, func_001254D0) { ret(ctx, libc_reent(ctx)); }

// exit($a0 status): newlib's clean-up (the streams' buffers are written out; the guest
// registers no exit handlers of its own here), then the program's final exit.
GUEST_FUNCTION(0x001254E0, 0x60, exit, "func_001254E0") {
    u32 status = arg<0>(ctx);
    libc_flush_all(ctx, self);
    call(ctx, func_00100218, self, status);
}

// abort, then abs at +0x18 ($a0 signed value -> |$a0|, the most negative value unchanged).
// abort raises SIGABRT, whose default action ends the process, and ends the program with
// status 1 should that return. The Japanese table gives the function no address, so callers
// there name abs by its European address too.
GUEST_LISTED_EU(0x00123E98, 0x28, func_00123E98) {
    if (entry == 0x00123EB0) {
        s32 v = arg<0, s32>(ctx);
        ret(ctx, v < 0 ? 0u - (u32)v : (u32)v);
        return;
    }
    u32 reent = libc_reent(ctx);
    u32 pid = call(ctx, func_00129B90, 0x00123EA0, reent);
    call(ctx, func_00129B30, 0x00123EA8, reent, pid, 6u);
    call(ctx, func_00100218, 0x00123EB0, 1u);
}
GUEST_ENTRY_EU(0x00123EB0, func_00123E98);

}  // namespace guest

void libc_reset() {
    guest::libc_malloc_reset();
    guest::libc_stdio_reset();
    guest::libc_dtoa_reset();
}
