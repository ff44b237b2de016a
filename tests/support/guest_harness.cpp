/*
 * Gives a test its own table of guest functions and checks where its fakes may stand. Records pass
 * through check, then select sorts them and hands them to the runtime; the where-present variants
 * turn refused records into a death-test pattern instead of a failure. The address questions are
 * answered by searches of the generated index. The checks read g_release_index and the outside
 * marks at the moment of the call, so a test chooses its release and marks addresses before it
 * installs records.
 */
#include "tests/support/guest_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "runtime/release.h"

// The generated index of the program's records (guest/CMakeLists.txt).
extern const unsigned* const g_program_addresses[2];
extern const unsigned g_program_address_count[2];
extern const unsigned g_program_code[][2];
extern const unsigned g_program_code_spans;
extern const unsigned g_program_twins[][2];
extern const unsigned g_program_twin_count;

namespace testing_support {

namespace {
GuestHarness* g_clobbering = nullptr;  // the harness whose calls clobber the argument registers
}  // namespace

bool program_has(int r, u32 address) {
    // r must be 0 or 1, and the binary search relies on each release's addresses being in
    // ascending order.
    const unsigned* first = g_program_addresses[r];
    const unsigned* last = first + g_program_address_count[r];
    return std::binary_search(first, last, address);
}

u32 program_twin(u32 eu) {
    const auto* first = g_program_twins;
    const auto* last = first + g_program_twin_count;
    // The pairs must be sorted by their first element, the European address. lower_bound may stop
    // at the next higher one, hence the equality test before the second element is returned.
    const auto* it = std::lower_bound(first, last, eu, [](const unsigned (&t)[2], u32 a) { return t[0] < a; });
    return it != last && (*it)[0] == eu ? (*it)[1] : 0;
}

std::string calls_into_nothing(int r, std::initializer_list<u32> called) {
    std::string missing;
    for (u32 a : called) {
        if (program_has(r, a)) continue;
        char one[32];
        // The "|" goes in front of every entry but the first, so two missing functions give "call
        // to 001953A0|call to 00195400", a regex alternation that matches a call to either.
        snprintf(one, sizeof one, "%scall to %08X", missing.empty() ? "" : "|", a);
        missing += one;
    }
    return missing;
}

std::string unknown_japanese_datum(const char* what, u32 eu) {
    char line[96];
    snprintf(line, sizeof line, ": the Japanese address of the guest data at 0x%08X is not known", eu);
    return what + std::string(line);
}

bool in_program_code(u32 address) {
    // Each span is half-open: its first address is code, its end address is not.
    for (unsigned i = 0; i < g_program_code_spans; ++i)
        if (address >= g_program_code[i][0] && address < g_program_code[i][1]) return true;
    return false;
}

bool fake_allowed(int r, u32 address) {
    return !in_program_code(address) || program_has(r, address);
}

namespace {
// A record may stand where the program has the function, or where the test marked its address as
// outside the program.
bool record_may_stand(int r, u32 address, const std::set<u32>& outside,
                      const std::vector<std::pair<u32, u32>>& spans) {
    if (fake_allowed(r, address) || outside.count(address)) return true;
    for (auto [lo, hi] : spans)
        if (address >= lo && address < hi) return true;
    return false;
}

// Adds the call into nothing at the address to the gap pattern, once.
void add_to_gap(std::string& gap, int r, u32 address) {
    // The address always has eight hex digits, so the substring search cannot mistake one address
    // for part of another.
    const std::string one = calls_into_nothing(r, {address});
    if (gap.find(one) == std::string::npos) gap += (gap.empty() ? "" : "|") + one;
}
}  // namespace

GuestHarness::GuestHarness() {
    if (alloc_guest_ram() != 0) {
        fprintf(stderr, "no guest memory\n");
        abort();
    }
    reset_context();
}

GuestHarness::GuestHarness(SyntheticProgram) : GuestHarness() { outside_program(0, 0xFFFFFFFFu); }

// A test's release ends with its harness: the next test starts, as the program does, with none
// identified, whatever release this one chose and however it ended.
GuestHarness::~GuestHarness() {
    // The runtime was handed a pointer into this harness's vectors, so the table is deselected
    // before they are destroyed.
    select_guest_table(nullptr, 0);
    g_release_index = -1;
    g_release_addresses = ReleaseAddressTable{};
    if (g_clobbering == this) g_clobbering = nullptr;
}

void GuestHarness::reset_context() {
    ctx = GuestContext{};
    // 0x1FF0000 + 0x10000 - 32 is 0x1FFFFE0, 32 bytes below the 32 MiB mark.
    ctx.gpr[SP].lo = 0x1FF0000 + 0x10000 - 32;
    ctx.thread_id = 1;
}

void GuestHarness::check(const GuestFunctionRecord& x) const {
    // With no release identified (index -1) the European table is used.
    int r = g_release_index == 1 ? 1 : 0;
    if (record_may_stand(r, x.address, outside_, outside_spans_)) return;
    // ADD_FAILURE does not stop the test, so the refused record is still installed.
    ADD_FAILURE() << "a record at 0x" << std::hex << std::uppercase << x.address << " (" << (x.name ? x.name : "?")
                  << "), where the " << (r ? "Japanese" : "European")
                  << " program has no function: a fake there hides a call into nothing";
}

void GuestHarness::install(std::vector<GuestFunctionRecord> records) {
    for (const GuestFunctionRecord& x : records) check(x);
    select(std::move(records));
}

std::string GuestHarness::install_where_present(std::vector<GuestFunctionRecord> records) {
    const int r = g_release_index == 1 ? 1 : 0;
    std::vector<GuestFunctionRecord> kept;
    std::string gap;
    for (const GuestFunctionRecord& x : records) {
        if (record_may_stand(r, x.address, outside_, outside_spans_))
            kept.push_back(x);
        else
            add_to_gap(gap, r, x.address);
    }
    // The kept records replace the whole table and pass the check again under the same rule.
    install(std::move(kept));
    return gap;
}

void GuestHarness::add_where_present(u32 address, GuestFunction fn, const char* name, std::string& gap) {
    const int r = g_release_index == 1 ? 1 : 0;
    if (record_may_stand(r, address, outside_, outside_spans_))
        add(address, fn, name);
    else
        add_to_gap(gap, r, address);
}

void GuestHarness::add(u32 address, GuestFunction fn, const char* name, u32 size) {
    std::vector<GuestFunctionRecord> r;
    for (const GuestFunctionRecord& x : records_)
        if (x.address != address) r.push_back(x);  // a new fake replaces the one at its address
    r.push_back({address, size, fn, name});
    check(r.back());
    select(std::move(r));
}

void GuestHarness::select(std::vector<GuestFunctionRecord> records) {
    records_ = std::move(records);
    // Order matters: clobbering_call finds its record by binary search.
    std::sort(records_.begin(), records_.end(),
              [](const GuestFunctionRecord& a, const GuestFunctionRecord& b) { return a.address < b.address; });
    if (g_clobbering != this) {
        select_guest_table(records_.data(), (s32)records_.size());
        return;
    }
    // Only the copy is redirected; records_ keeps the real functions for clobbering_call to look
    // up by the same addresses.
    clobbering_ = records_;
    for (GuestFunctionRecord& x : clobbering_) x.function = clobbering_call;
    select_guest_table(clobbering_.data(), (s32)clobbering_.size());
}

void GuestHarness::clobber_arguments_after_calls() {
    // Set before select, which tests it to decide which of the two tables to hand over.
    g_clobbering = this;
    select(records_);
}

void GuestHarness::clobbering_call(GuestContext* ctx, u32 entry) {
    const std::vector<GuestFunctionRecord>& r = g_clobbering->records_;
    auto at = std::lower_bound(r.begin(), r.end(), entry, [](const GuestFunctionRecord& x, u32 a) { return x.address < a; });
    at->function(ctx, entry);
    static const Reg args[] = {A0, A1, A2, A3, T0, T1, T2, T3};
    u32 i = 0;
    // $a0 gets 0x0BAD0000, $a1 0x0BAD0100 and so on up to 0x0BAD0700 in $t3, so a stale read shows
    // which register it came from. Result registers are left as the fake set them.
    for (Reg x : args) ctx->gpr[x].lo = (u64)(s64)(s32)(0x0BAD0000u + 0x100 * i++);
    for (int f = 12; f < 20; ++f) ctx->fpr[f] = -12345.0f;
}

void GuestHarness::outside_program(std::initializer_list<u32> addresses) { outside_.insert(addresses); }

void GuestHarness::outside_program(u32 lo, u32 hi) { outside_spans_.push_back({lo, hi}); }

}  // namespace testing_support
