// Chains: the objects built from a chain table, their accessors and releases, the walk that steps
// every node under the chain's force within its segment length and bend limit, the push out of
// the body spheres, and the per-frame anchoring and write-back into the bound records.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // release an array block
GUEST_DECLARE(func_001004B0);     // release a heap block
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_0013ADA0);  // matrix copy over the identity
GUEST_DECLARE(func_0013AE00);  // rotate about y
GUEST_DECLARE(func_0013AEA0);  // the static identity
GUEST_DECLARE_EU(func_00142850);  // inverse of a record's accumulated transform
// Where a declaration carries two addresses, the first is the European one and the second the
// Japanese one, as with func_0030B650 and its copy at 0x00310510.
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // (0, 0, 0, 1)
GUEST_DECLARE2(func_00149700, 0x00149700, 0x00149900);  // segment against sphere
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // a record by index
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // a record's index by name
GUEST_DECLARE_EU(func_00180B40);  // rotate about x
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE_EU(func_002ABA40);  // rigid inverse
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // scale a vector
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // length of xyz
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise xyz
GUEST_DECLARE(strcmp);
GUEST_DECLARE_EU(func_0030A660);  // Chain constructor
GUEST_DECLARE_EU(func_0030A700);  // Chain defaults
GUEST_DECLARE_EU(func_0030A760);  // collider set-up
GUEST_DECLARE_EU(func_0030A7A0);  // write-back
GUEST_DECLARE_EU(func_0030B290);  // rig set-up
GUEST_DECLARE_EU(func_0030B390);  // walk
GUEST_DECLARE2(func_0030B650, 0x0030B650, 0x00310510);  // node array
GUEST_DECLARE_EU(func_0030B7D0);  // node array release
GUEST_DECLARE_EU(func_0030B830);  // node step
GUEST_DECLARE_EU(func_0030BE70);  // sweep
GUEST_DECLARE_EU(func_0030C1A0);  // push-out

namespace {

constexpr u32 chain_name_skip = 0x003E8750;  // the address of the name no bound record is flagged for
// The step copies the first of these as a raw word into the velocity's w; the other two are passed
// to the rotation routines by address, not by value.
constexpr u32 chain_velocity_w = 0x004FFEC0, chain_angle_y = 0x004FFEC4, chain_angle_x = 0x004FFEC8;
// Bounded by the stack frame of the set builder: 32 record addresses take 0x80 bytes from 0x10,
// ending at 0x90, below the root offset at 0xA0. Raising it means enlarging that frame and moving
// the offset.
constexpr u32 chain_max_links = 32;
constexpr u32 chain_ctor = 0x0030A660, chain_dtor = 0x001E7E20, chain_node_ctor = 0x0030C3E0,
              chain_node_dtor = 0x0030C390;

// A host-side copy of a guest vector. Arithmetic on it changes nothing in guest memory until
// chain_st writes it back.
struct V4 {
    f32 x, y, z, w;
};
V4 chain_ld(GuestContext* ctx, u32 a) { return {ld_f(ctx, a), ld_f(ctx, a + 4), ld_f(ctx, a + 8), ld_f(ctx, a + 12)}; }
void chain_st(GuestContext* ctx, u32 a, V4 v) {
    st_f(ctx, a, v.x);
    st_f(ctx, a + 4, v.y);
    st_f(ctx, a + 8, v.z);
    st_f(ctx, a + 12, v.w);
}
// The result's w is set to 1.0 rather than computed, so a difference still goes through a matrix
// as a point: a translation row would shift it unless it is cleared first.
V4 chain_sub(V4 a, V4 b) { return {fsub(a.x, b.x), fsub(a.y, b.y), fsub(a.z, b.z), 1.0f}; }
V4 chain_add(V4 a, V4 b) { return {fadd(a.x, b.x), fadd(a.y, b.y), fadd(a.z, b.z), 1.0f}; }
// y² + x² + z², in that order.
f32 chain_square(V4 d) { return fadd(fadd(fmul(d.y, d.y), fmul(d.x, d.x)), fmul(d.z, d.z)); }

// The vector routines of the engine, over a scratch vector of the caller's frame.
V4 chain_scale(GuestContext* ctx, u32 self, u32 tmp, V4 v, f32 s) {
    // The engine routine works on guest memory, so the vector goes out through tmp and comes back
    // by value. That is why nested calls can share one tmp: each has finished with it before the
    // next one writes.
    chain_st(ctx, tmp, v);
    call(ctx, func_002ACFD0, self, tmp, tmp, s);
    return chain_ld(ctx, tmp);
}
V4 chain_normalise(GuestContext* ctx, u32 self, u32 tmp, V4 v) {
    chain_st(ctx, tmp, v);
    call(ctx, func_002AD410, self, tmp);
    return chain_ld(ctx, tmp);
}
f32 chain_length(GuestContext* ctx, u32 self, u32 tmp, V4 v) {
    chain_st(ctx, tmp, v);
    call(ctx, func_002AD340, self, tmp);
    return ret_f_of(ctx);
}
V4 chain_transform(GuestContext* ctx, u32 self, u32 tmp, V4 v, u32 m) {
    chain_st(ctx, tmp, v);
    call(ctx, func_002ACE80, self, tmp, tmp, m);
    return chain_ld(ctx, tmp);
}
// a + normalised(d) x s, w 1.0.
V4 chain_toward(GuestContext* ctx, u32 self, u32 tmp, V4 a, V4 d, f32 s) {
    // The inner call returns its unit vector before the scaling reuses tmp. With a = (0, 2, 0), d
    // = (3, 0, 0) and s = 2 the result is (2, 2, 0).
    V4 n = chain_scale(ctx, self, tmp, chain_normalise(ctx, self, tmp, d), s);
    return chain_add(a, n);
}

// The array base is read afresh on each call and i is not compared with the count, so the caller
// keeps i within the array.
u32 chain_node(GuestContext* ctx, u32 list, u32 i) { return ChainNodeList::nodes.get(ctx, list) + sprite_chain::ChainNode::size * i; }
void chain_unit(GuestContext* ctx, u32 a) { chain_st(ctx, a, {0.0f, 0.0f, 0.0f, 1.0f}); }

// Each flag lets its message out once for the whole run, not once per chain, so a silent log does
// not show that later chains were built.
bool g_chain_long_logged = false, g_chain_name_logged = false, g_chain_alloc_logged = false,
     g_chain_short_logged = false;

}  // namespace

