// Mesh draw records: from a mesh's format code, one of seventeen draw classes is created and its
// vertex streams are filled from the MeshRecord. Two-bone meshes are stored pre-transformed: each
// vertex carries its position and normal twice, once through each bone's bind matrix and scaled
// by that bone's weight. An instance shares the vertex storage of the record it is built from.
#include "guest/frame_core/frame_core.h"

namespace guest {

GUEST_DECLARE_EU(func_002B38F0);
GUEST_DECLARE_EU(func_002B5920);
GUEST_DECLARE_EU(func_002B4080);
GUEST_DECLARE_EU(func_002B4C60);
GUEST_DECLARE_EU(func_002B3C40);
GUEST_DECLARE_EU(func_002B5D30);
GUEST_DECLARE_EU(func_002B4430);
GUEST_DECLARE_EU(func_002B5070);
GUEST_DECLARE_EU(func_002B34F0);
GUEST_DECLARE_EU(func_002B7730);
GUEST_DECLARE_EU(func_002B47C0);
GUEST_DECLARE_EU(func_002B5460);
GUEST_DECLARE_EU(func_002B69F0);
GUEST_DECLARE_EU(func_002B6B50);
GUEST_DECLARE_EU(func_002B6810);
GUEST_DECLARE_EU(func_002B73D0);
GUEST_DECLARE_EU(func_002B7530);
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise xyz

namespace {
// Each of the five is the w of a stored vector: index 0 for a position before it goes through a
// bind matrix, 1 and 2 for the two positions of a full-weight vertex, 3 and 4 for its two normals.
constexpr u32 mesh_draw_k0 = 0x004FF7B0;  // five f32 constants of the two-bone builders

struct MeshDrawClass {
    u32 code;
    GuestFunction constructor;
    u32 bytes;
};
// Rows whose code has bit 0x00010000 set take 224 bytes, the others 160. A code is compared whole,
// so a new combination of bits needs its own row even when each bit is already in use.
constexpr MeshDrawClass mesh_draw_classes[17] = {
    {0x00000001, func_002B38F0, 160}, {0x00000111, func_002B5920, 160}, {0x00001001, func_002B4080, 160},
    {0x00001011, func_002B4C60, 160}, {0x00010001, func_002B3C40, 224}, {0x00010111, func_002B5D30, 224},
    {0x00011001, func_002B4430, 224}, {0x00011011, func_002B5070, 224}, {0x00110001, func_002B34F0, 224},
    {0x00110111, func_002B7730, 224}, {0x00111001, func_002B47C0, 224}, {0x00111011, func_002B5460, 224},
    {0x01010101, func_002B69F0, 224}, {0x01110101, func_002B6B50, 224}, {0x10000001, func_002B6810, 160},
    {0x20010101, func_002B73D0, 224}, {0x20110101, func_002B7530, 224},
};

const MeshDrawClass* mesh_draw_class(u32 code) {
    for (const MeshDrawClass& c : mesh_draw_classes)  // no poll: a host table
        if (c.code == code) return &c;
    return nullptr;
}

KV_INLINE f32 mesh_draw_k(GuestContext* ctx, u32 k) { return ld_f(ctx, mesh_draw_k0 + 4 * k); }

KV_INLINE u32 mesh_draw_element(GuestContext* ctx, GuestFunction getter, u32 o, u32 i, u32 self) {
    return call(ctx, getter, self, o, i);
}

void mesh_draw_store_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at + 0, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

// Appends the bone matrices of a palette (255 ends it) to the object's bone table and keeps the
// palette in the record.
void mesh_draw_bones(GuestContext* ctx, u32 record, u32 palette, u32 nodes, u32 self) {
    u32 table = call(ctx, func_00141440, self, record);
    for (u32 k = 0; k < 12; ++k) {
        poll(ctx);
        u8 g = ld<u8>(ctx, palette + k);
        // The end mark itself is not written to the record. func_00140230 therefore fills the
        // palette with 255 beforehand, so that a copied list of three bones still ends at its
        // fourth byte.
        if (g == 255) break;
        call(ctx, func_002B62F0, self, table, bone_world_matrix(nodes, g));
        st<u8>(ctx, record + MeshDrawRecord::palette + k, g);
    }
}

// Binds a stream of `dst` to the storage of the same stream of `src`, when `src` has one.
void mesh_draw_share(GuestContext* ctx, u32 src, u32 dst, GuestFunction getter, GuestFunction setup, u32 count,
                     u32 multiplier, u32 self) {
    // The address of element 0 is the start of the stream. The address is handed on and not the
    // data, so the source's storage has to outlive the object bound to it.
    u32 storage = call(ctx, getter, self, src, 0u);
    if (storage != 0) call(ctx, setup, self, dst, storage, count, multiplier, 0u);
}

// The mesh has no draw object to fill: a code without a draw class, or no memory for one.
bool mesh_draw_missing(GuestContext* ctx, u32 record, u32 o) {
    // One flag serves all records: after the first message later failures are silent, but the
    // result is still true and the caller must stop.
    if (o != 0) return false;
    static bool told = false;
    if (told) return true;
    told = true;
    log_line("mesh", "mesh record %08X (code %08X) has no draw object: not built (told once)", record, MeshDrawRecord::code.get(ctx, record));
    return true;
}
}  // namespace

// Answers 0 for a code without a class, whatever the object field holds. func_00140E10 returns
// before it writes that field when the code is unknown, so the field may still have an old value.
GUEST_FUNCTION_EU(0x00141500, 0x100, func_00141500) {
    u32 record = arg<0>(ctx);
    ret(ctx, mesh_draw_class(MeshDrawRecord::code.get(ctx, record)) ? MeshDrawRecord::object.get(ctx, record) : 0u);
}

GUEST_FUNCTION_EU(0x00141440, 0xC0, func_00141440) {
    u32 record = arg<0>(ctx);
    u32 code = MeshDrawRecord::code.get(ctx, record);
    ret(ctx, mesh_draw_class(code) && (code & mesh_skinned) ? MeshDrawRecord::object.get(ctx, record) : 0u);
}

// Creates the draw object for a code and stores it in the record. An unknown code leaves the
// record as it was; a failed allocation stores 0, which the later lookups report as no object. The
// flags go through virtual slot 12, so the constructor has to run first.
GUEST_FUNCTION_EU(0x00140E10, 0x520, func_00140E10) {
    u32 record = arg<0>(ctx), code = arg<1>(ctx), count = arg<2>(ctx), flags = arg<3>(ctx);
    const MeshDrawClass* c = mesh_draw_class(code);
    if (c == nullptr) return;
    u32 o = call(ctx, func_00100670, self, c->bytes);
    if (o != 0) call(ctx, c->constructor, self, o, count);
    MeshDrawRecord::object.set(ctx, record, o);
    if (mesh_draw_missing(ctx, record, o)) return;
    vcall(ctx, o, 0, 12, self, flags);
}

// Builds a record from a mesh in a fixed order: create the object, fill its streams and bones,
// then pass the vertex count to virtual slot 28. The record's code must be set beforehand, since
// the class and the streams are chosen from it.
GUEST_FUNCTION_EU(0x001416F0, 0xB0, func_001416F0) {
    u32 record = arg<0>(ctx), mesh = arg<1>(ctx), flag = arg<2>(ctx), nodes = arg<3>(ctx), binds = arg<4>(ctx);
    u32 code = MeshDrawRecord::code.get(ctx, record);
    // Code 0x00000111 contains 0x10 and gives 0x1C, or 0x5C with a nonzero flag; code 0x00011001
    // has none of the three bits and gives 0x0C.
    u32 flags = 0x0C | ((code & 0x11000010) ? 0x10 : 0) | (flag != 0 ? 0x40 : 0);
    u32 count = MeshRecord::vertex_count.get(ctx, mesh);
    call(ctx, func_00140E10, self, record, code, count, flags);
    u32 o = call(ctx, func_00141500, self, record);
    if (mesh_draw_missing(ctx, record, o)) return;
    call(ctx, func_00140A80, self, record, mesh, nodes, binds);
    vcall(ctx, o, 0, 28, self, count);
}

// One-bone vertices are copied as they stand; two-bone vertices are resolved by func_00141330 and
// written by func_00140920 and func_00140580. The bones are appended once, after the loop. The
// object must exist already, which func_001416F0 checks before it calls.
GUEST_FUNCTION_EU(0x00140A80, 0x390, func_00140A80) {
    u32 record = arg<0>(ctx), mesh = arg<1>(ctx), nodes = arg<2>(ctx), binds = arg<3>(ctx);
    u32 o = MeshDrawRecord::object.get(ctx, record);
    u32 f = MeshDrawRecord::code.get(ctx, record);
    u32 n = MeshRecord::vertex_count.get(ctx, mesh);
    Frame frame(ctx, 0x20);
    u32 out = frame.at(0);  // gA, gB, lA, lB (u16), wA, wB (f32)
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 e = mesh_draw_element(ctx, func_002A2B00, o, i, self);
        u32 position = MeshRecord::positions.get(ctx, mesh) + 16 * i;
        u32 p = mesh_draw_element(ctx, func_002A2BB0, o, i, self);
        if (!(f & mesh_two_bones)) {
            st128(ctx, p, ld128(ctx, position));
            if (f & mesh_normals)
                st<u64>(ctx, mesh_draw_element(ctx, func_002A2B80, o, i, self), ld<u64>(ctx, MeshRecord::normals.get(ctx, mesh) + 8 * i));
            if ((f & mesh_skinned) && e != 0) {
                u32 a = ld<u8>(ctx, MeshRecord::bone_indices.get(ctx, mesh) + 4 * i);
                // Bit 15 is kept and the bone index is stored times 4 below it: index 5 gives 20,
                // or 0x8014 where the bit was set.
                st<u16>(ctx, e + 6, (u16)((ld<u16>(ctx, e + 6) & 0x8000) | (4 * a)));
            }
        } else {
            // The callee takes the vertex index as 16 bits. It returns palette entries, which
            // choose the bind matrices, and mesh-local indices, which go into the vertex words;
            // the two must not be exchanged.
            call(ctx, func_00141330, self, mesh, i, out, out + 2, out + 4, out + 6, out + 8, out + 12);
            u32 ga = ld<u16>(ctx, out), gb = ld<u16>(ctx, out + 2), la = ld<u16>(ctx, out + 4), lb = ld<u16>(ctx, out + 6);
            f32 wa = ld_f(ctx, out + 8), wb = ld_f(ctx, out + 12);
            call(ctx, func_00140920, self, o, mesh, i, binds + 64 * ga, binds + 64 * gb, wa, wb);
            if (f & mesh_normals) call(ctx, func_00140580, self, o, mesh, i, binds + 64 * ga, binds + 64 * gb, wa, wb);
            if (e != 0) {
                st<u16>(ctx, e + 6, (u16)((ld<u16>(ctx, e + 6) & 0x8000) | ((4 * la) & 0x7FFC)));
                st<u16>(ctx, e + 4, (u16)((ld<u16>(ctx, e + 4) & 0x8000) | ((4 * lb) & 0x7FFC)));
            }
        }
        if (f & mesh_colours)
            st<u32>(ctx, mesh_draw_element(ctx, func_002A2B20, o, i, self), ld<u32>(ctx, MeshRecord::colours.get(ctx, mesh) + 4 * i));
        if (f & mesh_texcoords)
            st<u64>(ctx, mesh_draw_element(ctx, func_002A2B50, o, i, self), ld<u64>(ctx, MeshRecord::texcoords.get(ctx, mesh) + 8 * i));
        // A source w other than 1.0 is treated as a mark on the vertex. It moves to bit 15 of the
        // word at +6, and a copied one-bone position gets w 1.0 back. The bone writes above keep
        // bit 15, and nothing in this loop clears it.
        if (ld_f(ctx, position + 12) != 1.0f) {
            if (!(f & mesh_two_bones)) st_f(ctx, p + 12, 1.0f);
            if (e != 0) st<u16>(ctx, e + 6, (u16)(ld<u16>(ctx, e + 6) | 0x8000));
        }
    }
    if (f & mesh_skinned) mesh_draw_bones(ctx, record, mesh + MeshRecord::palette, nodes, self);
}

