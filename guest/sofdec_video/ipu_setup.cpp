// The IPU decoding block of a video decoder record: the MPEG library's one initialisation, the
// set-up and tear-down of a record's library decoder, work memory and toIPU input ring, the four
// call-backs the library calls while it decodes, and the block's queries.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Connects a video decoder record to the MPEG library and to its input ring. A global flag decides
// whether the IPU is used at all; func_00290590 then lays out the memory, prepares the library
// context, registers the call-backs and leaves the ring suspended until a picture is decoded.
// While decoding, the library asks for more data or for the DMA to be suspended and restarted
// through those call-backs, which find the ring from the handle. The ipu_active field tells the
// other routines whether this set-up was done.
GUEST_DECLARE2(func_002904D0, 0x002904D0, 0x00293420);
GUEST_DECLARE2(func_00290A40, 0x00290A40, 0x00293990);
GUEST_DECLARE2(func_00290A68, 0x00290A68, 0x002939B8);
GUEST_DECLARE2(func_0028FA88, 0x0028FA88, 0x002929D8);
GUEST_DECLARE2(func_0028FE00, 0x0028FE00, 0x00292D50);
GUEST_DECLARE2(func_00290000, 0x00290000, 0x00292F50);
GUEST_DECLARE2(func_00290100, 0x00290100, 0x00293050);
GUEST_DECLARE2(func_00290418, 0x00290418, 0x00293368);
GUEST_DECLARE2(func_00290820, 0x00290820, 0x00293770);
GUEST_DECLARE2(func_00271F70, 0x00271F70, 0x00274EC0);
GUEST_DECLARE2(func_00272250, 0x00272250, 0x002751A0);

constexpr SfdDatum k_ipu_error_flag{0x005393F8, "Sofdec video: the IPU error flag"};
constexpr SfdDatum k_ipu_last_error{0x00539400, "Sofdec video: the last IPU error"};
constexpr SfdDatum k_ipu_end_marker{0x004B1448, "Sofdec video: the IPU end marker"};
// A call-back's place here is the type number it is registered under: error, no data, DMA suspend,
// DMA restart.
constexpr u32 k_ipu_callbacks[4] = {0x002907B8, 0x002908C0, 0x00290968, 0x00290990};
constexpr s32 k_ring_sectors = 256, k_ring_entries = 512;

// Rounds up to 64 bytes: 65 becomes 128, while 128 stays, so aligning a stored address again does
// not move it.
KV_INLINE u32 ipu_setup_align(u32 a) { return (a + 63) & ~63u; }

// Has to be set before func_002904E0 and func_00290590, which both do without the library while it
// is 0.
GUEST_FUNCTION2(0x002904C0, 12, 0x00293410, 12, func_002904C0) { st<u32>(ctx, sfd_data(ctx, k_mpeg_library_flag), arg<0>(ctx)); }

GUEST_FUNCTION2(0x002904E0, 68, 0x00293430, 68, func_002904E0) {
    if (ld<u32>(ctx, sfd_data(ctx, k_mpeg_library_flag)) == 0) return;
    call(ctx, sceMpegInit, self);
    call(ctx, func_00272250, self, sfd_data(ctx, k_shared_library_context), 0u, 72u);
}

GUEST_FUNCTION2(0x002904D0, 16, 0x00293420, 16, func_002904D0) {
    ret(ctx, SfdVideoDecoder::ipu_active.get(ctx, sfd_decoder(ctx, arg<0>(ctx))) != 0 ? 1u : 0u);
}

