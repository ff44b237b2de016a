// The disc's class tables against the slots the program's code names: every named slot of every
// class table the disc writes holds a built guest function of the European table, never 0, and
// every code address the disc writes lies in exactly one listed table, a class table or another
// table of code addresses, each of whose words is a built function or entry point.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "guest/guest.h"
#include "runtime/functions.h"
#include "tests/roads/disc_class_tables.h"
#include "tests/roads/road_disc.h"

namespace {

using namespace road_disc;

// The program's code, where a word of the disc is a code address.
constexpr uint32_t k_code_begin = 0x00100000, k_code_end = k_data_base;

struct Tables {
    std::vector<ClassTable> classes;
    std::vector<CodeTable> code;
    std::map<uint32_t, const DiscWord*> words;
    Tables() {
        lower_class_tables(classes, code);
        upper_class_tables(classes, code);
        for (const DiscWord& w : road_disc::words()) words[w.address] = &w;
    }
};

class DiscClassTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_release_index = 0;
        select_guest_table(g_kvoran_guest_tables.table[0], g_kvoran_guest_tables.count[0]);
    }
    static void TearDownTestSuite() { select_guest_table(nullptr, 0); }
    const Tables t;

    static bool is_code(const DiscWord& w) { return !w.plain && w.value >= k_code_begin && w.value < k_code_end; }
    static std::string hex(uint32_t v) {
        char b[16];
        snprintf(b, sizeof b, "%08X", v);
        return b;
    }
};

// Each class table's named slots, its own and its bases' and interfaces', hold a function or entry
// point the European table has; a table of which no slot is named says why.
TEST_F(DiscClassTables, EveryNamedSlotHoldsABuiltGuestFunction) {
    size_t slots = 0, unnamed = 0;
    for (const ClassTable& c : t.classes) {
        std::vector<std::pair<uint32_t, std::string>> named;  // slot, who names it
        for (const NamedSlot& s : c.own) named.push_back({s.slot, s.named_by});
        for (const SlotSet* set : c.stands_for)
            for (const NamedSlot& s : set->slots) named.push_back({s.slot, std::string(set->name) + ": " + s.named_by});
        for (const PartTable& p : c.parts) {
            std::vector<std::pair<uint32_t, std::string>> part;
            for (const NamedSlot& s : p.own) part.push_back({s.slot, s.named_by});
            for (const SlotSet* set : p.stands_for)
                for (const NamedSlot& s : set->slots) part.push_back({s.slot, std::string(set->name) + ": " + s.named_by});
            for (const auto& [slot, by] : part)
                named.push_back({p.at + slot, std::string(p.part) + " +" + std::to_string(slot) + ", " + by});
        }
        if (named.empty()) {
            EXPECT_TRUE(c.unnamed && *c.unnamed) << c.name << " " << hex(c.address) << ": no slot named and no why";
            ++unnamed;
            continue;
        }
        for (const auto& [slot, by] : named) {
            const NamedSlot s{slot, by.c_str()};
            ++slots;
            const std::string where = std::string(c.name) + " " + hex(c.address) + " +" + std::to_string(s.slot) + " (" +
                                      s.named_by + ")";
            EXPECT_LT(s.slot, c.span) << where << ": outside the table the disc writes";
            auto w = t.words.find(c.address + s.slot);
            if (w == t.words.end()) {
                ADD_FAILURE() << where << ": 0 on the disc";
                continue;
            }
            EXPECT_TRUE(is_code(*w->second)) << where << ": holds " << hex(w->second->value) << ", no code address";
            EXPECT_NE(find_guest_function(w->second->value), nullptr)
                << where << ": holds " << hex(w->second->value) << ", which the European table lacks";
        }
    }
    printf("%zu class tables, %zu named slots, %zu tables of which no slot is named\n", t.classes.size(), slots, unnamed);
}

// Every code address the disc writes lies in one listed table and is a function or entry point
// the European table has; the listed tables do not overlap.
TEST_F(DiscClassTables, EveryCodeAddressOfTheDiscLiesInOneListedTable) {
    std::map<uint32_t, std::pair<uint32_t, std::string>> spans;  // from -> (to, name)
    for (const ClassTable& c : t.classes) spans.insert({c.address, {c.address + c.span, c.name}});
    for (const CodeTable& c : t.code) spans.insert({c.address, {c.address + c.span, c.what}});
    EXPECT_EQ(spans.size(), t.classes.size() + t.code.size()) << "two tables start at one address";
    uint32_t end = 0;
    std::string last;
    for (const auto& [from, span] : spans) {
        EXPECT_GE(from, end) << span.second << " " << hex(from) << " overlaps " << last;
        end = span.first, last = span.second;
    }
    size_t code = 0, outside = 0;
    for (const DiscWord& w : road_disc::words()) {
        if (!is_code(w)) continue;
        ++code;
        auto s = spans.upper_bound(w.address);
        const bool inside = s != spans.begin() && w.address < std::prev(s)->second.first;
        if (!inside) {
            ++outside;
            ADD_FAILURE() << hex(w.address) << " = " << hex(w.value) << " lies in no listed table: " << w.reading;
        }
        EXPECT_NE(find_guest_function(w.value), nullptr)
            << hex(w.address) << " = " << hex(w.value) << ", which the European table lacks: " << w.reading;
    }
    printf("%zu code addresses on the disc, %zu outside the listed tables\n", code, outside);
}

}  // namespace
