// MD5 throughput of the library's own digest.
//   jxbench_MD5                 Google Benchmark runs on buffers of several sizes
//   jxbench_MD5 file PATH       digests the file in 1 MiB pieces, prints "<hex> <seconds>"
// bench/md5.sh compares the file mode with md5sum and openssl on 256 MiB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

// The digest is internal to the library: the benchmark builds its own copy.
#include "../foundation/MD5.cpp"

static void BM_MD5(benchmark::State& state) {
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
  char hex[33];
  for (auto _ : state) {
    MD5HexString(data.data(), static_cast<uint32_t>(data.size()), hex);
    benchmark::DoNotOptimize(hex);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MD5)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);

static int DigestFile(const char* path) {
  const auto start = std::chrono::steady_clock::now();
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
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (uint8_t b : digest) std::printf("%02x", b);
  std::printf(" %.6f\n", seconds);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "file") == 0) return DigestFile(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
