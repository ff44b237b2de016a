// The Japanese program's one worker thread object, kept in a global for the whole run: created with
// the subsystems, deleted with them, cleared at system set-up.
#include "guest/engine/engine.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

GUEST_DECLARE2(func_002C30F0, 0x002C30F0, 0x002C6160);  // the worker thread object's constructor

namespace {
constexpr u32 worker_thread_global = 0x005070B0;  // gp - 29888 of the Japanese program
constexpr u32 worker_thread_size = 192;
}  // namespace

GUEST_FUNCTION_JP(0x002C68D0, 0x90, func_002C68D0) {
    u32 w = call(ctx, func_00100670, self, worker_thread_size);
    if (w != 0) {
        u32 engine = ld<u32>(ctx, engine_object_ptr);
        call(ctx, func_002C30F0, self, w, engine != 0 ? engine + 112 : 0u, 32u, 2048u);
    }
    st<u32>(ctx, worker_thread_global, w);
}

GUEST_FUNCTION_JP(0x002C6890, 0x40, func_002C6890) {
    u32 w = ld<u32>(ctx, worker_thread_global);
    if (w != 0) vcall(ctx, w, 0, 8, self, 1u);
    st<u32>(ctx, worker_thread_global, 0);
}

GUEST_FUNCTION_JP(0x002C6960, 0x10, func_002C6960) { st<u32>(ctx, worker_thread_global, 0); }

}  // namespace guest
