// Formats, scan formats, numbers and doubles from outside (the guest's format strings are game
// data): the guest C library's formatter, scanner, number conversion and decimal conversion
// never touch host memory outside their buffers nor guest memory outside what the input names.
// Input: one byte choosing the routine, a NUL-terminated text, then 8-byte argument slots.
#include <cstring>

#include "guest/libc/libc.h"
#include "guest/libc/libc_internal.h"
#include "runtime/guest.h"

namespace {

constexpr u32 TEXT = 0x00100000, FMT = 0x00110000, ARGS = 0x00120000, OUT = 0x00200000;

int discard(GuestContext*, guest::FormatSink*, const u8*, u32) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = alloc_guest_ram() == 0;
    if (!ready || size < 2) return 0;
    static GuestContext ctx;
    ctx = GuestContext{};
    ctx.gpr[SP].lo = 0x01FF0000;
    u8 mode = data[0];
    const u8* text = data + 1;
    size_t text_n = strnlen((const char*)text, size - 1);
    if (text_n > 4096) return 0;
    // Widths and precisions beyond four digits only make long runs of padding.
    for (size_t i = 0, run = 0; i < text_n; ++i) {
        run = (text[i] >= '0' && text[i] <= '9') ? run + 1 : 0;
        if (run > 4) return 0;
    }
    u8* ram = guest_host_ptr(0, 1);
    std::memset(ram + TEXT, 0, 0x20000);
    std::memcpy(ram + FMT, text, text_n);
    std::memcpy(ram + TEXT, text, text_n);
    // Argument slots: pointers (the low word) kept inside a megabyte of guest memory from 0x300000.
    size_t rest = size - 1 - text_n - (text_n < size - 1 ? 1 : 0);
    const u8* slots = text + text_n + 1;
    for (u32 i = 0; i < 16; ++i) {
        u64 v = 0;
        if (i * 8 < rest) std::memcpy(&v, slots + i * 8, rest - i * 8 < 8 ? rest - i * 8 : 8);
        v = (v & 0xFFFFFFFF00000000ull) | (0x00300000u + ((u32)v & 0x000FFFFFu));
        std::memcpy(ram + ARGS + 8 * i, &v, 8);
    }
    switch (mode % 4) {
    case 0: {
        guest::FormatSink sink;
        sink.flush = discard;
        guest::libc_vformat(&ctx, &sink, FMT, ARGS);
        break;
    }
    case 1:
        for (int i = 0; i < 6; ++i) ctx.gpr[guest::k_arg_regs[2 + i]].lo = 0x00300000u + 0x100u * (u32)i;
        ctx.gpr[A0].lo = TEXT;
        ctx.gpr[A1].lo = FMT;
        guest::sscanf(&ctx, 0);
        break;
    case 2:
        ctx.gpr[A0].lo = TEXT;
        ctx.gpr[A1].lo = OUT;
        ctx.gpr[A2].lo = (u32)(s32)(s8)data[size - 1];
        guest::strtoul(&ctx, 0);
        break;
    default: {
        u64 bits;
        std::memcpy(&bits, ram + ARGS, 8);
        guest::DtoaDigits d;
        guest::libc_dtoa(bits, (s8)data[size - 1], (s8)data[size / 2] * 4, &d);
        break;
    }
    }
    return 0;
}
