/*
 * Defines the four global blocks of the member loop, constant-initialised before any code runs,
 * and resets them together in one call.
 */
#include "waves/member_state.h"

#include "platform/block.h"

constinit MemberLoopControl gMemberLoopControl;
constinit CurrentMemberState gCurrentMemberState;
constinit MemberGeometryBlock gMemberGeometryBlock;
constinit MemberLoadWorkBlock gMemberLoadWorkBlock;

void reset_member_state() {
  reset_block(gMemberLoopControl);
  reset_block(gCurrentMemberState);
  reset_block(gMemberGeometryBlock);
  reset_block(gMemberLoadWorkBlock);
}
