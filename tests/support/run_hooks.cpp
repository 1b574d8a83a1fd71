// Every test and fuzz program starts as the program does: the model file's
// wind-up is registered with the message module before anything can fail,
// so that the system-error road of a routine under test saves the model file.
#include "frame/message.h"
#include "model/windup.h"

namespace {

[[maybe_unused]] const bool windupRegistered = (SetWindupRoutine(WINDUP), true);

}  // namespace
