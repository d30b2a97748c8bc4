#pragma once
/// @file
/// Vertices gathered for one draw, each distinct one kept once and drawn by
/// index. The faces of a mesh share their corners; a software driver then
/// carries each corner through its vertex stage once instead of once per face,
/// and fewer bytes travel. The picture is the same: equal vertices give equal
/// results wherever they are drawn.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::gl3d {

/// The vertices of one draw, each distinct one kept once, and the indices
/// that draw them in the order they were put. `Vertex` is compared byte for
/// byte and is a whole number of 32-bit words.
template <class Vertex>
class IndexedVertices {
    static_assert(sizeof(Vertex) % 4 == 0);

public:
    /// True when nothing has been put since the last Clear.
    bool Empty() const { return indices_.empty(); }
    /// The distinct vertices, in the order they were first put.
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    /// One index into Vertices per vertex put, in order.
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

    /// One vertex more: the index of an equal one put since the last Clear,
    /// when it is still remembered (a recent one), else of this one, added.
    /// Inline: every vertex of every draw passes here.
    void Put(const Vertex& v)
    {
        Recent& slot = recent_[HashOf(v) >> (64 - RECENT_BITS)];
        if (slot.batch == batch_ && std::memcmp(&vertices_[slot.index], &v, sizeof v) == 0) {
            indices_.push_back(slot.index);
            return;
        }
        slot = Recent{batch_, static_cast<std::uint32_t>(vertices_.size())};
        indices_.push_back(slot.index);
        vertices_.push_back(v);
    }

    /// Hands the vertices and the indices over (their storage goes with
    /// them), then Clear; storage as large is made ready for the next ones.
    void MoveInto(std::vector<Vertex>* vertices, std::vector<std::uint32_t>* indices)
    {
        vertices->swap(vertices_);
        indices->swap(indices_);
        Clear();
        vertices_.reserve(vertices->size());
        indices_.reserve(indices->size());
    }

    /// Empties the vertices and the indices, and forgets the recent ones.
    void Clear()
    {
        vertices_.clear();
        indices_.clear();
        // What is remembered belongs to the batch just ended.
        if (++batch_ == 0) {
            recent_.fill(Recent{});
            batch_ = 1;
        }
    }

private:
    static constexpr int RECENT_BITS = 12;
    static constexpr std::size_t WORDS = sizeof(Vertex) / 4;

    // The vertex's 32-bit words, each turned by its own amount and folded
    // into two halves, then mixed by one multiplication; the top bits pick
    // the slot. A multiplication per word, one after the other, took as long
    // as the rest of Put. The words are read at the size they are usually
    // written (a vertex is often made just before it is put): wider reads of
    // narrower stores stall the processor.
    static std::uint64_t HashOf(const Vertex& v)
    {
        std::uint32_t words[WORDS];
        std::memcpy(words, &v, sizeof words);
        std::uint32_t even = 0, odd = 0;
        for (std::size_t i = 0; i < WORDS; i += 2)
            even ^= std::rotl(words[i], static_cast<int>(i * 5 % 32));
        for (std::size_t i = 1; i < WORDS; i += 2)
            odd ^= std::rotl(words[i], static_cast<int>(i * 5 % 32));
        const std::uint64_t folded = even | std::uint64_t(odd) << 32;
        return (folded ^ folded >> 29) * 0x9E3779B97F4A7C15ull;
    }

    struct Recent {
        std::uint32_t batch = 0;  // 0: never used
        std::uint32_t index = 0;
    };

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::array<Recent, std::size_t(1) << RECENT_BITS> recent_{};
    std::uint32_t batch_ = 1;
};

}  // namespace platform::gl3d
