// The EE kernel's calls: the guest's `syscall` instruction lands in ee_syscall, which serves the
// number from a table of operations under the kernel lock. A negative number is the
// interrupt-context form of the same operation: it never switches threads itself.
#include <cstdio>
#include <cstdlib>

#include "runtime/functions.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/kernel_internal.h"
#include "runtime/log.h"
#include "runtime/memory.h"

namespace kernel {
namespace {

// Serves guest system calls in one pass: ee_syscall reads the number from $v1, lets an installed
// override take a non-negative number, and otherwise packs the argument registers into a Call and
// runs one operation under the kernel lock. The operations mostly edit records in g_kernel:
// threads, semaphores, handler slots, alarms and SIF registers. One that must block marks its
// thread as waiting and then gives up the turn through ee_wait_turn; one that readies a thread
// ends in preempt. Once the operation returns, pending interrupts are delivered and the ready
// threads looked at again before the lock is released and $v0 gets the result.
u32 g_gs_imr = 0xFF00;
// Null until a display registers; op_set_gs_crt tests it before the call.
void (*g_display_mode)(u32 interlace, u32 mode, u32 field);

constexpr s32 KE_SEMA_ZERO = -419;
constexpr u32 SYSCALL_MIRROR = 0x800;  // the guest's copy of the override table

// One call's arguments, taken from the low 32 bits of the registers. The sign of the guest's
// number is split off, so one operation can serve both forms and read negative where they differ.
struct Call {
    GuestContext* ctx;
    u32 a0, a1, a2, a3, t0;
    u32 number;  // absolute value
    int negative;
};

using Operation = s32 (*)(const Call& c);

const char* sign(const Call& c) { return c.negative ? "-" : ""; }

// An operation that may have readied a better thread lets it run at once, unless it was called
// from interrupt context.
void preempt(const Call& c) {
    if (!c.negative) ee_preempt_check();
}

// A thread id where 0 names the caller; 0 when there is no such thread.
s32 thread_or_current(u32 id) {
    // Id 0 with no thread holding the turn gives -1, and an id of 0x80000000 or more turns
    // negative in the cast; the range test turns both into 0, as it does for 256 and up.
    s32 t = id == 0 ? current_thread() : (s32)id;
    return t >= 1 && t < MAX_THREADS ? t : 0;
}

// For the calls in which 0 does not stand for the caller: 0 and anything above 255 give 0, which
// the operations take as nothing to do.
s32 bounded_thread(u32 id) { return id >= 1 && id < MAX_THREADS ? (s32)id : 0; }

// The calling guest thread, when it may block here: not from an interrupt handler, and on its
// own host thread.
s32 blockable_caller() {
    s32 cur = current_thread();
    return !delivering() && on_own_host_thread(cur) ? cur : 0;
}

// The mask keeps the shift below 32, where it is defined; cause 33 therefore shares bit 1 with
// cause 1.
u32 bit(u32 cause) { return 1u << (cause & 31); }

// ---- Display, process and interrupt masks --------------------------------------------------

s32 op_set_gs_crt(const Call& c) {
    log_line("kernel", "SetGsCrt(interlace=%u, mode=%u, field=%u)", c.a0, c.a1, c.a2);
    // Only modes 2 and 3 set the blank clock's rate; with any other mode the rate stays as it was,
    // though the display still hears of the call.
    if (c.a1 == 2) set_video_60hz(1);
    else if (c.a1 == 3) set_video_60hz(0);
    if (g_display_mode) g_display_mode(c.a0, c.a1, c.a2);
    return 0;
}

s32 op_exit(const Call& c) {
    log_line("kernel", "Exit(%d)", (s32)c.a0);
    // _Exit runs no exit handlers and need not flush the streams, so the log's last lines are
    // pushed out first.
    fflush(stderr);
    _Exit((int)c.a0);
}

s32 add_handler(EeHandler* table, const char* kind, const Call& c) {
    s32 slot = -1;
    for (s32 i = 0; i < HANDLER_SLOTS; ++i) {
        if (table[i].in_use) continue;
        // The fields are in EeHandler's order, not the registers': a3 is the handler's argument
        // and a2 goes into next. A new handler starts enabled, but its cause still has its own bit
        // in the interrupt mask.
        table[i] = {1, (s32)c.a0, 1, c.a1, c.a3, c.a2};
        slot = i;
        break;
    }
    log_line("kernel", "Add%sHandler(cause %u, %08X %s) = %lld", kind, c.a0, c.a1, guest_function_name(c.a1),
             (long long)slot);
    // The slot index is the handler's id, which the remove calls take in a1; it is -1 when all 64
    // slots are in use.
    return slot;
}

s32 op_add_intc_handler(const Call& c) { return add_handler(g_kernel.intc, "Intc", c); }
s32 op_add_dmac_handler(const Call& c) { return add_handler(g_kernel.dmac, "Dmac", c); }

s32 op_remove_intc_handler(const Call& c) {
    // Removal goes by the slot id alone, and the cause in a0 is not compared. The mask keeps the
    // index inside the 64 slots.
    g_kernel.intc[c.a1 & 63].in_use = 0;
    return 0;
}

s32 op_remove_dmac_handler(const Call& c) {
    g_kernel.dmac[c.a1 & 63].in_use = 0;
    return 0;
}

s32 enable_bit(u32* mask, u32 cause) {
    u32 b = bit(cause), was = *mask & b;
    *mask |= b;
    // The answer tells whether the call changed anything: 1 when the bit was clear before, 0 when
    // the cause was already enabled. disable_bit answers 1 when it was set.
    return was ? 0 : 1;
}

s32 disable_bit(u32* mask, u32 cause) {
    u32 b = bit(cause), was = *mask & b;
    *mask &= ~b;
    return was ? 1 : 0;
}

s32 op_enable_intc(const Call& c) { return enable_bit(&g_kernel.intc_mask, c.a0); }
s32 op_disable_intc(const Call& c) { return disable_bit(&g_kernel.intc_mask, c.a0); }
s32 op_enable_dmac(const Call& c) { return enable_bit(&g_kernel.dmac_mask, c.a0); }
s32 op_disable_dmac(const Call& c) { return disable_bit(&g_kernel.dmac_mask, c.a0); }

s32 op_set_alarm(const Call& c) {
    for (s32 i = 0; i < ALARM_SLOTS; ++i) {
        EeAlarm& a = g_kernel.alarms[i];
        if (a.in_use) continue;
        // The guest gives a distance in scan lines, stored as an absolute count: 100 lines asked
        // for at count 5000 gives target 5100. The sum is 64 bits wide, so a large distance does
        // not wrap.
        a = {1, hsync_count() + c.a0, c.a1, c.a2};
        return i;
    }
    return -1;
}

s32 op_release_alarm(const Call& c) {
    // Ids out of range are ignored, among them the -1 that op_set_alarm returns when no slot is
    // free.
    if (c.a0 < (u32)ALARM_SLOTS) g_kernel.alarms[c.a0].in_use = 0;
    return 0;
}

// ---- Threads ---------------------------------------------------------------------------------

s32 op_create_thread(const Call& c) {
    // Ids start at 1 because 0 means the caller or no thread in these calls; the lowest free
    // record is taken.
    for (s32 id = 1; id < MAX_THREADS; ++id) {
        EeThread& t = g_kernel.threads[id];
        if (t.state != THREAD_FREE) continue;
        u32 generation = t.host_thread;  // kept, so that no earlier host thread mistakes the record for its own
        // Clearing the record also clears host_started, so the first StartThread creates a host
        // thread for it.
        t = EeThread{};
        t.host_thread = generation;
        t.state = THREAD_DORMANT;
        // The guest's block has the layout op_refer_thread_status writes. The words at +0 (status)
        // and +24 (current priority) are not read: a new thread is dormant and begins at its
        // initial priority.
        t.entry = ld<u32>(c.ctx, c.a0 + 4);
        t.stack = ld<u32>(c.ctx, c.a0 + 8);
        t.stack_size = ld<u32>(c.ctx, c.a0 + 12);
        t.gp = ld<u32>(c.ctx, c.a0 + 16);
        t.init_priority = t.priority = ld<s32>(c.ctx, c.a0 + 20);
        t.attr = ld<u32>(c.ctx, c.a0 + 28);
        t.option = ld<u32>(c.ctx, c.a0 + 32);
        // The limit only grows here: taking id 5 while it is 3 makes it 6. The scan in
        // op_signal_sema stops at it, so a thread at or beyond it would never be found.
        if (g_kernel.thread_limit <= id) g_kernel.thread_limit = id + 1;
        log_line("kernel", "CreateThread %d: entry %08X (%s) stack %08X+%X prio %d", id, t.entry,
                 guest_function_name(t.entry), t.stack, t.stack_size, t.priority);
        return id;
    }
    return -1;
}

s32 op_delete_thread(const Call& c) {
    s32 id = bounded_thread(c.a0);
    if (id) {
        g_kernel.threads[id].state = THREAD_FREE;
        // The record can be taken again at once, so its old host thread must learn that it is no
        // longer wanted.
        retire_host_thread(id);
    }
    return 0;
}

s32 op_start_thread(const Call& c) {
    s32 id = bounded_thread(c.a0);
    EeThread& t = g_kernel.threads[id];
    if (!id || t.state == THREAD_FREE) return 0;  // a free record has no entry to start at
    t.start_arg = c.a1;
    make_ready(t);
    // A thread that has exited has host_started at 0 and gets a new host thread here; one that
    // still has its host thread keeps it.
    if (!t.host_started) start_host_thread(id);
    preempt(c);
    return 0;
}

s32 op_exit_thread(const Call& c) {
    s32 id = current_thread();
    // Exiting ends the calling host thread, so it is allowed only where that thread is the guest
    // thread's own and no handler is running on it.
    if (delivering() || !on_own_host_thread(id))
        fatal(c.ctx, "%s outside a guest thread", c.number == 36 ? "ExitDeleteThread" : "ExitThread");
    log_line("kernel", "thread %d exits", id);
    EeThread& t = g_kernel.threads[id];
    // Cleared so that a later StartThread of this id creates a fresh host thread.
    t.host_started = 0;
    // Call 36 frees the record for the next CreateThread, while call 35 leaves it dormant, to be
    // started again. The state must change before the next thread is picked, or this one could
    // still count as ready.
    t.state = c.number == 36 ? THREAD_FREE : THREAD_DORMANT;
    // The turn has to be passed on first, because end_host_thread does not return. It also
    // releases the kernel lock, so the tail of ee_syscall is not reached for this call.
    ee_schedule_next();
    end_host_thread();
}

s32 op_terminate_thread(const Call& c) {
    s32 id = bounded_thread(c.a0);
    if (id) g_kernel.threads[id].state = THREAD_DORMANT;
    return 0;
}

s32 op_change_thread_priority(const Call& c) {
    s32 id = thread_or_current(c.a0);
    if (!id) return 0;
    EeThread& t = g_kernel.threads[id];
    s32 old = t.priority;
    t.priority = (s32)c.a1;
    // A smaller number is a better priority, so raising the caller's own number can make another
    // ready thread the better one.
    preempt(c);
    return old;
}

s32 op_rotate_thread_ready_queue(const Call& c) {
    // Rotating means waiting for a turn, which the interrupt-context form may not do.
    if (c.negative) return 0;
    s32 cur = blockable_caller();
    // Acts only when the guest names the caller's own priority: the caller is made ready anew and
    // waits until its turn comes round. For another priority nothing is reordered.
    if (cur && g_kernel.threads[cur].priority == (s32)c.a0) {
        make_ready(g_kernel.threads[cur]);
        ee_wait_turn(cur);
    }
    return 0;
}

s32 op_release_wait_thread(const Call& c) {
    EeThread& t = g_kernel.threads[c.a0 & 255];
    if ((c.a0 & 255) == 0 || t.state != THREAD_WAITING) return 0;
    // The waiters count must drop along with the wait, or op_signal_sema would go on scanning for
    // a thread that has left. This reads wait_type, so it comes before the line that clears it.
    if (t.wait_type == WAIT_SEMA) --g_kernel.semas[t.wait_id & 255].waiters;
    t.wait_type = WAIT_NONE;
    make_ready(t);
    preempt(c);
    return 0;
}

s32 op_get_thread_id(const Call&) { return current_thread(); }

s32 op_refer_thread_status(const Call& c) {
    s32 id = thread_or_current(c.a0);
    if (!id) return 0;
    const EeThread& t = g_kernel.threads[id];
    int is_current = id == current_thread();
    if (c.a1) {
        // Indexed by ThreadState: free 0, dormant 0x10, ready 2, waiting 4, suspended 8. Running
        // has no stored state; the thread holding the turn is reported as 1 instead.
        static const u32 k_status[] = {0, 0x10, 2, 4, 8};
        u32 status = is_current ? 1 : (t.state >= 0 && t.state <= 4 ? k_status[t.state] : 0);
        const u32 words[12] = {status,
                               t.entry,
                               t.stack,
                               t.stack_size,
                               t.gp,
                               (u32)t.init_priority,
                               (u32)t.priority,
                               t.attr,
                               t.option,
                               (u32)t.wait_type,
                               (u32)t.wait_id,
                               (u32)t.wakeup_count};
        for (u32 i = 0; i < 12; ++i) st<u32>(c.ctx, c.a1 + 4 * i, words[i]);
    }
    return is_current ? 1 : 2;
}

s32 op_sleep_thread(const Call& c) {
    s32 cur = current_thread();
    if (cur <= 0) return 0;
    EeThread& t = g_kernel.threads[cur];
    // Wakeups that came early are used up before any blocking: after two of them the next two
    // sleeps return at once and the third one waits. This also works in a handler, as nothing
    // blocks.
    if (t.wakeup_count >= 1) {
        --t.wakeup_count;
        return 0;
    }
    if (!blockable_caller()) {
        log_line("kernel", "SleepThread() outside a thread would block");
        return 0;
    }
    t.state = THREAD_WAITING;
    t.wait_type = WAIT_SLEEP;
    ee_wait_turn(cur);
    return 0;
}

s32 op_wakeup_thread(const Call& c) {
    u32 id = c.a0 & 255;
    if (!id) return 0;
    EeThread& t = g_kernel.threads[id];
    // Only a thread in SleepThread is woken. One waiting on a semaphore, or not waiting at all,
    // has the wakeup counted for its next sleep.
    if (t.state == THREAD_WAITING && t.wait_type == WAIT_SLEEP) {
        t.wait_type = WAIT_NONE;
        make_ready(t);
        preempt(c);
    } else {
        ++t.wakeup_count;
    }
    return 0;
}

s32 op_cancel_wakeup_thread(const Call& c) {
    s32 id = thread_or_current(c.a0);
    if (!id) return 0;
    s32 old = g_kernel.threads[id].wakeup_count;
    g_kernel.threads[id].wakeup_count = 0;
    return old;
}

s32 op_suspend_thread(const Call& c) {
    s32 id = bounded_thread(c.a0);
    // Only a ready thread can be suspended; a waiting or dormant one keeps its state, and the call
    // still answers 0.
    if (id && g_kernel.threads[id].state == THREAD_READY) g_kernel.threads[id].state = THREAD_SUSPENDED;
    return 0;
}

s32 op_resume_thread(const Call& c) {
    s32 id = bounded_thread(c.a0);
    if (!id || g_kernel.threads[id].state != THREAD_SUSPENDED) return 0;
    make_ready(g_kernel.threads[id]);
    preempt(c);
    return 0;
}

s32 op_setup_thread(const Call& c) {
    EeThread& t = g_kernel.threads[1];
    t.gp = c.a0;
    t.stack_size = c.a2;
    // A stack address of -1 places the stack at the top of the 32 MiB of memory. With size 0x10000
    // it starts at 0x1FF0000, and the stack pointer, 64 bytes below the end, is 0x1FFFFC0.
    t.stack = c.a1 == 0xFFFFFFFFu ? 0x2000000u - c.a2 : c.a1;
    u32 sp = t.stack + t.stack_size - 64;
    log_line("kernel", "SetupThread(gp=%08X, stack=%08X, size=%X) -> sp %08llX", c.a0, c.a1, c.a2,
             (unsigned long long)sp);
    return (s32)sp;
}

s32 op_setup_heap(const Call& c) {
    // A size of -1 lets the heap reach up to thread 1's stack, so SetupThread has to have set that
    // stack before. Otherwise the end is base plus size: 0x300000 and 0x100000 give 0x400000.
    g_kernel.heap_end = c.a1 == 0xFFFFFFFFu ? g_kernel.threads[1].stack : c.a0 + c.a1;
    log_line("kernel", "SetupHeap(%08X, %X) -> end %08X", c.a0, c.a1, g_kernel.heap_end);
    return (s32)g_kernel.heap_end;
}

s32 op_end_of_heap(const Call&) { return (s32)g_kernel.heap_end; }

// ---- Semaphores ----------------------------------------------------------------------------

s32 op_create_sema(const Call& c) {
    for (s32 id = 1; id < MAX_SEMAS; ++id) {
        EeSemaphore& s = g_kernel.semas[id];
        if (s.in_use) continue;
        s.in_use = 1;
        // The block matches the start of what op_refer_sema_status writes; the words at +0 (count)
        // and +12 (waiters) are not read, since they follow from the initial count and an empty
        // queue.
        s.max_count = ld<s32>(c.ctx, c.a0 + 4);
        s.init_count = ld<s32>(c.ctx, c.a0 + 8);
        s.attr = ld<u32>(c.ctx, c.a0 + 16);
        s.option = ld<u32>(c.ctx, c.a0 + 20);
        s.count = s.init_count;
        s.waiters = 0;
        return id;
    }
    return -1;
}

s32 op_delete_sema(const Call& c) {
    g_kernel.semas[c.a0 & 255].in_use = 0;
    return 0;
}

s32 op_signal_sema(const Call& c) {
    s32 id = (s32)(c.a0 & 255);
    EeSemaphore& s = g_kernel.semas[id];
    s32 best = 0;
    if (s.waiters > 0) {
        for (s32 i = 1; i < g_kernel.thread_limit; ++i) {
            const EeThread& t = g_kernel.threads[i];
            if (t.state != THREAD_WAITING || t.wait_type != WAIT_SEMA || t.wait_id != id) continue;
            // The strict comparison gives ties to the lowest id: with threads 2, 3 and 4 waiting
            // at priorities 40, 30 and 30, thread 3 is chosen.
            if (!best || t.priority < g_kernel.threads[best].priority) best = i;
        }
    }
    if (best) {
        EeThread& t = g_kernel.threads[best];
        t.wait_type = WAIT_NONE;
        make_ready(t);
        // The signal goes straight to the chosen thread and count stays as it is. The woken thread
        // takes nothing from count in op_wait_sema, so raising it here as well would let a second
        // thread through.
        --s.waiters;
    } else {
        ++s.count;
    }
    preempt(c);
    return id;
}

s32 op_wait_sema(const Call& c) {
    s32 id = (s32)(c.a0 & 255);
    EeSemaphore& s = g_kernel.semas[id];
    if (s.count > 0) {
        --s.count;
        return id;
    }
    s32 cur = blockable_caller();
    // A handler cannot be parked, so the call is logged and returns with count and waiters
    // untouched.
    if (!cur) {
        log_line("kernel", "WaitSema(%d) outside a thread would block", id);
        return id;
    }
    EeThread& t = g_kernel.threads[cur];
    // The whole wait is recorded before the turn is given up, because op_signal_sema finds its
    // sleepers by state, wait_type and wait_id, and looks for them only while waiters is above 0.
    t.state = THREAD_WAITING;
    t.wait_type = WAIT_SEMA;
    t.wait_id = id;
    ++s.waiters;
    ee_wait_turn(cur);
    return id;
}

s32 op_poll_sema(const Call& c) {
    EeSemaphore& s = g_kernel.semas[c.a0 & 255];
    if (s.count <= 0) return KE_SEMA_ZERO;
    --s.count;
    return (s32)c.a0;
}

s32 op_refer_sema_status(const Call& c) {
    const EeSemaphore& s = g_kernel.semas[c.a0 & 255];
    if (c.a1) {
        st<s32>(c.ctx, c.a1, s.count);
        st<s32>(c.ctx, c.a1 + 4, s.max_count);
        st<s32>(c.ctx, c.a1 + 8, s.init_count);
        st<s32>(c.ctx, c.a1 + 12, s.waiters);
    }
    return (s32)c.a0;
}

// ---- System words, SetSyscall, SIF, memory ---------------------------------------------------

s32 op_get_osd_config_param(const Call& c) {
    st<u32>(c.ctx, c.a0, 0x240);
    return 0;
}

// For calls that need no work here: they answer 0 and, being in the table, are not logged as not
// implemented.
s32 op_accepted(const Call&) { return 0; }

s32 op_gs_get_imr(const Call&) { return (s32)g_gs_imr; }

s32 op_gs_put_imr(const Call& c) {
    u32 old = g_gs_imr;
    g_gs_imr = c.a0;
    return (s32)old;
}

s32 op_set_syscall(const Call& c) {
    log_line("kernel", "SetSyscall(%u, %08X %s)", c.a0, c.a1, guest_function_name(c.a1));
    if (c.a0 <= 255) {
        // ee_syscall takes a nonzero entry as an override, so setting address 0 gives the number
        // back to the kernel.
        g_kernel.syscall_override[c.a0] = c.a1;
        // The guest can read its override from its own memory too: number 100 is mirrored at 0x800
        // + 400 = 0x990.
        st<u32>(c.ctx, SYSCALL_MIRROR + 4 * c.a0, c.a1);
    }
    return 0;
}

s32 op_sif(const Call& c) { return sif_syscalls(c.ctx, c.number, c.negative, c.a0, c.a1); }

s32 op_get_memory_size(const Call&) { return (s32)GUEST_RAM_SIZE; }

struct KernelCall {
    u32 number;
    Operation op;
};

// Neighbouring numbers often share an operation, because the sign in $v1, not the number, selects
// the interrupt-context behaviour. A number must stay below 128: a larger one would index past the
// table while it is built as a constant, and the build would fail. Of two entries with the same
// number, the later one wins.
constexpr KernelCall k_calls[] = {
    {2, op_set_gs_crt},
    {4, op_exit},
    {16, op_add_intc_handler},
    {17, op_remove_intc_handler},
    {18, op_add_dmac_handler},
    {19, op_remove_dmac_handler},
    {20, op_enable_intc},
    {21, op_disable_intc},
    {22, op_enable_dmac},
    {23, op_disable_dmac},
    {24, op_set_alarm},
    {25, op_release_alarm},
    {26, op_enable_intc},
    {27, op_disable_intc},
    {28, op_enable_dmac},
    {29, op_disable_dmac},
    {30, op_set_alarm},
    {31, op_release_alarm},
    {32, op_create_thread},
    {33, op_delete_thread},
    {34, op_start_thread},
    {35, op_exit_thread},
    {36, op_exit_thread},
    {37, op_terminate_thread},
    {38, op_terminate_thread},
    {41, op_change_thread_priority},
    {42, op_change_thread_priority},
    {43, op_rotate_thread_ready_queue},
    {44, op_rotate_thread_ready_queue},
    {45, op_release_wait_thread},
    {46, op_release_wait_thread},
    {47, op_get_thread_id},
    {48, op_refer_thread_status},
    {49, op_refer_thread_status},
    {50, op_sleep_thread},
    {51, op_wakeup_thread},
    {52, op_wakeup_thread},
    {53, op_cancel_wakeup_thread},
    {54, op_cancel_wakeup_thread},
    {55, op_suspend_thread},
    {56, op_suspend_thread},
    {57, op_resume_thread},
    {58, op_resume_thread},
    {60, op_setup_thread},
    {61, op_setup_heap},
    {62, op_end_of_heap},
    {64, op_create_sema},
    {65, op_delete_sema},
    {66, op_signal_sema},
    {67, op_signal_sema},
    {68, op_wait_sema},
    {69, op_poll_sema},
    {70, op_poll_sema},
    {71, op_refer_sema_status},
    {72, op_refer_sema_status},
    {74, op_accepted},
    {75, op_get_osd_config_param},
    {100, op_accepted},
    {104, op_accepted},
    {112, op_gs_get_imr},
    {113, op_gs_put_imr},
    {115, op_accepted},
    {116, op_set_syscall},
    {118, op_sif},
    {119, op_sif},
    {120, op_sif},
    {121, op_sif},
    {122, op_sif},
    {124, op_accepted},
    {126, op_accepted},
    {127, op_get_memory_size},
};

struct OperationTable {
    Operation op[128];
};

// Spreads the pairs into an array indexed by number, so a lookup is one load; numbers without an
// entry stay null and are reported by ee_syscall.
constexpr OperationTable k_operations = [] {
    OperationTable t{};
    for (const KernelCall& c : k_calls) t.op[c.number] = c.op;
    return t;
}();

// An override installed by SetSyscall serves the number in place of the kernel.
int run_override(GuestContext* ctx, u32 number, u32 pc) {
    u32 target = g_kernel.syscall_override[number];
    // An address that is a known guest function runs as guest code, without the kernel lock taken
    // for it, and leaves its own result in $v0. Any other target is skipped with 0 as the result.
    if (find_guest_function(target)) {
        // The guest function returns to the instruction after the syscall: a call at 0x100200 sets
        // $ra to 0x100204, sign-extended to the register's 64 bits.
        ctx->gpr[RA].lo = (u64)(s64)(s32)(pc + 4);
        guest_call(ctx, target);
        return 1;
    }
    // The counter is one byte and wraps, so the skip is logged the first time and again after
    // every 256 skips.
    u8 before = g_kernel.override_skips[number]++;
    if (before == 0)
        log_line("kernel", "syscall %u -> kernel patch at %08X: skipped (HLE)", number, target);
    ctx->gpr[V0].lo = 0;
    return 1;
}

}  // namespace

// The mask is the only word here to put back; the display's hook belongs to start-up and stays
// registered.
void reset_calls() { g_gs_imr = 0xFF00; }

}  // namespace kernel

