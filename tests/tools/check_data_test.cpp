// The build's Japanese data check: a literal inside the ranges the release layout moves, or between
// them, in code that both releases run, is refused with its file and line; the same address as a
// DataAddr, through rel() or eu_data(), on one release's path, in a body of one release or marked
// as no data address passes. A constant of one value that code of both releases names is refused at
// its definition; an argument runs in the releases in whose paths its callee reads the parameter.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/tool_test.h"

namespace {

using tool_test::Result;

// The layout: two ranges, 0x00400000 to 0x004FFFFF moved by 0x100 and 0x00600000 to 0x0060FFFF
// moved by 0x200, with 0x00500000 to 0x005FFFFF between them; the European data end at 0x00620000.
const char* const kLayout =
    "#pragma once\n"
    "namespace guest {\n"
    "struct DataShift { u32 first, last, distance; };\n"
    "inline constexpr DataShift k_data_shifts[] = {\n"
    "    {0x00400000, 0x004FFFFF, 0x100},\n"
    "    {0x00600000, 0x0060FFFF, 0x200},\n"
    "};\n"
    "inline constexpr u32 k_european_data_end = 0x00620000;\n"
    "struct DataAddr {\n"
    "    consteval DataAddr(u32 european) : eu(european), jp(european + 0x100) {}\n"
    "    constexpr DataAddr(u32 european, u32 japanese) : eu(european), jp(japanese) {}\n"
    "    u32 eu, jp;\n"
    "};\n"
    "}\n";

class CheckDataTest : public tool_test::ToolTest {
protected:
    // A header and a source of one area, inside namespace guest; the check run over the root.
    // The source's text begins at line 3, the header's at line 2.
    Result check(const std::string& source, const std::string& header = "", const std::string& options = "--data") {
        std::filesystem::remove_all(root + "/guest");
        write({{"guest/release_layout.h", kLayout},
               {"guest/area/area.h", "namespace guest {\n" + header + "}\n"},
               {"guest/area/a.cpp", "#include \"guest/area/area.h\"\nnamespace guest {\n" + source + "}\n"}});
        return run_tool(std::string(KVORAN_CHECK_CALLS) + " " + root + " " + options);
    }

    struct Case {
        const char* what;
        std::string source, header;
        const char* place;  // where the finding is, or nullptr for none
        const char* message = "is a European data address (moved by 0x100 in the Japanese release)";
    };
    void expect(const Case& c) {
        Result r = check(c.source, c.header);
        EXPECT_EQ(r.status, c.place ? 1 : 0) << c.what << ":\n" << r.errors << r.output;
        if (c.place) {
            EXPECT_TRUE(says(r.errors, c.place, c.message)) << c.what << ":\n" << r.errors;
        }
    }
};

// A literal in a body that both releases run is refused; in a body of one release, or given as
// a DataAddr, through rel() or through eu_data(), it passes.
TEST_F(CheckDataTest, ALiteralInCodeOfBothReleasesIsRefused) {
    const Case cases[] = {
        {"a plain store in a body of both",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    st<u32>(ctx, arg<0>(ctx), 0x00412340u);\n"
         "}\n",
         "", "guest/area/a.cpp:4: 0x00412340 is a European data address"},
        {"the same in a body of two addresses",
         "GUEST_FUNCTION2(0x00100000, 0x10, 0x00100100, 0x10, func_00100000) { ret(ctx, ld<u32>(ctx, 0x00412340)); }\n",
         "", "guest/area/a.cpp:3: 0x00412340"},
        {"a European-only body", "GUEST_FUNCTION_EU(0x00100000, 0x10, func_00100000) { ret(ctx, ld<u32>(ctx, 0x00412340)); }\n",
         "", nullptr},
        {"a Japanese-only body (its own addresses)",
         "GUEST_FUNCTION_JP(0x00100000, 0x10, func_00100000) { ret(ctx, ld<u32>(ctx, 0x00412440)); }\n", "", nullptr},
        {"a DataAddr",
         "constexpr DataAddr area_table = 0x00412340, area_other{0x00412350, 0x00412480};\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, ld<u32>(ctx, area_table) + DataAddr{0x00412360}); }\n",
         "", nullptr},
        {"rel() and eu_data()",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    ret(ctx, rel(0x00412340u, 0x00412440u) + eu_data(ctx, 0x00412350, \"a word\") + eu_ld<u32>(ctx, 0x00412360, \"w\"));\n"
         "}\n",
         "", nullptr},
        {"a DataAddr's European address read by code of both",
         "constexpr DataAddr area_table = 0x00412340;\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, ld<u32>(ctx, area_table.eu)); }\n",
         "", "guest/area/a.cpp:4: ", ".eu, the European address of a DataAddr, in func_00100000"},
        {"its two addresses through rel()",
         "constexpr DataAddr area_table = 0x00412340;\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, rel(area_table.eu, area_table.jp)); }\n",
         "", nullptr},
        {"a number below the ranges", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, 0x00392340u); }\n", "",
         nullptr},
        {"a number above the data", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, 0x00622340u); }\n", "",
         nullptr},
        {"a float in the ranges' numbers", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret_f(ctx, 4200000.0f); }\n",
         "", nullptr},
    };
    for (const Case& c : cases) expect(c);
}

