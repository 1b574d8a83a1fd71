#include "memberloads/member_state.h"

#include "platform/block.h"

MemberLoopControl gMemberLoopControl;
CurrentMemberState gCurrentMemberState;
MemberGeometryBlock gMemberGeometryBlock;
MemberLoadWorkBlock gMemberLoadWorkBlock;

void ROTV84(const float* v, const float* M, float* w) {
  float r[3];
  for (int i = 0; i < 3; ++i) r[i] = M[i] * v[0] + M[i + 3] * v[1] + M[i + 6] * v[2];
  for (int i = 0; i < 3; ++i) w[i] = r[i];
}

void reset_member_state() {
  reset_block(gMemberLoopControl);
  reset_block(gCurrentMemberState);
  reset_block(gMemberGeometryBlock);
  reset_block(gMemberLoadWorkBlock);
}
