// What Direct3DRenderer asks of the 3-D device, call by call, seen through the
// recording back end.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "Direct3DTestSupport.h"
#include "platform/display/SurfaceImpl.h"
#include "support/ManyFaces.h"
#include "support/RecordingBackend3D.h"

using namespace platform;
using d3dtest::MakeFace;

namespace {

// Recorded arguments are 64-bit integers, so a state name needs this cast before it can be
// compared with one.
constexpr std::int64_t RS(RenderState s) { return static_cast<std::int64_t>(s); }

// Puts a recording back end under the renderer for the length of one test. Tests start the
// renderer, usually call Forget to drop the calls of the set-up, run one operation and compare
// what was recorded.
class Direct3DCallsTest : public Direct3DTest {
protected:
    RecordingBackend3D recorder;

    void SetUp() override
    {
        Direct3DTest::SetUp();
        // Has to come before StartRenderer, or the calls made by Init would miss the recorder.
        SetBackend3D(&recorder);
    }
    void TearDown() override
    {
        // This destroys the renderer, which still makes release calls, so the recorder must stay
        // installed until it is done. The recorder is a member of the fixture and would otherwise
        // be left in use after its end.
        Direct3DTest::TearDown();
        SetBackend3D(nullptr);
    }

    // The calls from now on.
    void Forget() { recorder.calls.clear(); }

