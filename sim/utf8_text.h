#pragma once

// UTF-8 checks for text that reaches a JSON answer: script lines, error texts
// and file names come from outside and may hold any bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The offset of the first byte that does not start a well-formed UTF-8
// sequence (overlong forms, surrogates and values above U+10FFFF included),
// or nothing when all of `text` is UTF-8.
std::optional<std::size_t> FirstNonUtf8Byte(std::string_view text);

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD; UTF-8 text comes back unchanged.
std::string ReplaceNonUtf8(std::string_view text);

// At most `maxBytes` bytes from the front of `text`, never ending inside a
// UTF-8 sequence.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace korvane
