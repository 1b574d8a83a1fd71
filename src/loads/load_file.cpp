// Load interface files: opening a superelement type's file with its IDENT
// and DATE records, and ending it with the node loads, IEND and the close.
#include "loads/load_file.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "frame/files.h"
#include "frame/page.h"
#include "frame/registry.h"
#include "frame/run.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "results/interface_records.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

// Starts and finishes the loads interface file of one superelement type at one water depth. NEWTYP
// clears the type's area on storage file IFLOAD, opens the interface unit and leaves it open;
// ENDTYP later reads the sums back from that area, writes them as records and closes the same
// unit. Both must get the same NLC, NNOD and NDOF, because the size of the area and the address of
// each load vector are computed from them. Failures are listed and come back as a negative IERR.
int level() { return gPrintControlBlock.traceLevel; }
// The same value picks the form in NEWTYP's open and the record form in every WRTREC call, so the
// two cannot disagree: 1 is formatted, 2 unformatted.
int iflag() { return gRunControlBlock.loadFileFormatted ? 1 : 2; }

void traceParameters(int ISETYP, int NLC, int NNOD, int NDOF, int ICMPLX, int IFLOAD) {
  ListingWrite(3, "(A/A/4X,6I7)", "    WITH INPUT PARAMETERS:", "    ISETYP NLC    NNOD   NDOF   ICMPLX IFLOAD ",
               ISETYP, NLC, NNOD, NDOF, ICMPLX, IFLOAD);
}

void errorReturn(const char* routine, int IERR) {
  ListingWrite(2, "(A,A/A,I4)", " *** ERROR RETURN FROM ", routine, "     ERROR FLAG = ", IERR);
}

// NNOD x NDOF x NLC words of the node-load area, or -1 when the product
// leaves the integer range of the storage's word addresses.
long long areaWords(int NNOD, int NDOF, int NLC) {
  // Negative counts are taken as 0, so two of them cannot multiply to a positive size. The product
  // is formed in 64 bits: 1000 nodes x 6 x 400000 cases is 2.4e9, above INT_MAX, and gives -1.
  const long long n = static_cast<long long>(std::max(NNOD, 0)) * std::max(NDOF, 0) * std::max(NLC, 0);
  return n > INT_MAX ? -1 : n;
}

}  // namespace

void NEWTYP(int ISETYP, int NLC, int NNOD, int NDOF, int ICMPLX, int IFLOAD, int& IERR) {
  IERR = 0;
  if (level() >= 5) ListingWrite(1, "(A)", " ENTERING SUBROUTINE NEWTYP");
  if (level() >= 6) traceParameters(ISETYP, NLC, NNOD, NDOF, ICMPLX, IFLOAD);

  auto fail = [&](int status) {
    IERR = status;
    errorReturn("NEWTYP", IERR);
    if (level() >= 5) ListingWrite(1, "(A)", " LEAVING SUBROUTINE NEWTYP");
  };

  // 1. A cleared node-load area for the type at this depth.
  if (NLC > 0 && ICMPLX == 0) {
    const long long words = areaWords(NNOD, NDOF, NLC);
    if (words < 0) return fail(-1);
    int address = 1;
    if (words > 0) MDAC02(IFLOAD, address, static_cast<int>(words), 0.0f);
    // Storage errors arrive through gSAFE.IERR, not through a return value. The test also runs
    // when there were no words to clear, so an error already standing there stops the type here.
    if (gSAFE.IERR < 0) return fail(-1);
  }

  // 2-4. File name, status and form.
  Text<8> name;
  // FILNAM leaves its status untouched on success, so it must be 0 before the call.
  int status = 0;
  FILNAM("L", ISETYP, name, status);
  if (status < 0) return fail(-1);
  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  const int firstDepth = perDepth ? gDepthTable.position[0] : 1;
  // With per-depth numbering and a first position of 3, depth 3 creates the file and depth 4
  // appends to it; without it, depth 1 creates. Appending keeps the records of the earlier depths
  // and writes no second IDENT.
  const bool create = DepthIndex <= firstDepth;
  const int unit = gRunControlBlock.interfaceUnit;
  const char* form = iflag() == 1 ? "FORMATTED" : "UNFORMATTED";

  // 5. Open.
  const std::string_view prefix = gRunControlBlock.loadPrefix.view();
  FILIDN("PUT-IDENT", "WAVE-LOADS", prefix, name.view());
  int ios = 0;
  OPNFIL(unit, prefix, name.view(), gPrintControlBlock.modelExtension.view(), create ? "NEW" : "APPEND", form, ios);
  if (ios != 0) {
    Text<255> full;
    CATNAM(prefix, name.view(), gPrintControlBlock.modelExtension.view(), full);
    ListingWrite(2, "(A/I10,1X,A)", " *** ERROR OPENING LOADS INTERFACE FILE :", ios, rtrim(full.view()));
    OutputOpenFailure(rtrim(full.view()), ios);
    return fail(-2);
  }

  // 6. IDENT and DATE on a new file.
  if (create) {
    int lines = 0;
    float ident[4] = {1.0f, static_cast<float>(ISETYP), 0.0f, 0.0f};
    WRTREC(unit, iflag(), "IDENT", ident, 4, nullptr, 0, 0, lines, ios);
    // DATE is written only after a good IDENT. Both share ios, so the one test below covers either
    // failure.
    if (ios == 0) {
      Text<10> program, version, blank10;
      Text<100> title, blank100;
      Text<11> releaseDate;
      PRGVER(program, title, version, blank10, blank100, releaseDate);
      DATREC(unit, iflag(), program.view(), version.view(), releaseDate.view(), lines, ios);
    }
    if (ios != 0) {
      ListingWrite(2, "(A/I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE :", ios);
      return fail(-3);
    }
  }
  if (level() >= 5) ListingWrite(1, "(A)", " LEAVING SUBROUTINE NEWTYP");
}

