/*
 * Makes Ed25519 keys and signs and checks messages with them through OpenSSL, with PEM and base64
 * text at the borders. Signing and checking parse the key text anew on each call, so no key state
 * is kept between calls. OpenSSL objects live in owning pointers, which lets a failing step return
 * early without a leak; failures come back as an empty optional, or as false from Verify.
 */
#include "platform/ReceiptSignature.h"

#include <memory>
#include <vector>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace platform {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The private form is written unencrypted, since no cipher or passphrase is passed.
std::optional<std::string> ToPem(EVP_PKEY* key, bool isPrivate) {
    Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio) return std::nullopt;
    int ok = isPrivate ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                       : PEM_write_bio_PUBKEY(bio.get(), key);
    if (ok != 1) return std::nullopt;
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    // The data pointer looks into the BIO's own buffer, so the text is copied before the BIO is
    // freed on return.
    return std::string(data, static_cast<size_t>(size));
}

Key ReadKey(const std::string& pem, bool isPrivate) {
    // The BIO reads the caller's string in place; the key is fully parsed before this function
    // returns, so the string need not live longer.
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!bio) return Key(nullptr, &EVP_PKEY_free);
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    return Key(key, &EVP_PKEY_free);
}

// EVP_DecodeBlock counts '=' padding as decoded zero bytes, so they are cut off afterwards. A
// 64-byte signature is 88 characters ending in "==": 88 / 4 * 3 gives 66 bytes, less 2 gives 64.
std::optional<std::vector<unsigned char>> FromBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

} // namespace

std::optional<SigningKeyPair> ReceiptSignature::MakeKeyPair() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    if (!key) return std::nullopt;
    auto priv = ToPem(key.get(), true);
    auto pub = ToPem(key.get(), false);
    if (!priv || !pub) return std::nullopt;
    return SigningKeyPair{*priv, *pub};
}

std::optional<std::string> ReceiptSignature::PublicOf(const std::string& privatePem) {
    Key key = ReadKey(privatePem, true);
    if (!key) return std::nullopt;
    return ToPem(key.get(), false);
}

std::optional<std::string> ReceiptSignature::Sign(const std::string& privatePem, const std::string& message) {
    Key key = ReadKey(privatePem, true);
    if (!key) return std::nullopt;
    MdCtx ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes internally, so the digest argument must stay null and the message is passed
    // whole in a single call.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return std::nullopt;
    size_t size = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    // With a null output buffer this call just reports the signature size; the second call signs.
    if (EVP_DigestSign(ctx.get(), nullptr, &size, data, message.size()) != 1) return std::nullopt;
    std::vector<unsigned char> signature(size);
    if (EVP_DigestSign(ctx.get(), signature.data(), &size, data, message.size()) != 1) return std::nullopt;
    // 64 bytes need 4 * ((64 + 2) / 3) = 88 characters. EVP_EncodeBlock also writes a closing NUL,
    // which lands on the string's own terminator and is not counted in n.
    std::string out(4 * ((size + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), signature.data(), static_cast<int>(size));
    out.resize(static_cast<size_t>(n));
    return out;
}

bool ReceiptSignature::Verify(const std::string& publicPem, const std::string& message,
                              const std::string& signatureBase64) {
    Key key = ReadKey(publicPem, false);
    if (!key) return false;
    auto signature = FromBase64(signatureBase64);
    if (!signature) return false;
    MdCtx ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // The result is 1 for a match, 0 for a mismatch and may be negative on an error, so it is
    // compared with 1 and not used as a truth value.
    return EVP_DigestVerify(ctx.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

} // namespace platform
