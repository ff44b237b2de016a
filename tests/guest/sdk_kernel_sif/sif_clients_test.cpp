// The IOP heap and module loader clients against the runtime's "iopheap" and "loadfile"
// servers, and the bind retry that every client shares.
#include "iop/sif.h"
#include "runtime/interrupts.h"
#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

namespace sif_test {
namespace {

using namespace guest;

// Scratch addresses in guest memory, 0x400 bytes apart, so a name of 300 characters and its zero
// end well before DATA.
constexpr u32 NAME = 0x00300000;
constexpr u32 DATA = 0x00300400;
constexpr u32 RESULT = 0x00300800;
constexpr u32 IOPHEAP = 0x80000003, LOADFILE = 0x80000006, FILEIO = 0x80000001;

class SifClientsTest : public SifTest {
protected:
    // TearDown and SetUp restart the kernel, the IOP and guest memory, so IOP heap addresses and
    // module ids begin again for the next release. use_release comes last because SetUp itself
    // selects EU.
    void fresh(Release r) {
        TearDown();
        SetUp();
        use_release(r);
    }
    u32 word(u32 at) { return ld<u32>(ctx(), at); }
    // Puts a little-endian word together from IOP memory. The top byte is widened to u32 before
    // its shift, since shifting a byte of 0x80 or more by 24 would overflow an int.
    u32 iop_word(u32 at) {
        auto b = iop_bytes(at, 4);
        return b[0] | b[1] << 8 | b[2] << 16 | (u32)b[3] << 24;
    }
};

// Each client's init runs over a faked kernel call 119 that answers the first bind itself and
// forwards the rest. Two binds and the server number in the client's record at +36 show that the
// init retried instead of giving up.
TEST_F(SifClientsTest, EveryClientBindsAgainUntilTheIopNamesTheServer) {
    const struct {
        const char* client;
        u32 init;
        u32 record;
        u32 server;
    } clients[] = {
        {"iop heap", 0x00116868, k_addresses[EU].heap_client, IOPHEAP},
        {"module loader", 0x00116DB8, k_addresses[EU].loader_client, LOADFILE},
        {"file I/O", 0x001137E0, k_addresses[EU].file_client, FILEIO},
    };
    for (const auto& c : clients) {
        fresh(EU);
        run(0x001120C0, {0});
        int binds = 0;
        // The first bind is answered with handle 0, as for a server the IOP does not have yet.
        fake_sif_dma([&](GuestContext* g) {
            // The command packet is the last descriptor, because extra data is put in front of it;
            // word 0 is its source address in guest memory.
            u32 packet = descriptors(g).back()[0];
            // The command is tested first, so binds counts bind packets alone. The first bind sees
            // 0 and falls through to the made-up answer; the second sees 1 and is forwarded,
            // leaving binds at 2.
            if (ld<u32>(g, packet + 8) != 0x80000009 || binds++ > 0) return sif_dma_forward(g);
            // Builds the answer by hand: size 48 in byte 0, command 0x80000008 at +8, and at +32
            // the command it answers, 0x80000009. Bytes 16 to 31 are copied from the request so
            // that the answer finds its caller. What is not set stays 0, the handle included.
            u8 end[48] = {48};
            end[8] = 0x08;
            end[11] = 0x80;
            for (u32 i = 16; i < 32; ++i) end[i] = ld<u8>(g, packet + i);
            end[32] = 0x09;
            end[35] = 0x80;
            sif_reply(end, 48);
            // Delivers the answer before the faked call returns, so the semaphore is signalled by
            // the time the client waits on it.
            kernel_poll();
            return 1u;
        });
        EXPECT_EQ(run(c.init), 0u) << c.client;
        EXPECT_EQ(binds, 2) << c.client;
        EXPECT_EQ(word(c.record + 36), c.server) << c.client;
    }
}

TEST_F(SifClientsTest, TheIopHeapAllocatesOnlyOnceBound) {
    for (Release r : {EU, JP}) {
        fresh(r);
        run(0x001120C0, {0});
        // Before the bind an allocation returns 0 and sends no request, which the missing
        // "iopheap" in the log shows.
        std::string log = captured([&] { EXPECT_EQ(run(0x001168F0, {100}), 0u); });
        EXPECT_EQ(log.find("iopheap"), std::string::npos) << log;

        EXPECT_EQ(run(0x00116868), 0u);
        EXPECT_EQ((s32)word(a().heap_bound), 0);
        EXPECT_EQ(word(a().heap_client + 36), IOPHEAP);
        // 64-byte aligned addresses from the bottom of the runtime's IOP heap, in the answer word.
        EXPECT_EQ(run(0x001168F0, {100}), 0x140000u);
        EXPECT_EQ(word(a().heap_answer), 0x140000u);
        // 100 bytes round up to 128, the next multiple of 64, so the second block starts 0x80
        // above the first.
        EXPECT_EQ(run(0x001168F0, {100}), 0x140080u);
        EXPECT_EQ(run(0x00116A58, {0x140000}), 0u);
        // The three words of request 4 go in the order $a1, $a0, $a2.
        log = captured([&] { EXPECT_EQ(run(0x00116960, {1, 2, 3}), 0u); });
        // The server's buffer is read here, before the requests further down reuse it.
        u32 buffer = rpc_server_buffer(IOPHEAP);
        EXPECT_EQ(iop_word(buffer), 2u);
        EXPECT_EQ(iop_word(buffer + 4), 1u);
        EXPECT_EQ(iop_word(buffer + 8), 3u);
        // Appended, not assigned: the line for fn 4 was captured by the call above and is among
        // those looked for below.
        log += captured([&] {
            EXPECT_EQ(run(0x00116B68), 0u);
            EXPECT_EQ(run(0x00116BD8), 0u);
            EXPECT_EQ(run(0x00116C48), 0u);
            EXPECT_EQ(run(0x00116CB8, {4}), 0u);
            EXPECT_EQ(run(0x00116D38, {5}), 0u);
        });
        const char* lines[] = {"iopheap fn 4, 12 bytes in, 4 out", "iopheap fn 5, 0 bytes in, 4 out",
                               "iopheap fn 6, 0 bytes in", "iopheap fn 7, 0 bytes in", "iopheap fn 8, 4 bytes in",
                               "iopheap fn 9, 4 bytes in"};
        for (const char* l : lines) EXPECT_NE(log.find(l), std::string::npos) << l << "\n" << log;
    }
}

TEST_F(SifClientsTest, ALoadNameIsCutTo251CharactersAndSentWithItsAddress) {
    run(0x001120C0, {0});
    run(0x00116868);
    const struct {
        // The request is the 4-byte address, the kept characters and a zero: 300 is cut to 251 and
        // gives 4 + 251 + 1 = 256, 250 gives 255, and an empty name still sends 5.
        u32 length, sent;
    } names[] = {{300, 256}, {251, 256}, {250, 255}, {0, 5}};
    for (const auto& n : names) {
        put_string(NAME, std::string(n.length, 'n'));
        std::string log = captured([&] { EXPECT_EQ(run(0x00116A78, {NAME, 0x150000}), 0u); });
        char line[64];
        snprintf(line, sizeof line, "iopheap fn 3, %u bytes in", n.sent);
        EXPECT_NE(log.find(line), std::string::npos) << n.length << "\n" << log;
        u32 buffer = rpc_server_buffer(IOPHEAP);
        EXPECT_EQ(iop_word(buffer), 0x150000u);
        u32 kept = n.length < 251 ? n.length : 251;
        // One byte more than the kept characters, so that the terminating zero is checked too.
        auto bytes = iop_bytes(buffer + 4, kept + 1);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), std::string(kept, 'n'));
        EXPECT_EQ(bytes.back(), 0);
    }
}

