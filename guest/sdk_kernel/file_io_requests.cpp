// The 27 requests of the IOP file I/O client. Each packs its block into the one send buffer
// under the client lock, sends it as an RPC call with its own function number and reads the
// server's acceptance word; then it returns (refused, or asynchronous) or sleeps on its own
// semaphore until the completion command hands it its result.
#include "guest/sdk_kernel/file_io.h"
#include "runtime/log.h"

namespace guest {

// The 12-byte head of every request block.
namespace FileRequestHead {
constexpr Field<s32, 0x0> semaphore;  // negated for an asynchronous request
constexpr Field<u32, 0x4> result_address;
constexpr Field<u32, 0x8> result_size;
}  // namespace FileRequestHead

namespace {
constexpr s32 file_request_not_ready = -1;
constexpr s32 file_request_too_long = -7;
constexpr s32 file_request_bad_descriptor = -9;
constexpr s32 file_request_refused = -11;
constexpr s32 file_request_no_descriptor = -19;
constexpr s32 file_request_bad_length = -22;
constexpr s32 file_request_bad_version = -65540;
constexpr u32 file_request_name_field = 1024;
constexpr u32 file_request_data_max = 1024;

// One request in flight: its semaphore, where its result goes, and its asynchronous slot.
struct FileRequest {
    s32 semaphore = -1;
    u32 result = 0;      // the result word in the requester's frame
    u32 async_slot = 0;  // the asynchronous slot it took, or 0
};

u32 file_request_lock(GuestContext* ctx, u32 ra) { return call(ctx, func_001136B0, ra, 0u); }
void file_request_unlock(GuestContext* ctx, u32 ra) { call(ctx, func_001136E0, ra); }

bool file_request_ready(GuestContext* ctx) { return ld<u32>(ctx, file_io_client_ready) != 0; }

// Requests that bind run the set-up when the client is not ready, and go on whatever it returns.
void file_request_bind(GuestContext* ctx, u32 ra) {
    if (!file_request_ready(ctx)) call(ctx, func_001137E0, ra);
}

// A descriptor slot that is in use, or 0.
bool file_request_slot_open(GuestContext* ctx, u32 slot) {
    return slot != 0 && FileDescriptorSlot::state.get(ctx, slot) != 0;
}

u32 file_request_number(u32 slot) { return (slot - file_io_descriptors) / k_file_slot_size; }

// Changes a slot's state word under the table lock: cleared, or OR-ed with `flags`.
void file_request_slot_state(GuestContext* ctx, u32 ra, u32 slot, bool clear, u32 flags = 0) {
    call(ctx, func_0010F6A0, ra, ld<u32>(ctx, file_io_table_lock));
    FileDescriptorSlot::state.set(ctx, slot, clear ? 0 : FileDescriptorSlot::state.get(ctx, slot) | flags);
    call(ctx, func_0010F680, ra, ld<u32>(ctx, file_io_table_lock));
}

void file_request_slot_descriptor(GuestContext* ctx, u32 ra, u32 slot, u32 descriptor) {
    call(ctx, func_0010F6A0, ra, ld<u32>(ctx, file_io_table_lock));
    FileDescriptorSlot::server_descriptor.set(ctx, slot, descriptor);
    call(ctx, func_0010F680, ra, ld<u32>(ctx, file_io_table_lock));
}

// A name into a 1024-byte field, its zero included: the number of name bytes before the zero.
// A name of 1024 bytes or more is cut to 1023 and the field's last byte set to 0.
u32 file_request_name(GuestContext* ctx, u32 field, u32 name, bool* cut = nullptr) {
    for (u32 i = 0; i < file_request_name_field; ++i) {
        poll(ctx);
        u8 c = ld<u8>(ctx, name + i);
        st<u8>(ctx, field + i, c);
        if (c == 0) return i;
    }
    st<u8>(ctx, field + file_request_name_field - 1, 0);
    if (cut) *cut = true;
    return file_request_name_field - 1;
}

void file_request_copy(GuestContext* ctx, u32 destination, u32 source, s32 size) {
    for (s32 i = 0; i < size; ++i) {
        poll(ctx);
        st<u8>(ctx, destination + (u32)i, ld<u8>(ctx, source + (u32)i));
    }
}

void file_request_write_back(GuestContext* ctx, u32 ra, u32 address, u32 size) {
    call(ctx, func_00112010, ra, address, size);
}

// Gives an asynchronous slot back (a request that was refused holds it for nobody).
void file_request_release_async(GuestContext* ctx, u32 ra, FileRequest& r) {
    if (!r.async_slot) return;
    call(ctx, func_0010F6A0, ra, ld<u32>(ctx, file_io_async_lock));
    if (ld<s32>(ctx, r.async_slot) == r.semaphore) st<s32>(ctx, r.async_slot, -1);
    call(ctx, func_0010F680, ra, ld<u32>(ctx, file_io_async_lock));
    r.async_slot = 0;
}

// The completion semaphore and the head. A request on a descriptor opened for asynchronous
// requests takes an asynchronous slot and sends the negated id. 0, or -1 without a semaphore.
int file_request_head(GuestContext* ctx, u32 ra, FileRequest& r, u32 result_word, u32 result_size,
                      u32 async_slot_of = 0) {
    r.result = result_word;
    r.semaphore = sif_create_sema(ctx, ra, 1, 0, true);
    if (r.semaphore < 0) {
        // Nothing could wake the request: refuse it rather than wait on no semaphore.
        static u32 told;
        if (!told++) log_line("sif", "file request without a semaphore: refused");
        return -1;
    }
    FileRequestHead::result_size.set(ctx, file_io_send_buffer, result_size);
    FileRequestHead::result_address.set(ctx, file_io_send_buffer, result_word);
    FileRequestHead::semaphore.set(ctx, file_io_send_buffer, r.semaphore);
    if (async_slot_of && (FileDescriptorSlot::state.get(ctx, async_slot_of) & k_file_flag_async)) {
        call(ctx, func_0010F6A0, ra, ld<u32>(ctx, file_io_async_lock));
        for (u32 i = 0; i < k_file_slots; ++i) {
            poll(ctx);
            u32 slot = file_io_async_slots + 4 * i;
            if (ld<s32>(ctx, slot) == -1) {
                st<s32>(ctx, slot, r.semaphore);
                FileRequestHead::semaphore.set(ctx, file_io_send_buffer, -r.semaphore);
                r.async_slot = slot;
                break;
            }
        }
        // With every slot taken the request waits for its completion like any other: its
        // positive id is signalled, and a semaphore nobody waits on would be signalled in vain.
        call(ctx, func_0010F680, ra, ld<u32>(ctx, file_io_async_lock));
    }
    return 0;
}

// Ends a request early: unlocks the client and answers `result`.
void file_request_refuse(GuestContext* ctx, u32 ra, s32 result) {
    file_request_unlock(ctx, ra);
    ret(ctx, (u32)result);
}

// The head, or the request's refusal when it cannot have one: false after unlocking and
// answering `refused`.
bool file_request_start(GuestContext* ctx, u32 ra, FileRequest& r, u32 result_word, u32 result_size, s32 refused,
                        u32 async_slot_of = 0) {
    if (file_request_head(ctx, ra, r, result_word, result_size, async_slot_of) == 0) return true;
    file_request_refuse(ctx, ra, refused);
    return false;
}

// Sends the block and, once the server accepted it, waits for the completion: the result; 0
// for an asynchronous request; `refused` when the call failed or the server did not accept it.
// `free_slot` is a descriptor given back as soon as the call went out.
s64 file_request_send(GuestContext* ctx, u32 ra, FileRequest& r, u32 number, u32 size, s32 refused = -11,
                      u32 free_slot = 0, bool wide = false) {
    if (sif_call_rpc(ctx, ra, file_io_rpc_client, number, 0, file_io_send_buffer, size, file_io_accept_word, 4) < 0) {
        file_request_release_async(ctx, ra, r);
        call(ctx, func_0010F670, ra, r.semaphore);
        file_request_unlock(ctx, ra);
        return refused;
    }
    if (free_slot) file_request_slot_state(ctx, ra, free_slot, true);
    u32 accepted = ld_uncached<u32>(ctx, uncached(file_io_accept_word));
    file_request_unlock(ctx, ra);
    if (accepted == 0) {
        file_request_release_async(ctx, ra, r);
        call(ctx, func_0010F670, ra, r.semaphore);
        return refused;
    }
    if (r.async_slot) {
        call(ctx, func_0010F670, ra, r.semaphore);
        return 0;
    }
    call(ctx, func_0010F6A0, ra, (u32)r.semaphore);
    call(ctx, func_0010F670, ra, (u32)r.semaphore);
    return wide ? ld<s64>(ctx, r.result) : (s64)ld<s32>(ctx, r.result);
}

// The usual start of a descriptor request: 0 with the slot, or the early result.
s32 file_request_descriptor(GuestContext* ctx, u32 ra, u32 number, u32* slot) {
    *slot = call(ctx, func_00113238, ra, number);
    file_request_lock(ctx, ra);
    if (!file_request_ready(ctx)) {
        file_request_unlock(ctx, ra);
        return file_request_not_ready;
    }
    if (!file_request_slot_open(ctx, *slot)) {
        file_request_unlock(ctx, ra);
        return file_request_bad_descriptor;
    }
    return 0;
}

u32 file_request_buffer() { return file_io_send_buffer; }
}  // namespace

// ---- Descriptor requests ---------------------------------------------------------------------

// Request 0, open: $a0 name, $a1 flags, $a2 mode (variadic; only $a2 is used). The descriptor
// number, or the negative result.
GUEST_FUNCTION(0x00113AB0, 0x288, func_00113AB0) {
    u32 name = arg<0>(ctx), flags = arg<1>(ctx), mode = arg<2>(ctx);
    u32 b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    if (call(ctx, func_001139E8, self) != 0) {
        file_request_refuse(ctx, self, file_request_bad_version);
        return;
    }
    u32 slot = call(ctx, func_001131B0, self);
    if (!slot) {
        file_request_refuse(ctx, self, file_request_no_descriptor);
        return;
    }
    st<u32>(ctx, b + 12, flags & 0x7FFFFFFF);
    st<u32>(ctx, b + 16, mode);
    bool cut = false;
    u32 length = file_request_name(ctx, b + 20, name, &cut);
    st<u32>(ctx, b + 1044, cut ? file_request_name_field : length);
    FileRequest r;
    if (file_request_head(ctx, self, r, f.at(0), 4) < 0) {
        file_request_slot_state(ctx, self, slot, true);
        file_request_unlock(ctx, self);
        ret(ctx, (u32)file_request_refused);
        return;
    }
    s32 result = (s32)file_request_send(ctx, self, r, 0, 1048);
    if (result < 0) {
        file_request_slot_state(ctx, self, slot, true);
        ret(ctx, (u32)result);
        return;
    }
    call(ctx, func_0010F6A0, self, ld<u32>(ctx, file_io_table_lock));
    FileDescriptorSlot::state.set(ctx, slot, FileDescriptorSlot::state.get(ctx, slot) | flags);
    FileDescriptorSlot::server_descriptor.set(ctx, slot, (u32)result);
    call(ctx, func_0010F680, self, ld<u32>(ctx, file_io_table_lock));
    ret(ctx, file_request_number(slot));
}

// Requests 1 (close) and 10 share this body: the descriptor is given back as soon as the call
// went out. 0 when the result is not negative.
static void file_request_close(GuestContext* ctx, u32 ra, u32 number) {
    u32 d = arg<0>(ctx), b = file_request_buffer(), slot;
    Frame f(ctx, 0x10);
    if (s32 early = file_request_descriptor(ctx, ra, d, &slot)) {
        ret(ctx, (u32)early);
        return;
    }
    st<u32>(ctx, b + 12, FileDescriptorSlot::server_descriptor.get(ctx, slot));
    if (number == 1) st<u32>(ctx, b + 16, d);
    FileRequest r;
    if (!file_request_start(ctx, ra, r, f.at(0), 4, file_request_refused)) return;
    s32 result = (s32)file_request_send(ctx, ra, r, number, 20, file_request_refused, slot);
    ret(ctx, result < 0 ? (u32)result : 0);
}

GUEST_FUNCTION(0x00113D38, 0x180, func_00113D38) { file_request_close(ctx, self, 1); }

// Request 4, seek: $a0 d, $a1 32-bit offset, $a2 origin.
GUEST_FUNCTION(0x00113EB8, 0x238, func_00113EB8) {
    u32 d = arg<0>(ctx), offset = arg<1>(ctx), origin = arg<2>(ctx), b = file_request_buffer(), slot;
    Frame f(ctx, 0x10);
    if (s32 early = file_request_descriptor(ctx, self, d, &slot)) {
        ret(ctx, (u32)early);
        return;
    }
    st<u32>(ctx, b + 12, FileDescriptorSlot::server_descriptor.get(ctx, slot));
    st<u32>(ctx, b + 16, offset);
    st<u32>(ctx, b + 20, origin);
    st<u32>(ctx, b + 24, d);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused, slot)) return;
    ret(ctx, (u32)file_request_send(ctx, self, r, 4, 28));
}

