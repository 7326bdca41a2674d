#pragma once
// TypedValue lives with the symbol table now; this header keeps older includes building.
#include "debugger/symbols/TypedValue.h"
