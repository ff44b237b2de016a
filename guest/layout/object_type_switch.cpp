// The package object-type switch: the owner's type index names, through the dispatch table in
// guest data, one of 29 cases, each allocating and constructing one drawable class (the
// textured-rectangle ones then get their own vtables, code and rectangle), storing it in the
// owner and calling its slot +12 with the owner. A case whose allocation fails stores 0 and
// calls nothing.
#include "guest/layout/layout.h"

namespace guest {

// The drawable classes' constructors.
GUEST_DECLARE_EU(func_003049B0);  // textured rectangle
// Each of these fifteen constructors serves one row of the case table, while func_003049B0 above
// serves the fourteen textured-rectangle rows.
GUEST_DECLARE_EU(func_003054D0);
GUEST_DECLARE_EU(func_00304680);
GUEST_DECLARE_EU(func_003041B0);
GUEST_DECLARE_EU(func_00303A60);
GUEST_DECLARE_EU(func_00305470);
GUEST_DECLARE_EU(func_00305410);
GUEST_DECLARE_EU(func_003053B0);
GUEST_DECLARE_EU(func_00305350);
GUEST_DECLARE_EU(func_003052F0);
GUEST_DECLARE_EU(func_00305290);
GUEST_DECLARE_EU(func_00305230);
GUEST_DECLARE_EU(func_003051D0);
GUEST_DECLARE_EU(func_00305170);
GUEST_DECLARE_EU(func_00305110);
GUEST_DECLARE_EU(func_003050B0);

namespace {
inline constexpr DataAddr object_switch_table = DataAddr{0x004945B0};
// Sizes the host table and bounds the type index, so the guest table, the rows and the entry
// points below must agree on this count.
constexpr u32 object_switch_cases = 29;
// Byte offset of the owner's word that receives the new object, or 0 after a failed allocation.
constexpr u32 object_switch_owner_object = 412;

// The rectangles, as the bit patterns of their four floats.
constexpr u32 object_switch_rects[4][4] = {
    {0x3F420000, 0x3F010000, 0x3F7E0000, 0x3F1F0000},
    {0x3F420000, 0x3C000000, 0x3F7E0000, 0x3E780000},
    {0x3F610000, 0x3F410000, 0x3F7F0000, 0x3F5F0000},
    {0x3D000000, 0x3D000000, 0x3F780000, 0x3F780000},
};

// One row per case. entry is the offset of the case's code from the function start and is the
// search key; size is the byte count asked of the allocator. vt, vt2, code and rect are read only
// when vt is not 0, so rect may be 0 in the other rows.
struct ObjectSwitchCase {
    u32 entry, size;
    GuestFunction constructor;
    DataAddr vt, vt2;  // the class vtables, in the run that moves by 0x6930; 0: not a textured rectangle
    u16 code;
    u8 rect;  // 1 to 4
};
// Marks a row whose constructor does all the work; object_switch_case tests vt against 0 and then
// skips the vtable, code and rectangle writes.
constexpr DataAddr object_switch_no_vt{0, 0};
// clang-format off
const ObjectSwitchCase object_switch_table_cases[object_switch_cases] = {
    {0x038, 64, func_003049B0, 0x4CA230, 0x4CA258, 11, 1},
    {0x0B8, 64, func_003049B0, 0x4CA1F0, 0x4CA218, 6, 2},
    {0x138, 8, func_003054D0, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x170, 192, func_00304680, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x1A8, 176, func_003041B0, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x1E0, 64, func_003049B0, 0x4CA1B0, 0x4CA1D8, 0, 4},
    {0x254, 20, func_00303A60, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x28C, 8, func_00305470, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x2C4, 8, func_00305410, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x2FC, 8, func_003053B0, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x334, 8, func_00305350, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x36C, 8, func_003052F0, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x3A4, 8, func_00305290, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x3DC, 8, func_00305230, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x414, 64, func_003049B0, 0x4CA170, 0x4CA198, 9, 4},
    {0x48C, 64, func_003049B0, 0x4CA130, 0x4CA158, 7, 4},
    {0x504, 64, func_003049B0, 0x4CA0F0, 0x4CA118, 11, 1},
    {0x584, 64, func_003049B0, 0x4CA0B0, 0x4CA0D8, 3, 3},
    {0x604, 8, func_003051D0, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x63C, 8, func_00305170, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x674, 64, func_003049B0, 0x4CA070, 0x4CA098, 8, 4},
    {0x6EC, 8, func_00305110, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x724, 64, func_003049B0, 0x4CA030, 0x4CA058, 11, 1},
    {0x7A4, 64, func_003049B0, 0x4C9FF0, 0x4CA018, 7, 4},
    {0x81C, 64, func_003049B0, 0x4C9FB0, 0x4C9FD8, 5, 4},
    {0x894, 8, func_003050B0, object_switch_no_vt, object_switch_no_vt, 0, 0},
    {0x8CC, 64, func_003049B0, 0x4C9F70, 0x4C9F98, 11, 1},
    {0x94C, 64, func_003049B0, 0x4C9F30, 0x4C9F58, 2, 1},
    {0x9CC, 64, func_003049B0, 0x4C9EF0, 0x4C9F18, 2, 1},
};
// clang-format on

// One case on the owner; the object's slot +12 gives the result.
void object_switch_case(GuestContext* ctx, const ObjectSwitchCase& c, u32 owner, u32 frame, u32 self) {
    // The allocation comes first because everything up to the store in the owner depends on
    // whether it gave an address.
    u32 obj = call(ctx, func_00100670, self, c.size);
    set_reg(ctx, S1, obj);
    if (obj != 0) {
        call(ctx, c.constructor, self, obj);
        // These writes follow the constructor, so they replace whatever func_003049B0 left in the
        // same places. The second vtable lies 0x28 after the first in each such row, for example
        // 0x4CA230 and 0x4CA258.
        if ((u32)c.vt != 0) {
            st<u32>(ctx, obj + 4, c.vt);
            st<u32>(ctx, obj + 56, c.vt2);
            st<u16>(ctx, obj + 48, c.code);
            // Each case passes its rectangle through its own slot of the frame.
            u32 slot = frame + 48 + 16 * (u32)(&c - object_switch_table_cases) % 224;
            // rect counts from 1: a row with 4 takes the last rectangle, whose floats are 0.03125,
            // 0.03125, 0.96875 and 0.96875. A row with a vtable must therefore have a rect from 1
            // to 4.
            const u32* r = object_switch_rects[c.rect - 1];
            // The slot offset is (16 * row) % 224, so the fourteen slots fill the frame from +48
            // to its end at 272. Row 15 gives 240 % 224 = 16 and uses frame + 64, the same slot as
            // row 1.
            e2d_put_words(ctx, slot, r[0], r[1], r[2], r[3]);
            st128(ctx, obj + 32, ld128(ctx, slot));
        }
    }
    // Stored before the virtual call, so a method that looks at the owner already finds its
    // object; a failed allocation overwrites the old word with 0.
    st<u32>(ctx, owner + object_switch_owner_object, obj);
    if (obj == 0) {
        // The flag is shared by all cases and owners, so only the first failure is logged; later
        // ones still return 0.
        static bool told;
        if (!told) log_line("layout", "object-type switch: no %u bytes for the owner %08X's object", c.size, owner);
        told = true;
        return ret(ctx, 0);
    }
    // The vtable is read from the object's word +4, which for a textured rectangle is the one
    // written above.
    vcall(ctx, obj, 4, 12, self, owner);
}

// Needs an exact match with the start of a case; an offset inside a case gives nullptr.
const ObjectSwitchCase* object_switch_case_at(u32 offset) {
    for (const ObjectSwitchCase& c : object_switch_table_cases)  // no poll: a host table
        if (c.entry == offset) return &c;
    return nullptr;
}
}  // namespace

// Handles both a normal call, with entry 0, and an arrival at the start of a case. Subtracting
// self makes the offsets hold for either base address: 0x0016A4E8 - 0x0016A3B0 = 0x138, the third
// row.
GUEST_FUNCTION2(0x001697B0, 0xA58, 0x0016A3B0, 0xA58, func_001697B0) {
    if (entry != 0) {
        // A case entered directly: the frame and the owner in $s0 are the function start's.
        const ObjectSwitchCase* c = object_switch_case_at(entry - self);
        if (c == nullptr) fatal(ctx, "the object-type switch was entered at %08X, where no case begins", entry);
        u32 sp = reg(ctx, SP);
        object_switch_case(ctx, *c, reg(ctx, S0), sp, self);
        // No Frame object exists on this path, so the registers are reloaded by hand from the
        // offsets the normal path saves them at, and the 272 bytes are popped last.
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 32));
        set_reg64(ctx, S1, ld<u64>(ctx, sp + 16));
        set_reg64(ctx, S0, ld<u64>(ctx, sp));
        set_reg(ctx, SP, sp + 272);
        return;
    }
    u32 owner = arg<0>(ctx), index = arg<1>(ctx);
    Frame f(ctx, 272);
    f.save(RA, 32);
    f.save(S1, 16);
    f.save(S0, 0);
    set_reg(ctx, S0, owner);
    // The index is unsigned, so a negative one is refused too. Nothing is stored in the owner and
    // no result is set.
    if (index >= object_switch_cases) return;
    u32 target = ld<u32>(ctx, object_switch_table + 4 * index);
    // The row is found by the address in the guest table, not by the index. The comparison keeps
    // the unsigned subtraction from wrapping when the target lies below the function.
    const ObjectSwitchCase* c = target >= self ? object_switch_case_at(target - self) : nullptr;
    if (c == nullptr) return jump_ptr(ctx, target);
    object_switch_case(ctx, *c, owner, f.at(0), self);
}
// Each pair is the two function starts plus one row's entry offset: 0x001697B0 + 0x038 and
// 0x0016A3B0 + 0x038 here. An added entry needs a row with the same offset, or the lookup ends in
// the fatal message.
GUEST_ENTRY2(0x001697E8, 0x0016A3E8, func_001697B0);
GUEST_ENTRY2(0x00169868, 0x0016A468, func_001697B0);
GUEST_ENTRY2(0x001698E8, 0x0016A4E8, func_001697B0);
GUEST_ENTRY2(0x00169920, 0x0016A520, func_001697B0);
GUEST_ENTRY2(0x00169958, 0x0016A558, func_001697B0);
GUEST_ENTRY2(0x00169990, 0x0016A590, func_001697B0);
GUEST_ENTRY2(0x00169A04, 0x0016A604, func_001697B0);
GUEST_ENTRY2(0x00169A3C, 0x0016A63C, func_001697B0);
GUEST_ENTRY2(0x00169A74, 0x0016A674, func_001697B0);
GUEST_ENTRY2(0x00169AAC, 0x0016A6AC, func_001697B0);
GUEST_ENTRY2(0x00169AE4, 0x0016A6E4, func_001697B0);
GUEST_ENTRY2(0x00169B1C, 0x0016A71C, func_001697B0);
GUEST_ENTRY2(0x00169B54, 0x0016A754, func_001697B0);
GUEST_ENTRY2(0x00169B8C, 0x0016A78C, func_001697B0);
GUEST_ENTRY2(0x00169BC4, 0x0016A7C4, func_001697B0);
GUEST_ENTRY2(0x00169C3C, 0x0016A83C, func_001697B0);
GUEST_ENTRY2(0x00169CB4, 0x0016A8B4, func_001697B0);
GUEST_ENTRY2(0x00169D34, 0x0016A934, func_001697B0);
GUEST_ENTRY2(0x00169DB4, 0x0016A9B4, func_001697B0);
GUEST_ENTRY2(0x00169DEC, 0x0016A9EC, func_001697B0);
GUEST_ENTRY2(0x00169E24, 0x0016AA24, func_001697B0);
GUEST_ENTRY2(0x00169E9C, 0x0016AA9C, func_001697B0);
GUEST_ENTRY2(0x00169ED4, 0x0016AAD4, func_001697B0);
GUEST_ENTRY2(0x00169F54, 0x0016AB54, func_001697B0);
GUEST_ENTRY2(0x00169FCC, 0x0016ABCC, func_001697B0);
GUEST_ENTRY2(0x0016A044, 0x0016AC44, func_001697B0);
GUEST_ENTRY2(0x0016A07C, 0x0016AC7C, func_001697B0);
GUEST_ENTRY2(0x0016A0FC, 0x0016ACFC, func_001697B0);
GUEST_ENTRY2(0x0016A17C, 0x0016AD7C, func_001697B0);

}  // namespace guest
