// Least form of the wind loads on members until they are built: a member
// that needs them stops with a line saying so.
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"

void MWINLO(int& IERR) {
  ListingWrite(2, "(/,A)", " *** WIND LOADS ON MEMBERS ARE NOT BUILT");
  IERR = -1;
}
