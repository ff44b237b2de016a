// Material records and the element list: material states, part entries, opacity, the scene
// protocol's draw-entry requests and the release of every record.
#include <cmath>

#include "tests/guest/element2d/e2d_test.h"

namespace guest {
// As a pair, these are the entry addresses in release 0 and release 1; here the distance is 0xB50.
GUEST_DECLARE2(func_00154480, 0x00154480, 0x00154FD0);
GUEST_DECLARE2(func_00153850, 0x00153850, 0x001543A0);
GUEST_DECLARE2(func_00153C90, 0x00153C90, 0x001547E0);
GUEST_DECLARE2(func_00153C00, 0x00153C00, 0x00154750);
GUEST_DECLARE2(func_00154210, 0x00154210, 0x00154D60);
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);
GUEST_DECLARE2(func_00150190, 0x00150190, 0x00150CE0);
GUEST_DECLARE2(func_00152760, 0x00152760, 0x001532B0);
GUEST_DECLARE2(func_00152AA0, 0x00152AA0, 0x001535F0);
GUEST_DECLARE2(func_00152AF0, 0x00152AF0, 0x00153640);
GUEST_DECLARE2(func_00152B10, 0x00152B10, 0x00153660);
GUEST_DECLARE2(func_00152BB0, 0x00152BB0, 0x00153700);
GUEST_DECLARE2(func_00152C10, 0x00152C10, 0x00153760);
GUEST_DECLARE2(func_001511E0, 0x001511E0, 0x00151D30);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_record = 0x00600000, k_list = 0x00620000, k_array = 0x00630000;

class ModelTest : public ElementTest {
protected:
    // A record with `n` entries whose part objects are all present, and packet vtables.
    u32 record_with(u32 at, u16 flags, u32 n) {
        clear(at, MaterialRecord::size);
        MaterialRecord::flags.set(ctx(), at, flags);
        MaterialRecord::entry_count.set(ctx(), at, (u16)n);
        // Entries are placed 0x200 into the record and take 28 bytes each. Records laid out 0x400
        // apart therefore have room for 18 entries before they run into the next one.
        MaterialRecord::entries.set(ctx(), at, n != 0 ? at + 0x200 : 0);
        // A nonzero part word marks an entry as taken. Tests that need a free entry clear this
        // word afterwards.
        for (u32 j = 0; j < n; ++j) ModelPartRef::part.set(ctx(), at + 0x200 + 28 * j, 0x1000 + j);
        MaterialRecord::vtable.set(ctx(), at, vtable(4));
        // The blend packet sits at +144 and the test packet at +240, each with its vtable pointer
        // 8 bytes in. Calls through vtable(n) are logged as k_methods + 4 * n, so 4, 5 and 6 tell
        // record, blend packet and test packet apart.
        st<u32>(ctx(), at + 152, vtable(5));
        st<u32>(ctx(), at + 248, vtable(6));
        return at;
    }
    // A list of the given records, its RootObject part at +280.
    void list_of(std::vector<u32> records) {
        clear(k_list, ElementList::size);
        ElementList::root.set(ctx(), k_list, k_list + 280);
        // The list starts fully opaque, because an opacity request equal to the stored value is
        // ignored.
        ElementList::opacity.set(ctx(), k_list, 1.0f);
        ElementList::count.set(ctx(), k_list, (u16)records.size());
        ElementList::elements.set(ctx(), k_list, records.empty() ? 0 : k_array);
        // A record address of 0 is allowed and makes an empty slot that still counts.
        for (u32 i = 0; i < records.size(); ++i) st<u32>(ctx(), k_array + 4 * i, records[i]);
    }
    void opacity(f32 v) {
        // The routine takes the address of the value, so the float is first put into guest memory.
        st_f(ctx(), 0x00640000, v);
        call(ctx(), func_00152760, 0, k_list, 0x00640000u);
    }
    // The calls to `fn` as (a1, a2, a3, t0, t1) rows.
    // The calls to `fn` as rows of its `n` arguments after $a0.
    std::vector<std::vector<u32>> args(u32 fn, u32 n) {
        std::vector<std::vector<u32>> out;
        // The first argument, the object, is left out of the rows; tests that care about it check
        // a[0] separately.
        for (const Call& c : calls_to(fn)) out.push_back(std::vector<u32>(c.a + 1, c.a + 1 + n));
        return out;
    }
};

using Rows = std::vector<std::vector<u32>>;

TEST_F(ModelTest, MaterialFlagsChooseBlendTestAndPartBits) {
    struct Case {
        u16 flags;
        std::vector<u32> blend, alpha_test;
        u32 part_select;  // of the 0x40 bit
    };
    // Exactly one of the bits 1, 2, 4 and 0x20 selects a mode. With none, or with several as in 3,
    // 7 and 0x24, the default states apply and the part bit is 0. The last case adds 0x10 and 0x40
    // to mode 4 and gets the same result as 4 alone.
    const Case cases[] = {
        {4, {0, 1, 0, 1, 0}, {1, 5, 120, 1}, 1},    {2, {2, 0, 0, 1, 0}, {1, 0, 127, 1}, 1},
        {1, {0, 2, 0, 1, 0}, {1, 0, 127, 1}, 1},    {0x20, {2, 2, 0, 0, 0}, {0, 0, 0, 0}, 1},
        {0, {0, 1, 0, 1, 0}, {1, 7, 0, 0}, 0},      {3, {0, 1, 0, 1, 0}, {1, 7, 0, 0}, 0},
        {7, {0, 1, 0, 1, 0}, {1, 7, 0, 0}, 0},      {0x24, {0, 1, 0, 1, 0}, {1, 7, 0, 0}, 0},
        {0x10 | 0x40 | 4, {0, 1, 0, 1, 0}, {1, 5, 120, 1}, 1},
    };
    for (const Case& c : cases) {
        record_with(k_record, c.flags, 2);
        g_calls.clear();
        call(ctx(), func_00153D70, 0, k_record);
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
        EXPECT_EQ(args(0x002B0FA0, 5), (Rows{c.blend}));
        EXPECT_EQ(args(0x002B1350, 4), (Rows{c.alpha_test}));
        EXPECT_EQ(args(0x002B1310, 2), (Rows{{0, 0}}));
        EXPECT_EQ(args(0x002B12E0, 2), (Rows{{1, 2}}));
        // The mode's 0x40 on both entries, then 0x80 cleared on both.
        EXPECT_EQ(args(0x00141600, 2), (Rows{{c.part_select, 0x40},
                                          {c.part_select, 0x40},
                                          {0, 0x80},
                                          {0, 0x80}}));
        // Both entries get the first bit before either gets the second: call 1 goes to entry 1,
        // not to entry 0 again.
        EXPECT_EQ(calls_to(0x00141600)[1].a[0], k_record + 0x200 + 28);
        // The packets are rebuilt after their fields were set, since the order of the last two
        // calls is fixed as blend, then test.
        EXPECT_EQ(g_calls[g_calls.size() - 2].fn, k_methods + 4 * 5);  // blend packet rebuilt
        EXPECT_EQ(g_calls.back().fn, k_methods + 4 * 6);               // then the test packet
    }
    // 0x100 overrides every mode's blend; 0x80 turns the alpha test off, 0x20 included.
    for (u16 mode : {0, 1, 2, 4, 0x20}) {
        record_with(k_record, (u16)(mode | 0x180), 0);
        g_calls.clear();
        call(ctx(), func_00153D70, 0, k_record);
        // The last call is compared, as it decides what the packet finally holds. The expected row
        // is the same for each mode, which is what overriding means here.
        EXPECT_EQ(args(0x002B0FA0, 5).back(), (std::vector<u32>{0, 1, 1, 1, 0})) << mode;
        EXPECT_EQ(args(0x002B1350, 4).back(), (std::vector<u32>{0, 5, 0, 1})) << mode;
        EXPECT_TRUE(calls_to(0x00141600).empty());  // no entries
    }
}

