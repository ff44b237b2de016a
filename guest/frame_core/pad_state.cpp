// The pad state block: the PadTask with one PadPortRecord per port, their construction, port
// binding and reset, the history ring of the button words, and the queries through which the
// whole game (and the runtime's hooks) read the pads. Port -1 in a query means both ports.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
// Both records for port -1, else the one of the port.
KV_INLINE u32 pad_state_records(s32 port, u32 pad, u32* first) {
    *first = port == -1 ? pad_record(pad, 0) : pad_record(pad, port);
    // Callers step through the result by PadPortRecord::size, so the two records have to lie next
    // to each other in the task.
    return port == -1 ? 2 : 1;
}

// Shared body of the button queries: it reads the guest arguments itself, the pad first and the
// port second. Held words 0x0010 and 0x4000 on the two ports give 0x4010 for port -1.
void pad_state_word(GuestContext* ctx, u32 offset) {
    u32 pad = arg<0>(ctx);
    s32 port = arg<1, s16>(ctx);
    u32 first, n = pad_state_records(port, pad, &first);
    u32 v = 0;
    for (u32 i = 0; i < n; ++i) v |= ld<u16>(ctx, first + PadPortRecord::size * i + offset);  // no poll: two records
    ret(ctx, v);
}

void pad_state_axis(GuestContext* ctx, u32 offset) {
    u32 pad = arg<0>(ctx);
    s32 port = arg<1, s16>(ctx);
    if (port == -1) {
        // For both ports the axes are added and not clamped: 0.75 on each gives 1.5.
        ret_f(ctx, fadd(fadd(0.0f, ld_f(ctx, pad_record(pad, 0) + offset)), ld_f(ctx, pad_record(pad, 1) + offset)));
    } else {
        ret_f(ctx, ld_f(ctx, pad_record(pad, port) + offset));
    }
}

// An index `n` entries before the write index, wrapped into the ring; -1 for a ring of length 0,
// whose entries cannot be read.
s32 pad_ring_index(GuestContext* ctx, u32 ring, u32 n) {
    s32 length = PadHistoryRing::length.get(ctx, ring);
    if (length == 0) return -1;
    // With length 60 and write 5, n 10 gives -5 and then 55. An n beyond the length takes several
    // steps: write 0 and n 130 pass -130, -70 and -10 and end at 50. A length of 0 would never
    // leave the loop, hence the test above.
    s32 index = (s16)(u16)(PadHistoryRing::write.get(ctx, ring) - n);
    while (index < 0) {
        poll(ctx);
        index += length;
    }
    return index;
}

// The current slot of a record's ring, or 0 when the ring has no entries.
u32 pad_ring_current(GuestContext* ctx, u32 ring) {
    u32 entries = PadHistoryRing::entries.get(ctx, ring);
    if (entries == 0) return 0;
    return entries + PadHistoryRing::entry_size * PadHistoryRing::write.get(ctx, ring);
}

void pad_ring_clear(GuestContext* ctx, u32 ring) {
    u32 entries = PadHistoryRing::entries.get(ctx, ring);
    // The constructor func_0013FDF0 zeroes the entry pointer but does not set the length, so the
    // length is read only once there is an array.
    if (entries != 0) {
        for (u32 i = 0; i < PadHistoryRing::length.get(ctx, ring); ++i) {
            poll(ctx);
            u32 e = entries + PadHistoryRing::entry_size * i;
            st<u16>(ctx, e + 0, 0);
            st<u16>(ctx, e + 2, 0);
            st<u16>(ctx, e + 4, 0);
        }
    }
    PadHistoryRing::write.set(ctx, ring, 0);
}

// Adds bits to a word of the record and to its counterpart in the current ring slot, so that
// queries on the record and on the history agree. The first argument is a port record, not the pad
// task.
void pad_state_or(GuestContext* ctx, u32 word, u32 slot_word) {
    u32 r = arg<0>(ctx);
    u16 mask = (u16)arg<1>(ctx);
    st<u16>(ctx, r + word, (u16)(ld<u16>(ctx, r + word) | mask));
    u32 slot = pad_ring_current(ctx, r + PadPortRecord::ring);
    if (slot != 0) st<u16>(ctx, slot + slot_word, (u16)(ld<u16>(ctx, slot + slot_word) | mask));
}
}  // namespace

