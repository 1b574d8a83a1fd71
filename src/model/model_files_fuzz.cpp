// Fuzz entry of the model file readers: the bytes as a model file copied
// into the scratch model store, then the walks over the hierarchy built.
#include "model/model_files_fuzz.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/message.h"
#include "frame/named_values.h"
#include "model/model_store.h"
#include "results/qvx_slots.h"
#include "model/toolkit.h"
#include "model/model_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "storage/storage_services.h"

// Builds the whole environment per call and tears it down again, so one input cannot influence the
// next. The result is QVXTOL's status if that is nonzero, otherwise GEOQVD's; failures in the
// later walks do not reach it.
int fuzz_model_files_once(const uint8_t* data, size_t size) {
  std::string dir = (std::filesystem::temp_directory_path() / "haldu-modelfuzz-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so dir holds the real folder name from here on.
  if (mkdtemp(dir.data()) == nullptr) return -2;
  {
    // The inner scope closes the stream, flushing the bytes to disk before GEOQVD opens the file
    // by name.
    std::ofstream out(dir + "/FZT1.FEM", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  constexpr int kPrint = 61;
  rio::open(kPrint, {.file = dir + "/print.txt", .status = "REPLACE"});
  reset_message_state();
  int in = 5, pr = kPrint;
  IOUNIT(1, in, pr);
  int nstars = 0, mstaru = 0;
  MESSAG(kPrint, nstars, mstaru);
  reset_storage_state();
  reset_results_state();
  reset_block(gArraySlotTable);
  reset_model_store_state();
  const int units[2] = {8, 9};
  const int mdUnits[7] = {10, -11, -12, -13, -14, -15, -16};
  int status = 0;
  QVXTOL(kPrint, -1, 99, units, 7, 0, mdUnits, 0, status);
  if (status == 0) {
    GEOQVD(dir + "/FZ", 1, 1, 47, status);
    if (status == 0) {
      // The list's size is passed to both walks as their limit; change all three 1024s together.
      std::vector<int> list(1024);
      int n = 0, ierr = 0, sel = 0;
      CSEL73(sel, ierr);
      QVXGLS(1, "ALL", 1024, list.data(), n, ierr);
      GESLST(1, list.data(), 1024, n, ierr);
    }
  }
  MACL02(0);
  reset_results_state();
  reset_storage_state();
  reset_block(gArraySlotTable);
  reset_model_store_state();
  // Unit 47 is the one handed to GEOQVD; it is closed before its folder is deleted.
  rio::close(47);
  rio::close(kPrint);
  in = 5;
  pr = 6;
  IOUNIT(1, in, pr);
  reset_message_state();
  // With an error_code, a failed removal neither throws nor alters the returned status.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return status;
}