TEST_F(ModelTest, RecordEntriesAreBuiltTakenAndCopied) {
    for (int r : {0, 1}) {
        release(r);
        clear(k_record, MaterialRecord::size);
        // count 0 still allocates the header
        g_calls.clear();
        call(ctx(), func_001543C0, 0, k_record, 0u);
        // The allocation is 16 + 28 * count bytes, so a count of 0 asks for the header alone.
        EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 16u) << r;
        EXPECT_EQ(MaterialRecord::id.get(ctx(), k_record), 0xFFFFu);
        // The record points at its own colour at +64. The fourth component, at +76, starts at 1.0.
        EXPECT_EQ(MaterialRecord::colour_pointer.get(ctx(), k_record), k_record + 64);
        EXPECT_EQ(ld_f(ctx(), k_record + 76), 1.0f);
        if (r == 1) break;  // the array construction takes the root object class's European entries
        call(ctx(), func_001543C0, 0, k_record, 3u);
        // The array construction receives the constructor, the destructor, the entry size and the
        // count, in this order. The same destructor address is passed again when the entries are
        // released.
        const Call array = calls_to(0x00102580).back();
        EXPECT_EQ(array.a[1], 0x00141890u);
        EXPECT_EQ(array.a[2], 0x001418F0u);
        EXPECT_EQ(array.a[3], 28u);
        EXPECT_EQ(array.a[4], 3u);
    }
    release(0);
    // add_part takes the first free entry; a full record changes nothing.
    record_with(k_record, 0, 3);
    // With entries 0 and 2 taken and entry 1 free, the search has to skip one and stop before the
    // end.
    ModelPartRef::part.set(ctx(), k_record + 0x200 + 28, 0);
    g_calls.clear();
    // Distinct argument values show where each one goes: 0xA3 reaches the first call together with
    // 0xD0, while 0xA2, 0xA4 and 0xA5 reach the second. The third call gets the record itself.
    call(ctx(), func_00153C90, 0, k_record, 0xD0u, 0xA2u, 0xA3u, 0xA4u, 0xA5u);
    EXPECT_EQ(args(0x001417B0, 2), (Rows{{0xD0, 0xA3}}));
    EXPECT_EQ(calls_to(0x001417B0)[0].a[0], k_record + 0x200 + 28);
    EXPECT_EQ(args(0x001416F0, 4), (Rows{{0xD0, 0xA2, 0xA4, 0xA5}}));
    EXPECT_EQ(args(0x001416B0, 1), (Rows{{k_record}}));
    record_with(k_record, 0, 3);
    g_calls.clear();
    call(ctx(), func_00153C90, 0, k_record, 0xD0u, 0u, 0u, 0u, 0u);
    EXPECT_TRUE(g_calls.empty());
    call(ctx(), func_00153C00, 0, k_record, 0xD8u);
    // A record-wide bit change visits each of the three entries once. The log needs no clearing
    // before it, as the refused add left it empty.
    EXPECT_EQ(args(0x00141600, 2), (Rows(3, {1, 0xD8})));

    // The copy takes the source's fields, the linked texture's register object and its parts.
    const u32 copy = 0x00610000, texture = 0x00650000;
    record_with(k_record, 0x104, 2);
    MaterialRecord::id.set(ctx(), k_record, 7);
    MaterialRecord::texture.set(ctx(), k_record, texture);
    // The source's own register field stays 0 from record_with, so a nonzero value in the copy
    // must have been read through the texture.
    TextureImage::texture_regs.set(ctx(), texture, 0x00651000);
    st_f(ctx(), k_record + 72, 0.25f);
    record_with(copy, 0, 0);
    g_calls.clear();
    call(ctx(), func_00154210, 0, copy, k_record, 0x99u);
    EXPECT_EQ(MaterialRecord::flags.get(ctx(), copy), 0x104u);
    EXPECT_EQ(MaterialRecord::id.get(ctx(), copy), 7u);
    EXPECT_EQ(MaterialRecord::entry_count.get(ctx(), copy), 2u);
    EXPECT_EQ(MaterialRecord::texture_regs.get(ctx(), copy), 0x00651000u);
    EXPECT_EQ(ld_f(ctx(), copy + 72), 0.25f);
    // This pointer has to be set anew: taken over from the source it would make the copy show the
    // source's colour, and dangle once the source is released.
    EXPECT_EQ(MaterialRecord::colour_pointer.get(ctx(), copy), copy + 64);
    ASSERT_EQ(calls_to(0x00140560).size(), 2u);
    // Entries are copied pairwise, source entry 1 as the second call, each with the caller's last
    // argument passed along.
    EXPECT_EQ(calls_to(0x00140560)[1].a[1], k_record + 0x200 + 28);
    EXPECT_EQ(calls_to(0x00140560)[1].a[2], 0x99u);
    // Both state packets are copied from the matching offsets in the source, the test packet from
    // +240 and the blend packet from +144.
    EXPECT_EQ(calls_to(0x002B13A0).at(0).a[1], k_record + 240);
    EXPECT_EQ(calls_to(0x002B0FF0).at(0).a[1], k_record + 144);
}

