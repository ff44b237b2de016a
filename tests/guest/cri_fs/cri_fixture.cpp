/*
 * Answers, with host functions, the calls that the CRI file system code makes to guest functions
 * outside its own area. CriTest::SetUp copies the area's function records, appends the fakes and
 * installs the whole in the guest harness, so guest code calling one of those addresses lands
 * here. A fake logs its argument registers in g_calls, takes its answer from the World g, and
 * writes the result to guest registers or memory. A test therefore scripts g before it runs guest
 * code and inspects g_calls, g.dmas and errors afterwards. All of this state is global, so SetUp
 * has to reset it before each test.
 */
#include "tests/guest/cri_fs/cri_fixture.h"

#include <cstdio>
#include <cstring>

#include "guest/libc/libc.h"
#include "runtime/kernel.h"

extern const GuestTableSet g_cri_guest_tables;

namespace cri_test {

using namespace guest;

std::vector<Call> g_calls;
World g;
// Points at the running test's errors vector between SetUp and TearDown and is null after that, so
// the call-back fake drops its text rather than writing to a destroyed fixture.
std::vector<std::string>* g_errors;

// Returns copies in call order: index 0 is the earliest matching call still in the log, and the
// result stays usable after g_calls is cleared.
std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}
size_t count_calls(u32 address) { return calls_to(address).size(); }

namespace {

// Captures eight argument registers whatever the callee takes, so entries beyond its real
// arguments hold leftovers. wide keeps the full 64 bits of each, a the low 32.
void record(GuestContext* ctx, u32 address) {
    Call c{address, {}, {}};
    for (int i = 0; i < 8; ++i) {
        c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
        c.wide[i] = ctx->gpr[k_arg_regs[i]].lo;
    }
    g_calls.push_back(c);
}

// The text must be terminated: the loop has no length limit and stops only at a zero byte.
std::string read_string(GuestContext* ctx, u32 a) {
    std::string s;
    for (u8 c; (c = ld<u8>(ctx, a)) != 0; ++a) s += (char)c;
    return s;
}

// A fake that only records, answering 0.
void fake_record(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, 0);
}

// Shares one counter with fake_unlock for both the ADX enter/leave pair and the lock call-backs,
// so balanced use of either brings g.lock_depth back to 0. No return value is set.
void fake_lock(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ++g.lock_depth;
}
void fake_unlock(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    --g.lock_depth;
}
void fake_error_callback(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    if (g_errors) g_errors->push_back(read_string(ctx, arg<1>(ctx)));
}

// ---- SIF and the scripted CRI IOP server ------------------------------------------------------
struct Exchange {
    u32 ee, size, number;
};
std::map<u32, Exchange> g_exchanges;  // by IOP address

void fake_bind(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // Offset 36 of the SIF RPC client data is its server pointer. Callers poll it until it is
    // nonzero, so storing 1 makes the bind look complete at once.
    st<u32>(ctx, arg<0>(ctx) + 36, 1);
    ret(ctx, 0);
}

// Answers a command that the test's handler did not take. Word 0 carries the answer and later
// words get 0x6B000000 plus their index, so code reading the wrong word sees a recognisable value.
// An unlisted command 5 answers 0x5A5A0005.
bool default_command(u32 n, const std::vector<u32>& args, std::vector<u32>& reply) {
    u32 first = 0;
    switch (n) {
    // Ids step by 16, 0x190000 and then 0x190010. A zero stays zero, so a refusal lasts until the
    // test changes it.
    case 0: first = g.sjx_reply; if (g.sjx_reply) g.sjx_reply += 16; break;
    case 8: first = g.voice_reply; if (g.voice_reply) ++g.voice_reply; break;
    case 12: first = g.output_mode; break;
    case 34: first = g.object_reply; g.object_reply += 256; break;
    default: first = 0x5A5A0000 + n; break;
    }
    (void)args;
    for (size_t i = 0; i < reply.size(); ++i) reply[i] = i == 0 ? first : 0x6B000000 + (u32)i;
    return true;
}