void ENDTYP(int ISETYP, int LONO, int NLC, int NNOD, int NDOF, int ICMPLX, int IFLOAD, int& IERR) {
  IERR = 0;
  if (level() >= 5) ListingWrite(1, "(A)", " ENTERING SUBROUTINE ENDTYP");
  if (level() >= 6) traceParameters(ISETYP, NLC, NNOD, NDOF, ICMPLX, IFLOAD);

  auto fail = [&](int status) {
    IERR = status;
    errorReturn("ENDTYP", IERR);
    if (level() >= 6) ListingWrite(1, "(A)", " LEAVING SUBROUTINE ENDTYP");
  };
  const int unit = gRunControlBlock.interfaceUnit;
  int lines = 0, ios = 0;

  // 1. BNLOAD per node and load case that carries a load of 1 newton or more.
  if (gSpecialOptions.OPT[4] != 1 && NLC > 0 && ICMPLX == 0 && NDOF > 0) {
    // The loop below forms addresses in int. A whole area within INT_MAX keeps each of them in
    // range, which is why this comes first.
    if (areaWords(NNOD, NDOF, NLC) < 0) return fail(-1);
    const float forceUnit = gUnitScaleFactors.forceUnit;
    // One newton expressed in the model's force unit: a forceUnit of 1000 gives 0.001. A zero or
    // negative unit falls back to 1.
    const float threshold = forceUnit > 0.0f ? 1.0f / forceUnit : 1.0f;
    // Six leading words, then the NDOF loads. WRTREC is told NDOF + 6, so the three extra words
    // are not written.
    std::vector<float> record(static_cast<size_t>(NDOF) + 6 + 3);
    for (int j = 1; j <= NNOD; ++j) {
      for (int i = 1; i <= NLC; ++i) {
        // Word addresses start at 1 and the load case runs fastest. With NDOF 6 and NLC 4, node 2,
        // case 3 starts at 6 * (1 * 4 + 2) + 1 = 37.
        int address = NDOF * ((j - 1) * NLC + (i - 1)) + 1;
        float* loads = record.data() + 6;
        MARD02(IFLOAD, address, NDOF, loads);
        if (gSAFE.IERR < 0) return fail(-1);
        double S = 0.0;
        // S only decides whether the record is written. Components at or below the threshold add
        // nothing to it, yet they still go out with the record when another component is above.
        for (int k = 0; k < NDOF; ++k)
          if (std::abs(loads[k]) > threshold) S += static_cast<double>(loads[k]) * loads[k];
        if (!(S > 0.0)) continue;
        // Local case 1 gets number LONO: with LONO 5, case 3 is written as 7. The sum is formed in
        // 64 bits so that a large LONO cannot overflow.
        record[0] = static_cast<float>(static_cast<long long>(i) + LONO - 1);
        record[1] = 1.0f;
        record[2] = static_cast<float>(ICMPLX);
        record[3] = 0.0f;
        record[4] = static_cast<float>(j);
        record[5] = static_cast<float>(NDOF);
        WRTREC(unit, iflag(), "BNLOAD", record.data(), NDOF + 6, nullptr, 0, 0, lines, ios);
        if (ios != 0) {
          ListingWrite(2, "(A/I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ", ios);
          return fail(-2);
        }
      }
    }
  }

  // 2. IEND after the last water depth.
  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  // Must name the final depth of the same numbering that NEWTYP takes its first depth from, since
  // IEND is written at this one depth only.
  const int lastDepth = perDepth ? gDepthTable.lastActiveDepth : gCardCountBlock.nDPTH;
  if (DepthIndex == lastDepth) {
    float end[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    WRTREC(unit, iflag(), "IEND", end, 1, nullptr, 0, 0, lines, ios);
    if (ios != 0) {
      ListingWrite(2, "(A/I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ", ios);
      return fail(-2);
    }
  }

  // 3. Close.
  CLSUNT(unit, ios);
  if (ios != 0) {
    ListingWrite(2, "(A/I10)", " *** ERROR CLOSING LOADS INTERFACE FILE : ", ios);
    return fail(-3);
  }
  if (level() >= 6) ListingWrite(1, "(A)", " LEAVING SUBROUTINE ENDTYP");
}
