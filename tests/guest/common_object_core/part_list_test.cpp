// The part list of a factory object, its attachment to a parent node and a draw owner, and the
// calls passed on to every part.
#include "tests/guest/common_object_core/co_fixture.h"

namespace {

using namespace guest;
using namespace co_test;

enum : u32 {
    PART_TABLE = 0x00002000,  // every test part's table at its +8
    OBJ_TABLE = 0x00002200,   // the factory object's table at +144
    OWNER_TABLE = 0x00002400,
    FN_ATTACH = 0x1100, FN_DETACH = 0x1104, FN_STEP = 0x1108, FN_W80 = 0x110C, FN_W84 = 0x1110,
    FN_SET_MATRIX = 0x1114, FN_RECORDS = 0x1118, FN_FLOAT = 0x111C, FN_RELEASE = 0x1120, FN_REGISTER = 0x1124,
    FN_ROOT_QUERY = 0x1128, FN_ROOT_WORD = 0x112C, ROOT_TABLE = 0x00002600,
    ADD_CHILD = 0x00240980, REMOVE_CHILD = 0x00240930, REMOVE_CHILDREN = 0x00240890, MATRIX_SETTER = 0x002AC180,
};

class PartListTest : public CoTest {
protected:
    void SetUp() override {
        CoTest::SetUp();
        for (u32 a : {ADD_CHILD, REMOVE_CHILD, REMOVE_CHILDREN}) fake(a);
        fake_do(MATRIX_SETTER, [](GuestContext* c) { put_identity(c, arg<0>(c)); });
        slot(PART_TABLE, 88, FN_ATTACH);
        slot(PART_TABLE, 92, FN_DETACH);
        slot(PART_TABLE, 96, FN_STEP, 1);
        slot(PART_TABLE, 80, FN_W80);
        slot(PART_TABLE, 84, FN_W84);
        slot(ROOT_TABLE, 24, FN_ROOT_QUERY, 1);
        slot(ROOT_TABLE, 28, FN_ROOT_WORD);
        slot(OBJ_TABLE, 116, FN_SET_MATRIX);
        slot(OBJ_TABLE, 72, FN_RECORDS);
        slot(OBJ_TABLE, 100, FN_FLOAT);
        slot(OBJ_TABLE, 88, FN_RELEASE);
        // The owners register records at the head of their list.
        fake_do(FN_REGISTER, [](GuestContext* c) {
            u32 owner = arg<0>(c), rec = arg<1>(c);
            st<u32>(c, rec, owner);
            st<u32>(c, rec + 4, DrawOwner::head.get(c, owner));
            DrawOwner::head.set(c, owner, rec);
        });
        st<u32>(ctx(), default_draw_owner + 12, OWNER_TABLE);
        st<u32>(ctx(), OWNER_TABLE + 12, FN_REGISTER);
        obj = mem(400);
        st<u32>(ctx(), obj + 144, OBJ_TABLE);
    }
    u32 part() {
        u32 p = mem(176);
        st<u32>(ctx(), p + 8, PART_TABLE);
        st<u32>(ctx(), p + 160, ROOT_TABLE);
        return p;
    }
    u32 obj = 0;
};

TEST_F(PartListTest, AppendStopsAtThirtyTwoParts) {
    for (u32 i = 0; i < 34; ++i) run(ctx(), func_001B50F0, obj, 0x100u + i);
    EXPECT_EQ(PartList::count.get(ctx(), obj), 32);
    EXPECT_EQ(PartList::entry(ctx(), obj, 31), 0x11Fu);
    EXPECT_EQ(PartList::parent.get(ctx(), obj), 0u);  // the word past the entries is not written
}

TEST_F(PartListTest, AttachWithDefaultsBuildsTheStaticIdentityOnce) {
    u32 a = part(), b = part();
    run(ctx(), func_001B50F0, obj, a);
    run(ctx(), func_001B50F0, obj, b);
    st<u8>(ctx(), static_identity_built, 0);
    run(ctx(), func_001B53B0, obj, 0u, 0u, 0u);
    EXPECT_EQ(PartList::parent.get(ctx(), obj), default_parent_node);
    EXPECT_EQ(FactoryObject::draw_owner.get(ctx(), obj), default_draw_owner);
    EXPECT_EQ(DrawOwner::head.get(ctx(), default_draw_owner), obj + 160);
    EXPECT_EQ(calls_to(ADD_CHILD)[0].a[0], default_parent_node);
    EXPECT_EQ(calls_to(ADD_CHILD)[0].a[1], obj);
    EXPECT_EQ(calls_to(MATRIX_SETTER).size(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), static_identity_built), 1);
    EXPECT_EQ(ld_f(ctx(), static_identity_matrix + 60), 1.0f);
    auto m = calls_to(FN_SET_MATRIX);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(ld_f(ctx(), m[0].a[1]), 1.0f);  // the local matrix still lies below $sp
    auto attach = calls_to(FN_ATTACH);
    ASSERT_EQ(attach.size(), 2u);
    EXPECT_EQ(attach[0].a[0], a);
    EXPECT_EQ(attach[1].a[0], b);
    EXPECT_EQ(attach[0].a[1], 0u);  // a matrix of 0 is passed on as 0
    EXPECT_EQ(attach[0].a[2], obj);
    EXPECT_EQ(PartList::attached.get(ctx(), obj), 1);
    // A second attach only copies the matrix.
    run(ctx(), func_001B53B0, obj, 0x5000u, 0u, 0x7000u);
    EXPECT_EQ(calls_to(MATRIX_SETTER).size(), 1u);
    EXPECT_EQ(calls_to(FN_ATTACH)[2].a[1], 0x7000u);
}

