/*
 * Checks the key derivation against fixed outputs, the random bytes for length and difference, and
 * the comparison for equal, altered and shortened input. The tests share no state, so each can run
 * alone.
 */
#include "crypto/Crypto.h"

#include <gtest/gtest.h>

namespace crypto = host::crypto;

// Published PBKDF2-HMAC-SHA-256 vectors, so the derivation is the standard
// one and a record made elsewhere checks here.
TEST(CryptoTest, DerivesTheStandardKeys) {
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096,
         "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterations);
        EXPECT_EQ(crypto::pbkdf2HmacSha256(c.password, c.salt, c.iterations, 32).toHex(),
                  QByteArray(c.key));
    }
    // Zero iterations yields an empty array, which a caller can tell from a key.
    EXPECT_TRUE(crypto::pbkdf2HmacSha256("password", "salt", 0, 32).isEmpty());
}

TEST(CryptoTest, RandomBytesDifferEachTime) {
    const QByteArray a = crypto::randomBytes(16);
    const QByteArray b = crypto::randomBytes(16);
    ASSERT_EQ(a.size(), 16);
    ASSERT_EQ(b.size(), 16);
    EXPECT_NE(a, b);
}

TEST(CryptoTest, ComparesWholeStrings) {
    EXPECT_TRUE(crypto::constantTimeEqual("abc", "abc"));
    // Here only the last byte differs. The next pair is a prefix, which a comparison stopping at
    // the shorter length would accept.
    EXPECT_FALSE(crypto::constantTimeEqual("abc", "abd"));
    EXPECT_FALSE(crypto::constantTimeEqual("abc", "ab"));
}
