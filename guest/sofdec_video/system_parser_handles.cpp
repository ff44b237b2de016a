// The MPEG system-stream parser handles: the table of 256-byte handles, their life cycle and
// error call-back records, their accessors and the parse entry that runs a handle's step.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Keeps a pool of system-stream parser handles in memory supplied by the caller. Setup records the
// area in a global pointer, which the pool functions read back, so it has to run before them. A
// handle then goes from free (state 1) to in use (state 2) and back on release. While in use it
// holds its mode, call-backs, parse step and the blocks that the step fills and the accessors copy
// out. Errors that concern no valid handle go to a record at the start of the table.
GUEST_DECLARE2(func_00274550, 0x00274550, 0x002774A0);
GUEST_DECLARE2(func_002723E8, 0x002723E8, 0x00275338);
GUEST_DECLARE2(func_002723F0, 0x002723F0, 0x00275340);
GUEST_DECLARE2(func_00274288, 0x00274288, 0x002771D8);
GUEST_DECLARE2(func_00274290, 0x00274290, 0x002771E0);
GUEST_DECLARE2(func_00274A18, 0x00274A18, 0x00277968);
GUEST_DECLARE2(func_002748B0, 0x002748B0, 0x00277800);
GUEST_DECLARE2(func_00274908, 0x00274908, 0x00277858);
GUEST_DECLARE2(func_002749A8, 0x002749A8, 0x002778F8);
GUEST_DECLARE2(func_002749C0, 0x002749C0, 0x00277910);
GUEST_DECLARE2(func_002749E8, 0x002749E8, 0x00277938);
GUEST_DECLARE2(func_00274850, 0x00274850, 0x002777A0);
GUEST_DECLARE2(func_00274680, 0x00274680, 0x002775D0);
GUEST_DECLARE2(func_002746D0, 0x002746D0, 0x00277620);
GUEST_DECLARE2(func_00274670, 0x00274670, 0x002775C0);
GUEST_DECLARE2(func_00274658, 0x00274658, 0x002775A8);
GUEST_DECLARE2(func_002747A0, 0x002747A0, 0x002776F0);
GUEST_DECLARE2(func_00272320, 0x00272320, 0x00275270);

constexpr SfdDatum k_parser_id_pointer{0x00527C70, "Sofdec video: the system-stream parser's identification pointer"};
// Written on every check, even when the handle turns out to be null or free.
constexpr SfdDatum k_parser_checked{0x00527C74, "Sofdec video: the last system-stream parser handle checked"};
constexpr SfdDatum k_parser_check_byte{0x004AEFA8, "Sofdec video: the system-stream parser's check byte"};
// The address of func_002725E8, the step that reads pack and system headers and at most one packet
// header.
constexpr u32 k_parser_default_step = 0x002725E8;

static u32 system_parser_handles_table(GuestContext* ctx) { return ld<u32>(ctx, sfd_data(ctx, k_parser_table)); }

GUEST_FUNCTION2(0x002744D8, 120, 0x00277428, 120, func_002744D8) {
    u32 count = arg<0>(ctx), area = arg<1>(ctx);
    st<u32>(ctx, sfd_data(ctx, k_parser_id_pointer), sfd_data(ctx, k_parser_id));
    // Setup goes on only when this byte is 4. With any other value the loop is never left and the
    // table below is not set up.
    if (ld<u8>(ctx, sfd_data(ctx, k_parser_check_byte)) != 4) {
        for (;;) {
            poll(ctx);
            call_ptr(ctx, 0xFFFFFFFFu, self);
        }
    }
    call(ctx, func_00274550, self, count, area);
    call(ctx, func_002723E8, self);
    call(ctx, func_00274288, self);
    ret(ctx, 0);
}

