// The mode factory: the GameMode of a manager's mode id, through the mode id's word of the case
// table in the guest data, and the companion that belongs to that id.
#include "guest/mode_manager/mode_manager.h"

namespace guest {

GUEST_DECLARE(func_00100670);  // game-heap allocation

namespace {

constexpr u32 mode_factory_table = 0x004A8F70;
constexpr u32 mode_factory_last_id = 48;
constexpr u32 mode_factory_slot_built = 12;

struct ModeFactoryCase {
    u32 label;
    u32 size;
    u32 constructor;
};
constexpr ModeFactoryCase k_mode_factory_cases[] = {
    {0x001E8A50, 3344, 0x00328A50},   {0x001E8A74, 384, 0x00316C10},  {0x001E8A98, 1248, 0x003379F0},
    {0x001E8ABC, 156256, 0x00349C20}, {0x001E8AE4, 352, 0x0033A380},  {0x001E8B08, 3472, 0x0034F0A0},
    {0x001E8B2C, 1744, 0x0034F4B0},   {0x001E8B50, 1376, 0x0034D440}, {0x001E8B74, 156368, 0x00350F90},
    {0x001E8B9C, 480, 0x0034DAE0},    {0x001E8BC0, 2608, 0x00343300}, {0x001E8BE4, 160, 0x0032DD50},
    {0x001E8C08, 544, 0x00334010},    {0x001E8C2C, 1824, 0x00331EB0}, {0x001E8C50, 1920, 0x0032C810},
    {0x001E8C74, 336, 0x00348E40},    {0x001E8C98, 1584, 0x00332560}, {0x001E8CBC, 3056, 0x0033F200},
    {0x001E8CE0, 192, 0x0032DA80},    {0x001E8D04, 320, 0x0034CF40},  {0x001E8D28, 1248, 0x00316230},
    {0x001E8D4C, 1968, 0x0032FE80},   {0x001E8D70, 2928, 0x003472A0}, {0x001E8D94, 2976, 0x0033C220},
    {0x001E8DB8, 3408, 0x0033CCD0},   {0x001E8DDC, 160, 0x003477D0},  {0x001E8E00, 2608, 0x00349530},
    {0x001E8E24, 3008, 0x00345610},   {0x001E8E48, 144, 0x0032A370},  {0x001E8E6C, 384, 0x00340C90},
    {0x001E8E90, 368, 0x00344E70},
};
constexpr ModeFactoryCase k_mode_factory_plain = {0, GameMode::size_eu, 0x001E87D0};

struct ModeCompanionCase {
    u16 id;
    u16 size;
    u32 constructor;
};
// In the order the factory compares them.
constexpr ModeCompanionCase k_mode_factory_companions[] = {
    {29, 24, 0x00330260}, {37, 24, 0x00330260}, {40, 24, 0x00347550}, {30, 24, 0x00347550}, {31, 24, 0x00347550},
    {39, 24, 0x00316790}, {28, 24, 0x00316790}, {11, 24, 0x00316F20}, {16, 24, 0x00316F20}, {45, 24, 0x00316F20},
    {6, 24, 0x00316F20},  {1, 24, 0x00316F20},  {43, 72, 0x00340D80}, {41, 80, 0x00345810}, {23, 24, 0x00349230},
    {25, 24, 0x0033F530}, {32, 24, 0x00345220}, {35, 24, 0x00349620}, {34, 24, 0x003478D0}, {33, 24, 0x0033D080},
    {18, 24, 0x00343530}, {26, 44, 0x0032CA80}, {15, 44, 0x00327120},
};

// Allocates a block of `size` and constructs it for the manager when there is one.
u32 mode_factory_build(GuestContext* ctx, u32 size, u32 constructor, u32 manager, u32 ra) {
    u32 block = call(ctx, func_00100670, ra, size);
    if (block != 0) call_ptr(ctx, constructor, ra, block, manager);
    return block;
}

}  // namespace

// func_001E89F0(manager): builds the manager's mode, runs its construction-time slot, then builds
// the companion of the mode id.
GUEST_FUNCTION_EU(0x001E89F0, 0x840, func_001E89F0) {
    u32 manager = arg<0>(ctx);
    u32 id = ModeManager::id.get(ctx, manager);
    const ModeFactoryCase* c = &k_mode_factory_plain;
    // Entered at a label, the case is that label's; from the start, the table word's.
    if (entry != 0 || id <= mode_factory_last_id) {
        u32 label = entry != 0 ? entry : ld<u32>(ctx, mode_factory_table + 4 * id);
        c = nullptr;
        for (const ModeFactoryCase& k : k_mode_factory_cases) {  // no poll: 31 host records
            if (k.label == label) c = &k;
        }
        if (c == nullptr) fatal(ctx, "jump to %08X, which is no case of the mode factory (mode id %u)", label, id);
    }
    ModeManager::mode.set(ctx, manager, mode_factory_build(ctx, c->size, c->constructor, manager, self));
    u32 mode = ModeManager::mode.get(ctx, manager);
    if (mode != 0) vcall(ctx, mode, ModeManager::mode_vtable, mode_factory_slot_built, self);
    id = ModeManager::id.get(ctx, manager);
    for (const ModeCompanionCase& k : k_mode_factory_companions) {  // no poll: 23 host records
        if (k.id != id) continue;
        ModeManager::companion.set(ctx, manager, mode_factory_build(ctx, k.size, k.constructor, manager, self));
        break;
    }
}
GUEST_ENTRY_EU(0x001E8A50, func_001E89F0);
GUEST_ENTRY_EU(0x001E8A74, func_001E89F0);
GUEST_ENTRY_EU(0x001E8A98, func_001E89F0);
GUEST_ENTRY_EU(0x001E8ABC, func_001E89F0);
GUEST_ENTRY_EU(0x001E8AE4, func_001E89F0);
GUEST_ENTRY_EU(0x001E8B08, func_001E89F0);
GUEST_ENTRY_EU(0x001E8B2C, func_001E89F0);
GUEST_ENTRY_EU(0x001E8B50, func_001E89F0);
GUEST_ENTRY_EU(0x001E8B74, func_001E89F0);
GUEST_ENTRY_EU(0x001E8B9C, func_001E89F0);
GUEST_ENTRY_EU(0x001E8BC0, func_001E89F0);
GUEST_ENTRY_EU(0x001E8BE4, func_001E89F0);
GUEST_ENTRY_EU(0x001E8C08, func_001E89F0);
GUEST_ENTRY_EU(0x001E8C2C, func_001E89F0);
GUEST_ENTRY_EU(0x001E8C50, func_001E89F0);
GUEST_ENTRY_EU(0x001E8C74, func_001E89F0);
GUEST_ENTRY_EU(0x001E8C98, func_001E89F0);
GUEST_ENTRY_EU(0x001E8CBC, func_001E89F0);
GUEST_ENTRY_EU(0x001E8CE0, func_001E89F0);
GUEST_ENTRY_EU(0x001E8D04, func_001E89F0);
GUEST_ENTRY_EU(0x001E8D28, func_001E89F0);
GUEST_ENTRY_EU(0x001E8D4C, func_001E89F0);
GUEST_ENTRY_EU(0x001E8D70, func_001E89F0);
GUEST_ENTRY_EU(0x001E8D94, func_001E89F0);
GUEST_ENTRY_EU(0x001E8DB8, func_001E89F0);
GUEST_ENTRY_EU(0x001E8DDC, func_001E89F0);
GUEST_ENTRY_EU(0x001E8E00, func_001E89F0);
GUEST_ENTRY_EU(0x001E8E24, func_001E89F0);
GUEST_ENTRY_EU(0x001E8E48, func_001E89F0);
GUEST_ENTRY_EU(0x001E8E6C, func_001E89F0);
GUEST_ENTRY_EU(0x001E8E90, func_001E89F0);

}  // namespace guest
