// System identification from the operating system and the installation
// settings from the settings file.
#include "frame/sysinfo.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "frame/args.h"
#include "frame/dates.h"
#include "platform/sysinfo_os.h"

// Filled by the first CFGGET and kept until reset_sysinfo_state, so later changes to the settings
// file are not seen.
constinit ConfigurationTable gConfigurationTable;

namespace {

// Items fetched once per run.
struct SystemItems {
  // Each flag says that its item is already stored; later calls then return the stored copy
  // without asking the system again. haveIdent covers the whole group that SYSIDN builds.
  bool haveComputer = false, haveProcessor = false, haveOs = false, haveUser = false;
  bool haveHost = false, haveIdent = false;
  Text<80> computer, processor, os;
  Text<20> user;
  int host = 0;
  Text<50> installation, identProcessor, identOs;
  int identHost = 0;
  bool upperCase = false;
};
constinit SystemItems gItems;

// The first six digits of today's date CCYYMMDD.
int currentYearMonth() {
  // For 15 March 2024 the text is 20240315 and the result 202403.
  Text<8> today;
  DATYMD(today);
  return std::atoi(std::string(today.sub(1, 6)).c_str());
}

// The line begins with key followed by the character c.
bool keyed(std::string_view line, std::string_view key, char c) {
  // The strict size test keeps line[key.size()] in range; a line that ends right after the key
  // does not match.
  return line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == c;
}

}  // namespace

void LoadSettings() {
  ConfigurationTable& t = gConfigurationTable;
  // Set before the file is tried, so a missing variable or unreadable file leaves an empty table
  // and CFGGET does not try again.
  t.loaded = true;
  t.count = 0;
  const char* file = std::getenv("ORVEX_SETTINGS");
  if (!file || !*file) return;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (t.count < kMaxSettingLines && std::getline(in, line)) {
    // Binary mode can leave the carriage return of a CR LF line end, which would otherwise become
    // part of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines take no table entry, so one between a key line and its continuation lines does
    // not separate them.
    if (is_blank(line)) continue;
    t.lines(++t.count) = line;
  }
}

void ENVGET(std::string_view name, CharRef value) {
  const std::string_view n = rtrim(name);
  value.blank();
  // A name of 80 characters or more is not looked up; the value stays blank.
  if (n.size() >= 80) return;
  const char* v = std::getenv(std::string(n).c_str());
  if (v) value = v;
}

void USRNAM(CharRef name) {
  if (!gItems.haveUser) {
    gItems.user = plat::user_name();
    gItems.haveUser = true;
  }
  name = gItems.user.view();
}

// The mask clears the sign bit, so the id is never negative.
void PROCID(int& id) { id = static_cast<int>(plat::process_id() & 0x7fffffff); }

int HostNumberFrom(const std::vector<std::array<unsigned char, 6>>& addresses, int yyyymm) {
  long long number = 0;
  if (!addresses.empty()) {
    const auto& a = addresses.back();
    // Takes the last address and packs bytes 3, 2, 5 and 4, highest first; clearing the top bit of
    // byte 3 keeps the number within a positive int. Hex bytes 00 11 22 33 44 55 give hex
    // 33225544, which is 857888068.
    number = (static_cast<long long>(a[3] & 0x7f) << 24) + (static_cast<long long>(a[2]) << 16) +
             (static_cast<long long>(a[5]) << 8) + a[4];
  }
  if (number < 0) number = -number;
  // With no address, or when the four bytes used are all zero, the year and month serve as the
  // number.
  return number == 0 ? yyyymm : static_cast<int>(number);
}

void HOSTNO(int& host) {
  if (!gItems.haveHost) {
    gItems.host = HostNumberFrom(plat::hardware_addresses(), currentYearMonth());
    gItems.haveHost = true;
  }
  host = gItems.host;
}

void CMPNAM(CharRef text) {
  if (!gItems.haveComputer) {
    gItems.computer = plat::computer_name();
    gItems.haveComputer = true;
  }
  text = gItems.computer.view();
}

void CPUTYP(CharRef text) {
  if (!gItems.haveProcessor) {
    gItems.processor = plat::processor_type();
    gItems.haveProcessor = true;
  }
  text = gItems.processor.view();
}

void OSVERS(CharRef text) {
  if (!gItems.haveOs) {
    gItems.os = plat::os_version();
    gItems.haveOs = true;
  }
  text = gItems.os.view();
}

void ACCNAM(CharRef text) { text.blank(); }

bool LETCAS() {
  Text<70> value;
  int found = 0;
  CFGGET("GET", "LETTER-CASE", value.c, value.len(), 1, found);
  // Without the setting CFGGET returns ",", so the answer is false.
  return text_eq(value, "UPPER");
}

void SYSIDN(CharRef installation, CharRef processor, CharRef osText, int& host, bool& upperCase) {
  SystemItems& s = gItems;
  // The group is built once from the single-item routines, each of which keeps its own copy too;
  // later calls only copy it out.
  if (!s.haveIdent) {
    Text<50> first;
    int found = 0;
    CFGGET("GET", "INSTALLATION", first.c, first.len(), 1, found);
    Text<80> computer;
    CMPNAM(computer);
    s.installation = std::string(rtrim(first)) + " " + std::string(rtrim(computer));
    Text<80> text;
    CPUTYP(text);
    s.identProcessor = text;
    HOSTNO(s.identHost);
    OSVERS(text);
    s.identOs = text;
    s.upperCase = LETCAS();
    s.haveIdent = true;
  }
  installation = s.installation.view();
  processor = s.identProcessor.view();
  osText = s.identOs.view();
  host = s.identHost;
  upperCase = s.upperCase;
}

