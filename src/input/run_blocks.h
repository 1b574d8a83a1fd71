// Run control and environment blocks: the run's options, physical constants,
// unit scales, special options, debug print options, card counts and the
// MWIA settings. Filled by the input phase, read by every later phase.
#pragma once

#include "platform/text.h"

// Run options.
struct RunControlBlock {
  Text<40> geometrySaveFile;    // FGEO card, columns 11-50
  Text<40> modelPrefix;         // FMOD card: first word of columns 11-80
  Text<40> loadPrefix;          // FWAV card: first word of columns 11-50
  int interfaceUnit = 4;        // unit of the model and load interface files
  bool loadFileFormatted = false;  // FWAV card: columns 51-62 begin with FORMATTED
  int IMODE = 0;                // 0 structure on input cards, 1 from model files
  int IGFSAV = 0;               // geometry save-file option
  int ILFSAV = 0;               // load-file option
  int ISFSAV = 0;               // simulated-kinematics save option
  int ISETOP = 0;               // top superelement number
  int LINMET = 0;               // frequency-domain linearisation method
  int LOADFS = 0;               // load type: 1 deterministic, 2 frequency domain, 3 time domain
  int IMASS = 0;                // transfer of added mass
  int LONO = 0;                 // initial load-case number (0: model's highest + 1)
  int apiGiven = 0;             // 1 when an API card was read
  int apiCurrentSwitch = 0;     // below zero: wake amplification not adjusted for current
  int apiDopplerSwitch = 0;     // below zero: Doppler effects neglected
  int apiWakeSwitch = 0;        // <0 no wake adjustment, >0 orbital plane, 0 vertical
  float apiWakeAngle = 15.0f;   // degrees; -1.0 when the wake switch is below zero
  int secondPassFlag = 0;       // 1 when a second load pass is asked for
  int passFlags[2] = {0, 0};    // [0]: loads written on this pass; [1]: this is the first pass
  int IDAMP = 0;                // transfer of damping
  int passCounter = 0;          // load passes of the current depth
  int IMASS_MET = 0;            // method of the added-mass transfer
};
extern RunControlBlock gRunControlBlock;

// Physical constants and texts of the run.
struct EnvironmentConstants {
  float gravity = 9.81f;
  float waterDensity = 1025.0f;
  float waterViscosity = 1.19e-6f;   // kinematic
  float unitsFlag = 0.0f;            // 0 SI units, 1 units defined by the user
  float momentReference[3] = {0.0f, 0.0f, 0.0f};
  float segmentationCoefficient = 1.0f;
  float airDensity = 1.226f;
  float airViscosity = 1.462e-5f;    // kinematic
  // gravity, water density, water viscosity, air density, air viscosity
  double constantsDouble[5] = {9.81, 1025.0, 1.19e-6, 1.226, 1.462e-5};
  float siDefaults[5] = {9.81f, 1025.0f, 1.19e-6f, 1.226f, 1.462e-5f};  // never changed
  float unitCode = 0.0f;             // 0 m, 1 inch, 2 foot, 3 mm, 4 cm, 5 not recognised
  float unitFactors[4] = {39.3701f, 3.28084f, 1000.0f, 100.0f};  // per metre, units 1..4
  float lengthScale = 1.0f;          // user length units per metre
  Text<11> windProfileNames[5] = {"GENERAL", "NORSOK", "API21", "API21-ENG", "ABS"};
  Text<20> windForceTexts[2] = {"Velocity Component", "Projected Pressure"};
  Text<76> titleLines[5];            // TITL cards, columns 5-80 (19 words of 4 characters)
};
extern EnvironmentConstants gEnvironmentConstants;

// User units from the CONS card.
struct UnitScaleFactors {
  float lengthUnit = 1.0f;         // metres per user length unit
  float inverseLengthUnit = 1.0f;
  float forceUnit = 1.0f;          // newtons per user force unit
  float inverseForceUnit = 1.0f;
};
extern UnitScaleFactors gUnitScaleFactors;

// OPT(1..14) from the OPTI cards.
struct SpecialOptions {
  int OPT[14] = {};                // OPT(i) is OPT[i - 1]
};
extern SpecialOptions gSpecialOptions;

// DBUG rows and EQVL redefinitions.
struct PrintOptionTable {
  int nDBUG = 0;                   // at most 10
  // Row r (1-based) is printOptions[r - 1]: ISUB, IPRSW, IPRSW00, IPRSW01, IPRSW02, IPRSW03.
  float printOptions[10][6] = {};
  int nEQVL = 0;                   // at most 10
  Text<52> redefinitions[10];      // data set (4), old card (4), new card (4), format (40)
};
extern PrintOptionTable gPrintOptionTable;

// Number of cards read of each type (counted before the maximum is tested).
struct CardCountBlock {
  int nDPTH = 0, nFGEO = 0, nFMOD = 0, nFWAV = 0, nMODE = 0, nMOMT = 0, nMSEG = 0;
  int nSEAFRQ = 0, nSEASIM = 0;
  int nSEASIM2 = 0;                // second time-simulation count; no card sets it
  int nSPECTR = 0, nERG = 0, nGRID = 0, nFRQ = 0, nAMP = 0, nLOASIM = 0, nMASS = 0;
  int nLONO = 0, nOPTI = 0, nKPRT = 0, nSEGM = 0;
  int nNEWWAVE = 0;                // pairs of NEWWAVE cards
  int nAPI = 0, nTANK = 0;
  int nWIND = 0;                   // WIND and WINX together
  int nKSCA = 0;
  int nTITL = 0, nMEMB = 0, nNODE = 0, nDIAM = 0, nSEA = 0, nSEAO = 0;
  int nFLOO = 0, nELIM = 0, nOVLP = 0, nLEG = 0;
  int nSPEC = 0;                   // SPEC and SPEX together
  int nMPRT = 0, nAPIM = 0, nMEMG = 0, nCOND = 0, nCDWN = 0, nMEMS = 0, nBUOA = 0;
  int nATCH = 0, nXXXX = 0, nCPRT = 0, nMUDP = 0, nSELI = 0, nCPRI = 0, nMDBG = 0;
  int nFCOM = 0, nSEAIN = 0;
  int nCGWD = 0;                   // CGWD cards
  int nCGWDGroups = 0;             // distinct coefficient groups of the CGWD cards
};
extern CardCountBlock gCardCountBlock;

// Settings of the MWIA card.
struct MwiaSettings {
  float firstTolerance = 0.0002f;
  float secondTolerance = 0.0005f;
  int iterationCount = 45;
  int mode = 0;
  int nMWIA = 0;                   // at most 1
};
extern MwiaSettings gMwiaSettings;

// Unit of the MacCamy-Fuchs lines of the input summaries and the
// constrained-wave preparation; the run defaults set it to the print unit.
struct SummaryPrintUnit {
  int unit = 0;
};
extern SummaryPrintUnit gSummaryPrintUnit;

// Replaces out-of-range MWIA values by their defaults.
void MWIA81();

// Puts every block of this file back to its initial values.
void reset_run_blocks();
