// The TEVLIN data-handling library: control block, parameters and the
// routines other subsystems call. Statuses: 0 or positive success, negative
// failure; the library's global error flag is SAFE.IERR (negative once the
// storage system has failed; every storage routine then returns at once).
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

// Capacities of the arrays behind LENGT, NWORK and NIWORK (words).
constexpr int kWorkAreaCapacity = 1000000;
constexpr int kRealWorkCapacity = 1201000;
constexpr int kIntWorkCapacity = 1000000;

// Parameters of the library outside SAFE (set and read by name with IDHS00).
struct DhsParameters {
  int NWS = 64;
  int DIRTRA = 16000;   // direct-transfer threshold (words)
  int LENEXT = 0;       // extended buffer area (numbers of NBYIN bytes)
  int NBYIN = 8;        // bytes per number
  int NIPRL = 1;        // words per real of new MD-files
  bool LMASY = false;
  bool LASY = false;    // write-behind in the buffer routines
  bool LZERO = true;    // clear files when they are extended
  int IZERO = 0;        // value written when clearing
  int FSAVE = 0, MEMA = 0, MEMH = 0, MEMR = 0, MEMP = 0, MEMV = 0;
  float extendedGB = 0.0f;  // LENEXT x 2^-27
};
extern DhsParameters gDhsParameters;

// Initialisation counter and option flag word of the library.
struct DhsInitState {
  int count = 0;
  int flags = 0;
};
extern DhsInitState gDhsInitState;

// Library work arrays lent to the fill and save routines: the real work area
// (NWORK words) and the integer work area (NIWORK words).
struct DhsWorkArrays {
  int WORK[kRealWorkCapacity] = {};  // 4-byte words (reals kept as their bits)
  int IWORK[kIntWorkCapacity] = {};
};
extern DhsWorkArrays gDhsWorkArrays;

// ------------------------------------------------------------ parameters
// Sets (IOPT 1) or gets (IOPT 2) the parameter named CPAR.
void IDHS00(std::string_view CPAR, int& IPAR, int IOPT);
// Integer data type, words per real and block size in reals of MD-file I.
int MDIP02(int I);
int MDPR02(int I);
int NWSI02(int I);
// Initialisation counter and option flag word.
void INCR00();
int NCNT00();
int IFLG00();
// Library identification (fields of 7, 100, 7, 50, 100 and 11 characters).
void TEVLIND(CharRef NAME, CharRef TITLE, CharRef VERSION, CharRef TEXT1, CharRef TEXT2, CharRef DATE);
// The 30-character version text "TEVLIN 8.4-02 /dd-MON-yyyy/DP ".
void dhsVersionText(CharRef text);

// ------------------------------------------------------------ file catalogue
// Opens a file by name, unit, sector length NWS and status (1 NEW, 2 OLD,
// 3 UNKNOWN, 5 SCRATCH, 6 READ) as sequential (IORG 1) or direct-access
// (IORG 2) file with its channel record at work-area word INDU. Returns 0 or
// a negative code; ISTAT returns 3 data, 4 new/empty, 5 scratch, 0 empty
// OLD/READ, 6 swapped file opened OLD (read only). The system error of a
// named direct-access file's open is kept for the frame's OpenFailureReasons.
int ICAT00(int INDU, int NWS, int& MXPHYS, int IU, std::string_view CNAME, int& ISTAT, int IORG);
// Opens a scratch file at the next free word; IU < 0 sequential on unit
// |IU|, else direct access; IU returns the INDU of the slot.
int ICSC00(int& IU, int NWS, int& MXPHYS);
// Byte-order state of file index IFILE (IVAL 0 gets, other values set).
int ISWP00(int IVAL, int IFILE);
// Swaps the characters of a packed text read from a swapped file back;
// returns the text's word count when swapped, else 0.
int TXSW00(int IFILE, int* TEXT, int textWords = 21);
// Moves an existing file to name.bak before a NEW open: 0 or -205; a failed
// move is kept for the frame's OpenFailureReasons.
int DAOP00(std::string_view CNAME, int ISTAT);

// ------------------------------------------------------------ channels
// Whole-sector transfers of the file whose channel record is at INDU
// (a negative INDU reverses the direction); INDT receives the word count.
int IOUT00(int INDU, int NW, int* BUF, int IADR, int INDT);
int IINP00(int INDU, int NW, int* BUF, int IADR, int INDT);
int ITPO00(int INDU, int* BUF);
int ITPI00(int INDU, int* BUF);
int ITPR00(int INDU);
int ITPB00(int INDU);
int ICOM00(int INDU);
int ICLO00(int INDU);
int IBEG00(int INDU);
int IWAT00(int INDU);
int ICHK00(int INDU, int INDT);
int ILEN00(int INDU);