TEST_F(ModelTest, MaterialRecordLifecycle) {
    clear(k_record, MaterialRecord::size);
    EXPECT_EQ(call(ctx(), func_00154480, 0, k_record), k_record);
    EXPECT_EQ(MaterialRecord::vtable.get(ctx(), k_record), 0x004C9520u);
    EXPECT_EQ(MaterialRecord::id.get(ctx(), k_record), 0xFFFFu);
    EXPECT_EQ(calls_to(0x002A2950).at(0).a[1], 0u);
    // Memory is freed for 1 but not for -1, which destroys the object in place.
    for (u32 flags : {0xFFFFFFFFu, 1u}) {
        g_calls.clear();
        MaterialRecord::entries.set(ctx(), k_record, 0x1234);
        call(ctx(), func_00153850, 0, k_record, flags);
        EXPECT_EQ(calls_to(0x001004B0).size(), flags == 1 ? 1u : 0u);
        // The destructor leaves the entries pointer alone. Emptying a record is a separate step
        // that has to run before this one.
        EXPECT_EQ(MaterialRecord::entries.get(ctx(), k_record), 0x1234u);  // survives
    }
}

TEST_F(ModelTest, OpacityFadesPlainRecordsAndRestoresEveryOne) {
    for (int r : {0, 1}) {
        release(r);
        list_of({});
        opacity(0.5f);  // no records: not stored
        EXPECT_EQ(ElementList::opacity.get(ctx(), k_list), 1.0f) << r;
    }
    release(0);
    // The record with 0x20 takes part in fading. The one with flag 1 keeps its own blend, and the
    // empty slot between them must be skipped.
    u32 plain = record_with(0x00600000, 0x20, 1), additive = record_with(0x00600400, 0x1, 1);
    list_of({plain, 0, additive});
    g_calls.clear();
    opacity(1.0f);  // unchanged: nothing
    EXPECT_TRUE(g_calls.empty());

    struct Case {
        f32 v;
        s32 fix;  // the plain record's FIX, -1: material states restored on both
    };
    const f32 nan = std::nanf("");
    // The fade value is opacity times 128, cut to a whole number: 0.5 gives 64 and 0.999 gives
    // 127. Each value differs from the one before, since an equal one would be ignored. NaN is
    // unequal even to itself, so the second NaN is processed again, and it restores the states as
    // 1.0 does.
    for (Case c : {Case{0.5f, 64}, Case{1.0f, -1}, Case{0.0f, 0}, Case{0.999f, 127}, Case{nan, -1}, Case{nan, -1}}) {
        g_calls.clear();
        opacity(c.v);
        SCOPED_TRACE(c.v);
        // Restoring visits both records in slot order, so the rows show the modes of flag 0x20 and
        // flag 1.
        if (c.fix < 0) {
            // func_00153D70 on each record: its own blend per its flags
            EXPECT_EQ(args(0x002B0FA0, 5), (Rows{{2, 2, 0, 0, 0}, {0, 2, 0, 1, 0}}));
        } else {
            // A single row for two records shows that the one with flag 1 was not touched by the
            // fade.
            EXPECT_EQ(args(0x002B0FA0, 5), (Rows{{0, 1, 2, 1, (u32)c.fix}}));
            EXPECT_EQ(calls_to(0x002B0FA0)[0].a[0], plain + 144);
            EXPECT_EQ(args(0x002B1350, 4), (Rows{{1, 5, 120, 1}}));
            EXPECT_EQ(args(0x00141600, 2), (Rows{{0, 0x80}, {1, 0x40}}));
        }
        // NaN cannot be compared with EXPECT_EQ, so the check is whether both values are NaN or
        // neither is.
        EXPECT_EQ(std::isnan(ElementList::opacity.get(ctx(), k_list)), std::isnan(c.v));
    }
}

TEST_F(ModelTest, DrawEntryRequestsAndTheirStates) {
    const u32 root = k_list + 280;
    list_of({});
    struct Case {
        u32 state;
        u32 after_removal;
        u32 may_release;
    };
    // Only state 1 reacts to removal and moves to 2. Release is allowed in states 0 and 3, that is
    // before the entry is shown and after its removal is complete.
    for (Case c : {Case{0, 0, 1}, Case{1, 2, 0}, Case{2, 2, 0}, Case{3, 3, 1}}) {
        RootObject::state.set(ctx(), root, c.state);
        RootObject::stamp.set(ctx(), root, -5);
        // The state is given twice: some routines read the field, others ask the routine at
        // 0x001419B0, which is faked here and returns this value. The fake keeps returning it
        // after the field has changed.
        g_returns[0x001419B0] = c.state;
        st<s32>(ctx(), k_system + 40, 321);
        call(ctx(), func_00152AA0, 0, k_list, 9u);
        EXPECT_EQ(RootObject::state.get(ctx(), root), c.after_removal) << c.state;
        // The system object's word at +40 is stored as the stamp when removal takes effect. In the
        // other states the -5 set above must survive.
        EXPECT_EQ(RootObject::stamp.get(ctx(), root), c.state == 1 ? 321 : -5);
        EXPECT_EQ(call(ctx(), func_001511E0, 0, k_list), c.may_release) << c.state;
        RootObject::hidden.set(ctx(), root, 1);
        // Showing works from any of the four states and clears the hidden flag as well, so an
        // entry hidden earlier comes back visible.
        call(ctx(), func_00152AF0, 0, k_list);
        EXPECT_EQ(RootObject::state.get(ctx(), root), 1u);
        EXPECT_EQ(RootObject::hidden.get(ctx(), root), 0);
    }
}

TEST_F(ModelTest, TexturesAndValuesByMaterialNumber) {
    const u32 a = record_with(0x00600000, 0, 0), b = record_with(0x00600400, 0, 0), texture = 0x00650000;
    MaterialRecord::id.set(ctx(), a, 3);
    MaterialRecord::id.set(ctx(), b, 4);
    TextureImage::texture_regs.set(ctx(), texture, 0x00651000);
    list_of({a, b});
    // 0x10004 is cut to 4 and so matches record b. The upper half has no influence on the search.
    call(ctx(), func_00152C10, 0, k_list, texture, 0x10004u);  // low 16 bits name the material
    EXPECT_EQ(MaterialRecord::texture.get(ctx(), a), 0u);
    EXPECT_EQ(MaterialRecord::texture.get(ctx(), b), texture);
    // Linking a texture also takes over its register object, which saves a second lookup but means
    // both fields have to change together.
    EXPECT_EQ(MaterialRecord::texture_regs.get(ctx(), b), 0x00651000u);
    call(ctx(), func_00152BB0, 0, k_list, 0x77u, 3u);
    EXPECT_EQ(MaterialRecord::word80.get(ctx(), a), 0x77u);
    EXPECT_EQ(MaterialRecord::word80.get(ctx(), b), 0u);
    // The shared record is the last slot, only while the flag says it is there.
    MaterialRecord::texture.set(ctx(), b, 0);
    // Without the flag the last slot is an ordinary material and must be left alone, even though a
    // record is there.
    call(ctx(), func_00152B10, 0, k_list, texture);
    EXPECT_EQ(MaterialRecord::texture.get(ctx(), b), 0u);
    ElementList::shared_last.set(ctx(), k_list, 1);
    call(ctx(), func_00152B10, 0, k_list, texture);
    EXPECT_EQ(MaterialRecord::texture.get(ctx(), b), texture);
}

