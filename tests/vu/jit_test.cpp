// The translator: its analyses (form, flag demand, Q/P pending, labels) and the text it writes,
// checked on small programs; the compiled test programs where running them shows more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/vu_asm.h"
#include "tests/fixtures/vu_programs.h"
#include "tests/vu/vu_test_support.h"
#include "vu/jit.h"

extern const Vu1BuiltinTable g_vu_test_table;

namespace {

using namespace vuasm;

struct Program {
    std::vector<u8> micro = std::vector<u8>(16384, 0);
    u8 reach[2048];
    u32 start = 0;
    Program(std::vector<uint64_t> pairs, u32 at = 0) : start(at) {
        for (size_t k = 0; k < pairs.size(); ++k) memcpy(&micro[((at + k) & 0x7FF) * 8], &pairs[k], 8);
        vu1_reach(micro.data(), start, reach);
    }
    std::string text() {
        char* t = vu1_emit_c(micro.data(), start, reach);
        std::string s = t;
        free(t);
        return s;
    }
    VujitFacts facts() {
        VujitFacts f;
        vujit_collect(micro.data(), reach, &f);
        return f;
    }
    std::vector<u8> flags_needed() {
        auto g = std::make_unique<VujitGraph>();
        vujit_build_graph(micro.data(), start, reach, g.get());
        std::vector<u8> need(2048);
        vujit_flag_demand(micro.data(), reach, g.get(), need.data());
        return need;
    }
    std::vector<u8> qp_pending(u32* overflow = nullptr) {
        auto g = std::make_unique<VujitGraph>();
        vujit_build_graph(micro.data(), start, reach, g.get());
        if (overflow) *overflow = g->overflow;
        std::vector<u8> p(2048);
        vujit_qp_pending(micro.data(), reach, g.get(), p.data());
        return p;
    }
};

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string emit_lower(u32 lower, u32 pc, int* result) {
    VujitText t{};
    *result = vujit_emit_lower(&t, lower, pc);
    std::string s = t.data ? t.data : "";
    vujit_text_free(&t);
    return s;
}

TEST(VujitText, TwoPairProgram) {
    Program p({pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)});
    std::string t = p.text();
    EXPECT_EQ(t.rfind("/* VU1 program from 000 (v3) */\n#include \"vu/vu_internal.h\"\n\n#define VF0 ", 0), 0u) << t;
    EXPECT_EQ(count(t, "        L2["), 1u);
    EXPECT_NE(t.find("        L2[0] = &&p0;\n"), std::string::npos);
    EXPECT_EQ(count(t, ": {\n"), 2u);
    EXPECT_NE(t.find("p0: {\n    /* E: pair 1 */\n    v->pc = 16u; ret = 0; goto out;\n}\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("return 2"), std::string::npos);  // no Q or P: no refusal to start
    // Its compiled form, from the test build: ends with pc after the delay slot, flag rings
    // rotated to position 0.
    vutest::reset_vu(&g_vu_test_table);
    int (*fn)(Vu*) = vu1_builtin_lookup(0xCF39BF3146E8649Eull);
    ASSERT_NE(fn, nullptr);
    Vu& v = g_vu[1];
    v.pc = 0;
    v.fl_pos = 2;
    v.fl_mac[2] = 0x11;
    v.fl_mac[1] = 0x44;
    EXPECT_EQ(fn(&v), 0);
    EXPECT_EQ(v.pc, 16u);
    EXPECT_EQ(v.fl_pos, 0u);
    EXPECT_EQ(v.fl_mac[0], 0x11u);
    EXPECT_EQ(v.fl_mac[3], 0x44u);
}

TEST(VujitText, BranchesAndGuards) {
    // A backward conditional branch to its own pair is guarded; a forward one is not.
    Program self({pair(ibne(1, 0, -1), UNOP), pair(isubiu(1, 1, 1), UNOP), pair(ibne(2, 0, 1), UNOP),
                  pair(LNOP, UNOP), pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)});
    std::string t = self.text();
    EXPECT_NE(t.find("    if (taken) {\n    if (++guard > (1 << 22)) { v->pc = 0u; ret = 0; goto out; }\n    goto p0;\n    }\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("    if (taken) {\n    goto p4;\n    }\n"), std::string::npos) << t;
    EXPECT_EQ(count(t, "++guard"), 1u);
    // A transfer to a pair outside the program leaves with ret 1.
    VujitText out{};
    u8 reach[2048] = {};
    reach[3] = 1;
    vujit_emit_branch(&out, reach, 3, 9);
    vujit_emit_branch(&out, reach, 4, 3);
    EXPECT_STREQ(out.data, "    v->pc = 72u; goto out;\n    if (++guard > (1 << 22)) { v->pc = 24u; ret = 0; goto out; }\n    goto p3;\n");
    vujit_text_free(&out);
    // The last pair falls into pair 0.
    Program wrap({pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)}, 2047);
    t = wrap.text();
    EXPECT_NE(t.find("p2047: {\n    goto p0;\n}\n"), std::string::npos) << t;
    // A branch in the E-bit pair decides where the unit stops.
    Program end_branch({pair(b(5), UNOP | EBIT), pair(LNOP, UNOP)});
    EXPECT_NE(end_branch.text().find("    v->pc = taken ? (target & 0x3FFF) : 16u; ret = 0; goto out;\n"), std::string::npos);
    // A register jump goes through the label table.
    Program jump({pair(iaddiu(12, 0, 5), UNOP), pair(jr(12), UNOP), pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT),
                  pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)});
    t = jump.text();
    EXPECT_NE(t.find("        L2[5] = &&p5;\n"), std::string::npos);
    EXPECT_NE(t.find("    taken = 1; target = i12 * 8;\n    /* delay slot: pair 2 */\n"), std::string::npos) << t;
    EXPECT_NE(t.find("goto *L2[target >> 3]; }\n"), std::string::npos);
}

