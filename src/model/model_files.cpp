// Readers of the model files: the top superelement's file, one lower-level
// superelement's file and a superelement's load file, each copied into the
// scratch model store through the results-file layer; the opening of a FEM
// file in the form its first record can be read in.
#include <algorithm>
#include <string>

#include "frame/files.h"
#include "frame/message.h"
#include "model/model_store.h"
#include "model/toolkit.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "results/results_files.h"

namespace {

constexpr int kLongerThanBuffer = 7304;

std::string number(int n) { return std::to_string(n); }

bool isFem(std::string_view kind) { return text_eq(text_sub(kind, 1, 3), "FEM"); }
bool isQvx(std::string_view kind) { return text_eq(text_sub(kind, 1, 3), "QVX"); }
bool isQvb(std::string_view kind) { return text_eq(text_sub(kind, 1, 3), "QVB"); }

// The reader's report of a file it cannot read: the I/O status text,
// "Cannot read" and the full name.
void cannotRead(int iostat, std::string_view fullName) {
  MSGOPR(iostat);
  MSGTXT(2, "Cannot read");
  MSGTXT(1, rtrim(fullName));
  MSGUSE(2);
}

// Names a model file whose copy failed and says where its reading stopped:
// an empty file, a file cut short (no IEND record) after its last line or
// record, or the end of a whole file. A record's name is in its first 8
// characters (blank on the continuation lines of a formatted file).
void reportStop(int unit, std::string_view fullName, bool formatted) {
  // A field that could not be read names the line that holds it.
  const std::string field = formatted ? ReadFieldText(unit) : std::string();
  if (!field.empty()) {
    const size_t colon = field.find(": ");
    MSGPUT("READING OF MODEL FILE " + std::string(rtrim(fullName)) + " FAILED AT " + field.substr(0, colon + 1));
    MSGPUT(field.substr(colon + 2));
    MSGUSE(-1);
    return;
  }
  int records = 0;
  std::string last;
  bool ended = false;
  rio::rewind(unit);
  for (;;) {
    std::string name;
    if (formatted) {
      if (rio::read_line(unit, name) != 0) break;
      name.resize(std::min<size_t>(name.size(), 8));
    } else {
      Text<8> field;
      const int ios = rio::uread(unit, std::initializer_list<rio::Item>{rio::Item(field)});
      if (ios != 0 && ios != rio::IOS_TOO_MUCH_DATA) break;
      name = field.view();
    }
    ++records;
    const std::string_view key = rtrim(name);
    if (key.empty()) continue;
    last = key;
    ended = key == "IEND";
  }
  const std::string file(rtrim(fullName));
  const std::string where = (formatted ? "LINE " : "RECORD ") + std::to_string(records);
  if (records == 0) {
    MSGPUT("MODEL FILE " + file + " IS EMPTY");
  } else if (!ended) {
    MSGPUT("MODEL FILE " + file + " IS CUT SHORT: READING STOPPED AT ITS END,");
    MSGPUT("AFTER " + where + " (IN A " + last + " RECORD), WITHOUT AN IEND RECORD");
  } else {
    MSGPUT("READING OF MODEL FILE " + file + " FAILED; ITS IEND RECORD ENDS " + where);
  }
  MSGUSE(-1);
}

// Closes the model unit; a failed close is reported and changes nothing.
void closeUnit(int unit) {
  int ios = 0;
  CLSUNT(unit, ios);
  if (ios != 0) {
    MSGOPR(ios);
    MSGUSE(1);
  }
}

// The store (md-file) as input and output of the layer.
int storeBothSides(int mdFile, int printLevel) {
  int in = mdFile, out = mdFile, ierr = 0;
  SRES73(in, "TEVLIN", out, "TEVLIN", printLevel, ierr);
  return ierr;
}

// Releases the slot of the model unit as input.
void releaseUnit(int unit, int printLevel) {
  int in = -unit, out = 0, ierr = 0;
  SRES73(in, "FORMATTED", out, "DEFAULT", printLevel, ierr);
}

// Opens a QVX or QVB file of stem `stem` for reading.
void openResultsFile(std::string_view prefix, std::string_view stem, std::string_view kind, int unit,
                     CharRef fullName, int& iostat) {
  Text<20> ext;
  QVXEXT(kind, ext);
  CATNAM(prefix, stem, ext.view(), fullName);
  FILIDN("PUT-IDENT", isQvx(kind) ? "RESULT-FILE+QVX" : "RESULT-FILE+QVB", prefix, fullName.view());
  OPNRED(unit, prefix, stem, ext.view(), "OLD", isQvx(kind) ? "FORMATTED" : "UNFORMATTED", iostat);
}

// Type number of a superelement reference from its HIERARCH record (value
// 3), for reference 1 without one from IDENT (value 3); 0 when neither.
int typeOfReference(int reference) {
  float buffer[8] = {};
  int nw = 0, len = 8, ierr = 0;
  int ref = reference;
  GRES73("HIERARCH", nw, &ref, 1, buffer, len, ierr);
  if ((ierr == 0 || ierr == kLongerThanBuffer) && nw >= 3) return nint_sat(buffer[2]);
  if (reference != 1) return 0;
  int sel = 1;
  CSEL73(sel, ierr);
  nw = 0;
  len = 8;
  Text<8> name = "IDENT";
  RWND73("IDENT", 0, ierr);
  GREC73(name, nw, buffer, len, ierr);
  if ((ierr == 0 || ierr == kLongerThanBuffer) && nw >= 3) return nint_sat(buffer[2]);
  return 0;
}

// "Reading" and the name (when asked), then the copy of the input's data
// groups with option `option`, saved under reference and released; the
// positive statuses of the layer are conditions. ierr 0 or the failure.
void copyAndSave(int option, int reference, bool report, std::string_view fullName, int& ierr) {
  if (ierr == 0 && report) {
    MSGPUT("Reading");
    MSGTXT(1, rtrim(fullName));
    MSGUSE(0);
  }
  if (ierr == 0) MRES73(option, ierr);
  if (ierr > 0) ierr = 0;
  if (ierr == 0) PSEL73(reference, ierr);
  if (ierr > 0) ierr = 0;
  if (ierr == 0) RSEL73(ierr);
}

}  // namespace