TEST_F(ModelTest, ReleaseEmptiesEveryRecordAndTheList) {
    const u32 a = record_with(0x00600000, 5, 2), b = record_with(0x00600400, 1, 0);
    // The empty slot in the middle checks that release goes on past it and still reaches b.
    list_of({a, 0, b});
    ElementList::opacity.set(ctx(), k_list, 0.5f);
    ElementList::shared_last.set(ctx(), k_list, 1);
    ElementList::copied_from.set(ctx(), k_list, 0x1234);
    g_calls.clear();
    call(ctx(), func_001536F0, 0, k_list);
    // Each of a's two entries is detached with its record as the argument; b has none and adds no
    // row.
    EXPECT_EQ(args(0x00141670, 1), (Rows{{a}, {a}}));
    EXPECT_EQ(args(0x001022C0, 1), (Rows{{0x001418F0}}));
    EXPECT_EQ(calls_to(0x001022C0)[0].a[0], a + 0x200);
    // The record can still be read after its deletion because the fake delete frees nothing. The
    // fields must be reset before the record goes, which these checks observe.
    EXPECT_EQ(MaterialRecord::entries.get(ctx(), a), 0u);
    EXPECT_EQ(MaterialRecord::id.get(ctx(), a), 0xFFFFu);
    EXPECT_EQ(MaterialRecord::flags.get(ctx(), a), 0u);
    // Records are deleted through their own vtable, with 1 as the flags so that their memory is
    // freed as well.
    auto deletes = calls_to(k_methods + 4 * 4);
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[0].a[0], a);
    EXPECT_EQ(deletes[1].a[0], b);
    EXPECT_EQ(deletes[1].a[1], 1u);
    // The slots are cleared before the array is freed; the fake free leaves the memory in place so
    // that this can be seen.
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld<u32>(ctx(), k_array + 4 * i), 0u);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], k_array);
    EXPECT_EQ(ElementList::elements.get(ctx(), k_list), 0u);
    EXPECT_EQ(ElementList::count.get(ctx(), k_list), 0u);
    EXPECT_EQ(ElementList::opacity.get(ctx(), k_list), 1.0f);
    EXPECT_EQ(ElementList::shared_last.get(ctx(), k_list), 0);
    EXPECT_EQ(ElementList::copied_from.get(ctx(), k_list), 0u);
    EXPECT_EQ(calls_to(0x00141A10).at(0).a[0], k_list + 280);
    // A list without records still resets its fields and draw entry.
    g_calls.clear();
    ElementList::opacity.set(ctx(), k_list, 0.5f);
    call(ctx(), func_001536F0, 0, k_list);
    EXPECT_EQ(ElementList::opacity.get(ctx(), k_list), 1.0f);
    // The draw entry is released even when there is nothing else to release, so this step may not
    // depend on the record count.
    EXPECT_EQ(calls_to(0x00141A10).size(), 1u);
}

TEST_F(ModelTest, ElementListConstructionAndDestruction) {
    clear(k_list, ElementList::size);
    call(ctx(), func_001538E0, 0, k_list, 1u);
    // Built on its own, the list has its root part right behind it at +280. Inside a larger object
    // the root lies elsewhere, which is why code goes through this pointer.
    EXPECT_EQ(ElementList::root.get(ctx(), k_list), k_list + 280);
    EXPECT_EQ(ElementList::attached_pointer.get(ctx(), k_list), k_list + 4);
    EXPECT_EQ(ElementList::owner.get(ctx(), k_list), k_list);
    EXPECT_EQ(ElementList::vtable.get(ctx(), k_list), 0x004C94B0u);
    EXPECT_EQ(RootObject::vtable.get(ctx(), k_list + 280), 0x004C94F8u);
    // The adjustment is the distance between where the root part lies and where the class expects
    // it. It is 0 while the list is not embedded in a larger object.
    EXPECT_EQ(RootObject::adjust.get(ctx(), k_list + 280), 0);
    EXPECT_EQ(ElementList::opacity.get(ctx(), k_list), 1.0f);
    EXPECT_EQ(args(0x002AB2A0, 2), (Rows{{16, 0}}));
    struct Case {
        u32 flags;
        bool released, freed;
    };
    // Slot +12 of each class table is pointed at a fake: 7 for the list's class, 8 for its base.
    // The destructor installs its class's table itself, so the tables are patched rather than the
    // object's pointer.
    st<u32>(ctx(), 0x004C94B0 + 12, k_methods + 4 * 7);
    st<u32>(ctx(), 0x004C8A90 + 12, k_methods + 4 * 8);
    // Flags of 0 run the class's own step and stop there, -1 destroys the base as well, and 1 also
    // frees the memory.
    for (Case c : {Case{0, false, false}, Case{0xFFFFFFFF, true, false}, Case{1, true, true}}) {
        g_calls.clear();
        call(ctx(), func_00150190, 0, k_list, c.flags);
        EXPECT_EQ(g_calls.at(0).fn, k_methods + 4 * 7);
        EXPECT_EQ(calls_to(k_methods + 4 * 8).size(), c.released ? 1u : 0u) << c.flags;
        EXPECT_EQ(calls_to(0x001004B0).size(), c.freed ? 1u : 0u) << c.flags;
    }
}

}  // namespace

namespace {

TEST_F(ModelTest, OpacityEpilogueEntryRestoresItsRegistersAndFrame) {
    // The test builds the 128-byte stack frame that the routine's prologue would have made,
    // because the call below enters after it.
    u32 sp = reg(ctx(), SP) - 128;
    set_reg(ctx(), SP, sp);
    for (u32 i = 0; i < 3; ++i) {
        // Saved registers are 16 bytes apart, with both 64-bit halves filled. A different value in
        // each slot reveals a swapped register, and the upper half reveals a restore of 64 bits
        // only.
        st<u64>(ctx(), sp + 16 * i, 0x1111111100000000ull * (i + 1) + i);
        st<u64>(ctx(), sp + 16 * i + 8, 0xAB00 + i);
    }
    // Execution starts at the epilogue inside the routine, so nothing but the restore and the
    // stack adjustment is under test.
    call_at(ctx(), func_00152760, 0x001529FCu, 0);
    EXPECT_EQ(reg(ctx(), SP), sp + 128);
    EXPECT_EQ(reg64(ctx(), S0), 0x1111111100000000ull);
    EXPECT_EQ(reg64(ctx(), S1), 0x2222222200000001ull);
    EXPECT_EQ(reg64(ctx(), S2), 0x3333333300000002ull);
    EXPECT_EQ(ctx()->gpr[S2].hi, 0xAB02u);
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_00152D20, 0x00152D20, 0x00153870);
GUEST_DECLARE2(func_00153590, 0x00153590, 0x001540E0);
}  // namespace guest

