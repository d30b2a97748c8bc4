// 3D Studio mesh files: a little-endian tree of chunks. Only object names,
// positions, triangles, mapping coordinates and material groups are taken.
//
// Whatever a file claims, the walk only moves forward through the bytes, and
// the first read past the last byte (or a chunk shorter than its own header)
// ends it: every mesh made up to then, the one being read included, goes to
// the world as it stands.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/loaders/MeshPieces.h"
#include "engine/loaders/ModelReaders.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "platform/system/RegularFile.h"
#include "tools/ErrorBox.h"

namespace {

constexpr unsigned CHUNK_MAIN = 0x4D4D;
constexpr unsigned CHUNK_VERSION = 0x0002;
constexpr unsigned CHUNK_MESH_VERSION = 0x3D3E;
constexpr unsigned CHUNK_EDITOR = 0x3D3D;
constexpr unsigned CHUNK_OBJECT = 0x4000;
constexpr unsigned CHUNK_TRIMESH = 0x4100;
constexpr unsigned CHUNK_VERTICES = 0x4110;
constexpr unsigned CHUNK_FACES = 0x4120;
constexpr unsigned CHUNK_MATERIAL_GROUP = 0x4130;
constexpr unsigned CHUNK_MAPPING = 0x4140;
constexpr unsigned CHUNK_MATERIAL = 0xAFFF;
constexpr unsigned CHUNK_MATERIAL_NAME = 0xA000;

// Editor settings (backgrounds, fog, shadows, ambient light, views).
constexpr unsigned EDITOR_SKIPPED[] = {0x1100, 0x1200, 0x1201, 0x1300, 0x1400, 0x1420, 0x1450, 0x1500,
                                       0x2100, 0x2200, 0x2201, 0x2210, 0x2300, 0x2302, 0x3000, 0x7001};

constexpr int MAX_FILE_VERTICES = 10000;  // size of the vertex number table
constexpr unsigned FILE_NUMBERS = 0x10000;  // vertex numbers a file can write
constexpr int MAX_NEW_MESHES = 255;
constexpr std::size_t VERSION_OFFSET = 28;
constexpr std::size_t NAME_KEPT = 11;
constexpr int UNFILLED = -1;

bool IsSkippedEditorChunk(unsigned id)
{
    for (unsigned skipped : EDITOR_SKIPPED)
        if (id == skipped)
            return true;
    return false;
}

class Reader3DS {
public:
    Reader3DS(const unsigned char* data, std::size_t size, Renderer* renderer, ModelReading* reading)
        : data_(data), size_(size), renderer_(renderer), vertexIndex_(MAX_FILE_VERTICES, UNFILLED),
          reading_(reading), overflow_(reading ? reading->overflow : MeshOverflow::Cut)
    {
        std::strcpy(nameBuffer_, "No Name");
        if (overflow_ == MeshOverflow::Continue)
            pastFirst_.assign(FILE_NUMBERS, PastFirst{});
    }

