// Input summary and data check: the driver and its four data-set summaries.
// Each prints its pages and sets LOGERR on an inconsistency (never clears it).
#pragma once

void SUMM81(bool LOGCHK, bool& LOGERR);  // driver: SEXE81, SGEO81, SHYD81, SLOA81
void SEXE81(bool LOGCHK, bool& LOGERR);  // execution data of the control data set
void SGEO81(bool LOGCHK, bool& LOGERR);  // geometry data set
void SHYD81(bool LOGCHK, bool& LOGERR);  // hydrodynamic data set
void SLOA81(bool LOGCHK, bool& LOGERR);  // load data set

void MFPL81();  // line of the MacCamy-Fuchs diameter limit (MFPR above 0)
void MFPE81();  // error lines of a negative MacCamy-Fuchs diameter limit
// Buoyancy and weight factors of marine growth from a LEG card's code.
void CODE81(float code, float& MGWR, float& MGRW);