// Request 2, read: $a0 d, $a1 buffer, $a2 size.
GUEST_FUNCTION(0x001140F0, 0x260, func_001140F0) {
    u32 d = arg<0>(ctx), buffer = arg<1>(ctx), size = arg<2>(ctx), b = file_request_buffer(), slot;
    Frame f(ctx, 0x10);
    if (s32 early = file_request_descriptor(ctx, self, d, &slot)) {
        ret(ctx, (u32)early);
        return;
    }
    st<u32>(ctx, b + 12, FileDescriptorSlot::server_descriptor.get(ctx, slot));
    st<u32>(ctx, b + 28, d);
    st<u32>(ctx, b + 16, buffer);
    st<u32>(ctx, b + 20, size);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused, slot)) return;
    if (!(FileDescriptorSlot::state.get(ctx, slot) & k_file_flag_no_cache))
        file_request_write_back(ctx, self, buffer, size);
    file_request_write_back(ctx, self, b, 32);
    ret(ctx, (u32)file_request_send(ctx, self, r, 2, 32));
}

// Request 3, write: $a0 d, $a1 buffer, $a2 size. The bytes before the buffer's first 16-byte
// boundary travel in the block itself.
GUEST_FUNCTION(0x00114350, 0x2C0, func_00114350) {
    u32 d = arg<0>(ctx), buffer = arg<1>(ctx), b = file_request_buffer(), slot;
    s32 size = arg<2, s32>(ctx);
    Frame f(ctx, 0x10);
    if (s32 early = file_request_descriptor(ctx, self, d, &slot)) {
        ret(ctx, (u32)early);
        return;
    }
    st<u32>(ctx, b + 12, FileDescriptorSlot::server_descriptor.get(ctx, slot));
    st<u32>(ctx, b + 16, buffer);
    st<u32>(ctx, b + 20, (u32)size);
    st<u32>(ctx, b + 44, d);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused, slot)) return;
    if (!(FileDescriptorSlot::state.get(ctx, slot) & k_file_flag_no_cache))
        file_request_write_back(ctx, self, buffer, (u32)size);
    s32 head = (buffer & 15) ? 16 - (s32)(buffer & 15) : 0;
    if (size < head) head = size;
    st<s32>(ctx, b + 24, head);
    file_request_copy(ctx, b + 28, uncached(buffer), head);
    ret(ctx, (u32)file_request_send(ctx, self, r, 3, 48));
}