    Read3DSResult Read(World& world)
    {
        if (ReadWord() != CHUNK_MAIN || ended_)
            return Read3DSResult::Read;
        unsigned version = 0;
        if (reading_ && reading_->versionFromChunk) {
            version = VersionFromChunk();
        } else {
            Seek(VERSION_OFFSET);
            version = ReadByte();
            if (ended_)
                return Read3DSResult::Read;
        }
        if (version < 3)
            return Read3DSResult::VersionNotSupported;
        Seek(2);
        MainChunk();
        for (const ReadMesh& made : newMeshes_)
            GiveReadMeshToWorld(world, made, reading_);
        return Read3DSResult::Read;
    }

private:
    // The mesh version chunk's low byte (the byte at VERSION_OFFSET in the
    // usual order of chunks), found wherever it stands in the editor chunk;
    // else the file's version chunk's; a file with neither is taken as the
    // version the reader knows. Only the chunks' headers are read.
    unsigned VersionFromChunk() const
    {
        auto header = [this](std::size_t at, unsigned* id, std::size_t* end) {
            if (at + 6 > size_)
                return false;
            *id = data_[at] | unsigned(data_[at + 1]) << 8;
            const std::size_t length = data_[at + 2] | std::size_t(data_[at + 3]) << 8 |
                                       std::size_t(data_[at + 4]) << 16 | std::size_t(data_[at + 5]) << 24;
            if (length < 6)
                return false;
            *end = std::min(size_, at + length);
            return true;
        };
        unsigned fileVersion = 3;
        unsigned id = 0;
        std::size_t mainEnd = 0, end = 0;
        if (!header(0, &id, &mainEnd))
            return fileVersion;
        for (std::size_t at = 6; header(at, &id, &end) && at < mainEnd; at = end) {
            if (id == CHUNK_VERSION && at + 6 < end)
                fileVersion = data_[at + 6];
            if (id != CHUNK_EDITOR)
                continue;
            std::size_t inner = 0;
            for (std::size_t in = at + 6; header(in, &id, &inner) && in < end; in = inner)
                if (id == CHUNK_MESH_VERSION && in + 6 < inner)
                    return data_[in + 6];
        }
        return fileVersion;
    }

    // Primitives. A read past the end yields 0 and ends the walk.
    unsigned ReadByte()
    {
        if (ended_ || pos_ >= size_) {
            ended_ = true;
            return 0;
        }
        return data_[pos_++];
    }

    unsigned ReadWord()
    {
        unsigned low = ReadByte();
        unsigned high = ReadByte();
        return low | (high << 8);
    }

    std::uint32_t ReadDword()
    {
        std::uint32_t low = ReadWord();
        std::uint32_t high = ReadWord();
        return low | (high << 16);
    }

    double ReadFloat()
    {
        std::uint32_t bits = ReadDword();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    void Seek(std::uint64_t position) { pos_ = position; }
    std::uint64_t ChunkStart() const { return pos_ - 2; }

    // The length of the chunk whose id was just read, or 0 when the walk has
    // to end (past the end, or shorter than the header).
    std::uint64_t ReadLength()
    {
        std::uint64_t length = ReadDword();
        if (length < 6)
            ended_ = true;
        return ended_ ? 0 : length;
    }

    std::uint64_t SkipChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        Seek(start + length);
        return length;
    }

    // Returns the bytes consumed, terminating zero included.
    std::uint64_t ReadName()
    {
        std::strcpy(nameBuffer_, "No Name");
        std::uint64_t consumed = 1;
        unsigned c = ReadByte();
        if (c == 0 || ended_)
            return consumed;
        std::size_t kept = 0;
        while (c != 0 && !ended_) {
            if (kept < NAME_KEPT)
                nameBuffer_[kept++] = static_cast<char>(c);
            c = ReadByte();
            ++consumed;
        }
        nameBuffer_[kept] = '\0';
        return consumed;
    }

    // Chunk handlers: entered with the id read, they leave the position at the
    // chunk's end and return its length (0 once the walk has ended).
    template <typename Taker>
    std::uint64_t WordSearch(std::uint64_t start, std::uint64_t length, std::uint64_t consumed, Taker take)
    {
        while (consumed < length && !ended_ && !full_) {
            unsigned word = ReadWord();
            if (ended_)
                break;
            std::uint64_t taken = take(word);
            consumed += taken ? taken : 2;
        }
        Seek(start + length);
        return ended_ ? 0 : length;
    }

    std::uint64_t MainChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        return WordSearch(start, length, 6, [this](unsigned word) -> std::uint64_t {
            return word == CHUNK_EDITOR ? EditorChunk() : 0;
        });
    }

