/*
 * Holds the member debug table and returns it to its empty start.
 */
#include "input/control_tables.h"

#include "platform/block.h"

constinit MemberDebugTable gMemberDebugTable;

void reset_control_tables() { reset_block(gMemberDebugTable); }
