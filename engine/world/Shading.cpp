#include "engine/world/Shading.h"

int FaceAnyBeyond(const Face*, int) { return 0; }
int FaceAnyBefore(const Face*, int) { return 0; }
unsigned FaceLitColour(Face*, const LightSet*, int) { return 0; }
unsigned FaceBaseColour(const Face*) { return 0; }
void VertexLitColour(Vertex*, const LightSet*, int) {}
unsigned VertexBaseColour(const Vertex*) { return 0; }
