// 3D Studio ASCII files: a stream of words searched forward, with values as
// labelled words (X:1.5, A:12) or a label followed by a separate number.
#include <cctype>
#include <string>
#include <vector>

#include "engine/loaders/MeshPieces.h"
#include "engine/loaders/ModelReaders.h"
#include "engine/loaders/TokenStream.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "platform/system/RegularFile.h"
#include "tools/ErrorBox.h"

namespace {

// Makes one forward pass over in_: Read finds an object's heading, ReadTriMesh consumes its lists,
// and the next search goes on from the word where that stopped. Nothing steps back, so each
// in_.Next() must match the word order of the format.
class ReaderASC {
public:
    ReaderASC(World& world, const char* data, std::size_t size, ModelReading* reading)
        : world_(world), renderer_(world.renderer), in_(data, size), reading_(reading)
    {
    }

    void Read()
    {
        while (FindNamedObject()) {
            in_.Next();
            std::string_view token = in_.Text();
            // Drops the first and last character, the quotes: "Box01" with quotes is 7 characters,
            // and substr(1, 5) gives Box01. The size test keeps size() - 2 from wrapping below
            // zero.
            std::string name = token.size() >= 2 ? std::string(token.substr(1, token.size() - 2)) : std::string();
            in_.Next();
            if (!in_.Is("Tri-mesh,"))
                continue;
            MeshPieces pieces(new Mesh(name.c_str()), reading_ ? reading_->overflow : MeshOverflow::Cut);
            bool complete = ReadTriMesh(pieces);
            // Done before complete is tested, so an object cut short still reaches the world with
            // what was read.
            GiveReadMeshToWorld(world_, pieces.Finish(), reading_);
            if (!complete)
                return;
        }
    }

private:
    // "Named" followed by "object:" (either case of its first letter).
    bool FindNamedObject()
    {
        while (in_.Next()) {
            if (!in_.Is("Named"))
                continue;
            if (!in_.Next())
                return false;
            std::string word(in_.Text());
            // The cast matters: std::tolower is undefined for a negative char, which a byte above
            // 127 can be.
            if (!word.empty())
                word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
            if (word == "object:")
                return true;
        }
        return false;
    }

    // False at the end of the text.
    bool ScanFor(std::string_view word)
    {
        while (in_.Next())
            if (in_.Is(word))
                return true;
        return false;
    }

    // Skips a label and takes the number after it, so "Vertices: 8" gives 8. A negative count
    // becomes 0 and its loop does not run.
    int ReadCount()
    {
        in_.Next();
        in_.Next();
        int n = in_.IntValue();
        return n < 0 ? 0 : n;
    }

    // X:1.5 holds its value; a bare label X: is followed by it.
    double ReadLabelledReal()
    {
        in_.Next();
        // "X:1.5" has 5 characters, so its value is read from offset 2; "X:" has only 2, so the
        // next word is the value.
        if (in_.Text().size() > 2)
            return in_.RealValue(2);
        in_.Next();
        return in_.RealValue();
    }

    // Returns false when the end of the text cut the object short.
    bool ReadTriMesh(MeshPieces& pieces)
    {
        // The hasMapping flag of this mesh also steers the parsing: it decides whether U and V are
        // read for a vertex and whether a face looks for its material.
        Mesh* mesh = pieces.First();
        int vertexCount = ReadCount();
        int faceCount = ReadCount();

        while (true) {
            if (!in_.Next())
                return false;
            // This is the list's heading; using it up here lets the loop's first ScanFor stop at
            // the first vertex entry.
            if (in_.Is("Vertex"))
                break;
            if (in_.Is("Mapped"))
                mesh->hasMapping = 1;
        }
        in_.Next();

        std::vector<int> vertexIndex;
        for (int i = 0; i < vertexCount; ++i) {
            if (!ScanFor("Vertex"))
                return false;
            in_.Next();
            double x = ReadLabelledReal();
            double y = ReadLabelledReal();
            double z = ReadLabelledReal();
            double u = 0.0, v = 0.0;
            if (mesh->hasMapping) {
                u = ReadLabelledReal();
                v = ReadLabelledReal();
            }
            int vertex = pieces.AddVertex(x, y, z);
            // Stored even when negative, so that positions in vertexIndex keep matching the file's
            // vertex order. The number written in the file is skipped, not checked.
            vertexIndex.push_back(vertex);
            if (vertex >= 0 && mesh->hasMapping) {
                // Stored as the 3DS reader stores mapping.
                pieces.SetVertexMapping(vertex, u, 1.0 - v);
            }
        }

        if (!ScanFor("Face"))
            return false;
        in_.Next();

        auto corner = [&]() {
            in_.Next();
            // "A:12" is read from offset 2 as 12; a number outside the vertices read gives corner
            // -1.
            int n = in_.IntValue(2);
            return n >= 0 && n < static_cast<int>(vertexIndex.size()) ? vertexIndex[n] : -1;
        };
        for (int i = 0; i < faceCount; ++i) {
            // The material search of the previous face may have stopped on this face's "Face";
            // scanning at once would step over it and lose the face.
            if (!in_.Is("Face") && !ScanFor("Face"))
                return false;
            in_.Next();
            int a = corner();
            int b = corner();
            int c = corner();

            std::string textureName;
            bool named = false;
            if (mesh->hasMapping) {
                while (true) {
                    if (!in_.Next())
                        return false;
                    if (in_.Is("Face")) {
                        // No material line: the rest of the object is unmapped.
                        mesh->hasMapping = 0;
                        break;
                    }
                    if (in_.Text().substr(0, 2) == "Ma") {
                        std::string_view token = in_.Text();
                        std::size_t quote = token.find('"');
                        if (quote != std::string_view::npos) {
                            named = true;
                            std::size_t from = quote + 1;
                            // For Material:"wood" the quote is at 9, from is 10 and to is 14,
                            // giving wood. If the quote ends the word, to is below from and the
                            // name stays empty.
                            std::size_t to = token.size() - 1;
                            textureName = to > from ? std::string(token.substr(from, to - from)) : std::string();
                        }
                        break;
                    }
                }
            }
            int face = pieces.AddFace(a, b, c, named ? textureName.c_str() : nullptr, renderer_);
            // Works here because the vertex list, mapping included, was read before any face.
            pieces.TakeCornerMapping(face);
        }
        return true;
    }

    World& world_;
    Renderer* renderer_;
    TokenStream in_;
    ModelReading* reading_;
};

} // namespace

void ReadASCBytes(World& world, const char* data, std::size_t size, ModelReading* reading)
{
    ReaderASC(world, data, size, reading).Read();
}

void LoadASCFile(World& world, const char* fileName, ModelReading* reading)
{
    std::vector<char> bytes;
    if (!platform::ReadRegularFile(fileName, &bytes))
        FatalError("Kel3D Error", ("Couldn't find ASC file : " + std::string(fileName)).c_str(), 23);
    ReadASCBytes(world, bytes.data(), bytes.size(), reading);
}

void World::LoadASC(const char* fileName) { LoadASCFile(*this, fileName, nullptr); }
