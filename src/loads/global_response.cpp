// Global response interface file of a frequency-domain depth: the harmonic
// structure loads per heading and frequency on the G1 file.
#include <algorithm>
#include <complex>

#include "frame/files.h"
#include "frame/io_status.h"
#include "frame/page.h"
#include "frame/registry.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/frequency_pairs.h"
#include "loads/interface_records.h"
#include "loads/loads_services.h"
#include "memberloads/harmonic_totals.h"
#include "waves/wave_services.h"

namespace {

constexpr float kProgramId = 1517.0f;

int level() { return gPrintControlBlock.traceLevel; }

// Full name of the file: load-file prefix + "G1" + extension.
Text<50> fullName(std::string_view extension) {
  Text<50> name;
  CATNAM(gRunControlBlock.loadPrefix.view(), "G1", extension, name);
  return name;
}

// The failure lines of both writers: the message with the file name and the
// text of the I/O status.
void fileError(const char* fmt, const Text<50>& name, int ios) {
  Text<72> text;
  IOSTXT(ios, text);
  ListingWrite(4, fmt, name.view(), text.view());
}

}  // namespace

void GF1517(int& status) {
  if (level() >= 3) ListingWrite(1, "(A)", " ENTERING SUBROUTINE GF1517");
  if (gRunControlBlock.LOADFS == 2) {
    const std::string_view prefix = gRunControlBlock.loadPrefix.view();
    const std::string_view ext = gPrintControlBlock.modelExtension.view();
    const Text<50> name = fullName(ext);
    FILIDN("PUT-IDENT", "FEM-FILES", prefix, name.view());
    ListingWrite(7,
                 "(/,' WRITING GLOBAL RESPONSE INTERFACE FILE',/,' ======================================',/,"
                 "'    FILE NAME               : ',A,/,'    BODY IDENTIFICATION     : ',I4,/,"
                 "'    DATA SET IDENTIFICATION : ',I4,/,'    PROGRAM IDENTIFICATION  : ',I4)",
                 name.view(), 1, 1, 1517);
    const int unit = gRunControlBlock.interfaceUnit;
    int ios = 0;
    OPNFIL(unit, prefix, "G1", ext, "NEW", "FORMATTED", ios);
    if (ios != 0) {
      status = -2;
      fileError("(' *** ERROR OPENING GLOBAL RESPONSE INTERFACE FILE',/,'     ',A,/,'     ',A,/)", name, ios);
    } else {
      const EnvironmentConstants& e = gEnvironmentConstants;
      const float rhog = e.waterDensity * e.gravity;
      int lines = 0;
      Text<10> program, version, blank10;
      Text<100> title, blank100;
      Text<11> releaseDate;
      PRGVER(program, title, version, blank10, blank100, releaseDate);
      DATREC(unit, 1, program.view(), version.view(), releaseDate.view(), lines, ios);
      if (ios == 0) {
        float body[32] = {};
        body[0] = e.gravity;
        body[1] = e.waterDensity;
        body[4] = 1.0f;
        body[5] = 1.0f;
        body[6] = kProgramId;
        body[8] = 1.0f;
        body[16] = 1.0f;
        WRTREC(unit, 1, "PBODCAR", body, 30, nullptr, 0, 0, lines, ios);
      }
      forEachFrequencyPair([&](const FrequencyPair& p) {
        if (ios != 0) return;
        float r[24] = {};
        r[0] = static_cast<float>(p.J);
        r[2] = 1.0f;
        r[4] = static_cast<float>(gRunControlBlock.ISETOP);
        r[5] = 1.0f;
        r[6] = kProgramId;
        r[7] = p.amplitude;
        r[8] = p.headingRadians;
        r[10] = p.waveLength;
        r[11] = DEPTH;
        const HarmonicTotals& h = gHarmonicTotals;
        const std::complex<float> f[6] = {h.FX(p.J), h.FY(p.J), h.FZ(p.J), h.MX(p.J), h.MY(p.J), h.MZ(p.J)};
        for (int c = 0; c < 6; ++c) {
          r[12 + c] = f[c].real() / rhog;
          r[18 + c] = f[c].imag() / rhog;
        }
        WRTREC(unit, 1, "RWAEX", r, 24, nullptr, 0, 0, lines, ios);
      });
      if (ios == 0) {
        float end[4] = {};
        WRTREC(unit, 1, "IEND", end, 1, nullptr, 0, 0, lines, ios);
      }
      if (ios != 0) {
        status = -3;
        fileError("(' *** ERROR WRITING TO GLOBAL RESPONSE INTERFACE FILE',/,'     ',A,/,'     ',A,/)", name, ios);
      } else {
        CLSUNT(unit, ios);
        if (ios != 0) {
          status = -4;
          fileError("(' *** ERROR CLOSING GLOBAL RESPONSE INTERFACE FILE',/,'     ',A,/,'     ',A,/)", name, ios);
        }
      }
    }
    if (status < 0) ListingWrite(2, "(' *** ERROR RETURN FROM SUBROUTINE GF1517',/,'     IERR=',I5)", status);
  }
  if (level() >= 3) ListingWrite(1, "(A)", " LEAVING SUBROUTINE GF1517");
}