TEST(VujitAnalysis, Forms) {
    // A branch in a delay slot, or an end marker after a branch: the first form.
    EXPECT_EQ(Program({pair(b(2), UNOP), pair(b(2), UNOP), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)}).facts().first_form, 1);
    EXPECT_EQ(Program({pair(b(0), UNOP), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)}).facts().first_form, 1);
    Program second({pair(b(0), UNOP), pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)});
    EXPECT_EQ(second.facts().first_form, 0);
    Program first({pair(b(1), add(XYZW, 1, 1, 1)), pair(b(1), UNOP), pair(LNOP, UNOP), pair(fmand(2, 0), UNOP | EBIT),
                   pair(LNOP, UNOP)});
    std::string t = first.text();
    EXPECT_NE(t.find("(registers in locals)"), std::string::npos);
    EXPECT_EQ(count(t, "        L2["), 5u);  // every reached pair has a label
    EXPECT_NE(t.find("    SETFLAGS(15, u);\n"), std::string::npos);
    EXPECT_NE(t.find("    FLAGS_ADVANCE();\n"), std::string::npos);
}

TEST(VujitAnalysis, FlagDemand) {
    std::vector<uint64_t> body;
    for (int k = 0; k < 12; ++k) body.push_back(pair(LNOP, add(XYZW, 1, 1, 2)));
    auto with = [&](u32 lower_at_9) {
        std::vector<uint64_t> p = body;
        p[9] = pair(lower_at_9, UNOP);
        p.push_back(pair(LNOP, UNOP | EBIT));
        p.push_back(pair(LNOP, UNOP));
        return Program(p);
    };
    // No flag reader: no flags, even at the exits.
    Program none = with(LNOP);
    EXPECT_EQ(none.text().find("    SETFLAGS("), std::string::npos);
    EXPECT_EQ(none.text().find("FLAGS_ADVANCE_MS();\n"), std::string::npos);
    // FSAND of Z only: the pairs 1 to 4 before the reader and the last 4 before the exit.
    std::vector<u8> need = with(fsand(3, 0x001)).flags_needed();
    std::vector<u8> want(2048, 0);
    for (int k : {5, 6, 7, 8, 10, 11, 12, 13}) want[k] = 1;
    EXPECT_EQ(need, want);
    // FSAND of a sticky flag, or an FSEQ: every pair.
    need = with(fsand(3, 0x040)).flags_needed();
    EXPECT_EQ(need, std::vector<u8>(2048, 1));
    need = with(fseq(3, 0x001)).flags_needed();
    EXPECT_EQ(need, std::vector<u8>(2048, 1));
    // FSOR passes the sticky bits through whatever its immediate.
    need = with(fs_op(0x17, 3, 0x001)).flags_needed();
    EXPECT_EQ(need, std::vector<u8>(2048, 1));
    // Pairs without a flag result pass on their predecessor's flags.
    std::vector<uint64_t> p = body;
    for (int k = 5; k <= 8; ++k) p[k] = pair(LNOP, UNOP);
    p[9] = pair(fmand(3, 0), UNOP);
    p.push_back(pair(LNOP, UNOP | EBIT));
    p.push_back(pair(LNOP, UNOP));
    need = Program(p).flags_needed();
    EXPECT_EQ(need[4], 1);
    EXPECT_EQ(need[3], 0);
}

