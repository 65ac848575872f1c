/*
 * Limits a number to a range before a dialog field shows it, testing the lower bound first.
 */
#include "core/controls/Dlg.h"

int DLG_ClampInt(int value, int min, int max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float DLG_ClampFloat(float value, float min, float max)
{
    if (!(value >= min))
        return min;
    if (value > max)
        return max;
    return value;
}
