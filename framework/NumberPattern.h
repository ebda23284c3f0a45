#pragma once
// Number texts of the upgrade windows in custom patterns such as "##0",
// "###,###,##0.#", "###,###,###.##" or "###,###,##0.0", en-US whatever the
// process locale.
//
// A float is first taken to 7 significant digits (the precision a 32-bit float
// carries) and then rounded half away from zero to the pattern's decimals, so
// 0.004f x 100 reads "0.4" and 2.25f with one decimal reads "2.3".
// Pattern rules: '0' is a digit always written, '#' a digit written only when
// it is significant, ',' in the integer part groups by thousands. With no '0'
// before the point a zero integer part is left out ("###.#" gives ".5" for 0.5
// and "" for 0).
#include <string>
#include <string_view>

class NumberPattern {
public:
    static std::string Format(float value, std::string_view pattern);
};
