// The build's check of call sites: a site that leaves unset an argument register its callee
// reads (after an earlier call changed it) is refused with its file and line; a site that sets
// it, a register handed on untouched, a marked site and a computed call pass.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string errors;
    std::string output;
};

class CheckCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testing_support::temp_prefix() + "root";
        fs::remove_all(root);
        fs::create_directories(root + "/guest/area");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }

    // Writes the files (paths under the root) and runs the check over the root.
    Result check(const std::map<std::string, std::string>& files, const std::string& options = "") {
        fs::remove_all(root + "/guest");
        for (const auto& [path, text] : files) {
            fs::create_directories(fs::path(root + "/" + path).parent_path());
            std::ofstream(root + "/" + path) << text;
        }
        std::string err = root + "/errors.txt", out = root + "/said.txt";
        std::string cmd = std::string(KVORAN_CHECK_CALLS) + " " + root + " " + options + " 2>" + err + " >" + out;
        int status = system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(err), read(out)};
    }
    // One guest file of the area with the given text inside namespace guest.
    Result check_one(const std::string& text, const std::string& options = "") {
        return check({{"guest/area/a.cpp", "#include \"runtime/guest.h\"\nnamespace guest {\n" + text + "}\n"}}, options);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Whether one line of the messages starts with the place and holds the text.
    static bool says(const std::string& errors, const std::string& place, const std::string& text) {
        std::istringstream lines(errors);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(place, 0) == 0 && line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string at(int line) { return "guest/area/a.cpp:" + std::to_string(line) + ": "; }

    std::string root;
};

// The callee reads $a0, $a1 and $f12. Lines of the file: 3 is the callee's head.
const char* const kCallee =
    "GUEST_FUNCTION(0x00100000, 0x20, func_00100000) {\n"
    "    st<u32>(ctx, arg<0>(ctx), arg<1>(ctx));\n"
    "    st_f(ctx, arg<0>(ctx) + 4, arg_f<0>(ctx));\n"
    "}\n"
    "GUEST_FUNCTION(0x00100020, 0x10, func_00100020) { ret(ctx, 7); }\n";

// A planted call that leaves $a1 unset after another call fails, naming the site; the same
// call with the register set passes.
TEST_F(CheckCallsTest, ASiteThatLeavesAReadRegisterUnsetFails) {
    Result bad = check_one(std::string(kCallee) +
                           "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                           "    call(ctx, func_00100020, self);\n"
                           "    call(ctx, func_00100000, self, 0x1000u, 2.0f);\n"
                           "}\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(says(bad.errors, at(10), "func_00100040 calls func_00100000, which reads $a1, without setting it")) << bad.errors;

    Result good = check_one(std::string(kCallee) +
                            "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                            "    call(ctx, func_00100020, self);\n"
                            "    call(ctx, func_00100000, self, 0x1000u, 5u, 2.0f);\n"
                            "}\n");
    EXPECT_EQ(good.status, 0) << good.errors;
    EXPECT_NE(good.output.find("0 findings"), std::string::npos) << good.output;
}

// The argument count comes from the call expression: a float goes to $f12, an integer to the
// next of $a0-$t3, whatever the commas inside parentheses, templates and lambdas.
TEST_F(CheckCallsTest, ArgumentsAreCountedByTheirTypes) {
    struct Case {
        const char* what;
        const char* args;
        bool ok;
    };
    const Case cases[] = {
        {"a float literal as the second argument", "0x1000u, 2.0f", false},
        {"an integer in place of the float", "0x1000u, 5u, 7u", false},
        {"all three", "0x1000u, 5u, 2.0f", true},
        {"a float local and a nested call", "ld<u32>(ctx, 4), call(ctx, func_00100020, self), v", true},
        {"a lambda's commas", "0x10u, [&](u32 a, u32 b) { return a + b; }(1u, 2u), v", true},
        {"a cast to f32", "0x10u, 3u, (f32)k", true},
        {"a float field", "0x10u, 3u, Rec::speed.get(ctx, 0x20u)", true},
        {"an integer field in the float's place", "0x10u, 3u, Rec::count.get(ctx, 0x20u)", false},
    };
    for (const Case& c : cases) {
        Result r = check_one(std::string(kCallee) +
                             "namespace Rec {\n"
                             "constexpr Field<f32, 0> speed;\n"
                             "constexpr Field<u32, 4> count;\n"
                             "}\n"
                             "GUEST_FUNCTION(0x00100040, 0x40, func_00100040) {\n"
                             "    f32 v = ld_f(ctx, 8);\n"
                             "    u32 k = ld<u32>(ctx, 12);\n"
                             "    call(ctx, func_00100020, self);\n"
                             "    call(ctx, func_00100000, self, " +
                             c.args + ");\n}\n");
        EXPECT_EQ(r.status, c.ok ? 0 : 1) << c.what << ":\n" << r.errors;
    }
}

// A register the caller has not touched since its entry still holds its own argument: the
// site hands it on and the caller's callers are checked for it instead.
TEST_F(CheckCallsTest, AnUntouchedRegisterIsHandedOnToTheCallersCallers) {
    std::string wrapper = std::string(kCallee) +
                          "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) { call(ctx, func_00100000, self, 0x1000u); }\n";
    Result passes = check_one(wrapper +
                              "GUEST_FUNCTION(0x00100060, 0x20, func_00100060) {\n"
                              "    call(ctx, func_00100020, self);\n"
                              "    call(ctx, func_00100040, self, 0u, 5u, 1.0f);\n"
                              "}\n");
    EXPECT_EQ(passes.status, 0) << passes.errors;
    EXPECT_NE(passes.output.find("1 pass-through sites (2 registers)"), std::string::npos) << passes.output;

    Result fails = check_one(wrapper +
                             "GUEST_FUNCTION(0x00100060, 0x20, func_00100060) {\n"
                             "    call(ctx, func_00100020, self);\n"
                             "    call(ctx, func_00100040, self, 0u, 5u);\n"
                             "}\n");
    EXPECT_EQ(fails.status, 1);
    EXPECT_TRUE(says(fails.errors, at(11), "func_00100060 calls func_00100040, which reads $f12")) << fails.errors;

    // A tail jump runs the callee with the registers as they are.
    Result jump = check_one(std::string(kCallee) +
                            "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                            "    call(ctx, func_00100020, self);\n"
                            "    jump(ctx, func_00100000);\n"
                            "}\n");
    EXPECT_EQ(jump.status, 1);
    EXPECT_TRUE(says(jump.errors, at(10), "func_00100040 calls func_00100000, which reads $a0, $a1, $f12")) << jump.errors;
}

// Reads are carried through the helpers a body calls, with the functions handed to them; a read
// after a call is a finding of its own.
TEST_F(CheckCallsTest, HelpersAndReadsAfterACall) {
    Result through = check_one(std::string(kCallee) +
                               "void area_step(GuestContext* ctx, GuestFunction fn, u32 self) { call(ctx, fn, self, 1u, 2u); }\n"
                               "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                               "    call(ctx, func_00100020, self);\n"
                               "    area_step(ctx, func_00100000, self);\n"
                               "}\n");
    EXPECT_EQ(through.status, 1);
    EXPECT_TRUE(says(through.errors, at(8), "func_00100040 calls func_00100000, which reads $f12")) << through.errors;
    EXPECT_NE(through.errors.find("(in area_step, from guest/area/a.cpp:11)"), std::string::npos) << through.errors;

    Result late = check_one(std::string(kCallee) +
                            "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                            "    call(ctx, func_00100020, self);\n"
                            "    ret(ctx, arg<1>(ctx));\n"
                            "}\n");
    EXPECT_EQ(late.status, 1);
    EXPECT_TRUE(says(late.errors, at(10), "func_00100040 reads $a1 after a call has changed it")) << late.errors;

    // Taken first, the argument is the body's own.
    Result early = check_one(std::string(kCallee) +
                             "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                             "    u32 a = arg<1>(ctx);\n"
                             "    call(ctx, func_00100020, self);\n"
                             "    ret(ctx, a);\n"
                             "}\n");
    EXPECT_EQ(early.status, 0) << early.errors;
}

// C++ fixes no order among a call's arguments: a register read beside a call in one argument list
// may be read after it. A macro's body counts where the macro is used.
TEST_F(CheckCallsTest, ArgumentOrderAndMacros) {
    Result beside = check_one(std::string(kCallee) +
                              "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                              "    st<u32>(ctx, arg<1>(ctx), call(ctx, func_00100020, self));\n"
                              "}\n");
    EXPECT_EQ(beside.status, 1);
    EXPECT_TRUE(says(beside.errors, at(9), "func_00100040 reads $a1 after a call has changed it")) << beside.errors;

    Result macro = check_one(std::string(kCallee) +
                             "#define AREA_TAKE(v) u32 v = arg<1>(ctx)\n"
                             "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                             "    call(ctx, func_00100020, self);\n"
                             "    AREA_TAKE(late);\n"
                             "    ret(ctx, late);\n"
                             "}\n");
    EXPECT_EQ(macro.status, 1);
    EXPECT_TRUE(says(macro.errors, at(11), "reads $a1 after a call has changed it")) << macro.errors;
}

// A forwarder that hands on registers as they came to a computed call marks them: they are the
// target's to read, not the forwarder's (its callers need not set them).
TEST_F(CheckCallsTest, AMarkedForwarder) {
    const std::string forwarder =
        "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
        "    u32 t = ld<u32>(ctx, arg<0>(ctx));\n"
        "    call_ptr(ctx, t, self, arg<0>(ctx), arg<1>(ctx));%s\n"
        "}\n"
        "GUEST_FUNCTION(0x00100060, 0x20, func_00100060) {\n"
        "    call(ctx, func_00100020, self);\n"
        "    call(ctx, func_00100040, self, 0x1000u);\n"
        "}\n";
    char text[1024];
    snprintf(text, sizeof text, forwarder.c_str(), "");
    Result plain = check_one(std::string(kCallee) + text);
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(says(plain.errors, at(14), "calls func_00100040, which reads $a1")) << plain.errors;
    snprintf(text, sizeof text, forwarder.c_str(), "  // hands on $a1: as it came");
    Result marked = check_one(std::string(kCallee) + text);
    EXPECT_EQ(marked.status, 0) << marked.errors;
}

// Branches are branches, and a test of the entry is decided for the entry a call makes.
TEST_F(CheckCallsTest, BranchesAndEntries) {
    Result branches = check_one(std::string(kCallee) +
                                "GUEST_FUNCTION(0x00100040, 0x40, func_00100040) {\n"
                                "    if (ld<u32>(ctx, 0) != 0) call(ctx, func_00100020, self);\n"
                                "    else ret(ctx, arg<1>(ctx));\n"
                                "}\n");
    EXPECT_EQ(branches.status, 0) << branches.errors;

    // func_00100040 reads $a1 only at its inner entry +0x10.
    std::string inner = std::string(kCallee) +
                        "GUEST_FUNCTION(0x00100040, 0x40, func_00100040) {\n"
                        "    if (entry == self + 0x10) st<u32>(ctx, 0, arg<1>(ctx));\n"
                        "}\n"
                        "GUEST_ENTRY(0x00100050, func_00100040);\n";
    Result by_name = check_one(inner +
                               "GUEST_FUNCTION(0x00100080, 0x20, func_00100080) {\n"
                               "    call(ctx, func_00100020, self);\n"
                               "    call(ctx, func_00100040, self);\n"
                               "}\n");
    EXPECT_EQ(by_name.status, 0) << by_name.errors;
    Result at_entry = check_one(inner +
                                "GUEST_FUNCTION(0x00100080, 0x20, func_00100080) {\n"
                                "    call(ctx, func_00100020, self);\n"
                                "    call_at(ctx, func_00100040, 0x00100050, self);\n"
                                "}\n");
    EXPECT_EQ(at_entry.status, 1);
    EXPECT_TRUE(says(at_entry.errors, at(14), "calls func_00100040, which reads $a1")) << at_entry.errors;
}

// A mark exempts a site that truly hands on what it holds; a mark on no such site, or one not in
// the mark's form, is refused. A computed call is not checked by name.
TEST_F(CheckCallsTest, MarksAndComputedCalls) {
    Result marked = check_one(std::string(kCallee) +
                              "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                              "    call(ctx, func_00100020, self);\n"
                              "    call(ctx, func_00100000, self, 0u, 2.0f);  // hands on $a1: the routine's own word\n"
                              "}\n");
    EXPECT_EQ(marked.status, 0) << marked.errors;
    EXPECT_NE(marked.output.find("1 marked sites"), std::string::npos) << marked.output;

    Result unused = check_one(std::string(kCallee) +
                              "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                              "    call(ctx, func_00100000, self, 0u, 1u, 2.0f);  // hands on $a1: nothing to hand on\n"
                              "}\n");
    EXPECT_EQ(unused.status, 1);
    EXPECT_TRUE(says(unused.errors, at(9), "the mark `hands on $a1` is on no site")) << unused.errors;

    Result malformed = check_one(std::string(kCallee) +
                                 "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                                 "    call(ctx, func_00100000, self, 0u, 1u, 2.0f);  // hands on $a1 without a reason\n"
                                 "}\n");
    EXPECT_EQ(malformed.status, 1);
    EXPECT_TRUE(says(malformed.errors, at(9), "a mark is `// hands on $a2: why`")) << malformed.errors;

    Result computed = check_one(std::string(kCallee) +
                                "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) {\n"
                                "    call(ctx, func_00100020, self);\n"
                                "    call_ptr(ctx, ld<u32>(ctx, 0x2000), self, 0u);\n"
                                "    vcall(ctx, 0x3000u, 0, 8, self);\n"
                                "}\n");
    EXPECT_EQ(computed.status, 0) << computed.errors;
}

// The other direction: a site that passes a register its callee never reads is listed.
TEST_F(CheckCallsTest, OverListsWhatACalleeIgnores) {
    Result r = check_one(std::string(kCallee) +
                         "GUEST_FUNCTION(0x00100040, 0x20, func_00100040) { call(ctx, func_00100020, self, 1u, 2u); }\n",
                         "--over");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.output.find("func_00100020 (guest/area/a.cpp:7), 1 sites"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("guest/area/a.cpp:8: passes $a0, $a1"), std::string::npos) << r.output;
}

}  // namespace
