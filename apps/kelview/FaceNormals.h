#pragma once
// Each face's normal as a short line from the middle of the face, so that a
// modeller sees which way the engine takes every face to point.
class Mesh;
class Renderer;
struct Camera;

// For a mesh that the frame just placed in view: its faces' normals, `length`
// world units long, in the working format's yellow. Lines with an end on or
// behind the camera's plane are left out.
void DrawFaceNormals(const Mesh& mesh, const Camera& camera, double length, Renderer& renderer);
