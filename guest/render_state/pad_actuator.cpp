// PadActuatorRecord: the six actuator output bytes of one controller (byte 0 the on/off
// actuator, byte 1 the level actuator), sent while output is switched on.
#include "guest/render_state/render_state.h"

namespace guest {

// Drives a controller's actuators from a small guest record holding a pad pointer, an on flag and
// six output bytes. Construction with a pad also runs the alignment step, declared here because
// that constructor calls it before its definition. The setters store a byte at once but send only
// while the flag is on, so bytes set while off wait for the switch-on call. Sends take port and
// slot from the pad at that moment.
GUEST_DECLARE_EU(func_002B2850);

namespace {
KV_INLINE bool pad_actuator_ready(GuestContext* ctx, u32 record, u32 self) {
    // Any nonzero result counts as ready, whereas the on and off calls accept a send only when it
    // returns exactly 1.
    return call(ctx, func_002A4610, self, PadActuatorRecord::pad.get(ctx, record)) != 0;
}
KV_INLINE u32 pad_actuator_send(GuestContext* ctx, u32 record, u32 bytes, u32 self) {
    u32 pad = PadActuatorRecord::pad.get(ctx, record);
    return call(ctx, func_001384A0, self, PadChannel::port.get(ctx, pad), PadChannel::slot.get(ctx, pad), bytes);
}
void pad_actuator_set(GuestContext* ctx, u32 byte, u32 self) {
    u32 record = arg<0>(ctx);
    u8 on = PadActuatorRecord::on.get(ctx, record);
    // Stored whatever the flag says, so a value set while output is off goes out with the next
    // switch-on.
    st<u8>(ctx, record + PadActuatorRecord::output + byte, (u8)arg<1>(ctx));
    if (on != 0 && pad_actuator_ready(ctx, record, self)) pad_actuator_send(ctx, record, record + PadActuatorRecord::output, self);
}
}  // namespace

GUEST_FUNCTION_EU(0x002B2B90, 0x20, func_002B2B90) {
    u32 record = arg<0>(ctx);
    PadActuatorRecord::pad.set(ctx, record, 0);
    PadActuatorRecord::on.set(ctx, record, 0);
    PadActuatorRecord::table.set(ctx, record, rs_pad_actuator_table);
    ret(ctx, record);
}

GUEST_FUNCTION_EU(0x002B2BB0, 0x40, func_002B2BB0) {
    u32 record = arg<0>(ctx);
    PadActuatorRecord::pad.set(ctx, record, arg<1>(ctx));
    PadActuatorRecord::on.set(ctx, record, 0);
    PadActuatorRecord::table.set(ctx, record, rs_pad_actuator_table);
    // Must come after the pad is stored, since the alignment reads the pad back from the record.
    call(ctx, func_002B2850, self, record);
    ret(ctx, record);
}

GUEST_FUNCTION_EU(0x002B2B40, 0x50, func_002B2B40) {
    rs_destroy(ctx, PadActuatorRecord::table.offset, rs_pad_actuator_table, nullptr, self);
}

GUEST_FUNCTION_EU(0x002B2AF0, 0x50, func_002B2AF0) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    // Assignment copies pad, output bytes and flag but leaves the target's table alone, and sends
    // nothing.
    PadActuatorRecord::pad.set(ctx, to, PadActuatorRecord::pad.get(ctx, from));
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        st<u8>(ctx, to + PadActuatorRecord::output + i, ld<u8>(ctx, from + PadActuatorRecord::output + i));
    }
    PadActuatorRecord::on.set(ctx, to, PadActuatorRecord::on.get(ctx, from));
    ret(ctx, to);
}

// Alignment: byte 0 drives the on/off actuator, byte 1 the level actuator (the lowest-numbered
// of each kind); the output bytes start cleared.
GUEST_FUNCTION_EU(0x002B2850, 0x100, func_002B2850) {
    u32 record = arg<0>(ctx);
    if (!pad_actuator_ready(ctx, record, self)) return;
    u32 pad = PadActuatorRecord::pad.get(ctx, record);
    u32 port = PadChannel::port.get(ctx, pad), slot = PadChannel::slot.get(ctx, pad);
    Frame f(ctx, 0x10);
    u32 align = f.at(0);
    // Positions that no actuator claims keep this fill value; bytes 2 to 5 always do.
    u8 fill = ld<u8>(ctx, rs_actuator_fill_byte);
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        st<u8>(ctx, align + i, fill);
    }
    s32 n = (s32)call(ctx, func_00138070, self, port, slot, -1, 0u);
    // Counting down lets the lowest index write last and win: with kind 0 at actuators 0 and 2,
    // byte 0 gets 2, then 0. The index is signed so the loop can end, and a count of zero or less
    // skips it.
    for (s32 i = n - 1; i >= 0; --i) {
        poll(ctx);
        u32 kind = call(ctx, func_00138070, self, port, slot, i, 3u);
        if (kind == 0) st<u8>(ctx, align, (u8)i);
        else if (kind == 1) st<u8>(ctx, align + 1, (u8)i);
    }
    call(ctx, func_00138560, self, port, slot, align);
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        st<u8>(ctx, record + PadActuatorRecord::output + i, 0);
    }
}

GUEST_FUNCTION_EU(0x002B2950, 0x10, func_002B2950) { ret(ctx, PadActuatorRecord::on.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x002B29C0, 0x60, func_002B29C0) { pad_actuator_set(ctx, 0, self); }
GUEST_FUNCTION_EU(0x002B2960, 0x60, func_002B2960) { pad_actuator_set(ctx, 1, self); }

// On only once a first transfer of the current bytes was accepted.
GUEST_FUNCTION_EU(0x002B2A80, 0x70, func_002B2A80) {
    u32 record = arg<0>(ctx);
    if (PadActuatorRecord::on.get(ctx, record) != 0) return;
    u8 result = 0;
    if (pad_actuator_ready(ctx, record, self) && pad_actuator_send(ctx, record, record + PadActuatorRecord::output, self) == 1)
        result = 1;
    // A pad that is not ready or a refused send leaves the flag 0, so the next call tries again.
    PadActuatorRecord::on.set(ctx, record, result);
}

// Off: six zero bytes; a refused stop keeps output counted as on, so a later call tries again.
GUEST_FUNCTION_EU(0x002B2A20, 0x60, func_002B2A20) {
    u32 record = arg<0>(ctx);
    if (PadActuatorRecord::on.get(ctx, record) == 0) return;
    Frame f(ctx, 0x10);
    u32 zeros = f.at(0);
    // One 64-bit store clears the six bytes sent and two spare ones inside the 16-byte frame.
    st<u64>(ctx, zeros, 0);
    PadActuatorRecord::on.set(ctx, record, pad_actuator_send(ctx, record, zeros, self) == 1 ? 0 : 1);
}

}  // namespace guest
