// The construction and destruction protocol on the render-state object and the common, extended,
// placed and compact object bases: the order of the stages, the vtable words in place at each
// body call, the virtual bases' offset words, and the flags that free.
#include "guest/element2d/model_element.h"
#include "tests/guest/common_object_core/co_fixture.h"

namespace {

using namespace guest;
using namespace co_test;

// Each stage has its own small address, so order() shows from the addresses alone which table
// entry was called. SetUp places them in the table slots, and some tests place more.
enum : u32 {
    FN_RSO_BODY = 0x1000,
    FN_COMMON_BODY = 0x1004,
    FN_EXT_BODY = 0x1008,
    FN_ROOT_HOOK = 0x100C,
    FN_TRACK_RELEASE = 0x1010,
    FN_CURSOR_RELEASE = 0x1014,
    FN_ELEMENT_RELEASE = 0x1018,
    FN_COMPACT_BODY = 0x101C,
    FN_COMPACT_ELEMENT = 0x1020,
    FN_LIST_RELEASE = 0x1024,
};
// Callees of other areas, faked at their addresses.
enum : u32 {
    BLEND_CTOR = 0x002B1080, BLEND_DTOR = 0x002B1020, TEST_CTOR = 0x002B1430, TEST_DTOR = 0x002B13D0,
    ROOT_CTOR = 0x00141AA0, ELEMENT_CTOR = 0x00152580, ELEMENT_MEMBER_DTOR = 0x00152660, ELEMENT_DTOR = 0x00151230,
    LIST_DTOR = 0x00150190, LIST_CTOR = 0x001538E0, COMPACT_ELEMENT_CTOR = 0x00150D60, ANIM_CTOR = 0x00155990,
    ANIM_DTOR = 0x00155870, STREAM_CTOR = 0x002A25B0, STREAM_DTOR = 0x002A2540, IDENTITY = 0x002AC130,
    VECTOR4 = 0x0013E630, LIST_MEMBER_DTOR = 0x002A5950, ARRAY_RELEASE = 0x002AB240, FREE = 0x001004B0,
};

// The tests share one pattern: build the object, clear calls, run the destructor, and compare
// order() as a complete list. An additional call by the code under test therefore fails a test
// even when all the expected calls are there.
class Protocol : public CoTest {
protected:
    void SetUp() override {
        CoTest::SetUp();
        for (u32 a : {BLEND_CTOR, BLEND_DTOR, TEST_CTOR, TEST_DTOR, ROOT_CTOR, ELEMENT_CTOR, ELEMENT_MEMBER_DTOR, ELEMENT_DTOR,
                      LIST_DTOR, LIST_CTOR, COMPACT_ELEMENT_CTOR, ANIM_CTOR, ANIM_DTOR, STREAM_CTOR, STREAM_DTOR, VECTOR4,
                      LIST_MEMBER_DTOR, ARRAY_RELEASE})
            fake(a);
        // This fake has to write a real identity, because tests read matrix elements back. The
        // fakes in the loop above stand for callees whose effect on memory is not checked.
        fake_do(IDENTITY, [](GuestContext* c) { put_identity(c, arg<0>(c)); });
        // The four levels all use slot 76 for their body but hold it in different tables. Which
        // address gets called thus shows whose table word stood at the object's +8 at that moment.
        slot(RenderStateObject::vt_blend, 76, FN_RSO_BODY);
        slot(CommonObjectBase::level.v8, 76, FN_COMMON_BODY);
        slot(CommonObjectBaseExt::level.v8, 76, FN_EXT_BODY);
        slot(CompactObjectBase::level.v8, 76, FN_COMPACT_BODY);
        slot(RootObject::vt_root, 12, FN_ROOT_HOOK);
        slot(MatrixTrack::vt_track, 12, FN_TRACK_RELEASE);
        slot(TrackCursor::vt_cursor, 16, FN_CURSOR_RELEASE);
        slot(ModelElement::vt_model, 12, FN_ELEMENT_RELEASE);
        // The compact element is released through slot 20, not slot 12 as ModelElement is, so it
        // needs an address of its own to be told apart in the order.
        slot(0x004C9330, 20, FN_COMPACT_ELEMENT);
        slot(ElementList::vt_list, 12, FN_LIST_RELEASE);
    }
    // Fails on a second free and on a free of another pointer. It looks at the whole list, so
    // freed must be cleared before the call under test.
    bool freed_once(u32 o) const { return freed.size() == 1 && freed[0] == o; }
};

TEST_F(Protocol, RenderStateObjectIsBuiltInOrderAndEndsWithItsThreeWords) {
    u32 o = mem(176);
    EXPECT_EQ(run(ctx(), func_001B3F50, o), o);
    EXPECT_EQ(order(), (std::vector<u32>{BLEND_CTOR, TEST_CTOR, ROOT_CTOR}));
    EXPECT_EQ(calls[1].a[0], o + 96);
    EXPECT_EQ(calls[2].a[0], o + 144);
    // The words lie at +8 of the object, at +8 of the part at +96, and at +16 of the part at +144.
    // The three constructors are faked, so func_001B3F50 itself must have stored them.
    EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x004CB220u);
    EXPECT_EQ(ld<u32>(ctx(), o + 104), 0x004CB234u);
    EXPECT_EQ(ld<u32>(ctx(), o + 160), 0x004CB248u);
}