// Request 5, control: $a0 d, $a1 command, $a2 argument. Commands 1 to 3 are answered here:
// 1 whether an asynchronous request is in flight, 2 and 3 the latest completion's result.
GUEST_FUNCTION(0x00114610, 0x378, func_00114610) {
    u32 d = arg<0>(ctx), command = arg<1>(ctx), argument = arg<2>(ctx), b = file_io_send_buffer;
    Frame f(ctx, 0x10);
    u32 slot = call(ctx, func_00113238, self, d);
    file_request_lock(ctx, self);
    st<u32>(ctx, file_io_control_argument, argument);
    file_request_bind(ctx, self);
    if (!file_request_slot_open(ctx, slot)) {
        file_request_refuse(ctx, self, file_request_bad_descriptor);
        return;
    }
    u32 record = uncached(file_io_records + k_file_record_size * ld<u32>(ctx, file_io_last_record));
    switch (command) {
    case 1: {
        call(ctx, func_0010F6A0, self, ld<u32>(ctx, file_io_async_lock));
        u32 busy = 0;
        for (u32 i = 0; i < k_file_slots; ++i) {
            poll(ctx);
            if (ld<s32>(ctx, file_io_async_slots + 4 * i) != -1) busy = 1;
        }
        call(ctx, func_0010F680, self, ld<u32>(ctx, file_io_async_lock));
        st<u32>(ctx, argument, busy);
        file_request_unlock(ctx, self);
        ret(ctx, 0);
        return;
    }
    case 2:
        st<u32>(ctx, argument, FileCompletionRecord::result.get_uncached(ctx, record));
        file_request_unlock(ctx, self);
        ret(ctx, 0);
        return;
    case 3:
        st<u64>(ctx, argument, ld_uncached<u64>(ctx, FileCompletionRecord::result.addr(record)));
        file_request_unlock(ctx, self);
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, b + 12, FileDescriptorSlot::server_descriptor.get(ctx, slot));
    st<u32>(ctx, b + 16, command);
    if (argument) file_request_copy(ctx, b + 20, argument, 1024);
    st<u32>(ctx, b + 1044, 0);
    st<u32>(ctx, b + 1048, 0);
    st<u32>(ctx, b + 1052, argument ? 1024 : 0);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    file_request_write_back(ctx, self, b, 1056);
    ret(ctx, (u32)file_request_send(ctx, self, r, 5, 1056));
}