// A test of the release narrows its arms: an if and its else, the rest of a block after an arm
// that returns, a ?: (a conjunction with the test narrows its first arm only).
TEST_F(CheckDataTest, ATestOfTheReleaseGivesEachArmItsRelease) {
    const Case cases[] = {
        {"if and else",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    if (is_jp()) ret(ctx, 0x00412440u);\n"
         "    else ret(ctx, 0x00412340u);\n"
         "}\n",
         "", nullptr},
        {"an arm that returns",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    if (is_jp()) {\n"
         "        ret(ctx, 0x00412440u);\n"
         "        return;\n"
         "    }\n"
         "    ret(ctx, 0x00412340u);\n"
         "}\n",
         "", nullptr},
        {"an arm that does not return",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    if (!is_jp()) st<u32>(ctx, 0x10, 0x00412340u);\n"
         "    ret(ctx, 0x00412350u);\n"
         "}\n",
         "", "guest/area/a.cpp:5: 0x00412350"},
        {"?:", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, is_jp() ? 0x00412440u : 0x00412340u); }\n", "",
         nullptr},
        {"a conjunction's other arm runs in both",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, (is_jp() && arg<0>(ctx)) ? 0x00412440u : 0x00412340u); }\n",
         "", "guest/area/a.cpp:3: 0x00412340"},
    };
    for (const Case& c : cases) expect(c);
}

