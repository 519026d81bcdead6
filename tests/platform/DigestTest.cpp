/*
 * Checks the platform's SHA-256 against published digests, compared as hex text so that a failure
 * prints readably, and checks that two random draws differ.
 */
#include "platform/Digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lower-case hex, written here: the platform's tests link no engine.
std::string BytesToHex(const uint8_t* d, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[d[i] >> 4];
        out += kDigits[d[i] & 15];
    }
    return out;
}

std::string Sha256Hex(const std::string& s) {
    uint8_t d[plat::kSha256Bytes];
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_TRUE(plat::Sha256(s.data(), s.size(), d));
    return BytesToHex(d, sizeof d);
}

TEST(Digest, Sha256KnownAnswers) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Digest, RandomBytesDiffer) {
    uint8_t a[16] = {}, b[16] = {};
    ASSERT_TRUE(plat::RandomBytes(a, sizeof a));
    ASSERT_TRUE(plat::RandomBytes(b, sizeof b));
    // Two honest 16-byte draws coincide once in 2^128, while buffers left at zero would be equal.
    EXPECT_NE(BytesToHex(a, sizeof a), BytesToHex(b, sizeof b));
}

}  // namespace