TEST_F(Protocol, RenderStateObjectDestructorStagesAndTheFlagsThatFree) {
    struct Case {
        u32 flags;
        bool frees;
    };
    // The object is freed only when the low 16 bits, read as a signed number, are above zero.
    // 0x10001 gives 1 and frees, 0x10000 gives 0, 0x8000 gives -32768 and 0xFFFFFFFF gives -1, so
    // none of those three does.
    for (Case c : {Case{0, false}, Case{1, true}, Case{0xFFFFFFFF, false}, Case{0x10001, true}, Case{0x10000, false},
                   Case{0x8000, false}, Case{2, true}}) {
        calls.clear();
        freed.clear();
        u32 o = mem(176);
        run(ctx(), func_001B3F50, o);
        // Drops the constructor's calls, so that index 0 below is the destructor's first call.
        calls.clear();
        EXPECT_EQ(run(ctx(), func_00183290, o, c.flags), o);
        std::vector<u32> want = {FN_RSO_BODY, FN_ROOT_HOOK, TEST_DTOR, BLEND_DTOR};
        if (c.frees) want.push_back(FREE);
        EXPECT_EQ(order(), want) << std::hex << c.flags;
        EXPECT_EQ(calls[0].w8, RenderStateObject::vt_blend);  // the body runs with its own words in place
        EXPECT_EQ(calls[1].a[0], o + 144);
        EXPECT_EQ(calls[1].w16, RootObject::vt_root);
        EXPECT_EQ(calls[2].a[0], o + 96);
        EXPECT_EQ(calls[2].a[1], 0u);
        // With the member destructors faked, these are the last words func_00183290 stores itself:
        // each part is left with the table of its own base stage, not that of the render-state
        // object.
        EXPECT_EQ(ld<u32>(ctx(), o + 160), RootObject::vt_root);
        EXPECT_EQ(ld<u32>(ctx(), o + 104), 0x004C98B0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x004C98D0u);
        EXPECT_EQ(c.frees, freed_once(o));
    }
    // A null object returns 0 and calls nothing, even with flag 1, which would free a real one.
    calls.clear();
    EXPECT_EQ(run(ctx(), func_00183290, 0u, 1u), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Protocol, CommonObjectBaseInChargeBuildsItsRootAndAZeroOffsetWord) {
    u32 o = mem(1400);
    // The second argument says whether this call is in charge of the virtual root. With 1 it
    // places the root at +1336, sets the pointer to it, and constructs it before anything else.
    run(ctx(), func_001B3AD0, o, 1u, 8u);
    EXPECT_EQ(CommonObjectBase::root_ptr.get(ctx(), o), o + 1336);
    EXPECT_EQ(calls[0].address, ROOT_CTOR);
    EXPECT_EQ(calls[0].a[0], o + 1336);
    // The offset word is the root's usual place minus its actual one. Here both are o + 1336, so
    // it is 0.
    EXPECT_EQ(ld<u32>(ctx(), o + 1336 + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 1336 + 16), 0x004D1828u);
    // Pairs of offset and table word. The first three offsets are those the render-state object
    // filled; this level must overwrite them after that part's constructor has run.
    const u32 words[][2] = {{8, 0x4D16C0}, {104, 0x4D16D4}, {160, 0x4D16E8}, {468, 0x4D1728}, {624, 0x4D1770},
                            {952, 0x4D1790}, {1148, 0x4D17C0}, {1212, 0x4D17CC}, {1288, 0x4D17E0}};
    for (auto& w : words) EXPECT_EQ(ld<u32>(ctx(), o + w[0]), w[1]) << w[0];
    // The constructor's third argument, 8 here, reaches ANIM_CTOR as its second argument, while
    // ELEMENT_CTOR gets 0 there.
    EXPECT_EQ(calls_to(ANIM_CTOR)[0].a[1], 8u);
    EXPECT_EQ(calls_to(ELEMENT_CTOR)[0].a[1], 0u);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), o + 1296 + 4 * i), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), o + 1333), 1);
    EXPECT_EQ(ld<u8>(ctx(), o + 1332), 0);
    // The cursor starts at +1168 and the track at +1216, so these data words are at +32 of the
    // cursor and +64 of the track.
    EXPECT_EQ(ld<u32>(ctx(), o + 1200), 0u);  // the cursor's data
    EXPECT_EQ(ld<u32>(ctx(), o + 1288 - 8), 0u);  // the track's data
}

