/*
 * Carries one wave-load run from reading the input to the closing banner. MainProgram calls the
 * phases in a fixed order: input, storage files, model files and model set-up once, then for each
 * active water depth the depth's tables, its waves and its loads. The phases hand data on through
 * global control blocks and tables, DepthIndex among them, rather than through arguments. Each
 * phase after the input reports through an integer status, and a negative one ends the run with
 * the abort banners and a failed exit status.
 */
#include "program/main_program.h"

#include "constrained/constrained_services.h"
#include "frame/files.h"
#include "frame/io_status.h"
#include "frame/message.h"
#include "frame/page.h"
#include "frame/run.h"
#include "frame/sysinfo.h"
#include "input/batch_geometry.h"
#include "input/input_services.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/sea_services.h"
#include "loads/loads_services.h"
#include "memberloads/memberloads_services.h"
#include "model/model_services.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

namespace {

constexpr int kTransferUnit = 940;

int unit() { return gPrintControlBlock.listingUnit; }
int level() { return gPrintControlBlock.traceLevel; }

// The 4 matches the lines the format makes: three from the slashes and one of text. In
// abortBanners the same count gives 6.
void banner(std::string_view text) { ListingWrite(4, "(///A)", text); }

void abortBanners() {
  ListingWrite(6, "(///A//A)", " E X E C U T I O N   E R R O R S   D E T E C T E D ",
               " P R O G R A M   A B O R T ");
}

void errorReturn(std::string_view routine, int status) {
  ListingWrite(3, "(/' *** ERROR RETURN FROM ',A/'     ERROR FLAG = ',I5)", routine, status);
}

void clearAndSelect(int id) {
  ClearPrintLevel();
  SelectPrintLevel(id);
}

}  // namespace

// Bad input and a requested data check come back in separate flags, since MainProgram ends the run
// on either but fails it only for the first. A failure returns at once, so the later steps do not
// work on input that was not read properly; LOGERR is therefore still false when the switch is
// reached.
void InputPhase(bool& LOGCHK, bool& inputErrors) {
  LOGCHK = false;
  inputErrors = false;
  int status = 0;
  InputProcessor(LOGCHK, status);
  if (status < 0) {
    inputErrors = true;
    return;
  }
  bool LOGERR = false;
  if (gRunControlBlock.IMODE == 0) {
    GPRP81(LOGCHK, LOGERR);
    if (LOGERR) {
      inputErrors = true;
      return;
    }
  }
  switch (gRunControlBlock.LOADFS) {
    case 1: SPRD81(LOGERR); break;
    case 2: SPRF81(LOGERR); break;
    case 3:
      // With neither kind of sea card there is nothing to process here, and this is not counted as
      // an input error.
      if (gCardCountBlock.nSEASIM > 0 || gCardCountBlock.nSEAIN > 0) SPRS81(LOGERR);
      break;
    default: break;
  }
  if (LOGERR) inputErrors = true;
}

constexpr int kSeaSaveUnit = 24;  // save file 3 of the simulated sea

