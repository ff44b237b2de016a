// The model element list: a 2D element list that draws one model's marked entries as a single
// drawable record, with a colour and a direction parameter of its own, its opacity setter and the
// this-adjusting entries of its tables.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

// Builds the list's one drawable record from the model entries that have flag 8 set, or copies the
// records of another list, and then gives the list its own colour and direction parameters.
// func_0022B6E0 is the full set-up: mel_build runs first, then the owner is stored and
// func_0022B340 makes the parameters. After that mel_set_opacity rewrites the packets of the first
// record, while func_0022B1A0 refreshes the direction from the list's matrix before the node
// update. func_0022B2B0 takes the parameters down again. The entries at the end recover the list's
// address from a sub-object and jump on.
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);   // draw_entry_ready
GUEST_DECLARE2(func_0013FEC0, 0x0013FEC0, 0x001400A0);   // the material block of model data
GUEST_DECLARE_EU(func_001417A0);   // part reference flags
GUEST_DECLARE_EU(func_00140230);   // model_build_streams
GUEST_DECLARE_EU(func_001416B0);   // part attach
GUEST_DECLARE2(func_00154480, 0x00154480, 0x00154FD0);  // drawable record constructor
GUEST_DECLARE2(func_001543C0, 0x001543C0, 0x00154F10);  // drawable record sub-records
GUEST_DECLARE2(func_00154210, 0x00154210, 0x00154D60);  // drawable record copy
GUEST_DECLARE2(func_00153B70, 0x00153B70, 0x001546C0);  // drawable record mode bits
GUEST_DECLARE2(func_00153C00, 0x00153C00, 0x00154750);  // drawable record mode bits
GUEST_DECLARE2(func_00151AE0, 0x00151AE0, 0x00152630);  // composite element update
GUEST_DECLARE2(func_001511E0, 0x001511E0, 0x00151D30);  // draw-entry state of the RootObject
GUEST_DECLARE2(func_0015A2B0, 0x0015A2B0, 0x0015AEA0);   // ModelElementList destructor
GUEST_DECLARE_EU(func_002B0FA0);   // ALPHA fields
GUEST_DECLARE_EU(func_002B1350);   // alpha test
GUEST_DECLARE_EU(func_002B1310);   // destination alpha test
GUEST_DECLARE_EU(func_002B12E0);   // depth test
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);   // kind-0 KindParam constructor
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);   // kind-1 KindParam constructor
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);   // parameter list append
GUEST_DECLARE_EU(func_001CA990);   // parameter list remove
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);   // Matrix4 identity
GUEST_DECLARE_EU(func_002ABA00);   // transpose the 3x3 part
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);   // vector times matrix
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);   // normalise x, y, z
GUEST_DECLARE_EU(func_002B7860);   // node transform update
GUEST_DECLARE_EU(func_0022B340);   // parameters
GUEST_DECLARE2(func_0022B420, 0x0022B420, 0x0022D370);   // build from model data
GUEST_DECLARE_EU(func_0022B180);
GUEST_DECLARE_EU(func_0022B1A0);
GUEST_DECLARE_EU(func_0022B2B0);

