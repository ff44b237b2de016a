// The transition mode's chains: each frame a chain of 18 links is laid out either taut along a
// path through three scene points of its manager, 0.6 apart, or at the entries of its transform
// table, which the transform chain steps from an anchor near the first point.
#include "guest/modes_d/chain_records.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
namespace Chain = modes_d::ChainRecord;
constexpr f32 chain_spacing = 0.6f, chain_eye = 0.01f, chain_spread = 0.01f;
constexpr u32 chain_taut_x = 0x004FFF6C, chain_taut_y = 0x004FFF70;  // gp-0x7804, gp-0x7800: radians
constexpr u32 chain_sim_x = 0x004FFF64, chain_sim_y = 0x004FFF68;    // gp-0x780C, gp-0x7808: radians
constexpr u32 chain_reference_table = 0x004A8ED0;  // 20-byte entries: x, y, z, -, u16 scene record id
constexpr u32 chain_reference_entry = 20, chain_reference_array = 30;
constexpr u32 chain_manager_count = 732, chain_manager_parts = 772, chain_manager_matrix = 912;
constexpr u32 chain_manager_vtable = 276, chain_manager_on = 236, chain_manager_vector = 244;
constexpr u32 chain_scene_matrix = 64, chain_scene_position = 112;
constexpr u32 chain_root_vtable = 16, chain_root_hide = 28;
bool g_chain_reference_logged = false;
}  // namespace

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // length of a vector's x, y, z
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // the point (0, 0, 0, 1)
GUEST_DECLARE_EU(func_00180B40);  // rotate a matrix about X
GUEST_DECLARE(func_0013AE00);  // rotate a matrix about Y
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // a scene record by id
GUEST_DECLARE2(func_0030B5E0, 0x0030B5E0, 0x003104A0);  // transform table entry
GUEST_DECLARE_EU(func_0030B390);  // transform table step
GUEST_DECLARE_EU(func_0030A700);  // step parameter defaults
GUEST_DECLARE_EU(func_0030A760);  // step parameter reference part
GUEST_DECLARE2(func_001E8950, 0x001E8950, 0x001EA790);  // the reference point count
GUEST_DECLARE_EU(func_003380E0);  // taut layout
GUEST_DECLARE_EU(func_00338880);  // simulated layout

static u32 chain_link(u32 r, u32 j) { return r + Chain::elements + 768 * j; }
static u32 chain_node(GuestContext* ctx, u32 link) { return ld<u32>(ctx, link + 4); }

// The link's RootObject slot +28: 0 shows it, 1 hides it.
static void chain_show(GuestContext* ctx, u32 link, u32 hide, u32 ra) {
    u32 root = ld<u32>(ctx, ld<u32>(ctx, link) + 256);
    vcall(ctx, root, chain_root_vtable, chain_root_hide, ra, hide);
}

// The rotation of a matrix: its rows 0 to 2, row 3 (0, 0, 0, 1.0).
static void chain_rotation(GuestContext* ctx, u32 out, u32 m) {
    for (u32 k = 0; k < 48; k += 16) st128(ctx, out + k, ld128(ctx, m + k));  // no poll: three rows
    modes_d_vec(ctx, out + 48, 0.0f, 0.0f, 0.0f, 1.0f);
}

// out = a + s * b in x, y and z, w 1.0.
static void chain_add(GuestContext* ctx, u32 out, u32 a, u32 b, f32 s) {
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, out + k, fadd(ld_f(ctx, a + k), fmul(s, ld_f(ctx, b + k))));  // no poll: x, y, z
    st_f(ctx, out + 12, 1.0f);
}

// out = a - b in x, y and z, w 1.0.
static void chain_sub(GuestContext* ctx, u32 out, u32 a, u32 b) {
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, out + k, fsub(ld_f(ctx, a + k), ld_f(ctx, b + k)));  // no poll: x, y, z
    st_f(ctx, out + 12, 1.0f);
}

