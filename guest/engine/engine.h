// The engine library: its records, the functions its files call across the folder, and the
// functions of other areas it calls. European addresses, but for the functions whose Japanese
// copies the descriptions place (+0x2F50) and the data they use.
#pragma once
#include "guest/engine/math_records.h"
#include "guest/libc/libc.h"
#include "guest/engine/aligned_buffer.h"
#include "guest/engine/node.h"
#include "guest/engine/pointer_array.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// ---- Engine data words ---------------------------------------------------------------------------
inline constexpr u32 engine_lock_count = 0x00500208;     // nesting depth of the interrupt lock
inline constexpr u32 in_interrupt_flag = 0x0050020C;     // u8: an engine interrupt handler runs
inline constexpr u32 vu1_common_program = 0x004B2330;    // word: the common VU1 program's micro address
inline constexpr DataAddr engine_object_ptr{0x00500204, 0x00507084};  // the EngineObject: gp-30060, JP gp-29932
inline constexpr u32 drawing_view_ptr = 0x005001F0;      // the view being drawn
inline constexpr u32 current_camera_ptr = 0x005001F4;    // the view whose draw step ran last
// The current view object (orientation at +0, eye at +128), 0 for the system object's scene: gp-30368, JP gp-30240.
inline constexpr DataAddr current_view_ptr{0x005000D0, 0x00506F50};
inline constexpr u32 pad_device_ptr = 0x005001F8;        // the PadDevice
inline constexpr u32 pad_channel_array_ptr = 0x00539860;  // PointerList of the pad channels
inline constexpr u32 engine_thread_list = 0x00539910;    // PointerList of the engine threads
inline constexpr u32 frame_clock = 0x005398D0;           // the vertical-blank clock
inline constexpr u32 application_registry = 0x005398E8;  // frame_clock + 24
inline constexpr u32 service_registry = 0x005398F0;      // frame_clock + 32

// ---- Vtables (guest data) ------------------------------------------------------------------------
inline constexpr u32 vt_engine_base = 0x004DADA0;
inline constexpr DataAddr vt_chain_node = 0x004CAE00;
inline constexpr u32 vt_aligned_buffer = 0x004DAD68;

// ---- Records ---------------------------------------------------------------------------------------

// The holder of one PointerArray: +0 and +8 point at the array embedded at +12.
namespace PointerList {
constexpr Field<u32, 0x00> array;
constexpr Field<u32, 0x08> array_read;
constexpr u32 embedded = 0x0C;
}  // namespace PointerList

namespace ChainNode {
constexpr Field<u32, 0x00> vtable;
constexpr Field<u32, 0x04> next;
}  // namespace ChainNode


// ---- Shared helpers --------------------------------------------------------------------------------
// The delete flag of every destructor: its low 16 bits, signed, above 0 free the object.
KV_INLINE bool engine_frees(u32 flag) { return (s16)(u16)flag > 0; }

// ---- Functions of other areas ---------------------------------------------------------------------
GUEST_DECLARE(func_00100430);  // array release
GUEST_DECLARE(func_001004B0);  // heap release
GUEST_DECLARE(func_00100530);  // array allocation
GUEST_DECLARE(func_00100670);  // heap allocation
GUEST_DECLARE(func_00102580);  // array construct
GUEST_DECLARE(func_001022C0);  // array delete
GUEST_DECLARE(func_001186A0);  // interrupts off
GUEST_DECLARE(func_001186F8);  // interrupts on

