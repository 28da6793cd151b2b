#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane {

// The text cipher of stored values: AES-256-CBC with PKCS#7 padding under a key and initialisation vector derived
// once from a password and a salt (PBKDF2-HMAC-SHA1, 1000 iterations), Base64 outside. Deterministic by design: the
// same text always gives the same cipher text, which is what lets a stored key be found again.
class Enc {
public:
    static constexpr int kIterations = 1000;
    static constexpr size_t kKeySize = 32;  // bytes, AES-256
    static constexpr size_t kIvSize = 16;   // bytes, one AES block

    Enc(std::string_view pass, std::string_view salt);

    // Base64 (standard alphabet, padded) of the enciphered UTF-8 bytes of text.
    std::string EncryptString(std::string_view text) const;
    // The deciphered text; none when base64 is not Base64 or does not decipher (wrong length or padding).
    // Bytes that are not UTF-8 come back as U+FFFD.
    std::optional<std::string> DecryptString(std::string_view base64) const;

    const std::array<uint8_t, kKeySize>& Key() const { return key; }
    const std::array<uint8_t, kIvSize>& Iv() const { return iv; }

    static std::string EncodeBase64(std::string_view bytes);
    // None when text is not Base64; white space (space, tab, CR, LF) is ignored, as the platform's decoder does.
    static std::optional<std::string> DecodeBase64(std::string_view text);

private:
    std::array<uint8_t, kKeySize> key{};
    std::array<uint8_t, kIvSize> iv{};
};

}  // namespace Corvane