using namespace kernel;

void kernel_attach_display_mode(void (*set_mode)(u32 interlace, u32 mode, u32 field)) { g_display_mode = set_mode; }

void ee_syscall(GuestContext* ctx, u32 pc) {
    s32 raw = (s32)(u32)ctx->gpr[V1].lo;
    // Negative numbers bypass the overrides and go to the kernel's own operation. An overridden
    // call returns before the lock, so neither the delivery nor the preempt check below runs for
    // it.
    if (raw >= 0 && raw <= 255 && g_kernel.syscall_override[raw]) {
        run_override(ctx, (u32)raw, pc);
        return;
    }
    Call c;
    c.ctx = ctx;
    c.a0 = (u32)ctx->gpr[A0].lo;
    c.a1 = (u32)ctx->gpr[A1].lo;
    c.a2 = (u32)ctx->gpr[A2].lo;
    c.a3 = (u32)ctx->gpr[A3].lo;
    c.t0 = (u32)ctx->gpr[T0].lo;
    c.negative = raw < 0;
    // The unsigned subtraction is defined for every input: -67 gives 67, and the most negative
    // number gives 0x80000000, which the bound of 128 below turns away.
    c.number = c.negative ? 0u - (u32)raw : (u32)raw;

    lock();
    if (g_verbosity > 2)
        log_line("sys", "thread %d: %s0x%X(%X, %X, %X) from %s", current_thread(), sign(c), c.number, c.a0, c.a1,
                 c.a2, guest_function_name(pc));
    Operation op = c.number < 128 ? k_operations.op[c.number] : nullptr;
    s32 result = 0;
    if (op) {
        result = op(c);
    } else {
        log_line("kernel", "syscall %s0x%X (a0=%08X a1=%08X a2=%08X a3=%08X t0=%08X) from %s: not implemented",
                 sign(c), c.number, c.a0, c.a1, c.a2, c.a3, c.t0, guest_function_name(pc));
    }
    // Unknown numbers come through here too, so each call that gets this far is also a point of
    // interrupt delivery. The preempt check has to follow it, because the handlers may ready
    // threads.
    deliver_interrupts();
    ee_preempt_check();
    unlock();
    // The result waits in a local while handlers and other threads may run. It is sign-extended,
    // so the guest sees -1 as 64 one bits.
    ctx->gpr[V0].lo = (u64)(s64)result;
}

