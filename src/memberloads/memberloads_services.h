// Shared words of the member load routines that the load-phase driver sets.
#pragma once

struct MemberLoopControl {
  int historyFile = 0;  // storage file number of the load histories
};
extern MemberLoopControl gMemberLoopControl;

struct MemberLoadWorkBlock {
  float kinematicsFactor = 0.0f;  // kinematics factor of the sea state in hand
};
extern MemberLoadWorkBlock gMemberLoadWorkBlock;
