// The whole program on large decks of the four-legged jacket of
// examples/jacket_model.inp (12 members) replicated 104 times to 1,248
// members. The deck and its model file are generated here into temporary
// folders; every pass runs the program afresh, so that nothing a run
// computes is kept from one pass to the next. Each benchmark reports the
// median CPU time (user + system) of its runs and that time per member and
// step ("cpu_us_per_member_step"), where a step is one load step of the
// deterministic and time-domain runs and one frequency of one heading of the
// frequency-domain run.
// - Deterministic: the copies on a grid of 40 m, linear waves over 360
//   phase steps, with a formatted and with an unformatted load interface
//   file. The counter "ratio_formatted_to_unformatted" (goal at most 2) is
//   the CPU time of the formatted run over that of the unformatted one, the
//   runs taken in turn.
// - Time domain: the copies packed within 45 m of the origin (so that they
//   stand inside a simulated sea of radius 80 m and their points span many
//   cells on every level), loads over 100 steps of 0.5 s of a simulated
//   sea, formatted load file. Also reported: user and system time apart.
// - Frequency domain: the same packed copies, two headings of 20 wave
//   frequencies each with drag linearisation over a spectrum.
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
constexpr int kMembers = 12 * kCopies;
constexpr int kSteps = 360;          // deterministic phase steps
constexpr int kTimeSteps = 100;      // 50 s of loads in steps of 0.5 s
constexpr int kFrequencySteps = 40;  // 2 headings of 20 frequencies

// Where a copy of the jacket stands.
enum class Layout { Spread, Packed };
void origin_of(Layout layout, int c, double& x0, double& y0) {
  if (layout == Layout::Spread) {
    x0 = 40.0 * (c % 13);
    y0 = 40.0 * (c / 13);
  } else {
    // 13 x 8 copies with their centres within 35 m in x and y: every leg
    // within 45 m of the origin.
    x0 = -35.0 + 70.0 * (c % 13) / 12.0;
    y0 = -35.0 + 10.0 * (c / 13);
  }
}

// One record of the model file: the name and its values, four to a line.
void record(std::FILE* f, const char* name, std::vector<double> v) {
  while (v.size() % 4 != 0) v.push_back(0.0);
  for (size_t i = 0; i < v.size(); i += 4)
    std::fprintf(f, "%-8s%16.8E%16.8E%16.8E%16.8E\n", i == 0 ? name : "", v[i], v[i + 1], v[i + 2], v[i + 3]);
}

// The model file: nodes, coordinates, elements and their references of
// every copy, then the shared pipe sections, beam properties, material and
// unit vectors.
void write_model(const fs::path& file, Layout layout) {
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
    double x0 = 0.0, y0 = 0.0;
    origin_of(layout, c, x0, y0);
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

enum class Deck { Formatted, Unformatted, TimeDomain, FrequencyDomain };

void write_deck(const fs::path& file, Deck deck) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (deck == Deck::Formatted || deck == Deck::Unformatted) {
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
                 kMembers, kSteps, deck == Deck::Formatted ? "FORMATTED" : "UNFORMATTED", -kSteps);
  } else {
    // The sea decks share the structure's cards and a formatted load file;
    // then the simulated sea or the frequency-domain sea states.
    const bool time = deck == Deck::TimeDomain;
    std::fprintf(f,
                 "HALDU\n"
                 "TITL    REPLICATED JACKET, %d MEMBERS, %s\n"
                 "MODE              0.        1.        1.\n"
                 "FMOD      JACKET\n"
                 "FWAV      JACKET                                  FORMATTED\n"
                 "LONO              1.\n"
                 "HYDR\n"
                 "COEF              0.       60.      0.7         0.       2.0\n"
                 "LOAD\n"
                 "DPTH             30.   1.\n",
                 kMembers, time ? "SIMULATED SEA, TIME DOMAIN" : "FREQUENCY DOMAIN");
    std::fputs(time ? "SEASIM  0.        0.        2.        1.        0.      600.    12345.        2.\n"
                      "SPECTR            8.        9.\n"
                      "GRID             80.       20.\n"
                      "LOASIM          100.       50.       0.5        0.        0.        1.        0.\n"
                      "END\n"
                    : "SEAFRQ  1.        0.        0.\n"
                      "SEAFRQ  1.        0.       90.\n"
                      "SPECTR            6.        8.        0.        0.        0.        0.        2.\n"
                      "FRQ              20.        4.       20.\n"
                      "END\n",
               f);
  }
  std::fclose(f);
}

// A folder with the deck and its model file, removed at the end.
struct Run {
  explicit Run(Deck deck) {
    std::string tmpl = (fs::temp_directory_path() / "haldu-deck-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    const bool packed = deck == Deck::TimeDomain || deck == Deck::FrequencyDomain;
    write_model(dir / "JACKETT1.FEM", packed ? Layout::Packed : Layout::Spread);
    write_deck(dir / "HALDU.INP", deck);
  }
  ~Run() {
    std::error_code ec;
    if (!std::getenv("HALDU_BENCH_KEEP")) fs::remove_all(dir, ec);
  }
  // CPU seconds (user + system) of one run of the program, and each apart;
  // negative when the run failed.
  struct Cpu {
    double user = -1.0, system = -1.0;
    double total() const { return user < 0 ? -1.0 : user + system; }
  };
  double cpu_seconds() const { return cpu().total(); }
  Cpu cpu() const {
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return {sec(ru.ru_utime), sec(ru.ru_stime)};
  }
  fs::path dir;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_ReplicatedJacketDeck(benchmark::State& state) {
  const Run formatted(Deck::Formatted), unformatted(Deck::Unformatted);
  std::vector<double> f, u;
  for (auto _ : state) {
    f.push_back(formatted.cpu_seconds());
    u.push_back(unformatted.cpu_seconds());
    if (f.back() < 0 || u.back() < 0) return state.SkipWithError("the program run failed");
  }
  state.counters["formatted_cpu_s"] = median(f);
  state.counters["unformatted_cpu_s"] = median(u);
  state.counters["ratio_formatted_to_unformatted"] = median(f) / median(u);
  state.counters["formatted_cpu_us_per_member_step"] = 1e6 * median(f) / (kMembers * kSteps);
  state.counters["unformatted_cpu_us_per_member_step"] = 1e6 * median(u) / (kMembers * kSteps);
}
BENCHMARK(BM_ReplicatedJacketDeck)->Iterations(3)->Unit(benchmark::kSecond);

// One deck run once a pass: the medians of its CPU times.
void run_deck(benchmark::State& state, Deck deck, int steps) {
  const Run run(deck);
  std::vector<double> total, user, system;
  for (auto _ : state) {
    const Run::Cpu c = run.cpu();
    if (c.total() < 0) return state.SkipWithError("the program run failed");
    total.push_back(c.total());
    user.push_back(c.user);
    system.push_back(c.system);
  }
  state.counters["cpu_s"] = median(total);
  state.counters["user_s"] = median(user);
  state.counters["system_s"] = median(system);
  state.counters["cpu_us_per_member_step"] = 1e6 * median(total) / (static_cast<double>(kMembers) * steps);
}

void BM_TimeDomainJacketDeck(benchmark::State& state) { run_deck(state, Deck::TimeDomain, kTimeSteps); }
BENCHMARK(BM_TimeDomainJacketDeck)->Iterations(3)->Unit(benchmark::kSecond);

void BM_FrequencyDomainJacketDeck(benchmark::State& state) {
  run_deck(state, Deck::FrequencyDomain, kFrequencySteps);
}
BENCHMARK(BM_FrequencyDomainJacketDeck)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
