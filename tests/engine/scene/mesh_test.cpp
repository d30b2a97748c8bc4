/*
 * Checks how a Mesh is built and changed. Vertices go in first, shared by position or copied, then
 * faces refer to them by index, and AddFace works out the normal and rejects a face that has none.
 * Vertex normals and the bounding box are separate steps that read what has been added so far.
 * Refusals are reported through a null pointer or -1, so callers have to look at the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/scene/Mesh.h"
#include "support/ColourFormat.h"
#include "support/RecordingRenderer.h"

class MeshTest : public testing::Test {
protected:
    // Vertices and faces take their default colour from the current format, so it must be set
    // before a test builds any.
    void SetUp() override { UseColourFormat888(); }
};

TEST_F(MeshTest, NewRecordsTakeTheirDefaults)
{
    Vertex v(1, 2, 3);
    EXPECT_EQ(v.x, 1.0);
    EXPECT_EQ(v.z, 3.0);
    EXPECT_EQ(v.baseR, 127);
    EXPECT_EQ(v.baseB, 127);
    // An index of -1 marks a vertex that belongs to no mesh yet.
    EXPECT_EQ(v.index, -1);
    EXPECT_EQ(v.used, 0);
    EXPECT_EQ(v.litColour, 0u);
    EXPECT_EQ(v.worldNormal.z, 1.0);
    EXPECT_EQ(v.cameraNormal.z, 1.0);

    Face f;
    EXPECT_EQ(f.a, nullptr);
    EXPECT_EQ(f.baseG, 127);
    EXPECT_EQ(f.texture, 0);
    EXPECT_EQ(f.normal.z, 1.0);

    Mesh m("Rock", 1, -2, 3);
    EXPECT_STREQ(m.GetName(), "Rock");
    EXPECT_EQ(m.position[1], -2.0);
    EXPECT_EQ(m.flags, MESH_POINTS);
    EXPECT_EQ(m.oneSided, 1);
    EXPECT_EQ(m.enabled, 1);
    EXPECT_EQ(m.cameraRelative, 1);
    EXPECT_EQ(m.faceLimit, -1);
    EXPECT_STREQ(Mesh().GetName(), "Not Specified");
    EXPECT_STREQ(Mesh(4, 5, 6).GetName(), "Not Specified");
}

TEST_F(MeshTest, DefaultColourFollowsTheFormatAtConstruction)
{
    UseColourFormat565();
    // The colour is fixed when the vertex is built: changing the format afterwards leaves early at
    // 15.
    Vertex early;
    UseColourFormat888();
    Vertex late;
    EXPECT_EQ(early.baseR, 15);
    EXPECT_EQ(late.baseR, 127);
}

TEST_F(MeshTest, LongNameIsCutTo255Characters)
{
    std::string longName(400, 'n');
    Mesh m(longName.c_str());
    EXPECT_EQ(std::strlen(m.GetName()), 255u);
}

TEST_F(MeshTest, AddVertexSharesExactPositionsIncludingNegativeZero)
{
    Mesh m;
    Vertex* a = m.AddVertex(1, 2, 3);
    EXPECT_EQ(m.AddVertex(1, 2, 3), a);
    // Positions are compared as numbers, where -0.0 equals 0.0; comparing bytes would make two
    // vertices.
    EXPECT_EQ(m.AddVertex(-0.0, 0, 0), m.AddVertex(0, 0, 0));
    EXPECT_EQ(m.GetVertexCount(), 2);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(m.GetVertex(1)->index, 1);
    EXPECT_EQ(m.GetVertex(2), nullptr);
    EXPECT_EQ(m.GetVertex(-1), nullptr);
}

TEST_F(MeshTest, VertexCopiesAreAlwaysNewAndSharedCopiesAreNot)
{
    Mesh m;
    Vertex v(5, 5, 5);
    v.u = 0.25;
    // AddVertexCopy appends without searching and gives the copy its own index. The shared form
    // searches first, and with two equal vertices it returns the earlier one.
    Vertex* first = m.AddVertexCopy(v);
    Vertex* second = m.AddVertexCopy(v);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->u, 0.25);
    EXPECT_EQ(m.AddSharedVertex(v), first);
    EXPECT_EQ(m.FindVertex(v), first);
    EXPECT_EQ(m.FindVertexAt(5, 5, 6), nullptr);
    EXPECT_EQ(m.GetVertexCount(), 2);
}

TEST_F(MeshTest, FacesAreRejectedWhenDegenerate)
{
    Mesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(2, 0, 0);
    m.AddVertex(0, 1, 0);
    struct Case {
        int a, b, c;
        int expected;
    } cases[] = {
        {0, 0, 1, -1},  // repeated corner
        {0, 1, 1, -1},
        {1, 2, 1, -1},
        {0, 1, 2, -1},  // collinear: zero normal
        {0, 1, 7, -1},  // no such vertex
        {-1, 1, 3, -1},
        {0, 1, 3, 0},
    };
    // A rejected face takes no index, so the only good case, the last, still gets 0.
    for (const Case& c : cases)
        EXPECT_EQ(m.AddFace(c.a, c.b, c.c, nullptr, nullptr), c.expected) << c.a << "," << c.b << "," << c.c;
    EXPECT_EQ(m.GetFaceCount(), 1);
    EXPECT_EQ(m.GetFace(1), nullptr);
}

TEST_F(MeshTest, FaceNormalIsUnitAMinusBCrossCMinusB)
{
    Mesh m;
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    // a - b is (-1, 0, 0) and c - b is (-1, 1, 0), whose cross product is (0, 0, -1). Swapping a
    // and c would turn the normal round.
    ASSERT_EQ(m.AddFaceAtPositions(a, b, c, nullptr, nullptr), 0);
    Face* f = m.GetFace(0);
    EXPECT_EQ(f->normal.x, 0.0);
    EXPECT_EQ(f->normal.y, 0.0);
    EXPECT_EQ(f->normal.z, -1.0);

    double big[3] = {0, 10, 0};
    // The cross product is now (0, 0, -10), so -1 shows that it is brought to unit length.
    ASSERT_EQ(m.AddFaceAtPositions(a, b, big, nullptr, nullptr), 1);
    EXPECT_DOUBLE_EQ(m.GetFace(1)->normal.z, -1.0);
    // The second face reuses a and b, so only two corners plus c and big are stored.
    EXPECT_EQ(m.GetVertexCount(), 4);
}

TEST_F(MeshTest, FaceFromVerticesSharesCornersAndLoadsTexture)
{
    RecordingRenderer renderer;
    Mesh m;
    Vertex a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    EXPECT_EQ(m.AddFaceFromVertices(a, b, c, "brick", &renderer), 0);
    EXPECT_EQ(m.AddFaceFromVertices(b, d, c, "stone", &renderer), 1);
    EXPECT_EQ(m.AddFaceFromVertices(c, b, d, "brick", &renderer), 2);
    EXPECT_EQ(m.GetVertexCount(), 4);
    EXPECT_EQ(m.GetFace(1)->a, m.GetFace(0)->b);
    EXPECT_EQ(m.GetFace(0)->texture, 0);
    EXPECT_EQ(m.GetFace(1)->texture, 1);
    EXPECT_EQ(m.GetFace(2)->texture, 0);
    EXPECT_EQ(renderer.CallsOf("LoadTexture").size(), 3u);

    // No name: no renderer call, texture stays 0.
    Vertex e(2, 2, 1);
    EXPECT_EQ(m.AddFaceFromVertices(a, b, e, nullptr, &renderer), 3);
    EXPECT_EQ(renderer.CallsOf("LoadTexture").size(), 3u);
}

TEST_F(MeshTest, VerticesOfARejectedFaceStay)
{
    Mesh m;
    double a[3] = {0, 0, 0}, b[3] = {1, 1, 1}, c[3] = {2, 2, 2};
    // Corners are added before the normal is tested. These three lie on one line, so the face is
    // refused, but nothing takes its vertices out again.
    EXPECT_EQ(m.AddFaceAtPositions(a, b, c, nullptr, nullptr), -1);
    EXPECT_EQ(m.GetVertexCount(), 3);
    EXPECT_EQ(m.GetFaceCount(), 0);
}

TEST_F(MeshTest, CapacitiesRefuseSilently)
{
    Mesh m;
    for (int i = 0; i < MESH_MAX_VERTICES; ++i)
        ASSERT_NE(m.AddVertexCopy(Vertex(i, 0, 0)), nullptr);
    EXPECT_EQ(m.AddVertexCopy(Vertex(0, 0, 0)), nullptr);
    EXPECT_EQ(m.AddVertex(-1, -1, -1), nullptr);
    // An existing position is still found when the mesh is full.
    EXPECT_EQ(m.AddVertex(3, 0, 0), m.GetVertex(3));
    EXPECT_EQ(m.GetVertexCount(), MESH_MAX_VERTICES);
    // A face whose new corner is refused is refused too.
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 5, 0};
    // Corners a and b are already in the mesh, but c is new and gets no vertex.
    EXPECT_EQ(m.AddFaceAtPositions(a, b, c, nullptr, nullptr), -1);

    Mesh faces;
    faces.AddVertex(0, 0, 0);
    faces.AddVertex(1, 0, 0);
    faces.AddVertex(0, 1, 0);
    // Faces are not compared with each other, so the same three corners can fill the whole list.
    for (int i = 0; i < MESH_MAX_FACES; ++i)
        ASSERT_EQ(faces.AddFace(0, 1, 2, nullptr, nullptr), i);
    EXPECT_EQ(faces.AddFace(0, 1, 2, nullptr, nullptr), -1);
    EXPECT_EQ(faces.GetFaceCount(), MESH_MAX_FACES);
}

TEST_F(MeshTest, VertexNormalsAverageAdjacentFaces)
{
    Mesh m;
    // Face 0 in the z = 0 plane (normal 0,0,1), face 1 in the x = 0 plane (normal 1,0,0),
    // sharing vertex (0,0,0).
    m.AddVertex(0, 0, 0);
    m.AddVertex(0, 1, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(0, 0, 1);
    m.AddVertex(7, 7, 7);  // used by no face
    ASSERT_EQ(m.AddFace(0, 1, 2, nullptr, nullptr), 0);
    ASSERT_EQ(m.AddFace(1, 0, 3, nullptr, nullptr), 1);
    ASSERT_EQ(m.GetFace(0)->normal.z, 1.0);
    ASSERT_EQ(m.GetFace(1)->normal.x, 1.0);
    // A value is planted on the unused vertex to show that the normals are computed afresh, not
    // added to what was there.
    m.GetVertex(4)->normal.Set(5, 5, 5);
    m.ComputeVertexNormals();
    const Vector3& shared = m.GetVertex(0)->normal;
    // The two normals add up to (1, 0, 1), whose length is the square root of 2.
    EXPECT_DOUBLE_EQ(shared.x, std::sqrt(0.5));
    EXPECT_EQ(shared.y, 0.0);
    EXPECT_DOUBLE_EQ(shared.z, std::sqrt(0.5));
    EXPECT_EQ(m.GetVertex(2)->normal.z, 1.0);
    EXPECT_EQ(m.GetVertex(3)->normal.x, 1.0);
    const Vector3& lonely = m.GetVertex(4)->normal;
    EXPECT_EQ(lonely.x, 0.0);
    EXPECT_EQ(lonely.y, 0.0);
    // A vertex without faces gets (0, 0, 1), not a zero vector.
    EXPECT_EQ(lonely.z, 1.0);
}

TEST_F(MeshTest, OppositeFacesCancelToAZeroNormal)
{
    Mesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(0, 1, 0);
    m.AddFace(0, 1, 2, nullptr, nullptr);
    m.AddFace(0, 2, 1, nullptr, nullptr);
    m.ComputeVertexNormals();
    // (0, 0, 1) and (0, 0, -1) add up to zero. Such a vertex keeps the zero normal, unlike one
    // without faces, so code that reads normals has to expect both.
    EXPECT_TRUE(m.GetVertex(0)->normal.IsZero());
}

TEST_F(MeshTest, BoundingBoxCornersInOrder)
{
    Mesh m;
    m.AddVertex(-2, 1, 7);
    m.AddVertex(3, 0, 5);
    m.AddVertex(0, 0.5, 9);
    m.ComputeBoundingBox();
    // The four corners at the lowest z come first, then the same four at the highest. So box[0]
    // holds the three minimums and box[6] the three maximums, which other tests rely on.
    const double expected[8][3] = {{-2, 0, 5}, {-2, 1, 5}, {3, 1, 5}, {3, 0, 5},
                                   {-2, 0, 9}, {-2, 1, 9}, {3, 1, 9}, {3, 0, 9}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m.box[i].x, expected[i][0]) << i;
        EXPECT_EQ(m.box[i].y, expected[i][1]) << i;
        EXPECT_EQ(m.box[i].z, expected[i][2]) << i;
    }

    Mesh empty;
    // A leftover value shows that an empty mesh has its box cleared, not left as it was.
    empty.box[6].x = 42;
    empty.ComputeBoundingBox();
    for (const Vertex& corner : empty.box) {
        EXPECT_EQ(corner.x, 0.0);
        EXPECT_EQ(corner.y, 0.0);
        EXPECT_EQ(corner.z, 0.0);
    }
}

TEST_F(MeshTest, ScaleAndTranslateMoveVerticesAndBoxButNotNormals)
{
    Mesh m;
    m.AddVertex(1, 2, 3);
    m.AddVertex(-1, 0, 0);
    m.ComputeBoundingBox();
    m.GetVertex(0)->normal.Set(0, 1, 0);
    // Scaling comes first: (1, 2, 3) becomes (2, 6, -3), and the move makes it (12, 6, -8). The
    // box follows without another ComputeBoundingBox: its x limits -1 and 1 become 8 and 12.
    m.Scale(2, 3, -1);
    m.Translate(10, 0, -5);
    EXPECT_EQ(m.GetVertex(0)->x, 12.0);
    EXPECT_EQ(m.GetVertex(0)->y, 6.0);
    EXPECT_EQ(m.GetVertex(0)->z, -8.0);
    EXPECT_EQ(m.box[6].x, 12.0);
    EXPECT_EQ(m.box[0].x, 8.0);
    EXPECT_EQ(m.GetVertex(0)->normal.y, 1.0);
}

TEST_F(MeshTest, SimpleSettersAndCopy)
{
    Mesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(0, 1, 0);
    m.AddFace(0, 1, 2, nullptr, nullptr);
    // AddFlags adds bits to those already set and returns the mesh, so calls can be chained;
    // SetFlags replaces them all.
    EXPECT_EQ(m.AddFlags(0x10), &m);
    EXPECT_EQ(m.flags, 0x11u);
    m.SetFlags(MESH_SOLID);
    EXPECT_EQ(m.flags, MESH_SOLID);
    m.SetColour(1, 2, 3);
    // SetColour reaches the faces as well as the vertices.
    EXPECT_EQ(m.GetFace(0)->baseG, 2);
    EXPECT_EQ(m.GetVertex(2)->baseB, 3);
    m.SetAllTextures(9);
    m.SetFaceTexture(0, 4);
    m.SetFaceTexture(5, 4);  // no such face: nothing
    EXPECT_EQ(m.GetFace(0)->texture, 4);
    m.FlipSides();
    EXPECT_EQ(m.oneSided, -1);
    double point[3] = {1, 2, 3};
    m.LookAtPoint(point);
    EXPECT_EQ(m.orientationMode, 1);
    m.LookAtMesh(&m);
    EXPECT_EQ(m.orientationMode, 2);
    m.SetFree();
    EXPECT_EQ(m.orientationMode, 0);

    Vertex copies[3];
    // The caller supplies the array, with room for every vertex of the mesh.
    m.CopyVertices(copies);
    EXPECT_EQ(copies[1].x, 1.0);
    EXPECT_EQ(copies[2].index, 2);
    EXPECT_EQ(copies[2].baseB, 3);
}
