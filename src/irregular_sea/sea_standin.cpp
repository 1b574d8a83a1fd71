// Least form of the grid simulation until the storage files it is kept on
// exist: the wave phase ends with an error line saying so.
#include "frame/page.h"
#include "frame/standin_status.h"
#include "irregular_sea/sea_services.h"

void SEAS83(int& status) {
  status = standin_status("SEAS83");
  if (status == 0) {
    ListingWrite(2, "(/,A)", " *** THE GRID SIMULATION OF THE SEA (SEAS83) IS NOT BUILT YET");
    status = -1;
  }
}
