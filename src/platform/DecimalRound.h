#pragma once

// Money rounding: the value is rounded to the given number of decimals with
// halves away from zero, judged on the decimal value the double stands for
// rather than on its binary expansion, so 2.675 (held as 2.67499999...) gives
// 2.68 and -2.675 gives -2.68. "The decimal value" is the value written with
// 15 significant digits, the precision a double keeps for any decimal input.
// Decimals are limited to 0..15; infinities and NaN come back unchanged.
double RoundHalfAwayFromZero(double value, int decimals);
