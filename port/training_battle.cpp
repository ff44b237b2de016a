// Training battle hooks: life and hit bookkeeping, refills, the suspended time limit, the
// input history, the idle and blocking opponent, and the snapshot the overlay draws.
#include <mutex>

#include "port/hooks.h"
#include "port/port_internal.h"
#include "port/training.h"
#include "runtime/functions.h"
#include "runtime/guest.h"
#include "runtime/release.h"

using guest::reg;
using guest::set_reg;

namespace {

// Guest records.
namespace BattleState {
// Runs the training features on the guest's battle records. The per-frame call notes the battle,
// counts frames, settles pending damage, applies refills and the time limit, then publishes a
// snapshot for readers on other threads. The life hook records a gauge's life, and the next look
// at that gauge turns the drop into a hit. The opponent hook clears the computer's inputs and
// drives its block flag by the same frame count, while the AI gate skips its decisions. The
// working state has no lock; only the snapshot is under the mutex, and the battle address and
// vertical blank are relaxed atomics.
constexpr guest::Field<u16, 846> time_limit;
constexpr u32 fighters = 968;  // two u32 Fighter pointers
constexpr guest::Field<f32, 1884> remaining_time;
}  // namespace BattleState
namespace Fighter {
constexpr guest::Field<u32, 34704> state;
// The gauge record lies inside the fighter, so this offset is added to the fighter's address and
// not loaded through.
constexpr u32 gauge = 34736;
}  // namespace Fighter
namespace GaugeRecord {
constexpr guest::Field<f32, 0> life;
constexpr guest::Field<f32, 4> aurix;
constexpr guest::Field<u16, 8> level;
constexpr guest::Field<u8, 10> state;
}  // namespace GaugeRecord
namespace FighterController {
constexpr guest::Field<u32, 0> fighter;
constexpr guest::Field<u32, 8> class_table;
}  // namespace FighterController

// A gap of exactly 45 frames still continues the combo; 46 starts a new one.
constexpr u32 COMBO_WINDOW = 45;     // frames between hits of one combo
constexpr u32 REFILL_DELAY = 60;     // frames after the last hit before life refills
constexpr u32 BLOCK_HOLD = 30;       // frames of blocking after a return to neutral

// One fighter's damage record. The hit and combo figures outlast the combo and stay on show until
// the next hit or a new gauge.
struct LifeTracker {
    u32 gauge;  // guest address of the GaugeRecord, 0 none
    f32 last_life;  // negative: none recorded
    u32 last_hit_frame;
    f32 hit_damage;
    f32 combo_damage;
    s32 combo_hits;
};

// Progress of "after first hit" blocking for one computer controller. A hold_until of 0 means that
// no hold is running.
struct BlockTracker {
    u32 controller;
    u32 fighter;
    s32 hold_until;
    u32 last_seen;
    s32 hit_seen;
};

// The battle address is kept twice: as the game passed it, and masked for comparison with heap
// addresses. Only the masked copy is cleared when the block is released.
struct BattleHooks {
    u32 frame_battle_state;
    u32 frame_battle_masked;
    u32 last_frame_vblank;
    u32 frame_count;
    LifeTracker life[2];
    u32 saved_battle;
    u16 saved_limit;
    InputHistoryEntry history[INPUT_HISTORY_LENGTH];
    s32 history_count;
    BlockTracker block[2];
};

BattleHooks g_battle;
TrainingSnapshot g_snapshot;
std::mutex g_snapshot_mutex;

KV_INLINE void relaxed_store(u32* word, u32 v) { __atomic_store_n(word, v, __ATOMIC_RELAXED); }
KV_INLINE u32 relaxed_load(const u32* word) { return __atomic_load_n(word, __ATOMIC_RELAXED); }

// Uses up the recorded life, so one drop is counted once even though both the life hook and the
// frame call come here. A recorded 80 and a present 65 make a hit of 15; a rise or no change is
// dropped.
void training_track_life(GuestContext* ctx, LifeTracker* t) {
    if (t->last_life < 0.0f) return;
    f32 now = GaugeRecord::life.get(ctx, t->gauge);
    f32 damage = t->last_life - now;
    t->last_life = -1.0f;
    if (!(damage > 0.0f)) return;
    // The unsigned difference stays right when the frame counter wraps.
    if (g_battle.frame_count - t->last_hit_frame > COMBO_WINDOW) {
        t->combo_hits = 1;
        t->combo_damage = damage;
    } else {
        t->combo_hits += 1;
        t->combo_damage += damage;
    }
    t->last_hit_frame = g_battle.frame_count;
    t->hit_damage = damage;
}

void record_input(u16 word) {
    InputHistoryEntry* h = g_battle.history;
    // The newest entry is at index 0. A changed button word shifts the rest down, and the oldest
    // falls out once the list is full.
    if (g_battle.history_count == 0 || h[0].buttons != word) {
        for (int i = INPUT_HISTORY_LENGTH - 1; i > 0; --i) h[i] = h[i - 1];
        h[0] = {word, 1};
        if (g_battle.history_count < INPUT_HISTORY_LENGTH) ++g_battle.history_count;
    } else if (h[0].frames <= 998) {
        // The count stops at 999, well inside the 16-bit field.
        ++h[0].frames;
    }
}

}  // namespace

