/*
 * Translates between bytes and base64 text through 24-bit groups, three bytes on one side and four
 * 6-bit characters on the other. Encoding indexes the alphabet, and decoding uses the inverse
 * table built from it at compile time, so the two cannot disagree.
 */
#include "engine/core/base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    // -1 marks a character outside the alphabet; 0 cannot, as it is the value of 'A'.
    for (int& v : table)
        v = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group <<= 8;
            if (k < n) group |= static_cast<unsigned char>(bytes[i + k]);
        }
        // A group of n bytes fills n + 1 characters and the rest is '='. The single byte "M" (77)
        // gives the values 19 and 16, hence "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::size_t padding = 0;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = 0;
            // '=' elsewhere falls through to the table, which holds -1 for it, and is refused.
            if (c == '=' && last && k >= 2) {
                ++padding;
            } else {
                // Padding only at the very end, and nothing after it.
                if (padding > 0) return std::nullopt;
                value = kDecode[static_cast<unsigned char>(c)];
                if (value < 0) return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Each '=' takes one byte off the group, so "TQ==" yields one byte.
        for (std::size_t k = 0; k < 3 - padding; ++k)
            out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    return out;
}

}  // namespace engine
