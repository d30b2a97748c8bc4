#pragma once
// A renderer for tests: it draws nothing and writes down every call it gets,
// with its arguments, in order. Bounds, texture indices and texture release
// answers are set by the test.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct RecordedCall {
    std::string op;              // operation name, e.g. "DrawSolid"
    const void* list = nullptr;  // Vertex** / Face** of a primitive call, vertex a of DrawLine
    const void* other = nullptr; // vertex b of DrawLine, the LightSet of a primitive call
    int count = 0;               // primitive count, texture index, or first int argument
    unsigned flags = 0;          // flag word of a primitive call, colour of DrawLine / FillRect
    int oneSided = 0;            // facing sign of a face-list call
    std::string text;            // texture name or text
};

class RecordingRenderer : public Renderer {
public:
    std::vector<RecordedCall> calls;

    int nearZ = 0, farZ = 4000, minX = 0, maxX = 640, minY = 0, maxY = 480;
    // Answer of ReleaseTextures for an index; by default every index is released.
    std::function<int(int)> releaseAnswer = [](int) { return 1; };
    std::map<std::string, int> textures;

    // The operation names alone, in call order.
    std::vector<std::string> Ops() const
    {
        std::vector<std::string> names;
        for (const auto& call : calls)
            names.push_back(call.op);
        return names;
    }

    // The names of calls that draw or change the frame (bound queries left out).
    std::vector<std::string> DrawOps() const
    {
        std::vector<std::string> names;
        for (const auto& call : calls)
            if (call.op.rfind("Get", 0) != 0)
                names.push_back(call.op);
        return names;
    }

    std::vector<RecordedCall> CallsOf(const std::string& op) const
    {
        std::vector<RecordedCall> found;
        for (const auto& call : calls)
            if (call.op == op)
                found.push_back(call);
        return found;
    }

    void Init() override { Record("Init"); }
    void BeginFrame() override { Record("BeginFrame"); }
    void EndFrame() override { Record("EndFrame"); }
    int LoadTexture(const char* name) override
    {
        auto found = textures.find(name);
        int index = found != textures.end() ? found->second : int(textures.size());
        textures.emplace(name, index);
        RecordedCall call = Named("LoadTexture");
        call.count = index;
        call.text = name;
        calls.push_back(call);
        return index;
    }
    void DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags) override
    {
        RecordList("DrawPoints", vertices, count, lights, flags, 0);
    }
    void DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override
    {
        RecordList("DrawWireframe", faces, count, lights, flags, oneSided);
    }
    void DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override
    {
        RecordList("DrawSolid", faces, count, lights, flags, oneSided);
    }
    void DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override
    {
        RecordList("DrawTextured", faces, count, lights, flags, oneSided);
    }
    void DrawLine(Vertex* a, Vertex* b, unsigned colour) override
    {
        RecordedCall call = Named("DrawLine");
        call.list = a;
        call.other = b;
        call.flags = colour;
        calls.push_back(call);
    }
    void BeginAdditive() override { Record("BeginAdditive"); }
    void EndAdditive() override { Record("EndAdditive"); }
    void FillRect(int x0, int y0, int x1, int y1, unsigned colour) override
    {
        RecordedCall call = Named("FillRect");
        call.count = x0;
        call.flags = colour;
        char corners[64];
        std::snprintf(corners, sizeof corners, "%d,%d,%d,%d", x0, y0, x1, y1);
        call.text = corners;
        calls.push_back(call);
    }
    void DrawText(int x, int y, const char* text, TextColour colour) override
    {
        RecordedCall call = Named("DrawText");
        call.count = x;
        call.oneSided = y;
        call.flags = colour;
        call.text = text;
        calls.push_back(call);
    }
    int ReleaseTextures(int textureIndex) override
    {
        RecordedCall call = Named("ReleaseTextures");
        call.count = textureIndex;
        calls.push_back(call);
        return releaseAnswer(textureIndex);
    }
    int GetMaxX() override { return Bound("GetMaxX", maxX); }
    int GetMaxY() override { return Bound("GetMaxY", maxY); }
    int GetFarZ() override { return Bound("GetFarZ", farZ); }
    int GetMinX() override { return Bound("GetMinX", minX); }
    int GetMinY() override { return Bound("GetMinY", minY); }
    int GetNearZ() override { return Bound("GetNearZ", nearZ); }
    void SetColorKey(int colour) override
    {
        RecordedCall call = Named("SetColorKey");
        call.count = colour;
        calls.push_back(call);
    }
    void SetFarZ(int far) override
    {
        RecordedCall call = Named("SetFarZ");
        call.count = far;
        calls.push_back(call);
        farZ = far;
    }
    void SetBackground(KelSurface* surface) override
    {
        RecordedCall call = Named("SetBackground");
        call.list = surface;
        calls.push_back(call);
    }

private:
    static RecordedCall Named(const char* op)
    {
        RecordedCall call;
        call.op = op;
        return call;
    }
    void Record(const char* op) { calls.push_back(Named(op)); }
    int Bound(const char* op, int value)
    {
        Record(op);
        return value;
    }
    void RecordList(const char* op, const void* list, int count, LightSet* lights, unsigned flags, int oneSided)
    {
        RecordedCall call = Named(op);
        call.list = list;
        call.other = lights;
        call.count = count;
        call.flags = flags;
        call.oneSided = oneSided;
        calls.push_back(call);
    }
};
