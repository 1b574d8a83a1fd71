// The save files: opening at the library's opening.
#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// Stores the code before reporting it, so that later calls, which return at once while IERR is
// negative, see the failure. It yields void, which lets SAOP00 use it as its return expression.
void saopFailure(int code) {
  gSAFE.IERR = code;
  errorReturn("SAOP00", code, 3, 3, true);
}

}  // namespace

// The sign of a unit chooses the kind of file: 0 reserves a slot without opening anything, a
// positive unit gives a sequential file and a negative one a direct-access file. MNWSR brings in
// the block size asked for and, for an opened file, takes back the one found after opening. MSFU
// and MNWSR need NSF elements.
void SAOP00(int NSF, int* MNWSR, const int* MSFU) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  s.NSF = NSF;
  if (s.nextFreeWord < 0) return saopFailure(-4);
  // Zero stands for a work area not yet laid out: it is cleared and counting starts at word 1,
  // because its words are numbered from 1.
  if (s.nextFreeWord == 0) {
    std::fill(s.workArea, s.workArea + s.LENGT, 0);
    s.nextFreeWord = 1;
  }
  const int u = s.IW;
  for (int i = 1; i <= NSF; ++i) {
    const int unit = MSFU[i - 1];
    const int size = MNWSR[i - 1];
    // Save files take the slots after the NMDF MD-files: with NMDF = 20, save file 2 has slot 22.
    const int f = s.NMDF + i;
    if (unit == 0) {
      slotWord(f, 14) = size;
      slotWord(f, 15) = 0;
      // Index 0 makes validSaveFile refuse the file, so the block routines leave a reserved slot
      // alone.
      slotWord(f, 16) = 0;
      if (s.IPSWSA >= 0) {
        line(u, "     SAVE-FILE" + iw(i, 3) + " RESERVED IO PACKET WITH INDEX" + iw(s.nextFreeWord, 4));
      }
      s.nextFreeWord += s.entryLength;
      continue;
    }
    // The sign is turned over for the opening: unit 7 goes in as -7 and unit -7 as 7. After ICSC00
    // the same variable is read as the index of the file.
    int iu = unit > 0 ? -unit : std::abs(unit);
    int mx = 0;
    // Moves to the start of the 19-word entry of the slot; slot 3 begins at word 39.
    s.nextFreeWord = 19 * (f - 1) + 1;
    if (ICSC00(iu, size, mx) < 0) return saopFailure(-1);
    const int indu = iu;
    MNWSR[i - 1] = W(indu + 3);
    // Word 10 holds both kind and position: -1 marks a sequential file, while 0 is the start of a
    // direct-access one. A direct-access position must therefore stay at 0 or above.
    slotWord(f, 10) = unit > 0 ? -1 : 0;
    slotWord(f, 14) = W(indu + 3);
    slotWord(f, 15) = mx;
    slotWord(f, 16) = indu;
    s.nextFreeWord += s.entryLength;
    IBEG00(indu);
    if (s.IPSWSA >= 0) {
      if (unit > 0) {
        line(u, "     SAVE-FILE" + iw(i, 3) + " OPENED ON UNIT" + iw(unit, 4) + " WITH INDEX" + iw(indu, 4) +
                    " ON MAGNETIC TAPE WITH BLOCKSIZE=" + iw(W(indu + 3), 6) + " WORDS");
      } else {
        line(u, "     SAVE-FILE" + iw(i, 3) + " OPENED ON UNIT" + iw(unit, 4) + " WITH INDEX" + iw(indu, 4) +
                    " MAX LENGTH=" + iw(mx, 10) + " WORDS AND BLOCKSIZE=" + iw(W(indu + 3), 6) + " WORDS");
      }
    }
  }
}

// ---------------------------------------------------------------- blocks

namespace dhs {
// The buffers, block number and word position shared by the record routines. There is one set, so
// one record at a time can be written or read, and SADM04 must set it up for a file before SCON04,
// STOR04, LCON04 or LOAD04 use it.
constinit SaveFileState gSaveFileState;
// LCON04 copies the marks and mask of an accepted control block here, and ADDF04 reads the mask
// from here to learn what the record holds.
constinit SaveRecordControl gSaveRecordControl;
}  // namespace dhs

