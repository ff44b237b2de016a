// The destructors of the factory classes and of their parts and node drawables: the stages each
// level's words are in when its body runs, the parts' order, the flags that free, the secondary
// entries and the this-adjusting entries.
#include "tests/guest/common_object/co26_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00187A40);
GUEST_DECLARE2(func_00189980, 0x00189980, 0x0018A8C0);
GUEST_DECLARE_EU(func_001867C0);
GUEST_DECLARE_EU(func_00182B50);
GUEST_DECLARE_EU(func_00184CA0);
GUEST_DECLARE2(func_00189D60, 0x00189D60, 0x0018ACA0);
GUEST_DECLARE_EU(func_00189F70);
GUEST_DECLARE_EU(func_0018A9F0);
GUEST_DECLARE_EU(func_0018AA20);
GUEST_DECLARE_EU(func_0018AA00);
GUEST_DECLARE_EU(func_0018AA80);
GUEST_DECLARE_EU(func_0018AAA0);
GUEST_DECLARE_EU(func_0018AA60);
GUEST_DECLARE_EU(func_0018AA70);
GUEST_DECLARE_EU(func_0018A9D0);
GUEST_DECLARE_EU(func_0018A9E0);
GUEST_DECLARE_EU(func_0018AA10);
GUEST_DECLARE_EU(func_0018AA30);
GUEST_DECLARE_EU(func_0018AA40);
GUEST_DECLARE_EU(func_0018AA50);
GUEST_DECLARE_EU(func_0018AA90);
GUEST_DECLARE_EU(func_0018AAB0);
GUEST_DECLARE_EU(func_0018A930);
GUEST_DECLARE_EU(func_0018A990);
GUEST_DECLARE_EU(func_0018AAF0);
GUEST_DECLARE_EU(func_00182A30);
GUEST_DECLARE_EU(func_00182A40);
}  // namespace guest

namespace {

using namespace guest;
using namespace co_test;

enum : u32 { NODE_DTOR = 0x002409D0, FREE = 0x001004B0 };

class DestructionTest : public Co26Test {
protected:
    // The class-table words at +8 of `object` each time a body (any slot of the classes' tables)
    // ran on it.
    std::vector<u32> stages(u32 object) const {
        std::vector<u32> out;
        for (const Call& c : calls_to(VSLOT))
            if (c.a[0] == object) out.push_back(c.w8);
        return out;
    }
    bool freed_object(u32 object) const {
        for (u32 f : freed)
            if (f == object) return true;
        return false;
    }
};

TEST_F(DestructionTest, FlagsDecideTheFreeAndTheNullObjectDoesNothing) {
    struct Case {
        u32 flags;
        bool frees;
    };
    const Case k[] = {{0, false}, {1, true}, {0xFFFFFFFFu, false}, {0x10000, false}, {0x8000, false}, {0x10001, true}};
    for (const Case& c : k) {
        SCOPED_TRACE(c.flags);
        u32 o = mem(13200);
        freed.clear();
        EXPECT_EQ(run(ctx(), func_00187A40, o, c.flags), o);
        EXPECT_EQ(freed_object(o), c.frees);
        EXPECT_EQ(calls_to(NODE_DTOR).back().a[0], o);  // the Node level last
    }
    calls.clear();
    EXPECT_EQ(run(ctx(), func_00187A40, 0u, 1u), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DestructionTest, NinePartClassDestroysItsPartsInDescendingOrder) {
    u32 o = mem(13200);
    run(ctx(), func_00187A40, o, 0u);
    const u32 parts[] = {384, 1984, 3584, 5184, 6784, 8192, 9600, 11008, 12416};
    std::vector<u32> seen;
    for (const Call& c : calls_to(VSLOT))
        for (u32 p : parts)
            if (c.a[0] == o + p && (seen.empty() || seen.back() != p)) seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<u32>{12416, 11008, 9600, 8192, 6784, 5184, 3584, 1984, 384}));
    // The factory level's body twice through +144: the class's own words, then FactoryObject's.
    std::vector<u32> own;
    for (const Call& c : calls_to(VSLOT))
        if (c.a[0] == o) own.push_back(ld<u32>(ctx(), o + 144));
    EXPECT_GE(own.size(), 2u);
}

TEST_F(DestructionTest, DelegatingFormDestroysThePartsRootWithoutFreeingIt) {
    u32 o = mem(2000);
    run(ctx(), func_00189980, o, 1u);
    u32 root = o + 384 + 1516;
    bool root_released = false;
    for (const Call& c : calls_to(VSLOT)) root_released |= c.a[0] == root;
    EXPECT_TRUE(root_released);
    EXPECT_TRUE(freed_object(o));
    EXPECT_FALSE(freed_object(o + 384));
    // The full form with flags 0 leaves its part's root alone.
    u32 p = mem(2000);
    calls.clear();
    run(ctx(), func_00189F70, p, 0u);
    for (const Call& c : calls_to(VSLOT)) EXPECT_NE(c.a[0], p + 384 + 1516);
}

