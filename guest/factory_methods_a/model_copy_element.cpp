// Model copy elements: a model element drawing one record that merges a source object's model
// records (or a model posed with the source's matrices), following the source's world matrix.
#include "guest/factory_methods_a/factory_methods_a.h"
#include "guest/factory_methods_a/model_copy_level.h"
#include "guest/root_object/root_object.h"

namespace guest {

// Builds an element with a single drawable record, either by merging the part records of a source
// object's elements or by building a model's entries with matrices taken from the source's node
// records. Both ways remember the source, allocate the record through one helper and then set its
// blending, tests and format bits. The update later copies the source's matrix into the element
// before the ModelElement update runs, so the source pointer has to be set by then. Destruction
// goes down level by level, from the derived tables to the base ones, and the small entries at the
// end turn a secondary base's address back into the element's before jumping on.
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry ready
GUEST_DECLARE2(func_0013FEC0, 0x0013FEC0, 0x001400A0);  // data block body
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE_EU(func_00142850);  // a node record's matrix
GUEST_DECLARE_EU(func_001417A0);  // store a word
GUEST_DECLARE_EU(func_00140230);  // model record streams
GUEST_DECLARE_EU(func_001416B0);  // link a record's data object
GUEST_DECLARE_EU(func_002A2670);  // broadcast word to a list
GUEST_DECLARE_EU(func_002B0FA0);  // blend selectors
GUEST_DECLARE_EU(func_002B1350);  // alpha test
GUEST_DECLARE_EU(func_002B1310);  // destination-alpha test
GUEST_DECLARE_EU(func_002B12E0);  // depth test
GUEST_DECLARE2(func_00154480, 0x00154480, 0x00154FD0);  // drawable record constructor
GUEST_DECLARE2(func_001543C0, 0x001543C0, 0x00154F10);  // its ModelPartRecords
GUEST_DECLARE2(func_00153C90, 0x00153C90, 0x001547E0);  // a record from model data
GUEST_DECLARE2(func_00153B70, 0x00153B70, 0x001546C0);  // format bits
GUEST_DECLARE2(func_00151AE0, 0x00151AE0, 0x00152630);  // ModelElement update
GUEST_DECLARE2(func_00151DD0, 0x00151DD0, 0x00152920);  // ModelElement step
GUEST_DECLARE2(func_001511E0, 0x001511E0, 0x00151D30);  // ModelElement draw-state query
GUEST_DECLARE2(func_00152660, 0x00152660, 0x001531B0);  // member take-down
GUEST_DECLARE_EU(func_002A2540);  // VertexStream take-down
GUEST_DECLARE2(func_00150190, 0x00150190, 0x00150CE0);  // element take-down
GUEST_DECLARE2(func_00151230, 0x00151230, 0x00151D80);  // ModelElement parts take-down
GUEST_DECLARE_EU(func_001EFA30);  // model build
GUEST_DECLARE_EU(func_001EFC10);  // merge build
GUEST_DECLARE_EU(func_001EFFC0);  // posed build
GUEST_DECLARE_EU(func_001EF9E0);  // update
GUEST_DECLARE_EU(func_001EFF70);  // clear the source
GUEST_DECLARE_EU(func_001F0210);  // destructor
GUEST_DECLARE_EU(func_001F00D0);  // the derived class's destructor

namespace {

// Byte offsets inside the element. The RootObject is embedded at +916, right after the source
// pointer, while the word at +256 points to a root.
constexpr u32 copy_root_pointer = 256, copy_elements = 264, copy_element_array = 272, copy_vtable = 276;
constexpr u32 copy_vector = 512, copy_matrix = 528, copy_source = 912, copy_root = 916;
// Offsets inside the source object, not the element: its matrix, the number of its node records
// and the pointer to them.
constexpr u32 copy_source_matrix = 352, copy_source_count = 898, copy_source_records = 900;
// 288 serves twice: as the size of the drawable record allocated here and as the stride of the
// source's node records in the posed build.
constexpr u32 copy_record_size = 288, copy_part_record = 28, copy_max_matrices = 105;

constexpr ModelElementTables copy_element_tables = {0x004C93F0, 0x004C9438, 0x004C9458, 0x004C9488};

void copy_origin(GuestContext* ctx, u32 e) {
    // Makes the vector the point (0, 0, 0, 1). The two set-up entries that use this do so after
    // their build has run.
    st_f(ctx, e + copy_vector, 0.0f);
    st_f(ctx, e + copy_vector + 4, 0.0f);
    st_f(ctx, e + copy_vector + 8, 0.0f);
    st_f(ctx, e + copy_vector + 12, 1.0f);
}

// The single drawable record of the element: the element array of one and the record itself.
u32 copy_new_record(GuestContext* ctx, u32 e, u32 parts, u32 ra) {
    // The array has one 4-byte guest pointer. It is stored in the element before the record is
    // allocated, and the record enters it once constructed; either allocation failing is fatal, so
    // callers get a usable address without checking.
    st<u16>(ctx, e + copy_elements, 1);
    u32 array = call(ctx, func_00100530, ra, 4u);
    if (array == 0) fatal(ctx, "model copy element: no element array of 4 bytes");
    st<u32>(ctx, e + copy_element_array, array);
    u32 record = call(ctx, func_00100670, ra, copy_record_size);
    if (record == 0) fatal(ctx, "model copy element: no drawable record of %u bytes", copy_record_size);
    call(ctx, func_00154480, ra, record);
    st<u32>(ctx, array, record);
    // Gives the record room for its part records, which the merge build then fills through the
    // pointer at record + 56. The count must therefore cover whatever the caller is going to
    // write.
    call(ctx, func_001543C0, ra, record, parts);
    return record;
}

// Normal alpha blending, then the packet's own update.
void copy_blend(GuestContext* ctx, u32 record, u32 ra) {
    call(ctx, func_002B0FA0, ra, record + 144, 0u, 1u, 0u, 1u, 0u);
    vcall(ctx, record + 144, 8, 12, ra);
}

void copy_test(GuestContext* ctx, u32 record, u32 alpha_on, u32 method, u32 fail, u32 ra) {
    // The alpha test is the one thing the two builds set differently: 1, 0, 1 for the posed build
    // and 0, 1, 0 for the merge. The other two tests are the same in both, and the packet's slot
    // +12 is called last, once its three states are in.
    call(ctx, func_002B1350, ra, record + 240, alpha_on, method, 0u, fail);
    call(ctx, func_002B1310, ra, record + 240, 0u, 0u);
    call(ctx, func_002B12E0, ra, record + 240, 1u, 1u);
    vcall(ctx, record + 240, 8, 12, ra);
}

// One level of the destructor: the level's tables, the root's offset word, the element's slot +12.
void copy_level(GuestContext* ctx, u32 e, const ModelElementTables& t, u32 offset, u32 ra) {
    model_element_level_install(ctx, e, t, offset);
    vcall(ctx, e, copy_vtable, 12, ra);
}

void copy_finish(GuestContext* ctx, u32 e, u32 flags, u32 ra) {
    // The whole flags word decides about the embedded root, but its low 16 bits, read as signed,
    // decide about the memory. So 0 does neither, 1 does both, and -1 takes the root down but
    // keeps the memory, as for an element inside a larger object.
    if (flags != 0 && e + copy_root != 0) {
        st<u32>(ctx, e + copy_root + 16, RootObject::vt_root);
        vcall(ctx, e + copy_root, 16, 12, ra);
    }
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, ra, e);
    // The address is returned even when the memory has just been released, so it must then be used
    // as a plain value and not read through.
    ret(ctx, e);
}

KV_INLINE void copy_virtual_base(GuestContext* ctx) {
    u32 a0 = arg<0>(ctx);
    // Turns the address of the embedded root into that of the element, corrected by the root's own
    // offset word at +20. With that word at 0, a root at e + 916 gives e. Only A0 changes, so the
    // function jumped to still finds its other arguments.
    set_reg(ctx, A0, a0 + ld<u32>(ctx, a0 + 20) - copy_root);
}

}  // namespace

