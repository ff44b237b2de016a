// Card paths from the guest: whatever the path, its host form is refused or lies inside the
// card folder, one name below another, with no name that steps out of it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "devices/memcard.h"
#include "fuzz/fuzz_support.h"
#include "runtime/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string card = [] {
        g_verbosity = 0;
        std::string path = fuzz_scratch_path("card-", "");
        setenv("KVORAN_MEMCARD", path.c_str(), 1);
        memcard_init();
        return path;
    }();
    const char* folder = card.c_str();
    std::string path((const char*)data, size < 255 ? size : 255);
    path = path.c_str();  // up to the first NUL, as the guest string reads
    char host[600];
    if (memcard_path(path.c_str(), host, sizeof host) != 0) return 0;
    size_t n = strlen(folder);
    if (strncmp(host, folder, n) != 0 || (host[n] != 0 && host[n] != '/') || strlen(host + n) > 259) abort();
    for (const char* p = host + n; *p;) {
        ++p;  // past '/'
        const char* end = strchr(p, '/');
        size_t length = end ? (size_t)(end - p) : strlen(p);
        if (length == 0 || (length <= 2 && strspn(p, ".") == length) || memchr(p, '\\', length) || memchr(p, ':', length)) abort();
        p += length;
    }
    return 0;
}