// Fills the SAFE sizes first, then has QVXTOL set up the storage, then opens the save file of the
// sea if there is one, and last the scratch files 2 to 7. MainProgram calls it before any model or
// load work, in both modes.
void OPNDHS(int& status) {
  SAFE& s = gSAFE;
  s.MAXSUB = 40;
  s.NWORK = 1201000;
  s.NCDA = 99;
  safe_word(6) = 7;
  s.NIWORK = 500000;
  safe_word(30) = 11;
  safe_word(31) = 19;
  safe_word(33) = 6;
  s.LENGT = 99991;

  const int dataArrayUnits[2] = {8, 9};
  // MD-files 1 to 7 and an eighth, reserved on unit 17 for the global
  // results file of kind QVD, which the results layer opens itself.
  int storageUnits[8] = {10, -11, -12, -13, -14, -15, -16, -17};
  int host = 0;
  HOSTNO(host);
  // A grid simulation that is saved or restored gets save file 3, sequential
  // on unit 24; files 1 and 2 are only reserved.
  const int ISFSAV = gRunControlBlock.ISFSAV;
  // The limit on SEASIM[8] is the one by which WAVE93 picks SEAS83 over SEAS83_LINSUP, so the save
  // file exists only for runs that take SEAS83. Both tests have to change together.
  const bool savedSea = ISFSAV >= 1 && ISFSAV <= 3 && gRunControlBlock.LOADFS == 3 &&
                        gCardCountBlock.nSEASIM > 0 && gSeaSimulationInput.SEASIM[8] < 1.0e-6f;
  ToolkitSaveFiles& saves = gToolkitSaveFiles;
  // The block describes the save files only for the length of the QVXTOL call. It is cleared
  // before, so that nothing old is passed on, and again after, ahead of the status test, so that a
  // failed call leaves nothing behind either.
  saves = ToolkitSaveFiles{};
  if (savedSea) {
    saves.count = 3;
    saves.units[2] = kSeaSaveUnit;
    for (int f = 0; f < 3; ++f) saves.blockSizes[f] = 1024;
  }
  QVXTOL(s.IW, -1, 99, dataArrayUnits, 8, 1, storageUnits, host, status);
  saves = ToolkitSaveFiles{};
  if (status != 0) {
    errorReturn("OPNDHS", status);
    return;
  }
  if (savedSea) {
    // The save file outlives the run: "DHS024" in the run directory, made
    // anew when saving (an older one kept as .bak), read when restoring.
    rio::close(kSeaSaveUnit);
    int ios = 0;
    // ISFSAV 2 restores a sea, so the file must already exist; 1 and 3 write one and ask for a new
    // file.
    if (ISFSAV == 2) {
      OPNRED(kSeaSaveUnit, "", "DHS024", "", "OLD", "UNFORMATTED", ios);
    } else {
      OPNFIL(kSeaSaveUnit, "", "DHS024", "", "NEW", "UNFORMATTED", ios);
    }
    if (ios != 0) {
      Text<72> text;
      IOSTXT(ios, text);
      ListingWrite(3, "(/A/5X,A)", " *** ERROR OPENING THE SAVE FILE OF THE SIMULATED SEA DHS024", text.view());
      // Only a file that was to be written is reported as an output failure. A missing file to
      // restore from gives just the listing message and the status -1.
      if (ISFSAV != 2) OutputOpenFailure("DHS024", ios);
      status = -1;
      errorReturn("OPNDHS", status);
      return;
    }
  }
  // Units 11 to 16 went to QVXTOL with a minus sign and are turned positive here for MAOP02: for f
  // = 2, -11 becomes 11. File 1 was positive from the start, and the eighth stays negative because
  // it is not opened here. The block size, name and status are set anew in each turn, so no call
  // sees what an earlier one left in them.
  for (int f = 2; f <= 7; ++f) {
    storageUnits[f - 1] = -storageUnits[f - 1];
    int blockSize = 1;
    Text<8> name;
    Text<8> fileStatus("SCRATCH ");
    MAOP02(f, blockSize, storageUnits[f - 1], name, fileStatus);
  }

  if (level() >= 2) ListingWrite(2, "(/' ENTERING SUBROUTINE OPNDHS')");
  if (level() >= 3) {
    ListingWrite(3, "('    WITH INPUT PARAMETERS:'/'    IGFSAV =',I4/'    ILFSAV =',I4/'    ISFSAV =',I4)",
                 gRunControlBlock.IGFSAV, gRunControlBlock.ILFSAV, gRunControlBlock.ISFSAV);
  }
  if (level() >= 1) {
    ListingWrite(3, "(//' COMMON SAFE:')");
    for (int line = 0; line < 6; ++line) {
      ListingWrite(1, "(4X,10I7)", rio::arr(&safe_word(10 * line + 1), 10));
    }
  }
  if (level() >= 3) ListingWrite(2, "(/' LEAVING SUBROUTINE OPNDHS')");
  if (level() >= 5) ListingWrite(2, "('    WITH OUTPUT PARAMETER:'/'    IERR = ',I5)", status);
}

