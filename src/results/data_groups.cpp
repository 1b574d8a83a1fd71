// Data-group names and codes: the predefined table, the lookups of a name
// for the output file (LKOU73) and the input file (LKIN73).
#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"

namespace results {

namespace {

// A code of 31, as for GNODE, means record type 3 and NREF 1. The names view string literals, so a
// view handed out by predefinedName stays valid for the whole run.
struct Row {
  std::string_view name;
  int code;  // record type x 10 + NREF
};

// 200 rows; blank rows have code 0.
constexpr Row kPredefined[200] = {
    {"IDENT", 20},    {"CPDATA", 0},    {"DATE", 40},     {"TEXT", 40},     {"GNODE", 31},
    {"GCOORD", 21},   {"GELMNT1", 31},  {"GELREF1", 21},  {"GELTH", 21},    {"GBEAMG", 20},
    {"GIORH", 20},    {"GUSYI", 20},    {"GCHAN", 20},    {"GBOX", 20},     {"GPIPE", 20},
    {"GBARM", 20},    {"GTONP", 20},    {"MISOSEL", 20},  {"MISOPL", 20},   {"MISOHL", 20},
    {"MISOHNL", 20},  {"MISOEML", 20},  {"MISOAL", 20},   {"MORSMEL", 20},  {"MORSSEL", 20},
    {"MAXSPR", 20},   {"MAXDMP", 20},   {"MGSPRNG", 20},  {"MGDAMP", 20},   {"ADDATA", 21},
    {"AMDSTIFF", 3},  {"AMDMASS", 3},   {"AMDDAMP", 3},   {"AMDLOAD", 3},   {"AME", 22},
    {"BNBCD", 21},    {"BLDEP", 51},    {"BQDP", 21},     {"BNDOF", 21},    {"BNTRCOS", 21},
    {"BNDISPL", 52},  {"BNLOAD", 52},   {"BEUSLO", 52},   {"", 0},          {"BEUVLO", 52},
    {"BELLO2", 52},   {"BELOAD1", 52},  {"BNMASS", 51},   {"GELMNT2", 21},  {"GGELDES", 0},
    {"BSELL", 22},    {"CADATA", 0},    {"GELINT", 21},   {"GCROINT", 21},  {"GECCEN", 21},
    {"GUNIVEC", 21},  {"", 0},          {"GLMASS", 20},   {"GELSTRP", 21},  {"ASTR", 0},
    {"BGRAV", 51},    {"BROT", 20},     {"BEISTE", 52},   {"BELFIX", 21},   {"BNTEMP", 52},
    {"BNINCO", 52},   {"BNACCLO", 52},  {"MORSSOL", 20},  {"MTRSOL", 21},   {"MTRMEL", 21},
    {"MTRSEL", 21},   {"BNWALO", 22},   {"BEWALO1", 22},  {"BEMASS1", 31},  {"ACFD", 20},
    {"BELLAX", 52},   {"BNLOAX", 52},   {"GDOBO", 20},    {"GLSEC", 20},    {"GIORHR", 20},
    {"GCHANR", 20},   {"GLSECR", 20},   {"MSHGLSP", 20},  {"MGLMASS", 20},  {"MGLDAMP", 20},
    {"MGMASS", 20},   {"MCNT", 20},     {"AMATRIX", 1},   {"", 0},          {"GSETMEMB", 3},
    {"TDNODE", 41},   {"TDELEM", 41},   {"TDRESREF", 41}, {"TDSERIES", 41}, {"TDSUPNAM", 41},
    {"TDSETNAM", 41}, {"TDLOAD", 41},   {"TDSECT", 41},   {"TDMATER", 41},  {"TSLAYER", 41},
    {"HIERARCH", 1},  {"HSUPTRAN", 1},  {"HSUPSTAT", 1},  {"GSLAYER", 21},  {"GSLPLATE", 21},
    {"GSLSTIFF", 21}, {"GSEPSPEC", 21}, {"GECC", 21},     {"GSLSOLID", 21}, {"UNITS", 0},
    {"BRIGDI", 21},   {"BRIGVE", 21},   {"BRIGAC", 51},   {"BEDRAG1", 31},  {"BNIEQ", 51},
    {"GPGDOW", 1},    {"GPGBOX", 1},    {"", 0},          {"", 0},          {"", 0},
    {"AMDDISP", 3},   {"AMDACCL", 3},   {"AMDVELO", 3},   {"AMDFREQ", 1},   {"", 0},
    {"", 0},          {"", 0},          {"", 0},          {"", 0},          {"", 0},
    {"TDSCONC", 41},  {"SCONCEPT", 1},  {"SCONMESH", 1},  {"SCONPLIS", 1},  {"SPROSELE", 1},
    {"SPROSECT", 1},  {"SPROMATR", 1},  {"SPROSEGM", 1},  {"SPROHYDR", 1},  {"SPROCODE", 1},
    {"SPROORIE", 1},  {"SPROECCE", 1},  {"SPROPILE", 1},  {"SPROSOIL", 1},  {"", 0},
    {"", 0},          {"", 0},          {"", 0},          {"", 0},          {"", 0},
    {"RSUMLOAD", 1},  {"RSUMREAC", 1},  {"RSUMMASS", 0},  {"", 0},          {"", 0},
    {"", 0},          {"", 0},          {"", 0},          {"", 0},          {"", 0},
    {"WDRESREF", 1},  {"", 0},          {"", 0},          {"", 0},          {"", 0},
    {"", 0},          {"", 0},          {"", 0},          {"", 0},          {"", 0},
    {"W1PANPRE", 3},  {"W1PANEL", 2},   {"W1MOTION", 2},  {"W1VELOCI", 2},  {"W1ACCELE", 2},
    {"", 0},          {"", 0},          {"", 0},          {"", 0},          {"", 0},
    {"RVFATDAM", 2},  {"TDFATDAM", 41}, {"", 0},          {"", 0},          {"", 0},
    {"", 0},          {"", 0},          {"", 0},          {"", 0},          {"TSOILPRF", 41},
    {"RDSOILDI", 2},  {"RVSOILAY", 2},  {"RDSOIPRF", 1},  {"RVSOILPY", 3},  {"RVSOILQZ", 3},
    {"RVSOILTZ", 3},  {"RVSOILBM", 3},  {"RVSOILDM", 3},  {"RVSOILBS", 3},  {"RDSOIDSP", 1},
};

// The name as the layer compares it: the first 8 characters, trailing blanks dropped.
std::string_view key8(std::string_view name) { return rtrim(text_sub(name, 1, 8)); }

void traceFound(std::string_view idgr, int ind, int nref, int irec) {
  if (st().printSwitch >= 4)
    rio::writef(printUnit(), "(3A,I4,A,I2,A,I2)", "     Pointer table, IDGR: ", idgr, "  IND:", ind,
                "  NREF:", nref, "  IREC:", irec);
}

// LKOU73 also calls this for a group known only from another file, so the line in the listing does
// not prove that the name is in the predefined table.
void tracePredefined(std::string_view idgr, int nref, int irec) {
  if (st().printSwitch >= 4)
    rio::writef(printUnit(), "(3A,I2,A,I2)", "     Predefined data group, IDGR: ", idgr, "  NREF:", nref,
                "  IREC:", irec);
}

void traceUnknown(std::string_view idgr) {
  if (st().printSwitch >= 4) rio::writef(printUnit(), "(2A)", "     Unknown data group type, IDGR: ", idgr);
}

// Group (1..count) of name on file, or 0; a same-named group on another
// file is remembered in other (the last one found).
int findGroup(std::string_view name, int file, int& other) {
  // The first match on the wanted file ends the search, so other may or may not be set by then and
  // counts only when 0 is returned. It is written only on a match elsewhere; otherwise the
  // caller's value stays.
  for (int g = 1; g <= st().groupCount; ++g) {
    const Text<8>& n = st().groupNames[g - 1];
    if (is_blank(n.view()) || key8(n.view()) != name) continue;
    if (dw(indOf(g), IFTAB) == file) return g;
    other = g;
  }
  return 0;
}

// Tells whether a remembered group still answers a lookup. The range is tested before the name is
// read, so a group number of 0 or one beyond the present count is turned down without touching the
// array. The file is compared as well, because the current file may have changed since the group
// was remembered.
bool matches(int group, std::string_view name, int file) {
  if (group < 1 || group > st().groupCount) return false;
  const Text<8>& n = st().groupNames[group - 1];
  return !is_blank(n.view()) && key8(n.view()) == name && dw(indOf(group), IFTAB) == file;
}

// Splits the code of the group's pointer table: 31 gives NREF 1 and IREC 3. Hundreds and above are
// dropped, so 131 gives the same.
void answer(int group, int& IND, int& NREF, int& IREC) {
  IND = indOf(group);
  const int code = dw(IND, NRTAB);
  NREF = code % 10;
  IREC = (code % 100) / 10;
}

}  // namespace

// Rows count from 1, which leaves 0 free for a name not found: IDENT is row 1 and GNODE row 5. The
// position is the row's number, so inserting or moving a row changes the number of those after it.
int predefinedRow(std::string_view name) {
  const std::string_view k = key8(name);
  for (int r = 1; r <= 200; ++r)
    if (kPredefined[r - 1].name == k) return r;
  return 0;
}

// Takes a row from 1 to 200. The 0 that predefinedRow returns for an unknown name has to be caught
// first, as it would read before the table; predefinedName has the same condition.
int predefinedCode(int row) { return kPredefined[row - 1].code; }
std::string_view predefinedName(int row) { return kPredefined[row - 1].name; }

}  // namespace results

