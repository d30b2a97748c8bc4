#pragma once
// How our own programs choose a model reader: by the file's extension in any
// case, since model files from other tools often end in ".3DS", ".ASE" or
// ".ASC". World::LoadModel keeps its exact lower-case match, which programs
// written against it rely on.
class World;

// Reads the file into the world with the reader its extension (the last four
// characters of the name, as World::LoadModel takes them) names, whatever
// their case. False, with nothing read, when no reader takes the extension.
bool LoadModelAnyCase(World& world, const char* fileName);
