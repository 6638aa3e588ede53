// Keeping passwords written into addresses ("http://user:password@host/") off the terminal.
#pragma once

#include <string>
#include <string_view>

namespace tovmar::cli {

// `text` with the password of every address in it replaced by "***": after each "://", the
// characters between the first ":" and the last "@" that stand before the next "/", "?", "#" or
// white space. A user name without a password is kept.
std::string MaskUrlPasswords(std::string_view text);

}  // namespace tovmar::cli