namespace {

const u32 k_model = 0x00680000, k_header = 0x00681000, k_table = 0x00682000;

// The same header is returned whatever model is passed, so a test describes its model by filling
// k_header.
void fake_header(GuestContext* ctx, u32) { ret(ctx, k_header); }
// The state packets' constructors give the packets a vtable of fake methods.
void fake_state_packet(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 8, k_vtables + 0x100 * 5); }

class ModelDataTest : public ModelTest {
protected:
    void SetUp() override {
        // The additional fakes have to be listed before the base SetUp runs, because that is where
        // they are installed.
        extra = {{0x0013FEC0, 4, fake_header, "func_0013FEC0"},
                 {0x001417A0, 4, fake<0x001417A0>, "func_001417A0"},
                 {0x00140230, 4, fake<0x00140230>, "func_00140230"},
                 {0x002B1080, 4, fake_state_packet, "func_002B1080"},
                 {0x002B1430, 4, fake_state_packet, "func_002B1430"}};
        ModelTest::SetUp();
        // The constructor fake above stores the address of table 5 without filling it, so the
        // table is filled once here.
        vtable(5);
    }
    // Materials given as (number, bits).
    void materials(std::vector<std::pair<u16, u16>> m) {
        // A material takes 48 bytes, with its number at +4 and its bits at +8. The header holds
        // the count at +2 and the table address at +8.
        clear(k_table, 48 * (u32)m.size());
        st<u16>(ctx(), k_header + 2, (u16)m.size());
        st<u32>(ctx(), k_header + 8, k_table);
        for (u32 i = 0; i < m.size(); ++i) {
            st<u16>(ctx(), k_table + 48 * i + 4, m[i].first);
            st<u16>(ctx(), k_table + 48 * i + 8, m[i].second);
        }
        list_of({});
    }
    // Reads the array pointer anew on each call, since a build allocates a new array.
    u32 slot(u32 i) { return ld<u32>(ctx(), ElementList::elements.get(ctx(), k_list) + 4 * i); }
};

TEST_F(ModelDataTest, BuildGivesEachMaterialItsRecordAndSharesMarkedOnes) {
    // Bit 0x8 marks a material for sharing; 11 and 12 carry it. The low two bits choose the blend,
    // and 3, as in material 13, sets no blend bit.
    materials({{10, 0x0}, {11, 0x8 | 2}, {12, 0x8 | 0x20}, {13, 0x10 | 3}});
    call(ctx(), func_00152D20, 0, k_list, k_model, 1u, 0xA3u, 0xB0u);
    // Four materials plus one slot at the end for the shared record.
    EXPECT_EQ(ElementList::count.get(ctx(), k_list), 5u);
    EXPECT_EQ(ElementList::shared_last.get(ctx(), k_list), 1);
    struct Expect {
        u16 number, flags;
        u32 part_mode, broadcast;
    };
    const Expect expect[] = {{10, 0x40, 0, 0x8002}, {11, 2, 1, 0x8002}, {12, 0x20, 1, 0}, {13, 0x10, 1, 0x8002}};
    auto builds = args(0x001416F0, 4);
    auto broadcasts = calls_to(0x002A2670);
    ASSERT_EQ(builds.size(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        u32 r = slot(i);
        ASSERT_NE(r, 0u);
        EXPECT_EQ(MaterialRecord::id.get(ctx(), r), expect[i].number);
        EXPECT_EQ(MaterialRecord::flags.get(ctx(), r), expect[i].flags) << i;
        EXPECT_EQ(MaterialRecord::entry_count.get(ctx(), r), 1u);
        // Each entry is built from its own 48-byte table row, so material 2 is passed as k_table +
        // 96.
        EXPECT_EQ(builds[i], (std::vector<u32>{k_table + 48 * i, expect[i].part_mode, 0xA3, 0xB0})) << i;
        EXPECT_EQ(broadcasts.at(i).a[0], r);
        EXPECT_EQ(broadcasts.at(i).a[1], expect[i].broadcast) << i;
    }
    // The shared record: two entries, mode of the last shared blended material, alpha test off.
    u32 shared = slot(4);
    ASSERT_NE(shared, 0u);
    // The shared record gets an entry for each of the two marked materials. Material 12 has no
    // blend in its low bits, so the mode 2 of material 11 remains, and 0x80 is added to it.
    EXPECT_EQ(MaterialRecord::entry_count.get(ctx(), shared), 2u);
    EXPECT_EQ(MaterialRecord::flags.get(ctx(), shared), 0x82u);
    auto codes = calls_to(0x001417A0);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].a[0], MaterialRecord::entries.get(ctx(), shared));
    EXPECT_EQ(codes[1].a[0], MaterialRecord::entries.get(ctx(), shared) + 28);
    EXPECT_EQ(codes[0].a[1], 0x1000101u);
    // The second shared entry is copied from the record of material 12, in slot 2. Its own record
    // must be built before the shared one.
    EXPECT_EQ(args(0x00140230, 3)[1], (std::vector<u32>{MaterialRecord::entries.get(ctx(), slot(2)), 0xA3, 0x1000101}));
    EXPECT_EQ(calls_to(0x002A2670).size(), 4u);  // the shared record gets no broadcast
}

TEST_F(ModelDataTest, SharedRecordOnlyWhenAskedAndSomethingIsShared) {
    struct Case {
        std::vector<std::pair<u16, u16>> m;
        u32 request;
        u32 slots;
        bool shared;
        u16 shared_flags;
    };
    // The number of slots follows the request alone: case 1 has two materials and asks, so it gets
    // three slots although the last stays empty. In the last case 0x184 is 0x100 for the missing
    // blend, 0x80 for the alpha test and mode 4.
    const Case cases[] = {
        {{{1, 0}, {2, 1}}, 1, 3, false, 0},      // nothing marked: last slot empty
        {{{1, 0x8}, {2, 1}}, 0, 2, false, 0},    // not asked
        {{{1, 0x8 | 3}}, 1, 2, true, 0x84},      // blend 3 counts as none: mode 4
        {{{1, 0x8}}, 1, 2, true, 0x184},         // no shared blended material
    };
    for (const Case& c : cases) {
        materials(c.m);
        call(ctx(), func_00152D20, 0, k_list, k_model, c.request, 0u, 0u);
        EXPECT_EQ(ElementList::count.get(ctx(), k_list), c.slots);
        EXPECT_EQ(ElementList::shared_last.get(ctx(), k_list), c.shared ? 1 : 0);
        // Without a request there is no additional slot, and the last one would be an ordinary
        // material.
        if (c.request != 0) {
            u32 last = slot(c.slots - 1);
            EXPECT_EQ(last != 0, c.shared);
            if (last != 0) {
                EXPECT_EQ(MaterialRecord::flags.get(ctx(), last), c.shared_flags);
            }
        }
    }
    // With no request a shared material keeps its own flags.
    materials({{1, 0x8}});
    call(ctx(), func_00152D20, 0, k_list, k_model, 0u, 0u, 0u);
    EXPECT_EQ(MaterialRecord::flags.get(ctx(), slot(0)), 0x20u);
}

