// Helpers shared by the element mass contributions: record reads by one
// reference value, fields by their number, the severity-2 messages of the
// family and the work sizes.
#pragma once

#include <algorithm>
#include <string_view>

#include "frame/message.h"
#include "platform/numconv.h"
#include "results/results_files.h"

namespace rigidmass {

constexpr int kMaxNodes = 32;     // node coordinates held per element
constexpr int kMaxDof = 60;       // largest element matrix (20-node solid)
constexpr int kRecordRoom = 1024;  // values read of one record

// The record of IDGR with reference value ref into buf (room values, the
// layer's length word first, so field k is buf[k]); true when it was read
// (status 0 or 7304), nw then the values delivered (at most room).
inline bool readRecord(std::string_view IDGR, int ref, float* buf, int room, int& nw) {
  int ierr = 0, len = room;
  nw = 0;
  GRES73(IDGR, nw, &ref, 1, buf, len, ierr);
  if (ierr != 0 && ierr != 7304) {
    nw = 0;
    return false;
  }
  nw = std::clamp(nw, 0, room);
  return true;
}

// Field k of a record read by readRecord (0 past its end).
inline float field(const float* buf, int nw, int k) { return k >= 1 && k < nw ? buf[k] : 0.0f; }
inline int ifield(const float* buf, int nw, int k) { return nint_sat(field(buf, nw, k)); }

// A one-line message of severity 2.
inline void report(std::string_view text) {
  MSGPUT(text);
  MSGUSE(2);
}

}  // namespace rigidmass
