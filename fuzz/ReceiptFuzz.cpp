// A purchase's receipt as the store hands it over: the receipt text, its
// signature and the public key from the settings, each outside text. The input
// is split at its first two NUL bytes; a part left out is signed properly, so
// the receipt's own reading is reached as well.
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "platform/Purchases.h"
#include "platform/ReceiptSignature.h"
#include "progression/InAppsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::SigningKeyPair keys = [] {
        engine::Log::SetEcho(false);
        return platform::ReceiptSignature::MakeKeyPair().value_or(platform::SigningKeyPair{});
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t first = text.find('\0');
    const size_t second = first == std::string::npos ? std::string::npos : text.find('\0', first + 1);
    platform::StorePurchase purchase;
    purchase.productId = "orvanthe.gems.pack0";
    purchase.transactionId = "T1";
    purchase.receipt = text.substr(0, first);
    purchase.signature = first == std::string::npos
                             ? platform::ReceiptSignature::Sign(keys.privatePem, purchase.receipt).value_or("")
                             : text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const std::string publicKey = second == std::string::npos ? keys.publicPem : text.substr(second + 1);
    (void)InAppsManager::ReceiptVerifies(purchase, publicKey);
    return 0;
}
