// The EngineObject: the engine's root layer group, main thread, vertical-blank callback, frame
// message target and display part. main creates it; every vertical blank with idle GS paths
// shows the finished frame and posts the frame step to the engine's thread.
#include "guest/bringup/bringup.h"
#include "guest/engine/engine.h"
#include "guest/render_state/render_state.h"
#include "port/hooks.h"

namespace guest {

namespace {
// Builds the single EngineObject, runs its thread and drives frames through one parked message.
// The word frame_message is the token between interrupt and thread: nonzero lets func_002A7C90
// post a frame, and func_002A7A80 parks a new message when its drawing is done. func_002A7DF0 must
// create the object before func_002A7900 runs it, and that run ends in the message loop. The parts
// inside the object have their own tables, and the small functions at the end turn a part's
// address back into the object's before entering the shared methods.
constexpr u32 vt_frame_message = 0x004DAB50;
constexpr u32 engine_object_t0_count = 0x10000000;
constexpr u32 engine_object_t0_mode = 0x10000010;
// The final vtables: +4, +112, +196, +200, +256, +260, +272.
constexpr u32 k_engine_object_vtables[7][2] = {{4, 0x004DAAA0},   {112, 0x004DAAB8}, {196, 0x004DAAC8}, {200, 0x004DAAD8},
                                               {256, 0x004DAAF0}, {260, 0x004DAAFC}, {272, 0x004DAB0C}};

// Creation calls this after the part constructors, whose own tables it replaces; destruction calls
// it before the part destructors run.
void engine_object_vtables(GuestContext* ctx, u32 o) {
    for (const auto& v : k_engine_object_vtables) st<u32>(ctx, o + v[0], v[1]);  // no poll: seven words
}

// The waiting FrameMessage, or 0 when the pool has no slot (then no further frame starts).
void engine_object_park_frame(GuestContext* ctx, u32 o, u32 self) {
    u32 m = call(ctx, func_002A9A30, self, EngineMessage::size);
    // The target is the part at +260, the address func_002A8040 turns back into the object for the
    // frame step. Level 48 is above the loop's threshold of 16, so posting it at the front of the
    // queue wakes the thread.
    if (m != 0) engine_message_init(ctx, m, vt_frame_message, o + EngineObject::frame_part, 48, 0, self);
    // Stored only once the message is complete, because a nonzero word allows the next vertical
    // blank to post it.
    EngineObject::frame_message.set(ctx, o, m);
}

// An engine thread's message loop: wait, execute, delete.
[[noreturn]] void engine_object_message_loop(GuestContext* ctx, u32 thread, u32 self) {
    for (;;) {
        poll(ctx);
        u32 m = call(ctx, func_002AA8F0, self, thread, 16u);
        vcall(ctx, m, 0, 12, self);
        // Execute comes first, then the destructor with flag 1, which for a FrameMessage gives the
        // slot back to the pool. The wait has already unlinked the message, so no queued successor
        // is destroyed with it.
        if (m != 0) vcall(ctx, m, 0, 8, self, 1u);
    }
}
}  // namespace

GUEST_DECLARE_EU(func_002A7900);
GUEST_DECLARE_EU(func_002A7A80);
GUEST_DECLARE_EU(func_002A7B60);
GUEST_DECLARE_EU(func_002A7C90);
GUEST_DECLARE_EU(func_002A7D00);

GUEST_FUNCTION_EU(0x002A7DF0, 0x140, func_002A7DF0) {
    s32 packet_size = arg<1, s32>(ctx);
    u32 level = arg<2>(ctx);
    u32 stack = arg<3>(ctx);
    // A second call returns the existing object and ignores its arguments.
    if (ld<u32>(ctx, engine_object_ptr) != 0) {
        ret(ctx, ld<u32>(ctx, engine_object_ptr));
        return;
    }
    call(ctx, func_00237550, self);
    call(ctx, func_002AE5C0, self);
    u32 o = call(ctx, func_00100670, self, EngineObject::size);
    if (o != 0) {
        call(ctx, func_002A06D0, self, o, packet_size);
        call(ctx, func_002AAC90, self, o + EngineObject::thread, 0u, level, stack);
        // These two tables stand only until engine_object_vtables replaces them below.
        st<u32>(ctx, o + EngineObject::vblank_part, 0x004DA378);
        st<u32>(ctx, o + EngineObject::frame_part, 0x004DAB30);
        call(ctx, func_002A83A0, self, o + EngineObject::display);
        engine_object_vtables(ctx, o);
        // Zero holds back the vertical-blank kick until the run method parks the first message.
        EngineObject::frame_message.set(ctx, o, 0);
        call(ctx, func_002A94F0, self, o + EngineObject::thread);
    }
    st<u32>(ctx, engine_object_ptr, o);
    call(ctx, func_00237520, self);
    st<u32>(ctx, engine_object_t0_mode, 0x83);  // timer 0 counts horizontal blanks
    st<u32>(ctx, engine_object_t0_count, 0);
    ret(ctx, ld<u32>(ctx, engine_object_ptr));
}

// The run method (never returns) and, at +0x160, the thread getter of the object's parts.
GUEST_FUNCTION_EU(0x002A7900, 0x178, func_002A7900) {
    u32 o = arg<0>(ctx);
    // The function has two entry points: 0x002A7900 + 0x160 = 0x002A7A60 is the getter, which
    // keeps a null object null instead of returning 112.
    if (entry == self + 0x160) {
        ret(ctx, o != 0 ? o + EngineObject::thread : 0);
        return;
    }
    u32 dev = call(ctx, func_00100670, self, 160u);
    if (dev == 0) fatal(ctx, "engine: the heap has no 160 bytes for the pad device");
    call(ctx, func_002A42D0, self, dev, ld<u32>(ctx, 0x004FFC84), ld<u32>(ctx, 0x004FFC88), 1u);
    call(ctx, func_002AAA70, self, call(ctx, func_002AAB80, self), dev);
    call(ctx, func_002A9030, self, ld<u32>(ctx, interrupt_dispatcher_ptr), dev + 148, 0);
    // A null object is passed as 0, not as 256. The part at +256 is the one func_002A8020 maps
    // back to the object for the kick.
    call(ctx, func_002A9030, self, ld<u32>(ctx, interrupt_dispatcher_ptr), o != 0 ? o + EngineObject::vblank_part : 0u, 0);
    // This is the call engine_unlock makes. The matching lock is not taken in this function, and
    // the level is dropped only after both dispatcher calls.
    call(ctx, func_002A86B0, self, engine_lock_count);
    engine_object_park_frame(ctx, o, self);
    call(ctx, func_00237430, self, (u32)application_object);
    engine_object_message_loop(ctx, o + EngineObject::thread, self);
}
GUEST_ENTRY_EU(0x002A7A60, func_002A7900);

// The frame step: show what the kick found, run the registries around the layer draw, measure,
// and park the next FrameMessage.
GUEST_FUNCTION_EU(0x002A7A80, 0xE0, func_002A7A80) {
    u32 o = arg<0>(ctx);
    u32 shown = EngineObject::shown_packet.get(ctx, o);
    // The kick fills this word before it posts the message; clearing it afterwards sends each
    // packet once.
    if (shown != 0) {
        call(ctx, func_002ADBE0, self, ld<u32>(ctx, display_buffers_ptr), shown);
        EngineObject::shown_packet.set(ctx, o, 0);
    }
    call(ctx, func_002AA270, self, application_registry);
    call(ctx, func_002A04F0, self, o);
    call(ctx, func_002AA270, self, service_registry);
    // The cast to 16 bits keeps the difference right when the counter wraps: a kick at 0xFFF0 read
    // again at 0x0010 gives 0x20, or 32 horizontal blanks.
    EngineObject::frame_time.set(ctx, o, (u16)(ld<u32>(ctx, engine_object_t0_count) - EngineObject::kick_count.get(ctx, o)));
    // Parking comes last, so no new kick can start while this step is still drawing or measuring.
    engine_object_park_frame(ctx, o, self);
}

// The vertical-blank kick: only with a frame waiting and every GS path idle.
GUEST_FUNCTION_EU(0x002A7C90, 0x70, func_002A7C90) {
    u32 o = arg<0>(ctx);
    // Mode 1 returns the path status at once instead of waiting. If one of the low five bits is
    // set, the message stays parked and a later blank tries again.
    u32 s = call(ctx, sceGsSyncPath, self, 1u, 0u);
    if (EngineObject::frame_message.get(ctx, o) != 0 && (s & 0x1F) == 0) {
        EngineObject::kick_count.set(ctx, o, (u16)ld<u32>(ctx, engine_object_t0_count));
        // The packet must be stored before the post, since the frame step reads it on the thread.
        EngineObject::shown_packet.set(ctx, o, call(ctx, func_002A0540, self, o));
        call(ctx, func_002AA9E0, self, o + EngineObject::thread, EngineObject::frame_message.get(ctx, o));
        // The message now belongs to the queue; zero keeps the next blank from posting it a second
        // time.
        EngineObject::frame_message.set(ctx, o, 0);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002A7B60, 0x130, func_002A7B60) {
    u32 o = arg<0>(ctx);
    u32 r = arg<1>(ctx);
    // A frame packet means an earlier display is still up, so it is taken down before the new mode
    // is set. Table slot 20 serves the teardown, slot 16 the set-up below.
    if (LayerItem::frame_packet.get(ctx, o) != 0) {
        call(ctx, func_002A0A30, self);
        vcall(ctx, o, 4, 20, self);
        call(ctx, func_002ADCC0, self);
        call(ctx, func_002AA620, self, frame_clock);
        call(ctx, func_002AE5C0, self);
    }
    // The object keeps its own 48-byte copy at +288, but the calls below still read r, which must
    // stay valid until the end.
    for (u32 i = 0; i < 12; ++i) st<u32>(ctx, o + EngineObject::display_record + 4 * i, ld<u32>(ctx, r + 4 * i));  // no poll: twelve words
    call(ctx, func_00104518, self, (s32)ld<s16>(ctx, r + 16), (s32)ld<s16>(ctx, r + 20), (s32)ld<s16>(ctx, r + 24),
         (s32)ld<s16>(ctx, r + 28));
    call(ctx, func_002AA690, self, frame_clock);
    call(ctx, func_002ADD00, self);
    vcall(ctx, o, 4, 16, self);
    call(ctx, func_002A0780, self, o, r);
    // The packet word is read again after the set-up calls and must be nonzero here, as byte 324
    // is written without a test.
    st<u8>(ctx, LayerItem::frame_packet.get(ctx, o) + 324, 1);
    LayerItem::enabled.set(ctx, o, 1);
    call(ctx, func_002A0A90, self, r + 8);
    // Offset 36 is LayerItem::enabled (0x24), the same flag just set on the object itself.
    st<u8>(ctx, ld<u32>(ctx, main_layer_group_ptr) + 36, 1);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002A7D00, 0xF0, func_002A7D00) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    engine_object_vtables(ctx, o);
    st<u32>(ctx, o + EngineObject::display, 0x004DAB40);
    // The parts go in the reverse order of their construction: display, thread, layer group. The
    // last two get flag 0 because they lie inside the one heap block freed below.
    call(ctx, func_002A84D0, self, o + EngineObject::display_record, -1);
    call(ctx, func_002AABF0, self, o + EngineObject::thread, 0u);
    call(ctx, func_002A0650, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A7F60, 0x70, func_002A7F60) {
    u32 m = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (m != 0) {
        EngineMessage::vtable.set(ctx, m, vt_frame_message);
        // Flag 0 stops the base destructor from releasing the slot, so it goes back to the pool
        // once, here. The base also destroys whatever next still links to.
        call(ctx, func_002A9C30, self, m, 0u);
        if (engine_frees(flag)) call(ctx, func_002A99F0, self, m, EngineMessage::size);
    }
    ret(ctx, m);
}

// The FrameMessage's execute: the target's slot +12.
GUEST_FUNCTION_EU(0x002A7F30, 0x30, func_002A7F30) {
    u32 target = EngineMessage::target.get(ctx, arg<0>(ctx));
    vcall(ctx, target, 0, 12, self);
    ret(ctx, 1);
}

// The frame timer read: the host measures it.
GUEST_FUNCTION2(0x002A78D0, 0x30, 0x002AA820, 0x30, func_002A78D0) { hsync_timer_hook(ctx); }

namespace {
// Only A0 changes, so further arguments pass through untouched. A part at 0x00600100 with by = 256
// gives the object at 0x00600000. The value at picks the entry point, with 0 for the ordinary
// start.
void engine_object_adjust(GuestContext* ctx, u32 by, GuestFunction fn, u32 at) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    fn(ctx, at);
}
}  // namespace

// 144 is the thread part at 112 plus its ThreadRecord at 32, so destroying through that record
// destroys the whole object.
GUEST_FUNCTION_EU(0x002A7FD0, 0x10, func_002A7FD0) { engine_object_adjust(ctx, 144, func_002A7D00, 0); }
// 200 is 112 + 0x58, the thread part's vtable_children word.
GUEST_FUNCTION_EU(0x002A7FE0, 0x10, func_002A7FE0) { engine_object_adjust(ctx, 200, func_002A7900, 0x002A7A60); }
GUEST_FUNCTION_EU(0x002A7FF0, 0x10, func_002A7FF0) { engine_object_adjust(ctx, 112, func_002A7900, 0x002A7A60); }
GUEST_FUNCTION_EU(0x002A8000, 0x10, func_002A8000) { engine_object_adjust(ctx, 112, func_002A7D00, 0); }
// Same offset as the getter two lines up, but entry 0 starts the run method.
GUEST_FUNCTION_EU(0x002A8010, 0x10, func_002A8010) { engine_object_adjust(ctx, 112, func_002A7900, 0); }
GUEST_FUNCTION_EU(0x002A8020, 0x10, func_002A8020) { engine_object_adjust(ctx, 256, func_002A7C90, 0); }
GUEST_FUNCTION_EU(0x002A8030, 0x10, func_002A8030) { engine_object_adjust(ctx, 260, func_002A7900, 0x002A7A60); }
GUEST_FUNCTION_EU(0x002A8040, 0x10, func_002A8040) { engine_object_adjust(ctx, 260, func_002A7A80, 0); }
GUEST_FUNCTION_EU(0x002A8050, 0x10, func_002A8050) { engine_object_adjust(ctx, 272, func_002A7900, 0x002A7A60); }
GUEST_FUNCTION_EU(0x002A8060, 0x10, func_002A8060) { engine_object_adjust(ctx, 272, func_002A7B60, 0); }

}  // namespace guest
