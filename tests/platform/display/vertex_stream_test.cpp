#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/device3d/GlVertexStream.h"
#include "platform/window/GlFunctions.h"

namespace {

using platform::gl3d::VertexStream;

struct Vertex16 {
    std::uint32_t words[4];
};

std::vector<Vertex16> Batch(std::size_t count, std::uint32_t firstValue)
{
    std::vector<Vertex16> batch(count);
    std::uint32_t value = firstValue;
    for (Vertex16& v : batch)
        for (std::uint32_t& w : v.words)
            w = value++;
    return batch;
}

// What the stream's buffer holds at vertex `first` onwards.
std::vector<Vertex16> Held(const VertexStream& stream, int first, std::size_t count)
{
    using GetSubData = void (*)(GLenum, GLintptr, GLsizeiptr, void*);
    auto get = reinterpret_cast<GetSubData>(platform::GlProcAddress("glGetBufferSubData"));
    std::vector<Vertex16> held(count);
    platform::gl::BindBuffer(GL_ARRAY_BUFFER, stream.buffer);
    get(GL_ARRAY_BUFFER, GLintptr(first) * GLintptr(sizeof(Vertex16)), GLsizeiptr(count * sizeof(Vertex16)),
        held.data());
    return held;
}

bool Same(const std::vector<Vertex16>& a, const std::vector<Vertex16>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex16)) == 0;
}

}  // namespace

// Batches go one after another; one that does not fit in what is left starts
// the buffer again at the front, and one larger than the buffer grows it.
// Every batch is held where its first vertex index says.
TEST_F(PlatformTest, VertexStreamPlacesEachBatchWhereItsFirstIndexSays)
{
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    VertexStream stream;
    auto send = [&stream](const std::vector<Vertex16>& batch) {
        return platform::gl3d::StreamVertices(&stream, batch.data(), sizeof(Vertex16), batch.size());
    };

    const auto first = Batch(3, 0), second = Batch(5, 1000);
    EXPECT_EQ(send(first), 0);
    EXPECT_EQ(send(second), 3);
    EXPECT_TRUE(Same(Held(stream, 0, 3), first));
    EXPECT_TRUE(Same(Held(stream, 3, 5), second));

    // Fill up to two vertices short of the end: three more no longer fit.
    const std::size_t capacity = stream.capacity / sizeof(Vertex16);
    const auto filler = Batch(capacity - 8 - 2, 5000);
    EXPECT_EQ(send(filler), 8);
    const auto overflowing = Batch(3, 900000);
    EXPECT_EQ(send(overflowing), 0);
    EXPECT_TRUE(Same(Held(stream, 0, 3), overflowing));

    const auto huge = Batch(capacity + 1, 7);
    EXPECT_EQ(send(huge), 0);
    EXPECT_GE(stream.capacity, huge.size() * sizeof(Vertex16));
    EXPECT_TRUE(Same(Held(stream, 0, huge.size()), huge));
    platform::gl3d::CloseStream(&stream);
    EXPECT_EQ(stream.buffer, 0u);
}

// A batch of another vertex size starts on a whole vertex of its own size,
// past everything sent before.
TEST_F(PlatformTest, VertexStreamStartsABatchOfAnotherSizeOnAWholeVertex)
{
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    VertexStream stream;
    const std::uint8_t three[3] = {1, 2, 3};
    EXPECT_EQ(platform::gl3d::StreamVertices(&stream, three, 1, 3), 0);
    const auto batch = Batch(2, 42);
    const int at = platform::gl3d::StreamVertices(&stream, batch.data(), sizeof(Vertex16), batch.size());
    EXPECT_EQ(at, 1);  // bytes 16 to 47: the first whole 16-byte vertex after byte 3
    EXPECT_TRUE(Same(Held(stream, at, 2), batch));
    platform::gl3d::CloseStream(&stream);
}

// A batch that starts the buffer again at the front may write where an
// earlier draw's vertices were, before the driver has drawn that one's
// pixels: the earlier draw is still drawn from its own vertices.
TEST_F(PlatformTest, VertexStreamStartingAgainLeavesEarlierDrawsAsTheyWere)
{
    namespace gl = platform::gl;
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    const unsigned program = gl::BuildProgram(
        (std::string(gl::GLSL_PRELUDE) + "layout(location = 0) in vec2 position;\n"
                                         "void main() { gl_Position = vec4(position, 0.0, 1.0); }")
            .c_str(),
        (std::string(gl::GLSL_PRELUDE) + "uniform vec3 colour; out vec4 drawn;\n"
                                         "void main() { drawn = vec4(colour, 1.0); }")
            .c_str());
    ASSERT_NE(program, 0u);
    unsigned texture = 0, framebuffer = 0, vertexArray = 0;
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::GenFramebuffers(1, &framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl::Viewport(0, 0, 8, 8);
    gl::ClearColor(0, 0, 0, 0);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::GenVertexArrays(1, &vertexArray);
    gl::BindVertexArray(vertexArray);
    gl::UseProgram(program);

    VertexStream stream;
    struct Point {
        float x, y;
    };
    auto draw = [&](const std::vector<Point>& quad, float red, float green) {
        const int first = platform::gl3d::StreamVertices(&stream, quad.data(), sizeof(Point), quad.size());
        gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Point), nullptr);
        gl::EnableVertexAttribArray(0);
        gl::Uniform3f(gl::GetUniformLocation(program, "colour"), red, green, 0.0f);
        gl::DrawArrays(GL_TRIANGLE_STRIP, first, 4);
        return first;
    };
    // The left half in red from the front of the buffer; then the buffer
    // filled up, and the right half in green from its front again.
    EXPECT_EQ(draw({{-1, -1}, {0, -1}, {-1, 1}, {0, 1}}, 1, 0), 0);
    const std::vector<Point> filler(stream.capacity / sizeof(Point) - 4 - 2, Point{5, 5});
    platform::gl3d::StreamVertices(&stream, filler.data(), sizeof(Point), filler.size());
    EXPECT_EQ(draw({{0, -1}, {1, -1}, {0, 1}, {1, 1}}, 0, 1), 0);

    std::vector<std::uint32_t> pixels(64);
    gl::ReadPixels(0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[y * 8 + x] & 0xFFFFFF, x < 4 ? 0x0000FFu : 0x00FF00u) << x << ", " << y;

    platform::gl3d::CloseStream(&stream);
    gl::BindVertexArray(0);
    gl::DeleteVertexArrays(1, &vertexArray);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteFramebuffers(1, &framebuffer);
    gl::DeleteTextures(1, &texture);
    gl::DeleteProgram(program);
}
