// Pad channels, pad readers and type tags: one PadChannel per pad port and slot opens its port,
// detects the kind of controller and keeps a PadReader of that kind, and turns each frame's
// buttons into four button histories, press stamps and dead-zoned axes.
#include "guest/engine/engine.h"
#include "guest/engine/pad_channel.h"

namespace guest {

GUEST_DECLARE(func_001177B8);  // IOP module load
GUEST_DECLARE(func_001377B8);  // pad library initialisation
GUEST_DECLARE(func_00137A18);  // pad port open
GUEST_DECLARE(func_00137ED0);  // pad state
GUEST_DECLARE(func_00137FE8);  // last request's state
GUEST_DECLARE(func_00137D68);  // newest frame
GUEST_DECLARE(func_001382B0);  // pad information
GUEST_DECLARE(func_001383E8);  // request 6
GUEST_DECLARE(func_001387A0);  // actuator mask test
GUEST_DECLARE_EU(func_002B2B90);  // PadActuator constructor
GUEST_DECLARE_EU(func_002B2BB0);  // PadActuator bound to a channel
GUEST_DECLARE_EU(func_002B2AF0);  // PadActuator set-up from a record
GUEST_DECLARE_EU(func_002B2B40);  // PadActuator destructor
GUEST_DECLARE_EU(func_002A4AB0);
GUEST_DECLARE_EU(func_002A45E0);
GUEST_DECLARE_EU(func_002A4590);
GUEST_DECLARE_EU(func_002A54E0);
GUEST_DECLARE_EU(func_002A55A0);
GUEST_DECLARE_EU(func_002A5660);
GUEST_DECLARE_EU(func_002A3F70);
GUEST_DECLARE_EU(func_002A3F20);
GUEST_DECLARE_EU(func_002A3BA0);
GUEST_DECLARE_EU(func_002A3B30);
GUEST_DECLARE_EU(func_002A3B50);
GUEST_DECLARE_EU(func_002A4960);
GUEST_DECLARE_EU(func_002A48D0);
GUEST_DECLARE_EU(func_002A4850);
GUEST_DECLARE_EU(func_002A4800);

namespace {
constexpr u32 pad_port_count_cfg = 0x004FFC84;
constexpr u32 pad_slot_count_cfg = 0x004FFC88;
constexpr u32 press_time_base = 0x005398E0;
// Holds the serial that the next type tag receives; func_002A4F30 reads it and then raises it by
// one, so no two tags built in a row share a number.
constexpr u32 type_tag_counter = 0x004FFC8C;
constexpr u32 tag_analog = 0x004B26D0, tag_none = 0x004B26D8, tag_digital = 0x004B26E0;


namespace PadReader {
constexpr Field<u32, 0x00> vtable;
// Two 32-byte frames lie back to back: previous covers 4 to 35 and current 36 to 67, which ends
// right where channel begins at 0x44. The 32-byte copy in func_002A3E10 depends on this layout.
constexpr u32 previous = 4;
constexpr u32 current = 36;
constexpr Field<u32, 0x44> channel;
constexpr Field<u8, 0x48> request_pending;
constexpr u32 vt_base = 0x004DA780;
}  // namespace PadReader

u32 pad_port(GuestContext* ctx, u32 c) { return PadChannel::port.get(ctx, c); }
u32 pad_slot(GuestContext* ctx, u32 c) { return PadChannel::slot.get(ctx, c); }
u32 pad_reader_channel(GuestContext* ctx, u32 r) { return PadReader::channel.get(ctx, r); }

// Ring k: the cursor advances by one entry, wrapping at the ring's end, then the value is stored.
void pad_push(GuestContext* ctx, u32 k, u32 self) {
    // Each of the four rings holds n 16-bit entries, and its cursor is the guest address of the
    // newest one. With n = 4, ring 1 covers block + 8 to block + 15; a cursor at block + 14
    // advances to block + 16, which equals the ring's end, and so returns to block + 8. The
    // arguments come straight from the guest registers, so this must run before anything
    // overwrites them.
    u32 c = arg<0>(ctx);
    u16 value = (u16)arg<1>(ctx);
    u32 n = PadChannel::depth.get(ctx, c), block = PadChannel::history.get(ctx, c);
    u32 cursor_at = c + PadChannel::cursors + 4 * k;
    u32 cursor = ld<u32>(ctx, cursor_at) + 2;
    if (cursor == block + 2 * n * (k + 1)) cursor = block + 2 * n * k;
    st<u32>(ctx, cursor_at, cursor);
    st<u16>(ctx, cursor, value);
    (void)self;
}

// A reader of `size` bytes of a kind, or 0 when the heap has no room.
u32 pad_new_reader(GuestContext* ctx, u32 c, GuestFunction constructor, u32 self) {
    // 76 bytes reach just past request_pending at 0x48. On a full heap the constructor is skipped
    // and 0 is returned, which the detection code treats as having no reader yet.
    u32 r = call(ctx, func_00100670, self, 76u);
    if (r != 0) call(ctx, constructor, self, r, c);
    return r;
}

// A positive answer to query 2 takes precedence over query 1: answers 4 and 7 give 7, while 4 and
// 0 give 4. An answer of 0 to query 1 ends the search, and callers take 0 as "nothing identified",
// not as a kind.
s32 pad_detected_id(GuestContext* ctx, u32 c, u32 self) {
    s32 id = (s32)call(ctx, func_001382B0, self, pad_port(ctx, c), pad_slot(ctx, c), 1u, 0u);
    if (id == 0) return 0;
    s32 ext = (s32)call(ctx, func_001382B0, self, pad_port(ctx, c), pad_slot(ctx, c), 2u, 0u);
    return ext > 0 ? ext : id;
}
}  // namespace

// ---- Start-up and the channel ----------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A4470, 0x40, func_002A4470) {
    st<u32>(ctx, pad_port_count_cfg, arg<0>(ctx));
    st<u32>(ctx, pad_slot_count_cfg, arg<1>(ctx));
    call(ctx, func_001177B8, self, 0x004B26B0u, 0u, 0u);
    call(ctx, func_001377B8, self, 0u);
}