// Resolves the two bones of a vertex. Local indices 2 and 255, with palette entry 2 equal to 7,
// give bone 7 twice, local index 2 twice and the weights 1 and 0. Two different bones keep the
// weights of the mesh as they are.
GUEST_FUNCTION_EU(0x00141330, 0x110, func_00141330) {
    u32 mesh = arg<0>(ctx), i = arg<1, u16>(ctx);
    u32 r = MeshRecord::bone_indices.get(ctx, mesh) + 4 * i, w = MeshRecord::weights.get(ctx, mesh) + 8 * i;
    u32 la = ld<u8>(ctx, r), lb = ld<u8>(ctx, r + 1);
    u32 ga = la == 255 ? 255 : ld<u8>(ctx, mesh + MeshRecord::palette + la);
    u32 gb = lb == 255 ? 255 : ld<u8>(ctx, mesh + MeshRecord::palette + lb);
    f32 wa = ld_f(ctx, w), wb = ld_f(ctx, w + 4);
    if (ga == 255 && gb != 255) {
        ga = gb, la = lb, wa = 0.0f, wb = 1.0f;
    } else if (gb == 255 && ga != 255) {
        gb = ga, lb = la, wb = 0.0f, wa = 1.0f;
    } else if (ga == gb) {
        // This also catches two missing bones, both 255. With weight 1 the position and normal
        // builders do not read a bind matrix, so none is fetched for 255.
        wa = 1.0f, wb = 0.0f;
    }
    st<u16>(ctx, arg<2>(ctx), (u16)ga);
    st<u16>(ctx, arg<3>(ctx), (u16)gb);
    st<u16>(ctx, arg<4>(ctx), (u16)la);
    st<u16>(ctx, arg<5>(ctx), (u16)lb);
    st_f(ctx, arg<6>(ctx), wa);
    st_f(ctx, arg<7>(ctx), wb);
}

