// The C++ run-time support: array construction and destruction, the constructor list walk and
// the destructor chain, with host fakes for the constructors, destructors and the heap's array
// release that they call through the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE(func_00102580);
GUEST_DECLARE(func_001022C0);
GUEST_DECLARE(func_00102360);
GUEST_DECLARE(func_001023D0);
GUEST_DECLARE(func_00102280);
GUEST_DECLARE(func_00102A80);
GUEST_DECLARE(func_001042E0);
GUEST_DECLARE(func_00102A50);
GUEST_DECLARE(func_00102260);
GUEST_DECLARE(func_001029F0);
}  // namespace guest

namespace {

using namespace guest;

// Guest addresses where SetUp installs the host fakes; nothing is ever stored there as code, the
// harness only maps each address to its fake.
constexpr u32 CTOR = 0x00200000, DTOR = 0x00200010, INIT_A = 0x00200020, INIT_B = 0x00200030,
              REGISTERING_DTOR = 0x00200040;
constexpr u32 BLOCK = 0x00500000;
// The word holding the newest destructor record lies at a different address in each release; the
// chain test picks one by the release index.
constexpr u32 HEAD_EU = 0x005005C8, HEAD_JP = 0x00507448;

// One call as the callee saw it. The defaulted equality lets whole vectors be compared, so a
// single expectation covers order, arguments and return address.
struct Call {
    std::string what;
    u32 a0, a1, ra;
    bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;

// Leaves 0x12345 as the result, so a routine that merely passed on its callee's $v0 would miss the
// BLOCK + 16 or 0 the tests expect.
void record(const char* what, GuestContext* ctx) {
    g_calls.push_back({what, arg<0>(ctx), arg<1>(ctx), reg(ctx, RA)});
    ret(ctx, 0x12345);
}
void fake_ctor(GuestContext* ctx, u32) { record("ctor", ctx); }
void fake_dtor(GuestContext* ctx, u32) { record("dtor", ctx); }
void fake_init_a(GuestContext* ctx, u32) { record("init_a", ctx); }
void fake_init_b(GuestContext* ctx, u32) { record("init_b", ctx); }
// A destructor that registers one more record the first time it runs.
void fake_registering_dtor(GuestContext* ctx, u32) {
    record("registering", ctx);
    // Static, so it holds for the whole process and not per test or round: only the first run
    // registers the extra record.
    static bool done;
    if (!done) {
        done = true;
        call(ctx, func_00102A50, 0, 0x00600100u, DTOR, 0x00600200u);
    }
}

class CxxRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        // The release index is a global that some tests leave at 1, so each test starts again from
        // 0.
        g_release_index = 0;
        h.install({{CTOR, 4, fake_ctor, "ctor"},
                   {DTOR, 4, fake_dtor, "dtor"},
                   {INIT_A, 4, fake_init_a, "init_a"},
                   {INIT_B, 4, fake_init_b, "init_b"},
                   {REGISTERING_DTOR, 4, fake_registering_dtor, "registering"}});
        // Four different values, so a register that is lost or swapped with another shows up in
        // expect_preserved.
        ctx()->gpr[S0].lo = 0x5000;
        ctx()->gpr[S1].lo = 0x5001;
        ctx()->gpr[S2].lo = 0x5002;
        ctx()->gpr[S3].lo = 0x5003;
        ctx()->gpr[RA].lo = 0x00777770;
        sp_ = reg(ctx(), SP);
    }
    GuestContext* ctx() { return &h.ctx; }
    // The caller sees its saved registers and stack pointer unchanged (the routines that use
    // $s0-$s3 keep them in their frames).
    void expect_preserved() {
        EXPECT_EQ(reg64(ctx(), S0), 0x5000u);
        EXPECT_EQ(reg64(ctx(), S1), 0x5001u);
        EXPECT_EQ(reg64(ctx(), S2), 0x5002u);
        EXPECT_EQ(reg64(ctx(), S3), 0x5003u);
        EXPECT_EQ(reg(ctx(), SP), sp_);
    }
    testing_support::GuestHarness h;
    u32 sp_ = 0;
};

TEST_F(CxxRuntimeTest, ArrayConstructionWritesTheHeaderAndConstructsInOrder) {
    // Marks the fourth header word. The header takes 16 bytes but only three words are filled:
    // element size, count and destructor.
    st<u32>(ctx(), BLOCK + 12, 0xCAFEF00D);
    EXPECT_EQ(call(ctx(), func_00102580, 0, BLOCK, CTOR, DTOR, 24u, 3u), BLOCK + 16);
    EXPECT_EQ(ld<u32>(ctx(), BLOCK), 24u);
    EXPECT_EQ(ld<u32>(ctx(), BLOCK + 4), 3u);
    EXPECT_EQ(ld<u32>(ctx(), BLOCK + 8), DTOR);
    EXPECT_EQ(ld<u32>(ctx(), BLOCK + 12), 0xCAFEF00Du);  // not written
    // Elements start behind the header: 16, 16 + 24 = 40 and 40 + 24 = 64. Each constructor gets 1
    // as its second argument.
    std::vector<Call> want = {{"ctor", BLOCK + 16, 1, 0x00102580},
                              {"ctor", BLOCK + 40, 1, 0x00102580},
                              {"ctor", BLOCK + 64, 1, 0x00102580}};
    EXPECT_EQ(g_calls, want);
    g_calls.clear();
    // A null block answers 0 and constructs nothing, while a count of 0 or a null constructor
    // still answers the address behind the header.
    EXPECT_EQ(call(ctx(), func_00102580, 0, 0u, CTOR, DTOR, 24u, 3u), 0u);
    EXPECT_EQ(call(ctx(), func_00102580, 0, BLOCK, CTOR, 0u, 24u, 0u), BLOCK + 16);
    EXPECT_EQ(call(ctx(), func_00102580, 0, BLOCK, 0u, 0u, 24u, 5u), BLOCK + 16);  // no constructor
    EXPECT_TRUE(g_calls.empty());
}

