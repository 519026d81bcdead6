/*
 * Computes SHA-256 and MD5 digests and fills buffers with random bytes through libcrypto. Sha256
 * and Md5 are thin fronts for Digest, which differs between them only in the algorithm and the
 * expected length. Digest and RandomBytes both fetch their function pointers from Lib, and return
 * false when it could not load them.
 */
#include "platform/Digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

#include "platform/services/LazyLibrary.h"

namespace plat {

namespace {

// libcrypto, opened when a digest or random bytes are first asked for.
struct Crypto {
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_md5) md5 = nullptr;
    decltype(&RAND_bytes) randomBytes = nullptr;
    bool ready = false;
};

const Crypto& Lib() {
    // A function's static: made once, also when two threads ask at once.
    static const Crypto lib = [] {
        Crypto c;
        LazyLibrary l;
        c.ready = l.Open(WM_CRYPTO_SONAME) && l.Find(c.digest, "EVP_Digest") && l.Find(c.sha256, "EVP_sha256") &&
                  l.Find(c.md5, "EVP_md5") && l.Find(c.randomBytes, "RAND_bytes");
        return c;
    }();
    return lib;
}

bool Digest(const void* data, size_t len, uint8_t* out, size_t outBytes, bool sha256) {
    if (!out || (!data && len)) return false;
    const Crypto& c = Lib();
    if (!c.ready) return false;
    unsigned int outLen = 0;
    static const unsigned char kNothing = 0;
    // Null data with zero length is a valid empty message, so it is hashed through a pointer to a
    // real byte.
    if (c.digest(len ? data : &kNothing, len, out, &outLen, sha256 ? c.sha256() : c.md5(), nullptr) != 1)
        return false;
    return outLen == outBytes;
}

}  // namespace

bool Sha256(const void* data, size_t len, uint8_t out[kSha256Bytes]) {
    return Digest(data, len, out, kSha256Bytes, true);
}

bool Md5(const void* data, size_t len, uint8_t out[kMd5Bytes]) { return Digest(data, len, out, kMd5Bytes, false); }

bool RandomBytes(void* out, size_t len) {
    if (!out) return len == 0;
    const Crypto& c = Lib();
    if (!c.ready) return false;
    auto* p = static_cast<unsigned char*>(out);
    while (len > 0) {
        // RAND_bytes takes an int count, so 3,000,000,000 bytes go as 2,147,483,647 and then
        // 852,516,353.
        int n = len > size_t(INT_MAX) ? INT_MAX : int(len);
        if (c.randomBytes(p, n) != 1) return false;
        p += n;
        len -= size_t(n);
    }
    return true;
}

}  // namespace plat
