/*
 * Computes SHA-256 and MD5 digests in one call and fills buffers with random bytes, all through
 * OpenSSL. A false return means the output must not be used.
 */
#include "platform/Digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace plat {

bool Sha256(const void* data, size_t len, uint8_t out[kSha256Bytes]) {
    if (!out || (!data && len)) return false;
    unsigned int outLen = 0;
    // Empty input may come with a null pointer; OpenSSL then gets this valid address with length
    // 0.
    static const unsigned char kNothing = 0;
    if (EVP_Digest(len ? data : &kNothing, len, out, &outLen, EVP_sha256(), nullptr) != 1) return false;
    return outLen == kSha256Bytes;
}

bool Md5(const void* data, size_t len, uint8_t out[kMd5Bytes]) {
    if (!out || (!data && len)) return false;
    unsigned int outLen = 0;
    static const unsigned char kNothing = 0;
    if (EVP_Digest(len ? data : &kNothing, len, out, &outLen, EVP_md5(), nullptr) != 1) return false;
    return outLen == kMd5Bytes;
}

bool RandomBytes(void* out, size_t len) {
    if (!out) return len == 0;
    auto* p = static_cast<unsigned char*>(out);
    while (len > 0) {
        // RAND_bytes takes an int count, so longer requests go in chunks of at most INT_MAX.
        int n = len > size_t(INT_MAX) ? INT_MAX : int(len);
        if (RAND_bytes(p, n) != 1) return false;
        p += n;
        len -= size_t(n);
    }
    return true;
}

}  // namespace plat
