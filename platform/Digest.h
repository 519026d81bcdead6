#pragma once
// Digests and random bytes for the game (parental password). Implemented
// over OpenSSL in platform/services.

#include <cstddef>
#include <cstdint>

namespace plat {

constexpr size_t kSha256Bytes = 32;

// SHA-256 (FIPS 180-4) of len bytes; false when it cannot be computed.
bool Sha256(const void* data, size_t len, uint8_t out[kSha256Bytes]);
// Bytes from the system's strong random source; false when none could be had.
bool RandomBytes(void* out, size_t len);

}  // namespace plat
