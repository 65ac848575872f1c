// StripRows: the strips' slot table that the tool-bar host works from
// (TBar_SetStripRows): each slot's child id, its creator and whether it is
// kept.
#pragma once
#include "core/bars/win/TBar.h"

extern const StripRow gwc_StripRows[STRIP_SLOTS];