TEST_F(ModelDataTest, CopyKeepsEmptySlotsEmpty) {
    const u32 source = 0x00690000, a = record_with(0x006A0000, 4, 1);
    const u32 source_slots = 0x00691000;
    clear(source, ElementList::size);
    ElementList::count.set(ctx(), source, 3);
    ElementList::elements.set(ctx(), source, source_slots);
    // The flag is set although the last slot is empty, to show that it is copied as it is and not
    // worked out from the slots.
    ElementList::shared_last.set(ctx(), source, 1);
    ElementList::opacity.set(ctx(), source, 0.5f);
    st<u32>(ctx(), source_slots, 0);
    st<u32>(ctx(), source_slots + 4, a);
    st<u32>(ctx(), source_slots + 8, 0);
    list_of({});
    // The source is left linked in copied_from. Empty slots keep their position, so a record has
    // the same index in both lists.
    call(ctx(), func_00153590, 0, k_list, source, 0x55u);
    EXPECT_EQ(ElementList::copied_from.get(ctx(), k_list), source);
    EXPECT_EQ(ElementList::count.get(ctx(), k_list), 3u);
    EXPECT_EQ(slot(0), 0u);
    EXPECT_NE(slot(1), 0u);
    EXPECT_EQ(slot(2), 0u);
    EXPECT_EQ(MaterialRecord::entry_count.get(ctx(), slot(1)), 1u);  // through the record copy
    EXPECT_EQ(ElementList::shared_last.get(ctx(), k_list), 1);
    EXPECT_EQ(ElementList::opacity.get(ctx(), k_list), 0.5f);
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);
GUEST_DECLARE2(func_00150E60, 0x00150E60, 0x001519B0);
GUEST_DECLARE2(func_00150AA0, 0x00150AA0, 0x001515F0);
GUEST_DECLARE2(func_001509F0, 0x001509F0, 0x00151540);
GUEST_DECLARE2(func_00150870, 0x00150870, 0x001513C0);
GUEST_DECLARE2(func_00150C60, 0x00150C60, 0x001517B0);
}  // namespace guest

namespace {

const u32 k_static = 0x006C0000, k_scene = 0x006D0000, k_draw_lists = 0x006D1000;

u32 g_draw_list_index;
void fake_draw_list(GuestContext* ctx, u32) {
    // The index is stored for the test, and the result is the address of a 16-byte record whose
    // first word points to the list.
    g_draw_list_index = arg<1>(ctx);
    ret(ctx, k_draw_lists + 16 * arg<1>(ctx));
}

class StaticModelTest : public ModelDataTest {
protected:
    void SetUp() override {
        ModelDataTest::SetUp();
        extra.push_back({0x002AAE30, 4, fake_draw_list, "func_002AAE30"});
        extra.push_back({0x00240980, 4, fake<0x00240980>, "func_00240980"});
        extra.push_back({0x00240930, 4, fake<0x00240930>, "func_00240930"});
        extra.push_back({0x002A3210, 4, fake<0x002A3210>, "func_002A3210"});
        extra.push_back({0x00240890, 4, fake<0x00240890>, "func_00240890"});
        extra.push_back({0x002A25B0, 4, fake<0x002A25B0>, "func_002A25B0"});
        extra.push_back({0x002B79A0, 4, fake<0x002B79A0>, "func_002B79A0"});
        extra.push_back({0x002AB090, 4, fake<0x002AB090>, "func_002AB090"});
        extra.push_back({0x002A2540, 4, fake<0x002A2540>, "func_002A2540"});
        // The base SetUp has already installed its fakes, so a second install is needed for those
        // added above. It has to come before the construction below, which may call them.
        release(0);
        clear(k_static, StaticModelElement::size);
        call(ctx(), func_00150D60, 0, k_static, 1u);
        // The constructor sets the node's own vtable, so the fake table can be put in only
        // afterwards. The node starts at +336 and keeps that pointer 144 bytes in.
        st<u32>(ctx(), k_static + 336 + 144, vtable(7));  // the node's slots
        st<u32>(ctx(), k_scene + 208, 0x006D2000);
        SystemObject::root_node.set(ctx(), k_system, k_scene);
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), k_draw_lists + 16 * i, 0x006D3000 + 0x100 * i);
        // Calls made by the construction are dropped so that each test starts with an empty log.
        g_calls.clear();
    }
    u32 root() { return k_static + 16; }
};

TEST_F(StaticModelTest, ConstructionWiresTheThreeParts) {
    EXPECT_EQ(StaticModelElement::list.get(ctx(), k_static), k_static + 48);
    EXPECT_EQ(StaticModelElement::stream.get(ctx(), k_static), k_static + 336);
    // The three parts lie at +16, +48 and +336. The list refers back to the root part 32 bytes
    // before it, not to a place at +280 as it does on its own.
    EXPECT_EQ(ElementList::root.get(ctx(), k_static + 48), k_static + 16);
    EXPECT_EQ(StaticModelElement::vtable.get(ctx(), k_static), 0x004C9330u);
    EXPECT_EQ(ElementList::vtable.get(ctx(), k_static + 48), 0x004C9380u);
    EXPECT_EQ(RootObject::vtable.get(ctx(), k_static + 16), 0x004C935Cu);
    EXPECT_EQ(RootObject::adjust.get(ctx(), k_static + 16), 0);
    EXPECT_EQ(ld<u32>(ctx(), k_static + 752), 0u);
}

TEST_F(StaticModelTest, AddToSceneByDrawListSelector) {
    struct Case {
        u32 selector;
        s32 index;  // -1: no list
    };
    // The selector is not the list's index: 2, 0 and 1 map to lists 0, 1 and 2, and 3 maps to
    // none.
    for (Case c : {Case{2, 0}, Case{0, 1}, Case{1, 2}, Case{3, -1}}) {
        g_calls.clear();
        // 99 is no valid index, so a lookup that did not take place cannot pass for list 0.
        g_draw_list_index = 99;
        RootObject::entry_flag.set(ctx(), root(), c.selector);
        RootObject::state.set(ctx(), root(), 0);
        call(ctx(), func_00150AA0, 0, k_static, 0u, 0u);
        EXPECT_EQ(StaticModelElement::parent.get(ctx(), k_static), 0x00539670u);
        EXPECT_EQ(args(0x00240980, 1), (Rows{{k_static + 336}}));
        // The node is attached to the parent for each selector, including the one without a draw
        // list.
        EXPECT_EQ(calls_to(0x00240980)[0].a[0], 0x00539670u);
        if (c.index < 0) {
            EXPECT_TRUE(calls_to(0x002AB090).empty()) << c.selector;
        } else {
            EXPECT_EQ(g_draw_list_index, (u32)c.index) << c.selector;
            EXPECT_EQ(calls_to(0x002AB090).at(0).a[0], 0x006D3000u + 0x100 * (u32)c.index);
            EXPECT_EQ(calls_to(0x002AB090).at(0).a[1], k_static + 336);
        }
        EXPECT_EQ(RootObject::state.get(ctx(), root()), 1u);  // shown whatever the list
    }
}