// Lays out the area as a 12-byte error record, the handle count at offset 12, and the handles from
// offset 16.
GUEST_FUNCTION2(0x00274550, 140, 0x002774A0, 140, func_00274550) {
    s32 count = arg<0, s32>(ctx);
    u32 area = arg<1>(ctx);
    st<u32>(ctx, sfd_data(ctx, k_parser_table), area);
    // The size counts 32-bit words: 64 for each 256-byte handle and 4 for the 16-byte header. Two
    // handles give 2 * 64 + 4 = 132 words, or 528 bytes.
    call(ctx, func_00272320, self, area, 0u, (u32)count * 64 + 4);
    call(ctx, func_00274658, self, area);
    st<s32>(ctx, area + 12, count);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        // The clear leaves state 0, which the handle check would accept as in use and the search
        // for a free handle would pass over, so each one is marked free here.
        SystemStreamParser::state.set(ctx, area + 16 + SystemStreamParser::size * (u32)i, 1);
    }
    ret(ctx, 0);
}

// Releases what is still in use. Nothing here frees the area itself.
GUEST_FUNCTION2(0x002745E0, 120, 0x00277530, 120, func_002745E0) {
    u32 table = system_parser_handles_table(ctx);
    s32 count = ld<s32>(ctx, table + 12);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 e = table + 16 + SystemStreamParser::size * (u32)i;
        // Free handles are skipped because releasing one would report 0xFF020103.
        if (SystemStreamParser::state.get(ctx, e) != 1) call(ctx, func_00274A18, self, e);
    }
    call(ctx, func_002723F0, self);
    call(ctx, func_00274290, self);
}

GUEST_FUNCTION2(0x002744C8, 12, 0x00277418, 12, func_002744C8) { ret(ctx, sfd_data(ctx, k_parser_id)); }

// Returns 0 when every handle is taken, without reporting an error.
GUEST_FUNCTION2(0x00274878, 52, 0x002777C8, 52, func_00274878) {
    u32 e = call(ctx, func_002748B0, self);
    if (e != 0) call(ctx, func_00274908, self, e);
    ret(ctx, e);
}

// Finds the first free handle but does not claim it. Until func_00274908 changes its state,
// another search returns the same one.
GUEST_FUNCTION2(0x002748B0, 88, 0x00277800, 88, func_002748B0) {
    u32 table = system_parser_handles_table(ctx);
    s32 count = ld<s32>(ctx, table + 12);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 e = table + 16 + SystemStreamParser::size * (u32)i;
        if (SystemStreamParser::state.get(ctx, e) == 1) return ret(ctx, e);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00274908, 160, 0x00277858, 160, func_00274908) {
    using namespace SystemStreamParser;
    u32 e = arg<0>(ctx);
    // This wipes all 64 words of the handle, state included, so it must come before the fields are
    // set.
    call(ctx, func_00272320, self, e, 0u, 64u);
    state.set(ctx, e, 2);
    call(ctx, func_00274670, self, e + error_record);
    // In mode 2 the packet parser reads a 16-bit length after the start code; in any other mode it
    // reads 32 bits.
    mode.set(ctx, e, 2);
    // The blocks start as all ones, so a field no header has filled yet reads as -1. The packet
    // parser stores the same value for a missing time stamp.
    call(ctx, func_002749A8, self, e + pack_block);
    call(ctx, func_002749C0, self, e + system_block);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        call(ctx, func_002749C0, self, e + stream_blocks + 32 * i);
    }
    call(ctx, func_002749E8, self, e + packet_block);
    // Stored per handle because the parse entry calls whatever step it finds here.
    parse_step.set(ctx, e, cri_code(k_parser_default_step));
    ret(ctx, e);
}

static void system_parser_handles_fill(GuestContext* ctx, u32 block, u32 words) {
    for (u32 i = 0; i < words; ++i) st<u32>(ctx, block + 4 * i, 0xFFFFFFFFu);  // no poll: a fixed block
}
GUEST_FUNCTION2(0x002749A8, 24, 0x002778F8, 24, func_002749A8) { system_parser_handles_fill(ctx, arg<0>(ctx), 4); }
GUEST_FUNCTION2(0x002749C0, 40, 0x00277910, 40, func_002749C0) { system_parser_handles_fill(ctx, arg<0>(ctx), 8); }
GUEST_FUNCTION2(0x002749E8, 44, 0x00277938, 44, func_002749E8) { system_parser_handles_fill(ctx, arg<0>(ctx), 10); }

