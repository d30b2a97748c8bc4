// ASCII scene exports. The block structure is not parsed: the reader looks
// forward for the next keyword it needs and reads a fixed number of words
// after it.
//
// Real exports leave keywords out of unmapped objects ("*MESH_NUMTVERTEX",
// "*MATERIAL_REF"), so every search inside an object stops at the next
// "*GEOMOBJECT": the object ends there as read so far, and that word starts
// the next one. Otherwise one object would swallow the ones after it.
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

constexpr std::string_view GEOMOBJECT = "*GEOMOBJECT";
constexpr int NO_TEXTURE = -1;

// Textures of the top-level materials, in material order. Materials past the
// bitmaps found have none.
class TextureTable {
public:
    int count = 0;
    std::vector<int> textures;

    int Get(int material) const
    {
        if (material < 0 || material >= count || material >= static_cast<int>(textures.size()))
            return NO_TEXTURE;
        return textures[material];
    }
};

class ReaderASE {
public:
    ReaderASE(World& world, const char* data, std::size_t size, ModelReading* reading)
        : world_(world), renderer_(world.renderer), in_(data, size), reading_(reading)
    {
    }

    void Read()
    {
        ReadMaterials();
        while (!finished_) {
            if (!geomPending_ && ScanFor(GEOMOBJECT, false) != Search::Found)
                return;
            geomPending_ = false;
            ReadObject();
        }
    }

private:
    // Reads words until `keyword`; inside an object also stops at the start
    // of the next one, which is then kept for the object loop. Every keyword
    // starts with '*', so other words need not be cut out one by one.
    Search ScanFor(std::string_view keyword, bool stopAtObject = true)
    {
        while (in_.NextStartingWith('*')) {
            if (in_.Is(keyword))
                return Search::Found;
            if (stopAtObject && in_.Is(GEOMOBJECT)) {
                geomPending_ = true;
                return Search::Stopped;
            }
        }
        return Search::End;
    }

    int ReadCount()
    {
        in_.Next();
        int n = in_.IntValue();
        return n < 0 ? 0 : n;
    }

    // "*BITMAP" paths are quoted and end in a four-letter extension: the
    // quotes and the extension go, directories stay.
    void ReadMaterials()
    {
        if (ScanFor("*MATERIAL_COUNT") != Search::Found)
            return;
        materials_.count = ReadCount();
        for (int i = 0; i < materials_.count; ++i) {
            if (ScanFor("*BITMAP") != Search::Found)
                return;
            in_.Next();
            std::string_view token = in_.Text();
            std::string path = token.size() > 5 ? std::string(token.substr(1, token.size() - 6)) : std::string();
            materials_.textures.push_back(renderer_ ? renderer_->LoadTexture(path.c_str()) : 0);
        }
    }

    // Object name: the word after "*NODE_NAME" without its quotes.
    std::string ReadQuotedName()
    {
        in_.Next();
        std::string_view token = in_.Text();
        return token.size() >= 2 ? std::string(token.substr(1, token.size() - 2)) : std::string();
    }

    void ReadObject()
    {
        Search found = ScanFor("*NODE_NAME");
        if (found != Search::Found) {
            finished_ = found == Search::End;
            return;
        }
        MeshPieces pieces(new Mesh(ReadQuotedName().c_str()), reading_ ? reading_->overflow : MeshOverflow::Cut);
        Search end = ReadGeomMesh(pieces);
        GiveReadMeshToWorld(world_, pieces.Finish(), reading_);
        finished_ = end == Search::End;
    }