GUEST_FUNCTION_EU(0x0013E1E0, 0x80, func_0013E1E0) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 0u);
    Task::vtable.set(ctx, t, PadTask::vt_main);
    Task::vt_items.set(ctx, t, PadTask::vt_items);
    Task::vt_links.set(ctx, t, PadTask::vt_links);
    call(ctx, func_001023D0, self, t + PadTask::records, 0x0013FDF0u, 0x00139010u, PadPortRecord::size, 2u);
    Task::flag.set(ctx, t, 1);
}

// Leaves the record unbound: port -1 and no ring array, which pad_ring_current and pad_ring_clear
// both accept. The button words and axes get their first values when func_0013FCF0 ends with
// func_0013FBC0.
GUEST_FUNCTION_EU(0x0013FDF0, 0x50, func_0013FDF0) {
    u32 r = arg<0>(ctx);
    PadPortRecord::vtable.set(ctx, r, PadPortRecord::vt_record);
    PadPortRecord::port.set(ctx, r, -1);
    PadPortRecord::ready.set(ctx, r, 0);
    PadPortRecord::updated.set(ctx, r, 0);
    PadPortRecord::stick_dpad.set(ctx, r, 1);
    PadHistoryRing::entries.set(ctx, r + PadPortRecord::ring, 0);
    for (u32 off = 44; off <= 56; off += 4) st<u32>(ctx, r + off, 0);  // no poll: four words
    PadPortRecord::actuator.set(ctx, r, 0);
    ret(ctx, r);
}

// Binds a record to a port: device, actuator, a ring of 60 entries, then the reset. The ring has
// to be set up before func_0013FBC0, which clears it. The record's ring must not own an array yet,
// because func_0013E360 replaces the pointer.
GUEST_FUNCTION_EU(0x0013FCF0, 0x100, func_0013FCF0) {
    u32 r = arg<0>(ctx);
    PadPortRecord::port.set(ctx, r, (s16)arg<1>(ctx));
    PadPortRecord::ready.set(ctx, r, 0);
    u32 device = call(ctx, func_002A44B0, self);
    u32 pad = call(ctx, func_002A4140, self, device, (s32)PadPortRecord::port.get(ctx, r), 0u);
    u32 a = call(ctx, func_00100670, self, 16u);
    if (a != 0) {
        call(ctx, func_002B2BB0, self, a, pad);
        PadPortRecord::actuator.set(ctx, r, a);
        call(ctx, func_002B2960, self, a, 0u);
        call(ctx, func_002B29C0, self, a, 0u);
    }
    call(ctx, func_0013E360, self, r + PadPortRecord::ring, 60u);
    call(ctx, func_0013FBC0, self, r);
}

GUEST_FUNCTION_EU(0x0013E190, 0x50, func_0013E190) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013FCF0, self, pad_record(t, 0), 0u);
    call(ctx, func_0013FCF0, self, pad_record(t, 1), 1u);
}

// Clears the input state only: port, ready, stick_dpad, the actuator and the ring's array and
// length stay, so it can be repeated on a bound record.
GUEST_FUNCTION_EU(0x0013FBC0, 0x130, func_0013FBC0) {
    u32 r = arg<0>(ctx);
    PadPortRecord::repeat.set(ctx, r, 0);
    PadPortRecord::pressed.set(ctx, r, 0);
    PadPortRecord::released.set(ctx, r, 0);
    PadPortRecord::held.set(ctx, r, 0);
    for (u32 off = 40; off >= 28; off -= 4) st_f(ctx, r + off, 0.0f);  // no poll: four axes
    for (u32 off = 44; off <= 56; off += 4) st_f(ctx, r + off, 0.0f);  // no poll: four words
    PadPortRecord::new_directions.set(ctx, r, 0);
    PadPortRecord::directions.set(ctx, r, 0);
    PadPortRecord::rotations.set(ctx, r, 0);
    PadPortRecord::quadrants.set(ctx, r, 0);
    PadPortRecord::repeat_timer.set(ctx, r, 0.0f);
    for (u32 i = 0; i < 12; ++i) st_f(ctx, r + PadPortRecord::hold_times + 4 * i, 0.0f);  // no poll: twelve slots
    for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
        // The first value of each pair starts at 1000.0, unlike the hold times above, which start
        // at zero.
        st_f(ctx, r + PadPortRecord::press_timing + 8 * i, 1000.0f);
        st_f(ctx, r + PadPortRecord::press_timing + 8 * i + 4, 0.0f);
    }
    PadPortRecord::large_time.set(ctx, r, 0.0f);
    PadPortRecord::small_time.set(ctx, r, 0.0f);
    pad_ring_clear(ctx, r + PadPortRecord::ring);
}