GUEST_FUNCTION_EU(0x00140920, 0x160, func_00140920) {
    u32 o = arg<0>(ctx), mesh = arg<1>(ctx), i = arg<2>(ctx), bind_a = arg<3>(ctx), bind_b = arg<4>(ctx);
    f32 wa = arg_f<0>(ctx), wb = arg_f<1>(ctx);
    u32 position = MeshRecord::positions.get(ctx, mesh) + 16 * i;
    f32 x = ld_f(ctx, position), y = ld_f(ctx, position + 4), z = ld_f(ctx, position + 8);
    Frame f(ctx, 0x40);
    u32 pv = f.at(0), first = f.at(0x10), second = f.at(0x20);
    // The comparison can be exact because func_00141330 writes 1.0 itself when a single bone is
    // left. Such a vertex keeps its untransformed position in the first vector and has zero x, y
    // and z in the second.
    if (wa == 1.0f || wb == 1.0f) {
        mesh_draw_store_vec(ctx, first, x, y, z, mesh_draw_k(ctx, 1));
        mesh_draw_store_vec(ctx, second, 0.0f, 0.0f, 0.0f, mesh_draw_k(ctx, 2));
    } else {
        mesh_draw_store_vec(ctx, pv, x, y, z, mesh_draw_k(ctx, 0));
        call(ctx, func_002ACE80, self, first, pv, bind_a);
        call(ctx, func_002ACFD0, self, first, first, wa);
        call(ctx, func_002ACE80, self, second, pv, bind_b);
        call(ctx, func_002ACFD0, self, second, second, wb);
    }
    u32 to = mesh_draw_element(ctx, func_002A2BB0, o, i, self);
    st128(ctx, to, ld128(ctx, first));
    st128(ctx, to + 16, ld128(ctx, second));
}

