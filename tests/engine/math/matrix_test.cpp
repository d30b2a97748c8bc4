/*
 * Checks the 3 by 3 Matrix: products, rotations, column access, applying to a vector and
 * inversion. Rows writes a matrix the way it looks on paper, and ExpectNear compares two matrices
 * element by element. A tolerance of 0.0 asks for equal values; larger ones allow for rounding.
 * Multiply returns a new matrix, while Invert and the Set methods change the one they are called
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/math/Matrix.h"

namespace {

// The lists must be no larger than three by three. Elements left out keep the zeros that a new
// Matrix starts with.
Matrix Rows(std::initializer_list<std::initializer_list<double>> rows)
{
    Matrix m;
    int r = 0;
    for (auto row : rows) {
        int c = 0;
        for (double value : row)
            m.m[r][c++] = value;
        ++r;
    }
    return m;
}

// Uses EXPECT rather than ASSERT, so one run reports every element that differs.
void ExpectNear(const Matrix& a, const Matrix& b, double tolerance)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "element " << r << "," << c;
}

Matrix Identity()
{
    Matrix m;
    m.SetIdentity();
    return m;
}

} // namespace

TEST(Matrix, StartsAsZeros)
{
    Matrix m;
    ExpectNear(m, Rows({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), 0.0);
}

TEST(Matrix, MultiplyRowsByColumnsAndLeavesOperandsAlone)
{
    Matrix a = Rows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    Matrix b = Rows({{9, 8, 7}, {6, 5, 4}, {3, 2, 1}});
    Matrix p = a.Multiply(b);
    // The first element is row 0 of a times column 0 of b: 1*9 + 2*6 + 3*3 = 30.
    ExpectNear(p, Rows({{30, 24, 18}, {84, 69, 54}, {138, 114, 90}}), 0.0);
    EXPECT_EQ(a.m[0][0], 1.0);
    Matrix copy;
    copy.Assign(p);
    ExpectNear(copy, p, 0.0);
}

TEST(Matrix, RotationIsRxRyRzWithItsOwnRySign)
{
    Matrix m;
    m.SetRotation(0, 0, 0);
    ExpectNear(m, Identity(), 0.0);

    m.SetRotation(std::numbers::pi / 2, 0, 0);
    EXPECT_EQ(m.m[1][0], 0.0);
    // The cosine of the rounded pi / 2 is tiny but not zero, so the expected value is the same
    // std::cos call and not 0.
    EXPECT_EQ(m.m[1][1], std::cos(std::numbers::pi / 2));
    EXPECT_EQ(m.m[1][2], -1.0);

    // Ry keeps −sin in row 0.
    m.SetRotation(0, 0.3, 0);
    EXPECT_DOUBLE_EQ(m.m[0][2], -std::sin(0.3));
    EXPECT_DOUBLE_EQ(m.m[2][0], std::sin(0.3));

    // The product order: Rx × Ry × Rz term by term.
    double ax = 0.4, ay = -1.1, az = 2.3;
    double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az),
           sz = std::sin(az);
    // Three different angles, none of them zero, make a changed order or sign show up in the
    // result.
    m.SetRotation(ax, ay, az);
    Matrix expected = Rows({{cy * cz, -cy * sz, -sy},
                            {-sx * sy * cz + cx * sz, sx * sy * sz + cx * cz, -sx * cy},
                            {cx * sy * cz + sx * sz, -cx * sy * sz + sx * cz, cx * cy}});
    ExpectNear(m, expected, 1e-15);
}

TEST(Matrix, ColumnsRoundTripInColumnOrder)
{
    Matrix m;
    m.SetColumns(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The first three arguments fill column 0 from the top, so 2 is at row 1, column 0, and 4
    // starts column 1.
    EXPECT_EQ(m.m[1][0], 2.0);
    EXPECT_EQ(m.m[0][1], 4.0);
    EXPECT_EQ(m.m[2][2], 9.0);
    double v[9];
    m.GetColumns(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v[i], i + 1.0);
}

TEST(Matrix, ApplyAndApplyTransposed)
{
    Matrix m = Rows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Apply takes rows: 1*1 + 3*(-1) = -2, and the other rows give -2 too. ApplyTransposed takes
    // columns: 1*1 + 7*(-1) = -6.
    Vector3 a = m.Apply(1, 0, -1);
    EXPECT_EQ(a.x, -2.0);
    EXPECT_EQ(a.y, -2.0);
    EXPECT_EQ(a.z, -2.0);
    Vector3 t = m.ApplyTransposed(1, 0, -1);
    EXPECT_EQ(t.x, -6.0);
    EXPECT_EQ(t.y, -6.0);
    EXPECT_EQ(t.z, -6.0);
}

TEST(Matrix, InverseTimesMatrixIsIdentity)
{
    struct Case {
        const char* what;
        Matrix m;
    };
    Matrix rotation;
    rotation.SetRotation(0.7, -0.2, 1.9);
    // Two of the cases have a zero in the top left corner, where elimination cannot start without
    // exchanging rows. In the second of them both lower rows could be brought up, with 1 or 4 as
    // pivot.
    const Case cases[] = {
        {"general", Rows({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}})},
        {"zero first pivot, swap", Rows({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}})},
        {"zero pivot, two candidate rows", Rows({{0, 2, 1}, {1, 0, 3}, {4, 1, 0}})},
        {"rotation", rotation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix inverse;
        // Invert overwrites its matrix, so it works on a copy and the original stays available for
        // the product.
        inverse.Assign(c.m);
        inverse.Invert();
        ExpectNear(c.m.Multiply(inverse), Identity(), 1e-12);
    }
}

TEST(Matrix, InverseOfSwapMatrixIsItself)
{
    Matrix m = Rows({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    m.Invert();
    // Exchanging two rows twice restores them. Just zeros and ones are involved, so exact equality
    // is expected.
    ExpectNear(m, Rows({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}), 0.0);
}

TEST(Matrix, SingularInverseIsNotDetected)
{
    // Row 1 is twice row 0 and row 2 is zero, so no inverse exists. Invert still returns normally,
    // and the sign of it is at least one infinite or NaN element.
    Matrix m = Rows({{1, 2, 3}, {2, 4, 6}, {0, 0, 0}});
    m.Invert();
    bool nonFinite = false;
    for (auto& row : m.m)
        for (double v : row)
            nonFinite = nonFinite || !std::isfinite(v);
    EXPECT_TRUE(nonFinite);
}
