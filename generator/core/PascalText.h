// Small text helpers of the generated Object Pascal: literals, comments, index options, check values.
//
// Names come from file names, alias settings and table descriptors, so any character may turn up.
// They are made safe where they enter the generated code: an ordinary name passes unchanged, so
// the usual output stays byte for byte what users have always got.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavirexo {

// The compiler takes at most this many characters in one string literal.
inline constexpr std::size_t kLiteralLimit = 255;

// Text to put between the apostrophes of a Pascal string literal so that the literal holds
// `text` exactly: apostrophes are doubled, and a control character leaves the literal for a
// #nn character constant ('a'#9'b'). A text too long for one literal is written in pieces
// joined with + ('aaa' + 'bbb'); `before` and `after` count the characters of fixed text the
// caller writes in the same literal before and after the body.
std::string PascalStringBody(std::string_view text, std::size_t before = 0, std::size_t after = 0);

// Text safe inside a { } comment on one line: "}" would end the comment early and is written
// as ")", a control character as a blank.
std::string PascalCommentText(std::string_view text);

// Delphi's Trim: drops leading and trailing blanks and control characters (<= ' ').
std::string Trim(std::string_view text);

// Index options (bits ixPrimary 1, ixUnique 2, ixDescending 4, ixCaseInsensitive 8,
// ixExpression 16) as written into an AddIndex line:
// "ixPrimary, ixUnique " for primary and unique: the flags in bit order, each followed by
// ", ", with the last comma removed and its blank kept; "" for none.
std::string IndexOptionsText(unsigned options);

// The bytes up to the last one that is not zero, as decimal numbers joined by ","; "0" when all
// are zero.
std::string ValCheckBytesToText(std::span<const std::uint8_t> bytes);

}  // namespace tavirexo