namespace {

SaveFileState& st() { return gSaveFileState; }
// Positions in the work array count from 1, so work(1) is its first element.
int* work(int k) { return &gDhsWorkArrays.WORK[k - 1]; }
int saveSlot(int isfile) { return gSAFE.NMDF + isfile; }
// Position of the next block in words for a direct-access file; a negative value means a
// sequential file, whose position is not tracked here.
int& IPOS(int isfile) { return slotWord(saveSlot(isfile), 10); }
// Highest extent reached so far. The block routines raise it but do not lower it when the file is
// rewound or stepped back.
int& MRCsave(int isfile) { return slotWord(saveSlot(isfile), 19); }
int INDUsave(int isfile) { return slotWord(saveSlot(isfile), 16); }
int NWSsave(int isfile) { return slotWord(saveSlot(isfile), 14); }
int assigned(int isfile) { return slotWord(saveSlot(isfile), 15); }
bool sequential(int isfile) { return IPOS(isfile) < 0; }
int bufStart(int which) { return which == 1 ? st().IPBUF1 : st().IPBUF2; }

// Prints without touching IERR; the caller sets the flag itself.
void saveErrorLines(const char* name, int code) {
  const int u = gSAFE.IW;
  blankLines(u, 3);
  line(u, std::string(" *** ERROR RETURN FROM ") + name + " ***");
  blankLines(u, 1);
  line(u, "     ERROR FLAG =" + iw(code, 3));
}

// Reads the count word of both buffers, so IPBUF1 and IPBUF2 must already have been set by SADM04.
void stateLine(int code) {
  const SaveFileState& s = st();
  line(gSAFE.IW, iw(code, 3) + " ISFILE:" + iw(s.ISFILE, 3) + " NWSR:" + iw(s.NWSR, 5) + " NWBLKH:" + iw(s.NWBLKH, 2) +
                     " IPAID:" + iw(s.IPAID, 5) + " NDBR:" + iw(s.NDBR, 4) + " IPOBUF:" + iw(s.IPOBUF, 2) + " IPPBUF:" +
                     iw(s.IPPBUF, 5) + " IPBUF1:" + iw(s.IPBUF1, 6) + " NDWR1:" + iw(*work(s.IPBUF1 + 2), 5) +
                     " IPBUF2:" + iw(s.IPBUF2, 6) + " NDWR2:" + iw(*work(s.IPBUF2 + 2), 5));
}

// The report of a block routine.
int blockFailure(const char* name, int code, int isfile) {
  // The code is stored and handed back, so a block routine can return it directly and its caller
  // finds the same value in IERR.
  gSAFE.IERR = code;
  const int u = gSAFE.IW;
  blankLines(u, 3);
  line(u, std::string(" *** ERROR RETURN FROM ") + name + " ***");
  line(u, "     ERROR FLAG =" + iw(code, 3));
  blankLines(u, 1);
  line(u, std::string("     ENTERING ") + name + " : ISFILE=" + iw(isfile, 3));
  return code;
}

// The range test comes first because INDUsave would otherwise read a slot outside the save files.
// The block routines answer a refusal with -1 but leave IERR as it was.
bool validSaveFile(int isfile) { return isfile >= 1 && isfile <= gSAFE.NSF && INDUsave(isfile) > 0; }

// Writes the block of buffer `which`; handles a save file that is too small.
bool writeBlock(const char* caller, int which) {
  // A result of -5 means that TPWT04 found no room and wrote nothing. That case is reported here
  // in terms of the record being saved; other failures have already been reported by TPWT04.
  const int code = TPWT04(st().ISFILE, work(bufStart(which)));
  if (code >= 0) return true;
  if (code == -5) {
    saveErrorLines(caller, -5);
    stateLine(-1);
    const int u = gSAFE.IW;
    line(u, "     SAVE FILE IS TOO SMALL");
    // The first word of a block is its type: 0 ends a record, 1 is a control block and 2 a data
    // block. It decides which loss is reported.
    const int type = *work(bufStart(which));
    if (type == 0) line(u, "     THE ONE OR TWO LAST DATA BLOCKS OF THE PRESENT RECORD HAVE BEEN DESTROYED");
    else if (type == 1) line(u, "     THE LAST DATA BLOCK OF THE PREVIOUS SAVED RECORD HAVE ALSO BEEN DESTROYED");
    else line(u, "     " + iw(*work(bufStart(which) + 1) - 2, 8) + "  DATA BLOCKS HAVE BEEN SAVED FOR THE PRESENT RECORD");
    // TPMB04 returns at once while IERR is negative, so the flag is cleared for the two steps back
    // and set to -1 afterwards. The zero count makes a data buffer look empty to CLOS04, which
    // then does not try to write it again.
    gSAFE.IERR = 0;
    *work(bufStart(which) + 2) = 0;
    TPMB04(st().ISFILE);
    TPMB04(st().ISFILE);
    gSAFE.IERR = -1;
  }
  return false;
}

// Writes a fresh header of type 2, block number and count 0, and points IPPBUF just behind it. Old
// words stay in the buffer; the count tells how many are valid. With NWSR = 512, buffer 2 starts
// at 513, its data at 516, and it holds 509 data words.
void newDataBlock(int which) {
  SaveFileState& s = st();
  s.IPOBUF = which;
  int* b = work(bufStart(which));
  b[0] = 2;
  b[1] = s.NDBR;
  b[2] = 0;
  s.IPPBUF = bufStart(which) + 3;
}

}  // namespace

