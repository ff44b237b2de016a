#include "gs/texture_files.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"
#include "runtime/host.h"
#include "runtime/log.h"

namespace {

constexpr u32 k_max_side = 8192;

struct ReplacementTexture {
    u64 hash;
    u32 width, height;
    u32* texels;  // null when the file could not be loaded; it is not tried again
};

// Grows an array of `size`-byte elements to hold one more than `count`; 0, or -1 without memory.
int grow(void** array, u32* capacity, u32 count, u32 first, size_t size) {
    if (count < *capacity) return 0;
    u32 c = *capacity ? *capacity * 2 : first;
    void* p = realloc(*array, (size_t)c * size);
    if (!p) return -1;
    *array = p;
    *capacity = c;
    return 0;
}

// A replacement file: its hash first, so that the hash comparator orders entries, and its name
// as listed (the digits may be upper-case, which a case-sensitive file system keeps apart).
struct ListEntry {
    u64 hash;
    char name[24];
};

struct TextureFiles {
    bool loaded;
    bool dump;
    char folder[1024];
    ListEntry* list;  // ascending by hash
    u32 list_count, list_capacity;
    ReplacementTexture* cache;
    u32 cache_count, cache_capacity;
    u64* dumped;
    u32 dumped_count, dumped_capacity;
};
TextureFiles g_files;

// "%016llx.png" in either case of the digits, nothing before or after.
bool parse_name(const char* name, u64* hash) {
    if (strlen(name) != 20 || strcmp(name + 16, ".png") != 0) return false;
    u64 h = 0;
    for (int i = 0; i < 16; ++i) {
        char c = name[i];
        u32 d = c >= '0' && c <= '9' ? (u32)(c - '0') : c >= 'a' && c <= 'f' ? (u32)(c - 'a' + 10)
              : c >= 'A' && c <= 'F' ? (u32)(c - 'A' + 10) : 16;
        if (d == 16) return false;
        h = h << 4 | d;
    }
    *hash = h;
    return true;
}

void list_folder() {
    TextureFiles& f = g_files;
    std::error_code error;
    std::filesystem::directory_iterator it(f.folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        u64 hash;
        std::string name = it->path().filename().string();
        if (!parse_name(name.c_str(), &hash)) continue;
        if (grow((void**)&f.list, &f.list_capacity, f.list_count, 256, sizeof(ListEntry)) != 0) break;
        ListEntry& e = f.list[f.list_count++];
        e.hash = hash;
        snprintf(e.name, sizeof e.name, "%s", name.c_str());
    }
}

ReplacementTexture* cached(u64 hash) {
    for (u32 i = 0; i < g_files.cache_count; ++i)
        if (g_files.cache[i].hash == hash) return &g_files.cache[i];
    return nullptr;
}

u32* copy_of(const ReplacementTexture& e, u32* width, u32* height) {
    if (!e.texels) return nullptr;
    size_t bytes = (size_t)e.width * e.height * 4;
    u32* copy = (u32*)malloc(bytes);
    if (!copy) {
        log_line("tex", "no memory for a %ux%u replacement", e.width, e.height);
        return nullptr;
    }
    memcpy(copy, e.texels, bytes);
    *width = e.width;
    *height = e.height;
    return copy;
}

// The PNG's chunks as their headers give them: a chunk that claims more bytes than the file holds
// after its header is refused before the library reads it, as the library would take that much
// memory and time over it (a 2 GiB text chunk in a file of a hundred bytes). 0, or -1 with the
// reason; the file is back at its start. A file that is no PNG is left to the library to name.
int check_png_chunks(FILE* file, char* why, size_t why_size) {
    const s64 file_bytes = platform::file_size(file);
    static const u8 k_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    u8 head[8];
    int result = 0;
    if (file_bytes >= 8 && fread(head, 1, 8, file) == 8 && memcmp(head, k_signature, 8) == 0) {
        for (s64 at = 8; at + 8 <= file_bytes;) {
            if (fread(head, 1, 8, file) != 8) break;
            const u32 length = (u32)head[0] << 24 | (u32)head[1] << 16 | (u32)head[2] << 8 | head[3];
            if ((u64)length + 12 > (u64)(file_bytes - at)) {
                snprintf(why, why_size, "a chunk of %u bytes at byte %lld runs past the end of the file (%lld bytes)", length,
                         (long long)at, (long long)file_bytes);
                result = -1;
                break;
            }
            if (memcmp(head + 4, "IEND", 4) == 0) break;
            // In two steps: a chunk's length fits the host's long, with its CRC it may not.
            if (fseek(file, (long)length, SEEK_CUR) != 0 || fseek(file, 4, SEEK_CUR) != 0) break;
            at += 12 + (s64)length;
        }
    }
    rewind(file);
    return result;
}

// Loads the PNG into the entry, converted to the GS alpha range.
void load_replacement(ReplacementTexture* e, const char* name) {
    char path[2048];
    snprintf(path, sizeof path, "%s/%s", g_files.folder, name);
    // Opened as the settings files are: a FIFO of that name would stop the GS for ever.
    bool not_regular = false;
    errno = 0;
    FILE* file = platform::open_regular_file(path, &not_regular);
    if (!file) {
        log_line("tex", "%s: %s", path, not_regular ? "not a regular file, not read" : strerror(errno ? errno : ENOENT));
        return;
    }
    char why[160];
    if (check_png_chunks(file, why, sizeof why) != 0) {
        log_line("tex", "%s: %s", path, why);
        fclose(file);
        return;
    }
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
        log_line("tex", "%s: %s", path, image.message);
        fclose(file);
        return;
    }
    // Refused before the pixels are read, so an oversized file costs no memory.
    if (image.width > k_max_side || image.height > k_max_side) {
        png_image_free(&image);
        fclose(file);
        log_line("tex", "%s: %s", path, "larger than 8192");
        return;
    }
    image.format = PNG_FORMAT_RGBA;
    u32 w = image.width, h = image.height;
    u32* texels = (u32*)malloc((size_t)w * h * 4 + 4);
    if (!texels) {
        png_image_free(&image);
        fclose(file);
        log_line("tex", "%s: %s", path, "no memory for the picture");
        return;
    }
    bool read = png_image_finish_read(&image, nullptr, texels, 0, nullptr) != 0;
    fclose(file);
    if (!read) {
        log_line("tex", "%s: %s", path, image.message);
        png_image_free(&image);
        free(texels);
        return;
    }
    // Alpha 0-255 onto the GS's 0-128.
    for (size_t i = 0, n = (size_t)w * h; i < n; ++i) {
        u32 a = texels[i] >> 24;
        texels[i] = (texels[i] & 0xFFFFFF) | (((a << 7) | 0x7F) / 255) << 24;
    }
    e->texels = texels;
    e->width = w;
    e->height = h;
    log_line("tex", "replaced %016llx (%ux%u)", (unsigned long long)e->hash, w, h);
}

}  // namespace

