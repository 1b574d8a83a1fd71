// Word transfers of the storage library (MAWS02/MARS02 through the buffer
// pool and the direct path) against plain pwrite/pread of the same bytes on
// a file of the same folder, in the same run; a write pass ends with the
// data committed to the disk in both forms. Each library benchmark reports
// its time ratio to the plain calls as the counter "ratio_to_raw" (the
// median over its rounds) with the range of the rounds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "storage/storage_services.h"

namespace {

constexpr int kRegion = 1 << 22;      // words written and read sequentially (16 MiB)
constexpr int kWorkingSet = 1 << 19;  // words read at random (2 MiB, fits the pool)

struct Files {
  int rawFd = -1;
  std::string rawName;
};

Files& files() {
  static Files f;
  return f;
}

// Opens the library with one buffered MD-file and a raw file beside it.
void setUp() {
  reset_storage_state();
  gSAFE.IPSWMD = -1;
  gSAFE.IPSWAL = -1;
  const int mnws[1] = {1}, units[1] = {21};
  int maxlen[1] = {0};
  int nwr = 1024;
  MDOP00(1, nwr, mnws, units, maxlen);
  BUOP01();
  const char* dir = std::getenv("TMPDIR");
  files().rawName = std::string(dir && *dir ? dir : "/tmp") + "/bench_storage_raw_" + std::to_string(getpid());
  files().rawFd = open(files().rawName.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  unlink(files().rawName.c_str());
}

using Clock = std::chrono::steady_clock;

// Sequential pass over the region in chunks of `chunk` words.
double sequential(bool library, bool write, int chunk) {
  std::vector<int> buf(static_cast<size_t>(chunk), 7);
  const auto t0 = Clock::now();
  for (int p = 0; p < kRegion; p += chunk) {
    int ipt = p + 1;
    if (library) {
      if (write) MAWS02(1, ipt, chunk, buf.data());
      else MARS02(1, ipt, chunk, buf.data());
    } else if (write) {
      if (pwrite(files().rawFd, buf.data(), static_cast<size_t>(chunk) * 4, static_cast<off_t>(p) * 4) < 0) std::abort();
    } else if (pread(files().rawFd, buf.data(), static_cast<size_t>(chunk) * 4, static_cast<off_t>(p) * 4) < 0) {
      std::abort();
    }
    benchmark::DoNotOptimize(buf.data());
  }
  // Both end with the data committed: FLSH02 writes the pool's changed
  // sectors and commits the file; the plain loop commits its file too.
  if (library && write) FLSH02(1);
  if (!library && write) fsync(files().rawFd);
  if (gSAFE.IERR < 0) std::abort();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Random reads of `n` words inside the working set.
double randomReads(bool library, int n, int count) {
  std::mt19937 rng(42);
  std::vector<int> buf(static_cast<size_t>(n));
  const auto t0 = Clock::now();
  for (int i = 0; i < count; ++i) {
    const int p = static_cast<int>(rng() % (kWorkingSet - n));
    int ipt = p + 1;
    if (library) MARS02(1, ipt, n, buf.data());
    else if (pread(files().rawFd, buf.data(), static_cast<size_t>(n) * 4, static_cast<off_t>(p) * 4) < 0) std::abort();
    benchmark::DoNotOptimize(buf.data());
  }
  if (gSAFE.IERR < 0) std::abort();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Library and plain passes timed in alternate order, round by round, so
// that a change of the machine's load falls on both alike. The counter
// "ratio_to_raw" is the median of the rounds' ratios, "ratio_min" and
// "ratio_max" their range.
template <class Lib, class Raw>
void compare(benchmark::State& state, Lib lib, Raw raw) {
  std::vector<double> ratios;
  for (auto _ : state) {
    const bool libFirst = ratios.size() % 2 == 0;
    double a = 0, b = 0;
    if (libFirst) {
      a = lib();
      b = raw();
    } else {
      b = raw();
      a = lib();
    }
    ratios.push_back(a / b);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio_to_raw"] = ratios[ratios.size() / 2];
  state.counters["ratio_min"] = ratios.front();
  state.counters["ratio_max"] = ratios.back();
}

void BM_SequentialWrite(benchmark::State& state) {
  const int chunk = static_cast<int>(state.range(0));
  compare(state, [&] { return sequential(true, true, chunk); }, [&] { return sequential(false, true, chunk); });
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRegion) * 4);
}
BENCHMARK(BM_SequentialWrite)->Arg(1024)->Arg(32768)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_SequentialRead(benchmark::State& state) {
  const int chunk = static_cast<int>(state.range(0));
  sequential(true, true, chunk);
  sequential(false, true, chunk);
  compare(state, [&] { return sequential(true, false, chunk); }, [&] { return sequential(false, false, chunk); });
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRegion) * 4);
}
BENCHMARK(BM_SequentialRead)->Arg(1024)->Arg(32768)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_RandomSmallReads(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  randomReads(true, n, 20000);  // warm the pool with the working set
  compare(state, [&] { return randomReads(true, n, 100000); }, [&] { return randomReads(false, n, 100000); });
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_RandomSmallReads)->Arg(16)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setUp();
  sequential(true, true, 1024);
  sequential(false, true, 1024);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  MACL02(0);
  close(files().rawFd);
  return 0;
}
