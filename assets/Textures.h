#pragma once
#include "Image.h"

// Pictures of the demo, each made from fixed seeds.
Image PlanetTexture();   // continents, oceans and ice, equirectangular
Image CloudTexture();    // white clouds on black, equirectangular
Image MoonTexture();     // grey, cratered, equirectangular
Image SkyPicture();      // 640 x 480 stars and a faint nebula
Image HullTexture();     // station plating
Image PanelTexture();    // solar cells
Image FoilTexture();     // gold insulation foil
Image ShipHullTexture();
Image ShipGlassTexture();
Image ShipGlowTexture();
// Vertical gradient for the extruded letters: top, middle band, bottom.
Image LetterTexture(Colour top, Colour horizon, Colour low, Colour bottom, unsigned seed);
