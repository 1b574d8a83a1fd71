// Global response files of a frequency-domain depth: the harmonic structure
// loads per heading and frequency on the G1 file, or on a global results
// file of kind QVX, QVB or QVD through the results-file layer.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

#include "frame/files.h"
#include "frame/io_status.h"
#include "frame/page.h"
#include "frame/run.h"
#include "frame/registry.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/frequency_pairs.h"
#include "results/interface_records.h"
#include "loads/loads_services.h"
#include "memberloads/harmonic_totals.h"
#include "model/toolkit.h"
#include "numerics/machine_constants.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

// Writes the six harmonic structure loads of a frequency-domain depth, pair by pair, in one of two
// forms. GF1517 writes formatted cards on the G1 file with the loads divided by water density
// times gravity. GRSP84 sends records with the undivided loads through the results-file layer.
// Both take their pairs from forEachFrequencyPair and their loads from harmonicLoads, so the wave
// numbers and gHarmonicTotals of the depth must be filled first. Both keep the first failure, skip
// the records after it and report it as a negative status.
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
  // The format must hold two A fields, the file name first and the status text second.
  ListingWrite(4, fmt, name.view(), text.view());
}

// The program identification of the DATE records.
struct ProgramIdentification {
  Text<10> program, version;
  Text<11> releaseDate;
  ProgramIdentification() {
    Text<10> blank10;
    Text<100> title, blank100;
    // Only program, version and release date are kept; the title and the two blank texts just fill
    // the argument list.
    PRGVER(program, title, version, blank10, blank100, releaseDate);
  }
};

// The six complex harmonic loads of pair J.
void harmonicLoads(int J, std::complex<float> (&f)[6]) {
  // J counts from 1 and must lie within the totals, which forEachFrequencyPair ensures by stopping
  // at HarmonicTotals::kPairs. Both writers index their records by this order of three forces,
  // then three moments.
  const HarmonicTotals& h = gHarmonicTotals;
  f[0] = h.FX(J);
  f[1] = h.FY(J);
  f[2] = h.FZ(J);
  f[3] = h.MX(J);
  f[4] = h.MY(J);
  f[5] = h.MZ(J);
}

}  // namespace