// ---- Engine functions called across the folder ------------------------------------------------
// Lock.
GUEST_DECLARE_EU(func_002A8650);
GUEST_DECLARE_EU(func_002A8600);
// Base, chains, aligned buffers.
GUEST_DECLARE_EU(func_002AC240);
GUEST_DECLARE_EU(func_002AC1F0);
GUEST_DECLARE2(func_002AB970, 0x002AB970, 0x002AE8C0);
GUEST_DECLARE_EU(func_002AB740);
GUEST_DECLARE_EU(func_002AB890);
GUEST_DECLARE_EU(func_002AB920);
GUEST_DECLARE_EU(func_002ACA00);
GUEST_DECLARE_EU(func_002AB3D0);
GUEST_DECLARE_EU(func_002AB430);
GUEST_DECLARE_EU(func_002AB360);
// Pointer array.
GUEST_DECLARE2(func_002AB2A0, 0x002AB2A0, 0x002AE1F0);
GUEST_DECLARE_EU(func_002AB240);
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);
GUEST_DECLARE_EU(func_002AAE30);
GUEST_DECLARE_EU(func_002AADE0);
GUEST_DECLARE_EU(func_002AAEF0);
GUEST_DECLARE_EU(func_002AAFE0);
GUEST_DECLARE_EU(func_002AAE80);
// Matrix4.
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);
GUEST_DECLARE_EU(func_002ABB30);
GUEST_DECLARE_EU(func_002ABA00);
GUEST_DECLARE_EU(func_002ABA40);
GUEST_DECLARE_EU(func_002AC100);
GUEST_DECLARE_EU(func_002ABFE0);
GUEST_DECLARE_EU(func_002AC040);
GUEST_DECLARE_EU(func_002AC0A0);
// Rotation.
GUEST_DECLARE_EU(func_002ACA80);
GUEST_DECLARE_EU(func_002ABC60);
GUEST_DECLARE_EU(func_002ABE20);
GUEST_DECLARE_EU(func_002AC890);
GUEST_DECLARE_EU(func_002AC710);
// Vector4.
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);
GUEST_DECLARE_EU(func_002ACE20);
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);
GUEST_DECLARE_EU(func_002ACD50);
GUEST_DECLARE_EU(func_002ACCE0);
GUEST_DECLARE_EU(func_002ACDC0);
GUEST_DECLARE_EU(func_002AD040);
GUEST_DECLARE2(func_002AD200, 0x002AD200, 0x002B0150);
GUEST_DECLARE_EU(func_002AD2E0);
GUEST_DECLARE_EU(func_002AD270);
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);
GUEST_DECLARE_EU(func_002AD3A0);

// ---- VU0 lane arithmetic ---------------------------------------------------------------------------
// The VU0 routines run their lanes on the host with the console's clamping of every result; the
// VF registers are scratch that no caller reads, so the values stay in host locals.
struct Vec4 {
    f32 v[4];
};
KV_INLINE Vec4 ld_vec(GuestContext* ctx, u32 address) {
    u128 q = ld128(ctx, address);  // the quadword at the address with its low four bits cleared
    Vec4 x;
    __builtin_memcpy(&x, &q, 16);
    return x;
}
KV_INLINE void st_vec(GuestContext* ctx, u32 address, const Vec4& x) {
    u128 q;
    __builtin_memcpy(&q, &x, 16);
    st128(ctx, address, q);
}
// One row of a product: ((a.x * r0 + a.y * r1) + a.z * r2) + a.w * r3, as MULAx / MADDAy /
// MADDAz / MADDw accumulate it.
KV_INLINE f32x4 vec4_lanes(const Vec4& x) { return __builtin_bit_cast(f32x4, x); }
KV_INLINE Vec4 vec4_of(f32x4 x) { return __builtin_bit_cast(Vec4, x); }
// A quadword as VU0 lanes, kept in a vector register.
KV_INLINE f32x4 ld_lanes(GuestContext* ctx, u32 address) { return __builtin_bit_cast(f32x4, ld128(ctx, address)); }
KV_INLINE void st_lanes(GuestContext* ctx, u32 address, f32x4 x) { st128(ctx, address, __builtin_bit_cast(u128, x)); }
KV_INLINE f32x4 vu0_row(f32x4 a, const f32x4 r[4]) {
    f32x4 acc = fmul4(r[0], __builtin_shufflevector(a, a, 0, 0, 0, 0));
    acc = fmadd4(acc, r[1], __builtin_shufflevector(a, a, 1, 1, 1, 1));
    acc = fmadd4(acc, r[2], __builtin_shufflevector(a, a, 2, 2, 2, 2));
    return fmadd4(acc, r[3], __builtin_shufflevector(a, a, 3, 3, 3, 3));
}
// The four rows of A x B. Operands in the range where no step can be clamped (nearly every
// transform: rotations, scales, translations) take the same arithmetic without the clamps; not
// where the compiler may fuse a multiply and an add, which would round once instead of twice.
KV_INLINE void vu0_product(const f32x4 a[4], const f32x4 b[4], f32x4 out[4]) {
#if !defined(__FMA__)
    const f32x4 operands[8] = {a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]};
    if (KV_LIKELY(fpu_plain_operands4(operands, 8))) {
        for (int i = 0; i < 4; ++i) {  // no poll: four rows
            f32x4 x = a[i];
            out[i] = ((b[0] * __builtin_shufflevector(x, x, 0, 0, 0, 0) + b[1] * __builtin_shufflevector(x, x, 1, 1, 1, 1)) +
                      b[2] * __builtin_shufflevector(x, x, 2, 2, 2, 2)) +
                     b[3] * __builtin_shufflevector(x, x, 3, 3, 3, 3);
        }
        return;
    }