TEST_F(PartListTest, DetachUnlinksFromTheNodeAndTheOwnersList) {
    u32 owner = mem(16), other = mem(400);
    st<u32>(ctx(), owner + 12, OWNER_TABLE);
    st<u32>(ctx(), other + 144, OBJ_TABLE);
    u32 a = part();
    run(ctx(), func_001B50F0, obj, a);
    run(ctx(), func_001B53B0, obj, 0x5000u, owner, 0u);
    // Another record registered after it: the object's record is now second in the list.
    run(ctx(), func_001B53B0, other, 0x5000u, owner, 0u);
    run(ctx(), func_001B5000, obj, 0u);
    calls.clear();
    run(ctx(), func_001B52A0, obj);
    EXPECT_EQ(calls_to(REMOVE_CHILD)[0].a[0], 0x5000u);
    EXPECT_EQ(calls_to(FN_DETACH)[0].a[0], a);
    EXPECT_EQ(DrawOwner::head.get(ctx(), owner), other + 160);
    EXPECT_EQ(ld<u32>(ctx(), other + 164), 0u);
    EXPECT_EQ(FactoryObject::draw_owner.get(ctx(), obj), 0u);
    EXPECT_EQ(PartList::attached.get(ctx(), obj), 0);
    // The head record goes by replacing the head.
    run(ctx(), func_001B52A0, other);
    EXPECT_EQ(DrawOwner::head.get(ctx(), owner), 0u);
    // A detached object removes nothing and still detaches every part.
    calls.clear();
    run(ctx(), func_001B52A0, obj);
    EXPECT_TRUE(calls_to(REMOVE_CHILD).empty());
    EXPECT_EQ(calls_to(FN_DETACH).size(), 1u);
}

