/*
 * Translates the disc's words, each an address and a value given for the European program, into
 * words for the Japanese one, and builds the Japanese executable and disc image for the tests. A
 * word's address goes through the address look-up, and a value that is itself a pointer is
 * translated too, either as a function through the program's twin table or as data through the
 * same look-up. A word that cannot be translated is kept in a separate list with its reason. The
 * finished layout is computed once and shared, and the executable is made from its placed words.
 */
#include "tests/roads/disc_japanese.h"

#include <cstdio>

#include "guest/release_layout.h"
#include "runtime/release.h"
#include "tests/roads/disc_parts.h"
#include "tests/support/guest_harness.h"

namespace road_disc {

namespace {

// The Japanese places the program names for European data outside its layout's ranges: a
// stretch [eu, eu_end) lies at jp onwards, as the program's pair of addresses for it has it (a
// table keeps its slots, a record its fields). The texts' stretch of the disc is the same in both.
struct Place {
    // The stretch is half-open: eu belongs to it, eu_end does not, so a single word spans four
    // bytes. The text in what ends up in the rule handed back by the look-up.
    uint32_t eu, eu_end, jp;
    const char* what;
};
// The first row that holds an address wins, so the stretches must stay disjoint. Neighbouring rows
// cannot simply be merged, as the distance varies: 0x004FFD38 moves by 0x6E10 to 0x00506B48, but
// 0x004FFD3C moves by 0x6E14 to 0x00506B50. An address in a gap between rows finds nothing here.
const Place k_places[] = {
    {0x004C86C0, 0x004C8770, 0x004CEFC0, "the constructor list (the start-up's list and its end)"},
    {0x0053C100, 0x0053C104, 0x00543000, "the end of the zero-filled area (the start-up's bounds, the kernel heap's start)"},
    {0x00411F20, 0x00411F3C, 0x004188C0, "the save's titles by variant (the save flow's table)"},
    {0x00495040, 0x00495044, 0x0049B7E0, "the screens' fade rate (the battle's and the menus' fade)"},
    {0x004B2900, 0x004B2904, 0x004B9140, "the card's retry limit (the card flow's word)"},
    {0x004B2928, 0x004B292C, 0x004B9168, "the free space a save needs (the card flow's word)"},
    {0x004B2930, 0x004B2970, 0x004B9170, "the status messages by status code (the card flow's table)"},
    {0x004B29C0, 0x004B29C8, 0x004B9200, "the card path format (the card flow's text)"},
    {0x004B29D8, 0x004B29E0, 0x004B9220, "the icon descriptor's magic (the card work's text)"},
    {0x004D9E90, 0x004D9EA0, 0x004E0860, "the application object's class table (its static initialiser's store)"},
    {0x004DC320, 0x004DC380, 0x004E2CF0, "the movie task's class tables (its three levels' pairs)"},
    {0x004DC980, 0x004DC9F0, 0x004E3350, "the memory-card task's class tables (the save data's pairs)"},
    {0x004DC9F0, 0x004DCAA8, 0x004E33C0, "the yes/no window's class tables (the menu screen task's pairs)"},
    {0x004FF994, 0x004FF998, 0x00506798, "the stream channel count (the sound layer's word)"},
    {0x004FFD2C, 0x004FFD30, 0x00506B3C, "the name of save file 2 (the card flow's word)"},
    {0x004FFD30, 0x004FFD34, 0x00506B40, "the name of save file 1 (the card flow's word)"},
    // The card flows' exits, one step constant each; the European save flow's four exits of its
    // second card information (0x4FFD48 to 0x4FFD54) and the format flow's 0x4FFDB0 have none.
    {0x004FFD34, 0x004FFD38, 0x00506B44, "the save flow's exit after the card information (class 6)"},
    {0x004FFD38, 0x004FFD3C, 0x00506B48, "the save flow's exit when the card information fails"},
    {0x004FFD3C, 0x004FFD40, 0x00506B50, "the save flow's exit after the listing (class 6)"},
    {0x004FFD40, 0x004FFD44, 0x00506B58, "the save flow's exit when the listing fails"},
    {0x004FFD44, 0x004FFD48, 0x00506B60, "the save flow's exit after the check (class 12)"},
    {0x004FFD58, 0x004FFD5C, 0x00506B68, "the save flow's exit when the creation is declined"},
    {0x004FFD5C, 0x004FFD60, 0x00506B6C, "the save flow's exit when the directory cannot be made"},
    {0x004FFD60, 0x004FFD64, 0x00506B74, "the save flow's exit after the change of directory (class 6)"},
    {0x004FFD64, 0x004FFD68, 0x00506B78, "the save flow's exit after the change of directory (class 13)"},
    {0x004FFD68, 0x004FFD6C, 0x00506B7C, "the save flow's exit when the change of directory fails"},
    {0x004FFD6C, 0x004FFD70, 0x00506B80, "the save flow's exit after the creation (class 13)"},
    {0x004FFD70, 0x004FFD74, 0x00506B84, "the save flow's exit when the creation fails"},
    {0x004FFD74, 0x004FFD78, 0x00506B88, "the save flow's exit when the overwrite is declined"},
    {0x004FFD78, 0x004FFD7C, 0x00506B90, "the save flow's exit when the write fails"},
    {0x004FFD7C, 0x004FFD80, 0x00506B94, "the save flow's exit after the write"},
    {0x004FFD80, 0x004FFD84, 0x00506B98, "the load flow's exit after the card information"},
    {0x004FFD84, 0x004FFD88, 0x00506B9C, "the load flow's exit without a directory"},
    {0x004FFD88, 0x004FFD8C, 0x00506BA0, "the load flow's exit after the listing"},
    {0x004FFD8C, 0x004FFD90, 0x00506BA4, "the load flow's exit after the change of directory"},
    {0x004FFD90, 0x004FFD94, 0x00506BA8, "the load flow's exit for a file of another size"},
    {0x004FFD94, 0x004FFD98, 0x00506BAC, "the load flow's exit after the look-up"},
    {0x004FFD98, 0x004FFD9C, 0x00506BB0, "the load flow's exit after the read"},
    {0x004FFD9C, 0x004FFDA0, 0x00506BB4, "the load flow's exit of the read"},
    {0x004FFDA0, 0x004FFDA4, 0x00506BB8, "the load flow's exit when the load is declined"},
    {0x004FFDA4, 0x004FFDA8, 0x00506BBC, "the format flow's exit after the card read"},
    {0x004FFDA8, 0x004FFDAC, 0x00506BC0, "the format flow's exit for an unreadable card"},
    {0x004FFDAC, 0x004FFDB0, 0x00506BC4, "the format flow's exit when the format is declined"},
    {0x004FFDB4, 0x004FFDB8, 0x00506BCC, "the format flow's exit after the second information (class 12)"},
    {0x004FFDB8, 0x004FFDBC, 0x00506BD0, "the format flow's exit when the second information fails"},
    {0x004FFDBC, 0x004FFDC0, 0x00506BD4, "the format flow's exit when the format fails"},
    {0x004FFDC0, 0x004FFDC4, 0x00506BD8, "the format flow's exit after the format"},
    {0x004FFDC4, 0x004FFDC8, 0x00506BDC, "the entry flow's exit after a full card"},
    {0x004FFDC8, 0x004FFDCC, 0x00506BE0, "the entry flow's exit after an unusable card"},
    {0x004FFDCC, 0x004FFDD0, 0x00506BEC, "the entry flow's exit for a damaged save without room"},
    {0x004FFDD0, 0x004FFDD4, 0x00506BF4, "the entry flow's exit after the look-up (class 12)"},
    {0x004FFDD4, 0x004FFDD8, 0x00506BF8, "the entry flow's exit when the look-up fails without room"},
    {0x004FFDD8, 0x004FFDDC, 0x00506C00, "the entry flow's exit to the creation"},
    {0x004FFDDC, 0x004FFDE0, 0x00506C04, "the entry flow's exit without the creation"},
};

// Exclusive end of the texts' stretch, used both to recognise a pointer into it and to look its
// address up.
const uint32_t k_texts_end = k_names + 0x2000;

// Ten characters and the terminator fit in the buffer for every 32-bit value.
std::string hex(uint32_t v) {
    char b[16];
    snprintf(b, sizeof b, "0x%08X", v);
    return b;
}

// Each word ends up in exactly one of the two lists, words or left_out. Both keep a pointer to the
// source word, so what words() hands out must outlive the layout.
JapaneseLayout lay_out() {
    JapaneseLayout out;
    for (const DiscWord& w : words()) {
        std::string placed;
        const uint32_t address = japanese_data_address(w.address, &placed);
        // Zero is the look-up's sign for no known place.
        if (!address) {
            out.left_out.push_back({&w, "no Japanese address is given for the word at " + hex(w.address)});
            continue;
        }
        uint32_t value = w.value;
        std::string valued;
        // Functions are tested before data, so a value the program table knows is never treated as
        // a data address. A plain word skips both tests and keeps its value, even if the number
        // happens to look like an address.
        if (!w.plain && testing_support::program_has(0, w.value)) {
            value = testing_support::program_twin(w.value);
            // Without a twin the whole word is dropped, although its address is known; the
            // European value would point to the wrong code.
            if (!value) {
                out.left_out.push_back({&w, "the Japanese table has no record of the function at " + hex(w.value)});
                continue;
            }
            // The note stays empty when the value did not change, so a filled one marks a real
            // translation.
            if (value != w.value) valued = "the Japanese function " + hex(value);
        } else if (!w.plain && ((w.value >= k_data_base && w.value <= k_bss_end) || (w.value >= k_names && w.value < k_texts_end))) {
            // k_bss_end itself counts as data, so a pointer to the end of the area is translated
            // as well. Values outside both ranges that are no known function pass through
            // unchanged.
            std::string rule;
            value = japanese_data_address(w.value, &rule);
            if (!value) {
                out.left_out.push_back({&w, "no Japanese address is given for the data at " + hex(w.value) + " it points to"});
                continue;
            }
            // A pointer into the texts' stretch comes back as it was and so gets no note.
            if (value != w.value) valued = "the Japanese data " + hex(value) + " (" + rule + ")";
        }
        out.words.push_back({address, value, &w, placed, valued});
    }
    return out;
}

}  // namespace

// Tries the shift ranges, then the places, the movie name table and the texts' stretch, and
// returns on the first match. For example, 0x004B2934, if no shift range holds it, falls in the
// stretch from 0x004B2930 and gives 0x004B9170 + 4 = 0x004B9174. The rule may be null; it is
// written only on a match.
uint32_t japanese_data_address(uint32_t eu, std::string* rule) {
    for (const guest::DataShift& s : guest::k_data_shifts) {  // the program's own ranges
        // Here last is inclusive, unlike eu_end in the places below.
        if (eu < s.first || eu > s.last) continue;
        if (rule) *rule = "moved by " + hex(s.distance) + " with its range " + hex(s.first) + "-" + hex(s.last);
        return eu + s.distance;
    }
    for (const Place& p : k_places) {
        if (eu < p.eu || eu >= p.eu_end) continue;
        if (rule) *rule = std::string("the program's Japanese place of ") + p.what;
        // Keeping the offset within the stretch leads a pointer to a later slot or field to the
        // same slot or field.
        return p.jp + (eu - p.eu);
    }
    // Only the table's first address matches; an address inside it is not moved by this step.
    if (eu == g_release_address_rows[0].movie_name_table) {
        if (rule) *rule = "the movie name table of the release address row";
        return g_release_address_rows[1].movie_name_table;
    }
    if (eu >= k_names && eu < k_texts_end) {
        if (rule) *rule = "the disc's texts' stretch, which no code of the Japanese program addresses either";
        return eu;
    }
    // The rule is left untouched here, so callers must test the result before using the text.
    return 0;
}

const JapaneseLayout& japanese_layout() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls do no work.
    static const JapaneseLayout layout = lay_out();
    return layout;
}

std::vector<uint8_t> japanese_executable() {
    // This local hides the function words() within the body. Only placed words are passed on;
    // those left out can be seen only through japanese_layout().
    std::vector<std::pair<uint32_t, uint32_t>> words;
    for (const JapaneseWord& w : japanese_layout().words) words.push_back({w.address, w.value});
    return laid_out_executable(1, words, k_jp_bss_start, k_jp_bss_end);
}

std::vector<uint8_t> japanese_image(const std::vector<uint8_t>& movie) { return image(movie, k_jp_boot_name); }

}  // namespace road_disc
