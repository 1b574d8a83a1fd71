// Shared words of the member load routines that the load-phase driver sets.
#pragma once

struct MemberLoopControl {
  int historyFile = 0;  // storage file number of the load histories
  int IPHTOT = 0;       // word address of the total-load histories
  int IPHMEM = 0;       // word address of the member-load histories
  int IMGZON = 0;       // INFLG of the marine-growth row at the point
  int IW = 0;           // wave-table row of the current wave
  int IWTHE = 0;        // theory code of that wave (9 calm sea)
  int IWFLG = 0;        // option word; linear waves: stretching above still water
  int IWBUOY = 0;       // buoyancy and load option of the sea state
  int ICTAB = 0;        // current profile of the sea state (0 none)
  int IWIND = 0;        // wind-profile index of the sea state
  int ISTAT = 0;        // running load-case counter
  int ISEA = 0;         // current sea state
  int ISEG = 0;         // current load segment
  int ISTEP = 0;        // current step
};
extern MemberLoopControl gMemberLoopControl;

struct MemberLoadWorkBlock {
  float kinematicsFactor = 0.0f;  // kinematics factor of the sea state in hand (WKFACT)
  float BETA = 0.0f;              // wave heading of the sea state (radians)
  float CURFAC = 0.0f;            // current factor of the sea state
};
extern MemberLoadWorkBlock gMemberLoadWorkBlock;