// Helpers, constants and tables run in the releases of the code that names them: a constant of
// one value named by code of both releases is refused at its definition, naming its uses.
TEST_F(CheckDataTest, NamesRunInTheReleasesOfTheirUsers) {
    const std::string table = "namespace AreaRec {\nconstexpr u32 vt = 0x00412340;\n}\n";
    const Case cases[] = {
        {"a constant that a body of both stores", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { st<u32>(ctx, 0, AreaRec::vt); }\n",
         table, "guest/area/area.h:3: 0x00412340",
         "in the value of vt, named at guest/area/a.cpp:3 by code of both releases"},
        {"a constant of a European body and a Japanese one",
         "GUEST_FUNCTION_EU(0x00100000, 0x10, func_00100000) { st<u32>(ctx, 0, AreaRec::vt); }\n"
         "GUEST_FUNCTION_JP(0x00100100, 0x10, func_00100000) { using namespace AreaRec; st<u32>(ctx, 0, vt); }\n",
         table, "guest/area/area.h:3: 0x00412340",
         "named by the European program at guest/area/a.cpp:3 and by the Japanese at guest/area/a.cpp:4"},
        {"a constant of the European body alone", "GUEST_FUNCTION_EU(0x00100000, 0x10, func_00100000) { st<u32>(ctx, 0, AreaRec::vt); }\n",
         table, nullptr},
        {"a constant named only in a DataAddr", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { st<u32>(ctx, 0, DataAddr{AreaRec::vt}); }\n",
         table, nullptr},
        {"a local of the same name hides it",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { u32 vt = 4; using namespace AreaRec; st<u32>(ctx, 0, vt); }\n", table,
         nullptr},
        {"a helper of a body of both",
         "void area_store(GuestContext* ctx) { st<u32>(ctx, 0, 0x00412340u); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { area_store(ctx); }\n",
         "", "guest/area/a.cpp:3: 0x00412340", "in area_store, named at guest/area/a.cpp:4 by code of both releases"},
        {"a helper of the European body alone",
         "void area_store(GuestContext* ctx) { st<u32>(ctx, 0, 0x00412340u); }\n"
         "GUEST_FUNCTION_EU(0x00100000, 0x10, func_00100000) { area_store(ctx); }\n",
         "", nullptr},
        {"a helper handed on by name",
         "void area_store(GuestContext* ctx) { st<u32>(ctx, 0, 0x00412340u); }\n"
         "void area_run(GuestContext* ctx, void (*f)(GuestContext*)) { f(ctx); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { area_run(ctx, area_store); }\n",
         "", "guest/area/a.cpp:3: 0x00412340"},
        {"one table per release, chosen by the release",
         "struct AreaTables { u32 vt, size; };\n"
         "constexpr AreaTables area_eu{0x00412340, 8}, area_jp{0x00412440, 8};\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { const AreaTables& t = is_jp() ? area_jp : area_eu; ret(ctx, t.vt); }\n",
         "", nullptr},
        {"a table of words that a body of both reads",
         "struct AreaTables { u32 vt, size; };\n"
         "constexpr AreaTables area_eu{0x00412340, 8};\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_eu.vt); }\n",
         "", "guest/area/a.cpp:4: 0x00412340"},
        {"a record whose member is a DataAddr",
         "struct AreaLevel { DataAddr vt; u32 size; };\n"
         "constexpr AreaLevel area_levels[] = {{0x00412340, 8}, {{0x00412350, 0x00412480}, 4}};\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_levels[1].vt + AreaLevel{0x00412360, 2}.size); }\n",
         "", nullptr},
        {"a parameter that is a DataAddr",
         "void area_set(GuestContext* ctx, u32 o, DataAddr vt) { st<u32>(ctx, o, vt); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { area_set(ctx, arg<0>(ctx), 0x00412340); }\n",
         "", nullptr},
    };
    for (const Case& c : cases) expect(c);
}

// Between the ranges, and above the last up to the end of the European data, no range gives the
// Japanese address: a literal there in code of both releases is refused as well, unless it is
// given with its Japanese address, read through eu_data(), on one release's path or marked.
TEST_F(CheckDataTest, ALiteralBetweenTheRangesInCodeOfBothIsRefused) {
    const char* between = "is a European data address that no data range covers (none gives its Japanese address)";
    const Case cases[] = {
        {"a plain read in a body of both",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    ret(ctx, ld<u32>(ctx, 0x00512340));\n"
         "}\n",
         "", "guest/area/a.cpp:4: 0x00512340", between},
        {"a constant that a body of both stores",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { st<u32>(ctx, 0, AreaRec::vt); }\n",
         "namespace AreaRec {\nconstexpr u32 vt = 0x00512340;\n}\n", "guest/area/area.h:3: 0x00512340", between},
        {"above the last range, in the data",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, ld<u32>(ctx, 0x00612340)); }\n", "",
         "guest/area/a.cpp:3: 0x00612340", between},
        {"with its Japanese address",
         "constexpr DataAddr area_table{0x00512340, 0x00519340};\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, ld<u32>(ctx, area_table)); }\n",
         "", nullptr},
        {"through eu_data()",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, eu_ld<u32>(ctx, 0x00512340, \"a word\")); }\n", "",
         nullptr},
        {"on the European path",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { if (!is_jp()) ret(ctx, ld<u32>(ctx, 0x00512340)); }\n", "",
         nullptr},
        {"in a European body", "GUEST_FUNCTION_EU(0x00100000, 0x10, func_00100000) { ret(ctx, ld<u32>(ctx, 0x00512340)); }\n",
         "", nullptr},
        {"marked as no address",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, 0x00512340u); }  // not a data address: a count\n", "",
         nullptr},
    };
    for (const Case& c : cases) expect(c);
}