// Taking a record out of its owner's list keeps the records behind it, whether the record is the
// head or further down, on detach and on a change of owner alike.
TEST_F(PartListTest, UnregisteringKeepsTheRestOfTheOwnersList) {
    struct Case {
        const char* name;
        bool change_owner;  // func_001B5030 instead of detach
        int removed;        // index of the removed object in the list, head first
    };
    const Case cases[] = {
        {"detach head", false, 0}, {"detach second", false, 1},
        {"owner change head", true, 0}, {"owner change second", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 owner = mem(16), new_owner = mem(16);
        st<u32>(ctx(), owner + 12, OWNER_TABLE);
        st<u32>(ctx(), new_owner + 12, OWNER_TABLE);
        u32 objs[3];
        for (u32& o : objs) {
            o = mem(400);
            st<u32>(ctx(), o + 144, OBJ_TABLE);
            run(ctx(), func_001B53B0, o, 0x5000u, owner, 0u);
        }
        // Registered at the head: the list runs objs[2], objs[1], objs[0].
        u32 listed[3] = {objs[2] + 160, objs[1] + 160, objs[0] + 160};
        u32 r = listed[c.removed];
        if (c.change_owner)
            run(ctx(), func_001B5030, r - 160, new_owner);
        else
            run(ctx(), func_001B52A0, r - 160);
        std::vector<u32> rest;
        for (u32 at = DrawOwner::head.get(ctx(), owner); at != 0 && rest.size() < 4; at = ld<u32>(ctx(), at + 4))
            rest.push_back(at);
        std::vector<u32> want;
        for (u32 rec : listed)
            if (rec != r) want.push_back(rec);
        EXPECT_EQ(rest, want);
        if (c.change_owner) {
            EXPECT_EQ(DrawOwner::head.get(ctx(), new_owner), r);
            EXPECT_EQ(ld<u32>(ctx(), r), new_owner);
            EXPECT_EQ(ld<u32>(ctx(), r + 4), 0u);
        } else {
            EXPECT_EQ(ld<u32>(ctx(), r), 0u);
            EXPECT_EQ(ld<u32>(ctx(), r + 4), 0u);
        }
    }
}

TEST_F(PartListTest, StepPartsCallsEveryPartAndAnswersForAll) {
    EXPECT_EQ(run(ctx(), func_001B5170, obj, 1.5f), 1u);  // no parts
    u32 a = part(), b = part(), c = part();
    for (u32 p : {a, b, c}) run(ctx(), func_001B50F0, obj, p);
    u32 zero_table = mem(128);
    st<u32>(ctx(), zero_table + 96, 0x1130);
    fake(0x1130, 0);
    st<u32>(ctx(), b + 8, zero_table);
    EXPECT_EQ(run(ctx(), func_001B5170, obj, 1.5f), 0u);
    EXPECT_EQ(calls_to(FN_STEP).size(), 2u);
    EXPECT_EQ(calls_to(0x1130).size(), 1u);
    EXPECT_EQ(calls_to(FN_STEP)[1].f[0], 1.5f);
    // The root query stops at the first part that answers 0.
    u32 zero_root = mem(32);
    st<u32>(ctx(), zero_root + 24, 0x1134);
    st<u32>(ctx(), zero_root + 28, FN_ROOT_WORD);
    fake(0x1134, 0);
    st<u32>(ctx(), a + 160, zero_root);
    EXPECT_EQ(run(ctx(), func_001B5650, obj), 0u);
    EXPECT_TRUE(calls_to(FN_ROOT_QUERY).empty());
    run(ctx(), func_001B5220, obj, 9u);
    EXPECT_EQ(calls_to(FN_ROOT_WORD).size(), 3u);
    EXPECT_EQ(calls_to(FN_ROOT_WORD)[1].a[0], b + 144);
    EXPECT_EQ(calls_to(FN_ROOT_WORD)[0].a[1], 9u);
}

TEST_F(PartListTest, ClearAndResetForgetDifferentWords) {
    u32 a = part();
    run(ctx(), func_001B50F0, obj, a);
    PartList::model.set(ctx(), obj, 0x77);
    PartList::word350.set(ctx(), obj, 5);
    PartList::attached.set(ctx(), obj, 1);
    run(ctx(), func_001B5750, obj);
    EXPECT_EQ(PartList::count.get(ctx(), obj), 1);
    EXPECT_EQ(PartList::model.get(ctx(), obj), 0x77u);
    EXPECT_EQ(PartList::word350.get(ctx(), obj), 0);
    PartList::word350.set(ctx(), obj, 5);
    run(ctx(), func_001B56D0, obj);
    EXPECT_EQ(PartList::count.get(ctx(), obj), 0);
    EXPECT_EQ(PartList::entry(ctx(), obj, 0), 0u);
    EXPECT_EQ(PartList::model.get(ctx(), obj), 0u);
    EXPECT_EQ(PartList::word350.get(ctx(), obj), 5);
    EXPECT_EQ(calls_to(REMOVE_CHILDREN)[0].a[1], 0u);
    EXPECT_TRUE(calls_to(FN_DETACH).empty());
}

TEST_F(PartListTest, ModelRecordsAndTheReleaseTest) {
    u32 model = mem(1000);
    st<u32>(ctx(), model + 900, 0xABC0);
    st<u16>(ctx(), model + 898, 7);
    run(ctx(), func_001B5000, obj, model);
    EXPECT_EQ(calls_to(FN_RECORDS)[0].a[1], 0xABC0u);
    EXPECT_EQ(calls_to(FN_RECORDS)[0].a[2], 7u);
    run(ctx(), func_001B5110, obj);
    EXPECT_TRUE(calls_to(FN_FLOAT).empty());  // not attached
    PartList::attached.set(ctx(), obj, 1);
    FactoryObject::float184.set(ctx(), obj, 2.5f);
    result(FN_FLOAT, 1);
    run(ctx(), func_001B5110, obj);
    EXPECT_EQ(calls_to(FN_FLOAT)[0].f[0], 2.5f);
    EXPECT_EQ(calls_to(FN_RELEASE).size(), 1u);
    EXPECT_EQ(run(ctx(), func_001B5210, obj), 1u);
}

}  // namespace
