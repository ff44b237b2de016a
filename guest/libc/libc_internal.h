// What the files of the guest C library share: guest addresses of the system interface it
// calls, host views of guest byte ranges, the IEEE float mode, and the host routines behind
// the formatter, the decimal conversion and the allocator.
#pragma once
#include "guest/libc/libc.h"
#include "guest/release_layout.h"

// From runtime/log.h, declared here to keep the guest form's one include.
void log_line(const char* category, const char* format, ...) KV_PRINTF(2, 3);

namespace guest {

// ---- Guest data and the system interface ---------------------------------------------------
// Data words of the C library, by their European addresses (the Japanese ones lie higher).
constexpr DataAddr LIBC_IMPURE_PTR = 0x003D9D68;   // word: address of the current reentrancy record
constexpr DataAddr LIBC_MALLOC_SEMA = 0x003D6F10;  // word: id of the allocation lock's semaphore

// Entries of the SDK kernel library that newlib's system layer calls.
GUEST_DECLARE(func_0010FC28);  // write (fd, buffer, length) -> length or -1
GUEST_DECLARE(func_0010FCA8);  // read (fd, buffer, length) -> bytes or -1
GUEST_DECLARE(func_0010FD48);  // any -> -1
GUEST_DECLARE(func_0010FD58);  // seek (fd, offset, whence) -> -1
GUEST_DECLARE(func_0010FD60);  // heap break (increment) -> previous break or -1
GUEST_DECLARE(func_0010FE10);  // isatty (fd) -> 1
GUEST_DECLARE(func_0010FE18);  // fstat (fd, status record) -> 0
GUEST_DECLARE(func_0010FE30);  // getpid () -> 1
GUEST_DECLARE(func_0010FE38);  // kill (pid, signal) -> 0; pid 1 ends the program
GUEST_DECLARE(func_00100218);  // the program's final exit (status)

constexpr u32 LIBC_ERANGE = 34;
constexpr u32 LIBC_EINVAL = 22;

// The current reentrancy record (0 when the guest has none yet).
KV_INLINE u32 libc_reent(GuestContext* ctx) { return ld<u32>(ctx, LIBC_IMPURE_PTR); }
// Stores an error number in the current reentrancy record, as newlib's functions do.
KV_INLINE void libc_set_errno(GuestContext* ctx, u32 value) {
    u32 r = libc_reent(ctx);
    if (r) st<u32>(ctx, r, value);
}

// ---- Guest byte ranges ---------------------------------------------------------------------
// Host pointer to the n bytes at guest address a when they lie wholly in one view of main
// memory or wholly in the scratchpad, so that they can be handled in bulk; null otherwise
// (and for n = 0), when the bytes go one by one through ld/st and the slow path.
KV_INLINE u8* libc_span(u32 a, u32 n) {
    if (n == 0) return nullptr;
    u32 last = a + (n - 1);
    if (last < a) return nullptr;
    if (guest_is_ram(a)) {
        if (!guest_is_ram(last) || (a >> 25) != (last >> 25)) return nullptr;
        return guest_host_ptr(a, 1);
    }
    if (a - SCRATCHPAD_BASE < SCRATCHPAD_SIZE && last - SCRATCHPAD_BASE < SCRATCHPAD_SIZE)
        return guest_host_ptr(a, 1);
    return nullptr;
}

// Copies between host and guest memory, in bulk where the guest range allows it.
void libc_to_guest(GuestContext* ctx, u32 dst, const void* src, u32 n);
void libc_from_guest(GuestContext* ctx, void* dst, u32 src, u32 n);
// Copies n guest bytes as memmove does.
void libc_move(GuestContext* ctx, u32 dst, u32 src, u32 n);
// Length of the NUL-terminated guest string at a.
u32 libc_strlen(GuestContext* ctx, u32 a);

// ---- IEEE float mode -----------------------------------------------------------------------
// Guest threads run with flush-to-zero and denormals-are-zero; the library's double routines
// and math functions must give IEEE results on subnormals, so they compute inside this scope
// (round to nearest, no flushing). Values are passed through fp_barrier on the way in and out
// so that the compiler cannot move the arithmetic across the mode switch.
struct IeeeScope {
#if defined(__x86_64__) || defined(__i386__)
    u32 saved;
    IeeeScope() : saved(__builtin_ia32_stmxcsr()) { __builtin_ia32_ldmxcsr(saved & ~0xE040u); }
    ~IeeeScope() { __builtin_ia32_ldmxcsr(saved); }
#endif
    IeeeScope(const IeeeScope&) = delete;
    IeeeScope& operator=(const IeeeScope&) = delete;
};
#if defined(__x86_64__) || defined(__i386__)
KV_INLINE void fp_barrier(f64& x) { asm volatile("" : "+x"(x)); }
KV_INLINE void fp_barrier(f32& x) { asm volatile("" : "+x"(x)); }
#else
KV_INLINE void fp_barrier(f64&) {}
KV_INLINE void fp_barrier(f32&) {}
#endif

// ---- Decimal conversion (host side of _dtoa_r) ---------------------------------------------
// Digits of a double as newlib's _dtoa_r gives them: mode 0 (and 1) the shortest string that
// reads back as the same double; mode 2 (and 4) max(ndigits, 1) significant digits; mode 3 (and
// 5) ndigits digits after the decimal point (ndigits may be negative). Correctly rounded, ties to
// even. Trailing zeros are dropped; zero gives "0" with decpt 1; the value may round to no digits
// at all in mode 3 (empty string, decpt = -ndigits). Infinity and NaN give "Infinity" and "NaN"
// with decpt 9999. sign is 1 when the sign bit is set.
constexpr int LIBC_DTOA_MAX = 800;
struct DtoaDigits {
    char digits[LIBC_DTOA_MAX];
    int count;
    int decpt;
    int sign;
};
void libc_dtoa(u64 bits, int mode, int ndigits, DtoaDigits* out);

// ---- Formatted output ----------------------------------------------------------------------
// Where formatted bytes go: a host staging buffer handed to `flush` when it fills and at the end.
struct FormatSink {
    int (*flush)(GuestContext* ctx, FormatSink* sink, const u8* bytes, u32 n);  // 0 or -1
    u32 dest;    // guest address the next bytes go to (string sinks)
    int stream;  // stream index (stream sinks)
    u32 ra;      // return address of the stream's guest calls: the printing function's self
    u32 used;
    u8 buffer[512];
};
// newlib's vfprintf conversions over a format string and an argument list in guest memory
// (8-byte slots from ap). Returns the number of bytes produced, or -1 when the sink failed.
int libc_vformat(GuestContext* ctx, FormatSink* sink, u32 format, u32 ap);

// ---- Standard streams ----------------------------------------------------------------------
// Index of the standard stream (0 stdin, 1 stdout, 2 stderr) whose FILE pointer the current
// reentrancy record holds at +4, +8, +12; -1 for any other pointer.
int libc_stream_of(GuestContext* ctx, u32 file);
// Guest address of the standard stream's FILE, as the reentrancy record gives it.
u32 libc_stream_file(GuestContext* ctx, int stream);
// Puts formatted bytes on a stream through its buffer (set up on first use); 0 or -1 (a
// failed write). ra is the return address its guest calls pass.
int libc_stream_put(GuestContext* ctx, int stream, const u8* bytes, u32 n, u32 ra);
// 1 once a write on the stream has failed (newlib's sticky error flag).
int libc_stream_error(int stream);
// Writes out every stream's buffer (exit's clean-up).
void libc_flush_all(GuestContext* ctx, u32 ra);
void libc_stdio_reset();

// ---- Allocator -----------------------------------------------------------------------------
// The allocator's work without the lock, for callers that hold it already. Sizes and results
// are guest values; 0 means no memory.
u32 libc_malloc_locked(GuestContext* ctx, u32 reent, u32 size, u32 ra);
void libc_free_locked(GuestContext* ctx, u32 reent, u32 block, u32 ra);
u32 libc_realloc_locked(GuestContext* ctx, u32 reent, u32 block, u32 size, u32 ra);
void libc_malloc_reset();
void libc_dtoa_reset();

// Reentrant wrapper of a system entry, as newlib's _xxx_r routines are: clears the system
// layer's error word, calls the entry, and copies that word into the record when the entry
// failed with it set. Returns the entry's result.
s32 libc_sys_call(GuestContext* ctx, u32 reent, GuestFunction entry, u32 ra, u64 a0, u64 a1, u64 a2);

}  // namespace guest

void libc_reset();
