#pragma once
// kelinfo: what a model file holds, as one line of JSON.
#include <string>
#include <vector>

class World;
struct MeshFileCounts;

// The summary line of the meshes in `world`, in world order:
// {"file": ..., "status": "ok", "meshes": [{"name", "vertices", "faces",
// "mapped", "bbox"}, ...]}. Names are read as Latin-1; control characters and
// bytes above 127 are escaped as \u00XX. A mesh that `counts` says was cut
// (the file held more than a mesh can) also gives what the file held for it:
// ..., "bbox": [...], "fileVertices": N, "fileFaces": M, "cut": true}.
std::string SummariseWorld(const World& world, const std::string& baseName, const char* status = "ok",
                           const std::vector<MeshFileCounts>* counts = nullptr);

// A double as the shortest text that reads back to the same value, in the
// usual JSON spelling (1.0, 1e-05, 1e+16).
std::string FormatNumber(double value);

// The whole program: reads `fileName` with the reader its extension names, in
// any case, into a world bound to a renderer that draws nothing, with video
// disabled, and returns the summary line. A reader's fatal error ends the
// process as in the demo. A file that cannot be opened gives the status
// "missing"; a name that leads to a folder, a device, a pipe or a socket the
// status "folder", "device", "pipe" or "socket"; an extension no reader takes
// the status "unsupported"; all of them with no meshes and *read false.
std::string RunKelInfo(const char* fileName, bool* read = nullptr);
