// Checks the #include lines of the source tree against the layers page.
//
//   layers_check <src folder> <layers page>
//
// The page has two kinds of table rows, told apart by their first cell:
//   | `folder` | `lower` `lower` ... | what it holds |
//       one layer per row, lowest first; the folder may include the folders
//       named in its second cell, each of which must have a row above it.
//   | `folder/file.cpp` `folder/file.h` ... | `other/header.h` ... | why |
//       an upward edge kept: each file named may include each header named.
// A file directly in the source folder belongs to the row `main`.
// Every include "<folder>/<file>" of one folder's file naming another folder
// must be allowed by the first kind of row or listed in the second; the check
// names the file and line of each one that is not, every folder without a
// row, and every kept edge that no file uses any more. Exit status 0 when the
// tree follows the page, 1 otherwise, 2 when the arguments are unusable.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct KeptEdges {
  std::vector<std::string> files;
  std::vector<std::string> headers;
  int line = 0;
  std::set<std::string> used;  // the files that still have one of the edges
};

struct Page {
  std::vector<std::string> order;                      // layer rows, lowest first
  std::map<std::string, std::set<std::string>> allowed;  // folder -> folders it may include
  std::vector<KeptEdges> kept;
};

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  size_t start = 1;
  while (start < row.size()) {
    const size_t bar = row.find('|', start);
    if (bar == std::string::npos) break;
    out.push_back(trim(row.substr(start, bar - start)));
    start = bar + 1;
  }
  return out;
}

std::vector<std::string> quoted(const std::string& cell) {
  std::vector<std::string> out;
  static const std::regex tick("`([^`]+)`");
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), tick); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

bool readPage(const fs::path& path, Page& page, int& errors) {
  std::ifstream in(path);
  if (!in) return false;
  std::string row;
  int lineNo = 0;
  while (std::getline(in, row)) {
    ++lineNo;
    if (row.empty() || row[0] != '|') continue;
    const std::vector<std::string> c = cells(row);
    if (c.size() < 2) continue;
    const std::vector<std::string> first = quoted(c[0]);
    if (first.empty()) continue;  // a header or rule row
    const std::vector<std::string> second = quoted(c[1]);
    if (first[0].find('/') == std::string::npos) {
      const std::string& folder = first[0];
      std::set<std::string>& may = page.allowed[folder];
      for (const std::string& lower : second) {
        if (std::find(page.order.begin(), page.order.end(), lower) == page.order.end()) {
          std::cout << path.string() << ":" << lineNo << ": `" << folder << "` may include `" << lower
                    << "`, which has no row above it\n";
          ++errors;
        }
        may.insert(lower);
      }
      page.order.push_back(folder);
    } else {
      page.kept.push_back({first, second, lineNo, {}});
    }
  }
  return true;
}

std::string folderOf(const fs::path& relative) {
  auto it = relative.begin();
  const std::string head = it->string();
  return ++it == relative.end() ? "main" : head;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layers_check <src folder> <layers page>\n";
    return 2;
  }
  const fs::path src = argv[1];
  const fs::path pagePath = argv[2];
  Page page;
  int errors = 0;
  if (!fs::is_directory(src) || !readPage(pagePath, page, errors)) {
    std::cerr << "layers_check: cannot read " << src.string() << " or " << pagePath.string() << "\n";
    return 2;
  }

  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());

  std::set<std::string> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(src))
    if (e.is_directory()) folders.insert(e.path().filename().string());

  std::set<std::string> unlisted;
  static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]+")");
  for (const fs::path& file : files) {
    const std::string rel = fs::relative(file, src).generic_string();
    const std::string from = folderOf(fs::relative(file, src));
    if (!page.allowed.count(from) && unlisted.insert(from).second) {
      std::cout << rel << ": folder `" << from << "` has no row in " << pagePath.string() << "\n";
      ++errors;
    }
    if (!page.allowed.count(from)) continue;  // named once above
    std::ifstream in(file);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1];
      if (to == from || !folders.count(to)) continue;
      if (page.allowed[from].count(to)) continue;
      const std::string header = trim(line.substr(line.find('"') + 1));
      const std::string name = header.substr(0, header.find('"'));
      bool kept = false;
      for (KeptEdges& k : page.kept) {
        if (std::find(k.files.begin(), k.files.end(), rel) != k.files.end() &&
            std::find(k.headers.begin(), k.headers.end(), name) != k.headers.end()) {
          k.used.insert(rel);
          kept = true;
        }
      }
      if (!kept) {
        std::cout << rel << ":" << lineNo << ": `" << from << "` includes \"" << name
                  << "\": not allowed by " << pagePath.string() << "\n";
        ++errors;
      }
    }
  }
  for (const KeptEdges& k : page.kept) {
    for (const std::string& f : k.files) {
      if (!k.used.count(f)) {
        std::cout << pagePath.string() << ":" << k.line << ": " << f
                  << " has none of the upward edges this row keeps any more\n";
        ++errors;
      }
    }
  }
  if (errors > 0) {
    std::cout << errors << " include edge(s) against " << pagePath.string() << "\n";
    return 1;
  }
  return 0;
}
