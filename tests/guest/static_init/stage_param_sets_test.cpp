// The stage parameter sets and point table: values, the stack words the temporaries carry into
// the sets, and the 29 registrations, with host fakes that build KindParams as their classes do.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace guest {
// Runs the initialisers of the stage, fighter, unit and side parameters against fakes that really
// build objects in guest memory, then reads the results back. A set is a 48-byte part followed by
// two 64-byte elements, 176 bytes in all. Some sets are built in stack temporaries and copied, so
// the tests seed the initialiser's future stack frame before calling it and look for those words
// in the finished sets. The registration chain's head is shared guest memory and is set before a
// test that checks the links.
GUEST_DECLARE2(func_004C5790, 0x004C5790, 0x004CC090);
GUEST_DECLARE2(func_004C7D70, 0x004C7D70, 0x004CE670);
GUEST_DECLARE2(func_004C7F90, 0x004C7F90, 0x004CE890);
GUEST_DECLARE2(func_004C8090, 0x004C8090, 0x004CE990);
GUEST_DECLARE2(func_004C81F0, 0x004C81F0, 0x004CEAF0);
}  // namespace guest

namespace {

using namespace guest;

// The blocks are contiguous: 29 sets of 176 bytes run from 0x4B5C30 to 0x4B7020, where the points
// begin, and 29 records of 16 bytes end at 0x53ACD0, the fighter set's record.
constexpr u32 SETS = 0x004B5C30, POINTS = 0x004B7020, RECORDS = 0x0053AB00, HEAD = 0x005005C8;
constexpr u32 PART_VT = 0x004CAEB0, ELEMENT_VT = 0x004CAE70;

u32 g_element_dtors = 0;

void put4(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st<f32>(ctx, at, x);
    st<f32>(ctx, at + 4, y);
    st<f32>(ctx, at + 8, z);
    st<f32>(ctx, at + 12, w);
}
// Copies raw words, not floats, so the bit patterns arrive unchanged.
void copy16(GuestContext* ctx, u32 to, u32 from) {
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, to + i, ld<u32>(ctx, from + i));
}
// The words at +20, +24 and +28 are deliberately left unwritten here, as in the other constructor
// fakes. Filling them would hide the stack words that the tests expect to find in the sets.
void kind0(GuestContext* ctx, u32) {  // func_002B3100
    copy16(ctx, arg<0>(ctx), arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 16, 0);
    st<u32>(ctx, arg<0>(ctx) + 32, 0x004DB170);
}
void kind1(GuestContext* ctx, u32) {  // func_002B3040
    copy16(ctx, arg<0>(ctx), arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 16, 1);
    st<u32>(ctx, arg<0>(ctx) + 32, 0x004DB150);
    copy16(ctx, arg<0>(ctx) + 48, arg<2>(ctx));
}
// The components come from the float argument registers, and the destination address is also the
// return value.
void vec4(GuestContext* ctx, u32) {  // func_0013E630
    put4(ctx, arg<0>(ctx), arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx), arg_f<3>(ctx));
    ret(ctx, arg<0>(ctx));
}
// The fourth component is set to 1 here whatever the source holds; the element version below sets
// it to 0.
void part_from_xyz(GuestContext* ctx, u32) {  // func_001A7E80
    u32 o = arg<0>(ctx), v = arg<1>(ctx);
    put4(ctx, o, ld<f32>(ctx, v), ld<f32>(ctx, v + 4), ld<f32>(ctx, v + 8), 1.0f);
    st<u32>(ctx, o + 16, 0);
    st<u32>(ctx, o + 32, PART_VT);
}
void element_from_xyz(GuestContext* ctx, u32) {  // func_001A7F70
    u32 o = arg<0>(ctx), v = arg<1>(ctx);
    put4(ctx, o, ld<f32>(ctx, v), ld<f32>(ctx, v + 4), ld<f32>(ctx, v + 8), 0.0f);
    st<u32>(ctx, o + 16, 1);
    st<u32>(ctx, o + 32, ELEMENT_VT);
    copy16(ctx, o + 48, arg<2>(ctx));
}
void element_default(GuestContext* ctx, u32) {  // func_001A1F30
    u32 o = arg<0>(ctx);
    put4(ctx, o, 0, 0, 0, 1.0f);
    st<u32>(ctx, o + 16, 1);
    st<u32>(ctx, o + 32, ELEMENT_VT);
    put4(ctx, o + 48, 0, 0, 0, 1.0f);
}
// Copies +0 to +31 and +48 to +63, including the three words no constructor set, which is how
// stack contents reach a set. The vtable word at +32 is skipped, so the destination must already
// have been constructed.
void element_assign(GuestContext* ctx, u32) {  // func_002E3A30
    u32 d = arg<0>(ctx), s = arg<1>(ctx);
    copy16(ctx, d, s);
    for (u32 i = 16; i < 32; i += 4) st<u32>(ctx, d + i, ld<u32>(ctx, s + i));
    copy16(ctx, d + 48, s + 48);
}
void element_dtor(GuestContext* ctx, u32) {  // func_00177FB0
    EXPECT_EQ(arg<1>(ctx), 0xFFFFFFFFu);
    ++g_element_dtors;
}
void no_op(GuestContext*, u32) {}
f32 g_level_factor;
// The result goes through the pointer in the first argument, not through a return register.
void level_factor(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx), g_level_factor); }

class StageParamSetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The release index is a global, so it is set here and not inherited from an earlier test;
        // the Japanese tests use 1.
        g_release_index = 0;
        g_element_dtors = 0;
        h.install({{0x002B3100, 4, kind0, "kind0"},
                   {0x002B3040, 4, kind1, "kind1"},
                   {0x002B30A0, 4, no_op, "kind0 dtor"},
                   {0x002B2FE0, 4, no_op, "kind1 dtor"},
                   {0x0013E630, 4, vec4, "vec4"},
                   {0x001A7E80, 4, part_from_xyz, "part"},
                   {0x001A7F70, 4, element_from_xyz, "element"},
                   {0x001A1F30, 4, element_default, "element default"},
                   {0x002E3A30, 4, element_assign, "assign"},
                   {0x00177FB0, 4, element_dtor, "element dtor"},
                   {0x00351040, 4, level_factor, "level factor"}});
    }
    GuestContext* ctx() { return &h.ctx; }
    void expect_vec(u32 at, f32 x, f32 y, f32 z, f32 w) {
        EXPECT_EQ(ld<f32>(ctx(), at), x) << std::hex << at;
        EXPECT_EQ(ld<f32>(ctx(), at + 4), y) << std::hex << at;
        EXPECT_EQ(ld<f32>(ctx(), at + 8), z) << std::hex << at;
        EXPECT_EQ(ld<f32>(ctx(), at + 12), w) << std::hex << at;
    }
    testing_support::GuestHarness h;
};

