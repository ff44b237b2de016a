// The disc's class tables against the slots the program's code names, read from the disc the boot
// tests write: the image and, in the disc folder beside it, the boot executable its SYSTEM.CNF
// names, loaded into guest memory as kvoran loads it. Every named slot of every class table holds a
// built guest function of the European table, never 0, and every code address the executable holds
// lies in exactly one listed table, a class table or another table of code addresses, each of whose
// words is a built function or entry point. The word table the executable is written from gives
// only the readings and the marks of texts and packed numbers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devices/disc.h"
#include "guest/guest.h"
#include "runtime/boot_name.h"
#include "runtime/functions.h"
#include "runtime/memory.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/roads/disc_class_tables.h"
#include "tests/roads/road_disc.h"

namespace {

using namespace road_disc;

// The program's code, where a word of the disc is a code address.
constexpr uint32_t k_code_begin = 0x00100000, k_code_end = k_data_base;

std::string hex(uint32_t v) {
    char b[16];
    snprintf(b, sizeof b, "%08X", v);
    return b;
}

struct Tables {
    std::vector<ClassTable> classes;
    std::vector<CodeTable> code;
    std::map<uint32_t, const DiscWord*> words;  // the word table, by address: readings and plain marks
    Tables() {
        lower_class_tables(classes, code);
        upper_class_tables(classes, code);
        for (const DiscWord& w : road_disc::words()) words[w.address] = &w;
    }
    bool plain(uint32_t address) const {
        auto w = words.find(address);
        return w != words.end() && w->second->plain;
    }
    std::string reading(uint32_t address) const {
        auto w = words.find(address);
        return w == words.end() ? "a word the table does not hold" : w->second->reading;
    }
};

// A word of the loaded executable.
uint32_t loaded_word(uint32_t address) { return host_load<uint32_t>(g_ram + address); }

bool is_code(uint32_t v) { return v >= k_code_begin && v < k_code_end; }

// A slot the check found wrong: the table, the slot and what is wrong.
struct Fault {
    uint32_t table, slot;
    std::string what;
};

struct Counts {
    size_t slots = 0, unnamed = 0, unreached = 0;
};

// A table's named slots (its own, its sets', its parts'), each with who names it, less the slots its
// sets name that no caller reaches on the class.
struct Slots {
    std::vector<std::pair<uint32_t, std::string>> named;
    size_t unreached = 0;
    std::vector<std::string> faults;  // an unreached slot without a why, that no set names, or that is named all the same
};

Slots slots_of(const ClassTable& c) {
    Slots s;
    auto level = [&](uint32_t at, const std::string& prefix, const std::vector<const SlotSet*>& sets,
                     const std::vector<NamedSlot>& own, const std::vector<NamedSlot>& unreached) {
        std::set<uint32_t> of_sets, of_own;
        for (const NamedSlot& n : own) {
            s.named.push_back({at + n.slot, prefix + n.named_by});
            of_own.insert(n.slot);
        }
        std::set<uint32_t> skipped;
        for (const NamedSlot& u : unreached) {
            skipped.insert(u.slot);
            if (!u.named_by || !*u.named_by)
                s.faults.push_back(prefix + "+" + std::to_string(u.slot) + " listed as not reached without a why");
            ++s.unreached;
        }
        for (const SlotSet* set : sets)
            for (const NamedSlot& n : set->slots) {
                of_sets.insert(n.slot);
                if (!skipped.count(n.slot))
                    s.named.push_back({at + n.slot, prefix + std::string(set->name) + ": " + n.named_by});
            }
        for (uint32_t slot : skipped) {
            if (!of_sets.count(slot))
                s.faults.push_back(prefix + "+" + std::to_string(slot) + " listed as not reached, which no set it stands for names");
            if (of_own.count(slot))
                s.faults.push_back(prefix + "+" + std::to_string(slot) + " listed as not reached and named for the class");
        }
    };
    level(0, "", c.stands_for, c.own, c.unreached);
    for (const PartTable& p : c.parts)
        level(p.at, std::string(p.part) + " (+" + std::to_string(p.at) + "), ", p.stands_for, p.own, p.unreached);
    return s;
}

// Each class table's named slots, as the loaded executable holds them: a function or entry point
// the European table has; a table of which no slot is named says why.
std::vector<Fault> check_named_slots(const Tables& t, Counts* counts) {
    std::vector<Fault> faults;
    for (const ClassTable& c : t.classes) {
        const std::string table = std::string(c.name) + " " + hex(c.address);
        const Slots s = slots_of(c);
        for (const std::string& f : s.faults) faults.push_back({c.address, 0, table + ": " + f});
        counts->unreached += s.unreached;
        if (s.named.empty()) {
            if (!c.unnamed || !*c.unnamed) faults.push_back({c.address, 0, table + ": no slot named and no why"});
            ++counts->unnamed;
            continue;
        }
        for (const auto& [slot, by] : s.named) {
            ++counts->slots;
            const std::string where = table + " +" + std::to_string(slot) + " (" + by + ")";
            if (slot >= c.span) {
                faults.push_back({c.address, slot, where + ": outside the table the disc writes"});
                continue;
            }
            const uint32_t v = loaded_word(c.address + slot);
            if (v == 0) faults.push_back({c.address, slot, where + ": 0 on the disc"});
            else if (!is_code(v) || t.plain(c.address + slot))
                faults.push_back({c.address, slot, where + ": holds " + hex(v) + ", no code address"});
            else if (!find_guest_function(v))
                faults.push_back({c.address, slot, where + ": holds " + hex(v) + ", which the European table lacks"});
        }
    }
    return faults;
}

// Every code address of the loaded data segment lies in one listed table and is a function or
// entry point the European table has; the listed tables do not overlap.
std::vector<std::string> check_code_addresses(const Tables& t, size_t* code_words) {
    std::vector<std::string> faults;
    std::map<uint32_t, std::pair<uint32_t, std::string>> spans;  // from -> (to, name)
    for (const ClassTable& c : t.classes) spans.insert({c.address, {c.address + c.span, c.name}});
    for (const CodeTable& c : t.code) spans.insert({c.address, {c.address + c.span, c.what}});
    if (spans.size() != t.classes.size() + t.code.size()) faults.push_back("two tables start at one address");
    uint32_t end = 0;
    std::string last;
    for (const auto& [from, span] : spans) {
        if (from < end) faults.push_back(span.second + " " + hex(from) + " overlaps " + last);
        end = span.first, last = span.second;
    }
    for (uint32_t a = k_data_base; a < k_bss_start; a += 4) {
        const uint32_t v = loaded_word(a);
        if (!is_code(v) || t.plain(a)) continue;
        ++*code_words;
        auto s = spans.upper_bound(a);
        if (s == spans.begin() || a >= std::prev(s)->second.first)
            faults.push_back(hex(a) + " = " + hex(v) + " lies in no listed table: " + t.reading(a));
        if (!find_guest_function(v))
            faults.push_back(hex(a) + " = " + hex(v) + ", which the European table lacks: " + t.reading(a));
    }
    return faults;
}

// The disc the boot tests write, in a folder of the suite's own: the image and the executable in
// the disc folder, by the writer's own calls.
class DiscClassTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_release_index = 0;
        select_guest_table(g_kvoran_guest_tables.table[0], g_kvoran_guest_tables.count[0]);
        folder_ = ::testing::TempDir() + "kvoran_tables_" + std::to_string(getpid());
        mkdir(folder_.c_str(), 0755);
        mkdir((folder_ + "/disc").c_str(), 0755);
        iso_ok_ = fixtures::write_file(folder_ + "/game.iso", road_disc::image(road_disc::movie(KVORAN_ROAD_MOVIES)));
        executable_ = road_disc::executable();
    }
    static void TearDownTestSuite() {
        select_guest_table(nullptr, 0);
        cdvd_close_image();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The boot executable the image's SYSTEM.CNF names, as kvoran reads it from the image.
    static std::string boot_name() {
        cdvd_close_image();
        if (cdvd_open_image((folder_ + "/game.iso").c_str()) != 0) return "";
        u32 lsn = 0, size = 0;
        const bool found = cdvd_find_file("\\SYSTEM.CNF;1", &lsn, &size) != 0;
        char text[2048];
        auto read = [](void*, uint32_t at, char* sector) { return cdvd_read_sectors(at, 1, sector) == 0; };
        if (read_system_cnf(found, lsn, size, read, nullptr, text) != SystemCnfText::read) return "";
        const char* name = nullptr;
        size_t length = 0;
        if (system_cnf_boot_name(text, &name, &length) != BootName::plain) return "";
        return std::string(name, length);
    }

    // These executable bytes, written to the disc folder under the boot name, loaded.
    static bool load(const std::vector<uint8_t>& bytes) {
        const std::string name = boot_name();
        if (name.empty() || alloc_guest_ram() != 0) return false;
        const std::string path = folder_ + "/disc/" + name;
        u32 entry = 0;
        return fixtures::write_file(path, bytes) && load_elf(path.c_str(), &entry) == 0;
    }

    // The executable with the words of [from, to) of its data segment zeroed in the file, as a writer
    // that drops them would leave it.
    static std::vector<uint8_t> without(uint32_t from, uint32_t to) {
        std::vector<uint8_t> b = executable_;
        auto u16_at = [&](size_t at) { return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8; };
        auto u32_at = [&](size_t at) { return u16_at(at) | u16_at(at + 2) << 16; };
        const uint32_t phoff = u32_at(28), phnum = u16_at(44);
        for (uint32_t i = 0; i < phnum && phoff + 32 * (i + 1) <= b.size(); ++i) {
            const size_t ph = phoff + 32 * i;
            const uint32_t offset = u32_at(ph + 4), vaddr = u32_at(ph + 8), filesz = u32_at(ph + 16);
            if (u32_at(ph) != 1 || from < vaddr || to > vaddr + filesz || (size_t)offset + filesz > b.size()) continue;
            memset(&b[offset + (from - vaddr)], 0, to - from);
            return b;
        }
        ADD_FAILURE() << "no loadable segment of the executable holds " << hex(from) << " to " << hex(to);
        return b;
    }

    const Tables t;
    static inline std::string folder_;
    static inline bool iso_ok_ = false;
    static inline std::vector<uint8_t> executable_;
};

