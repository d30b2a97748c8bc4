#include "apps/ModelSummary.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/loaders/ReaderChoice.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "platform/system/RegularFile.h"
#include "tools/Globals.h"

namespace {

// The do-nothing base renderer (its destructor is for back-ends only).
class NullRenderer final : public Renderer {};

std::string QuoteName(const char* name)
{
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        unsigned char c = *p;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Only regular files are read; the other things a name can lead to are said
// by what they are. Null for a regular file.
const char* StatusOfUnreadable(platform::FileKind kind)
{
    switch (kind) {
    case platform::FileKind::Regular: return nullptr;
    case platform::FileKind::Missing: return "missing";
    case platform::FileKind::Folder: return "folder";
    case platform::FileKind::Device: return "device";
    case platform::FileKind::Pipe: return "pipe";
    case platform::FileKind::Socket: return "socket";
    }
    return "missing";
}

} // namespace

std::string FormatNumber(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, then laid out fixed for exponents from -4 to
    // 15 and in scientific notation otherwise.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];

    std::string out;
    if (exponent >= -4 && exponent < 16) {
        if (exponent < 0) {
            out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            std::size_t point = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= point)
                out = digits + std::string(point - digits.size(), '0') + ".0";
            else
                out = digits.substr(0, point) + "." + digits.substr(point);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    }
    return negative ? "-" + out : out;
}

std::string SummariseWorld(const World& world, const std::string& baseName, const char* status,
                           const std::vector<MeshFileCounts>* counts)
{
    std::string out = "{\"file\": " + QuoteName(baseName.c_str()) + ", \"status\": \"" + status + "\", \"meshes\": [";
    for (int i = 0; i < world.GetMeshCount(); ++i) {
        const Mesh& mesh = *world.GetMesh(i);
        if (i > 0)
            out += ", ";
        out += "{\"name\": " + QuoteName(mesh.name);
        out += ", \"vertices\": " + std::to_string(mesh.vertexCount);
        out += ", \"faces\": " + std::to_string(mesh.faceCount);
        out += ", \"mapped\": " + std::to_string(mesh.hasMapping ? 1 : 0);
        out += ", \"bbox\": ";
        if (mesh.vertexCount == 0) {
            out += "null";
        } else {
            // The world computed the box when the mesh was added: corner 0 holds
            // the minima, corner 6 the maxima.
            const Vertex& low = mesh.box[0];
            const Vertex& high = mesh.box[6];
            const double values[6] = {low.x, low.y, low.z, high.x, high.y, high.z};
            out += "[";
            for (int k = 0; k < 6; ++k)
                out += (k ? ", " : "") + FormatNumber(values[k]);
            out += "]";
        }
        // Only a cut mesh says what the file held: for every other mesh the
        // line stays as it always was, and "cut" is never false.
        if (counts)
            for (const MeshFileCounts& read : *counts)
                if (read.worldIndex == i && read.cut) {
                    out += ", \"fileVertices\": " + std::to_string(read.fileVertices);
                    out += ", \"fileFaces\": " + std::to_string(read.fileFaces);
                    out += ", \"cut\": true";
                }
        out += "}";
    }
    return out + "]}";
}

std::string RunKelInfo(const char* fileName, bool* read)
{
    kelVideo.Init(1, nullptr);
    static NullRenderer renderer;
    World world;
    world.SetRenderer(&renderer);

    const char* slash = std::strrchr(fileName, '/');
    std::string baseName = slash ? slash + 1 : fileName;

    if (read)
        *read = false;
    if (const char* notRead = StatusOfUnreadable(platform::KindOfFile(fileName)))
        return SummariseWorld(world, baseName, notRead);

    // Read as the engine's programs read it: a mesh keeps what fits.
    std::vector<MeshFileCounts> counts;
    if (!LoadModelAnyCase(world, fileName, &counts))
        return SummariseWorld(world, baseName, "unsupported");
    if (read)
        *read = true;
    std::string summary = SummariseWorld(world, baseName, "ok", &counts);
    for (int i = world.GetMeshCount() - 1; i >= 0; --i) {
        Mesh* mesh = world.GetMesh(i);
        world.RemoveMeshAt(i);
        delete mesh;
    }
    return summary;
}
