// SHA-1 for the image check and the install: OpenSSL's, which takes the CPU's SHA instructions
// where the machine has them (several times the plain code's speed over a whole disc image).
#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace setup {

// A running SHA-1 over bytes handed in pieces.
struct Sha1 {
    void* context = nullptr;  // OpenSSL's digest context
    Sha1();
    ~Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;
};

void sha1_add(Sha1* hash, const char* data, qint64 size);
// The digest of everything added, as 40 lower-case hex characters; the hash is spent after it.
QByteArray sha1_result_hex(Sha1* hash);

}  // namespace setup