// Called only when IMODE is above 0. GEOSET runs only after GEOQVD has succeeded, and any non-zero
// status of either is turned into -1, because the caller looks for negative values and would pass
// over a positive one.
void GM1517(int& status) {
  if (level() >= 2) ListingWrite(2, "(/' ENTERING SUBROUTINE GM1517')");
  if (level() >= 3) {
    ListingWrite(2, "('    WITH COMMON INPUT PARAMETERS:','    IGFSAV=',I3,' ISETOP=',I3)",
                 gRunControlBlock.IGFSAV, gRunControlBlock.ISETOP);
  }
  ListingWrite(3, "(/' NAMES OF INPUT INTERFACE FILES READ:'/' ------------------------------------'//)");
  clearAndSelect(3);
  const RunControlBlock& rc = gRunControlBlock;
  GEOQVD(rc.modelPrefix, rc.ISETOP, 1, rc.interfaceUnit, status);
  if (status == 0) GEOSET(rc.modelPrefix, 1, 1, status);
  if (status != 0) {
    MSGPUT("ERROR FROM OPENING QVD MODEL DATABASES");
    MSGUSE(-1);
    status = -1;
    return;
  }
  if (level() >= 2) ListingWrite(2, "(/' LEAVING SUBROUTINE GM1517')");
}

// Load types 2 and 3 need only the structure data and leave after it. For types 0 and 1 the growth
// tables are set up as well: from the growth input if there is any, otherwise by
// createGrowthSegmentTables, so that one of the two has run before the loads.
void ModelSetup(int& status) {
  getStructData(status);
  if (status < 0 || gRunControlBlock.LOADFS > 1) return;
  if (gMarineGrowthTable.count >= 1) {
    getMarineGrowth(status);
    if (status < 0) return;  // the growth intervals need the growth set-up
    markRepeatedGrowth(status);
  } else {
    createGrowthSegmentTables(40, 9);
  }
}

// Puts back, for every depth after the first, the table values that the work on an earlier depth
// may have changed. It also sets status to 0, which WAVE93 relies on: with LOADFS 0, or LOADFS 3
// without sea cards, WAVE93 leaves the status as it came in.
void DepthSetup(int& status) {
  status = 0;
  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  // With numbering per depth the second depth worked on need not be number 2, since MainProgram
  // skips inactive ones; its number is then taken from the table.
  const int second = perDepth ? gDepthTable.secondActiveDepth : 2;
  // Done once, at the second depth. Nothing in this file sets the two switches again, so they stay
  // 0 for the later depths.
  if (DepthIndex == second) {
    gRunControlBlock.IMASS = 0;
    gRunControlBlock.IDAMP = 0;
  }
  if (DepthIndex > 1 && gRunControlBlock.LOADFS == 1) {
    // Numbering per depth gives each depth its own count, so depth 3 reads at(0, 9); without it
    // every depth reads at(0, 7).
    const int k = perDepth ? DepthIndex : 1;
    NSTAT = gSeaStateCountTable.at(0, 6 + k);
    SeaStateTable& t = gSeaStateTable;
    for (int r = 1; r <= t.NSEAST; ++r) {
      // Columns 4 to 7 of each sea state come back from the saved copy.
      for (int f = 1; f <= 4; ++f) t.SEAST(r, 3 + f) = gSeaStateSavedSteps.saved(r, f);
    }
  }
  const int first = perDepth ? gDepthTable.position[0] : 1;
  if (first < DepthIndex) {
    WaveTable& w = gWaveTable;
    for (int j = 1; j <= w.NWAVE; ++j) {
      // Column 3 is restored from column 6 only for rows that meet all three conditions; a
      // negative column 6 leaves the row as it is. The first depth skips this, as no earlier depth
      // has touched the table.
      if (w.WAVE(j, 6) >= 0.0f && nint_sat(w.WAVE(j, 4)) >= 1 && int_sat(w.WAVE(j, 7)) == 0) {
        w.WAVE(j, 3) = w.WAVE(j, 6);
      }
    }
  }
}

