#pragma once
// Digests and random bytes for the game (parental password, the score
// post's check value). Implemented over OpenSSL in platform/services.

#include <cstddef>
#include <cstdint>

namespace plat {

constexpr size_t kSha256Bytes = 32;
constexpr size_t kMd5Bytes = 16;

// SHA-256 (FIPS 180-4) of len bytes; false when it cannot be computed.
bool Sha256(const void* data, size_t len, uint8_t out[kSha256Bytes]);
// MD5 (RFC 1321) of len bytes; false when it cannot be computed. Only for
// check values a peer expects, never for secrets.
bool Md5(const void* data, size_t len, uint8_t out[kMd5Bytes]);
// Bytes from the system's strong random source; false when none could be had.
bool RandomBytes(void* out, size_t len);

}  // namespace plat
