#include "tests/guest/cri_adx_stream/play_fixture.h"

#include <algorithm>

#include "guest/cri_adx_stream/cri_adx_stream.h"
#include "guest/cri_fs/cri_fs.h"
#include "runtime/memory.h"

namespace adx_play {

using namespace guest;
using adx_test::AdxFile;

std::map<u32, Voice> g_voices;
std::vector<u32> g_reports;

namespace {
constexpr u32 WORK = 0x00600000, FILE_DATA = 0x00900000, SJ_BUF = 0x00A00000, CHUNK = 0x00B00000;
// The extra area behind the input ring, where a chunk at the ring's end runs on: room for a block.
constexpr u32 EXTRA = 0x100;
constexpr u32 VOICES = 0x01D00000;
constexpr u32 AREA = 0x4000;  // bytes of a voice channel's IOP data area

s32 g_rate = 44100, g_frequency = 60;

Voice& voice_of(GuestContext* ctx) { return g_voices[arg<0>(ctx)]; }

void fake_voice_create(GuestContext* ctx, u32) {
    u32 v = VOICES + 0x100 * (u32)g_voices.size();
    Voice& voice = g_voices[v];
    voice.channels = arg<1>(ctx);
    for (u32 c = 0; c < voice.channels && c < 2; ++c) voice.inputs[c] = ld<u32>(ctx, arg<0>(ctx) + 4 * c);
    ret(ctx, v);
}
void fake_voice_transfer(GuestContext* ctx, u32) { voice_of(ctx).transfer = arg<1>(ctx) == 1; }
void fake_voice_output(GuestContext* ctx, u32) { voice_of(ctx).output = arg<1>(ctx) == 1; }
void fake_voice_flush(GuestContext* ctx, u32) { voice_of(ctx).flushed = arg<1>(ctx) == 1; }
void fake_voice_rate(GuestContext* ctx, u32) { voice_of(ctx).rate = arg<1, s32>(ctx); }
void fake_voice_queued(GuestContext* ctx, u32) { ret(ctx, (u32)voice_of(ctx).area[0].size() / 2); }
void fake_voice_free(GuestContext* ctx, u32) { ret(ctx, (AREA - (u32)voice_of(ctx).area[0].size()) / 2); }
void fake_nothing(GuestContext* ctx, u32) { ret(ctx, 0); }
// The seamless list each handle makes: a record nobody here reads.
void fake_list_create(GuestContext* ctx, u32) { ret(ctx, VOICES + 0x8000); }
void fake_report(GuestContext* ctx, u32) { g_reports.push_back(arg<0>(ctx)); }
// The server manager's test-and-set of a flag word: 1 when it took the flag.
void fake_test_and_set(GuestContext* ctx, u32) {
    u32 word = arg<0>(ctx);
    if (ld<u32>(ctx, word) == 1) return ret(ctx, 0);
    st<u32>(ctx, word, 1);
    ret(ctx, 1);
}

// The voices' step of a server pass: the transfer moves what every channel ring holds, as far as
// the areas take it; the output then plays one pass's worth of samples.
void fake_voice_server(GuestContext* ctx, u32) {
    for (auto& [address, v] : g_voices) {
        if (v.transfer) {
            s32 n = (s32)(AREA - v.area[0].size());
            for (u32 c = 0; c < v.channels; ++c) n = std::min(n, sj_count(ctx, v.inputs[c], 1, 0));
            n &= ~1;
            for (u32 c = 0; c < v.channels && n > 0; ++c) {
                s32 left = n;
                while (left > 0) {
                    sj_get(ctx, v.inputs[c], 1, left, CHUNK, 0);
                    u32 at = SjChunk::address.get(ctx, CHUNK);
                    s32 got = SjChunk::count.get(ctx, CHUNK);
                    if (got <= 0) break;  // the areas then differ, which the comparison shows
                    for (s32 i = 0; i < got; ++i) v.area[c].push_back(ld<u8>(ctx, at + (u32)i));
                    sj_put(ctx, v.inputs[c], 0, CHUNK, 0);
                    left -= got;
                }
            }
        }
        if (v.output) {
            size_t bytes = std::min(v.area[0].size(), (size_t)(2 * (g_rate / g_frequency)));
            for (u32 c = 0; c < v.channels; ++c) {
                for (size_t i = 0; i < bytes; i += 2) v.played[c].push_back((s16)(v.area[c][i] | v.area[c][i + 1] << 8));
                v.area[c].erase(v.area[c].begin(), v.area[c].begin() + (s64)bytes);
            }
        }
    }
}

u32 work_size(u32 channels, u32 sectors) { return 16576 * channels + 292 + 2048 * sectors + 63; }
}  // namespace


void AdxPlay::start() {
    alloc_guest_ram();
    h.reset_context();
    adx_test::g_files.clear();
    adx_test::g_fake_files.clear();
    adx_test::g_read_latency = 1;  // a read finishes one status query later
    g_release_index = 0;
    g_voices.clear();
    g_reports.clear();
    std::vector<GuestFunctionRecord> records(tables_.table[0],
                                             tables_.table[0] + tables_.count[0]);
    // The CRI file system's seamless list, server manager and CRI print, and PS2RNA.
    std::map<u32, GuestFunction> fakes;
    for (u32 a : {0x002619C0u, 0x00261B48u, 0x00261B98u, 0x00261BC8u, 0x00261D60u, 0x00261DA0u, 0x00261E08u,
                  0x00261ED0u, 0x00261F30u, 0x00261F60u, 0x002621E8u, 0x002622F8u, 0x00262360u, 0x00262428u,
                  0x002624A8u, 0x00264E38u, 0x00265298u, 0x00265380u, 0x002653C8u, 0x00265618u, 0x00265980u,
                  0x002659C8u, 0x00265A70u, 0x00265AB0u, 0x00265B00u, 0x00265BC8u, 0x00265BF8u, 0x00265C28u,
                  0x00265C60u, 0x00265C90u, 0x00265D50u, 0x00265F60u, 0x00265F78u, 0x00269118u, 0x00269130u})
        fakes[a] = fake_nothing;
    fakes[0x00261A40] = fake_list_create;
    fakes[0x00264EF8] = fake_voice_create;
    fakes[0x00265428] = fake_voice_transfer;
    fakes[0x002654C0] = fake_voice_output;
    fakes[0x00265558] = fake_voice_flush;
    fakes[0x00265650] = fake_voice_queued;
    fakes[0x002656B8] = fake_voice_free;
    fakes[0x002658D8] = fake_voice_server;
    fakes[0x002659F8] = fake_voice_rate;
    fakes[0x00269CD0] = fake_test_and_set;
    for (u32 a : {0x00269248u, 0x002692F0u, 0x0024E8D0u}) fakes[a] = fake_report;
    for (const auto& [address, fn] : fakes) records.push_back({address, 4, fn, "fake"});
    h.install(std::move(records));
    // The guest program's data: the Sj buffers' interface tables, the end-of-input jump table
    // (file modes wait for the file's end, memory has it at once, an Sj start never), the ADX
    // code nibbles, the stream layer's playback range and the file starts' end position: past any
    // file (a negative one would take the length the stream has before its file is bound, 0).
    const u32 ring[12] = {0, 0, 0, 0x00266C50, 0x00266D08, 0x00266D20, 0x00266E20, 0x002671F0, 0x00267020, 0x00266DD0,
                          0x00266D10, 0x00267420};
    const u32 memory[12] = {0, 0, 0, 0x00266220, 0x002662D8, 0x00266418, 0x002664F8, 0x00266728, 0x00266638, 0x002664B0,
                            0x00266368, 0x00266878};
    for (u32 i = 0; i < 12; ++i) {
        st<u32>(ctx(), 0x00406938 + 4 * i, ring[i]);
        st<u32>(ctx(), 0x00406450 + 4 * i, memory[i]);
    }
    const u32 end_of_input[5] = {0x002597F8, 0x002597F8, 0x00259820, 0x00259828, 0x002597F8};
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), 0x004AB9D0 + 4 * i, end_of_input[i]);
    for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), adxb_nibble_table + 4 * i, i < 8 ? (s32)i : (s32)i - 16);
    st<s32>(ctx(), 0x003F91F8, 16);
    st<s32>(ctx(), adxt_end_position, 0x7FFFFFFF);
    call(ctx(), func_00252CD0, 0);
    call(ctx(), func_0024EEB8, 0);
    call(ctx(), func_00256740, 0, (u32)g_frequency);
}