// A helper's parameter runs in the releases in whose paths the helper reads it: an argument handed
// only to eu_data(), or to the arm of one release, is that release's; one handed on to such a
// parameter too. A parameter that the helper reads in both releases takes the argument into both,
// and so does an argument that reads or calls as it is evaluated.
TEST_F(CheckDataTest, AnArgumentRunsWhereItsParameterIsRead) {
    const Case cases[] = {
        {"a parameter read through eu_data()",
         "u32 area_word(GuestContext* ctx, u32 eu) { return eu_data(ctx, eu, \"an area word\"); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_word(ctx, 0x00412340)); }\n",
         "", nullptr},
        {"a record's member read through eu_data()",
         "struct AreaDatum { u32 eu; const char* what; };\n"
         "constexpr AreaDatum area_datum{0x00412340, \"an area word\"};\n"
         "u32 area_word(GuestContext* ctx, const AreaDatum& d) { return eu_data(ctx, d.eu, d.what); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_word(ctx, area_datum)); }\n",
         "", nullptr},
        {"handed on to such a parameter",
         "u32 area_word(GuestContext* ctx, u32 eu) { return eu_data(ctx, eu, \"an area word\"); }\n"
         "u32 area_entry(GuestContext* ctx, u32 table, u32 i) { return ld<u32>(ctx, area_word(ctx, table) + 4 * i); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_entry(ctx, 0x00412340, 2)); }\n",
         "", nullptr},
        {"each release's row chosen by the release",
         "u32 area_pick(u32 eu, u32 jp) { return is_jp() ? jp : eu; }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_pick(0x00412340, 0x00412440)); }\n",
         "", nullptr},
        {"an argument that reads memory itself runs where the call is",
         "u32 area_word(GuestContext* ctx, u32 eu) { return eu_data(ctx, eu, \"an area word\"); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_word(ctx, ld<u32>(ctx, 0x00412340))); }\n",
         "", "guest/area/a.cpp:4: 0x00412340"},
        {"a parameter read in both",
         "u32 area_word(GuestContext* ctx, u32 at) { return ld<u32>(ctx, at); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_word(ctx, 0x00412340)); }\n",
         "", "guest/area/a.cpp:4: 0x00412340"},
        {"a parameter tested before it is read through eu_data()",
         "u32 area_word(GuestContext* ctx, u32 eu) { return eu != 0 ? eu_data(ctx, eu, \"an area word\") : 0; }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_word(ctx, 0x00412340)); }\n",
         "", "guest/area/a.cpp:4: 0x00412340"},
        {"assigned from eu_data() and then read",
         "void area_fade(GuestContext* ctx, u32 a, u32 b) {\n"
         "    a = eu_data(ctx, a, \"a fade parameter\");\n"
         "    st<u32>(ctx, a, ld<u32>(ctx, b));\n"
         "}\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { area_fade(ctx, 0x00412340, 0x00412344); }\n",
         "", nullptr},
        {"a call names the function, not a constant of its name",
         "u32 area_count(GuestContext* ctx) { return ld<u32>(ctx, arg<0>(ctx)); }\n"
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, area_count(ctx)); }\n",
         "constexpr u32 area_count = 0x00412340;\n", nullptr},
    };
    for (const Case& c : cases) expect(c);
}

