// Shared fixture of the text and archive area's tests: guest memory, the test program's own
// table (every linked guest function at its address, so that computed calls reach them) with
// host fakes of the game heap, the guest array routines and the interrupt pair, a recorder for
// the calls into areas that are not linked, and small helpers for vectors, matrices and tables.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "guest/text_archive/text_archive.h"
#include "tests/guest/text_archive/ta_functions.h"
#include "tests/support/guest_harness.h"

namespace ta_test {

struct Call {
    u32 address;
    u32 a[8];
    f32 f[4];
    u32 stack0;  // the caller's first stack word, where a ninth argument lies
};
extern std::vector<Call> g_calls;
extern std::map<u32, u32> g_results;  // what a recorder at an address answers
extern u32 g_heap_next;
extern u32 g_heap_fail_at;  // the n-th allocation (1-based) answers 0; 0 = never
extern u32 g_heap_count;
extern std::vector<u32> g_freed;  // blocks given to either release entry

std::vector<Call> calls_to(u32 address);
u32 count_of(u32 address);
void record(GuestContext* ctx, u32 address);
void recorder_body(GuestContext* ctx, u32 entry);  // records and answers g_results[entry]
// Runs as the release (0 European, 1 Japanese) over the area's table of it alone, without fakes.
void use_release(testing_support::GuestHarness& h, int release);

class TaTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    void fake(u32 address, GuestFunction fn, const char* name = "fake") { h.add(address, fn, name, 4); }
    void recorder(u32 address, u32 result = 0);
    // Zeroed test memory of its own (not the heap), 16-byte aligned.
    u32 mem(u32 bytes);
    // A class table in guest memory whose slot `slot` names `target`.
    void slot(u32 table, u32 slot, u32 target) { ::st<u32>(ctx(), table + slot, target); }
    void put_vec(u32 a, f32 x, f32 y, f32 z, f32 w);
    std::vector<f32> vec(u32 a);
    void put_matrix(u32 a, const std::vector<f32>& m);
    std::vector<f32> matrix(u32 a);
    void put_string(u32 a, const std::string& s);
    // The display: frame buffers 0 and 1 and the depth buffer at word addresses, and the half
    // index; and the engine's screen rectangle.
    void display(u32 half, u32 base0, u32 base1, s32 width, s32 height);
    void screen(s32 x, s32 y, s32 w, s32 h);
    u32 fb[3] = {}, halves = 0, engine = 0;
    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00600000;
};

}  // namespace ta_test
