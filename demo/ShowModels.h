#pragma once
// The show takes its meshes from the world by their places in the world's
// list, so a model file that gives fewer meshes than it should (missing,
// damaged, empty, or a folder under its name) would leave the show holding
// nothing at a place it then draws and moves. The set-up therefore loads every
// model through this one check, which ends the program with a message that
// names the file instead.
class World;

constexpr const char* SHOW_ERROR_TITLE = "Quorin Error";
constexpr int MISSING_MODEL_EXIT = 27;

// Loads `fileName` into the world; when the load added fewer than `meshes`
// meshes, the error box says "Missing or damaged model file : " and the
// file's name, and the program ends with MISSING_MODEL_EXIT.
void LoadShowModel(World& world, const char* fileName, int meshes);
