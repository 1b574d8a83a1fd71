// Sea set-ups of the wave phase and the sea-input data.
#pragma once

#include "platform/text.h"

void SEAF83(int& status);          // frequency-domain sea set-up of the current depth
void SEAS83(int& status);          // time simulation on the stored grid
void SEAS83_LINSUP(int& status);   // time simulation by linear superposition
void SEIOPN(int& status);          // reads the sea-input file of the SEAIN card
void SEIFRE();                     // releases the sea-input buffers

struct SeaInputModule {
  Text<40> fileName;               // from the SEAIN card
  float seainValues[30] = {};      // SEAIN values, three places per card
  int seaInputSwitch = 0;          // OPT(14) of the second OPTI card
  int nFCOM = 0;                   // FCOM cards; above 0 the component list is written
  Text<40> componentJobPrefix;
  float tskiValue = 0.0f;          // TSKI V1
  int tskiInteger = 0;             // nearest integer of TSKI V2
  bool seaInputGiven = false;      // set by the load data check before SEIOPN
  int noPlan = 0;                  // nonzero: no transform plan is made
  float Hs = 0.0f;                 // of the recorded sea
  float Tz = 0.0f;
  float Tp = 0.0f;
  float df = 0.0f;                 // frequency step, Hz
  float simulationLength = 0.0f;   // 1/df
  int NUM_SIM = 0;                 // transform length
  float DELTAT = 0.0f;             // simulation length / NUM_SIM
  float highestFrequency = 0.0f;   // 1/DELTAT, Hz
  int exponentM = 0;               // NUM_SIM = 2**M
  int simulationSteps = 0;         // steps covering the load simulation
};
extern SeaInputModule gSeaInputModule;