GUEST_FUNCTION_EU(0x001EF940, 0x50, func_001EF940) {
    u32 e = arg<0>(ctx);
    // The build itself stores the source pointer, so unlike the merge entry below this one needs
    // no store of its own.
    call(ctx, func_001EFFC0, self, e, arg<1>(ctx), arg<2>(ctx));
    copy_origin(ctx, e);
}

GUEST_FUNCTION_EU(0x001EF990, 0x50, func_001EF990) {
    u32 e = arg<0>(ctx), source = arg<1>(ctx);
    st<u32>(ctx, e + copy_source, source);
    // Flags of 1 set bit 0x1 in each merged record's code and leave the format mask at its full
    // 0xD8.
    call(ctx, func_001EFC10, self, e, source, ld<u32>(ctx, source + copy_source_records), 1u);
    copy_origin(ctx, e);
}

GUEST_FUNCTION_EU(0x001EF9E0, 0x50, func_001EF9E0) {
    u32 e = arg<0>(ctx);
    // A set skip byte on the root leaves the element's matrix as it was and also holds back the
    // ModelElement update.
    if (ld<u8>(ctx, ld<u32>(ctx, e + copy_root_pointer) + 8) != 0) return;
    u32 source = ld<u32>(ctx, e + copy_source);
    // The 16 words are the whole 4 by 4 matrix. They are copied first so that the ModelElement
    // update runs with the source's present position.
    fma_copy_words(ctx, e + copy_matrix, source + copy_source_matrix, 16);
    call(ctx, func_00151AE0, self, e, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001EFA30, 0x1E0, func_001EFA30) {
    u32 e = arg<0>(ctx), model = arg<1>(ctx), records = arg<2>(ctx), matrices = arg<3>(ctx);
    call(ctx, func_001419B0, self, ld<u32>(ctx, e + copy_root_pointer));
    u32 m = call(ctx, func_0013FEC0, self, model);
    // The block body gives a 16-bit count at +2 and at +8 the address of that many 48-byte
    // entries, so entry 2 is at entries + 96. The same count sizes the record's part array.
    u32 k = ld<u16>(ctx, m + 2), entries = ld<u32>(ctx, m + 8);
    u32 record = copy_new_record(ctx, e, k, self);
    for (u32 i = 0; i < k; ++i) {
        poll(ctx);
        call(ctx, func_00153C90, self, record, entries + 48 * i, 0u, 0u, records, matrices);
    }
    st<u16>(ctx, record + 48, 0);
    copy_blend(ctx, record, self);
    copy_test(ctx, record, 1, 0, 1, self);
    // 216 is 0xD8, the mask the merge build starts from before its flags take bits away.
    call(ctx, func_00153B70, self, record, 216u);
    call(ctx, func_002A2670, self, record, 0x8000u);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001EFC10, 0x360, func_001EFC10) {
    u32 e = arg<0>(ctx), source = arg<1>(ctx), records = arg<2>(ctx), flags = arg<3>(ctx);
    call(ctx, func_001419B0, self, ld<u32>(ctx, e + copy_root_pointer));
    // The first pass just counts parts, because the record's array is allocated in one piece
    // before anything is copied. Empty slots in the source's array are passed over here and in the
    // copying pass alike; the two must go on agreeing or the count and the writes would differ.
    u32 elements = ld<u16>(ctx, source + 264), array = ld<u32>(ctx, source + 272), total = 0;
    for (u32 i = 0; i < elements; ++i) {
        poll(ctx);
        u32 element = ld<u32>(ctx, array + 4 * i);
        if (element != 0) total += ld<u16>(ctx, element + 52);
    }
    // The flags act in two places. 0x1 and 0x1000 go into the record code alone, 0x10 and 0x100 go
    // into the code and also drop a mask bit, and 0x10000 and 0x100000 just drop one. For example
    // 0x111 gives header 0x111 and mask 0xC0.
    u32 mask = 0xD8, header = 0;
    if (flags & 0x1) header |= 0x1;
    if (flags & 0x10) header |= 0x10, mask &= ~0x10u;
    if (flags & 0x100) header |= 0x100, mask &= ~0x8u;
    if (flags & 0x1000) header |= 0x1000;
    if (flags & 0x10000) mask &= ~0x40u;
    if (flags & 0x100000) mask &= ~0x80u;
    // The count is passed as 16 bits, so the source's parts together must not number more than
    // 65535.
    u32 record = copy_new_record(ctx, e, total & 0xFFFF, self);
    u32 d = 0;
    for (u32 i = 0; i < elements; ++i) {
        poll(ctx);
        u32 element = ld<u32>(ctx, array + 4 * i);
        if (element == 0) continue;
        u32 n = ld<u16>(ctx, element + 52), from = ld<u32>(ctx, element + 56);
        // d runs on across elements while j starts again, which packs the parts without gaps.
        // Elements with 3 parts, an empty slot and 2 parts fill places 0 to 2 and then 3 to 4.
        for (u32 j = 0; j < n; ++j, ++d) {
            poll(ctx);
            u32 src = from + copy_part_record * j;
            u32 dst = ld<u32>(ctx, record + 56) + copy_part_record * d;
            // Bits 0x10000 and 0x100000 come from the source record and not from the flags, so
            // they may differ from part to part. A source word of 0x110011 with header 0x1 gives
            // 0x110001.
            u32 code = header | (ld<u32>(ctx, src) & 0x110000);
            // The code is stored first, then the streams are made with that same code, and last
            // the finished part is linked to the new record.
            call(ctx, func_001417A0, self, dst, code);
            call(ctx, func_00140230, self, dst, src, records, code);
            call(ctx, func_001416B0, self, dst, record);
        }
    }
    call(ctx, func_00153B70, self, record, mask);
    st<u16>(ctx, record + 48, 0);
    copy_blend(ctx, record, self);
    copy_test(ctx, record, 0, 1, 0, self);
    call(ctx, func_002A2670, self, record, 0x8000u);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001EFF70, 0x20, func_001EFF70) {
    // The source is forgotten before the ModelElement step takes over. The jump leaves the
    // arguments as they came and the step's result goes straight to the caller.
    st<u32>(ctx, arg<0>(ctx) + copy_source, 0);
    jump(ctx, func_00151DD0);
}

GUEST_FUNCTION_EU(0x001EFF90, 0x30, func_001EFF90) {
    u32 e = arg<0>(ctx), source = arg<1>(ctx);
    st<u32>(ctx, e + copy_source, source);
    // The same merge as in the entry above, but with flags chosen by the caller and without
    // touching the element's vector.
    call(ctx, func_001EFC10, self, e, source, ld<u32>(ctx, source + copy_source_records), arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x001EFFC0, 0x110, func_001EFFC0) {
    u32 e = arg<0>(ctx), model = arg<1>(ctx), source = arg<2>(ctx);
    st<u32>(ctx, e + copy_source, source);
    u32 records = ld<u32>(ctx, source + copy_source_records);
    // Room for 105 matrices of 64 bytes, 6720 in all, and one more behind them as a scratch
    // matrix.
    Frame f(ctx, 64 * copy_max_matrices + 64);
    u32 matrices = f.at(0), one = f.at(64 * copy_max_matrices);
    // All 105 are made identity first, so a model entry that refers to a matrix past the source's
    // count finds a neutral one. With 40 node records, 0 to 39 are posed and 40 to 104 stay
    // identity.
    for (u32 i = 0; i < copy_max_matrices; ++i) {
        poll(ctx);
        call(ctx, func_002AC130, self, matrices + 64 * i);
    }
    u32 n = ld<u16>(ctx, source + copy_source_count);
    // Keeps the loop within the frame when the source has more than 105 node records; the ones
    // beyond are left out.
    if (n > copy_max_matrices) n = copy_max_matrices;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        call(ctx, func_00142850, self, one, records + copy_record_size * i);
        fma_copy_words(ctx, matrices + 64 * i, one, 16);
    }
    // The matrices last no longer than this frame, so the build runs from inside it and its result
    // of 1 is passed back.
    ret(ctx, call(ctx, func_001EFA30, self, e, model, records, matrices));
}

GUEST_FUNCTION_EU(0x001F00D0, 0x140, func_001F00D0) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e == 0) return ret(ctx, 0);
    // The derived level goes first and the base level second, so that the virtual call in each
    // finds the tables of the level being taken down. A null element has already returned 0 by
    // then.
    copy_level(ctx, e, k_model_copy_tables, copy_root, self);
    copy_level(ctx, e, k_model_copy_base_tables, copy_root, self);
    // Takes down the remaining ModelElement parts in one call. It is given 0 in place of the
    // flags, which are left for copy_finish to act on.
    call(ctx, func_00151230, self, e, 0u);
    copy_finish(ctx, e, flags, self);
}