int TPWT04(int ISFILE, int* BUF) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return sf.IERR;
  if (!validSaveFile(ISFILE)) return -1;
  const int nws = NWSsave(ISFILE), indu = INDUsave(ISFILE);
  if (sf.IPSWSA >= 4) line(sf.IW, "     ENTERING TPWT04 : ISFILE=" + iw(ISFILE, 3));
  // A sequential file is measured by its length and a direct-access one by its next position. The
  // 64-bit type keeps the sum in the next test from overflowing.
  const long long onFile = sequential(ISFILE) ? ILEN00(indu) : IPOS(ISFILE);
  // The whole block must fit, and the test comes before any output. With 1000 words assigned and
  // blocks of 300, writes at 0, 300 and 600 pass, while one at 900 would reach 1200 and gives -5.
  if (onFile + nws > assigned(ISFILE)) {
    blockFailure("TPWT04", -5, ISFILE);
    line(sf.IW, "     SAVE FILE NO." + iw(ISFILE, 4) + "   ON UNIT NO." + iw(W(indu + 2), 4) +
                    "  IS TOO SMALL ( ASSIGNED WITH" + iw(assigned(ISFILE), 12) + "  WORDS)");
    // The divisor is at least 1, so a block size of 0 cannot cause a division by zero.
    line(sf.IW, "     " + iw(MRCsave(ISFILE) / std::max(1, nws), 8) + "  BLOCKS (" + iw(MRCsave(ISFILE), 12) +
                    "  WORDS ) HAVE BEEN STORED ON THE FILE");
    return -5;
  }
  int status;
  if (sequential(ISFILE)) {
    status = ITPO00(indu, BUF);
    if (status > MRCsave(ISFILE)) MRCsave(ISFILE) = status;
  } else {
    status = IOUT00(indu, nws, BUF, IPOS(ISFILE), indu);
    // A positive status is the number of words written and moves the position on. Rewriting an
    // early block leaves the larger extent in MRCsave unchanged.
    if (status > 0) {
      IPOS(ISFILE) += status;
      MRCsave(ISFILE) = std::max(MRCsave(ISFILE), IPOS(ISFILE));
    }
  }
  if (status < 0) return blockFailure("TPWT04", status, ISFILE);
  if (sf.IPSWSA >= 4) line(sf.IW, "     LEAVING TPWT04 : ISTAT=" + iw(status, 5) + " IPOS=" + iw(IPOS(ISFILE), 10));
  return status;
}

// Reads one block of NWSsave words into BUF, which must have room for them. For both kinds of file
// the end of the written data comes back as -3, the value that LCON04 takes for the end of the
// save file.
int TPRD04(int ISFILE, int* BUF) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return sf.IERR;
  if (!validSaveFile(ISFILE)) return -1;
  const int nws = NWSsave(ISFILE), indu = INDUsave(ISFILE);
  if (sf.IPSWSA >= 4) line(sf.IW, "     ENTERING TPRD04 : ISFILE=" + iw(ISFILE, 3));
  int status;
  if (sequential(ISFILE)) {
    // The end of a sequential file is the end of the written data, as a
    // block cut short on a direct-access file.
    status = ITPI00(indu, BUF);
    if (status == -1) status = -3;
  } else {
    status = IINP00(indu, nws, BUF, IPOS(ISFILE), indu);
    // A block cut short by the end of the file is not there: the end of
    // the written data, as when no word could be read.
    if (status >= 0 && status < nws) status = -3;
    // A short read has become -3 by now, so the position stays before the incomplete block: 200
    // words out of 512 leave IPOS where it was.
    if (status > 0) IPOS(ISFILE) += status;
  }
  if (status < 0) return blockFailure("TPRD04", status, ISFILE);
  if (sf.IPSWSA >= 4) line(sf.IW, "     LEAVING TPRD04 : ISTAT=" + iw(status, 5) + " IPOS=" + iw(IPOS(ISFILE), 10));
  return status;
}