using namespace results;

// Tries three sources in turn: a group on the output file, the predefined table, then a group of
// the same name on another file. Only the first gives an IND; the other two give NREF and IREC
// with IND 0 and kNoPointerTable, which tells the caller that the type is known but has no pointer
// table on this file.
void LKOU73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR) {
  IERR = 0;
  IND = 0;
  const std::string_view name = key8(IDGR);
  const int file = outputFile();
  int other = 0;
  int g = 0;
  // Repeated lookups of one name are answered from the last match without a search. Input and
  // output each remember their own, so alternating between LKOU73 and LKIN73 does not push the
  // other's match out.
  const int last = st().outputLastMatch;
  if (matches(last, name, file)) {
    g = last;
  } else {
    if (last >= 1 && last <= st().groupCount && !is_blank(st().groupNames[last - 1].view()) &&
        key8(st().groupNames[last - 1].view()) == name)
      other = last;
    g = findGroup(name, file, other);
  }
  if (g > 0) {
    st().outputLastMatch = g;
    answer(g, IND, NREF, IREC);
    traceFound(IDGR, IND, NREF, IREC);
    return;
  }
  const int row = predefinedRow(name);
  if (row > 0) {
    // Predefined codes have at most two digits, so dividing by 10 is enough for the record type:
    // BLDEP with 51 gives NREF 1 and IREC 5.
    NREF = predefinedCode(row) % 10;
    IREC = predefinedCode(row) / 10;
    IERR = kNoPointerTable;
    tracePredefined(IDGR, NREF, IREC);
    return;
  }
  if (other > 0) {
    // The index belongs to a group on another file and must not reach the caller as one for the
    // output file. It goes into ignored, and IND stays 0.
    int ignored = 0;
    answer(other, ignored, NREF, IREC);
    IERR = kNoPointerTable;
    tracePredefined(IDGR, NREF, IREC);
    return;
  }
  // Unlike LKIN73, this function does not clear the two at the start, so without these lines an
  // unknown name would leave the caller's old values in place.
  NREF = 0;
  IREC = 0;
  IERR = kUnknownGroup;
  traceUnknown(IDGR);
}