GUEST_FUNCTION_EU(0x001F0210, 0x150, func_001F0210) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e == 0) return ret(ctx, 0);
    copy_level(ctx, e, k_model_copy_base_tables, copy_root, self);
    // The ModelElement level is installed with 912 as its root offset, where the copy levels use
    // 916: the source pointer's 4 bytes belong to the copy class.
    copy_level(ctx, e, copy_element_tables, copy_source, self);
    // Parts are taken down from the highest offset to the lowest, the member at +704, the stream
    // at +288 and then the element itself, each with 0 so that copy_finish alone handles the
    // flags.
    call(ctx, func_00152660, self, e + 704, 0u);
    call(ctx, func_002A2540, self, e + 288, 0u);
    call(ctx, func_00150190, self, e, 0u);
    copy_finish(ctx, e, flags, self);
}

// Entries through the secondary bases: the RootObject (virtual), the stream part and the member.
GUEST_FUNCTION_EU(0x001F0360, 0x10, func_001F0360) {
    copy_virtual_base(ctx);
    jump(ctx, func_001F0210);
}
GUEST_FUNCTION_EU(0x001F0370, 0x10, func_001F0370) {
    // The stream part is embedded at e + 288, so taking 288 away gives the element, and the flags
    // in the second argument pass through the jump unchanged.
    set_reg(ctx, A0, arg<0>(ctx) - 288);
    jump(ctx, func_001F0210);
}
GUEST_FUNCTION_EU(0x001F0380, 0x10, func_001F0380) {
    set_reg(ctx, A0, arg<0>(ctx) - 704);
    jump(ctx, func_001F0210);
}
GUEST_FUNCTION_EU(0x001F0390, 0x10, func_001F0390) {
    // A root address arrives here, and the ModelElement query gets the element instead.
    copy_virtual_base(ctx);
    jump(ctx, func_001511E0);
}
GUEST_FUNCTION_EU(0x001F03A0, 0x10, func_001F03A0) {
    copy_virtual_base(ctx);
    jump(ctx, func_001EFF70);
}
GUEST_FUNCTION_EU(0x001F03B0, 0x10, func_001F03B0) {
    // The same correction as for the base destructor, but ending in the derived one; an element
    // needs the entries that belong to its own level.
    copy_virtual_base(ctx);
    jump(ctx, func_001F00D0);
}
GUEST_FUNCTION_EU(0x001F03C0, 0x10, func_001F03C0) {
    // Lets a caller that knows just the stream part run the update, with the second argument
    // handed on as it is.
    set_reg(ctx, A0, arg<0>(ctx) - 288);
    jump(ctx, func_001EF9E0);
}
GUEST_FUNCTION_EU(0x001F03D0, 0x10, func_001F03D0) {
    set_reg(ctx, A0, arg<0>(ctx) - 288);
    jump(ctx, func_001F00D0);
}
GUEST_FUNCTION_EU(0x001F03E0, 0x10, func_001F03E0) {
    // 704 is the member's place in the element, the same offset the base destructor uses to take
    // it down.
    set_reg(ctx, A0, arg<0>(ctx) - 704);
    jump(ctx, func_001F00D0);
}

}  // namespace guest
