#pragma once
// Where the camera stands: it circles a point at a distance, turned by two
// angles, and framing puts that point in the middle of the shown meshes and
// the camera far enough for all of them to be in view from any side.
#include "engine/math/Matrix.h"

class Mesh;
class World;
struct Camera;

// An axis-aligned box in world space; empty until a point is added.
struct Box3 {
    double min[3] = {0.0, 0.0, 0.0};
    double max[3] = {0.0, 0.0, 0.0};
    bool empty = true;

    // Points with a coordinate that is not finite are left out.
    void Add(double x, double y, double z);
    void Add(const Box3& other);
    // Half the diagonal: the radius of a sphere about the middle holding the box.
    double Radius() const;
    double Middle(int axis) const { return (min[axis] + max[axis]) / 2.0; }
};

struct Orbit {
    double centre[3] = {0.0, 0.0, 0.0};
    double distance = 600.0;
    double yaw = 0.0;    // radians, about the vertical axis
    double pitch = 0.0;  // radians, about the camera's horizontal axis
    double radius = 1.0;  // of the framed meshes
    double framedDistance = 600.0;  // the distance framing chose; zooming stays near it
};

// The world-space box of a mesh's vertices as its placement puts them.
Box3 MeshBox(Mesh& mesh);
// The union of the boxes of the meshes that are shown and have vertices.
Box3 ShownMeshesBox(World& world);

// The camera's focal length for a frame of this height: every size of frame
// sees the same field of view as the engine's 512 on 480 lines.
int FocalFor(int frameHeight);

// The long focal length is this many times the normal one: an eighth of the
// field of view, seen from eight times as far, where the near side of a model
// is drawn hardly larger than its far side.
constexpr int LONG_FOCAL_FACTOR = 8;

// The distance at which a sphere of this radius is in view from every side
// on a frame of width x height pixels seen with `focal`.
double FramedDistance(double radius, int frameWidth, int frameHeight, int focal);

// Centre and distance for the box on a frame of width x height pixels seen
// with `focal`; the angles stay. An empty box keeps the orbit as it is.
void FrameOrbit(const Box3& box, int frameWidth, int frameHeight, int focal, Orbit& orbit);

// The sides the camera's keys show the model from. The viewer's axes are
// those of the model's files: +y is up, and seen from the front +x goes to
// the right and +z towards the viewer. The three-quarter view is from the
// front and the right at once, from above.
enum class Side { Front, Right, Top, ThreeQuarter };

// The angles that show the side; the centre and the distance stay.
void TurnTo(Side side, Orbit& orbit);

// The camera's turn for the orbit: camera space is this matrix applied to a
// world point less the camera's position. The engine's frame has y growing
// downward; the camera is rolled half a turn, so that a model's +y is up on
// the screen, as modelling programs show it, and +x to the right seen from
// the front (a yaw of half a turn: at 0 the camera stands on the -z side).
Matrix OrbitTurn(const Orbit& orbit);

// The camera's angles and position for the orbit (the camera turns by angles,
// never by facing a point, whose basis flips straight above and below).
void PlaceCamera(const Orbit& orbit, Camera& camera);

// A far distance behind everything framed, whatever the zoom.
int FarZFor(const Orbit& orbit);
