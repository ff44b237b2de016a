// The engine pad device: the engine thread that polls every pad slot record once per vertical
// blank. Its vertical-blank callback posts a PadPollMessage to its own thread.
#include "guest/engine/engine.h"

namespace guest {

namespace {
constexpr u32 pad_device_list_array = pad_channel_array_ptr;  // the PointerList; its array through +0
// Pairs of offset and vtable for the device and its embedded parts. The constructor stores the
// same five pairs one by one, so a change to one place has to be made in the other.
constexpr u32 k_pad_device_vtables[5][2] = {{84, 0x004DA7C0}, {0, 0x004DA7B0}, {144, 0x004DA7E8}, {88, 0x004DA7D0}, {148, 0x004DA7FC}};

u32 pad_device_list(GuestContext* ctx) { return ld<u32>(ctx, pad_device_list_array); }
}  // namespace

GUEST_DECLARE_EU(func_002A4D60);  // pad slot record constructor
GUEST_DECLARE_EU(func_002A5000);  // PadPollMessage constructor
GUEST_DECLARE_EU(func_002A4190);
GUEST_DECLARE_EU(func_002A3FE0);
GUEST_DECLARE_EU(func_002A3FD0);
GUEST_DECLARE_EU(func_002A40C0);
GUEST_DECLARE_EU(func_002AAAF0);

// A record the heap has no room for is left out of the list.
GUEST_FUNCTION_EU(0x002A42D0, 0x150, func_002A42D0) {
    u32 dev = arg<0>(ctx);
    u32 ports = arg<1>(ctx), slots = arg<2>(ctx), w = arg<3>(ctx);
    u32 o = ld<u32>(ctx, engine_object_ptr);
    // The base constructor runs before the five vtable words are stored, so the device's own
    // values are the ones that remain. Without an engine object, 0 is passed instead of an address
    // computed from null.
    call(ctx, func_002AAC90, self, dev, o != 0 ? o + EngineObject::thread : 0u, 48u, 4096u);
    st<u32>(ctx, dev + 152, ports);
    st<u32>(ctx, dev + 156, slots);
    st<u32>(ctx, dev + 0, 0x004DA7B0);
    st<u32>(ctx, dev + 84, 0x004DA7C0);
    st<u32>(ctx, dev + 88, 0x004DA7D0);
    st<u32>(ctx, dev + 144, 0x004DA7E8);
    st<u32>(ctx, dev + 148, 0x004DA7FC);
    // Only the first device becomes the global one; the destructor clears the pointer only if it
    // still names the device being destroyed.
    if (ld<u32>(ctx, pad_device_ptr) == 0) st<u32>(ctx, pad_device_ptr, dev);
    for (u32 port = 0; port < ld<u32>(ctx, dev + 152); ++port) {
        poll(ctx);
        for (u32 slot = 0; slot < ld<u32>(ctx, dev + 156); ++slot) {
            poll(ctx);
            u32 r = call(ctx, func_00100670, self, 156u);
            if (r == 0) {
                log_line("engine", "pad port %u slot %u: no memory for its record", port, slot);
                continue;
            }
            call(ctx, func_002A4D60, self, r, port, slot, w);
            u32 list = pad_device_list(ctx);
            // Using the current count as the position appends the record. Records therefore lie
            // port by port, with the slots of one port side by side, and func_002A4140 calculates
            // its index from that order.
            call(ctx, func_002AB090, self, list, r, PointerArray::count.get(ctx, list));
        }
    }
    ret(ctx, dev);
}

GUEST_FUNCTION_EU(0x002A4190, 0x140, func_002A4190) {
    u32 dev = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (dev == 0) {
        ret(ctx, 0);
        return;
    }
    for (const auto& v : k_pad_device_vtables) st<u32>(ctx, dev + v[0], v[1]);  // no poll: five words
    u32 list = pad_device_list(ctx);
    s32 n = PointerArray::count.get(ctx, list);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 r = call(ctx, func_002AAE30, self, list, i);
        // The list owns its records: each is destroyed through slot 8 with flag 1, and empty
        // entries are skipped. This has to happen before the list itself is handed to
        // func_002AAE80.
        if (r != 0) vcall(ctx, r, 0, 8, self, 1u);
    }
    call(ctx, func_002AAE80, self, list);
    if (ld<u32>(ctx, pad_device_ptr) == dev) st<u32>(ctx, pad_device_ptr, 0);
    st<u32>(ctx, dev + 144, 0x004DA810);
    call(ctx, func_002AABF0, self, dev, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, dev);
    ret(ctx, dev);
}

