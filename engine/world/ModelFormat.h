#pragma once

/// @file
/// The choice of model reader by a file's name, as World::LoadModel makes it.

/// Which model reader a file name asks for: its last four characters decide,
/// case and all, as World::LoadModel dispatches.
enum class ModelFormat {
    Unsupported,  ///< none of the extensions below
    ASC,          ///< ".asc": a 3D Studio ASCII file
    ASE,          ///< ".ase": an ASCII scene export
    ThreeDS       ///< ".3ds": a 3D Studio binary file
};

/// The reader the name's last four characters name, in exact lower case
/// (".asc", ".ase", ".3ds"); any other ending is Unsupported.
ModelFormat ModelFormatOf(const char* fileName);

/// The last four characters of the name (the whole name when it is shorter).
const char* ModelExtensionOf(const char* fileName);

/// True when the name leads to a regular file that can be opened for reading;
/// World::LoadModel passes over the others (a folder, a device, a pipe or a
/// socket among them) without a word.
bool ModelFileExists(const char* fileName);