    // The values given to the cull mode state, in call order. Changes to other states are passed
    // over, so a test can demand exactly one entry.
    std::vector<std::int64_t> CullModes() const
    {
        std::vector<std::int64_t> modes;
        for (const Call3D& c : recorder.CallsOf("SetRenderState"))
            if (c.args[0] == RS(RenderState::CullMode))
                modes.push_back(c.args[1]);
        return modes;
    }
};

TEST_F(Direct3DCallsTest, InitOpensTheDeviceInOrderWithTheSoftwareDeviceWhenNoHardwareFits)
{
    Direct3DRenderer& r = StartRenderer();
    // The order is part of the contract: the depth surface is attached before the device is
    // created on the render target, the viewport is added before it is set and made current, and
    // the states come last.
    const std::vector<std::string> expected{
        "QueryDirect3D", "FindDevice", "EnumZBufferFormats", "AddAttachedSurface", "CreateDevice",
        "CreateViewport", "AddViewport", "SetViewport2", "SetCurrentViewport", "CreateMaterial", "SetMaterial",
        "GetHandle", "SetLightState", "SetRenderState", "SetRenderState", "SetRenderState", "SetRenderState",
        "SetRenderState", "SetRenderState", "SetTextureStageState", "SetTextureStageState", "SetRenderState"};
    EXPECT_EQ(recorder.Ops(), expected);

    const Call3D find = recorder.CallsOf("FindDevice")[0];
    const std::vector<std::int64_t> search{0x7F, 1, CULLCAP_NONE | CULLCAP_CW | CULLCAP_CCW,
                                           RASTERCAP_ZTEST | RASTERCAP_WBUFFER, ZCMPCAP_LESS | ZCMPCAP_GREATER,
                                           SHADECAP_GOURAUD_RGB, TEXCAP_PERSPECTIVE, FILTERCAP_LINEAR};
    EXPECT_EQ(find.args, search);
    // The recorder reports no hardware unless a test sets hardwareFound, so Init falls back to the
    // RGB software device.
    EXPECT_EQ(r.hardware, 0);
    EXPECT_TRUE(r.deviceId == RGB_DEVICE);
    EXPECT_EQ(recorder.CallsOf("CreateDevice")[0].args[0], 0);
    EXPECT_EQ(recorder.CallsOf("CreateDevice")[0].object, r.renderTarget);
    EXPECT_EQ(recorder.CallsOf("AddAttachedSurface")[0].object, r.depthSurface);

    // The render target always asks for video memory; depth goes to system memory.
    EXPECT_EQ(r.renderTarget->caps, CAPS_3DDEVICE | CAPS_OFFSCREENPLAIN);
    EXPECT_EQ(r.renderTarget->width, 640);
    EXPECT_EQ(r.depthSurface->caps, CAPS_ZBUFFER | CAPS_SYSTEMMEMORY);
    // The first plain depth format wins; the one with stencil before it is passed over.
    EXPECT_EQ(r.depthSurface->format.flags, PIXEL_ZBUFFER);
    EXPECT_EQ(r.depthSurface->format.bitCount, 16u);

    // The whole 640 x 480 screen, with depth from 0 to 4000, the same far bound that GetFarZ
    // reports below.
    EXPECT_EQ(recorder.CallsOf("SetViewport2")[0].args,
              (std::vector<std::int64_t>{0, 0, 640, 480, 0, 0, 640, 480, 0, 4000}));
    EXPECT_EQ(recorder.CallsOf("SetMaterial")[0].args,
              (std::vector<std::int64_t>{0, 0, 0, 0, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(recorder.CallsOf("SetLightState")[0].args, (std::vector<std::int64_t>{LIGHTSTATE_MATERIAL, 7}));

    // Both kinds of state call go into one list, so their order relative to each other is checked
    // too.
    std::vector<std::vector<std::int64_t>> states;
    for (const Call3D& c : recorder.calls)
        if (c.op == "SetRenderState" || c.op == "SetTextureStageState")
            states.push_back(c.args);
    // Both blend factors are set to one here, though blending is not switched on yet.
    // BeginAdditive enables blending without naming factors, so it relies on these to add colours
    // up.
    const std::vector<std::vector<std::int64_t>> expectedStates{
        {RS(RenderState::TexturePerspective), 1}, {RS(RenderState::ZEnable), 1},
        {RS(RenderState::ZFunc), CMP_LESS},       {RS(RenderState::DitherEnable), 1},
        {RS(RenderState::SrcBlend), BLEND_ONE},   {RS(RenderState::DestBlend), BLEND_ONE},
        {0, static_cast<std::int64_t>(TextureStageState::MinFilter), FILTER_LINEAR},
        {0, static_cast<std::int64_t>(TextureStageState::MagFilter), FILTER_LINEAR},
        {RS(RenderState::SpecularEnable), 0}};
    EXPECT_EQ(states, expectedStates);

    // Bounds, centre and the 3-D colour format.
    EXPECT_EQ(r.centreX, 320);
    EXPECT_EQ(r.centreY, 240);
    EXPECT_EQ(r.GetMaxX(), 640);
    EXPECT_EQ(r.GetMaxY(), 480);
    EXPECT_EQ(r.GetFarZ(), 4000);
    EXPECT_EQ(r.GetMinX() + r.GetMinY() + r.GetNearZ(), 0);
    EXPECT_EQ(r.currentTexture, -1);
    EXPECT_EQ(kelVideo.mode, VideoMode::Direct3D);
    // Two formats are held side by side: colours are worked out as 8:8:8 with red at bit 16, while
    // the display keeps 5:6:5 with red at bit 11.
    EXPECT_EQ(kelVideo.redShift, 16);
    EXPECT_EQ(kelVideo.greenShift, 8);
    EXPECT_EQ(kelVideo.maxG, 255);
    EXPECT_EQ(kelVideo.displayRedShift, 11);
}

TEST_F(Direct3DCallsTest, AHardwareDeviceTakesVideoMemoryForDepthAndTextures)
{
    recorder.hardwareFound = true;
    Direct3DRenderer& r = StartRenderer();
    EXPECT_EQ(r.hardware, 1);
    EXPECT_TRUE(r.deviceId == HARDWARE_DEVICE);
    EXPECT_EQ(recorder.CallsOf("CreateDevice")[0].args[0], 1);
    // The same set-up as with the software device, except that depth and texture surfaces now ask
    // for video memory instead of system memory.
    EXPECT_EQ(r.depthSurface->caps, CAPS_ZBUFFER | CAPS_VIDEOMEMORY);

    const std::string name = WritePicture("hw", 8, 8, [](int, int) { return 0x808080u; });
    ASSERT_EQ(r.LoadTexture(name.c_str()), 0);
    EXPECT_EQ(r.textures[0].surface->caps, CAPS_TEXTURE | CAPS_VIDEOMEMORY);
    // The picture is 8 pixels wide; the texture surface is 256 wide whatever the size of the
    // picture.
    EXPECT_EQ(r.textures[0].surface->width, 256);
}

TEST_F(Direct3DCallsTest, LoadTextureGivesIndicesInOrderAndLoadsEachNameOnce)
{
    Direct3DRenderer& r = StartRenderer();
    const std::string first = WritePicture("one", 4, 4, [](int, int) { return 0xFF0000u; });
    const std::string second = WritePicture("two", 4, 4, [](int, int) { return 0xFFu; });
    Forget();
    EXPECT_EQ(r.LoadTexture(first.c_str()), 0);
    EXPECT_EQ(r.LoadTexture(second.c_str()), 1);
    std::remove((first + ".bmp").c_str());  // a second load would now fail
    // The name is found in the table, so the file is not opened again. Names are kept without the
    // .bmp ending, as they were passed in.
    EXPECT_EQ(r.LoadTexture(first.c_str()), 0);
    EXPECT_EQ(r.textureCount, 2);
    // Two queries for three loads: the repeated name makes no call to the device.
    EXPECT_EQ(recorder.CallsOf("QueryTexture").size(), 2u);
    EXPECT_STREQ(r.textures[1].name, second.c_str());
    EXPECT_EQ(r.textures[0].surface->caps, CAPS_TEXTURE | CAPS_SYSTEMMEMORY);
    // The picture landed on the texture, scaled to 256 x 256 in the 5:6:5 surface format.
    SurfaceDesc desc;
    ASSERT_EQ(LockSurface(r.textures[1].surface, &desc), 0);
    // The last texel of the last row, so the 4 x 4 picture was stretched over the whole surface.
    // Full blue, 255, becomes 31 in five bits.
    EXPECT_EQ(static_cast<std::uint16_t*>(desc.bits)[255 * 256 + 255], 0x001F);
    UnlockSurface(r.textures[1].surface);
}

// Four textures loaded, so that index 3 exists.
class Direct3DTexturedCallsTest : public Direct3DCallsTest {
protected:
    // One face's corners at depth 100, in view, and another's at 5000, beyond the default far
    // bound of 4000.
    Vertex a = Projected(0, 0, 100), b = Projected(50, 0, 100), c = Projected(0, 50, 100);
    Vertex far1 = Projected(0, 0, 5000), far2 = Projected(9, 0, 5000), far3 = Projected(0, 9, 5000);
    LightSet lights;

    // Loads four pictures of different greys and checks that they get indices 0 to 3. The set-up
    // and loading calls are then dropped, so a test sees just the calls of its own drawing.
    Direct3DRenderer& StartWithTextures()
    {
        Direct3DRenderer& r = StartRenderer();
        for (int i = 0; i < 4; ++i) {
            const std::string name =
                WritePicture("tex" + std::to_string(i), 4, 4, [i](int, int) { return 0x101010u * (i + 1); });
            EXPECT_EQ(r.LoadTexture(name.c_str()), i);
        }
        Forget();
        return r;
    }

    // The texture object (or none) of every SetTexture call.
    std::vector<const void*> TexturesSet() const
    {
        std::vector<const void*> set;
        for (const Call3D& call : recorder.CallsOf("SetTexture")) {
            EXPECT_EQ(call.args[0], 0);
            set.push_back(call.object);
        }
        return set;
    }
};

TEST_F(Direct3DTexturedCallsTest, FacesOnOneTextureSetItOnceAndUnsetItAtTheEnd)
{
    Direct3DRenderer& r = StartWithTextures();
    // The list points into this vector, which must not grow once the pointers are taken.
    std::vector<Face> faces(5, MakeFace(&a, &b, &c, 1, 2, 3));
    std::vector<Face*> list;
    for (Face& f : faces) {
        f.texture = 3;
        list.push_back(&f);
    }
    r.DrawTextured(list.data(), 5, &lights, MESH_TEXTURED, 1);
    // Set once for the run of five faces, then unset with a null texture.
    EXPECT_EQ(TexturesSet(), (std::vector<const void*>{r.textures[3].texture, nullptr}));
    EXPECT_EQ(recorder.CallsOf("DrawPrimitive").size(), 5u);
    EXPECT_EQ(recorder.Ops()[1], "SetTexture") << "set at the first face, after the cull mode";
    EXPECT_EQ(recorder.Ops().back(), "SetTexture");
    // Back to no texture, in step with the device, so that the next textured operation sets its
    // own again.
    EXPECT_EQ(r.currentTexture, -1);
}

TEST_F(Direct3DTexturedCallsTest, TextureChangesFollowRunsAndComeBeforeTheVisibilityTest)
{
    Direct3DRenderer& r = StartWithTextures();
    Face f1 = MakeFace(&a, &b, &c, 1, 2, 3), f2 = f1, hidden = MakeFace(&far1, &far2, &far3, 1, 2, 3), f4 = f1;
    f1.texture = 1;
    f2.texture = 1;
    hidden.texture = 2;  // beyond farZ: not drawn, but its texture is still set
    f4.texture = 1;
    Face* list[] = {&f1, &f2, &hidden, &f4};
    r.DrawTextured(list, 4, &lights, MESH_TEXTURED, 1);
    // Textures 1, 1, 2, 1 make three runs, hence three changes and the final unset. The hidden
    // face costs a texture change but no triangle.
    EXPECT_EQ(TexturesSet(), (std::vector<const void*>{r.textures[1].texture, r.textures[2].texture,
                                                       r.textures[1].texture, nullptr}));
    EXPECT_EQ(recorder.CallsOf("DrawPrimitive").size(), 3u);

    // A face naming a texture the table cannot hold is drawn untextured.
    Forget();
    f1.texture = 500;
    Face* odd[] = {&f1};
    r.DrawTextured(odd, 1, &lights, MESH_TEXTURED, 1);
    // The first null comes from the face with index 500, the second is the usual unset at the end.
    EXPECT_EQ(TexturesSet(), (std::vector<const void*>{nullptr, nullptr}));
}

TEST_F(Direct3DTexturedCallsTest, TexturedVerticesCarryTheFaceCoordinatesAndTheColourRule)
{
    Direct3DRenderer& r = StartWithTextures();
    Face f = MakeFace(&a, &b, &c, 10, 20, 30);
    f.texture = 0;
    f.u[0] = 0.25;
    f.v[0] = 0.5;
    f.u[2] = 1.0;
    f.v[2] = 0.75;
    a.litColour = 0x111111;
    b.litColour = 0x222222;
    c.litColour = 0x333333;
    Face* list[] = {&f};
    // With smooth lighting each corner takes its vertex's litColour; the face's own 10, 20, 30
    // must not appear.
    r.DrawTextured(list, 1, &lights, MESH_TEXTURED | MESH_SMOOTH_LIGHTING, 1);
    const Call3D draw = recorder.CallsOf("DrawPrimitive")[0];
    EXPECT_EQ(draw.args, (std::vector<std::int64_t>{static_cast<std::int64_t>(PrimitiveType::TriangleList),
                                                    FVF_TLVERTEX, 3, 0}));
    ASSERT_EQ(draw.vertices.size(), 3u);
    // Coordinates belong to the face's corners and not to the vertices, so faces that share a
    // vertex can map it differently.
    EXPECT_FLOAT_EQ(draw.vertices[0].tu, 0.25f);
    EXPECT_FLOAT_EQ(draw.vertices[0].tv, 0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[2].tu, 1.0f);
    EXPECT_FLOAT_EQ(draw.vertices[2].tv, 0.75f);
    EXPECT_EQ(draw.vertices[0].diffuse, 0x111111u);
    EXPECT_EQ(draw.vertices[1].diffuse, 0x222222u);
    EXPECT_EQ(draw.vertices[2].diffuse, 0x333333u);
    EXPECT_EQ(draw.vertices[1].specular, 0u);
}

TEST_F(Direct3DTexturedCallsTest, AnOperationOfManyFacesSendsWhatItsFacesSendOneByOne)
{
    // Enough faces for the helper thread to read some ahead: the device must
    // still see every face's calls in face order.
    Direct3DRenderer& r = StartWithTextures();
    ManyFaces many(700, 5000);
    std::vector<Face*>& list = many.list;
    // Writes a texture as its address, the same form that sent() gives a recorded call. Index 4
    // lies past the loaded textures and yields the null one, which stands for the unset at the
    // end.
    auto textureName = [&r](int index) {
        const void* texture = index < 4 ? r.textures[index].texture : nullptr;
        return "texture " + std::to_string(reinterpret_cast<std::uintptr_t>(texture));
    };
    // The SetTexture and DrawPrimitive calls, each as a line.
    auto sent = [this] {
        std::vector<std::string> lines;
        for (const Call3D& call : recorder.calls) {
            if (call.op == "SetTexture")
                lines.push_back("texture " + std::to_string(reinterpret_cast<std::uintptr_t>(call.object)));
            // Cull mode changes and other calls are left out. A SetTexture call has already given
            // its line above and leaves here as well.
            if (call.op != "DrawPrimitive")
                continue;
            std::string line = "draw";
            for (const TLVertex& v : call.vertices)
                line += " " + std::to_string(v.sx) + "," + std::to_string(v.sy) + "," + std::to_string(v.sz) + "," +
                        std::to_string(v.diffuse) + "," + std::to_string(v.tu);
            lines.push_back(line);
        }
        return lines;
    };
    // Textured with and without lighting, and solid with lighting, so both methods and both
    // sources of colour are covered.
    for (unsigned flags : {MESH_TEXTURED | MESH_FLAT_LIGHTING, MESH_TEXTURED, MESH_SOLID | MESH_FLAT_LIGHTING}) {
        const bool textured = flags & MESH_TEXTURED;
        auto draw = [&](Face** first, int count) {
            textured ? r.DrawTextured(first, count, &lights, flags, 1) : r.DrawSolid(first, count, &lights, flags, 1);
        };
        // Each face alone gives its own triangle.
        Forget();
        // Drawing needs the address of a list slot, hence the reference to the pointer. These
        // single-face runs are the yardstick for the long run below.
        for (Face*& face : list)
            draw(&face, 1);
        std::vector<std::string> triangles;
        for (const std::string& line : sent())
            if (line.starts_with("draw"))
                triangles.push_back(line);
        // Hidden faces gave no triangle. Without this check the iterator below could run past the
        // end or fall out of step with the faces.
        ASSERT_EQ(triangles.size(), static_cast<std::size_t>(many.VisibleCount())) << flags;

        // All together: a texture change wherever the run changes (hidden
        // faces included), the visible faces' triangles in order, no
        // texture at the end.
        std::vector<std::string> expected;
        // Follows the renderer's own rule: no texture is set when an operation begins.
        int current = -1;
        auto triangle = triangles.begin();
        for (int i = 0; i < many.Count(); ++i) {
            // Comes before the check for hidden faces, because a hidden face changes the texture
            // too.
            if (textured && ManyFaces::TextureOf(i) != current) {
                current = ManyFaces::TextureOf(i);
                expected.push_back(textureName(current));
            }
            if (!ManyFaces::Hidden(i))
                expected.push_back(*triangle++);
        }
        // Solid drawing sets no texture, so it has none to unset.
        if (textured)
            expected.push_back(textureName(4));
        Forget();
        draw(list.data(), many.Count());
        // Compared inside EXPECT_TRUE, so a failure prints the flags and not hundreds of lines.
        EXPECT_TRUE(sent() == expected) << flags;
    }
}

TEST_F(Direct3DCallsTest, CullModeFollowsTheFlagsAndTheFacingSign)
{
    Direct3DRenderer& r = StartRenderer();
    Vertex a = Projected(0, 0, 100), b = Projected(50, 0, 100), c = Projected(0, 50, 100);
    Face f = MakeFace(&a, &b, &c, 1, 2, 3);
    f.cameraNormal = Vector3(0, 0, -1);  // the device culls, not the renderer
    Face* list[] = {&f};
    LightSet lights;
    // Without the culling flag the facing sign has no effect. With it, sign 1 culls clockwise
    // faces and -1 counter-clockwise ones.
    struct Case {
        unsigned flags;
        int oneSided;
        std::int64_t mode;
    } cases[] = {{MESH_SOLID, 1, CULL_NONE},
                 {MESH_SOLID, -1, CULL_NONE},
                 {MESH_SOLID | MESH_BACKFACE_CULL, 1, CULL_CW},
                 {MESH_SOLID | MESH_BACKFACE_CULL, -1, CULL_CCW}};
    for (const Case& k : cases) {
        // DrawTextured gets the solid flag here as well: the method called decides the kind of
        // drawing, and both follow the same cull rule.
        for (bool textured : {false, true}) {
            Forget();
            if (textured)
                r.DrawTextured(list, 1, &lights, k.flags, k.oneSided);
            else
                r.DrawSolid(list, 1, &lights, k.flags, k.oneSided);
            EXPECT_EQ(CullModes(), std::vector<std::int64_t>{k.mode}) << k.flags << " " << k.oneSided;
            EXPECT_EQ(recorder.Ops()[0], "SetRenderState") << "set once, before the faces";
            // The triangle is sent even though its normal points away, since discarding it is left
            // to the device.
            EXPECT_EQ(recorder.CallsOf("DrawPrimitive").size(), 1u);
        }
    }
}

TEST_F(Direct3DCallsTest, FacesWhollyBehindTheViewerOrBeyondFarZAreSkipped)
{
    Direct3DRenderer& r = StartRenderer();
    LightSet lights;
    // A face is drawn when at least one corner has z above 0 and at least one has z below 4000.
    // Both tests are strict: (-5, -5, 0) and three corners at 4000 fail, while a single corner at
    // 1 or 3999 is enough.
    struct Case {
        double z1, z2, z3;
        bool drawn;
    } cases[] = {{100, 100, 100, true},     {-5, -5, 0, false},      {-5, -5, 1, true},
                 {4000, 4000, 4000, false}, {4000, 5000, 3999, true}, {0, 0, 0, false}};
    for (const Case& k : cases) {
        Vertex a = Projected(0, 0, k.z1), b = Projected(9, 0, k.z2), c = Projected(0, 9, k.z3);
        Face f = MakeFace(&a, &b, &c, 1, 2, 3);
        Face* list[] = {&f};
        // Solid, textured and wireframe drawing share the rule, so each case runs through all
        // three.
        for (int op = 0; op < 3; ++op) {
            Forget();
            if (op == 0)
                r.DrawSolid(list, 1, &lights, MESH_SOLID, 1);
            else if (op == 1)
                r.DrawTextured(list, 1, &lights, MESH_TEXTURED, 1);
            else
                r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME, 1);
            EXPECT_EQ(recorder.CallsOf("DrawPrimitive").size(), k.drawn ? 1u : 0u)
                << k.z1 << " " << k.z2 << " " << k.z3 << " op " << op;
        }
    }
}

TEST_F(Direct3DCallsTest, WireframeIsALineStripAroundTheFaceCulledByTheRendererItself)
{
    Direct3DRenderer& r = StartRenderer();
    Vertex a = Projected(-10, -20, 100), b = Projected(30, 0, 200), c = Projected(0, 40, 400);
    Face f = MakeFace(&a, &b, &c, 1, 2, 3);
    Face* list[] = {&f};
    LightSet lights;
    Forget();
    // The limit lies at -0.2, which still draws; -0.21 below does not.
    f.cameraNormal = Vector3(0, 0, -0.2);
    r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME | MESH_BACKFACE_CULL, 1);
    ASSERT_EQ(recorder.Ops(), std::vector<std::string>{"DrawPrimitive"}) << "no cull mode for lines";
    const Call3D strip = recorder.calls[0];
    EXPECT_EQ(strip.args[0], static_cast<std::int64_t>(PrimitiveType::LineStrip));
    // Three corners and the first one again, which closes the outline.
    ASSERT_EQ(strip.vertices.size(), 4u);
    // Positions are moved by the screen centre (320, 240): -10 + 320 = 310 and -20 + 240 = 220.
    EXPECT_FLOAT_EQ(strip.vertices[0].sx, 310.0f);
    EXPECT_FLOAT_EQ(strip.vertices[0].sy, 220.0f);
    EXPECT_FLOAT_EQ(strip.vertices[1].sx, 350.0f);
    EXPECT_FLOAT_EQ(strip.vertices[2].sy, 280.0f);
    EXPECT_FLOAT_EQ(strip.vertices[3].sx, 310.0f);
    EXPECT_EQ(strip.vertices[0].diffuse, (1u << 16) + (2u << 8) + 3u);
    EXPECT_EQ(strip.vertices[3].diffuse, strip.vertices[0].diffuse);

    Forget();
    f.cameraNormal = Vector3(0, 0, -0.21);
    r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME | MESH_BACKFACE_CULL, 1);
    EXPECT_TRUE(recorder.calls.empty());
    // The facing sign multiplies the normal's z, so -0.21 becomes 0.21 and the same face is drawn.
    r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME | MESH_BACKFACE_CULL, -1);
    EXPECT_EQ(recorder.CallsOf("DrawPrimitive").size(), 1u);
    Forget();
    // Without the culling flag the normal is not looked at.
    r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME, 1);
    EXPECT_EQ(recorder.CallsOf("DrawPrimitive").size(), 1u);

    // Flat lighting with no light at all gives black lines.
    Forget();
    r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME | MESH_FLAT_LIGHTING | MESH_SMOOTH_LIGHTING, 1);
    EXPECT_EQ(recorder.calls[0].vertices[1].diffuse, 0u);
}