// ---- Objects and tables ------------------------------------------------------------------------

// The set from a chain table: the chains, each rig bound to the records its links name, and the
// segment lengths, bend radii and collision flags of the links.
// The Japanese build at 0x30F240 takes the same steps (its size is the European one); where its
// chain constructor lies there is not known.
GUEST_FUNCTION2(0x0030A380, 0x2E0, 0x0030F240, 0x2E0, func_0030A380) {
    u32 set = arg<0>(ctx), owner = arg<1>(ctx), table = arg<2>(ctx);
    ChainSet::table.set(ctx, set, table);
    u32 n_chains = ld<u16>(ctx, table);
    // The block is 16 bytes larger than the chains need. The address to use afterwards is the one
    // the array construction returns, not the block's own.
    u32 block = call(ctx, func_00100530, self, n_chains * Chain::size + 16);
    u32 chains = 0;
    if (block != 0)
        chains = call(ctx, func_00102580, self, block, eu_data(ctx, chain_ctor, "the chain constructor"),
                      rel(chain_dtor, 0x001E9840u), Chain::size, n_chains);
    // Stored before the test, so a set whose allocation failed holds 0 here.
    ChainSet::chains.set(ctx, set, chains);
    if (chains == 0) {
        if (!g_chain_alloc_logged) {
            g_chain_alloc_logged = true;
            log_line("guest", "chain set: no memory for %u chains; none built", n_chains);
        }
        return;
    }
    Frame f(ctx, 0xC0);
    u32 records = f.at(0x10), offset = f.at(0xA0);
    for (u32 i = 0; i < ld<u16>(ctx, table); ++i) {
        poll(ctx);
        // The table holds a chain count and, at +4, an array of entry addresses. An entry has its
        // link count at +0, the links at +4, damping at +8, force from +12 and root offset from
        // +24. A link is 16 bytes: name address, length, bend radius and a collision byte.
        u32 e = ld<u32>(ctx, ld<u32>(ctx, table + 4) + 4 * i);
        u32 chain = chains + Chain::size * i;
        u32 n = ld<u16>(ctx, e);
        if (n > chain_max_links) {
            if (!g_chain_long_logged) {
                g_chain_long_logged = true;
                log_line("guest", "chain set: a chain of %u links; the first %u are built", n, chain_max_links);
            }
            // Cut before the links are read, so the later links are ignored altogether and link 31
            // becomes the last one, the one that also sets up the tip.
            n = chain_max_links;
        }
        u32 links = ld<u32>(ctx, e + 4);
        bool named = true;
        // All the names are resolved before the rig is touched, so a chain that fails here stays
        // as its constructor left it, with no nodes and a count of 0.
        for (u32 j = 0; j < n; ++j) {
            poll(ctx);
            u32 index = call(ctx, func_00151580, self, owner, ld<u32>(ctx, links + 16 * j)) & 0xFFFF;
            // 0xFFFF is the index for a name that was not found; the result is masked to 16 bits
            // so that this comparison holds whatever the upper half contains.
            if (index == 0xFFFF) {
                named = false;
                break;
            }
            st<u32>(ctx, records + 4 * j, call(ctx, func_00151560, self, owner, index));
        }
        // A link naming no record would bind a node outside the record array: the chain is left.
        if (!named) {
            if (!g_chain_name_logged) {
                g_chain_name_logged = true;
                char name[40];
                guest_string(ctx, ld<u32>(ctx, links), name, sizeof name);
                log_line("guest", "chain set: a chain names a record its owner lacks; chain %u is not built", i);
            }
            // Only this chain is skipped; the ones after it are still built and keep their own
            // places in the array.
            continue;
        }
        chain_st(ctx, offset, {ld_f(ctx, e + 24), ld_f(ctx, e + 28), ld_f(ctx, e + 32), 1.0f});
        u32 rig = chain + Chain::rig;
        call(ctx, func_0030B290, self, rig, n, owner, records, offset);
        // The rig set-up returns no status, so the node address is the sign of failure. Unlike an
        // unknown name, this ends the whole build, and the chains after it keep their constructed
        // state.
        if (ChainNodeList::nodes.get(ctx, rig) == 0) {
            if (!g_chain_alloc_logged) {
                g_chain_alloc_logged = true;
                log_line("guest", "chain set: no memory for the nodes of chain %u; the build stops", i);
            }
            return;
        }
        // The table's values go in after the rig set-up because that creates the nodes and gives
        // them a length of 1.0, which the loop below replaces.
        Chain::damping.set(ctx, chain, ld_f(ctx, e + 8));
        chain_st(ctx, chain + Chain::force, {ld_f(ctx, e + 12), ld_f(ctx, e + 16), ld_f(ctx, e + 20), 1.0f});
        for (u32 k = 0; k < n; ++k) {
            poll(ctx);
            u32 link = links + 16 * k, node = chain_node(ctx, rig, k);
            sprite_chain::ChainNode::length.set(ctx, node, ld_f(ctx, link + 4));
            sprite_chain::ChainNode::bend.set(ctx, node, ld_f(ctx, link + 8));
            sprite_chain::ChainNode::collides.set(ctx, node, ld<u8>(ctx, link + 12) != 0 ? 1 : 0);
            // There is one node more than there are links, so the last link serves twice. With 4
            // links, nodes 0 to 3 take links 0 to 3 and node 4 takes the bend and collision flag
            // of link 3; its length stays at the 1.0 from the node array set-up.
            if (k == n - 1) {
                u32 tip = chain_node(ctx, rig, n);
                sprite_chain::ChainNode::bend.set(ctx, tip, ld_f(ctx, link + 8));
                sprite_chain::ChainNode::collides.set(ctx, tip, ld<u8>(ctx, link + 12) != 0 ? 1 : 0);
            }
        }
    }
}

