// Shared by the IOP tests: a fresh IOP side per test, IOP programs at fixed addresses, host
// functions on stub addresses, and log capture.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "iop/iop.h"
#include "iop/iop_cpu.h"
#include "iop/iop_mem.h"
#include "iop/irx.h"
#include "tests/fixtures/irx_builder.h"

namespace iop_test {

// Where test programs are placed: below the system memory pool, away from the command area.
inline constexpr u32 CODE = 0x4000;
// Results that programs store for the test to read.
inline constexpr u32 RESULTS = 0x8000;
// Host function stubs that test programs jal to.
inline constexpr u32 STUBS = 0xA000;
inline constexpr u32 STACK_TOP = 0x2FF00;

inline u32 rd32(u32 address) { return iop_read32(address); }
inline void wr32(u32 address, u32 value) { iop_write32(address, value); }

// Copies the program to its origin.
inline void place(fixtures::MipsAssembler& a, u32 origin = CODE) {
    std::vector<uint32_t> words = a.finish(origin);
    iop_copy_in(origin, words.data(), (u32)words.size() * 4);
}

// A host function at the next stub address, as a label that programs can jal to.
class Stubs {
public:
    u32 add(IopHostFunction fn) {
        u32 address = STUBS + 8 * count_++;
        iop_register_host_function(address, fn);
        return address;
    }

private:
    u32 count_ = 0;
};

// A fresh IOP side per test, wired to the kernel, the DMA controller and the sound side as
// start-up wires it. Module loads do not start the "iop-clock" thread here: the tests drive the
// IOP clock themselves, block by block.
class IopTest : public ::testing::Test {
protected:
    void SetUp() override {
        iop_connect();
        iop_reset();
        iop_set_clock_start(0);
    }
    void TearDown() override { iop_reset(); }
};

// A scratch file of this test process: test processes run side by side.
inline std::string temp_path(const char* tag) {
    return ::testing::TempDir() + "kvoran_iop_" + std::to_string(getpid()) + "_" + tag;
}

// Runs f with standard error captured and returns what it printed.
inline std::string captured(const std::function<void()>& f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

inline int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

}  // namespace iop_test