TEST_F(Direct3DCallsTest, PointsBehindTheViewerAreSkippedAndTheOthersAreSentOneByOne)
{
    Direct3DRenderer& r = StartRenderer();
    Vertex front = Projected(5, 6, 100), behind = Projected(1, 1, -100), second = Projected(-5, -6, 2000);
    front.litColour = 0xABCDEF;
    front.baseR = 1;
    front.baseG = 2;
    front.baseB = 3;
    Vertex* list[] = {&front, &behind, &second};
    LightSet lights;
    Forget();
    r.DrawPoints(list, 3, &lights, MESH_POINTS);
    const auto draws = recorder.CallsOf("DrawPrimitive");
    // The vertex at depth -100 is dropped, so the second draw belongs to the third entry of the
    // list.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args, (std::vector<std::int64_t>{static_cast<std::int64_t>(PrimitiveType::PointList),
                                                        FVF_TLVERTEX, 1, 0}));
    EXPECT_FLOAT_EQ(draws[0].vertices[0].sx, 325.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].sy, 246.0f);
    // Depth is sent as z / farZ, 100 / 4000 = 0.025, and rhw as 1 / z = 0.01.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].sz, 0.025f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].rhw, 0.01f);
    EXPECT_EQ(draws[0].vertices[0].diffuse, 0x010203u);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].sx, 315.0f);
    for (unsigned lit : {MESH_FLAT_LIGHTING, MESH_SMOOTH_LIGHTING}) {
        Forget();
        r.DrawPoints(list, 1, &lights, MESH_POINTS | lit);
        // Either lighting flag switches from the base colour to the stored litColour. The light
        // set is empty, so the value is taken as it stands and not worked out again here.
        EXPECT_EQ(recorder.calls[0].vertices[0].diffuse, 0xABCDEFu);
    }
}