// Builds one element for the array construction. The collider starts with no spheres and a
// direction of (0, 0, 0, 1), and the rig starts empty, so its loops over the count do nothing
// until func_0030B290 fills it.
GUEST_FUNCTION_EU(0x0030A660, 0xA0, func_0030A660) {
    u32 chain = arg<0>(ctx);
    Frame f(ctx, 0x30);
    u32 v = f.at(0x10);
    call(ctx, func_00149480, self, chain + Chain::force);
    call(ctx, func_00149480, self, v);
    call(ctx, func_0030A760, self, chain + Chain::collider, 0u, 0u, 0u, 0u, v);
    call(ctx, func_0030A700, self, chain);
    u32 rig = chain + Chain::rig;
    // The rig is built in two layers: first the list's table with empty fields, as in
    // func_0030B810, then the rig's own table over it. The second store has to come last, or the
    // object would keep the list's virtual calls.
    ChainNodeList::vtable.set(ctx, rig, ChainNodeList::vt_list);
    ChainNodeList::nodes.set(ctx, rig, 0);
    ChainNodeList::count.set(ctx, rig, 0);
    ChainNodeList::vtable.set(ctx, rig, ChainRig::vt_rig);
    ChainRig::owner.set(ctx, rig, 0);
    ChainRig::records.set(ctx, rig, 0);
    chain_unit(ctx, rig + ChainRig::root_offset);
    ret(ctx, chain);
}

// Resets the chain's settings and its collider's sphere fields, but leaves the collider's
// direction and the rig alone. A y limit of 0 keeps stepped nodes from going above y = 0, and a
// damping of 0 wipes out a node's velocity at the end of each step until the table supplies
// another factor.
GUEST_FUNCTION_EU(0x0030A700, 0x60, func_0030A700) {
    u32 chain = arg<0>(ctx);
    Chain::float0.set(ctx, chain, 0.1f);
    chain_unit(ctx, chain + Chain::force);
    Chain::damping.set(ctx, chain, 0.0f);
    Chain::y_limit.set(ctx, chain, 0.0f);
    u32 c = chain + Chain::collider;
    ChainCollider::word.set(ctx, c, 0);
    ChainCollider::records.set(ctx, c, 0);
    ChainCollider::centres.set(ctx, c, 0);
    ChainCollider::count.set(ctx, c, 0);
    Chain::first.set(ctx, chain, 0);
    Chain::scaled_force.set(ctx, chain, 0);
}

// The collider keeps the two addresses it is given and copies no sphere data, so both arrays must
// outlive its use. Records are 20 bytes apart with the radius at +12, centres are 16 bytes apart,
// and the count is cut to 16 bits. The direction alone is copied, as a full quadword.
GUEST_FUNCTION_EU(0x0030A760, 0x40, func_0030A760) {
    u32 c = arg<0>(ctx);
    ChainCollider::word.set(ctx, c, arg<1>(ctx));
    ChainCollider::records.set(ctx, c, arg<2>(ctx));
    ChainCollider::centres.set(ctx, c, arg<3>(ctx));
    ChainCollider::count.set(ctx, c, (u16)arg<4>(ctx));
    st128(ctx, c + ChainCollider::direction, ld128(ctx, arg<5>(ctx)));
    ret(ctx, c);
}

// The rig: n + 1 nodes, the owner, the root offset and the bound records, each but the one of
// the skipped name flagged.
GUEST_FUNCTION_EU(0x0030B290, 0x100, func_0030B290) {
    u32 rig = arg<0>(ctx), n = arg<1>(ctx) & 0xFFFF, owner = arg<2>(ctx), records = arg<3>(ctx), offset = arg<4>(ctx);
    // A failed node allocation is not caught here: the owner and records are still filled in, and
    // the caller checks the node address afterwards.
    call(ctx, func_0030B650, self, rig, (n + 1) & 0xFFFF);
    ChainRig::owner.set(ctx, rig, owner);
    st128(ctx, rig + ChainRig::root_offset, ld128(ctx, offset));
    u32 array = call(ctx, func_00100530, self, n * 4);
    // With no links the allocation is for 0 bytes, so a null result is accepted in that case
    // alone.
    if (array == 0 && n != 0) fatal(ctx, "chain rig: no memory for %u record addresses (func_0030B290)", n);
    ChainRig::records.set(ctx, rig, array);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 record = ld<u32>(ctx, records + 4 * k);
        st<u32>(ctx, array + 4 * k, record);
        // The compare returns 0 for equal names, so the byte at +272 is set on each record whose
        // name at +166 differs from the skipped one. It is never cleared here.
        if (call(ctx, strcmp, self, record + 166, ld<u32>(ctx, chain_name_skip)) != 0) st<u8>(ctx, record + 272, 1);
    }
}

