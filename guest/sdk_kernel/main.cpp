// The guest program's main function, and the game's hand-over to another executable.
#include "guest/engine/engine.h"
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

GUEST_DECLARE(func_00102280);  // runs the static constructors
GUEST_DECLARE(func_00102260);  // runs the registered static destructors
GUEST_DECLARE_EU(func_002A7DF0);  // engine initialisation
GUEST_DECLARE_EU(func_002AAB10);  // engine wait
GUEST_DECLARE_EU(func_00240F28);  // stop of the sound driver's client
GUEST_DECLARE(func_00137998);  // the pad library's end request

namespace {
constexpr u32 main_handover_buffer_size = 512;  // up to the pad library's buffers
constexpr DataAddr main_argc{0x00500090, 0x00506F10}, main_argv{0x00500094, 0x00506F14};  // main's copies of its arguments
constexpr DataAddr main_banner = 0x00418660, main_argument_line = 0x00418680, main_closing_line = 0x004186A0;
constexpr DataAddr main_handover_program = 0x004186C0;
constexpr DataAddr main_handover_buffer = 0x00523440;
constexpr DataAddr main_handover_vector{0x00500098, 0x00506F18}, main_handover_vector_set{0x0050009C, 0x00506F1C};
}  // namespace

// Prints the banner, keeps the arguments, builds the game heap, runs the static constructors,
// echoes the arguments and hands the thread to the engine, which brings the system up; only if
// the engine's wait ends are the static destructors run.
GUEST_FUNCTION(0x00137510, 0xF0, main, "func_00137510") {
    u32 count = arg<0>(ctx), vector = arg<1>(ctx);
    Frame f(ctx, 0x20);
    call(ctx, printf, self, main_banner);
    st<u16>(ctx, main_argc, (u16)count);
    st<u32>(ctx, main_argv, vector);
    call(ctx, func_00100310, self);
    u32 probe = call(ctx, func_00100670, self, 4u);  // builds the heap
    call(ctx, func_001004B0, self, probe);
    call(ctx, func_00102280, self);
    for (u32 i = 0; i < ld<u16>(ctx, main_argc); ++i) {
        poll(ctx);
        call(ctx, printf, self, main_argument_line, i, ld<u32>(ctx, ld<u32>(ctx, main_argv) + 4 * i));
    }
    u32 record = f.at(0x10);
    st<u32>(ctx, record, 0);
    st<u32>(ctx, record + 4, 0);
    call(ctx, func_002A7DF0, self, record, 256u, 48u, 0x10000u);
    u32 engine = ld<u32>(ctx, engine_object_ptr);
    call(ctx, func_002AAB10, self, engine ? engine + 112 : 0u);
    call(ctx, printf, self, main_closing_line);
    call(ctx, func_00102260, self);
    ret(ctx, 0);
}

// Hands over to another executable ($a0 its argument text or 0): stops the sound driver's client,
// the pad library and the SIF command layer, then asks the kernel to run the program. The kernel
// does not serve that request, and the game cannot go on with those parts stopped, so the
// program ends here.
GUEST_FUNCTION(0x00137600, 0xA0, func_00137600) {
    u32 argument = arg<0>(ctx);
    call(ctx, func_00240F28, self);
    call(ctx, func_00137998, self);
    call(ctx, func_00111BE0, self);
    char program[64];
    guest_string(ctx, main_handover_program, program, sizeof program);
    if (argument == 0) {
        call(ctx, func_00118D00, self, main_handover_program, 0u, 0u);
    } else if (call(ctx, strlen, self, argument) < main_handover_buffer_size) {
        call(ctx, strcpy, self, main_handover_buffer, argument);
        if (ld<u8>(ctx, main_handover_vector_set) == 0) {
            st<u8>(ctx, main_handover_vector_set, 1);
            st<u32>(ctx, main_handover_vector, main_handover_buffer);
        }
        call(ctx, func_00118D00, self, main_handover_program, 1u, main_handover_vector);
    } else {
        log_line("main", "hand-over to %s: its argument does not fit the %u-byte buffer", program,
                 main_handover_buffer_size);
    }
    log_line("main", "hand-over to %s is not served: the program ends", program);
    call(ctx, func_00118D48, self, 0u);
    fatal(ctx, "func_00137600: the program's exit returned");
}

}  // namespace guest
