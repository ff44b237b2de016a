// What the mode manager base derives from its owner's id: the registry request list of the
// set-up step, the finishing step that requests the id's object types and computes the axis
// matrices from the model's node records, the per-id parameters of created objects, and the
// per-id variant table.
#include "guest/objects_m/objects_m.h"
#include "guest/root_object/root_object.h"

namespace guest {

// A manager object is prepared in two steps that share its requests, particles and finished
// fields. func_001E67A0 builds the request list for an id and clears finished. func_001E6520 then
// adds the id's object types, fills the axis matrices through func_001E5420, creates a particle
// set if there is none and sets finished, after which a normal call returns at once. Apart from
// these steps, func_001E5B00 passes values from the variant table to a created object, finding
// them through mode_variant_field.
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE_EU(func_0013AA20);  // the scheduler
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE_EU(func_001724F0);  // range-table variants of an id
GUEST_DECLARE_EU(func_00172480);  // range index of a variant
GUEST_DECLARE_EU(func_00172440);  // range size
GUEST_DECLARE_EU(func_00170010);  // add a range request
GUEST_DECLARE_EU(func_0016FE30);  // request list: its object's slot +16
GUEST_DECLARE_EU(func_0016FA10);  // request a list of object types
GUEST_DECLARE_EU(func_002BAC40);  // the base's set-up step
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // node record by name
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // node record address
GUEST_DECLARE2(func_00142650, 0x00142650, 0x00142830);  // node model matrix
GUEST_DECLARE_EU(func_002ABA40);  // rigid inverse in place
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // length
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE_EU(func_00147530);  // shortest-arc rotation
GUEST_DECLARE_EU(func_00147860);  // matrix of a quaternion
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random next

namespace {

using namespace ModeManagerBase;

// A record of 80 bytes holds two variants of 40 bytes, so variant v of record n starts at 80n +
// 40v.
constexpr u32 ids_variants = 0x004B2FA0, ids_record = 80, ids_variant = 40;
constexpr u32 ids_vector_a = mode_variant_vector_a, ids_blend = mode_variant_blend, ids_vector_b = mode_variant_vector_b,
              ids_parameter = mode_variant_parameter;
constexpr u32 ids_global_a = mode_global_vector_a, ids_global_blend = mode_global_blend, ids_global_b = mode_global_vector_b,
              ids_global_parameter = mode_global_parameter;
constexpr u32 ids_jump_table = 0x004A8D60, ids_node_names = 0x003E8740;
constexpr u32 ids_no_range = 105;

}  // namespace

// The owner's variant field: per id and selector, or through the field's global past id 48.
u32 mode_variant_field(GuestContext* ctx, u32 o, u32 field, u32 global) {
    // The id is tested first: past 48 the record number is the 16-bit value at global, the first
    // variant is used and the selector is not read.
    u32 n = id.get(ctx, o);
    if (n > max_id) return ids_variants + ids_record * ld<u16>(ctx, global) + field;
    s32 selector = variant.get(ctx, o);
    if (selector < 0 || selector > 4) return 0;
    // Selectors 1 and 3 choose the second variant, 0, 2 and 4 the first. Id 3 with selector 3 and
    // field 20 gives 240 + 40 + 20 = 300 bytes into the table.
    u32 v = (selector == 1 || selector == 3) ? 1 : 0;
    return ids_variants + ids_record * n + ids_variant * v + field;
}

namespace {

KV_INLINE u32 ids_field(GuestContext* ctx, u32 o, u32 field, u32 global) { return mode_variant_field(ctx, o, field, global); }

// A zero source, which mode_variant_field gives for a selector out of range, leaves the
// destination unchanged.
void ids_copy_vector(GuestContext* ctx, u32 to, u32 from) {
    if (from == 0) return;
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, to + 4 * i, ld<u32>(ctx, from + 4 * i));  // no poll: one vector
}

// The object types of each id's finishing step, by the jump table's entry.
struct IdsList {
    u32 offset, list;
};
// Each offset counts from the start of func_001E6520 and has a matching secondary entry below it:
// 0x001E6520 + 0x64 is 0x001E6584. Rows and entries must change together, or an inner entry is
// taken for a normal call.
constexpr IdsList ids_lists[31] = {
    {0x58, 0x004BCB20}, {0x64, 0x004BCB70}, {0x70, 0x004BCBF0}, {0x7C, 0x004BCC40},
    {0x88, 0x004BCCB0}, {0x94, 0x004BCD00}, {0xA0, 0x004BCD50}, {0xAC, 0x004BCD80},
    {0xB8, 0x004BCDD0}, {0xC4, 0x004BCE20}, {0xD0, 0x004BCE90}, {0xDC, 0x004BCEE0},
    {0xE8, 0x004BCF20}, {0xF4, 0x004BCF60}, {0x100, 0x004BCF90}, {0x10C, 0x004BCFD0},
    {0x118, 0x004BD010}, {0x124, 0x004BD060}, {0x130, 0x004BD0B0}, {0x13C, 0x004BD110},
    {0x148, 0x004BD150}, {0x154, 0x004BD190}, {0x160, 0x004BD1E0}, {0x16C, 0x004BD230},
    {0x178, 0x004BD280}, {0x184, 0x004BD2D0}, {0x190, 0x004BD320}, {0x19C, 0x004BD350},
    {0x1A8, 0x004BD3A0}, {0x1B4, 0x004BD3F0}, {0x1C0, 0x004BD450}};

// The factor is 2 to the power -32 and scales a 32-bit draw to the range 0 to 1; 0x80000000 gives
// 0.5.
f32 ids_random(GuestContext* ctx, u32 ra) { return fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f); }

