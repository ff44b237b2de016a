// Sound banks over fakes of the driver's command stubs' sender, the options record and the
// archive reader: voice ranges, play with its cap, volume and pan, the ring, stops, the query,
// destruction, the load state machine and the driver start.
#include "tests/guest/game_sound/gs_test.h"

namespace gs_test {
namespace {

using namespace guest;

constexpr u32 OPTIONS = 0x00539D08;
constexpr u32 S = SsdClientState::address;

// Lets the real client code build its command packets and replaces only the final send. Tests
// compare commands_, where entry 0 is the command number and entries 1 to 4 are the packet's words
// at offsets 16 to 28.
class SoundBankTest : public GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        on(0x002C5110, [](GuestContext*) { return OPTIONS; });
        on(0x002C5250, [this](GuestContext* c) {
            ret_f(c, effect_factor_);
            // The result is a float, but dispatch also stores what a behaviour returns as the
            // integer result. Handing back the present V0 leaves that register as it was.
            return (u32)reg(c, V0);
        });
        // Commands reach the client's sender, which has sixteen slots and no driver: the packets
        // it would send are what the tests read.
        SsdClientState::rpc_buffer.set(ctx(), S, 0x00900000);
        SsdClientState::slots.set(ctx(), S, 0x00910000);
        SsdClientState::slot_count.set(ctx(), S, 16);
        SsdClientState::sequence.set(ctx(), S, 1);
        on(0x00112A28, [this](GuestContext* c) {
            u32 b = 0x00900000;
            commands_.push_back({ld<u16>(c, b), ld<u32>(c, b + 16), ld<u32>(c, b + 20), ld<u32>(c, b + 24), ld<u32>(c, b + 28)});
            // The driver answers at once.
            st<u16>(c, b, ld<u16>(c, b));
            // The reply goes into the packet itself: the byte at 2 is cleared and the answer goes
            // to offset 4. The completion function then runs inside the send, so a caller that
            // waits for its answer finds it there already.
            st<u8>(c, b + 2, 0);
            st<u32>(c, b + 4, answer_);
            run(c, func_00241A48, ld<u32>(c, reg(c, SP)));  // the end argument, from the first stack word
            return 0u;
        });
    }
    // Construction and the slot count are two steps. The bank still has the driver id -1
    // afterwards, so a test must set bank_id before it can play.
    u32 new_bank(u32 slots = 8) {
        u32 bank = mem(SoundBank::size_of);
        run(ctx(), func_001B6630, bank);
        run(ctx(), func_001B6510, bank, slots);
        return bank;
    }
    // Advances the 16-bit frame stamp, which starts a new count of play requests on a bank.
    void next_frame() { st<u16>(ctx(), gs_frame_stamp, (u16)(ld<u16>(ctx(), gs_frame_stamp) + 1)); }
    std::vector<std::vector<u32>> commands_;
    f32 effect_factor_ = 1.0f;
    u32 answer_ = 0;
};

TEST_F(SoundBankTest, ConstructionGivesEachLiveBankItsOwnVoices) {
    u32 a = new_bank(), b = new_bank();
    EXPECT_EQ(SoundBank::first_voice.get(ctx(), a), 0u);
    EXPECT_EQ(SoundBank::first_voice.get(ctx(), b), 256u);
    EXPECT_EQ(SoundBank::bank_id.get(ctx(), a), -1);
    EXPECT_EQ(SoundBank::table.get(ctx(), a), 0x004CD850u);
    EXPECT_EQ(ld<u16>(ctx(), gs_live_banks), 2u);
    run(ctx(), func_001B6550, a, 0u);
    EXPECT_EQ(ld<u16>(ctx(), gs_live_banks), 1u);
    // Ranges are 256 voices apart, and a new bank takes the lowest free one. Deriving it from the
    // live count, 1 here, would give 256 and collide with bank b.
    u32 c = new_bank();
    EXPECT_EQ(SoundBank::first_voice.get(ctx(), c), 0u) << "the range the destroyed bank held, not bank b's";
    u32 d = new_bank();
    EXPECT_EQ(SoundBank::first_voice.get(ctx(), d), 512u);
}