// Turns the send buffer into words, dispatches on the function number and stores the reply before
// returning, so the call is already complete when the guest resumes. Reply words that no branch
// sets are 0.
void fake_rpc_call(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 fn = arg<1>(ctx), send = arg<3>(ctx), send_size = arg<4>(ctx), receive = arg<5>(ctx), receive_size = arg<6>(ctx);
    std::vector<u32> args(send_size / 4);
    for (size_t i = 0; i < args.size(); ++i) args[i] = ld<u32>(ctx, send + 4 * (u32)i);
    std::vector<u32> reply(receive_size / 4);
    if (fn == 2) {
        // The handle is exchange_reply plus the exchange number: 0x103 for exchange 3 with the
        // default 0x100. With exchange_reply at 0 the answer is 0 and nothing is registered, so
        // later transfers to that address are not acknowledged.
        u32 handle = g.exchange_reply ? g.exchange_reply + args[0] : 0;
        if (handle) g_exchanges[args[2]] = {args[1], args[3], args[0]};
        if (!reply.empty()) reply[0] = handle;
    } else if (fn == 3) {
        // Rebuilds each handle from the current exchange_reply, so a test must not change that
        // value between opening and closing an exchange.
        for (auto it = g_exchanges.begin(); it != g_exchanges.end(); ++it)
            if (g.exchange_reply + it->second.number == args[0]) {
                g_exchanges.erase(it);
                break;
            }
    } else if (fn >= 1024) {
        // Command n arrives as function 1024 + n. A handler that returns false leaves the command
        // to default_command, which overwrites every reply word the handler may have set.
        if (!(g.command && g.command(fn - 1024, args, reply))) default_command(fn - 1024, args, reply);
    }
    for (size_t i = 0; i < reply.size(); ++i) st<u32>(ctx, receive + 4 * (u32)i, reply[i]);
    ret(ctx, 0);
}

// Copies no data to the destination. It logs the one descriptor it reads and plays the IOP's part
// by editing the source buffer in guest memory.
void fake_dma(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 d = arg<0>(ctx);
    u32 src = ld<u32>(ctx, d), dst = ld<u32>(ctx, d + 4), size = ld<u32>(ctx, d + 8), attr = ld<u32>(ctx, d + 12);
    g.dmas.push_back({src, dst, size, attr});
    u32 id = g.dma_next;
    // Returns before dma_next moves, so the refusal repeats until the test sets a new id. The
    // refused descriptor is in g.dmas all the same.
    if (id == 0) {
        ret(ctx, 0);
        return;
    }
    ++g.dma_next;
    auto it = g_exchanges.find(dst);
    if (it != g_exchanges.end() && g.acknowledge) {
        // Chunks are delivered once: their count goes into word 0, the entries follow at offset 16
        // in steps of 16 bytes, and the list is then emptied so the next arrival brings none.
        if (it->second.number == 0 && !g.sjx_returns.empty()) {
            st<u32>(ctx, src, (u32)g.sjx_returns.size());
            for (size_t i = 0; i < g.sjx_returns.size(); ++i) {
                u32 e = src + 16 + 16 * (u32)i;
                st<u32>(ctx, e, g.sjx_returns[i][0]);
                st<u32>(ctx, e + 4, g.sjx_returns[i][1]);
                st<u32>(ctx, e + 8, g.sjx_returns[i][2]);
                st<u32>(ctx, e + 12, g.sjx_returns[i][3]);
            }
            g.sjx_returns.clear();
        }
        // The acknowledgement adds one to the last word of the sent buffer, which for a 64-byte
        // transfer is the word at offset 60.
        st<u32>(ctx, src + size - 4, ld<u32>(ctx, src + size - 4) + 1);
    }
    ret(ctx, id);
}

void fake_dma_state(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, (u32)g.dma_state);
}

void fake_alloc(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 a = g.iop_next;
    // Sizes are rounded up to 64 bytes, so a request for 100 moves the next address by 128 and
    // alignment is kept. An iop_next of 0 refuses and stays 0.
    if (a) g.iop_next += (arg<0>(ctx) + 63) & ~63u;
    ret(ctx, a);
}