// The device thread's message loop (never returns) and, at +0x60, the poll of every record.
GUEST_FUNCTION_EU(0x002A3FE0, 0xE0, func_002A3FE0) {
    u32 dev = arg<0>(ctx);
    // Offset 0x60 is address 0x002A4040, the entry that func_002A4560 uses. That thunk starts from
    // the part at +144, the same part the vertical-blank callback names as its message's target.
    if (entry == self + 0x60) {
        u32 list = pad_device_list(ctx);
        s32 n = PointerArray::count.get(ctx, list);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            u32 r = call(ctx, func_002AAE30, self, list, i);
            vcall(ctx, r, 0, 20, self);
        }
        return;
    }
    for (;;) {
        poll(ctx);
        u32 m = call(ctx, func_002AA8F0, self, dev, 16u);
        vcall(ctx, m, 0, 12, self);
        // The loop owns a message once it has received it and destroys it after handling, so the
        // sender must not touch it after posting.
        if (m != 0) vcall(ctx, m, 0, 8, self, 1u);
    }
}
GUEST_ENTRY_EU(0x002A4040, func_002A3FE0);

// The vertical-blank callback; without a pool slot this vertical blank is not polled.
GUEST_FUNCTION_EU(0x002A40C0, 0x80, func_002A40C0) {
    u32 dev = arg<0>(ctx);
    u32 m = call(ctx, func_002A9A30, self, EngineMessage::size);
    if (m != 0) {
        // The target is the part at +144, not the start of the device. A null device stays null
        // instead of turning into address 144.
        m = call(ctx, func_002A5000, self, m, 0u, dev != 0 ? dev + 144 : 0u, 32u);
        u32 t = EngineMessage::target.get(ctx, m);
        // The target itself names the thread that gets the message, so the callback only posts and
        // the records are polled outside it.
        u32 thread = vcall(ctx, t, 0, 8, self);
        call(ctx, func_002AA9E0, self, thread, m);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002A4140, 0x50, func_002A4140) {
    u32 dev = arg<0>(ctx);
    // With 4 slots per port, port 1 slot 2 gives 1 * 4 + 2 = 6, which is the order in which the
    // constructor appends records.
    s32 index = (s32)((u32)arg<1, s32>(ctx) * ld<u32>(ctx, dev + 156) + (u32)arg<2, s32>(ctx));
    u32 list = pad_device_list(ctx);
    if (index > PointerArray::count.get(ctx, list)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, call(ctx, func_002AAE30, self, list, index));
}

GUEST_FUNCTION_EU(0x002A3FD0, 0x10, func_002A3FD0) { jump(ctx, func_002AAAF0); }

GUEST_FUNCTION_EU(0x002A44C0, 0x70, func_002A44C0) {
    u32 h = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (h != 0) {
        if (flag != 0) call(ctx, func_002AB240, self, h + 12, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, h);
    }
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x002A4F90, 0x70, func_002A4F90) {
    u32 m = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (m != 0) {
        EngineMessage::vtable.set(ctx, m, 0x004DA870);
        call(ctx, func_002A9C30, self, m, 0u);
        // A message goes back through func_002A99F0 with its size, not through the func_001004B0
        // call used for heap objects, because func_002A40C0 takes messages from a pool.
        if (engine_frees(flag)) call(ctx, func_002A99F0, self, m, EngineMessage::size);
    }
    ret(ctx, m);
}

namespace {
// Callers holding a pointer to an embedded part arrive here; subtracting the part's offset
// recovers the device. From dev + 148, for instance, func_002A4580 gets dev and runs the
// vertical-blank callback. The other argument registers pass through unchanged, and a nonzero at
// selects an entry inside the function.
void pad_device_adjust(GuestContext* ctx, u32 by, GuestFunction fn, u32 at) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    fn(ctx, at);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A4530, 0x10, func_002A4530) { pad_device_adjust(ctx, 32, func_002A4190, 0); }
GUEST_FUNCTION_EU(0x002A4540, 0x10, func_002A4540) { pad_device_adjust(ctx, 88, func_002A3FD0, 0); }
GUEST_FUNCTION_EU(0x002A4550, 0x10, func_002A4550) { pad_device_adjust(ctx, 144, func_002A3FD0, 0); }
GUEST_FUNCTION_EU(0x002A4560, 0x10, func_002A4560) { pad_device_adjust(ctx, 144, func_002A3FE0, 0x002A4040); }
GUEST_FUNCTION_EU(0x002A4570, 0x10, func_002A4570) { pad_device_adjust(ctx, 144, func_002A4190, 0); }
GUEST_FUNCTION_EU(0x002A4580, 0x10, func_002A4580) { pad_device_adjust(ctx, 148, func_002A40C0, 0); }

}  // namespace guest
