#pragma once

#include <string_view>

namespace app {

/// What `hoophop --help` prints: the usage line, every option with the name of its argument,
/// in groups, then the environment variables and the exit codes; no line is wider than 80
/// columns. The manual page is made from it, so it is the one description of the command line.
std::string_view HelpText();

}  // namespace app