// local = Ry * (Rx * local), the fixed turn of every link.
static void chain_turn(GuestContext* ctx, u32 local, u32 angle_x, u32 angle_y, u32 rx, u32 ra) {
    call(ctx, func_0013AEA0, ra, rx);
    call(ctx, func_00180B40, ra, rx, angle_x);
    call(ctx, func_002ABB90, ra, local, rx, local);
    call(ctx, func_0013AE00, ra, local, angle_y);
}

// func_00339040(record, manager, f12 step, 0, 0, anchor offset, second offset, mode flag): the
// chain's per-frame step; the Japanese one at 0x33E1B0 is the same (the European size).
GUEST_FUNCTION2(0x00339040, 0xC0, 0x0033E1B0, 0xC0, func_00339040) {
    u32 r = arg<0>(ctx), manager = arg<1>(ctx);
    if (Chain::held.get(ctx, r) != 0) return;
    if (ld<u16>(ctx, ld<u32>(ctx, manager + chain_manager_count) + 16) == 0) return;
    u32 table = ld<u32>(ctx, ld<u32>(ctx, manager + chain_manager_parts) + 52);
    u32 present = 0;
    const u16 ids[3] = {Chain::key0.get(ctx, r), Chain::key1.get(ctx, r), Chain::key2.get(ctx, r)};
    for (u16 id : ids) {  // no poll: three points
        u32 obj = ld<u32>(ctx, table + 16 * id);
        if (obj != 0 && (ld<u32>(ctx, obj + 8) & 0xFFFF) != 0) ++present;
    }
    if (present == 3 && (arg<6>(ctx) & 0xFF) == 0) {
        call(ctx, func_003380E0, self, r, manager, arg<4>(ctx));
    } else {
        call(ctx, func_00338880, self, r, manager, arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx), arg<6>(ctx),
             arg_f<0>(ctx));
    }
}

