// Channels: whole sectors between memory and one direct-access or
// sequential file known by the position of its channel record (INDU).
// Record words: 1 extent, 2 next record position, 3 unit, 4 sector length,
// 5 organisation (1 sequential, 2 direct), 6 transfer counter, 7 handle.
#include <cerrno>

#include "frame/io_status.h"
#include "storage/cio.h"
#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// Moves sectors between memory and files, keeping the state of each file in a channel record of
// integers in W. The sign of INDU picks the direction; direct-access calls then go through
// directTransfer and sequential ones through recordTransfer. After a good transfer both add to a
// transfer counter and bring the extent up to date. IBEG00 starts that counter, IWAT00 switches it
// off and ICHK00 collects it. The transfer, rewind and backspace calls print their failures
// through the shared gChannelLine, while inputSectors only returns them.
constinit MessageLine gChannelLine;

// Word k counts from 1, so rec(indu, 1) is W(indu) itself. The result is a reference, and
// assigning to it changes the record.
int& rec(int indu, int k) { return W(indu + k - 1); }

// Hands the status back so that a caller can report and return in one statement; a call with zero
// words passes 0 and so is a warning, not a failure.
int argumentError(bool writing, const std::string& detail, int status) {
  gChannelLine.set(detail);
  gChannelLine.report(writing ? " ** ERROR ** : Error detected in IOUT00 "
                              : " ** ERROR ** : Error detected in IOUT00( module IINP00) ",
                      true);
  return status;
}

void systemText(int err) {
  Text<126> text;
  CioErrorText(err, text);
  gChannelLine.reportText(text.view(), true);
}

int directTransfer(bool writing, int indu, int nw, int* buf, int iadr, int indt) {
  if (indu == 0) return argumentError(writing, "     INDU equal 0 " + iw(indu, 10), -1);
  const int nws = rec(indu, 4);
  // The sector length is tested first because the remainder would otherwise divide by zero.
  // Addresses count words from 0: with sectors of 512, address 1024 is accepted and 1000 is
  // refused.
  if (nws < 1 || iadr < 0 || iadr % nws != 0) {
    return argumentError(writing, "     Transfer address not at start of sector : " + iw(iadr, 10), -1);
  }
  if (nw == 0) return argumentError(writing, "     Warning: Called with zero words", 0);
  int count = nw;
  const int extent = rec(indu, 1);
  if (writing) {
    // Writes are rounded up to whole sectors: 600 words with sectors of 512 become 1024. The
    // caller's buffer must therefore be readable up to the rounded count.
    if (count % nws != 0) count = (count / nws + 1) * nws;
  } else if (extent >= 0 && static_cast<long long>(iadr) + count > extent) {
    // A read stops at a known extent: with extent 1000 and address 512, a request for 512 words
    // becomes 488. A start at or past the extent gives -3. A negative extent sets no limit here.
    count = extent - iadr;
    if (count <= 0) return -3;
  }
  const int handle = rec(indu, 7);
  int err = 0, done = 0;
  CioTransfer(handle, writing ? 1 : 2, iadr, count, buf, err, done);
  // Nothing read and no error means the end of the file, which returns -3 without a message. A
  // write that moves nothing is a failure and gets -100 below.
  if (!writing && done == 0 && err == 0) return -3;
  if (err != 0 || done < 0 || (writing && done == 0)) {
    const int status = done < 0 ? -1 : (done == 0 ? -100 : -1);
    if (writing) {
      noteFileFailure("writing", CioFileName(handle), CioIsScratch(handle), err);
      gChannelLine.set("     Error status from direct access CIO write:" + iw(status, 5) + " File" + iw(handle, 10) +
                       " Pointer" + iw(iadr, 15) + " Length" + iw(count, 10) + " Errno:" + iw(err, 10));
      gChannelLine.report(" *** ERROR ***  Error detected in IOUT00 ", true);
    } else {
      gChannelLine.set("     Error status from direct access CIO read:" + iw(status, 5) + " File" + iw(handle, 5) +
                       " Pointer" + iw(iadr, 15) + " Length" + iw(count, 10) + " Errno:" + iw(err, 10));
      gChannelLine.report(" *** ERROR ***  Error detected in IOUT00( module IINP00) ", true);
    }
    if (err != 0) systemText(err);
    // A full disk overrides the status worked out above, and -7 is also left in gSAFE.IERR.
    if (err == ENOSPC) {
      gSAFE.IERR = -7;
      return -7;
    }
    return status;
  }
  // The words are counted in the record INDT, which may differ from the file's own. No counting
  // takes place when INDT is not positive or its counter is negative.
  if (indt > 0 && rec(indt, 6) >= 0) rec(indt, 6) += done;
  const long long reached = static_cast<long long>(iadr) + done;
  // A negative extent holds, negated, the furthest word reached so far, and both reads and writes
  // push it on: from -1024, 512 words at address 1024 give -1536. An extent of zero or more grows
  // by writes only.
  if (extent < 0) {
    if (reached > -static_cast<long long>(extent)) rec(indu, 1) = static_cast<int>(-reached);
  } else if (writing && reached > extent) {
    rec(indu, 1) = static_cast<int>(reached);
  }
  return done;
}

