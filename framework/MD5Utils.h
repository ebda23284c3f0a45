#pragma once
#include <string>

class MD5Utils {
public:
    // The MD5 digest of the UTF-8 bytes of `input`, as 32 lower-case hex digits.
    static std::string GetMD5StringHash(const std::string& input);
};
