#pragma once
#include <string>
#include <vector>

#include "Geometry.h"

// Sizes are in each model's own units; the demo scales them (planet 15, clouds 17, moon 3, station 0.5,
// ships 7, logo 3, names 2) and views them from 600 units in front of the origin with a focal length of 512.
Model PlanetModel();
Model CloudModel();
Model MoonModel();
Model StationModel();
std::vector<Model> ShipModels();
// The logo faces the viewer once turned half round about x and y, as the demo sets it.
Model LogoModel();
// The names face the viewer once turned half round about x, as the demo sets them.
Model NameModel(const std::string& word, const std::string& material);