// The Japanese constructor stores the Japanese class table and ends at the live bank count, which
// has no Japanese address.
TEST_F(SoundBankTest, TheJapaneseConstructionStopsAtTheLiveBankCount) {
    // Set after SetUp installed the functions. The next test's SetUp puts the index back to 0.
    g_release_index = 1;
    EXPECT_DEATH(run(ctx(), func_001B6630, mem(SoundBank::size_of)),
                 testing_support::unknown_japanese_datum("the live sound bank count", 0x004FF98C));
}

TEST_F(SoundBankTest, PlayIssuesOnTheRingsVoiceWithTheScaledVolume) {
    u32 bank = new_bank();
    SoundBank::bank_id.set(ctx(), bank, 3);
    effect_factor_ = 0.5f;
    // The returned handle holds the voice in its upper half and the sound in its lower: the second
    // play returns 0x1000D, voice 1 with sound 13. The volume sent is 127 * 0.5 = 63.5, cut to 63.
    EXPECT_EQ(run(ctx(), func_001B5FF0, bank, 12u, 127u, 40u), (0u << 16) | 12u);
    EXPECT_EQ(run(ctx(), func_001B5FF0, bank, 13u, 127u, 40u), (1u << 16) | 13u);
    ASSERT_EQ(commands_.size(), 2u);
    EXPECT_EQ(commands_[0], (std::vector<u32>{97, (3u << 16) + 12, 0, 63, 40}));
    // The slot keeps the bank id and sound as one key, not the voice, since the voice follows from
    // the slot's position.
    EXPECT_EQ(ld<u32>(ctx(), bank + SoundBank::slots), (3u << 16) + 12);
    EXPECT_EQ(SoundBank::ring.get(ctx(), bank), 2u);
    effect_factor_ = 0.0f;
    run(ctx(), func_001B5FF0, bank, 14u, 127u, 40u);
    EXPECT_EQ(commands_.back()[3], 0u) << "volume 0 is still sent";
}

TEST_F(SoundBankTest, MonoOutputForcesPan63) {
    u32 bank = new_bank();
    SoundBank::bank_id.set(ctx(), bank, 1);
    st<s32>(ctx(), OPTIONS + 12, 1);
    // The options word at 12 selects mono output. Left, centre and right are tried, so a pan that
    // was passed on would show.
    for (u32 pan : {0u, 64u, 127u}) run(ctx(), func_001B5FF0, bank, 5u, 127u, pan);
    for (const auto& c : commands_) EXPECT_EQ(c[4], 63u);
}

TEST_F(SoundBankTest, ANinthRequestInOneFrameOnAnEightSlotBankIsRefused) {
    u32 bank = new_bank(8);
    SoundBank::bank_id.set(ctx(), bank, 2);
    // Sounds start at 1 here because a result of 0 means refused, and voice 0 with sound 0 would
    // look the same.
    for (u32 i = 0; i < 8; ++i) EXPECT_NE(run(ctx(), func_001B5FF0, bank, 1u + i, 127u, 64u), 0u) << i;
    EXPECT_EQ(run(ctx(), func_001B5FF0, bank, 9u, 127u, 64u), 0u);
    EXPECT_EQ(run(ctx(), func_001B5FF0, bank, 9u, 127u, 64u), 0u);
    EXPECT_EQ(commands_.size(), 8u) << "a refused request sends nothing";
    EXPECT_EQ(SoundBank::requests.get(ctx(), bank), 10u) << "refused requests count too";
    next_frame();
    // The count belongs to the frame stamp, so the same request passes once the stamp has changed.
    EXPECT_NE(run(ctx(), func_001B5FF0, bank, 9u, 127u, 64u), 0u);
}

TEST_F(SoundBankTest, RequestsWithoutABankOrSoundSendNothing) {
    u32 bank = new_bank();
    EXPECT_EQ(run(ctx(), func_001B5FF0, bank, 1u, 127u, 64u), 0u) << "no driver bank id";
    SoundBank::bank_id.set(ctx(), bank, 1);
    EXPECT_EQ(run(ctx(), func_001B5FF0, bank, 0u, 127u, 64u), 0u);
    EXPECT_TRUE(commands_.empty());
}