namespace {
constexpr u32 mel_record_size = 288, mel_sub_size = 28, mel_entry_size = 48;
// A guest address, not a value: func_0022B1A0 loads the f32 stored there for the y of the
// direction.
constexpr u32 mel_up = 0x004FFC38;
// Offsets of the blend and test packets inside the 288-byte record; whoever changes their values
// has to run mel_commit afterwards.
constexpr u32 mel_blend = 144, mel_test = 240;

// A request of 0 bytes may answer 0, as for the array of a copied list without records. For a
// larger request 0 is fatal, so callers use the block without testing it.
u32 mel_alloc(GuestContext* ctx, GuestFunction fn, u32 bytes, const char* what, u32 ra) {
    u32 block = call(ctx, fn, ra, bytes);
    if (block == 0 && bytes != 0) fatal(ctx, "model element list: no memory for %s (%u bytes)", what, bytes);
    return block;
}

void mel_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

// The two packets' values are committed through their slot +12 (vptr at +8 of a packet).
void mel_commit(GuestContext* ctx, u32 record, u32 ra) {
    vcall(ctx, record + mel_blend, 8, 12, ra);
    vcall(ctx, record + mel_test, 8, 12, ra);
}

// The opaque state; the Japanese program's half-translucent mode (its list's u16 +928 at 1) blends
// at a fixed half instead, with the alpha test off.
void mel_opaque(GuestContext* ctx, u32 record, u32 ra, bool half) {
    if (half) {
        // The closing 64 is the amount mel_set_opacity passes for an opacity of 0.5, since 0.5 *
        // 128 = 64.
        call(ctx, func_002B0FA0, ra, record + mel_blend, 0u, 1u, 2u, 1u, 64u);
        call(ctx, func_002B1350, ra, record + mel_test, 0u, 5u, 0u, 1u);
    } else {
        call(ctx, func_002B0FA0, ra, record + mel_blend, 0u, 1u, 1u, 1u, 0u);
        call(ctx, func_002B1350, ra, record + mel_test, 1u, 0u, 0u, 3u);
    }
    call(ctx, func_002B1310, ra, record + mel_test, 0u, 0u);
    call(ctx, func_002B12E0, ra, record + mel_test, 1u, 2u);
    mel_commit(ctx, record, ra);
}

constexpr u32 mel_jp_mode = 928;  // u16 of the Japanese list
// The program is tested first, so +928 is read as a mode only in the Japanese list; a value other
// than 1 there means the plain opaque state.
bool mel_half(GuestContext* ctx, u32 l, bool jp) { return jp && ld<u16>(ctx, l + mel_jp_mode) == 1; }

void mel_adjust(GuestContext* ctx, s32 by, GuestFunction fn) {
    // A negative distance wraps as u32 and still subtracts: 0x01000120 with -288 gives 0x01000000.
    // Only A0 changes, so the method finds its other arguments where the caller put them.
    set_reg(ctx, A0, arg<0>(ctx) + (u32)by);
    jump(ctx, fn);
}
// From the RootObject side: its word +20 finds the list's +928.
void mel_adjust_root(GuestContext* ctx, GuestFunction fn) {
    u32 r = arg<0>(ctx);
    // The word at +20 is a distance from the RootObject, not an address, so it has to be added to
    // r before the fixed offset is taken off.
    set_reg(ctx, A0, r + ld<u32>(ctx, r + 20) - ModelElementList::root_base);
    jump(ctx, fn);
}
}  // namespace

// Keeps the address and not the sixteen floats: func_0022B1A0 reads through it at each update, so
// the matrix must stay valid as long as it is set here.
GUEST_FUNCTION_EU(0x0022AEC0, 0x10, func_0022AEC0) { ModelElementList::matrix.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

// The second argument is the address of the f32, not the value. Only the first record is changed,
// which is the whole list after mel_build, and the record array must exist before the call.
void mel_set_opacity(GuestContext* ctx, u32 self, bool jp) {
    u32 l = arg<0>(ctx);
    f32 v = ld_f(ctx, arg<1>(ctx));
    u32 record = ld<u32>(ctx, ModelElementList::records.get(ctx, l));
    if (v < 1.0f) {
        ModelElementList::opacity.set(ctx, l, v);
        call(ctx, func_00153B70, self, record, 128u);
        call(ctx, func_00153C00, self, record, 64u);
        // Opacity is scaled so that 1.0 would be 128: 0.75 gives 96 as the fixed blend amount.
        call(ctx, func_002B0FA0, self, record + mel_blend, 0u, 1u, 2u, 1u, (u32)cvt_w_s(fmul(v, 128.0f)));
        call(ctx, func_002B1350, self, record + mel_test, 1u, 5u, 120u, 1u);
        call(ctx, func_002B1310, self, record + mel_test, 0u, 0u);
        call(ctx, func_002B12E0, self, record + mel_test, 1u, 2u);
        mel_commit(ctx, record, self);
    } else {
        // From 1.0 up the record gets the same mode and packet settings that mel_build ends with,
        // so a faded list returns to the look it was built with.
        call(ctx, func_00153B70, self, record, 128u);
        st<u16>(ctx, record + 48, 4);
        mel_opaque(ctx, record, self, mel_half(ctx, l, jp));
    }
}

GUEST_FUNCTION_EU(0x0022AED0, 0x1D0, func_0022AED0) { mel_set_opacity(ctx, self, false); }
GUEST_FUNCTION_JP(0x0022CDB0, 0x1D0, func_0022AED0) { mel_set_opacity(ctx, self, true); }

// Makes list l a copy of the source's records under owner o. Each record is newly allocated and
// constructed before the copy, so the two lists hold separate records, and the parameters are made
// afresh instead of being taken from the source.
GUEST_FUNCTION_EU(0x0022B0A0, 0xE0, func_0022B0A0) {
    using namespace ModelElementList;
    u32 l = arg<0>(ctx), source = arg<1>(ctx), o = arg<2>(ctx);
    owner.set(ctx, l, o);
    owner_word.set(ctx, l, ld<u16>(ctx, o + 898));
    count.set(ctx, l, count.get(ctx, source));
    u32 n = count.get(ctx, l);
    u32 array = mel_alloc(ctx, func_00100530, 4 * n, "the record array", self);
    records.set(ctx, l, array);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 r = mel_alloc(ctx, func_00100670, mel_record_size, "a drawable record", self);
        call(ctx, func_00154480, self, r);
        st<u32>(ctx, array + 4 * i, r);
        call(ctx, func_00154210, self, r, ld<u32>(ctx, records.get(ctx, source) + 4 * i), ld<u32>(ctx, o + 900));
    }
    call(ctx, func_0022B340, self, l);
}