TEST(VujitAnalysis, QpPending) {
    std::vector<uint64_t> p = {pair(div(1, 0, 2, 0), UNOP)};
    for (int k = 0; k < 9; ++k) p.push_back(pair(LNOP, mulq(XYZW, 3, 4)));
    p.push_back(pair(LNOP, UNOP | EBIT));
    p.push_back(pair(LNOP, UNOP));
    std::vector<u8> pending = Program(p).qp_pending();
    EXPECT_EQ(pending[0], 0);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(pending[k], 1) << k;
    EXPECT_EQ(pending[8], 0);
    EXPECT_NE(Program(p).text().find("    if (l_qw | l_pw) return 2;"), std::string::npos);
    // 17 reached successors of a JR's delay slot: the lists overflow and every pair may have Q and P
    // on their way.
    std::vector<uint64_t> j = {pair(div(1, 0, 2, 0), UNOP)};
    for (int k = 0; k < 17; ++k) j.push_back(pair(iaddiu(12, 0, 20 + k), UNOP));
    j.push_back(pair(jr(12), UNOP));
    j.push_back(pair(LNOP, UNOP));
    for (int k = 0; k < 17; ++k) j.push_back(pair(LNOP, UNOP));
    j.push_back(pair(LNOP, UNOP | EBIT));
    j.push_back(pair(LNOP, UNOP));
    u32 overflow = 0;
    pending = Program(j).qp_pending(&overflow);
    EXPECT_EQ(overflow, 1u);
    EXPECT_EQ(pending, std::vector<u8>(2048, 3));
    // A program that reads Q without producing it still refuses to start with Q on its way.
    Program reader({pair(LNOP, mulq(XYZW, 3, 4)), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)});
    EXPECT_EQ(reader.facts().qp_users, 0);
    EXPECT_EQ(reader.facts().qp_readers, 1);
    EXPECT_NE(reader.text().find("    if (l_qw | l_pw) return 2;"), std::string::npos);
    EXPECT_EQ(reader.text().find("TICKQ();\n    u ="), std::string::npos);
}

