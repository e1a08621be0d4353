#include "alarm/AlarmCheck.h"

void AlarmCheck(Shell& shell) { (void)shell; }
