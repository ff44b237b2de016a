// The IOP file I/O client: against the runtime's "fileio", which answers every call with zero
// bytes, every request is refused; against an accepting server that completes requests at once,
// results, descriptors and asynchronous slots go the whole way. The completion and callback
// commands are also driven by hand.
#include <cstring>

#include "iop/sif.h"
#include "runtime/interrupts.h"
#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

namespace sif_test {
namespace {

using namespace guest;

// Scratch addresses in guest memory, spaced so that the test data does not overlap: the longest
// name used, 2000 characters, ends before NAME2, which lies 0x800 (2048) bytes on.
constexpr u32 NAME = 0x00300000;
constexpr u32 NAME2 = 0x00300800;
constexpr u32 BUFFER = 0x00301000;
constexpr u32 ARGUMENT = 0x00302000;
constexpr u32 PACKET = 0x00303000;
constexpr u32 DESTINATION = 0x00304000;
constexpr u32 CALLBACK = 0x01F00500;
constexpr u32 FILEIO = 0x80000001;

// Entry points of the guest's client, the same constants for both releases. The number in a name
// is the function number the server receives, as the length test checks for 14, 20, 23 and 26.
constexpr u32 OPEN = 0x00113AB0, CLOSE = 0x00113D38, READ = 0x001140F0, WRITE = 0x00114350, SEEK = 0x00113EB8,
              CONTROL = 0x00114610, NAME_ONLY_6 = 0x00114D10, REQUEST_10 = 0x00115378, REQUEST_14 = 0x00114F00,
              REQUEST_15 = 0x00115170, REQUEST_20 = 0x00115DC0, SEEK64 = 0x00116050, REQUEST_23 = 0x00116288,
              REQUEST_25 = 0x001166A0, REQUEST_26 = 0x00114988;

// A file server that accepts every request and finishes it at once: it fills the record the
// client named and sends the completion command, as an IOP file server would.
struct Script {
    // Second word of the version reply. With 2 the client turns its two-record mode on, with 1 it
    // leaves it off.
    u32 version_word1 = 2;
    // Signed and 64 bits wide because the 64-bit seek returns all of it; an open takes it as the
    // server's descriptor.
    s64 result = 0;
    u32 kind = 0;
    u32 calls = 0;
};
// Global because the server is a plain function with no argument for test state. SetUp resets it,
// or one test's results would reach the next.
Script g_script;

u32 word_of(const u8* p) {
    u32 v;
    memcpy(&v, p, 4);
    return v;
}

// Answers function 255 with the version and accepts all else. The record is filled before the
// completion command goes out, because the client's handler reads the record when the command
// arrives. The completion is therefore sent before the request's own reply is returned, which is
// why an asynchronous request has already finished when the client gets control back. The return
// value is the number of reply bytes.
u32 accepting_fileio(GuestContext* ctx, u32 function, const u8* request, u32, u8* reply, u32) {
    ++g_script.calls;
    if (function == 255) {
        memcpy(reply, "VER1", 4);
        memcpy(reply + 4, &g_script.version_word1, 4);
        return 8;
    }
    // A first reply word of 1 means accepted. The logging server's zero in the same place is what
    // the client turns into -11.
    u32 one = 1;
    memcpy(reply, &one, 4);
    const Addresses& ad = k_addresses[is_jp() ? 1 : 0];
    u32 record = ad.file_records;  // record 0
    // The first three request words go back unchanged: the semaphore id (negated for an
    // asynchronous request), the address for the result and its size. The kind goes between them
    // at +4, so request word 1 lands at +8 and word 2 at +12.
    st<u32>(ctx, record, word_of(request));
    st<u32>(ctx, record + 4, g_script.kind);
    st<u32>(ctx, record + 8, word_of(request + 4));
    st<u32>(ctx, record + 12, word_of(request + 8));
    st<u64>(ctx, record + 16, (u64)g_script.result);
    // Byte 0 is the packet size. Bytes 8 to 11, low byte first, make the command number
    // 0x80000011. Bytes 12 to 15 stay zero and so name record 0, the one just filled.
    u8 packet[16] = {16};
    packet[8] = 0x11;
    packet[11] = 0x80;
    sif_reply(packet, 16);
    return 4;
}

std::vector<std::pair<u32, u32>> g_callbacks;  // argument, $gp
void callback(GuestContext* ctx, u32) { g_callbacks.push_back({arg<0>(ctx), reg(ctx, GP)}); }

// Runs the client's guest functions and checks them from both ends: locks, descriptor slots and
// results in guest memory, and the request block as it arrived in the server's IOP buffer.
class FileIoTest : public SifTest {
protected:
    void SetUp() override {
        SifTest::SetUp();
        g_script = Script{};
        g_callbacks.clear();
        add(CALLBACK, callback, "callback");
        // Brings the RPC layer up. The requests below bind to their server over it, so this has to
        // come before them.
        run(0x001120C0, {0});
    }
    // Takes the logging server's place and makes the expected version agree with its reply. Call
    // it before the first request, which binds and asks for the version.
    void accepting_server() {
        rpc_register_server(FILEIO, "fileio", accepting_fileio);
        put_string(a().version_expected, "VER1");
    }
    // Version bytes the logging server's four zero bytes match.
    void accept_zero_version() { st<u32>(ctx(), a().version_expected, 0); }
    u32 word(u32 at) { return ld<u32>(ctx(), at); }
    // A slot is 16 bytes: the server's descriptor at +0 and the state at +4, where 0 means free
    // and 0x10000000 is the in-use mark, joined with the open flags.
    u32 slot(u32 d) { return a().file_descriptors + 16 * d; }
    // Opens a slot without the server, since the logging server refuses opens. Use it only after a
    // first request, because the client's set-up frees every slot and would wipe this one.
    void open_slot(u32 d, u32 flags, u32 server_descriptor) {
        st<u32>(ctx(), slot(d), server_descriptor);
        st<u32>(ctx(), slot(d) + 4, 0x10000000 | flags);
    }
    u32 iop_word(u32 at) {
        auto b = iop_bytes(at, 4);
        return word_of(b.data());
    }
    u32 server_buffer() { return rpc_server_buffer(FILEIO); }
    // The size the logging server saw for the last call of a request.
    bool logged(const std::string& log, u32 number, u32 size) {
        // The comma after the number keeps function 2 from matching 23. A five-character name sent
        // by request 6 must give "fileio fn 6, 18 bytes in, 4 out".
        char line[64];
        snprintf(line, sizeof line, "fileio fn %u, %u bytes in, 4 out", number, size);
        return log.find(line) != std::string::npos;
    }
};

TEST_F(FileIoTest, TheLoggingServerRefusesEveryRequest) {
    for (Release r : {EU, JP}) {
        if (r == JP) {
            // The release is chosen after SetUp has run, so the callback and the RPC set-up are
            // repeated for the Japanese program.
            TearDown();
            SetUp();
            use_release(JP);
            add(CALLBACK, callback, "callback");
            run(0x001120C0, {0});
        }
        // Descriptor requests do not bind: -1 before the client is set up.
        EXPECT_EQ((s32)run(READ, {0, BUFFER, 16}), -1);
        EXPECT_EQ((s32)run(CLOSE, {0}), -1);
        EXPECT_EQ((s32)run64(SEEK64, {0, 5, 0}), -1);

        // The first open binds and asks for the version: eight zero bytes, which "2800" and "2900"
        // do not match.
        put_string(NAME, "cdrom0:\\DATA\\SYSTEM.BIN;1");
        EXPECT_EQ((s32)run(OPEN, {NAME, 1, 0}), -65540);
        // The client counts as set up even though the version was refused. That is why the next
        // open needs only a matching version, and why a read on a free descriptor now gives -9
        // where it gave -1 before.
        EXPECT_EQ(word(a().file_ready), 1u);
        EXPECT_EQ(word(a().file_server_version), 0u);
        EXPECT_EQ(word(a().file_dual), 0u);
        EXPECT_EQ(word(a().file_client + 36), FILEIO);
        EXPECT_EQ(word(slot(0) + 4), 0u);

        accept_zero_version();
        std::string log = captured([&] { EXPECT_EQ((s32)run(OPEN, {NAME, 1, 0}), -11); });
        // 1048 bytes: 12 of header, flags at +12, mode at +16, the 1024-byte name field from +20
        // and the name's length at +1044.
        EXPECT_TRUE(logged(log, 0, 1048)) << log;
        EXPECT_EQ(word(slot(0) + 4), 0u);  // the descriptor went back
        EXPECT_EQ((s32)run(READ, {0, BUFFER, 16}), -9);
        EXPECT_EQ((s32)run(NAME_ONLY_6, {NAME}), -11);
        EXPECT_EQ((s32)run(REQUEST_15, {3}), -1);
        EXPECT_EQ((s32)run(0x001152B0, {NAME}), -11);  // request 9 gives its descriptor back too
        EXPECT_EQ(word(slot(0) + 4), 0u);
    }
}

TEST_F(FileIoTest, LocksAreMadeOnceAndTheDescriptorTableHas32Slots) {
    EXPECT_EQ((s32)word(a().file_client_lock), -1);
    EXPECT_EQ((s32)word(a().file_table_lock), -1);
    // The slot lookup accepts 0 to 31 and returns 0 for anything else, including a negative
    // number. Its first call also creates the table and asynchronous locks, in that order, but not
    // the client lock, which waits for a request.
    EXPECT_EQ(run(0x00113238, {31}), slot(31));
    EXPECT_EQ(run(0x00113238, {32}), 0u);
    EXPECT_EQ(run(0x00113238, {(u32)-1}), 0u);
    s32 table = (s32)word(a().file_table_lock), async = (s32)word(a().file_async_lock);
    EXPECT_GT(table, 0);
    EXPECT_GT(async, table);
    EXPECT_EQ((s32)word(a().file_client_lock), -1);  // not a request yet

    // Slots are handed out lowest first and marked in use at once; the 33rd call finds none and
    // returns 0.
    for (u32 d = 0; d < 32; ++d) EXPECT_EQ(run(0x001131B0), slot(d));
    EXPECT_EQ(run(0x001131B0), 0u);
    for (u32 d = 0; d < 32; ++d) EXPECT_EQ(word(slot(d) + 4), 0x10000000u);
    EXPECT_EQ((s32)word(a().file_table_lock), table);

    put_string(NAME, "x");
    run(NAME_ONLY_6, {NAME});
    s32 client = (s32)word(a().file_client_lock);
    EXPECT_GT(client, 0);
    // The set-up freed every descriptor; a reset makes the next request set up again.
    EXPECT_EQ(word(slot(5) + 4), 0u);
    // The reset only clears the ready flag. Slot 5 is wiped by the set-up that the next request
    // runs, while the lock ids must stay the same, showing that the locks are not created a second
    // time.
    open_slot(5, 0, 1);
    EXPECT_EQ(run(0x00113A78), 0u);
    EXPECT_EQ(word(a().file_ready), 0u);
    run(NAME_ONLY_6, {NAME});
    EXPECT_EQ(word(slot(5) + 4), 0u);
    EXPECT_EQ((s32)word(a().file_client_lock), client);
    EXPECT_EQ((s32)word(a().file_table_lock), table);
}

TEST_F(FileIoTest, NamesFillA1024ByteFieldCutTo1023) {
    accept_zero_version();
    // Lengths on both sides of the limit: 1023 is the longest name stored whole, with its
    // terminator filling the 1024-byte field.
    const struct {
        u32 length, stored;
    } names[] = {{0, 0}, {5, 5}, {1023, 1023}, {1024, 1023}, {2000, 1023}};
    for (const auto& n : names) {
        put_string(NAME, std::string(n.length, 'f'));
        std::string log = captured([&] { run(NAME_ONLY_6, {NAME}); });
        // Only the used part of the name is sent: 12 bytes of header, the characters and a
        // terminator. A 2000-character name is cut to 1023 and gives 13 + 1023 = 1036 bytes.
        EXPECT_TRUE(logged(log, 6, 13 + n.stored)) << n.length << "\n" << log;
        auto field = iop_bytes(server_buffer() + 12, n.stored + 1);
        EXPECT_EQ(std::string(field.begin(), field.end() - 1), std::string(n.stored, 'f')) << n.length;
        EXPECT_EQ(field.back(), 0) << n.length;

        // The open request reports 1024 for a cut name.
        run(OPEN, {NAME, 0x80000001, 0644});
        EXPECT_EQ(iop_word(server_buffer() + 12), 1u);  // the flags without bit 31
        EXPECT_EQ(iop_word(server_buffer() + 16), 0644u);
        EXPECT_EQ(iop_word(server_buffer() + 1044), n.length >= 1024 ? 1024 : n.stored) << n.length;
    }
}

TEST_F(FileIoTest, AWriteSendsTheBytesBeforeTheBuffersFirst16ByteBoundary) {
    accept_zero_version();
    put_string(NAME, "x");
    run(NAME_ONLY_6, {NAME});
    open_slot(3, 0, 7);
    for (u32 i = 0; i < 64; ++i) st<u8>(ctx(), BUFFER + i, (u8)(0xA0 + i));
    // The head is the distance to the next multiple of 16, but no more than the size. BUFFER + 9
    // needs 7 bytes to reach BUFFER + 16; a write of 3 ends before that, so 3; an aligned buffer
    // needs none.
    const struct {
        u32 buffer, size, head;
    } cases[] = {{BUFFER + 9, 100, 7}, {BUFFER + 9, 3, 3}, {BUFFER, 100, 0}};
    for (const auto& c : cases) {
        std::string log = captured([&] { EXPECT_EQ((s32)run(WRITE, {3, c.buffer, c.size}), -11); });
        // The block is 48 bytes whatever the head: 28 bytes of fields, 16 of room for the head and
        // the client's own descriptor number at +44. The server's descriptor, 7 here, is at +12.
        EXPECT_TRUE(logged(log, 3, 48)) << log;
        u32 b = server_buffer();
        EXPECT_EQ(iop_word(b + 12), 7u);
        EXPECT_EQ(iop_word(b + 16), c.buffer);
        EXPECT_EQ(iop_word(b + 20), c.size);
        EXPECT_EQ(iop_word(b + 24), c.head);
        EXPECT_EQ(iop_word(b + 44), 3u);
        EXPECT_EQ(iop_bytes(b + 28, c.head), guest_bytes(c.buffer, c.head));
    }
}

TEST_F(FileIoTest, LengthLimitsOfTheDataRequests) {
    accept_zero_version();
    put_string(NAME, "name");
    put_string(NAME2, "other");
    run(NAME_ONLY_6, {NAME});
    open_slot(2, 0, 9);
    // A size of 0 marks a case the client must refuse itself, without calling the server. Requests
    // 23 and 26 refuse negative lengths with -22, while 14 and 20 compare as signed numbers
    // against the upper limit only, so -5 passes and the server's refusal, -11, comes back.
    const struct {
        const char* request;
        u32 address, number, size;
        std::vector<u32> args;
        s32 result;
    } cases[] = {
        {"23 at 1024", REQUEST_23, 23, 2076, {NAME, 1, BUFFER, 1024, ARGUMENT, 1024}, -11},
        {"23 data 1025", REQUEST_23, 23, 0, {NAME, 1, BUFFER, 1025, ARGUMENT, 0}, -22},
        {"23 reply 1025", REQUEST_23, 23, 0, {NAME, 1, BUFFER, 0, ARGUMENT, 1025}, -22},
        {"23 negative", REQUEST_23, 23, 0, {NAME, 1, BUFFER, (u32)-1, ARGUMENT, 0}, -22},
        {"26 at 1024", REQUEST_26, 26, 1056, {2, 1, BUFFER, 1024, ARGUMENT, 1024}, -11},
        {"26 data 1025", REQUEST_26, 26, 0, {2, 1, BUFFER, 1025, ARGUMENT, 0}, -22},
        {"26 negative", REQUEST_26, 26, 0, {2, 1, BUFFER, 0, ARGUMENT, (u32)-1}, -22},
        {"26 free descriptor", REQUEST_26, 26, 0, {4, 1, BUFFER, 0, ARGUMENT, 0}, -9},
        {"14 at 1024", REQUEST_14, 14, 3088, {NAME, 0, BUFFER, 1024}, -11},
        {"14 1025", REQUEST_14, 14, 0, {NAME, NAME2, BUFFER, 1025}, -7},
        {"14 negative", REQUEST_14, 14, 3088, {NAME, NAME2, BUFFER, (u32)-5}, -11},
        {"20 1025", REQUEST_20, 20, 0, {NAME, NAME2, 3, BUFFER, 1025}, -7},
        {"20 negative", REQUEST_20, 20, 3092, {NAME, NAME2, 3, BUFFER, (u32)-5}, -11},
    };
    for (const auto& c : cases) {
        std::string log = captured([&] { EXPECT_EQ((s32)run(c.address, c.args), c.result) << c.request; });
        char part[32];
        snprintf(part, sizeof part, "fileio fn %u,", c.number);
        if (c.size) EXPECT_TRUE(logged(log, c.number, c.size)) << c.request << "\n" << log;
        else EXPECT_EQ(log.find(part), std::string::npos) << c.request << "\n" << log;
    }
    // Refused or not, both names went into the block; a negative length is sent as given.
    run(REQUEST_14, {NAME, NAME2, BUFFER, (u32)-5});
    EXPECT_EQ(iop_word(server_buffer() + 3084), (u32)-5);
    // The second name follows the 12-byte header and the first 1024-byte field, at 1036. The data
    // field then starts at 2060 and the length sits at 3084, which makes the 3088 bytes of request
    // 14.
    auto second = iop_bytes(server_buffer() + 1036, 6);
    EXPECT_EQ(std::string(second.begin(), second.end() - 1), "other");

    // The size is limited to 1023 as an unsigned number: 0xFFFFFFFF becomes 1023 instead of
    // passing as -1.
    for (u32 size : {5000u, 0xFFFFFFFFu, 1024u}) {
        run(REQUEST_25, {NAME, BUFFER, size});
        EXPECT_EQ(iop_word(server_buffer() + 12), 1023u) << size;
    }
    run(REQUEST_25, {NAME, BUFFER, 1023});
    EXPECT_EQ(iop_word(server_buffer() + 12), 1023u);
    run(REQUEST_25, {NAME, BUFFER, 8});
    EXPECT_EQ(iop_word(server_buffer() + 12), 8u);
}

TEST_F(FileIoTest, ControlCommands1To3AreAnsweredByTheClient) {
    accept_zero_version();
    put_string(NAME, "x");
    run(NAME_ONLY_6, {NAME});
    open_slot(1, 0, 4);
    std::string log = captured([&] {
        st<u32>(ctx(), ARGUMENT, 0xFFFF);
        EXPECT_EQ(run(CONTROL, {1, 1, ARGUMENT}), 0u);
        EXPECT_EQ(word(ARGUMENT), 0u);
        // Command 1 reports whether an asynchronous request is pending. Any slot other than -1
        // counts, so one value in slot 17 turns the answer from 0 to 1.
        st<s32>(ctx(), a().file_async_slots + 4 * 17, 12);
        EXPECT_EQ(run(CONTROL, {1, 1, ARGUMENT}), 0u);
        EXPECT_EQ(word(ARGUMENT), 1u);
        // The latest completion's result, from record 1 here.
        st<u32>(ctx(), a().file_last, 1);
        st<u64>(ctx(), a().file_records + 1088 + 16, 0x1122334455667788ull);
        // Command 2 stores the low 32 bits of the latest result and command 3 all 64. Both read
        // the record that file_last names.
        EXPECT_EQ(run(CONTROL, {1, 2, ARGUMENT}), 0u);
        EXPECT_EQ(word(ARGUMENT), 0x55667788u);
        EXPECT_EQ(run(CONTROL, {1, 3, ARGUMENT}), 0u);
        EXPECT_EQ(ld<u64>(ctx(), ARGUMENT), 0x1122334455667788ull);
        EXPECT_EQ((s32)run(CONTROL, {6, 1, ARGUMENT}), -9);
    });
    EXPECT_EQ(log.find("fileio fn"), std::string::npos) << log;
    EXPECT_EQ(word(a().file_send - 0x38), ARGUMENT);  // the latest argument, kept after the version block

    // Each word holds its own offset, so the last one, 1020, proves that all 1024 argument bytes
    // were sent. Other commands carry no size, and the client always sends the full 1024.
    for (u32 i = 0; i < 1024; i += 4) st<u32>(ctx(), ARGUMENT + i, i);
    log = captured([&] { EXPECT_EQ((s32)run(CONTROL, {1, 9, ARGUMENT}), -11); });
    EXPECT_TRUE(logged(log, 5, 1056)) << log;
    EXPECT_EQ(iop_word(server_buffer() + 12), 4u);
    EXPECT_EQ(iop_word(server_buffer() + 16), 9u);
    EXPECT_EQ(iop_word(server_buffer() + 20 + 1020), 1020u);
    EXPECT_EQ(iop_word(server_buffer() + 1052), 1024u);
}

TEST_F(FileIoTest, CloseGivesTheDescriptorBackEvenWhenRefused) {
    accept_zero_version();
    put_string(NAME, "x");
    run(NAME_ONLY_6, {NAME});
    open_slot(4, 0, 1);
    open_slot(5, 0, 2);
    // The slot is freed although the server refused, so a second close of descriptor 4 finds it
    // free and returns -9.
    EXPECT_EQ((s32)run(CLOSE, {4}), -11);
    EXPECT_EQ(word(slot(4) + 4), 0u);
    EXPECT_EQ(iop_word(server_buffer() + 16), 4u);
    EXPECT_EQ((s32)run(REQUEST_10, {5}), -11);
    EXPECT_EQ(word(slot(5) + 4), 0u);
    EXPECT_EQ((s32)run(CLOSE, {4}), -9);
}

TEST_F(FileIoTest, AnAcceptingServerCompletesRequestsAndFreesAsynchronousSlots) {
    accepting_server();
    put_string(NAME, "host:file");
    g_script.result = 3;
    EXPECT_EQ(run(OPEN, {NAME, 0x0001, 0}), 0u);  // descriptor number 0, the server's 3
    EXPECT_EQ(word(a().file_dual), 1u);
    EXPECT_EQ(get_string(a().file_server_version).substr(0, 4), "VER1");
    EXPECT_EQ(word(slot(0)), 3u);
    EXPECT_EQ(word(slot(0) + 4), 0x10000001u);

    g_script.result = 42;
    EXPECT_EQ(run(READ, {0, BUFFER, 64}), 42u);
    g_script.result = 0x123456789ll;
    // The result needs more than 32 bits, so cutting it to 0x23456789 on the way would fail here.
    // The offset travels as two words, low at +16 and high at +20.
    EXPECT_EQ(run64(SEEK64, {0, 0x100000000ull, 1}), 0x123456789ull);
    EXPECT_EQ(iop_word(server_buffer() + 16), 0u);
    EXPECT_EQ(iop_word(server_buffer() + 20), 1u);  // the offset's high word
    EXPECT_EQ(iop_word(server_buffer() + 24), 1u);  // origin

    // An asynchronous descriptor: the request returns 0 at once and its completion frees the slot.
    g_script.result = 1;
    // Flag 0x8000 makes the descriptor asynchronous. The open itself still waits for its result
    // and returns slot number 1.
    EXPECT_EQ(run(OPEN, {NAME, 0x8001, 0}), 1u);
    g_script.result = 77;
    EXPECT_EQ(run(READ, {1, BUFFER, 64}), 0u);
    EXPECT_LT((s32)iop_word(server_buffer()), 0);  // the negated semaphore id went with it
    // The server completed the read before the call returned, so the slot it used is already back
    // to -1.
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ((s32)word(a().file_async_slots + 4 * i), -1) << i;
    st<u32>(ctx(), ARGUMENT, 5);
    EXPECT_EQ(run(CONTROL, {1, 2, ARGUMENT}), 0u);
    EXPECT_EQ(word(ARGUMENT), 77u);
}

TEST_F(FileIoTest, AVersionReplyWithoutTheDualWordUsesOneRecord) {
    accepting_server();
    g_script.version_word1 = 1;
    put_string(NAME, "x");
    run(NAME_ONLY_6, {NAME});
    EXPECT_EQ(word(a().file_ready), 1u);
    EXPECT_EQ(word(a().file_dual), 0u);
}

// ---- The completion command by hand ----------------------------------------------------------

class FileCompletionTest : public FileIoTest {
protected:
    void SetUp() override {
        FileIoTest::SetUp();
        // The kind dispatch table of the guest data: kinds 2 to 6 to the five entries.
        const u32 entries[] = {0x00113370, 0x00113418, 0x001134F4, 0x00113590, 0x001135D8};
        // Kinds 2 to 6 each get their own entry, so kind 4 takes entries[2], and 7 to 26 share the
        // last one.
        for (u32 k = 2; k <= 26; ++k) st<u32>(ctx(), a().file_kind_table + 4 * k, entries[k <= 6 ? k - 2 : 4]);
    }
    u32 record(u32 index) { return a().file_records + 1088 * index; }
    // Writes the header common to all kinds. The 64-bit result covers +16 to +23, so a test that
    // stores a kind's own address at +20 must do so after this call, and then replaces the
    // result's high word.
    void fill(u32 index, s32 semaphore, u32 kind, u32 result_address, u32 result_size, u64 result) {
        st<s32>(ctx(), record(index), semaphore);
        st<u32>(ctx(), record(index) + 4, kind);
        st<u32>(ctx(), record(index) + 8, result_address);
        st<u32>(ctx(), record(index) + 12, result_size);
        st<u64>(ctx(), record(index) + 16, result);
    }
    void complete(u32 index_word) {
        st<u32>(ctx(), PACKET + 12, index_word);
        run(0x001132A8, {PACKET, 0x504740});
    }
    // Creates a kernel semaphore from a parameter block with the maximum count at +4 and the
    // initial count at +8. The kernel does not hold the count to that maximum of 1: the copy test
    // lets it rise to 8.
    s32 sema(s32 initial) {
        const u32 block = 0x00305000;
        st<s32>(ctx(), block + 4, 1);
        st<s32>(ctx(), block + 8, initial);
        set_reg(ctx(), A0, block);
        return (s32)syscall(ctx(), 64, 0x00100004);
    }
    s32 sema_count(s32 id) {
        const u32 block = 0x00305100;
        set_reg(ctx(), A0, (u32)id);
        set_reg(ctx(), A1, block);
        syscall(ctx(), 71, 0x00100004);
        return ld<s32>(ctx(), block);
    }
};

TEST_F(FileCompletionTest, TheResultReachesTheRequesterWhoIsWoken) {
    s32 s = sema(0);
    // Kind 30 lies beyond the filled table, so no copy step runs: only the result is stored and
    // the semaphore signalled. file_last is set to 1 beforehand to make its change to 0 visible.
    fill(0, s, 30, DESTINATION, 8, 0x0102030405060708ull);
    st<u32>(ctx(), a().file_last, 1);
    complete(1);  // the dual mode is off: record 0 whatever the packet says
    EXPECT_EQ(word(a().file_last), 0u);
    EXPECT_EQ(ld<u64>(ctx(), DESTINATION), 0x0102030405060708ull);
    EXPECT_EQ(sema_count(s), 1);

    // An asynchronous request: its slot is freed, nobody is signalled.
    st<s32>(ctx(), a().file_async_slots + 4 * 3, s);
    st<s32>(ctx(), a().file_async_slots + 4 * 9, s);
    // The negative id marks the request as asynchronous. Both slots 3 and 9 hold the semaphore,
    // and only the first match is freed, so one completion ends one pending request.
    fill(0, -s, 6, DESTINATION, 4, 0);
    complete(0);
    EXPECT_EQ((s32)word(a().file_async_slots + 4 * 3), -1);
    EXPECT_EQ((s32)word(a().file_async_slots + 4 * 9), s);
    EXPECT_EQ(sema_count(s), 1);
    EXPECT_EQ(word(DESTINATION), 0x05060708u);  // a negative id copies no result

    // With both records in use the packet names the record; a third does not exist.
    st<u32>(ctx(), a().file_dual, 1);
    fill(1, s, 6, DESTINATION + 16, 4, 0xBEEF);
    complete(1);
    EXPECT_EQ(word(a().file_last), 1u);
    EXPECT_EQ(word(DESTINATION + 16), 0xBEEFu);
    // Cleared so that a second copy from either record would show. Index 2 is refused before
    // anything changes, and file_last keeps 1.
    st<u32>(ctx(), DESTINATION + 16, 0);
    complete(2);
    EXPECT_EQ(word(DESTINATION + 16), 0u);
    EXPECT_EQ(word(a().file_last), 1u);
}

TEST_F(FileCompletionTest, CopyStepsByKind) {
    s32 s = sema(0);
    const u32 result = 0x00306000;
    // Step C: the size limited to 1024, nothing for 0.
    for (u32 i = 0; i < 1056; ++i) st<u8>(ctx(), record(0) + 28 + i, (u8)(i * 7));
    for (u32 size : {2000u, 0u, 10u}) {
        // The 0xEE fill acts as a guard: the source byte just past each expected copy differs from
        // it, so copying one byte too many is caught.
        for (u32 i = 0; i < 1100; ++i) st<u8>(ctx(), DESTINATION + i, 0xEE);
        fill(0, s, 5, result, 4, 0);
        st<u32>(ctx(), record(0) + 20, DESTINATION);
        st<u32>(ctx(), record(0) + 24, size);
        complete(0);
        u32 copied = size > 1024 ? 1024 : size;
        EXPECT_EQ(guest_bytes(DESTINATION, copied), guest_bytes(record(0) + 28, copied)) << size;
        EXPECT_EQ(ld<u8>(ctx(), DESTINATION + copied), 0xEE) << size;
    }

    // The read step: head bytes from +36, tail bytes from +100.
    for (u32 i = 0; i < 64; ++i) st<u8>(ctx(), DESTINATION + i, 0);
    fill(0, s, 2, result, 4, 0);
    // The head size is at +20 and the tail size at +24, followed by their two target addresses. A
    // head size of 0 must leave DESTINATION untouched while the five tail bytes arrive.
    st<u32>(ctx(), record(0) + 20, 0);
    st<u32>(ctx(), record(0) + 24, 5);
    st<u32>(ctx(), record(0) + 28, DESTINATION);
    st<u32>(ctx(), record(0) + 32, DESTINATION + 32);
    for (u32 i = 0; i < 5; ++i) st<u8>(ctx(), record(0) + 100 + i, (u8)(0x61 + i));
    complete(0);
    EXPECT_EQ(ld<u8>(ctx(), DESTINATION), 0);
    EXPECT_EQ(get_string(DESTINATION + 32), "abcde");

    // Step A only after a result of 1 or more; step B always, 64 bytes.
    for (u32 i = 0; i < 400; ++i) st<u8>(ctx(), record(0) + 24 + i, (u8)(i + 3));
    for (s64 value : {0ll, -1ll, 1ll}) {
        for (u32 i = 0; i < 400; ++i) st<u8>(ctx(), DESTINATION + i, 0);
        // The address stored next at +20 overwrites the result's high word, so the step must judge
        // the low word as a signed 32-bit number. For -1 that word is 0xFFFFFFFF and nothing may
        // be copied.
        fill(0, s, 3, result, 4, (u64)value);
        st<u32>(ctx(), record(0) + 20, DESTINATION);
        complete(0);
        // Step A copies 324 bytes. The last one is (323 + 3) & 0xFF = 70, not zero, so a short
        // copy shows, and the byte after it must stay 0.
        u32 copied = value >= 1 ? 324 : 0;
        EXPECT_EQ(ld<u8>(ctx(), DESTINATION + 323), copied ? (u8)(323 + 3) : 0) << value;
        EXPECT_EQ(ld<u8>(ctx(), DESTINATION + 324), 0) << value;
    }
    fill(0, s, 4, result, 4, 0);
    st<u32>(ctx(), record(0) + 20, DESTINATION + 512);
    complete(0);
    EXPECT_EQ(guest_bytes(DESTINATION + 512, 64), guest_bytes(record(0) + 24, 64));
    // Three completions of step C, one read, three of step A and one of step B make 8.
    EXPECT_EQ(sema_count(s), 8);  // every completion woke its requester once
}

TEST_F(FileCompletionTest, TheCallbackCommandAndItsSetter) {
    // Without a function it only turns interrupts on.
    ee_disable_interrupts(ctx());
    run(0x00113798, {PACKET, a().file_callback});
    EXPECT_NE(cop0_read(ctx(), 12) & 0x10000, 0u);
    EXPECT_TRUE(g_callbacks.empty());

    // The setter returns the previous function and keeps the argument together with the $gp of the
    // moment. The command then runs the callback with the second call's values, 0x98 and
    // 0x00400000, and restores the interrupted $gp, 0x00111110, afterwards.
    set_reg(ctx(), GP, 0x00512340);
    EXPECT_EQ(run(0x001136F0, {CALLBACK, 0x99}), 0u);
    set_reg(ctx(), GP, 0x00400000);
    EXPECT_EQ(run(0x001136F0, {CALLBACK, 0x98}), CALLBACK);
    set_reg(ctx(), GP, 0x00111110);
    run(0x00113798, {PACKET, a().file_callback});
    ASSERT_EQ(g_callbacks.size(), 1u);
    EXPECT_EQ(g_callbacks[0], (std::pair<u32, u32>{0x98, 0x00400000}));
    EXPECT_EQ(reg(ctx(), GP), 0x00111110u);
}

}  // namespace
}  // namespace sif_test