// ------------------------------------------------------------ messages
// "ROUTINE CMSG00 CALLED:" and the text on the print unit IW.
void CMSG00(std::string_view TEXT);
// Prints the line on unit 6 (at most 131 characters after a blank) and blanks it.
void PRLN05(CharRef LINE);

// ------------------------------------------------------------ time report
// Real-clock, CPU and channel times in seconds (mode 0 prints nothing).
void TIME00(float& realTime, float& cpuTime, float& channelTime, int mode);

// ------------------------------------------------------------ CD-arrays
// Opens the master and CD files (NCDA < 0: restart, made positive).
void CDOP00(int& NCDA, int NWR, const int* MCDFU);
// Element IP of CD-array IA.
int ICDR00(int IA, int IP);
// Element IP := IVAL; IP advances by 1.
void SCDW00(int IA, int& IP, int IVAL);
// NW elements from IP (advanced past them).
void NCDR01(int IA, int& IP, int NW, int* IBUF);
void NCDW01(int IA, int& IP, int NW, const int* IBUF);
// NW elements from IP set to ICD.
void CDAC01(int IARR, int& IP, int NW, int ICD);
// A new area of NW elements of CD-array IARR (NW 0: the current pointer).
int IACD03(int IARR, int NW);
// Releases the last area allocated in CD-array IARR.
void RECD03(int IARR, int IP, int NW);
// Offset of element IP in its block, the block in a buffer of record IREC's
// chain; a negative status on failure.
int IWRB01(int IA, int IP, int IREC);

// ------------------------------------------------------------ allocation
// Allocates NW reals (IAMD03) or words (IAMS03, IAMI03) on MD-file |IFILE|
// (IFILE < 0: later files of the same kind too); IFILE returns the file
// used. Result: the area's pointer; IERR 0, 3 (fallback) or negative.
int IAMD03(int& IFILE, int NW);
int IAMS03(int& IFILE, int NW);
int IAMI03(int& IFILE, int NW);
// Releases an area: IERR 0, 1 (not allocated), 2 (no allocation), negative.
void REMD03(int IFILE, int IP, int NW);
void REMS03(int IFILE, int IP, int NW);
void REMI03(int IFILE, int IP, int NW);
// Account print, new slot, free area entry.
void DUMP03(int IFILE);
void SLOT03(int IFILE);
void FREE03(int IFILE, int START, int END);
// Creates the allocation account (CD-array 10) at the library's opening.
void ALOP03(int NWR, const int* MMDFU, const int* MAXLEN);
// Writes the real E or the integer I into NW words of MD-file IFILE from IP (advanced).
void MDAC02(int IFILE, int& IP, int NW, float E);
void MDCI02(int IFILE, int& IP, int NW, int I);
// Highest word written: IOP 1 MD-file, 2 save file, 3 CD store file, 4+ CD-array.
int IFNW03(int IFA, int IOP);
// Returns a transfer control block: its word 1, or -1 on a chain error.
int IARL02(int INDX);

// ------------------------------------------------------------ file heads
// Packs TEXT (IOP 1: its whole declared length, at most 80 characters) into
// IWORDS or unpacks IWORDS into TEXT (IOP 2); L characters, NW words.
void TXPK00(CharRef TEXT, int& L, int* IWORDS, int& NW, int IOP);
// Opens MD-file IFILE modulo 2^30 by status keyword: NWS block-size request
// (in/out), IUNIT > 0 attaches the allocation account, NAME the file name
// (an extension file's name comes back in it), STATUS keyword in, result
// keyword out ("EMPTY", "RESULTS ", "ERROR", ...). Result in IERR.
void MAOP02(int IFILE, int& NWS, int IUNIT, CharRef NAME, CharRef STATUS);
// Closes MD-file IFILE modulo 2^30 and its extensions; 0 closes all
// MD-files and the CD files after writing the heads and the pool.
void MACL02(int IFILE);
// Writes every changed buffer and clears the pool.
void CLOS02();
// Attaches the allocation account of MD-file F at head position POS.
void ALMD03(int F, int NWR, int IUNIT, int MAXLEN, std::string_view STATUS, int& POS);
// The library's walk-back hook.
void WALK00();

// ------------------------------------------------------------ opening
// Opens the library: NCDA CD-arrays (negated on restart), NMDF MD-file
// slots, NSF save files (negative: restart), NWR sector size (in/out).
void OPEN00(int& NCDA, int NMDF, int& NSF, int& NWR, int* MNWSR, const int* MNWS, const int* MCDFU,
            const int* MMDFU, const int* MSFU);
