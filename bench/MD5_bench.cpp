// The library's MD5 digest. One side of one row per run (bench/cases/md5.py drives it):
//   jxbench_MD5 file PATH    digests the file in 1 MiB pieces, prints "<hex> <seconds>"
//   jxbench_MD5 mem SECONDS  digests 16 KiB buffers one after the other for about SECONDS, as
//                            "openssl speed -bytes 16384 md5" does; prints
//                            "JXBENCH seconds_per_gib=" (in-process) and the last digest
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchUtil.h"
#include "MD5.h"

namespace {

int DigestFile(const char* path) {
  const double start = jxbench::Now();
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::perror(path);
    return 1;
  }
  std::vector<uint8_t> buf(1 << 20);
  MD5State ctx;
  MD5Init(&ctx);
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
    MD5Update(&ctx, buf.data(), static_cast<uint32_t>(n));
  std::fclose(f);
  uint8_t digest[16];
  MD5Final(&ctx, digest);
  const double seconds = jxbench::Now() - start;
  for (uint8_t b : digest) std::printf("%02x", b);
  std::printf(" %.6f\n", seconds);
  return 0;
}

int DigestMemory(double forSeconds) {
  std::vector<uint8_t> data(16384);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
  char hex[33] = {};
  long blocks = 0;
  const double start = jxbench::Now();
  double elapsed = 0;
  while (elapsed < forSeconds) {
    for (int i = 0; i < 256; ++i, ++blocks) {
      data[0] = static_cast<uint8_t>(blocks);  // no two blocks alike
      MD5HexString(data.data(), static_cast<uint32_t>(data.size()), hex);
    }
    elapsed = jxbench::Now() - start;
  }
  const double gib = static_cast<double>(blocks) * data.size() / (1 << 30);
  jxbench::Figure("seconds_per_gib", elapsed / gib);
  std::printf("blocks=%ld last=%s\n", blocks, hex);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "file") == 0) return DigestFile(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "mem") == 0) return DigestMemory(std::atof(argv[2]));
  std::fprintf(stderr, "usage: %s file PATH | mem SECONDS\n", argv[0]);
  return 2;
}