TEST_F(DiscClassTables, EveryNamedSlotHoldsABuiltGuestFunction) {
    ASSERT_TRUE(iso_ok_);
    ASSERT_EQ(boot_name(), "SLES_908.17");
    ASSERT_TRUE(load(executable_));
    Counts n;
    for (const Fault& f : check_named_slots(t, &n)) ADD_FAILURE() << f.what;
    printf("%zu class tables, %zu named slots, %zu slots no caller reaches, %zu tables of which no slot is named\n",
           t.classes.size(), n.slots, n.unreached, n.unnamed);
}

TEST_F(DiscClassTables, EveryCodeAddressOfTheDiscLiesInOneListedTable) {
    ASSERT_TRUE(load(executable_));
    size_t code = 0;
    const std::vector<std::string> faults = check_code_addresses(t, &code);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_GT(code, 0u) << "no code address in the loaded data segment";
    printf("%zu code addresses on the disc, %zu faults\n", code, faults.size());
}

// The checks look at what the executable holds: a slot's word the writer drops, or a whole table it
// never writes, fails the named-slot check at those slots and nowhere else.
TEST_F(DiscClassTables, ASlotOrATableTheExecutableLacksFailsAtThoseSlots) {
    struct Case {
        uint32_t from, to;  // the words dropped
        std::vector<std::pair<uint32_t, uint32_t>> failing;  // (table, slot)
    };
    const Case cases[] = {
        {0x004DDD90 + 196, 0x004DDD90 + 200, {{0x004DDD90, 196}}},  // the scene mode manager's hold
        {0x004DDFC8, 0x004DDFC8 + 36, {{0x004DDFC8, 24}, {0x004DDFC8, 28}, {0x004DDFC8, 32}}},  // SubScene's root table
        {0x004C8A30 + 44, 0x004C8A30 + 48, {{0x004C8A30, 44}}},  // the PadTask's deletion
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(without(c.from, c.to)));
        Counts n;
        std::set<std::pair<uint32_t, uint32_t>> failing;
        for (const Fault& f : check_named_slots(t, &n)) failing.insert({f.table, f.slot});
        const std::set<std::pair<uint32_t, uint32_t>> expected(c.failing.begin(), c.failing.end());
        EXPECT_EQ(failing, expected) << hex(c.from) << " to " << hex(c.to) << " dropped";
    }
    ASSERT_TRUE(load(executable_));
}

