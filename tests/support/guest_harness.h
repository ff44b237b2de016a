// Test harness for guest functions: guest memory, a test table of the test's own guest
// functions (or host fakes at the addresses a function calls) and a fresh register file.
#pragma once
#include <vector>

#include "runtime/functions.h"
#include "runtime/guest.h"

namespace testing_support {

class GuestHarness {
public:
    GuestHarness();
    ~GuestHarness();

    // Installs the records (in any order) as the selected table.
    void install(std::vector<GuestFunctionRecord> records);
    void add(u32 address, GuestFunction fn, const char* name, u32 size = 4);

    // A zeroed context with $sp near the top of main memory.
    GuestContext ctx{};
    void reset_context();

private:
    std::vector<GuestFunctionRecord> records_;
};

}  // namespace testing_support