// Sets up the waves of the current depth by load type. Status -2 marks an unknown load type and
// adds a line to the error report.
void WAVE93(int& status) {
  const int LOADFS = gRunControlBlock.LOADFS;
  if (level() >= 2) ListingWrite(2, "(/' ENTERING SUBROUTINE WAVE93')");
  if (level() >= 3) {
    ListingWrite(2, "('    WITH COMMON INPUT PARAMETERS:'/'    IMODE=',I10,' LOADFS=',I10)",
                 gRunControlBlock.IMODE, LOADFS);
  }
  switch (LOADFS) {
    case 1:
      SEAD83(status);
      // Folded into -1 so that a -2 from SEAD83 is not reported below as an unknown load type; the
      // same holds for SEAF83.
      if (status < 0) status = -1;
      break;
    case 2:
      SEAF83(status);
      if (status < 0) status = -1;
      break;
    case 3:
      if (gCardCountBlock.nSEASIM > 0) {
        if (gSeaSimulationInput.SEASIM[8] < 1e-6f) {
          SEAS83(status);
          if (status < 0) {
            status = -1;
            // Leaves the whole switch, so neither the constrained wave nor the one-sea simulation
            // is tried after a failed SEAS83. A failed SEAS83_LINSUP does not leave here; its
            // status survives because the preparation's result is taken only while status is not
            // negative.
            break;
          }
        } else {
          SEAS83_LINSUP(status);
        }
        if (gConstrainedWaveModule.constrainedWaveMode > 0) {
          int prepared = 0;
          PrepareConstrainedWave(prepared);
          if (prepared < 0) {
            rio::list_write(unit(), rio::Items(std::initializer_list<rio::Item>{
                                        std::string_view("IN:WAVE93, FUN: PrepareConstrainedWave")}));
          }
          // An earlier failure is never overwritten by the preparation's status.
          if (status >= 0) status = prepared;
        }
      } else if (gCardCountBlock.nSEAIN > 0) {
        SEAS83_LINSUP(status);
      }
      // The one-sea simulation, when a reader counted its cards.
      if (status >= 0 && gCardCountBlock.nSEASIM2 > 0) {
        SEAS83_SEA1SIM(status);
        if (status < 0) status = -1;
      }
      break;
    case 0: break;  // no sea state given: no waves to set up
    default:
      status = -2;  // no load type of this program
      break;
  }
  if (status < 0) {
    errorReturn("WAVE93", status);
    if (status == -2) ListingWrite(1, "('     UNKNOWN TYPE OF LOAD CALCULATION, LOADFS=',I7)", LOADFS);
  }
  if (level() >= 2) ListingWrite(2, "(/' LEAVING SUBROUTINE WAVE93')");
}