TEST_F(Protocol, CommonObjectBaseNotInChargeKeepsTheCallersRoot) {
    u32 o = mem(1500), root = mem(32);
    // When not in charge, the constructor reads the root's address from the object, so the caller
    // has to store it before the call.
    CommonObjectBase::root_ptr.set(ctx(), o, root);
    run(ctx(), func_001B3AD0, o, 0x10000u, 2u);  // only the low 16 bits of the flag count
    EXPECT_TRUE(calls_to(ROOT_CTOR).size() == 1);  // the RenderStateObject part's own RootObject only
    EXPECT_EQ(calls_to(ROOT_CTOR)[0].a[0], o + 144);
    EXPECT_EQ(CommonObjectBase::root_ptr.get(ctx(), o), root);
    // The distance is unsigned and wraps when the root lies above o + 1336; adding it to the
    // root's address still gives o + 1336 in 32 bits.
    EXPECT_EQ(ld<u32>(ctx(), root + 20), o + 1336 - root);
    EXPECT_EQ(ld<u32>(ctx(), root + 16), 0x004D1828u);
}

TEST_F(Protocol, CommonObjectBaseDestructionOrderAndItsVirtualBase) {
    // The three values cover the three outcomes: 0 leaves the virtual root alone, 0xFFFFFFFF
    // destroys it without freeing, and 1 destroys it and frees the object.
    for (u32 flags : {0u, 0xFFFFFFFFu, 1u}) {
        u32 o = mem(1400);
        run(ctx(), func_001B3AD0, o, 1u, 8u);
        calls.clear();
        freed.clear();
        run(ctx(), func_001849F0, o, flags);
        std::vector<u32> want = {FN_COMMON_BODY, FN_TRACK_RELEASE, FN_CURSOR_RELEASE, ANIM_DTOR, FN_ELEMENT_RELEASE,
                                 ELEMENT_MEMBER_DTOR, STREAM_DTOR, LIST_DTOR, FN_RSO_BODY, FN_ROOT_HOOK, TEST_DTOR, BLEND_DTOR};
        // The hook already in the list belongs to the render-state part's root at +144. This
        // second call is for the virtual root and must come after all other parts, but before the
        // free.
        if (flags != 0) want.push_back(FN_ROOT_HOOK);
        if (flags == 1) want.push_back(FREE);
        EXPECT_EQ(order(), want) << flags;
        EXPECT_EQ(calls[0].w8, 0x004D16C0u);
        EXPECT_EQ(calls[1].a[0], o + 1216);
        EXPECT_EQ(calls[2].a[0], o + 1168);
        EXPECT_EQ(calls[4].a[0], o + 192);
        EXPECT_EQ(calls[5].a[0], o + 896);
        EXPECT_EQ(calls[6].a[0], o + 480);
        // Twelve calls, 0 to 11, are made whatever the flags are, so the virtual root's hook is
        // number 12.
        if (flags != 0) { EXPECT_EQ(calls[12].a[0], o + 1336); }
        // The composite element's level leaves its own words and offset word.
        EXPECT_EQ(ld<u32>(ctx(), o + 624), 0x004C9438u);
        // The element's level has its own place for the root at o + 1104, while the root is at o +
        // 1336. The difference of -232 is stored as 0xFFFFFF18.
        EXPECT_EQ(ld<u32>(ctx(), o + 1336 + 20), 1104u - 1336u);
    }
}

