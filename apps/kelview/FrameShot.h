#pragma once
// The frame as a PNG picture: F12 puts one beside the model, --shot writes
// one where it is told.
#include <string>

// The back buffer as the frame's last drawing left it; false when the
// picture cannot be had or written.
bool SaveFrame(const std::string& path);

// "<folder>/<name>-<n>.png" beside the model file, for the first n from 1
// that names no file yet; in the working folder when there is no model.
std::string NextShotPath(const std::string& modelFile);