void training_frame(GuestContext* ctx) {
    training_ensure_loaded();
    u32 battle = reg(ctx, A0);
    relaxed_store(&g_battle.frame_battle_state, battle);
    // Keeps the offset within 32 MB of main memory, so 0x20345678 becomes 0x00345678.
    relaxed_store(&g_battle.frame_battle_masked, battle & 0x1FFFFFFu);
    relaxed_store(&g_battle.last_frame_vblank, g_port_host.vblank());
    ++g_battle.frame_count;
    bool active = training_active();

    for (int slot = 0; slot < 2; ++slot) {
        LifeTracker* t = &g_battle.life[slot];
        u32 fighter = ld<u32>(ctx, battle + BattleState::fighters + 4 * slot);
        if (fighter == 0) {
            // With no gauge the life hook passes this slot over and the snapshot shows a life of
            // 0.
            t->gauge = 0;
            continue;
        }
        u32 gauge = fighter + Fighter::gauge;
        if (t->gauge != gauge) {
            *t = LifeTracker{};
            t->gauge = gauge;
            // Zero would count as a recorded life, so the fresh tracker needs a negative value.
            t->last_life = -1.0f;
        }
        // Must come before the refill below, which would otherwise hide a drop not yet counted. It
        // runs with training off too, so the read-outs stay current.
        training_track_life(ctx, t);
        if (!active) continue;
        if (training_setting(TRAINING_INFINITE_LIFE) && g_battle.frame_count - t->last_hit_frame >= REFILL_DELAY &&
            GaugeRecord::life.get(ctx, gauge) < 100.0f)
            GaugeRecord::life.set(ctx, gauge, 100.0f);
        if (training_setting(TRAINING_AURIX_FULL) && GaugeRecord::state.get(ctx, gauge) == 0) {
            GaugeRecord::aurix.set(ctx, gauge, 1000.0f);
            GaugeRecord::level.set(ctx, gauge, 3);
        }
    }

    // The time limit is taken out while infinite time is on and put back, with a full clock,
    // when it is turned off in the same battle.
    if (g_battle.saved_battle != battle) {
        g_battle.saved_battle = 0;
        g_battle.saved_limit = 0;
    }
    if (active && training_setting(TRAINING_INFINITE_TIME)) {
        u16 limit = BattleState::time_limit.get(ctx, battle);
        // After the first frame the limit reads 0 because it was taken out here; skipping that
        // case keeps the saved value from being overwritten with 0.
        if (limit != 0) {
            g_battle.saved_battle = battle;
            g_battle.saved_limit = limit;
            BattleState::time_limit.set(ctx, battle, 0);
        }
    } else if (g_battle.saved_battle == battle && battle != 0 && g_battle.saved_limit != 0) {
        BattleState::time_limit.set(ctx, battle, g_battle.saved_limit);
        // The clock restarts from the whole limit: a saved 99 gives 99.0 remaining.
        BattleState::remaining_time.set(ctx, battle, (f32)g_battle.saved_limit);
        g_battle.saved_battle = 0;
        g_battle.saved_limit = 0;
    }

    record_input(g_port_host.pad_word0());

    // Built outside the lock, so the mutex is held only for the final copy.
    TrainingSnapshot s;
    for (int slot = 0; slot < 2; ++slot) {
        const LifeTracker& t = g_battle.life[slot];
        s.life[slot] = t.gauge ? GaugeRecord::life.get(ctx, t.gauge) : 0.0f;
        s.hit_damage[slot] = t.hit_damage;
        s.combo_damage[slot] = t.combo_damage;
        s.combo_hits[slot] = t.combo_hits;
    }
    for (int i = 0; i < INPUT_HISTORY_LENGTH; ++i) s.history[i] = g_battle.history[i];
    s.history_count = g_battle.history_count;
    std::lock_guard<std::mutex> lock(g_snapshot_mutex);
    g_snapshot = s;
}

// First settles the drop since the last recording, then refills at once below 50, without the
// delay the frame call waits for, and records anew.
void training_life_hook(GuestContext* ctx) {
    training_ensure_loaded();
    u32 gauge = reg(ctx, A0);
    for (LifeTracker& t : g_battle.life) {
        if (t.gauge == 0 || t.gauge != gauge) continue;
        training_track_life(ctx, &t);
        if (training_active() && training_setting(TRAINING_INFINITE_LIFE) && GaugeRecord::life.get(ctx, gauge) < 50.0f)
            GaugeRecord::life.set(ctx, gauge, 100.0f);
        // Read after the refill: from 40 refilled to 100, a fall to 88 counts as 12. A recorded 40
        // would make it a rise and lose the hit.
        t.last_life = GaugeRecord::life.get(ctx, gauge);
    }
}

