#include "MD5.h"

#include <cstring>

namespace {

inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Sine-derived constants and shift amounts of RFC 1321.
constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

// One step: a = b + ((a + f(b, c, d) + x[k] + t) <<< s).
#define JX_MD5_STEP(f, a, b, c, d, k, t, s) \
  a += f(b, c, d) + x[k] + (t);             \
  a = Rotl(a, s) + b

#define JX_MD5_F(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define JX_MD5_G(b, c, d) ((c) ^ ((d) & ((b) ^ (c))))
#define JX_MD5_H(b, c, d) ((b) ^ (c) ^ (d))
#define JX_MD5_I(b, c, d) ((c) ^ ((b) | ~(d)))

void MD5Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = Load32(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  // Round 1: k = i; round 2: k = 5i + 1; round 3: k = 3i + 5; round 4: k = 7i (mod 16).
#pragma GCC unroll 4
  for (int i = 0; i < 16; i += 4) {
    JX_MD5_STEP(JX_MD5_F, a, b, c, d, i, kT[i], kS[0][0]);
    JX_MD5_STEP(JX_MD5_F, d, a, b, c, i + 1, kT[i + 1], kS[0][1]);
    JX_MD5_STEP(JX_MD5_F, c, d, a, b, i + 2, kT[i + 2], kS[0][2]);
    JX_MD5_STEP(JX_MD5_F, b, c, d, a, i + 3, kT[i + 3], kS[0][3]);
  }
#pragma GCC unroll 4
  for (int i = 16; i < 32; i += 4) {
    JX_MD5_STEP(JX_MD5_G, a, b, c, d, (5 * i + 1) & 15, kT[i], kS[1][0]);
    JX_MD5_STEP(JX_MD5_G, d, a, b, c, (5 * i + 6) & 15, kT[i + 1], kS[1][1]);
    JX_MD5_STEP(JX_MD5_G, c, d, a, b, (5 * i + 11) & 15, kT[i + 2], kS[1][2]);
    JX_MD5_STEP(JX_MD5_G, b, c, d, a, (5 * i + 16) & 15, kT[i + 3], kS[1][3]);
  }
#pragma GCC unroll 4
  for (int i = 32; i < 48; i += 4) {
    JX_MD5_STEP(JX_MD5_H, a, b, c, d, (3 * i + 5) & 15, kT[i], kS[2][0]);
    JX_MD5_STEP(JX_MD5_H, d, a, b, c, (3 * i + 8) & 15, kT[i + 1], kS[2][1]);
    JX_MD5_STEP(JX_MD5_H, c, d, a, b, (3 * i + 11) & 15, kT[i + 2], kS[2][2]);
    JX_MD5_STEP(JX_MD5_H, b, c, d, a, (3 * i + 14) & 15, kT[i + 3], kS[2][3]);
  }
#pragma GCC unroll 4
  for (int i = 48; i < 64; i += 4) {
    JX_MD5_STEP(JX_MD5_I, a, b, c, d, (7 * i) & 15, kT[i], kS[3][0]);
    JX_MD5_STEP(JX_MD5_I, d, a, b, c, (7 * i + 7) & 15, kT[i + 1], kS[3][1]);
    JX_MD5_STEP(JX_MD5_I, c, d, a, b, (7 * i + 14) & 15, kT[i + 2], kS[3][2]);
    JX_MD5_STEP(JX_MD5_I, b, c, d, a, (7 * i + 21) & 15, kT[i + 3], kS[3][3]);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#undef JX_MD5_STEP
#undef JX_MD5_F
#undef JX_MD5_G
#undef JX_MD5_H
#undef JX_MD5_I

void MD5Init(MD5State* ctx) {
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
  ctx->count[0] = ctx->count[1] = 0;
  std::memset(ctx->buffer, 0, sizeof ctx->buffer);
}

void MD5Update(MD5State* ctx, const uint8_t* data, uint32_t count) {
  if (count == 0) return;
  uint32_t index = (ctx->count[0] >> 3) & 63;
  const uint32_t bits = count << 3;
  ctx->count[0] += bits;
  if (ctx->count[0] < bits) ++ctx->count[1];
  ctx->count[1] += count >> 29;
  uint32_t i = 0;
  const uint32_t room = 64 - index;
  if (count >= room) {
    std::memcpy(ctx->buffer + index, data, room);
    MD5Transform(ctx->state, ctx->buffer);
    for (i = room; i + 63 < count; i += 64) MD5Transform(ctx->state, data + i);
    index = 0;
  }
  if (count > i) std::memcpy(ctx->buffer + index, data + i, count - i);
}

void MD5Final(MD5State* ctx, uint8_t digest[16]) {
  uint8_t bits[8];
  for (int i = 0; i < 8; ++i) bits[i] = static_cast<uint8_t>(ctx->count[i / 4] >> (8 * (i % 4)));
  static const uint8_t kPadding[64] = {0x80};
  const uint32_t index = (ctx->count[0] >> 3) & 63;
  MD5Update(ctx, kPadding, index < 56 ? 56 - index : 120 - index);
  MD5Update(ctx, bits, 8);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(ctx->state[i / 4] >> (8 * (i % 4)));
}

void MD5HexString(const void* data, uint32_t count, char* out) {
  static const char kHex[] = "0123456789ABCDEF";
  out[0] = 0;
  MD5State ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, static_cast<const uint8_t*>(data), count);
  uint8_t digest[16];
  MD5Final(&ctx, digest);
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  out[32] = 0;
}