// func_002A42D0 stores the first device it constructs in this word, and func_002A4190 clears it
// when that same device is destroyed.
GUEST_FUNCTION_EU(0x002A44B0, 0x10, func_002A44B0) { ret(ctx, ld<u32>(ctx, pad_device_ptr)); }

// Mode 15 is the value the fallback reader's constructor also sets, so a channel starts out as
// having no known controller. The rings, buffer and reader are left untouched here; func_002A4D60
// sets them after this call.
GUEST_FUNCTION_EU(0x002A45E0, 0x30, func_002A45E0) {
    u32 c = arg<0>(ctx);
    PadChannel::vtable.set(ctx, c, PadChannel::vt_base);
    PadChannel::mode.set(ctx, c, 15);
    PadChannel::extended.set(ctx, c, 15);
    PadChannel::open_result.set(ctx, c, 0);
    PadChannel::status.set(ctx, c, 0);
    ret(ctx, c);
}

namespace {
// Shared body for destructors that own nothing further: it puts the class's own vtable back, frees
// the object only when the flag asks for it, and returns the address even after a free. A null
// object is passed through untouched.
void pad_destroy_plain(GuestContext* ctx, u32 vtable, u32 at, u32 self) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o + at, vtable);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A4590, 0x50, func_002A4590) { pad_destroy_plain(ctx, PadChannel::vt_base, 0, self); }
GUEST_FUNCTION_EU(0x002A4420, 0x50, func_002A4420) { pad_destroy_plain(ctx, 0x004DA810, 0, self); }

// The channel's history block and pad buffer: without them the channel cannot keep a frame.
GUEST_FUNCTION_EU(0x002A4D60, 0x160, func_002A4D60) {
    u32 c = arg<0>(ctx);
    u32 port = arg<1>(ctx), slot = arg<2>(ctx), n = arg<3>(ctx);
    // The base step writes its own vtable, so the channel's vtable has to be stored after it or it
    // would be overwritten.
    call(ctx, func_002A45E0, self, c);
    PadChannel::vtable.set(ctx, c, PadChannel::vt_channel);
    st<u32>(ctx, c + 64, 10);
    st<u32>(ctx, c + 68, 2);
    PadChannel::depth.set(ctx, c, n);
    PadChannel::port.set(ctx, c, port);
    PadChannel::slot.set(ctx, c, slot);
    for (u32 off = 24; off <= 40; off += 4) st<u32>(ctx, c + off, 0);  // no poll: five words
    // Clears reader, buffer_block and buffer. The reader must be 0 before detection runs, because
    // func_002A4AB0 makes a virtual call on a nonzero reader, and fresh heap memory could hold
    // anything.
    for (u32 off = 52; off <= 60; off += 4) st<u32>(ctx, c + off, 0);  // no poll: three words
    st<u8>(ctx, c + 136, 0);
    call(ctx, func_002B2B90, self, c + PadChannel::actuator);
    // Four rings of n entries at two bytes each need n * 8 bytes; a depth of 16 takes 128.
    u32 block = call(ctx, func_00100530, self, n * 8);
    if (block == 0) fatal(ctx, "pad channel: the heap has no %u bytes for its button history", n * 8);
    PadChannel::history.set(ctx, c, block);
    for (u32 i = 0; i < n * 8; ++i) {
        poll(ctx);
        st<u8>(ctx, block + i, 0);
    }
    // Each cursor starts on its ring's first entry. The block has just been zeroed, so
    // func_002A49A0 reports no buttons until a frame is pushed.
    for (u32 k = 0; k < 4; ++k) st<u32>(ctx, c + PadChannel::cursors + 4 * k, block + 2 * n * k);  // no poll: four rings
    // A stamp of 0 means the button is not being timed; func_002A48D0 fills in only stamps that
    // are 0.
    for (u32 i = 0; i < 16; ++i) st<u32>(ctx, c + PadChannel::stamps + 4 * i, 0);  // no poll: sixteen stamps
    u32 buffer = call(ctx, func_00100530, self, 320u);
    if (buffer == 0) fatal(ctx, "pad channel: the heap has no 320 bytes for its pad buffer");
    PadChannel::buffer_block.set(ctx, c, buffer);
    // Rounds the address up to a multiple of 64: 0x1004 + 63 = 0x1043, which becomes 0x1040. At
    // most 63 bytes are lost, so at least 257 of the 320 remain. The unrounded address stays in
    // buffer_block because that is the one the destructor must free.
    PadChannel::buffer.set(ctx, c, (u32)(div32((s32)(buffer + 63), 64) * 64));
    u32 opened = call(ctx, func_00137A18, self, port, slot, PadChannel::buffer.get(ctx, c));
    // Stores 1 for an opened port and 2 for a refused one, so either outcome differs from the 0
    // set by the base constructor. Detection and the state step go on only with 1.
    PadChannel::open_result.set(ctx, c, opened == 1 ? 1 : 2);
    // Detection comes last because it needs the port, the slot, the open result and a cleared
    // reader.
    call(ctx, func_002A4AB0, self, c);
    ret(ctx, c);
}

