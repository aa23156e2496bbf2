#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Standard base64 (RFC 4648, with '=' padding): how text files carry binary bytes.
std::string EncodeBase64(std::string_view bytes);
/// The bytes, or nothing when `text` is not padded base64 of the standard alphabet.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace engine