// Writes the G1 file when LOADFS is 2 and otherwise does nothing. The status is set only on
// failure (-2 opening, -3 writing, -4 closing), so the caller has to clear it beforehand.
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
      OutputOpenFailure(rtrim(name.view()), ios);
    } else {
      const EnvironmentConstants& e = gEnvironmentConstants;
      const float rhog = e.waterDensity * e.gravity;
      int lines = 0;
      const ProgramIdentification id;
      DATREC(unit, 1, id.program.view(), id.version.view(), id.releaseDate.view(), lines, ios);
      if (ios == 0) {
        float body[32] = {};
        body[0] = e.gravity;
        body[1] = e.waterDensity;
        body[4] = 1.0f;
        body[5] = 1.0f;
        body[6] = kProgramId;
        body[8] = 1.0f;
        body[16] = 1.0f;
        // The array has 32 places but the card carries 30 values; those not set above go out as
        // zero.
        WRTREC(unit, 1, "PBODCAR", body, 30, nullptr, 0, 0, lines, ios);
      }
      forEachFrequencyPair([&](const FrequencyPair& p) {
        // The walk over the pairs cannot be broken off from inside, so after a failed write the
        // remaining pairs fall through here and ios keeps the first error.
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
        std::complex<float> f[6];
        harmonicLoads(p.J, f);
        for (int c = 0; c < 6; ++c) {
          // Real parts fill r[12] to r[17] and imaginary parts r[18] to r[23], so FX is in r[12]
          // and r[18], MZ in r[17] and r[23]. With density 1025 and gravity 9.81 the divisor is
          // 10055.25, and a real part of 20110.5 is written as 2.0.
          r[12 + c] = f[c].real() / rhog;
          r[18 + c] = f[c].imag() / rhog;
        }
        WRTREC(unit, 1, "RWAEX", r, 24, nullptr, 0, 0, lines, ios);
      });
      // The end card is written only after a complete set of pairs, so a file that broke off does
      // not carry it.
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


// Writes the results file chosen by OPT[2]: 2 gives QVX, 3 gives QVB and 4 gives QVD. Status -5
// means time-domain loading, -2 opening, -1 the pointer table, -3 writing and -4 closing.
void GRSP84(int& status) {
  status = 0;
  const RunControlBlock& rc = gRunControlBlock;
  if (rc.LOADFS == 1 || rc.LOADFS == 3) {
    status = -5;
    ListingWrite(1, "(A)", " *** Time domain loading to be written to QVX");
    return;
  }
  constexpr int kResultsFile = 8;  // MD-file of the QVD kind
  const int option = gSpecialOptions.OPT[2];
  // Any option other than 2 or 3 gets the QVD name here, but only 4 is opened below; the rest end
  // as an opening error under that name.
  const std::string_view kind = option == 2 ? "QVX" : option == 3 ? "QVB" : "QVD";
  const std::string_view form = option == 2 ? "FORMATTED" : option == 3 ? "UNFORMATTED" : "TEVLIN";
  Text<20> ext;
  QVXEXT(kind, ext);
  const std::string_view prefix = rc.loadPrefix.view();
  const Text<50> name = fullName(ext.view());
  const bool direct = option == 4;
  const int unit = direct ? kResultsFile : rc.interfaceUnit;

  // All exits below this point go through finish, so the error line is printed once whichever step
  // failed.
  auto finish = [&]() {
    if (status < 0) ListingWrite(2, "(' *** Error return from subroutine GF1517',/,'     IERR=',I5)", status);
  };

  // Open. The QVD file is named as the listing names it: the load-file
  // prefix + "G1" + the extension.
  int ios = 0;
  if (option == 2 || option == 3) {
    OPNRED(unit, prefix, "G1", ext.view(), "NEW", form, ios);
  } else if (direct) {
    Text<8> fileStatus("NEW");
    OPEN73(kResultsFile, prefix, "G1", ext.view(), fileStatus);
    if (text_eq(fileStatus.view(), "ERROR")) {
      ios = rio::IOS_OPEN_FAILURE;
    } else {
      int set = 1, ierr = 0;
      CSEL73(set, ierr);
    }
  } else {
    // No file is opened for another option; a status is set by hand so that the common error
    // branch handles it.
    ios = rio::IOS_KEYWORD_VALUE;
  }
  if (ios != 0) {
    status = -2;
    fileError("(' *** Error opening results interface file',/,'     ',A,/,'     ',A,/)", name, ios);
    OutputOpenFailure(rtrim(name.view()), ios);
    return finish();
  }
  ListingWrite(4, "(/,'    WRITING GLOBAL QVX TYPE RESPONSE FILE ',/,'    FILE NAME                   :',A,/)",
               name.view());
  // The output side first, so that the slot both sides share starts as an
  // output slot (an unformatted one with its record size of 1024 words).
  int in = 0, out = unit, ierr = 0;
  SRES73(in, "DEFAULT", out, form, 0, ierr);
  in = unit;
  if (ierr >= 0) SRES73(in, form, out, form, 0, ierr);

  // Puts one record; a negative status of the layer ends the writing.
  bool failed = ierr < 0;
  auto put = [&](std::string_view group, float* record, int n) {
    // After the first failure no more calls are made, so ierr still holds the code that STXT73
    // turns into text at the end.
    if (failed) return;
    int lenrec = n;
    PRES73(group, n, record, lenrec, ierr);
    failed = ierr < 0;
  };
  const EnvironmentConstants& e = gEnvironmentConstants;
  // The first word of a record is its own length in words, here 5, and has to agree with the count
  // given to put.
  float ident[5] = {5.0f, 1.0f, 1.0f, 0.0f, 0.0f};
  put("IDENT", ident, 5);

  // DATE: four lines of 72 characters, each packed into 19 words.
  float date[81] = {81.0f, 1.0f, 0.0f, 4.0f, 72.0f};
  {
    const ProgramIdentification id;
    char lines[4 * 72];
    DATLIN(id.program.view(), id.version.view(), id.releaseDate.view(), 4, lines, 72);
    for (int l = 0; l < 4; ++l) {
      Text<72> line(std::string_view(lines + 72 * l, 72));
      int chars = 72, words = 0;
      int packed[20] = {};
      TXPK00(line, chars, packed, words, 1);
      // The packed characters are copied bit for bit; assigning the integers to floats would
      // convert their values and destroy the text. Line l starts at word 5 + 19 * l, so the last
      // one fills words 62 to 80.
      std::memcpy(date + 5 + 19 * l, packed, sizeof(int) * static_cast<size_t>(std::clamp(words, 0, 19)));
    }
  }
  put("DATE", date, 81);
  float globalDefinition[5] = {5.0f, e.gravity, e.waterDensity, DEPTH >= SMCONS(3) ? 1.0f : 0.0f, DEPTH};
  put("WGLOBDEF", globalDefinition, 5);
  float bodyConnection[7] = {7.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
  put("WBODCON", bodyConnection, 7);
  int pairs = 0;
  forEachFrequencyPair([&](const FrequencyPair& p) {
    // The last running number is the pair count. Three headings with ten frequencies give 30, and
    // the first frequency of the second heading is pair 11.
    pairs = p.J;
    const float k = p.waveNumber;
    float r[10] = {10.0f, static_cast<float>(p.J), 1.0f, 2.0f, 1.0f, static_cast<float>(p.heading),
                   p.headingRadians, 2.0f, static_cast<float>(p.frequency),
                   std::sqrt(e.gravity * k * std::tanh(k * DEPTH))};
    put("WDRESREF", r, 10);
  });
  float body[32] = {32.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  put("WBODY", body, 32);
  if (!failed) {
    // The sizes correspond to words 2 and 3 of the W1EXFORC records, the constant 1 and the pair
    // number. The table therefore needs the count from the first walk and must be set up before
    // the second one.
    const int sizes[3] = {1, pairs, 0};
    int ptab = 0;
    PTAB73("W1EXFORC", sizes, 2, ptab);
    if (ptab < 0) {
      status = -1;
      ListingWrite(3, "(' *** Error from PTAB73, IERR=',I6,/,/)", ptab);
      return finish();
    }
  }
  forEachFrequencyPair([&](const FrequencyPair& p) {
    float r[16] = {16.0f, 1.0f, static_cast<float>(p.J), 1.0f};
    std::complex<float> f[6];
    harmonicLoads(p.J, f);
    for (int c = 0; c < 6; ++c) {
      // Real and imaginary parts alternate here, unlike on the G1 cards: FX takes r[4] and r[5],
      // MZ takes r[14] and r[15].
      r[4 + 2 * c] = f[c].real();
      r[5 + 2 * c] = f[c].imag();
    }
    put("W1EXFORC", r, 16);
  });
  float end[4] = {4.0f, 2.0f, 0.0f, 0.0f};
  put("IEND", end, 4);
  if (failed) {
    status = -3;
    Text<60> text;
    STXT73(ierr, text);
    ListingWrite(4, "(' *** Error writing to results interface file',/,'     ',A,/,'     ',A,/)", name.view(),
                 text.view());
    return finish();
  }

  // Close: the QVD file by the layer, the sequential ones by their unit.
  int closeStatus = 0;
  if (direct) {
    // The data groups are kept as the result set of superelement 1, the one
    // selected at the opening, so that a reader finds them.
    int set = 1;
    PSEL73(set, closeStatus);
    if (closeStatus >= 0) CLOS73(0, closeStatus);
  } else {
    CLSFIL(unit, closeStatus);
  }
  // The layer signals failure by a negative value only, while for the sequential files any nonzero
  // I/O status counts. The text must come from the routine that belongs to the same kind of
  // status.
  if (closeStatus < 0 || (!direct && closeStatus != 0)) {
    status = -4;
    Text<72> text;
    if (direct) {
      STXT73(closeStatus, text);
    } else {
      IOSTXT(closeStatus, text);
    }
    ListingWrite(4, "(' *** Error closing results interface file',/,'     ',A,/,'     ',A,/)", name.view(),
                 text.view());
  }
  finish();
}