// Rewinding a direct-access file just sets its position to 0; a sequential file is rewound through
// ITPR00.
int TPRW04(int ISFILE) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return sf.IERR;
  if (!validSaveFile(ISFILE)) return -1;
  if (sf.IPSWSA >= 4) line(sf.IW, "     ENTERING TPRW04 : ISFILE=" + iw(ISFILE, 3));
  int status = 0;
  if (sequential(ISFILE)) status = ITPR00(INDUsave(ISFILE));
  else IPOS(ISFILE) = 0;
  if (status < 0) return blockFailure("TPRW04", status, ISFILE);
  if (sf.IPSWSA >= 4) line(sf.IW, "     LEAVING TPRW04 : ISTAT=" + iw(status, 5));
  return status;
}

// Steps back one block so that the next transfer starts at the block last passed. SAVE04 relies on
// this to let the next record overwrite the second of two end blocks.
int TPMB04(int ISFILE) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return sf.IERR;
  if (!validSaveFile(ISFILE)) return -1;
  if (sf.IPSWSA >= 4) line(sf.IW, "     ENTERING TPMB04 : ISFILE=" + iw(ISFILE, 3));
  int status = 0;
  if (sequential(ISFILE)) {
    status = ITPB00(INDUsave(ISFILE));
  } else {
    // The position never goes below the start of a direct-access save file
    // (a negative one would read as a sequential file).
    if (IPOS(ISFILE) < NWSsave(ISFILE)) {
      // With less than one block behind it, the file is put at its start and the call fails with
      // -1.
      IPOS(ISFILE) = 0;
      return blockFailure("TPMB04", -1, ISFILE);
    }
    IPOS(ISFILE) -= NWSsave(ISFILE);
    if (assigned(ISFILE) > 0) status = ICOM00(INDUsave(ISFILE));
  }
  if (status < 0) return blockFailure("TPMB04", status, ISFILE);
  if (sf.IPSWSA >= 4) {
    line(sf.IW, "     LEAVING TPMB04 : ISTAT=" + iw(status, 5) + " IPOS=" + iw(IPOS(ISFILE), 8) + " MRC=" +
                    iw(MRCsave(ISFILE), 8));
  }
  return status;
}

// Checks the last transfer and brings the extent in MRCsave up to date. The record routines call
// it before they go on to use or replace a buffer, and a negative result stays in IERR.
int ICHK04(int ISFILE) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return sf.IERR;
  if (!validSaveFile(ISFILE)) return -1;
  if (sf.IPSWSA >= 4) line(sf.IW, "     ENTERING ICHK04 : ISFILE=" + iw(ISFILE, 3));
  const int indu = INDUsave(ISFILE);
  int status;
  if (sequential(ISFILE)) {
    status = ILEN00(indu);
    MRCsave(ISFILE) = std::max(MRCsave(ISFILE), status);
  } else {
    status = ICHK00(indu, indu);
    MRCsave(ISFILE) = std::max(MRCsave(ISFILE), IPOS(ISFILE));
  }
  if (status < 0) {
    sf.IERR = status;
    blankLines(sf.IW, 3);
    line(sf.IW, " *** ERROR RETURN FROM ICHK04 ***");
    line(sf.IW, "     ISTAT =" + iw(status, 3) + " ISFILE =" + iw(ISFILE, 3));
    return status;
  }
  if (sf.IPSWSA >= 4) line(sf.IW, "     LEAVING ICHK04 : ISTAT=" + iw(status, 12));
  return status;
}

