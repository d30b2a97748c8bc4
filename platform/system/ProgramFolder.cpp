/*
 * Reads the /proc/self/exe link, so the current directory plays no part; a failed read gives an
 * empty string.
 */
#include "platform/system/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

}  // namespace platform