TEST_F(SoundBankTest, ASlotStillPlayingIsStoppedFirst) {
    u32 bank = new_bank(1);
    SoundBank::bank_id.set(ctx(), bank, 1);
    run(ctx(), func_001B5FF0, bank, 5u, 127u, 64u);
    // The new frame restarts the request count, so the second play cannot be turned away by the
    // cap and has to deal with the occupied slot.
    next_frame();
    run(ctx(), func_001B5FF0, bank, 6u, 127u, 64u);
    ASSERT_EQ(commands_.size(), 3u);
    // The last element is compared with itself, which leaves that packet word unchecked. The other
    // tests do the same for words they do not test.
    EXPECT_EQ(commands_[1], (std::vector<u32>{105, (1u << 16) + 5, 0, 0, commands_[1][4]}));
    EXPECT_EQ(commands_[2][0], 97u);
}

TEST_F(SoundBankTest, TheRingSkipsReservedSlots) {
    u32 bank = new_bank(4);
    SoundBank::bank_id.set(ctx(), bank, 1);
    // The mask 0x6 reserves slots 1 and 2. The play uses slot 0, and the ring then steps over both
    // to 3.
    SoundBank::reserved.set(ctx(), bank, 0x6);
    run(ctx(), func_001B5FF0, bank, 5u, 127u, 64u);
    EXPECT_EQ(SoundBank::ring.get(ctx(), bank), 3u);
    SoundBank::reserved.set(ctx(), bank, 0xF);
    // With the mask 0xF no slot is free, so the search has to end somewhere: the play uses slot 1
    // and the ring moves to 2.
    SoundBank::ring.set(ctx(), bank, 1);
    run(ctx(), func_001B5FF0, bank, 5u, 127u, 64u);
    EXPECT_EQ(SoundBank::ring.get(ctx(), bank), 2u) << "every slot reserved: one step";
    // Reserve marks the slots that play a sound.
    SoundBank::reserved.set(ctx(), bank, 0);
    run(ctx(), func_001B5C20, bank, 5u);
    EXPECT_EQ(SoundBank::reserved.get(ctx(), bank), 0x3u) << "slots 0 and 1 play it";
}

TEST_F(SoundBankTest, StopByHandleClearsTheSlotOfItsVoice) {
    u32 bank = new_bank(4);
    SoundBank::bank_id.set(ctx(), bank, 2);
    u32 first = run(ctx(), func_001B5FF0, bank, 7u, 127u, 64u);
    u32 second = run(ctx(), func_001B5FF0, bank, 7u, 127u, 64u);
    commands_.clear();
    // Both slots hold the same key, bank 2 with sound 7, so only the voice in the handle's upper
    // half tells them apart. Voice 1 picks slot 1, and 250 goes out as the time argument.
    run(ctx(), func_001B5E90, bank, second, 250u);
    ASSERT_EQ(commands_.size(), 1u);
    EXPECT_EQ(commands_[0], (std::vector<u32>{105, (2u << 16) | 7, second >> 16, 250, commands_[0][4]}));
    EXPECT_EQ(ld<u32>(ctx(), bank + SoundBank::slots), (2u << 16) | 7) << "the first voice keeps playing";
    EXPECT_EQ(ld<u32>(ctx(), bank + SoundBank::slots + 4), 0u);
    run(ctx(), func_001B5E90, bank, first, 0u);
    EXPECT_EQ(ld<u32>(ctx(), bank + SoundBank::slots), 0u);
    commands_.clear();
    run(ctx(), func_001B5E90, bank, first, 0u);
    EXPECT_TRUE(commands_.empty()) << "a key that matches no slot sends nothing";
}

TEST_F(SoundBankTest, StopAll) {
    u32 bank = new_bank(4);
    // Only the low 16 bits of the id reach the driver: 0x10002 is sent as 2.
    SoundBank::bank_id.set(ctx(), bank, 0x10002);
    run(ctx(), func_001B5FF0, bank, 7u, 127u, 64u);
    SoundBank::reserved.set(ctx(), bank, 1);
    commands_.clear();
    // A handle of 0 means the whole bank: one command 106 is sent, and the slots and the reserved
    // mask are cleared.
    run(ctx(), func_001B5E90, bank, 0u, 250u);
    ASSERT_EQ(commands_.size(), 1u);
    EXPECT_EQ(commands_[0][0], 106u);
    EXPECT_EQ(commands_[0][1], 2u);
    EXPECT_EQ(commands_[0][2], 250u);
    EXPECT_EQ(ld<u32>(ctx(), bank + SoundBank::slots), 0u);
    EXPECT_EQ(SoundBank::reserved.get(ctx(), bank), 0u);
    // Without a driver bank id the stop does nothing, stop all still clears.
    SoundBank::bank_id.set(ctx(), bank, -1);
    st<u32>(ctx(), bank + SoundBank::slots, 9);
    commands_.clear();
    run(ctx(), func_001B5E90, bank, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), bank + SoundBank::slots), 9u);
    // This is the stop-all function called directly. It clears the slots even without a driver
    // bank, where the stop by handle returned early and left the 9 in place.
    run(ctx(), func_001B5E20, bank, 0u);
    EXPECT_EQ(ld<u32>(ctx(), bank + SoundBank::slots), 0u);
    EXPECT_TRUE(commands_.empty());
}