GUEST_FUNCTION2(0x00290590, 532, 0x002934E0, 532, func_00290590) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), record = sfd_decoder(ctx, handle);
    if (ld<u32>(ctx, sfd_data(ctx, k_mpeg_library_flag)) == 0) {
        ipu_active.set(ctx, record, 0);
        return;
    }
    // For 640 by 480 this is 1382400 + 10240 = 1392640 bytes.
    s32 size = (max_width.get(ctx, record) * max_height.get(ctx, record) * 9) / 2 + 10240;
    u32 work, ring_start;
    // On the first set-up the ring follows the library's work memory inside the record's work
    // area. The addresses are then stored, so a later set-up takes the same ones; a record that
    // comes with library_work filled in needs ring_area too.
    if (library_work.get(ctx, record) == 0) {
        work = ipu_setup_align(work_area.get(ctx, record));
        ring_start = ipu_setup_align(work + (u32)size);
    } else {
        work = ipu_setup_align(library_work.get(ctx, record));
        ring_start = ipu_setup_align(ring_area.get(ctx, record));
    }
    library_work.set(ctx, record, work);
    ring_area.set(ctx, record, ring_start);
    u32 context = record + library_context;
    // func_002909B8 asks the same question at tear-down, and the answers must agree for the
    // context to be released the way it was obtained. On this branch the context comes from the
    // shared one and no call-backs are registered.
    if (call(ctx, func_00292D58, self) == 1) {
        call(ctx, func_00290A68, self, handle);
    } else {
        call(ctx, func_0010D4D8, self, context, work, (u32)size);
        for (u32 type = 0; type < 4; ++type) {
            poll(ctx);
            call(ctx, func_0010D930, self, context, type, cri_code(k_ipu_callbacks[type]), handle);
        }
    }
    u32 tags = ipu_setup_align(ring_start + (u32)k_ring_sectors * 2048);
    // 0x1010 bytes hold 257 tags of 16 bytes, the 256 sectors and the closing one. The table's 512
    // entries of 24 bytes follow, so the area must reach 540736 bytes past ring_start.
    u32 table = ipu_setup_align(tags + 0x1010);
    call(ctx, func_0028FA88, self, record + ring, ring_start, tags, k_ring_sectors, table, k_ring_entries);
    // Comes before the suspend, after which func_0028FE00 would return at once. The suspend saves
    // the register state that the first picture's func_00290100 puts back.
    call(ctx, func_0028FE00, self, record + ring);
    call(ctx, func_00290000, self, record + ring);
    // Zero carry bytes keep the tail of an earlier stream from joining with the new one into a
    // false start code.
    for (u32 i = 0; i < 3; ++i) st<u8>(ctx, record + carried + i, 0);  // no poll: three bytes
    ipu_active.set(ctx, record, 1);
    termination.set(ctx, record, 0);
    error_kind.set(ctx, record, -1);
    error_message.set(ctx, record, 0);
    previous_starts.set(ctx, record, 0);
    current_starts.set(ctx, record, 0);
    complete_pictures.set(ctx, record, 0);
    decoding.set(ctx, record, 0);
    end_code_sent.set(ctx, record, 0);
    input_terminated.set(ctx, record, 0);
}

// The ring's channel is stopped first, so the IPU is no longer being fed when the library's
// decoder is taken down. A record that did not get the IPU is left alone.
GUEST_FUNCTION2(0x002909B8, 136, 0x00293908, 136, func_002909B8) {
    u32 handle = arg<0>(ctx), record = sfd_decoder(ctx, handle);
    if (call(ctx, func_002904D0, self, handle) == 0) return;
    call(ctx, func_00290418, self, record + SfdVideoDecoder::ring);
    if (call(ctx, func_00292D58, self) == 1) {
        call(ctx, func_0010D878, self, record + SfdVideoDecoder::library_context);
        call(ctx, func_00290A40, self, handle);
    } else {
        call(ctx, func_0010D6E8, self, record + SfdVideoDecoder::library_context);
    }
}

// Tear-down's counterpart of func_00290A68: the same call with the shared context and the record's
// own in swapped places.
GUEST_FUNCTION2(0x00290A40, 40, 0x00293990, 40, func_00290A40) {
    u32 record = sfd_decoder(ctx, arg<0>(ctx));
    call(ctx, func_00271F70, self, sfd_data(ctx, k_shared_library_context), record + SfdVideoDecoder::library_context, 72u);
}

GUEST_FUNCTION2(0x00290A68, 40, 0x002939B8, 40, func_00290A68) {
    u32 record = sfd_decoder(ctx, arg<0>(ctx));
    call(ctx, func_00271F70, self, record + SfdVideoDecoder::library_context, sfd_data(ctx, k_shared_library_context), 72u);
}

// ---- The library's call-backs (context, data, handle), each answering 1 ----------------------

