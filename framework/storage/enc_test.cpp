#include "framework/storage/enc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/json/json.h"

namespace Corvane {
namespace {

engine::Json CipherVectors() {
    std::ifstream in(std::string(TUNDRIX_TESTDATA_DIR) + "/cipher-vectors.json");
    std::stringstream text;
    text << in.rdbuf();
    auto json = engine::ParseJson(text.str());
    return json ? (*json)["cases"] : engine::Json::array();
}

std::string Hex(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

TEST(Enc, MatchesTheIndependentlyComputedVectors) {
    engine::Json cases = CipherVectors();
    ASSERT_GE(cases.size(), 10u) << "cipher-vectors.json not found under " << TUNDRIX_TESTDATA_DIR;
    for (const auto& c : cases) {
        Enc enc(c["password"].get<std::string>(), c["salt"].get<std::string>());
        std::string plain = c["plain"].get<std::string>();
        if (c.contains("key_hex")) {
            EXPECT_EQ(Hex(enc.Key().data(), enc.Key().size()), c["key_hex"].get<std::string>());
            EXPECT_EQ(Hex(enc.Iv().data(), enc.Iv().size()), c["iv_hex"].get<std::string>());
        }
        EXPECT_EQ(enc.EncryptString(plain), c["base64"].get<std::string>()) << plain;
        EXPECT_EQ(enc.DecryptString(c["base64"].get<std::string>()), plain) << plain;
    }
}

TEST(Enc, TheSameTextAlwaysGivesTheSameCipherText) {
    Enc first("Tq7Lm2Xc9Vb4Nz8Kd3Rf6Hs1", "Wp5Ye0Ua4Ij8Ok2Pl7Mn3Bv6");
    Enc second("Tq7Lm2Xc9Vb4Nz8Kd3Rf6Hs1", "Wp5Ye0Ua4Ij8Ok2Pl7Mn3Bv6");
    EXPECT_EQ(first.EncryptString("UserData"), first.EncryptString("UserData"));
    EXPECT_EQ(first.EncryptString("UserData"), second.EncryptString("UserData"));
    EXPECT_NE(first.EncryptString("UserData"), Enc("other", "Wp5Ye0Ua4Ij8Ok2Pl7Mn3Bv6").EncryptString("UserData"));
}

TEST(Enc, TextThatIsNotOursDeciphersToNone) {
    Enc enc("Tq7Lm2Xc9Vb4Nz8Kd3Rf6Hs1", "Wp5Ye0Ua4Ij8Ok2Pl7Mn3Bv6");
    const char* notOurs[] = {
        "",                              // nothing
        "not base64!",                   // stray characters
        "VScqhivbkxQ+vl2WtNsO9A=",       // length not a multiple of four
        "VScq=hivbkxQ+vl2WtNsO9A=",      // padding inside
        "AAAAAAAAAAA=",                  // 8 bytes: not a whole block
        "WScqhivbkxQ+vl2WtNsO9A==",      // a damaged block: its padding comes out wrong
        "Mc11QLHG83Ig9ov5Y/A2jw==Mc11",  // something after the padding
    };
    for (const char* text : notOurs) {
        EXPECT_EQ(enc.DecryptString(text), std::nullopt) << text;
    }
    // Under another password the padding is wrong too.
    EXPECT_EQ(Enc("other", "salt-salt").DecryptString(enc.EncryptString("hello, world")), std::nullopt);
}

TEST(Enc, Base64IgnoresLineBreaksAndSpacesAsThePlatformDecoderDoes) {
    Enc enc("Tq7Lm2Xc9Vb4Nz8Kd3Rf6Hs1", "Wp5Ye0Ua4Ij8Ok2Pl7Mn3Bv6");
    EXPECT_EQ(enc.DecryptString("VScqhivb kxQ+vl2W\r\ntNsO9A=="), "UserData");
    for (const std::string bytes : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        EXPECT_EQ(Enc::DecodeBase64(Enc::EncodeBase64(bytes)), bytes);
    }
    EXPECT_EQ(Enc::EncodeBase64("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Enc::EncodeBase64("fo"), "Zm8=");
}

TEST(Enc, DecipheredBytesThatAreNotUtf8BecomeReplacementCharacters) {
    Enc enc("Tq7Lm2Xc9Vb4Nz8Kd3Rf6Hs1", "Wp5Ye0Ua4Ij8Ok2Pl7Mn3Bv6");
    EXPECT_EQ(enc.DecryptString(enc.EncryptString("a\xff"
                                                  "b\xe6\x97")),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_EQ(enc.DecryptString(enc.EncryptString("日本語")), "日本語");
}

}  // namespace
}  // namespace Corvane