// The node array and its two accessors below: the Japanese copies at 0x310510, 0x3104A0 and
// 0x3104C0 take the same steps (at the European sizes, the distances between them); where the
// node class's constructor and destructor lie there is not known.
GUEST_FUNCTION2(0x0030B650, 0x180, 0x00310510, 0x180, func_0030B650) {
    u32 list = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF;
    u32 block = call(ctx, func_00100530, self, count * sprite_chain::ChainNode::size + 16);
    u32 nodes = 0;
    if (block != 0) {
        u32 ctor = eu_data(ctx, chain_node_ctor, "the chain node constructor");
        u32 dtor = eu_data(ctx, chain_node_dtor, "the chain node destructor");
        nodes = call(ctx, func_00102580, self, block, ctor, dtor, sprite_chain::ChainNode::size, count);
    }
    // The count is stored even when the allocation failed, so the node address, not the count,
    // tells whether the array exists.
    ChainNodeList::nodes.set(ctx, list, nodes);
    ChainNodeList::count.set(ctx, list, (u16)count);
    if (nodes == 0) return;
    for (u32 i = 0; i < ChainNodeList::count.get(ctx, list); ++i) {
        poll(ctx);
        u32 node = chain_node(ctx, list, i);
        // Replaces the constructor's length of 0.0, which would pull each node onto its
        // predecessor.
        sprite_chain::ChainNode::length.set(ctx, node, 1.0f);
        chain_unit(ctx, node + sprite_chain::ChainNode::position);
        chain_unit(ctx, node + sprite_chain::ChainNode::velocity);
        u32 c = ChainNodeList::count.get(ctx, list);
        sprite_chain::ChainNode::count.set(ctx, node, (u16)c);
        sprite_chain::ChainNode::index.set(ctx, node, (u16)i);
        // The weight grows along the chain but stays below 1: with 5 nodes it runs 0, 0.2, 0.4,
        // 0.6, 0.8. The step uses it when the chain asks for a scaled force, so nodes near the
        // root feel less of it sideways.
        sprite_chain::ChainNode::weight.set(ctx, node, fdiv(cvt_s_w((s32)i), cvt_s_w((s32)c)));
    }
}

GUEST_FUNCTION_EU(0x0030C3E0, 0x80, func_0030C3E0) {
    u32 node = arg<0>(ctx);
    sprite_chain::ChainNode::vtable.set(ctx, node, sprite_chain::ChainNode::vt_node);
    sprite_chain::ChainNode::length.set(ctx, node, 0.0f);
    // A negative radius switches the bend limit off, since the step tests for 0 or more. A radius
    // of 0 is a real limit that holds the next node in line.
    sprite_chain::ChainNode::bend.set(ctx, node, -1.0f);
    sprite_chain::ChainNode::collides.set(ctx, node, 0);
    for (u32 v = sprite_chain::ChainNode::position; v <= sprite_chain::ChainNode::spare; v += 16) {  // no poll: five vectors
        chain_unit(ctx, node + v);
    }
    ret(ctx, node);
}

// The second argument, read as a signed 16-bit number, decides about the memory: above 0 the
// node's heap block is released, otherwise only the table address is reset.
GUEST_FUNCTION_EU(0x0030C390, 0x50, func_0030C390) {
    u32 node = arg<0>(ctx);
    sprite_chain::ChainNode::vtable.set(ctx, node, sprite_chain::ChainNode::vt_node);
    if ((s16)arg<1>(ctx) > 0) call(ctx, func_001004B0, self, node);
    ret(ctx, node);
}

// Makes an empty list without allocating; the Chain constructor does the same steps in line for
// its rig.
GUEST_FUNCTION2(0x0030B810, 0x20, 0x003106D0, 0x20, func_0030B810) {
    u32 list = arg<0>(ctx);
    ChainNodeList::vtable.set(ctx, list, ChainNodeList::vt_list);
    ChainNodeList::nodes.set(ctx, list, 0);
    ChainNodeList::count.set(ctx, list, 0);
    ret(ctx, list);
}

// The array delete is handed the node destructor to run over the elements. Clearing both fields
// afterwards makes the loops over the count stop at once and keeps the old address from being used
// again.
GUEST_FUNCTION_EU(0x0030B7D0, 0x40, func_0030B7D0) {
    u32 list = arg<0>(ctx);
    call(ctx, func_001022C0, self, ChainNodeList::nodes.get(ctx, list), chain_node_dtor);
    ChainNodeList::nodes.set(ctx, list, 0);
    ChainNodeList::count.set(ctx, list, 0);
}

// Releases the nodes and then the array of record addresses. The records themselves came from the
// owner by lookup and are not released with the rig.
GUEST_FUNCTION_EU(0x0030B240, 0x50, func_0030B240) {
    u32 rig = arg<0>(ctx);
    call(ctx, func_0030B7D0, self, rig);
    call(ctx, func_00100430, self, ChainRig::records.get(ctx, rig));
}

// The index is cut to 16 bits but not compared with the count, so the caller must pass one below
// it.
GUEST_FUNCTION2(0x0030B5E0, 0x20, 0x003104A0, 0x20, func_0030B5E0) { ret(ctx, chain_node(ctx, arg<0>(ctx), arg<1>(ctx) & 0xFFFF)); }

// Gives one length to every node, the tip included, replacing whatever the chain table set.
GUEST_FUNCTION2(0x0030B600, 0x50, 0x003104C0, 0x50, func_0030B600) {
    u32 list = arg<0>(ctx);
    f32 length = arg_f<0>(ctx);
    for (u32 i = 0; i < ChainNodeList::count.get(ctx, list); ++i) {
        poll(ctx);
        sprite_chain::ChainNode::length.set(ctx, chain_node(ctx, list, i), length);
    }
}

