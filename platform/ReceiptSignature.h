#pragma once
// Ed25519 signatures over purchase receipts, through OpenSSL. The purchase
// stand-in signs with its private key; the game checks with the public key it
// was given in its settings. Keys travel as PEM text, signatures as base64.
#include <optional>
#include <string>

namespace platform {

struct SigningKeyPair {
    std::string privatePem;
    std::string publicPem;
};

class ReceiptSignature {
public:
    // A fresh key pair; empty on an OpenSSL failure.
    static std::optional<SigningKeyPair> MakeKeyPair();
    // The public PEM of a private PEM; empty when it does not read.
    static std::optional<std::string> PublicOf(const std::string& privatePem);
    // The base64 signature of `message`; empty when the key does not read.
    static std::optional<std::string> Sign(const std::string& privatePem, const std::string& message);
    // True only for a well-formed public key, a well-formed signature and a match.
    static bool Verify(const std::string& publicPem, const std::string& message, const std::string& signatureBase64);
};

} // namespace platform
