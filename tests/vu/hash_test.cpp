// Program reachability and the program hash: the worked values of the built-in table, and the
// walk's rules for end markers, wrapping, register jumps and calls.
#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/vu_asm.h"
#include "tests/vu/vu_test_support.h"

namespace {

using namespace vuasm;

struct Micro {
    std::vector<u8> bytes = std::vector<u8>(16384, 0);
    void put(u32 index, u32 lo, u32 up) {
        memcpy(&bytes[(index & 0x7FF) * 8], &lo, 4);
        memcpy(&bytes[(index & 0x7FF) * 8 + 4], &up, 4);
    }
    std::vector<u32> reached(u32 start) {
        u8 reach[2048];
        vu1_reach(bytes.data(), start, reach);
        std::vector<u32> r;
        for (u32 k = 0; k < 2048; ++k)
            if (reach[k]) r.push_back(k);
        return r;
    }
    u64 hash(u32 start) {
        u8 reach[2048];
        vu1_reach(bytes.data(), start, reach);
        return vu1_program_hash(bytes.data(), start, reach);
    }
};

TEST(VuProgramHash, WorkedValues) {
    struct Case {
        u32 at;
        u64 hash;
    } cases[] = {{0, 0xCF39BF3146E8649Eull}, {99, 0xCEE1BD3146A0CE8Bull}, {260, 0xD2B13F3149DDBD7Aull}};
    ASSERT_EQ(g_vu1_hash_seed, 0x1025178C8718F926ull);
    for (const Case& c : cases) {
        Micro m;
        m.put(c.at, LNOP, 0x400002FF);
        m.put(c.at + 1, LNOP, 0x000002FF);
        EXPECT_EQ(m.reached(c.at), (std::vector<u32>{c.at, c.at + 1}));
        EXPECT_EQ(m.hash(c.at), c.hash) << c.at;
    }
}

TEST(VuProgramHash, EndMarkersAndWrapping) {
    // The pair after an E-bit pair is reached but not expanded, even when it is a branch; the
    // E pair's own branch is not followed either.
    Micro m;
    m.put(0, b(20), UNOP | EBIT);
    m.put(1, b(10), UNOP);
    m.put(2, LNOP, UNOP);
    EXPECT_EQ(m.reached(0), (std::vector<u32>{0, 1}));
    // Start 2047: the next pair is 0.
    Micro w;
    w.put(2047, LNOP, UNOP);
    w.put(0, LNOP, UNOP | EBIT);
    EXPECT_EQ(w.reached(2047), (std::vector<u32>{0, 1, 2047}));
    // The delay slot of an unconditional B is expanded like any pair, so the pair after it is reached too.
    Micro d;
    d.put(0, b(3), UNOP);
    d.put(4, LNOP, UNOP | EBIT);
    d.put(1, LNOP, UNOP);
    d.put(2, LNOP, UNOP | EBIT);
    EXPECT_EQ(d.reached(0), (std::vector<u32>{0, 1, 2, 3, 4, 5}));
}

TEST(VuProgramHash, RegisterJumps) {
    // A JR with no constant loaded into its register: its target stays outside.
    Micro m;
    m.put(0, jr(5), UNOP);
    m.put(1, LNOP, UNOP);
    m.put(2, LNOP, UNOP | EBIT);
    m.put(20, LNOP, UNOP | EBIT);
    EXPECT_EQ(m.reached(0), (std::vector<u32>{0, 1, 2, 3}));
    // IADDIU from VI0 into the JR register names the target; one already reached is not counted.
    m.put(4, LNOP, UNOP);
    m.put(0, iaddiu(5, 0, 20), UNOP);
    m.put(1, iaddiu(5, 0, 2), UNOP);
    m.put(2, jr(5), UNOP);
    m.put(3, LNOP, UNOP);
    m.put(4, LNOP, UNOP | EBIT);
    u8 reach[2048], targets[2048];
    vu1_reach(m.bytes.data(), 0, reach);
    EXPECT_TRUE(reach[20] && reach[21]);
    memset(reach, 0, sizeof reach);
    reach[0] = reach[1] = reach[2] = reach[3] = reach[4] = 1;
    EXPECT_EQ(vujit_reg_use(m.bytes.data(), reach, targets), 1u);  // 20 counts, 2 is reached
    EXPECT_TRUE(targets[20] && targets[2]);
    // An IADDIU from another register, or into a register no jump uses, names nothing.
    m.put(1, iaddiu(6, 0, 30), UNOP);
    m.put(0, iaddiu(5, 1, 20), UNOP);
    EXPECT_EQ(vujit_reg_use(m.bytes.data(), reach, targets), 0u);
    // BAL pushes its return point; JALR's target comes only from constants.
    Micro c;
    c.put(0, bal(15, 4), UNOP);
    c.put(1, LNOP, UNOP);
    c.put(2, LNOP, UNOP | EBIT);
    c.put(5, jr(15), UNOP);
    c.put(6, LNOP, UNOP);
    c.put(7, LNOP, UNOP | EBIT);
    EXPECT_EQ(c.reached(0), (std::vector<u32>{0, 1, 2, 3, 5, 6, 7, 8}));
    int is_branch, ebit;
    c.put(9, ibeq(1, 2, 3) | 0, UNOP | IBIT);
    vujit_branch_kind(c.bytes.data(), 9, &is_branch, &ebit);
    EXPECT_EQ(is_branch, 0);  // an immediate, not a branch
    c.put(9, lower(0x2A, 0, 0, 0, 0), UNOP | EBIT);
    vujit_branch_kind(c.bytes.data(), 9, &is_branch, &ebit);
    EXPECT_EQ(is_branch, 0);
    EXPECT_EQ(ebit, 1);
}

TEST(VuProgramHash, WhatTheHashCovers) {
    // Starts 0 and 1 reach the same pairs (the branch at 2 goes back to 0).
    Micro m;
    m.put(0, iaddiu(1, 0, 1), UNOP);
    m.put(1, iaddiu(2, 0, 2), UNOP);
    m.put(2, ibne(1, 0, -3), UNOP);
    m.put(3, LNOP, UNOP);
    m.put(4, LNOP, UNOP | EBIT);
    m.put(5, LNOP, UNOP);
    ASSERT_EQ(m.reached(0), m.reached(1));
    u64 h0 = m.hash(0), h1 = m.hash(1);
    EXPECT_NE(h0, h1);
    m.put(10, iaddiu(3, 0, 3), UNOP);  // an unreached pair
    EXPECT_EQ(m.hash(0), h0);
    m.put(5, LNOP, UNOP | 0x00200000);  // the upper word of a reached pair
    EXPECT_NE(m.hash(0), h0);
    m.put(5, LNOP, UNOP);
    EXPECT_EQ(m.hash(0), h0);
    m.put(1, iaddiu(2, 0, 3), UNOP);  // a lower word
    EXPECT_NE(m.hash(0), h0);
}

}  // namespace