// Computes the loads of one depth: an optional surface series, one or two passes over the members,
// then the saved loads and the printing. The do block runs once; each break in it leads to the
// common error report, which turns any failure into -1.
void LOAD94(int& status) {
  RunControlBlock& rc = gRunControlBlock;
  gLoadOutputControl.word[0] = 1;
  gLoadOutputControl.word[4] = 3;
  gLoadOutputControl.word[8] = 4;
  NWCD3 = 0;
  NWMDL = 0;
  gMemberLoopControl.IHFILE = 7;
  gMemberLoadWorkBlock.WKFACT = 1.0f;
  // Counted from zero in each call, as the passes belong to one depth.
  rc.passCounter = 0;

  LineCount(100);
  if (level() >= 2) ListingWrite(2, "(/' ENTERING SUBROUTINE LOAD94')");
  if (level() >= 3) {
    ListingWrite(2,
                 "('    WITH COMMON INPUT PARAMETERS:'/'    IMODE=',I3,' ILFSAV=',I3,' LOADFS=',I2,"
                 "' LFILE=',I2,' NCOND=',I5)",
                 rc.IMODE, rc.ILFSAV, rc.LOADFS, LFILE, NCOND);
  }
  ListingWrite(2, "(/' W A V E / C U R R E N T   L O A D I N G :')");

  status = 0;
  bool failed = false;
  do {
    if (rc.IMODE > 0) {
      GEONSE(NTYPE);
      // GEONSE reports through gSAFE.IERR, not status, which is still 0 at this point. The failed
      // flag is what carries the error to the end.
      if (gSAFE.IERR < 0) {
        failed = true;
        break;
      }
    }
    if (rc.LOADFS == 3) {
      SETSIM(5, status);
      if (status < 0) {
        failed = true;
        break;
      }
      if (SurfaceSeriesOption >= 2) {
        if (gWAVGEN.linearSuperpositionStep < 1e-6f) {
          SURORG(status);
        } else {
          SURORG_LINSUP(status);
        }
        if (status < 0) {
          failed = true;
          break;
        }
      }
      // Option 2 asks for the surface series alone, so the run ends here without returning to
      // AppMain, and the log is deleted on the spot. Options above 2 go on to the loads.
      if (SurfaceSeriesOption == 2) {
        ListingWrite(4, "(/' RUN STOPPED AFTER HAVING GENERATED SURFACE'/' ELEVATION ON FILE UNIT NUMBER 7')");
        if (!RunFilesFailed()) rio::writef(unit(), "(///A)", " P R O G R A M   N O R M A L   E N D");
        rio::close(gPrintControlBlock.logUnit, "DELETE");
        PRGEXT(0);  // closes every unit, so the listing is complete
      }
    }
    // At most two passes. The first also sums the loads and writes the results, and SECP84
    // prepares the second if secondPassFlag is 1; the second stops after SLOA84 and COND84. A
    // break leaves only this loop, so the status test after it is what tells a failure from a
    // normal end.
    for (;;) {
      rc.passCounter += 1;
      // passFlags[0] marks the pass whose loads are saved, which has to be the last, and
      // passFlags[1] marks the first. With ILFSAV 1 and secondPassFlag 1 the flags are 0, 1 in
      // pass 1 and 1, 0 in pass 2; with secondPassFlag 0 the single pass has 1, 1.
      rc.passFlags[0] = (rc.ILFSAV > 0 && (rc.passCounter == 2 || rc.secondPassFlag == 0)) ? 1 : 0;
      rc.passFlags[1] = rc.passCounter == 1 ? 1 : 0;
      SLOA84(status);
      if (status < 0) break;
      if (NCOND > 0) {
        COND84(status);
        if (status < 0) break;
      }
      if (rc.passCounter != 1) break;
      SUML84(status);
      if (status < 0) break;
      if (rc.LOADFS == 3) {
        HISLOA(status);
        if (status < 0) break;
      }
      if (gSpecialOptions.OPT[2] == 1) {
        GF1517(status);
      } else if (gSpecialOptions.OPT[2] > 1) {
        GRSP84(status);
      }
      if (status < 0) break;
      if (rc.secondPassFlag != 1) break;
      SECP84(status);
      if (status < 0) break;
    }
    if (status < 0) {
      failed = true;
      break;
    }
    if (rc.ILFSAV > 0) {
      ORVINP(status);
      if (status < 0) {
        failed = true;
        break;
      }
    }
    KPRI84(status);
    if (status < 0) failed = true;
  } while (false);

  if (failed) {
    status = -1;
    errorReturn("LOAD94", status);
    ListingWrite(1, "('    NTYPE=',I5,' NWCD3=',I10,' NWMDL=',I10)", NTYPE, NWCD3, NWMDL);
  }
  if (level() >= 2) ListingWrite(2, "(/' LEAVING SUBROUTINE LOAD94')");
  if (level() >= 4) {
    ListingWrite(3, "('    WITH OUTPUT PARAMETER:'/'    IERR = ',I5/'    AND COMMON OUTPUT PARAMETERS:')",
                 status);
    ListingWrite(1, "('    NTYPE=',I5,' NWCD3=',I10,' NWMDL=',I10)", NTYPE, NWCD3, NWMDL);
  }
}

