// The storage library's control block and the storage services the frame uses.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text.h"

// Control block of the storage library: 32-bit words in this order.
struct SAFE {
  int IERR = 0;          // word 1: negative once the storage system has failed
  int IW = 6;            // word 2: print unit
  int MAXSUB = 36;       // word 3
  int NWORK = 1000000;   // word 4
  int NCDA = 0;          // word 5
  int requestedMdFiles = 0;    // word 6
  int requestedSaveFiles = 0;  // word 7
  int NIWORK = 1000000;  // word 8
  int IPSW01 = 0, IPSW02 = 0, IPSW03 = 0, IPSW04 = 0, IPSW05 = 0, IPSW06 = 0, IPSW07 = 0,
      IPSW08 = 0, IPSW09 = 0;                       // words 9-17
  int IPSWCD = 0, IPSWMD = 0, IPSWAL = 0, IPSWSA = 0;  // words 18-21
  int words22to29[8] = {};                          // words 22-29
  int elementTypeSave[5] = {14, 36, 0, 15, 6};      // words 30-34
  int elementTypeLoad[16] = {};                     // words 35-50
  int LENGT = 1000000;   // word 51: length of the work area
  int nextFreeWord = 0;
  int hashTablePosition = 0;
  int NWR = 1024;
  int numberOfBuffers = 0;
  int NMDF = 0;
  int NSF = 0;
  int NCDF = 0;
  int entryLength = 19;  // word 59
  int workArea[1000000] = {};
};
static_assert(offsetof(SAFE, LENGT) == 50 * sizeof(int));
static_assert(offsetof(SAFE, elementTypeSave) == 29 * sizeof(int));
extern SAFE gSAFE;

// Word k (1-based) of SAFE.
inline int& safe_word(int k) { return (&gSAFE.IERR)[k - 1]; }

// Real-clock, CPU and channel times in seconds (mode 0 prints nothing).
void TIME00(float& realTime, float& cpuTime, float& channelTime, int mode);
// Closes storage file fileNumber (0: every open one).
void MACL02(int fileNumber);
// Opens storage file fileNumber on unit.
void MAOP02(int fileNumber, int flag, int unit, std::string_view name, std::string_view status);

// Reads NW reals of storage file IFILE from the 1-based pointer IPT into
// BUF; writes them from BUF. IPT comes back advanced by NW. A failure makes
// the error flag of SAFE negative.
void MARD02(int IFILE, int& IPT, int NW, float* BUF);
void MAWT02(int IFILE, int& IPT, int NW, const float* BUF);
// Prints the line on unit 6 (at most 131 characters after a blank) and blanks it.
void PRLN05(CharRef LINE);
