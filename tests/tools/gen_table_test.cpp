// The build step that reads guest function heads and declarations: what it refuses, with the
// file and line, and what it writes for a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/tools/tool_test.h"

namespace {

namespace fs = std::filesystem;

using tool_test::Result;

class GenTableTest : public tool_test::ToolTest {
protected:
    // Writes the files (paths under the root), lists the .cpp ones as the link's sources and
    // runs the generator over them.
    Result generate(const std::map<std::string, std::string>& files, bool tables = false, bool program = false) {
        write(files);
        std::ofstream list(root + "/sources.txt");
        for (const auto& [path, text] : files)
            if (path.size() > 4 && path.compare(path.size() - 4, 4, ".cpp") == 0) list << root << "/" << path << "\n";
        list.close();
        return run(tables, program);
    }
    // The generator's status and messages, and the source it wrote.
    Result run(bool tables = false, bool program = false) {
        std::string out = root + "/out.cpp";
        Result r = run_tool(std::string(KVORAN_GEN_TABLE) + " test " + root + " " + root + "/sources.txt " + out +
                            (tables ? " unknown unknown" : "") +
                            (program ? " --report " + root + "/report.txt --index " + root + "/index.cpp" : ""));
        r.output = read(out);
        return r;
    }
};

const char* const kHeader = "#include \"runtime/guest.h\"\nnamespace guest {\n";

// Each malformed source is refused with its file, its line and what is wrong.
TEST_F(GenTableTest, MalformedHeadsAreRefusedWithTheirFileAndLine) {
    struct Case {
        const char* what;
        std::string text;  // from line 3 of the file
        int line;          // the line the message names
        const char* message;
    };
    const Case cases[] = {
        {"a blank before the parenthesis", "GUEST_FUNCTION (0x00100000, 0x10, func_00100000) {}\n", 3,
         "a line that names GUEST_FUNCTION must be one head"},
        {"a head in a comment", "// GUEST_FUNCTION(0x00100000, 0x10, func_00100000)\n", 3, "a comment names GUEST_FUNCTION"},
        {"a head over two lines", "GUEST_FUNCTION(0x00100000,\n    0x10, func_00100000) {}\n", 3, "a head must fit on one line"},
        {"a name that is not its address", "GUEST_FUNCTION(0x00100004, 0x10, func_00100000) {}\n", 3,
         "func_00100000 is registered at 0x00100004"},
        {"a malformed func_ name", "GUEST_FUNCTION(0x00100000, 0x10, func_100000) {}\n", 3,
         "a func_ name is func_ and eight upper-case hexadecimal digits"},
        {"size 0", "GUEST_FUNCTION(0x00100000, 0, func_00100000) {}\n", 3, "a function's size is not 0"},
        {"an address that is not a multiple of 4", "GUEST_FUNCTION(0x00100002, 0x10, sym) {}\n", 3,
         "address 0x00100002 is not a multiple of 4"},
        {"an entry point outside its function", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {}\nGUEST_ENTRY(0x00100010, func_00100000);\n", 4,
         "entry point 0x00100010 of func_00100000 lies outside its function"},
        {"a number that is not one", "GUEST_FUNCTION(0x0010000G, 0x10, sym) {}\n", 3, "\"0x0010000G\" is not an address or size"},
        {"a Japanese name that is not a string", "GUEST_FUNCTION(0x00100000, 0x10, sym, func_00100000) {}\n", 3,
         "the Japanese table name is a string literal"},
        {"the Japanese-only suffix on a European head", "GUEST_FUNCTION_EU(0x00100000, 0x10, func_00100000_japanese) {}\n", 3,
         "func_00100000_japanese: the _japanese suffix names a Japanese-only function"},
        {"a loop without the poll", "GUEST_FUNCTION(0x00100000, 0x10, sym) {\n    for (u32 i = 0; i < 4; ++i) {\n        st<u32>(ctx, i, 0);\n    }\n}\n", 4,
         "a loop's body must begin with poll(ctx)"},
        {"a loop without a block", "GUEST_FUNCTION(0x00100000, 0x10, sym) {\n    while (ld<u32>(ctx, 0) == 0) st<u32>(ctx, 4, 0);\n}\n", 4,
         "a loop's body must be a block that begins with poll(ctx)"},
    };
    for (const Case& c : cases) {
        Result r = generate({{"guest/area/a.cpp", std::string(kHeader) + c.text + "}\n"}});
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(says(r.errors, at("guest/area/a.cpp", c.line), c.message)) << c.what << ":\n" << r.errors;
    }
}

TEST_F(GenTableTest, OneDefinitionPerFunctionAndAgreeingDeclarations) {
    // The same function defined in two files.
    Result r = generate({{"guest/area/a.cpp", std::string(kHeader) + "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {}\n}\n"},
                      {"guest/area/b.cpp", std::string(kHeader) + "GUEST_FUNCTION_EU(0x00100000, 0x10, func_00100000) {}\n}\n"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("func_00100000 is defined twice"), std::string::npos) << r.errors;
    fs::remove_all(root + "/guest/area");

    // Two declarations that disagree, and a declaration that disagrees with the head.
    r = generate({{"guest/area/area.h", "GUEST_DECLARE2(func_00100100, 0x00100100, 0x00100200);\n"},
                  {"guest/area/a.cpp", "#include \"guest/area/area.h\"\nGUEST_DECLARE(func_00100100);\n"},
                  {"guest/area/b.cpp", std::string(kHeader) + "GUEST_DECLARE(func_00100300);\nGUEST_FUNCTION2(0x00100300, 0x10, 0x00100310, 0x10, func_00100300) {}\n}\n"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(says(r.errors, at("guest/area/area.h", 1),
                     "func_00100100 is declared at 0x00100200 in the Japanese release, and at 0x00100100 by " +
                         at("guest/area/a.cpp", 2).substr(0, at("guest/area/a.cpp", 2).size() - 2)))
        << r.errors;
    EXPECT_TRUE(says(r.errors, at("guest/area/b.cpp", 3),
                     "func_00100300 is declared at 0x00100300 in the Japanese release, but its head (" +
                         at("guest/area/b.cpp", 4).substr(0, at("guest/area/b.cpp", 4).size() - 2) + ") registers it at 0x00100310"))
        << r.errors;
    fs::remove_all(root + "/guest/area");

    // A head in a header would define the function in every file that includes it.
    r = generate({{"guest/area/area.h", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {}\n"},
                  {"guest/area/a.cpp", "#include \"guest/area/area.h\"\n"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(says(r.errors, at("guest/area/area.h", 1), "a head belongs in a source file")) << r.errors;
}

// A declaration gives in each release the address its head registers there, and none where the
// function runs unlisted; a release a one-release head leaves open, and every release of a function
// whose head the link lacks, takes the first declaration's address. A disagreement names the
// function, both forms and their files.
TEST_F(GenTableTest, DeclarationsAgreeWithTheirHeadAndWithEachOther) {
    struct Case {
        const char* what;
        const char* declaration;  // line 1 of guest/area/area.h
        const char* code;         // from line 4 of guest/area/a.cpp, which includes it
        int other_line;           // the head or first declaration a disagreement names; 0 where they agree
        const char* message;      // {other} stands for its file and line
    };
    const Case cases[] = {
        {"a two-release head declared European-only", "GUEST_DECLARE_EU(func_00100100);",
         "GUEST_FUNCTION2(0x00100100, 0x10, 0x00100200, 0x10, func_00100100) {}", 4,
         "func_00100100 is declared with no address in the Japanese release, but its head ({other}) registers it at 0x00100200: "
         "the declaration GUEST_DECLARE_EU(func_00100100) in guest/area/area.h disagrees with the head "
         "GUEST_FUNCTION2(0x00100100, 0x10, 0x00100200, 0x10, func_00100100) in guest/area/a.cpp"},
        {"a European-only head's declarations on its Japanese address", "GUEST_DECLARE_EU(func_00100100);",
         "GUEST_DECLARE(func_00100100);\nGUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}", 4,
         "func_00100100 is declared with no address in the Japanese release, and at 0x00100100 by {other}: the declaration "
         "GUEST_DECLARE_EU(func_00100100) in guest/area/area.h disagrees with GUEST_DECLARE(func_00100100) in guest/area/a.cpp"},
        {"a Japanese-only head declared European-only", "GUEST_DECLARE_EU(func_00100100);",
         "GUEST_FUNCTION_JP(0x00100100, 0x10, func_00100100) {}", 4,
         "func_00100100 is declared with no address in the Japanese release, but its head ({other}) registers it at 0x00100100"},
        {"an unlisted European function declared with a Japanese address", "GUEST_DECLARE_JP(sym, 0x00100100);",
         "GUEST_UNLISTED_EU(sym) {}", 4, "sym is declared at 0x00100100 in the Japanese release, but its head ({other}) lists it in no table there"},
        {"a listed function declared with its address in both", "GUEST_DECLARE(strstr, 0x00100100);",
         "GUEST_LISTED_EU(0x00100100, 0x10, strstr) {}", 4,
         "strstr is declared at 0x00100100 in the Japanese release, but its head ({other}) lists it in no table there: the "
         "declaration GUEST_DECLARE(strstr, 0x00100100) in guest/area/area.h disagrees with the head GUEST_LISTED_EU(0x00100100, "
         "0x10, strstr) in guest/area/a.cpp"},
        {"a symbol with an address declared without one", "GUEST_DECLARE(memset);", "GUEST_FUNCTION(0x00100100, 0x10, memset) {}", 4,
         "memset is declared with no address in the European release, but its head ({other}) registers it at 0x00100100"},
        {"a variant's Japanese address given wrong", "GUEST_DECLARE2(func_00100100, 0x00100100, 0x00100300);",
         "GUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}\nGUEST_FUNCTION_JP(0x00100200, 0x10, func_00100100) {}", 5,
         "func_00100100 is declared at 0x00100300 in the Japanese release, but its head ({other}) registers it at 0x00100200"},
        {"two declarations of different forms", "GUEST_DECLARE_EU(func_00100100);", "GUEST_DECLARE2(func_00100100, 0x00100100, 0x00100200);",
         4,
         "func_00100100 is declared with no address in the Japanese release, and at 0x00100200 by {other}: the declaration "
         "GUEST_DECLARE_EU(func_00100100) in guest/area/area.h disagrees with GUEST_DECLARE2(func_00100100, 0x00100100, "
         "0x00100200) in guest/area/a.cpp"},
        {"a symbol's address given and not", "GUEST_DECLARE(memcpy);", "GUEST_DECLARE(memcpy, 0x00100100);", 4,
         "memcpy is declared with no address in the European release, and at 0x00100100 by {other}"},
        {"a European-only head's Japanese side declared where another function is", "GUEST_DECLARE(func_00100100);",
         "GUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}\nGUEST_FUNCTION_JP(0x00100100, 0x10, func_00100100_japanese) {}", 4,
         "func_00100100 is declared at 0x00100100 in the Japanese release, where that release's table holds func_00100100_japanese: "
         "the declaration GUEST_DECLARE(func_00100100) in guest/area/area.h names another function there"},
        {"a second name for a function of both releases", "GUEST_DECLARE_JP(func_00100200);",
         "GUEST_FUNCTION2(0x00100100, 0x10, 0x00100200, 0x10, func_00100100) {}", 4,
         "func_00100200 is declared at 0x00100200 in the Japanese release, where that release's table holds func_00100100"},
        {"a Japanese-only function named apart from the European one at its address", "GUEST_DECLARE_JP(func_00100100_japanese);",
         "GUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}\nGUEST_FUNCTION_JP(0x00100100, 0x10, func_00100100_japanese) {}", 0, ""},
        {"a listed function with its listed address", "GUEST_DECLARE_EU(strstr, 0x00100100);", "GUEST_LISTED_EU(0x00100100, 0x10, strstr) {}", 0, ""},
        {"an unlisted function", "GUEST_DECLARE(memset);", "GUEST_UNLISTED(memset) {}", 0, ""},
        {"a European-only function", "GUEST_DECLARE_EU(func_00100100);", "GUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}", 0, ""},
        {"a European-only function with its Japanese address", "GUEST_DECLARE2(func_00100100, 0x00100100, 0x00100200);",
         "GUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}", 0, ""},
        {"a Japanese-only function", "GUEST_DECLARE_JP(func_00100100);", "GUEST_FUNCTION_JP(0x00100100, 0x10, func_00100100) {}", 0, ""},
        {"a European body and its variant", "GUEST_DECLARE2(func_00100100, 0x00100100, 0x00100200);",
         "GUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}\nGUEST_FUNCTION_JP(0x00100200, 0x10, func_00100100) {}", 0, ""},
        {"a function of both releases, declared twice", "GUEST_DECLARE(func_00100100);",
         "GUEST_DECLARE(func_00100100);\nGUEST_FUNCTION(0x00100100, 0x10, func_00100100) {}", 0, ""},
    };
    for (const Case& c : cases) {
        Result r = generate({{"guest/area/area.h", std::string(c.declaration) + "\n"},
                             {"guest/area/a.cpp", std::string("#include \"guest/area/area.h\"\n") + kHeader + c.code + "\n}\n"}});
        if (!c.other_line) {
            EXPECT_EQ(r.status, 0) << c.what << ":\n" << r.errors;
            continue;
        }
        std::string message = c.message, other = at("guest/area/a.cpp", c.other_line);
        if (message.find("{other}") != std::string::npos) message.replace(message.find("{other}"), 7, other.substr(0, other.size() - 2));
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(says(r.errors, at("guest/area/area.h", 1), message)) << c.what << ":\n" << r.errors;
    }

    // A test's stand-in for a function (a head outside guest/) is not the function's head.
    Result r = generate({{"guest/area/area.h", "GUEST_DECLARE2(func_00100100, 0x00100100, 0x00100200);\n"},
                         {"tests/area/stand_in.cpp", std::string("#include \"guest/area/area.h\"\n") + kHeader +
                                                         "GUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}\n}\n"}});
    EXPECT_EQ(r.status, 0) << r.errors;
}

// What a link gets: the fallbacks at each release's address, the missing side of a one-release
// function, and its tables; the output is rewritten only when its text changes.
TEST_F(GenTableTest, WritesFallbacksAndTablesOnlyWhenTheyChange) {
    std::map<std::string, std::string> files = {
        {"guest/area/area.h", "GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);\nGUEST_DECLARE(memset);\n"},
        {"guest/area/a.cpp", std::string("#include \"guest/area/area.h\"\n") + kHeader +
                                 "GUEST_FUNCTION_EU(0x00100000, 0x10, func_00100000) {}\n"
                                 "GUEST_FUNCTION_EU(0x00100010, 0x10, func_00100010) {}\n"
                                 "GUEST_FUNCTION_JP(0x00100020, 0x10, func_00100010) {}\n"
                                 "GUEST_ENTRY_JP(0x00100024, func_00100010);\n"
                                 "GUEST_FUNCTION_JP(0x00100030, 0x10, func_00100030) {}\n"
                                 "GUEST_FUNCTION(0x00100040, 0x10, sceThing, \"func_00100040\") {}\n"
                                 "/* a comment first */ GUEST_FUNCTION(0x00100050, 0x10, func_00100050) {}\n}\n"},
    };
    Result r = generate(files, true);
    ASSERT_EQ(r.status, 0) << r.errors;
    const char* const expected[] = {
        "void func_0013E020(GuestContext* ctx, u32 entry) { guest_fallback(ctx, entry, 0x0013E020, 0x0013E200, \"func_0013E020\"); }",
        "void memset(GuestContext* ctx, u32 entry) { guest_fallback(ctx, entry, 0x00000000, 0x00000000, \"memset\"); }",
        "void func_00100000_jp(GuestContext* ctx, u32 entry) { guest_fallback(ctx, entry, 0x00100000, 0x00000000, \"func_00100000\"); }",
        "    if (g_release_index == 1) return func_00100030_jp(ctx, entry);",
        "    {0x00100000, 0x10, guest::func_00100000, \"func_00100000\"},",
        "    {0x00100020, 0x10, guest::func_00100010_jp, \"func_00100020\"},",
        "    {0x00100024, 0x0, guest::func_00100010_jp, \"func_00100020+0x4\"},",
        "    {0x00100030, 0x10, guest::func_00100030_jp, \"func_00100030\"},",
        "    {0x00100040, 0x10, guest::sceThing, \"func_00100040\"},",
        "    {0x00100050, 0x10, guest::func_00100050, \"func_00100050\"},",
        "    {4, 5},",
    };
    for (const char* line : expected) EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_EQ(r.output.find("func_00100010_jp(GuestContext* ctx, u32 entry) {"), std::string::npos) << "the variant is defined";

    // The depfile names the header read for declarations.
    EXPECT_NE(read(root + "/out.cpp.d").find(root + "/guest/area/area.h"), std::string::npos);

    // Unchanged text leaves the file as it was; a change rewrites it.
    struct stat before, after;
    ASSERT_EQ(stat((root + "/out.cpp").c_str(), &before), 0);
    usleep(20000);
    ASSERT_EQ(run(true).status, 0);
    ASSERT_EQ(stat((root + "/out.cpp").c_str(), &after), 0);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    std::ofstream(root + "/guest/area/area.h", std::ios::app) << "GUEST_DECLARE(func_00100500);\n";
    Result changed = run(true);
    ASSERT_EQ(changed.status, 0) << changed.errors;
    EXPECT_NE(changed.output.find("func_00100500"), std::string::npos);
}

// The program's own run: a call in the European program into a function no source defines and no
// European record stands for fails the build, naming the function and its callers; the Japanese
// program's such calls go into the report, with the count said in the build's output; a function
// of one release alone, called on that release's path, is no call into nothing of the other.
TEST_F(GenTableTest, TheProgramsCallsIntoNothing) {
    std::map<std::string, std::string> files = {
        {"guest/area/area.h", "GUEST_DECLARE(func_00100100);\nGUEST_DECLARE2(func_00100200, 0x00100200, 0x00100210);\n"
                              "GUEST_DECLARE_JP(func_00100300);\nGUEST_DECLARE_EU(func_00100400);\n"},
        {"guest/area/a.cpp", std::string("#include \"guest/area/area.h\"\n") + kHeader +
                                 "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { call(ctx, func_00100100, self); }\n"
                                 "static void helper(GuestContext* ctx) { call(ctx, func_00100200, 0u); }\n"
                                 "GUEST_FUNCTION(0x00100010, 0x10, func_00100010) {\n"
                                 "    if (is_jp()) call(ctx, func_00100300, self);\n"
                                 "    else call(ctx, func_00100400, self);\n"
                                 "}\n}\n"},
        {"guest/area/b.cpp", std::string("#include \"guest/area/area.h\"\n") + kHeader +
                                 "GUEST_FUNCTION_EU(0x00100020, 0x10, func_00100020) { call(ctx, func_00100100, self); }\n}\n"},
    };
    Result r = generate(files, true, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("func_00100100 is called in the European program and reaches no function there"), std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("called from guest/area/a.cpp, guest/area/b.cpp)"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("func_00100200 is called in the European program"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("func_00100400 is called in the European program"), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.find("func_00100300"), std::string::npos) << "a Japanese function on the Japanese path";

    // Built for the European program alone, they leave the Japanese program's: the callee declared
    // for both (the European body's call is none of the Japanese program), the helper's callee at its
    // Japanese address and the Japanese-only one; the European-only callee is listed apart.
    files["guest/area/c.cpp"] = std::string(kHeader) + "GUEST_FUNCTION_EU(0x00100100, 0x10, func_00100100) {}\n"
                                                       "GUEST_FUNCTION_EU(0x00100200, 0x10, func_00100200) {}\n"
                                                       "GUEST_FUNCTION_EU(0x00100400, 0x10, func_00100400) {}\n}\n";
    r = generate(files, true, true);
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string report = read(root + "/report.txt");
    EXPECT_EQ(report.rfind("Japanese calls into nothing: 3 ", 0), 0u) << report;
    EXPECT_NE(report.find("\nfunc_00100200 guest/area/a.cpp\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nfunc_00100300 guest/area/a.cpp\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nfunc_00100100 guest/area/a.cpp\n"), std::string::npos) << report;
    EXPECT_NE(report.find("European-only functions that code running in both releases calls: 1 "), std::string::npos) << report;
    EXPECT_NE(report.find("\nfunc_00100400 guest/area/a.cpp\n"), std::string::npos) << report;
    EXPECT_NE(read(root + "/said.txt").find("3 Japanese calls into nothing, 1 European-only"), std::string::npos);
    // The index lists each release's records and the code they cover.
    std::string index = read(root + "/index.cpp");
    EXPECT_NE(index.find("static const unsigned program_eu[] = {\n    0x00100000, 0x00100010, 0x00100020, 0x00100100, 0x00100200, 0x00100400,"),
              std::string::npos)
        << index;
    EXPECT_NE(index.find("const unsigned g_program_code[][2] = {{0x00100000, 0x00100410}, };"), std::string::npos) << index;
}

// The index pairs each European record with the Japanese record of the same body: a function and
// an entry of one head at each release's address, a European body and its Japanese variant; a
// function of one release alone has no twin.
TEST_F(GenTableTest, TheIndexPairsEachRecordWithItsJapaneseTwin) {
    std::map<std::string, std::string> files = {
        {"guest/area/a.cpp", std::string(kHeader) +
                                 "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {}\n"
                                 "GUEST_FUNCTION2(0x00100100, 0x20, 0x00100140, 0x20, func_00100100) {}\n"
                                 "GUEST_ENTRY2(0x00100108, 0x00100150, func_00100100);\n"
                                 "GUEST_FUNCTION_EU(0x00100200, 0x10, func_00100200) {}\n"
                                 "GUEST_FUNCTION_JP(0x00100230, 0x10, func_00100200) {}\n"
                                 "GUEST_FUNCTION_EU(0x00100300, 0x10, func_00100300) {}\n"
                                 "GUEST_FUNCTION_JP(0x00100400, 0x10, func_00100400) {}\n}\n"},
    };
    Result r = generate(files, true, true);
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string index = read(root + "/index.cpp");
    EXPECT_NE(index.find("const unsigned g_program_twins[][2] = {\n    {0x00100000, 0x00100000}, {0x00100100, 0x00100140}, "
                         "{0x00100108, 0x00100150}, {0x00100200, 0x00100230},\n};\nconst unsigned g_program_twin_count = 4;"),
              std::string::npos)
        << index;
}

}  // namespace
