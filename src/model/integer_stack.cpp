// The integer stack of the hierarchy walks.
#include "frame/message.h"
#include "model/model_store.h"

// Holds one process-wide stack whose count is both the fill level and the index of the next free
// slot; ICLEAR resets only that count, leaving the values behind.
constinit IntegerStack gIntegerStack;

void IPUSH(int value) {
  IntegerStack& s = gIntegerStack;
  const int flag = s.count >= IntegerStack::kCapacity ? -2 : s.count < 0 ? -1 : 0;
  if (flag != 0) {
    MSGPUT("ERROR RETURN FROM IPUSH, ERROR FLAG= $$$$$");
    MSGIFL(flag);
    MSGUSE(2);
    MSGSYS("IPUSH");
  }
  s.values[s.count++] = value;
}

void IPOP(int& value) {
  IntegerStack& s = gIntegerStack;
  // A full stack is valid here, unlike in IPUSH; a count beyond capacity would read past the
  // array.
  const int flag = s.count > IntegerStack::kCapacity ? -2 : s.count < 1 ? -1 : 0;
  if (flag != 0) {
    MSGPUT("ERROR RETURN FROM IPOP, ERROR FLAG= $$$$$ ");
    MSGIFL(flag);
    MSGUSE(2);
    MSGSYS("IPOP");
  }
  value = s.values[--s.count];
}

void ICLEAR() { gIntegerStack.count = 0; }

bool IEMPTY() { return gIntegerStack.count < 1; }