// A common part: its own stage's body, then the base's stages with flags 0; its RootObject at
// +1340 for any non-zero flags, the release only for positive low 16 bits.
TEST_F(Protocol, CommonPartDestructionStagesAndFlags) {
    // The part's body slot is not filled in SetUp; without this entry the first stage would have
    // no fake to call.
    constexpr u32 part_body = 0x1500;
    slot(CommonPart::level.v8, 76, part_body);
    // 0x8001 is the mixed case: the flags are not zero, so the root is destroyed, but the low 16
    // bits are -32767, so nothing is freed.
    for (u32 flags : {0u, 0xFFFFFFFFu, 1u, 0x8001u}) {
        u32 o = mem(1408);
        // The part keeps its root at +1340, not at the base's +1336. The base constructor
        // therefore runs as not in charge, with the pointer already set.
        CommonObjectBase::root_ptr.set(ctx(), o, o + 1340);
        run(ctx(), func_001B3AD0, o, 0u, 8u);
        calls.clear();
        run(ctx(), func_001ED9E0, o, flags);
        EXPECT_EQ(reg(ctx(), V0), o);
        std::vector<u32> want = {part_body,         FN_COMMON_BODY, FN_TRACK_RELEASE, FN_CURSOR_RELEASE,
                                 ANIM_DTOR,         FN_ELEMENT_RELEASE, ELEMENT_MEMBER_DTOR, STREAM_DTOR,
                                 LIST_DTOR,         FN_RSO_BODY,    FN_ROOT_HOOK,     TEST_DTOR,
                                 BLEND_DTOR};
        if (flags != 0) want.push_back(FN_ROOT_HOOK);
        if (flags == 1) want.push_back(FREE);
        EXPECT_EQ(order(), want) << flags;
        EXPECT_EQ(calls[0].w8, CommonPart::level.v8);
        // Before the second body the word at +8 must have gone back to the base's table; otherwise
        // the part's own body would be called again.
        EXPECT_EQ(calls[1].w8, CommonObjectBase::level.v8);
        // The part's body adds one call in front, which moves the virtual root's hook from index
        // 12 to 13.
        if (flags != 0) { EXPECT_EQ(calls[13].a[0], o + 1340); }
    }
    calls.clear();
    run(ctx(), func_001ED9E0, 0u, 1u);
    EXPECT_EQ(reg(ctx(), V0), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Protocol, CommonObjectBaseSecondEntryRunsOnTheDestructorsFrame) {
    u32 o = mem(1400);
    run(ctx(), func_001B3AD0, o, 1u, 8u);
    calls.clear();
    u64 sp0 = reg64(ctx(), SP);
    // Builds by hand the 48-byte frame the destructor would have open at this point, with the
    // caller's $s0 at +0, $s1 at +16 and $ra at +32.
    set_reg64(ctx(), SP, sp0 - 48);
    u32 sp = reg(ctx(), SP);
    st128(ctx(), sp + 0, u128{0x5050, 0});   // the caller's $s0
    st128(ctx(), sp + 16, u128{0x5151, 0});  // the caller's $s1
    st<u64>(ctx(), sp + 32, 0x00123450);     // the caller's $ra
    // The state carried into the second entry: the object in $s1, the flags in $s0, and the
    // arguments for the test part's destructor in $a0 and $a1.
    set_reg(ctx(), S1, o);
    set_reg(ctx(), S0, 1);
    set_reg(ctx(), A0, o + 96);
    set_reg(ctx(), A1, 0);
    // The upper half of a table address: with a signed low half of -0x6750 it gives 0x4C98B0, the
    // word expected at o + 104.
    set_reg(ctx(), V0, 0x4D0000);
    // Called directly with an entry address inside the function, since the registers and the frame
    // are already prepared. Only the stages from TEST_DTOR onwards may run.
    func_001849F0(ctx(), 0x00184C00);
    EXPECT_EQ(order(), (std::vector<u32>{TEST_DTOR, BLEND_DTOR, FN_ROOT_HOOK, FREE}));
    EXPECT_EQ(ld<u32>(ctx(), o + 104), 0x004C98B0u);
    EXPECT_EQ(reg(ctx(), V0), o);
    // The exit must pop the frame that was built above and reload the three saved registers from
    // it, just as a full run would.
    EXPECT_EQ(reg64(ctx(), SP), sp0);
    EXPECT_EQ(reg64(ctx(), S0), 0x5050u);
    EXPECT_EQ(reg64(ctx(), S1), 0x5151u);
    EXPECT_EQ(reg64(ctx(), RA), 0x00123450u);
}

TEST_F(Protocol, ExtendedBaseCallsItsBodyTwiceAndEndsAtItsOwnRoot) {
    u32 o = mem(1600);
    run(ctx(), func_001B38B0, o, 1u, 8u);
    EXPECT_EQ(CommonObjectBase::root_ptr.get(ctx(), o), o + 1512);
    EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x004D1530u);
    EXPECT_EQ(ld<u32>(ctx(), o + 1512 + 16), 0x004D169Cu);
    EXPECT_EQ(ld<u32>(ctx(), o + 1512 + 20), 0u);
    // These are the two vectors that func_001811E0 overwrites later; until then each has z 0 and w
    // 1.
    for (u32 v : {1472u, 1488u}) {
        EXPECT_EQ(ld_f(ctx(), o + v + 8), 0.0f);
        EXPECT_EQ(ld_f(ctx(), o + v + 12), 1.0f);
    }
    // Two adjacent 64-byte matrices, at +1344 and +1408. Element 0 of the first and element 5 of
    // the second both lie on the diagonal, so an identity has 1 there.
    EXPECT_EQ(ld_f(ctx(), o + 1344), 1.0f);
    EXPECT_EQ(ld_f(ctx(), o + 1408 + 20), 1.0f);
    EXPECT_EQ(calls_to(VECTOR4)[0].a[0], o + 1296);
    calls.clear();
    freed.clear();
    run(ctx(), func_00185000, o, 1u);
    auto bodies = order_of({FN_EXT_BODY, FN_COMMON_BODY, FN_RSO_BODY, FN_ROOT_HOOK});
    // The root hook comes twice at the end: first for the render-state part's root at +144, then
    // for the virtual root at +1512.
    EXPECT_EQ(bodies, (std::vector<u32>{FN_EXT_BODY, FN_COMMON_BODY, FN_RSO_BODY, FN_ROOT_HOOK, FN_ROOT_HOOK}));
    // This path hands the element at +192 to ELEMENT_DTOR as a whole, whereas func_001849F0 calls
    // the element's release slot and its member destructors itself.
    EXPECT_EQ(calls_to(ELEMENT_DTOR)[0].a[0], o + 192);
    EXPECT_EQ(calls_to(FN_ROOT_HOOK).back().a[0], o + 1512);
    EXPECT_TRUE(freed_once(o));
}