// Only the state changes; the other contents stay until the handle is next initialised. A second
// release fails the check and returns the error code.
GUEST_FUNCTION2(0x00274A18, 80, 0x00277968, 80, func_00274A18) {
    u32 e = arg<0>(ctx);
    if (call(ctx, func_00274850, self, e) != 0) return ret(ctx, call(ctx, func_00274680, self, 0u, 0xFF020103u));
    SystemStreamParser::state.set(ctx, e, 1);
    ret(ctx, 0);
}

// Answers -1 for a null or free handle and 0 otherwise. A nonzero argument must point at a handle,
// since its state is read.
GUEST_FUNCTION2(0x00274850, 36, 0x002777A0, 36, func_00274850) {
    u32 e = arg<0>(ctx);
    st<u32>(ctx, sfd_data(ctx, k_parser_checked), e);
    ret(ctx, e == 0 || SystemStreamParser::state.get(ctx, e) == 1 ? (u32)-1 : 0u);
}

GUEST_FUNCTION2(0x00274288, 8, 0x002771D8, 8, func_00274288) {}
GUEST_FUNCTION2(0x00274290, 8, 0x002771E0, 8, func_00274290) {}

// ---- Error records ---------------------------------------------------------------------------

GUEST_FUNCTION2(0x00274680, 76, 0x002775D0, 76, func_00274680) {
    u32 e = arg<0>(ctx), code = arg<1>(ctx);
    // Handle 0 selects the table's own record, which sits at the table's first byte.
    call(ctx, func_002746D0, self, e != 0 ? e + SystemStreamParser::error_record : system_parser_handles_table(ctx), code);
    ret(ctx, code);
}

GUEST_FUNCTION2(0x002746D0, 52, 0x00277620, 52, func_002746D0) { sfd_report(ctx, arg<0>(ctx), arg<1>(ctx), self); }

GUEST_FUNCTION2(0x00274670, 16, 0x002775C0, 16, func_00274670) {
    u32 r = arg<0>(ctx);
    ErrorCallbackRecord::last_code.set(ctx, r, 0);
    ErrorCallbackRecord::callback.set(ctx, r, 0);
    ErrorCallbackRecord::argument.set(ctx, r, 0);
}

GUEST_FUNCTION2(0x00274658, 20, 0x002775A8, 20, func_00274658) { call(ctx, func_00274670, self, arg<0>(ctx)); }

// last_code is left alone, so changing the call-back keeps the last error.
GUEST_FUNCTION2(0x002747A0, 12, 0x002776F0, 12, func_002747A0) {
    u32 r = arg<0>(ctx);
    ErrorCallbackRecord::argument.set(ctx, r, arg<2>(ctx));
    ErrorCallbackRecord::callback.set(ctx, r, arg<1>(ctx));
}

// Handle 0 sets the call-back of the table's record, the one that receives errors about invalid
// handles.
GUEST_FUNCTION2(0x00274708, 148, 0x00277658, 148, func_00274708) {
    u32 e = arg<0>(ctx), callback = arg<1>(ctx), argument = arg<2>(ctx);
    u32 record;
    if (e == 0) record = system_parser_handles_table(ctx);
    else if (call(ctx, func_00274850, self, e) == 0) record = e + SystemStreamParser::error_record;
    else return ret(ctx, call(ctx, func_00274680, self, 0u, 0xFF020101u));
    call(ctx, func_002747A0, self, record, callback, argument);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x002747B0, 160, 0x00277700, 160, func_002747B0) {
    u32 e = arg<0>(ctx), out = arg<1>(ctx);
    u32 record;
    if (e == 0) record = system_parser_handles_table(ctx);
    else if (call(ctx, func_00274850, self, e) == 0) record = e + SystemStreamParser::error_record;
    else return ret(ctx, call(ctx, func_00274680, self, 0u, 0xFF020102u));
    // Three words: the last code, the call-back and its argument. In the table's record the handle
    // count follows directly and is not copied.
    sfd_copy(ctx, out, record, 12);
    ret(ctx, 0);
}

// ---- Accessors ---------------------------------------------------------------------------------

// The check of an accessor; an invalid handle reports the code.
static bool system_parser_handles_valid(GuestContext* ctx, u32 e, u32 code, u32 self) {
    return sfd_checked(ctx, func_00274850, func_00274680, e, code, self);
}