// A vertex far off the screen (a mesh beside the camera, projected by a
// large focal) reaches the device where it is, not wrapped round by an int
// sum that overflows; UBSan in the sanitizer build catches the overflow.
TEST_F(Direct3DCallsTest, VerticesFarOffTheScreenKeepTheirPosition)
{
    Direct3DRenderer& r = StartRenderer();
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Adding the centre to these in int arithmetic would overflow, so the sum has to be made in
    // floating point.
    Vertex right = Projected(most, least, 100), left = Projected(least, most, 100);
    Vertex* list[] = {&right, &left};
    LightSet lights;
    Forget();
    r.DrawPoints(list, 2, &lights, MESH_POINTS);
    const auto draws = recorder.CallsOf("DrawPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    // The expected value is summed in double first and then narrowed, so the test itself does not
    // overflow either.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].sx, static_cast<float>(double(most) + 320));
    EXPECT_FLOAT_EQ(draws[0].vertices[0].sy, static_cast<float>(double(least) + 240));
    EXPECT_FLOAT_EQ(draws[1].vertices[0].sx, static_cast<float>(double(least) + 320));
    EXPECT_FLOAT_EQ(draws[1].vertices[0].sy, static_cast<float>(double(most) + 240));
}

TEST_F(Direct3DCallsTest, SetFarZChangesTheDepthOfEveryVertexFromThenOn)
{
    Direct3DRenderer& r = StartRenderer();
    Vertex a = Projected(0, 0, 8000), b = Projected(10, 0, 100), c = Projected(0, 10, 12000);
    Face f = MakeFace(&a, &b, &c, 1, 2, 3);
    Face* list[] = {&f};
    LightSet lights;
    // Depths are divided by the new bound: 8000 / 16000 = 0.5 and 12000 / 16000 = 0.75. Under the
    // default of 4000 they would come out as 2 and 3.
    r.SetFarZ(16000);
    EXPECT_EQ(r.GetFarZ(), 16000);
    Forget();
    r.DrawSolid(list, 1, &lights, MESH_SOLID, 1);
    r.DrawLine(&a, &c, 0xFFFFFF);
    const auto draws = recorder.CallsOf("DrawPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].sz, 0.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[1].sz, static_cast<float>(100.0 / 16000.0));
    EXPECT_FLOAT_EQ(draws[0].vertices[2].sz, 0.75f);
    // Lines take the same depth scale as faces, and here the colour passed in goes to the vertices
    // as it is.
    EXPECT_EQ(draws[1].args[0], static_cast<std::int64_t>(PrimitiveType::LineList));
    EXPECT_FLOAT_EQ(draws[1].vertices[1].sz, 0.75f);
    EXPECT_EQ(draws[1].vertices[1].diffuse, 0xFFFFFFu);
    // The viewport keeps what it got at Init.
    EXPECT_TRUE(recorder.CallsOf("SetViewport2").empty());
}

TEST_F(Direct3DCallsTest, FramesClearOrCopyTheBackgroundThenCopyTheTargetToTheBackBuffer)
{
    Direct3DRenderer& r = StartRenderer();
    Forget();
    r.BeginFrame();
    r.EndFrame();
    EXPECT_EQ(recorder.Ops(), (std::vector<std::string>{"Clear2", "BeginScene", "EndScene"}));
    // One rectangle over the whole target, with colour 0 and depth 1. Since depth is sent as z /
    // farZ and the test is less-than, 1 is the far end and whatever lies nearer passes.
    EXPECT_EQ(recorder.calls[0].args,
              (std::vector<std::int64_t>{1, CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1, 0, 0, 0, 640, 480}));
    EXPECT_EQ(recorder.calls[0].object, r.viewport);

    // A background: depth alone is cleared and the picture is copied in, stretched.
    KelSurface* picture = kelVideo.CreateSurface(320, 240, nullptr);
    kelVideo.Clear(picture, 0x1234);
    r.SetBackground(picture);
    Forget();
    r.BeginFrame();
    EXPECT_EQ(recorder.Ops(), (std::vector<std::string>{"Clear2", "BeginScene"}));
    // The colour is not cleared because the picture covers the whole target.
    EXPECT_EQ(recorder.calls[0].args[1], CLEAR_ZBUFFER);
    r.EndFrame();
    SurfaceDesc desc;
    ASSERT_EQ(LockSurface(kelVideo.backBuffer, &desc), 0);
    const auto* pixels = static_cast<const std::uint16_t*>(desc.bits);
    // The first and the last pixel of the back buffer both hold the picture's colour, so 320 x 240
    // was stretched to 640 x 480 and EndFrame copied it on.
    EXPECT_EQ(pixels[0], 0x1234);
    EXPECT_EQ(pixels[640 * 480 - 1], 0x1234);
    UnlockSurface(kelVideo.backBuffer);
    ReleaseSurface(picture);
}

TEST_F(Direct3DCallsTest, FillRectBracketsItsTwoTrianglesWithAScene)
{
    Direct3DRenderer& r = StartRenderer();
    // Set by hand, with no texture loaded, to see whether FillRect changes the field.
    r.currentTexture = 2;
    Forget();
    r.FillRect(10, 20, 110, 70, 0x404040);
    // FillRect opens and closes a scene of its own, so it is called here outside BeginFrame and
    // EndFrame.
    EXPECT_EQ(recorder.Ops(), (std::vector<std::string>{"SetTexture", "BeginScene", "DrawPrimitive", "EndScene"}));
    EXPECT_EQ(recorder.calls[0].object, nullptr);
    EXPECT_EQ(r.currentTexture, 2) << "left alone";
    const Call3D& draw = recorder.calls[2];
    ASSERT_EQ(draw.vertices.size(), 6u);
    // Two triangles that share the diagonal from (10, 20) to (110, 70).
    const float expected[6][2] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}, {10, 20}, {110, 70}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(draw.vertices[i].sx, expected[i][0]);
        EXPECT_FLOAT_EQ(draw.vertices[i].sy, expected[i][1]);
        // Depth 0 is the near end, so under the less-than test the rectangle covers whatever was
        // drawn deeper.
        EXPECT_EQ(draw.vertices[i].sz, 0.0f);
        EXPECT_EQ(draw.vertices[i].rhw, 0.0f);
        EXPECT_EQ(draw.vertices[i].diffuse, 0x404040u);
    }
}