GUEST_FUNCTION_EU(0x002A4CA0, 0xC0, func_002A4CA0) {
    u32 c = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (c == 0) {
        ret(ctx, 0);
        return;
    }
    // Teardown runs from the inside out: the reader first, while the channel it points to is still
    // whole, then the two heap blocks, the embedded actuator and the base part. The base
    // destructor gets flag 0, and the caller's flag decides at the end whether the channel itself
    // is freed.
    PadChannel::vtable.set(ctx, c, PadChannel::vt_channel);
    PadChannel::mode.set(ctx, c, 15);
    u32 r = PadChannel::reader.get(ctx, c);
    if (r != 0) {
        vcall(ctx, r, 0, 8, self, 1u);
        PadChannel::reader.set(ctx, c, 0);
    }
    u32 buffer = PadChannel::buffer_block.get(ctx, c);
    if (buffer != 0) call(ctx, func_00100430, self, buffer);
    call(ctx, func_00100430, self, PadChannel::history.get(ctx, c));
    call(ctx, func_002B2B40, self, c + PadChannel::actuator, -1);
    call(ctx, func_002A4590, self, c, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, c);
    ret(ctx, c);
}

// Detection: a fresh reader of the kind the pad reports; an unknown or absent pad gets a
// NoPadReader.
GUEST_FUNCTION_EU(0x002A4AB0, 0x1F0, func_002A4AB0) {
    u32 c = arg<0>(ctx);
    u32 port = pad_port(ctx, c), slot = pad_slot(ctx, c);
    // Mode drops back to 15 before anything is known about the pad, so a port that is not ready
    // does not keep the kind of its former controller.
    PadChannel::mode.set(ctx, c, 15);
    u32 r = PadChannel::reader.get(ctx, c);
    if (r != 0) {
        vcall(ctx, r, 0, 8, self, 1u);
        // The zero matters beyond tidiness: the test at the end of this method builds the fallback
        // reader only when this field is 0.
        PadChannel::reader.set(ctx, c, 0);
    }
    bool known = false;
    if (PadChannel::open_result.get(ctx, c) == 1 && call(ctx, func_00137ED0, self, port, slot) != 0) {
        u32 state = call(ctx, func_00137ED0, self, port, slot);
        // Only states 6 and 2 let the kind be queried. In any other state the channel takes the
        // fallback reader with status 1.
        known = state == 6 || state == 2;
    }
    if (known) {
        s32 id = (s32)call(ctx, func_001382B0, self, port, slot, 1u, 0u);
        // An id with no reader of its own does not survive: with id 5 and no override, neither
        // branch below matches, and the fallback reader's constructor sets the mode back to 15.
        PadChannel::mode.set(ctx, c, id);
        if (id != 0) {
            s32 ext = (s32)call(ctx, func_001382B0, self, port, slot, 2u, 0u);
            PadChannel::extended.set(ctx, c, ext);
            if (ext > 0) PadChannel::mode.set(ctx, c, ext);
            // The 64-byte guest frame is shared: the pad frame goes in at offset 0 and the
            // temporary actuator at 0x20.
            Frame f(ctx, 0x40);
            call(ctx, func_00137D68, self, port, slot, f.at(0));
            // Byte 1 of the newest frame can overrule both queries. With id 4, no positive
            // extended id and 0x41 here, the mode ends as 7, so the mode 4 branch is reached only
            // when this byte holds something else.
            if (ld<u8>(ctx, f.at(1)) == 0x41) PadChannel::mode.set(ctx, c, 7);
            s32 mode = PadChannel::mode.get(ctx, c);
            if (mode == 7) {
                PadChannel::reader.set(ctx, c, pad_new_reader(ctx, c, func_002A54E0, self));
                PadChannel::status.set(ctx, c, 2);
                call(ctx, func_001383E8, self, port, slot, 1u, 0u);
                // The embedded actuator is set up from a temporary one bound to this channel. The
                // temporary lives in the guest frame, so it has to be destroyed before this block
                // ends.
                u32 temporary = f.at(0x20);
                call(ctx, func_002B2BB0, self, temporary, c);
                call(ctx, func_002B2AF0, self, c + PadChannel::actuator, temporary);
                call(ctx, func_002B2B40, self, temporary, -1);
            } else if (mode == 4) {
                PadChannel::reader.set(ctx, c, pad_new_reader(ctx, c, func_002A5660, self));
                PadChannel::status.set(ctx, c, 2);
            }
        }
    }
    // Reached for an unready port, an unhandled id, or a reader the heap could not supply. If this
    // allocation fails as well, the reader stays 0 and func_002A4A10 returns 0 on each later call.
    if (PadChannel::reader.get(ctx, c) == 0) {
        PadChannel::reader.set(ctx, c, pad_new_reader(ctx, c, func_002A55A0, self));
        PadChannel::status.set(ctx, c, 1);
    }
}