// One parameter to the created object's slot +104: the code and the address of its value.
void ids_parameter_to(GuestContext* ctx, u32 x, u32 code, u32 value, u32 ra) {
    vcall(ctx, x, 144, 104, ra, code, value);
}
// The vector is built at the caller's address with w set to 1. func_001E5B00 reuses one address
// for several codes, so the contents last only until the next write.
void ids_vector_to(GuestContext* ctx, u32 x, u32 code, u32 at, f32 a, f32 b, f32 c, u32 ra) {
    st_f(ctx, at, a);
    st_f(ctx, at + 4, b);
    st_f(ctx, at + 8, c);
    st_f(ctx, at + 12, 1.0f);
    ids_parameter_to(ctx, x, code, at, ra);
}

}  // namespace

GUEST_FUNCTION_EU(0x001E5420, 0x2F0, func_001E5420) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x160);
    u32 p = f.at(0), r = f.at(0x40), n = f.at(0x80), d = f.at(0xC0), u = f.at(0xD0), z = f.at(0xE0), q = f.at(0xF0);
    for (u32 k = 0; k < axis_count; ++k) {
        poll(ctx);
        u32 m = o + axes + 64 * k;
        // Identity goes in first because both early exits below, a name with no record and a node
        // with no parent, leave the matrix as it is.
        call(ctx, func_002AC130, self, m);
        u32 idx = call(ctx, func_00151580, self, o, ld<u32>(ctx, ids_node_names + 4 * k)) & 0xFFFF;
        if (idx == 0xFFFF) continue;
        u32 rec = call(ctx, func_00151560, self, o, idx);
        u32 parent = ld<u32>(ctx, rec + 160);
        if (parent == 0) continue;
        call(ctx, func_00142650, self, p, parent);
        call(ctx, func_002ABA40, self, p);
        call(ctx, func_00142650, self, n, rec);
        // The inverse works in place and the product below still needs the node's own matrix, so a
        // copy is inverted.
        for (u32 w = 0; w < 16; ++w) st<u32>(ctx, r + 4 * w, ld<u32>(ctx, n + 4 * w));  // no poll: one matrix
        call(ctx, func_002ABA40, self, r);
        for (u32 c = 0; c < 3; ++c) st_f(ctx, d + 4 * c, fsub(ld_f(ctx, r + 48 + 4 * c), ld_f(ctx, p + 48 + 4 * c)));  // no poll: xyz
        st_f(ctx, d + 12, 1.0f);
        // As w of d is 1, the product would also add the node's translation; with this row zeroed
        // it only rotates d.
        for (u32 c = 0; c < 3; ++c) st_f(ctx, n + 48 + 4 * c, 0.0f);  // no poll: row 3 to the origin
        st_f(ctx, n + 60, 1.0f);
        call(ctx, func_002ACE80, self, u, d, n);
        call(ctx, func_002AD340, self, u);
        // A zero vector has no direction to normalise or to turn the z axis to, so that case takes
        // the other branch.
        if (ret_f_of(ctx) != 0.0f) {
            call(ctx, func_002AD410, self, u);
            st_f(ctx, z, 0.0f);
            st_f(ctx, z + 4, 0.0f);
            st_f(ctx, z + 8, 1.0f);
            st_f(ctx, z + 12, 1.0f);
            call(ctx, func_00147530, self, q, z, u);
            call(ctx, func_00147860, self, m, q);
        } else {
            // With no direction to follow, the axis matrix takes the rotation rows of the node's
            // inverse and no translation.
            for (u32 w = 0; w < 12; ++w) st<u32>(ctx, m + 4 * w, ld<u32>(ctx, r + 4 * w));  // no poll: three rows
            for (u32 c = 0; c < 3; ++c) st_f(ctx, m + 48 + 4 * c, 0.0f);  // no poll: row 3 to the origin
            st_f(ctx, m + 60, 1.0f);
        }
    }
}

