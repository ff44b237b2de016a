// The build's check of call sites: a site that leaves unset an argument register its callee
// reads (after an earlier call changed it) is refused with its file and line; a site that sets
// it, a register handed on untouched, a marked site and a computed call pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/tool_test.h"

namespace {

using tool_test::Result;

// The callee reads $a0, $a1 and $f12. Lines of the file: 3 is the callee's head, 7 another
// function's, and a case's text begins at line 8.
const char* const kCallee =
    "GUEST_FUNCTION(0x00100000, 0x20, func_00100000) {\n"
    "    st<u32>(ctx, arg<0>(ctx), arg<1>(ctx));\n"
    "    st_f(ctx, arg<0>(ctx) + 4, arg_f<0>(ctx));\n"
    "}\n"
    "GUEST_FUNCTION(0x00100020, 0x10, func_00100020) { ret(ctx, 7); }\n";

class CheckCallsTest : public tool_test::ToolTest {
protected:
    // One guest file of the area: the callee, then the text, inside namespace guest; the check
    // run over the root.
    Result check_one(const std::string& text, const std::string& options = "") {
        std::filesystem::remove_all(root + "/guest");
        write({{"guest/area/a.cpp", "#include \"runtime/guest.h\"\nnamespace guest {\n" + std::string(kCallee) + text + "}\n"}});
        return run_tool(std::string(KVORAN_CHECK_CALLS) + " " + root + " " + options);
    }
    std::string at(int line) { return "guest/area/a.cpp:" + std::to_string(line) + ": "; }