GUEST_FUNCTION_EU(0x0022B180, 0x20, func_0022B180) { jump(ctx, func_00151AE0); }

// Derives the direction from the list's matrix, then hands the node at the list's stream offset to
// the transform update with the caller's parent and output.
GUEST_FUNCTION_EU(0x0022B1A0, 0x110, func_0022B1A0) {
    u32 l = arg<0>(ctx), parent = arg<1>(ctx), output = arg<2>(ctx);
    Frame f(ctx, 0xA0);
    u32 local = f.at(0x00), m = f.at(0x40), v = f.at(0x80), d = f.at(0x90);
    u32 r = ModelElementList::matrix.get(ctx, l);
    if (r == 0) {
        call(ctx, func_002AC130, self, local);
        r = local;
    }
    call(ctx, func_002AC130, self, m);
    // Only the three upper rows are taken and the fourth is set to 0, 0, 0, 1, so the matrix's
    // translation cannot reach the direction. The work is done on a copy because the transpose
    // would otherwise alter the caller's matrix.
    for (u32 row = 0; row < 3; ++row) st128(ctx, m + 16 * row, ld128(ctx, r + 16 * row));  // no poll: three rows
    mel_vec(ctx, m + 48, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_002ABA00, self, m);
    mel_vec(ctx, v, 0.0f, 0.0f, 1.0f, 1.0f);
    call(ctx, func_002ACE80, self, d, v, m);
    // The y is replaced before normalising, so the result still has unit length. Without a matrix
    // the vector is 0, 0, 1 here, becomes 0, y, 1 and is then scaled.
    st_f(ctx, d + 4, ld_f(ctx, mel_up));
    call(ctx, func_002AD410, self, d);
    u32 dir = ModelElementList::direction.get(ctx, l);
    // The parameter can be missing when func_0022B340 found no memory for it; the node update
    // below runs all the same.
    if (dir != 0) st128(ctx, dir + 48, ld128(ctx, d));
    call(ctx, func_002B7860, self, l + ModelElementList::stream, parent, output);
}

GUEST_FUNCTION_EU(0x0022B2B0, 0x90, func_0022B2B0) {
    u32 l = arg<0>(ctx);
    ModelElementList::owner.set(ctx, l, 0);
    const u32 fields[2] = {ModelElementList::colour.offset, ModelElementList::direction.offset};
    for (u32 field : fields) {  // no poll: two parameters
        if (ld<u32>(ctx, l + field) == 0) continue;
        // The parameter leaves the list before it is destroyed, otherwise the list would keep a
        // pointer to a dead object. Clearing the field afterwards makes a second call skip it.
        call(ctx, func_001CA990, self, l, ld<u32>(ctx, l + field));
        u32 p = ld<u32>(ctx, l + field);
        if (p != 0) vcall(ctx, p, 32, 8, self, 1u);
        st<u32>(ctx, l + field, 0);
    }
}

GUEST_FUNCTION_EU(0x0022B340, 0xE0, func_0022B340) {
    u32 l = arg<0>(ctx);
    Frame f(ctx, 0x40);
    u32 a = f.at(0x10), b = f.at(0x20), c = f.at(0x30);
    u32 p = call(ctx, func_00100670, self, 48u);
    if (p != 0) {
        mel_vec(ctx, a, 1.0f, 1.0f, 1.0f, 1.0f);
        call(ctx, func_002B3100, self, p, a);
        // The table at +32 is set after the constructor has run; func_0022B2B0 later destroys the
        // parameter through it.
        st<u32>(ctx, p + 32, KindParam::vt_kind0);
    }
    ModelElementList::colour.set(ctx, l, p);
    // A parameter the heap could not hold stays 0 and is not put in the list, whose users would
    // read through it.
    if (p != 0)
        call(ctx, func_001CA9B0, self, l, p);
    else
        log_line("guest", "model element list %08X: no memory for the colour parameter", l);
    u32 q = call(ctx, func_00100670, self, 64u);
    if (q != 0) {
        mel_vec(ctx, b, 0.0f, 0.0f, 0.0f, 0.0f);
        mel_vec(ctx, c, 0.0f, 1.0f, 0.0f, 1.0f);
        call(ctx, func_002B3040, self, q, b, c);
        st<u32>(ctx, q + 32, KindParam::vt_kind1);
    }
    ModelElementList::direction.set(ctx, l, q);
    if (q != 0)
        call(ctx, func_001CA9B0, self, l, q);
    else
        log_line("guest", "model element list %08X: no memory for the direction parameter", l);
}