TEST_F(DestructionTest, NodeDrawableLevelsRunTheirBodiesInTurn) {
    u32 o = mem(1300);
    run(ctx(), func_00182B50, o, 0u);
    EXPECT_EQ(stages(o), (std::vector<u32>{0x004CFE50, 0x004CFF90, 0x004D1920, 0x004CB220}));
    EXPECT_FALSE(freed_object(o));
    // The drawable base: its own level, then the RenderStateObject's; flags 1 frees.
    u32 d = mem(700);
    calls.clear();
    run(ctx(), func_001843C0, d, 1u);
    EXPECT_EQ(stages(d), (std::vector<u32>{0x004D12E0, 0x004CB220}));
    EXPECT_TRUE(freed_object(d));
}

TEST_F(DestructionTest, ClassWithoutPartsAndSecondaryEntries) {
    u32 o = mem(400);
    run(ctx(), func_001867C0, o, 1u);
    EXPECT_TRUE(freed_object(o));
    EXPECT_EQ(calls_to(NODE_DTOR).size(), 1u);

    // The last instruction of a delegating destructor: $v0 as it is, 48 bytes released.
    u32 sp = reg(ctx(), SP);
    set_reg(ctx(), V0, 0x1234);
    run_at(ctx(), func_00189D60, 0x00189D60 + 0xA0, 0u);
    EXPECT_EQ(reg(ctx(), V0), 0x1234u);
    EXPECT_EQ(reg(ctx(), SP), sp + 48);

    // Entered at +0x160 with $v0 = 0: no store at +172, the Node base and the flags test still run.
    o = mem(400);
    st<u32>(ctx(), o + 172, 0xABCD);
    u32 frame = sp - 48;
    st<u64>(ctx(), frame + 0, 0x50);
    st<u64>(ctx(), frame + 16, 0x51);
    st<u64>(ctx(), frame + 32, 0x52);
    set_reg(ctx(), SP, frame);
    set_reg(ctx(), S1, o);
    set_reg(ctx(), S0, 1);
    set_reg(ctx(), V0, 0);
    freed.clear();
    calls.clear();
    run_at(ctx(), func_00184CA0, 0x00184CA0 + 0x160, 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 172), 0xABCDu);
    ASSERT_EQ(calls_to(NODE_DTOR).size(), 1u);
    EXPECT_EQ(calls_to(NODE_DTOR)[0].a[0], o);
    EXPECT_TRUE(freed_object(o));
    EXPECT_EQ(reg(ctx(), V0), o);
    EXPECT_EQ(reg(ctx(), SP), sp);
    EXPECT_EQ(reg64(ctx(), RA), 0x52u);
}

TEST_F(DestructionTest, ThisAdjustingEntriesMoveA0BackToTheObject) {
    // Entries into other areas' methods: the method sees the object.
    struct Forward {
        GuestFunction entry;
        u32 by, target, at;  // the first call the method makes, on the object + at
    };
    // The node drawable's detach asks its draw entry's state first.
    const Forward fw[] = {{func_0018A9F0, 144, 0x001419B0, 144}, {func_0018AA20, 176, 0x001D8660, 0}};
    for (const Forward& f : fw) {
        u32 o = mem(2200);
        calls.clear();
        run(ctx(), f.entry, o + f.by);
        ASSERT_EQ(calls_to(f.target).size(), 1u);
        EXPECT_EQ(calls_to(f.target)[0].a[0], o + f.at);
    }
    // Into the clear of the held pointer: +2160 of the object becomes 0.
    struct Held {
        GuestFunction entry;
        u32 by;
    };
    for (const Held& e : {Held{func_0018AA00, 496}, Held{func_0018AA80, 1040}, Held{func_0018AAA0, 352}}) {
        u32 o = mem(2200);
        st<u32>(ctx(), o + 2160, 0x77);
        run(ctx(), e.entry, o + e.by);
        EXPECT_EQ(ld<u32>(ctx(), o + 2160), 0u) << e.by;
    }
    // Into the vector setter.
    u32 o = mem(2200), v = mem(16);
    put_vector(ctx(), v, 1.0f, 2.0f, 3.0f, 4.0f);
    run(ctx(), func_0018AA60, o + 688, v);
    EXPECT_EQ(ld_f(ctx(), o + 1760 + 8), 3.0f);
    // Into destructors: they return the object.
    for (const Held& e : {Held{func_0018A9D0, 160}, Held{func_0018A9E0, 448}, Held{func_0018AA10, 496}, Held{func_0018AA30, 528},
                          Held{func_0018AA40, 688}, Held{func_0018AA50, 1104}, Held{func_0018AA90, 1040}, Held{func_0018AAB0, 352},
                          Held{func_0018A930, 160}, Held{func_0018A990, 160}, Held{func_0018AAF0, 160}}) {
        u32 d = mem(2200);
        EXPECT_EQ(run(ctx(), e.entry, d + e.by, 0u), d) << e.by;
    }
}

}  // namespace
