// The core global objects: the heap's descriptor, the pointer-array holder, the pad hold task,
// the object tree's three root records, the 2D element library's state packet, the unit colour
// parameter, the application object and the two objects of the ADX sound set-up. Each is built
// in place and its destructor put on the chain.
#include "guest/bringup/bringup.h"
#include "guest/frame_core/frame_core.h"
#include "guest/root_object/clock_tree.h"
#include "guest/static_init/static_init.h"

namespace guest {

GUEST_DECLARE2(func_002AB2A0, 0x002AB2A0, 0x002AE1F0);  // PointerArray set-up: (array, capacity, growth step)
GUEST_DECLARE(func_0013A040);  // Task constructor: (task, priority)
GUEST_DECLARE_EU(func_002B1A50);  // the element library's StatePacket constructor
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 KindParam constructor: (object, value)
GUEST_DECLARE_EU(func_002AA590);  // engine base object constructor
GUEST_DECLARE_EU(func_0029E260);  // the game's ADX task object constructor

namespace {

constexpr u32 co_one = 0x3F800000u;

// The heap descriptor's own destructor and the holder's: the same address in both releases.
constexpr u32 co_heap_descriptor_dtor = 0x001007B0, co_pointer_holder_dtor = 0x001021E0;

void co_register(GuestContext* ctx, u32 self, u32 object, u32 dtor, u32 record) {
    call(ctx, func_00102A50, self, object, dtor, record);
}

}  // namespace

// heap_descriptor: built by the heap itself on the first allocation; only registered here.
GUEST_FUNCTION2(0x004BE700, 0x30, 0x004C5000, 0x30, func_004BE700) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    co_register(ctx, self, DataAddr{0x00500410, 0x00507290}, co_heap_descriptor_dtor, eu_data(ctx, 0x00500400, "heap_descriptor's destructor record"));
}

// pointer_array_holder: word +0 names its own +4, where a pointer array of 4 entries lives.
GUEST_FUNCTION2(0x004BE730, 0x50, 0x004C5030, 0x50, func_004BE730) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    constexpr DataAddr holder{0x00500460, 0x005072E0};
    st<u32>(ctx, holder, holder + 4);
    call(ctx, func_002AB2A0, self, holder + 4, 4u, 0u);
    co_register(ctx, self, holder, co_pointer_holder_dtor, eu_data(ctx, 0x00500448, "pointer_array_holder's destructor record"));
}

// pad_hold_task: a Task of priority 512 that character select starts and ends; constructed, not
// scheduled.
GUEST_FUNCTION2(0x004BE780, 0xD0, 0x004C5080, 0xD0, func_004BE780) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    const u32 task = free_camera;
    call(ctx, func_0013A040, self, task, 512u);
    st<u32>(ctx, task + 56, DataAddr{0x004C8890, 0x004CF190});
    st<u32>(ctx, task + 20, DataAddr{0x004C8898, 0x004CF198});
    st<u32>(ctx, task + 36, DataAddr{0x004C88A4, 0x004CF1A4});
    st<u8>(ctx, task + 60, 0);
    st<u32>(ctx, task + 64, 0);
    st<u32>(ctx, task + 80, 0);
    st<u32>(ctx, task + 84, 0);
    st<u32>(ctx, task + 88, 0);
    st<u32>(ctx, task + 92, co_one);
    const u32 member = Angle::vt_angle;
    st<u32>(ctx, task + 100, member);
    st<u32>(ctx, task + 96, 0);
    st<u32>(ctx, task + 108, member);
    st<u32>(ctx, task + 104, 0);
    co_register(ctx, self, task, si_unplaced(0x0013AA90), DataAddr(0x00523900));
}

// tree_root_records: three 44-byte records, the tree's root first and the default draw owner
// last; registered as a whole through its wrapper destructor, with object 0.
GUEST_FUNCTION2(0x004BE850, 0x50, 0x004C5150, 0x50, func_004BE850) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    call(ctx, func_001023D0, self, (u32)clock_tree_root, si_unplaced(0x00142440), si_unplaced(0x00142250), 44u,
         3u);
    co_register(ctx, self, 0, si_unplaced(0x00142220), DataAddr(0x00523990));
}

// element_state_packet: the 2D element library's fixed GIF state packet.
GUEST_FUNCTION2(0x004BE8A0, 0x40, 0x004C51A0, 0x40, func_004BE8A0) {
    si_construct_and_register(ctx, self, func_002B1A50, DataAddr{0x00523A38, 0x0052A8B8}, si_unplaced(0x002B19F0),
                              DataAddr(0x00523A28));
}

void unit_kind_param_build(GuestContext* ctx, u32 self, u32 value, u32 object, u32 record, const char* record_name) {
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<u32>(ctx, value + 4 * i, co_one);
    }
    call(ctx, func_002B3100, self, object, value);
    st<u32>(ctx, object + 32, KindParam::vt_kind0);
    co_register(ctx, self, object, si_unplaced(0x0017EAB0), eu_data(ctx, record, record_name));
}

// unit_kind_param: the colour parameter that record-built objects use when their record names none.
GUEST_FUNCTION2(0x004BF740, 0x70, 0x004C6040, 0x70, func_004BF740) {
    Frame f(ctx, 32);
    f.save(RA, 16);
    unit_kind_param_build(ctx, self, f.at(0), DataAddr{0x00524F10, 0x0052BD90}, 0x00524F00, "unit_kind_param's destructor record");
}

// application_object: the engine base object made the application, start-up state word +4 = 0.
GUEST_FUNCTION2(0x004C22B0, 0x60, 0x004C8BB0, 0x60, func_004C22B0) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    const u32 app = application_object;
    call(ctx, func_002AA590, self, app);
    st<u32>(ctx, app + 0, DataAddr{0x004D9E90, 0x004E0860});
    st<u32>(ctx, app + 8, 0);
    st<u32>(ctx, app + 12, 3);
    co_register(ctx, self, app, si_unplaced(0x002375C0), eu_data(ctx, 0x00524F80, "application_object's destructor record"));
}

// adx_task_object, then adx_setup_record, whose work-area word 0 keeps it inactive until the
// ADX set-up fills it.
GUEST_FUNCTION2(0x004C2310, 0x60, 0x004C8C10, 0x60, func_004C2310) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    const u32 task = DataAddr{0x00539470, 0x005402F0}, setup = DataAddr{0x005394C0, 0x00540340};
    call(ctx, func_0029E260, self, task);
    co_register(ctx, self, task, si_unplaced(0x0029E1E0), eu_data(ctx, 0x00539458, "adx_task_object's destructor record"));
    st<u32>(ctx, setup + 16, 0);
    co_register(ctx, self, setup, si_unplaced(0x0029DFB0), eu_data(ctx, 0x005394B0, "adx_setup_record's destructor record"));
}

}  // namespace guest