GUEST_FUNCTION_EU(0x0013E140, 0x50, func_0013E140) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013E990, self, pad_record(t, 0));
    call(ctx, func_0013E990, self, pad_record(t, 1));
}

// Entered with the address of a part inside the task; the adjustment leads back to the task itself
// for func_00138F70.
GUEST_FUNCTION_EU(0x0013FE40, 0x10, func_0013FE40) { this_adjust(ctx, Task::items_part, func_00138F70); }
GUEST_FUNCTION_EU(0x0013FE50, 0x10, func_0013FE50) { this_adjust(ctx, Task::links_part, func_00138F70); }

GUEST_FUNCTION2(0x0013E080, 0x60, 0x0013E260, 0x60, func_0013E080) { pad_state_word(ctx, PadPortRecord::held.offset); }
GUEST_FUNCTION2(0x0013E020, 0x60, 0x0013E200, 0x60, func_0013E020) { pad_state_word(ctx, PadPortRecord::pressed.offset); }
GUEST_FUNCTION2(0x0013DFC0, 0x60, 0x0013E1A0, 0x60, func_0013DFC0) { pad_state_word(ctx, PadPortRecord::repeat.offset); }
GUEST_FUNCTION_EU(0x0013DE00, 0x50, func_0013DE00) { pad_state_axis(ctx, PadPortRecord::left_x.offset); }
GUEST_FUNCTION_EU(0x0013DDB0, 0x40, func_0013DDB0) { pad_state_axis(ctx, PadPortRecord::left_y.offset); }
GUEST_FUNCTION_EU(0x0013DD60, 0x50, func_0013DD60) { pad_state_axis(ctx, PadPortRecord::right_x.offset); }
GUEST_FUNCTION_EU(0x0013DD10, 0x50, func_0013DD10) { pad_state_axis(ctx, PadPortRecord::right_y.offset); }

// ORs the held words of the newest count slots. Step 0 is the current slot, which func_0013E2C0
// has cleared, so it holds just what pad_state_or has added since; a count of 5 covers it and the
// last four written entries.
GUEST_FUNCTION_EU(0x0013DE50, 0x170, func_0013DE50) {
    u32 pad = arg<0>(ctx), count = arg<1, u16>(ctx);
    s32 port = arg<2, s16>(ctx);
    u32 first, n = pad_state_records(port, pad, &first);
    u32 v = 0;
    for (u32 k = 0; k < n; ++k) {  // no poll: two records
        u32 ring = first + PadPortRecord::size * k + PadPortRecord::ring;
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            s32 index = pad_ring_index(ctx, ring, i);
            if (index < 0) break;  // a ring of length 0 holds nothing to OR
            v |= ld<u16>(ctx, PadHistoryRing::entries.get(ctx, ring) + PadHistoryRing::entry_size * (u32)index);
        }
    }
    ret(ctx, v);
}

// A real port number is needed here and in the two functions below: -1 is not taken as both ports.
GUEST_FUNCTION2(0x0013E0E0, 0x20, 0x0013E2C0, 0x20, func_0013E0E0) { ret(ctx, pad_record(arg<0>(ctx), arg<1, s32>(ctx))); }
GUEST_FUNCTION_EU(0x0013E100, 0x20, func_0013E100) { ret(ctx, pad_record(arg<0>(ctx), arg<1, s32>(ctx))); }
GUEST_FUNCTION_EU(0x0013E120, 0x20, func_0013E120) {
    ret(ctx, PadPortRecord::updated.get(ctx, pad_record(arg<0>(ctx), arg<1, s32>(ctx))));
}