    std::uint64_t EditorChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        return WordSearch(start, length, 6, [this](unsigned word) -> std::uint64_t {
            if (word == CHUNK_OBJECT)
                return ObjectChunk();
            if (word == CHUNK_MATERIAL)
                return MaterialChunk();
            if (IsSkippedEditorChunk(word))
                return SkipChunk();
            return 0;
        });
    }

    std::uint64_t MaterialChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        return WordSearch(start, length, 6, [this](unsigned word) -> std::uint64_t {
            return word == CHUNK_MATERIAL_NAME ? MaterialNameChunk() : 0;
        });
    }

    std::uint64_t MaterialNameChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        if (!ended_)
            ReadName();
        Seek(start + length);
        return ended_ ? 0 : length;
    }

    std::uint64_t ObjectChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        std::uint64_t consumed = 6;
        if (!ended_)
            consumed += ReadName();
        return WordSearch(start, length, consumed, [this](unsigned word) -> std::uint64_t {
            return word == CHUNK_TRIMESH ? TriMeshChunk() : 0;
        });
    }

    std::uint64_t TriMeshChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        if (ended_)
            return 0;
        if (static_cast<int>(newMeshes_.size()) == MAX_NEW_MESHES) {
            full_ = true;
            return 0;
        }
        mesh_ = new Mesh(nameBuffer_);
        pieces_.emplace(mesh_, overflow_);
        ++meshNumber_;
        std::uint64_t consumed = 6;
        while (consumed < length && !ended_) {
            unsigned id = ReadWord();
            if (ended_)
                break;
            std::uint64_t taken;
            if (id == CHUNK_VERTICES)
                taken = VertexChunk();
            else if (id == CHUNK_FACES)
                taken = FaceChunk();
            else if (id == CHUNK_MAPPING)
                taken = MappingChunk();
            else
                taken = SkipChunk();
            consumed += taken;
        }
        // A mesh cut short by the end of the file goes to the world as it stands.
        newMeshes_.push_back(pieces_->Finish());
        pieces_.reset();
        Seek(start + length);
        return ended_ ? 0 : length;
    }

    std::uint64_t VertexChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        unsigned n = ReadWord();
        for (unsigned i = 0; i < n && !ended_; ++i) {
            double x = ReadFloat();
            double y = ReadFloat();
            double z = ReadFloat();
            if (ended_)
                continue;
            if (i >= MAX_FILE_VERTICES) {
                // Past the number table: never in the first mesh.
                NotePastFirst(i, pieces_->AddVertexPastFirst(x, y, z));
                continue;
            }
            int corner = pieces_->AddVertex(x, y, z);
            vertexIndex_[i] = corner >= 0 && corner < MESH_MAX_VERTICES ? corner : UNFILLED;
            NotePastFirst(i, corner);
        }
        Seek(start + length);
        return ended_ ? 0 : length;
    }

    // The mesh vertex that a file vertex number stands for, or null.
    Vertex* MeshVertexOf(unsigned fileNumber) const
    {
        if (fileNumber >= MAX_FILE_VERTICES || vertexIndex_[fileNumber] == UNFILLED)
            return nullptr;
        return mesh_->GetVertex(vertexIndex_[fileNumber]);
    }

    // Reading on past a full mesh: a file vertex number that stands for a
    // vertex kept for the further pieces of this mesh.
    void NotePastFirst(unsigned fileNumber, int corner)
    {
        if (corner >= MESH_MAX_VERTICES && fileNumber < pastFirst_.size())
            pastFirst_[fileNumber] = {meshNumber_, corner};
    }

    // The corner (see MeshPieces) a file vertex number stands for, or -1:
    // the first mesh's vertex as the number table gives it, or else a vertex
    // kept for the pieces, when it was kept for this mesh.
    int CornerOf(unsigned fileNumber) const
    {
        if (Vertex* vertex = MeshVertexOf(fileNumber))
            return vertex->index;
        if (fileNumber < pastFirst_.size() && pastFirst_[fileNumber].mesh == meshNumber_)
            return pastFirst_[fileNumber].corner;
        return -1;
    }

    std::uint64_t MappingChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        unsigned n = ReadWord();
        for (unsigned i = 0; i < n && !ended_; ++i) {
            double u = ReadFloat();
            double v = ReadFloat();
            if (ended_)
                break;
            int corner = CornerOf(i);
            if (corner >= 0)
                pieces_->SetVertexMapping(corner, u, 1.0 - v);
        }
        if (!ended_)
            mesh_->hasMapping = 1;
        Seek(start + length);
        return ended_ ? 0 : length;
    }

    std::uint64_t FaceChunk()
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        unsigned n = ReadWord();
        std::vector<int> faceIndex;
        faceIndex.reserve(ended_ ? 0 : n);
        for (unsigned i = 0; i < n && !ended_; ++i) {
            unsigned a = ReadWord();
            unsigned b = ReadWord();
            unsigned c = ReadWord();
            ReadWord();  // edge flags
            if (ended_)
                break;
            faceIndex.push_back(pieces_->AddFace(CornerOf(a), CornerOf(b), CornerOf(c), nullptr, renderer_));
        }
        if (!ended_) {
            // Mapping read later in the file reaches the vertices, not these faces.
            for (int index : faceIndex)
                pieces_->TakeCornerMapping(index);
            unsigned word = ReadWord();
            while (word == CHUNK_MATERIAL_GROUP && !ended_) {
                MaterialGroupChunk(faceIndex);
                word = ReadWord();
            }
        }
        Seek(start + length);
        return ended_ ? 0 : length;
    }

    void MaterialGroupChunk(const std::vector<int>& faceIndex)
    {
        std::uint64_t start = ChunkStart();
        std::uint64_t length = ReadLength();
        if (ended_)
            return;
        ReadName();
        // Without a renderer nothing is loaded and the faces keep texture 0.
        int texture = renderer_ ? renderer_->LoadTexture(nameBuffer_) : 0;
        unsigned m = ReadWord();
        for (unsigned i = 0; i < m && !ended_; ++i) {
            unsigned k = ReadWord();
            if (ended_ || !renderer_)
                continue;
            if (k < faceIndex.size() && faceIndex[k] != -1)
                pieces_->SetFaceTexture(faceIndex[k], texture);
        }
        Seek(start + length);
    }

    const unsigned char* data_;
    std::size_t size_;
    std::uint64_t pos_ = 0;
    bool ended_ = false;   // a read went past the end, or a chunk was too short
    bool full_ = false;    // no room for another triangle mesh
    Renderer* renderer_;
    char nameBuffer_[256];
    std::vector<int> vertexIndex_;  // kept from object to object, as files expect
    std::vector<ReadMesh> newMeshes_;
    Mesh* mesh_ = nullptr;
    std::optional<MeshPieces> pieces_;  // the building of mesh_
    ModelReading* reading_;
    MeshOverflow overflow_;
    // Reading on: for each file vertex number kept for the pieces, the mesh
    // (by its count from 1) and the corner it was kept as. Only the mesh that
    // kept it reads it, so nothing is cleared between meshes.
    struct PastFirst {
        int mesh = 0;
        int corner = -1;
    };
    std::vector<PastFirst> pastFirst_;
    int meshNumber_ = 0;
};

} // namespace

Read3DSResult Read3DSBytes(World& world, const unsigned char* data, std::size_t size, ModelReading* reading)
{
    return Reader3DS(data, size, world.renderer, reading).Read(world);
}

void Load3DSFile(World& world, const char* fileName, ModelReading* reading)
{
    std::vector<char> bytes;
    if (!platform::ReadRegularFile(fileName, &bytes))
        FatalError("Kel3D Error", ("Couldn't find 3DS file : " + std::string(fileName)).c_str(), 23);
    auto result = Read3DSBytes(world, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), reading);
    if (result == Read3DSResult::VersionNotSupported)
        FatalError("Kel3D Error", "3DS Format version not supported", -99);
}

void World::Load3DS(const char* fileName) { Load3DSFile(*this, fileName, nullptr); }