// func_003380E0(record, manager): the taut layout along the three scene points and one beyond.
GUEST_FUNCTION_EU(0x003380E0, 0x7A0, func_003380E0) {
    u32 r = arg<0>(ctx), manager = arg<1>(ctx);
    Frame f(ctx, 0x1E0);
    u32 r0 = f.at(0x00), g2 = f.at(0x40), pts = f.at(0x80), d = f.at(0xC0), w = f.at(0xD0), q = f.at(0xE0),
        u = f.at(0xF0), up = f.at(0x100), eye = f.at(0x110), to = f.at(0x120), look = f.at(0x130), rx = f.at(0x170),
        s = f.at(0x1B0);
    const u16 ids[3] = {Chain::key0.get(ctx, r), Chain::key1.get(ctx, r), Chain::key2.get(ctx, r)};
    chain_rotation(ctx, r0, call(ctx, func_00151560, self, manager, (u32)ids[0]) + chain_scene_matrix);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        modes_d_vec(ctx, pts + 16 * i, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        st128(ctx, pts + 16 * i, ld128(ctx, call(ctx, func_00151560, self, manager, (u32)ids[i]) + chain_scene_position));
    }
    // The fourth point lies one unit along the third point's local -X axis.
    chain_rotation(ctx, g2, call(ctx, func_00151560, self, manager, (u32)ids[2]) + chain_scene_matrix);
    modes_d_vec(ctx, s, -1.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_002ACE80, self, d, s, g2);
    chain_add(ctx, pts + 48, pts + 32, d, 1.0f);

    st128(ctx, w, ld128(ctx, pts));
    st128(ctx, q, ld128(ctx, pts));
    modes_d_vec(ctx, u, 0.0f, 0.0f, 0.0f, 1.0f);
    f32 budget = 0.0f;
    u32 n = 0;
    // The walk places links while they last; the budget it would still run down is its own.
    for (u32 k = 1; k <= 3 && n <= 17; ++k) {
        poll(ctx);
        u32 target = pts + 16 * k;
        chain_sub(ctx, d, target, w);
        call(ctx, func_002AD340, self, d);
        budget = fadd(budget, ret_f_of(ctx));
        while (budget >= chain_spacing) {
            poll(ctx);
            budget = fsub(budget, chain_spacing);
            if (n > 17) break;
            chain_sub(ctx, d, target, w);
            call(ctx, func_002AD410, self, d);
            chain_add(ctx, w, w, d, chain_spacing);
            u32 link = chain_link(r, n), node = chain_node(ctx, link);
            call(ctx, func_002A1E20, self, node);
            chain_sub(ctx, u, w, q);
            call(ctx, func_002AD410, self, u);
            st128(ctx, node + 48, ld128(ctx, w));
            st128(ctx, q, ld128(ctx, w));
            chain_show(ctx, link, 0, self);
            ++n;
        }
    }
    // The links the walk did not reach go on in a straight line past the last one.
    for (; n <= 17; ++n) {
        poll(ctx);
        u32 link = chain_link(r, n), node = chain_node(ctx, link);
        call(ctx, func_002A1E20, self, node);
        call(ctx, func_002AC130, self, node);
        chain_add(ctx, q, q, u, chain_spacing);
        st128(ctx, node + 48, ld128(ctx, q));
        chain_show(ctx, link, 0, self);
    }
    // Each link faces from its predecessor; the eye's offset keeps the direction defined when two coincide.
    st128(ctx, q, ld128(ctx, chain_node(ctx, chain_link(r, 0)) + 48));
    for (u32 j = 1; j <= 17; ++j) {
        poll(ctx);
        u32 node = chain_node(ctx, chain_link(r, j));
        call(ctx, func_002A1E20, self, node);
        u32 p = f.at(0x1C0);
        st128(ctx, p, ld128(ctx, node + 48));
        modes_d_vec(ctx, s, 0.0f, 0.0f, -1.0f, 1.0f);
        call(ctx, func_002ACE80, self, up, s, r0);
        modes_d_vec(ctx, eye, chain_eye, chain_eye, chain_eye, 1.0f);
        chain_sub(ctx, to, p, q);
        call(ctx, func_00147BE0, self, look, eye, to, up);
        for (u32 k = 0; k < 64; k += 16) st128(ctx, node + k, ld128(ctx, look + k));  // no poll: four rows
        chain_turn(ctx, node, chain_taut_x, chain_taut_y, rx, self);
        st128(ctx, q, ld128(ctx, p));
        st128(ctx, node + 48, ld128(ctx, p));
    }
    // Link 0 takes link 1's rotation and keeps its place.
    u32 n0 = chain_node(ctx, chain_link(r, 0)), n1 = chain_node(ctx, chain_link(r, 1));
    call(ctx, func_002A1E20, self, n0);
    for (u32 row = 0; row < 48; row += 16)  // no poll: three rows
        for (u32 k = 0; k < 12; k += 4) st<u32>(ctx, n0 + row + k, ld<u32>(ctx, n1 + row + k));  // no poll: three words
}