// Normals are signed 16-bit fixed point with 4096 for 1.0, so 2048 is read as 0.5. The result is
// two such normals side by side.
GUEST_FUNCTION_EU(0x00140580, 0x3A0, func_00140580) {
    u32 o = arg<0>(ctx), mesh = arg<1>(ctx), i = arg<2>(ctx), bind_a = arg<3>(ctx), bind_b = arg<4>(ctx);
    f32 wa = arg_f<0>(ctx), wb = arg_f<1>(ctx);
    u32 normal = MeshRecord::normals.get(ctx, mesh) + 8 * i;
    f32 nx = fdiv(cvt_s_w(ld<s16>(ctx, normal)), 4096.0f), ny = fdiv(cvt_s_w(ld<s16>(ctx, normal + 2)), 4096.0f),
        nz = fdiv(cvt_s_w(ld<s16>(ctx, normal + 4)), 4096.0f);
    Frame f(ctx, 0xC0);
    u32 nv = f.at(0), first = f.at(0x10), second = f.at(0x20), ma = f.at(0x40), mb = f.at(0x80);
    if (wa == 1.0f || wb == 1.0f) {
        mesh_draw_store_vec(ctx, first, nx, ny, nz, mesh_draw_k(ctx, 3));
        mesh_draw_store_vec(ctx, second, 0.0f, 0.0f, 0.0f, mesh_draw_k(ctx, 4));
    } else {
        mesh_draw_store_vec(ctx, nv, nx, ny, nz, 1.0f);
        // The bind matrices without their translation.
        const u32 bind[2] = {bind_a, bind_b}, local[2] = {ma, mb}, result[2] = {first, second};
        const f32 weight[2] = {wa, wb};
        for (u32 k = 0; k < 2; ++k) {  // no poll: the two bones
            // Three rows are copied and the fourth becomes 0, 0, 0, 1. The normal has w 1.0, so a
            // translation left there would bend its direction.
            for (u32 r = 0; r < 3; ++r) st128(ctx, local[k] + 16 * r, ld128(ctx, bind[k] + 16 * r));  // no poll: three rows
            mesh_draw_store_vec(ctx, local[k] + 48, 0.0f, 0.0f, 0.0f, 1.0f);
            call(ctx, func_002ACE80, self, result[k], nv, local[k]);
            // Normalising has to come before scaling: the other way round it would take the weight
            // out again.
            call(ctx, func_002AD410, self, result[k]);
            call(ctx, func_002ACFD0, self, result[k], result[k], weight[k]);
        }
    }
    u32 to = mesh_draw_element(ctx, func_002A2B80, o, i, self);
    for (u32 c = 0; c < 8; ++c) {  // no poll: eight components
        u32 from = (c < 4 ? first : second) + 4 * (c & 3);
        // floorf rounds downward below zero too: -0.3 becomes -1, where truncation would give 0.
        // Component 5 is the y of the second normal and lands at byte 10.
        call(ctx, floorf, self, fmul(ld_f(ctx, from), 4096.0f));
        st<u16>(ctx, to + 2 * c, (u16)cvt_w_s(ret_f_of(ctx)));
    }
}