    // Returns Found when the object was read to its end, or how the search
    // that cut it short ended.
    Search ReadGeomMesh(MeshPieces& pieces)
    {
        Mesh* mesh = pieces.First();
        Search found;
        if ((found = ScanFor("*MESH")) != Search::Found)
            return found;
        if ((found = ScanFor("*MESH_NUMVERTEX")) != Search::Found)
            return found;
        int vertexCount = ReadCount();
        if ((found = ScanFor("*MESH_NUMFACES")) != Search::Found)
            return found;
        int faceCount = ReadCount();

        std::vector<int> vertexIndex;
        for (int i = 0; i < vertexCount; ++i) {
            if ((found = ScanFor("*MESH_VERTEX")) != Search::Found)
                return found;
            in_.Next();
            double xyz[3];
            for (double& value : xyz) {
                in_.Next();
                value = in_.RealValue();
            }
            vertexIndex.push_back(pieces.AddVertex(xyz[0], xyz[1], xyz[2]));
        }

        std::vector<int> faceIndex;
        auto corner = [&]() {
            in_.Next();  // the label B: or C:
            in_.Next();
            int n = in_.IntValue();
            return n >= 0 && n < static_cast<int>(vertexIndex.size()) ? vertexIndex[n] : -1;
        };
        for (int i = 0; i < faceCount; ++i) {
            if ((found = ScanFor("*MESH_FACE")) != Search::Found)
                return found;
            in_.Next();  // the face label
            int a = corner();
            int b = corner();
            int c = corner();
            faceIndex.push_back(pieces.AddFace(a, b, c, nullptr, nullptr));
        }

        if ((found = ScanFor("*MESH_NUMTVERTEX")) != Search::Found)
            return found;
        int mappingCount = ReadCount();
        if (mappingCount == 0)
            return Search::Found;
        mesh->hasMapping = 1;
        std::vector<double> mappingU, mappingV;
        for (int i = 0; i < mappingCount; ++i) {
            if ((found = ScanFor("*MESH_TVERT")) != Search::Found)
                return found;
            in_.Next();
            in_.Next();
            mappingU.push_back(in_.RealValue());
            in_.Next();
            mappingV.push_back(1.0 - in_.RealValue());
        }

        if ((found = ScanFor("*MESH_NUMTVFACES")) != Search::Found)
            return found;
        int mappedFaces = ReadCount();
        for (int i = 0; i < mappedFaces; ++i) {
            if ((found = ScanFor("*MESH_TFACE")) != Search::Found)
                return found;
            in_.Next();
            int f = in_.IntValue();
            if (f < 0 || f >= static_cast<int>(faceIndex.size()) || faceIndex[f] == -1)
                continue;
            for (int k = 0; k < 3; ++k) {
                in_.Next();
                int t = in_.IntValue();
                if (t < 0 || t >= static_cast<int>(mappingU.size()))
                    continue;
                pieces.SetFaceMapping(faceIndex[f], k, mappingU[t], mappingV[t]);
            }
        }

        if ((found = ScanFor("*MATERIAL_REF")) != Search::Found)
            return found;
        in_.Next();
        // Without a renderer nothing was loaded and the faces keep texture 0.
        if (renderer_) {
            int texture = materials_.Get(in_.IntValue());
            for (int index : faceIndex)
                if (index != -1)
                    pieces.SetFaceTexture(index, texture);
        }
        return Search::Found;
    }

    World& world_;
    Renderer* renderer_;
    TokenStream in_;
    TextureTable materials_;
    ModelReading* reading_;
    bool geomPending_ = false;  // a search stopped on the word that starts an object
    bool finished_ = false;     // the end of the text was reached
};

} // namespace

void ReadASEBytes(World& world, const char* data, std::size_t size, ModelReading* reading)
{
    ReaderASE(world, data, size, reading).Read();
}

void LoadASEFile(World& world, const char* fileName, ModelReading* reading)
{
    std::vector<char> bytes;
    if (!platform::ReadRegularFile(fileName, &bytes))
        FatalError("Kel3D Error", ("Couldn't find ASE file : " + std::string(fileName)).c_str(), 23);
    ReadASEBytes(world, bytes.data(), bytes.size(), reading);
}

void World::LoadASE(const char* fileName) { LoadASEFile(*this, fileName, nullptr); }
