// The destructor frame and the stages every factory-class destructor is made of.
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

namespace {
// The call-site cursors of the destructor activations in progress: the destructor, where its next
// call instruction is looked for, where its code ends and the frame it runs on (which tells two
// activations of one destructor on different guest stacks apart).
struct DtorSites {
    u32 self, at, end, frame;
    bool used;
};
constexpr s32 k_dtor_sites = 64;
DtorSites g_dtor_sites[k_dtor_sites];
s32 g_dtor_sites_top = 0;

bool dtor_sites_is_call(u32 word) { return (word >> 26) == 3 || (word & 0xFC00003Fu) == 9; }  // jal, jalr

// The activation of `self` that the current guest stack runs: the innermost frame at or above $sp.
s32 dtor_sites_find(GuestContext* ctx, u32 self) {
    const u32 sp = reg(ctx, SP);
    s32 best = -1;
    for (s32 i = 0; i < g_dtor_sites_top; ++i) {  // no poll: host records
        const DtorSites& c = g_dtor_sites[i];
        if (c.used && c.self == self && c.frame >= sp && (best < 0 || c.frame < g_dtor_sites[best].frame)) best = i;
    }
    return best;
}

// A cursor over the body's code from `from`, when the table knows the body's extent and its code
// holds a call instruction there.
s32 dtor_sites_open(GuestContext* ctx, u32 self, u32 from) {
    const GuestFunctionRecord* r = find_guest_function(self);
    if (r == nullptr || r->size == 0 || g_dtor_sites_top >= k_dtor_sites) return -1;
    g_dtor_sites[g_dtor_sites_top] = {self, from, self + r->size, reg(ctx, SP), true};
    return g_dtor_sites_top++;
}

void dtor_sites_close(s32 i) {
    g_dtor_sites[i].used = false;
    while (g_dtor_sites_top > 0 && !g_dtor_sites[g_dtor_sites_top - 1].used) --g_dtor_sites_top;  // no poll: host records
}

// The release call is the body's last call instruction: the epilogue after it makes none.
u32 dtor_sites_last(GuestContext* ctx, s32 i, u32 fallback) {
    const DtorSites& c = g_dtor_sites[i];
    for (u32 a = c.end; a > c.self;) {  // no poll: a scan of the body's words
        a -= 4;
        if (dtor_sites_is_call(ld<u32>(ctx, a))) return a + 8;
    }
    return fallback;
}
}  // namespace

u32 dtor_ra(GuestContext* ctx, u32 ra) {
    const s32 i = dtor_sites_find(ctx, ra);
    if (i < 0) return ra;
    DtorSites& c = g_dtor_sites[i];
    for (u32 a = c.at; a < c.end; a += 4) {  // no poll: a scan of the body's words
        if (dtor_sites_is_call(ld<u32>(ctx, a))) {
            c.at = a + 4;
            return a + 8;
        }
    }
    return ra;
}

FactoryDtor::FactoryDtor(GuestContext* ctx, u32 self, u32 entry, bool resumed, bool object_in_s0)
    : FactoryDtor(ctx, self, resumed, object_in_s0) {
    sites_ = dtor_sites_open(ctx, self, entry != 0 ? entry : self);
}

FactoryDtor::FactoryDtor(GuestContext* ctx, u32 self, bool resumed, bool object_in_s0)
    : ctx_(ctx), self_(self), resumed_(resumed) {
    const Reg obj = object_in_s0 ? S0 : S1, fl = object_in_s0 ? S1 : S0;
    if (!resumed) {
        set_reg64(ctx, SP, reg64(ctx, SP) - 48);
        const u32 sp = reg(ctx, SP);
        st<u64>(ctx, sp + 32, reg64(ctx, RA));
        st128(ctx, sp + 16, ctx->gpr[S1]);
        st128(ctx, sp + 0, ctx->gpr[S0]);
        const u64 a0 = reg64(ctx, A0), a1 = reg64(ctx, A1);
        set_reg64(ctx, obj, a0);
        set_reg64(ctx, fl, a1);
    }
    o = reg(ctx, obj);
    flags = reg64(ctx, fl);
}

