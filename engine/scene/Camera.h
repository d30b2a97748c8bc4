#pragma once
#include "engine/math/Matrix.h"

class Mesh;

// The one viewpoint a world renders through. It turns by three angles or keeps
// facing a point or a mesh. camera-space point = matrix (world point − position).
struct Camera {
    Matrix matrix;
    int flipSign = 1;              // -1 on the one update where the facing basis changes form
    int degenerateBasis = 0;       // 1 while the second basis form is in use
    int regularBasisLatched = 0;   // 1 once the first basis form has been used
    int mode = 0;                  // 0 angles, 1 lookAtPoint, 2 lookAtMesh
    const double* lookAtPoint = nullptr;
    Mesh* lookAtMesh = nullptr;
    int focal = 512;
    double angles[3] = {0.0, 0.0, 0.0};
    double position[3] = {0.0, 0.0, -600.0};

    Camera();
    Camera(int z, int focal);

    void LookAtPoint(const double* point);
    void LookAtMesh(Mesh* mesh);
    void SetFree();
    Mesh* GetTargetMesh() const;
    // (tx, ty, tz) is the target in mode 2; the world passes the mesh's position.
    void Update(double tx, double ty, double tz);
    void GetView(double* c00, double* c10, double* c20, double* c01, double* c11, double* c21, double* c02,
                 double* c12, double* c22, int* sign) const;
};