void runTimeText(int ios, bool stars) {
  Text<126> text;
  IOSTXT(ios, text);
  gChannelLine.reportText(rtrim(text.view()), stars);
}

}  // namespace

// A negative INDU reverses the direction, so IOUT00 then reads and IINP00 then writes on the
// record at the absolute value.
int IOUT00(int INDU, int NW, int* BUF, int IADR, int INDT) {
  return directTransfer(INDU > 0, INDU < 0 ? -INDU : INDU, NW, BUF, IADR, INDT);
}

int IINP00(int INDU, int NW, int* BUF, int IADR, int INDT) {
  return directTransfer(INDU < 0, INDU < 0 ? -INDU : INDU, NW, BUF, IADR, INDT);
}

// Reads consecutive sectors into separate areas of NWS words, which must be a multiple of the
// sector length. Returns the words read, 0 at or past a known extent, and -1 for bad arguments or
// any read error, in which case the record stays unchanged.
int dhs::inputSectors(int INDU, int NW, int NWS, int* const* BUFS, int IADR) {
  if (INDU <= 0 || NW < 1 || NWS < 1) return -1;
  const int nws = rec(INDU, 4);
  if (nws < 1 || IADR < 0 || IADR % nws != 0 || NWS % nws != 0) return -1;
  int count = NW;
  const int extent = rec(INDU, 1);
  if (extent >= 0 && static_cast<long long>(IADR) + count > extent) {
    count = extent - IADR;
    if (count <= 0) return 0;
  }
  int err = 0, done = 0;
  CioReadAreas(rec(INDU, 7), IADR, count, NWS, BUFS, err, done);
  if (err != 0 || done < 0) return -1;
  // The record as IINP00 leaves it after reading the sectors one by one.
  if (rec(INDU, 6) >= 0) rec(INDU, 6) += done;
  const long long reached = static_cast<long long>(IADR) + done;
  // Without the test on done, an empty read far past the end would push the extent out to IADR.
  if (extent < 0 && done > 0 && reached > -static_cast<long long>(extent)) rec(INDU, 1) = static_cast<int>(-reached);
  return done;
}

