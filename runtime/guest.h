// The guest function form: every guest function includes this header and nothing heavier.
// See guest/README.md for the rules and worked examples.
#pragma once
#include "runtime/context.h"
#include "runtime/fpu.h"
#include "runtime/functions.h"
#include "runtime/interrupts.h"
#include "runtime/memory.h"

// Declared here rather than through runtime/log.h and runtime/kernel.h, to keep this header light.
extern u32 g_trace;
void trace_enter(GuestContext* ctx, u32 address);
[[noreturn]] void fatal(GuestContext* ctx, const char* format, ...) KV_PRINTF(2, 3);
void log_line(const char* category, const char* format, ...) KV_PRINTF(2, 3);
void ee_syscall(GuestContext* ctx, u32 pc);

// ---- Registration --------------------------------------------------------------------------
// Each head is the start of the function's definition, followed by its body; inside the body
// `ctx` is the register file, `entry` the guest address it was entered at (0 at its first entry,
// whether it was called by name or through the table at its own address) and `self` the selected
// release's address of the function. The
// build reads the heads and the declarations and generates each program's table and the one
// definition of every declared function that no linked source gives (guest/README.md).
//
//   GUEST_FUNCTION(addr, size, name [, "JP name"])    the same address in both releases
//   GUEST_FUNCTION2(eu_addr, eu_size, jp_addr, jp_size, name [, "JP name"])   one body, two addresses
//   GUEST_FUNCTION_EU(addr, size, name)               European table only
//   GUEST_FUNCTION_JP(addr, size, name [, "JP name"]) the Japanese body of `name`: its variant when
//                                                     a European head names it too, else a
//                                                     Japanese-only function
//   GUEST_LISTED_EU(addr, size, name)                 European table only; the Japanese program
//                                                     has the same function at an address not known,
//                                                     where it runs the same body unlisted
//   GUEST_LISTED_JP(addr, size, name [, "JP name"])   the same the other way round
//   GUEST_UNLISTED(name)                              no known address: called by name only
//   GUEST_UNLISTED_EU(name)                           the same, in the European program alone
//   GUEST_ENTRY(addr, name);  GUEST_ENTRY_EU/JP(addr, name);  GUEST_ENTRY2(eu, jp, name);
//                                                     an entry point inside `name`

#define KV_GUEST_DEFINE_(fn, self_value, dispatch)                                              \
    static void fn##_body(GuestContext* ctx, u32 entry, u32 self);                               \
    void fn(GuestContext* ctx, u32 entry) {                                                      \
        dispatch const u32 self_address = (self_value);                                          \
        /* A computed call at the function's own address enters it as a call by name does. */   \
        if (entry == self_address) entry = 0;                                                    \
        if (KV_UNLIKELY(g_trace)) trace_enter(ctx, entry ? entry : self_address);                \
        fn##_body(ctx, entry, self_address);                                                     \
    }                                                                                            \
    static void fn##_body([[maybe_unused]] GuestContext* ctx, [[maybe_unused]] u32 entry,       \
                          [[maybe_unused]] const u32 self)

#define GUEST_FUNCTION(addr, size, name, ...) KV_GUEST_DEFINE_(name, (u32)(addr), )
#define GUEST_FUNCTION2(eu_addr, eu_size, jp_addr, jp_size, name, ...) \
    KV_GUEST_DEFINE_(name, g_release_index == 1 ? (u32)(jp_addr) : (u32)(eu_addr), )
