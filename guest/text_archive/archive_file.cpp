// Archive file access: the ArchiveFile over the shared request slots, the file-name look-up,
// the disc archive's partition and the ArchiveReader task whose pump serves one request at a
// time through ADXF, lowest file index first.
#include "guest/text_archive/text_archive.h"

namespace guest {

GUEST_DECLARE_EU(func_00156D80);  // transfer start

namespace {
// ADXF's status of a read that ended in an error.
constexpr u32 archive_adxf_error = 4;

// Destroys the reader's transfer objects: the ADXF file object (table at +0), the buffer record
// (table at +16) and the partition file descriptor (table at +8).
void archive_drop_transfer(GuestContext* ctx, u32 reader, u32 self) {
    ta_delete(ctx, ArchiveReader::transfer.get(ctx, reader), 0, self);
    ArchiveReader::transfer.set(ctx, reader, 0);
    ta_delete(ctx, ArchiveReader::buffer_record.get(ctx, reader), 16, self);
    ArchiveReader::buffer_record.set(ctx, reader, 0);
    ta_delete(ctx, ArchiveReader::descriptor.get(ctx, reader), 8, self);
    ArchiveReader::descriptor.set(ctx, reader, 0);
}

// The slot the reader serves, or 0 for an index outside the table.
u32 archive_served_slot(GuestContext* ctx, u32 reader) {
    s32 i = ArchiveReader::served.get(ctx, reader);
    if (i < 0 || i >= (s32)k_archive_slots) return 0;
    return archive_slot((u32)i);
}

// The lowest requested file index wins; among equal ones the lowest slot.
s32 archive_select(GuestContext* ctx) {
    s32 best = (s32)(k_archive_files + 1), chosen = -1;
    for (u32 i = 0; i < k_archive_slots; ++i) {
        poll(ctx);
        u32 s = archive_slot(i);
        if (ArchiveRequestSlot::state.get(ctx, s) != ArchiveRequestSlot::k_requested) continue;
        s32 index = (s32)ArchiveRequestSlot::index.get(ctx, s);
        if (index < best) {
            best = (s32)(u16)index;
            chosen = (s32)i;
        }
    }
    return chosen;
}

bool archive_names_equal(GuestContext* ctx, u32 index, u32 name, u32 self) {
    return call(ctx, strcasecmp, self, ld<u32>(ctx, file_name_table + 4 * index), name) == 0;
}
}  // namespace

// ---- ArchiveFile ---------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00157630, 0x30, 0x00158180, 0x30, func_00157630) {
    u32 file = arg<0>(ctx);
    ArchiveFile::vtable.set(ctx, file, ArchiveFile::vt_file);
    ArchiveFile::open.set(ctx, file, 0);
    ArchiveFile::complete.set(ctx, file, 0);
    ArchiveFile::index.set(ctx, file, 0);
    ArchiveFile::buffer.set(ctx, file, 0);
    ArchiveFile::slot.set(ctx, file, 0);
    ret(ctx, file);
}

GUEST_FUNCTION2(0x001575C0, 0x70, 0x00158110, 0x70, func_001575C0) {
    u32 file = arg<0>(ctx), flags = arg<1>(ctx);
    if (file != 0) {
        ArchiveFile::vtable.set(ctx, file, ArchiveFile::vt_file);
        vcall(ctx, file, 16, ArchiveFile::slot_close, self);
        ArchiveFile::buffer.set(ctx, file, 0);
        ta_free_by_flags(ctx, file, flags, self);
    }
    ret(ctx, file);
}

// Open by index: the first free slot becomes the file's. With every slot taken the file has none,
// and its reads are refused.
GUEST_FUNCTION_EU(0x00157510, 0x80, func_00157510) {
    u32 file = arg<0>(ctx), index = arg<1>(ctx);
    if (index == 0) return;
    ArchiveFile::index.set(ctx, file, index);
    ArchiveFile::open.set(ctx, file, 1);
    u32 slot = 0;
    for (u32 i = 0; i < k_archive_slots; ++i) {
        poll(ctx);
        if (ArchiveRequestSlot::state.get(ctx, archive_slot(i)) == ArchiveRequestSlot::k_free) {
            slot = archive_slot(i);
            break;
        }
    }
    ArchiveFile::slot.set(ctx, file, slot);
    if (slot != 0) {
        ArchiveRequestSlot::index.set(ctx, slot, index);
        ArchiveRequestSlot::state.set(ctx, slot, ArchiveRequestSlot::k_held);
    } else {
        log_line("archive", "all %u request slots are taken: file %u is open without one", k_archive_slots, index);
    }
    ArchiveFile::complete.set(ctx, file, 0);
}

