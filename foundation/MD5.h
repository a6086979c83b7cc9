#pragma once
// The library's MD5 (RFC 1321), used to sign requests. Internal: not exported.
#include <cstdint>

struct MD5State {
  uint32_t state[4];   // chaining words A, B, C, D
  uint32_t count[2];   // bit count, low half first
  uint8_t buffer[64];  // the block being filled
};

void MD5Init(MD5State* ctx);
// Adds count bytes, compressing each full 64-byte block.
void MD5Update(MD5State* ctx, const uint8_t* data, uint32_t count);
// Pads, adds the bit count and writes the 16 digest bytes.
void MD5Final(MD5State* ctx, uint8_t digest[16]);
// The RFC 1321 compression function on one 64-byte block.
void MD5Transform(uint32_t state[4], const uint8_t block[64]);
// The digest of count bytes as 32 upper-case hexadecimal characters and a terminator (out: 33).
void MD5HexString(const void* data, uint32_t count, char* out);