FactoryDtor::~FactoryDtor() {
    if (release_test && (o != 0 || resumed_) && dtor_releases(flags)) {
        u32 ra = release_ra != 0 ? release_ra : sites_ >= 0 ? dtor_sites_last(ctx_, sites_, self_) : self_;
        call(ctx_, func_001004B0, ra, o);
    }
    if (sites_ >= 0) dtor_sites_close(sites_);
    ret(ctx_, o);
    const u32 sp = reg(ctx_, SP);
    set_reg64(ctx_, RA, ld<u64>(ctx_, sp + 32));
    ctx_->gpr[S1] = ld128(ctx_, sp + 16);
    ctx_->gpr[S0] = ld128(ctx_, sp + 0);
    set_reg64(ctx_, SP, reg64(ctx_, SP) + 48);
}

void dtor_epilogue_entry(GuestContext* ctx) {
    const u32 sp = reg(ctx, SP);
    ctx->gpr[S1] = ld128(ctx, sp + 16);
    ctx->gpr[S0] = ld128(ctx, sp + 0);
    set_reg64(ctx, SP, reg64(ctx, SP) + 48);
}

void dtor_release_call(GuestContext* ctx, u32 o, u32 ra) { vcall(ctx, o, 144, 52, dtor_ra(ctx, ra)); }

void stage_factory_object(GuestContext* ctx, u32 o, u32 ra) {
    dtor_own(ctx, o, FactoryObject::vt_factory);
    stage_factory_object_from_release(ctx, o, ra);
}

void stage_factory_object_from_release(GuestContext* ctx, u32 o, u32 ra) {
    dtor_release_call(ctx, o, ra);
    // The DrawPart second base: its derived level's hook, then its base table.
    FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_node);
    vcall(ctx, o + FactoryObject::second, 12, 20, dtor_ra(ctx, ra));
    FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_link);
    call(ctx, func_002409D0, dtor_ra(ctx, ra), o, 0u);
}

void common_offset_word(GuestContext* ctx, u32 p, u32 root_at) {
    const u32 root = CommonObjectBase::root_ptr.get(ctx, p);
    st<u32>(ctx, root + 20, p + root_at - root);
}

void common_words(GuestContext* ctx, u32 p, const CommonLevel& l) {
    st<u32>(ctx, p + 8, l.v8);
    st<u32>(ctx, p + 104, l.v104);
    st<u32>(ctx, p + 160, l.v160);
    st<u32>(ctx, p + 468, l.v468);
    st<u32>(ctx, CommonObjectBase::root_ptr.get(ctx, p) + 16, l.vroot);
    st<u32>(ctx, p + 624, l.v624);
    st<u32>(ctx, p + 952, l.v952);
    st<u32>(ctx, p + 1148, l.v1148);
    st<u32>(ctx, p + 1212, l.v1212);
    st<u32>(ctx, p + 1288, l.v1288);
    common_offset_word(ctx, p, l.root_at);
}

void compact_words(GuestContext* ctx, u32 p, const CompactObjectBase::Level& l) {
    const u32 list = CompactObjectBase::element_list_ptr.get(ctx, p);
    st<u32>(ctx, p + 8, l.v8);
    st<u32>(ctx, p + 104, l.v104);
    st<u32>(ctx, p + 160, l.v160);
    st<u32>(ctx, p + 188, l.v188);
    st<u32>(ctx, list + 276, l.vlist);
    const u32 root = ElementList::root.get(ctx, list);
    st<u32>(ctx, root + 16, l.vroot);
    const u32 stream = CompactObjectBase::vertex_stream_ptr.get(ctx, p);
    st<u32>(ctx, stream + 144, l.vstream);
    st<u32>(ctx, p + 236, l.v236);
    st<u32>(ctx, p + 312, l.v312);
    st<u32>(ctx, root + 20, p + l.root_at - root);
    st<u32>(ctx, list + 280, p + l.list_at - list);
    const u32 stream_again = CompactObjectBase::vertex_stream_ptr.get(ctx, p);
    st<u32>(ctx, stream_again + 416, p + l.stream_at - stream_again);
}