TEST_F(StageParamSetsTest, SetsPointsAndRegistrations) {
    st<u32>(ctx(), HEAD, 0);
    // The initialiser's frame is 4896 bytes, so its temporaries will lie at fixed offsets from
    // this address. If the frame size changes, the seeds below miss them.
    u32 sp = reg(ctx(), SP), frame = sp - 4896;
    // The stack words behind the temporaries that no constructor sets, and the loaded words of a
    // zero-colour set's part.
    for (u32 k = 0; k < 11; ++k)
        for (u32 w = 0; w < 3; ++w) {
            // The temporaries go down the stack by 0xD0 per set. For k = 1 and w = 2 the address
            // is frame + 0x1220 + 28 and the value 0xA0000012, so a mismatch tells which set and
            // word went wrong.
            st<u32>(ctx(), frame + 0x12F0 - 0xD0 * k + 20 + 4 * w, 0xA0000000 + 16 * k + w);
            st<u32>(ctx(), frame + 0x12A0 - 0xD0 * k + 20 + 4 * w, 0xB0000000 + 16 * k + w);
        }
    // Set 20 is one of those built without a copied temporary, so a word that its constructors
    // skip must survive the call.
    st<u32>(ctx(), SETS + 176 * 20 + 24, 0xC0FFEE);
    call(ctx(), func_004C5790, 0);
    EXPECT_EQ(reg(ctx(), SP), sp);

    // Entry 4: its colours, the kind-0 vtable of the derived class, element 0 from the temporary.
    u32 s4 = SETS + 176 * 4;
    expect_vec(s4, 0.57f, 0.57f, 0.57f, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), s4 + 16), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s4 + 32), PART_VT);
    expect_vec(s4 + 48, 0.9f, 0.9f, 0.7f, 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), s4 + 64), 1u);
    EXPECT_EQ(ld<u32>(ctx(), s4 + 80), ELEMENT_VT);
    expect_vec(s4 + 96, 0.0f, 1.0f, 0.0f, 1.0f);
    for (u32 k = 0; k < 11; ++k) {
        u32 s = SETS + 176 * k;
        for (u32 w = 0; w < 3; ++w) {
            // The part's words carry the 0xA seeds and element 0's the 0xB seeds, so a mix-up
            // between the two temporaries would show.
            EXPECT_EQ(ld<u32>(ctx(), s + 20 + 4 * w), 0xA0000000 + 16 * k + w) << k;
            EXPECT_EQ(ld<u32>(ctx(), s + 48 + 20 + 4 * w), 0xB0000000 + 16 * k + w) << k;
        }
        expect_vec(s + 112, 0, 0, 0, 1.0f);  // element 1 as its default constructor left it
        expect_vec(s + 112 + 48, 0, 0, 0, 1.0f);
    }
    expect_vec(SETS + 176 * 2, 0.58f, 0.6f, 0.6f, 1.0f);
    expect_vec(SETS + 176 * 9 + 48, 1.0f, 0.7f, 0.8f, 0.0f);
    // The remaining 18 sets have zero colours, and both of their elements, at +48 and +112, are
    // built from a zero vector, hence the fourth component of 0.
    for (u32 k = 11; k < 29; ++k) {
        u32 s = SETS + 176 * k;
        expect_vec(s, 0, 0, 0, 1.0f);
        EXPECT_EQ(ld<u32>(ctx(), s + 32), PART_VT);
        for (u32 e : {48u, 112u}) {
            expect_vec(s + e, 0, 0, 0, 0);
            expect_vec(s + e + 48, 0, 0, 0, 1.0f);
        }
    }
    EXPECT_EQ(ld<u32>(ctx(), SETS + 176 * 20 + 24), 0xC0FFEEu);  // kept from the loaded data
    // The total is 36, two for each zero-colour set, so the eleven coloured sets must add nothing
    // to this count.
    EXPECT_EQ(g_element_dtors, 18u * 2);

    // 29 records registered in ascending order: the head is the last, each names the one before.
    EXPECT_EQ(ld<u32>(ctx(), HEAD), 0x0053ACC0u);
    for (u32 k = 0; k < 29; ++k) {
        u32 r = RECORDS + 16 * k;
        // A record holds the previous head, the destructor and the object. The first one links to
        // 0 because the head was cleared before the call.
        EXPECT_EQ(ld<u32>(ctx(), r), k ? r - 16 : 0u) << k;
        EXPECT_EQ(ld<u32>(ctx(), r + 4), 0x002E3A70u) << k;
        EXPECT_EQ(ld<u32>(ctx(), r + 8), SETS + 176 * k) << k;
    }

    const f32 points[11][3] = {{-65, -100, 65},   {-350, -100, 1000}, {50, -100, 50},   {200, -100, 80},
                               {100, -100, 100},  {-145, -100, 360},  {-145, -100, 360}, {-100, -100, 100},
                               {-100, -100, 100}, {50, -100, 50},     {-100, -100, 100}};
    for (u32 n = 0; n < 11; ++n) expect_vec(POINTS + 16 * n, points[n][0], points[n][1], points[n][2], 1.0f);
}

