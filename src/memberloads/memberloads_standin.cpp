#include "memberloads/memberloads_services.h"

MemberLoopControl gMemberLoopControl;
MemberLoadWorkBlock gMemberLoadWorkBlock;