void QVXOPN(std::string_view prefix, std::string_view stem, int number_, CharRef form, int unit, int printLevel,
            CharRef fullName, int& iostat) {
  const std::string name = std::string(rtrim(stem)) + (number_ > 0 ? number(number_) : std::string());
  Text<20> ext;
  QVXEXT("FEM", ext);
  CATNAM(prefix, name, ext.view(), fullName);
  const std::string asked(rtrim(form.view()));
  for (;;) {
    FILIDN("PUT-IDENT", "FEM-FILES", prefix, fullName.view());
    OPNFIL(unit, prefix, name, ext.view(), "OLD", rtrim(form.view()), iostat);
    if (iostat != 0) return;
    const bool formatted = text_eq(form.view(), "FORMATTED");
    Text<8> recordName;
    float v[4] = {};
    if (formatted) {
      iostat = rio::readf(unit, "(A8,4E16.8)", recordName, v[0], v[1], v[2], v[3]);
    } else {
      iostat = rio::uread(unit, std::initializer_list<rio::Item>{rio::Item(recordName), rio::Item(v[0]),
                                                                 rio::Item(v[1]), rio::Item(v[2]), rio::Item(v[3])});
      // A first record shorter than a name and four values is still a record.
      if (iostat == rio::IOS_TOO_MUCH_DATA) iostat = 0;
    }
    if (iostat <= 0) {
      rio::rewind(unit);
      iostat = 0;
      return;
    }
    if (!text_eq(form.view(), asked)) {
      // Both forms failed on the first record: the unit is closed again.
      closeUnit(unit);
      return;
    }
    if (printLevel > 0) {
      MSGPUT(rtrim(fullName.view()));
      MSGTXT(1, "is not a");
      MSGTXT(1, rtrim(form.view()));
      MSGTXT(1, "file.");
    }
    form = formatted ? "UNFORMATTED" : "FORMATTED";
    if (printLevel > 0) {
      MSGTXT(1, "Trying");
      MSGTXT(1, rtrim(form.view()));
      MSGTXT(1, "read instead.");
      MSGUSE(0);
    }
    closeUnit(unit);
  }
}