// In the Japanese release the European head hands over to the Japanese body: the variant, or
// the build's fallback where there is none.
#define GUEST_FUNCTION_EU(addr, size, name, ...) \
    void name##_jp(GuestContext* ctx, u32 entry);   \
    KV_GUEST_DEFINE_(name, (u32)(addr), if (KV_UNLIKELY(g_release_index == 1)) return name##_jp(ctx, entry);)
#define GUEST_FUNCTION_JP(addr, size, name, ...) KV_GUEST_DEFINE_(name##_jp, (u32)(addr), )
// Without an address of its own, the function passes on the return address it was entered with.
#define GUEST_UNLISTED(name) KV_GUEST_DEFINE_(name, (u32)ctx->gpr[RA].lo, )
// The same for a function of the European program alone: in the Japanese release it has no body.
#define GUEST_UNLISTED_EU(name)                     \
    void name##_jp(GuestContext* ctx, u32 entry);   \
    KV_GUEST_DEFINE_(name, (u32)ctx->gpr[RA].lo, if (KV_UNLIKELY(g_release_index == 1)) return name##_jp(ctx, entry);)
// Listed in one release's table, unlisted in the other's: one body for both programs.
#define GUEST_LISTED_EU(addr, size, name) \
    KV_GUEST_DEFINE_(name, g_release_index == 1 ? (u32)ctx->gpr[RA].lo : (u32)(addr), )
#define GUEST_LISTED_JP(addr, size, name, ...) \
    KV_GUEST_DEFINE_(name, g_release_index == 1 ? (u32)(addr) : (u32)ctx->gpr[RA].lo, )
#define GUEST_ENTRY(addr, name) static_assert(true, "")
#define GUEST_ENTRY_EU(addr, name) static_assert(true, "")
#define GUEST_ENTRY_JP(addr, name) static_assert(true, "")
#define GUEST_ENTRY2(eu_addr, jp_addr, name) static_assert(true, "")

// A guest function defined elsewhere, declared wherever it is called (any number of times):
//   GUEST_DECLARE(func_00100530);            the same address in both releases (from the name)
//   GUEST_DECLARE(memcpy, 0x00127218);       a symbol and its address in both releases
//   GUEST_DECLARE(memset);                   a symbol with no known address
//   GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);   the address of each release
//   GUEST_DECLARE_EU(func_002A1E20);         known in the European release only
//   GUEST_DECLARE_JP(func_00143DD0);         a Japanese-only function
// and called by name: call(ctx, func_00100530, ra, ...). Where no linked source defines it, the
// build's fallback calls through the selected release's table at its address there (where a
// test registers a host fake), and ends in the fatal dump when it has none.
#define GUEST_DECLARE(name, ...) void name(GuestContext* ctx, u32 entry)
#define GUEST_DECLARE2(name, eu_addr, jp_addr) void name(GuestContext* ctx, u32 entry)
#define GUEST_DECLARE_EU(name, ...) void name(GuestContext* ctx, u32 entry)
#define GUEST_DECLARE_JP(name, ...) void name(GuestContext* ctx, u32 entry)

namespace guest {

// ---- Releases ------------------------------------------------------------------------------
// One body serves both releases where their code is the same. Guest data addresses that differ
// are DataAddr constants (guest/release_layout.h); rel() picks any other value that differs
// between them, such as a field offset.
KV_INLINE u32 rel(u32 eu, u32 jp) { return g_release_index == 1 ? jp : eu; }
// A float that differs (a time, a scale) stays a float: through the integer form, rel(1.0f, 0.5f)
// would give 1 and 0.
template <class T>
    requires(__is_same(T, f32))
KV_INLINE T rel(T eu, T jp) {
    return g_release_index == 1 ? jp : eu;
}
KV_INLINE bool is_jp() { return g_release_index == 1; }

// ---- Integer arithmetic --------------------------------------------------------------------
// The EE's ADDU, SUBU and MULT (its low word) on 32-bit values, which wrap: 0x7FFFFFFF + 1 is
// INT_MIN, INT_MIN - 1 is 0x7FFFFFFF. The host's signed `+`, `-` and `*` have no result on an
// overflow, so a guest sum, difference or product of signed values that may leave the 32-bit
// range (a saturated cvt_w_s, an offset or a count read from guest data) goes through these.
KV_INLINE s32 add32(s32 a, s32 b) { return (s32)((u32)a + (u32)b); }
KV_INLINE s32 sub32(s32 a, s32 b) { return (s32)((u32)a - (u32)b); }
KV_INLINE s32 mul32(s32 a, s32 b) { return (s32)((u32)a * (u32)b); }

// The EE's DIV and DIVU, which never trap: by 0 the quotient is -1 (1 for a negative signed
// dividend) and the remainder is the dividend; INT_MIN / -1 is INT_MIN with remainder 0. The
// 64-bit forms keep the same rule. A guest `/` or `%` goes through these, as the host's own
// division traps on both cases.
KV_INLINE s32 div32(s32 a, s32 b) {
    if (KV_UNLIKELY(b == 0)) return a < 0 ? 1 : -1;
    if (KV_UNLIKELY(b == -1)) return (s32)(0u - (u32)a);
    return a / b;
}
KV_INLINE s32 rem32(s32 a, s32 b) {
    if (KV_UNLIKELY(b == 0)) return a;
    if (KV_UNLIKELY(b == -1)) return 0;
    return a % b;
}
KV_INLINE u32 divu32(u32 a, u32 b) { return KV_LIKELY(b != 0) ? a / b : 0xFFFFFFFFu; }
KV_INLINE u32 remu32(u32 a, u32 b) { return KV_LIKELY(b != 0) ? a % b : a; }
KV_INLINE s64 div64(s64 a, s64 b) {
    if (KV_UNLIKELY(b == 0)) return a < 0 ? 1 : -1;
    if (KV_UNLIKELY(b == -1)) return (s64)(0ull - (u64)a);
    return a / b;
}
KV_INLINE s64 rem64(s64 a, s64 b) {
    if (KV_UNLIKELY(b == 0)) return a;
    if (KV_UNLIKELY(b == -1)) return 0;
    return a % b;
}
KV_INLINE u64 divu64(u64 a, u64 b) { return KV_LIKELY(b != 0) ? a / b : ~0ull; }
KV_INLINE u64 remu64(u64 a, u64 b) { return KV_LIKELY(b != 0) ? a % b : a; }

// ---- Registers -----------------------------------------------------------------------------
// 32-bit values live sign-extended in the low 64 bits of a register, as on the EE.
KV_INLINE u32 reg(GuestContext* ctx, Reg r) { return (u32)ctx->gpr[r].lo; }
KV_INLINE u64 reg64(GuestContext* ctx, Reg r) { return ctx->gpr[r].lo; }
KV_INLINE void set_reg(GuestContext* ctx, Reg r, u32 v) { ctx->gpr[r].lo = (u64)(s64)(s32)v; }
KV_INLINE void set_reg64(GuestContext* ctx, Reg r, u64 v) { ctx->gpr[r].lo = v; }

// Argument N (0 to 7) in $a0-$a3, $t0-$t3; float argument N in $f12 + N.
inline constexpr Reg k_arg_regs[8] = {A0, A1, A2, A3, T0, T1, T2, T3};
template <int N, class T = u32>
KV_INLINE T arg(GuestContext* ctx) {
    static_assert(N >= 0 && N < 8, "eight argument registers");
    return (T)ctx->gpr[k_arg_regs[N]].lo;
}
template <int N>
KV_INLINE u64 arg64(GuestContext* ctx) { return ctx->gpr[k_arg_regs[N]].lo; }
template <int N>
KV_INLINE f32 arg_f(GuestContext* ctx) { return ctx->fpr[12 + N]; }

KV_INLINE void ret(GuestContext* ctx, u32 v) { set_reg(ctx, V0, v); }
KV_INLINE void ret64(GuestContext* ctx, u64 v) { ctx->gpr[V0].lo = v; }
KV_INLINE void ret_f(GuestContext* ctx, f32 v) { ctx->fpr[0] = v; }

// ---- Calls ---------------------------------------------------------------------------------
// Arguments go to $a0-$a3, $t0-$t3 in order (32-bit values sign-extended; u64/s64 fill a
// whole register, the way soft-float doubles travel), floats to $f12 upward.
namespace detail {
struct ArgState {
    int i = 0;
    int f = 0;
};
KV_INLINE void put(GuestContext* ctx, ArgState& s, f32 v) { ctx->fpr[12 + s.f++] = v; }
KV_INLINE void put(GuestContext* ctx, ArgState& s, u64 v) { ctx->gpr[k_arg_regs[s.i++]].lo = v; }
KV_INLINE void put(GuestContext* ctx, ArgState& s, s64 v) { ctx->gpr[k_arg_regs[s.i++]].lo = (u64)v; }
KV_INLINE void put(GuestContext* ctx, ArgState& s, u32 v) { ctx->gpr[k_arg_regs[s.i++]].lo = (u64)(s64)(s32)v; }
KV_INLINE void put(GuestContext* ctx, ArgState& s, s32 v) { ctx->gpr[k_arg_regs[s.i++]].lo = (u64)(s64)v; }
KV_INLINE void put(GuestContext* ctx, ArgState& s, u16 v) { put(ctx, s, (u32)v); }
KV_INLINE void put(GuestContext* ctx, ArgState& s, s16 v) { put(ctx, s, (s32)v); }
KV_INLINE void put(GuestContext* ctx, ArgState& s, u8 v) { put(ctx, s, (u32)v); }
KV_INLINE void put(GuestContext* ctx, ArgState& s, s8 v) { put(ctx, s, (s32)v); }
KV_INLINE void put(GuestContext* ctx, ArgState& s, bool v) { put(ctx, s, (u32)v); }
// A host pointer is no guest argument: a host function given where the guest passes a function's
// address would otherwise arrive as the bool 1. Pass the guest address.
template <class T>
void put(GuestContext* ctx, ArgState& s, T* v) = delete;
template <class... A>
KV_INLINE void put_args(GuestContext* ctx, A... args) {
    static_assert(sizeof...(A) <= 16, "too many arguments");
    (void)ctx;
    ArgState s;
    (put(ctx, s, args), ...);
}
}  // namespace detail

// Direct call by name: sets the arguments and $ra, runs the host function, returns $v0.
template <class... A>
KV_INLINE u32 call(GuestContext* ctx, GuestFunction fn, u32 ra, A... args) {
    detail::put_args(ctx, args...);
    set_reg(ctx, RA, ra);
    fn(ctx, 0);
    return reg(ctx, V0);
}
// The same at an entry point inside the callee (the selected release's address of the entry).
template <class... A>
KV_INLINE u32 call_at(GuestContext* ctx, GuestFunction fn, u32 entry_address, u32 ra, A... args) {
    detail::put_args(ctx, args...);
    set_reg(ctx, RA, ra);
    fn(ctx, entry_address);
    return reg(ctx, V0);
}

// Computed call (jalr) through the release's table.
template <class... A>
KV_INLINE u32 call_ptr(GuestContext* ctx, u32 target, u32 ra, A... args) {
    detail::put_args(ctx, args...);
    set_reg(ctx, RA, ra);
    guest_call(ctx, target);
    return reg(ctx, V0);
}
// Virtual call, its arguments as given: the function address is the word at slot_offset of the
// class table whose address is the word at vtable_offset of the object. A call through object 0,
// or through an object whose class table is 0 (one never built), ends in the fatal dump naming
// the slot and the object, with the call's registers set. Where the object is not the first
// argument: a method that returns a record through a hidden first argument, or one of a base at
// an offset of the object, whose $a0 is the object adjusted to that base.
template <class... A>
KV_INLINE u32 vcall_args(GuestContext* ctx, u32 object, u32 vtable_offset, u32 slot_offset, u32 ra, A... args) {
    u32 table = ld<u32>(ctx, object + vtable_offset);
    u32 target = ld<u32>(ctx, table + slot_offset);
    detail::put_args(ctx, args...);
    set_reg(ctx, RA, ra);
    if (KV_UNLIKELY((object == 0) | (table == 0))) virtual_call_through_nothing(ctx, object, slot_offset);
    guest_call(ctx, target);
    return reg(ctx, V0);
}
// Virtual call with the object in $a0 and the arguments after it.
template <class... A>
KV_INLINE u32 vcall(GuestContext* ctx, u32 object, u32 vtable_offset, u32 slot_offset, u32 ra, A... args) {
    return vcall_args(ctx, object, vtable_offset, slot_offset, ra, object, args...);
}
// Computed tail jump (jr to a register other than $ra): $ra stays the caller's.
KV_INLINE void jump_ptr(GuestContext* ctx, u32 target) { guest_jump(ctx, target); }
// Tail jump by name (`j func`): the callee runs with the registers as they are, $ra included,
// and returns to our caller.
KV_INLINE void jump(GuestContext* ctx, GuestFunction fn) { fn(ctx, 0); }

KV_INLINE u64 ret64_of(GuestContext* ctx) { return ctx->gpr[V0].lo; }
KV_INLINE f32 ret_f_of(GuestContext* ctx) { return ctx->fpr[0]; }

// ---- Kernel --------------------------------------------------------------------------------
// The `syscall` instruction at guest address pc with the call number in $v1; returns $v0.
KV_INLINE u32 syscall(GuestContext* ctx, s32 number, u32 pc) {
    set_reg(ctx, V1, (u32)number);
    ee_syscall(ctx, pc);
    return reg(ctx, V0);
}
// COP0 registers as guest code moves them (mfc0 / mtc0); bit 16 of Status is the interrupt
// enable that `di` and `ei` (ee_disable_interrupts, ee_enable_interrupts) clear and set.
enum Cop0Reg : u32 {
    COP0_WIRED = 6,
    COP0_BADVADDR = 8,
    COP0_COUNT = 9,
    COP0_STATUS = 12,
    COP0_CAUSE = 13,
    COP0_EPC = 14,
    COP0_TAGLO = 28,
    COP0_ERROREPC = 30,
};
KV_INLINE u32 mfc0(GuestContext* ctx, Cop0Reg r) { return cop0_read(ctx, r); }
KV_INLINE void mtc0(GuestContext* ctx, Cop0Reg r, u32 v) { cop0_write(ctx, r, v); }
KV_INLINE bool interrupts_enabled(GuestContext* ctx) { return (mfc0(ctx, COP0_STATUS) & STATUS_EIE) != 0; }

// The kernel poll at every loop's back edge: the first statement of every loop body. It also
// counts the guest's work: on the blanks' clock a poll stands for a slice of the console's time,
// and the next vertical blank comes at the poll that uses up a blank's worth of them where the
// guest has not come to wait before (interrupts.h).
KV_INLINE void poll(GuestContext*) {
    if (KV_UNLIKELY((--g_polls_left < 0) | (interrupt_pending() != 0))) kernel_poll();
}

// A counted loop: body(i) for i = 0 to count - 1, with the kernel poll before the first
// iteration and then once every POLL_STRIDE iterations. Handlers run only at polls and kernel
// calls, so what the guest sees is a poll at every back edge with the interrupt raised a few
// iterations later; what it gains is a body without the flag test, which the compiler can
// unroll and vectorise. A body that returns bool leaves the loop when it returns false.
inline constexpr u32 POLL_STRIDE = 4096;
template <class Body>
KV_INLINE void counted_loop(GuestContext* ctx, u32 count, Body&& body) {
    constexpr bool can_leave = __is_same(decltype(body(0u)), bool);
    u32 i = 0;
    // Whole strides have a trip count the compiler knows; the rest is one more stride.
    for (; count - i >= POLL_STRIDE; i += POLL_STRIDE) {
        poll(ctx);
        for (u32 k = 0; k < POLL_STRIDE; ++k) {
            if constexpr (can_leave) {
                if (!body(i + k)) return;
            } else {
                body(i + k);
            }
        }
    }
    if (i == count) return;
    poll(ctx);
    for (; i < count; ++i) {
        if constexpr (can_leave) {
            if (!body(i)) return;
        } else {
            body(i);
        }
    }
}

// A wait: a loop whose body is only the poll, turning until a word that a handler or another
// thread changes says it is done. `test` is the loop's condition (true: wait on), read afresh at
// every turn, and the kernel poll comes once every WAIT_STRIDE turns instead of at each: a wait
// sees its answer the turn it arrives, and a handler's at most WAIT_STRIDE turns (a few tens of
// nanoseconds) after it was raised. A turn is then the test alone, and the stride's turns are
// laid out in a row, so that a turn takes no branch back either. As in the loop it stands for, a
// test that is false at once leaves without a poll.
inline constexpr u32 WAIT_STRIDE = 64;
// One stride of a wait: true when all its turns found the wait still on.
template <class Test>
KV_INLINE bool wait_turns(Test&& test) {
#pragma GCC unroll 64
    for (u32 k = 0; k < WAIT_STRIDE; ++k) {  // no poll: the stride's own turns; its caller polls
        if (KV_UNLIKELY(!test())) return false;  // the rare way: the turns stay one straight line
        // Every turn reads guest memory again: what changes it does so behind the compiler.
        asm volatile("" ::: "memory");
    }
    return true;
}
// On the blanks' clock a wait still on after its first stride waits for the next vertical blank
// (kernel_wait): what it waits for comes from a handler, another thread or a unit beside the
// guest, and each of those moves at a blank, so turning on would only burn the host's time.
template <class Test>
KV_INLINE void wait_while(GuestContext* ctx, Test&& test) {
    while (wait_turns(test)) {
        if (KV_UNLIKELY(console_clock() == CLOCK_BLANKS)) kernel_wait();
        else poll(ctx);
    }
}

// ---- Stack frames --------------------------------------------------------------------------
// A frame carved from $sp in guest memory, for functions whose frame is observable (locals
// whose address is passed on, registers saved at given offsets). Saved registers are put
// back from the frame and $sp is restored when the scope ends.
class Frame {
public:
    Frame(GuestContext* ctx, u32 size) : ctx_(ctx), size_(size) { set_reg64(ctx, SP, reg64(ctx, SP) - size); }
    ~Frame() {
        for (int i = count_ - 1; i >= 0; --i) {
            const Saved& s = saved_[i];
            if (s.wide) {
                ctx_->gpr[s.r] = ld128(ctx_, sp() + s.offset);
            } else {
                ctx_->gpr[s.r].lo = ld<u64>(ctx_, sp() + s.offset);
            }
        }
        set_reg64(ctx_, SP, reg64(ctx_, SP) + size_);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    u32 sp() const { return reg(ctx_, SP); }
    // Guest address of a local at the given offset from the frame's $sp.
    u32 at(u32 offset) const { return sp() + offset; }
    // sd r, offset($sp): the register's low 64 bits, restored at the end of the scope.
    void save(Reg r, u32 offset) {
        remember(r, offset, false);
        st<u64>(ctx_, sp() + offset, ctx_->gpr[r].lo);
    }
    // sq r, offset($sp): all 128 bits.
    void save128(Reg r, u32 offset) {
        remember(r, offset, true);
        st128(ctx_, sp() + offset, ctx_->gpr[r]);
    }

private:
    struct Saved {
        Reg r;
        u32 offset;
        bool wide;
    };
    void remember(Reg r, u32 offset, bool wide) {
        if (count_ == 16) fatal(ctx_, "guest frame saves more than 16 registers");
        saved_[count_++] = {r, offset, wide};
    }
    GuestContext* ctx_;
    u32 size_;
    int count_ = 0;
    Saved saved_[16];
};

// ---- Guest strings ---------------------------------------------------------------------------
// Copies a NUL-terminated guest string into a host buffer for a log line: at most size - 1
// bytes, always terminated. Returns the number of bytes copied.
KV_INLINE u32 guest_string(GuestContext* ctx, u32 address, char* out, u32 size) {
    u32 n = 0;
    if (size == 0) return 0;
    for (; n + 1 < size; ++n) {
        char c = (char)ld<u8>(ctx, address + n);
        if (c == 0) break;
        out[n] = c;
    }
    out[n] = 0;
    return n;
}

// ---- Guest records ---------------------------------------------------------------------------
// A typed field of a guest record: one offset per record, named once.
//   namespace HeapBlock { constexpr Field<u32, 0x04> size; }
//   u32 n = HeapBlock::size.get(ctx, block);
// A record that guest code reaches through an address it formed in the uncached segment takes
// get_uncached and set_uncached (ld_uncached, st_uncached).
template <class T, u32 Offset>
struct Field {
    static constexpr u32 offset = Offset;
    KV_INLINE T get(GuestContext* ctx, u32 base) const { return ld<T>(ctx, base + Offset); }
    KV_INLINE void set(GuestContext* ctx, u32 base, T v) const { st<T>(ctx, base + Offset, v); }
    KV_INLINE T get_uncached(GuestContext* ctx, u32 base) const { return ld_uncached<T>(ctx, base + Offset); }
    KV_INLINE void set_uncached(GuestContext* ctx, u32 base, T v) const { st_uncached<T>(ctx, base + Offset, v); }
    KV_INLINE u32 addr(u32 base) const { return base + Offset; }
};
template <u32 Offset>
struct Field<f32, Offset> {
    static constexpr u32 offset = Offset;
    KV_INLINE f32 get(GuestContext* ctx, u32 base) const { return ld_f(ctx, base + Offset); }
    KV_INLINE void set(GuestContext* ctx, u32 base, f32 v) const { st_f(ctx, base + Offset, v); }
    KV_INLINE u32 addr(u32 base) const { return base + Offset; }
};

}  // namespace guest
