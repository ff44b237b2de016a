// The game's layer over CRI ADX and ADXF: the ADX object with the game ADX semaphore, the
// library's bring-up, the DVD file-system settings, ADXF partitions with their pool of 256 ids,
// and the file objects that open, seek, read and size files by name or by partition.
#include "guest/game_sound/game_sound.h"

#include <algorithm>

#include "devices/disc.h"
#include "guest/cri_adx/cri_adx.h"
#include "runtime/log.h"

namespace guest {

namespace {
constexpr u32 adx_setup_read_state_complete = 3, adx_setup_read_state_error = 4;
constexpr u32 adx_setup_partition_loaded = 3;
constexpr u32 adx_setup_ids = 256, adx_setup_no_id = 0xFFFFFFFF;

u32 adx_setup_handle(GuestContext* ctx) { return AdxfFile::handle.get(ctx, arg<0>(ctx)); }
// One ADXF call on the object's handle under the game ADX semaphore.
u32 adx_setup_locked(GuestContext* ctx, GuestFunction fn, u32 self, u32 a1 = 0, u32 a2 = 0) {
    u32 handle = adx_setup_handle(ctx);
    gs_adx_wait(ctx, self);
    u32 r = call(ctx, fn, self, handle, a1, a2);
    gs_adx_signal(ctx, self);
    return r;
}
// An ADXF wait that ended in the error state: said once, and the semaphore is let go (the
// caller's section ends here), instead of waiting for a state that never comes.
void adx_setup_wait_error(const char* what, s32 state) { log_line("adx", "%s ended in ADXF state %d (error)", what, state); }
// The partition the game loads is the disc's archive, which holds every file it reads: one that
// did not load, or that holds no file, leaves the game a black screen. The user is told why,
// whatever the verbosity, as for a disc image that does not open.
void adx_setup_archive_check(GuestContext* ctx, u32 name, u32 record, bool failed) {
    char text[64];
    u32 n = guest_string(ctx, name, text, sizeof text);
    std::replace_if(text, text + n, [](char c) { return c < 0x20 || c > 0x7E; }, '?');  // no control character reaches a terminal
    u32 lsn = 0, size = 0;
    if (failed && !iso_find(text, &lsn, &size, nullptr))
        user_notice("the disc's archive %s is not on the disc image: the game cannot run without it", text);
    else if (failed)
        user_notice("the disc's archive %s cannot be read from the disc image (its %u bytes from sector %u do not all "
                    "read): the game cannot run without it", text, size, lsn);
    else if (AdxfPartitionRecord::file_count.get(ctx, record) == 0)
        user_notice("the disc's archive %s holds no file: the game cannot run without its files", text);
}
// The file objects' constructor: FileOpener base, no handle, the source's open argument, the
// class's table, then its own open.
void adx_setup_file(GuestContext* ctx, u32 table, u32 self) {
    u32 file = arg<0>(ctx), source = arg<1>(ctx);
    call(ctx, func_002AD6E0, self, file);
    AdxfFile::handle.set(ctx, file, 0);
    AdxfFile::table.set(ctx, file, table);
    AdxfFile::argument.set(ctx, file, gs_source_value(ctx, source, self));
    vcall(ctx, file, AdxfFile::table.offset, AdxfFile::slot_open, self);
    ret(ctx, file);
}
// The file objects' open: nothing when open; otherwise the ADXF open under the semaphore.
void adx_setup_open(GuestContext* ctx, bool partition, u32 self) {
    u32 file = arg<0>(ctx);
    if (AdxfFile::handle.get(ctx, file) == 0) {
        u32 argument = AdxfFile::argument.get(ctx, file);
        gs_adx_wait(ctx, self);
        u32 handle = partition ? call(ctx, func_0024A840, self, argument & 0xFF, (argument >> 8) & 0xFFFF)
                               : call(ctx, func_0024A4D8, self, argument, 0u);
        AdxfFile::handle.set(ctx, file, handle);
        gs_adx_signal(ctx, self);
    }
    ret(ctx, AdxfFile::handle.get(ctx, file) == 0 ? 1 : 0);
}
}  // namespace

// ---- The ADX object ----------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x0029E260, 0xD0, func_0029E260) {
    u32 task = arg<0>(ctx);
    AdxTask::table.set(ctx, task, AdxTask::vt_callback_base);
    call(ctx, func_002AA590, self, task + AdxTask::frame_task);
    AdxTask::table.set(ctx, task, AdxTask::vt);
    AdxTask::frame_table.set(ctx, task, AdxTask::vt_frame);
    const s32 params[6] = {0, 1, 1, 16, 0, 0};
    for (u32 i = 0; i < 6; ++i) st<s32>(ctx, task + AdxTask::sema_params + 4 * i, params[i]);  // no poll: six words
    AdxTask::sema.set(ctx, task, (s32)call(ctx, func_0010F660, self, task + AdxTask::sema_params));
    const s32 priorities[6] = {61, 62, 77, 78, 79, 94};
    for (u32 i = 0; i < 6; ++i) st<s32>(ctx, task + AdxTask::priorities + 4 * i, priorities[i]);  // no poll: six words
    AdxTask::buffer_factor.set(ctx, task, 4);
    ret(ctx, task);
}

