#pragma once

/// @file
/// Vector3, the engine's vector of three doubles.

/// Three doubles: a position, a direction or a normal.
/// A fresh vector points along +z, the direction a normal has before it is known.
struct Vector3 {
    /// Components along the x, y and z axes.
    ///@{
    double x = 0.0;
    double y = 0.0;
    double z = 1.0;
    ///@}

    /// The unit vector along +z, (0, 0, 1).
    Vector3() = default;
    /// The vector (x_, y_, z_).
    Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    /// Replaces all three components at once.
    void Set(double x_, double y_, double z_) { x = x_; y = y_; z = z_; }

    /// Divides by the length unless the length is exactly 0 (a zero vector stays zero).
    void Normalize();

    /// True when all three components are exactly 0 (-0 counts as 0).
    bool IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }

    /// this × other, not normalised.
    Vector3 Cross(Vector3 other) const
    {
        return Vector3(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
    }

    /// The scalar product of this and other: the cosine of their angle for unit vectors.
    double Dot(Vector3 other) const { return other.x * x + other.y * y + other.z * z; }
};
