// DOS names on a Linux file system: case-insensitive lookup of existing
// names, backslash separators, the 8.3 form and DOS wildcards.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// ASCII upper case, as DOS folds names.
std::string dosupper(std::string_view text);

// A name DOS could hold in a directory entry: 1-8 characters, optionally a
// dot and 1-3 more, none of them blank, control, non-ASCII or one of
// " * + , . / : ; < = > ? [ \ ] |  (apart from the one dot).
bool dosvalid83(std::string_view name);

// DOS wildcard match of a valid 8.3 name against a pattern ("*.HDR",
// "A?.DT"), both sides without regard to case. As in DOS, the name and the
// extension are matched separately as blank-padded fields of 8 and 3: '*'
// fills the rest of its field with '?', and '?' matches any character,
// padding included. A pattern with more than one dot matches nothing.
bool doswildmatch(std::string_view pattern, std::string_view name);

// The path with backslashes turned into slashes and the trailing blanks and
// empty extension of every part dropped (DOS pads names with blanks:
// "NAME.DT " is NAME.DT, "README." is README).
std::string dospath(std::string_view path);

// The directory part of a path in dospath form ("" when there is none) and
// the last part.
std::string dosdirpart(std::string_view path);
std::string doslastpart(std::string_view path);

}  // namespace pc