void common_part_rest(GuestContext* ctx, u32 p, u32 body_at, u32 ra) {
    part_body(ctx, body_at, ra);
    call(ctx, func_001849F0, dtor_ra(ctx, ra), p, 0u);
    call(ctx, func_0013B950, dtor_ra(ctx, ra), p + CommonPart::root, 0u);
}
void stage_common_part(GuestContext* ctx, u32 p, u32 ra) {
    common_words(ctx, p, CommonPart::level);
    common_part_rest(ctx, p, p, ra);
}

void ext_part_rest(GuestContext* ctx, u32 p, u32 body_at, u32 ra) {
    part_body(ctx, body_at, ra);
    call(ctx, func_00185000, dtor_ra(ctx, ra), p, 0u);
    call(ctx, func_0013B950, dtor_ra(ctx, ra), p + CommonPartExt::root, 0u);
}
void stage_ext_part(GuestContext* ctx, u32 p, u32 ra) {
    common_words(ctx, p, CommonPartExt::level);
    ext_part_rest(ctx, p, p, ra);
}

void stage_oriented_part(GuestContext* ctx, u32 p, u32 ra) {
    common_words(ctx, p, CommonPartOriented::level);
    part_body(ctx, p, ra);
    call(ctx, func_001B3180, dtor_ra(ctx, ra), p, 0u);
    call(ctx, func_0013B950, dtor_ra(ctx, ra), p + CommonPartOriented::root, 0u);
}

void element_part_rest(GuestContext* ctx, u32 p, u32 body_at, u32 ra) {
    part_body(ctx, body_at, ra);
    call(ctx, func_001B3370, dtor_ra(ctx, ra), p, 0u);
    call(ctx, func_002A2540, dtor_ra(ctx, ra), p + FacingElementPart::level.stream_at, 0u);
    call(ctx, func_00150190, dtor_ra(ctx, ra), p + FacingElementPart::level.list_at, 0u);
    call(ctx, func_0013B950, dtor_ra(ctx, ra), p + FacingElementPart::level.root_at, 0u);
}
void stage_element_part(GuestContext* ctx, u32 p, u32 ra) {
    compact_words(ctx, p, FacingElementPart::level);
    element_part_rest(ctx, p, p, ra);
}

void compact_part_rest(GuestContext* ctx, u32 p, u32 body_at, u32 ra) {
    using namespace CompactObjectBase;
    part_body(ctx, body_at, ra);
    call(ctx, func_00185270, dtor_ra(ctx, ra), p + track, 0u);
    call(ctx, func_00185200, dtor_ra(ctx, ra), p + cursor, 0u);
    call(ctx, func_00150E60, dtor_ra(ctx, ra), p + element, 0u);
    call(ctx, func_00183290, dtor_ra(ctx, ra), p, 0u);
    call(ctx, func_002A2540, dtor_ra(ctx, ra), p + level.stream_at, 0u);
    call(ctx, func_00150190, dtor_ra(ctx, ra), p + level.list_at, 0u);
    call(ctx, func_0013B950, dtor_ra(ctx, ra), p + level.root_at, 0u);
}
void stage_compact_part(GuestContext* ctx, u32 p, u32 ra) {
    compact_words(ctx, p, CompactObjectBase::level);
    compact_part_rest(ctx, p, p, ra);
}

// The CommonPart subclass 0x4CF2B0 (CommonPartStateGroup): its RootObject at its +1664, its
// RenderStateGroup at +1344; no body call at its level.
void stage_grouped_part(GuestContext* ctx, u32 p, u32 ra) {
    static constexpr CommonLevel grouped = {0x004CF2B0, 0x004CF2C4, 0x004CF2D8, 0x004CF318, 0x004CF418,
                                            0x004CF360, 0x004CF380, 0x004CF3B0, 0x004CF3BC, 0x004CF3D0, 1664};
    common_words(ctx, p, grouped);
    call(ctx, func_00208090, dtor_ra(ctx, ra), p + 1344, -1);
    call(ctx, func_001ED9E0, dtor_ra(ctx, ra), p, 0u);
    call(ctx, func_0013B950, dtor_ra(ctx, ra), p + 1664, 0u);
}

}  // namespace guest