void QVXREH(std::string_view prefix, std::string_view stem, int superelement, std::string_view kind,
            std::string_view loadOption, int mdFile, int unit, int printLevel, int& IERR) {
  IERR = 0;
  const int lpr = std::max(printLevel - 2, 0);
  Text<11> form;
  Text<512> fullName;
  int ios = 0;
  if (isFem(kind)) {
    form = "FORMATTED";
    QVXOPN(prefix, superelement > 0 ? std::string_view("T") : stem, superelement, form, unit, 0, fullName, ios);
  } else if (isQvx(kind) || isQvb(kind)) {
    form = isQvx(kind) ? "FORMATTED" : "UNFORMATTED";
    Text<256> name;
    if (superelement >= 1) {
      int ierr = 0;
      QVXNAM(1, superelement, name, ierr);
    } else {
      name = stem;
    }
    openResultsFile(prefix, rtrim(name.view()), kind, unit, fullName, ios);
  } else {
    MSGPUT("QVXREH called with illegal FILTYP:");
    MSGTXT(1, rtrim(kind));
    MSGTXT(1, ". It must be FEM, QVX or QVB.");
    MSGUSE(5);
    IERR = -1;
    return;
  }
  if (ios != 0) {
    cannotRead(ios, fullName.view());
    IERR = -1;
    return;
  }
  int in = unit, out = mdFile, ierr = 0;
  SRES73(in, rtrim(form.view()), out, "TEVLIN", lpr, ierr);
  if (ierr == 0 && printLevel == 1) {
    MSGPUT("Reading");
    MSGTXT(1, rtrim(fullName.view()));
    MSGUSE(0);
  }
  if (ierr == 0) MRES73(2, ierr);
  if (ierr > 0) ierr = 0;  // the end of the copied data
  if (ierr == 0) PSEL73(1, ierr);
  if (ierr > 0) ierr = 0;
  if (ierr != 0) {
    reportStop(unit, fullName.view(), text_eq(form.view(), "FORMATTED"));
    closeUnit(unit);
    releaseUnit(unit, lpr);
    IERR = -1;
    return;
  }
  if (isFem(kind)) {
    closeUnit(unit);
    releaseUnit(unit, lpr);
    if (text_eq(loadOption, "NONE")) {
      if (storeBothSides(mdFile, lpr) != 0) IERR = -1;
    } else {
      int status = 0;
      QVXLOD(prefix, 1, loadOption, mdFile, unit, -printLevel, status);
      if (status < 0) IERR = -1;
    }
    return;
  }
  if (storeBothSides(mdFile, lpr) != 0) {
    closeUnit(unit);
    IERR = -1;
    return;
  }
  int nrec = 0, refs[3] = {}, nref = 0;
  GNRC73("HIERARCH", nrec, refs, nref, ierr);
  if (ierr != 0 && ierr != 7309) {
    closeUnit(unit);
    IERR = -1;
    return;
  }
  if (ierr == 0 && nrec == 1) {
    rio::rewind(unit);
    in = unit;
    out = mdFile;
    SRES73(in, rtrim(form.view()), out, "TEVLIN", lpr, ierr);
    copyAndSave(1, 1, false, fullName.view(), ierr);
    releaseUnit(unit, lpr);
    if (ierr == 0) ierr = storeBothSides(mdFile, lpr);
    if (ierr != 0) IERR = -1;
  }
  closeUnit(unit);
}

void QVXRET(std::string_view prefix, int reference, int type, std::string_view kind, int mdFile, int unit,
            int printLevel, int& IERR) {
  IERR = 0;
  const int lpr = std::max(printLevel - 2, 0);
  if (!isFem(kind) && !isQvx(kind) && !isQvb(kind)) {
    MSGPUT("QVXRET called with illegal FILTYP:");
    MSGTXT(1, rtrim(kind));
    MSGTXT(1, ". It must be FEM, QVX or QVB.");
    MSGUSE(5);
    IERR = -1;
    return;
  }
  if (storeBothSides(mdFile, lpr) != 0) {
    IERR = -1;
    return;
  }
  if (type < 1) {
    int sel = 0, ierr = 0;
    CSEL73(sel, ierr);
    type = typeOfReference(reference);
  }
  Text<11> form;
  Text<512> fullName;
  int ios = 0;
  if (isFem(kind)) {
    form = "FORMATTED";
    QVXOPN(prefix, "T", type, form, unit, 0, fullName, ios);
  } else {
    form = isQvx(kind) ? "FORMATTED" : "UNFORMATTED";
    Text<256> name;
    int ierr = 0;
    QVXNAM(reference, type, name, ierr);
    openResultsFile(prefix, rtrim(name.view()), kind, unit, fullName, ios);
  }
  if (ios != 0) {
    cannotRead(ios, fullName.view());
    IERR = -1;
    return;
  }
  int in = unit, out = mdFile, ierr = 0;
  SRES73(in, rtrim(form.view()), out, "TEVLIN", lpr, ierr);
  copyAndSave(1, reference, printLevel > 0, fullName.view(), ierr);
  closeUnit(unit);
  releaseUnit(unit, lpr);
  const int back = storeBothSides(mdFile, lpr);
  if (ierr != 0 || back != 0) IERR = -1;
}

void QVXLOD(std::string_view prefix, int reference, std::string_view form, int mdFile, int unit, int printLevel,
            int& IERR) {
  IERR = 0;
  const int lpr = std::max(std::abs(printLevel) - 2, 0);
  if (storeBothSides(mdFile, lpr) != 0) {
    IERR = -1;
    return;
  }
  int sel = 0, ierr = 0;
  CSEL73(sel, ierr);
  int type = typeOfReference(reference);
  if (type < 1) {
    if (printLevel != 0) {
      MSGPUT("IDENT record not found");
      MSGUSE(2);
    }
    type = reference;
  }
  Text<11> f = form;
  Text<512> fullName;
  int ios = 0;
  QVXOPN(prefix, "L", type, f, unit, std::abs(printLevel), fullName, ios);
  if (ios != 0) {
    if (printLevel >= 0) cannotRead(ios, fullName.view());
    IERR = 1;
    return;
  }
  if (reference != 0) {
    sel = reference;
    CSEL73(sel, ierr);
    if (ierr == 7345) ierr = 0;
  }
  int in = unit, out = mdFile;
  if (ierr == 0) SRES73(in, rtrim(f.view()), out, "TEVLIN", lpr, ierr);
  copyAndSave(11, reference, printLevel != 0, fullName.view(), ierr);
  releaseUnit(unit, lpr);
  const int back = storeBothSides(mdFile, lpr);
  closeUnit(unit);
  if (ierr != 0 || back != 0) IERR = -1;
}
