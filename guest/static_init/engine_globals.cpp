// The engine library's and the render-state classes' global objects: the VU1 call blocks, the GS
// mode packets, the default parent node, the device and thread lists, the registered objects, the
// interrupt callback set, the GS screen offset, the GS local-memory manager and the save-data
// image's defaults.
#include "guest/engine/engine.h"
#include "guest/render_state/render_state.h"
#include "guest/save_data/save_data.h"
#include "guest/static_init/static_init.h"

namespace guest {

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // Matrix4 identity
GUEST_DECLARE_EU(func_002B2050);  // one-register GS packet: (object, 64-bit value)
GUEST_DECLARE2(func_002A36E0, 0x002A36E0, 0x002A6630);  // node-derived class: (object, three block sizes)
GUEST_DECLARE2(func_002A59A0, 0x002A59A0, 0x002A88F0);  // the node update context's class
GUEST_DECLARE2(func_002AB2A0, 0x002AB2A0, 0x002AE1F0);  // PointerArray set-up: (array, capacity, growth step)
GUEST_DECLARE_EU(func_002A4F30);  // RegisteredObject: constructs and links
GUEST_DECLARE_EU(func_002AC240);  // engine base constructor
GUEST_DECLARE_EU(func_002B1A50);  // StatePacket of the fixed-packet class
GUEST_DECLARE2(func_002B04B0, 0x002B04B0, 0x002B3400);  // GS memory region record: (object, start, size, owner)
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE_EU(func_002D9E30);  // the save-data image's defaults

namespace {

constexpr u32 eg_mscal = 0x14000000;

}  // namespace

void si_engine_list(GuestContext* ctx, u32 self, u32 list, u32 capacity, u32 dtor, u32 record) {
    Frame f(ctx, 32);
    f.save(RA, 16);
    st<u32>(ctx, list + 0, list + 12);
    st<u32>(ctx, list + 8, list + 12);
    call(ctx, func_002AB2A0, self, list + 12, capacity, 0u);
    st<u32>(ctx, list + 4, 0);
    call(ctx, func_00102A50, self, list, dtor, record);
}

void si_construct_and_register(GuestContext* ctx, u32 self, GuestFunction ctor, u32 object, u32 dtor, u32 record) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    call(ctx, ctor, self, object);
    call(ctx, func_00102A50, self, object, dtor, record);
}

// vu1_call_blocks: each quadword starts with two MSCAL codes, the program of entry 67, 68 or 69
// of the VU1 program table and then that of entry 66; then the identity matrix (a tail call).
// The Japanese initialisers of this file lie in the European order, 0x6900 higher, each as long
// as its European twin; the program table, the call blocks, the registered objects and the
// class tables have no Japanese address, so those initialisers end at their first use.
GUEST_FUNCTION2(0x004C3F60, 0x70, 0x004CA860, 0x70, func_004C3F60) {
    const u32 table = eu_data(ctx, vu1_common_program, "vu1_program_table");
    u32 e66 = ld<u32>(ctx, table), e67 = ld<u32>(ctx, table + 8);
    u32 e68 = ld<u32>(ctx, table + 16), e69 = ld<u32>(ctx, table + 24);
    const u32 blocks = eu_data(ctx, 0x004B2600, "vu1_call_blocks");
    st<u32>(ctx, blocks + 0x00, eg_mscal | e67);
    st<u32>(ctx, blocks + 0x24, eg_mscal | e66);
    st<u32>(ctx, blocks + 0x04, eg_mscal | e66);
    st<u32>(ctx, blocks + 0x20, eg_mscal | e68);
    st<u32>(ctx, blocks + 0x44, eg_mscal | e66);
    st<u32>(ctx, blocks + 0x40, eg_mscal | e69);
    set_reg(ctx, A0, eu_data(ctx, 0x004B2650, "engine_identity_matrix"));
    jump(ctx, func_002AC130);
}