GUEST_FUNCTION_EU(0x0013DCD0, 0x40, func_0013DCD0) {
    u32 pad = arg<0>(ctx);
    u8 value = (u8)arg<1>(ctx);
    s32 port = arg<2, s16>(ctx);
    u32 first, n = pad_state_records(port, pad, &first);
    for (u32 i = 0; i < n; ++i) PadPortRecord::stick_dpad.set(ctx, first + PadPortRecord::size * i, value);  // no poll: two records
}

// The last argument is the word's byte offset in a ring entry: 2 for pressed, 0 for held, as in
// PadHistoryEntry.
GUEST_FUNCTION_EU(0x0013E910, 0x40, func_0013E910) { pad_state_or(ctx, PadPortRecord::pressed.offset, 2); }
GUEST_FUNCTION_EU(0x0013E950, 0x40, func_0013E950) { pad_state_or(ctx, PadPortRecord::held.offset, 0); }

GUEST_FUNCTION_EU(0x0013E420, 0x10, func_0013E420) {
    PadHistoryRing::entries.set(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}

// The length is stored first because pad_ring_clear loops up to it. It is cut to 16 bits, and a
// length of 0 is accepted without an array.
GUEST_FUNCTION_EU(0x0013E360, 0x90, func_0013E360) {
    u32 ring = arg<0>(ctx);
    u16 length = (u16)arg<1>(ctx);
    PadHistoryRing::length.set(ctx, ring, length);
    u32 bytes = PadHistoryRing::entry_size * length;
    u32 entries = call(ctx, func_00100530, self, bytes);
    // The ring's entries are written every frame: without them the pads cannot be read.
    if (entries == 0 && bytes != 0) frame_core_out_of_memory(ctx, "pad history: its entries", bytes);
    PadHistoryRing::entries.set(ctx, ring, entries);
    pad_ring_clear(ctx, ring);
}

// The pointer is zeroed after the release so that a later write finds no slot and is refused.
GUEST_FUNCTION_EU(0x0013E3F0, 0x30, func_0013E3F0) {
    u32 ring = arg<0>(ctx);
    call(ctx, func_00100430, self, PadHistoryRing::entries.get(ctx, ring));
    PadHistoryRing::entries.set(ctx, ring, 0);
}

// Writes one frame's held, pressed and released words into the current slot, then moves on and
// clears the next one. A full ring of 60 thus holds 59 written entries and the current slot.
GUEST_FUNCTION_EU(0x0013E2C0, 0xA0, func_0013E2C0) {
    u32 ring = arg<0>(ctx);
    u32 slot = pad_ring_current(ctx, ring);
    u16 length = PadHistoryRing::length.get(ctx, ring);
    if (slot == 0 || length == 0 || PadHistoryRing::write.get(ctx, ring) >= length) {
        static bool told = false;
        if (!told) log_line("pad", "pad history ring %08X has no room: entry not written (told once)", ring);
        told = true;
        return;
    }
    st<u16>(ctx, slot + 0, (u16)arg<1>(ctx));
    st<u16>(ctx, slot + 2, (u16)arg<2>(ctx));
    st<u16>(ctx, slot + 4, (u16)arg<3>(ctx));
    // After slot 59 of 60 the index becomes 60 and returns to 0. pad_ring_current relies on it
    // staying below the length.
    u16 write = (u16)(PadHistoryRing::write.get(ctx, ring) + 1);
    if (write == length) write = 0;
    PadHistoryRing::write.set(ctx, ring, write);
    slot = pad_ring_current(ctx, ring);
    st<u16>(ctx, slot + 0, 0);
    st<u16>(ctx, slot + 2, 0);
    st<u16>(ctx, slot + 4, 0);
}

// Gives the address of the entry n steps back: 0 is the current slot, 1 the entry written last.
GUEST_FUNCTION_EU(0x0013E260, 0x60, func_0013E260) {
    u32 ring = arg<0>(ctx);
    s32 index = pad_ring_index(ctx, ring, arg<1, u16>(ctx));
    // A ring of length 0 has no entry to step back to: its entry array itself.
    ret(ctx, PadHistoryRing::entries.get(ctx, ring) + (index < 0 ? 0 : PadHistoryRing::entry_size * (u32)index));
}

}  // namespace guest