// ---- The file server ------------------------------------------------------------------------------
void fake_file_open(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    std::string name = read_string(ctx, arg<0>(ctx));
    // Opening never creates a file: the name must equal a key of g.files, or the answer is -2 and
    // no descriptor number is used up.
    if (!g.files.count(name)) {
        ret(ctx, (u32)-2);
        return;
    }
    s32 fd = g.next_fd++;
    // Each open has its own position, so two opens of one file read independently.
    g.fds[fd] = {name, 0};
    ret(ctx, (u32)fd);
}
void fake_file_close(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, g.fds.erase(arg<0, s32>(ctx)) ? 0 : (u32)-9);
}
void fake_file_read(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    auto it = g.fds.find(arg<0, s32>(ctx));
    if (it == g.fds.end()) {
        ret(ctx, (u32)-9);
        return;
    }
    const std::vector<u8>& data = g.files[it->second.name];
    s64 n = arg<2, s32>(ctx);
    // Clips the request to what is left: at position 90 of 100 bytes, a request for 32 gives 10. A
    // position past the end makes the count negative, which the next line turns into 0.
    if (it->second.position + n > (s64)data.size()) n = (s64)data.size() - it->second.position;
    if (n < 0) n = 0;
    for (s64 i = 0; i < n; ++i) st<u8>(ctx, arg<1>(ctx) + (u32)i, data[(size_t)(it->second.position + i)]);
    it->second.position += n;
    // read_result changes only the reported count. The bytes are already stored and the position
    // has moved by the full n.
    ret(ctx, (u32)(n < g.read_result ? n : g.read_result));
}
void fake_file_seek(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    auto it = g.fds.find(arg<0, s32>(ctx));
    if (it == g.fds.end() || g.seek_fails) {
        ret(ctx, it == g.fds.end() ? (u32)-9 : (u32)-5);
        return;
    }
    // Both seek addresses lead here. The 64-bit one uses the whole register, the other
    // sign-extends the low 32 bits.
    s64 offset = entry == FILE_SEEK64 ? (s64)arg64<1>(ctx) : (s64)arg<1, s32>(ctx);
    // Origin 2 counts from the end, 1 from the current position and anything else from the start,
    // so offset -10 with origin 2 in a 100-byte file lands on 90.
    s64 base = arg<2>(ctx) == 2 ? (s64)g.files[it->second.name].size() : arg<2>(ctx) == 1 ? it->second.position : 0;
    it->second.position = base + offset;
    ret64(ctx, (u64)it->second.position);
}
void fake_file_ioctl(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    st<u32>(ctx, arg<2>(ctx), g.ioctl_status);
    ret(ctx, (u32)g.ioctl_result);
}

// ---- The CD library ---------------------------------------------------------------------------------
void fake_cd_search(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    auto it = g.disc.find(read_string(ctx, arg<1>(ctx)));
    if (it == g.disc.end()) {
        ret(ctx, 0);
        return;
    }
    u32 r = arg<0>(ctx);
    st<u32>(ctx, r, it->second.first);
    st<u32>(ctx, r + 4, it->second.second);
    ret(ctx, 1);
}
void fake_cd_done(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // Argument 0 answers 0 even while cd_busy is set; other values report cd_busy.
    ret(ctx, arg<0>(ctx) == 0 ? 0 : g.cd_busy);
}
void fake_cd_read(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    if (g.cd_read_result != 1) {
        ret(ctx, g.cd_read_result);
        return;
    }
    u32 sector = arg<0>(ctx), count = arg<1>(ctx), buffer = arg<2>(ctx);
    for (u32 i = 0; i < count * 2048; ++i) {
        // The multiplication is done in size_t so that it does not wrap at 32 bits on a 64-bit
        // host. Bytes past the image read as 0xEE, which tells them from zeroed data.
        size_t at = (size_t)sector * 2048 + i;
        st<u8>(ctx, buffer + i, at < g.sectors.size() ? g.sectors[at] : 0xEE);
    }
    ret(ctx, 1);
}
void fake_cd_error(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, (u32)g.cd_error);
}
void fake_cd_abort(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, g.cd_abort);
}
void fake_cd_command(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, g.cd_command);
}

