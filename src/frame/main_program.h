// Main program of one run and its phase drivers.
#pragma once

// How the main program ended, for the process exit status: kExitNormal after
// a normal end or a data check, kExitRunFailed after input errors or an abort.
struct RunEndBlock {
  int exitStatus = 0;
};
extern RunEndBlock gRunEndBlock;

void MainProgram();
// Trace level and storage print switches (all but IPSW09) to 0.
void ClearPrintLevel();
// Trace level and storage print switches from the DBUG row of routine group id.
void SelectPrintLevel(int id);
void InputPhase(bool& LOGCHK, bool& inputErrors);
void OPNDHS(int& status);
void GM1517(int& status);
void ModelSetup(int& status);
void DepthSetup(int& status);
void WAVE93(int& status);
void LOAD94(int& status);
