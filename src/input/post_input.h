// Sorting and checks of the input tables after the last card or record, and
// the assignment of deterministic sea states to water depths.
#pragma once

// Sorts the coefficient, diameter, air-drag, marine-growth and segmentation
// tables and, for a deterministic run, marks which sea states run at which
// water depth. Sets LOGERR when a sort reports an error.
void POST81(bool& LOGERR);

// Sorts the drag or inertia function tables by roughness and each table's
// points by abscissa; places after the last point become 0. TAB points at the
// roughness of the first table (place 6 of the table area), NTAB at the point
// count of the first table (place 1), NNTAB is the number of tables (place 0).
void SCDM81(float* TAB, float* NTAB, float& NNTAB);

// Exchange sort of rows 1..n of a table stored by columns (leading dimension
// ld, ncol columns) by column 1, ascending. status -1 with more than 9
// columns (nothing sorted), else 0.
void SRTC81(float* table, int n, int ld, int ncol, int& status);

// Checks the marine-growth rows for overlapping intervals per group of
// equal IMEM (error block on unit, status -2, nothing sorted), else sorts
// them by IMEM and within a group by midpoint (or by Z2, with Z1 := -1,
// when the group's first Z1 is negative).
void SRTMGR(int n, int ld, int unit, float* table, int ncol, int& status);

// Orders the segmentation rows by their sixth value (nearest integer).
void SRTSEG(int n, int ld, int unit, float* table, int ncol, int& status);

// Releases the two tables of the CGWD cards at the end of the run.
void FREGWD();
