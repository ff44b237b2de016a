// The core mix on both of its builds: a voice's samples frame by frame as the voice engine's
// rules give them, and the AVX2 build bit for bit the same as the baseline over a busy scene.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio_test_util.h"

using namespace audio_test;

namespace {

struct KernelSet {
    const char* name;
    const Spu2Kernels* kernels;
};

// The builds this machine runs: the baseline always, the AVX2 one where the CPU has it.
std::vector<KernelSet> kernel_sets() {
    std::vector<KernelSet> sets = {{"baseline", &g_spu2_kernels_baseline}};
    if (spu2_cpu_has_avx2()) sets.push_back({"avx2", &g_spu2_kernels_avx2});
    return sets;
}

struct UseKernels {
    const Spu2Kernels* saved = g_spu2_kernels;
    explicit UseKernels(const Spu2Kernels* k) { g_spu2_kernels = k; }
    ~UseKernels() { g_spu2_kernels = saved; }
};

// One voice frame by frame, as the voice engine's rules say, on its own copy of the voice.
struct ReferenceVoice {
    Spu2Core core;  // the blocks' side effects land here
    Spu2Voice v;
    u32 bit;

    // The frames' samples until `frames` are done or the voice goes off; the count produced.
    u32 run(u32 frames, f32* out) {
        u32 step = v.pitch > 0x3FFF ? 0x3FFF : v.pitch;
        for (u32 i = 0; i < frames; ++i) {
            v.pitch_counter += step;
            while (v.pitch_counter > 0xFFF) {
                v.pitch_counter -= 0x1000;
                for (u32 k = 0; k < 3; ++k) v.interp[k] = v.interp[k + 1];
                s16 sample;
                if (v.decoded_index < 28) {
                    sample = v.decoded[v.decoded_index++];
                } else {
                    spu2_decode_block(&core, 0, &v);
                    sample = v.decoded[0];
                    v.decoded_index = 1;
                }
                v.interp[3] = sample;
                if (v.decoded_index < 28) continue;
                if (v.block_flags & 1) {
                    core.end_flags |= bit;
                    v.next_addr = v.loop_addr;
                    if (!(v.block_flags & 2)) {
                        v.env_level = 0;
                        v.env_phase = ENV_OFF;
                        return i;
                    }
                } else {
                    v.next_addr = (v.next_addr + 16) & 0x1FFFFF;
                }
            }
            f32 s0 = v.interp[0], s1 = v.interp[1], s2 = v.interp[2], s3 = v.interp[3];
            f32 t = (f32)v.pitch_counter / 4096.0f;
            f32 value = s1 + 0.5f * t * ((s2 - s0) + t * ((2.0f * s0 - 5.0f * s1 + 4.0f * s2 - s3) + t * (3.0f * (s1 - s2) + s3 - s0)));
            out[i] = value * ((f32)v.env_level / 1073741824.0f);
            spu2_envelope_step(&v);
            if (v.env_phase == ENV_OFF) return i + 1;
        }
        return frames;
    }
};

// A looping sample of 12 blocks over every filter and shift, and a one-shot of 5 blocks.
void put_samples() {
    u32 seed = 777;
    for (u32 b = 0; b < 17; ++b) {
        u8 n[28];
        for (u32 j = 0; j < 28; ++j) {
            seed = seed * 1103515245 + 12345;
            n[j] = (u8)(seed >> 20);
        }
        u8 header = (u8)((b % 6) << 4 | (b * 5) % 14);  // filter 5 and shift 13 taken as 4 and 9
        u8 flags = b == 0 || b == 12 ? LOOP_START : 0;
        if (b == 11) flags = LOOP_END | LOOP_REPEAT;
        if (b == 16) flags = LOOP_END;
        put_block(0x4000 + 16 * b, adpcm_block(header, flags, n));
    }
}

struct VoiceCase {
    u16 pitch, adsr1, adsr2;
    u32 start;       // 0x4000 loops, 0x40C0 plays once and stops
    u32 release_at;  // call index of the key off, or none
};

// Calls of many lengths, the longest a mix takes included.
const u32 k_call_frames[] = {64, 256, 1, 37, 200, 3, 256, 64, 255, 90, 256, 128, 17, 256};

}  // namespace