TEST_F(StaticModelTest, RemovalOnlyFromTheShownStateAndDrawingOnlyWhenVisible) {
    for (u32 s : {0u, 1u, 2u, 3u}) {
        g_calls.clear();
        // The query's answer and the field are set to the same state, because the removal may
        // consult either.
        g_returns[0x001419B0] = s;
        RootObject::state.set(ctx(), root(), s);
        StaticModelElement::parent.set(ctx(), k_static, 0x1234);
        call(ctx(), func_001509F0, 0, k_static, 0u);
        // In state 1 the node is detached, the parent is forgotten and the state moves to 2. In
        // any other state the parent must stay, since the removal is refused as a whole.
        EXPECT_EQ(StaticModelElement::parent.get(ctx(), k_static), s == 1 ? 0u : 0x1234u) << s;
        EXPECT_EQ(calls_to(0x002A3210).size(), s == 1 ? 1u : 0u);
        EXPECT_EQ(RootObject::state.get(ctx(), root()), s == 1 ? 2u : s);
    }
    // Draw: the node, then each record's texture, blend, test and its own draw.
    u32 r = record_with(0x006E0000, 0, 0);
    // The list is the part at +48, so its fields are written relative to that address and not to
    // the element.
    ElementList::count.set(ctx(), k_static + 48, 1);
    ElementList::elements.set(ctx(), k_static + 48, 0x006E1000);
    st<u32>(ctx(), 0x006E1000, r);
    // The hidden flag suppresses the whole draw, the node included, without touching the state.
    for (u8 hidden : {0, 1}) {
        g_calls.clear();
        RootObject::hidden.set(ctx(), root(), hidden);
        call(ctx(), func_00150870, 0, k_static, 0x77u);
        std::vector<u32> got;
        for (const Call& k : g_calls) got.push_back(k.fn);
        if (hidden) {
            EXPECT_TRUE(got.empty());
        } else {
            // node slot +24, blend slot +16, test slot +16, record slot +24
            EXPECT_EQ(got, (std::vector<u32>{k_methods + 28, k_methods + 20, k_methods + 24, k_methods + 16}));
            for (const Call& k : g_calls) EXPECT_EQ(k.a[1], 0x77u);
        }
    }
}

TEST_F(StaticModelTest, BuildSetsFogOnRequestAndDestructorKeepsPartsWithoutFlags) {
    materials({{1, 0}, {2, 1}});
    list_of({});
    // Two slots of the class table are redirected: +36, called at the end of a build, logs as 8,
    // and +20, called first by the destructor, as 9.
    st<u32>(ctx(), 0x004C9330 + 36, k_methods + 4 * 8);
    st<u32>(ctx(), 0x004C9330 + 20, k_methods + 4 * 9);
    for (u32 fog : {0u, 1u}) {
        g_calls.clear();
        call(ctx(), func_00150C60, 0, k_static, k_model, fog, 0u);
        u32 fogged = 0;
        // Counts the calls that switch bit 0x20 on. Each of the two materials has one part entry,
        // so a request for fog gives 2.
        for (const Call& k : calls_to(0x00141600)) fogged += k.a[1] == 1 && k.a[2] == 0x20;
        EXPECT_EQ(fogged, fog ? 2u : 0u);
        const Call built = calls_to(k_methods + 4 * 8).at(0);
        // The values are compared as bit patterns, since the log holds words and not floats.
        EXPECT_EQ(built.at_a1[0], f2u(1.0f));
        EXPECT_EQ(built.at_a1[3], f2u(1.0f));
    }
    g_calls.clear();
    call(ctx(), func_00150E60, 0, k_static, 0u);
    EXPECT_EQ(g_calls.at(0).fn, k_methods + 4 * 9);
    // With flags 0 the destructor runs its class step but leaves the node and the memory alone; an
    // outer class that owns those parts destroys them itself.
    EXPECT_TRUE(calls_to(0x002A2540).empty());
    EXPECT_TRUE(calls_to(0x001004B0).empty());
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_0014FF80, 0x0014FF80, 0x00150AD0);
GUEST_DECLARE2(func_0014FEF0, 0x0014FEF0, 0x00150A40);
GUEST_DECLARE2(func_0014FF40, 0x0014FF40, 0x00150A90);
GUEST_DECLARE2(func_0014FF70, 0x0014FF70, 0x00150AC0);
}  // namespace guest

