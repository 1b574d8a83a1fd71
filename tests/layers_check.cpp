// Checks the #include lines of the source tree against the layers page.
//
//   layers_check <src folder> <layers page> [<folder>=<library> ...]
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
// row, and every kept edge that no file uses any more. Whatever the page
// allows, the folders' include graph has no cycle: the check names each set
// of folders that reach each other, with one cycle through them and the file
// and line of each of its edges.
// The link list of each folder's library (`haldu_subsystem(<folder> LINKS
// ...)` in <folder>/CMakeLists.txt) names only folders the page lets it
// include. With the built libraries given, it names exactly the folders
// whose symbols the library uses: every undefined symbol of a library that
// another library defines (not weakly) is a use of that library.
// Exit status 0 when the tree follows the page, 1 otherwise, 2 when the
// arguments are unusable.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// The folders' include graph: for each folder, the folders its files
// include, each with the first include line that makes the edge.
using Graph = std::map<std::string, std::map<std::string, std::string>>;

// The strongly connected components of more than one folder (Tarjan).
struct Components {
  const Graph& graph;
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> found;

  void visit(const std::string& v) {
    const int i = static_cast<int>(index.size());
    index[v] = low[v] = i;
    stack.push_back(v);
    onStack.insert(v);
    const auto edges = graph.find(v);
    if (edges != graph.end()) {
      for (const auto& [w, where] : edges->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> component;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      component.push_back(w);
    } while (w != v);
    if (component.size() > 1) {
      std::sort(component.begin(), component.end());
      found.push_back(component);
    }
  }
};

// One cycle through the first folder of the component, by the shortest way
// back to it inside the component.
std::vector<std::string> cycleThrough(const Graph& graph, const std::vector<std::string>& component) {
  const std::set<std::string> inside(component.begin(), component.end());
  const std::string& start = component.front();
  std::map<std::string, std::string> parent;
  std::vector<std::string> queue{start};
  for (size_t q = 0; q < queue.size(); ++q) {
    const std::string v = queue[q];
    for (const auto& [w, where] : graph.at(v)) {
      if (!inside.count(w)) continue;
      if (w == start) {
        std::vector<std::string> path{start};
        for (std::string u = v; u != start; u = parent[u]) path.insert(path.begin() + 1, u);
        path.push_back(start);
        return path;
      }
      if (!parent.count(w)) {
        parent[w] = v;
        queue.push_back(w);
      }
    }
  }
  return {};
}

// The folders named in the link list of src/<folder>/CMakeLists.txt, with
// its line; empty when the file has no haldu_subsystem call.
std::map<std::string, int> declaredLinks(const fs::path& cmakeLists, const std::set<std::string>& folders) {
  std::map<std::string, int> out;
  std::ifstream in(cmakeLists);
  std::string text, line;
  int lineNo = 0, callLine = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (callLine == 0 && line.find("haldu_subsystem(") != std::string::npos) callLine = lineNo;
    if (callLine == 0) continue;
    text += line + " ";
    if (line.find(')') != std::string::npos) break;
  }
  static const std::regex word(R"([A-Za-z0-9_:]+)");
  bool links = false;
  const size_t open = text.find('(');
  if (open == std::string::npos) return out;
  const std::string args = text.substr(open + 1, text.find(')') - open - 1);
  for (auto it = std::sregex_iterator(args.begin(), args.end(), word); it != std::sregex_iterator(); ++it) {
    const std::string w = (*it)[0];
    if (w == "LINKS") links = true;
    else if (links && folders.count(w)) out.emplace(w, callLine);
  }
  return out;
}

// The output of a command, line by line.
std::vector<std::string> commandLines(const std::string& command) {
  std::vector<std::string> out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::string line;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      out.push_back(line);
      line.clear();
    }
  }
  pclose(pipe);
  return out;
}

#ifndef HALDU_NM
#define HALDU_NM "nm"
#endif

