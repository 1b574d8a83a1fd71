// Generation of a grid-simulated JONSWAP sea (Hs 7 m, Tp 12 s, 200 m of
// water, one direction) through GRISIM, CELNUM, SHUFF1 and SHUFF2 with the
// storage files flushed: point-steps per second (points x time steps / wall
// time), the ratio to a plain reference in the same run (FFTW3
// single-precision complex-to-real transforms of length 8192 giving the same
// number of samples, no storage; "ratio_to_fftw"), and the peak resident
// memory gained per point-step ("bytes_per_point_step": the peak is set back
// to the current resident size before each grid, so that every grid and
// every repetition measures its own, after the memory the last one freed
// has been given back). The storage files
// are committed to the disk at the end, so the bound on this machine is the
// time of writing the final format's bytes as plainly as the system allows:
// "s_write_reference" is the time of pwrite calls of 4 MiB blocks of that many
// bytes to a new file in the scratch files' directory and one fsync, measured
// in the same iteration after the simulation's files are gone.
//
// Grids: the largest the simulation takes (RADMAX 100, spacing 14: 15 x 15
// nodes a level), and 21 x 21 x 11 and 41 x 41 x 21 nodes with the grid's
// capacities raised for the benchmark. The time points are 2**13 for the
// largest legal grid; the raised grids use fewer, so that their final
// format stays within the 2**31 words a storage file can address.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fftw3.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/files.h"
#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_geometry.h"
#include "irregular_sea/grid_simulation.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"

namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status (kB), -1 when absent.
long status_kilobytes(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) kb = std::atol(line + n);
  std::fclose(f);
  return kb;
}

// Sets the peak resident size back to the current one; false where the
// system does not allow it.
bool reset_peak() {
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, "5", 1) == 1;
  ::close(fd);
  return ok;
}

void open_storage() {
  reset_storage_state();
  gSAFE.IW = 908;
  gSAFE.LENGT = 99991;
  gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 11, 12, 13, 14, 15, 16};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
}

// The sea state and the simulation area: corners of radius RADMAX and the
// grid spacing (the second GRID value).
void sea_state(int M, float radmax, float spacing) {
  const float fields[][2] = {{2, 0},   {3, 2},     {4, 1},  {7, 12345}, {8, 2.0f}, {9, 7},
                             {10, 12.0f / 1.4077158f}, {11, 0.07f}, {12, 0.09f}, {14, 3.3f}, {16, 1}};
  for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
  gWAVGEN.field(15) = static_cast<float>(M);
  const double angles[5] = {200, 128, 56, -16, -88};
  for (int i = 0; i < 5; ++i) {
    gXYCORN.XY[2 * i] = static_cast<float>(radmax * std::cos(angles[i] * 3.14159265358979 / 180));
    gXYCORN.XY[2 * i + 1] = static_cast<float>(radmax * std::sin(angles[i] * 3.14159265358979 / 180));
  }
  gXYCORN.gridValue2 = spacing;
}