// Works in two passes over the model's entries: the first counts those with flag 8 to size the
// record, the second fills one sub-record for each. Both must use the same test, or the second
// would run past the sub-records or leave some unfilled.
void mel_build(GuestContext* ctx, u32 self, bool jp) {
    using namespace ModelElementList;
    u32 l = arg<0>(ctx), model = arg<1>(ctx), o = arg<2>(ctx);
    call(ctx, func_001419B0, self, root.get(ctx, l));
    u32 block = call(ctx, func_0013FEC0, self, model);
    u32 n = ld<u16>(ctx, block + 2), entries = ld<u32>(ctx, block + 8);
    u32 m = 0;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (ld<u16>(ctx, entries + mel_entry_size * i + 8) & 8) ++m;
    }
    // Left before anything is allocated or stored in the list, so a model without marked entries
    // needs no clean-up.
    if (m == 0) return ret(ctx, 0);
    count.set(ctx, l, 1);
    u32 array = mel_alloc(ctx, func_00100530, 4, "the record array", self);
    records.set(ctx, l, array);
    u32 r = mel_alloc(ctx, func_00100670, mel_record_size, "a drawable record", self);
    call(ctx, func_00154480, self, r);
    st<u32>(ctx, array, r);
    call(ctx, func_001543C0, self, r, m);
    u32 k = 0;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (!(ld<u16>(ctx, entries + mel_entry_size * i + 8) & 8)) continue;
        // The source is picked by the model's index i, the target by the running number k. With
        // entries 1, 3 and 4 marked, they fill the sub-records at 0, 28 and 56.
        u32 src = ld<u32>(ctx, ld<u32>(ctx, ld<u32>(ctx, o + 272) + 4 * i) + 56);
        u32 dst = ld<u32>(ctx, r + 56) + mel_sub_size * k;
        // Two bits are kept from the source's first word and three are forced on: 0x00100003
        // becomes 0x01100101.
        u32 flags = (ld<u32>(ctx, src) & 0x110000) | 0x1000101;
        call(ctx, func_001417A0, self, dst, flags);
        call(ctx, func_00140230, self, dst, src, ld<u32>(ctx, o + 900), flags);
        call(ctx, func_001416B0, self, dst, r);
        ++k;
    }
    st<u16>(ctx, r + 50, 0);
    call(ctx, func_00153B70, self, r, 128u);
    st<u16>(ctx, r + 48, 4);
    mel_opaque(ctx, r, self, mel_half(ctx, l, jp));
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0022B420, 0x2C0, func_0022B420) { mel_build(ctx, self, false); }
GUEST_FUNCTION_JP(0x0022D370, 0x2C0, func_0022B420) { mel_build(ctx, self, true); }

GUEST_FUNCTION_EU(0x0022B6E0, 0x60, func_0022B6E0) {
    using namespace ModelElementList;
    u32 l = arg<0>(ctx), model = arg<1>(ctx), o = arg<2>(ctx);
    // The owner and parameters are set only after a successful build, so on 0 the list has neither
    // from this call.
    if (call(ctx, func_0022B420, self, l, model, o) == 0) return ret(ctx, 0);
    owner.set(ctx, l, o);
    owner_word.set(ctx, l, ld<u16>(ctx, o + 898));
    call(ctx, func_0022B340, self, l);
    // With 0 here func_0022B1A0 works from the identity until func_0022AEC0 supplies a matrix.
    matrix.set(ctx, l, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0022B740, 0x10, func_0022B740) { mel_adjust_root(ctx, func_001511E0); }
GUEST_FUNCTION_EU(0x0022B750, 0x10, func_0022B750) { mel_adjust_root(ctx, func_0022B2B0); }
GUEST_FUNCTION_EU(0x0022B760, 0x10, func_0022B760) { mel_adjust_root(ctx, func_0015A2B0); }
// These callers hold the address 288 bytes into the list, a fixed distance, so no word has to be
// read to get back.
GUEST_FUNCTION_EU(0x0022B770, 0x10, func_0022B770) { mel_adjust(ctx, -288, func_0022B180); }
GUEST_FUNCTION_EU(0x0022B780, 0x10, func_0022B780) { mel_adjust(ctx, -288, func_0022B1A0); }
GUEST_FUNCTION_EU(0x0022B790, 0x10, func_0022B790) { mel_adjust(ctx, -288, func_0015A2B0); }
// A third way into the destructor, from 704 bytes into the list; like the -288 and RootObject
// entries it must arrive with the list's own address.
GUEST_FUNCTION_EU(0x0022B7A0, 0x10, func_0022B7A0) { mel_adjust(ctx, -704, func_0015A2B0); }

}  // namespace guest