// A slot may be listed as not reached only where a set the table stands for names it and the class
// does not name it itself: the list hides no slot a caller names.
TEST_F(DiscClassTables, ANotReachedListHidesNoSlotACallerNames) {
    const ClassTable probe{0x004C8A30, 80, "probe", {&k_task_slots}, {{68, "the class's own step"}}, nullptr, {},
                           {{44, "no caller deletes it"}, {68, "named for the class"}, {48, "named by no set"}, {72, ""}}};
    const Slots s = slots_of(probe);
    EXPECT_EQ(s.unreached, 4u);
    ASSERT_EQ(s.faults.size(), 3u);
    EXPECT_NE(s.faults[0].find("+72 listed as not reached without a why"), std::string::npos) << s.faults[0];
    EXPECT_NE(s.faults[1].find("+48 listed as not reached, which no set"), std::string::npos) << s.faults[1];
    EXPECT_NE(s.faults[2].find("+68 listed as not reached and named for the class"), std::string::npos) << s.faults[2];
    std::set<uint32_t> named;
    for (const auto& [slot, by] : s.named) named.insert(slot);
    EXPECT_EQ(named, (std::set<uint32_t>{56, 64, 68, 76}));  // +44 and +72 left out; +68 still checked
}

// The executable holds every word of the table at its address, and the table gives each address
// one value: a word the writer drops or writes over fails here, whatever reads it.
TEST_F(DiscClassTables, TheExecutableHoldsEveryWordOfTheTable) {
    ASSERT_TRUE(load(executable_));
    std::map<uint32_t, const DiscWord*> first;
    size_t lost = 0, twice = 0;
    for (const DiscWord& w : road_disc::words()) {
        auto [at, fresh] = first.insert({w.address, &w});
        if (!fresh && at->second->value != w.value && ++twice <= 20)
            ADD_FAILURE() << hex(w.address) << " given twice: " << hex(at->second->value) << " (" << at->second->reading
                          << ") and " << hex(w.value) << " (" << w.reading << ")";
        if (loaded_word(w.address) != w.value && ++lost <= 20)
            ADD_FAILURE() << hex(w.address) << " holds " << hex(loaded_word(w.address)) << ", not " << hex(w.value) << ": "
                          << w.reading;
    }
    EXPECT_EQ(lost, 0u);
    EXPECT_EQ(twice, 0u);
}

}  // namespace
