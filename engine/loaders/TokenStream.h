#pragma once
// The text model formats are read as a stream of white-space separated words,
// each at most 255 characters (a longer run of text is split into 255-character
// words), the way a formatted "%255s" read gives them.
#include <cstddef>
#include <string_view>

class TokenStream {
public:
    static constexpr std::size_t MAX_TOKEN = 255;

    TokenStream(const char* data, std::size_t size) : data_(data), size_(size) {}

    // Reads the next word. At the end of the text there is none: the result
    // is false and the current word is empty.
    bool Next();
    bool AtEnd() const { return atEnd_; }
    // Reads on to the next word whose first character is `first`, passing
    // over the others without cutting them up: the same word that calling
    // Next until one starts with `first` would give.
    bool NextStartingWith(char first);

    // The current word, as a C string sees it (up to a zero byte inside it).
    std::string_view Text() const { return {data_ + start_, length_}; }
    bool Is(std::string_view word) const { return Text() == word; }

    // The leading number of the word from character `from` on (0 when there
    // is none, or when the word is shorter); integers saturate at the int range.
    int IntValue(std::size_t from = 0) const;
    double RealValue(std::size_t from = 0) const;

private:
    const char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool atEnd_ = false;
    std::size_t start_ = 0;   // the current word is data_[start_, start_ + length_)
    std::size_t length_ = 0;
};

// Outcome of a forward search for a keyword.
enum class Search { Found, Stopped, End };