// ---- The walk and the node step ----------------------------------------------------------------

GUEST_FUNCTION_EU(0x0030B390, 0x250, func_0030B390) {
    u32 list = arg<0>(ctx), chain = arg<1>(ctx);
    f32 t = arg_f<0>(ctx);
    if (t <= 0.0f) return;  // a NaN step runs the walk
    for (u32 i = 0; i < ChainNodeList::count.get(ctx, list); ++i) {
        poll(ctx);
        // Nodes before the first are left alone, and the first itself gets no predecessor, which
        // makes the step return without moving it. With first = 0, node 0 stays where the caller
        // pinned it and node 1 is the first to move.
        u32 s = Chain::first.get(ctx, chain);
        if (i < s) continue;
        u32 prev = (i == 0 || i == s) ? 0 : chain_node(ctx, list, i - 1);
        // The order must run from root to tip: each step reads the position, rest point and
        // velocity its predecessor was given in this same walk.
        call(ctx, func_0030B830, self, chain_node(ctx, list, i), chain, prev, t);
    }
    Frame f(ctx, 0x20);
    u32 tmp = f.at(0x10);
    u32 count = ChainNodeList::count.get(ctx, list);
    // Directions are taken once all the nodes have moved. An inner node points from its
    // predecessor to its successor, which smooths the line. Writing the bound as k + 1 < count
    // keeps an unsigned count of 0 from wrapping.
    for (u32 k = 1; k + 1 < count; ++k) {
        poll(ctx);
        V4 d = chain_sub(chain_ld(ctx, chain_node(ctx, list, k + 1) + sprite_chain::ChainNode::position),
                         chain_ld(ctx, chain_node(ctx, list, k - 1) + sprite_chain::ChainNode::position));
        chain_st(ctx, chain_node(ctx, list, k) + sprite_chain::ChainNode::direction, chain_normalise(ctx, self, tmp, d));
        count = ChainNodeList::count.get(ctx, list);
    }
    // The ends have one neighbour each: node 0 points at node 1 and the last node copies the one
    // before it. With just two nodes that source is node 0, so node 0 has to be written first.
    if (count >= 2) {
        u32 n0 = chain_node(ctx, list, 0);
        V4 d = chain_sub(chain_ld(ctx, chain_node(ctx, list, 1) + sprite_chain::ChainNode::position), chain_ld(ctx, n0 + sprite_chain::ChainNode::position));
        chain_st(ctx, n0 + sprite_chain::ChainNode::direction, chain_normalise(ctx, self, tmp, d));
        st128(ctx, chain_node(ctx, list, count - 1) + sprite_chain::ChainNode::direction,
              ld128(ctx, chain_node(ctx, list, count - 2) + sprite_chain::ChainNode::direction));
    }
}

GUEST_FUNCTION_EU(0x0030B830, 0x640, func_0030B830) {
    u32 e = arg<0>(ctx), o = arg<1>(ctx), p = arg<2>(ctx);
    f32 t = arg_f<0>(ctx);
    // Without a predecessor there is nothing to hang from, so the node is an anchor and keeps its
    // position and velocity.
    if (p == 0) return;
    Frame f(ctx, 0x40);
    u32 a = f.at(0x10), tmp = f.at(0x20);
    u32 pos_at = e + sprite_chain::ChainNode::position, vel_at = e + sprite_chain::ChainNode::velocity;
    st128(ctx, a, ld128(ctx, pos_at));
    V4 vel = chain_ld(ctx, vel_at), force = chain_ld(ctx, o + Chain::force);
    // The force is added to the velocity as it is, without the time step. In the scaled case only
    // x and z shrink by the weight: a weight of 0.2 and a force of (1, 2, 0) add (0.2, 2, 0).
    if (Chain::scaled_force.get(ctx, o) == 0) {
        vel.x = fadd(vel.x, force.x);
        vel.y = fadd(vel.y, force.y);
        vel.z = fadd(vel.z, force.z);
    } else {
        V4 sf = chain_scale(ctx, self, tmp, force, sprite_chain::ChainNode::weight.get(ctx, e));
        vel.x = fadd(vel.x, sf.x);
        vel.y = fadd(vel.y, force.y);
        vel.z = fadd(vel.z, sf.z);
    }
    V4 d = chain_scale(ctx, self, tmp, vel, t);
    V4 pos = chain_ld(ctx, pos_at);
    pos.x = fadd(pos.x, d.x);
    pos.y = fadd(pos.y, d.y);
    pos.z = fadd(pos.z, d.z);
    // h keeps the position before any limit applies. The difference between the final position and
    // h is what the limits did, and it goes into the velocity at the end.
    V4 h = pos, g = chain_ld(ctx, p + sprite_chain::ChainNode::position);
    f32 len = sprite_chain::ChainNode::length.get(ctx, e);
    V4 dg = chain_sub(pos, g);
    // The length is a maximum, not a fixed distance. A node 5 away with a length of 2 is brought
    // back to 2, while one at 1.5 is left there. Comparing squares avoids the length routine.
    if (chain_square(dg) > fmul(len, len)) pos = chain_toward(ctx, self, tmp, g, dg, len);
    // The limit belongs to the predecessor: its rest point is where this node would lie with the
    // chain straight, and its radius is how far the node may stray from there. For node 0 the
    // frame function writes that rest point before the walk.
    f32 bend = sprite_chain::ChainNode::bend.get(ctx, p);
    if (bend >= 0.0f) {
        V4 r = chain_ld(ctx, p + sprite_chain::ChainNode::rest);
        if (chain_length(ctx, self, tmp, chain_sub(pos, r)) > bend) {
            // The node is first pulled onto the bend sphere and then put back at exactly len from
            // g, since the first move changes that distance. With g at the origin, len 2, rest (0,
            // 2, 0), bend 1 and pos (2, 0, 0), k is about (0.71, 1.29, 0) and the node ends near
            // (0.96, 1.75, 0).
            V4 k = chain_toward(ctx, self, tmp, r, chain_sub(pos, r), bend);
            pos = chain_toward(ctx, self, tmp, g, chain_sub(k, g), len);
        }
    }
    // Sets the rest point for the next node by extending this segment in a straight line by its
    // own length: g at the origin, pos (0, 2, 0) and len 2 give (0, 4, 0). It uses the position
    // before collisions and the y limit.
    if (sprite_chain::ChainNode::bend.get(ctx, e) >= 0.0f) {
        chain_st(ctx, e + sprite_chain::ChainNode::rest, chain_toward(ctx, self, tmp, pos, chain_sub(pos, g), len));
    }
    // The sweep and push-out change the position in guest memory, so it has to be stored before
    // the call and loaded again after it.
    chain_st(ctx, pos_at, pos);
    if (sprite_chain::ChainNode::collides.get(ctx, e) != 0) {
        call(ctx, func_0030BE70, self, e, a, pos_at, o, fmul(t, fmul(t, Chain::float0.get(ctx, o))));
        pos = chain_ld(ctx, pos_at);
    }
    // Applied after the collisions, so it has the last word even where a push-out moved the node
    // above it.
    if (pos.y > Chain::y_limit.get(ctx, o)) pos.y = Chain::y_limit.get(ctx, o);
    chain_st(ctx, pos_at, pos);
    V4 pv = chain_ld(ctx, p + sprite_chain::ChainNode::velocity);
    // The velocity takes up the displacement the limits caused, not divided by t, and the
    // predecessor's new velocity. Damping then acts as the share that is kept: 0.9 leaves nine
    // tenths and 0 leaves none.
    vel.x = fadd(vel.x, fadd(fsub(pos.x, h.x), pv.x));
    vel.y = fadd(vel.y, fadd(fsub(pos.y, h.y), pv.y));
    vel.z = fadd(vel.z, fadd(fsub(pos.z, h.z), pv.z));
    vel = chain_scale(ctx, self, tmp, vel, Chain::damping.get(ctx, o));
    chain_st(ctx, vel_at, vel);
    // The scaling ran over all of tmp, so w is set afterwards from the fixed word instead of being
    // taken from the result.
    st<u32>(ctx, vel_at + 12, ld<u32>(ctx, chain_velocity_w));
}