GUEST_FUNCTION2(0x002907B8, 100, 0x00293708, 100, func_002907B8) {
    u32 error = arg<1>(ctx), handle = arg<2>(ctx), record = sfd_decoder(ctx, handle);
    st<u32>(ctx, sfd_data(ctx, k_ipu_error_flag), 1);
    // Both words of the error are stored globally and in the record before the report below, so
    // they can already be read while it runs.
    for (u32 i = 0; i < 8; i += 4) {
        poll(ctx);
        st<u32>(ctx, sfd_data(ctx, k_ipu_last_error) + i, ld<u32>(ctx, error + i));
        st<u32>(ctx, record + 4472 + i, ld<u32>(ctx, error + i));
    }
    call(ctx, func_002879A8, self, handle, 0xFF000F40u);
    ret(ctx, 1);
}

// No data: queue what is committed; once decoding has used up every queued sector, write the end
// marker once and hand a whole ring behind it.
GUEST_FUNCTION2(0x002908C0, 164, 0x00293810, 164, func_002908C0) {
    using namespace SfdVideoDecoder;
    u32 record = sfd_decoder(ctx, arg<2>(ctx)), input = record + ring;
    // Once the marker is out, later requests no longer feed the ring.
    if (end_code_sent.get(ctx, record) == 1) {
        call(ctx, func_0010D810, self, record + library_context);
        return ret(ctx, 1);
    }
    call(ctx, func_0028FE00, self, input);
    // An empty ring means the end of the data only while func_00290CE8 has a decode under way;
    // before that, more input may still come.
    if (decoding.get(ctx, record) != 0 && IpuInputRing::queued.get(ctx, input) == 0) {
        end_code_sent.set(ctx, record, 1);
        call(ctx, func_00290820, self, input, sfd_data(ctx, k_ipu_end_marker), 16u);
        // The count is replaced, not added to: the leftover bytes and the marker already lie at
        // the start of this span. As nothing is queued, the call below turns it into all 256
        // sectors, and old ring contents follow the marker. func_00290CE8 then answers -3 for the
        // picture.
        IpuInputRing::uncommitted.set(ctx, input, IpuInputRing::ring_size.get(ctx, input));
        call(ctx, func_0028FE00, self, input);
    }
    ret(ctx, 1);
}

// Saves the channel state that func_00290990 later restores, so the two must come in pairs.
GUEST_FUNCTION2(0x00290968, 36, 0x002938B8, 36, func_00290968) {
    call(ctx, func_00290000, self, sfd_decoder(ctx, arg<2>(ctx)) + SfdVideoDecoder::ring);
    ret(ctx, 1);
}

// Uses the state saved by the last suspend, and marks the ring as running so that func_0028FE00
// accepts sectors again.
GUEST_FUNCTION2(0x00290990, 36, 0x002938E0, 36, func_00290990) {
    call(ctx, func_00290100, self, sfd_decoder(ctx, arg<2>(ctx)) + SfdVideoDecoder::ring);
    ret(ctx, 1);
}

// ---- Queries ---------------------------------------------------------------------------------

GUEST_FUNCTION2(0x002907A8, 12, 0x002936F8, 12, func_002907A8) { ret(ctx, SfdVideoDecoder::error_message.get(ctx, sfd_decoder(ctx, arg<0>(ctx)))); }
GUEST_FUNCTION2(0x00290E30, 12, 0x00293D80, 12, func_00290E30) { ret(ctx, SfdVideoDecoder::library_word8.get(ctx, sfd_decoder(ctx, arg<0>(ctx)))); }

// Gives the ring's size, write offset, read offset and bytes held. With read index 250, 10 queued
// and 100 bytes open, these are 524288, 8292, 512000 and 20580. The ring must have been set up,
// since its size is the divisor.
GUEST_FUNCTION2(0x00290528, 100, 0x00293478, 100, func_00290528) {
    using namespace IpuInputRing;
    u32 input = sfd_decoder(ctx, arg<0>(ctx)) + SfdVideoDecoder::ring;
    s32 size = ring_size.get(ctx, input), read = read_index.get(ctx, input), held = queued.get(ctx, input);
    s32 open = uncommitted.get(ctx, input);
    st<s32>(ctx, arg<1>(ctx), size);
    st<s32>(ctx, arg<2>(ctx), rem32((held + read) * 2048 + open, size));
    st<s32>(ctx, arg<3>(ctx), read * 2048);
    st<s32>(ctx, arg<4>(ctx), open + held * 2048);
}

}  // namespace guest