// Builds dst as an instance of src: a draw object with its own bone table, whose streams point to
// the vertex data of src. The given code decides which streams are bound, and one that src lacks
// is skipped.
GUEST_FUNCTION_EU(0x00140230, 0x330, func_00140230) {
    u32 dst_record = arg<0>(ctx), src_record = arg<1>(ctx), nodes = arg<2>(ctx), code = arg<3>(ctx);
    MeshDrawRecord::code.set(ctx, dst_record, code);
    u32 src = call(ctx, func_00141500, self, src_record);
    if (mesh_draw_missing(ctx, src_record, src)) return;
    u32 n = VertexStream::vertex_count.get(ctx, src);
    u32 flags = vcall(ctx, src, 0, 8, self);
    // Created with a vertex count of 0, because the streams are bound to existing storage below.
    call(ctx, func_00140E10, self, dst_record, code, 0u, flags);
    u32 dst = call(ctx, func_00141500, self, dst_record);
    if (mesh_draw_missing(ctx, dst_record, dst)) return;
    bool two = (code & mesh_two_bones) != 0;
    // A two-bone stream has two vectors per vertex: 100 vertices are bound as 200 elements with
    // multiplier 2. Texture coordinates and colours stay at one per vertex.
    mesh_draw_share(ctx, src, dst, func_002A2BB0, func_002A2F00, two ? 2 * n : n, two ? 2 : 1, self);
    if (code & mesh_normals) mesh_draw_share(ctx, src, dst, func_002A2B80, func_002A2E40, two ? 2 * n : n, two ? 2 : 1, self);
    if (code & mesh_texcoords) mesh_draw_share(ctx, src, dst, func_002A2B50, func_002A2D80, n, 1, self);
    if (code & mesh_colours) mesh_draw_share(ctx, src, dst, func_002A2B20, func_002A2CC0, n, 1, self);
    mesh_draw_share(ctx, src, dst, func_002A2B00, func_002A2BE0, n, 1, self);
    if (code & mesh_skinned) {
        for (u32 k = 0; k < 12; ++k) st<u8>(ctx, dst_record + MeshDrawRecord::palette + k, 255);  // no poll: twelve bytes
        mesh_draw_bones(ctx, dst_record, src_record + MeshDrawRecord::palette, nodes, self);
    }
    vcall(ctx, dst, 0, 12, self, vcall(ctx, src, 0, 8, self));
    vcall(ctx, dst, 0, 28, self, n);
    MeshDrawRecord::source.set(ctx, dst_record, src_record);
}

GUEST_FUNCTION_EU(0x00140560, 0x20, func_00140560) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx), nodes = arg<2>(ctx);
    call(ctx, func_00140230, self, dst, src, nodes, MeshDrawRecord::code.get(ctx, src));
}

// A nonzero selector sends the value to virtual slot 12, which also takes the creation flags; zero
// sends it to slot 16. A record without an object is passed over silently.
GUEST_FUNCTION_EU(0x00141600, 0x70, func_00141600) {
    u32 record = arg<0>(ctx), selector = arg<1>(ctx), value = arg<2>(ctx);
    u32 o = call(ctx, func_00141500, self, record);
    if (o != 0) vcall(ctx, o, 0, selector != 0 ? 12 : 16, self, value);
}

GUEST_FUNCTION_EU(0x00141670, 0x40, func_00141670) {
    u32 record = arg<0>(ctx), owner = arg<1>(ctx);
    u32 o = call(ctx, func_00141500, self, record);
    if (o != 0) call(ctx, func_002A27A0, self, owner, o);
}

GUEST_FUNCTION_EU(0x001416B0, 0x40, func_001416B0) {
    u32 record = arg<0>(ctx), owner = arg<1>(ctx);
    u32 o = call(ctx, func_00141500, self, record);
    if (o != 0) call(ctx, func_002A27F0, self, owner, o);
}

}  // namespace guest