// The loader client binds by itself on the first load: two loads log one bind. Running 0x00116F48
// puts the client back to unbound, and the next load binds once more.
TEST_F(SifClientsTest, ModulesLoadWithIdsCountingUpAndTheClientBindsAgainAfterAReset) {
    for (Release r : {EU, JP}) {
        fresh(r);
        run(0x001120C0, {0});
        run(0x00116F48);
        put_string(NAME, "cdrom0:\\MODULES\\SND.IRX;1");
        std::string log = captured([&] {
            EXPECT_EQ(run(0x001177B8, {NAME, 0, 0}), 1u);
            EXPECT_EQ(run(0x001177B8, {NAME, 0, 0}), 2u);
        });
        EXPECT_EQ(count_of(log, "bind to server 80000006 (loadfile)"), 1) << log;
        EXPECT_EQ(count_of(log, "LoadModule cdrom0:\\MODULES\\SND.IRX;1"), 2) << log;
        EXPECT_EQ(get_string(a().loader_version).substr(0, 4), "2800");

        EXPECT_EQ(run(0x00116F48), 0u);
        EXPECT_EQ((s32)word(a().loader_bound), -1);
        // With the version bytes cleared here, finding "2800" again below proves that the second
        // bind fetched them anew.
        EXPECT_EQ(word(a().loader_version), 0u);
        // The id goes on to 3: ids are counted on the IOP side, which the client's reset does not
        // touch.
        log = captured([&] { EXPECT_EQ(run(0x001177B8, {NAME, 0, 0}), 3u); });
        EXPECT_EQ(count_of(log, "bind to server 80000006"), 1);
        EXPECT_EQ(get_string(a().loader_version).substr(0, 4), "2800");
    }
}

