#pragma once
#include "engine/math/Vector3.h"

/// @file
/// Matrix, the engine's 3 × 3 rotation matrix.

/// A 3 × 3 matrix of doubles, `m[row][column]`. Rotations are Rx·Ry·Rz; positions
/// are never folded in, the pipeline adds them beside the rotation.
/// A fresh matrix is all zeros, not the identity.
struct Matrix {
    /// The nine entries, `m[row][column]`.
    double m[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};

    /// Copies the nine entries of `other` into this matrix.
    void Assign(const Matrix& other);

    /// this × other; this is left unchanged.
    Matrix Multiply(const Matrix& other) const;

    /// this = Rx(ax) × Ry(ay) × Rz(az), angles in radians. Ry keeps −sin(ay) in row 0: the rest of
    /// the engine (orbits, facing) is written against exactly this product.
    void SetRotation(double ax, double ay, double az);

    /// Nine values column by column: `m[0][0]`, `m[1][0]`, `m[2][0]`, `m[0][1]`, ...
    void SetColumns(double c00, double c10, double c20, double c01, double c11, double c21, double c02,
                    double c12, double c22);
    /// The nine entries written through the pointers, in the column order of SetColumns.
    void GetColumns(double* c00, double* c10, double* c20, double* c01, double* c11, double* c21,
                    double* c02, double* c12, double* c22) const;

    /// Gauss-Jordan inverse in place. A singular matrix is not detected: the
    /// result then holds infinities or NaNs.
    void Invert();

    /// Ones on the diagonal, zeros elsewhere.
    void SetIdentity();

    /// M v: component i is `m[i][0]`·x + `m[i][1]`·y + `m[i][2]`·z.
    Vector3 Apply(double x, double y, double z) const
    {
        return Vector3(m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
                       m[2][0] * x + m[2][1] * y + m[2][2] * z);
    }
    /// M v for a vector.
    Vector3 Apply(const Vector3& v) const { return Apply(v.x, v.y, v.z); }

    /// Mᵀ v: component i is `m[0][i]`·x + `m[1][i]`·y + `m[2][i]`·z.
    /// For a rotation this is the inverse turn.
    Vector3 ApplyTransposed(double x, double y, double z) const
    {
        return Vector3(m[0][0] * x + m[1][0] * y + m[2][0] * z, m[0][1] * x + m[1][1] * y + m[2][1] * z,
                       m[0][2] * x + m[1][2] * y + m[2][2] * z);
    }
    /// Mᵀ v for a vector.
    Vector3 ApplyTransposed(const Vector3& v) const { return ApplyTransposed(v.x, v.y, v.z); }
};
