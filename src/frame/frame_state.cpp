/*
 * Returns the frame to its process-start state by calling each module's own reset and putting the
 * print-control and run-end blocks back to their initial values.
 */
#include "frame/frame_state.h"

#include "frame/args.h"
#include "frame/files.h"
#include "frame/message.h"
#include "frame/named_values.h"
#include "frame/page.h"
#include "frame/run.h"
#include "frame/sysinfo.h"
#include "frame/textwin.h"
#include "platform/block.h"

void reset_frame_state() {
  reset_block(gPrintControlBlock);
  reset_named_values();
  reset_message_state();
  reset_argument_state();
  reset_sysinfo_state();
  reset_scratch_prefix();
  reset_block(gRunEndBlock);
  reset_output_reports();
  reset_text_windows();
}
