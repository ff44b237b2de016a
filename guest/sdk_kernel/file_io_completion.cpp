// The IOP-to-EE half of the file I/O client: the completion command, which hands a finished
// request its result and returned data and wakes it (or frees its asynchronous slot), the
// callback command, and the setter of that callback. Both handlers run in interrupt context.
#include "guest/sdk_kernel/file_io.h"
#include "runtime/log.h"

namespace guest {

namespace {
// The completion keeps the record's address and its first four words in its frame, where the
// copy steps it jumps to find them.
constexpr u32 file_completion_frame = 0x30;
constexpr u32 file_completion_record_at = 0x10;
constexpr u32 file_completion_words_at = 0x14;  // +0, +4, +8, +12 of the record

// The copy steps and the common end, as offsets of their entries from the first.
constexpr u32 file_completion_read_step = 0xC8;
constexpr u32 file_completion_step_a = 0x170;
constexpr u32 file_completion_step_b = 0x24C;
constexpr u32 file_completion_step_c = 0x2E8;
constexpr u32 file_completion_end = 0x330;

// The head and tail fields of the read step: the counts come from the IOP.
constexpr u32 file_completion_head_max = k_file_record_tail_bytes - k_file_record_head_bytes;
constexpr u32 file_completion_tail_max = k_file_record_size - k_file_record_tail_bytes;

void file_completion_told(const char* what) {
    static u32 told;
    if (!told++) log_line("sif", "file completion: %s: ignored", what);
}

// Bytes stored through the destination's uncached alias and through the destination itself;
// the count is read from the record (uncached) again on every byte.
void file_completion_read_part(GuestContext* ctx, u32 record, u32 count_at, u32 destination_at, u32 data_at,
                               u32 limit) {
    for (u32 i = 0; (s32)i < ld_uncached<s32>(ctx, record + count_at); ++i) {
        poll(ctx);
        if (i >= limit) {
            file_completion_told("read step count beyond its field");
            return;
        }
        u32 destination = ld_uncached<u32>(ctx, record + destination_at) + i;
        u8 c = ld_uncached<u8>(ctx, record + data_at + i);
        st_uncached<u8>(ctx, uncached(destination), c);
        st<u8>(ctx, destination, c);
    }
}
}  // namespace

// The completion command ($a0 packet; $a1 the registered data, not used), with its copy steps
// and common end, which its own kind dispatch reaches through the table in the guest data.
GUEST_FUNCTION(0x001132A8, 0x3B8, func_001132A8) {
    u32 at = entry ? entry - self : 0;
    bool inner = at == file_completion_read_step || at == file_completion_step_a || at == file_completion_step_b ||
                 at == file_completion_step_c || at == file_completion_end;
    if (!inner) {
        u32 packet = arg<0>(ctx);
        u32 index = ld<u32>(ctx, file_io_dual_records) == 1 ? ld<u32>(ctx, packet + 12) : 0;
        if (index > 1) {
            // Only two records exist; another index would take the result from other data.
            file_completion_told("record index beyond the two records");
            return;
        }
        st<u32>(ctx, file_io_last_record, index);
        u32 record = uncached(file_io_records + k_file_record_size * index);
        Frame f(ctx, file_completion_frame);
        st<u32>(ctx, f.at(file_completion_record_at), record);
        for (u32 i = 0; i < 4; ++i)  // no poll: four words, straight-line in the guest
            st<u32>(ctx, f.at(file_completion_words_at + 4 * i), ld_uncached<u32>(ctx, record + 4 * i));
        s32 semaphore = ld<s32>(ctx, f.at(file_completion_words_at));
        u32 kind = ld<u32>(ctx, f.at(file_completion_words_at + 4));
        u32 result_address = ld<u32>(ctx, f.at(file_completion_words_at + 8));
        u32 result_size = ld<u32>(ctx, f.at(file_completion_words_at + 12));
        if (semaphore >= 0) {
            if (result_size > k_file_record_size - FileCompletionRecord::result.offset)
                file_completion_told("result larger than its record");
            else
                call(ctx, memcpy, self, result_address, FileCompletionRecord::result.addr(record), result_size);
        }
        if (kind - 2 < 25) {
            jump_ptr(ctx, ld<u32>(ctx, file_io_kind_table + 4 * kind));
            return;
        }
        call_at(ctx, func_001132A8, self + file_completion_end, self);
        return;
    }

    // Reached by the kind dispatch: the frame is the first entry's, with the record's uncached address.
    u32 frame = reg(ctx, SP);
    u32 record = ld<u32>(ctx, frame + file_completion_record_at);
    switch (at) {
    case file_completion_read_step:
        file_completion_read_part(ctx, record, FileCompletionRecord::head_count.offset,
                                  FileCompletionRecord::head_destination.offset, k_file_record_head_bytes,
                                  file_completion_head_max);
        file_completion_read_part(ctx, record, FileCompletionRecord::tail_count.offset,
                                  FileCompletionRecord::tail_destination.offset, k_file_record_tail_bytes,
                                  file_completion_tail_max);
        break;
    case file_completion_step_a:
        // 324 bytes, only for a request that succeeded.
        if (ld<s32>(ctx, ld<u32>(ctx, frame + file_completion_words_at + 8)) >= 1) {
            u32 destination = FileCompletionRecord::destination.get_uncached(ctx, record);
            for (u32 i = 0; i < 324; ++i) {
                poll(ctx);
                st<u8>(ctx, destination + i, ld_uncached<u8>(ctx, record + 24 + i));
            }
        }
        break;
    case file_completion_step_b: {
        u32 destination = FileCompletionRecord::destination.get_uncached(ctx, record);
        for (u32 i = 0; i < 64; i += 8) {
            poll(ctx);
            st<u64>(ctx, destination + i, ld_uncached<u64>(ctx, record + 24 + i));
        }
        break;
    }
    case file_completion_step_c: {
        u32 size = FileCompletionRecord::data_size.get_uncached(ctx, record);
        if (size > 1024) size = 1024;
        call(ctx, memcpy, self, FileCompletionRecord::destination.get_uncached(ctx, record), record + 28, size);
        break;
    }
    default:
        break;
    }

    // The end: free the asynchronous request's slot, or wake the waiting one.
    s32 semaphore = ld<s32>(ctx, frame + file_completion_words_at);
    if (semaphore < 0) {
        for (u32 i = 0; i < k_file_slots; ++i) {
            poll(ctx);
            u32 slot = file_io_async_slots + 4 * i;
            if (ld<s32>(ctx, slot) == -semaphore) {
                st<s32>(ctx, slot, -1);
                break;
            }
        }
    } else {
        call(ctx, func_0010F690, self, semaphore);
    }
}
GUEST_ENTRY(0x00113370, func_001132A8);
GUEST_ENTRY(0x00113418, func_001132A8);
GUEST_ENTRY(0x001134F4, func_001132A8);
GUEST_ENTRY(0x00113590, func_001132A8);
GUEST_ENTRY(0x001135D8, func_001132A8);

// The callback command: run the program's callback, if any, under its own $gp.
GUEST_FUNCTION(0x00113798, 0x48, func_00113798) {
    u32 record = arg<1>(ctx);
    u32 function = FileCallbackRecord::function.get(ctx, record);
    if (function) {
        u64 gp = reg64(ctx, GP);
        set_reg(ctx, GP, ld<u32>(ctx, file_io_callback_gp));
        call_ptr(ctx, function, self, FileCallbackRecord::argument.get(ctx, record));
        set_reg64(ctx, GP, gp);
    }
    ee_enable_interrupts(ctx);
}

// Set the callback ($a0 function, $a1 argument): the previous function.
GUEST_FUNCTION(0x001136F0, 0xA8, func_001136F0) {
    u32 function = arg<0>(ctx), argument = arg<1>(ctx);
    call(ctx, func_001136B0, self, 0u);
    if (ld<u32>(ctx, file_io_client_ready) == 0) call(ctx, func_001137E0, self);
    u32 was_on = call(ctx, func_001186A0, self);
    u32 old = FileCallbackRecord::function.get(ctx, file_io_callback);
    FileCallbackRecord::argument.set(ctx, file_io_callback, argument);
    FileCallbackRecord::function.set(ctx, file_io_callback, function);
    st<u32>(ctx, file_io_callback_gp, reg(ctx, GP));
    if (was_on) call(ctx, func_001186F8, self);
    call(ctx, func_001136E0, self);
    ret(ctx, old);
}

}  // namespace guest