GUEST_FUNCTION_EU(0x00157460, 0xB0, func_00157460) {
    u32 file = arg<0>(ctx), name = arg<1>(ctx);
    u32 index = call(ctx, func_00157370, self, name, 0u);
    if (index != 0) call(ctx, func_00157510, self, file, index);
}

// Read start. A file without a slot (all were taken when it opened) has nowhere to put the
// request: the read is refused and the poll reports it done.
GUEST_FUNCTION_EU(0x001572D0, 0x70, func_001572D0) {
    u32 file = arg<0>(ctx), buffer = arg<1>(ctx), offset = arg<2>(ctx), size = arg<3>(ctx);
    if (size == 0) size = vcall(ctx, file, 16, ArchiveFile::slot_size, self) - offset;
    ArchiveFile::buffer.set(ctx, file, buffer);
    u32 slot = ArchiveFile::slot.get(ctx, file);
    if (slot != 0) {
        ArchiveRequestSlot::buffer.set(ctx, slot, buffer);
        ArchiveRequestSlot::offset.set(ctx, slot, offset);
        ArchiveRequestSlot::bytes.set(ctx, slot, size);
        ArchiveRequestSlot::state.set(ctx, slot, ArchiveRequestSlot::k_requested);
    } else {
        log_line("archive", "read of file %u refused: the file holds no request slot", ArchiveFile::index.get(ctx, file));
    }
    ArchiveFile::complete.set(ctx, file, 0);
}

GUEST_FUNCTION_EU(0x00157250, 0x80, func_00157250) {
    u32 file = arg<0>(ctx);
    if (ArchiveFile::index.get(ctx, file) == 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00156BF0, self, call(ctx, func_00138DD0, self));
    u32 slot = ArchiveFile::slot.get(ctx, file);
    if (slot == 0) {
        ret(ctx, 0);  // no slot: nothing is pending
        return;
    }
    u16 state = ArchiveRequestSlot::state.get(ctx, slot);
    if (ArchiveFile::complete.get(ctx, file) == 0 &&
        (state == ArchiveRequestSlot::k_complete || state == ArchiveRequestSlot::k_failed))
        ArchiveFile::complete.set(ctx, file, 1);
    ret(ctx, ArchiveFile::complete.get(ctx, file) == 0 ? 1 : 0);
}

// Close: a running transfer is stopped and the reader set idle; any other request is dropped.
GUEST_FUNCTION_EU(0x00157110, 0x140, func_00157110) {
    u32 file = arg<0>(ctx);
    if (ArchiveFile::open.get(ctx, file) == 0) return;
    ArchiveFile::open.set(ctx, file, 0);
    ArchiveFile::buffer.set(ctx, file, 0);
    ArchiveFile::index.set(ctx, file, 0);
    u32 slot = ArchiveFile::slot.get(ctx, file);
    if (slot == 0) return;
    if (ArchiveRequestSlot::state.get(ctx, slot) == ArchiveRequestSlot::k_running) {
        u32 reader = call(ctx, func_00138DD0, self);
        if (ArchiveReader::transfer.get(ctx, reader) != 0 && ArchiveReader::pump_state.get(ctx, reader) == 2) {
            u32 status = call(ctx, func_0029DAB0, self, ArchiveReader::transfer.get(ctx, reader));
            if (status == 2) call(ctx, func_0029DA60, self, ArchiveReader::transfer.get(ctx, reader));
            archive_drop_transfer(ctx, reader, self);
            u32 served = archive_served_slot(ctx, reader);
            if (served != 0) ArchiveRequestSlot::state.set(ctx, served, ArchiveRequestSlot::k_complete);
            ArchiveReader::pump_state.set(ctx, reader, 0);
        }
    }
    ArchiveRequestSlot::state.set(ctx, slot, ArchiveRequestSlot::k_held);
    ArchiveRequestSlot::state.set(ctx, slot, ArchiveRequestSlot::k_free);
    ArchiveFile::slot.set(ctx, file, 0);
}

GUEST_FUNCTION_EU(0x00157590, 0x30, func_00157590) {
    u32 file = arg<0>(ctx);
    vcall(ctx, file, 16, ArchiveFile::slot_close, self);
    ArchiveFile::buffer.set(ctx, file, 0);
}

GUEST_FUNCTION_EU(0x001570E0, 0x30, func_001570E0) {
    u32 index = ArchiveFile::index.get(ctx, arg<0>(ctx));
    ret(ctx, index == 0 ? 0 : (u32)ld<u16>(ctx, file_sector_table + 2 * index) * 2048);
}

// ---- The archive ---------------------------------------------------------------------------------

