/*
 * Turns a camera's position and either its angles or a target into a view matrix plus a sign. The
 * look-at calls only record a mode and a pointer; Update does the work, so GetView returns what
 * the last Update left.
 */
#include "engine/scene/Camera.h"

#include "engine/scene/Mesh.h"

namespace {

bool IsZeroMatrix(const Matrix& matrix)
{
    for (const auto& row : matrix.m)
        for (double value : row)
            if (value != 0.0)
                return false;
    return true;
}

} // namespace

Camera::Camera() = default;

Camera::Camera(int z, int focal_) : focal(focal_)
{
    position[2] = z;
}

// Keeps the pointer, not the coordinates: Update rereads all three doubles, so they must outlive
// this mode.
void Camera::LookAtPoint(const double* point)
{
    mode = 1;
    lookAtPoint = point;
}

void Camera::LookAtMesh(Mesh* mesh)
{
    mode = 2;
    lookAtMesh = mesh;
}

void Camera::SetFree() { mode = 0; }

Mesh* Camera::GetTargetMesh() const { return mode == 2 ? lookAtMesh : nullptr; }

void Camera::Update(double tx, double ty, double tz)
{
    // The nudge stays in position; a target at x = 0 then gives d.x = -0.05, not 0.
    if (position[0] == 0.0)
        position[0] = 0.05;
    flipSign = 1;

    if (mode == 0) {
        matrix.SetRotation(angles[0], angles[1], angles[2]);
        return;
    }

    Vector3 d;
    // Mesh mode takes its target from tx, ty, tz and does not read lookAtMesh.
    if (mode == 1)
        d.Set(lookAtPoint[0] - position[0], lookAtPoint[1] - position[1], lookAtPoint[2] - position[2]);
    else
        d.Set(tx - position[0], ty - position[1], tz - position[2]);

    // A target on the camera itself gives no direction: keep the last matrix,
    // or look straight ahead when there is none yet.
    if (d.IsZero()) {
        if (IsZeroMatrix(matrix))
            matrix.SetIdentity();
        return;
    }

    Vector3 axisX, axisY;
    // Once latched, this basis is kept even when d.x is 0, so the axes do not jump.
    if (d.x != 0.0 || regularBasisLatched == 1) {
        if (degenerateBasis == 1) {
            degenerateBasis = 0;
            // Lasts for one Update, which resets the sign on entry.
            flipSign = -1;
        }
        regularBasisLatched = 1;
        axisX = Vector3(0.0, 1.0, 0.0).Cross(d);
        axisX.Normalize();
        axisY = d.Cross(axisX);
        axisY.Normalize();
    } else {
        if (degenerateBasis == 0) {
            degenerateBasis = 1;
            flipSign = 1;
        }
        regularBasisLatched = 0;
        // For d = (0, 0, 5) this gives axisY (0, -1, 0), where the other branch gives (0, 1, 0).
        axisY = Vector3(1.0, 0.0, 0.0).Cross(d);
        axisY.Normalize();
        axisX = d.Cross(axisY);
        axisX.Normalize();
    }
    Vector3 axisZ = d;
    axisZ.Normalize();

    matrix.SetColumns(axisX.x, axisX.y, axisX.z, axisY.x, axisY.y, axisY.z, axisZ.x, axisZ.y, axisZ.z);
    matrix.Invert();
}

void Camera::GetView(double* c00, double* c10, double* c20, double* c01, double* c11, double* c21,
                     double* c02, double* c12, double* c22, int* sign) const
{
    matrix.GetColumns(c00, c10, c20, c01, c11, c21, c02, c12, c22);
    *sign = flipSign;
}