TEST_F(SoundBankTest, TheQueryAsksTheDriverAndWaitsForItsAnswer) {
    u32 bank = new_bank();
    SoundBank::bank_id.set(ctx(), bank, 4);
    answer_ = 1;
    EXPECT_EQ(run(ctx(), func_001B5F90, bank, (3u << 16) | 9u), 1u);
    EXPECT_EQ(commands_[0], (std::vector<u32>{85, (4u << 16) + 9, 3, commands_[0][3], commands_[0][4]}));
    // Only the answer 1 counts as playing; 2 gives 0.
    answer_ = 2;
    EXPECT_EQ(run(ctx(), func_001B5F90, bank, 9u), 0u);
}

TEST_F(SoundBankTest, AViewPlaysOnItsOwnVoicesAndUnloadsNothing) {
    u32 source = new_bank(6);
    SoundBank::bank_id.set(ctx(), source, 5);
    SoundBank::data_handle.set(ctx(), source, 8);
    u32 view = new_bank(2);
    // The view takes over the source's slot count, 6 in place of its own 2, and counts as loaded
    // with state 7, but keeps its own voice range from 256.
    run(ctx(), func_001B5C90, view, source);
    EXPECT_EQ(SoundBank::slot_count.get(ctx(), view), 6u);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), view), 7u);
    EXPECT_EQ(SoundBank::first_voice.get(ctx(), view), 256u);
    EXPECT_EQ(run(ctx(), func_001B5FF0, view, 1u, 127u, 64u) >> 16, 256u);
    commands_.clear();
    run(ctx(), func_001B6550, view, 0u);
    EXPECT_TRUE(commands_.empty());
    // Only the source owns the driver's data. Its destruction sends 34 with the data handle and
    // then 81 with the bank id, in that order.
    run(ctx(), func_001B6550, source, 0u);
    ASSERT_EQ(commands_.size(), 2u);
    EXPECT_EQ(commands_[0][0], 34u);
    EXPECT_EQ(commands_[0][1], 8u);
    EXPECT_EQ(commands_[1][0], 81u);
    EXPECT_EQ(commands_[1][1], 5u);
    // Destroying a null bank returns 0, even with the flag that asks for freeing.
    EXPECT_EQ(run(ctx(), func_001B6550, 0u, 1u), 0u);
}

// ---- Loading -------------------------------------------------------------------------------------

constexpr u32 READER_DELETE = 0x01F00400, READER_OPEN = 0x01F00404, READER_READ = 0x01F00408,
              READER_PENDING = 0x01F0040C, READER_CLOSE = 0x01F00410, READER_SIZE = 0x01F00414;