namespace {

const u32 k_board = 0x006F0000;

class BillboardTest : public ModelTest {
protected:
    // A complete billboard's part words, its class slots +20 as fakes recording the vtable seen.
    void board() {
        // The object is put together by hand, without its constructor. Its root, list and node lie
        // at +80, +112 and +400, each 64 bytes further on than in the plain static model.
        clear(k_board, BillboardModelElement::size);
        StaticModelElement::list.set(ctx(), k_board, k_board + 112);
        StaticModelElement::stream.set(ctx(), k_board, k_board + 400);
        ElementList::root.set(ctx(), k_board + 112, k_board + 80);
        // The fakes are numbered from the outermost class to the innermost base, so a correct
        // destruction logs 9, 10, 11, 12.
        st<u32>(ctx(), 0x004C9270 + 20, k_methods + 4 * 9);
        st<u32>(ctx(), 0x004C9330 + 20, k_methods + 4 * 10);
        st<u32>(ctx(), 0x004C94B0 + 12, k_methods + 4 * 11);
        st<u32>(ctx(), 0x004C8A90 + 12, k_methods + 4 * 12);
    }
    std::vector<u32> methods() {
        std::vector<u32> out;
        for (const Call& c : g_calls) {
            // Keeps the calls that came through one of the 16 fake methods and turns each address
            // back into its number; 0x001004B0 and other plain routines drop out.
            if (c.fn >= k_methods && c.fn < k_methods + 64) out.push_back((c.fn - k_methods) / 4);
        }
        return out;
    }
};

TEST_F(BillboardTest, DestructorStepsByFlags) {
    struct Case {
        u32 flags;
        std::vector<u32> methods;
        bool freed;
    };
    // Zero runs the two class steps only. Any nonzero flags destroy the parts too, but 3 frees the
    // memory and 0x10000, whose low half is 0, does not.
    for (Case c : {Case{0, {9, 10}, false}, Case{3, {9, 10, 11, 12}, true}, Case{0x10000, {9, 10, 11, 12}, false}}) {
        // The object is set up anew for each case, because a destruction changes its vtables and
        // adjustments.
        board();
        g_calls.clear();
        EXPECT_EQ(call(ctx(), func_0014FF80, 0, k_board, c.flags), k_board);
        EXPECT_EQ(methods(), c.methods) << std::hex << c.flags;
        EXPECT_EQ(calls_to(0x001004B0).size(), c.freed ? 1u : 0u);
        EXPECT_EQ(calls_to(0x002A2540).size(), c.flags ? 1u : 0u);
        EXPECT_EQ(StaticModelElement::vtable.get(ctx(), k_board), 0x004C9330u);
        // the base class's expectation, then the ElementList's own when its base is destroyed
        EXPECT_EQ(RootObject::adjust.get(ctx(), k_board + 80), c.flags ? 392 - 80 : 16 - 80);
    }
    g_calls.clear();
    // A null object is returned as it is, with no step run and nothing freed, even though the
    // flags ask for it.
    EXPECT_EQ(call(ctx(), func_0014FF80, 0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(BillboardTest, InnerEntryContinuesARunAndClosesItsFrame) {
    board();
    // The frame is laid out as the routine's prologue would leave it: $s0 at +0, $s1 at +16 and
    // $ra at +32, in 48 bytes.
    u32 sp = reg(ctx(), SP) - 48;
    set_reg(ctx(), SP, sp);
    st<u64>(ctx(), sp + 32, 0x00123450);  // $ra
    st<u64>(ctx(), sp + 16, 0x1111);      // $s1
    st<u64>(ctx(), sp, 0x2222);           // $s0
    // Past the prologue the routine keeps the object in $s1 and the flags in $s0, so a run that
    // starts inside needs both.
    set_reg(ctx(), S1, k_board);
    set_reg(ctx(), S0, 0u);
    g_calls.clear();
    call_at(ctx(), func_0014FF80, 0x0015001Cu, 0);  // step 3: the base class's step on
    // Method 9 belongs to a step before the entry point and must not appear. Flags of 0 then stop
    // the run after the base class's step.
    EXPECT_EQ(methods(), (std::vector<u32>{10}));
    EXPECT_EQ(reg(ctx(), SP), sp + 48);
    EXPECT_EQ(reg(ctx(), RA), 0x00123450u);
    // $s1 held the object during the run and now has the saved value again, while $v0 carries the
    // object as the result.
    EXPECT_EQ(reg(ctx(), S1), 0x1111u);
    EXPECT_EQ(reg(ctx(), V0), k_board);
}

TEST_F(BillboardTest, ReleaseQueryAndVectorAccessors) {
    board();
    for (u32 s : {0u, 1u, 2u, 3u}) {
        g_returns[0x001419B0] = s;
        // The query is called with the list part at +112, not with the start of the object, and
        // allows a release in states 0 and 3.
        EXPECT_EQ(call(ctx(), func_0014FEF0, 0, k_board + 112), s == 0 || s == 3 ? 1u : 0u) << s;
    }
    const u32 v = 0x00610000, out = 0x00610100;
    e2d_put_words(ctx(), v, 1, 2, 3, 4);
    call(ctx(), func_0014FF70, 0, k_board, v);
    // The vector lives in the node, 224 bytes in, so it is at +624 of the object. Checking the
    // last word shows that all 16 bytes were addressed, w included.
    EXPECT_EQ(ld<u32>(ctx(), k_board + 400 + 224 + 12), 4u);
    call(ctx(), func_0014FF40, 0, out, k_board);
    EXPECT_EQ(ld<u32>(ctx(), out), 1u);
    EXPECT_EQ(ld<u32>(ctx(), out + 12), 4u);
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_00151010, 0x00151010, 0x00151B60);
GUEST_DECLARE2(func_00151090, 0x00151090, 0x00151BE0);
GUEST_DECLARE2(func_00154500, 0x00154500, 0x00155050);
}  // namespace guest

namespace {

TEST_F(BillboardTest, ModelEntriesFindTheObjectFromItsParts) {
    // A static model whose ElementList part an outer class placed 0x40 bytes further on.
    const u32 obj = 0x006F4000, list = obj + 48 + 0x40, out = 0x00610000;
    clear(obj, 0x400);
    StaticModelElement::list.set(ctx(), obj, list);
    StaticModelElement::stream.set(ctx(), obj, obj + 336);
    // The adjustment is -0x40 here: the list is expected at +48 but lies at +112. To find the
    // object, the code has to go back by 0x40 and by 48, from 0x006F4070 to 0x006F4000.
    st<s32>(ctx(), list + 280, (s32)(obj + 48 - list));
    e2d_put_words(ctx(), obj + 336 + 224, 5, 6, 7, 8);
    // The registers are set by hand because the test also looks at what $a0 and $t9 hold
    // afterwards.
    set_reg(ctx(), A0, out);
    set_reg(ctx(), A1, list);
    func_00151010(ctx(), 0);  // the second argument is the part
    EXPECT_EQ(reg(ctx(), A0), out);
    EXPECT_EQ(ld<u32>(ctx(), out + 12), 8u);
    // $t9 is left holding the adjustment, which is part of what a caller could observe.
    EXPECT_EQ(reg(ctx(), T9), (u32)-0x40);

    // From an ElementList's RootObject part, which lies 32 bytes before the list.
    ElementList::root.set(ctx(), list, list - 32);
    // With an adjustment of 0 the root is where the class expects it, so the list is found 32
    // bytes further on.
    RootObject::adjust.set(ctx(), list - 32, 0);
    for (u32 s : {0u, 1u}) {
        g_returns[0x001419B0] = s;
        g_calls.clear();
        EXPECT_EQ(call(ctx(), func_00151090, 0, list - 32), s == 0 ? 1u : 0u);
        // The state is asked of the same root part the call started from, which proves that the
        // way to the list and back again ended at the right address.
        EXPECT_EQ(calls_to(0x001419B0).at(0).a[0], list - 32);
    }
    // The element list's release reached through its RootObject part (R = 280).
    list_of({});
    RootObject::adjust.set(ctx(), k_list + 280, 0);
    g_calls.clear();
    call(ctx(), func_00154500, 0, k_list + 280);
    // The entry goes back 280 bytes to the list and runs the normal release, which in turn ends
    // with this same root part.
    EXPECT_EQ(calls_to(0x00141A10).at(0).a[0], k_list + 280);
}

}  // namespace