namespace {

// Moves exactly one record of one sector length through the sequential unit; the handle in word 7
// plays no part. The record changes only after success.
int recordTransfer(bool writing, int indu, int* buf) {
  const int unit = rec(indu, 3), nws = rec(indu, 4);
  const rio::Item items[] = {rio::arr(buf, nws)};
  const int ios = writing ? rio::uwrite(unit, items) : rio::uread(unit, items);
  if (ios != 0) {
    if (writing) {
      gChannelLine.set("     Error writing on unit : " + iw(unit, 10) + ". Status is :" + iw(ios, 10));
      gChannelLine.report(" *** ERROR ***  Error detected in ITPO00", true);
    } else {
      gChannelLine.set("     Error reading on unit:" + iw(unit, 10) + ". Status is:" + iw(ios, 10));
      gChannelLine.report(" *** ERROR ***  Error detected in ITPI00", true);
    }
    runTimeText(ios, true);
    // A status of -1 is kept, since negating it would give 1, which a caller would take for a word
    // count. Other codes are negated, so 29 returns as -29.
    return ios == -1 ? -1 : -ios;
  }
  if (rec(indu, 6) >= 0) rec(indu, 6) += nws;
  rec(indu, 2) += nws;
  // Positions count from 1: after the first record of 512 words the next position is 513 and the
  // last word is 512. A write sets the extent to that word even if it was larger before.
  const int last = rec(indu, 2) - 1;
  if (writing) {
    rec(indu, 1) = last;
  } else if (rec(indu, 1) < 0 && last > -rec(indu, 1)) {
    rec(indu, 1) = -last;
  }
  return nws;
}

}  // namespace

int ITPO00(int INDU, int* BUF) { return recordTransfer(INDU > 0, INDU < 0 ? -INDU : INDU, BUF); }
int ITPI00(int INDU, int* BUF) { return recordTransfer(INDU < 0, INDU < 0 ? -INDU : INDU, BUF); }

int ITPR00(int INDU) {
  const int unit = rec(INDU, 3);
  const int ios = rio::rewind(unit);
  if (ios != 0) {
    gChannelLine.set("     Error rewinding unit:" + iw(unit, 10) + ". Status is:" + iw(ios, 10));
    gChannelLine.report("  ** ERROR **   Error detected in ITPR00", false, true);
    Text<126> text;
    IOSTXT(ios, text);
    gChannelLine.reportText(text.view(), false);
    return -ios;
  }
  rec(INDU, 2) = 1;
  return 0;
}

int ITPB00(int INDU) {
  const int unit = rec(INDU, 3);
  const int ios = rio::backspace(unit);
  if (ios != 0) {
    gChannelLine.set("     Error backspaceing unit:" + iw(unit, 10) + ". Status is:" + iw(ios, 10));
    gChannelLine.report("  ** ERROR **  Error detected in ITPB00", false);
    Text<126> text;
    IOSTXT(ios, text);
    gChannelLine.reportText(text.view(), false);
    return -ios;
  }
  // Steps back one record but never before the first word: 513 becomes 1 with records of 512, and
  // 1 stays 1.
  rec(INDU, 2) = std::max(1, rec(INDU, 2) - rec(INDU, 4));
  return 0;
}

int ICOM00(int INDU) {
  if (rec(INDU, 5) != 2) return 0;
  int err = 0, st = 0;
  CioCommit(rec(INDU, 7), err, st);
  return st;
}

int ICLO00(int INDU) {
  if (rec(INDU, 5) != 2) {
    rio::close(rec(INDU, 3));
    return 0;
  }
  // A failed close of a direct-access file may have lost written data.
  int err = 0, st = 0;
  CioClose(rec(INDU, 7), err, st);
  return st < 0 ? -1 : 0;
}

int IBEG00(int INDU) {
  rec(INDU, 6) = 0;
  return 0;
}

int IWAT00(int INDU) {
  rec(INDU, 6) = -1;
  return 0;
}

// INDU decides whether counting is on, but the count comes from INDT. Reading it also clears it,
// so the next call sees only later transfers.
int ICHK00(int INDU, int INDT) {
  if (rec(INDU, 6) < 0) return 0;
  const int n = rec(INDT, 6);
  rec(INDT, 6) = 0;
  return n;
}

// Besides returning the extent without its sign, this clears the transfer counter unless counting
// is switched off.
int ILEN00(int INDU) {
  if (rec(INDU, 6) >= 0) rec(INDU, 6) = 0;
  const int e = rec(INDU, 1);
  return e < 0 ? -e : e;
}