TEST_F(Protocol, PlacedBaseHasNoBodyOfItsOwn) {
    u32 o = mem(1500);
    run(ctx(), func_001B36C0, o, 1u, 8u);
    EXPECT_EQ(CommonObjectBase::root_ptr.get(ctx(), o), o + 1412);
    EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x004D13A0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 1412 + 16), 0x004D150Cu);
    calls.clear();
    run(ctx(), func_001B3180, o, 0u);
    // The destructor goes straight to the common body. With flags 0 the single root hook is that
    // of the render-state part.
    EXPECT_EQ(order_of({FN_COMMON_BODY, FN_RSO_BODY, FN_ROOT_HOOK}),
              (std::vector<u32>{FN_COMMON_BODY, FN_RSO_BODY, FN_ROOT_HOOK}));  // the root at +1412 stays
    EXPECT_TRUE(freed.empty());
}

TEST_F(Protocol, AxisSetterStoresTheNormalisedCrossProduct) {
    // The product must really be computed, as the stored axis is checked. The function at
    // 0x002AD410 is only recorded, which is enough because the inputs are perpendicular unit
    // vectors and the product already has length 1.
    fake_do(0x002AD200, [](GuestContext* c) {  // the cross product, w 1.0
        u32 r = arg<0>(c), a = arg<1>(c), b = arg<2>(c);
        f32 ax = ld_f(c, a), ay = ld_f(c, a + 4), az = ld_f(c, a + 8), bx = ld_f(c, b), by = ld_f(c, b + 4), bz = ld_f(c, b + 8);
        put_vector(c, r, ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx, 1.0f);
    });
    fake(0x002AD410);
    u32 o = mem(1600), d = mem(16), s = mem(16);
    put_vector(ctx(), d, 0.0f, 1.0f, 0.0f, 7.0f);
    put_vector(ctx(), s, 0.0f, 0.0f, -1.0f, 1.0f);
    // Only the low byte of 0x101 is kept, so +1504 reads 1. The x of the product is 1 * -1 - 0 * 0
    // = -1, and the 7.0 shows that the first vector is copied with its w.
    run(ctx(), func_001811E0, o, 0x101u, d, s);
    EXPECT_EQ(ld<u8>(ctx(), o + 1504), 1);
    EXPECT_EQ(ld_f(ctx(), o + 1472 + 12), 7.0f);
    EXPECT_EQ(ld_f(ctx(), o + 1488), -1.0f);
    EXPECT_EQ(ld_f(ctx(), o + 1488 + 12), 1.0f);
    // The second call must get the same buffer the cross product wrote to, or the stored vector
    // would not be the normalised one.
    EXPECT_EQ(calls_to(0x002AD410)[0].a[0], calls_to(0x002AD200)[0].a[0]);
}