GUEST_FUNCTION_EU(0x001E5740, 0x180, func_001E5740) {
    ids_copy_vector(ctx, arg<0>(ctx), ids_field(ctx, arg<1>(ctx), ids_vector_b, ids_global_b));
}

GUEST_FUNCTION_EU(0x001E58F0, 0x180, func_001E58F0) {
    ids_copy_vector(ctx, arg<0>(ctx), ids_field(ctx, arg<1>(ctx), ids_vector_a, ids_global_a));
}

GUEST_FUNCTION_EU(0x001E5A70, 0x90, func_001E5A70) {
    // The record number is read through an address, but the variant comes by value and is used
    // directly, without the selector mapping. Record 2 with variant 1 is 160 + 40 = 200 bytes into
    // the table.
    u32 record = ld<u16>(ctx, arg<1>(ctx)), v = arg<2>(ctx) & 0xFFFF;
    ids_copy_vector(ctx, arg<0>(ctx), ids_variants + ids_record * record + ids_variant * v + ids_vector_a);
}

GUEST_FUNCTION_EU(0x001E5B00, 0x650, func_001E5B00) {
    u32 o = arg<0>(ctx), request = arg<1>(ctx) & 0xFFFF, x = arg<2>(ctx);
    // The first group sends the 32-bit blend and vector A, the second the 16-bit parameter,
    // widened to a word, and vector B. Both use codes 11 and 3; other request numbers send
    // nothing.
    bool blend = request == 27 || request == 62 || request == 73 || request == 74;
    bool parameter = request == 49 || (request >= 75 && request <= 78) || (request >= 88 && request <= 95);
    if (!blend && !parameter) return;
    Frame f(ctx, 0x20);
    u32 word = f.at(0), vec = f.at(0x10);
    u32 w = blend ? ids_field(ctx, o, ids_blend, ids_global_blend) : ids_field(ctx, o, ids_parameter, ids_global_parameter);
    st<u32>(ctx, word, w == 0 ? 0u : blend ? ld<u32>(ctx, w) : (u32)ld<u16>(ctx, w));
    ids_parameter_to(ctx, x, 11, word, self);
    ids_copy_vector(ctx, vec, blend ? ids_field(ctx, o, ids_vector_a, ids_global_a) : ids_field(ctx, o, ids_vector_b, ids_global_b));
    ids_parameter_to(ctx, x, 3, vec, self);
    if (request != 74 && request != 75 && request != 78) return;
    f32 r = ids_random(ctx, self);
    // Only y varies: -0.001 for a draw of 0, down to -0.05 for a draw of 1.
    ids_vector_to(ctx, x, 9, vec, 0.0f, fsub(-0.001f, fmul(0.049f, r)), 0.0f, self);
    // Separate declarations fix the order of the draws. C++ leaves the evaluation order of call
    // arguments open, and another order would give the components different values.
    f32 r1 = ids_random(ctx, self), r2 = ids_random(ctx, self), r3 = ids_random(ctx, self);
    ids_vector_to(ctx, x, 7, vec, fsub(r1, 0.5f), fsub(r2, 0.5f), fsub(r3, 0.5f), self);
    f32 r4 = ids_random(ctx, self), r5 = ids_random(ctx, self), r6 = ids_random(ctx, self);
    ids_vector_to(ctx, x, 5, vec, fmadd(0.5f, 0.5f, r4), fmadd(0.5f, 0.5f, r5), fmadd(0.5f, 0.5f, r6), self);
}

