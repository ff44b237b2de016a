/*
 * Assembles small MIPS modules for the IOP, writes them to a disc image and plays the guest that
 * loads, binds and calls them. sound_driver and counting_module emit code first and data after it,
 * through labels that may be used before they are bound. ModuleTest puts the images on a disc,
 * sends the load request and reads answers from guest memory. In the assembled code the statement
 * written after a jal, b, bgtz or jr sits in its delay slot and runs before the target does, so an
 * argument or a store placed there still counts. The remaining functions end a child process whose
 * threads may be stuck.
 */
#include "tests/iop/module_fixture.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "iop/iop_kernel.h"
#include "iop/iop_threads.h"
#include "platform/platform.h"

namespace iop_test {

using fixtures::Label;
using fixtures::MipsAssembler;
using namespace fixtures::mips;

namespace {

// Opens a 64-byte frame. The bytes below 40 stay free for the calls made from it: 16 for the four
// register arguments, then stack arguments from offset 16, the last of them at 32 in the server's
// call_rpc. A call with more than ten arguments would overwrite the saved ra.
void frame_in(MipsAssembler& m) {
    m.addiu(sp, sp, -64);
    m.sw(ra, 40, sp);
    m.sw(s0, 44, sp);
    m.sw(s1, 48, sp);
    m.sw(s2, 52, sp);
    m.sw(s3, 56, sp);
}

// Undoes frame_in and returns; the offsets of the two must match. The stack pointer goes back in
// the delay slot, and v0 is left alone, so a result set before this reaches the caller.
void frame_out(MipsAssembler& m) {
    m.lw(ra, 40, sp);
    m.lw(s0, 44, sp);
    m.lw(s1, 48, sp);
    m.lw(s2, 52, sp);
    m.lw(s3, 56, sp);
    m.jr(ra);
    m.addiu(sp, sp, 64);
}

// Creates the thread of the parameters at `params` and starts it with argument 0.
void create_and_start(MipsAssembler& m, Label params, Label create_thread, Label start_thread) {
    m.la(a0, params);
    m.jal(create_thread);
    m.nop();
    m.move(a0, v0);
    m.jal(start_thread);
    m.move(a1, zero);
}

}  // namespace

// The address is loaded once, outside the loop; the load, the add, the branch and the store in its
// delay slot make the four instructions of a turn. It uses t0 and t1 and never returns.
void count_for_ever(MipsAssembler& m, Label word) {
    m.la(t0, word);
    Label turn = m.here();
    m.lw(t1, 0, t0);
    m.addiu(t1, t1, 1);
    m.b(turn);
    m.sw(t1, 0, t0);
}

// The test comes after the decrement, so 0 would still take one turn; both users check for 0
// first. Starting from 3 it runs 9 instructions. Only t1 changes, so argument registers survive
// it.
void count_down_t1(MipsAssembler& m) {
    Label turn = m.here();
    m.addiu(t1, t1, -1);
    m.bgtz(t1, turn);
    m.nop();
}

std::vector<uint8_t> sound_driver(const DriverShape& shape, u32* busy_turns_at) {
    MipsAssembler m(true);
    Label start = m.label(), rpc_thread = m.label(), tick_thread = m.label(), server = m.label(), on_timer = m.label();
    Label format = m.label(), rpc_params = m.label(), tick_params = m.label(), vblanks = m.label(), timer_calls = m.label();
    Label busy_thread = m.label(), busy_params = m.label(), busy_turns = m.label();
    // Offsets into the 0x200 bytes of bss set below, which leaves the receive buffer 0x100 bytes.
    // The size has to grow with anything added after it.
    Label server_data = m.bss(0), queue_data = m.bss(0x40), client = m.bss(0x80), receive = m.bss(0x100);

    // Stubs come back in the order of the numbers listed, so the indexes below must change
    // together with these lists.
    auto stdio = fixtures::import_table(m, "stdio", {4});
    auto modload = fixtures::import_table(m, "modload", {7});
    auto thbase = fixtures::import_table(m, "thbase", {4, 6, 20});
    auto timrman = fixtures::import_table(m, "timrman", {4, 20, 23});
    auto vblank = fixtures::import_table(m, "vblank", {5});
    auto sifcmd = fixtures::import_table(m, "sifcmd", {14, 15, 16, 17, 19, 22});
    Label printf_ = stdio.stubs[0], load_module = modload.stubs[0];
    Label create_thread = thbase.stubs[0], start_thread = thbase.stubs[1], thread_id = thbase.stubs[2];
    Label alloc_timer = timrman.stubs[0], set_handler = timrman.stubs[1], start_timer = timrman.stubs[2];
    Label wait_vblank = vblank.stubs[0];
    Label init_rpc = sifcmd.stubs[0], bind_rpc = sifcmd.stubs[1], call_rpc = sifcmd.stubs[2], register_rpc = sifcmd.stubs[3],
          set_queue = sifcmd.stubs[4], rpc_loop = sifcmd.stubs[5];
    // This label and the optional ones after it are set only for the shapes that need them; the
    // code that uses each must test the same field of the shape.
    Label sleep_thread;
    if (shape.end == SERVER_SLEEPS) sleep_thread = fixtures::import_table(m, "thbase", {24}).stubs[0];
    Label delay_thread;
    if (shape.delay_us) delay_thread = fixtures::import_table(m, "thbase", {33}).stubs[0];
    Label create_sema, wait_sema, sema_params = m.label();
    if (shape.registers == REGISTERS_WHEN_LET) {
        auto thsemap = fixtures::import_table(m, "thsemap", {4, 8});
        create_sema = thsemap.stubs[0];
        wait_sema = thsemap.stubs[1];
    }
    // The server's registration, with the queue data its RPC thread loops on.
    auto register_server = [&] {
        // Seven arguments, four in registers and three on the stack from offset 16, so this may
        // only be emitted after a frame_in.
        m.la(a0, server_data);
        m.li(a1, shape.server);
        m.la(a2, server);
        m.la(a3, receive);
        m.sw(zero, 16, sp);
        m.sw(zero, 20, sp);
        m.la(t0, queue_data);
        m.sw(t0, 24, sp);
        m.jal(register_rpc);
        m.nop();
    };

    // The start function: a line on the console, two threads and a timer; stays resident.
    m.bind(start);
    frame_in(m);
    m.la(a0, format);
    m.jal(printf_);
    m.addiu(a1, zero, 7);
    m.jal(load_module);  // an import the host does not replace
    m.addiu(a0, zero, 0x42);
    if (shape.registers == REGISTERS_IN_START) register_server();
    // Stays 0, and so the RPC thread's argument, unless a semaphore is made. The s registers keep
    // their values over the calls that follow, as frame_in's users save them.
    m.move(s2, zero);
    if (shape.registers == REGISTERS_WHEN_LET) {
        m.la(a0, sema_params);
        m.jal(create_sema);
        m.nop();
        m.move(s2, v0);
    }
    m.la(a0, rpc_params);
    m.jal(create_thread);
    m.nop();
    m.move(s1, v0);
    m.move(a0, s1);
    m.jal(start_thread);
    m.move(a1, s2);  // the RPC thread's argument: the semaphore it waits on, if any
    create_and_start(m, tick_params, create_thread, start_thread);
    if (shape.busy_thread) create_and_start(m, busy_params, create_thread, start_thread);
    m.addiu(a0, zero, 1);
    m.addiu(a1, zero, 32);
    m.jal(alloc_timer);
    m.addiu(a2, zero, 1);
    // The timer's id is kept in s3, because setting the handler may overwrite a0 and v0 before the
    // timer is started.
    m.move(s3, v0);
    m.move(a0, s3);
    // The first period, the same value that on_timer returns for the next ones. It takes li, since
    // the 16-bit immediate of addiu is signed and would turn 0x9000 into 0xFFFF9000.
    m.li(a1, 0x9000);
    m.la(a2, on_timer);
    // The handler receives this address in a0 and counts there.
    m.la(a3, timer_calls);
    m.jal(set_handler);
    m.nop();
    m.move(a0, s3);
    m.jal(start_timer);
    m.nop();
    m.addiu(v0, zero, shape.resident ? 0 : 1);
    frame_out(m);

    // The RPC thread: binds the guest's server 0x901, registers 0x900 and serves it.
    m.bind(rpc_thread);
    frame_in(m);
    if (shape.registers == REGISTERS_WHEN_LET) {
        // frame_in does not touch a0, so it still holds the semaphore from the start function.
        // Waiting here holds back the bind and the queue too, not just the registration.
        m.jal(wait_sema);  // its argument
        m.nop();
    }
    m.jal(init_rpc);
    m.move(a0, zero);
    m.la(a0, client);
    m.li(a1, 0x901);
    m.jal(bind_rpc);
    m.move(a2, zero);
    m.jal(thread_id);
    m.nop();
    m.move(a1, v0);
    m.la(a0, queue_data);
    m.jal(set_queue);
    m.nop();
    // Here the queue already belongs to this thread when the server is registered on it; with
    // REGISTERS_IN_START the registration came before the queue was set.
    if (shape.registers != REGISTERS_IN_START) register_server();
    m.la(a0, queue_data);
    m.jal(rpc_loop);
    m.nop();
    frame_out(m);

    // The server: answers {fn, word 0 + 1, vertical blanks seen, timer calls} in its buffer and
    // passes the first 32 bytes of it on to the guest's server.
    m.bind(server);
    frame_in(m);
    if (shape.end == SERVER_SPINS) {
        Label spin = m.here();
        m.b(spin);
        m.nop();
    } else if (shape.end == SERVER_SLEEPS) {
        // The branch back puts the thread to sleep again should anything wake it.
        Label sleep = m.here();
        m.jal(sleep_thread);
        m.nop();
        m.b(sleep);
        m.nop();
    }
    if (shape.delay_us) {
        // The function number and the buffer arrive in a0 and a1, which a call need not preserve,
        // so they wait in s0 and s2 during the delay.
        m.move(s0, a0);
        m.move(s2, a1);
        m.li(a0, shape.delay_us);
        m.jal(delay_thread);
        m.nop();
        m.move(a0, s0);
        m.move(a1, s2);
    }
    if (shape.work) {
        m.li(t1, shape.work);
        count_down_t1(m);
    }
    // Word 0 is read before the function number is stored over it. Function 3 with the word 41
    // gives 3 and 42; with the stores the other way round the second word would be 4.
    m.move(s0, a1);
    m.lw(t0, 0, a1);
    m.addiu(t0, t0, 1);
    m.sw(t0, 4, a1);
    m.sw(a0, 0, a1);
    m.la(t0, vblanks);
    m.lw(t0, 0, t0);
    m.sw(t0, 8, s0);
    m.la(t0, timer_calls);
    m.lw(t0, 0, t0);
    m.sw(t0, 12, s0);
    if (shape.busy_thread) {
        m.la(t0, busy_turns);
        m.lw(t0, 0, t0);
        m.sw(t0, 16, s0);
    }
    // Nine arguments: the client, function 0x25, 0 and the buffer in registers, then the size 32
    // and four zeros on the stack.
    m.la(a0, client);
    m.addiu(a1, zero, 0x25);
    m.move(a2, zero);
    m.move(a3, s0);
    m.addiu(t0, zero, 32);
    m.sw(t0, 16, sp);
    m.sw(zero, 20, sp);
    m.sw(zero, 24, sp);
    m.sw(zero, 28, sp);
    m.sw(zero, 32, sp);
    m.jal(call_rpc);
    m.nop();
    // The returned pointer is where the answer is taken from; s0 has kept it over the call.
    m.move(v0, s0);
    frame_out(m);

    // Counts vertical blanks for ever.
    m.bind(tick_thread);
    // No frame is needed, as the loop never returns and may lose ra. The address is loaded anew
    // each turn because t0 need not survive the call.
    Label loop = m.here();
    m.jal(wait_vblank);
    m.nop();
    m.la(t0, vblanks);
    m.lw(t1, 0, t0);
    m.addiu(t1, t1, 1);
    m.b(loop);
    m.sw(t1, 0, t0);

    // Counts its turns and never waits.
    if (shape.busy_thread) {
        m.bind(busy_thread);
        count_for_ever(m, busy_turns);
    }

    // Counts its calls and keeps the same period (36,864 cycles: 1 ms).
    m.bind(on_timer);
    m.lw(t0, 0, a0);
    m.addiu(t0, t0, 1);
    m.sw(t0, 0, a0);
    m.li(v0, 0x9000);
    m.jr(ra);
    m.nop();

    m.bind(format);
    m.ascii("synthetic driver %d\n");
    // A thread's parameters: attributes, option, entry, stack size, priority.
    auto thread_params = [&](Label params, Label entry, u32 stack_size, u32 priority) {
        m.bind(params);
        m.emit(0);
        m.emit(0);
        m.word(entry);
        m.emit(stack_size);
        m.emit(priority);
        m.emit(0);
    };
    // A lower number is a better priority: the RPC thread goes before the counter of blanks, and
    // the busy thread gets only what both leave.
    thread_params(rpc_params, rpc_thread, 0x1000, 30);
    thread_params(tick_params, tick_thread, 0x800, 40);
    if (shape.busy_thread) {
        thread_params(busy_params, busy_thread, 0x800, 50);
        m.bind(busy_turns);
        m.emit(0);
    }
    if (shape.registers == REGISTERS_WHEN_LET) {
        // A semaphore's parameters: attributes, option, initial count, maximum.
        m.bind(sema_params);
        m.emit(0);
        m.emit(0);
        // Starting from 0, the RPC thread's wait blocks until let_register signals once.
        m.emit(0);
        m.emit(1);
    }
    m.bind(vblanks);
    m.emit(0);
    m.bind(timer_calls);
    m.emit(0);

    fixtures::IrxOptions o;
    o.bss_size = 0x200;
    std::vector<uint8_t> image = fixtures::build_irx(m, start, o);
    // Taken with base 0, this is an offset to which a test adds the address the module was loaded
    // at. Without a busy thread the label is never bound and the caller's variable keeps its
    // value.
    if (busy_turns_at && shape.busy_thread) *busy_turns_at = m.address_of(busy_turns, 0);
    return image;
}

CountingModule counting_module(const std::vector<CountingThread>& threads) {
    MipsAssembler m(true);
    Label start = m.label();
    auto thbase = fixtures::import_table(m, "thbase", {4, 6, 10});
    Label create_thread = thbase.stubs[0], start_thread = thbase.stubs[1], terminate_thread = thbase.stubs[2];
    std::vector<Label> entries, params, words;
    for (size_t i = 0; i < threads.size(); ++i) {
        entries.push_back(m.label());
        params.push_back(m.label());
        words.push_back(m.label());
    }

    m.bind(start);
    frame_in(m);
    for (Label p : params) create_and_start(m, p, create_thread, start_thread);
    m.move(v0, zero);
    frame_out(m);

    CountingModule module;
    for (size_t i = 0; i < threads.size(); ++i) {
        const CountingThread& t = threads[i];
        m.bind(entries[i]);
        const u32 entered = m.position();
        if (t.terminates) {
            m.addiu(sp, sp, -24);
            m.sw(ra, 16, sp);
            m.jal(terminate_thread);
            // The id goes in as a signed 16-bit immediate, so it must stay below 32,768.
            m.addiu(a0, zero, (int32_t)t.terminates);
            if (t.restarts) {
                // Loaded again, since the call before may have changed a0.
                m.addiu(a0, zero, (int32_t)t.terminates);
                m.jal(start_thread);
                m.move(a1, zero);
            }
            m.lw(ra, 16, sp);
            m.addiu(sp, sp, 24);
        }
        if (t.turns == 0) {
            count_for_ever(m, words[i]);
            // A placeholder that keeps this list's indexes in step with the threads.
            module.besides_turns.push_back(0);
            continue;
        }
        // Set only after the calls above, which t1 need not survive.
        m.li(t1, t.turns);
        const u32 looped = m.position();
        count_down_t1(m);
        const u32 left = m.position();
        m.la(t0, words[i]);
        m.addiu(t1, zero, 1);
        m.jr(ra);
        // The thread's last instruction of its own, so a word of 1 means that all its turns are
        // done.
        m.sw(t1, 0, t0);
        // Positions are in bytes, four to an instruction. The loop itself is left out, and so is
        // whatever runs inside the terminate and start calls. If li takes one instruction and la
        // two, a thread that only counts gives (4 + 20) / 4 = 6.
        module.besides_turns.push_back((looped - entered + m.position() - left) / 4);
    }
    for (size_t i = 0; i < threads.size(); ++i) {
        m.bind(params[i]);
        m.emit(0);
        m.emit(0);
        m.word(entries[i]);
        m.emit(0x800);
        m.emit(threads[i].priority);
        m.emit(0);
        m.bind(words[i]);
        m.emit(0);
    }
    module.image = fixtures::build_irx(m, start);
    for (Label w : words) module.words.push_back(m.address_of(w, 0));
    return module;
}

std::vector<u8> le_words(std::initializer_list<u32> list) {
    std::vector<u8> b;
    // Least significant byte first: 0x00118000 becomes 00 80 11 00.
    for (u32 v : list)
        for (int k = 0; k < 4; ++k) b.push_back((u8)(v >> (8 * k)));
    return b;
}

std::string hex(u32 v) {
    char text[16];
    snprintf(text, sizeof text, "%08X", v);
    return text;
}

int no_thread_start(void (*)(void*), void*, size_t, const char*) { return -1; }

void end_child(const std::string& failed) {
    fputs(failed.c_str(), stderr);
    // _exit flushes no streams and runs no exit handlers, so the output has to be flushed here.
    fflush(nullptr);
    _exit(failed.empty() ? 0 : 1);
}

namespace {
const char* g_unended = "";
int g_said_to = -1;  // the standard error of the first net, which a capture may replace meanwhile
}  // namespace

void fail_after(unsigned seconds, const char* what) {
    // Only the pointer is kept, so the text must live until the alarm is cancelled or replaced. A
    // process has one alarm: each call replaces the net before it, and alarm(0) removes it.
    g_unended = what;
    if (g_said_to < 0) g_said_to = dup(2);
    signal(SIGALRM, [](int) {
        // The signal may interrupt code that holds a stream's lock, so the handler writes to the
        // descriptor directly. Status 2 matches neither the 0 nor the 1 that the death tests
        // expect.
        ssize_t written = write(g_said_to, g_unended, strlen(g_unended));
        (void)written;
        _exit(2);
    });
    alarm(seconds);
}

void fail_past_iop_clock(u64 cycles, const char* what) {
    // This net cannot be taken down and lasts as long as the process. It never fires if the IOP's
    // clock stands still, which fail_after covers.
    std::thread([cycles, what] {
        while (iop_clock() <= cycles) platform::sleep_ns(10000000);
        fputs(what, stderr);
        fflush(nullptr);
        _exit(2);
    }).detach();
}

void ModuleTest::SetUp() {
    IopTest::SetUp();
    // The default driver; a test that needs another shape calls use_drivers again before it loads.
    use_drivers({});
    sif_start();
    g.init();
}

void ModuleTest::use_drivers(const DriverShape& first, const DriverShape* second) {
    std::vector<fixtures::IsoFile> files = {{"SSD.IRX", sound_driver(first, &busy_turns_at_)}};
    if (second) files.push_back({"RSSD.IRX", sound_driver(*second)});
    use_disc(files);
}

void ModuleTest::use_disc(const std::vector<fixtures::IsoFile>& files) {
    std::string path = temp_path("driver.iso");
    // Each disc is written to the same path, so the open image is closed before its file is
    // replaced.
    cdvd_close_image();
    ASSERT_TRUE(fixtures::write_file(path, fixtures::build_iso(files)));
    ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
}

void ModuleTest::TearDown() {
    cdvd_close_image();
    IopTest::TearDown();
}

std::string ModuleTest::load_driver(const char* file, bool settle) {
    // The way the game does it: a call to "loadfile" with the path at offset 8.
    g.bind(0x80000006);
    g.deliver();
    std::string path = std::string("cdrom0:\\") + file + ";1";
    std::vector<u8> request(8, 0);
    for (char c : path) request.push_back((u8)c);
    // Four zero bytes end the path. For SSD.IRX the request is 8 + 17 + 4 = 29 bytes.
    request.resize(request.size() + 4, 0);
    g.send_data(request, 0x106000);
    std::string log = captured([&] {
        g.call(0x80000006, 0, (u32)request.size(), GuestSif::ANSWER, 8);
        // Its threads come to their waits: the loader waits for them only 200 ms, which a loaded
        // machine can pass before they have registered the server (and logged it).
        if (settle) {
            EXPECT_EQ(iop_wait_idle(60000), 0);
        }
    });
    g.deliver();
    return log;
}

void ModuleTest::let_register() {
    iop_host_begin();
    IopContext c{};
    // The call takes its argument and gives its result in the context's registers. The id is
    // fixed, so the driver's semaphore must be the first one created.
    c.r[IOP_A0] = 1;
    iop_thsemap_signal_sema(&c);
    EXPECT_EQ(c.r[IOP_V0], 0u) << "no semaphore 1 to signal";
    iop_host_end();
    EXPECT_EQ(iop_host_settle(60000), 0);
}

u32 ModuleTest::bind_driver(u32 server) {
    g.bind(server);
    Packets p = g.deliver();
    // Word 10 of the reply is the receive buffer. Anything but exactly one packet gives 0.
    return p.size() == 1 ? p[0][10] : 0;
}

std::string ModuleTest::three_calls(u32 server, u32 receive) {
    std::string answers;
    for (u32 i = 0; i < 3; ++i) {
        g.send_data(le_words({41 + i}), receive);
        g.call(server, 3, 4, GuestSif::ANSWER, 16);
        serve_ee();
        // Each answer starts with a space, which the strings compared with it must have too.
        answers += " " + std::to_string(answer(0)) + ":" + std::to_string(answer(1));
    }
    return answers;
}

void ModuleTest::serve_ee() {
    // Word 2 of a packet is its command; packets with other commands are taken from the link and
    // dropped.
    for (const auto& p : g.deliver())
        if (p[2] == SIF_CMD_RPC_CALL) g.rpc_end(SIF_CMD_RPC_CALL, 0, 0);
}

}  // namespace iop_test
