// Entry of the storage-head fuzz target, also run over the seed corpus by a test.
#include "storage/storage_head_fuzz.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/message.h"
#include "storage/storage_internal.h"

int fuzz_storage_head_once(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "haldu-head-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return 0;
  const std::string name = tmpl + "/FUZZ.QVD";
  {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The head reader may issue a message (a file in the other byte order).
  if (!gMessageBuffer.initialised) {
    int stars = 3, levels = 5;
    MESSAG(6, stars, levels);
  }
  reset_storage_state();
  SAFE& s = gSAFE;
  const int keepIW = s.IW;
  s.IW = 6;
  s.LENGT = 99991;
  s.IPSWCD = s.IPSWMD = s.IPSWAL = s.IPSWSA = -1;
  int ncda = 20, nsf = 0, nwr = 0;
  const int mnws[2] = {1, 1}, mcdfu[2] = {8, 9}, mmdfu[2] = {10, 0};
  OPEN00(ncda, 2, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
  int last = s.IERR;
  for (const char* status : {"READ", "OLD"}) {
    if (s.IERR < 0) break;
    Text<512> field(name);
    Text<8> st(status);
    int nws = 1;
    MAOP02(2, nws, 11, field, st);
    last = s.IERR;
    if (s.IERR >= 0) {
      // Read what the head says is in use (bounded), as a reader would.
      const int words = std::min(dhs::slotWord(2, 19), 1 << 16);
      std::vector<int> buf(static_cast<size_t>(std::max(words, 1)));
      int ip = 1;
      if (words > 0) MARS02(2, ip, words, buf.data());
      s.IERR = 0;
    }
    MACL02(2);
    s.IERR = 0;
  }
  MACL02(0);
  reset_storage_state();
  s.IW = keepIW;
  std::error_code ec;
  fs::remove_all(tmpl, ec);
  return last;
}