GUEST_FUNCTION_EU(0x001E6520, 0x220, func_001E6520) {
    u32 o = arg<0>(ctx), types = 0;
    bool inner = false;
    for (const IdsList& l : ids_lists) {
        poll(ctx);
        // A match means control came in at a secondary entry, so the finished flag and the request
        // list are not tested on this path.
        if (entry == self + l.offset) {
            types = l.list;
            inner = true;
        }
    }
    // An id's entry joins the tail with its type list; the owner stays in a0.
    if (!inner) {
        if (finished.get(ctx, o) != 0) return;
        u32 list = requests.get(ctx, o);
        if (list == 0) {
            // Without a list the owner counts as finished at once, and this step makes no axis
            // matrices or particle set for it.
            finished.set(ctx, o, 1);
            return;
        }
        call(ctx, func_0016FE30, self, list, arg<1>(ctx), arg<2>(ctx));
        u32 n = id.get(ctx, o);
        if (n <= max_id) {
            u32 target = ld<u32>(ctx, ids_jump_table + 4 * n);
            for (const IdsList& l : ids_lists) {
                poll(ctx);
                // A jump target that matches no row leaves types at 0: that id requests no types
                // here but still gets its matrices and particle set.
                if (target == self + l.offset) types = l.list;
            }
        }
    }
    if (types != 0) call(ctx, func_0016FA10, self, requests.get(ctx, o), types);
    call(ctx, func_001E5420, self, o);
    if (particles.get(ctx, o) == 0) call(ctx, func_001E5250, self, o);
    finished.set(ctx, o, 1);
}
GUEST_ENTRY_EU(0x001E6578, func_001E6520);
GUEST_ENTRY_EU(0x001E6584, func_001E6520);
GUEST_ENTRY_EU(0x001E6590, func_001E6520);
GUEST_ENTRY_EU(0x001E659C, func_001E6520);
GUEST_ENTRY_EU(0x001E65A8, func_001E6520);
GUEST_ENTRY_EU(0x001E65B4, func_001E6520);
GUEST_ENTRY_EU(0x001E65C0, func_001E6520);
GUEST_ENTRY_EU(0x001E65CC, func_001E6520);
GUEST_ENTRY_EU(0x001E65D8, func_001E6520);
GUEST_ENTRY_EU(0x001E65E4, func_001E6520);
GUEST_ENTRY_EU(0x001E65F0, func_001E6520);
GUEST_ENTRY_EU(0x001E65FC, func_001E6520);
GUEST_ENTRY_EU(0x001E6608, func_001E6520);
GUEST_ENTRY_EU(0x001E6614, func_001E6520);
GUEST_ENTRY_EU(0x001E6620, func_001E6520);
GUEST_ENTRY_EU(0x001E662C, func_001E6520);
GUEST_ENTRY_EU(0x001E6638, func_001E6520);
GUEST_ENTRY_EU(0x001E6644, func_001E6520);
GUEST_ENTRY_EU(0x001E6650, func_001E6520);
GUEST_ENTRY_EU(0x001E665C, func_001E6520);
GUEST_ENTRY_EU(0x001E6668, func_001E6520);
GUEST_ENTRY_EU(0x001E6674, func_001E6520);
GUEST_ENTRY_EU(0x001E6680, func_001E6520);
GUEST_ENTRY_EU(0x001E668C, func_001E6520);
GUEST_ENTRY_EU(0x001E6698, func_001E6520);
GUEST_ENTRY_EU(0x001E66A4, func_001E6520);
GUEST_ENTRY_EU(0x001E66B0, func_001E6520);
GUEST_ENTRY_EU(0x001E66BC, func_001E6520);
GUEST_ENTRY_EU(0x001E66C8, func_001E6520);
GUEST_ENTRY_EU(0x001E66D4, func_001E6520);
GUEST_ENTRY_EU(0x001E66E0, func_001E6520);

GUEST_FUNCTION_EU(0x001E67A0, 0x180, func_001E67A0) {
    u32 o = arg<0>(ctx), n = arg<1>(ctx) & 0xFFFF, value = arg<2>(ctx);
    // Ids past 48 and owners with no_requests set keep their requests and particles fields as they
    // were; the base's step still runs for them.
    if (n <= max_id && no_requests.get(ctx, o) == 0) {
        s32 variants = (s32)call(ctx, func_001724F0, self, n);
        if (variants <= 0) {
            // The zero list makes func_001E6520 mark the owner finished without further work.
            requests.set(ctx, o, 0);
            particles.set(ctx, o, 0);
        } else {
            u32 list = call(ctx, func_00100670, self, PoolOwner::size);
            if (list == 0) fatal(ctx, "mode manager set-up: no request list of %u bytes", PoolOwner::size);
            // The node base is built before the table pointer is written, and the virtual call at
            // slot +24 below goes through that pointer.
            clock_node_build(ctx, list);
            PoolOwner::vtable.set(ctx, list, PoolOwner::vt_class);
            PoolOwner::count.set(ctx, list, 0);
            requests.set(ctx, o, list);
            vcall(ctx, list, PoolOwner::vtable.offset, 24, self);
            for (s32 i = 0; i < variants; ++i) {
                poll(ctx);
                u32 r = call(ctx, func_00172480, self, n, (u32)i);
                if (r == ids_no_range) continue;
                u32 size = call(ctx, func_00172440, self, r);
                u32 w = ld<u32>(ctx, call(ctx, func_0013AA20, self) + 8);
                call(ctx, func_00170010, self, list, r, size, w, 0u);
            }
        }
    }
    call(ctx, func_002BAC40, self, o, n, value);
    // Cleared after the base's step on both paths, so that the next normal call of func_001E6520
    // does its work again.
    finished.set(ctx, o, 0);
}

}  // namespace guest