// Request 26, control with data and a reply: $a0 d, $a1 command, $a2 data, $a3 length, $t0
// reply buffer, $t1 reply length.
GUEST_FUNCTION(0x00114988, 0x1E0, func_00114988) {
    u32 d = arg<0>(ctx), command = arg<1>(ctx), data = arg<2>(ctx), length = arg<3>(ctx);
    u32 reply = arg<4>(ctx), reply_length = arg<5>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    u32 slot = call(ctx, func_00113238, self, d);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    if (!file_request_slot_open(ctx, slot)) {
        file_request_refuse(ctx, self, file_request_bad_descriptor);
        return;
    }
    if (length > file_request_data_max || reply_length > file_request_data_max) {
        file_request_refuse(ctx, self, file_request_bad_length);
        return;
    }
    st<u32>(ctx, b + 12, FileDescriptorSlot::server_descriptor.get(ctx, slot));
    st<u32>(ctx, b + 16, command);
    if (data) file_request_copy(ctx, b + 20, data, (s32)length);
    st<u32>(ctx, b + 1044, reply);
    st<u32>(ctx, b + 1048, reply_length);
    st<u32>(ctx, b + 1052, length);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    file_request_write_back(ctx, self, b, 1056);
    ret(ctx, (u32)file_request_send(ctx, self, r, 26, 1056));
}

