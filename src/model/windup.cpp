// Wind-up of the interface-file toolkit.
#include "model/windup.h"

#include "frame/message.h"
#include "frame/named_values.h"
#include "frame/run.h"
#include "platform/record_io.h"
#include "results/results_files.h"

void WINDUP() {
  int in = 0, pr = 0;
  IOUNIT(2, in, pr);
  rio::write_line(pr, " ***** WINDUP ROUTINE FOR QVXTOOL CALLED");
  if (GETWFL() == -1) {
    // A wind-up has begun before: the model file could not be saved.
    rio::write_line(pr, " ***** ERROR WHEN SAVING MODEL FILE");
    rio::write_line(pr, "       Terminated by Qvxtool:WINDUP");
    PRGEND("QVXTOOL");
    PRGEXT(1);
  }
  SETWFL();
  // The results layer writes back and releases the data groups of its
  // direct-access files.
  int ierr = 0;
  CLOS73(0, ierr);
  rio::write_line(pr, " Qvxtool files saved by \"Qvxtool:WINDUP\"");
}