TEST_F(Protocol, CompactBaseInChargeAndNot) {
    u32 o = mem(1200);
    run(ctx(), func_001B3D00, o, 1u);
    // There are three virtual bases: the root at +416, the list at +448 and the stream at +736.
    // The object points to the list and the stream from +176 and +180; the root's pointer lies in
    // the list at +256, and 448 + 256 = 704.
    EXPECT_EQ(ld<u32>(ctx(), o + 704), o + 416);
    EXPECT_EQ(ld<u32>(ctx(), o + 176), o + 448);
    EXPECT_EQ(ld<u32>(ctx(), o + 180), o + 736);
    // Each base has its offset word at a different place: +20 in the root, +280 in the list, +416
    // in the stream. All are 0 while the bases lie in their usual places.
    EXPECT_EQ(ld<u32>(ctx(), o + 416 + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 448 + 280), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 736 + 416), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 448 + 276), 0x004D126Cu);
    EXPECT_EQ(ld<u32>(ctx(), o + 416 + 16), 0x004D1248u);
    EXPECT_EQ(ld<u32>(ctx(), o + 736 + 144), 0x004D12B4u);
    EXPECT_EQ(ld<u32>(ctx(), o + 400), 0xFFFFFFFFu);
    EXPECT_EQ(calls_to(STREAM_CTOR)[0].a[1], 1u);
    // Not in charge: the bases lie where the caller put them, the offset words give the distance.
    calls.clear();
    u32 p = mem(1200), list = mem(300), stream = mem(500), root = mem(32);
    // The caller must set all three pointers first. The root is reached through the list, so the
    // list's pointer has to be valid as well.
    st<u32>(ctx(), p + 176, list);
    st<u32>(ctx(), p + 180, stream);
    st<u32>(ctx(), list + 256, root);
    run(ctx(), func_001B3D00, p, 0u);
    EXPECT_TRUE(calls_to(LIST_CTOR).empty());
    EXPECT_TRUE(calls_to(STREAM_CTOR).empty());
    EXPECT_EQ(ld<u32>(ctx(), root + 20), p + 416 - root);
    EXPECT_EQ(ld<u32>(ctx(), list + 280), p + 448 - list);
    EXPECT_EQ(ld<u32>(ctx(), stream + 416), p + 736 - stream);
}