// prmodecont_packets: PRMODECONT 0 (attributes from PRMODE), then 1 (from PRIM).
GUEST_FUNCTION2(0x004C3FD0, 0x70, 0x004CA8D0, 0x70, func_004C3FD0) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    const u32 first = eu_data(ctx, 0x005395F0, "prmodecont_packets"), second = eu_data(ctx, 0x00539630, "prmodecont_packets");
    call(ctx, func_002B2050, self, first, (u64)0);
    call(ctx, func_00102A50, self, first, si_unplaced(0x002B1FF0), eu_data(ctx, 0x005395E0, "prmodecont_packets' destructor records"));
    call(ctx, func_002B2050, self, second, (u64)1);
    call(ctx, func_00102A50, self, second, si_unplaced(0x002B1FF0), eu_data(ctx, 0x00539620, "prmodecont_packets' destructor records"));
}

// default_parent_node (its derived class's vtable at +144) and node_update_context.
GUEST_FUNCTION2(0x004C4040, 0x80, 0x004CA940, 0x80, func_004C4040) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    const u32 node = DataAddr{0x00539670, 0x005404F0};
    call(ctx, func_002A36E0, self, node, 256u, 256u, 256u);
    st<u32>(ctx, node + 144, eu_data(ctx, 0x004DA760, "the default parent node's class table"));
    call(ctx, func_00102A50, self, node, si_unplaced(0x002A3AD0), eu_data(ctx, 0x00539660, "default_parent_node's destructor record"));
    const u32 context = eu_data(ctx, 0x00539770, "node_update_context");
    call(ctx, func_002A59A0, self, context);
    call(ctx, func_00102A50, self, context, si_unplaced(0x002A5950), eu_data(ctx, 0x00539760, "node_update_context's destructor record"));
}

// engine_device_list: room for two pad devices.
GUEST_FUNCTION2(0x004C40C0, 0x70, 0x004CA9C0, 0x70, func_004C40C0) {
    const u32 list = eu_data(ctx, 0x00539860, "engine_device_list");
    si_engine_list(ctx, self, list, 2, si_unplaced(0x002A44C0), eu_data(ctx, 0x00539850, "engine_device_list's destructor record"));
}

// registered_objects: three objects pushed on the registered-object list.
static void eg_registered(GuestContext* ctx, u32 self, u32 object, u32 record) {
    const u32 o = eu_data(ctx, object, "registered_objects");
    si_construct_and_register(ctx, self, func_002A4F30, o, si_unplaced(0x002A4EE0),
                              eu_data(ctx, record, "registered_objects' destructor records"));
}
GUEST_FUNCTION2(0x004C4130, 0x40, 0x004CAA30, 0x40, func_004C4130) { eg_registered(ctx, self, 0x004B26D0, 0x00539888); }
GUEST_FUNCTION2(0x004C4170, 0x40, 0x004CAA70, 0x40, func_004C4170) { eg_registered(ctx, self, 0x004B26D8, 0x00539898); }
GUEST_FUNCTION2(0x004C41B0, 0x40, 0x004CAAB0, 0x40, func_004C41B0) { eg_registered(ctx, self, 0x004B26E0, 0x005398A8); }

// engine_lock_count and engine_in_interrupt: no lock held, not in interrupt context.
GUEST_FUNCTION2(0x004C41F0, 0x10, 0x004CAAF0, 0x10, func_004C41F0) {
    st<u32>(ctx, eu_data(ctx, engine_lock_count, "engine_lock_count"), 0);
    st<u8>(ctx, eu_data(ctx, 0x0050020C, "engine_in_interrupt"), 0);
}