// Array deletion with its release into the real heap is tested with the heap
// (ArrayDeletionDestroysLastToFirstThenReleasesTheBlock); here only the cases that never reach it.
TEST_F(CxxRuntimeTest, ArrayDeletionOfNothingDoesNothing) {
    call(ctx(), func_001022C0, 0, 0u, DTOR);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CxxRuntimeTest, StaticArraysAreBuiltAndDestroyedInPlace) {
    // No header here: the first element sits at BLOCK itself, so the destroying call has to be
    // given the size and count again.
    call(ctx(), func_001023D0, 0, BLOCK, CTOR, DTOR, 64u, 2u);
    call(ctx(), func_00102360, 0, BLOCK, DTOR, 64u, 2u);
    // Built upwards and destroyed downwards: BLOCK, BLOCK + 64, then BLOCK + 64, BLOCK.
    // Destructors get -1 where constructors get 1.
    std::vector<Call> want = {{"ctor", BLOCK, 1, 0x001023D0},
                              {"ctor", BLOCK + 64, 1, 0x001023D0},
                              {"dtor", BLOCK + 64, (u32)-1, 0x001023A0},
                              {"dtor", BLOCK, (u32)-1, 0x001023A0}};
    EXPECT_EQ(g_calls, want);
    expect_preserved();
    EXPECT_EQ(reg(ctx(), RA), 0u);  // the $ra the test's call gave
    g_calls.clear();
    call(ctx(), func_001023D0, 0, BLOCK, CTOR, DTOR, 64u, 0u);
    call(ctx(), func_00102360, 0, BLOCK, DTOR, 64u, 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CxxRuntimeTest, TheConstructorListRunsInOrderThenTheSecondRange) {
    for (u32 rel_index : {0u, 1u}) {
        g_release_index = (s32)rel_index;
        u32 list = rel_index ? 0x004CEFC0 : 0x004C86C0;
        // Only the first entry differs, which shows that the walk starts at the low end. The list
        // is 176 bytes, so 176 / 4 = 44 entries, and the 44 calls expected below leave none for
        // the second range.
        st<u32>(ctx(), list, INIT_B);
        st<u32>(ctx(), list + 4, INIT_A);
        for (u32 a = list + 8; a < list + 176; a += 4) st<u32>(ctx(), a, INIT_A);
        g_calls.clear();
        call(ctx(), func_00102280, 0);
        ASSERT_EQ(g_calls.size(), 44u);
        EXPECT_EQ(g_calls[0].what, "init_b");
        // This return address is 0x3C past func_00102A80, the walk that the last check calls
        // directly with its own bounds.
        EXPECT_EQ(g_calls[0].ra, 0x00102ABCu);
        EXPECT_EQ(g_calls[43].what, "init_a");
        EXPECT_EQ(reg(ctx(), V0), 0u);  // func_001042E0's answer
        expect_preserved();
    }
    g_calls.clear();
    // Start and end are equal, so no entry is read as a constructor.
    call(ctx(), func_00102A80, 0, 0x00400000u, 0x00400000u, 1u, 2u);  // an empty list
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(reg(ctx(), V0), 0u);
}

TEST_F(CxxRuntimeTest, TheDestructorChainRunsNewestFirstWithMinusOne) {
    for (u32 rel_index : {0u, 1u}) {
        g_release_index = (s32)rel_index;
        u32 head = rel_index ? HEAD_JP : HEAD_EU;
        // Empties the chain first, so the oldest record registered below ends it with a null link.
        st<u32>(ctx(), head, 0);
        // Registering answers the object it was given, even 0. The third argument is the caller's
        // storage for the record, which becomes the new head.
        EXPECT_EQ(call(ctx(), func_00102A50, 0, 0x00600000u, DTOR, 0x00601000u), 0x00600000u);
        EXPECT_EQ(call(ctx(), func_00102A50, 0, 0u, REGISTERING_DTOR, 0x00601010u), 0u);
        EXPECT_EQ(call(ctx(), func_00102A50, 0, 0x00600020u, DTOR, 0x00601020u), 0x00600020u);
        EXPECT_EQ(ld<u32>(ctx(), head), 0x00601020u);
        // A record is three words: the link to the next older record, the destructor and the
        // object.
        EXPECT_EQ(ld<u32>(ctx(), 0x00601020u), 0x00601010u);
        EXPECT_EQ(ld<u32>(ctx(), 0x00601024u), DTOR);
        EXPECT_EQ(ld<u32>(ctx(), 0x00601028u), 0x00600020u);
        g_calls.clear();
        call(ctx(), func_00102260, 0);
        // A record with object 0 is still run, with 0 as its first argument.
        std::vector<Call> want = {{"dtor", 0x00600020, (u32)-1, 0x00102A24},
                                  {"registering", 0, (u32)-1, 0x00102A24},
                                  {"dtor", 0x00600000, (u32)-1, 0x00102A24}};
        // In the first round the registering destructor adds a record while the chain is being
        // run. It becomes the newest, so it runs next, ahead of 0x00600000, hence index 2. A walk
        // that saved its next link before the call would miss it. In the second round the static
        // flag is already set and nothing is added.
        if (rel_index == 0) want.insert(want.begin() + 2, {"dtor", 0x00600100, (u32)-1, 0x00102A24});
        EXPECT_EQ(g_calls, want) << rel_index;
        // The run uses the chain up, the record added on the way included.
        EXPECT_EQ(ld<u32>(ctx(), head), 0u);
        expect_preserved();
    }
}

}  // namespace