// ---- Body spheres ------------------------------------------------------------------------------

// The sweep: a quarter of the way toward the nearest meeting with a sphere enlarged 3.5 times
// along the collider's direction, then the push-out.
GUEST_FUNCTION_EU(0x0030BE70, 0x330, func_0030BE70) {
    u32 pos_at = arg<2>(ctx), chain = arg<3>(ctx);
    Frame f(ctx, 0x60);
    u32 seg = f.at(0x10), out = f.at(0x30), tmp = f.at(0x40);
    u32 c = chain + Chain::collider;
    const u32 in0 = arg<0>(ctx);
    // The two scalings together give the direction times -20, so s lies 20 direction lengths
    // behind the node and the tested segment runs from s to the node.
    V4 v = chain_scale(ctx, self, tmp, chain_ld(ctx, c + ChainCollider::direction), -1.0f);
    v = chain_scale(ctx, self, tmp, v, 20.0f);
    V4 pos = chain_ld(ctx, pos_at);
    V4 s = chain_add(pos, v);
    chain_st(ctx, seg, s);
    st128(ctx, seg + 16, ld128(ctx, pos_at));
    // Starting with the node's own position means that, when no sphere is met, the step below is
    // zero and only the push-out acts.
    V4 b = pos;
    if (ChainCollider::records.get(ctx, c) != 0 && ChainCollider::count.get(ctx, c) >= 3) {
        // Spheres 0 and 1 take no part, here or in the push-out, which is why fewer than 3 spheres
        // means no test at all.
        for (u32 i = 2; i < ChainCollider::count.get(ctx, c); ++i) {
            poll(ctx);
            f32 r = ld_f(ctx, ChainCollider::records.get(ctx, c) + 20 * i + 12);
            u32 centre = ChainCollider::centres.get(ctx, c) + 16 * i;
            if (call(ctx, func_00149700, self, seg, centre, out, fmul(r, 3.5f)) == 0) continue;
            V4 m = chain_ld(ctx, out);
            // A meeting replaces the best one only if it is nearer to s, the start of the segment,
            // so on a tie the earlier sphere stays.
            if (!(chain_square(chain_sub(b, s)) <= chain_square(chain_sub(m, s)))) b = m;
        }
    }
    // Going a quarter of the way spreads the correction over several frames: a meeting point 4
    // away moves the node by 1.
    V4 step = chain_scale(ctx, self, tmp, chain_sub(b, pos), 0.25f);
    pos.x = fadd(pos.x, step.x);
    pos.y = fadd(pos.y, step.y);
    pos.z = fadd(pos.z, step.z);
    chain_st(ctx, pos_at, pos);
    call(ctx, func_0030C1A0, self, in0, pos_at, chain);
}