// Opens or reserves save files 1..NSF (MSFU > 0 sequential on that unit,
// < 0 direct access, 0 reserved); MNWSR returns the block sizes settled.
void SAOP00(int NSF, int* MNWSR, const int* MSFU);
// Updates the allocation account of an earlier run on restart.
void ALRE03(int NWR, const int* MMDFU, const int* MAXLEN);

// ------------------------------------------------------------ supermatrices
// Allocates the blocks of the supermatrix described at (MDI, IPMDI) on
// MD-file |IFILE| (IFILE < 0: a later file may take all of them).
void ALSM03(int MDI, int IPMDI, int& IFILE);
// Releases the blocks, the directory and the descriptor.
void RESM03(int MDI, int IPMDI);
// Entry number of block (I, K) of M x N partitions (IOPT < 2 column-major).
int INDX29(int I, int K, int M, int N, int ITYP, int IOPT, int& IERRX);
// Copies the descriptor into the integer work area from IP; NEXT after it.
void MDIR29(int MDI, int IPMDI, int& IP, int& NEXT);
// Prints of the control data, of a supermatrix and of a descriptor.
void DMCD05(int MDI, int IPMDI, int IOPT);
void PSMS05(int MDI, int IPMDI, int IOP, int& NSTORE, int& NALLOC);
void PMDI05(const int* DESCR);

// ------------------------------------------------------------ element types
// Element-type control block: the superelement list (IAS array) of NSEL
// entries of NIAS words (at most 10) from word 1 of CD-array IASCD.
struct ISELTY {
  int NIAS = 4;
  int NSEL = 0;
  int IASCD = 43;
};
extern ISELTY gISELTY;
// Releases the MARS entry at IP38 of CD-array 38 with its supermatrices.
void RMAR03(int IP38);
// Position of the superelement-list entry whose word 2 is ICODE, or 0.
int ETYP09(int ICODE);
// Prints the superelement list; IERRX -1 or -2 on failure, else unchanged.
void PIAS05(int& IERRX);
// Saves element type IELT by its element-type mask on save file |IFLAG|
// (negative: MD data left out). Result in IERR.
void STYP04(int IELT, int NMASK, const int* MASK, int IFLAG);
// Loads the element-type data of the current record (mask in the record
// control data); IELT negative: a superelement record. Result in IERR.
void LTYP04(int IELT, int IAF, int IFILE, int IFLAG);
// Saves or loads one code of 101 to 107 from MASK (the current code on);
// IAMASK returns the mask words the code used.
void SSES09(int IELT, const int* MASK, int& IAMASK, int IFLAG);
void LSES09(int IELT, const int* MASK, int& IAMASK, int IFLAG);
// Enters the superelement-list entry of IELT read from the record.
void LIAS09(int IELT, int& IPIAS, int& IER);

// ------------------------------------------------------------ save files
// Block layer of the save files: set-up of one save or load call, control
// block, words stored, flush, end marker, record search and words loaded
// (ISTYP 0 array IA, 1 CD-array IF at IP, 2 MD-file IF at IP in reals).
void SADM04(int ISFILE);
void SCON04(const int* MARK, int NMASK, const int* MASK);
void STOR04(int NW, int IF, int& IP, const int* IA, int ISTYP);
void CLOS04();
void SDUM04();
// ICON in: 0 next record, 1 skip the rest, 2 start with the current block;
// out: 0 found, 1 end of file, -1 read failure taken as the end, -2/-3/-4
// found after stray blocks.
void LCON04(int& ICON, int* MARK);
void LOAD04(int NW, int IF, int& IP, int* IA, int ISTYP);
// One block of save file ISFILE: written, read, rewind, back one block,
// check of the last transfer. Result: the channel's status (negative: failure).
int TPWT04(int ISFILE, int* BUF);
int TPRD04(int ISFILE, int* BUF);
int TPRW04(int ISFILE);
int TPMB04(int ISFILE);
int ICHK04(int ISFILE);

// ------------------------------------------------------------ saving and loading
// Saves one record under MARK(2) with the mask on save file |ISFILE|
// (negative: MD data left out). Result in IERR.
void SAVE04(int ISFILE, const int* MARK, int NMASK, const int* MASK);
// Loads every record of save file |IFLAG| matching one of the NPMARK
// positive marks and none of the NNMARK negative ones (MPMARK, MNMARK: 2 words
// each); loaded items listed in CD-array |IAFREE| from IPFREE; NFREE in: the
// load-mode selector, out: words written to the list. IERR 0, 1, 2 or negative.
void ADDF04(int IFLAG, int NPMARK, const int* MPMARK, int NNMARK, const int* MNMARK, int IARR, int IFILE, int IAF,
            int IAFREE, int& IPFREE, int& NFREE);
