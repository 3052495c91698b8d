// SHA-256 and base64 at compile time: the page names the digests of its own
// script and style in its Content-Security-Policy, so that a browser runs
// those and nothing else.
#ifndef MKROMCALLS_PAGE_SHA256_H_
#define MKROMCALLS_PAGE_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mkromcalls::page {

/// The SHA-256 digest of `text`'s bytes.
constexpr std::array<std::uint8_t, 32> sha256(std::string_view text);

/// The base64 text of a 32-byte digest, padded: 44 characters.
constexpr std::array<char, 44> base64_of(
    const std::array<std::uint8_t, 32>& digest);

// How they are made.

namespace detail {

// One word for each round, read by the round's number in sha256, so both values and order are
// fixed by the algorithm.
constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1,
    0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3,
    0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `bits` must lie between 1 and 31, since a shift of a 32-bit value by 32 is undefined; the
// callers here pass 2 to 25.
constexpr std::uint32_t rotate_right(std::uint32_t value, int bits) {
  return (value >> bits) | (value << (32 - bits));
}

// The byte at `at` of the padded message of `text`: the text, 0x80, zeros,
// and the length in bits, big-endian, to a multiple of 64 bytes.
constexpr std::uint8_t padded_byte(std::string_view text, std::size_t at,
                                   std::size_t padded_size) {
  if (at < text.size()) return static_cast<std::uint8_t>(text[at]);
  if (at == text.size()) return 0x80;
  // Reached only past the 0x80 byte. For "abc", padded to 64 bytes, positions 4 to 55 are zeros
  // and the last 8 hold the length.
  if (at + 8 < padded_size) return 0;
  const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
  // The last position takes the lowest byte: "abc" has 24 bits, so position 63 shifts by 0 and
  // gives 0x18, while position 56 shifts by 56 and gives 0.
  return static_cast<std::uint8_t>(bits >> (8 * (padded_size - 1 - at)));
}

}  // namespace detail

constexpr std::array<std::uint8_t, 32> sha256(std::string_view text) {
  // Carried from block to block: each block's rounds start from it and are added back into it.
  std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Leaves room for the 0x80 byte and the 8 length bytes after the text. 55 bytes give 63 / 64 *
  // 64 + 64 = 64, but 56 give 64 / 64 * 64 + 64 = 128; empty text still makes one block.
  const std::size_t padded_size = (text.size() + 8) / 64 * 64 + 64;
  for (std::size_t block = 0; block < padded_size; block += 64) {
    std::uint32_t schedule[64] = {};
    for (std::size_t word = 0; word < 16; ++word) {
      for (std::size_t byte = 0; byte < 4; ++byte) {
        // Bytes enter from the right, so the first ends up highest whatever the machine's byte
        // order: "abc" starts with the word 0x61626380.
        schedule[word] =
            (schedule[word] << 8) |
            detail::padded_byte(text, block + 4 * word + byte, padded_size);
      }
    }
    // Each further word is mixed from four earlier ones, the farthest 16 back, so this has to run
    // upwards after the first 16 are filled. Sums wrap modulo 2^32, as the algorithm wants. The
    // last term of s0 and s1 is a plain shift, not a rotation.
    for (std::size_t word = 16; word < 64; ++word) {
      const std::uint32_t s0 = detail::rotate_right(schedule[word - 15], 7) ^
                               detail::rotate_right(schedule[word - 15], 18) ^
                               (schedule[word - 15] >> 3);
      const std::uint32_t s1 = detail::rotate_right(schedule[word - 2], 17) ^
                               detail::rotate_right(schedule[word - 2], 19) ^
                               (schedule[word - 2] >> 10);
      schedule[word] = schedule[word - 16] + s0 + schedule[word - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3],
                  e = state[4], f = state[5], g = state[6], h = state[7];
    for (std::size_t round = 0; round < 64; ++round) {
      const std::uint32_t s1 = detail::rotate_right(e, 6) ^
                               detail::rotate_right(e, 11) ^
                               detail::rotate_right(e, 25);
      const std::uint32_t choice = (e & f) ^ (~e & g);
      const std::uint32_t first =
          h + s1 + choice + detail::kRoundConstants[round] + schedule[round];
      const std::uint32_t s0 = detail::rotate_right(a, 2) ^
                               detail::rotate_right(a, 13) ^
                               detail::rotate_right(a, 22);
      const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t second = s0 + majority;
      // The values move down one place, from h backwards, so that each is read before it is
      // overwritten; e in particular needs the old d. `first` and `second` were worked out above
      // from the values before the move.
      h = g;
      g = f;
      f = e;
      e = d + first;
      d = c;
      c = b;
      b = a;
      a = first + second;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
  std::array<std::uint8_t, 32> digest = {};
  for (std::size_t word = 0; word < 8; ++word) {
    for (std::size_t byte = 0; byte < 4; ++byte) {
      // Highest byte first, with shifts of 24, 16, 8 and 0, so the digest too is the same on every
      // machine.
      digest[4 * word + byte] =
          static_cast<std::uint8_t>(state[word] >> (24 - 8 * byte));
    }
  }
  return digest;
}

constexpr std::array<char, 44> base64_of(
    const std::array<std::uint8_t, 32>& digest) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<char, 44> text = {};
  std::size_t out = 0;
  // Eleven groups of up to three bytes make the 44 characters. The last starts at 30 and has only
  // two bytes, 30 and 31, so its missing third counts as zero and its fourth character is '='.
  for (std::size_t at = 0; at < digest.size(); at += 3) {
    const std::uint32_t group =
        (std::uint32_t{digest[at]} << 16) |
        (at + 1 < digest.size() ? std::uint32_t{digest[at + 1]} << 8 : 0) |
        (at + 2 < digest.size() ? std::uint32_t{digest[at + 2]} : 0);
    // Six bits pick one character: the bytes 0xBA 0x78 0x16 split into 46, 39, 32 and 22, which
    // gives "ungW".
    text[out++] = kAlphabet[(group >> 18) & 63];
    text[out++] = kAlphabet[(group >> 12) & 63];
    text[out++] = at + 1 < digest.size() ? kAlphabet[(group >> 6) & 63] : '=';
    text[out++] = at + 2 < digest.size() ? kAlphabet[group & 63] : '=';
  }
  return text;
}

}  // namespace mkromcalls::page

#endif  // MKROMCALLS_PAGE_SHA256_H_