TEST_F(Direct3DCallsTest, AdditivePhaseStatesTextAndColourKey)
{
    Direct3DRenderer& r = StartRenderer();
    Forget();
    r.BeginAdditive();
    r.EndAdditive();
    // -1 switches colour keying off and sends no key. Another value switches it on and is sent as
    // both ends of the key range, so one exact colour is keyed.
    r.SetColorKey(-1);
    r.SetColorKey(0x123456);
    std::vector<std::vector<std::int64_t>> states;
    for (const Call3D& c : recorder.CallsOf("SetRenderState"))
        states.push_back(c.args);
    // Depth writing stops during the additive phase, so its faces do not hide one another; the
    // depth test itself is left on. EndAdditive puts both states back.
    EXPECT_EQ(states, (std::vector<std::vector<std::int64_t>>{{RS(RenderState::ZWriteEnable), 0},
                                                              {RS(RenderState::AlphaBlendEnable), 1},
                                                              {RS(RenderState::ZWriteEnable), 1},
                                                              {RS(RenderState::AlphaBlendEnable), 0},
                                                              {RS(RenderState::ColorKeyEnable), 0},
                                                              {RS(RenderState::ColorKeyEnable), 1}}));
    const auto keys = recorder.CallsOf("SetColorKey");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].object, r.renderTarget);
    EXPECT_EQ(keys[0].args, (std::vector<std::int64_t>{0x123456, 0x123456}));

    // Text goes into the render target through its device context.
    Forget();
    r.DrawText(5, 5, "Kel3D", 0xFFFFFF);
    EXPECT_EQ(recorder.Ops(), (std::vector<std::string>{"GetDC", "ReleaseDC"}));
    SurfaceDesc desc;
    ASSERT_EQ(LockSurface(r.renderTarget, &desc), 0);
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            lit += static_cast<const std::uint16_t*>(desc.bits)[y * 640 + x] != 0;
    UnlockSurface(r.renderTarget);
    // Counts non-black pixels in the corner where the text went. The exact number depends on the
    // font, so a low bound is enough.
    EXPECT_GT(lit, 20);

    // Without a device context the text is skipped.
    recorder.failing.insert("GetDC");
    Forget();
    r.DrawText(5, 5, "Kel3D", 0xFFFFFF);
    // No ReleaseDC follows, since no context was obtained.
    EXPECT_EQ(recorder.Ops(), std::vector<std::string>{"GetDC"});

    // No text at all: nothing is asked of the device.
    recorder.failing.clear();
    Forget();
    r.DrawText(5, 5, nullptr, 0xFFFFFF);
    // The null check comes before the device context is asked for.
    EXPECT_TRUE(recorder.Ops().empty());
}

