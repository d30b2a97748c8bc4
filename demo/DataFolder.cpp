/*
 * Picks the folder the show is read from by testing which candidate holds every file in
 * showfiles::ALL. Candidates are tried in order and the first complete one wins.
 */
#include "demo/DataFolder.h"

#include <filesystem>

#include "demo/ShowFiles.h"
#include "platform/system/ProgramFolder.h"

std::string MissingShowFiles(const std::string& folder)
{
    std::string missing;
    std::error_code error;
    // The error code overload of exists does not throw; a path that cannot be examined counts as
    // missing.
    for (const char* file : showfiles::ALL)
        if (!std::filesystem::exists(std::filesystem::path(folder) / file, error))
            missing += (missing.empty() ? "" : ", ") + std::string(file);
    return missing;
}

std::string InstalledDataFolder()
{
    const std::string program = platform::ProgramFolder();
    return program.empty() ? std::string() : program + "/" KEL_INSTALLED_DATA;
}

std::string ChooseDataFolder(const std::string& named)
{
    if (!named.empty())
        return named;
    if (MissingShowFiles(".").empty())
        return ".";
    const std::string installed = InstalledDataFolder();
    if (!installed.empty() && MissingShowFiles(installed).empty())
        return installed;
    return ".";
}
