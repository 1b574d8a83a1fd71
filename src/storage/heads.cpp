// Storage-file heads: packed texts, the chain of labelled packets at the
// start of every MD-file, opening an MD-file by status keyword (MAOP02),
// its allocation account (ALMD03), closing (MACL02, CLOS02).
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "frame/files.h"
#include "frame/message.h"
#include "storage/storage_internal.h"

using namespace dhs;

namespace {

// The opening code of the last MAOP02 call, used for keywords without a code of their own.
int gLastCode = 3;

// Zero means that the file is not open and a negative value that it is open for reading only; the
// magnitude is the maximum length.
int KMAXof(int f) { return slotWord(f, 15); }

// The position after a packet of len words at data; -1 when it lies beyond
// any word pointer (a damaged length).
int nextPosition(int data, int len) {
  // The sum is formed in 64 bits, so a huge length cannot wrap round to a valid position. Data at
  // 4 with length 5 gives 9.
  const long long next = static_cast<long long>(data) + len;
  return next > 2147483647LL || next < 1 ? -1 : static_cast<int>(next);
}
// Returned by reference, since opening sets this count and closing clears it through the same
// call.
int& MRCof(int f) { return slotWord(f, 19); }

// An 8-character label packed into 3 words.
void packLabel(std::string_view label, int* words) {
  // Eight characters need two words plus the count word, which holds 256*8+3 = 2051; hence the
  // three words that callers provide.
  Text<8> t(label);
  int l = 0, nw = 0;
  TXPK00(t, l, words, nw, 1);
}


// Writes a label and its data packet at pos (advanced past them).
void writePair(int f, int& pos, std::string_view label, const std::vector<int>& packet) {
  // The caller must have put the packet's length, counting the length word itself, into packet[0]:
  // readers find the next label from it. A 5-word packet written at 1 has its label in 1 to 3, its
  // data in 4 to 8, and leaves pos at 9.
  int words[3];
  packLabel(label, words);
  MAWS02(f, pos, 3, words);
  MAWS02(f, pos, static_cast<int>(packet.size()), packet.data());
}

}  // namespace

std::string dhs::headLabel(const int* words) {
  Text<8> t;
  // The remainder is brought into 0..255 even for a negative word. A claimed count above 3 would
  // make TXPK00 read past the three label words, so it is not unpacked.
  const int claimed = ((words[0] % 256) + 256) % 256;
  if (claimed > 3) return std::string(t.view());
  int w[3] = {words[0], words[1], words[2]};
  int l = 0, nw = 0;
  TXPK00(t, l, w, nw, 2);
  return std::string(t.view());
}

// IOP 1 packs TEXT into IWORDS, IOP 2 unpacks it; another IOP changes nothing. The first word
// holds 256*L+NW, where NW counts that word too, and the characters follow four to a word. Packing
// needs room for up to 21 words, as the text is cut at 80 characters.
void TXPK00(CharRef TEXT, int& L, int* IWORDS, int& NW, int IOP) {
  if (IOP == 1) {
    L = std::min(TEXT.n, 80);
    // Rounds up to whole words and adds the count word: 8 characters give 3, 9 give 4. An empty
    // text would come out as 2, so it is set to 1 separately.
    NW = (L - 1) / 4 + 2;
    if (L < 1) {
      L = 0;
      NW = 1;
    }
    IWORDS[0] = 256 * L + NW;
    char chars[84];
    // Blanks fill the unused end of the last word, so the packed words do not depend on what lay
    // behind the text.
    std::memset(chars, ' ', sizeof chars);
    std::memcpy(chars, TEXT.p, static_cast<size_t>(L));
    std::memcpy(IWORDS + 1, chars, static_cast<size_t>(NW - 1) * 4);
  } else if (IOP == 2) {
    NW = IWORDS[0] % 256;
    L = IWORDS[0] / 256;
    TEXT.blank();
    // The count word must agree with itself before anything is copied: at least one character for
    // each data word, no more than the words can hold, and at most 20 data words, the size of
    // chars. Otherwise TEXT stays blank and L is 0.
    if (NW > 1 && L > 0 && L >= NW - 1 && 4 * (NW - 1) >= L && NW - 1 <= 20) {
      char chars[80];
      std::memcpy(chars, IWORDS + 1, static_cast<size_t>(NW - 1) * 4);
      TEXT = std::string_view(chars, static_cast<size_t>(std::min(L, 4 * (NW - 1))));
    } else {
      L = 0;
    }
  }
}

void WALK00() { WALKBK(); }

