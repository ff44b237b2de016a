// The library's records in both releases' generated guest function tables.
#include <cstring>

#include <gtest/gtest.h>

#include "guest/libc/libc.h"
#include "tests/guest/generated_tables.h"

namespace libc_test {
namespace {

using generated_tables::find;

// Looks up a fixed list of addresses in the guest function tables of both releases and checks the
// name a record carries, or that the table has no record there. An address may have a symbol name
// in one table and a name made from the address in the other, or be in only one of them. Once the
// names hold, two records are followed to the function they run.
TEST(LibcTables, SymbolNamesInTheEuropeanTableAddressNamesInTheJapanese) {
    const struct {
        u32 address;
        const char *eu, *jp;  // null: not in that table
    } cases[] = {
        {0x00127218, "memcpy", "func_00127218"},       {0x00127180, "memcmp", "func_00127180"},
        {0x0012A0E8, "strchr", "func_0012A0E8"},       {0x0012AB38, "strrchr", "func_0012AB38"},
        {0x0012AB88, "strstr", nullptr},               {0x001285D8, "printf", "func_001285D8"},
        {0x00129CC8, "sscanf", nullptr},               {0x0012C010, "strtoul", nullptr},
        {0x0011F6F0, "sinf", "func_0011F6F0"},         {0x0011F450, nullptr, "func_0011F450"},
        {0x0011F8C8, "fmodf", "func_0011F8C8"},        {0x0011BE78, "__ieee754_fmodf", nullptr},
        {0x0011F880, "acosf", nullptr},                {0x0011F898, "asinf", nullptr},
        {0x0011F8B0, "atan2f", "func_0011F8B0"},       {0x0011F048, "sin", nullptr},
        {0x0011EA60, "cos", nullptr},                  {0x0011F850, "atan2", nullptr},
        {0x0011F868, "sqrt", nullptr},                 {0x0011EE20, "isnan", nullptr},
        {0x00121728, "func_00121728", "func_00121728"}, {0x001222E0, "func_001222E0", "func_001222E0"},
        {0x00121328, "func_00121328", "func_00121328"}, {0x00102240, "func_00102240", nullptr},
        {0x001254E0, "exit", "func_001254E0"},         {0x00123E98, "func_00123E98", nullptr},
        {0x00123EB0, "func_00123E98+0x18", nullptr},   {0x00127490, "func_00127490", nullptr},
        {0x00129038, "func_00129038", nullptr},        {0x0012EB78, "func_0012EB78", nullptr},
        {0x001254D0, "func_001254D0", nullptr},        {0x00123FE0, "func_00123FE0", nullptr},
        {0x00129B30, "func_00129B30", nullptr},        {0x00129B90, "func_00129B90", nullptr},
        {0x00102580, "func_00102580", "func_00102580"}, {0x001022C0, "func_001022C0", "func_001022C0"},
        {0x00102360, "func_00102360", "func_00102360"}, {0x001023D0, "func_001023D0", "func_001023D0"},
        {0x00102280, "func_00102280", "func_00102280"}, {0x00102A80, "func_00102A80", "func_00102A80"},
        {0x001042E0, "func_001042E0", "func_001042E0"}, {0x00102A50, "func_00102A50", "func_00102A50"},
        {0x00102260, "func_00102260", "func_00102260"}, {0x001029F0, "func_001029F0", "func_001029F0"},
    };
    for (const auto& c : cases) {
        for (int r = 0; r < 2; ++r) {
            // Release 0 is the European table, 1 the Japanese.
            const char* want = r ? c.jp : c.eu;
            const GuestFunctionRecord* rec = find(r, c.address);
            // A null name means the record must be absent, and the continue keeps the checks below
            // from reading through a null record.
            if (!want) {
                EXPECT_EQ(rec, nullptr) << std::hex << c.address << " release " << r;
                continue;
            }
            // An ASSERT, because the next line reads through rec. It leaves the test on failure,
            // so the two lookups after the loop, whose addresses are both in the list, are reached
            // only with their records present.
            ASSERT_NE(rec, nullptr) << std::hex << c.address << " release " << r;
            EXPECT_STREQ(rec->name, want);
        }
    }
    // An address inside a function leads to the function itself: 0x00123EB0 is 0x00123E98 + 0x18.
    EXPECT_EQ(find(0, 0x00123EB0)->function, guest::func_00123E98);
    // The record is named by its address, yet runs cosf.
    EXPECT_EQ(find(1, 0x0011F450)->function, guest::cosf);
}

}  // namespace
}  // namespace libc_test