u64 texture_hash(const u32* t, u32 w, u32 h) {
    u32 n = w * h;
    u64 a = (((u64)w << 32) | h) ^ 0x9E3779B97F4A7C15ull;
    u64 b = 0xC2B2AE3D27D4EB4Full;
    for (u32 k = 0; k < n / 2; ++k) {
        a = (a ^ t[2 * k]) * 0x100000001B3ull;
        b = (b ^ t[2 * k + 1]) * 0xFF51AFD7ED558CCDull;
    }
    if (n & 1) a = (a ^ t[n - 1]) * 0x100000001B3ull;
    u64 e = (b << 7) ^ (b >> 29);
    return (a ^ e) * 0x9E3779B97F4A7C15ull;
}

int texture_hash_compare(const void* a, const void* b) {
    u64 x = *(const u64*)a, y = *(const u64*)b;
    return x < y ? -1 : x > y ? 1 : 0;
}

void texture_list_load() {
    TextureFiles& f = g_files;
    if (f.loaded) return;
    f.loaded = true;
    const char* dump = getenv("KVORAN_TEX_DUMP");
    f.dump = dump && atoi(dump) != 0;
    const char* folder = getenv("KVORAN_TEXTURES");
    bool none = folder && strcmp(folder, "0") == 0;
    if (folder && *folder && !none) snprintf(f.folder, sizeof f.folder, "%s", folder);
    else data_file_path(f.folder, sizeof f.folder, "textures");
    if (none) return;
    platform::make_folder(f.folder);
    list_folder();
    if (f.list_count == 0) return;
    qsort(f.list, f.list_count, sizeof(ListEntry), texture_hash_compare);
    log_line("tex", "%u replacement textures in %s", f.list_count, f.folder);
}

u32* texture_replace(u64 hash, u32* width, u32* height) {
    texture_list_load();
    TextureFiles& f = g_files;
    const ListEntry* listed =
        f.list_count ? (const ListEntry*)bsearch(&hash, f.list, f.list_count, sizeof(ListEntry), texture_hash_compare) : nullptr;
    if (!listed) return nullptr;
    if (ReplacementTexture* e = cached(hash)) return copy_of(*e, width, height);
    if (grow((void**)&f.cache, &f.cache_capacity, f.cache_count, 64, sizeof(ReplacementTexture)) != 0) return nullptr;
    ReplacementTexture* e = &f.cache[f.cache_count++];
    *e = ReplacementTexture{hash, 0, 0, nullptr};
    load_replacement(e, listed->name);
    return copy_of(*e, width, height);
}

void texture_dump(u64 hash, const u32* texels, u32 w, u32 h) {
    texture_list_load();
    TextureFiles& f = g_files;
    if (!f.dump) return;
    for (u32 i = 0; i < f.dumped_count; ++i)
        if (f.dumped[i] == hash) return;
    if (grow((void**)&f.dumped, &f.dumped_capacity, f.dumped_count, 1024, sizeof(u64)) != 0) return;
    f.dumped[f.dumped_count++] = hash;

    char path[2048];
    platform::make_folder(f.folder);
    snprintf(path, sizeof path, "%s/dump", f.folder);
    platform::make_folder(path);
    snprintf(path, sizeof path, "%s/dump/%016llx.png", f.folder, (unsigned long long)hash);
    // Asked without opening it: a FIFO of that name would block the open.
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error) return;
    size_t n = (size_t)w * h;
    u32* pixels = (u32*)malloc(n * 4 + 4);
    if (!pixels) {
        log_line("tex", "%s: %s", path, "no memory for the picture");
        return;
    }
    // GS alpha 0-128 onto 0-255.
    for (size_t i = 0; i < n; ++i) {
        u32 a = texels[i] >> 24;
        pixels[i] = (texels[i] & 0xFFFFFF) | (a >= 128 ? 255u : (a * 255) >> 7) << 24;
    }
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path, 0, pixels, 0, nullptr)) log_line("tex", "%s: %s", path, image.message);
    png_image_free(&image);
    free(pixels);
}

void texture_files_reset() {
    TextureFiles& f = g_files;
    for (u32 i = 0; i < f.cache_count; ++i) free(f.cache[i].texels);
    free(f.list);
    free(f.cache);
    free(f.dumped);
    f = TextureFiles{};
}
