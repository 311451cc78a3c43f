// The checks a scenario's "expect" lines make, on the last frame, the script's registration,
// the settings file and the C runtime.
#pragma once

#include "scenario.h"

bool expectLabel(Play &play, const Words &words);
bool expectNoLabel(Play &play, const Words &words);
bool expectSetting(Play &play, const Words &words);
bool expectNoSettingsFile(Play &play, const Words &words);
bool expectRegistered(Play &play, const Words &words);
bool expectUnregistered(Play &play, const Words &words);
bool expectDecimalComma(Play &play, const Words &words);
