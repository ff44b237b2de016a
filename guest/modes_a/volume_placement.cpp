// The body volumes and the first four attack slots follow the fighter's animated model: each is
// placed on the model element its name or index selects, a bound slot between two elements.
#include "guest/modes_a/modes_a.h"

namespace guest {

namespace {
constexpr u32 placement_element_names = 0x003E8740;  // pointers to element names, by name number
constexpr u32 placement_second_name[] = {0x004B8470, 0x004B8480};  // binding modes 1 and 2
constexpr u32 placement_element_matrix = 64, placement_element_position = 112;
constexpr u16 placement_no_element = 0xFFFF;
}  // namespace

GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // element index by name
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // element record by index
GUEST_DECLARE2(func_001513C0, 0x001513C0, 0x00151F10);  // a point between two points
GUEST_DECLARE(func_0013AEA0);  // identity matrix
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation from a Vector4
GUEST_DECLARE(func_0013ADA0);  // matrix copy

// A failed name search gives 0xFFFF, which would address a record past the model's table: the
// placement is skipped then (logged once).
static bool placement_found(u32 index, u32 name) {
    if (index != placement_no_element) return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("guest", "volume placement: the model has no element named by %08X; volume left in place", name);
    }
    return false;
}

// An attack slot's element index comes from the name search of the script that started it (0xFFFF
// when its model has no such element) and is used as an index into the model's records: a slot
// whose index lies past them keeps its placement (logged once).
static bool placement_in_model(GuestContext* ctx, u32 c, u32 index) {
    if (index < FighterCombat::element_count.get(ctx, c)) return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("guest", "volume placement: an attack slot names element %u of a model of %u; slot left in place", index,
                 (u32)FighterCombat::element_count.get(ctx, c));
    }
    return false;
}

GUEST_FUNCTION_EU(0x00318300, 0x200, func_00318300) {
    u32 c = arg<0>(ctx);
    Frame f(ctx, 0x90);
    u32 local = f.at(0x00), bound = f.at(0x40), point = f.at(0x80);
    for (u32 i = 0; i < FighterCombat::body_count; ++i) {
        poll(ctx);
        u32 n = ld<u16>(ctx, FighterCombat::body_table.get(ctx, c) + BodyVolumeRecord::size * i + BodyVolumeRecord::name.offset);
        u32 name = ld<u32>(ctx, placement_element_names + 4 * n);
        u32 index = (u16)call(ctx, func_00151580, self, c, name);
        if (!placement_found(index, name)) continue;
        u32 e = call(ctx, func_00151560, self, c, index);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, local + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: identity
        for (u32 k = 0; k < 64; k += 16) st128(ctx, local + k, ld128(ctx, e + placement_element_matrix + k));  // no poll: four rows
        call(ctx, func_003194E0, self, c + FighterCombat::body_volumes + HitVolume::size * i, local);
    }
    for (u32 j = 0; j < 4; ++j) {
        poll(ctx);
        u32 s = c + FighterCombat::slots + ModeSlot::size * j;
        if (HitVolume::active.get(ctx, s) == 0) continue;
        if (!placement_in_model(ctx, c, ModeSlot::element.get(ctx, s))) continue;
        u32 e1 = call(ctx, func_00151560, self, c, (u32)ModeSlot::element.get(ctx, s));
        u16 mode = ModeSlot::binding.get(ctx, s);
        if (mode != 1 && mode != 2) {
            call(ctx, func_003194E0, self, s, e1 + placement_element_matrix);
            continue;
        }
        u32 name = placement_second_name[mode - 1];
        u32 index = (u16)call(ctx, func_00151580, self, c, name);
        if (!placement_found(index, name)) continue;
        u32 e2 = call(ctx, func_00151560, self, c, index);
        call(ctx, func_001513C0, self, point, c, e1 + placement_element_position, e2 + placement_element_position);
        call(ctx, func_0013AEA0, self, local);
        call(ctx, func_00164B80, self, local, point);
        call(ctx, func_0013ADA0, self, bound, local);
        call(ctx, func_003194E0, self, s, bound);
    }
}

}  // namespace guest
