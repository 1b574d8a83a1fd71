// The interface-file toolkit's opening of the data-handling storage.
#include <algorithm>
#include <cstdlib>

#include "frame/message.h"
#include "frame/named_values.h"
#include "model/model_services.h"
#include "results/qvx_slots.h"
#include "storage/storage_services.h"

// Turns the caller's unit lists into the arrays that OPEN00 takes, after fetching the toolkit's
// version texts and setting up the array slots. The save files come from gToolkitSaveFiles and not
// from the arguments, so they must be entered there before QVXTOL runs. Refusals and failed
// openings are reported as messages and come back in status.
constinit ToolkitSaveFiles gToolkitSaveFiles;

void QVXTOL(int printUnit, int messageUnit, int numberOfDataArrays, const int units[2],
            int numberOfStorageFiles, int numberOfSaveFiles, const int* storageFileUnits,
            int hostNumber, int& status) {
  // The storage is opened once per process (or again when its option flag asks).
  status = 0;
  // Returning here leaves status at 0, so a repeated call reports success without looking at its
  // arguments.
  if (!(NCNT00() < 1 || (IFLG00() & 1) != 0)) return;
  INCR00();
  SAFE& s = gSAFE;
  int input = 5, print = printUnit;
  IOUNIT(1, input, print);
  Text<7> name;
  Text<100> title, text2;
  Text<10> version, text1;
  Text<11> date;
  QVXTOOLD(name, title, version, text1, text2, date);
  if (messageUnit != -1) {
    MSGPUT("Qvxtool    version $$$$$$$$ $$$$$$$$$$$");
    MSGSTA(rtrim(version.view()));
    MSGSTA(date.view());
    MSGPUT(" ");
    MSGUSE(0);
  }
  const int nmdf = numberOfStorageFiles;
  // The limit is the length of blockSizes and mdUnits below; the two must change together.
  if (nmdf > 99) {
    MSGPUT("*****    QVXTOOL ACCESS IS REFUSED      *****");
    MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
    MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
    MSGIFL(nmdf);
    MSGIFL(99);
    MSGUSE(0);
    status = -1;
  } else {
    status = 0;
    if (messageUnit == -1) {
      s.IW = printUnit;
      s.IPSWCD = s.IPSWMD = s.IPSWAL = s.IPSWSA = -1;
    } else {
      s.IW = messageUnit;
    }
    int ncda = numberOfDataArrays == 10 ? 30 : numberOfDataArrays;
    setupArraySlots(ncda);
    // Every MD-file has the standard sector size; files with a negative
    // unit are only reserved here and opened later by the caller.
    int blockSizes[99], mdUnits[99];
    for (int k = 0; k < nmdf; ++k) {
      blockSizes[k] = 1;
      // Unit -12 is passed on as 0, while gToolkitStorageFiles records it as 12 further down.
      mdUnits[k] = storageFileUnits[k] < 0 ? 0 : storageFileUnits[k];
    }
    ToolkitSaveFiles& saves = gToolkitSaveFiles;
    int nsf = std::clamp(saves.count, 0, 25), nwr = 0;
    OPEN00(ncda, nmdf, nsf, nwr, saves.blockSizes, blockSizes, units, mdUnits, saves.units);
    s.IW = printUnit;
    gToolkitStorageFiles.count = nmdf;
    for (int k = 0; k < nmdf; ++k) gToolkitStorageFiles.units[k] = std::abs(storageFileUnits[k]);
    // Only a negative IERR counts as a failure; a positive one leaves status at 0.
    if (s.IERR < 0) {
      MSGPUT("*****    QVXTOOL ACCESS IS REFUSED      *****");
      MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
      MSGPUT("*****        (  TEVLIN/DHS  )           *****");
      MSGUSE(0);
      status = s.IERR;
    }
  }
  if (status != 0) {
    MSGPUT("ERROR RETURN FROM QVXTOL, ERROR FLAG = $$$$$$ ");
    MSGIFL(status);
    MSGUSE(2);
  }
  (void)numberOfSaveFiles;
  (void)hostNumber;
}
