// Work-array slots of the interface-file toolkit and its identification.
#include "results/qvx_slots.h"

#include <cstring>

#include "platform/sysinfo_os.h"

// Keeps the book of which in-memory arrays are in use, so that several users can share them by
// slot number. setupArraySlots must run first, as slots start out not opened; then QVXSLA hands
// out a free slot, QVXSLF finds a held one by owner and text, and QVXSLI gives it back. They all
// work on one global table.
constinit ArraySlotTable gArraySlotTable;
constinit ToolkitStorageFiles gToolkitStorageFiles;

namespace {

void setSlot(int k, int status, std::string_view owner, std::string_view text) {
  ArraySlot& s = gArraySlotTable.slots[k - 1];
  s.status = status;
  s.owner = owner;
  s.text = text;
}

void makeFree(int k) { setSlot(k, 0, "<NONE>", "FREE"); }

}  // namespace

void setupArraySlots(int numberOfArrays) {
  for (int k = 1; k <= 99; ++k) setSlot(k, -2, "", "NOT OPENED");
  for (int k = 1; k <= numberOfArrays && k <= 99; ++k) makeFree(k);
  const std::string_view toolkit = "INTERNAL QVXTOOL ARRAY";
  if (numberOfArrays >= 50) {
    // The order of the marks matters: 45 to 50 and 10 are overwritten afterwards. With 60 arrays,
    // 1 to 9 and 51 to 60 stay free; with 20 arrays, 1 to 6 and 11 to 20.
    for (int k = 10; k <= 50; ++k) setSlot(k, 2, "TEVLIN", "INTERNAL TEVLIN ARRAY");
    for (int k = 45; k <= 50; ++k) setSlot(k, 2, "QVXTOL", toolkit);
  } else {
    for (int k = 7; k <= 9; ++k) setSlot(k, 2, "QVXTOL", toolkit);
  }
  setSlot(10, 2, "QVXTOL", toolkit);
  gArraySlotTable.lastFound = 0;
}

void QVXSLA(std::string_view OWNER, std::string_view TEXT, int& ISLOT, int& ISTAT) {
  for (int k = 1; k <= 99; ++k) {
    if (gArraySlotTable.slots[k - 1].status != 0) continue;
    setSlot(k, 1, OWNER, TEXT);
    ISLOT = k;
    ISTAT = 0;
    return;
  }
  ISTAT = -1;
}

void QVXSLF(std::string_view OWNER, CharRef TEXT, int& ISLOT, int& ISTAT) {
  const std::string_view prefix = rtrim(TEXT.view());
  // Cut to six characters like the stored owner, so that longer names compare equal.
  const Text<6> owner(OWNER);
  const int start = ISLOT >= 1 && ISLOT <= 99 ? ISLOT : gArraySlotTable.lastFound + 1;
  for (int i = 0; i < 99; ++i) {
    // Wraps round after 99: a start of 100, when slot 99 was found last, gives slot 1.
    const int k = (start - 1 + i) % 99 + 1;
    const ArraySlot& s = gArraySlotTable.slots[k - 1];
    if (s.status != 1 || !text_eq(s.owner.view(), owner.view())) continue;
    if (s.text.view().substr(0, prefix.size()) != prefix) continue;
    TEXT = s.text.view();
    ISLOT = k;
    gArraySlotTable.lastFound = k;
    ISTAT = 0;
    return;
  }
  ISTAT = 1;
}

void QVXSLI(int ISLOT, int& ISTAT) {
  if (ISLOT == -1) {
    for (int k = 1; k <= 99; ++k)
      if (gArraySlotTable.slots[k - 1].status == 1) makeFree(k);
    ISTAT = 0;
    return;
  }
  if (ISLOT < 1 || ISLOT > 99) {
    ISTAT = -1;
    return;
  }
  const int status = gArraySlotTable.slots[ISLOT - 1].status;
  if (status == 2) {
    ISTAT = -2;
    return;
  }
  makeFree(ISLOT);
  ISTAT = status == 1 ? 0 : 1;
}

void QVXTOOLD(CharRef NAME, CharRef TITLE, CharRef VERSION, CharRef TEXT1, CharRef TEXT2, CharRef DATE) {
  NAME = "QVXTOOL";
  TITLE = "Orvex Interface File Toolkit";
  VERSION = "8.3-10";
  TEXT1.blank();
  TEXT2.blank();
  DATE = plat::build_date();
}
