// A structural model file loaded as the program loads it: the storage
// library and the interface-file toolkit opened, the formatted model file
// copied into the scratch model store (MD-file 1) by the results layer, its
// groups saved as the result set of superelement 1 and selected again, so
// that the layer's readers see the model through the store.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "program/main_program.h"
#include "results/qvx_slots.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "storage/storage_services.h"

namespace haldutest {

// Opens the storage as the program's start-up does (7 MD-files, MD-file 1
// the scratch model store); messages on printUnit.
inline int openModelStorage(int printUnit = 6) {
  reset_storage_state();
  reset_block(gArraySlotTable);
  reset_results_state();
  gSAFE.IW = printUnit;
  int status = 0;
  OPNDHS(status);
  return status;
}

// Copies the formatted model file at path into the store and selects it as
// the layer's input file. Returns the copy's status: 7301 or 7302 when the
// whole file was copied, negative when it could not be read.
inline int loadModelStore(const std::string& path, int unit = 4) {
  rio::OpenSpec openSpec;
  openSpec.file = path;
  openSpec.status = "OLD";
  openSpec.action = "READ";
  if (rio::open(unit, openSpec) != 0) return -1;
  int in = unit, store = 1, ierr = 0;
  SRES73(in, "FORMATTED", store, "TEVLIN", 0, ierr);
  int copied = 0;
  MRES73(1, copied);
  rio::close(unit);
  PSEL73(1, ierr);
  RSEL73(ierr);
  in = -unit;
  int none = 0;
  SRES73(in, "FORMATTED", none, "DEFAULT", 0, ierr);
  in = 1;
  store = 1;
  SRES73(in, "TEVLIN", store, "TEVLIN", 0, ierr);
  int set = 1;
  CSEL73(set, ierr);
  return copied;
}

// Closes every storage file and puts the layer, the toolkit's slots and the
// storage back to the start.
inline void closeModelStorage() {
  MACL02(0);
  reset_results_state();
  reset_storage_state();
  reset_block(gArraySlotTable);
}

}  // namespace haldutest