// For each library, the other libraries whose symbols it uses, each with
// one symbol for the message.
std::map<std::string, std::map<std::string, std::string>> usedLinks(
    const std::map<std::string, std::string>& libraries) {
  std::map<std::string, std::string> definedBy;
  std::map<std::string, std::set<std::string>> undefined;
  for (const auto& [folder, path] : libraries) {
    for (const std::string& l : commandLines(std::string(HALDU_NM) + " -g --defined-only '" + path + "' 2>/dev/null")) {
      std::istringstream f(l);
      std::string address, type, name;
      if (!(f >> address >> type >> name)) continue;
      if (type.size() == 1 && std::string("TDBRGSC").find(type[0]) != std::string::npos) definedBy.emplace(name, folder);
    }
    for (const std::string& l : commandLines(std::string(HALDU_NM) + " -u '" + path + "' 2>/dev/null")) {
      std::istringstream f(l);
      std::string type, name;
      if (f >> type >> name && type == "U") undefined[folder].insert(name);
    }
  }
  std::map<std::string, std::map<std::string, std::string>> used;
  for (const auto& [folder, names] : undefined) {
    for (const std::string& name : names) {
      const auto d = definedBy.find(name);
      if (d != definedBy.end() && d->second != folder) used[folder].emplace(d->second, name);
    }
  }
  return used;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: layers_check <src folder> <layers page> [<folder>=<library> ...]\n";
    return 2;
  }
  std::map<std::string, std::string> libraries;
  for (int a = 3; a < argc; ++a) {
    const std::string arg = argv[a];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || !fs::exists(arg.substr(eq + 1))) {
      std::cerr << "layers_check: no library " << arg << "\n";
      return 2;
    }
    libraries[arg.substr(0, eq)] = arg.substr(eq + 1);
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

  Graph graph;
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
      const std::string header = trim(line.substr(line.find('"') + 1));
      const std::string name = header.substr(0, header.find('"'));
      graph[from].emplace(to, rel + ":" + std::to_string(lineNo) + " includes \"" + name + "\"");
      if (page.allowed[from].count(to)) continue;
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
  // The link lists: downward only, and with the libraries the symbols in use.
  const auto used = usedLinks(libraries);
  for (const std::string& folder : folders) {
    const fs::path lists = src / folder / "CMakeLists.txt";
    if (!fs::exists(lists) || !page.allowed.count(folder)) continue;
    const std::string where = (fs::path(folder) / "CMakeLists.txt").generic_string();
    const std::map<std::string, int> declared = declaredLinks(lists, folders);
    for (const auto& [to, lineNo] : declared) {
      if (!page.allowed[folder].count(to)) {
        std::cout << where << ":" << lineNo << ": `" << folder << "` links `" << to
                  << "`, which the page does not let it include\n";
        ++errors;
      }
    }
    if (!libraries.count(folder)) continue;
    const auto u = used.find(folder);
    const std::map<std::string, std::string> none;
    const std::map<std::string, std::string>& uses = u == used.end() ? none : u->second;
    for (const auto& [to, symbol] : uses) {
      if (!declared.count(to)) {
        std::cout << where << ": `" << folder << "` uses `" << to << "` (" << symbol
                  << ") without linking it\n";
        ++errors;
      }
    }
    for (const auto& [to, lineNo] : declared) {
      if (libraries.count(to) && !uses.count(to)) {
        std::cout << where << ":" << lineNo << ": `" << folder << "` links `" << to
                  << "`, whose symbols it does not use\n";
        ++errors;
      }
    }
  }

  Components components{graph, {}, {}, {}, {}, {}};
  for (const auto& [folder, edges] : graph)
    if (!components.index.count(folder)) components.visit(folder);
  for (const std::vector<std::string>& component : components.found) {
    std::cout << "folders in a cycle:";
    for (const std::string& f : component) std::cout << " `" << f << "`";
    const std::vector<std::string> cycle = cycleThrough(graph, component);
    std::cout << "\n  ";
    for (size_t k = 0; k < cycle.size(); ++k) std::cout << (k ? " -> " : "") << cycle[k];
    std::cout << "\n";
    for (size_t k = 0; k + 1 < cycle.size(); ++k) std::cout << "  " << graph[cycle[k]][cycle[k + 1]] << "\n";
    ++errors;
  }
  if (errors > 0) {
    std::cout << errors << " fault(s) against " << pagePath.string() << "\n";
    return 1;
  }
  return 0;
}
