// kept by the page
#include "high/b.h"
