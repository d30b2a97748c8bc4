/*
 * Builds, multiplies and inverts 3 × 3 matrices of doubles. Multiply returns a new matrix, so
 * calls can be chained and the result stored back into an operand, while the setters and Invert
 * overwrite their own object. SetRotation relies on fresh matrices being all zeros and fills in
 * only the other entries.
 */
#include "engine/math/Matrix.h"

#include <cmath>
#include <utility>

void Matrix::Assign(const Matrix& other)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = other.m[r][c];
}

Matrix Matrix::Multiply(const Matrix& other) const
{
    Matrix result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += m[i][k] * other.m[k][j];
            result.m[i][j] = sum;
        }
    return result;
}

void Matrix::SetRotation(double ax, double ay, double az)
{
    double cx = std::cos(ax), cy = std::cos(ay), cz = std::cos(az);
    double sx = std::sin(ax), sy = std::sin(ay), sz = std::sin(az);

    Matrix rx, ry, rz;
    rx.m[0][0] = 1.0;
    rx.m[1][1] = cx;
    rx.m[1][2] = -sx;
    rx.m[2][1] = sx;
    rx.m[2][2] = cx;

    ry.m[0][0] = cy;
    ry.m[0][2] = -sy;
    ry.m[1][1] = 1.0;
    ry.m[2][0] = sy;
    ry.m[2][2] = cy;

    rz.m[0][0] = cz;
    rz.m[0][1] = -sz;
    rz.m[1][0] = sz;
    rz.m[1][1] = cz;
    rz.m[2][2] = 1.0;

    // The rightmost factor acts first on a vector given to Apply: the z turn, then y, then x. With
    // ax and ay 0 and az = π/2, (1, 0, 0) goes to (0, 1, 0), up to rounding.
    Assign(rx.Multiply(ry).Multiply(rz));
}

void Matrix::SetColumns(double c00, double c10, double c20, double c01, double c11, double c21, double c02,
                        double c12, double c22)
{
    m[0][0] = c00; m[1][0] = c10; m[2][0] = c20;
    m[0][1] = c01; m[1][1] = c11; m[2][1] = c21;
    m[0][2] = c02; m[1][2] = c12; m[2][2] = c22;
}

void Matrix::GetColumns(double* c00, double* c10, double* c20, double* c01, double* c11, double* c21,
                        double* c02, double* c12, double* c22) const
{
    *c00 = m[0][0]; *c10 = m[1][0]; *c20 = m[2][0];
    *c01 = m[0][1]; *c11 = m[1][1]; *c21 = m[2][1];
    *c02 = m[0][2]; *c12 = m[1][2]; *c22 = m[2][2];
}

void Matrix::SetIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

void Matrix::Invert()
{
    // The left half starts as this matrix and the right half as the identity. Row operations that
    // turn the left half into the identity turn the right half into the inverse.
    double work[3][6];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            work[r][c] = m[r][c];
            work[r][c + 3] = r == c ? 1.0 : 0.0;
        }

    for (int i = 0; i < 3; ++i) {
        // The search runs on after a swap, so the last usable row becomes the
        // pivot row; the results depend on that order.
        if (work[i][i] == 0.0)
            for (int j = i + 1; j < 3; ++j)
                if (work[j][i] != 0.0)
                    for (int c = 0; c < 6; ++c)
                        std::swap(work[i][c], work[j][c]);

        // Copied first because the loop overwrites work[i][i] with 1 and later columns still need
        // the old value. A pivot of 2 turns the row 2 0 0 | 1 0 0 into 1 0 0 | 0.5 0 0.
        double pivot = work[i][i];
        for (int c = 0; c < 6; ++c)
            work[i][c] /= pivot;

        for (int k = 0; k < 3; ++k) {
            if (k == i)
                continue;
            // Copied for the same reason: the subtraction clears work[k][i] itself when c reaches
            // i.
            double factor = work[k][i];
            for (int c = 0; c < 6; ++c)
                work[k][c] -= factor * work[i][c];
        }
    }

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = work[r][c + 3];
}
