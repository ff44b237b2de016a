// Test harness for guest functions: guest memory, a test table of the test's own guest
// functions (or host fakes at the addresses a function calls) and a fresh register file.
#pragma once
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "runtime/functions.h"
#include "runtime/guest.h"

namespace testing_support {

// The runtime's and the port's own tests run synthetic programs at addresses of their choosing,
// not the game's program: their harness takes every address as outside the program.
struct SyntheticProgram {};
inline constexpr SyntheticProgram synthetic_program{};

class GuestHarness {
public:
    GuestHarness();
    explicit GuestHarness(SyntheticProgram);
    // Selects no table and leaves no release identified (index -1, no address row), so no fixture
    // restores the release it chose.
    ~GuestHarness();

    // Installs the records (in any order) as the selected table. A record at an address inside the
    // program's code where the program's table of the selected release has no record fails the
    // test, naming the address: a fake there would hide a call into nothing. Addresses outside the
    // program's code (synthetic class tables and data) and addresses marked outside the program are
    // taken.
    void install(std::vector<GuestFunctionRecord> records);
    // The same, leaving out the records at addresses inside the program's code where the program's
    // table of the selected release has no function (a fixture's fakes of other areas' functions);
    // returns the pattern of the calls into nothing a run through those would end in
    // (calls_into_nothing), empty when none was left out.
    std::string install_where_present(std::vector<GuestFunctionRecord> records);
    void add(u32 address, GuestFunction fn, const char* name, u32 size = 4);
    // add where the check takes the record; otherwise nothing is added and the call into nothing a
    // run through it would end in joins `gap` (as install_where_present gives it).
    void add_where_present(u32 address, GuestFunction fn, const char* name, std::string& gap);
    // Addresses that stand for something outside the program (a host hook, a data word, a function of
    // a synthetic program): install and add take records there.
    void outside_program(std::initializer_list<u32> addresses);
    // The same for every address from lo up to hi: a synthetic program of the runtime's own tests.
    void outside_program(u32 lo, u32 hi);
    // From now on every call through the table returns with the argument registers ($a0-$t3,
    // $f12-$f19) changed, as a callee may leave them: a function that reads an argument after a
    // call then reads what the callee left, as it would on the console.
    void clobber_arguments_after_calls();

    // A zeroed context with $sp near the top of main memory.
    GuestContext ctx{};
    void reset_context();

private:
    void check(const GuestFunctionRecord& record) const;
    void select(std::vector<GuestFunctionRecord> records);
    static void clobbering_call(GuestContext* ctx, u32 entry);
    std::vector<GuestFunctionRecord> records_;
    std::vector<GuestFunctionRecord> clobbering_;  // the selected table while calls clobber
    std::set<u32> outside_;
    std::vector<std::pair<u32, u32>> outside_spans_;
};

// Whether the program's table of release r (0 EU, 1 JP) has a record at the address.
bool program_has(int r, u32 address);
// The Japanese address of the body that the European table records at `eu` (a function or an
// entry of one head at each release's address, or a European body's Japanese variant); 0 where
// the Japanese table has no record of it.
u32 program_twin(u32 eu);
// Of the functions a test's run calls, those at addresses the program's table of release r lacks,
// as a pattern the fatal dump of a call to any of them matches ("call to 001953A0|..."); empty
// when the program has them all. A test runs its steps where it is empty, and otherwise shows the
// run ending in that call into nothing.
std::string calls_into_nothing(int r, std::initializer_list<u32> called);
// The fatal dump's line for a datum of the European program at `eu` whose Japanese address is not
// known, as a death test's pattern: "<what>: the Japanese address of the guest data at 0x004A9830
// is not known" (`what` holds no pattern characters).
std::string unknown_japanese_datum(const char* what, u32 eu);
// Whether the address lies in the program's code (the span its functions cover in either release).
bool in_program_code(u32 address);

// Runs a test's steps (a braced body) where `gap` is empty; otherwise shows them ending in one of
// its calls into nothing (the death test names the missing function).
#define KV_RUN_OR_STOP(gap, ...)                 \
    do {                                         \
        auto kv_steps_ = [&]() __VA_ARGS__;      \
        if ((gap).empty()) {                     \
            kv_steps_();                         \
        } else {                                 \
            EXPECT_DEATH(kv_steps_(), (gap));    \
        }                                        \
    } while (0)
// Whether a fixture may put a fake at the address in release r: outside the program's code, or where
// the program has a function there; every address while the test program's fakes are unchecked.
bool fake_allowed(int r, u32 address);

}  // namespace testing_support