// func_00338880(record, manager, 0, 0, anchor offset, second offset, mode flag, f12 step): the
// layout at the transform table's entries, stepped while the manager reports the chain on.
GUEST_FUNCTION_EU(0x00338880, 0x7C0, func_00338880) {
    u32 r = arg<0>(ctx), manager = arg<1>(ctx), a = arg<4>(ctx), b = arg<5>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 table = r + Chain::entries;
    Frame f(ctx, 0x3C0);
    u32 mv = f.at(0x00), r0 = f.at(0x40), anchor = f.at(0x80), v = f.at(0x90), up = f.at(0xA0), s = f.at(0xB0),
        rot = f.at(0xC0), rx = f.at(0x100), param = f.at(0x140), unit = f.at(0x190), points = f.at(0x1A0);
    chain_rotation(ctx, mv, ld<u32>(ctx, manager + chain_manager_matrix));
    u32 first = call(ctx, func_00151560, self, manager, (u32)Chain::key0.get(ctx, r));
    chain_rotation(ctx, r0, first + chain_scene_matrix);
    call(ctx, func_002ACE80, self, v, a, r0);
    chain_add(ctx, anchor, first + chain_scene_position, v, 1.0f);
    vcall(ctx, manager, chain_manager_vtable, chain_manager_on, self);
    f32 on = ret_f_of(ctx);
    if (!(on == 0.0f)) {
        st128(ctx, call(ctx, func_0030B5E0, self, table, 0u) + 16, ld128(ctx, anchor));
        modes_d_vec(ctx, unit, 0.0f, 0.0f, 0.0f, 1.0f);
        call(ctx, func_0030A760, self, param + 48, 0u, 0u, 0u, 0u, unit);
        call(ctx, func_0030A700, self, param);
        call(ctx, func_00149480, self, param + 16);
        call(ctx, func_002ACE80, self, param + 16, b, mv);
        st_f(ctx, param + 32, chain_eye);
        vcall_args(ctx, manager, chain_manager_vtable, chain_manager_vector, self, v, manager);
        st_f(ctx, param + 36, ld_f(ctx, v + 4));
        st<u8>(ctx, param + 42, 1);
        st<u32>(ctx, param + 48, manager);
        st<u32>(ctx, param + 52, chain_reference_table);
        st<u32>(ctx, param + 56, points);
        u32 count = call(ctx, func_001E8950, self);
        st<u16>(ctx, param + 60, (u16)count);
        modes_d_vec(ctx, param + 64, 0.0f, 0.0f, 0.0f, 1.0f);
        for (u32 i = 0; i < chain_reference_array; ++i) {
            poll(ctx);
            modes_d_vec(ctx, points + 16 * i, 0.0f, 0.0f, 0.0f, 1.0f);
        }
        if (count > chain_reference_array && !g_chain_reference_logged) {
            g_chain_reference_logged = true;
            log_line("guest", "chain %08X: %u reference points for an array of %u; the rest are not placed", r, count,
                     chain_reference_array);
        }
        for (u32 i = 0; i < count && i < chain_reference_array; ++i) {
            poll(ctx);
            u32 e = chain_reference_table + chain_reference_entry * i;
            u32 rec = call(ctx, func_00158A30, self, manager, (u32)ld<u16>(ctx, e + 16));
            modes_d_vec(ctx, s, ld_f(ctx, e), ld_f(ctx, e + 4), ld_f(ctx, e + 8), 1.0f);
            chain_rotation(ctx, rot, rec + chain_scene_matrix);
            call(ctx, func_002ACE80, self, v, s, rot);
            chain_add(ctx, points + 16 * i, rec + chain_scene_position, v, 1.0f);
        }
        call(ctx, func_0030B390, self, table, param, step);
    }
    for (u32 j = 0; j < Chain::element_count; ++j) {
        poll(ctx);
        u32 link = chain_link(r, j);
        if (on == 0.0f) {
            chain_show(ctx, link, 1, self);
            continue;
        }
        u32 node = chain_node(ctx, link);
        call(ctx, func_002A1E20, self, node);
        call(ctx, func_002AC130, self, node);
        modes_d_vec(ctx, s, fmul(chain_spread, (f32)j), 0.0f, 0.0f, 1.0f);
        call(ctx, func_002ACE80, self, v, s, mv);
        u32 e = call(ctx, func_0030B5E0, self, table, j);
        u32 p = f.at(0x380);
        chain_add(ctx, p, e + 16, v, 1.0f);
        modes_d_vec(ctx, s, 0.0f, 0.0f, -1.0f, 1.0f);
        call(ctx, func_002ACE80, self, up, s, r0);
        st_f(ctx, up + 12, 1.0f);
        u32 eye = f.at(0x390);
        st128(ctx, eye, ld128(ctx, node + 48));
        call(ctx, func_00147BE0, self, node, eye, e + 32, up);
        chain_turn(ctx, node, chain_sim_x, chain_sim_y, rx, self);
        st128(ctx, node + 48, ld128(ctx, p));
        chain_show(ctx, link, 0, self);
    }
}

}  // namespace guest
