#pragma once
// Texts of the menus that carry numbers ("Version %d.%d", "Page %d / %d").
// The pattern comes from the text table or a menu file, so it is never
// handed to printf: only %d, %i and %u take the next number and %% gives a
// percent sign; everything else, other % sequences included, stays as it is.

#include <cstddef>

// Writes the result, cut to capacity - 1 characters and terminated.
void FormatMenuNumbers(const char16_t* pattern, const int* numbers, int count, char16_t* out,
                       size_t capacity);
