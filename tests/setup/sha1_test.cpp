// The SHA-1 that the check and the install take, on the standard's test messages, whole and
// handed in pieces that cross the 64-byte blocks at every kind of place.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "setup/image_check.h"
#include "setup/sha1.h"

using namespace setup;

namespace {

struct Vector {
    QByteArray message;
    const char* digest;
};

std::vector<Vector> vectors() {
    return {
        {QByteArray(), "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {QByteArray("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {QByteArray(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
}

TEST(Sha1Test, StandardMessagesWhole) {
    for (const Vector& v : vectors()) EXPECT_EQ(sha1_hex(v.message), QByteArray(v.digest)) << v.message.size();
}

TEST(Sha1Test, StandardMessagesInPieces) {
    const qint64 pieces[] = {1, 63, 64, 65, 127, 0, 1000, 8191};
    for (const Vector& v : vectors()) {
        Sha1 hash;
        qint64 at = 0;
        for (int n = 0; at < v.message.size(); ++n) {
            const qint64 piece = qMin(pieces[n % 8], v.message.size() - at);
            sha1_add(&hash, v.message.constData() + at, piece);
            at += piece;
        }
        EXPECT_EQ(sha1_result_hex(&hash), QByteArray(v.digest)) << v.message.size();
    }
}

}  // namespace
