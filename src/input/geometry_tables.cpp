/*
 * Holds the geometry tables and returns them together to their initial values.
 */
#include "input/geometry_tables.h"

#include "platform/block.h"

constinit GeometryTables gGeometryTables;

void reset_geometry_tables() { reset_block(gGeometryTables); }