// Keeps the account of file F in two places: a ten-word record in CD-array 10, used while the file
// is open, and a copy in the "ALLOCATE" packet of its head. New files get both, old ones have the
// record loaded from the packet. POS is where the packet stands or shall stand, and is moved on
// only when the packet is created.
void ALMD03(int F, int NWR, int IUNIT, int MAXLEN, std::string_view STATUS, int& POS) {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const std::string key(rtrim(STATUS));
  const int u = s.IW;
  const int L = NWR - 3;
  auto fail = [&](int code) {
    s.IERR = code;
    errorReturn("ALMD03", code, 3, 3, true);
  };
  auto writeRecord = [&](const int* rec) {
    // Each file has ten words in the array: file 3 uses words 31 to 40.
    int ip = 10 * F + 1;
    NCDW01(10, ip, 10, rec);
  };
  auto newPage = [&]() {
    // A zero result stands for failure, with IERR already set, and callers must test it before
    // using the page.
    const int page = IACD03(10, L);
    if (s.IERR < 0) return 0;
    int ip = page;
    CDAC01(10, ip, L, 0);
    return page;
  };
  auto opened = [&](const char* text) {
    if (s.IPSWAL >= 0) line(u, "     MD-FILE" + iw(F, 5) + text);
  };
  if (key == "SCRATCH" || key == "UNKNOWN" || key == "ANY" || key == "NEW" || key == "EMPTY") {
    // Without a positive unit the file gets no account, and POS stays where it was.
    if (IUNIT < 1) return;
    const bool kept = key == "NEW" || key == "EMPTY";
    // A caller may pass the start of the head instead of the place for the packet. The
    // identification packet is then skipped: three label words and a length of 5 give position 9.
    if (kept && POS == 1) {
      int w[6] = {};
      int ip = 1;
      MARS02(F, ip, 6, w);
      const std::string label = headLabel(w);
      if (label.substr(0, 6) == "TEVLIN" || label.substr(0, 7) == "SCRATCH") POS = 4 + w[3];
    }
    const int page = newPage();
    if (page == 0) return fail(-1);
    // The record's word 2 is where the record itself stands in the head,
    // the word after the packet's length word, so that it is rewritten there.
    const int rec[10] = {kept ? 2 : 1, kept ? POS + 4 : 0, 0, 0, NWR + 1, MAXLEN + 1, NWR + 1, page, 0, 0};
    std::vector<int> packet(rec, rec + 10);
    // The length word counts itself and the ten record words. With the three label words before
    // it, the record begins at POS + 4, the value stored in its second word.
    packet.insert(packet.begin(), 11);
    int pos = POS;
    writePair(F, pos, "ALLOCATE", packet);
    POS = pos;
    writeRecord(rec);
    if (s.IERR < 0) return fail(-1);
    opened(" ALLOCATION ACCOUNT OPENED");
    return;
  }
  if (key == "OLD" || key == "READ" || key == "EXTEND") {
    int w[3] = {};
    int rec[10] = {};
    int ip = POS;
    MARS02(F, ip, 3, w);
    bool ok = s.IERR >= 0 && headLabel(w) == "ALLOCATE";
    if (ok) {
      ip = POS + 4;
      MARS02(F, ip, 10, rec);
      ok = s.IERR >= 0;
    }
    // An unreadable packet does not stop the opening: the error is cleared and, as ok is false,
    // the file gets an empty record below.
    if (s.IERR < 0) s.IERR = 0;
    const bool readOnly = key == "READ";
    // Kind 2 is the account of a kept file. Its limit is taken from the present opening, not from
    // the head; reading turns it into kind 3 without a page, other use reserves a fresh page.
    if (ok && rec[0] == 2) {
      rec[5] = std::abs(MAXLEN) + 1;
      if (readOnly) {
        rec[0] = 3;
        rec[7] = 0;
      } else {
        rec[7] = newPage();
        if (rec[7] == 0) return fail(-1);
      }
      writeRecord(rec);
      if (s.IERR < 0) return fail(-1);
      opened(" ALLOCATION ACCOUNT OPENED");
      return;
    }
    if (ok && rec[0] == 1) {
      if (s.IPSWAL >= 0) line(u, "     MD-FILE" + iw(F, 5) + " ALLOCATION ACCOUNT OF A SCRATCH FILE IGNORED");
    }
    // Zeroes replace whatever the array held under this file number, so an earlier file's account
    // is not taken for this one's.
    const int empty[10] = {};
    writeRecord(empty);
    if (s.IERR < 0) return fail(-1);
    return;
  }
  if (key == "RESTART") {
    int w[3] = {}, rec[10] = {};
    int ip = POS;
    MARS02(F, ip, 3, w);
    if (s.IERR < 0 || headLabel(w) != "ALLOCATE") {
      if (s.IERR < 0) s.IERR = 0;
      return;
    }
    ip = POS + 4;
    MARS02(F, ip, 10, rec);
    if (s.IERR < 0) {
      s.IERR = 0;
      return;
    }
    // For a scratch file the record in the array counts, not the one in the head: only its limit
    // is changed, then the words in use are taken from it. Its fifth word is one higher than that
    // count, so 1025 gives 1024. A kept file has its record loaded from the head instead.
    if (rec[0] == 1) {
      int a = 10 * F + 6;
      SCDW00(10, a, MAXLEN + 1);
      int r = 10 * F + 1;
      NCDR01(10, r, 10, rec);
      MRCof(F) = rec[4] - 1;
    } else if (rec[0] == 2) {
      rec[5] = std::abs(MAXLEN) + 1;
      writeRecord(rec);
    }
    if (s.IERR < 0) return fail(-1);
    opened(" ALLOCATION ACCOUNT MODIFIED");
    return;
  }
  blankLines(u, 1);
  line(u, "     UNKNOWN FILE STATUS KEYWORD:" + key);
  fail(-2);
}