// Owns the order of the phases and the exit status, which starts as normal and is changed only by
// input errors or an abort. A data check without errors therefore ends as a normal run.
void MainProgram() {
  int IERR = 0;
  gRunEndBlock.exitStatus = kExitNormal;
  float realTime = 0.0f, cpuStart = 0.0f, channelTime = 0.0f;
  TIME00(realTime, cpuStart, channelTime, 0);
  int NSTARS = 5, MSTARU = 3;
  MESSAG(unit(), NSTARS, MSTARU);

  clearAndSelect(1);
  bool LOGCHK = false, inputErrors = false;
  InputPhase(LOGCHK, inputErrors);
  if (inputErrors || LOGCHK) {
    if (inputErrors) banner(" I N P U T   E R R O R S   D E T E C T E D ");
    if (LOGCHK) banner(" E N D   O F   D A T A   C H E C K ");
    if (inputErrors) gRunEndBlock.exitStatus = kExitRunFailed;
    return;
  }

  const int LOADFS = gRunControlBlock.LOADFS;
  bool aborted = false;
  do {
    // The storage holds the node-load accumulators, the grid simulation and
    // the QVD results file in both modes; only the model needs model files.
    clearAndSelect(2);
    OPNDHS(IERR);
    if (IERR < 0) {
      aborted = true;
      break;
    }
    if (gRunControlBlock.IMODE > 0) {
      clearAndSelect(3);
      GM1517(IERR);
      if (IERR < 0) {
        aborted = true;
        break;
      }
    }
    ModelSetup(IERR);
    if (IERR < 0) {
      aborted = true;
      break;
    }
    clearAndSelect(4);
    // Opened once, ahead of the depth loop, because REPLACE for each depth would lose the output
    // of the depths before. Load type 3 has no such file, so the heading and the close test LOADFS
    // too.
    if (LOADFS != 3) {
      rio::OpenSpec openSpec;
      openSpec.file = "TRF.out";
      openSpec.status = "REPLACE";
      const int ios = rio::open(kTransferUnit, openSpec);
      if (ios != 0) OutputOpenFailure("TRF.out", ios);
    }
    const int depths = gCardCountBlock.nDPTH;
    // DepthIndex is a global that DepthSetup reads, so nothing called in the loop may change it.
    for (DepthIndex = 1; DepthIndex <= depths; ++DepthIndex) {
      // A negative count marks a depth to skip. Both table lookups stop at depth 20; a later depth
      // is not tested and gets DEPTH 0.
      if (DepthIndex <= 20 && gSeaStateCountTable.at(1, 6 + DepthIndex) < 0) continue;
      DEPTH = DepthIndex <= 20 ? gDepthTable.depth[DepthIndex - 1] : 0.0f;
      if (LOADFS != 3) {
        rio::list_write(kTransferUnit, rio::Items(std::initializer_list<rio::Item>{
                                           std::string_view("***** WATER DEPTH "), DEPTH,
                                           std::string_view(" *****")}));
      }
      DepthSetup(IERR);
      if (IERR < 0) {
        aborted = true;
        break;
      }
      LineCount(100);
      rio::writef(unit(), "(///43X,43('*')/43X,'*   W A T E R   D E P T H :',F12.3,'   *'/43X,43('*')/)",
                  DEPTH);
      LineCount(7);
      WAVE93(IERR);
      if (IERR < 0) {
        aborted = true;
        break;
      }
      clearAndSelect(5);
      LOAD94(IERR);
      if (IERR < 0) {
        aborted = true;
        break;
      }
    }
    // The breaks above leave only the depth loop; this one leaves the do block for the abort
    // banners.
    if (aborted) break;
    if (LOADFS != 3) rio::close(kTransferUnit, "KEEP");

    // Released only after the last depth, since the model was set up once for all of them.
    FREGWD();
    freeStructData();
    FreeConstrainedWaveArrays();
    SEIFRE();
    if (gPrintControlBlock.perDepthNumbering == 1) ORVINP_END(IERR);
    MACL02(0);
    float cpuEnd = 0.0f;
    TIME00(realTime, cpuEnd, channelTime, 0);
    const float cpu = cpuEnd - cpuStart;
    ListingWrite(4, "(///' CPU TIME CONSUMPTION: ',G10.4)", cpu);
    // A run whose files failed ends with their reports, not a normal end.
    if (!RunFilesFailed()) banner(" P R O G R A M   N O R M A L   E N D ");
    if (IERR < 0) aborted = true;
  } while (false);

  if (aborted) {
    abortBanners();
    gRunEndBlock.exitStatus = kExitRunFailed;
  }
}
