#pragma once
#include "app/Shell.h"

// The alarm check that ends every tick: fires each armed slot whose minute has come.
void AlarmCheck(Shell& shell);