// Request 10 (as request 1, without the descriptor number in the block).
GUEST_FUNCTION(0x00115378, 0x168, func_00115378) { file_request_close(ctx, self, 10); }

// Request 11: $a0 d, $a1 buffer.
GUEST_FUNCTION(0x001154E0, 0x158, func_001154E0) {
    u32 d = arg<0>(ctx), buffer = arg<1>(ctx), b = file_request_buffer(), slot;
    Frame f(ctx, 0x10);
    if (s32 early = file_request_descriptor(ctx, self, d, &slot)) {
        ret(ctx, (u32)early);
        return;
    }
    st<u32>(ctx, b + 12, FileDescriptorSlot::server_descriptor.get(ctx, slot));
    st<u32>(ctx, b + 16, buffer);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    ret(ctx, (u32)file_request_send(ctx, self, r, 11, 32));
}

// Request 22, 64-bit seek: $a0 d, $a1 64-bit offset, $a2 origin; a 64-bit result.
GUEST_FUNCTION(0x00116050, 0x238, func_00116050) {
    u32 d = arg<0>(ctx), origin = arg<2>(ctx), b = file_request_buffer(), slot;
    u64 offset = arg64<1>(ctx);
    Frame f(ctx, 0x10);
    if (s32 early = file_request_descriptor(ctx, self, d, &slot)) {
        ret(ctx, (u32)early);
        return;
    }
    st<u32>(ctx, b + 12, FileDescriptorSlot::server_descriptor.get(ctx, slot));
    st<u64>(ctx, b + 16, offset);
    st<u32>(ctx, b + 24, origin);
    st<u32>(ctx, b + 28, d);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 8, file_request_refused, slot)) return;
    ret64(ctx, (u64)file_request_send(ctx, self, r, 22, 32, file_request_refused, 0, true));
}

// ---- Requests by name ------------------------------------------------------------------------

// The shared name-only request: $a0 name, $a1 request number.
GUEST_FUNCTION(0x00114B68, 0x1A8, func_00114B68) {
    u32 name = arg<0>(ctx), number = arg<1>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    u32 length = file_request_name(ctx, b + 12, name);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    ret(ctx, (u32)file_request_send(ctx, self, r, number, 13 + length));
}

