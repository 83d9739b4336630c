#pragma once
// The framework's whole vocabulary in one include: enumerations, settings records, level records.

#include "framework/framework_enums.h"
#include "framework/level_records.h"
#include "framework/settings_records.h"
