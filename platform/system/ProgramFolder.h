#pragma once
#include <string>

namespace platform {

/// The folder that holds the running program's file, without a slash at the
/// end, or an empty string where the system does not tell it.
std::string ProgramFolder();

}  // namespace platform