// Adds a fake archive reader and a small package in guest memory, and a sender that answers by
// command number. Tests call start once and then step repeatedly, as the game would per frame, and
// change pending_ or call acknowledge to let a waiting state go on.
class BankLoadTest : public SoundBankTest {
protected:
    void SetUp() override {
        SoundBankTest::SetUp();
        // The ResourcePackage table of the executable's data, with the test's reader behind it.
        const u32 vt = 0x004C96B0;
        for (auto [slot, target] : {std::pair<u32, u32>{0x08, READER_DELETE}, {0x0C, READER_OPEN}, {0x14, READER_READ},
                                    {0x18, READER_PENDING}, {0x1C, READER_CLOSE}, {0x20, READER_SIZE}}) {
            st<u32>(ctx(), vt + slot, target);
            fake(target);
        }
        package_ = mem(0x400);
        st<u32>(ctx(), package_ + 0x100, 0x200);  // entry 0: the bank header
        st<u32>(ctx(), package_ + 0x104, 0x300);  // entry 1: the sound data
        // The word at 8 is what the upload command must carry as its second argument. The 0x21 at
        // offset 50 is also the number the sender below answers to command 32.
        st<u32>(ctx(), package_ + 0x300 + 8, 0x80);
        st<u16>(ctx(), package_ + 0x300 + 50, 0x21);
        st<u32>(ctx(), package_ + 0x200 + 8, 64);
        // Finishes the read by giving the reader its entry table at 20 and the package base at 24.
        // The entries are offsets, so entry 1 resolves to package_ + 0x300.
        on(READER_READ, [this](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 20, package_ + 0x100);
            st<u32>(c, arg<0>(c) + 24, package_);
            return 0u;
        });
        on(READER_SIZE, [](GuestContext*) { return 0x4000u; });
        on(READER_PENDING, [this](GuestContext*) { return pending_; });
        // The upload's acknowledgement ends the transfer once the driver has the data.
        on(0x00112A28, [this](GuestContext* c) {
            u32 b = 0x00900000;
            u16 command = ld<u16>(c, b);
            commands_.push_back({command, ld<u32>(c, b + 16), ld<u32>(c, b + 20), ld<u32>(c, b + 24), ld<u32>(c, b + 28)});
            st<u8>(c, b + 2, 0);
            // Command 80 answers with the new bank id, 17, and command 32 with the data handle.
            st<u32>(c, b + 4, command == 80 ? 17u : command == 32 ? 0x21u : 0u);
            // Overwriting the command number in the reply makes it look like the answer to some
            // other command.
            if (command == reject_) st<u16>(c, b, 999);
            run(c, func_00241A48, ld<u32>(c, reg(c, SP)));  // the end argument, from the first stack word
            return 0u;
        });
    }
    u32 start(u32 bank) {
        run(ctx(), func_001B62D0, bank, 0x00495000u, 6u);
        return SoundBank::reader.get(ctx(), bank);
    }
    u32 step(u32 bank) { return run(ctx(), func_001B60C0, bank); }
    // Plays the driver's message that the sound data has arrived. Until it is called, a bank stays
    // in state 4.
    void acknowledge() {
        u32 record = mem(64);
        run(ctx(), func_002417C8, record);
    }
    u32 package_ = 0, pending_ = 1, reject_ = 0;
};

TEST_F(BankLoadTest, ABankLoadsThroughItsStates) {
    u32 bank = new_bank();
    // A step returns 1 while work remains and 0 otherwise, so 0 covers both a bank never started
    // and one that has finished. The load state tells them apart.
    EXPECT_EQ(step(bank), 0u) << "never started";
    u32 reader = start(bank);
    ASSERT_NE(reader, 0u);
    EXPECT_EQ(ld<u32>(ctx(), reader + 16), 0x004C96B0u);
    EXPECT_EQ(calls_to(READER_OPEN)[0].a[1], 0x00495000u);
    EXPECT_EQ(calls_to(0x00100320)[0].a[0], 0x4000u);
    auto read = calls_to(READER_READ);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].a[1], SoundBank::image.get(ctx(), bank));
    EXPECT_EQ(SoundBank::load_state.get(ctx(), bank), 1u);
    EXPECT_EQ(step(bank), 1u) << "reading";
    pending_ = 0;
    // One step goes from 1 to 3: the finished read closes the reader, and as the upload lock is
    // free, the bank takes it and sends command 32 at once.
    EXPECT_EQ(step(bank), 1u);
    EXPECT_EQ(calls_to(READER_CLOSE).size(), 1u);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), bank), 3u);
    EXPECT_EQ(ld<u8>(ctx(), gs_upload_lock), 1u);
    ASSERT_EQ(commands_.size(), 1u);
    EXPECT_EQ(commands_[0], (std::vector<u32>{32, package_ + 0x300, 0x80, 6, commands_[0][4]}));
    EXPECT_EQ(SoundBank::data_handle.get(ctx(), bank), 0x21);
    // The reply to command 32 is checked here, and then the transfer itself starts with command
    // 195.
    EXPECT_EQ(step(bank), 1u);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), bank), 4u);
    EXPECT_EQ(commands_.back()[0], 195u);
    EXPECT_EQ(step(bank), 1u) << "the transfer runs until its acknowledgement";
    EXPECT_EQ(SoundBank::load_state.get(ctx(), bank), 4u);
    acknowledge();
    EXPECT_EQ(step(bank), 1u);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), bank), 6u);
    EXPECT_EQ(commands_.back()[0], 80u);
    EXPECT_EQ(commands_.back()[1], package_ + 0x200);
    // The answer to command 80 becomes the bank id. Only now are the reader and the file image
    // given up and the lock released, since the driver's commands point into that image until
    // then.
    EXPECT_EQ(step(bank), 0u);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), bank), 7u);
    EXPECT_EQ(SoundBank::bank_id.get(ctx(), bank), 17);
    EXPECT_EQ(SoundBank::reader.get(ctx(), bank), 0u);
    EXPECT_EQ(SoundBank::image.get(ctx(), bank), 0u);
    EXPECT_EQ(calls_to(READER_DELETE)[0].a[1], 1u);
    EXPECT_EQ(ld<u8>(ctx(), gs_upload_lock), 0u);
    EXPECT_EQ(step(bank), 0u) << "finished";
    EXPECT_NE(run(ctx(), func_001B5FF0, bank, 3u, 127u, 64u), 0u);
}

