#include <cstring>
#include <functional>

#include "iop/iop_events.h"
#include "iop/iop_threads.h"
#include "tests/iop/iop_test_support.h"

namespace {

using namespace iop_test;
using fixtures::MipsAssembler;
using namespace fixtures::mips;

class IopCpuTest : public IopTest {
protected:
    // Runs a program at CODE that reads its inputs from t0 and t1 and leaves its answer in t2
    // (and t3); returns the answers it stored.
    void run_body(u32 x, u32 y, const std::function<void(MipsAssembler&)>& body) {
        MipsAssembler a;
        a.li(t0, x);
        a.li(t1, y);
        a.li(t2, 0xDEADBEEF);
        a.li(t3, 0xDEADBEEF);
        body(a);
        a.li(k1, RESULTS);
        a.sw(t2, 0, k1);
        a.sw(t3, 4, k1);
        a.jr(ra);
        a.nop();
        place(a);
        ctx.r[IOP_SP] = STACK_TOP;
        iop_run(&ctx, CODE, 0, 0, 0, 0);
    }
    u32 answer(int i = 0) { return rd32(RESULTS + 4 * i); }
    IopContext ctx{};
};

struct AluCase {
    const char* name;
    u32 x, y;
    std::function<void(MipsAssembler&)> op;
    u32 expected;
};

TEST_F(IopCpuTest, AluInstructions) {
    const AluCase cases[] = {
        {"sll", 0x80000001, 0, [](MipsAssembler& a) { a.sll(t2, t0, 4); }, 0x00000010},
        {"srl", 0x80000010, 0, [](MipsAssembler& a) { a.srl(t2, t0, 4); }, 0x08000001},
        {"sra", 0x80000010, 0, [](MipsAssembler& a) { a.sra(t2, t0, 4); }, 0xF8000001},
        {"sllv uses rs & 31", 3, 33, [](MipsAssembler& a) { a.sllv(t2, t0, t1); }, 6},
        {"srlv", 0x80000000, 31, [](MipsAssembler& a) { a.srlv(t2, t0, t1); }, 1},
        {"srav", 0x80000000, 63, [](MipsAssembler& a) { a.srav(t2, t0, t1); }, 0xFFFFFFFF},
        {"add wraps without a trap", 0x7FFFFFFF, 1, [](MipsAssembler& a) { a.add(t2, t0, t1); }, 0x80000000},
        {"addu", 0xFFFFFFFF, 2, [](MipsAssembler& a) { a.addu(t2, t0, t1); }, 1},
        {"sub wraps without a trap", 0x80000000, 1, [](MipsAssembler& a) { a.sub(t2, t0, t1); }, 0x7FFFFFFF},
        {"subu", 1, 2, [](MipsAssembler& a) { a.subu(t2, t0, t1); }, 0xFFFFFFFF},
        {"and", 0xF0F0, 0xFF00, [](MipsAssembler& a) { a.and_(t2, t0, t1); }, 0xF000},
        {"or", 0xF0F0, 0xFF00, [](MipsAssembler& a) { a.or_(t2, t0, t1); }, 0xFFF0},
        {"xor", 0xF0F0, 0xFF00, [](MipsAssembler& a) { a.xor_(t2, t0, t1); }, 0x0FF0},
        {"nor", 0xF0F0, 0xFF00, [](MipsAssembler& a) { a.nor(t2, t0, t1); }, 0xFFFF000F},
        {"slt signed", 0xFFFFFFFF, 1, [](MipsAssembler& a) { a.slt(t2, t0, t1); }, 1},
        {"sltu unsigned", 0xFFFFFFFF, 1, [](MipsAssembler& a) { a.sltu(t2, t0, t1); }, 0},
        {"addi wraps without a trap", 0x7FFFFFFF, 0, [](MipsAssembler& a) { a.addi(t2, t0, 1); }, 0x80000000},
        {"addiu sign-extends", 10, 0, [](MipsAssembler& a) { a.addiu(t2, t0, -11); }, 0xFFFFFFFF},
        {"slti", 0xFFFFFFFE, 0, [](MipsAssembler& a) { a.slti(t2, t0, -1); }, 1},
        {"sltiu against the sign-extended immediate", 0xFFFFFFFE, 0, [](MipsAssembler& a) { a.sltiu(t2, t0, -1); }, 1},
        {"andi zero-extends", 0xFFFFFFFF, 0, [](MipsAssembler& a) { a.andi(t2, t0, 0x8001); }, 0x8001},
        {"ori zero-extends", 0x10000, 0, [](MipsAssembler& a) { a.ori(t2, t0, 0x8000); }, 0x18000},
        {"xori zero-extends", 0xFFFFFFFF, 0, [](MipsAssembler& a) { a.xori(t2, t0, 0xFFFF); }, 0xFFFF0000},
        {"lui", 0, 0, [](MipsAssembler& a) { a.lui(t2, 0x8001); }, 0x80010000},
        {"writes to r0 are dropped", 5, 0, [](MipsAssembler& a) { a.addiu(zero, t0, 1); a.addu(t2, zero, zero); }, 0},
    };
    for (const AluCase& c : cases) {
        run_body(c.x, c.y, c.op);
        EXPECT_EQ(answer(), c.expected) << c.name;
    }
}

struct MulDivCase {
    const char* name;
    u32 x, y;
    bool divide, is_signed;
    u32 lo, hi;
};

TEST_F(IopCpuTest, MultiplyAndDivide) {
    const MulDivCase cases[] = {
        {"mult signed", 0xFFFFFFFE, 3, false, true, 0xFFFFFFFA, 0xFFFFFFFF},
        {"multu unsigned", 0xFFFFFFFF, 0xFFFFFFFF, false, false, 0x00000001, 0xFFFFFFFE},
        {"div truncates toward zero", (u32)-7, 2, true, true, (u32)-3, (u32)-1},
        {"div 7 by 0", 7, 0, true, true, 0xFFFFFFFF, 7},
        {"div -7 by 0", (u32)-7, 0, true, true, 1, (u32)-7},
        {"div 0 by 0", 0, 0, true, true, 0xFFFFFFFF, 0},
        {"div 0x80000000 by -1", 0x80000000, 0xFFFFFFFF, true, true, 0x80000000, 0},
        {"divu", 0xFFFFFFFF, 16, true, false, 0x0FFFFFFF, 15},
        {"divu by 0", 0x80000005, 0, true, false, 0xFFFFFFFF, 0x80000005},
    };
    for (const MulDivCase& c : cases) {
        run_body(c.x, c.y, [&](MipsAssembler& a) {
            if (c.divide) c.is_signed ? a.div(t0, t1) : a.divu(t0, t1);
            else c.is_signed ? a.mult(t0, t1) : a.multu(t0, t1);
            a.mflo(t2);
            a.mfhi(t3);
        });
        EXPECT_EQ(answer(0), c.lo) << c.name;
        EXPECT_EQ(answer(1), c.hi) << c.name;
    }
    run_body(0x1234, 0x5678, [](MipsAssembler& a) {
        a.mtlo(t0);
        a.mthi(t1);
        a.mflo(t2);
        a.mfhi(t3);
    });
    EXPECT_EQ(answer(0), 0x1234u);
    EXPECT_EQ(answer(1), 0x5678u);
}

TEST_F(IopCpuTest, BranchesAndTheirDelaySlots) {
    struct Case {
        const char* name;
        u32 x;
        std::function<void(MipsAssembler&, fixtures::Label)> branch;
        bool taken;
    };
    const Case cases[] = {
        {"beq taken", 5, [](MipsAssembler& a, fixtures::Label l) { a.beq(t0, t0, l); }, true},
        {"bne not taken", 5, [](MipsAssembler& a, fixtures::Label l) { a.bne(t0, t0, l); }, false},
        {"blez of 0", 0, [](MipsAssembler& a, fixtures::Label l) { a.blez(t0, l); }, true},
        {"blez of 1", 1, [](MipsAssembler& a, fixtures::Label l) { a.blez(t0, l); }, false},
        {"bgtz of 1", 1, [](MipsAssembler& a, fixtures::Label l) { a.bgtz(t0, l); }, true},
        {"bgtz of -1", 0xFFFFFFFF, [](MipsAssembler& a, fixtures::Label l) { a.bgtz(t0, l); }, false},
        {"bltz of -1", 0xFFFFFFFF, [](MipsAssembler& a, fixtures::Label l) { a.bltz(t0, l); }, true},
        {"bgez of 0", 0, [](MipsAssembler& a, fixtures::Label l) { a.bgez(t0, l); }, true},
        {"bgez of -1", 0xFFFFFFFF, [](MipsAssembler& a, fixtures::Label l) { a.bgez(t0, l); }, false},
    };
    for (const Case& c : cases) {
        // t2 counts: +1 from the delay slot always, +16 on the fall-through path only.
        run_body(c.x, 0, [&](MipsAssembler& a) {
            fixtures::Label target = a.label();
            a.move(t2, zero);
            c.branch(a, target);
            a.addiu(t2, t2, 1);  // delay slot
            a.addiu(t2, t2, 16);
            a.bind(target);
        });
        EXPECT_EQ(answer(), c.taken ? 1u : 17u) << c.name;
    }

    // The delay slot changes the register the branch tested: the branch already decided.
    run_body(1, 0, [](MipsAssembler& a) {
        fixtures::Label target = a.label();
        a.move(t2, zero);
        a.bne(t0, zero, target);
        a.move(t0, zero);  // delay slot
        a.addiu(t2, t2, 16);
        a.bind(target);
        a.addiu(t2, t2, 1);
    });
    EXPECT_EQ(answer(), 1u);
}

TEST_F(IopCpuTest, JumpsAndLinks) {
    // bltzal links even when it does not branch; jal and jalr link to the instruction after
    // their delay slot; jalr jumps to rs as read before it links.
    MipsAssembler a;
    fixtures::Label sub = a.label(), sub2 = a.label(), after = a.label();
    a.move(s0, ra);        // word 0
    a.li(t0, 1);           // 1-2
    a.bltzal(t0, after);   // 3, not taken
    a.nop();
    a.li(k1, RESULTS);     // 5-6
    a.sw(ra, 0, k1);
    a.jal(sub);            // 8
    a.addiu(t2, zero, 7);  // delay slot: runs before the call
    a.sw(ra, 4, k1);       // 10
    a.sw(v0, 8, k1);
    a.la(t9, sub2);        // 12-13
    a.jalr(t9, t9);        // 14: link into the register it jumps through
    a.nop();
    a.sw(t9, 12, k1);      // 16
    a.j(after);
    a.nop();
    a.emit(0xFFFFFFFF);  // skipped
    a.bind(sub);
    a.jr(ra);
    a.addiu(v0, t2, 1);
    a.bind(sub2);
    a.jr(t9);
    a.nop();
    a.bind(after);
    a.jr(s0);
    a.nop();
    place(a);
    ctx.r[IOP_SP] = STACK_TOP;
    u32 result = iop_run(&ctx, CODE, 0, 0, 0, 0);
    EXPECT_EQ(rd32(RESULTS + 0), CODE + 4 * 5);
    EXPECT_EQ(rd32(RESULTS + 4), CODE + 4 * 10);
    EXPECT_EQ(rd32(RESULTS + 8), 8u);
    EXPECT_EQ(rd32(RESULTS + 12), CODE + 4 * 16);
    EXPECT_EQ(result, 8u);
}

TEST_F(IopCpuTest, LoadsAndStores) {
    wr32(0x9000, 0x80FF7F01);
    run_body(0x9000, 0, [](MipsAssembler& a) {
        a.lb(t2, 3, t0);
        a.lbu(t3, 3, t0);
    });
    EXPECT_EQ(answer(0), 0xFFFFFF80u);
    EXPECT_EQ(answer(1), 0x80u);
    run_body(0x9000, 0, [](MipsAssembler& a) {
        a.lh(t2, 2, t0);
        a.lhu(t3, 2, t0);
    });
    EXPECT_EQ(answer(0), 0xFFFF80FFu);
    EXPECT_EQ(answer(1), 0x80FFu);
    run_body(0x9010, 0xAABBCCDD, [](MipsAssembler& a) {
        a.sw(t1, 0, t0);
        a.sh(t1, 4, t0);
        a.sb(t1, 7, t0);
        a.lw(t2, 0, t0);
        a.lw(t3, 4, t0);
    });
    EXPECT_EQ(answer(0), 0xAABBCCDDu);
    EXPECT_EQ(answer(1), 0xDD00CCDDu);

    // The 2 MiB repeat through the low 8 MiB and in the segments above 0x80000000.
    wr32(0x9020, 0x12345678);
    for (u32 mirror : {0x00209020u, 0x00609020u, 0x80009020u, 0xA0209020u}) {
        run_body(mirror, 0, [](MipsAssembler& a) { a.lw(t2, 0, t0); });
        EXPECT_EQ(answer(), 0x12345678u) << std::hex << mirror;
    }
    // A word that starts in the last bytes of IOP RAM wraps to address 0.
    wr32(0, 0);
    run_body(0x1FFFFE, 0x11223344, [](MipsAssembler& a) {
        a.sw(t1, 0, t0);
        a.lw(t2, 0, t0);
    });
    EXPECT_EQ(answer(), 0x11223344u);
    EXPECT_EQ(rd32(0) & 0xFFFF, 0x1122u);
}

TEST_F(IopCpuTest, PartialWordLoadsAndStores) {
    const u32 W = 0x44332211, R = 0xAABBCCDD;
    const u32 lwl[4] = {0x11BBCCDD, 0x2211CCDD, 0x332211DD, 0x44332211};
    const u32 lwr[4] = {0x44332211, 0xAA443322, 0xAABB4433, 0xAABBCC44};
    const u32 swl[4] = {0x443322AA, 0x4433AABB, 0x44AABBCC, 0xAABBCCDD};
    const u32 swr[4] = {0xAABBCCDD, 0xBBCCDD11, 0xCCDD2211, 0xDD332211};
    for (int k = 0; k < 4; ++k) {
        wr32(0x9000, W);
        run_body(0x9000 + k, R, [](MipsAssembler& a) {
            a.move(t2, t1);
            a.move(t3, t1);
            a.lwl(t2, 0, t0);
            a.lwr(t3, 0, t0);
        });
        EXPECT_EQ(answer(0), lwl[k]) << "lwl " << k;
        EXPECT_EQ(answer(1), lwr[k]) << "lwr " << k;
        run_body(0x9000 + k, R, [](MipsAssembler& a) {
            a.swl(t1, 0, t0);
            a.li(t4, 0x9000);
            a.lw(t2, 0, t4);
        });
        EXPECT_EQ(answer(), swl[k]) << "swl " << k;
        wr32(0x9000, W);
        run_body(0x9000 + k, R, [](MipsAssembler& a) {
            a.swr(t1, 0, t0);
            a.li(t4, 0x9000);
            a.lw(t2, 0, t4);
        });
        EXPECT_EQ(answer(), swr[k]) << "swr " << k;
        wr32(0x9000, W);
    }
}

TEST_F(IopCpuTest, UnmappedAccesses) {
    // Byte and halfword loads give 0 silently; word reads give 0 and log the first 8 of the run.
    std::string log = captured([&] {
        run_body(0x1F800000, 0x55, [](MipsAssembler& a) {
            a.move(t2, t1);
            a.move(t3, t1);
            a.lb(t2, 0, t0);
            a.lhu(t3, 0, t0);
            a.sb(t1, 0, t0);
            a.sh(t1, 0, t0);
        });
    });
    EXPECT_EQ(answer(0), 0u);
    EXPECT_EQ(answer(1), 0u);
    EXPECT_EQ(log, "");

    log = captured([&] {
        run_body(0x1F800000, 0x55, [](MipsAssembler& a) {
            a.move(t2, t1);
            for (int n = 0; n < 9; ++n) a.lw(t2, 4 * n, t0);
        });
    });
    EXPECT_EQ(answer(), 0u);
    EXPECT_EQ(count_of(log, "(unmapped: 0)"), 8);
    EXPECT_NE(log.find("[iopcpu     0] read32 1F800000 (unmapped: 0)\n"), std::string::npos);
    EXPECT_EQ(log.find("read32 1F800020"), std::string::npos);  // the ninth is silent

    log = captured([&] {
        run_body(0x1F800000, 0x12345678, [](MipsAssembler& a) {
            a.sw(t1, 8, t0);
            a.swl(t1, 1, t0);
        });
    });
    EXPECT_NE(log.find("write32 1F800008 = 12345678 (unmapped)"), std::string::npos);
    EXPECT_NE(log.find("write32 1F800000 = 00001234 (unmapped)"), std::string::npos);
    EXPECT_EQ(rd32(0x000008), 0u);
}

TEST_F(IopCpuTest, CoprocessorsAndUnknownInstructions) {
    std::string log = captured([&] {
        run_body(0, 0, [](MipsAssembler& a) {
            a.mfc0(t2, 12);
            a.mfc0(t3, 13);
            a.emit(0x48000000);  // COP2: nothing
            a.emit(0x44000000);  // opcode 17: unknown
            a.emit(0x0000003F);  // special 63: unknown
            a.syscall();
            a.brk();
        });
    });
    EXPECT_EQ(answer(0), 0x401u);
    EXPECT_EQ(answer(1), 0u);
    EXPECT_NE(log.find(std::string("unknown opcode 44000000 at ") + "000040"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown special 0000003F at "), std::string::npos);
    EXPECT_NE(log.find("syscall at "), std::string::npos);
    EXPECT_NE(log.find("break at "), std::string::npos);
}

int g_host_calls;
void host_answer(IopContext* c) {
    ++g_host_calls;
    c->r[IOP_V0] = iop_arg(c, 0) + iop_arg(c, 4);
}

TEST_F(IopCpuTest, HostFunctionsArgumentsAndTheSavedContext) {
    // A host function at the entry runs once and answers; no instruction is executed there.
    iop_write32(0x9800, 0xFFFFFFFF);
    iop_register_host_function(0x9800, host_answer);
    u32 words[36];
    for (u32 i = 0; i < 36; ++i) words[i] = 0x100 + i;
    words[0] = 0;
    memcpy(&ctx, words, sizeof ctx);
    ctx.r[IOP_SP] = 0x20000;
    IopContext before = ctx;
    g_host_calls = 0;
    // Argument 4 is at $sp + 16 of the callee's frame: iop_run moves $sp down 64 bytes first.
    wr32(0x20000 - 64 + 16, 1000);
    EXPECT_EQ(iop_run(&ctx, 0x9800, 5, 0, 0, 0), 1005u);
    EXPECT_EQ(g_host_calls, 1);
    EXPECT_EQ(memcmp(&ctx, &before, sizeof ctx), 0);

    // Code that changes every register it can still leaves the context as it was.
    MipsAssembler a;
    for (u32 reg = 1; reg < 32; ++reg)
        if (reg != ra) a.li(reg, 0xC0DE0000 | reg);
    a.mthi(t0);
    a.mtlo(t1);
    a.li(v0, 77);
    a.li(k1, 0xFFFFFFF0);
    a.jr(k1);
    a.nop();
    place(a);
    EXPECT_EQ(iop_run(&ctx, CODE, 0, 0, 0, 0), 77u);
    EXPECT_EQ(memcmp(&ctx, &before, sizeof ctx), 0);
}

TEST_F(IopCpuTest, ArgumentsAboveFourComeFromTheStack) {
    IopContext c{};
    c.r[IOP_A0] = 1;
    c.r[IOP_A3] = 4;
    c.r[IOP_SP] = 0x20000;
    wr32(0x20010, 55);
    wr32(0x20014, 66);
    EXPECT_EQ(iop_arg(&c, 0), 1u);
    EXPECT_EQ(iop_arg(&c, 3), 4u);
    EXPECT_EQ(iop_arg(&c, 4), 55u);
    EXPECT_EQ(iop_arg(&c, 5), 66u);
}

// Code runs from blocks decoded once; these hold that to the rules of one instruction at a time
// wherever a block starts, ends or is entered, and to the words IOP RAM holds now.

u32 run_code(MipsAssembler& a) {
    place(a);
    IopContext c{};
    c.r[IOP_SP] = STACK_TOP;
    return iop_run(&c, CODE, 0, 0, 0, 0);
}

constexpr u32 addiu_v0(u32 rs, u32 imm) { return 0x24000000u | rs << 21 | 2u << 16 | imm; }

TEST_F(IopCpuTest, CodeRunsAsIopRamHoldsItNow) {
    MipsAssembler a;
    a.addiu(v0, zero, 1);
    a.jr(ra);
    a.addiu(v0, v0, 16);
    EXPECT_EQ(run_code(a), 17u);
    // Rewritten by word, by a copy of the whole program, and by a write of one byte straight into
    // IOP RAM, as the SIF's transfers write: each run takes the code as it stands.
    iop_write32(CODE, addiu_v0(0, 2));
    IopContext c{};
    c.r[IOP_SP] = STACK_TOP;
    EXPECT_EQ(iop_run(&c, CODE, 0, 0, 0, 0), 18u);
    iop_ram()[CODE + 8] = 32;  // the delay slot's immediate
    EXPECT_EQ(iop_run(&c, CODE, 0, 0, 0, 0), 34u);
    MipsAssembler b;
    b.addiu(v0, zero, 3);
    b.jr(ra);
    b.nop();
    EXPECT_EQ(run_code(b), 3u);
}

TEST_F(IopCpuTest, BranchesIntoTheMiddleOfAnotherBlock) {
    // body runs from its start, then from its middle, where no block started before; twice, so
    // that the second run takes both from the decoded blocks.
    MipsAssembler a;
    fixtures::Label body = a.label(), mid = a.label();
    a.move(s0, ra);
    a.move(t2, zero);
    a.jal(body);
    a.nop();
    a.jal(mid);
    a.nop();
    a.jr(s0);
    a.move(v0, t2);
    a.bind(body);
    a.addiu(t2, t2, 1);
    a.bind(mid);
    a.addiu(t2, t2, 16);
    a.jr(ra);
    a.addiu(t2, t2, 256);
    EXPECT_EQ(run_code(a), 1u + 2 * (16 + 256));
    IopContext c{};
    c.r[IOP_SP] = STACK_TOP;
    EXPECT_EQ(iop_run(&c, CODE, 0, 0, 0, 0), 1u + 2 * (16 + 256));
}

TEST_F(IopCpuTest, ABranchInADelaySlotAndHiLoAcrossBlocks) {
    // The delay slot's own branch takes effect after one instruction at the first target.
    MipsAssembler a;
    fixtures::Label first = a.label(), second = a.label();
    a.move(t2, zero);
    a.beq(zero, zero, first);
    a.beq(zero, zero, second);  // delay slot
    a.addiu(t2, t2, 1);         // skipped
    a.bind(first);
    a.addiu(t2, t2, 16);
    a.addiu(t2, t2, 2);  // skipped
    a.bind(second);
    a.addiu(t2, t2, 256);
    a.jr(ra);
    a.move(v0, t2);
    EXPECT_EQ(run_code(a), 16u + 256);

    // HI and LO set in one block are read in the next.
    MipsAssembler b;
    fixtures::Label next = b.label();
    b.li(t0, 0x10000);
    b.li(t1, 0x30001);
    b.multu(t0, t1);
    b.b(next);
    b.nop();
    b.bind(next);
    b.mfhi(t3);
    b.mflo(t2);
    b.jr(ra);
    b.addu(v0, t2, t3);
    EXPECT_EQ(run_code(b), 0x10000u + 3);
}

void host_plus_100(IopContext* c) { c->r[IOP_V0] += 100; }

TEST_F(IopCpuTest, AHostFunctionInstalledInsideADecodedBlock) {
    // Reached in line, it runs and returns to $ra: here the end of the run.
    MipsAssembler a;
    a.addiu(v0, zero, 1);
    a.addiu(v0, v0, 2);
    a.jr(ra);
    a.addiu(v0, v0, 4);
    EXPECT_EQ(run_code(a), 7u);
    iop_register_host_function(CODE + 4, host_plus_100);
    IopContext c{};
    c.r[IOP_SP] = STACK_TOP;
    EXPECT_EQ(iop_run(&c, CODE, 0, 0, 0, 0), 101u);
}

TEST_F(IopCpuTest, TheTickFallsOnThe256thInstructionInsideABlock) {
    // The tick runs before the instruction that counts the budget down to 0: after the two
    // instructions that set k1 and 253 of the pairs that count t0 and store it, 126 stored.
    // The transfer handler it runs copies the stored count aside.
    MipsAssembler h;
    h.lw(t0, 0, a1);
    h.jr(ra);
    h.sw(t0, 4, a1);
    place(h, CODE + 0x1000);
    u32 old = 0;
    iop_set_transfer_handler(0, CODE + 0x1000, RESULTS, &old);
    wr32(RESULTS, 0);
    wr32(RESULTS + 4, 0);
    iop_set_transfer_done(0);
    iop_set_event_flag();

    MipsAssembler a;
    a.li(k1, RESULTS);
    for (int i = 0; i < 150; ++i) {
        a.addiu(t0, t0, 1);
        a.sw(t0, 0, k1);
    }
    a.jr(ra);
    a.nop();
    run_code(a);
    EXPECT_EQ(rd32(RESULTS), 150u);
    EXPECT_EQ(rd32(RESULTS + 4), 126u);
    EXPECT_EQ(iop_event_pending(), 0u);
    iop_set_transfer_handler(0, old, 0, &old);
}

}  // namespace
