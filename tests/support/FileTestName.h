#pragma once
// Tests run once per file take the file's name, which GoogleTest wants made
// of letters, digits and '_' only.
#include <cctype>
#include <string>

inline std::string FileTestName(std::string fileName)
{
    for (char& c : fileName)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return fileName;
}
