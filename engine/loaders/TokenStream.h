#pragma once
/// @file
/// TokenStream, the word reader of the text model formats.
///
/// The text model formats are read as a stream of white-space separated words,
/// each at most 255 characters (a longer run of text is split into 255-character
/// words), the way a formatted `"%255s"` read gives them.
#include <cstddef>
#include <string_view>

/// Reads a text in memory word by word without copying it; the text must
/// outlive the stream.
class TokenStream {
public:
    /// The longest word; a longer run of text is split into words of this length.
    static constexpr std::size_t MAX_TOKEN = 255;

    /// A stream over the `size` bytes at `data`, before its first word.
    TokenStream(const char* data, std::size_t size) : data_(data), size_(size) {}

    /// Reads the next word. At the end of the text there is none: the result
    /// is false and the current word is empty.
    bool Next();
    /// True once Next has found no further word.
    bool AtEnd() const { return atEnd_; }
    /// Reads on to the next word whose first character is `first`, passing
    /// over the others without cutting them up: the same word that calling
    /// Next until one starts with `first` would give.
    bool NextStartingWith(char first);

    /// The current word, as a C string sees it (up to a zero byte inside it).
    std::string_view Text() const { return {data_ + start_, length_}; }
    /// True when the current word is exactly `word`.
    bool Is(std::string_view word) const { return Text() == word; }

    /// The leading number of the word from character `from` on (0 when there
    /// is none, or when the word is shorter); integers saturate at the int range.
    int IntValue(std::size_t from = 0) const;
    /// The leading decimal number of the word from character `from` on, as
    /// strtod reads it (0 when there is none, or when the word is shorter).
    double RealValue(std::size_t from = 0) const;

private:
    const char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool atEnd_ = false;
    std::size_t start_ = 0;   // the current word is data_[start_, start_ + length_)
    std::size_t length_ = 0;
};

/// Outcome of a forward search for a keyword.
enum class Search {
    Found,    ///< the keyword was reached
    Stopped,  ///< the search stopped first at a word that starts the next object
    End       ///< the text ended first
};
