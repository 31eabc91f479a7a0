// The input filter of edit fields: whether a typed character belongs to the
// character class that an edit style word selects (bits 0x1 ... 0x400, the
// lowest set bit in the order 0x1, 0x2, 0x4, 0x8, 0x80, 0x10, 0x20, 0x40,
// 0x100, 0x200, 0x400 decides). Style 0 allows everything; any other style
// refuses the double quote. Classes use the C library's wide-character tests
// and, for numbers, the C run-time locale's separators and signs.
#pragma once
#include <cstdint>

bool IsCharAllowed(char32_t ch, uint32_t style);