// The push-out onto the surface of every sphere the node is inside; from the 20th push the scan
// goes on without starting again, so it always ends.
GUEST_FUNCTION_EU(0x0030C1A0, 0x1F0, func_0030C1A0) {
    u32 pos_at = arg<1>(ctx), chain = arg<2>(ctx);
    u32 c = chain + Chain::collider;
    if (ChainCollider::records.get(ctx, c) == 0) return;
    Frame f(ctx, 0x20);
    u32 tmp = f.at(0x10);
    u32 pushes = 0;
    for (u32 i = 2; i < ChainCollider::count.get(ctx, c); ++i) {
        poll(ctx);
        V4 m = chain_ld(ctx, ChainCollider::centres.get(ctx, c) + 16 * i);
        f32 r = ld_f(ctx, ChainCollider::records.get(ctx, c) + 20 * i + 12);
        V4 pos = chain_ld(ctx, pos_at);
        // A node exactly on the surface counts as outside. For a radius of 2, a node 1.5 from the
        // centre is moved out along the same line to 2.
        if (!(r > chain_length(ctx, self, tmp, chain_sub(pos, m)))) continue;
        chain_st(ctx, pos_at, chain_toward(ctx, self, tmp, m, chain_sub(pos, m), r));
        // A push out of one sphere can carry the node into one already checked, so the scan begins
        // again. Setting i to 1 lets the loop's increment bring it to 2.
        if (++pushes < 20) i = 1;  // the scan starts again at sphere 2
    }
}

// ---- Anchoring and write-back ------------------------------------------------------------------

namespace {

// The array has one entry fewer than there are nodes, so k must stay below the node count less 1;
// loops over records therefore test k + 1 against the count.
u32 chain_record(GuestContext* ctx, u32 rig, u32 k) { return ld<u32>(ctx, ChainRig::records.get(ctx, rig) + 4 * k); }
// Puts the record's 64-byte matrix at +0 back to the copy kept at +208, then marks the record
// dirty.
void chain_rest_pose(GuestContext* ctx, u32 self, u32 record) {
    for (u32 i = 0; i < 64; i += 16) {  // no poll: four rows
        st128(ctx, record + i, ld128(ctx, record + 208 + i));
    }
    call(ctx, func_002A1E20, self, record);
}
// The slot is handed the address 64 bytes into the object that +160 points to. The frame function
// calls this before it reads the vectors at +112.
void chain_record_slot16(GuestContext* ctx, u32 self, u32 record) {
    vcall(ctx, record, 144, 16, self, ld<u32>(ctx, record + 160) + 64, 0u);
}
// Replaces the translation row with (0, 0, 0, 1), so that only the rotation acts on a direction,
// which is carried with w 1.0.
void chain_row3_unit(GuestContext* ctx, u32 m) { chain_unit(ctx, m + 48); }

}  // namespace

// One frame of a chain: rest poses, node 0 pinned to record 0 in the collider's frame (the chain
// carried along after a jump), the walk over a copy of the chain with its force turned into that
// frame, then the write-back. A rig with fewer than two bound records is not stepped.
GUEST_FUNCTION_EU(0x0030ACD0, 0x570, func_0030ACD0) {
    u32 rig = arg<0>(ctx), chain = arg<1>(ctx);
    f32 t = arg_f<0>(ctx);
    if (chain_record(ctx, rig, 0) == 0) return;
    // Record 1 is used below without a test of the count, and a rig has one node more than its
    // records, so at least 3 nodes are needed.
    if (ChainNodeList::count.get(ctx, rig) < 3) {
        if (!g_chain_short_logged) {
            g_chain_short_logged = true;
            log_line("guest", "chain: a rig of %u nodes binds fewer than two records; it is not stepped",
                     (u32)ChainNodeList::count.get(ctx, rig));
        }
        return;
    }
    // Covers the records from 1 to the last: with 5 nodes there are 4 records and k runs from 1 to
    // 3. Starting from the rest pose each frame keeps the turns of the write-back from piling up.
    for (u32 k = 1; k + 1 < ChainNodeList::count.get(ctx, rig); ++k) {
        poll(ctx);
        u32 rec = chain_record(ctx, rig, k);
        if (rec != 0) chain_rest_pose(ctx, self, rec);
    }
    chain_record_slot16(ctx, self, chain_record(ctx, rig, 1));
    Frame f(ctx, 0x140);
    u32 l = f.at(0x10), origin = f.at(0x50), up = f.at(0x60), tmp = f.at(0x70), copy = f.at(0x80);
    call(ctx, func_002AC130, self, l);
    chain_unit(ctx, origin);
    chain_st(ctx, up, {0.0f, -1.0f, 0.0f, 1.0f});
    // l turns vectors according to the collider's direction. The root offset and the force both go
    // through it, so the two stay consistent with each other.
    call(ctx, func_00147BE0, self, l, origin, chain + Chain::collider + ChainCollider::direction, up);
    V4 v = chain_transform(ctx, self, tmp, chain_ld(ctx, rig + ChainRig::root_offset), l);
    // The walk reads its settings from this stack copy. Turning the force in the chain itself
    // would turn it again on every frame. A field that the walk or the node step reads must lie
    // within the first Chain::copied bytes.
    for (u32 i = 0; i < Chain::copied; i += 16) {  // no poll: five quadwords
        st128(ctx, copy + i, ld128(ctx, chain + i));
    }
    chain_st(ctx, copy + Chain::force, chain_transform(ctx, self, tmp, chain_ld(ctx, chain + Chain::force), l));
    u32 rec0 = chain_record(ctx, rig, 0);
    V4 root = chain_add(chain_ld(ctx, rec0 + 112), v);
    u32 n0 = chain_node(ctx, rig, 0);
    V4 d = chain_sub(root, chain_ld(ctx, n0 + sprite_chain::ChainNode::position));
    // A root that moved 10 units or more counts as a jump. All the nodes lose their velocity and
    // shift by the same d, so the chain keeps its shape: for d = (12, 0, 0) a node at (1, 5, 0)
    // goes to (13, 5, 0). Node 0 gets its place just after.
    if (chain_length(ctx, self, tmp, d) >= 10.0f) {
        for (u32 k = 0; k < ChainNodeList::count.get(ctx, rig); ++k) {
            poll(ctx);
            chain_unit(ctx, chain_node(ctx, rig, k) + sprite_chain::ChainNode::velocity);
        }
        for (u32 k = 1; k < ChainNodeList::count.get(ctx, rig); ++k) {
            poll(ctx);
            u32 node = chain_node(ctx, rig, k);
            chain_st(ctx, node + sprite_chain::ChainNode::position, chain_add(chain_ld(ctx, node + sprite_chain::ChainNode::position), d));
            chain_unit(ctx, node + sprite_chain::ChainNode::velocity);
        }
    }
    chain_st(ctx, n0 + sprite_chain::ChainNode::position, root);
    // Node 0 is never stepped in a way that sets its rest point, so it is written here for node
    // 1's bend limit. With a root offset it lies 1.6 along y from the root; without one it is the
    // position of record 1.
    if (chain_square(v) != 0.0f) {
        chain_st(ctx, n0 + sprite_chain::ChainNode::rest, {root.x, fadd(root.y, 1.6f), root.z, 1.0f});
    } else {
        chain_record_slot16(ctx, self, rec0);
        V4 w = chain_ld(ctx, chain_record(ctx, rig, 1) + 112);
        chain_st(ctx, n0 + sprite_chain::ChainNode::rest, {w.x, w.y, w.z, 1.0f});
    }
    // The write-back reads the node positions, so it has to follow the walk.
    call(ctx, func_0030B390, self, rig, copy, t);
    call(ctx, func_0030A7A0, self, rig);
}

