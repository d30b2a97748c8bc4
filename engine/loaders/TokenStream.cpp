#include "engine/loaders/TokenStream.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// White space as the C locale's isspace has it, and the zero byte that ends
// a word for the C string functions.
enum CharClass : unsigned char { OTHER, SPACE, ZERO };
struct CharTable {
    CharClass kind[256] = {};
    constexpr CharTable()
    {
        for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
            kind[c] = SPACE;
        kind[0] = ZERO;
    }
};
constexpr CharTable CHARS;

CharClass KindOf(char c) { return CHARS.kind[static_cast<unsigned char>(c)]; }

// The standard conversions need a terminated string; words are short.
struct Terminated {
    char text[TokenStream::MAX_TOKEN + 1];
    explicit Terminated(std::string_view word)
    {
        std::memcpy(text, word.data(), word.size());
        text[word.size()] = '\0';
    }
};

// Words that from_chars reads as strtol / strtod would; the others (a sign
// '+', hexadecimal, out of range) go through the C conversions themselves.
bool PlainNumber(std::string_view word)
{
    std::size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
    if (i < word.size() && word[i] == '+')
        return false;
    return !(i + 1 < word.size() && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X'));
}

} // namespace

bool TokenStream::Next()
{
    while (pos_ < size_ && KindOf(data_[pos_]) == SPACE)
        ++pos_;
    start_ = pos_;
    std::size_t limit = size_ - pos_ > MAX_TOKEN ? pos_ + MAX_TOKEN : size_;
    std::size_t zero = limit;
    for (CharClass kind; pos_ < limit && (kind = KindOf(data_[pos_])) != SPACE; ++pos_)
        if (kind == ZERO && zero == limit)
            zero = pos_;
    std::size_t count = pos_ - start_;
    length_ = (zero < pos_ ? zero : pos_) - start_;
    atEnd_ = count == 0;
    return !atEnd_;
}

int TokenStream::IntValue(std::size_t from) const
{
    if (from > length_)
        return 0;
    std::string_view word = Text().substr(from);
    long value = 0;
    if (!word.empty() && word[0] != '+') {
        auto result = std::from_chars(word.data(), word.data() + word.size(), value);
        if (result.ec == std::errc())
            return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    }
    value = std::strtol(Terminated(word).text, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

double TokenStream::RealValue(std::size_t from) const
{
    if (from > length_)
        return 0.0;
    std::string_view word = Text().substr(from);
    if (PlainNumber(word)) {
        double value;
        auto result = std::from_chars(word.data(), word.data() + word.size(), value);
        if (result.ec == std::errc())
            return value;
    }
    return std::strtod(Terminated(word).text, nullptr);
}