// Lays out the work array as two block buffers followed by the staging area. With NWSR = 512 and
// MAXSUB = 20 they start at 1, 513 and 1025, and 1024 + 800 + 1 = 1825 words are needed. Whatever
// the buffers held before is lost.
void SADM04(int ISFILE) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return;
  const std::string entry = "     ENTERING SADM04 : ISFILE =" + iw(ISFILE, 4);
  if (sf.IPSWSA >= 3) line(sf.IW, entry);
  auto fail = [&](int code) {
    saveErrorLines("SADM04", code);
    line(sf.IW, entry);
    sf.IERR = code;
  };
  if (ISFILE < 1 || ISFILE > sf.NSF || NWSsave(ISFILE) < 0 || INDUsave(ISFILE) <= 0) return fail(-2);
  SaveFileState& s = st();
  s.ISFILE = ISFILE;
  s.NWSR = NWSsave(ISFILE);
  s.IPBUF1 = 1;
  s.IPBUF2 = s.NWSR + 1;
  s.IPAID = 2 * s.NWSR + 1;
  s.NWBLKH = 3;
  s.IPOBUF = 1;
  const long long need = 2LL * s.NWSR + 2LL * sf.MAXSUB * sf.MAXSUB + 1;
  // The size is computed in 64 bits and tested before the area is cleared, so the fill stays
  // within the work array.
  if (sf.NWORK < need || need > kRealWorkCapacity) return fail(-3);
  if (sf.NIWORK <= 110) return fail(-4);
  s.IPPBUF = 4;
  s.NDBR = 0;
  std::fill(work(1), work(1) + need, 0);
  if (sf.IPSWSA >= 3) line(sf.IW, "     LEAVING SADM04");
}

// Writes the current buffer, whatever its type, unless it is a data block without words, and then
// opens an empty data block in buffer 1. Calling it twice in a row therefore writes nothing the
// second time.
void CLOS04() {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return;
  if (sf.IPSWSA >= 3) line(sf.IW, "     ENTERING CLOS04");
  SaveFileState& s = st();
  if (ICHK04(s.ISFILE) < 0) return;
  int* b = work(bufStart(s.IPOBUF));
  if (!(b[0] == 2 && b[2] == 0)) {
    if (!writeBlock("CLOS04", s.IPOBUF)) {
      // TPWT04 can refuse a file without setting IERR; callers test the flag, so it is made
      // negative here.
      if (sf.IERR >= 0) sf.IERR = -1;
      return;
    }
    if (ICHK04(s.ISFILE) < 0) return;
    // Data blocks carry running numbers; control and end blocks do not take one.
    if (b[0] == 2) ++s.NDBR;
  }
  newDataBlock(1);
  if (sf.IPSWSA >= 3) line(sf.IW, "     LEAVING CLOS04");
}

// Builds the control block in buffer 1 and writes it at once. Words still waiting in that buffer
// are overwritten, so the previous record must have been closed by SDUM04.
void SCON04(const int* MARK, int NMASK, const int* MASK) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return;
  if (sf.IPSWSA >= 3) line(sf.IW, "     ENTERING SCON04");
  SaveFileState& s = st();
  // The mask must fit the control block.
  if (NMASK > s.NWSR - 4 || NMASK > 100) {
    saveErrorLines("SCON04", -2);
    sf.IERR = -2;
    return;
  }
  int* b = work(s.IPBUF1);
  // CLOS04 writes the current buffer, so it must be the one just being filled.
  s.IPOBUF = 1;
  b[0] = 1;
  b[1] = MARK[0];
  b[2] = MARK[1];
  b[3] = NMASK;
  for (int k = 0; k < NMASK; ++k) b[4 + k] = MASK[k];
  CLOS04();
  if (sf.IERR < 0) {
    saveErrorLines("SCON04", -1);
    sf.IERR = -1;
    return;
  }
  // CLOS04 has already opened a data block, but with the old number. It is opened again so that
  // the first data block of the record is number 1, as LCON04 expects.
  s.NDBR = 1;
  newDataBlock(1);
  if (sf.IPSWSA >= 3) line(sf.IW, "     LEAVING SCON04");
}

void SDUM04() {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return;
  if (sf.IPSWSA >= 3) line(sf.IW, "     ENTERING SDUM04");
  CLOS04();
  if (sf.IERR >= 0) {
    int* b = work(st().IPBUF1);
    // The first CLOS04 has made buffer 1 current and empty. Type 0 turns it into an end block,
    // which the second CLOS04 writes although its count is 0.
    b[0] = b[1] = b[2] = 0;
    CLOS04();
  }
  if (sf.IERR < 0) {
    saveErrorLines("SDUM04", -1);
    sf.IERR = -1;
    return;
  }
  if (sf.IPSWSA >= 3) line(sf.IW, "     LEAVING SDUM04");
}

