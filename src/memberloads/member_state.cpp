/*
 * Defines the four global blocks shared by the member loop; a block added here also needs its own
 * reset_block call.
 */
#include "memberloads/member_state.h"

#include "platform/block.h"

MemberLoopControl gMemberLoopControl;
CurrentMemberState gCurrentMemberState;
MemberGeometryBlock gMemberGeometryBlock;
MemberLoadWorkBlock gMemberLoadWorkBlock;

void reset_member_state() {
  reset_block(gMemberLoopControl);
  reset_block(gCurrentMemberState);
  reset_block(gMemberGeometryBlock);
  reset_block(gMemberLoadWorkBlock);
}