// ---- The stream layer -----------------------------------------------------------------------------
void fake_stream_state(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, (u32)g.stream_state);
}
void fake_stream_size(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, (u32)g.stream_size);
}

}  // namespace

void CriTest::SetUp() {
    g_calls.clear();
    g = World{};
    g_exchanges.clear();
    g_errors = &errors;
    // Address constants such as k_cvfs_default_name follow this index, and a test that set it to 1
    // may end without restoring it.
    g_release_index = 0;
    std::vector<GuestFunctionRecord> records(g_cri_guest_tables.table[0], g_cri_guest_tables.table[0] + g_cri_guest_tables.count[0]);
    struct Fake {
        u32 address;
        GuestFunction fn;
        const char* name;
    };
    // One host function can serve several addresses because it receives the called address as
    // entry, and that is what record logs.
    const Fake fakes[] = {
        {SDK_PRINTF, fake_record, "sdk_printf"},
        {CRI_DEBUG_PRINTF, fake_record, "cri_debug_printf"},
        {ADX_ERROR, fake_record, "adx_error"},
        {ADX_ENTER, fake_lock, "adx_enter"},
        {ADX_LEAVE, fake_unlock, "adx_leave"},
        {ADXT_STOP, fake_record, "adxt_stop"},
        {LOCK_CALLBACK, fake_lock, "lock_callback"},
        {UNLOCK_CALLBACK, fake_unlock, "unlock_callback"},
        {0x0010F550, fake_record, "thread_id"},
        {SIF_DMA, fake_dma, "sif_dma"},
        {SIF_DMA_STATE, fake_dma_state, "sif_dma_state"},
        {CACHE_SEND, fake_record, "cache_send"},
        {CACHE_RECEIVE, fake_record, "cache_receive"},
        {RPC_BIND, fake_bind, "rpc_bind"},
        {RPC_CALL, fake_rpc_call, "rpc_call"},
        {0x00112C60, fake_record, "rpc_queue"},
        {0x00112CF8, fake_record, "rpc_register"},
        {0x00113110, fake_record, "rpc_loop"},
        {FILE_OPEN, fake_file_open, "file_open"},
        {FILE_CLOSE, fake_file_close, "file_close"},
        {FILE_READ, fake_file_read, "file_read"},
        {FILE_SEEK, fake_file_seek, "file_seek"},
        {FILE_SEEK64, fake_file_seek, "file_seek64"},
        {FILE_IOCTL, fake_file_ioctl, "file_ioctl"},
        {IOP_ALLOC, fake_alloc, "iop_alloc"},
        {IOP_FREE, fake_record, "iop_free"},
        {CD_SEARCH, fake_cd_search, "cd_search"},
        {CD_DONE, fake_cd_done, "cd_done"},
        {CD_READ, fake_cd_read, "cd_read"},
        {CD_COMMAND, fake_cd_command, "cd_command"},
        {CD_ERROR, fake_cd_error, "cd_error"},
        {CD_ABORT, fake_cd_abort, "cd_abort"},
        {STREAM_OPEN, fake_record, "stream_open"},
        {STREAM_RESET, fake_record, "stream_reset"},
        {STREAM_STATE, fake_stream_state, "stream_state"},
        {STREAM_SIZE0, fake_record, "stream_size0"},
        {STREAM_SIZE, fake_stream_size, "stream_size"},
        {STREAM_START, fake_record, "stream_start"},
        {STREAM_STOP, fake_record, "stream_stop"},
        {STREAM_STOP_WAIT, fake_record, "stream_stop_wait"},
        {STREAM_END, fake_record, "stream_end"},
        {STREAM_FLOW, fake_record, "stream_flow"},
        {0x00090000, fake_error_callback, "error_callback"},
        {0x00090010, fake_record, "recorder_a"},
        {0x00090020, fake_record, "recorder_b"},
    };
    for (const Fake& f : fakes) records.push_back({f.address, 4, f.fn, f.name});
    h.install(std::move(records));
    libc_reset();
    // The exchanges may send, as the guest program's data lets them.
    st<s32>(ctx(), k_exchange_sending, 1);
    // The CRI IOP server's id.
    st<u32>(ctx(), 0x003FAE14, 0x90000200);
    // The jump tables of the guest program's data: the drive layer's stop dispatch (abort while
    // requested or reading, reset when failed, done otherwise) and the devices' polls (reset
    // when idle, complete when finished, error when failed, running otherwise).
    for (u32 s = 0; s < 10; ++s) {
        // Each table is indexed by state, one word per state: state 2 of the first lies at
        // 0x004AC868 and gets the running target 0x0025C930.
        bool running = s == 1 || s == 2;
        st<u32>(ctx(), 0x004AC860 + 4 * s, running ? 0x0025C930 : s == 9 ? 0x0025C9A8 : 0x0025C9B0);
        st<u32>(ctx(), 0x004AC890 + 4 * s, running ? 0x0025CB18 : s == 9 ? 0x0025CB38 : 0x0025CB40);
        st<u32>(ctx(), 0x004ACD50 + 4 * s, s == 0 ? 0x0025E6B0 : s == 3 ? 0x0025E688 : s == 9 ? 0x0025E678 : 0x0025E6C4);
        st<u32>(ctx(), 0x004AD160 + 4 * s, s == 0 ? 0x00260140 : s == 3 ? 0x00260118 : s == 9 ? 0x00260108 : 0x00260154);
    }
    // The Sj interface tables.
    const u32 ring[12] = {0, 0, 0, 0x00266C50, 0x00266D08, 0x00266D20, 0x00266E20, 0x002671F0, 0x00267020, 0x00266DD0,
                          0x00266D10, 0x00267420};
    const u32 memory[12] = {0, 0, 0, 0x00266220, 0x002662D8, 0x00266418, 0x002664F8, 0x00266728, 0x00266638, 0x002664B0,
                            0x00266368, 0x00266878};
    const u32 list[12] = {0, 0, 0, 0x00267870, 0x00267928, 0x00267A68, 0x00267C70, 0x00267F98, 0x00267E20, 0x00267B70,
                          0x002679B8, 0x00268108};
    // The first three words of each table are 0 and functions start at word 3, which for ring is
    // address 0x00406944.
    for (u32 i = 0; i < 12; ++i) {
        st<u32>(ctx(), 0x00406938 + 4 * i, ring[i]);
        st<u32>(ctx(), 0x00406450 + 4 * i, memory[i]);
        st<u32>(ctx(), 0x0040A970 + 4 * i, list[i]);
    }
}

