// The IOP link's server on the EE side: it opens and closes command-buffer exchanges when the
// IOP asks and forwards other requests to a table of 64 call-backs. Nothing in the game
// creates its thread.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_ees_server_id = 0x003FAE14;
constexpr u32 k_ees_registered = 0x003FAE18;
constexpr u32 k_ees_server = 0x003FB6D8;
constexpr u32 k_ees_queue = 0x003FB720;
constexpr u32 k_ees_buffer = 0x003FB740;
constexpr u32 k_ees_functions = 0x003FB840;
constexpr u32 k_ees_arguments = 0x003FB940;
}  // namespace

GUEST_FUNCTION_EU(0x0025DCB8, 0x80, func_0025DCB8) {
    u32 thread = call(ctx, func_0010F550, self);
    call(ctx, func_00112C60, self, k_ees_queue, thread);
    call(ctx, func_00112CF8, self, k_ees_server, ld<u32>(ctx, k_ees_server_id), 0x0025DC08u, k_ees_buffer, 0u, 0u,
         k_ees_queue);
    st<s32>(ctx, k_ees_registered, 1);
    call(ctx, func_00113110, self, k_ees_queue);
}

GUEST_FUNCTION_EU(0x0025DC08, 0xB0, func_0025DC08) {
    u32 function = arg<0>(ctx), buffer = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    if (function == 2) {
        u32 record = call(ctx, func_0025DEC8, self, ld<u32>(ctx, buffer), ld<u32>(ctx, buffer + 4),
                          ld<u32>(ctx, buffer + 8), ld<u32>(ctx, buffer + 12));
        st<u32>(ctx, buffer, record);
    } else if (function == 3) {
        call(ctx, func_0025E060, self, ld<u32>(ctx, buffer));
    } else {
        u32 i = function - 1024;  // functions 0 and 1 fall outside the table too
        if (i < 64) {
            u32 callback = ld<u32>(ctx, k_ees_functions + 4 * i);
            if (callback != 0) call_ptr(ctx, callback, self, ld<u32>(ctx, k_ees_arguments + 4 * i), buffer, size >> 2);
        }
    }
    ret(ctx, buffer);
}

}  // namespace guest