    struct Case {
        const char* what;
        std::string text;
        int line;             // the line of the finding, 0 for none
        const char* message;  // what it says
    };
    // Each case passes, or fails with its one message at its line.
    void expect(const Case& c) {
        Result r = check_one(c.text);
        EXPECT_EQ(r.status, c.line ? 1 : 0) << c.what << ":\n" << r.errors;
        if (c.line) {
            EXPECT_TRUE(says(r.errors, at(c.line), c.message)) << c.what << ":\n" << r.errors;
        }
    }
};

// A planted call that leaves $a1 unset after another call fails, naming the site; the same call
// with the register set passes.
TEST_F(CheckCallsTest, ASiteThatLeavesAReadRegisterUnsetFails) {
    const Case cases[] = {
        {"$a1 left unset",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    call(ctx, func_00100020, self);\n"
         "    call(ctx, func_00100000, self, 0x1000u, 2.0f);\n"
         "}\n",
         10, "func_00100040 calls func_00100000, which reads $a1, without setting it"},
        {"every register set",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    call(ctx, func_00100020, self);\n"
         "    call(ctx, func_00100000, self, 0x1000u, 5u, 2.0f);\n"
         "}\n",
         0, ""},
        {"a tail jump runs the callee with the registers as they are",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    call(ctx, func_00100020, self);\n"
         "    jump(ctx, func_00100000);\n"
         "}\n",
         10, "func_00100040 calls func_00100000, which reads $a0, $a1, $f12"},
    };
    for (const Case& c : cases) expect(c);
    EXPECT_NE(check_one(cases[1].text).output.find("0 findings"), std::string::npos);
}

// The argument count comes from the call expression: a float goes to $f12, an integer to the
// next of $a0-$t3, whatever the commas inside parentheses, templates and lambdas.
TEST_F(CheckCallsTest, ArgumentsAreCountedByTheirTypes) {
    struct Args {
        const char* what;
        const char* args;
        bool ok;
    };
    const Args cases[] = {
        {"a float literal as the second argument", "0x1000u, 2.0f", false},
        {"an integer in place of the float", "0x1000u, 5u, 7u", false},
        {"all three", "0x1000u, 5u, 2.0f", true},
        {"a float local and a nested call", "ld<u32>(ctx, 4), call(ctx, func_00100020, self), v", true},
        {"a lambda's commas", "0x10u, [&](u32 a, u32 b) { return a + b; }(1u, 2u), v", true},
        {"a cast to f32", "0x10u, 3u, (f32)k", true},
        {"a float field", "0x10u, 3u, Rec::speed.get(ctx, 0x20u)", true},
        {"an integer field in the float's place", "0x10u, 3u, Rec::count.get(ctx, 0x20u)", false},
        {"a float that differs between the releases", "0x10u, 3u, rel(1.0f, 0.5f)", true},
    };
    for (const Args& c : cases) {
        Result r = check_one(std::string("namespace Rec {\n"
                                         "constexpr Field<f32, 0> speed;\n"
                                         "constexpr Field<u32, 4> count;\n"
                                         "}\n"
                                         "GUEST_FUNCTION(0x00100040, 0x40, func_00100040) {\n"
                                         "    f32 v = ld_f(ctx, 8);\n"
                                         "    u32 k = ld<u32>(ctx, 12);\n"
                                         "    call(ctx, func_00100020, self);\n"
                                         "    call(ctx, func_00100000, self, ") +
                             c.args + ");\n}\n");
        EXPECT_EQ(r.status, c.ok ? 0 : 1) << c.what << ":\n" << r.errors;
    }
}

// A register the caller has not touched since its entry still holds its own argument: the site
// hands it on and the caller's callers are checked for it instead.
TEST_F(CheckCallsTest, AnUntouchedRegisterIsHandedOnToTheCallersCallers) {
    const std::string wrapper = "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) { call(ctx, func_00100000, self, 0x1000u); }\n";
    Result passes = check_one(wrapper +
                              "GUEST_FUNCTION(0x00100060, 0x20, func_00100060) {\n"
                              "    call(ctx, func_00100020, self);\n"
                              "    call(ctx, func_00100040, self, 0u, 5u, 1.0f);\n"
                              "}\n");
    EXPECT_EQ(passes.status, 0) << passes.errors;
    EXPECT_NE(passes.output.find("1 pass-through sites (2 registers)"), std::string::npos) << passes.output;
    expect({"the caller's caller leaves $f12 unset",
            wrapper +
                "GUEST_FUNCTION(0x00100060, 0x20, func_00100060) {\n"
                "    call(ctx, func_00100020, self);\n"
                "    call(ctx, func_00100040, self, 0u, 5u);\n"
                "}\n",
            11, "func_00100060 calls func_00100040, which reads $f12"});
}

// Reads are carried through the helpers a body calls, with the functions handed to them; a read
// after a call is a finding of its own, and so is one beside a call in an argument list (C++ fixes
// no order among a call's arguments). A macro's body counts where the macro is used.
TEST_F(CheckCallsTest, HelpersReadsAfterACallAndMacros) {
    Result through = check_one("void area_step(GuestContext* ctx, GuestFunction fn, u32 self) { call(ctx, fn, self, 1u, 2u); }\n"
                               "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                               "    call(ctx, func_00100020, self);\n"
                               "    area_step(ctx, func_00100000, self);\n"
                               "}\n");
    EXPECT_EQ(through.status, 1);
    EXPECT_TRUE(says(through.errors, at(8), "func_00100040 calls func_00100000, which reads $f12")) << through.errors;
    EXPECT_NE(through.errors.find("(in area_step, from guest/area/a.cpp:11)"), std::string::npos) << through.errors;

    const Case cases[] = {
        {"a read after a call",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    call(ctx, func_00100020, self);\n"
         "    ret(ctx, arg<1>(ctx));\n"
         "}\n",
         10, "func_00100040 reads $a1 after a call has changed it"},
        {"the argument taken first is the body's own",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    u32 a = arg<1>(ctx);\n"
         "    call(ctx, func_00100020, self);\n"
         "    ret(ctx, a);\n"
         "}\n",
         0, ""},
        {"a read beside a call",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    st<u32>(ctx, arg<1>(ctx), call(ctx, func_00100020, self));\n"
         "}\n",
         9, "func_00100040 reads $a1 after a call has changed it"},
        {"a read in a macro",
         "#define AREA_TAKE(v) u32 v = arg<1>(ctx)\n"
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    call(ctx, func_00100020, self);\n"
         "    AREA_TAKE(late);\n"
         "    ret(ctx, late);\n"
         "}\n",
         11, "reads $a1 after a call has changed it"},
    };
    for (const Case& c : cases) expect(c);
}

// Branches are branches, and a test of the entry is decided for the entry a call makes.
TEST_F(CheckCallsTest, BranchesAndEntries) {
    // func_00100040 reads $a1 only at its inner entry +0x10.
    const std::string inner =
        "GUEST_FUNCTION(0x00100040, 0x40, func_00100040) {\n"
        "    if (entry == self + 0x10) st<u32>(ctx, 0, arg<1>(ctx));\n"
        "}\n"
        "GUEST_ENTRY(0x00100050, func_00100040);\n";
    const Case cases[] = {
        {"a read in the other arm",
         "GUEST_FUNCTION(0x00100040, 0x40, func_00100040) {\n"
         "    if (ld<u32>(ctx, 0) != 0) call(ctx, func_00100020, self);\n"
         "    else ret(ctx, arg<1>(ctx));\n"
         "}\n",
         0, ""},
        {"a call by name",
         inner +
             "GUEST_FUNCTION(0x00100080, 0x20, func_00100080) {\n"
             "    call(ctx, func_00100020, self);\n"
             "    call(ctx, func_00100040, self);\n"
             "}\n",
         0, ""},
        {"a call at the inner entry",
         inner +
             "GUEST_FUNCTION(0x00100080, 0x20, func_00100080) {\n"
             "    call(ctx, func_00100020, self);\n"
             "    call_at(ctx, func_00100040, 0x00100050, self);\n"
             "}\n",
         14, "calls func_00100040, which reads $a1"},
    };
    for (const Case& c : cases) expect(c);
}

// A mark exempts a site that truly hands on what it holds; a mark on no such site, or one not in
// the mark's form, is refused. A computed call is not checked by name; a forwarder that hands on
// registers as they came to one marks them: the target's to read, not the forwarder's.
TEST_F(CheckCallsTest, MarksAndComputedCalls) {
    Result marked = check_one("GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                              "    call(ctx, func_00100020, self);\n"
                              "    call(ctx, func_00100000, self, 0u, 2.0f);  // hands on $a1: the routine's own word\n"
                              "}\n");
    EXPECT_EQ(marked.status, 0) << marked.errors;
    EXPECT_NE(marked.output.find("1 marked sites"), std::string::npos) << marked.output;

    const std::string forwarder_then =
        "\n}\n"
        "GUEST_FUNCTION(0x00100060, 0x20, func_00100060) {\n"
        "    call(ctx, func_00100020, self);\n"
        "    call(ctx, func_00100040, self, 0x1000u);\n"
        "}\n";
    const std::string forwarder =
        "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
        "    u32 t = ld<u32>(ctx, arg<0>(ctx));\n"
        "    call_ptr(ctx, t, self, arg<0>(ctx), arg<1>(ctx));";
    // The same through the class table of an object that is not the first argument.
    const std::string virtual_forwarder =
        "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
        "    u32 t = ld<u32>(ctx, arg<0>(ctx));\n"
        "    vcall_args(ctx, t, 0, 8, self, arg<0>(ctx), arg<1>(ctx));";
    const Case cases[] = {
        {"a mark on no site",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    call(ctx, func_00100000, self, 0u, 1u, 2.0f);  // hands on $a1: nothing to hand on\n"
         "}\n",
         9, "the mark `hands on $a1` is on no site"},
        {"a mark without a reason",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    call(ctx, func_00100000, self, 0u, 1u, 2.0f);  // hands on $a1 without a reason\n"
         "}\n",
         9, "a mark is `// hands on $a2: why`"},
        {"computed calls",
         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
         "    call(ctx, func_00100020, self);\n"
         "    call_ptr(ctx, ld<u32>(ctx, 0x2000), self, 0u);\n"
         "    vcall(ctx, 0x3000u, 0, 8, self);\n"
         "    vcall_args(ctx, 0x3000u, 0, 8, self, 0x4000u, 0x3000u);\n"
         "}\n",
         0, ""},
        {"a forwarder's register, unmarked", forwarder + forwarder_then, 14, "calls func_00100040, which reads $a1"},
        {"a forwarder's register, marked", forwarder + "  // hands on $a1: as it came" + forwarder_then, 0, ""},
        {"a virtual forwarder's register, unmarked", virtual_forwarder + forwarder_then, 14, "calls func_00100040, which reads $a1"},
        {"a virtual forwarder's register, marked", virtual_forwarder + "  // hands on $a1: as it came" + forwarder_then, 0, ""},
    };
    for (const Case& c : cases) expect(c);
}

// The other direction: a site that passes a register its callee never reads is listed.
TEST_F(CheckCallsTest, OverListsWhatACalleeIgnores) {
    Result r = check_one("GUEST_FUNCTION(0x00100040, 0x20, func_00100040) { call(ctx, func_00100020, self, 1u, 2u); }\n",
                         "--over");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.output.find("func_00100020 (guest/area/a.cpp:7), 1 sites"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("guest/area/a.cpp:8: passes $a0, $a1"), std::string::npos) << r.output;
}

}  // namespace
