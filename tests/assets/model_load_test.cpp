/*
 * Loads the model files into a World with a recording renderer and compares the result with what
 * the test's own parsers get from the same files. Mesh positions are checked against a fixed list
 * of names, counts against the parsed data, and textures against the names the renderer recorded.
 * The explosion step comes last because it changes the vertex counts compared before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "DataFiles.h"
#include "engine/world/World.h"
#include "support/RecordingRenderer.h"

// The demo's models read through the engine's own dispatch, in the demo's order, give the ten meshes it
// addresses by position, each fully mapped and textured, and the exploding ones stay within the vertex
// capacity once their faces are unshared.
TEST(DemoModels, LoadThroughTheEnginesReadersInTheDemosOrder)
{
    RecordingRenderer renderer;
    World world;
    // The world never deletes its meshes: whoever loads them owns them.
    struct OwnedMeshes {
        World& world;
        // Since owned is declared after world, this runs before the world is destroyed, even when
        // an ASSERT leaves the test early.
        ~OwnedMeshes()
        {
            for (int i = 0; i < world.GetMeshCount(); ++i)
                delete world.GetMesh(i);
        }
    } owned{world};
    world.SetRenderer(&renderer);
    // Nine files give ten meshes, because dorne.3ds holds two.
    const char* files[] = {"boulemap.ase", "nuage.ase", "Lune.ase", "mir.3ds", "quorin.3ds",
                           "dorne.3ds", "velt.3ds", "marrowin.3ds", "ostrakon.3ds"};
    for (const char* f : files)
        world.LoadModel(data::Path(f).c_str());
    ASSERT_EQ(world.GetMeshCount(), 10);

    const char* names[] = {"Planet", "Clouds", "Moon", "mir", "quorin", "dorne1", "dorne2", "velt", "marrowin", "ostrakon"};
    // Keyed by name, so the parsing order is free. A name that was not parsed would yield an empty
    // entry, with counts of 0.
    std::map<std::string, data::MeshData> expected;
    for (const char* f : {"boulemap.ase", "nuage.ase", "Lune.ase"})
        for (const auto& m : data::Ase(data::Read(data::Path(f))).meshes)
            expected[m.name] = m;
    for (const char* f : {"mir.3ds", "quorin.3ds", "dorne.3ds", "velt.3ds", "marrowin.3ds", "ostrakon.3ds"})
        for (const auto& m : data::ThreeDs(data::Read(data::Path(f))).meshes)
            expected[m.name] = m;

    // Turns the recorded name-to-index map around, since faces store only the index.
    std::map<int, std::string> textureNames;
    for (const auto& [name, index] : renderer.textures)
        textureNames[index] = name;
    for (int i = 0; i < 10; ++i) {
        Mesh* mesh = world.GetMesh(i);
        ASSERT_NE(mesh, nullptr);
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(mesh->GetName(), names[i]);
        EXPECT_EQ(mesh->GetVertexCount(), expected[names[i]].mergedVertices);
        EXPECT_EQ(mesh->GetFaceCount(), int(expected[names[i]].faces.size()));
        EXPECT_EQ(mesh->hasMapping, 1);
        for (int f = 0; f < mesh->GetFaceCount(); ++f) {
            Face* face = mesh->GetFace(f);
            ASSERT_TRUE(textureNames.count(face->texture));
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(face->u[k] >= 0 && face->u[k] <= 1 && face->v[k] >= 0 && face->v[k] <= 1);
        }
    }
    for (const auto& [index, name] : textureNames)
        EXPECT_TRUE(std::filesystem::exists(data::Path(name + ".bmp"))) << name;

    // Positions 0 to 2 are the planet, clouds and moon, which do not explode.
    for (int i = 3; i < 10; ++i) {
        Mesh* mesh = world.GetMesh(i);
        mesh->PrepareExplosion(40, 1, 1);
        EXPECT_EQ(mesh->GetVertexCount(), 3 * mesh->GetFaceCount()) << names[i];
        EXPECT_LE(mesh->GetVertexCount(), 10000) << names[i];
    }
}