TEST_F(Protocol, CompactBaseDestroysItsVirtualBasesOnlyWithFlags) {
    for (u32 flags : {0u, 0xFFFFFFFFu}) {
        u32 o = mem(1200);
        run(ctx(), func_001B3D00, o, 1u);
        calls.clear();
        run(ctx(), func_001B3370, o, flags);
        std::vector<u32> want = {FN_COMPACT_BODY, FN_TRACK_RELEASE, FN_CURSOR_RELEASE, FN_COMPACT_ELEMENT,
                                 FN_RSO_BODY,     FN_ROOT_HOOK,     TEST_DTOR,         BLEND_DTOR};
        // The virtual bases go after the object's own stages: the stream, then the list with its
        // members, and last the root, to which the list holds a pointer.
        if (flags != 0) want.insert(want.end(), {STREAM_DTOR, FN_LIST_RELEASE, LIST_MEMBER_DTOR, ARRAY_RELEASE, FN_ROOT_HOOK});
        EXPECT_EQ(order(), want);
        EXPECT_EQ(calls[3].a[0], o + 176);
        if (flags != 0) {
            // o + 480 is +32 within the list at +448.
            EXPECT_EQ(calls_to(LIST_MEMBER_DTOR)[0].a[0], o + 480);
            EXPECT_EQ(calls_to(LIST_MEMBER_DTOR)[0].a[1], 0xFFFFFFFFu);
            EXPECT_EQ(calls.back().a[0], o + 416);
        }
        // The low 16 bits are 0 and -1 in the two cases, so neither frees the object.
        EXPECT_TRUE(freed.empty());
    }
}

// The Japanese release: the matrix track's and the track cursor's constructors store the
// Japanese tables and take the identity matrix from its Japanese address.
TEST_F(Protocol, TheJapaneseTrackAndCursorConstructors) {
    g_release_index = 1;
    const u32 jp_identity = 0x002AF080;
    fake_do(jp_identity, [](GuestContext* c) { put_identity(c, arg<0>(c)); });
    const u32 t = mem(96), c = mem(48);
    // Filling with a pattern tells a stored zero from memory that was zero already, and shows
    // which words the constructors leave alone.
    for (u32 i = 0; i < 96; i += 4) st<u32>(ctx(), t + i, 0xCDCDCDCD);
    for (u32 i = 0; i < 48; i += 4) st<u32>(ctx(), c + i, 0xCDCDCDCD);
    EXPECT_EQ(run(ctx(), func_001B3EF0, t), t);
    ASSERT_EQ(calls_to(jp_identity).size(), 1u);
    EXPECT_EQ(calls_to(jp_identity)[0].a[0], t + MatrixTrack::matrix);
    EXPECT_TRUE(calls_to(IDENTITY).empty());
    EXPECT_EQ(MatrixTrack::vtable.get(ctx(), t), 0x004D73F0u);
    EXPECT_EQ(MatrixTrack::data.get(ctx(), t), 0u);
    EXPECT_EQ(MatrixTrack::time.get(ctx(), t), 0.0f);
    EXPECT_EQ(ld_f(ctx(), t + MatrixTrack::matrix + 60), 1.0f);
    EXPECT_EQ(run(ctx(), func_001B3F30, c), c);
    EXPECT_EQ(TrackCursor::vtable.get(ctx(), c), 0x004D4210u);
    EXPECT_EQ(TrackSet::data.get(ctx(), c), 0u);
    EXPECT_EQ(TrackSet::types.get(ctx(), c), 0u);
    EXPECT_EQ(TrackSet::loop.get(ctx(), c), 0u);
    EXPECT_EQ(ld<u32>(ctx(), c + 0x24), 0xCDCDCDCDu);  // the time is left as it was
}