void training_opponent_hook(GuestContext* ctx) {
    training_ensure_loaded();
    if (!training_active() || training_setting(TRAINING_OPPONENT_IDLE) != 1) return;
    u32 controller = reg(ctx, A0);
    if (FighterController::class_table.get(ctx, controller) != g_release_addresses.cpu_controller_vtable) return;

    BlockTracker* slots = g_battle.block;
    // A controller keeps the slot it already has. A new one takes slot 0 if that is empty, else
    // slot 1, replacing whatever was there.
    int which = 0;
    if (slots[0].controller != controller &&
        ((slots[0].controller != 0 && slots[0].controller != controller) || slots[1].controller == controller))
        which = 1;
    BlockTracker* b = &slots[which];

    u32 now = g_battle.frame_count;
    u32 fighter = FighterController::fighter.get(ctx, controller);
    // A new fighter or a gap of more than two frames between calls starts the tracking over, so a
    // hit from an earlier fight does not cause blocking.
    if (b->controller != controller || b->fighter != fighter || now - b->last_seen > 2) {
        *b = BlockTracker{};
        b->controller = controller;
        b->fighter = fighter;
    }
    b->last_seen = now;

    u16 flag = 0;
    s32 block = training_setting(TRAINING_BLOCK);
    if (fighter == 0 || block == 0) {
        b->hit_seen = 0;
    } else if (block == 2) {
        flag = 1;
    } else {
        // States other than 0, 1, 2 and 26 count as being hit and arm the block. State 2 keeps
        // renewing the hold, and 0, 1 and 26 let it run out. Entered at frame 100 straight after a
        // hit, they set hold_until to 130: frames 100 to 129 block, and frame 130 disarms.
        u32 state = Fighter::state.get(ctx, fighter);
        if (state == 2) {
            b->hold_until = (s32)(now + BLOCK_HOLD);
            flag = b->hit_seen != 0;
        } else if (state != 0 && state != 1 && state != 26) {
            b->hit_seen = 1;
            b->hold_until = 0;
            flag = 1;
        } else if (b->hit_seen == 0) {
            flag = 0;
        } else if (b->hold_until == 0) {
            b->hold_until = (s32)(now + BLOCK_HOLD);
            flag = 1;
        } else if ((s32)(now - (u32)b->hold_until) < 0) {
            flag = 1;
        } else {
            b->hit_seen = 0;
            flag = 0;
        }
    }
    st<u16>(ctx, controller + g_release_addresses.block_flag_offset, flag);
    u32 inputs = controller + g_release_addresses.input_bytes_offset;
    // Cleared in every block setting, so the opponent stays idle apart from the block flag.
    for (u32 i = 0; i < 3; ++i) st<u8>(ctx, inputs + i, 0);
}

// Stands in front of the game's decision function: an idle opponent gets 0 in V0 without the call,
// otherwise the function runs with A0 moved on by 24 and its own result stays in V0.
void training_ai_gate(GuestContext* ctx) {
    training_ensure_loaded();
    if (training_active() && training_setting(TRAINING_OPPONENT_IDLE) == 1) {
        set_reg(ctx, V0, 0);
        return;
    }
    set_reg(ctx, A0, reg(ctx, A0) + 24);
    set_reg(ctx, RA, 0);
    guest_call(ctx, g_release_addresses.ai_decision_fn);
}

int battle_state_known() { return relaxed_load(&g_battle.frame_battle_masked) != 0 ? 1 : 0; }

void battle_state_forget(u32 address) {
    u32 battle = relaxed_load(&g_battle.frame_battle_masked);
    // Quick rejection before the heap scan: the battle object must start at or at most 0x10000
    // bytes above the released address.
    if (battle == 0 || battle < address || battle - address > 0x10000) return;
    // A heap header between the released block and the battle object: it lies in a later
    // block and stays.
    for (u32 a = (address + 16) & ~15u; a <= battle; a += 16)
        if (ram_is_heap_magic(a)) return;
    relaxed_store(&g_battle.frame_battle_masked, 0);
}

void training_snapshot_copy(TrainingSnapshot* out) {
    std::lock_guard<std::mutex> lock(g_snapshot_mutex);
    *out = g_snapshot;
}

u32 training_frame_battle_state() { return relaxed_load(&g_battle.frame_battle_state); }
u32 training_last_frame_vblank() { return relaxed_load(&g_battle.last_frame_vblank); }

// Clears the snapshot as well, under its mutex, because a reader may be copying it.
void battle_hooks_reset() {
    g_battle = BattleHooks{};
    std::lock_guard<std::mutex> lock(g_snapshot_mutex);
    g_snapshot = TrainingSnapshot{};
}
