// Report of the large-cylinder diffraction program: fixed text blocks, one
// line per resultant, and the drag estimate.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "frame/page.h"
#include "memberloads/wacyl.h"
#include "platform/record_io.h"

namespace {

// Writes the text of the cylinder report to the print unit and estimates the drag force that goes
// with it. The fixed blocks and the resultant lines go out through the unit held in the print
// control block, which is read anew for each line. The drag estimate prints nothing: it scales the
// profile integrals of CHINT and hands them back to its caller.
int unit() { return gPrintControlBlock.printUnit; }

void lines(std::initializer_list<const char*> text) {
  for (const char* t : text) rio::writef(unit(), "(A)", t);
}

}  // namespace

// An NBLOCK without a case prints nothing and raises no error.
void RPTTXT(int NBLOCK) {
  switch (NBLOCK) {
    case 1:
      lines({"",
             " THE INERTIA FORCE AND ITS MOMENT ARE INTEGRATED UP TO THE SURFACE ELEVATION",
             " AT THE INSTANT OF THE MAXIMUM HORIZONTAL FORCE, THE DRAG FORCE UP TO THE CREST."});
      break;
    case 2:
      lines({"", "  ABSOLUTE PHASE        REAL   IMAGINARY", "   VALUE    IN DEGREES   TERM   TERM     "});
      break;
    case 3:
      // A 1 in the first column is the Fortran carriage control for a new page, so it must stand
      // alone at the start of the record.
      rio::writef(unit(), "(A)", "1");
      break;
    case 4:
      lines({"",
             " INTRODUCTION",
             " THE PROGRAM COMPUTES THE LINEAR WAVE LOADS ON A LARGE VERTICAL CIRCULAR",
             " CYLINDER STANDING ON THE SEA BED IN A REGULAR WAVE: THE PRESSURE AROUND",
             " THE CYLINDER, THE HORIZONTAL FORCE AND ITS MOMENT, AND THE FORCES ON THE",
             " TOP AND THE BOTTOM. THE METHOD COMES FROM THE DIFFRACTION THEORY OF",
             " MACCAMY AND FUCHS."});
      break;
    case 5:
      lines({"",
             " METHODS",
             " VELOCITY-POTENTIAL THEORY OF LINEAR WAVES. A CYLINDER PENETRATING THE",
             " SURFACE IS TREATED BY THE THEORY OF MACCAMY AND FUCHS; A FULLY SUBMERGED",
             " CYLINDER BY A MODIFIED THEORY, WITH A SECOND REGION OF SMALLER DEPTH ABOVE",
             " ITS TOP MATCHED TO THE OUTER REGION AT THE CYLINDER WALL."});
      break;
    case 6:
      lines({"",
             " OUTPUT REPRESENTATION",
             " THE REAL TERM IS THE VALUE WHEN THE INCIDENT SURFACE FALLS THROUGH THE",
             " STILL-WATER LEVEL AT THE CYLINDER AXIS, A QUARTER PERIOD BEFORE THE CREST;",
             " THE IMAGINARY TERM THE VALUE WHEN THE CREST PASSES THE AXIS. THE VALUES",
             " ARE TRANSFER FUNCTIONS FOR A WAVE HEIGHT OF 2."});
      break;
    case 7:
      lines({"",
             " UNITS",
             " LENGTHS IN THE USER'S LENGTH UNIT, TIMES IN SECONDS, PRESSURES, FORCES AND",
             " MOMENTS IN THE USER'S UNITS OF DENSITY, GRAVITY AND LENGTH."});
      break;
    case 8:
      lines({"",
             " LITERATURE",
             " MACCAMY, R.C. AND FUCHS, R.A.: WAVE FORCES ON PILES: A DIFFRACTION THEORY.",
             "   TECHNICAL MEMORANDUM 69, BEACH EROSION BOARD, 1954.",
             " HAVELOCK, T.H.: THE PRESSURE OF WATER WAVES UPON A FIXED OBSTACLE.",
             "   PROC. ROYAL SOCIETY A 175, 1940."});
      break;
    case 9:
      lines({"", " THE CYLINDER IS FULLY SUBMERGED."});
      break;
    case 10:
      lines({"", " THE CYLINDER PENETRATES THE SURFACE."});
      break;
    default:
      break;
  }
}

void RPTLIN(int MODE, const char* CAPTION, float RE, float IM) {
  rio::writef(unit(), "(A)", CAPTION);
  if (MODE == 2) {
    rio::writef(unit(), "(1P,E10.3)", RE);
    return;
  }
  float mod = 0, phase = 0;
  // POLREC gives the phase in radians, hence the factor 57.29578: 1.5708 prints as 90.00. In the
  // format below, 0P cancels the scale factor of 1P, which would otherwise print the F field ten
  // times too large.
  POLREC(1, mod, phase, RE, IM);
  rio::writef(unit(), "(1P,E10.3,0P,F10.2,1P,2E11.3)", mod, phase * 57.29578f, RE, IM);
}

void DRGEST(float CD, float RAD, float WH, float K, float DEPTH, float Z1, float Z2, float& F,
            float& M, float& ARM, int& STATUS) {
  const float cd = CD > 0.0f ? CD : 0.75f;
  // Levels count from still water, so a wave of height 10 loads the cylinder up to 5, or up to 3
  // if its top is there.
  const float crest = std::min(0.5f * WH, Z2);
  float f = 0, m = 0;
  // Mode 2 integrates the squared profile. ARM is final here, since F and M are later scaled by
  // the same factor.
  CHINT(2, Z1, crest, DEPTH, K, f, m, ARM, STATUS);
  // Deep water (the exponential profile) takes tanh(k d) as 1.
  const double kd = static_cast<double>(K) * DEPTH;
  const double th = DEPTH == 0.0f || kd > 20.0 ? 1.0 : std::tanh(kd);
  // A wave number of zero or less gives zero drag instead of a division by zero. With cd 0.75, RAD
  // 10, WH 4, K 0.1 and th 1, c is 3.
  const double c = th > 0.0 ? cd * RAD * 0.25 * WH * WH * K / th : 0.0;
  F = static_cast<float>(c * f);
  M = static_cast<float>(c * m);
}
