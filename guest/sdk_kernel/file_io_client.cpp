// The IOP file I/O client's shared state: its locks, the descriptor table, the binding and the
// version exchange with the server, and the reset the IOP start-up runs after a reboot.
#include "guest/sdk_kernel/file_io.h"

namespace guest {

namespace {
// A lock: maximum 1, initial 1, option word 0.
s32 file_io_client_new_lock(GuestContext* ctx, u32 ra) { return sif_create_sema(ctx, ra, 1, 1, true); }
}  // namespace

// ---- Locks -----------------------------------------------------------------------------------

GUEST_FUNCTION(0x00113660, 0x50, func_00113660) {
    if (ld<s32>(ctx, file_io_client_lock) == -1) st<s32>(ctx, file_io_client_lock, file_io_client_new_lock(ctx, self));
}

// Client lock; $a0 is not used.
GUEST_FUNCTION(0x001136B0, 0x30, func_001136B0) {
    call(ctx, func_00113660, self);
    call(ctx, func_0010F6A0, self, ld<u32>(ctx, file_io_client_lock));
    ret(ctx, 0);
}

GUEST_FUNCTION(0x001136E0, 0x10, func_001136E0) {
    ret(ctx, call(ctx, func_0010F680, self, ld<u32>(ctx, file_io_client_lock)));
}

// The table and asynchronous-slot locks, created together.
GUEST_FUNCTION(0x00113150, 0x60, func_00113150) {
    if (ld<s32>(ctx, file_io_table_lock) != -1) return;
    st<s32>(ctx, file_io_table_lock, file_io_client_new_lock(ctx, self));
    st<s32>(ctx, file_io_async_lock, file_io_client_new_lock(ctx, self));
}

// ---- Descriptors -----------------------------------------------------------------------------

// Take the first free descriptor slot: its address, or 0 when all are taken.
GUEST_FUNCTION(0x001131B0, 0x88, func_001131B0) {
    call(ctx, func_00113150, self);
    call(ctx, func_0010F6A0, self, ld<u32>(ctx, file_io_table_lock));
    u32 found = 0;
    for (u32 i = 0; i < k_file_slots; ++i) {
        poll(ctx);
        u32 slot = file_io_descriptors + k_file_slot_size * i;
        if (FileDescriptorSlot::state.get(ctx, slot) == 0) {
            FileDescriptorSlot::state.set(ctx, slot, k_file_slot_taken);
            found = slot;
            break;
        }
    }
    call(ctx, func_0010F680, self, ld<u32>(ctx, file_io_table_lock));
    ret(ctx, found);
}

// The slot of descriptor $a0, or 0 outside 0..31; the slot may be free.
GUEST_FUNCTION(0x00113238, 0x70, func_00113238) {
    u32 number = arg<0>(ctx);
    call(ctx, func_00113150, self);
    call(ctx, func_0010F6A0, self, ld<u32>(ctx, file_io_table_lock));
    u32 slot = number < k_file_slots ? file_io_descriptors + k_file_slot_size * number : 0;
    call(ctx, func_0010F680, self, ld<u32>(ctx, file_io_table_lock));
    ret(ctx, slot);
}

// ---- Binding and the version -----------------------------------------------------------------

// Set-up, run by requests that find the client not ready while they hold the client lock: 0,
// -1 when the bind failed, -65537 when the version call failed (the client stays not ready).
GUEST_FUNCTION(0x001137E0, 0x208, func_001137E0) {
    call(ctx, func_001120C0, self, 0u);
    FileCallbackRecord::function.set(ctx, file_io_callback, 0);
    FileCallbackRecord::argument.set(ctx, file_io_callback, 0);
    u32 was_on = call(ctx, func_001186A0, self);
    call(ctx, func_00111C48, self, k_file_completion_command, 0x001132A8u, file_io_handler_data);
    call(ctx, func_00111C48, self, k_file_callback_command, 0x00113798u, file_io_callback);
    if (was_on) call(ctx, func_001186F8, self);

    for (;;) {
        poll(ctx);
        if ((s32)call(ctx, func_00112858, self, file_io_rpc_client, k_file_server, 0u) < 0) {
            ret(ctx, (u32)-1);
            return;
        }
        if (GuestRpcClient::server_handle.get(ctx, file_io_rpc_client) != 0) break;
        sif_busy_wait(ctx);
    }

    call(ctx, func_00113150, self);
    call(ctx, func_0010F6A0, self, ld<u32>(ctx, file_io_table_lock));
    for (u32 i = 0; i < k_file_slots; ++i) {
        poll(ctx);
        FileDescriptorSlot::state.set(ctx, file_io_descriptors + k_file_slot_size * i, 0);
    }
    call(ctx, func_0010F680, self, ld<u32>(ctx, file_io_table_lock));

    st<u32>(ctx, file_io_version_request, file_io_records);
    st<u32>(ctx, file_io_version_request + 4, file_io_records + k_file_record_size);
    if (sif_call_rpc(ctx, self, file_io_rpc_client, 255, 0, file_io_version_request, 8, file_io_accept_word, 8) < 0) {
        ret(ctx, (u32)-65537);
        return;
    }
    u32 reply = uncached(file_io_accept_word);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<u8>(ctx, file_io_server_version + i, ld_uncached<u8>(ctx, reply + i));
    }
    st<u32>(ctx, file_io_client_ready, 1);
    st<u32>(ctx, file_io_dual_records, ld_uncached<u32>(ctx, reply + 4) == 2 ? 1 : 0);
    ret(ctx, 0);
}

// 0 when the server's version is one of the two expected ones (or the two are the same), else 1.
GUEST_FUNCTION(0x001139E8, 0x90, func_001139E8) {
    u32 alt = ld<u32>(ctx, file_io_version_alt_ptr);
    if (call(ctx, memcmp, self, file_io_server_version, file_io_version_expected, 4u) == 0 ||
        call(ctx, memcmp, self, file_io_server_version, alt, 4u) == 0) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, call(ctx, memcmp, self, file_io_version_expected, alt, 4u) != 0 ? 1 : 0);
}

// Reset: the next request that binds runs the set-up again, which frees every descriptor.
GUEST_FUNCTION(0x00113A78, 0x38, func_00113A78) {
    st<u32>(ctx, file_io_client_ready, 0);
    call(ctx, memset, self, file_io_server_version, 0u, 4u);
    ret(ctx, 0);
}

}  // namespace guest
