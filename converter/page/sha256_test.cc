/*
 * Compares the base64 text of digests with known values, through sha256 and base64_of together,
 * and has the compiler work one out as well.
 */
#include "page/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace mkromcalls::page {
namespace {

std::string digest_text(std::string_view text) {
  const std::array<char, 44> digest = base64_of(sha256(text));
  // The array has no NUL at its end, so the string needs the size.
  return {digest.data(), digest.size()};
}

TEST(Sha256, KnownDigestsInBase64) {
  // FIPS 180-2's examples, and the lengths around a block's last bytes.
  EXPECT_EQ(digest_text(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  EXPECT_EQ(digest_text("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  EXPECT_EQ(
      digest_text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
      "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE=");
  // 55 bytes still fit one block with their padding; 56 spill into a second.
  EXPECT_EQ(digest_text(std::string(55, 'a')),
            "n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg=");
  EXPECT_EQ(digest_text(std::string(56, 'a')),
            "s1Q5pKxvCUi21vnjxq8PX1kM4g8b3nCQ73lwaG7Gc4o=");
  EXPECT_EQ(digest_text(std::string(64, 'a')),
            "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs=");
}

TEST(Sha256, ComputedWhileCompiling) {
  // A constexpr variable forces the whole computation to be a constant expression, or the build
  // fails.
  constexpr std::array<char, 44> kDigest = base64_of(sha256("abc"));
  static_assert(kDigest[0] == 'u' && kDigest[43] == '=');
}

}  // namespace
}  // namespace mkromcalls::page