// Supermatrices, data-type-111 lists and the storage administration on the save file.
void SSPM04(int IARR, int IP, int IFLAG);
void LSPM04(int& IARR, int& IP, int& IFILE);
void SCMD09(int IA, int IP, int NW, int ISTYP, int IFLAG);
void LCMD09(int IA, int ISTYP, int& IPA, int& NWA, int IFLAG);
void SMAC04(int ISFILE);
void LMAC04(int IDATYP);

// Puts every block of the library back to its process-start state and
// closes the files the word layer still holds (tests).
void reset_storage_state();

// ------------------------------------------------------------ buffer pool
// Opens or reserves the MD-file slots (MAXLEN receives each file's maximum
// length); NWR is updated when a file dictates another sector size.
void MDOP00(int NMDF, int& NWR, const int* MNWS, const int* MMDFU, int* MAXLEN);
// Sets up the buffer pool and the hashing table behind the file slots.
void BUOP01();
// Memory-size setting in bytes for the key suffix (0 when not set).
void MSIZ00(std::string_view SUFFIX, int& SIZE);
// Text to integer (STATUS 0, -1 out of range, -2 fraction cut, -3 no digit,
// or the read's error code) and text to double precision.
int TXIN00(std::string_view TEXT, int& STATUS);
double TXDP00(std::string_view TEXT, int& STATUS);
// Committed read-write memory of BYTES; OFFSET is its byte distance from
// BASE (negative when it cannot be had). VMFR00 releases it.
void VMAL00(int BYTES, const void* BASE, long long& OFFSET);
void VMFR00(const void* BASE, long long OFFSET);

// Lookup of the buffer holding word IP (0-based) of owner INDX or a later
// one among N words: b, -b (N = distance to it) or 0.
int IBTS02(int INDX, int IP, int& N);
// A buffer for OWNER (IBUF > 0: that one), most recently used in its chain.
int IBGT02(int OWNER, int ADDR, int IBUF);
// Buffered block read and write of NW words at the 1-based word IP (advanced).
int IBRD02(int INDX, int NW, int* BUF, int& IP);
int IBWT02(int INDX, int NW, const int* BUF, int& IP);
// Writes the changed buffers of MD-file IFILE (and its extensions), brings
// the head up to date and commits the file.
void FLSH02(int IFILE);
// Checks the hashing table against the chains and prints statistics.
void HCHK02();
// One transfer trace event.
void TRAC02(int OP);

// ------------------------------------------------------------ word transfer
// Reals (pointer and count in reals of the file), integers, and words.
void MAWT02(int IFILE, int& IPT, int NW, const float* BUF);
void MARD02(int IFILE, int& IPT, int NW, float* BUF);
// NW reals from the real IPT of buffered MD-file IFILE as MARD02 gives them
// now, with the pool left as it is: a sector the pool holds from its buffer,
// each run of the other sectors in one read from the disk. false (BUF then
// undefined) where MARD02 must do the read: a failed library, a trace that
// prints (IPSWMD above 0, or IPSWMD or IPSWCD at 3 or beyond), a direct-transfer or two-word file, a write still pending,
// words past those written or past the disk's extent, a failed read.
bool MARD02_current(int IFILE, int IPT, int NW, float* BUF);
// Changes of the words of MD-file IFILE: a write to it (or to a file whose
// extension area it is), every opening and closing of an MD-file and every
// reset of the library count. A reader that keeps words it has read from
// IFILE keeps them only while the count stands.
unsigned long long md_change_count(int IFILE);
// An opening, closing or reset: a change of every file.
void note_md_change();
// A write to MD-file IFILE.
void note_md_write(int IFILE);
void MAWI02(int IFILE, int& IPT, int NW, const int* IBUF);
void MARI02(int IFILE, int& IPT, int NW, int* IBUF);
void MAWS02(int IFILE, int& IPT, int NW, const int* BUF);
void MARS02(int IFILE, int& IPT, int NW, int* BUF);
// Checks the pending direct transfers of MD-file IFILE and of its transfer
// control blocks; a checked block is given back to the reserve.
void ICHK02(int IFILE);
// A new transfer control block (a copy of file entry INDX, first in its
// chain, count 0): its index; 0 when none can be had (the pool keeps three
// buffers), or the negative status of the pool when a buffer taken for the
// reserve could not be written back.
int IACB02(int INDX);