namespace {

// Source or destination of STOR04 and LOAD04 words.
struct Transfer {
  int ISTYP;
  int IF;
  int* IA;
  long long a = 0;       // position in IA
  int wordPtr = 0;       // CD-array element or MD-file word pointer
  int staging = 0;       // position in the staging area
};

// Words, word pointer and staging of a STOR04 or LOAD04 transfer: for an
// MD-file (ISTYP 2) NW reals of k words each from word k (IP - 1) + 1,
// staged when the file is transferred directly. False when such a staged
// transfer exceeds MAXSUB^2 reals.
struct WordRun {
  long long left = 0;
  int k = 1;
  int wordPtr = 0;
  bool staged = false;
};

// For reals of 2 words, NW = 10 from IP = 5 becomes 20 words from word 9. Other kinds of transfer
// count in words already, so NW and IP pass unchanged.
bool wordRun(int NW, int IF, int IP, int ISTYP, WordRun& r) {
  r.left = NW;
  r.k = 1;
  r.wordPtr = IP;
  r.staged = false;
  if (ISTYP != 2) return true;
  r.k = std::max(1, MDPR02(IF));
  r.left = static_cast<long long>(r.k) * NW;
  r.wordPtr = r.k * (IP - 1) + 1;
  if (NWSI02(IF) >= 0) return true;
  r.staged = true;
  // A staged run lies whole in the staging area, which SADM04 sized at 2 * MAXSUB^2 + 1 words. The
  // test therefore comes before any word is moved.
  return NW <= gSAFE.MAXSUB * gSAFE.MAXSUB;
}

}  // namespace

// Appends NW words, or reals for ISTYP 2, to the open record, and splits them over blocks as
// needed. ISTYP 0 or below takes them from IA, 1 from CD-array IF and 2 from MD-file IF. IP ends
// just behind the last item taken; NW below 1 leaves everything unchanged.
void STOR04(int NW, int IF, int& IP, const int* IA, int ISTYP) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return;
  SaveFileState& s = st();
  const std::string entry = "     ENTERING STOR04 : NW=" + iw(NW, 8) + " IF=" + iw(IF, 3) + " IP=" + iw(IP, 8) +
                            " ISTYP=" + iw(ISTYP, 3);
  auto fail = [&](int code) {
    // Code -1 does not replace a negative flag already set by a lower routine, so the more exact
    // cause survives.
    if (sf.IERR >= 0 || code != -1) sf.IERR = code;
    saveErrorLines("STOR04", code);
    line(sf.IW, entry);
    stateLine(-1);
  };
  if (NW < 1) return;
  if (ISTYP > 2) return fail(-2);
  WordRun run;
  if (!wordRun(NW, IF, IP, ISTYP, run)) return fail(-2);
  long long left = run.left;
  const int k = run.k;
  const bool staged = run.staged;
  int wordPtr = run.wordPtr;
  if (staged) {
    MARS02(IF, wordPtr, static_cast<int>(left), work(s.IPAID));
    if (sf.IERR < 0) return fail(-1);
  }
  long long a = 0;
  while (left > 0) {
    const int start = bufStart(s.IPOBUF);
    if (s.IPPBUF > start + s.NWSR || s.IPPBUF < start) return fail(-1);
    // Room left in the current block: with NWSR = 512, 600 words into an empty block go as 509 and
    // then 91.
    const long long room = start + s.NWSR - s.IPPBUF;
    const int chunk = static_cast<int>(std::min(left, room));
    int* dest = work(s.IPPBUF);
    if (ISTYP <= 0 || staged) {
      const int* src = staged ? work(s.IPAID) : IA;
      std::copy(src + a, src + a + chunk, dest);
    } else if (ISTYP == 1) {
      NCDR01(IF, wordPtr, chunk, dest);
    } else {
      MARS02(IF, wordPtr, chunk, dest);
    }
    if (sf.IERR < 0) return fail(-1);
    *work(start + 2) += chunk;
    s.IPPBUF += chunk;
    a += chunk;
    left -= chunk;
    // A full block is written at once and the other buffer is opened, so the next pass or call
    // finds room. The number rises before newDataBlock stamps it into the header.
    if (s.IPPBUF == start + s.NWSR) {
      if (ICHK04(s.ISFILE) < 0 || !writeBlock("STOR04", s.IPOBUF)) return fail(-1);
      ++s.NDBR;
      newDataBlock(s.IPOBUF == 1 ? 2 : 1);
    }
  }
  if (ISTYP == 1) IP = wordPtr;
  else if (ISTYP == 2) IP = (wordPtr - 1) / k + 1;
  if (sf.IPSWSA >= 4) stateLine(0);
}

