#pragma once
// kelview --list: a line about each model file on standard output, for
// scripts and file managers, with nothing drawn and no window:
//   FILE: meshes=M vertices=V faces=F textures-found=T textures-missing=U scale=1eK
//   FILE: error: REASON
// The meshes, vertices and faces as kelinfo counts them (for a mesh the
// engine cuts, what the file holds); the texture pictures the meshes name,
// looked for beside the model as the viewer looks for them; the power of ten
// the viewer draws the model at (ModelScale). The reasons are the viewer's
// own words for a file it cannot show.
#include <cstdio>
#include <string>
#include <vector>

// The line about one file, without its line end; *read is false when the
// file could not be read: missing, of a kind no reader takes, refused by its
// reader, or without a mesh.
std::string ModelListLine(const std::string& fileName, bool* read);

// Every file's line on `out`, in order: 0, or 1 when some file could not be read.
int ListModels(const std::vector<std::string>& files, std::FILE* out);