#endif
    for (int i = 0; i < 4; ++i) out[i] = vu0_row(a[i], b);  // no poll: four rows
}
KV_INLINE Vec4 vu0_row(const Vec4& a, const Vec4 r[4]) {
    const f32x4 rows[4] = {vec4_lanes(r[0]), vec4_lanes(r[1]), vec4_lanes(r[2]), vec4_lanes(r[3])};
    return vec4_of(vu0_row(vec4_lanes(a), rows));
}
// The VU0 bracket: interrupts off through the SDK routine, on again unconditionally.
KV_INLINE void vu0_begin(GuestContext* ctx, u32 ra) { call(ctx, func_001186A0, ra); }
KV_INLINE void vu0_end(GuestContext* ctx, u32 ra) { call(ctx, func_001186F8, ra); }

}  // namespace guest

namespace guest {

// ---- Threads, messages, the pool ---------------------------------------------------------------
inline constexpr DataAddr interrupt_dispatcher_ptr{0x00500210, 0x00507090};
inline constexpr u32 object_pool_ptr = 0x00500214;

namespace EngineMessage {
constexpr Field<u32, 0x00> vtable;
constexpr Field<u32, 0x04> next;
constexpr Field<u32, 0x08> target;
constexpr Field<u32, 0x0C> level;
constexpr Field<u32, 0x10> argument;
constexpr u32 vt_message = 0x004DACA0;
constexpr u32 size = 20;
}  // namespace EngineMessage

// One registration of a frame registry: its client is called once per engine frame, the chain
// kept in descending level order.
namespace FrameRegistration {
constexpr Field<u32, 0x00> vtable;
constexpr Field<u32, 0x04> next;
constexpr Field<u32, 0x08> client;
constexpr Field<s32, 0x0C> level;
constexpr Field<u8, 0x10> owns_client;
constexpr u32 size_of = 20;
constexpr u32 vt_registration = 0x004DACB0;
}  // namespace FrameRegistration

namespace ThreadRecord {
constexpr Field<u32, 0x04> entry;
constexpr Field<u32, 0x08> stack;
constexpr Field<u32, 0x0C> stack_size;
constexpr Field<u32, 0x10> gp;
constexpr Field<u32, 0x14> priority;
constexpr Field<u32, 0x30> id;
constexpr Field<u32, 0x34> vtable;
constexpr u32 vt_record = 0x004DAB60;
}  // namespace ThreadRecord

namespace EngineThread {
constexpr Field<u32, 0x00> vtable;
constexpr Field<u32, 0x04> first_message;
constexpr Field<u32, 0x0C> level;
constexpr u32 record = 0x20;  // ThreadRecord
constexpr Field<u32, 0x50> id;
constexpr Field<u32, 0x54> vtable_record;
constexpr Field<u32, 0x58> vtable_children;
constexpr Field<u32, 0x5C> children;  // PointerList from +92, its array at +104
constexpr Field<u32, 0x64> children_read;
constexpr u32 child_array = 0x68;
constexpr Field<u32, 0x80> owner;
constexpr Field<u32, 0x84> threshold;
}  // namespace EngineThread

// ---- Kernel call entries and SDK routines ---------------------------------------------------------
GUEST_DECLARE(func_0010F340);  // AddIntcHandler
GUEST_DECLARE(func_0010F360);  // RemoveIntcHandler
GUEST_DECLARE(func_0010F460);  // CreateThread
GUEST_DECLARE(func_0010F480);  // StartThread
GUEST_DECLARE(func_0010F550);  // GetThreadId
GUEST_DECLARE(func_0010F580);  // SleepThread
GUEST_DECLARE(func_0010F590);  // WakeupThread
GUEST_DECLARE(func_0010F5B0);  // CancelWakeupThread
GUEST_DECLARE(func_00110140);  // DisableIntc
GUEST_DECLARE(func_001101A8);  // EnableIntc
GUEST_DECLARE(func_00110510);  // wake-up from an interrupt handler
GUEST_DECLARE(func_00102360);  // array destroy
GUEST_DECLARE(func_001023D0);  // array construction
GUEST_DECLARE(func_00105BC8);  // GS interrupt mask set
GUEST_DECLARE(func_00105C90);  // GS interrupt mask

GUEST_DECLARE_EU(func_002A8700);
GUEST_DECLARE_EU(func_002A86B0);
GUEST_DECLARE_EU(func_002A86A0);
GUEST_DECLARE_EU(func_002A8690);
GUEST_DECLARE_EU(func_002A9A30);  // pool take
GUEST_DECLARE_EU(func_002A99F0);  // pool release
GUEST_DECLARE_EU(func_002A9870);  // queue insert
GUEST_DECLARE_EU(func_002A9900);  // queue pop
GUEST_DECLARE_EU(func_002AA9E0);  // post
GUEST_DECLARE_EU(func_002AA8F0);  // wait
GUEST_DECLARE_EU(func_002A9C30);  // EngineMessage destructor
GUEST_DECLARE_EU(func_002A8070);  // ThreadRecord destructor
GUEST_DECLARE_EU(func_002A80E0);  // ThreadRecord creation
GUEST_DECLARE_EU(func_002A8170);  // sleep
GUEST_DECLARE_EU(func_002A8180);  // ThreadRecord start
GUEST_DECLARE_EU(func_002AAC90);  // EngineThread constructor
GUEST_DECLARE_EU(func_002AABF0);  // EngineThread destructor
GUEST_DECLARE_EU(func_002AAA70);  // start child
GUEST_DECLARE_EU(func_002A9950);  // EngineThreadBase destructor
GUEST_DECLARE_EU(func_002A99B0);  // EngineThreadBase constructor

// The ChainNode level of a message or registration built inline: the root constructor, the
// node's table and an empty link, then the class's own table over it.
KV_INLINE void chain_node_start(GuestContext* ctx, u32 node, u32 table, u32 ra) {
    call(ctx, func_002AC240, ra, node);
    ChainNode::vtable.set(ctx, node, vt_chain_node);
    ChainNode::next.set(ctx, node, 0);
    ChainNode::vtable.set(ctx, node, table);
}
// Builds the EngineMessage part of a pooled message as the posters do it inline.
KV_INLINE void engine_message_init(GuestContext* ctx, u32 m, u32 vtable, u32 target, u32 level, u32 argument, u32 ra) {
    chain_node_start(ctx, m, eu_data(ctx, EngineMessage::vt_message, "the engine message's class table"), ra);
    EngineMessage::target.set(ctx, m, target);
    EngineMessage::level.set(ctx, m, level);
    EngineMessage::argument.set(ctx, m, argument);
    EngineMessage::vtable.set(ctx, m, vtable);
}
// Builds a FrameRegistration of `client` at `level` as its makers do it inline (owns: the registry
// deletes the client with it).
KV_INLINE void frame_registration_init(GuestContext* ctx, u32 g, u32 client, s32 level, u8 owns, u32 ra) {
    chain_node_start(ctx, g, FrameRegistration::vt_registration, ra);
    FrameRegistration::client.set(ctx, g, client);
    FrameRegistration::level.set(ctx, g, level);
    FrameRegistration::owns_client.set(ctx, g, owns);
}
// The engine lock on its counter, as the lists take it.
KV_INLINE void engine_lock(GuestContext* ctx, u32 ra) { call(ctx, func_002A8700, ra, engine_lock_count); }
KV_INLINE void engine_unlock(GuestContext* ctx, u32 ra) { call(ctx, func_002A86B0, ra, engine_lock_count); }

}  // namespace guest

