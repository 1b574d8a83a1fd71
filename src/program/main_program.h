// Main program of one run and its phase drivers.
#pragma once

#include "frame/run.h"
#include "input/print_level.h"

// Application body: the run's defaults, then start-up, the main program and
// the run's end.
void AppMain();
void RunDefaults();

void MainProgram();
void InputPhase(bool& LOGCHK, bool& inputErrors);
void OPNDHS(int& status);
void GM1517(int& status);
void ModelSetup(int& status);
void DepthSetup(int& status);
void WAVE93(int& status);
void LOAD94(int& status);