// Searches forward for the next control block. On entry ICON 0 expects the previous record to be
// used up, 1 skips its rest quietly and 2 looks at the current buffer before reading. On return 0
// or a warning code means a record was found, 1 two end blocks in a row, and -1 the end of the
// written data.
void LCON04(int& ICON, int* MARK) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return;
  SaveFileState& s = st();
  if (sf.IPSWSA >= 3) line(sf.IW, "     ENTERING LCON04 : ICON =" + iw(ICON, 3));
  auto warning = [&](int code) {
    blankLines(sf.IW, 3);
    line(sf.IW, " *** WARNING FROM LCON04 ***");
    blankLines(sf.IW, 1);
    line(sf.IW, "     ERROR FLAG =" + iw(code, 3));
  };
  if (ICON > 2) {
    saveErrorLines("LCON04", -1);
    sf.IERR = -1;
    ICON = 0;
    return;
  }
  int ends = 0, code = 0;
  bool skipping = ICON == 1;
  bool examineCurrent = ICON == 2;
  SaveRecordControl& rc = gSaveRecordControl;
  while (true) {
    int* b = work(s.IPBUF1);
    if (examineCurrent) {
      examineCurrent = false;
      b = work(bufStart(s.IPOBUF));
      // An end block already in the buffer counts as the first of the two that close the file. A
      // data block is passed over, and a control block is handled below as if just read.
      if (b[0] == 0) {
        ends = 1;
        continue;
      }
      if (b[0] != 1) continue;
    } else {
      s.IPOBUF = 1;
      const int r = TPRD04(s.ISFILE, b);
      const int c = r < 0 ? r : ICHK04(s.ISFILE);
      if (r < 0 || c < 0) {
        const int status = r < 0 ? r : c;
        // Codes below -2, such as the -3 of TPRD04, are taken as the end of the file, and the flag
        // is cleared so that the caller can go on. Codes -1 and -2 stay errors.
        if (status < -2) {
          blankLines(sf.IW, 3);
          line(sf.IW, " *** WARNING FROM LCON04 ***");
          line(sf.IW, "     ERROR FLAG =" + iw(-1, 3));
          line(sf.IW, "     ERROR INTERPRETED AS END OF SAVE FILE");
          sf.IERR = 0;
          ICON = -1;
          break;
        }
        saveErrorLines("LCON04", -1);
        sf.IERR = -1;
        return;
      }
    }
    const int type = b[0];
    if (type == 0) {
      if (++ends >= 2) {
        ICON = 1;
        break;
      }
    } else if (type == 1) {
      ends = 0;
      const int nmask = b[3];
      // The mask length is checked before copying, since it sizes the copy into the record
      // control. A refused control block makes its data blocks pass without further warnings.
      if (nmask >= 1 && nmask <= 100 && nmask <= s.NWSR - 4) {
        MARK[0] = b[1];
        MARK[1] = b[2];
        rc.MARK[0] = b[1];
        rc.MARK[1] = b[2];
        rc.NMASK = nmask;
        for (int k = 0; k < nmask; ++k) rc.MASK[k] = b[4 + k];
        ICON = code;
        s.IPOBUF = 1;
        break;
      }
      code = -4;
      skipping = true;
      warning(code);
    } else if (type == 2) {
      ends = 0;
      // Words remaining after a finished load mean that the last record was not read completely;
      // the search goes on but reports -2.
      if (!skipping && ICON == 0 && b[2] > 0) {
        code = -2;
        warning(code);
      }
    } else if (type == 3) {
      ends = 0;
    } else {
      code = -3;
      warning(code);
    }
  }
  // The next data block must carry number 1. A current control block offers LOAD04 no words, so
  // its first call reads that block.
  s.NDBR = 1;
  s.IPPBUF = bufStart(s.IPOBUF) + 3;
  if (sf.IPSWSA >= 3) {
    line(sf.IW, "     LEAVING LCON04 : ICON =" + iw(ICON, 3) + " MARK =" + iw(MARK[0], 10) + iw(MARK[1], 10));
  }
}