// Pitches from held to beyond the limit, envelopes that step every frame or hardly ever, a
// release to silence and a sample that ends: the mix gives each frame the rules' value.
TEST(Spu2Kernels, AVoiceMatchesTheRulesFrameByFrameOnEachBuild) {
    const VoiceCase cases[] = {
        {0x1000, 0x00FF, 0x1F1F, 0x4000, 99}, {0x0000, 0x00FF, 0x1F1F, 0x4000, 99}, {0x0400, 0x00FF, 0x1F1F, 0x4000, 5},
        {0x1555, 0x2857, 0x5406, 0x4000, 7},  {0x2000, 0x913B, 0x8FA8, 0x4000, 3}, {0x3FFF, 0x00FF, 0x1F1F, 0x4000, 99},
        {0x5000, 0x00FF, 0x1F1F, 0x4000, 9},  {0x3FFF, 0x000F, 0x0000, 0x40C0, 99}, {0x0C00, 0x00FF, 0x1F1F, 0x40C0, 99},
        {0x1234, 0x80FF, 0xC02A, 0x4000, 4},  {0x3000, 0x7F7F, 0xFFFF, 0x4000, 2}, {0x0800, 0x4000, 0x000D, 0x4000, 6},
    };
    for (const KernelSet& set : kernel_sets()) {
        UseKernels use(set.kernels);
        for (const VoiceCase& c : cases) {
            reset_spu2();
            put_samples();
            const u32 voice = 5;
            full_voice(0, voice, c.start, c.pitch);
            spu2_set_param(sd_id(0, 0, voice), 0x8000);  // gain 1: the dry left is the sample itself
            spu2_set_param(sd_id(3, 0, voice), c.adsr1);
            spu2_set_param(sd_id(4, 0, voice), c.adsr2);
            spu2_set_switch(sd_id(24, 0), 1u << voice);
            spu2_set_switch(sd_id(21, 0), 1u << voice);
            ReferenceVoice ref{g_spu2_cores[0], g_spu2_cores[0].voices[voice], 1u << voice};
            u32 call = 0;
            for (u32 frames : k_call_frames) {
                if (call == c.release_at) {
                    spu2_set_switch(sd_id(22, 0), 1u << voice);
                    if (ref.v.env_phase != ENV_OFF) {
                        ref.v.env_phase = ENV_RELEASE;
                        ref.v.env_counter = 0;
                    }
                }
                std::vector<f32> left(frames, 0.0f), right(frames, 0.0f), expected(frames, 0.0f);
                {
                    std::lock_guard<std::mutex> lock(g_spu2_mutex);
                    spu2_mix_core(0, left.data(), right.data(), frames);
                }
                u32 produced = ref.v.env_phase != ENV_OFF ? ref.run(frames, expected.data()) : 0;
                const Spu2Voice& v = g_spu2_cores[0].voices[voice];
                for (u32 i = 0; i < frames; ++i)
                    ASSERT_EQ(left[i], i < produced ? expected[i] : 0.0f)
                        << set.name << " pitch " << std::hex << c.pitch << " adsr " << c.adsr1 << " " << c.adsr2
                        << std::dec << " call " << call << " frame " << i;
                ASSERT_EQ(v.env_phase, ref.v.env_phase) << set.name << " call " << call;
                ASSERT_EQ(v.env_level, ref.v.env_level) << set.name << " call " << call;
                // A voice that is off keeps no counters that matter: key on starts them afresh.
                if (v.env_phase != ENV_OFF) {
                    ASSERT_EQ(v.env_counter, ref.v.env_counter) << set.name << " call " << call;
                    ASSERT_EQ(v.pitch_counter, ref.v.pitch_counter) << set.name << " call " << call;
                }
                ASSERT_EQ(v.decoded_index, ref.v.decoded_index) << set.name << " call " << call;
                ASSERT_EQ(v.next_addr, ref.v.next_addr) << set.name << " call " << call;
                ASSERT_EQ(v.loop_addr, ref.v.loop_addr) << set.name << " call " << call;
                ASSERT_EQ(v.block_flags, ref.v.block_flags) << set.name << " call " << call;
                ASSERT_EQ(v.hist1, ref.v.hist1) << set.name << " call " << call;
                ASSERT_EQ(v.hist2, ref.v.hist2) << set.name << " call " << call;
                ASSERT_EQ(0, memcmp(v.decoded, ref.v.decoded, sizeof v.decoded)) << set.name << " call " << call;
                ASSERT_EQ(0, memcmp(v.interp, ref.v.interp, sizeof v.interp)) << set.name << " call " << call;
                ASSERT_EQ(g_spu2_cores[0].end_flags, ref.core.end_flags) << set.name << " call " << call;
                ++call;
            }
        }
    }
}

