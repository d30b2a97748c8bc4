#pragma once
// Small model files written by the tests themselves, and a world with a
// recording renderer to load them into.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ModelFileBuilder.h"
#include "engine/world/World.h"
#include "platform/window/MessageBox.h"
#include "support/RecordingRenderer.h"
#include "support/TempFolder.h"

class LoaderTest : public ::testing::Test {
protected:
    World world;
    RecordingRenderer renderer;

    void SetUp() override { platform::SetMessageBoxesEnabled(false); }

    void TearDown() override
    {
        for (int i = world.GetMeshCount() - 1; i >= 0; --i) {
            Mesh* mesh = world.GetMesh(i);
            world.meshCount = i;
            delete mesh;
        }
    }

    void Bind() { world.SetRenderer(&renderer); }

    TempFolder folder{"kel-loaders"};

    // Writes the bytes under the given file name and returns the full path.
    std::string Write(const std::string& name, const Bytes& bytes) { return folder.Write(name, bytes); }

    void Load(const std::string& name, const Bytes& bytes) { world.LoadModel(Write(name, bytes).c_str()); }

    Mesh& MeshAt(int i)
    {
        Mesh* mesh = world.GetMesh(i);
        EXPECT_NE(mesh, nullptr);
        static Mesh none("none");
        return mesh ? *mesh : none;
    }

    std::vector<std::string> LoadedTextures() const
    {
        std::vector<std::string> names;
        for (const auto& call : renderer.CallsOf("LoadTexture"))
            names.push_back(call.text);
        return names;
    }
};
