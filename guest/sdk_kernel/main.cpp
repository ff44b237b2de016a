// The guest program's main function, and the game's hand-over to another executable.
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

GUEST_DECLARE(func_00102280);  // runs the static constructors
GUEST_DECLARE(func_00102260);  // runs the registered static destructors
GUEST_DECLARE(func_002A7DF0);  // engine initialisation
GUEST_DECLARE(func_002AAB10);  // engine wait
GUEST_DECLARE(func_00240F28);  // stop of the sound driver's client
GUEST_DECLARE(func_00137998);  // the pad library's end request

namespace {
constexpr u32 main_handover_buffer_size = 512;  // up to the pad library's buffers
}  // namespace

// Prints the banner, keeps the arguments, builds the game heap, runs the static constructors,
// echoes the arguments and hands the thread to the engine, which brings the system up; only if
// the engine's wait ends are the static destructors run.
GUEST_FUNCTION(0x00137510, 0xF0, main, "func_00137510") {
    const SdkKernelData& d = sdk_data();
    constexpr u32 ra = 0x00137510;
    u32 count = arg<0>(ctx), vector = arg<1>(ctx);
    Frame f(ctx, 0x20);
    call(ctx, printf, ra, d.main_banner);
    st<u16>(ctx, d.main_argc, (u16)count);
    st<u32>(ctx, d.main_argv, vector);
    call(ctx, func_00100310, ra);
    u32 probe = call(ctx, func_00100670, ra, 4u);  // builds the heap
    call(ctx, func_001004B0, ra, probe);
    call(ctx, func_00102280, ra);
    for (u32 i = 0; i < ld<u16>(ctx, d.main_argc); ++i) {
        poll(ctx);
        call(ctx, printf, ra, d.main_argument_line, i, ld<u32>(ctx, ld<u32>(ctx, d.main_argv) + 4 * i));
    }
    u32 record = f.at(0x10);
    st<u32>(ctx, record, 0);
    st<u32>(ctx, record + 4, 0);
    call(ctx, func_002A7DF0, ra, record, 256u, 48u, 0x10000u);
    u32 engine = ld<u32>(ctx, d.engine_object_ptr);
    call(ctx, func_002AAB10, ra, engine ? engine + 112 : 0u);
    call(ctx, printf, ra, d.main_closing_line);
    call(ctx, func_00102260, ra);
    ret(ctx, 0);
}

// Hands over to another executable ($a0 its argument text or 0): stops the sound driver's client,
// the pad library and the SIF command layer, then asks the kernel to run the program. The kernel
// does not serve that request, and the game cannot go on with those parts stopped, so the
// program ends here.
GUEST_FUNCTION(0x00137600, 0xA0, func_00137600) {
    const SdkKernelData& d = sdk_data();
    constexpr u32 ra = 0x00137600;
    u32 argument = arg<0>(ctx);
    call(ctx, func_00240F28, ra);
    call(ctx, func_00137998, ra);
    call(ctx, func_00111BE0, ra);
    char program[64];
    guest_string(ctx, d.handover_program, program, sizeof program);
    if (argument == 0) {
        call(ctx, func_00118D00, ra, d.handover_program, 0u, 0u);
    } else if (call(ctx, strlen, ra, argument) < main_handover_buffer_size) {
        call(ctx, strcpy, ra, d.handover_buffer, argument);
        if (ld<u8>(ctx, d.handover_vector_set) == 0) {
            st<u8>(ctx, d.handover_vector_set, 1);
            st<u32>(ctx, d.handover_vector, d.handover_buffer);
        }
        call(ctx, func_00118D00, ra, d.handover_program, 1u, d.handover_vector);
    } else {
        log_line("main", "hand-over to %s: its argument does not fit the %u-byte buffer", program,
                 main_handover_buffer_size);
    }
    log_line("main", "hand-over to %s is not served: the program ends", program);
    call(ctx, func_00118D48, ra, 0u);
    fatal(ctx, "func_00137600: the program's exit returned");
}

}  // namespace guest
