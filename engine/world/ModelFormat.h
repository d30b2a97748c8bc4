#pragma once

// Which model reader a file name asks for: its last four characters decide,
// case and all, as World::LoadModel dispatches.
enum class ModelFormat { Unsupported, ASC, ASE, ThreeDS };

ModelFormat ModelFormatOf(const char* fileName);

// The last four characters of the name (the whole name when it is shorter).
const char* ModelExtensionOf(const char* fileName);

// True when the name leads to a regular file that can be opened for reading;
// World::LoadModel passes over the others (a folder, a device, a pipe or a
// socket among them) without a word.
bool ModelFileExists(const char* fileName);