GUEST_FUNCTION(0x00114D10, 0x20, func_00114D10) { ret(ctx, call(ctx, func_00114B68, self, arg<0>(ctx), 6u)); }
GUEST_FUNCTION(0x00114EE0, 0x20, func_00114EE0) { ret(ctx, call(ctx, func_00114B68, self, arg<0>(ctx), 8u)); }
GUEST_FUNCTION(0x00115290, 0x20, func_00115290) { ret(ctx, call(ctx, func_00114B68, self, arg<0>(ctx), 16u)); }
GUEST_FUNCTION(0x00115C08, 0x20, func_00115C08) { ret(ctx, call(ctx, func_00114B68, self, arg<0>(ctx), 18u)); }
GUEST_FUNCTION(0x00116030, 0x20, func_00116030) { ret(ctx, call(ctx, func_00114B68, self, arg<0>(ctx), 21u)); }

// Request 9: takes a descriptor for what the name opens; the descriptor number, or the result.
GUEST_FUNCTION(0x001152B0, 0xC8, func_001152B0) {
    u32 name = arg<0>(ctx);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    file_request_unlock(ctx, self);
    u32 slot = call(ctx, func_001131B0, self);
    if (!slot) {
        ret(ctx, (u32)file_request_no_descriptor);
        return;
    }
    s32 result = (s32)call(ctx, func_00114B68, self, name, 9u);
    if (result < 0) {
        file_request_slot_state(ctx, self, slot, true);
        ret(ctx, (u32)result);
        return;
    }
    file_request_slot_descriptor(ctx, self, slot, (u32)result);
    ret(ctx, file_request_number(slot));
}

// Request 7: $a0 name, $a1 word.
GUEST_FUNCTION(0x00114D30, 0x1B0, func_00114D30) {
    u32 name = arg<0>(ctx), word = arg<1>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    st<u32>(ctx, b + 12, word);
    u32 length = file_request_name(ctx, b + 16, name);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    ret(ctx, (u32)file_request_send(ctx, self, r, 7, 17 + length));
}

// Request 12: $a0 name, $a1 buffer.
GUEST_FUNCTION(0x00115638, 0x1A0, func_00115638) {
    u32 name = arg<0>(ctx), buffer = arg<1>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    st<u32>(ctx, b + 12, buffer);
    u32 length = file_request_name(ctx, b + 16, name);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    ret(ctx, (u32)file_request_send(ctx, self, r, 12, 17 + length));
}

// Request 13: $a0 name, $a1 a 64-byte record, $a2 word.
GUEST_FUNCTION(0x001157D8, 0x240, func_001157D8) {
    u32 name = arg<0>(ctx), record = arg<1>(ctx), word = arg<2>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    st<u32>(ctx, b + 12, word);
    for (u32 i = 0; i < 64; i += 8) {
        poll(ctx);
        st<u64>(ctx, b + 16 + i, ld<u64>(ctx, record + i));
    }
    u32 length = file_request_name(ctx, b + 80, name);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    file_request_write_back(ctx, self, b, 1104);
    ret(ctx, (u32)file_request_send(ctx, self, r, 13, 81 + length));
}

// Request 14: $a0 name, $a1 second name or 0, $a2 data, $a3 length (above 1024: -7).
GUEST_FUNCTION(0x00114F00, 0x270, func_00114F00) {
    u32 name = arg<0>(ctx), second = arg<1>(ctx), data = arg<2>(ctx), b = file_request_buffer();
    s32 length = arg<3, s32>(ctx);
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    file_request_name(ctx, b + 12, name);
    if (second) file_request_name(ctx, b + 1036, second);
    else st<u8>(ctx, b + 1036, 0);
    if (length > (s32)file_request_data_max) {
        file_request_refuse(ctx, self, file_request_too_long);
        return;
    }
    if (length > 0) file_request_copy(ctx, b + 2060, data, length);
    st<s32>(ctx, b + 3084, length);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    file_request_write_back(ctx, self, b, 3088);
    ret(ctx, (u32)file_request_send(ctx, self, r, 14, 3088));
}