TEST_F(Direct3DCallsTest, DestructionReleasesViewportDirect3DAndDevice)
{
    StartRenderer();
    Forget();
    // Copied first, because the fields go with the renderer. The destructor leaves the surfaces
    // alone, and TearDown returns early once the renderer is gone, so they have to be released
    // here.
    std::vector<KelSurface*> surfaces{renderer->renderTarget, renderer->depthSurface};
    renderer.reset();
    EXPECT_EQ(recorder.Ops(), (std::vector<std::string>{"ReleaseViewport", "ReleaseDirect3D", "ReleaseDevice"}));
    for (KelSurface* s : surfaces)
        ReleaseSurface(s);
}

// Each failure of the set-up, alone, with its message and exit code.
struct InitFailure {
    // Serves twice: as the call the recorder is told to fail and as the name of the test instance.
    const char* op;
    const char* message;
    // Negative as the program passes it. An exit status keeps the low eight bits, hence the mask
    // in the tests: -6 & 0xFF = 250.
    int code;
};

class Direct3DInitFailureTest : public Direct3DCallsTest, public testing::WithParamInterface<InitFailure> {};

TEST_P(Direct3DInitFailureTest, ShowsItsMessageAndEndsWithItsCode)
{
    const InitFailure k = GetParam();
    // Set before EXPECT_EXIT, so that the child process it starts already sees the failure.
    recorder.failing.insert(k.op);
    // StartRenderer ends the process, so it runs in a child and the message is matched against its
    // error output. The parent never gets a renderer, and TearDown has nothing to release.
    EXPECT_EXIT(StartRenderer(), testing::ExitedWithCode(k.code & 0xFF), k.message);
}