// Looks on the input file first, then on the output file, and last in the predefined table. A
// group that exists only on some third file is not used, in contrast to LKOU73: such a name is
// unknown unless it is predefined.
void LKIN73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR) {
  IND = 0;
  NREF = 0;
  IREC = 0;
  IERR = 0;
  const std::string_view name = key8(IDGR);
  const int inFile = inputFile();
  int other = 0;
  int g = 0;
  // The remembered group may be one found on the output file. It then fails this test while the
  // input file is a different one, and the search runs again, so a group since added to the input
  // file takes precedence.
  if (matches(st().inputLastMatch, name, inFile)) {
    g = st().inputLastMatch;
  } else {
    g = findGroup(name, inFile, other);
    // other is needed only for the call; nothing below reads it.
    if (g == 0) g = findGroup(name, outputFile(), other);
  }
  if (g > 0) {
    st().inputLastMatch = g;
    answer(g, IND, NREF, IREC);
    traceFound(IDGR, IND, NREF, IREC);
    return;
  }
  const int row = predefinedRow(name);
  if (row > 0) {
    NREF = predefinedCode(row) % 10;
    IREC = predefinedCode(row) / 10;
    IERR = kNoPointerTable;
    tracePredefined(IDGR, NREF, IREC);
    return;
  }
  IERR = kUnknownGroup;
  traceUnknown(IDGR);
}