// Both cores busy: 48 voices at pitches up to the limit, envelopes of every kind, key offs and
// key ons between blocks, reverb on both cores, the IRQ check and the block-transfer input. The
// AVX2 build's output, state and sound memory are the baseline's, bit for bit.
TEST(Spu2Kernels, TheAvx2BuildRendersTheBaselinesBits) {
    if (!spu2_cpu_has_avx2()) GTEST_SKIP() << "this CPU has no AVX2 and FMA: only the baseline runs";
    reset_spu2();
    put_samples();
    u8* iop = iop_ram();
    for (u32 i = 0; i < 4096; ++i) iop[0x8000 + i] = (u8)(i * 13 + 5);
    const u16 adsr[][2] = {{0x00FF, 0x1F1F}, {0x2857, 0x5406}, {0x913B, 0x8FA8}, {0x80FF, 0xC02A}, {0x000F, 0x0000}};
    for (u32 c = 0; c < 2; ++c) {
        for (u32 v = 0; v < SPU2_VOICES; ++v) {
            spu2_set_addr(sd_id(32, c, v), v % 5 == 4 ? 0x40C0 : 0x4000 + 16 * (v % 11));
            spu2_set_param(sd_id(0, c, v), (u16)(0x1000 + 0x300 * v));
            spu2_set_param(sd_id(1, c, v), (u16)(0x3FFF - 0x200 * v));
            spu2_set_param(sd_id(2, c, v), (u16)(v * 0x02D0 + c * 0x0100));  // 0 to beyond 0x3FFF
            spu2_set_param(sd_id(3, c, v), adsr[v % 5][0]);
            spu2_set_param(sd_id(4, c, v), adsr[v % 5][1]);
        }
        for (u32 reg = 24; reg <= 27; ++reg) spu2_set_switch(sd_id(reg, c), 0xFFFFFF >> (reg - 24));
        spu2_set_param(sd_id(9, c), 0x3FFF);
        spu2_set_param(sd_id(10, c), 0x2FFF);
        spu2_set_param(sd_id(15, c), 0x2000);
        spu2_set_param(sd_id(16, c), 0x1000);
        spu2_set_core_attr(sd_id(0, c) | 1 << 1, 1);  // reverb
        spu2_set_core_attr(sd_id(0, c) | 2 << 1, 1);  // IRQ check
        spu2_set_addr(sd_id(31, c), 0x4000 + 16 * 7);
        spu2_set_effect_attr(c, 0x100 | (c ? 7 : 5), 0x3000, -0x2000, 3, 0x40);
        spu2_set_switch(sd_id(21, c), 0xFFFFFF);
    }
    spu2_block_trans(1, 0x10, 0x8000, 4096);
    spu2_take_irq();

    static s16 ram_start[SPU2_RAM_SIZE / 2];
    memcpy(ram_start, g_spu2_ram, sizeof ram_start);
    Spu2Core cores_start[2];
    memcpy(cores_start, g_spu2_cores, sizeof cores_start);

    struct Result {
        std::vector<f32> out;
        std::vector<u32> irq;
        std::vector<u8> cores, ram;
    };
    auto render = [&](const Spu2Kernels* kernels) {
        UseKernels use(kernels);
        memcpy(g_spu2_ram, ram_start, sizeof ram_start);
        memcpy(g_spu2_cores, cores_start, sizeof cores_start);
        Result r;
        for (u32 block = 0; block < 120; ++block) {
            if (block % 17 == 5) spu2_set_switch(sd_id(22, block & 1), 0x00F0F0 << (block % 3));
            if (block % 23 == 11) spu2_set_switch(sd_id(21, block & 1), 0x0F0F0F >> (block % 4));
            u32 frames = block % 9 == 0 ? 256 : block % 7 == 0 ? 13 : 64;
            std::vector<f32> out(2 * frames, 0.0f);
            spu2_render(out.data(), frames);
            r.out.insert(r.out.end(), out.begin(), out.end());
            r.irq.push_back(spu2_take_irq());
        }
        const u8* cores = (const u8*)g_spu2_cores;
        r.cores.assign(cores, cores + sizeof g_spu2_cores);
        const u8* ram = (const u8*)g_spu2_ram;
        r.ram.assign(ram, ram + sizeof g_spu2_ram);
        return r;
    };
    const Result baseline = render(&g_spu2_kernels_baseline);
    const Result avx2 = render(&g_spu2_kernels_avx2);
    ASSERT_EQ(baseline.out.size(), avx2.out.size());
    for (size_t i = 0; i < baseline.out.size(); ++i) {
        u32 a, b;
        memcpy(&a, &baseline.out[i], 4);
        memcpy(&b, &avx2.out[i], 4);
        ASSERT_EQ(a, b) << "output float " << i;
    }
    EXPECT_EQ(baseline.irq, avx2.irq);
    EXPECT_TRUE(baseline.cores == avx2.cores) << "core and voice state";
    EXPECT_TRUE(baseline.ram == avx2.ram) << "sound memory (the reverb's work areas)";
    // The scene is not silent, and its voices stopped, looped and reached the IRQ block.
    f32 loudest = 0.0f;
    for (f32 x : baseline.out) loudest = x > loudest ? x : -x > loudest ? -x : loudest;
    EXPECT_GT(loudest, 0.01f);
    u32 irq = 0;
    for (u32 bits : baseline.irq) irq |= bits;
    EXPECT_EQ(irq, 3u);
}