// Reads back what STOR04 wrote, across block borders and in the same order. The caller must ask
// for the same kinds and amounts; IP moves on as in STOR04. A missing data block gives -3 and a
// wrong block number -4.
void LOAD04(int NW, int IF, int& IP, int* IA, int ISTYP) {
  SAFE& sf = gSAFE;
  if (sf.IERR < 0) return;
  SaveFileState& s = st();
  const std::string entry = "     ENTERING LOAD04 : NW=" + iw(NW, 5) + " IF=" + iw(IF, 3) + " IP=" + iw(IP, 8) +
                            " ISTYP=" + iw(ISTYP, 3);
  if (sf.IPSWSA >= 3) line(sf.IW, entry);
  auto fail = [&](int code) {
    sf.IERR = code;
    saveErrorLines("LOAD04", code);
    line(sf.IW, entry);
    stateLine(-1);
  };
  if (NW < 1) return;
  if (ISTYP > 2) return fail(-3);
  WordRun run;
  if (!wordRun(NW, IF, IP, ISTYP, run)) return fail(-2);
  long long left = run.left;
  const int k = run.k;
  const bool staged = run.staged;
  int wordPtr = run.wordPtr;
  int* cur = work(bufStart(s.IPOBUF));
  // A data block's count lies in 0..NWSR - 3; a damaged count is no data block.
  auto countOk = [&](const int* b) { return b[0] != 2 || (b[2] >= 0 && b[2] <= s.NWSR - 3); };
  if ((cur[0] != 1 && cur[0] != 2) || !countOk(cur)) return fail(-3);
  long long a = 0;
  const long long total = left;
  bool readAhead = false;
  while (true) {
    cur = work(bufStart(s.IPOBUF));
    const long long available =
        cur[0] == 2 ? std::max<long long>(0, bufStart(s.IPOBUF) + 3 + cur[2] - s.IPPBUF) : 0;
    const int other = s.IPOBUF == 1 ? 2 : 1;
    // When the current block cannot meet the request, the next one is read into the other buffer
    // before the remaining words are taken. With 109 words at hand and 200 wanted, 109 are copied
    // here and 91 on the next pass.
    if (left > available && !readAhead) {
      // A transfer error (the end of the written data among them) is -1.
      if (TPRD04(s.ISFILE, work(bufStart(other))) < 0) return fail(-1);
      readAhead = true;
    }
    const int n = static_cast<int>(std::min(left, available));
    if (n > 0) {
      const int* src = work(s.IPPBUF);
      if (ISTYP <= 0) {
        std::copy(src, src + n, IA + a);
      } else if (staged) {
        std::copy(src, src + n, work(s.IPAID) + a);
      } else if (ISTYP == 1) {
        NCDW01(IF, wordPtr, n, src);
      } else {
        MAWS02(IF, wordPtr, n, src);
      }
      if (sf.IERR < 0) return fail(-1);
      s.IPPBUF += n;
      a += n;
      left -= n;
    }
    if (left == 0) break;
    // The read is checked before the other buffer becomes current and its header is examined.
    if (ICHK04(s.ISFILE) < 0) return fail(-1);
    // The switch comes before the header tests, so after a failure the unexpected block is the
    // current one, which LCON04 can examine with ICON = 2.
    s.IPOBUF = other;
    readAhead = false;
    s.IPPBUF = bufStart(other) + 3;
    const int* nb = work(bufStart(other));
    if (nb[0] != 2 || !countOk(nb)) return fail(-3);
    if (nb[1] != s.NDBR) return fail(-4);
    ++s.NDBR;
  }
  // The MD-file is written once all blocks have arrived, so a failed read leaves it untouched in a
  // staged load.
  if (staged) {
    MAWS02(IF, wordPtr, static_cast<int>(total), work(s.IPAID));
    ICHK02(IF);
    if (sf.IERR < 0) return fail(-1);
  }
  if (ISTYP == 1) IP = wordPtr;
  else if (ISTYP == 2) IP = (wordPtr - 1) / k + 1;
  if (sf.IPSWSA >= 3) line(sf.IW, "     LEAVING LOAD04");
}
