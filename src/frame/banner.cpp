// Start-up banner and the block-letter font.
#include "frame/banner.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "frame/dates.h"
#include "frame/named_values.h"
#include "frame/sysinfo.h"
#include "platform/record_io.h"
#include "platform/text.h"

namespace {

// One glyph: its width and its 7 rows, leftmost column in the highest bit.
struct Glyph {
  char ch;
  int width;
  // Counts from bit width - 1, not from bit 7. In 'K', 6 wide, 0x21 therefore sets columns 1 and
  // 6. A new glyph must keep its bits within its width, since BLKLET tests no higher ones.
  unsigned char rows[7];
};

// The blank has a glyph of its own with no bits set, so a space in a text takes 7 columns instead
// of being skipped.
const Glyph kFont[] = {
    {'A', 7, {0x3E, 0x41, 0x41, 0x7F, 0x41, 0x41, 0x41}},
    {'B', 7, {0x7E, 0x41, 0x41, 0x7E, 0x41, 0x41, 0x7E}},
    {'C', 7, {0x3E, 0x41, 0x40, 0x40, 0x40, 0x41, 0x3E}},
    {'D', 7, {0x7E, 0x41, 0x41, 0x41, 0x41, 0x41, 0x7E}},
    {'E', 7, {0x7F, 0x40, 0x40, 0x7C, 0x40, 0x40, 0x7F}},
    {'F', 7, {0x7F, 0x40, 0x40, 0x7C, 0x40, 0x40, 0x40}},
    {'G', 7, {0x3E, 0x41, 0x40, 0x4F, 0x41, 0x41, 0x3E}},
    {'H', 7, {0x41, 0x41, 0x41, 0x7F, 0x41, 0x41, 0x41}},
    {'I', 7, {0x3E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x3E}},
    {'J', 7, {0x01, 0x01, 0x01, 0x01, 0x41, 0x41, 0x3E}},
    {'K', 6, {0x21, 0x22, 0x24, 0x38, 0x24, 0x22, 0x21}},
    {'L', 7, {0x40, 0x40, 0x40, 0x40, 0x40, 0x41, 0x7F}},
    {'M', 7, {0x41, 0x63, 0x55, 0x49, 0x41, 0x41, 0x41}},
    {'N', 7, {0x41, 0x61, 0x51, 0x49, 0x45, 0x43, 0x41}},
    {'O', 7, {0x3E, 0x41, 0x41, 0x41, 0x41, 0x41, 0x3E}},
    {'P', 7, {0x7E, 0x41, 0x41, 0x7E, 0x40, 0x40, 0x40}},
    {'Q', 7, {0x3E, 0x41, 0x41, 0x41, 0x45, 0x42, 0x3D}},
    {'R', 7, {0x7E, 0x41, 0x41, 0x7E, 0x44, 0x42, 0x41}},
    {'S', 7, {0x3E, 0x41, 0x40, 0x3E, 0x01, 0x41, 0x3E}},
    {'T', 7, {0x7F, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}},
    {'U', 7, {0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x3E}},
    {'V', 7, {0x41, 0x41, 0x41, 0x41, 0x22, 0x14, 0x08}},
    {'W', 7, {0x41, 0x41, 0x41, 0x49, 0x49, 0x49, 0x36}},
    {'X', 7, {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},
    {'Y', 7, {0x41, 0x22, 0x14, 0x08, 0x08, 0x08, 0x08}},
    {'Z', 7, {0x7F, 0x02, 0x04, 0x08, 0x10, 0x20, 0x7F}},
    {'0', 7, {0x1C, 0x22, 0x41, 0x41, 0x41, 0x22, 0x1C}},
    {'1', 5, {0x04, 0x0C, 0x14, 0x04, 0x04, 0x04, 0x1F}},
    {'2', 7, {0x3E, 0x41, 0x01, 0x3E, 0x40, 0x40, 0x7F}},
    {'3', 7, {0x3E, 0x41, 0x01, 0x3E, 0x01, 0x41, 0x3E}},
    {'4', 7, {0x42, 0x42, 0x42, 0x7F, 0x02, 0x02, 0x02}},
    {'5', 7, {0x7E, 0x40, 0x40, 0x7E, 0x01, 0x41, 0x3E}},
    {'6', 7, {0x3E, 0x41, 0x40, 0x7E, 0x41, 0x41, 0x3E}},
    {'7', 7, {0x7F, 0x42, 0x04, 0x08, 0x10, 0x10, 0x10}},
    {'8', 7, {0x3E, 0x41, 0x41, 0x3E, 0x41, 0x41, 0x3E}},
    {'9', 7, {0x3E, 0x41, 0x41, 0x3F, 0x01, 0x41, 0x3E}},
    {'.', 5, {0x00, 0x00, 0x00, 0x00, 0x0E, 0x0E, 0x0E}},
    {' ', 7, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

// Matches the character exactly, and the letters stand in upper case only, so BLKLET folds its
// text to upper case before asking.
const Glyph* glyphOf(char c) {
  for (const Glyph& g : kFont) {
    if (g.ch == c) return &g;
  }
  return nullptr;
}

constexpr int kPageLines = 70;
constexpr int kPageColumns = 131;

// The banner's page image; writes outside it are dropped.
struct PageImage {
  char c[kPageLines][kPageColumns];

  PageImage() {
    for (auto& line : c) std::fill(line, line + kPageColumns, ' ');
  }
  // Lines and columns count from 1. Clipping works character by character, so a text that begins
  // left of the page loses just its head: put(5, -1, "ABCD") leaves C in column 1 and D in column
  // 2. Callers can therefore centre long texts without checking the start column.
  void put(int line, int col, std::string_view text) {
    if (line < 1 || line > kPageLines) return;
    for (size_t k = 0; k < text.size(); ++k) {
      const int j = col + static_cast<int>(k);
      if (j >= 1 && j <= kPageColumns) c[line - 1][j - 1] = text[k];
    }
  }
  void fill(int line, int from, int to, char ch) {
    for (int j = from; j <= to; ++j) put(line, j, std::string_view(&ch, 1));
  }
  // Seven rows of block letters from line, column col.
  void putRows(int line, int col, const std::string& rows, int rowLength) {
    // Writes the full rowLength of each row, blanks included, so whatever stood there before is
    // erased. Anything that shares these lines has to be put afterwards.
    for (int r = 0; r < 7; ++r) {
      put(line + r, col, std::string_view(rows).substr(static_cast<size_t>(r * rowLength), rowLength));
    }
  }
  // Does no range check, unlike put: i must be 1 to kPageLines. The view points into the page
  // image and ends with it.
  std::string_view line(int i) const { return {c[i - 1], kPageColumns}; }
};

// Block letters of text into 7 rows of rowLength characters; width out.
std::string blockRows(std::string_view text, int rowLength, int& width) {
  std::string rows(static_cast<size_t>(7 * rowLength), ' ');
  BLKLET(text, '*', rows.data(), rowLength, width);
  return rows;
}

}  // namespace

void BLKLET(std::string_view text, char fill, char* rows, int rowLength, int& width) {
  width = 0;
  if (!rows || rowLength <= 0) return;
  std::fill(rows, rows + 7 * rowLength, ' ');
  // Starting at -2 puts the first glyph in column 1, as each start is end + 3. For "AB" the glyphs
  // take columns 1-7 and 10-16, and width becomes 16.
  int end = -2;
  for (char ch : rtrim(text)) {
    const Glyph* g = glyphOf(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    if (!g) continue;
    const int start = end + 3;
    // When drawing stops here, width also counts the two-column gap after the last glyph: with
    // rowLength 20, "ABC" would start C in column 19, so it is left out and width is 18.
    if (start + g->width - 1 > rowLength) {
      width = start - 1;
      return;
    }
    for (int r = 0; r < 7; ++r) {
      for (int k = 0; k < g->width; ++k) {
        if ((g->rows[r] >> (g->width - 1 - k)) & 1) rows[r * rowLength + start - 1 + k] = fill;
      }
    }
    end = start + g->width - 1;
  }
  // If no character had a glyph, end is still -2 and the width is reported as 0.
  width = end > 0 ? end : 0;
}

void PRTLIN(int suppress, std::string_view text) {
  if (suppress != 0) return;
  int inputUnit = 0, printUnit = 0;
  IOUNIT(2, inputUnit, printUnit);
  rio::write_line(printUnit, text);
}

// Composes the whole page in memory before writing, because block letters, box sides and the
// two-column information block are not placed in line order. The variables running, info and last
// carry the next free position down the page, so a part that is absent lets the later ones move
// up.
void BANNER(int unit, std::string_view programId, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view releaseDate,
            std::string_view style) {
  const std::string_view word = rtrim(style);
  if (word == "NONE") return;

  Text<20> user;
  Text<80> account;
  bool batch = false;
  // Has to come before the style is chosen, since batch decides between the wide and the narrow
  // page for words that are not recognised.
  USRIDN(user, account, batch);

  bool eject = true, narrow = false, small = false;
  if (word == "SHORT" || word == "SHORT/SMALL" || word == "NARROW" || word == "NARROW/SMALL") {
    eject = word.substr(0, 6) == "NARROW";
    narrow = true;
    // The size test must come first: "SHORT" has 5 characters, so size() - 6 would wrap round and
    // substr would throw.
    small = word.size() > 6 && word.substr(word.size() - 6) == "/SMALL";
  } else if (word != "LONG" && word != "WIDE" && !batch) {
    eject = false;
    narrow = true;
  }

  PageImage page;
  // As a carriage-control character, a 1 in the first column starts a new page on a printer.
  if (eject) page.put(1, 1, "1");
  const int centre = narrow ? 40 : 65;
  const int maxColumns = narrow ? 79 : 131;
  const std::string_view title1 = rtrim(text_sub(title, 1, 80));
  const int n1 = static_cast<int>(title1.size());
  const std::string_view id = rtrim(programId);
  int running = 0;

  if (!narrow) {
    int w = 0;
    page.putRows(7, 32, blockRows("ORVEX", kPageColumns - 31, w), kPageColumns - 31);
    const std::string idRows = blockRows(id, kPageColumns, w);
    // Centres the block letters on column 65. For an id of "AB", w is 16, so c is 57 and the box
    // runs from column 50 to column 80.
    const int c = 65 - w / 2;
    page.putRows(24, c > 1 ? c : 1, idRows, kPageColumns);
    int left = c - 7, right = c + 7 + w;
    page.put(33, 65 - n1 / 2, title1);
    // Widens the box when the title needs more room than the id. With "AB" and a title of 20
    // characters, 80 < 81 holds and the box becomes 48 to 82.
    if (right < 71 - n1 / 2 + n1) {
      left = 65 - n1 / 2 - 7;
      right = 65 - n1 / 2 + 7 + n1;
    }
    if (left > 0) {
      for (int line : {20, 21, 36, 37}) page.fill(line, left, right, '*');
      for (int line = 20; line <= 37; ++line) {
        page.put(line, left, "**");
        page.put(line, right - 1, "**");
      }
    }
    running = 40;
  } else {
    if (!small) {
      int w = 0;
      page.putRows(4, 7, blockRows("ORVEX", maxColumns - 6, w), maxColumns - 6);
    } else {
      page.put(eject ? 6 : 5, 33, "O  R  V  E  X");
    }
    const int top = small ? 3 : (eject ? 20 : 16);
    // The large form begins with an empty span at column 40, so the id sets the box width; the
    // small form begins with a least box of 28 to 51.
    int left = small ? 28 : 40, right = small ? 51 : 40;
    const int n = static_cast<int>(id.size());
    const int idLine = small ? (eject ? 9 : 7) : (eject ? 22 : 18);
    std::string spaced;
    for (char ch : id) {
      spaced += ch;
      spaced += ' ';
    }
    // The spaced id takes 2n columns centred on 40. "ABC" starts in column 37, and its box is 32
    // to 47 in the large form, while the small form keeps 28 to 51.
    page.put(idLine, 40 - n, spaced);
    if (right < 44 + n) {
      left = 35 - n;
      right = 44 + n;
    }
    const int step = (small && eject) ? 3 : 2;
    const int titleLine = idLine + step;
    const int c = 40 - n1 / 2;
    page.put(titleLine, c, title1);
    if (right < c + 5 + n1) {
      left = c - 5;
      right = c + 5 + n1;
    }
    const int bottom = titleLine + step;
    // A title of 70 characters or more puts left at 0 or below, and the box is then left out
    // altogether.
    if (left > 0) {
      page.fill(top, left, right, '*');
      page.fill(bottom, left, right, '*');
      for (int line = top; line <= bottom; ++line) {
        page.put(line, left, "*");
        page.put(line, right, "*");
      }
    }
    running = bottom + (eject ? 4 : 2);
  }

  const std::string_view title2 = rtrim(text_sub(title, 81, 160));
  if (!title2.empty()) {
    page.put(running, centre - static_cast<int>(title2.size()) / 2, title2);
    running += (narrow && eject) ? 3 : 2;
  }

  Text<50> installation, processor, osText;
  int host = 0;
  bool upperCase = false;
  SYSIDN(installation, processor, osText, host, upperCase);
  // Left and right columns of the information block: 3 and 43 on the narrow page, 16 and 80 on the
  // wide one. The right text of each line is put last, so it overwrites a left text that runs too
  // far.
  const int k = centre - centre / 2 - 17;
  const int r = centre + centre / 2 - 17;
  const int info = running + (eject ? 4 : 2);
  Text<11> today;
  DATSTR(today);
  Text<8> now;
  TIMSTR(now);
  page.put(info, k, "Program id   : " + std::string(rtrim(version)));
  page.put(info, r, "Computer         : " + std::string(rtrim(processor.sub(1, 25))));
  page.put(info + 1, k, "Release date : " + std::string(rtrim(releaseDate)));
  page.put(info + 1, r, "Impl. update     : " + std::string(rtrim(update)));
  page.put(info + 2, k, "Access time  : " + today.str() + " " + now.str());
  page.put(info + 2, r, "Operating system : " + std::string(rtrim(osText.sub(1, 25))));
  if (!is_blank(user)) page.put(info + 3, k, "User id      : " + std::string(rtrim(user)));
  page.put(info + 3, r, "CPU id           : ");
  char hostText[16];
  // Both forms fill exactly 10 characters. A negative number keeps its sign and its last nine
  // digits, so -1234567890 gives "-234567890"; INT32_MIN is handled apart because negating it
  // would overflow.
  if (host >= 0) std::snprintf(hostText, sizeof hostText, "%010d", host);
  else std::snprintf(hostText, sizeof hostText, "-%09d", host == INT32_MIN ? 0 : -host % 1000000000);
  page.put(info + 3, r + 19, std::string_view(hostText, 10));
  if (!is_blank(account)) page.put(info + 4, k, "Account      : " + std::string(rtrim(account)));
  page.put(info + 4, r, "Installation     : " + std::string(rtrim(installation.sub(1, 25))));
  int last = info + 4;

  const std::string_view noteText = rtrim(notes);
  if (!noteText.empty()) {
    const int heading = info + (eject ? 7 : 6);
    page.put(heading, k, "Special notes for this program version :");
    last = heading;
    // Cuts the notes every 50 characters without regard to words, and last moves down with each
    // piece.
    for (size_t p = 0; p < noteText.size(); p += 50) page.put(++last, k + 3, noteText.substr(p, 50));
  }

  const int closing = last + (eject ? 3 : 2);
  const std::string_view title3 = rtrim(text_sub(title, 161, 255));
  if (!title3.empty()) page.put(closing, k, title3);
  last = closing;

  constexpr int kAddresses = 5, kAddressLength = 50;
  std::string addresses(static_cast<size_t>(kAddresses * kAddressLength), ' ');
  int found = 0;
  CFGGET("GET", "LOCAL-ADDRESSES", addresses.data(), kAddressLength, kAddresses, found);
  // Relies on found being at most kAddresses, as the buffer holds no more fields than that.
  for (int a = 0; a < found; ++a) {
    page.put(++last, k + 3, rtrim(std::string_view(addresses).substr(static_cast<size_t>(a * kAddressLength),
                                                                     kAddressLength)));
  }

  int inputUnit = 0, printUnit = 0;
  IOUNIT(2, inputUnit, printUnit);
  // Leaves two lines after the last text but stays within the page, which line() needs.
  const int lastOut = std::min(last + 2, kPageLines);
  for (int line = 1; line <= lastOut; ++line) {
    // Trailing blanks and NULs are dropped, but one character always stays, so an empty line is
    // written as a single blank.
    std::string text(page.line(line).substr(0, static_cast<size_t>(maxColumns)));
    while (text.size() > 1 && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    if (upperCase) {
      for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    if (unit == printUnit) PRTLIN(0, text);
    else rio::write_line(unit, text);
  }
}