// Request 15: $a0 word; -1 where the others give -11.
GUEST_FUNCTION(0x00115170, 0x120, func_00115170) {
    u32 word = arg<0>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    st<u32>(ctx, b + 12, word);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, -1)) return;
    ret(ctx, (u32)file_request_send(ctx, self, r, 15, 16, -1));
}

// Request 17: two names.
GUEST_FUNCTION(0x00115A18, 0x1F0, func_00115A18) {
    u32 name = arg<0>(ctx), second = arg<1>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    file_request_name(ctx, b + 12, name);
    file_request_name(ctx, b + 1036, second);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    file_request_write_back(ctx, self, b, 2060);
    ret(ctx, (u32)file_request_send(ctx, self, r, 17, 2060));
}

// Request 19: $a0 name, $a1 word.
GUEST_FUNCTION(0x00115C28, 0x198, func_00115C28) {
    u32 name = arg<0>(ctx), word = arg<1>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    st<u32>(ctx, b + 16, word);
    file_request_name(ctx, b + 20, name);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    ret(ctx, (u32)file_request_send(ctx, self, r, 19, 1044));
}

// Request 20: $a0 name, $a1 second name, $a2 word, $a3 data, $t0 length (above 1024: -7).
GUEST_FUNCTION(0x00115DC0, 0x270, func_00115DC0) {
    u32 name = arg<0>(ctx), second = arg<1>(ctx), word = arg<2>(ctx), data = arg<3>(ctx);
    s32 length = arg<4, s32>(ctx);
    u32 b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    file_request_name(ctx, b + 12, name);
    file_request_name(ctx, b + 1036, second);
    if (length > (s32)file_request_data_max) {
        file_request_refuse(ctx, self, file_request_too_long);
        return;
    }
    if (length > 0) file_request_copy(ctx, b + 2060, data, length);
    st<u32>(ctx, b + 3084, word);
    st<s32>(ctx, b + 3088, length);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    file_request_write_back(ctx, self, b, 3092);
    ret(ctx, (u32)file_request_send(ctx, self, r, 20, 3092));
}

// Request 23: $a0 name, $a1 command, $a2 data, $a3 length, $t0 reply buffer, $t1 reply length.
GUEST_FUNCTION(0x00116288, 0x238, func_00116288) {
    u32 name = arg<0>(ctx), command = arg<1>(ctx), data = arg<2>(ctx), length = arg<3>(ctx);
    u32 reply = arg<4>(ctx), reply_length = arg<5>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    if (length > file_request_data_max || reply_length > file_request_data_max) {
        file_request_refuse(ctx, self, file_request_bad_length);
        return;
    }
    file_request_name(ctx, b + 12, name);
    file_request_copy(ctx, b + 1036, data, (s32)length);
    st<u32>(ctx, b + 2060, command);
    st<u32>(ctx, b + 2064, length);
    st<u32>(ctx, b + 2068, reply);
    st<u32>(ctx, b + 2072, reply_length);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    file_request_write_back(ctx, self, b, 2076);
    ret(ctx, (u32)file_request_send(ctx, self, r, 23, 2076));
}

// Request 24: two names.
GUEST_FUNCTION(0x001164C0, 0x1E0, func_001164C0) {
    u32 name = arg<0>(ctx), second = arg<1>(ctx), b = file_request_buffer();
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    file_request_name(ctx, b + 12, name);
    file_request_name(ctx, b + 1036, second);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    ret(ctx, (u32)file_request_send(ctx, self, r, 24, 2060));
}

// Request 25: $a0 name, $a1 reply buffer, $a2 reply size (1024 or more becomes 1023).
GUEST_FUNCTION(0x001166A0, 0x1C8, func_001166A0) {
    u32 name = arg<0>(ctx), reply = arg<1>(ctx), reply_size = arg<2>(ctx), b = file_request_buffer();
    if (reply_size >= 1024) reply_size = 1023;
    Frame f(ctx, 0x10);
    file_request_lock(ctx, self);
    file_request_bind(ctx, self);
    st<u32>(ctx, b + 12, reply_size);
    st<u32>(ctx, b + 16, reply);
    file_request_name(ctx, b + 20, name);
    FileRequest r;
    if (!file_request_start(ctx, self, r, f.at(0), 4, file_request_refused)) return;
    file_request_write_back(ctx, self, reply, reply_size);
    ret(ctx, (u32)file_request_send(ctx, self, r, 25, 2060));
}

}  // namespace guest
