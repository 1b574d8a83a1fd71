#include "memberloads/module_data.h"

#include "platform/block.h"

void reset_module_data() { gPointListingRows = 0; }
