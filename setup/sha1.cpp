/*
 * Feeds bytes to an OpenSSL digest context that each Sha1 owns: started on construction, fed by
 * sha1_add, finished once by sha1_result_hex and freed on destruction.
 */
#include "setup/sha1.h"

#include <openssl/evp.h>

namespace setup {
namespace {

// Only an exhausted memory makes OpenSSL's digest calls fail: the tool cannot go on then.
void require(int ok, const char* step) {
    if (!ok) qFatal("SHA-1: %s failed", step);
}

EVP_MD_CTX* ctx(Sha1* hash) { return (EVP_MD_CTX*)hash->context; }

}  // namespace

Sha1::Sha1() : context(EVP_MD_CTX_new()) {
    require(context != nullptr, "allocating the digest");
    require(EVP_DigestInit_ex(ctx(this), EVP_sha1(), nullptr), "starting the digest");
}

Sha1::~Sha1() { EVP_MD_CTX_free(ctx(this)); }

void sha1_add(Sha1* hash, const char* data, qint64 size) {
    // A negative size is skipped too: cast to size_t it would become a huge length.
    if (size > 0) require(EVP_DigestUpdate(ctx(hash), data, (size_t)size), "adding to the digest");
}

QByteArray sha1_result_hex(Sha1* hash) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    require(EVP_DigestFinal_ex(ctx(hash), digest, &length), "finishing the digest");
    // Only the first `length` bytes of the buffer are filled: 20 for SHA-1, hence 40 characters.
    return QByteArray((const char*)digest, (qsizetype)length).toHex();
}

}  // namespace setup
