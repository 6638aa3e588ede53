// Keeping passwords written into addresses ("http://user:password@host/") off the screen, the
// terminal and the profile.
#pragma once

#include <string>
#include <string_view>

namespace tovmar {

// `text` with the password of every address in it replaced by "***": after each "://", the
// characters between the first ":" and the last "@" that stand before the next "/", "?", "#" or
// white space. A user name without a password is kept.
std::string MaskUrlPasswords(std::string_view text);

// `text` with the password of every address in it left out together with its ":", the user name
// kept ("http://user@host/"): an address that can be kept and used again without the secret.
std::string DropUrlPasswords(std::string_view text);

}  // namespace tovmar
