#pragma once
// Small model files written by the tests themselves, and a world with a
// recording renderer to load them into.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ModelFileBuilder.h"
#include "engine/world/World.h"
#include "platform/MessageBox.h"
#include "support/RecordingRenderer.h"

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
        std::error_code ignored;
        std::filesystem::remove_all(Dir(), ignored);
    }

    void Bind() { world.SetRenderer(&renderer); }

    static std::filesystem::path Dir()
    {
        static std::filesystem::path dir = [] {
            auto path = std::filesystem::temp_directory_path() / ("kel_loaders_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
            return path;
        }();
        std::filesystem::create_directories(dir);
        return dir;
    }

    // Writes the bytes under the given file name and returns the full path.
    static std::string Write(const std::string& name, const Bytes& bytes)
    {
        std::string path = (Dir() / name).string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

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
