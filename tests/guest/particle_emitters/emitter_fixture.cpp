#include "tests/guest/particle_emitters/emitter_test.h"

extern const GuestTableSet g_emitters_guest_tables;

namespace emitter_test {

const GuestTableSet& EmitterTest::tables() { return g_emitters_guest_tables; }

void EmitterTest::SetUp() {
    FakeAreaTest::SetUp();
    random_.clear();
    random_next_ = 0;
    on(k_random, [this](GuestContext*) { return random_next_ < random_.size() ? random_[random_next_++] : 0u; });
}

void EmitterTest::random_values(std::vector<u32> v) {
    random_ = std::move(v);
    random_next_ = 0;
}

std::vector<u32> EmitterTest::faked() {
    return {0x00100670, 0x00100530, 0x00100300, 0x001004B0, 0x00100430, k_random,
            0x0018D950, 0x0018C420, 0x0018D010, 0x0018CDA0, 0x0018C3C0, 0x0018C2D0, 0x0018C3E0, 0x0018D7A0,
            0x0018B840, 0x00191BC0, 0x002A27F0, 0x002A27A0, 0x002A1E20, 0x0013AEA0, 0x0013ADA0, 0x00164B80,
            0x001ED930, 0x001ED6F0, 0x001ED570, 0x001ED910, 0x002AD410, 0x002ACFD0};
}

}  // namespace emitter_test
