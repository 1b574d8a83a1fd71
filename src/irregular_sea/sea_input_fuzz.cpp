// Entry of the sea-input fuzz target, also run over the seed corpus by a test.
#include "irregular_sea/sea_input_fuzz.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "frame/page.h"
#include "irregular_sea/fft_series.h"
#include "platform/record_io.h"
#include "spectra/sea_input.h"

namespace {
// Runs one block of bytes through the sea-input reader and, if it yields a usable spectrum,
// through the series transform. The bytes pass through a temporary file because the reader takes a
// path. The sea-input module is reset before and after, and the listing unit is diverted for the
// run, so that one input does not affect the next.
constexpr int kQuietUnit = 908;
}  // namespace

int fuzz_seainput_once(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t nl = all.find('\n');
  const std::string first(all.substr(0, nl));
  // Without a newline the whole input is the value line and the file is empty.
  const std::string_view file = nl == std::string_view::npos ? std::string_view() : all.substr(nl + 1);

  reset_sea_input();
  SeaInputModule& m = gSeaInputModule;
  // Conversion stops at the first field that does not parse; it and the fields after it keep their
  // reset values.
  std::sscanf(first.c_str(), "%f %f %f %f %f %f", &m.seainValues[0], &m.seainValues[1], &m.seainValues[2],
              &m.seainValues[3], &m.seainValues[4], &m.seainValues[5]);
  m.IFLAGS = 64;  // estimated plans: measuring every input would be slow
  // The process id keeps concurrent runs from sharing a file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("haldu_seainput_fuzz_" + std::to_string(getpid()) + ".dat");
  {
    // The stream closes at the end of this block, so the bytes are flushed before the reader opens
    // the file.
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  // The reader's lines go nowhere.
  const int listing = gPrintControlBlock.listingUnit;
  rio::OpenSpec quiet;
  quiet.file = "/dev/null";
  rio::open(kQuietUnit, quiet);
  gPrintControlBlock.listingUnit = kQuietUnit;

  int status = 0;
  sea_input_open(path.string(), status);
  // A usable file of moderate length is turned into its series.
  if (status == 0 && m.NUM_SIM >= 2 && m.NUM_SIM <= (1 << 16)) {
    const int n = m.NUM_SIM, nf = n / 2 + 1;
    m.LSEAIN = true;
    gFftSeriesArrays.FFTHC.assign(static_cast<size_t>(n) + 1, 0.0f);
    gFftSeriesArrays.FFTOUT.assign(static_cast<size_t>(n) + 1, 0.0f);
    // Copies of the first n/2 + 1 amplitudes and phases; the transform gets these, not the
    // module's own tables.
    std::vector<float> A(m.AMPGRD.begin(), m.AMPGRD.begin() + nf), phi(m.PHAGRD.begin(), m.PHAGRD.begin() + nf);
    int series = 0;
    FFTSER(m.MPOW, n, m.DOMEGA, nf, A.data(), phi.data(), series);
  }

  // The saved unit goes back before the quiet one is closed, so the print block does not point to
  // a closed unit.
  gPrintControlBlock.listingUnit = listing;
  rio::close(kQuietUnit);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  reset_sea_input();
  return status;
}
