#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"

void Mesh::Render(Renderer*, Camera*, LightSet*) {}
void Mesh::BuildRotation() {}
void Mesh::PrepareView(Camera*) {}
bool Mesh::IsInView(Renderer*) { return false; }
void Mesh::TransformToWorld() {}
void Mesh::TransformToCamera(Camera*, LightSet*) {}
void Mesh::ProjectVertices(Camera*, LightSet*) {}
void Mesh::DrawBox(Renderer*) {}
void Mesh::Submit(Renderer*, LightSet*) {}
