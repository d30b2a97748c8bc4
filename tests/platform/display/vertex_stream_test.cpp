#include <cstdint>
#include <cstring>
#include <numeric>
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
