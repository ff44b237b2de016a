// The Japanese release's addresses of the element library: each run of functions moved by its
// shift, the changed and Japanese-only functions at their own places, vtables and data moved.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "guest/element2d/element2d.h"
#include "guest/element2d/slot_texture_image.h"

extern const GuestTableSet g_element2d_guest_tables;

namespace {

using namespace guest;

const GuestFunctionRecord* record_at(int release, u32 address) {
    const GuestTableSet& t = g_element2d_guest_tables;
    for (s32 i = 0; i < t.count[release]; ++i) {
        if (t.table[release][i].address == address) return &t.table[release][i];
    }
    return nullptr;
}

std::string name_of(u32 address) {
    char text[16];
    std::snprintf(text, sizeof text, "func_%08X", address);
    return text;
}

TEST(ElementReleaseTable, RunsMoveByTheirShifts) {
    struct Case {
        u32 eu, jp;
    };
    const Case cases[] = {
        {0x0014AB50, 0x0014AD50}, {0x0014B430, 0x0014B630}, {0x0014BE20, 0x0014C020},  // +0x200
        {0x0014C350, 0x0014C560}, {0x0014E770, 0x0014E980}, {0x0014EA30, 0x0014EC40},  // +0x210
        {0x0014EDC0, 0x0014F3D0},                                                      // +0x610
        {0x0014EE20, 0x0014F720}, {0x0014EFB0, 0x0014F8B0},                            // +0x900
        {0x0014F2D0, 0x0014FC00}, {0x0014F3A0, 0x0014FCD0},                            // +0x930
        {0x0014F750, 0x00150280}, {0x0014F8D0, 0x00150410}, {0x0014FA20, 0x00150570},  // +0xB30 .. +0xB50
        {0x001522C0, 0x00152E10}, {0x00151FA0, 0x00152AF0}, {0x00151E50, 0x001529A0},  // the skeleton builders
        {0x00151620, 0x00152170}, {0x00154E80, 0x001559D0},                            // +0xB50, to its end
    };
    for (const Case& c : cases) {
        const GuestFunctionRecord* eu = record_at(0, c.eu);
        const GuestFunctionRecord* jp = record_at(1, c.jp);
        ASSERT_NE(eu, nullptr) << std::hex << c.eu;
        ASSERT_NE(jp, nullptr) << std::hex << c.jp;
        EXPECT_EQ(eu->name, name_of(c.eu));
        EXPECT_EQ(jp->name, name_of(c.jp));
        EXPECT_EQ(eu->function, jp->function) << std::hex << c.eu;  // one body
        EXPECT_EQ(eu->size, jp->size);
    }
}

TEST(ElementReleaseTable, ChangedAndJapaneseOnlyFunctions) {
    struct Case {
        u32 eu, jp;  // 0: none in that release
    };
    // Changed functions keep the shift of their place with bodies of their own.
    const Case changed[] = {{0x0014BE80, 0x0014C080}, {0x0014EFD0, 0x0014F8D0}, {0x0014F0A0, 0x0014F9B0},
                            {0x0014F550, 0x0014FE80}, {0x0014F7E0, 0x00150310}, {0x0014F940, 0x00150480}};
    for (const Case& c : changed) {
        const GuestFunctionRecord* eu = record_at(0, c.eu);
        const GuestFunctionRecord* jp = record_at(1, c.jp);
        ASSERT_NE(eu, nullptr) << std::hex << c.eu;
        ASSERT_NE(jp, nullptr) << std::hex << c.jp;
        EXPECT_EQ(jp->name, name_of(c.jp));
        EXPECT_NE(eu->function, jp->function) << std::hex << c.eu;
    }
    // The Japanese-only texture routines; 0x14EFD0 names replace_image in the European table.
    for (u32 jp : {0x0014EFD0u, 0x0014F060u, 0x0014F220u, 0x0014F430u, 0x0014F4A0u, 0x0014F640u, 0x0014F6B0u}) {
        const GuestFunctionRecord* r = record_at(1, jp);
        ASSERT_NE(r, nullptr) << std::hex << jp;
        EXPECT_EQ(r->name, name_of(jp));
    }
    EXPECT_NE(record_at(0, 0x0014EFD0)->function, record_at(1, 0x0014EFD0)->function);
    EXPECT_EQ(record_at(0, 0x0014F060), nullptr);
    // The block upload's inner entries are listed in the Japanese table only.
    for (u32 at : {0x00150000u, 0x00150008u, 0x0015000Cu, 0x00150014u, 0x00150018u, 0x0015001Cu, 0x00150048u, 0x0015007Cu}) {
        const GuestFunctionRecord* r = record_at(1, at);
        ASSERT_NE(r, nullptr) << std::hex << at;
        EXPECT_EQ(r->size, 0u);
    }
    // The skeleton builders' inner entries are the Japanese table's alone, and the element list's
    // European entry has no Japanese counterpart.
    for (u32 at : {0x00153054u, 0x001529FCu}) {
        ASSERT_NE(record_at(1, at), nullptr) << std::hex << at;
        EXPECT_EQ(record_at(0, at - 0xB50), nullptr) << std::hex << at;
    }
    EXPECT_EQ(record_at(1, 0x001532B0 + 0x29C), nullptr);
}

TEST(ElementReleaseTable, VtablesAndDataMoveByTheirRuns) {
    struct Case {
        u32 eu, jp;
        u32 (*get)();
    };
    const Case cases[] = {
        {0x004C91D0, 0x004CFAD0, [] { return (u32)Element2D::vt_element; }},
        {0x004C9200, 0x004CFB00, [] { return (u32)Element2D::vt_element_root; }},
        {0x004C8E10, 0x004CF710, [] { return (u32)ElementLayer::vt_layer; }},
        {0x004C8A90, 0x004CF390, [] { return (u32)RootObject::vt_root; }},
        {0x004C9228, 0x004CFB48, [] { return (u32)TextureArea::vt_gs_block; }},
        {0x004C9240, 0x004CFB70, [] { return (u32)TextureImage::vt_texture; }},
        {0x00523A38, 0x0052A8B8, [] { return (u32)texture_image_flush_object; }},
        {0x004FF7F0, 0x005065F0, [] { return (u32)SpriteElement::default_inset; }},
    };
    for (int r : {0, 1}) {
        g_release_index = r;
        for (const Case& c : cases) EXPECT_EQ(c.get(), r == 0 ? c.eu : c.jp) << std::hex << c.eu;
    }
    g_release_index = -1;
}

}  // namespace