void USRIDN(CharRef user, CharRef account, bool& batch) {
  USRNAM(user);
  ACCNAM(account);
  batch = BATCHQ() != 0;
}

void ARGGET(std::string_view name, CharRef value, int& status) {
  value.blank();
  const std::string n(rtrim(name));
  char* text = ArgumentText(n.c_str(), status);
  // The status set by ArgumentText stands, and the value stays blank.
  if (!text) return;
  const std::string_view t(text);
  value = t;
  // -4 reports that the argument is longer than the caller's field.
  if (static_cast<int>(t.size()) > value.len()) status = -4;
  std::free(text);
}

// Counts words from 1, separated by blanks only, not tabs: in "KEY  A B" word 2 is "A". The word
// stays blank when the line has fewer than n, which CFGGET uses as its end test.
void WRDGET(std::string_view line, int n, CharRef word) {
  word.blank();
  size_t p = 0;
  for (int k = 1; p < line.size(); ++k) {
    while (p < line.size() && line[p] == ' ') ++p;
    if (p >= line.size()) return;
    size_t e = p;
    while (e < line.size() && line[e] != ' ') ++e;
    if (k == n) {
      word = line.substr(p, e - p);
      return;
    }
    p = e;
  }
}

void CFGGET(std::string_view mode, std::string_view key, char* values, int valueLength, int maxCount,
            int& foundCount) {
  foundCount = 0;
  if (!values || valueLength <= 0 || maxCount <= 0) return;
  // Slots count from 1 and lie end to end without terminators: with a length of 70, slot 2 begins
  // at values + 70.
  auto slot = [&](int k) { return CharRef(values + static_cast<size_t>(k - 1) * valueLength, valueLength); };
  for (int k = 1; k <= maxCount; ++k) slot(k).blank();
  if (!gConfigurationTable.loaded) LoadSettings();
  const ConfigurationTable& t = gConfigurationTable;
  const std::string_view k0 = rtrim(key);
  const std::string_view k = k0.substr(0, std::min<size_t>(k0.size(), 50));
  const std::string_view m = rtrim(mode);

  // Collects the first word of every line that begins with the key, until the slots are full; the
  // key may be just the start of that word.
  if (m == "IDENTS") {
    for (int i = 0; i < t.count && foundCount < maxCount; ++i) {
      const std::string_view line = t.lines(i + 1).view();
      if (line.substr(0, k.size()) != k) continue;
      const size_t blank = line.find(' ');
      slot(++foundCount) = line.substr(0, blank);
    }
  } else if (m == "GET-TAIL") {
    for (int i = 0; i < t.count; ++i) {
      const std::string_view line = t.lines(i + 1).view();
      if (!keyed(line, k, ':')) continue;
      std::string_view tail = line.substr(k.size() + 1);
      // A tail that begins with a blank is kept whole, otherwise it ends at its first blank: "KEY:
      // A B" gives " A B", but "KEY:A B" gives "A".
      if (tail.empty() || tail[0] != ' ') tail = tail.substr(0, tail.find(' '));
      slot(1) = tail;
      foundCount = 1;
      break;
    }
  } else {
    for (int i = 0; i < t.count; ++i) {
      if (!keyed(t.lines(i + 1).view(), k, ' ')) continue;
      int n = 0;
      Text<70> word;
      // Words after the key on its own line, then on each continuation line.
      for (int w = 2; n < maxCount; ++w) {
        WRDGET(t.lines(i + 1).view(), w, word);
        if (is_blank(word)) break;
        slot(++n) = word.view();
      }
      // A line with a blank in column 1 continues the one above: "KEY A B" followed by "  C" gives
      // A, B and C. The next line that starts in column 1 ends the list.
      for (int j = i + 1; j < t.count && n < maxCount && t.lines(j + 1).col(1) == ' '; ++j) {
        for (int w = 1; n < maxCount; ++w) {
          WRDGET(t.lines(j + 1).view(), w, word);
          if (is_blank(word)) break;
          slot(++n) = word.view();
        }
      }
      for (int s = n; s >= 1; --s) {
        if (!is_blank(slot(s))) {
          foundCount = s;
          break;
        }
      }
      // Only the first line with the key counts; later ones are ignored.
      break;
    }
  }
  // In every mode a slot without a value leaves as ",", so callers compare with a comma, not a
  // blank. foundCount does not include the slots filled up this way after the last word.
  for (int s = 1; s <= maxCount; ++s) {
    if (is_blank(slot(s))) slot(s) = ",";
  }
}

void reset_sysinfo_state() {
  gItems = SystemItems{};
  // The next CFGGET then reads the settings file again; a count of 0 already hides the old lines.
  gConfigurationTable.loaded = false;
  gConfigurationTable.count = 0;
}