namespace {

// An unlisted keyword, "EMPTY" among them, takes the code of the last listed one; known tells the
// caller not to remember it anew.
int codeOf(std::string_view keyword, bool& known) {
  const std::string k(rtrim(keyword));
  known = true;
  if (k == "NEW") return 1;
  if (k == "OLD" || k == "RESTART" || k == "EXTEND") return 2;
  if (k == "ANY" || k == "UNKNOWN") return 3;
  if (k == "SCRATCH") return 5;
  if (k == "READ") return 6;
  known = false;
  return gLastCode;
}

const char* reasonText(int s) {
  switch (s) {
    case -7: return "File space not available.";
    case -10: return "File locked by another user.";
    case -11: return "File not found.";
    case -12: return "File already exist.";
    case -13: return "File could not be created.";
    case -14: return "File specification in error.";
    case -15: return "File protection violation.";
    case -16: return "File rename failed.";
    case -17: return "File name too long.";
    case -18: return "File is protected or read only.";
    default: return nullptr;
  }
}

void maopFailure(int code) {
  gSAFE.IERR = code;
  errorReturn("MAOP02", code, 8, 3, false);
}

// The head could not be read: -204. An identification packet of a wrong
// length or integer type has its own text; any other damage (no head at
// all, a packet without a length, a chain that loops or leaves the file)
// says that the file has no valid head and names it.
void wrongHead(int F, CharRef STATUS, std::string_view name, bool identification = false) {
  // The caller learns of the failure from STATUS as well as from IERR.
  STATUS = "ERROR";
  maopFailure(-204);
  const std::string text =
      identification
          ? " *** Integer data type in file:" + iw(F, 8) + " cannot be processed by this library version."
          : " *** File:" + iw(F, 8) + " has no valid head. Name: " + std::string(rtrim(name));
  line(gSAFE.IW, text);
  Text<131> pl(text);
  PRLN05(pl);
}

}  // namespace

