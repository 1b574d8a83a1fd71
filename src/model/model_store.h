// The scratch model store and the transfer of the superelement hierarchy
// into it, and the integer stack of the hierarchy walks.
#pragma once

// Stack of the depth-first hierarchy walks: 200 integers.
struct IntegerStack {
  static constexpr int kCapacity = 200;
  int values[kCapacity] = {};
  int count = 0;
};
extern IntegerStack gIntegerStack;

// Pushes or pops one value; an overflow or underflow is a system error that
// ends the run.
void IPUSH(int value);
void IPOP(int& value);
void ICLEAR();
bool IEMPTY();
