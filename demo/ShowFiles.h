#pragma once
// The files the show reads from its data folder (the working folder): its
// models, its music and its background picture. The models' texture pictures
// are named by the models themselves.
namespace showfiles {

inline constexpr const char* PLANET = "boulemap.ase";
inline constexpr const char* CLOUDS = "nuage.ase";
inline constexpr const char* MOON = "Lune.ase";
inline constexpr const char* STATION = "mir.3ds";
inline constexpr const char* LOGO = "quorin.3ds";
inline constexpr const char* SHIPS = "dorne.3ds";  // both ships
inline constexpr const char* NAMES[] = {"velt.3ds", "marrowin.3ds", "ostrakon.3ds"};
inline constexpr const char* MUSIC = "fast.xm";
inline constexpr const char* BACKGROUND = "ciel1b.bmp";

// Every one of them, for a program that checks a folder before it starts.
inline constexpr const char* ALL[] = {PLANET,   CLOUDS,   MOON,     STATION, LOGO,      SHIPS,
                                      NAMES[0], NAMES[1], NAMES[2], MUSIC,   BACKGROUND};

}  // namespace showfiles
