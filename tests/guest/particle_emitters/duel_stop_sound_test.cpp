// The duel script task's release through game sound's real bank stop: the cue bank's sounds are
// stopped with the driver's command 106 carrying the stop parameter 0, and the bank's slots are
// cleared.
#include "guest/game_sound/game_sound.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001CB660);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 TASK = 0x00600000, LIST = 0x00601000, BANK = 0x00602000, SLOTS = 0x00603000, QUEUED = 0x00604000;

class DuelStopSoundTest : public engine_test::EngineTest {};

TEST_F(DuelStopSoundTest, TheReleaseSendsTheBankStopWithParameter0) {
    GuestContext* c = ctx();
    for (u32 a : {0x00139F30u, 0x0010F6A0u, 0x0010F680u}) recorder(a);  // the Task destructor, the sender's semaphore
    st<u32>(c, TASK + 108, LIST);
    st<u32>(c, LIST + 4, BANK);
    SoundBank::bank_id.set(c, BANK, 0x30005);
    SoundBank::slot_count.set(c, BANK, 3);
    for (u32 i = 0; i < 3; ++i) st<u32>(c, BANK + SoundBank::slots + 4 * i, 900 + i);
    SoundBank::reserved.set(c, BANK, 0x07);
    // One free command slot; the queue is busy, so the command waits behind its head.
    SsdClientState::slots.set(c, k_ssd, SLOTS);
    SsdClientState::slot_count.set(c, k_ssd, 1);
    SsdClientState::queue_head.set(c, k_ssd, QUEUED);
    call(c, func_001CB660, 0, TASK, 0x10000u);  // destroyed, not freed: the flags stay in $a1 up to the stop
    EXPECT_EQ(SsdCommandPacket::next.get(c, QUEUED), SLOTS);
    EXPECT_EQ(SsdCommandPacket::command.get(c, SLOTS), 106u);
    u32 header = SLOTS + SsdCommandPacket::header;
    EXPECT_EQ(SsdRequestHeader::w0.get(c, header), 5u);  // the driver bank id's low half
    EXPECT_EQ(SsdRequestHeader::w1.get(c, header), 0u);  // the stop parameter
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld<u32>(c, BANK + SoundBank::slots + 4 * i), 0u) << i;
    EXPECT_EQ(SoundBank::reserved.get(c, BANK), 0u);
    EXPECT_EQ(ld<u32>(c, TASK + 108), 0u);
}

}  // namespace