// Each round of the loop opens one file: the arguments are checked, ICAT00 opens the unit, the
// slot words are filled, and then a new head is written or the existing one walked. An extension
// packet in the head starts another round with the next file of the chain. With a negative NWS the
// head is neither written nor read. NAME and STATUS are results too, so their storage must be
// writable.
void MAOP02(int IFILE, int& NWS, int IUNIT, CharRef NAME, CharRef STATUS) {
  note_md_change();
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  // What an earlier open kept of its failure does not explain this one's.
  NoteRenameFailure("", "", 0);
  NoteOpenFailure("", 0);
  const int u = s.IW;
  // Multiples of 2**30 added to the file number are dropped: 2**30+5 means file 5.
  int F = IFILE % (1 << 30);
  bool resultsLabel = false;
  if (F < 1 || F > s.NMDF) {
    blankLines(u, 1);
    line(u, " *** FILE NUMBER IS WRONG" + iw(F, 8) + " MAXIMUM" + iw(s.NMDF, 8));
    return maopFailure(-202);
  }
  int unit = IUNIT;
  // A round ends in the break at the bottom unless an extension was found; F, unit, NAME and
  // STATUS then already describe the next file.
  for (int extensionHops = 0;; ++extensionHops) {
    bool known = false;
    const int code = codeOf(STATUS, known);
    if (known) gLastCode = code;
    const std::string keyword(rtrim(STATUS.view()));
    if (MRCof(F) != 0 && KMAXof(F) != 0) {
      blankLines(u, 1);
      line(u, " *** File is open, IFILE:" + iw(F, 8));
      return maopFailure(-208);
    }
    int size = 0;
    if (NWS == 0) {
      line(u, "     *** NWS=0 I=" + iw(F, 8) + " ILLEGAL FOR STANDARD VERSION ***");
      return maopFailure(-206);
    }
    // NWS 1 stands for the standard record length NWR; a negative value gives its magnitude, so
    // -512 opens with 512 words.
    size = NWS < 0 ? -NWS : (NWS == 1 ? s.NWR : NWS);
    // This step comes before ICAT00, so that a negative result leaves the file unopened.
    if (code == 1 && keyword == "NEW") {
      const int st = DAOP00(NAME.view(), 1);
      if (st < 0) {
        Text<131> pl("     RENAME failed, IER = " + iw(st, 10));
        PRLN05(pl);
        return maopFailure(-205);
      }
    }
    const int indu = 19 * (F - 1) + 1;
    int maxLength = 0, istat = code;
    const int st = ICAT00(indu, size, maxLength, std::abs(unit), NAME.view(), istat, 2);
    if (st < 0) {
      s.IERR = st;
      if (s.IPSWMD != -1) {
        line(u, " *** MD-FILE" + iw(F, 5) + " NOT OPENED. UNIT" + iw(std::abs(unit), 4) + " INDEX" + iw(indu, 4) +
                    " STATUS:" + iw(st, 8));
        line(u, std::string(17, ' ') + " NAME   " + std::string(rtrim(NAME.view())));
        line(u, std::string(17, ' ') + " STATUS " + keyword);
      }
      if (const char* reason = reasonText(st)) line(u, std::string("     ") + reason);
      STATUS = "ERROR";
      // With word 15 back at zero the slot counts as not open, so the same file number can be
      // tried again.
      for (int k = 13; k <= 19; ++k) slotWord(F, k) = 0;
      return;
    }
    if (s.IPSWMD >= 0) {
      line(u, "     MD-FILE" + iw(F, 5) + " OPENED ON UNIT" + iw(std::abs(unit), 4) + " WITH INDEX" + iw(indu, 4) +
                  " MAX LENGTH=" + iw(maxLength, 15) + " WORDS AND BLOCKSIZE=" + iw(size, 6));
      line(u, std::string(17, ' ') + " NAME   " + std::string(rtrim(NAME.view())));
      line(u, std::string(17, ' ') + " STATUS " + keyword);
    }
    // The size may have been changed by ICAT00 and is handed back with the sign of NWS. The value
    // 1 is left as it is and also stored as 1 in word 14.
    if (NWS > 1) NWS = size;
    else if (NWS < 0) NWS = -size;
    slotWord(F, 11) = -1;
    if (slotWord(F, 13) == 0) slotWord(F, 13) = gDhsParameters.NIPRL;
    slotWord(F, 14) = NWS;
    slotWord(F, 15) = maxLength;
    slotWord(F, 16) = indu;
    // Both pointers lead to the file's own entry, which is how an empty buffer chain looks.
    slotWord(F, 17) = slotWord(F, 18) = 19 * F;
    slotWord(F, 19) = 0;
    if (maxLength == 1000000000) {
      blankLines(u, 1);
      line(u, " *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
      return maopFailure(-203);
    }
    // The negative sign marks the file as read only until it is closed; MACL02 then leaves its
    // head alone. A returned istat of 6 has the same effect as the keyword "READ".
    if (keyword == "READ" || code == 6 || istat == 6) slotWord(F, 15) = -maxLength;
    if (istat == 6 && code == 2) {
      MSGPUT("Only Reading is allowed from existing file " + std::string(rtrim(NAME.view())));
      MSGUSE(2);
    }
    // The head is made of buffered records of the MD-file, and a file with negative NWS is used
    // without one.
    if (NWS < 0) return;

    // Word 13 carries a type in its thousands and k below them, so 1004 gives 4. At least 1 is
    // used.
    const int k = std::max(1, slotWord(F, 13) % 1000);
    if (keyword == "NEW") {
      int pos = 1;
      // The count of words in use is still 0 here; updateHead puts in the final one when the file
      // is closed.
      writePair(F, pos, "TEVLIN  ", {5, MRCof(F), k, 1, 0});
      slotWord(F, 13) = 1000 + k;
      std::vector<int> packet(22, 0);
      int l = 0, nw = 0;
      Text<80> name;
      const std::string_view nv = NAME.view();
      // The name is packed over its declared length, at most 80 characters.
      CharRef field(const_cast<char*>(nv.data()), static_cast<int>(std::min<size_t>(nv.size(), 80)));
      TXPK00(field, l, packet.data() + 1, nw, 1);
      // A name of 80 characters packs into 21 words, which with the length word fills the 22
      // reserved above; shorter names leave a shorter packet.
      packet[0] = nw + 1;
      packet.resize(static_cast<size_t>(nw + 1));
      writePair(F, pos, "FILENAME", packet);
      if (unit > 0) ALMD03(F, s.NWR, unit, maxLength, "NEW", pos);
      // An end packet stops later walks, since its label is none of those they follow.
      writePair(F, pos, "IEND    ", {5, 0, 0, 0, 0});
      STATUS = "EMPTY";
    } else if (keyword == "SCRATCH" || keyword == "UNKNOWN" || keyword == "EMPTY") {
      int pos = 1;
      // The keyword itself is the label, and the packet is only three words long: length, words in
      // use and k.
      writePair(F, pos, keyword, {3, MRCof(F), k});
      slotWord(F, 13) = 1000 + k;
      if (unit > 0) ALMD03(F, s.NWR, unit, maxLength, keyword, pos);
      writePair(F, pos, "IEND    ", {5, 0, 0, 0, 0});
      STATUS = "EMPTY";
    } else if (keyword == "OLD" || keyword == "EXTEND" || keyword == "READ" || keyword == "RESTART") {
      // Walk the chain of packets; a revisited position or more than 999
      // packets mean a damaged head.
      MRCof(F) = s.NWR;
      const bool restart = keyword == "RESTART";
      std::set<int> seen;
      int pos = 1;
      bool extend = false;
      for (int count = 0;; ++count) {
        // The bound is NWR until the identification packet supplies the real count. The sum is
        // taken in 64 bits, and a -1 from nextPosition is caught by the test for pos < 1.
        if (count > 999 || !seen.insert(pos).second || pos < 1 ||
            static_cast<long long>(pos) + 5 > static_cast<long long>(MRCof(F)) + 1) {
          wrongHead(F, STATUS, NAME.view());
          return;
        }
        int w[6] = {};
        int ip = pos;
        // Six words cover the label, the packet length in w[3] and the two words that an "IEXT"
        // packet may use as its link.
        MARS02(F, ip, 6, w);
        if (s.IERR < 0) return;
        TXSW00(F, w, 3);
        const std::string label = headLabel(w);
        const int len = w[3];
        const int data = pos + 3;
        // Reads the data packet when its length lies in lo..hi.
        std::vector<int> p;
        auto packet = [&](int lo, int hi, bool identification) {
          // The length comes from the file, so it is tested before it sizes the vector or a read.
          if (len < lo || len > hi) {
            wrongHead(F, STATUS, NAME.view(), identification);
            return false;
          }
          p.resize(static_cast<size_t>(len));
          int at = data;
          MARS02(F, at, len, p.data());
          return s.IERR >= 0;
        };
        if (label.substr(0, 6) == "TEVLIN") {
          if (!packet(3, 10, true)) return;
          // Only files of 4-byte integers (type 1) are read by this library.
          if (len > 3 && p[3] != 1 && !(restart && len >= 5 && p[3] == 2)) {
            wrongHead(F, STATUS, NAME.view(), true);
            return;
          }
          MRCof(F) = p[1];
          slotWord(F, 13) = p[2];
          if (restart && len >= 5 && p[3] == 2) {
            slotWord(F, 13) = p[2] + 2000;
            MRCof(F) = p[2];
          }
          // A file whose words in use do not reach beyond this packet, or beyond the first NWR
          // words, is reported as empty. Only STATUS changes: the walk goes on with the copy in
          // keyword.
          if ((keyword == "OLD" || restart) && (MRCof(F) <= static_cast<long long>(data) + len || MRCof(F) <= s.NWR)) STATUS = "EMPTY";
          pos = nextPosition(data, len);
          continue;
        }
        if (len < 1) {
          // Every packet holds at least its own length word.
          if (label == "IEND    " || restart) break;
          wrongHead(F, STATUS, NAME.view());
          return;
        }
        if (label == "FILENAME") {
          pos = nextPosition(data, len);
          continue;
        }
        // A restart handles the first packet after identification and name, if it is an account,
        // and ends the walk in either case.
        if (restart) {
          if (label == "ALLOCATE") {
            if (unit > 0) ALMD03(F, s.NWR, unit, maxLength, "RESTART", pos);
          }
          break;
        }
        if (label == "ALLOCATE") {
          if (unit > 0) ALMD03(F, s.NWR, unit, maxLength, keyword, pos);
          if (s.IERR < 0) return;
          pos = nextPosition(data, len);
          continue;
        }
        if (label == "RESULTS ") {
          resultsLabel = true;
          if (s.IPSWMD > 0) line(u, "     MD-FILE" + iw(F, 5) + " Is Tevlin direct access Results file.");
          pos = nextPosition(data, len);
          continue;
        }
        if (label.substr(0, 4) == "IEXT") {
          // The link may point anywhere, so it is not checked here but by the tests at the start
          // of the next round.
          const int target = slotWord(F, 13) / 1000 > 1 ? w[4] : w[5];
          pos = target;
          continue;
        }
        if (label.substr(0, 6) == "EXTEND") {
          if (!packet(6, 30, false)) return;
          const bool ro = keyword == "READ" || code == 6;
          slotWord(F, 15) = ro ? -std::abs(p[1]) : p[1];
          TXSW00(F, p.data() + 5, len - 5);
          // The name is unpacked only when its packed words lie within the packet read.
          int l = 0, nw = 0;
          // Brings the word count into 0..255 for negative words too, before it is compared with
          // the words read.
          const int nameWords = ((p[5] % 256) + 256) % 256;
          if (nameWords <= len - 5) {
            TXPK00(NAME, l, p.data() + 5, nw, 2);
          } else {
            NAME.blank();
          }
          const int link = slotWord(F, 9);
          // A negative link names an extension that is defined but not open. Making it positive
          // marks it open, and MACL02 turns it back. For -57 the next file is 57/19 = 3.
          if (link < 0) {
            slotWord(F, 9) = -link;
            F = -link / 19;
            // F is already the extension here. The negative unit keeps the next round from
            // handling an allocation account, while ICAT00 still gets the magnitude.
            unit = -slotWord(F, 16);
            STATUS = "EXTEND";
            extend = true;
            break;
          }
          blankLines(u, 1);
          line(u, "     Extension file control packet not defined.");
          line(u, "     Unable to open Extension file:" + std::string(rtrim(NAME.view())));
          return maopFailure(-7);
        }
        break;
      }
      if (extend) {
        // The number of rounds is limited too, since extension files could refer to each other in
        // a circle.
        if (F < 1 || F > s.NMDF || extensionHops > s.NMDF) {
          wrongHead(F, STATUS, NAME.view());
          return;
        }
        continue;
      }
    }
    break;
  }
  // Set last, so that it replaces an "EMPTY" or "EXTEND" stored on the way, also when the label
  // was found in an earlier file of the chain.
  if (resultsLabel) STATUS = "RESULTS ";
}

namespace {

// Brings the head of file f up to date: the words in use into the
// identification packet, the account record into its "ALLOCATE" packet.
void updateHead(int f) {
  // Walks the chain as MAOP02 does, but rewrites words in place and never changes a packet's
  // length. A loop, a bad length or an unfamiliar label ends it without an error.
  SAFE& s = gSAFE;
  std::set<int> seen;
  int pos = 1;
  for (int count = 0; count < 999 && seen.insert(pos).second; ++count) {
    if (pos < 1 || static_cast<long long>(pos) + 5 > static_cast<long long>(MRCof(f)) + 1) return;
    int w[6] = {};
    int ip = pos;
    MARS02(f, ip, 6, w);
    if (s.IERR < 0) return;
    const std::string label = headLabel(w);
    const int len = w[3];
    if (len < 1) return;
    if (label.substr(0, 6) == "TEVLIN" || label.substr(0, 7) == "SCRATCH") {
      // Three label words and the length word come first, so the count of words in use stands at
      // pos + 4.
      ip = pos + 4;
      const int words[2] = {MRCof(f), entryWord(19 * f, 10)};
      const bool longForm = slotWord(f, 13) / 1000 > 1 && len > 4;
      MAWS02(f, ip, longForm ? 2 : 1, words);
    } else if (label == "ALLOCATE") {
      // The account is copied back only if array 10 can hold one and its first word is at least 2,
      // which leaves out empty records and scratch files.
      if (s.NCDF > 0 && s.NCDA >= 10 && ICDR00(10, 10 * f + 1) >= 2) {
        int rec[10] = {};
        int ep = 10 * f + 1;
        NCDR01(10, ep, 10, rec);
        ip = pos + 4;
        MAWS02(f, ip, 10, rec);
      }
    } else if (label != "FILENAME" && label != "UNKNOWN ") {
      return;
    }
    pos = nextPosition(pos + 3, len);
    if (pos < 1) return;
  }
}

void closeFailure(int code, const std::string& text) {
  SAFE& s = gSAFE;
  if (!text.empty()) line(s.IW, text);
  // The lower code wins: after -204 a later -2 is printed but IERR stays -204.
  if (s.IERR >= 0 || code < s.IERR) s.IERR = code;
  errorReturn("MACL02", code, 5, 3, true);
}

// Writes the changed buffers of file entry indx and gives them back to the
// free list; false after a failure (reported).
bool releaseBuffers(int indx) {
  SAFE& s = gSAFE;
  int steps = 0;
  for (int c = nextOf(indx); c != indx && c >= gBufferTables.firstBuffer;) {
    // A chain cannot be longer than the pool, so a higher count means that it loops.
    if (++steps > s.numberOfBuffers) {
      closeFailure(-204, " CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + iw(steps, 8));
      return false;
    }
    // The successor has to be read now, because unlinking and relinking below change the links of
    // c.
    const int next = nextOf(c);
    // A positive owner marks a changed buffer. Once IERR is negative no more are written, but they
    // are still given back.
    if (bufOwner(c) > 0 && s.IERR >= 0) {
      const int w = IOUT00(entryWord(indx, 6), s.NWR, bufData(c), bufAddr(c), entryWord(indx, 6));
      if (w < s.NWR) {
        closeFailure(w == -7 ? -7 : -2, " *** Error writing buffer to disk. IST:" + iw(w, 6));
        return false;
      }
    }
    // The hash entry is removed while owner and address are still in the buffer, since its place
    // depends on both.
    if (!hashRemove(c, indx)) {
      const int h = hashOf(indx, bufAddr(c));
      line(s.IW, " MACL02 Undetected error in hashing table.");
      line(s.IW, "        Hash value        " + iw(h, 8));
      line(s.IW, "        Hash table index  " + iw(s.hashTablePosition, 8));
      line(s.IW, "        Hash table entry L" + iw(hashEntry(h), 8));
      line(s.IW, "        Buffer index   LAD" + iw(c, 8));
      line(s.IW, "        NRBUF=" + iw(bufOwner(c), 8));
      line(s.IW, "        Record address" + iw(bufAddr(c), 12));
      TRAC02(3);
      WALK00();
      closeFailure(-255, "");
      return false;
    }
    unlinkBuffer(c);
    linkBefore(c, s.hashTablePosition);
    bufAddr(c) = 0;
    bufOwner(c) = 0;
    bufStamp(c) = 0;
    c = next;
  }
  return true;
}

}  // namespace

// Writes out and empties the buffer pool but closes no file; MACL02 does that afterwards. Pending
// transfers are finished first, then changed buffers are written, and the tables are cleared only
// when both steps succeeded.
void CLOS02() {
  SAFE& s = gSAFE;
  if (s.IERR < 0) return;
  const int u = s.IW;
  if (s.IPSWCD > 0 || s.IPSWMD > 0) {
    blankLines(u, 1);
    line(u, "     ENTERING CLOS02");
  }
  for (int f = 1; f <= s.NMDF; ++f) {
    const int indx = 19 * f;
    // A negative second word means that a transfer may still be running for this entry.
    if (entryWord(indx, 2) < 0 && finishWriteBehind(indx) < 0) {
      blankLines(u, 1);
      line(u, "     ERROR RETURN FROM ICHK00. IST:" + iw(-11, 4) + " UNIT:" + iw(entryWord(indx, 6), 10));
      s.IERR = -11;
      errorReturn("CLOS02", -11);
      return;
    }
  }
  // Every changed buffer goes to its file; then the pool is empty again.
  auto eachBuffer = [&](auto fn) {
    const BufferTables& t = gBufferTables;
    // The pool can lie in two areas, and buffers take NWR + 5 words each. With NWR 1024, an
    // extended area of 10290 words holds 10 of them; of 40 buffers the first 30 are then in the
    // basic area.
    const int basic = t.extendedFirst > 0 ? s.numberOfBuffers - (t.extendedLast - t.extendedFirst + 1) / (s.NWR + 5)
                                          : s.numberOfBuffers;
    for (int k = 0; k < s.numberOfBuffers; ++k) {
      const int b = k < basic ? t.firstBuffer + k * (s.NWR + 5) : t.extendedFirst + (k - basic) * (s.NWR + 5);
      if (!fn(b)) return false;
    }
    return true;
  };
  const bool written = eachBuffer([&](int b) {
    if (bufOwner(b) <= 0) return true;
    const int e = bufOwner(b);
    const int w = IOUT00(entryWord(e, 6), s.NWR, bufData(b), bufAddr(b), entryWord(e, 6));
    if (w < s.NWR) {
      if (w == -7) {
        line(u, "     Unable to extend file when writing.");
        line(u, "     Buffer index" + iw(b, 8) + " File address" + iw(bufAddr(b), 12) + " MRC" + iw(entryWord(e, 9), 12));
        WALK00();
      }
      s.IERR = w == -7 ? -7 : -2;
      return false;
    }
    // The negative owner marks the buffer as written but still assigned, so a second pass would
    // not write it again.
    bufOwner(b) = -e;
    return true;
  });
  // Returning before the clearing keeps the buffers that could not be written, together with their
  // addresses and owners.
  if (!written) {
    errorReturn("CLOS02", s.IERR);
    return;
  }
  // Clear the buffers: every chain empty, every buffer free, no hash entry.
  const int ix = s.hashTablePosition;
  for (int f = 1; f <= s.NMDF; ++f) entryWord(19 * f, 7) = entryWord(19 * f, 8) = 19 * f;
  if (s.NCDF > 0) {
    const int m = masterEntry(), c = cdFileEntry();
    entryWord(m, 7) = entryWord(m, 8) = m;
    entryWord(c, 7) = entryWord(c, 8) = c;
    // The two chain pointers of a CD-array stand in the words just before its record.
    for (int ia = 1; ia <= s.NCDA; ++ia) W(cdRecord(ia) - 2) = W(cdRecord(ia) - 1) = cdRecord(ia);
  }
  // The free list is emptied first; the last pass then links each buffer into it.
  W(ix - 2) = W(ix - 1) = ix;
  clearControlBlockReserve();
  for (int h = 0; h < hashSize(); ++h) hashEntry(h) = 0;
  eachBuffer([&](int b) {
    bufAddr(b) = 0;
    bufOwner(b) = 0;
    bufStamp(b) = 0;
    linkBefore(b, ix);
    return true;
  });
  if (s.IPSWCD > 0 || s.IPSWMD > 0) line(u, "     LEAVING CLOS02");
}

// File 0 closes every open file and the CD files; another number closes that file and the
// extensions opened with it. In both cases heads are updated and buffers written before ICLO00, as
// the unit must still be open for them.
void MACL02(int IFILE) {
  note_md_change();
  SAFE& s = gSAFE;
  const int u = s.IW;
  const int F = IFILE % (1 << 30);
  if (s.IPSWMD > 2) {
    blankLines(u, 1);
    line(u, "     ENTERING MACL02 : IFIL=" + iw(F, 5));
  }
  if (F < 0 || F > s.NMDF) {
    line(u, " *** FILE NUMBER IS WRONG" + iw(F, 8) + " MAXIMUM" + iw(s.NMDF, 8));
    closeFailure(-201, "");
    return;
  }
  int lastWords = 0;
  if (F == 0) {
    // This has to come before CLOS02, so that the changed heads are written with the other
    // buffers. Files open for reading or with negative NWS are passed over.
    for (int f = 1; f <= s.NMDF; ++f) {
      if (KMAXof(f) > 0 && slotWord(f, 14) >= 0 && MRCof(f) > 5) updateHead(f);
    }
    CLOS02();
    for (int f = 1; f <= s.NMDF; ++f) {
      if (KMAXof(f) == 0) continue;
      // Kept for the closing message before the words are cleared: -1 for read only, 0 for
      // negative NWS, else the words in use.
      lastWords = KMAXof(f) < 0 ? -1 : (slotWord(f, 14) < 0 ? 0 : MRCof(f));
      if (ICLO00(slotWord(f, 16)) < 0) closeFailure(-2, " *** Error writing buffer to disk. IST:" + iw(-1, 6));
      slotWord(f, 15) = 0;
      slotWord(f, 19) = 0;
    }
    if (s.NCDF > 0) {
      ICLO00(entryWord(masterEntry(), 6));
      ICLO00(entryWord(cdFileEntry(), 6));
      entryWord(masterEntry(), 5) = entryWord(cdFileEntry(), 5) = 0;
      // From here on the CD-arrays count as not set up, so CLOS02 and updateHead skip them.
      s.NCDF = 0;
    }
  } else {
    int f = F;
    // Follows the extension links; the limit on hops ends a circular chain.
    for (int hops = 0; f >= 1 && f <= s.NMDF && hops <= s.NMDF; ++hops) {
      if (KMAXof(f) == 0) {
        // The code is positive, so calls that stop on a negative IERR still work after closing a
        // file that was not open.
        if (s.IERR >= 0) s.IERR = 209;
        if (s.IPSWMD >= 0) {
          line(u, " *** MD-FILE" + iw(f, 5) + " IS NOT OPEN.     NIPREA" + iw(slotWord(f, 13), 4) + " MRC" +
                      iw(MRCof(f), 12) + " KMAX" + iw(0, 12));
        }
        MRCof(f) = 0;
        break;
      }
      lastWords = KMAXof(f) < 0 ? -1 : (slotWord(f, 14) < 0 ? 0 : MRCof(f));
      if (slotWord(f, 14) >= 0) {
        if (KMAXof(f) > 0 && MRCof(f) > 5) updateHead(f);
        const int indx = 19 * f;
        if (entryWord(indx, 2) < 0 && finishWriteBehind(indx) < 0) {
          closeFailure(-211, " *** Error from finish of asyncronous transfer. IST:" + iw(-11, 6));
        }
        releaseBuffers(indx);
      } else {
        // A file with negative NWS has control blocks to give back instead of buffers.
        releaseControlBlocks(19 * f);
      }
      if (ICLO00(slotWord(f, 16)) < 0) closeFailure(-2, " *** Error writing buffer to disk. IST:" + iw(-1, 6));
      slotWord(f, 15) = 0;
      slotWord(f, 19) = 0;
      const int link = slotWord(f, 9);
      if (link <= 0) break;
      // Back to the negative form that MAOP02 expects for a closed extension: 57 becomes -57, and
      // file 3 is closed next.
      slotWord(f, 9) = -link;
      f = link / 19;
    }
  }
  if (s.IPSWMD >= 1) {
    blankLines(u, 1);
    line(u, "     LEAVING MACL02 : NW=" + iw(lastWords, 8));
  }
}