namespace guest {

// ---- Layers, the EngineObject, displays and pads ------------------------------------------------
inline constexpr u32 main_layer_group_ptr = 0x005001EC;
inline constexpr DataAddr default_parent_node{0x00539670, 0x005404F0};  // the scene root objects hang under
inline constexpr u32 default_render_settings = 0x00539770;

namespace LayerItem {
constexpr Field<u32, 0x00> owner;
constexpr Field<u32, 0x04> vtable;
constexpr Field<u32, 0x08> packets;  // the PointerArray at +12
constexpr u32 packet_array = 0x0C;
constexpr Field<u8, 0x24> enabled;
constexpr Field<s32, 0x28> packet_size;
constexpr Field<u32, 0x2C> frame_packet;
constexpr u32 rectangle = 0x30;
constexpr Field<u32, 0x40> members;  // the PointerArray at +76
constexpr Field<s32, 0x44> cursor;
constexpr Field<u32, 0x48> members_remove;
constexpr u32 member_array = 0x4C;
}  // namespace LayerItem

namespace EngineObject {
constexpr Field<s32, 56> display_width;
constexpr Field<s32, 60> display_height;
constexpr u32 thread = 112;
constexpr u32 vblank_part = 256;
constexpr u32 frame_part = 260;
constexpr u32 display = 272;
constexpr u32 display_record = 288;
constexpr Field<u32, 368> frame_message;
constexpr Field<u32, 372> shown_packet;
constexpr Field<u16, 376> kick_count;
constexpr Field<u16, 378> frame_time;
constexpr u32 size = 384;
}  // namespace EngineObject

// Functions of the render-state area and the bring-up glue.
GUEST_DECLARE_EU(func_002ADBE0);  // send the display buffers' queued packets
GUEST_DECLARE_EU(func_002ADCC0);  // destroy the display buffers
GUEST_DECLARE_EU(func_002ADD00);  // create the display buffers
GUEST_DECLARE_EU(func_002AE390);  // queue a frame packet and issue it
GUEST_DECLARE_EU(func_002AE5C0);  // GS set-up
GUEST_DECLARE_EU(func_002ADF90);  // GS display registers of the current frame buffer
GUEST_DECLARE_EU(func_002ADF50);  // frame packet constructor
GUEST_DECLARE_EU(func_002AE0E0);  // frame packet display set-up
GUEST_DECLARE_EU(func_002AE590);  // viewport origin
GUEST_DECLARE_EU(func_002AE550);  // full rectangle
GUEST_DECLARE_EU(func_002AE500);  // rectangle offsets
GUEST_DECLARE_EU(func_00237430);  // application start-up glue
GUEST_DECLARE_EU(func_00237520);  // sound set-up glue
GUEST_DECLARE_EU(func_00237550);  // system bring-up glue
GUEST_DECLARE(func_00104518);  // SDK GS mode set-up
GUEST_DECLARE(sceGsSyncPath, 0x00104EB8);

GUEST_DECLARE_EU(func_002A0230);
GUEST_DECLARE_EU(func_002A0380);
GUEST_DECLARE2(func_002A0330, 0x002A0330, 0x002A3280);
GUEST_DECLARE_EU(func_002A0490);
GUEST_DECLARE_EU(func_002A06D0);
GUEST_DECLARE_EU(func_002A0650);
GUEST_DECLARE_EU(func_002A0970);
GUEST_DECLARE_EU(func_002A0CA0);
GUEST_DECLARE_EU(func_002A04F0);
GUEST_DECLARE_EU(func_002A0540);
GUEST_DECLARE_EU(func_002A0780);
GUEST_DECLARE_EU(func_002A0880);
GUEST_DECLARE_EU(func_002A0A30);
GUEST_DECLARE_EU(func_002A0A90);
GUEST_DECLARE_EU(func_002A01E0);
GUEST_DECLARE_EU(func_002A3A90);
GUEST_DECLARE_EU(func_002A9030);
GUEST_DECLARE_EU(func_002A94F0);
GUEST_DECLARE_EU(func_002AAB80);
GUEST_DECLARE_EU(func_002AA270);
GUEST_DECLARE_EU(func_002AA620);
GUEST_DECLARE_EU(func_002AA690);
GUEST_DECLARE_EU(func_002A83A0);
GUEST_DECLARE_EU(func_002A84D0);
GUEST_DECLARE_EU(func_002A42D0);

}  // namespace guest