void CriTest::TearDown() {
    g_errors = nullptr;
    ee_kernel_reset();
}

void CriTest::put_string(u32 address, const std::string& text) {
    // Runs one step past the text to store the terminator, so an empty string still writes one
    // byte.
    for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), address + (u32)i, i < text.size() ? (u8)text[i] : 0);
}
std::string CriTest::get_string(u32 address) { return read_string(ctx(), address); }
void CriTest::put_bytes(u32 address, const std::vector<u8>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) st<u8>(ctx(), address + (u32)i, bytes[i]);
}
// 0x004ABAF0 gives M4ABAF0. Addresses of up to six hex digits take exactly 8 bytes with the
// terminator, so texts can be placed every 8 bytes without overlapping.
std::string CriTest::msg_text(u32 address) {
    char text[16];
    snprintf(text, sizeof text, "M%06X", address);
    return text;
}

void CriTest::install_lock_callbacks() {
    run(func_00269920, LOCK_CALLBACK, 0u);
    run(func_00269938, UNLOCK_CALLBACK, 0u);
}
// 0x00090000 is where SetUp installs fake_error_callback, which appends its second argument's text
// to errors.
void CriTest::install_error_callback() { run(func_002698E0, 0x00090000u, 0x77u); }

}  // namespace cri_test