// find_file_index: entry 0 first, then forward from the hint, then back down to 1. A hint
// outside the table would read past it: it counts as 0.
GUEST_FUNCTION_EU(0x00157370, 0xF0, func_00157370) {
    u32 name = arg<0>(ctx);
    s32 hint = arg<1, s32>(ctx);
    if (archive_names_equal(ctx, 0, name, self)) {
        ret(ctx, 0);
        return;
    }
    if (hint < 0 || hint > (s32)k_archive_files) hint = 0;
    for (s32 i = hint; i <= (s32)k_archive_files; ++i) {
        poll(ctx);
        if (archive_names_equal(ctx, (u32)i, name, self)) {
            ret(ctx, (u32)i);
            return;
        }
    }
    if (hint != 0) {
        for (s32 i = hint; i >= 1; --i) {
            poll(ctx);
            if (archive_names_equal(ctx, (u32)i, name, self)) {
                ret(ctx, (u32)i);
                return;
            }
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001570B0, 0x20, func_001570B0) { ret(ctx, ld<u32>(ctx, file_name_table + 4 * arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x00157340, 0x30, func_00157340) {
    u32 index = arg<0>(ctx);
    if (index == 0) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, call(ctx, func_0029D580, self, ld<u32>(ctx, archive_partition_ptr), index - 1));
}

// Opens the disc archive: its partition, then the blocking load of its file table.
GUEST_FUNCTION_EU(0x00157040, 0x70, func_00157040) {
    Frame f(ctx, 0x20);
    u32 partition = call(ctx, func_00100670, self, 8u);
    if (partition != 0) call(ctx, func_0029D750, self, partition, k_archive_files);
    st<u32>(ctx, archive_partition_ptr, partition);
    u32 name = f.at(0);
    call(ctx, func_002AD620, self, name, archive_file_name);
    call(ctx, func_0029D600, self, partition, name);
    call(ctx, func_002AD5C0, self, name, (u32)-1);
}

GUEST_FUNCTION_EU(0x00157010, 0x30, func_00157010) {
    call(ctx, func_0029D6B0, self, ld<u32>(ctx, archive_partition_ptr), 1u);
    st<u32>(ctx, archive_partition_ptr, 0);
}

// ---- ArchiveReader -------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00156FB0, 0x60, func_00156FB0) {
    u32 reader = arg<0>(ctx);
    call(ctx, func_0013A040, self, reader, 1024u);
    st<u32>(ctx, reader + 56, ArchiveReader::vt_task);
    st<u32>(ctx, reader + 20, ArchiveReader::vt_20);
    st<u32>(ctx, reader + 36, ArchiveReader::vt_36);
    ArchiveReader::transfer.set(ctx, reader, 0);
    ArchiveReader::buffer_record.set(ctx, reader, 0);
    ArchiveReader::descriptor.set(ctx, reader, 0);
    ret(ctx, reader);
}

GUEST_FUNCTION_EU(0x00156E60, 0x70, func_00156E60) {
    for (u32 i = 0; i < k_archive_slots; ++i) {
        poll(ctx);
        ArchiveRequestSlot::state.set(ctx, archive_slot(i), ArchiveRequestSlot::k_free);
        ArchiveRequestSlot::index.set(ctx, archive_slot(i), 0);
    }
    ArchiveReader::pump_state.set(ctx, arg<0>(ctx), 0);
}

GUEST_FUNCTION_EU(0x00156BB0, 0x40, func_00156BB0) {
    u32 reader = arg<0>(ctx);
    u16 step = ArchiveReader::step.get(ctx, reader);
    if (step == 0) ArchiveReader::step.set(ctx, reader, 1);
    if (step <= 1) call(ctx, func_00156BF0, self, reader);
}

// The request pump: selection, transfer start, completion, and a new selection in the same call
// after each completion, or after a transfer start whose read ADXF refused. A read that ends in
// an ADXF error is marked failed, so the requests behind it are served.
GUEST_FUNCTION_EU(0x00156BF0, 0x190, func_00156BF0) {
    u32 reader = arg<0>(ctx);
    for (;;) {
        poll(ctx);
        u16 state = ArchiveReader::pump_state.get(ctx, reader);
        if (state == 0) {
            s32 chosen = archive_select(ctx);
            ArchiveReader::served.set(ctx, reader, chosen);
            if (chosen < 0) return;
            state = 1;
            ArchiveReader::pump_state.set(ctx, reader, state);
        }
        if (state == 1) {
            call(ctx, func_00156D80, self, reader);
            // A read that ADXF refused has ended its request at once: the pump is idle again.
            if (ArchiveReader::pump_state.get(ctx, reader) == 0) continue;
            state = 2;
            ArchiveReader::pump_state.set(ctx, reader, state);
        }
        if (state != 2) return;
        u32 status = call(ctx, func_0029DAB0, self, ArchiveReader::transfer.get(ctx, reader));
        if (status != 3 && status != archive_adxf_error) return;
        archive_drop_transfer(ctx, reader, self);
        u32 served = archive_served_slot(ctx, reader);
        if (status == archive_adxf_error) {
            log_line("archive", "read of file %u ended in an ADXF error; its request is marked failed",
                     served != 0 ? ArchiveRequestSlot::index.get(ctx, served) : 0);
        }
        if (served != 0)
            ArchiveRequestSlot::state.set(ctx, served, status == 3 ? ArchiveRequestSlot::k_complete : ArchiveRequestSlot::k_failed);
        ArchiveReader::pump_state.set(ctx, reader, 0);
    }
}

// Transfer start for the served slot: descriptor, ADXF file object, a borrowed aligned buffer
// over the request's storage, the seek to the offset's sector and the read of whole sectors; a
// read that ADXF refuses ends the request here.
GUEST_FUNCTION_EU(0x00156D80, 0xE0, func_00156D80) {
    u32 reader = arg<0>(ctx);
    u32 s = archive_served_slot(ctx, reader);
    if (s == 0) fatal(ctx, "func_00156D80: served slot %d is outside the request table", ArchiveReader::served.get(ctx, reader));
    u32 descriptor =
        call(ctx, func_0029D580, self, ld<u32>(ctx, archive_partition_ptr), ArchiveRequestSlot::index.get(ctx, s) - 1);
    ArchiveReader::descriptor.set(ctx, reader, descriptor);
    u32 object = ta_alloc(ctx, func_00100670, 12, self, "func_00156D80");
    call(ctx, func_0029D980, self, object, descriptor);
    ArchiveReader::transfer.set(ctx, reader, object);
    u32 record = ta_alloc(ctx, func_00100670, 20, self, "func_00156D80");
    call(ctx, func_002AB3D0, self, record, ArchiveRequestSlot::buffer.get(ctx, s), ArchiveRequestSlot::bytes.get(ctx, s), 64u, 0u);
    ArchiveReader::buffer_record.set(ctx, reader, record);
    call(ctx, func_0029D9F0, self, object, (u32)((s32)ArchiveRequestSlot::offset.get(ctx, s) >> 11), 0u);
    s32 started = (s32)call(ctx, func_0029DB50, self, object, record);
    ArchiveRequestSlot::state.set(ctx, s, ArchiveRequestSlot::k_running);
    if (started >= 0) return;
    // ADXF refused the read: an empty file (a read of no bytes gets no buffer) or one the archive
    // lacks (no handle). No read runs, so no read end would ever come: the request ends now,
    // complete when it asked for nothing, else failed, and the pump is idle.
    archive_drop_transfer(ctx, reader, self);
    const u32 index = ArchiveRequestSlot::index.get(ctx, s);
    const s32 bytes = (s32)ArchiveRequestSlot::bytes.get(ctx, s);
    if (bytes <= 0) {
        log_line("archive", "read of file %u has nothing to read (ADXF refused it: %d): complete with no bytes", index,
                 started);
        ArchiveRequestSlot::state.set(ctx, s, ArchiveRequestSlot::k_complete);
    } else {
        log_line("archive", "read of %d bytes of file %u refused by ADXF (%d); its request is marked failed", bytes,
                 index, started);
        ArchiveRequestSlot::state.set(ctx, s, ArchiveRequestSlot::k_failed);
    }
    ArchiveReader::pump_state.set(ctx, reader, 0);
}

GUEST_FUNCTION_EU(0x00156ED0, 0xE0, func_00156ED0) {
    u32 reader = arg<0>(ctx), flags = arg<1>(ctx);
    if (reader != 0) {
        st<u32>(ctx, reader + 56, ArchiveReader::vt_task);
        st<u32>(ctx, reader + 20, ArchiveReader::vt_20);
        st<u32>(ctx, reader + 36, ArchiveReader::vt_36);
        archive_drop_transfer(ctx, reader, self);
        call(ctx, func_00139F30, self, reader, 0u);
        ta_free_by_flags(ctx, reader, flags, self);
    }
    ret(ctx, reader);
}

GUEST_FUNCTION_EU(0x00157660, 0x10, func_00157660) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_00156ED0);
}
GUEST_FUNCTION_EU(0x00157670, 0x10, func_00157670) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_00156ED0);
}

GUEST_FUNCTION_EU(0x00156B90, 0x10, func_00156B90) { ret(ctx, archive_reader_class_data); }
GUEST_FUNCTION_EU(0x00156BA0, 0x10, func_00156BA0) {}
GUEST_FUNCTION_EU(0x001570D0, 0x10, func_001570D0) { ret_f(ctx, 0.0f); }

}  // namespace guest