// Seconds of FFTW3 c2r transforms of 8192 points giving `samples` samples.
double fftw_reference(double samples) {
  const int n = 8192;
  fftwf_complex* in = fftwf_alloc_complex(n / 2 + 1);
  float* out = fftwf_alloc_real(n);
  fftwf_plan p = fftwf_plan_dft_c2r_1d(n, in, out, FFTW_MEASURE);
  for (int k = 0; k <= n / 2; ++k) in[k][0] = 1.0f / (1.0f + k), in[k][1] = 0.3f / (1.0f + k);
  const long long transforms = static_cast<long long>(std::ceil(samples / n));
  const auto t0 = std::chrono::steady_clock::now();
  for (long long i = 0; i < transforms; ++i) {
    fftwf_execute(p);
    benchmark::DoNotOptimize(out[i % n]);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  fftwf_destroy_plan(p);
  fftwf_free(in);
  fftwf_free(out);
  return s;
}

// Seconds of writing `bytes` bytes in 4 MiB pwrite calls to a new file beside
// the scratch files, and one fsync; the file is removed afterwards. Negative
// when the file cannot be written.
double write_reference(long long bytes) {
  Text<80> prefix;
  SCRNAM(prefix);
  const std::string path = std::string(rtrim(prefix.view())) + "WREF" + std::to_string(getpid());
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return -1.0;
  constexpr std::size_t block = 4u << 20;
  std::vector<float> data(block / sizeof(float));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = 0.001f * static_cast<float>(i % 4099);
  bool ok = true;
  const auto t0 = std::chrono::steady_clock::now();
  for (long long at = 0; at < bytes && ok;) {
    const std::size_t n = static_cast<std::size_t>(std::min<long long>(block, bytes - at));
    const ssize_t w = ::pwrite(fd, data.data(), n, at);
    ok = w > 0;
    at += w;
  }
  ok = ok && ::fsync(fd) == 0;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ::close(fd);
  ::unlink(path.c_str());
  return ok ? s : -1.0;
}

struct Grid {
  int lines, columns, levels, M;
  float radmax, spacing, depth;
};

void BM_GridSimulation(benchmark::State& state, Grid g) {
  rio::OpenSpec quiet;
  quiet.file = "/dev/null";
  rio::open(908, quiet);
  gPrintControlBlock.listingUnit = 908;
  gPrintControlBlock.traceLevel = 0;
  double pointSteps = 0, seconds = 0;
  long grown = 0;
  bool peakMeasured = true;
  for (auto _ : state) {
    state.PauseTiming();
    open_storage();
    reset_block(gGridCapacity);
    gGridCapacity = {g.lines, g.columns, g.levels};
    sea_state(g.M, g.radmax, g.spacing);
    malloc_trim(0);  // freed memory of the last grid leaves the resident set
    const bool fresh = reset_peak();
    const long before = status_kilobytes("VmRSS:");
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    auto lap = [last = t0](const char* name, benchmark::State& st) mutable {
      const auto now = std::chrono::steady_clock::now();
      st.counters[name] = std::chrono::duration<double>(now - last).count();
      last = now;
    };
    int ipmdal = 0, nwmdal = 0, status = 0, ip2 = 0, last = 0;
    GRISIM(kKinematicsFile, g.depth, gEnvironmentConstants, gWAVGEN, gXYCORN, gXYCORN.gridValue2, ipmdal, nwmdal,
           status);
    lap("s_generate", state);
    if (status >= 0) CELNUM(kKinematicsFile, status);
    if (status >= 0) SHUFF1(kKinematicsFile, kKinematicsScratchFile, ip2, status);
    lap("s_transpose", state);
    if (status >= 0) SHUFF2(kKinematicsScratchFile, ip2, kKinematicsFile, last, status);
    FLSH02(kKinematicsFile);
    FLSH02(kKinematicsScratchFile);
    lap("s_final", state);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    if (status < 0 || gSAFE.IERR < 0) {
      state.SkipWithError("the grid simulation failed");
      break;
    }
    SimulationHeader h;
    read_simulation_header(kKinematicsFile, h);
    pointSteps += static_cast<double>(h(24)) * (h(3) + 1);
    const long peak = status_kilobytes("VmHWM:");
    if (fresh && before >= 0 && peak >= 0) grown = std::max(grown, peak - before);
    else peakMeasured = false;
    state.counters["points"] = h(24);
    state.counters["levels"] = h(1);
    state.counters["cells"] = h(26);
    state.counters["time_points"] = h(3) + 1;
    reset_storage_state();
    state.counters["s_write_reference"] = write_reference(4LL * 56 * (h(3) + 1) * h(26));
    state.ResumeTiming();
  }
  if (seconds > 0) {
    state.counters["point_steps_per_s"] = pointSteps / seconds;
    state.counters["ratio_to_fftw"] = seconds / fftw_reference(pointSteps);
    if (peakMeasured)
      state.counters["bytes_per_point_step"] = 1024.0 * static_cast<double>(grown) / (pointSteps / state.iterations());
    else
      state.SetLabel("peak memory not measured: /proc/self/clear_refs cannot be written");
  }
  rio::close(908);
  reset_block(gGridCapacity);
}

BENCHMARK_CAPTURE(BM_GridSimulation, largest_legal_15x15, Grid{15, 15, 10, 13, 100.0f, 14.0f, 200.0f})
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_GridSimulation, raised_21x21x11, Grid{21, 21, 11, 11, 100.0f, 10.0f, 200.0f})
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_GridSimulation, raised_41x41x21, Grid{41, 41, 21, 8, 100.0f, 5.0f, 200.0f})
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
