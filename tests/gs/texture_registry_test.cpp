// Texture registry and lookup: slot ids, the budget and eviction by age, upload records, the
// plain flag, the texture log, and the three caches of the lookup.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gs/texture_files.h"
#include "tests/gs/texture_env.h"
#include "tests/gs/texture_test_support.h"

namespace {

using gs_test::close_pictures;
using gs_test::upload;

class RegistryTest : public gs_test::TextureTest {
protected:
    // An upload of a w x h PSMCT32 texture at block 0 keyed by n.
    static u32 register_texture(u64 n, u32 w = 8, u32 h = 8) {
        const u64 key[3] = {n, 0, n * 77};
        frame_lock();
        u32 id = gs_texture_upload(key, 0, 1, PSMCT32, w, h, 0, 0, 0);
        frame_unlock();
        return id;
    }
    static u32 live() { return texture_registry_usage(nullptr); }
    static std::vector<u32> released() {
        frame_lock();
        FrameRecord* f = gs_frame_current();
        std::vector<u32> ids(f->released, f->released + f->released_count);
        frame_unlock();
        return ids;
    }
};

TEST_F(RegistryTest, IdsComeInOrderAndAFreedIdIsHandedOutNext) {
    EXPECT_EQ(register_texture(1), 1u);
    EXPECT_EQ(register_texture(2), 2u);
    for (u32 i = 3; i <= 10; ++i) register_texture(i);
    u64 bytes;
    EXPECT_EQ(texture_registry_usage(&bytes), 10u);
    EXPECT_EQ(bytes, 10u * 8 * 8 * 4);
    // Only slot 5 is old enough to go once the ids run out.
    close_pictures(700);
    for (u32 id = 1; id <= 10; ++id)
        if (id != 5) g_texture_slots[id].last_use = gs_frames_closed();
    for (u32 i = 11; live() < TEXTURE_SLOTS - 1; ++i) register_texture(i);
    EXPECT_TRUE(released().empty());
    EXPECT_EQ(register_texture(99999), 5u);
    EXPECT_EQ(released(), std::vector<u32>{5});
    EXPECT_EQ(g_texture_slots[5].tex0, 99999u);
}

TEST_F(RegistryTest, WithEverySlotDrawnThisPictureAnUploadFails) {
    for (u32 i = 1; i < TEXTURE_SLOTS; ++i) ASSERT_EQ(register_texture(i, 1, 1), i);
    u32 uploads = gs_frame_current()->upload_count;
    EXPECT_EQ(register_texture(0x10000, 1, 1), 0u);
    EXPECT_TRUE(released().empty());
    EXPECT_EQ(gs_frame_current()->upload_count, uploads);
    EXPECT_EQ(live(), TEXTURE_SLOTS - 1);
}

TEST_F(RegistryTest, EvictionGoesByAgeWhileTheBudgetIsExceeded) {
    g_texture_budget = 3 * 64 * 64 * 4;
    u32 old = register_texture(1, 64, 64);
    close_pictures(599);
    u32 younger = register_texture(2, 64, 64);
    close_pictures(1);
    u32 newest = register_texture(3, 64, 64);
    // Full, with textures 599, 0 and 0 pictures old: the 600 pass frees nothing, the 120 pass
    // the oldest, and that is enough.
    g_texture_slots[old].last_use = gs_frames_closed() - 599;
    u32 fourth = register_texture(4, 64, 64);
    EXPECT_EQ(fourth, old);  // its id, freed
    EXPECT_EQ(released(), std::vector<u32>{old});
    EXPECT_TRUE(g_texture_slots[younger].in_use);
    EXPECT_TRUE(g_texture_slots[newest].in_use);
    // Past every pass the budget no longer stops an upload.
    close_pictures(1);
    g_texture_budget = 64 * 64 * 4;
    g_texture_slots[younger].last_use = g_texture_slots[newest].last_use = g_texture_slots[fourth].last_use = gs_frames_closed();
    u32 fifth = register_texture(5, 64, 64);
    EXPECT_NE(fifth, 0u);
    u64 bytes;
    EXPECT_EQ(texture_registry_usage(&bytes), 4u);
    EXPECT_EQ(bytes, 4u * 64 * 64 * 4);
}

TEST_F(RegistryTest, UploadRecordCarriesTheDecodedTexels) {
    std::vector<u32> pixels(16 * 8);
    for (u32 i = 0; i < pixels.size(); ++i) pixels[i] = 0x80000000 | i * 0x030201;
    upload(0, 1, PSMCT32, 16, 8, pixels.data(), pixels.size() * 4);
    u32 id = register_texture(7, 16, 8);
    FrameRecord* f = gs_frame_current();
    ASSERT_EQ(f->upload_count, 1u);
    const TextureUpload& u = f->uploads[0];
    EXPECT_EQ(u.slot, id);
    EXPECT_EQ(u.width, 16u);
    EXPECT_EQ(u.height, 8u);
    EXPECT_EQ(memcmp(u.pixels, pixels.data(), pixels.size() * 4), 0);
    EXPECT_EQ(u.sub_width + u.fill, 0u);
    EXPECT_EQ(g_texture_slots[id].content_hash, 7u * 77);
    EXPECT_EQ(g_texture_slots[id].last_use, gs_frames_closed());
}

TEST_F(RegistryTest, PlainFlag) {
    struct Case {
        u32 w, h;
        std::vector<u32> texels;
        u32 plain;
    } cases[] = {
        {1, 1, {0x12345678}, 1},
        {2, 1, {0x80101010, 0x80181818}, 1},  // 8 above in red, green and blue
        {2, 1, {0x80181818, 0x80101010}, 1},  // 8 below
        {2, 1, {0x80101010, 0x80101019}, 0},  // 9 above in one byte
        {2, 1, {0x80101010, 0x88101010}, 1},  // alpha counts like the others
        {2, 1, {0x80101010, 0x89101010}, 0},
    };
    for (const Case& c : cases) {
        upload(0, 1, PSMCT32, c.w, c.h, c.texels.data(), c.texels.size() * 4);
        u32 id = register_texture(c.texels[1 % c.texels.size()] + c.w, c.w, c.h);
        EXPECT_EQ(gs_texture_slot_plain((s32)id), c.plain) << std::hex << c.texels.back();
    }
    EXPECT_EQ(gs_texture_slot_plain(-1), 0u);
    EXPECT_EQ(gs_texture_slot_plain(8192), 0u);
}

// KVORAN_TEX_LOG: one line per upload; indexed textures carry the hash of their indices and of
// the colours their indices used.
TEST_F(RegistryTest, TextureLog) {
    std::vector<u32> clut(16);
    for (u32 i = 0; i < 16; ++i) clut[i] = 0x80000000 | i * 0x111111;
    upload(0x1000, 1, PSMCT32, 8, 2, clut.data(), clut.size() * 4);
    u8 nibbles[8 * 4 / 2];
    std::vector<u32> indices(8 * 4);
    for (u32 i = 0; i < indices.size(); ++i) indices[i] = (i * 5) % 7;  // indices 0 to 6 used
    for (u32 i = 0; i < sizeof nibbles; ++i) nibbles[i] = (u8)(indices[2 * i] | indices[2 * i + 1] << 4);
    upload(0, 1, PSMT4, 8, 4, nibbles, sizeof nibbles);
    const u64 key4[3] = {0x444, 0, 1};
    frame_lock();
    gs_texture_upload(key4, 0, 1, PSMT4, 8, 4, 0x1000, PSMCT32, 0);
    frame_unlock();
    std::vector<u32> colours(indices.size());
    for (u32 i = 0; i < indices.size(); ++i) colours[i] = clut[indices[i]];
    u64 name4 = texture_hash(colours.data(), 8, 4), index_hash = texture_hash(indices.data(), 8, 4);
    u64 palette = 0;
    for (u64 i = 0; i < 7; ++i) palette = (palette ^ (clut[i] | i << 32)) * 0x100000001B3ull;

    std::vector<u32> texels(4 * 4, 0x80FFFFFF);
    texels[3] = 0x1;
    upload(0x2000, 1, PSMCT32, 4, 4, texels.data(), texels.size() * 4);
    const u64 key32[3] = {0x32, 0, 2};
    frame_lock();
    gs_texture_upload(key32, 0x2000, 1, PSMCT32, 4, 4, 0, 0, 0);
    frame_unlock();
    u64 name32 = texture_hash(texels.data(), 4, 4);

    std::ifstream in(texture_test_folder() + "/textures.csv");
    std::stringstream s;
    s << in.rdbuf();
    std::string log = s.str();
    EXPECT_EQ(log.rfind("name,psm,w,h,indices,palette,plain,text\n", 0), 0u);
    char line[200];
    snprintf(line, sizeof line, "\n%016llx,14,8,4,%016llx,%016llx,0,0\n", (unsigned long long)name4,
             (unsigned long long)index_hash, (unsigned long long)palette);
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
    snprintf(line, sizeof line, "\n%016llx,00,4,4,%016llx,0000000000000000,0,0\n", (unsigned long long)name32,
             (unsigned long long)name32);
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

// ---- Lookup ---------------------------------------------------------------------------------

class LookupTest : public gs_test::TextureTest {
protected:
    static s32 lookup(u64 tex0, u32 w, u32 h) {
        frame_lock();
        s32 id = gs_texture_lookup(tex0, g_gs_regs.texa, w, h);
        frame_unlock();
        return id;
    }
    static TextureLookupStats delta(const TextureLookupStats& before) {
        const TextureLookupStats& a = g_texture_lookup_stats;
        return {a.fast_hits - before.fast_hits, a.counter_hits - before.counter_hits, a.content_hits - before.content_hits,
                a.uploads - before.uploads, a.failures - before.failures};
    }
    static void expect(const TextureLookupStats& d, u64 fast, u64 counter, u64 content, u64 uploads) {
        EXPECT_EQ(d.fast_hits, fast);
        EXPECT_EQ(d.counter_hits, counter);
        EXPECT_EQ(d.content_hits, content);
        EXPECT_EQ(d.uploads, uploads);
    }
};

TEST_F(LookupTest, CachesFromCheapestToDearest) {
    std::vector<u32> pixels(64 * 64, 0x80336699);
    pixels[100] = 0x80000000;
    upload(0x100, 1, PSMCT32, 64, 64, pixels.data(), pixels.size() * 4);
    u64 tex0 = fixtures::gs_tex0(0x100, 1, PSMCT32, 6, 6);
    TextureLookupStats s = g_texture_lookup_stats;
    s32 id = lookup(tex0, 64, 64);
    ASSERT_GE(id, 1);
    expect(delta(s), 0, 0, 0, 1);

    s = g_texture_lookup_stats;
    EXPECT_EQ(lookup(tex0, 64, 64), id);  // nothing written since: the fast cache
    // CLD bits do not make another texture.
    EXPECT_EQ(lookup(tex0 | 5ull << 61, 64, 64), id);
    expect(delta(s), 2, 0, 0, 0);

    // A write to a page the texture does not cover: the counter cache still holds.
    std::vector<u32> other(64 * 32, 1);
    upload(0x2000, 1, PSMCT32, 64, 32, other.data(), other.size() * 4);
    s = g_texture_lookup_stats;
    EXPECT_EQ(lookup(tex0, 64, 64), id);
    EXPECT_EQ(lookup(tex0, 64, 64), id);
    expect(delta(s), 1, 1, 0, 0);

    // The same bytes written into its pages again: found by content, no upload.
    gs_page_touch(0x100, 32);
    s = g_texture_lookup_stats;
    EXPECT_EQ(lookup(tex0, 64, 64), id);
    expect(delta(s), 0, 0, 1, 0);

    // Other bytes: a new slot.
    pixels[0] = 0x80FFFFFF;
    upload(0x100, 1, PSMCT32, 64, 64, pixels.data(), pixels.size() * 4);
    s = g_texture_lookup_stats;
    s32 second = lookup(tex0, 64, 64);
    EXPECT_NE(second, id);
    expect(delta(s), 0, 0, 0, 1);
    // A different TEXA is a different texture too.
    gs_test::set_texa(0x40, 1, 0x80);
    EXPECT_NE(lookup(tex0, 64, 64), second);
}

TEST_F(LookupTest, ClutPagesTakePartInBothHashes) {
    std::vector<u8> indices(128 * 64, 3);
    upload(0, 2, PSMT8, 128, 64, indices.data(), indices.size());
    std::vector<u32> clut(256, 0x80102030);
    upload(0x1010, 1, PSMCT32, 16, 16, clut.data(), clut.size() * 4);  // CBP not page-aligned
    u64 tex0 = fixtures::gs_tex0(0, 2, PSMT8, 7, 6) | (u64)0x1010 << 37;
    s32 id = lookup(tex0, 128, 64);
    ASSERT_GE(id, 1);
    // A write to the page after the CLUT's first: the CLUT reaches into it.
    gs_page_touch(0x1020 + 5, 1);
    TextureLookupStats s = g_texture_lookup_stats;
    EXPECT_EQ(lookup(tex0, 128, 64), id);
    expect(delta(s), 0, 0, 1, 0);
    // The page after that is outside.
    gs_page_touch(0x1040 + 5, 1);
    s = g_texture_lookup_stats;
    EXPECT_EQ(lookup(tex0, 128, 64), id);
    expect(delta(s), 0, 1, 0, 0);
    // New colours: a new texture.
    clut[3] = 0x80FFFFFF;
    upload(0x1010, 1, PSMCT32, 16, 16, clut.data(), clut.size() * 4);
    EXPECT_NE(lookup(tex0, 128, 64), id);
}

TEST_F(LookupTest, AnEvictedSlotReusedForAnotherTextureIsNeverReturned) {
    std::vector<u32> a(16 * 16, 0x80AAAAAA), b(16 * 16, 0x80BBBBBB);
    upload(0x200, 1, PSMCT32, 16, 16, a.data(), a.size() * 4);
    upload(0x400, 1, PSMCT32, 16, 16, b.data(), b.size() * 4);
    u64 ta = fixtures::gs_tex0(0x200, 1, PSMCT32, 4, 4), tb = fixtures::gs_tex0(0x400, 1, PSMCT32, 4, 4);
    s32 id = lookup(ta, 16, 16);
    // Only room for one: texture b takes a's id once a has aged.
    g_texture_budget = 16 * 16 * 4;
    close_pictures(2);
    EXPECT_EQ(lookup(tb, 16, 16), id);
    // Every cache entry of a still names that id, with a's key: none may answer.
    close_pictures(2);
    TextureLookupStats s = g_texture_lookup_stats;
    s32 again = lookup(ta, 16, 16);
    EXPECT_EQ(again, id);  // re-uploaded into the id b just gave up
    expect(delta(s), 0, 0, 0, 1);
    // Tests run the GS side on this thread: nothing else touches the record.
    FrameRecord* f = gs_frame_current();
    ASSERT_GE(f->upload_count, 1u);
    EXPECT_EQ(memcmp(f->uploads[f->upload_count - 1].pixels, a.data(), a.size() * 4), 0);
}

TEST_F(LookupTest, AFailedUploadGivesMinusOneAndChangesNoCache) {
    for (u32 i = 1; i < TEXTURE_SLOTS; ++i) {
        const u64 key[3] = {i, 0, 0};
        frame_lock();
        gs_texture_upload(key, 0, 1, PSMCT32, 1, 1, 0, 0, 0);
        frame_unlock();
    }
    u64 tex0 = fixtures::gs_tex0(0x600, 1, PSMCT32, 2, 2);
    EXPECT_EQ(lookup(tex0, 4, 4), -1);
    EXPECT_EQ(lookup(tex0, 4, 4), -1);  // tried again
    EXPECT_GE(g_texture_lookup_stats.failures, 2u);
    close_pictures(1);
    EXPECT_GE(lookup(tex0, 4, 4), 1);
}

}  // namespace