// The channel's step. Detection destroys the reader, so it must not run inside the reader's own
// step; the reader only leaves a status behind, and this method acts on it once the virtual call
// has returned. The result is 0 only when there is no reader, so 1 does not mean that a frame was
// read.
GUEST_FUNCTION_EU(0x002A4A10, 0xA0, func_002A4A10) {
    u32 c = arg<0>(ctx);
    u32 r = PadChannel::reader.get(ctx, c);
    if (r == 0) {
        ret(ctx, 0);
        return;
    }
    if (vcall(ctx, r, 0, 12, self) != 0) {
        ret(ctx, 1);
        return;
    }
    if (PadChannel::status.get(ctx, c) == 4) call(ctx, func_002A4AB0, self, c);
    // Status 1 with a mode other than 15 means a real reader has lost its pad, and it is replaced.
    // The fallback reader sets mode 15, which keeps this test from rebuilding it on each step.
    // Both fields are read again because the line above may have changed them.
    if (PadChannel::status.get(ctx, c) == 1 && PadChannel::mode.get(ctx, c) != 15) call(ctx, func_002A4AB0, self, c);
    ret(ctx, 1);
}

// Stricter than detection, which also accepts state 2: only state 6 counts here.
GUEST_FUNCTION_EU(0x002A4610, 0x30, func_002A4610) {
    u32 c = arg<0>(ctx);
    ret(ctx, call(ctx, func_00137ED0, self, pad_port(ctx, c), pad_slot(ctx, c)) == 6 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002A4640, 0x60, func_002A4640) {
    u32 c = arg<0>(ctx);
    u32 tag = arg<1>(ctx);
    u32 r = PadChannel::reader.get(ctx, c);
    if (r == 0) {
        ret(ctx, 0);
        return;
    }
    // The reader supplies its own type tag, and that tag then decides whether it matches the
    // requested one. A channel without a reader matches nothing.
    u32 own = vcall(ctx, r, 0, 20, self);
    ret(ctx, vcall(ctx, own, 0, 12, self, tag));
}

GUEST_FUNCTION_EU(0x002A46A0, 0x30, func_002A46A0) {
    u32 c = arg<0>(ctx);
    ret(ctx, vcall(ctx, c, 0, 16, self, tag_none) == 0 ? 1 : 0);
}

// An axis in -1..1 with a dead zone of z x 128 around the centre.
GUEST_FUNCTION_EU(0x002A46D0, 0x130, func_002A46D0) {
    u32 c = arg<0>(ctx);
    u32 i = arg<1>(ctx);
    f32 z = arg_f<0>(ctx);
    u32 r = PadChannel::reader.get(ctx, c);
    // z must stay below 1, since z = 1 would make the divisor at the end 128 - 128 = 0. The frame
    // must also carry 0x7 in the high half of byte 1 and 0 in byte 0, so a frame invalidated by
    // func_002A53B0 reads as a centred axis.
    if (r == 0 || !(z < 1.0f) || call(ctx, func_002A3B50, self, r, 0x70u) == 0) {
        ret_f(ctx, 0.0f);
        return;
    }
    f32 a = fsub(cvt_s_w(ld<u8>(ctx, r + PadReader::current + i)), 128.0f);
    f32 d = z < 0.0f ? 0.0f : fmul(z, 128.0f);
    // Subtracting the dead zone from the magnitude lets the value rise from 0 at the zone's edge
    // instead of jumping. With z = 0.25, d is 32: byte 140 gives 12 and so 0, byte 0 gives -96 /
    // 96 = -1, and byte 255 gives 95 / 96, just under 1.
    if (a < fneg(d)) {
        a = fadd(a, d);
    } else if (a > d) {
        a = fsub(a, d);
    } else {
        a = 0.0f;
    }
    ret_f(ctx, fdiv(a, fsub(128.0f, d)));
}

GUEST_FUNCTION_EU(0x002A49A0, 0x70, func_002A49A0) {
    u32 c = arg<0>(ctx);
    u32 kind = arg<1>(ctx);
    // Returns the newest entry of one ring: 0 is down now, 1 newly pressed, 2 newly released, 3
    // down in both frames. Any other kind gives 0, the same as no buttons.
    ret(ctx, kind < 4 ? ld<u16>(ctx, ld<u32>(ctx, c + PadChannel::cursors + 4 * kind)) : 0);
}

GUEST_FUNCTION_EU(0x002A4960, 0x40, func_002A4960) { pad_push(ctx, 0, self); }
GUEST_FUNCTION_EU(0x002A4800, 0x50, func_002A4800) { pad_push(ctx, 3, self); }

// Newly pressed: a button's stamp takes the time of its first press.
GUEST_FUNCTION_EU(0x002A48D0, 0x90, func_002A48D0) {
    // pad_push makes no guest call and sets no register, so both arguments can still be read from
    // the registers afterwards.
    pad_push(ctx, 1, self);
    u32 c = arg<0>(ctx);
    u16 value = (u16)arg<1>(ctx);
    u32 now = ld<u32>(ctx, press_time_base);
    for (u32 i = 0; i < 16; ++i) {  // no poll: sixteen bits
        u32 stamp = c + PadChannel::stamps + 4 * i;
        // Bit i belongs to stamp i: 0x4000 is bit 14, stored at 0x48 + 56 = 0x80. A nonzero stamp
        // is kept, so the time stays that of the press until func_002A4850 clears it.
        if ((value & (1u << i)) && ld<u32>(ctx, stamp) == 0) st<u32>(ctx, stamp, now);
    }
}

// Newly released: the stamps of those buttons go back to 0.
GUEST_FUNCTION_EU(0x002A4850, 0x80, func_002A4850) {
    pad_push(ctx, 2, self);
    u32 c = arg<0>(ctx);
    u16 value = (u16)arg<1>(ctx);
    for (u32 i = 0; i < 16; ++i)  // no poll: sixteen bits
        if (value & (1u << i)) st<u32>(ctx, c + PadChannel::stamps + 4 * i, 0);
}

// ---- Pad readers --------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A3F70, 0x60, func_002A3F70) {
    u32 r = arg<0>(ctx);
    // The vtable has to be in place before the virtual call through slot 24 below. During that
    // call the object still has the base vtable, because pad_reader_construct stores the derived
    // one only after this constructor returns.
    PadReader::vtable.set(ctx, r, PadReader::vt_base);
    PadReader::channel.set(ctx, r, arg<1>(ctx));
    PadReader::request_pending.set(ctx, r, 0);
    st<u8>(ctx, r + 5, 0);
    // A nonzero byte 0 marks a frame as invalid for func_002A3B50, so neither frame passes that
    // check until real data arrives.
    st<u8>(ctx, r + 4, 0xFF);
    st<u8>(ctx, r + 36, 0xFF);
    st<u8>(ctx, r + 37, 0);
    vcall(ctx, r, 0, 24, self);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002A3F20, 0x50, func_002A3F20) { pad_destroy_plain(ctx, PadReader::vt_base, 0, self); }