// Turns each bound record but the first along the chain: toward the next node, in the record's
// own frame with the owner's base rotation removed, then the two fixed turns.
GUEST_FUNCTION_EU(0x0030A7A0, 0x530, func_0030A7A0) {
    u32 rig = arg<0>(ctx);
    Frame f(ctx, 0x200);
    u32 bi = f.at(0x10), w = f.at(0x50), lr = f.at(0x90), a = f.at(0xD0), m = f.at(0x110), rot = f.at(0x150),
        origin = f.at(0x190), up = f.at(0x1A0), tmp = f.at(0x1B0), dir = f.at(0x1C0);
    // bi becomes the inverse of the owner's base rotation: the matrix is copied first so the
    // owner's own stays intact, then loses its translation before the inversion.
    call(ctx, func_0013ADA0, self, bi, ld<u32>(ctx, ChainRig::owner.get(ctx, rig) + 912));
    chain_row3_unit(ctx, bi);
    call(ctx, func_002ABA40, self, bi);
    call(ctx, func_002A1E20, self, chain_record(ctx, rig, 0));
    if (ChainNodeList::count.get(ctx, rig) < 3) return;
    for (u32 k = 1; k + 1 < ChainNodeList::count.get(ctx, rig); ++k) {
        poll(ctx);
        u32 rec = chain_record(ctx, rig, k);
        if (rec == 0) continue;
        V4 pk = chain_ld(ctx, chain_node(ctx, rig, k) + sprite_chain::ChainNode::position);
        V4 pn = chain_ld(ctx, chain_node(ctx, rig, k + 1) + sprite_chain::ChainNode::position);
        // With a root offset, record 1 keeps its rest pose and is not turned, so the visible
        // bending begins at record 2.
        if (k == 1 && chain_square(chain_ld(ctx, rig + ChainRig::root_offset)) != 0.0f) {
            chain_rest_pose(ctx, self, rec);
            continue;
        }
        call(ctx, func_00142850, self, w, rec);
        chain_row3_unit(ctx, w);
        V4 d = chain_normalise(ctx, self, tmp, chain_sub(pn, pk));
        // The direction passes through the inverse base rotation, the inverse accumulated
        // transform and then the record's own matrix, in that order. Each has its translation row
        // cleared, or it would shift the direction.
        d = chain_transform(ctx, self, tmp, d, bi);
        d = chain_transform(ctx, self, tmp, d, w);
        for (u32 i = 0; i < 64; i += 16) {  // no poll: four rows
            st128(ctx, lr + i, ld128(ctx, rec + i));
        }
        chain_row3_unit(ctx, lr);
        d = chain_transform(ctx, self, tmp, d, lr);
        chain_st(ctx, dir, d);
        call(ctx, func_002AC130, self, a);
        chain_unit(ctx, origin);
        chain_st(ctx, up, {0.0f, 0.0f, -1.0f, 1.0f});
        call(ctx, func_00147BE0, self, a, origin, dir, up);
        // The look-at turn is combined with the record's own rotation, and the y turn and then the
        // x turn are put in front of the result. Matrix products depend on order, so these calls
        // cannot be swapped; rot is set back to identity before each turn.
        call(ctx, func_002ABB90, self, m, a, lr);
        call(ctx, func_0013AEA0, self, rot);
        call(ctx, func_0013AE00, self, rot, chain_angle_y);
        call(ctx, func_002ABB90, self, m, rot, m);
        call(ctx, func_0013AEA0, self, rot);
        call(ctx, func_00180B40, self, rot, chain_angle_x);
        call(ctx, func_002ABB90, self, m, rot, m);
        call(ctx, func_002A1E20, self, rec);
        // Only the 3 x 3 rotation is written. The record keeps its own translation row and fourth
        // column, so a turned record stays at its offset.
        for (u32 row = 0; row < 3; ++row) {  // no poll: three rows
            for (u32 col = 0; col < 3; ++col) {  // no poll: three columns
                st<u32>(ctx, rec + 16 * row + 4 * col, ld<u32>(ctx, m + 16 * row + 4 * col));
            }
        }
    }
}

}  // namespace guest
