/*
 * Gives the drawables tests a heap and a call log on the host side. SetUp empties the shared logs,
 * rewinds the bump heap and installs the table; the fakes then append to g_calls and g_freed,
 * which the tests compare with exact lists. A test needing more fakes calls install again, which
 * lays the heap fakes down anew beside them.
 */
#include "tests/guest/drawables/drawables_fixture.h"

#include <cstring>
#include <map>

namespace drawables_test {

using namespace guest;

std::vector<std::string> g_calls;
std::vector<u32> g_freed;
u32 g_fail_bytes;

namespace {
u32 g_heap_next;
std::map<u32, const char*> g_names;

void fake_alloc(GuestContext* ctx, u32) {
    u32 bytes = arg<0>(ctx);
    if (bytes == g_fail_bytes) {
        ret(ctx, 0);
        return;
    }
    u32 at = g_heap_next;
    // The next block starts on a 32-byte step with at least 32 bytes spare: 176 bytes advance the
    // heap by 224.
    g_heap_next += (bytes + 63) & ~31u;
    // The filler shows up any field a constructor leaves unset.
    memset(g_ram + at, 0xCD, bytes);
    ret(ctx, at);
}
void fake_free(GuestContext* ctx, u32) {
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}
// The recorder finds its name by the address it was entered at through the table.
void fake_record(GuestContext* ctx, u32 entry) {
    char line[96];
    snprintf(line, sizeof line, "%s %X", g_names[entry], arg<0>(ctx));
    g_calls.push_back(line);
    ret(ctx, arg<0>(ctx));
}
}  // namespace

void note(const std::string& line) { g_calls.push_back(line); }

void DrawablesTest::SetUp() {
    g_release_index = 0;
    g_calls.clear();
    g_freed.clear();
    // Disarms the forced failure: a test arms it with an exact request size.
    g_fail_bytes = ~0u;
    g_heap_next = 0x00800000;
    install({});
}

GuestFunctionRecord DrawablesTest::recorder(u32 address, const char* name) {
    g_names[address] = name;
    return {address, 4, fake_record, name};
}

void DrawablesTest::install(std::vector<GuestFunctionRecord> fakes) {
    const GuestTableSet& t = g_drawables_guest_tables;
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    records.push_back({0x00100670, 4, fake_alloc, "alloc"});
    records.push_back({0x00100530, 4, fake_alloc, "alloc_array"});
    records.push_back({0x001004B0, 4, fake_free, "free"});
    records.push_back({0x00100430, 4, fake_free, "free_array"});
    for (const GuestFunctionRecord& f : fakes) records.push_back(f);
    h.install(records);
}

u32 DrawablesTest::mem(u32 bytes) {
    u32 at = mem_next_;
    mem_next_ += (bytes + 15) & ~15u;
    memset(g_ram + at, 0, bytes);
    return at;
}

}  // namespace drawables_test
