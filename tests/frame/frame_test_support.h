// The frame tests use the shared test helpers under their own namespace name.
#pragma once

#include "support/test_support.h"

namespace frametest = haldutest;