// The mode is stored untested and applies from the next packet header parsed.
GUEST_FUNCTION2(0x002723F8, 88, 0x00275348, 88, func_002723F8) {
    u32 e = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx);
    if (!system_parser_handles_valid(ctx, e, 0xFF020302, self)) return;
    SystemStreamParser::mode.set(ctx, e, in1);
    ret(ctx, 0);
}

static void system_parser_handles_slot(GuestContext* ctx, u32 slot, u32 self) {
    u32 e = arg<0>(ctx), function = arg<1>(ctx), argument = arg<2>(ctx);
    // An invalid handle answers -1 without a report.
    if (call(ctx, func_00274850, self, e) != 0) return ret(ctx, (u32)-1);
    // The default step calls slot1 after a system header and slot3 after a packet header, passing
    // the stored argument first. A function of 0 turns the call off.
    st<u32>(ctx, e + slot, function);
    st<u32>(ctx, e + slot + 4, argument);
    ret(ctx, 0);
}
GUEST_FUNCTION2(0x00272450, 76, 0x002753A0, 76, func_00272450) { system_parser_handles_slot(ctx, SystemStreamParser::slot1, self); }
GUEST_FUNCTION2(0x002724A0, 76, 0x002753F0, 76, func_002724A0) { system_parser_handles_slot(ctx, SystemStreamParser::slot2, self); }
GUEST_FUNCTION2(0x002724F0, 76, 0x00275440, 76, func_002724F0) { system_parser_handles_slot(ctx, SystemStreamParser::slot3, self); }

// Copies the block as the last headers left it; n matches the words filled at initialisation, such
// as 40 bytes for the 10 words of the packet block.
static void system_parser_handles_block(GuestContext* ctx, u32 offset, u32 n, u32 code, u32 self) {
    u32 e = arg<0>(ctx), out = arg<1>(ctx);
    if (!system_parser_handles_valid(ctx, e, code, self)) return;
    sfd_copy(ctx, out, e + offset, n);
    ret(ctx, 0);
}
GUEST_FUNCTION2(0x00274298, 100, 0x002771E8, 100, func_00274298) { system_parser_handles_block(ctx, SystemStreamParser::pack_block, 16, 0xFF020201, self); }
GUEST_FUNCTION2(0x002743B0, 148, 0x00277300, 148, func_002743B0) { system_parser_handles_block(ctx, SystemStreamParser::system_block, 32, 0xFF020202, self); }
GUEST_FUNCTION2(0x00274448, 124, 0x00277398, 124, func_00274448) { system_parser_handles_block(ctx, SystemStreamParser::packet_block, 40, 0xFF020203, self); }

// A per-stream block by index (0..2 by its callers; the index is not tested).
GUEST_FUNCTION2(0x00274300, 176, 0x00277250, 176, func_00274300) {
    u32 e = arg<0>(ctx), out = arg<1>(ctx), index = arg<2>(ctx);
    if (!system_parser_handles_valid(ctx, e, 0xFF020202, self)) return;
    // The default step copies a system header to block 0 if its audio bound is nonzero, else to
    // block 1 if its video bound is, else to block 2.
    sfd_copy(ctx, out, e + SystemStreamParser::stream_blocks + 32 * index, 32);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00272540, 168, 0x00275490, 168, func_00272540) {
    u32 e = arg<0>(ctx), data = arg<1>(ctx), n = arg<2>(ctx), consumed = arg<3>(ctx), kinds = arg<4>(ctx);
    // Both results are cleared before the check, so an invalid handle reports nothing consumed.
    // The default step also relies on it, as it adds to consumed and ORs into kinds.
    st<u32>(ctx, consumed, 0);
    st<u32>(ctx, kinds, 0);
    if (!system_parser_handles_valid(ctx, e, 0xFF020301, self)) return;
    // The default step returns 0 even when a header is cut off, so progress shows only in
    // consumed.
    ret(ctx, call_ptr(ctx, SystemStreamParser::parse_step.get(ctx, e), self, e, data, n, consumed, kinds));
}

}  // namespace guest