GUEST_FUNCTION_EU(0x0029E1E0, 0x80, func_0029E1E0) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (task == 0) return ret(ctx, 0);
    AdxTask::table.set(ctx, task, AdxTask::vt);
    AdxTask::frame_table.set(ctx, task, AdxTask::vt_frame);
    call(ctx, func_0010F670, self, (u32)AdxTask::sema.get(ctx, task));
    call(ctx, func_002AA530, self, task + AdxTask::frame_task, 0u);
    gs_free_by_flags(ctx, task, flags, self);
    ret(ctx, task);
}
GUEST_FUNCTION_EU(0x0029E350, 0x10, func_0029E350) { gs_thunk(ctx, 4, func_0029E1E0); }

GUEST_FUNCTION_EU(0x0029E040, 0x20, func_0029E040) {
    call(ctx, func_0024E118, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x0029E340, 0x10, func_0029E340) { gs_thunk(ctx, 4, func_0029E040); }

GUEST_FUNCTION_EU(0x0029E060, 0x40, func_0029E060) {
    if (call(ctx, File_IsBusy, self) != 0) call(ctx, func_0024E100, self, 0u);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0029E010, 0x10, func_0029E010) { ret(ctx, AdxTask::buffer_factor.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029E000, 0x10, func_0029E000) { call(ctx, func_00257D38, self, arg<1>(ctx) & 0xFF); }
GUEST_FUNCTION_EU(0x0029E020, 0x10, func_0029E020) {
    ret(ctx, call(ctx, func_0010F680, self, (u32)AdxTask::sema.get(ctx, arg<0>(ctx))));
}
GUEST_FUNCTION_EU(0x0029E030, 0x10, func_0029E030) {
    ret(ctx, call(ctx, func_0010F6A0, self, (u32)AdxTask::sema.get(ctx, arg<0>(ctx))));
}

// ADX system set-up: the DVD file system, the PS2 manager and the library, then the object in
// the engine's frame list and vertical-blank call-backs. Once.
GUEST_FUNCTION_EU(0x0029E0B0, 0xF0, func_0029E0B0) {
    if (call(ctx, File_IsBusy, self) == 0) {
        call(ctx, ADXPS2_SetupDvdFs, self, 0u);
        call(ctx, func_0024D7E0, self, gs_adx_task + AdxTask::priorities);
        call(ctx, func_0024D7C8, self, 0x0029E0A0u, 0u);
        call(ctx, func_0024BEC0, self);
        u32 node = gs_alloc_checked(ctx, func_00100670, 20, self, "func_0029E0B0");
        frame_registration_init(ctx, node, gs_adx_task + AdxTask::frame_task, 128, 0, self);
        call(ctx, func_002AA3D0, self, gs_service_list, node);
        call(ctx, func_002A9030, self, ld<u32>(ctx, interrupt_dispatcher_ptr), gs_adx_task, 0u);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0029E0A0, 0x10, func_0029E0A0) {}

GUEST_FUNCTION_EU(0x0029E1A0, 0x40, func_0029E1A0) {
    if (arg<0>(ctx) == 0) call(ctx, func_001177B8, self, 0x004B20E0u, 0u, 0u);
    call(ctx, func_001177B8, self, 0x004B2100u, 0u, 0u);
}

GUEST_FUNCTION_EU(0x0029DF00, 0xB0, func_0029DF00) {
    s32 entry_size = arg<0, s32>(ctx), files = arg<1, s32>(ctx);
    const u32 d = gs_dvd_fs_settings;
    if (DvdFsSettings::buffer.get(ctx, d) != 0) return;
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, d + i, 0);  // no poll: four words
    DvdFsSettings::files.set(ctx, d, files);
    s32 size = entry_size * (files + 9);
    DvdFsSettings::work_size.set(ctx, d, size);
    u32 record = gs_alloc_checked(ctx, func_00100670, AlignedBuffer::size_of, self, "func_0029DF00");
    call(ctx, func_002AB430, self, record, (u32)size, 64u);
    if (size > 0 && AlignedBuffer::block.get(ctx, record) == 0)
        fatal(ctx, "func_0029DF00: the game heap has no block of %d bytes for the DVD work area", size);
    DvdFsSettings::buffer.set(ctx, d, record);
    DvdFsSettings::work.set(ctx, d, AlignedBuffer::start.get(ctx, record));
}

GUEST_FUNCTION_EU(0x0029DE90, 0x70, func_0029DE90) {
    const u32 d = gs_dvd_fs_settings;
    if (DvdFsSettings::buffer.get(ctx, d) == 0) return;
    DvdFsSettings::directory.set(ctx, d, gs_source_value(ctx, arg<0>(ctx), self));
    gs_adx_wait(ctx, self);
    call(ctx, func_00254700, self, d);
    gs_adx_signal(ctx, self);
}

GUEST_FUNCTION_EU(0x0029DFB0, 0x50, func_0029DFB0) {
    u32 object = arg<0>(ctx);
    if (object != 0) gs_free_by_flags(ctx, object, arg<1>(ctx), self);
    ret(ctx, object);
}

GUEST_FUNCTION_EU(0x0029E330, 0x10, func_0029E330) { ret(ctx, 1); }

// ---- Partitions ---------------------------------------------------------------------------------

// A partition id from the pool and its file-table buffer. When all 256 ids are taken the
// request is refused (the partition gets no id, which ADXF rejects) rather than read past the
// table.
GUEST_FUNCTION_EU(0x0029D750, 0x110, func_0029D750) {
    u32 partition = arg<0>(ctx);
    s32 files = arg<1, s32>(ctx);
    call(ctx, func_002A8700, self, engine_lock_count);
    s32 taken = ld<s32>(ctx, gs_partition_count);
    if (taken <= 0) {
        for (u32 i = 0; i < adx_setup_ids; ++i) {
            poll(ctx);
            st<u8>(ctx, gs_partition_table + i, (u8)i);
        }
        taken = 0;
    }
    u32 id = adx_setup_no_id;
    if ((u32)taken < adx_setup_ids) {
        id = ld<u8>(ctx, gs_partition_table + (u32)taken);
        st<s32>(ctx, gs_partition_count, ld<s32>(ctx, gs_partition_count) + 1);
    } else {
        log_line("adx", "all 256 ADXF partition ids are taken: a partition gets none");
    }
    call(ctx, func_002A86B0, self, engine_lock_count);
    AdxfPartition::id.set(ctx, partition, id);
    u32 bytes = (u32)(((files + 1) * 2 + 282) & ~3);
    u32 record = gs_alloc_checked(ctx, func_00100670, AlignedBuffer::size_of, self, "func_0029D750");
    call(ctx, func_002AB430, self, record, bytes, 64u);
    if (AlignedBuffer::block.get(ctx, record) == 0)
        fatal(ctx, "func_0029D750: the game heap has no block of %u bytes for a partition's file table", bytes);
    AdxfPartition::buffer.set(ctx, partition, record);
    ret(ctx, partition);
}

// Loads the partition's file table, holding the semaphore until it is loaded. A load that ends
// in ADXF's error state ends the wait with a log line.
GUEST_FUNCTION_EU(0x0029D600, 0xB0, func_0029D600) {
    u32 partition = arg<0>(ctx), source = arg<1>(ctx);
    u32 id = AdxfPartition::id.get(ctx, partition), buffer = AdxfPartition::buffer.get(ctx, partition);
    gs_adx_wait(ctx, self);
    u32 name = gs_source_value(ctx, source, self);
    u32 start = AlignedBuffer::start.get(ctx, buffer);
    u32 result = call(ctx, func_00249570, self, id, name, 0u, start);
    bool failed = false;
    for (;;) {
        poll(ctx);
        s32 state = (s32)call(ctx, func_00249E30, self, id);
        if (state == (s32)adx_setup_partition_loaded) break;
        if (state == (s32)adx_setup_read_state_error) {
            adx_setup_wait_error("an ADXF partition load", state);
            failed = true;
            break;
        }
    }
    gs_adx_signal(ctx, self);
    adx_setup_archive_check(ctx, name, start, failed);
    call(ctx, func_0010FF58, self, start, start + (u32)AlignedBuffer::size.get(ctx, buffer));
    ret(ctx, result);
}

// Release: the id back on the pool (a release without a take is ignored), the buffer deleted.
GUEST_FUNCTION_EU(0x0029D6B0, 0xA0, func_0029D6B0) {
    u32 partition = arg<0>(ctx), flags = arg<1>(ctx);
    if (partition == 0) return ret(ctx, 0);
    call(ctx, func_002A8700, self, engine_lock_count);
    s32 taken = ld<s32>(ctx, gs_partition_count);
    if (AdxfPartition::id.get(ctx, partition) == adx_setup_no_id) {
        // a refused partition took no id
    } else if (taken > 0) {
        --taken;
        st<s32>(ctx, gs_partition_count, taken);
        st<u8>(ctx, gs_partition_table + (u32)taken, (u8)AdxfPartition::id.get(ctx, partition));
    } else {
        log_line("adx", "ADXF partition %u released with no id taken: ignored", AdxfPartition::id.get(ctx, partition));
    }
    call(ctx, func_002A86B0, self, engine_lock_count);
    u32 buffer = AdxfPartition::buffer.get(ctx, partition);
    if (buffer != 0) gs_delete(ctx, buffer, AlignedBuffer::vtable.offset, self);
    gs_free_by_flags(ctx, partition, flags, self);
    ret(ctx, partition);
}

// A new PartitionFileSource for file $a1 of the partition, or 0.
GUEST_FUNCTION_EU(0x0029D580, 0x80, func_0029D580) {
    u32 partition = arg<0>(ctx), file = arg<1>(ctx);
    u32 source = call(ctx, func_00100670, self, PartitionFileSource::size_of);
    if (source == 0) return ret(ctx, 0);
    st<u32>(ctx, source, 0);
    st<s32>(ctx, source + 4, -1);
    PartitionFileSource::table.set(ctx, source, PartitionFileSource::vt);
    PartitionFileSource::partition.set(ctx, source, AdxfPartition::id.get(ctx, partition));
    PartitionFileSource::file.set(ctx, source, file);
    ret(ctx, source);
}

// ---- File objects -------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x0029DE20, 0x70, func_0029DE20) { adx_setup_file(ctx, AdxfFile::vt_named, self); }
GUEST_FUNCTION_EU(0x0029D980, 0x70, func_0029D980) { adx_setup_file(ctx, AdxfFile::vt_afs, self); }
GUEST_FUNCTION_EU(0x0029DD20, 0x70, func_0029DD20) { adx_setup_open(ctx, false, self); }
GUEST_FUNCTION_EU(0x0029D860, 0x80, func_0029D860) { adx_setup_open(ctx, true, self); }

GUEST_FUNCTION_EU(0x0029DD90, 0x90, func_0029DD90) {
    u32 file = arg<0>(ctx), flags = arg<1>(ctx);
    if (file == 0) return ret(ctx, 0);
    AdxfFile::table.set(ctx, file, AdxfFile::vt_named);
    if (AdxfFile::handle.get(ctx, file) != 0) adx_setup_locked(ctx, func_0024A998, self);
    call(ctx, func_002AD690, self, file, 0u);
    gs_free_by_flags(ctx, file, flags, self);
    ret(ctx, file);
}

GUEST_FUNCTION_EU(0x0029D8E0, 0xA0, func_0029D8E0) {
    u32 file = arg<0>(ctx);
    if (file == 0) return ret(ctx, 0);
    AdxfFile::table.set(ctx, file, AdxfFile::vt_afs);
    jump(ctx, func_0029DD90);
}

GUEST_FUNCTION_EU(0x0029D9F0, 0x70, func_0029D9F0) {
    ret(ctx, adx_setup_locked(ctx, func_0024B358, self, arg<1>(ctx), arg<2>(ctx)));
}
GUEST_FUNCTION_EU(0x0029DA60, 0x50, func_0029DA60) { ret(ctx, adx_setup_locked(ctx, func_0024AFE0, self)); }
GUEST_FUNCTION_EU(0x0029DAB0, 0x50, func_0029DAB0) { ret(ctx, adx_setup_locked(ctx, func_0024B758, self)); }
GUEST_FUNCTION_EU(0x0029DB00, 0x50, func_0029DB00) { ret(ctx, adx_setup_locked(ctx, func_0024B530, self) << 11); }

// Read start: a destination of size 0 first gets the whole file in a new block it owns.
GUEST_FUNCTION_EU(0x0029DB50, 0xC0, func_0029DB50) {
    u32 file = arg<0>(ctx), destination = arg<1>(ctx);
    s32 size = AlignedBuffer::size.get(ctx, destination);
    if (size == 0) {
        size = (s32)vcall(ctx, file, AdxfFile::table.offset, AdxfFile::slot_size, self);
        Frame f(ctx, 32);
        u32 local = f.at(0);
        call(ctx, func_002AB430, self, local, (u32)size, 64u);
        call(ctx, func_002AB310, self, local, destination);
        call(ctx, func_002AB360, self, local, (u32)-1);
    }
    u32 handle = AdxfFile::handle.get(ctx, file);
    gs_adx_wait(ctx, self);
    u32 r = call(ctx, func_0024AF48, self, handle, (u32)div32(size, 2048), AlignedBuffer::start.get(ctx, destination));
    gs_adx_signal(ctx, self);
    ret(ctx, r);
}

// Blocking read: the read start, then polls until the read is complete (or ADXF reports its
// error state); the bytes read.
GUEST_FUNCTION_EU(0x0029DC10, 0x110, func_0029DC10) {
    u32 file = arg<0>(ctx), destination = arg<1>(ctx);
    call(ctx, func_0029DB50, self, file, destination);
    u32 handle = AdxfFile::handle.get(ctx, file);
    for (;;) {
        poll(ctx);
        gs_adx_wait(ctx, self);
        s32 state = (s32)call(ctx, func_0024B758, self, handle);
        gs_adx_signal(ctx, self);
        if (state == (s32)adx_setup_read_state_complete) break;
        if (state == (s32)adx_setup_read_state_error) {
            adx_setup_wait_error("an ADXF read", state);
            break;
        }
    }
    gs_adx_wait(ctx, self);
    u32 sectors = call(ctx, func_0024B6F0, self, handle);
    gs_adx_signal(ctx, self);
    u32 bytes = sectors * 2048;
    u32 start = AlignedBuffer::start.get(ctx, destination);
    call(ctx, func_0010FF58, self, start, start + bytes);
    ret(ctx, bytes);
}

}  // namespace guest