// The interrupt-context forms are served alike: none of these switches threads.
s32 sif_syscalls(GuestContext* ctx, u32 number, int negative, u32 a0, u32 a1) {
    (void)negative;
    switch (number) {
    case 118:
        // The same answer for each transfer id; the arguments are not looked at.
        return -1;
    case 119:
        for (u32 i = 0; i < a1; ++i) {
            // The guest passes an array of 16-byte descriptors holding source, destination and
            // size; the fourth word is not read. With a0 = 0x1000 and a1 = 2 they lie at 0x1000
            // and 0x1010.
            u32 d = a0 + 16 * i;
            g_sif.dma_to_iop(ctx, ld<u32>(ctx, d), ld<u32>(ctx, d + 4), ld<u32>(ctx, d + 8));
        }
        // Counted up before it is returned, so the first id is 1. One call gets one id however
        // many descriptors it carries.
        return ++g_kernel.sif_transfers;
    case 120:
        return 0;
    case 121:
        // The top bit selects the software registers and the low five bits the index: 0x80000002
        // is sif_softreg[2].
        if ((s32)a0 < 0) g_kernel.sif_softreg[a0 & 31] = (s32)a1;
        else if (a0 == 3 || a0 == 4) g_kernel.sif_reg[a0] |= (s32)a1;
        else if (a0 < 8) g_kernel.sif_reg[a0] = (s32)a1;
        return 0;
    case 122:
        if ((s32)a0 < 0) return g_kernel.sif_softreg[a0 & 31];
        return a0 < 8 ? g_kernel.sif_reg[a0] : 0;
    }
    return 0;
}

void sif_init_registers() {
    // Takes the lock itself, as it is not one of the operations that ee_syscall runs under it.
    // Register 4 is assigned here rather than ORed, so bits left from before do not survive.
    lock();
    g_kernel.sif_reg[2] = 0x1F000;
    g_kernel.sif_reg[4] = 0x70000;
    unlock();
}