// Listed in the order Init makes the calls. QueryDirect3D and CreateDevice share code -6, so there
// the message is what tells them apart.
INSTANTIATE_TEST_SUITE_P(
    InOrder, Direct3DInitFailureTest,
    testing::Values(InitFailure{"QueryDirect3D", "KelVideo Error: Couldn't start Direct3D mode", -6},
                    InitFailure{"EnumZBufferFormats", "Kel3d Error: Couldn't get ZBuffer device", -16},
                    InitFailure{"AddAttachedSurface", "Kel3d Error: Couldn't attach ZBuffer surface", -17},
                    InitFailure{"CreateDevice", "Kel3d Error: Couldn't get D3D device", -6},
                    InitFailure{"CreateViewport", "Kel3d Error: Couldn't get D3D viewport", -7},
                    InitFailure{"AddViewport", "Kel3d Error: Couldn't add D3D viewport", -9},
                    InitFailure{"SetViewport2", "Kel3d Error: Couldn't set D3D viewport", -10},
                    InitFailure{"SetCurrentViewport", "Kel3d Error: Couldn't set current D3D viewport", -11},
                    InitFailure{"CreateMaterial", "Kel3d Error: Couldn't create material", -12}),
    [](const testing::TestParamInfo<InitFailure>& info) { return std::string(info.param.op); });