TEST_F(SifClientsTest, LoaderRequestBuffersCutPathsAndArgumentBlocks) {
    run(0x001120C0, {0});
    const u32 buffer = rpc_server_buffer(LOADFILE);
    // A path of 300 characters: its first 251 and a zero at +259.
    put_string(NAME, std::string(300, 'p'));
    // Byte i holds i + 1, so a last byte of 252 shows that the block was cut at its end and not
    // shifted.
    for (u32 i = 0; i < 253; ++i) st<u8>(ctx(), DATA + i, (u8)(i + 1));
    EXPECT_EQ(run(0x001177D8, {NAME, 253, DATA, RESULT}), 1u);
    EXPECT_EQ(word(RESULT), 0u);  // word +4 of the answer
    auto path = iop_bytes(buffer + 8, 252);
    EXPECT_EQ(std::string(path.begin(), path.end() - 1), std::string(251, 'p'));
    EXPECT_EQ(path.back(), 0);
    // An argument block of 253 bytes goes as 252.
    EXPECT_EQ(iop_word(buffer), 252u);
    auto args = iop_bytes(buffer + 260, 252);
    EXPECT_EQ(args.front(), 1);
    EXPECT_EQ(args.back(), 252);
    // No block: length 0 and a zero byte at +260.
    put_string(NAME, "a");
    // The length of 10 is ignored when the block address is 0.
    EXPECT_EQ(run(0x001177B8, {NAME, 10, 0}), 2u);
    EXPECT_EQ(iop_word(buffer), 0u);
    EXPECT_EQ(iop_bytes(buffer + 260, 1)[0], 0);

    // Two paths, request 1: both results stored.
    put_string(DATA, "second");
    st<u32>(ctx(), RESULT, 0xFFFF);
    // Both loads happen in one request, and the stored id 3 follows the two modules loaded above.
    EXPECT_EQ(run(0x00117900, {NAME, DATA, RESULT}), 0u);
    EXPECT_EQ(word(RESULT), 3u);
    EXPECT_EQ(word(RESULT + 4), 0u);
    // A request the loader answers with 0: -65539.
    EXPECT_EQ((s32)run(0x001177F8, {NAME, DATA, RESULT, 2}), -65539);
}

// Covers reads (0x00117948) and writes (0x00117A38) of IOP memory, then the version check that
// guards the loader's requests.
TEST_F(SifClientsTest, LoaderMemoryAccessChecksItsWidthFirstAndVersionsMustMatch) {
    run(0x001120C0, {0});
    std::string log = captured([&] {
        // A width of 3 is refused with -65538 before any request goes out, so no "loadfile fn"
        // line may appear.
        EXPECT_EQ((s32)run(0x00117948, {0x1000, RESULT, 3}), -65538);
        EXPECT_EQ((s32)run(0x00117A38, {0x1000, RESULT, 3}), -65538);
    });
    EXPECT_EQ(log.find("loadfile fn"), std::string::npos) << log;
    // All ones beforehand make the stored bytes visible: width 1 replaces the low two and leaves
    // the upper two as they were.
    st<u32>(ctx(), RESULT, 0xFFFFFFFF);
    EXPECT_EQ(run(0x00117948, {0x1000, RESULT, 1}), 0u);
    EXPECT_EQ(word(RESULT), 0xFFFF0000u);  // two answer bytes, zero from the logging loader
    st<u32>(ctx(), DATA, 0x11223344);
    log = captured([&] { EXPECT_EQ(run(0x00117A38, {0x1000, DATA, 2}), 0u); });
    EXPECT_NE(log.find("loadfile fn 2, 32 bytes in, 16 out"), std::string::npos) << log;
    // Width 2 carries four bytes, so the whole word stands at +8 of the request.
    EXPECT_EQ(iop_word(rpc_server_buffer(LOADFILE) + 8), 0x11223344u);

    // The loader's "2800" matches neither expected version: refused.
    put_string(a().version_expected, "ABCD");
    put_string(k_alt_version, "WXYZ");
    put_string(NAME, "x");
    EXPECT_EQ((s32)run(0x001177B8, {NAME, 0, 0}), -65540);
    EXPECT_EQ((s32)run(0x00117390, {1}), -65540);
    // The second version matches; or the two expected ones are the same, which accepts any.
    put_string(k_alt_version, "2800");
    EXPECT_GT((s32)run(0x001177B8, {NAME, 0, 0}), 0);
    // Now both strings are "ABCD". The loader's "2800" equals neither, yet the load goes through.
    put_string(k_alt_version, "ABCD");
    EXPECT_GT((s32)run(0x001177B8, {NAME, 0, 0}), 0);
}

}  // namespace
}  // namespace sif_test
