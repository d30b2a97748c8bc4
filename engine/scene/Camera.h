#pragma once
#include "engine/math/Matrix.h"

/// @file
/// Camera, the viewpoint a world is drawn from.

class Mesh;

/// The one viewpoint a world renders through. It turns by three angles or keeps
/// facing a point or a mesh. camera-space point = matrix (world point − position).
struct Camera {
    /// The rotation from world to camera directions, rebuilt by every Update.
    Matrix matrix;
    int flipSign = 1;              ///< -1 on the one update where the facing basis changes form
    int degenerateBasis = 0;       ///< 1 while the second basis form (target at the camera's own x) is in use
    int regularBasisLatched = 0;   ///< 1 once the first basis form has been used; it is kept from then on
    int mode = 0;                  ///< 0 angles, 1 lookAtPoint, 2 lookAtMesh
    /// The point faced in mode 1: three doubles of the caller's, read at every Update.
    const double* lookAtPoint = nullptr;
    /// The mesh faced in mode 2; the world passes its position to Update.
    Mesh* lookAtMesh = nullptr;
    /// Focal length in pixels: a point's screen offset is focal × its camera x (or y) / its depth.
    int focal = 512;
    /// Turns about x, y and z in radians, as Matrix::SetRotation takes them; used in mode 0.
    double angles[3] = {0.0, 0.0, 0.0};
    /// World position of the viewpoint. An x of exactly 0 becomes 0.05 at the
    /// next Update, so that a facing target on the z axis still gives a basis.
    double position[3] = {0.0, 0.0, -600.0};

    /// At (0, 0, -600) with focal length 512, turned by angles of 0: looking along +z at the origin.
    Camera();
    /// At (0, 0, z) with the given focal length, turned by angles of 0.
    Camera(int z, int focal);

    /// Keeps facing `point`, three doubles the caller owns and may move, from the next Update on.
    void LookAtPoint(const double* point);
    /// Keeps facing `mesh`'s position from the next Update on.
    void LookAtMesh(Mesh* mesh);
    /// Back to turning by `angles`; the targets are kept but no longer used.
    void SetFree();
    /// The mesh faced in mode 2, else null.
    Mesh* GetTargetMesh() const;
    /// Rebuilds `matrix` for the frame. (tx, ty, tz) is the target in mode 2;
    /// the world passes the mesh's position. A target on the camera itself keeps the last matrix.
    void Update(double tx, double ty, double tz);
    /// The rotation's nine entries column by column (as Matrix::GetColumns) and
    /// flipSign in `sign`; each mesh builds its view from them.
    void GetView(double* c00, double* c10, double* c20, double* c01, double* c11, double* c21, double* c02,
                 double* c12, double* c22, int* sign) const;
};