namespace {
// Building a reader also records its kind in the channel's mode, and the change tests later
// compare the detected id with that value. Both arguments are fetched first because the call
// reuses the argument registers.
void pad_reader_construct(GuestContext* ctx, s32 mode, u32 vtable, u32 self) {
    u32 r = arg<0>(ctx), c = arg<1>(ctx);
    call(ctx, func_002A3F70, self, r, c);
    PadChannel::mode.set(ctx, c, mode);
    PadReader::vtable.set(ctx, r, vtable);
    ret(ctx, r);
}
void pad_reader_destroy(GuestContext* ctx, u32 vtable, u32 self) {
    u32 r = arg<0>(ctx), flag = arg<1>(ctx);
    if (r != 0) {
        PadReader::vtable.set(ctx, r, vtable);
        // The base destructor receives flag 0 so that the caller's flag is acted on once, here,
        // after the base part is done.
        call(ctx, func_002A3F20, self, r, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A54E0, 0x50, func_002A54E0) { pad_reader_construct(ctx, 7, 0x004DA880, self); }
GUEST_FUNCTION_EU(0x002A55A0, 0x50, func_002A55A0) { pad_reader_construct(ctx, 15, 0x004DA8D0, self); }
GUEST_FUNCTION_EU(0x002A5660, 0x50, func_002A5660) { pad_reader_construct(ctx, 4, 0x004DA900, self); }
GUEST_FUNCTION_EU(0x002A5480, 0x60, func_002A5480) { pad_reader_destroy(ctx, 0x004DA880, self); }
GUEST_FUNCTION_EU(0x002A5540, 0x60, func_002A5540) { pad_reader_destroy(ctx, 0x004DA8D0, self); }
GUEST_FUNCTION_EU(0x002A5600, 0x60, func_002A5600) { pad_reader_destroy(ctx, 0x004DA900, self); }
GUEST_FUNCTION_EU(0x002A5530, 0x10, func_002A5530) { ret(ctx, tag_analog); }
GUEST_FUNCTION_EU(0x002A55F0, 0x10, func_002A55F0) { ret(ctx, tag_none); }
GUEST_FUNCTION_EU(0x002A56B0, 0x10, func_002A56B0) { ret(ctx, tag_digital); }

// The frame step: on a read frame the four histories of the active-low button word.
GUEST_FUNCTION_EU(0x002A53B0, 0xD0, func_002A53B0) {
    u32 r = arg<0>(ctx);
    u32 ok = call(ctx, func_002A3BA0, self, r) & 0xFF;
    if (ok == 0) {
        // Writing 0xFF to byte 0 makes the current frame fail func_002A3B50, so old stick
        // positions are not reported as live. Nothing is pushed on this path, so the histories
        // advance only with frames that were read.
        call(ctx, func_002A3B30, self, r, 0xFFu, 0x70u);
        ret(ctx, 0);
        return;
    }
    // A 0 bit means the button is down. With prev 0xFFFF and cur 0xFFFE, bit 0 is down and newly
    // pressed. If cur stays 0xFFFE, it is down and held in both frames; when cur returns to
    // 0xFFFF, only the newly released word has the bit.
    u32 cur = ld<u16>(ctx, r + PadReader::current + 2), prev = ld<u16>(ctx, r + PadReader::previous + 2);
    u32 c = pad_reader_channel(ctx, r);
    call(ctx, func_002A4960, self, c, (u32)(u16)~cur);
    call(ctx, func_002A48D0, self, c, (u32)(u16)((cur ^ prev) & ~cur));
    call(ctx, func_002A4850, self, c, (u32)(u16)(cur & (cur ^ prev)));
    call(ctx, func_002A4800, self, c, (u32)(u16)~(cur | prev));
    ret(ctx, 1);
}

// The state step: the pad library's state of the port picks one of five case entries through
// the game's table at 0x4B2690.
GUEST_FUNCTION_EU(0x002A3BA0, 0x1D0, func_002A3BA0) {
    // The method is entered in two ways. A normal call runs the checks and ends with a jump to a
    // guest address, which comes back into this same body with entry set to one of five offsets;
    // the loop below then finishes the step. For example, 0x002A3C18 is self + 0x78.
    u32 r = arg<0>(ctx);
    u32 c = pad_reader_channel(ctx, r);
    struct Case {
        u32 offset, status, slot, result;
    };
    static constexpr Case k_cases[5] = {{0x78, 2, 28, 1}, {0x9C, 2, 28, 1}, {0xC0, 1, 24, 0}, {0xE4, 2, 28, 1}, {0x108, 3, 24, 0}};
    for (const Case& k : k_cases) {  // no poll: five entries
        if (entry == self + k.offset) {
            PadChannel::status.set(ctx, c, k.status);
            vcall(ctx, r, 0, k.slot, self);
            ret(ctx, k.result);
            return;
        }
    }
    // A port that never opened gets status 1. If the mode is not yet 15, the channel's step then
    // switches to the fallback reader.
    if (PadChannel::open_result.get(ctx, c) != 1) {
        PadChannel::status.set(ctx, c, 1);
        ret(ctx, 0);
        return;
    }
    if (PadReader::request_pending.get(ctx, r) != 0) {
        // While a request is outstanding, an answer of 2 skips this frame with status 3. Answers 0
        // and 1 end the wait and the step carries on; other values leave the flag set but still
        // carry on.
        u32 q = call(ctx, func_00137FE8, self, pad_port(ctx, c), pad_slot(ctx, c));
        if (q == 2) {
            PadChannel::status.set(ctx, c, 3);
            vcall(ctx, r, 0, 24, self);
            ret(ctx, 0);
            return;
        }
        if (q == 0 || q == 1) PadReader::request_pending.set(ctx, r, 0);
    }
    // Slot 32 reports whether the controller kind has changed. Status 4 passes that on to
    // func_002A4A10, which replaces this reader after the step has returned.
    if (vcall(ctx, r, 0, 32, self) != 0) {
        PadChannel::status.set(ctx, c, 4);
        vcall(ctx, r, 0, 24, self);
        ret(ctx, 0);
        return;
    }
    u32 state = call(ctx, func_00137ED0, self, pad_port(ctx, c), pad_slot(ctx, c));
    // The table is indexed only for states 0 to 7; from 8 upwards the last case is taken, with
    // status 3 and result 0.
    u32 target = state >= 8 ? self + 0x108 : ld<u32>(ctx, 0x004B2690 + 4 * state);
    // The re-entered body reads the reader from its first argument again, and the calls above may
    // have changed that register.
    set_reg(ctx, A0, r);
    jump_ptr(ctx, target);
}
GUEST_ENTRY_EU(0x002A3C18, func_002A3BA0);
GUEST_ENTRY_EU(0x002A3C3C, func_002A3BA0);
GUEST_ENTRY_EU(0x002A3C60, func_002A3BA0);
GUEST_ENTRY_EU(0x002A3C84, func_002A3BA0);
GUEST_ENTRY_EU(0x002A3CA8, func_002A3BA0);

GUEST_FUNCTION_EU(0x002A3E10, 0x50, func_002A3E10) {
    u32 r = arg<0>(ctx);
    // The copy must come before the read: the press and release words compare these two frames,
    // and the read overwrites current.
    call(ctx, memcpy, self, r + PadReader::previous, r + PadReader::current, 32u);
    u32 c = pad_reader_channel(ctx, r);
    call(ctx, func_00137D68, self, pad_port(ctx, c), pad_slot(ctx, c), r + PadReader::current);
    ret(ctx, 1);
}

// Sets both button words to 0xFFFF, all buttons up. With both frames alike, no press or release
// appears from the reset itself, and a button already down in the next frame read counts as newly
// pressed. Bytes 0 and 1 keep their values.
GUEST_FUNCTION_EU(0x002A3E60, 0x40, func_002A3E60) {
    u32 r = arg<0>(ctx);
    const u32 frames[2] = {PadReader::previous, PadReader::current};
    for (u32 frame : frames) {  // no poll: two frames
        st<u8>(ctx, r + frame + 2, 0xFF);
        st<u8>(ctx, r + frame + 3, 0xFF);
        st<u32>(ctx, r + frame + 4, 0);
    }
}

GUEST_FUNCTION_EU(0x002A3D70, 0xA0, func_002A3D70) {
    u32 r = arg<0>(ctx);
    u32 c = pad_reader_channel(ctx, r);
    s32 id = pad_detected_id(ctx, c, self);
    // An id of 0 does not count as a change, so a moment without an answer does not cost the
    // channel its reader.
    ret(ctx, id != 0 && id != PadChannel::mode.get(ctx, c) ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002A52D0, 0xE0, func_002A52D0) {
    u32 r = arg<0>(ctx);
    u32 c = pad_reader_channel(ctx, r);
    s32 id = pad_detected_id(ctx, c, self);
    // Moves between 4 and 7 are ignored. Detection can choose mode 7 while the library still
    // reports id 4, and the plain test in func_002A3D70 would call that a change on each step,
    // rebuilding the reader over and over.
    ret(ctx, id != 0 && id != PadChannel::mode.get(ctx, c) && id != 4 && id != 7 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002A5070, 0x60, func_002A5070) {
    u32 r = arg<0>(ctx);
    u32 i = arg<1>(ctx);
    // The index counts from the start of the frame, header bytes included, and must stay below 32,
    // the frame's size.
    ret(ctx, vcall(ctx, r, 0, 48, self) != 0 ? ld<u8>(ctx, r + PadReader::current + i) : 0);
}

namespace {
void pad_axis_byte(GuestContext* ctx, u32 byte, u32 self) {
    u32 r = arg<0>(ctx);
    // 128 is the centre value that func_002A46D0 subtracts, so a reader that declines through slot
    // 44 reports a stick at rest.
    ret(ctx, vcall(ctx, r, 0, 44, self) != 0 ? ld<u8>(ctx, r + PadReader::current + byte) : 128);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A50D0, 0x50, func_002A50D0) { pad_axis_byte(ctx, 7, self); }
GUEST_FUNCTION_EU(0x002A5120, 0x50, func_002A5120) { pad_axis_byte(ctx, 6, self); }
GUEST_FUNCTION_EU(0x002A5170, 0x50, func_002A5170) { pad_axis_byte(ctx, 5, self); }
GUEST_FUNCTION_EU(0x002A51C0, 0x50, func_002A51C0) { pad_axis_byte(ctx, 4, self); }
GUEST_FUNCTION_EU(0x002A5210, 0x10, func_002A5210) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x002A5220, 0x10, func_002A5220) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x002A5230, 0x50, func_002A5230) {
    u32 c = pad_reader_channel(ctx, arg<0>(ctx));
    ret(ctx, call(ctx, func_001387A0, self, pad_port(ctx, c), pad_slot(ctx, c)) == 1 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x002A5280, 0x50, func_002A5280) {
    u32 c = pad_reader_channel(ctx, arg<0>(ctx));
    // The signed cast matters: a negative answer would otherwise be a large positive number and
    // count as yes.
    ret(ctx, (s32)call(ctx, func_001382B0, self, pad_port(ctx, c), pad_slot(ctx, c), 4u, -1) > 0 ? 1 : 0);
}

// Accessors.
GUEST_FUNCTION_EU(0x002A3B30, 0x10, func_002A3B30) {
    u32 r = arg<0>(ctx);
    st<u8>(ctx, r + PadReader::current, (u8)arg<1>(ctx));
    st<u8>(ctx, r + PadReader::current + 1, (u8)arg<2>(ctx));
}
GUEST_FUNCTION_EU(0x002A3B40, 0x10, func_002A3B40) { ret(ctx, arg<0>(ctx) + PadReader::previous); }
GUEST_FUNCTION_EU(0x002A3B50, 0x40, func_002A3B50) {
    u32 r = arg<0>(ctx);
    u32 f = r + PadReader::current;
    // Only the high half of byte 1 is compared, so 0x73 and 0x79 both match a request for 0x70.
    // The result is the frame's address, which callers can use directly or test as a yes or no.
    bool valid = ld<u8>(ctx, f) == 0 && (ld<u8>(ctx, f + 1) & 0xF0) == (arg<1>(ctx) & 0xFF);
    ret(ctx, valid ? f : 0);
}
GUEST_FUNCTION_EU(0x002A3B90, 0x10, func_002A3B90) { ret(ctx, arg<0>(ctx) + PadReader::current); }
GUEST_FUNCTION_EU(0x002A3EC0, 0x10, func_002A3EC0) { ret(ctx, arg<0>(ctx) + PadReader::current); }
GUEST_FUNCTION_EU(0x002A3EA0, 0x10, func_002A3EA0) { ret(ctx, pad_slot(ctx, pad_reader_channel(ctx, arg<0>(ctx)))); }
GUEST_FUNCTION_EU(0x002A3EB0, 0x10, func_002A3EB0) { ret(ctx, pad_port(ctx, pad_reader_channel(ctx, arg<0>(ctx)))); }
GUEST_FUNCTION_EU(0x002A3F10, 0x10, func_002A3F10) {
    ret(ctx, (u32)PadChannel::mode.get(ctx, pad_reader_channel(ctx, arg<0>(ctx))));
}
namespace {
// Lets code that holds only a reader push to its channel's rings; the four wrappers below select
// rings 0 to 3 in order.
void pad_reader_push(GuestContext* ctx, GuestFunction push, u32 self) {
    call(ctx, push, self, pad_reader_channel(ctx, arg<0>(ctx)), arg<1>(ctx));
}
}  // namespace
GUEST_FUNCTION_EU(0x002A3F00, 0x10, func_002A3F00) { pad_reader_push(ctx, func_002A4960, self); }
GUEST_FUNCTION_EU(0x002A3EF0, 0x10, func_002A3EF0) { pad_reader_push(ctx, func_002A48D0, self); }
GUEST_FUNCTION_EU(0x002A3EE0, 0x10, func_002A3EE0) { pad_reader_push(ctx, func_002A4850, self); }
GUEST_FUNCTION_EU(0x002A3ED0, 0x10, func_002A3ED0) { pad_reader_push(ctx, func_002A4800, self); }

// ---- Type tags ---------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A4F30, 0x30, func_002A4F30) {
    u32 t = arg<0>(ctx);
    st<u32>(ctx, t, 0x004DA860);
    // The serial, not the address, is the tag's identity: with the counter at 5, this tag gets 5
    // and the next one 6. func_002A4EC0 compares just these numbers, so a copy that carries the
    // same serial would count as equal.
    u32 serial = ld<u32>(ctx, type_tag_counter);
    st<u32>(ctx, t + 4, serial);
    st<u32>(ctx, type_tag_counter, serial + 1);
    ret(ctx, t);
}
GUEST_FUNCTION_EU(0x002A4EE0, 0x50, func_002A4EE0) { pad_destroy_plain(ctx, 0x004DA860, 0, self); }
GUEST_FUNCTION_EU(0x002A4EC0, 0x20, func_002A4EC0) {
    ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4) == ld<u32>(ctx, arg<1>(ctx) + 4) ? 1 : 0);
}

}  // namespace guest