TEST(VujitAnalysis, ClampChains) {
    const u32 mula = mulabc(0, XYZW, 1, 5), madda = maddabc(1, XYZW, 2, 5), madd = maddbc(3, XYZW, 6, 4, 5);
    struct Case {
        const char* what;
        std::vector<uint64_t> pairs;
        std::vector<u8> want;  // chain[] over the first pairs
    } cases[] = {
        {"a matrix times a vector", {pair(LNOP, mula), pair(LNOP, madda), pair(LNOP, madda), pair(LNOP, madd)}, {1, 1, 1, 4}},
        {"a lower ends the run at its pair",
         {pair(LNOP, mula), pair(iaddiu(1, 0, 1), madda), pair(LNOP, madda), pair(LNOP, madd)}, {1, 2, 0, 0}},
        {"another mask", {pair(LNOP, mula), pair(LNOP, maddabc(1, XYZ, 2, 5)), pair(LNOP, madd)}, {0, 0, 0}},
        {"an I bit", {pair(LNOP, mula), pair(0x3F800000, madda | IBIT), pair(LNOP, madd)}, {0, 0, 0}},
        {"a Q operand", {pair(LNOP, mula), pair(LNOP, upper_special(0x21, XYZW, 0, 2)), pair(LNOP, madd)}, {0, 0, 0}},
        {"a first step that reads ACC", {pair(LNOP, madda), pair(LNOP, madda), pair(LNOP, madd)}, {0, 0, 0}},
        {"a flag reader", {pair(LNOP, mula), pair(LNOP, madda), pair(LNOP, madd), pair(fsand(3, 1), UNOP)}, {0, 0, 0, 0}},
        {"a loop into the middle",
         {pair(LNOP, mula), pair(LNOP, madda), pair(isubiu(1, 1, 1), madda), pair(LNOP, madd), pair(ibne(1, 0, -3), UNOP),
          pair(LNOP, UNOP)},
         {1, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint64_t> pairs = c.pairs;
        pairs.push_back(pair(LNOP, UNOP | EBIT));
        pairs.push_back(pair(LNOP, UNOP));
        Program p(pairs);
        u8 labels[2048], chain[2048];
        vujit_labels(p.micro.data(), 0, p.reach, 0, labels);
        // As the translation asks: flag demand only where the program reads flags.
        std::vector<u8> need = p.facts().ms_readers ? p.flags_needed() : std::vector<u8>(2048, 0);
        vujit_clamp_chains(p.micro.data(), 0, p.reach, labels, need.data(), chain);
        EXPECT_EQ(std::vector<u8>(chain, chain + c.want.size()), c.want) << c.what;
    }
    // The text: the steps unclamped, the end checked in the lanes written, the rerun clamped.
    std::string t = Program({pair(LNOP, mulabc(0, X | W, 1, 5)), pair(LNOP, maddabc(1, X | W, 2, 5)),
                             pair(LNOP, maddbc(3, X | W, 6, 4, 5)), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)})
                        .text();
    EXPECT_NE(t.find("p0: {\n    u = _mm_mul_ps(f1, BC(f5, 0));\n    acc = _mm_blendv_ps(acc, u, MASK(9));\n}\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("    u = _mm_add_ps(acc, _mm_mul_ps(f4, BC(f5, 3)));\n"
                     "    if (KV_UNLIKELY(vnonfinite(u) & 9)) {  /* pairs 0-2 again, each clamped */\n"
                     "    u = _mm_mul_ps(f1, BC(f5, 0));\n    u = vclamp(u);\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(count(t, "vclamp"), 3u) << t;
}

TEST(VujitTemplates, LowerInstructions) {
    int r;
    // Destinations VI0 and VF0 are never written; an empty dest loads nothing.
    EXPECT_EQ(emit_lower(iaddiu(0, 3, 5), 0, &r), "");
    EXPECT_EQ(emit_lower(lq(XYZW, 0, 1, 2), 0, &r), "");
    EXPECT_EQ(emit_lower(ilw(0, 3, 1, 2), 0, &r), "");
    EXPECT_EQ(emit_lower(special2(0x3E, 0, 3, 1), 0, &r), "");
    EXPECT_EQ(emit_lower(lq(XYZW, 5, 3, -2), 0, &r), "    f5 = _mm_load_ps(VUM(i3 + -2));\n");
    EXPECT_EQ(emit_lower(lq(X | Z, 5, 0, 7), 0, &r), "    f5 = _mm_blendv_ps(f5, _mm_load_ps(VUM(0u + 7)), MASK(10));\n");
    EXPECT_EQ(emit_lower(ilw(Y, 2, 1, 4), 0, &r), "    i2 = (((u32 *)VUM(i1 + 4))[1]) & 0xFFFF;\n");
    // LQI from VI0 loads quadword 0 and counts nothing.
    EXPECT_EQ(emit_lower(lqi(XYZW, 4, 0), 0, &r), "    f4 = _mm_load_ps(VUM(0u));\n");
    EXPECT_EQ(emit_lower(sqi(Y, 4, 2), 0, &r),
              "    { float *m_ = VUM(i2); _mm_store_ps(m_, _mm_blendv_ps(_mm_load_ps(m_), f4, MASK(4))); }\n"
              "    i2 = (i2 + 1) & 0xFFFF;\n");
    EXPECT_EQ(emit_lower(b(-2), 0x100, &r), "    taken = 1; target = 248u;\n");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(emit_lower(bal(15, 3), 0x40, &r), "    i15 = (10u) & 0xFFFF;\n    taken = 1; target = 96u;\n");
    EXPECT_EQ(emit_lower(div(1, 2, 3, 1), 0, &r), "    SETQ(fpu_div(LANE(f1, 2), LANE(f3, 1)), 7);\n");
    EXPECT_EQ(emit_lower(fsand(3, 0x841), 0, &r), "    i3 = (SEEN_STATUS & 2113u) & 0xFFFF;\n");
    EXPECT_EQ(emit_lower(xgkick(5), 0, &r), "    gif_path1(vu1_mem, i5);\n");
    // What only the interpreter runs.
    EXPECT_EQ(emit_lower(esin(1, 0), 0, &r), "");
    EXPECT_EQ(r, 2);
    emit_lower(rnext(XYZW, 1), 0, &r);
    EXPECT_EQ(r, 2);
    // Undefined encodings write nothing.
    EXPECT_EQ(emit_lower(lower(0x02, 15, 1, 2, 3), 0, &r), "");
    EXPECT_EQ(r, 0);
}

TEST(VujitTemplates, UpperInstructions) {
    auto fmac = [](u32 upper_word, int flags_on, std::string* name, int* mask) {
        VujitText t{};
        int has_dest = 0;
        char dest[8] = "";
        vujit_emit_fmac(&t, upper_word, flags_on, &has_dest, dest, mask);
        *name = has_dest ? dest : "";
        std::string s = t.data ? t.data : "";
        vujit_text_free(&t);
        return s;
    };
    std::string name;
    int mask;
    // ADD into VF0 still sets flags.
    EXPECT_EQ(fmac(add(XYZW, 0, 1, 2), 1, &name, &mask), "    u = _mm_add_ps(f1, f2);\n    u = vclamp(u);\n    SETFLAGS(15, u);\n");
    EXPECT_EQ(name, "");
    // MAXi: no clamp, no flags.
    EXPECT_EQ(fmac(upper(0x1D, X, 0, 1, 2), 1, &name, &mask), "    u = _mm_max_ps(f1, _mm_set1_ps(IVAL));\n");
    EXPECT_EQ(name, "f2");
    // OPMSUB writes x, y and z whatever its dest field says.
    std::string t = fmac(opmsub(3, 1, 2) | 0x00200000, 0, &name, &mask);
    EXPECT_NE(t.find("u = _mm_sub_ps(acc, u);"), std::string::npos);
    EXPECT_EQ(mask, 14);
    EXPECT_EQ(name, "f3");
    EXPECT_EQ(fmac(maddabc(1, Y, 4, 0), 0, &name, &mask), "    u = _mm_add_ps(acc, _mm_mul_ps(f4, BC(VF0, 1)));\n    u = vclamp(u);\n");
    EXPECT_EQ(name, "acc");
    EXPECT_EQ(mask, 4);
    EXPECT_EQ(fmac(itof(2, XYZW, 0, 1), 0, &name, &mask),
              "    u = _mm_mul_ps(_mm_cvtepi32_ps(_mm_castps_si128(f1)), _mm_set1_ps((1.0f / 4096)));\n");
    EXPECT_EQ(name, "");
    EXPECT_EQ(fmac(UNOP, 1, &name, &mask), "");
    // The blend rule.
    VujitText b{};
    vujit_emit_blend(&b, "f1", "u", 15);
    vujit_emit_blend(&b, "f1", "u", 0);
    vujit_emit_blend(&b, "acc", "u", 9);
    EXPECT_STREQ(b.data, "    f1 = u;\n    acc = _mm_blendv_ps(acc, u, MASK(9));\n");
    vujit_text_free(&b);
}

TEST(VujitText, SourceWriting) {
    Program p({pair(LNOP, add(XYZW, 1, 1, 1) | EBIT), pair(LNOP, UNOP)});
    VujitText out{};
    vujit_write_program(&out, p.micro.data(), 0, p.reach, 0xABCDEF0123456789ull);
    std::string t = out.data;
    vujit_text_free(&out);
    EXPECT_EQ(t.rfind("/* ---- program abcdef0123456789 */\n/* VU1 program from 000 (v3) */\n", 0), 0u);
    EXPECT_NE(t.find("int vu_prog_abcdef0123456789(Vu *v) {\n"), std::string::npos);
    EXPECT_EQ(t.find("int vu_prog(Vu *v)"), std::string::npos);
    // Every macro the text defines is undefined after it, the SYNC ones included.
    EXPECT_EQ(count(t, "#define "), count(t, "#undef "));
    EXPECT_NE(t.find("#undef SETFLAGS\n"), std::string::npos);
    EXPECT_NE(t.find("#undef SYNC_IN\n"), std::string::npos);
    EXPECT_EQ(t.substr(t.size() - 15), "#undef SYNC_IN\n");
}

}  // namespace
