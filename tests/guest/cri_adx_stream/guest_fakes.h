// Host fakes at guest addresses for the tests of the CRI areas: each records its calls and runs
// a handler the test gives (returning through $v0), and a model of Sj stream buffers whose
// interface slots are such fakes.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace guest_fakes {

struct Call {
    u32 address;
    u32 a[8];
};

class Fakes {
public:
    explicit Fakes(testing_support::GuestHarness& h) : h_(h) {}
    // Registers a fake at the address; a handler of nothing returns 0.
    void on(u32 address, std::function<void(GuestContext*)> handler = nullptr, const char* name = "fake");
    // A fake that returns a fixed value.
    void value(u32 address, u32 v) { on(address, [v](GuestContext* ctx) { guest::ret(ctx, v); }); }
    std::vector<Call> calls_to(u32 address) const;
    size_t count(u32 address) const { return calls_to(address).size(); }
    // Position of the first call to the address in the whole record, or -1.
    int order(u32 address) const;
    std::vector<Call> calls;

private:
    static void dispatch(GuestContext* ctx, u32 address);
    testing_support::GuestHarness& h_;
    std::map<u32, std::function<void(GuestContext*)>> handlers_;
    static Fakes* current_;
};

// The CRI file system's chunk split at its address: the first part limited to n bytes, the rest
// after it (address 0 and count 0 when nothing remains).
void fake_chunk_split(Fakes& fakes, u32 address);

// An Sj stream buffer: a ring of guest memory with two lines (0 free space, 1 data), each the
// run of bytes from its start, so that chunks taken from a line's front and given back or
// appended keep the two lines consistent as the CRI buffers do.
struct SjModel {
    u32 object = 0;  // the guest address of the buffer (its word +0 the interface table)
    u32 base = 0, size = 0;
    u32 start[2] = {0, 0};
    u32 count[2] = {0, 0};
    u32 resets = 0;
    u32 put_total[2] = {0, 0};  // running count of bytes put on each line
};

class SjBuffers {
public:
    // The interface table lives at `table` and its slots at `slots` .. slots + 40.
    SjBuffers(Fakes& fakes, u32 table, u32 slots);
    // A buffer object at `object` over the ring [base, base + size), all of it free space.
    SjModel& make(GuestContext* ctx, u32 object, u32 base, u32 size);
    // Appends bytes to the data line (as a producer does).
    void fill(GuestContext* ctx, SjModel& m, const std::vector<u8>& bytes);
    SjModel& at(u32 object) { return buffers_.at(object); }

private:
    Fakes& fakes_;
    u32 table_;
    std::map<u32, SjModel> buffers_;
};

}  // namespace guest_fakes