// A statement that reads through eu_data() whatever happens ends the Japanese run: the rest of its
// block runs in the European release alone. A conditional read, a choice inside the statement or a
// switch's next label does not narrow; nor does a release test's returning arm narrow past a label.
TEST_F(CheckDataTest, AReadThroughEuDataEndsTheJapanesePath) {
    const Case cases[] = {
        {"the rest of the block",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    u32 o = arg<0>(ctx);\n"
         "    st<u32>(ctx, o, eu_data(ctx, 0x00412340, \"the class's tables\"));\n"
         "    st<u32>(ctx, o + 4, 0x00412348u);\n"
         "}\n",
         "", nullptr},
        {"a bare read as the stop",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    eu_data(ctx, 0x00412340, \"the class's tables\");\n"
         "    static constexpr u32 tables[2] = {0x00412340, 0x00412348};\n"
         "    st<u32>(ctx, arg<0>(ctx), tables[1]);\n"
         "}\n",
         "", nullptr},
        {"but not the block around it",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    if (arg<0>(ctx) != 0) {\n"
         "        eu_data(ctx, 0x00412340, \"the class's tables\");\n"
         "    }\n"
         "    st<u32>(ctx, 0, 0x00412348u);\n"
         "}\n",
         "", "guest/area/a.cpp:7: 0x00412348"},
        {"a conditional read",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    if (arg<0>(ctx) != 0) eu_data(ctx, 0x00412340, \"the class's tables\");\n"
         "    st<u32>(ctx, 0, 0x00412348u);\n"
         "}\n",
         "", "guest/area/a.cpp:5: 0x00412348"},
        {"a read inside a choice",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    u32 t = arg<0>(ctx) != 0 ? eu_data(ctx, 0x00412340, \"the class's tables\") : 0;\n"
         "    st<u32>(ctx, t, 0x00412348u);\n"
         "}\n",
         "", "guest/area/a.cpp:5: 0x00412348"},
        {"the next label of a switch",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    switch (arg<0>(ctx)) {\n"
         "    case 1:\n"
         "        st<u32>(ctx, 0, 1);\n"
         "        eu_data(ctx, 0x00412340, \"the class's tables\");\n"
         "        break;\n"
         "    case 2:\n"
         "        st<u32>(ctx, 0, 0x00412348u);\n"
         "        break;\n"
         "    }\n"
         "}\n",
         "", "guest/area/a.cpp:10: 0x00412348"},
        {"a release test's returning arm in an earlier case",
         "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) {\n"
         "    switch (arg<0>(ctx)) {\n"
         "    case 1:\n"
         "        if (is_jp()) return;\n"
         "        break;\n"
         "    case 2:\n"
         "        st<u32>(ctx, 0, 0x00412348u);\n"
         "        break;\n"
         "    }\n"
         "}\n",
         "", "guest/area/a.cpp:9: 0x00412348"},
    };
    for (const Case& c : cases) expect(c);
}

// A number that lies in the ranges but is no address says so on its line; a mark on no such
// number is refused.
TEST_F(CheckDataTest, ANumberThatIsNoAddressIsMarked) {
    expect({"marked",
            "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, arg<0>(ctx) & 0x00400000u); }  // not a data address: "
            "the float's quiet bit\n",
            "", nullptr});
    expect({"a mark without its reason",
            "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, arg<0>(ctx) & 0x00400000u); }  // not a data address:\n",
            "", "guest/area/a.cpp:3: ", "a mark is `// not a data address: why`"});
    expect({"a mark on nothing", "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, 7); }  // not a data address: seven\n",
            "", "guest/area/a.cpp:3: ", "the mark is on no literal of the data ranges' span"});
    expect({"a Japanese address on the Japanese program's own path",
            "constexpr u32 area_jp_state = 0x00412440;  // Japanese address: only the Japanese flow enters that state\n"
            "GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { if (arg<0>(ctx) == 0xD1) ret(ctx, area_jp_state); }\n",
            "", nullptr});
    // The build's own run (the call check's options) refuses the finding too.
    Result r = check("GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, 0x00412340u); }\n", "", "--quiet");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(says(r.errors, "guest/area/a.cpp:3: ", "0x00412340 is a European data address")) << r.errors;
}

}  // namespace