// The fighter's set: the same build from temporaries in its own frame, registered at 0x53ACD0.
TEST_F(StageParamSetsTest, FighterParameterSet) {
    // A head other than 0 shows that the new record links to the existing chain and does not start
    // a fresh one.
    st<u32>(ctx(), HEAD, 0x00501000);
    // The frame is 288 bytes and the 48-byte part temporary fills its top, from +240; the element
    // temporary starts 80 bytes lower, at +160.
    u32 frame = reg(ctx(), SP) - 288;
    st<u32>(ctx(), frame + 240 + 24, 0xA1A2A3A4);  // the kind-0 temporary's +24
    st<u32>(ctx(), frame + 160 + 20, 0xB1B2B3B4);  // the element temporary's +20
    call(ctx(), func_004C7D70, 0);
    constexpr u32 SET = 0x004B70D0;
    expect_vec(SET, 0.4f, 0.4f, 0.6f, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), SET + 16), 0u);
    EXPECT_EQ(ld<u32>(ctx(), SET + 24), 0xA1A2A3A4u);
    EXPECT_EQ(ld<u32>(ctx(), SET + 32), PART_VT);
    expect_vec(SET + 48, 0.6f, 0.56f, 0.512f, 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), SET + 64), 1u);
    EXPECT_EQ(ld<u32>(ctx(), SET + 68), 0xB1B2B3B4u);
    EXPECT_EQ(ld<u32>(ctx(), SET + 80), ELEMENT_VT);
    expect_vec(SET + 96, -0.480677f, 0.165727f, -0.861095f, 1.0f);
    expect_vec(SET + 112, 0, 0, 0, 1.0f);
    expect_vec(SET + 160, 0, 0, 0, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), HEAD), 0x0053ACD0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053ACD0), 0x00501000u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053ACD4), 0x002E3A70u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053ACD8), SET);
}

TEST_F(StageParamSetsTest, UnitParametersAndTheBattleOffset) {
    st<u32>(ctx(), HEAD, 0);
    // The initialiser subtracts 100 from this float, so 300 must give 200 at 0x004B72B0.
    st_f(ctx(), 0x00495038, 300.0f);
    call(ctx(), func_004C7F90, 0);
    call(ctx(), func_004C8090, 0);
    EXPECT_EQ(ld_f(ctx(), 0x004B72B0), 200.0f);
    for (u32 o : {0x0053ACF0u, 0x0053BB10u}) {
        expect_vec(o, 1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(ld<u32>(ctx(), o + 32), PART_VT);
    }
    EXPECT_EQ(ld<u32>(ctx(), HEAD), 0x0053BB00u);
    // The second initialiser's record links back to the first one's, so this holds for the call
    // order above.
    EXPECT_EQ(ld<u32>(ctx(), 0x0053BB00), 0x0053ACE0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053BB04), 0x0017EAB0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053ACE8), 0x0053ACF0u);
}

TEST_F(StageParamSetsTest, SidePresets) {
    st_f(ctx(), 0x004B8490, 60.0f);
    // The fill makes the zeros expected below count as real stores. It covers two records of 52
    // bytes, an 8-byte gap and three more records.
    for (u32 a = 0x004B84F0; a < 0x004B8600; a += 4) st<u32>(ctx(), a, 0xEEEEEEEE);
    // The fill is not repeated, so the second pass runs over finished records and must replace the
    // old factor at +48.
    for (f32 factor : {1.0f, 0.5f}) {
        g_level_factor = factor;
        call(ctx(), func_004C81F0, 0);
        const struct {
            u32 at;
            s16 id;
            u16 flag, count;
            f32 word24;
        } records[] = {{0x4B84F0, 15, 1, 60, 0.0f}, {0x4B8524, -1, 0, 0, 0.0f}, {0x4B8560, 16, 1, 60, 33.0f},
                       {0x4B8594, 17, 1, 60, 33.0f}, {0x4B85C8, -1, 0, 0, 0.0f}};
        for (const auto& r : records) {
            SCOPED_TRACE(testing::Message() << std::hex << r.at);
            EXPECT_EQ(ld<s16>(ctx(), r.at), r.id);
            for (u32 h : {2u, 4u, 6u}) EXPECT_EQ(ld<u16>(ctx(), r.at + h), r.flag);
            EXPECT_EQ(ld<u16>(ctx(), r.at + 8), 0u);
            EXPECT_EQ(ld<u16>(ctx(), r.at + 10), r.count);
            EXPECT_EQ(ld<u32>(ctx(), r.at + 12), 0u);
            for (u32 w = 16; w < 48; w += 4)
                if (w != 24) { EXPECT_EQ(ld<u32>(ctx(), r.at + w), 0u) << w; }
            EXPECT_EQ(ld_f(ctx(), r.at + 24), r.word24);
            EXPECT_EQ(ld_f(ctx(), r.at + 48), factor);
        }
        EXPECT_EQ(ld<u32>(ctx(), 0x004B8558), 0xEEEEEEEEu);  // the gap between the arrays
        EXPECT_EQ(ld<u32>(ctx(), 0x004B855C), 0xEEEEEEEEu);
    }
}

}  // namespace
