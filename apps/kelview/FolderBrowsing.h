#pragma once
// Page Down and Page Up go through the model files of a folder: every file
// the viewer reads, by its extension in any case, in the order of their
// names. Each press lists the folder anew, so that files saved into it while
// the viewer runs are met too.
#include <string>
#include <vector>

// The model files (.3ds, .ase, .asc, in any case) of the folder that holds
// `file`, named as `file` names its folder, in the order of their names'
// bytes (as `LC_ALL=C ls` lists them). Empty when the folder cannot be read.
std::vector<std::string> ModelFilesBeside(const std::string& file);

// The places in `files` (a listing of ModelFilesBeside) to try, in turn, for
// a step forward (+1) or back (-1) from `from`: each once, wrapping around at
// the ends, `from` itself last when it is listed. A `from` that is no longer
// there starts from where its name would be.
std::vector<int> BrowseOrder(const std::vector<std::string>& files, const std::string& from, int step);