TEST_F(Direct3DCallsTest, TheFirstFailureOfTheSetUpIsTheOneReported)
{
    // Init reaches CreateDevice before the other two and ends there, whatever order they are named
    // in here.
    recorder.failing = {"CreateMaterial", "CreateViewport", "CreateDevice"};
    EXPECT_EXIT(StartRenderer(), testing::ExitedWithCode(-6 & 0xFF), "Kel3d Error: Couldn't get D3D device");
}

TEST_F(Direct3DCallsTest, NoPlainDepthFormatIsTheDepthFailure)
{
    // The enumeration call itself succeeds, but no usable format is left, and that ends with the
    // same message and code as a failed enumeration.
    recorder.depthFormats.resize(1);  // only the one with a stencil
    EXPECT_EXIT(StartRenderer(), testing::ExitedWithCode(-16 & 0xFF), "Kel3d Error: Couldn't get ZBuffer device");
}

TEST_F(Direct3DCallsTest, FrameClearAndTextureInterfaceFailures)
{
    Direct3DRenderer& r = StartRenderer();
    recorder.failing.insert("Clear2");
    // The exit happens in a child process, so the renderer here lives on and serves the checks
    // that follow.
    EXPECT_EXIT(r.BeginFrame(), testing::ExitedWithCode(-8 & 0xFF), "Kel3d Error: Couldn't clear D3D viewport");
    r.SetBackground(kelVideo.screen1);
    // With a background BeginFrame clears depth alone, a separate clear that must report its
    // failure in the same way.
    EXPECT_EXIT(r.BeginFrame(), testing::ExitedWithCode(-8 & 0xFF), "Kel3d Error: Couldn't clear D3D viewport");
    // Replaces the whole set, so Clear2 works again and the texture query alone fails.
    recorder.failing = {"QueryTexture"};
    const std::string name = WritePicture("q", 4, 4, [](int, int) { return 0u; });
    EXPECT_EXIT(r.LoadTexture(name.c_str()), testing::ExitedWithCode(-18 & 0xFF),
                "Kel3d Error: Couldn't get D3D texture interface");
}

}  // namespace