// The Japanese common part's destructor (0x1EF820) releases its cursor through the Japanese
// cursor table: it stores 0x4D4210 at the cursor's +44 and calls its slot +16. The AnimationSet's
// destructor that follows has no Japanese address, so the run ends there.
TEST_F(Protocol, TheJapaneseCommonPartReleasesItsCursorThroughTheJapaneseTable) {
    g_release_index = 1;
    // The slots are filled again after the release index is set, because a level's table words
    // have a separate Japanese value.
    slot(CommonPart::level.v8, 76, 0x1500);
    slot(CommonObjectBase::level.v8, 76, FN_COMMON_BODY);
    slot(MatrixTrack::vt_track, 12, FN_TRACK_RELEASE);
    slot(0x004D4210, 16, FN_CURSOR_RELEASE);
    // EXPECT_DEATH runs the statement in a child process, so calls recorded there never reach the
    // test. The fake prints what it sees to stderr, which the death test can match.
    fake_do(FN_CURSOR_RELEASE, [](GuestContext* c) {
        fprintf(stderr, "cursor %08X released through the table %08X\n", arg<0>(c), ld<u32>(c, arg<0>(c) + 44));
    });
    u32 o = mem(1408);
    CommonObjectBase::root_ptr.set(ctx(), o, mem(32));
    char want[96];
    // The middle of the pattern also matches line breaks, so other output may stand between the
    // two. The final name demands that the run ends at the AnimationSet's destructor, after the
    // cursor's release.
    snprintf(want, sizeof want, "cursor %08X released through the table 004D4210(.|\n)*func_00155870",
             o + CommonObjectBase::cursor);
    EXPECT_DEATH(run(ctx(), func_001ED9E0, o, 0u), want);
}

// The Japanese compact base's constructor (0x1B5130) builds its cursor with the Japanese table
// (read when the track's matrix is set up next, before the level's own words replace it).
TEST_F(Protocol, TheJapaneseCompactBaseBuildsItsCursorWithTheJapaneseTable) {
    g_release_index = 1;
    // The Japanese release calls these callees at other addresses, which the fakes from SetUp do
    // not cover.
    for (u32 a : {0x002B3FD0u, 0x002B4380u, 0x00141C80u, 0x001518B0u, 0x00154430u, 0x002A5500u}) fake(a);
    u32 o = mem(1200), cursor = o + CompactObjectBase::cursor;
    std::vector<u32> tables;
    // The cursor's table word is only temporary, so it is sampled inside the identity call, while
    // the constructor is still running.
    fake_do(0x002AF080, [&](GuestContext* c) {
        tables.push_back(TrackCursor::vtable.get(c, cursor));
        put_identity(c, arg<0>(c));
    });
    run(ctx(), func_001B3D00, o, 1u);
    // Two matrices are set up, the track's first, so tables.at(0) is the sample taken right after
    // the cursor was built.
    ASSERT_EQ(calls_to(0x002AF080).size(), 2u);
    EXPECT_EQ(calls_to(0x002AF080)[0].a[0], o + CompactObjectBase::track);
    EXPECT_EQ(tables.at(0), 0x004D4210u);
    EXPECT_EQ(TrackSet::data.get(ctx(), cursor), 0u);
    EXPECT_EQ(TrackCursor::vtable.get(ctx(), cursor), CompactObjectBase::level.v236.jp);  // then the level's own
}

}  // namespace

