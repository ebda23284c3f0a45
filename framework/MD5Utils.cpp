/*
 * Hashes the input with OpenSSL's EVP_Digest and writes each digest byte as two hex digits, high
 * half first; a failed digest throws, so no partial text is returned.
 */
#include "framework/MD5Utils.h"

#include <openssl/evp.h>

#include <stdexcept>

std::string MD5Utils::GetMD5StringHash(const std::string& input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest unavailable");
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}