// interrupt_callback_set: four interface parts and two list members, the first of which is the
// application registry.
GUEST_FUNCTION2(0x004C4200, 0xC0, 0x004CAB00, 0xC0, func_004C4200) {
    Frame f(ctx, 32);
    f.save(RA, 16);
    const u32 parts = eu_data(ctx, 0x004DACD0, "the interrupt callback set's class tables");
    const u32 s = eu_data(ctx, 0x005398D0, "interrupt_callback_set");
    st<u32>(ctx, s + 0, parts);
    st<u32>(ctx, s + 4, parts + 0x0C);
    st<u32>(ctx, s + 8, parts + 0x18);
    st<u32>(ctx, s + 12, parts + 0x24);
    st<u64>(ctx, s + 16, 0);
    const u32 list_vtable = eu_data(ctx, 0x004DAD20, "the callback list's class table");
    call(ctx, func_002AC240, self, s + 24);
    st<u32>(ctx, s + 28, 0);
    st<u32>(ctx, s + 24, list_vtable);
    call(ctx, func_002AC240, self, s + 32);
    st<u32>(ctx, s + 32, list_vtable);
    st<u32>(ctx, s + 36, 0);
    call(ctx, func_00102A50, self, s, si_unplaced(0x002AA710), eu_data(ctx, 0x005398B8, "interrupt_callback_set's destructor record"));
}

// engine_thread_list: room for sixteen engine threads.
GUEST_FUNCTION2(0x004C42C0, 0x70, 0x004CABC0, 0x70, func_004C42C0) {
    const u32 list = eu_data(ctx, 0x00539910, "engine_thread_list");
    si_engine_list(ctx, self, list, 16, si_unplaced(0x002AAD50), eu_data(ctx, 0x005398F8, "engine_thread_list's destructor record"));
}

GUEST_FUNCTION2(0x004C4330, 0x40, 0x004CAC30, 0x40, func_004C4330) {
    const u32 packet = eu_data(ctx, 0x00539948, "render_state_packet_1");
    si_construct_and_register(ctx, self, func_002B1A50, packet, si_unplaced(0x002B19F0),
                              eu_data(ctx, 0x00539938, "render_state_packet_1's destructor record"));
}

// gs_screen_offset: screen (0, 0) lands on GS coordinate 2048 in both axes.
GUEST_FUNCTION2(0x004C4370, 0x10, 0x004CAC70, 0x10, func_004C4370) {
    st<u32>(ctx, eu_data(ctx, 0x00500220, "gs_screen_offset"), 2048);
    st<u32>(ctx, eu_data(ctx, 0x00500224, "gs_screen_offset"), 2048);
}

GUEST_FUNCTION2(0x004C4380, 0x40, 0x004CAC80, 0x40, func_004C4380) {
    const u32 packet = eu_data(ctx, 0x00539BA0, "render_state_packet_2");
    si_construct_and_register(ctx, self, func_002B1A50, packet, si_unplaced(0x002B19F0),
                              eu_data(ctx, 0x00539B90, "render_state_packet_2's destructor record"));
}

// gs_memory_manager: an empty region record whose next region, from the heap, covers the whole
// GS local memory (0x100000 words). A failed allocation leaves the next pointer 0 and the
// destructor registered all the same.
GUEST_FUNCTION2(0x004C43C0, 0x90, 0x004CACC0, 0x90, func_004C43C0) {
    Frame f(ctx, 32);
    f.save(RA, 16);
    const u32 m = eu_data(ctx, gs_memory_manager, "gs_memory_manager");
    call(ctx, func_002B04B0, self, m, 0u, 0xFFFFFFFFu, 0u);
    st<u32>(ctx, m, eu_data(ctx, 0x004DAF18, "the GS memory manager's class table"));
    u32 p = call(ctx, func_00100670, self, 20u);
    if (p != 0) call(ctx, func_002B04B0, self, p, 0x00100000u, 0u, 0u);
    st<u32>(ctx, m + 4, p);
    call(ctx, func_00102A50, self, m, si_unplaced(0x002B0790), eu_data(ctx, 0x00539BB0, "gs_memory_manager's destructor record"));
}

// save_data: the save-data image's defaults; nothing to destroy.
GUEST_FUNCTION2(0x004C5550, 0x20, 0x004CBE50, 0x20, func_004C5550) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    call(ctx, func_002D9E30, self, (u32)save_data);
}

}  // namespace guest
