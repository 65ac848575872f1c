// ArraySort: the sort built-ins. Values are ordered ascending with NaN as
// the smallest value, so the comparison is a strict weak order for any
// data (an order that is not one would let the sort run out of bounds).
#pragma once

struct MacroNode;

// sort(a): result (already shaped like `array`, fresh storage) receives
// the array's values in ascending order.
void Array_Sort(MacroNode *result, const MacroNode *array);
// sort(a, b): the positions 0 .. n - 1 (n = the values of `values`) are
// ordered by ascending key (equal keys keep their order) and result value
// i is values at the i-th position. -102 in result when the position list
// cannot be had.
void Array_SortBy(MacroNode *result, const MacroNode *keys, const MacroNode *values);