size_t AdxPlay::feed(u32 sj, const std::vector<u8>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        sj_get(ctx(), sj, 0, (s32)(bytes.size() - done), CHUNK, 0);
        u32 at = SjChunk::address.get(ctx(), CHUNK);
        s32 n = SjChunk::count.get(ctx(), CHUNK);
        if (n <= 0) break;
        for (s32 i = 0; i < n; ++i) st<u8>(ctx(), at + (u32)i, bytes[done + (size_t)i]);
        sj_put(ctx(), sj, 1, CHUNK, 0);
        done += (size_t)n;
    }
    return done;
}

u32 AdxPlay::play(const AdxFile& file, Source source, u32 ring) {
    source_ = source;
    bytes_ = file.bytes();
    fed_ = 0;
    u32 hd = call(ctx(), func_00254B58, 0, file.channels, WORK, work_size(file.channels, 16));
    if (hd == 0) return 0;
    if (source == FROM_MEMORY) {
        put_bytes(FILE_DATA, bytes_);
        call(ctx(), func_00258200, 0, hd, FILE_DATA);
    } else if (source == FROM_SJ) {
        sj_ = call(ctx(), func_00266B28, 0, SJ_BUF, ring, EXTRA);
        call(ctx(), func_00255470, 0, hd, sj_);
    } else {
        adx_test::g_files["VOICE.ADX"] = bytes_;
        const char name[] = "VOICE.ADX";
        for (u32 i = 0; i < sizeof name; ++i) st<u8>(ctx(), FILE_DATA + i, (u8)name[i]);
        call(ctx(), func_002581E0, 0, hd, FILE_DATA);
    }
    return hd;
}

void AdxPlay::pass(u32 chunk) {
    if (source_ == FROM_FILE) call(ctx(), func_00253DE0, 0);
    if (source_ == FROM_SJ && fed_ < bytes_.size()) {
        std::vector<u8> part(bytes_.begin() + (s64)fed_, bytes_.begin() + (s64)std::min(bytes_.size(), fed_ + chunk));
        fed_ += feed(sj_, part);
    }
    call(ctx(), func_00256E30, 0);
}

void AdxPlay::put_bytes(u32 address, const std::vector<u8>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) st<u8>(ctx(), address + (u32)i, bytes[i]);
}

}  // namespace adx_play
