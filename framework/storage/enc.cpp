#include "framework/storage/enc.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace Corvane {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        throw std::bad_alloc();
    }
    return context;
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Length of the well-formed UTF-8 sequence at text[i], or 0 with *skip set to the bytes of its maximal invalid
// prefix (at least 1), which become one U+FFFD.
size_t SequenceLength(std::string_view text, size_t i, size_t* skip) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    *skip = 1;
    if (lead < 0x80)
        return 1;
    size_t length;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) {
            *skip = k;
            return 0;
        }
        uint8_t b = byte(i + k);
        bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!ok) {
            *skip = k;
            return 0;
        }
    }
    return length;
}

std::string ReplaceInvalidUtf8(std::string text) {
    size_t i = 0;
    while (i < text.size()) {
        size_t skip;
        size_t length = SequenceLength(text, i, &skip);
        if (length == 0) {
            break;
        }
        i += length;
    }
    if (i == text.size()) {
        return text;  // the usual case: already well formed
    }
    std::string out(text, 0, i);
    while (i < text.size()) {
        size_t skip;
        size_t length = SequenceLength(text, i, &skip);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            i += skip;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace

Enc::Enc(std::string_view pass, std::string_view salt) {
    // One output stream of key size plus block size: the key is its start, the initialisation vector what follows.
    uint8_t derived[kKeySize + kIvSize];
    if (PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kIterations, EVP_sha1(), sizeof derived, derived) != 1) {
        throw std::runtime_error("the key derivation failed");
    }
    std::copy(derived, derived + kKeySize, key.begin());
    std::copy(derived + kKeySize, derived + kKeySize + kIvSize, iv.begin());
}

std::string Enc::EncryptString(std::string_view text) const {
    CipherContext context = NewContext();
    std::string cipher(text.size() + kIvSize, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        throw std::runtime_error("the cipher failed");
    }
    cipher.resize(static_cast<size_t>(written + finalWritten));
    return EncodeBase64(cipher);
}

std::optional<std::string> Enc::DecryptString(std::string_view base64) const {
    auto cipher = DecodeBase64(base64);
    if (!cipher || cipher->empty() || cipher->size() % kIvSize != 0) {
        return std::nullopt;
    }
    CipherContext context = NewContext();
    std::string plain(cipher->size() + kIvSize, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(cipher->data()),
                          static_cast<int>(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        return std::nullopt;  // the padding is wrong: not ours, or damaged
    }
    plain.resize(static_cast<size_t>(written + finalWritten));
    return ReplaceInvalidUtf8(std::move(plain));
}

std::string Enc::EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                     static_cast<uint8_t>(bytes[i + 2]);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2) {
            n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Enc::DecodeBase64(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            symbols += c;
        }
    }
    if (symbols.size() % 4 != 0) {
        return std::nullopt;
    }
    size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') {
        ++padding;
    }
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    uint32_t n = 0;
    int held = 0;
    for (size_t i = 0; i < symbols.size() - padding; ++i) {
        int value = Sextet(symbols[i]);
        if (value < 0) {
            return std::nullopt;  // a stray character, or '=' before the end
        }
        n = n << 6 | static_cast<uint32_t>(value);
        if (++held == 4) {
            out += static_cast<char>(n >> 16);
            out += static_cast<char>((n >> 8) & 0xFF);
            out += static_cast<char>(n & 0xFF);
            n = 0;
            held = 0;
        }
    }
    if (held == 3) {  // one '='
        out += static_cast<char>(n >> 10);
        out += static_cast<char>((n >> 2) & 0xFF);
    } else if (held == 2) {  // two '='
        out += static_cast<char>(n >> 4);
    }
    return out;
}

}  // namespace Corvane
