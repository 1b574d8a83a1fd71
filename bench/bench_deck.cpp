// The whole program on a large deterministic deck, with a formatted and
// with an unformatted load interface file: the four-legged jacket of
// examples/jacket_model.inp (12 members) replicated 104 times on a grid of
// 40 m to 1,248 members, in linear waves over 360 phase steps. The deck and
// its model file are generated here into temporary folders. The counter
// "ratio_formatted_to_unformatted" (goal at most 2) is the CPU time of the
// formatted run over that of the unformatted one, the medians of a few
// runs of each, taken in turn.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kCopies = 104;  // 104 x 12 = 1,248 members
constexpr int kSteps = 360;

// One record of the model file: the name and its values, four to a line.
void record(std::FILE* f, const char* name, std::vector<double> v) {
  while (v.size() % 4 != 0) v.push_back(0.0);
  for (size_t i = 0; i < v.size(); i += 4)
    std::fprintf(f, "%-8s%16.8E%16.8E%16.8E%16.8E\n", i == 0 ? name : "", v[i], v[i + 1], v[i + 2], v[i + 3]);
}

// The model file: nodes, coordinates, elements and their references of
// every copy, then the shared pipe sections, beam properties, material and
// unit vectors.
void write_model(const fs::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  record(f, "IDENT", {1, 1, 3, 0});
  record(f, "DATE", {1, 0, 4, 72});
  for (const char* line : {"DATE:     15-MAR-2024         TIME:         09:30:00",
                           "PROGRAM:  GENERATED           VERSION:      1.0",
                           "COMPUTER: NONE                INSTALLATION: BENCHMARK",
                           "USER:     HALDU BENCH         ACCOUNT:"})
    std::fprintf(f, "        %-64s\n", line);
  // One jacket: legs from (+-10, +-10, 0) over (+-8, +-8, 20) to (+-6, +-6, 40),
  // braces around the level of 20 m.
  const double corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const double half[3] = {10, 8, 6}, level[3] = {0, 20, 40};
  const int ends[12][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {6, 10},
                           {7, 11}, {8, 12}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
  for (int c = 0; c < kCopies; ++c)
    for (int lev = 0; lev < 3; ++lev)
      for (int k = 0; k < 4; ++k) {
        const int internal = 12 * c + 4 * lev + k + 1;
        record(f, "GNODE", {static_cast<double>(100 * c + 10 * (lev + 1) + k + 1), static_cast<double>(internal), 6,
                            123456});
      }
  for (int c = 0; c < kCopies; ++c) {
    const double x0 = 40.0 * (c % 13), y0 = 40.0 * (c / 13);
    for (int lev = 0; lev < 3; ++lev)
      for (int k = 0; k < 4; ++k)
        record(f, "GCOORD", {static_cast<double>(12 * c + 4 * lev + k + 1), x0 + half[lev] * corner[k][0],
                             y0 + half[lev] * corner[k][1], level[lev]});
  }
  for (int c = 0; c < kCopies; ++c)
    for (int j = 0; j < 12; ++j) {
      const double internal = 12 * c + j + 1;
      record(f, "GELMNT1", {static_cast<double>(1000 * c + 101 + j), internal, 15, 0,
                            static_cast<double>(12 * c + ends[j][0]), static_cast<double>(12 * c + ends[j][1])});
    }
  for (int c = 0; c < kCopies; ++c)
    for (int j = 0; j < 12; ++j) {
      const double geo = j < 8 ? 1 : 2;
      record(f, "GELREF1", {static_cast<double>(12 * c + j + 1), 1, 0, 0, 0, 0, 0, 0, geo, 0, 0, geo});
    }
  record(f, "GPIPE", {1, 1.9, 2.0, 0.05, 1, 1});
  record(f, "GPIPE", {2, 0.95, 1.0, 0.025, 1, 1});
  record(f, "GBEAMG", {1, 0, 3.06305289E-01, 2.91372895E-01, 1.45686448E-01, 1.45686448E-01, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 0});
  record(f, "GBEAMG", {2, 0, 7.65763223E-02, 1.82108060E-02, 9.10540298E-03, 9.10540298E-03, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 0});
  record(f, "MISOSEL", {1, 2.1e11, 0.3, 7850, 0, 1.2e-5});
  record(f, "GUNIVEC", {1, 1, 0, 0});
  record(f, "GUNIVEC", {2, 0, 0, 1});
  record(f, "IEND", {0, 0, 0, 0});
  std::fclose(f);
}

void write_deck(const fs::path& file, bool formatted) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  std::fprintf(f,
               "HALDU\n"
               "TITL    REPLICATED JACKET, %d MEMBERS, %d PHASE STEPS\n"
               "MODE              0.        1.        1.\n"
               "FMOD      JACKET\n"
               "FWAV      JACKET                                  %s\n"
               "LONO              1.\n"
               "HYDR\n"
               "COEF              0.       60.      0.7         0.       2.0\n"
               "LOAD\n"
               "DPTH             30.\n"
               "MOMT              0.        0.        0.\n"
               "CRNT    1.       0.3        0.        0.        0.\n"
               "CRNT    1.       0.6        0.        0.       40.\n"
               "SEA     1.   1.   6.       10.        0.        0.        1.%9d.        0.\n"
               "END\n",
               12 * kCopies, kSteps, formatted ? "FORMATTED" : "UNFORMATTED", -kSteps);
  std::fclose(f);
}

// A folder with the deck and its model file, removed at the end.
struct Run {
  explicit Run(bool formatted) {
    std::string tmpl = (fs::temp_directory_path() / "haldu-deck-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    write_model(dir / "JACKETT1.FEM");
    write_deck(dir / "HALDU.INP", formatted);
  }
  ~Run() {
    std::error_code ec;
    if (!std::getenv("HALDU_BENCH_KEEP")) fs::remove_all(dir, ec);
  }
  // CPU seconds (user + system) of one run of the program; negative when
  // the run failed.
  double cpu_seconds() const {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
      setenv("TMPDIR", dir.c_str(), 1);
      execl(HALDU_EXE, HALDU_EXE, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return sec(ru.ru_utime) + sec(ru.ru_stime);
  }
  fs::path dir;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_ReplicatedJacketDeck(benchmark::State& state) {
  const Run formatted(true), unformatted(false);
  std::vector<double> f, u;
  for (auto _ : state) {
    f.push_back(formatted.cpu_seconds());
    u.push_back(unformatted.cpu_seconds());
    if (f.back() < 0 || u.back() < 0) return state.SkipWithError("the program run failed");
  }
  state.counters["formatted_cpu_s"] = median(f);
  state.counters["unformatted_cpu_s"] = median(u);
  state.counters["ratio_formatted_to_unformatted"] = median(f) / median(u);
}
BENCHMARK(BM_ReplicatedJacketDeck)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
