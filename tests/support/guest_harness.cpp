#include "tests/support/guest_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

GuestHarness::GuestHarness() {
    if (alloc_guest_ram() != 0) {
        fprintf(stderr, "no guest memory\n");
        abort();
    }
    reset_context();
}

GuestHarness::~GuestHarness() { select_guest_table(nullptr, 0); }

void GuestHarness::reset_context() {
    ctx = GuestContext{};
    ctx.gpr[SP].lo = 0x1FF0000 + 0x10000 - 32;
    ctx.thread_id = 1;
}

void GuestHarness::install(std::vector<GuestFunctionRecord> records) {
    records_ = std::move(records);
    std::sort(records_.begin(), records_.end(),
              [](const GuestFunctionRecord& a, const GuestFunctionRecord& b) { return a.address < b.address; });
    select_guest_table(records_.data(), (s32)records_.size());
}

void GuestHarness::add(u32 address, GuestFunction fn, const char* name, u32 size) {
    std::vector<GuestFunctionRecord> r;
    for (const GuestFunctionRecord& x : records_)
        if (x.address != address) r.push_back(x);  // a new fake replaces the one at its address
    r.push_back({address, size, fn, name});
    install(std::move(r));
}

}  // namespace testing_support