TEST_F(BankLoadTest, ASecondBankWaitsForTheUploadLock) {
    pending_ = 0;
    u32 a = new_bank(), b = new_bank();
    start(a);
    start(b);
    step(a);
    // The read is complete, but bank a holds the lock, so b stops in state 2 with its image loaded
    // and tries again on each step.
    step(b);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), a), 3u);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), b), 2u);
    step(a);
    acknowledge();
    step(a);
    step(b);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), b), 2u) << "a's registration is not answered yet";
    // This step takes a to its end and frees the lock, so b's next step can begin its upload.
    step(a);
    step(b);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), b), 3u);
}

TEST_F(BankLoadTest, AnUnexpectedReplyStartsTheUploadAgain) {
    pending_ = 0;
    reject_ = 32;
    u32 bank = new_bank();
    start(bank);
    step(bank);
    // The first step sends the upload and the second sees the wrong command number in the reply.
    // The bank then goes back to 2 and drops the lock, so it can retry and other banks are not
    // held up.
    step(bank);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), bank), 2u);
    EXPECT_EQ(ld<u8>(ctx(), gs_upload_lock), 0u);
}

TEST_F(BankLoadTest, DestroyingABankMidUploadReleasesTheLock) {
    pending_ = 0;
    u32 bank = new_bank();
    start(bank);
    step(bank);
    EXPECT_EQ(ld<u8>(ctx(), gs_upload_lock), 1u);
    // The bank is destroyed in state 3 while it holds the lock. No later step would release it, so
    // the destructor has to, and it deletes the reader too.
    run(ctx(), func_001B6550, bank, 0u);
    EXPECT_EQ(ld<u8>(ctx(), gs_upload_lock), 0u);
    EXPECT_EQ(calls_to(READER_DELETE).size(), 1u);
    u32 other = new_bank();
    start(other);
    step(other);
    EXPECT_EQ(SoundBank::load_state.get(ctx(), other), 3u) << "a later load is not stuck in state 2";
}

TEST_F(BankLoadTest, TheDriverStart) {
    // One module fails with -1 and the other loads. The start still makes two load calls and sends
    // its two commands, and reports the failure only in its result.
    on(0x001177B8, [](GuestContext* c) { return arg<0>(c) == 0x00495AB0 ? (u32)-1 : 0u; });
    SsdClientState::flags.set(ctx(), S, k_ssd_bound);  // the client runs already
    EXPECT_EQ(run(ctx(), func_001B63B0), 0u) << "a module that fails gives 0";
    EXPECT_EQ(calls_to(0x001177B8).size(), 2u);
    ASSERT_EQ(commands_.size(), 2u);
    EXPECT_EQ(commands_[0][0], 16u);
    EXPECT_EQ(commands_[0][1], 1u);
    EXPECT_EQ(commands_[1], (std::vector<u32>{20, 0, 0, 0, 0}));
    // An empty behaviour answers 0, which counts as success.
    on(0x001177B8, nullptr);
    EXPECT_EQ(run(ctx(), func_001B64C0), 1u);
    EXPECT_EQ(calls_to(0x001177B8).back().a[0], 0x00495AF0u);
    // The second argument is passed on to the allocator as its second argument.
    run(ctx(), func_001B64A0, 100u, 7u);
    EXPECT_EQ(calls_to(0x00100530).back().a[1], 7u);
}

}  // namespace
}  // namespace gs_test
