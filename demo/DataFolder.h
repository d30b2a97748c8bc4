#pragma once
// Where the show's files are read from. The show reads them from the working
// folder; a program started elsewhere is told the folder with --data, and an
// installed program with neither finds the copy installed beside it.
#include <string>

// The show's files that `folder` lacks, named and separated by ", "; empty
// when it holds them all.
std::string MissingShowFiles(const std::string& folder);

// The folder to read the show from: `named` when one is named; else the
// working folder (".") when it holds the show's files; else the installed
// copy when that holds them all; else the working folder, whose lacks the
// show then reports as it always has.
std::string ChooseDataFolder(const std::string& named);

// The show's data as `make install` places it, found from the program's own
// folder so that an installed tree may be moved.
std::string InstalledDataFolder();
