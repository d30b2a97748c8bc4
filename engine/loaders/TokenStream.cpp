#include "engine/loaders/TokenStream.h"

#include <charconv>
#include <climits>
#include <cstdint>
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
[[maybe_unused]] bool PlainNumber(std::string_view word)
{
    std::size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
    if (i < word.size() && word[i] == '+')
        return false;
    return !(i + 1 < word.size() && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X'));
}

} // namespace

bool TokenStream::Next()
{
    // Bytes above the blank are ordinary word characters; only the few below
    // it need the table.
    auto plain = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    while (pos_ < size_ && !plain(data_[pos_]) && KindOf(data_[pos_]) == SPACE)
        ++pos_;
    start_ = pos_;
    std::size_t limit = size_ - pos_ > MAX_TOKEN ? pos_ + MAX_TOKEN : size_;
    std::size_t zero = limit;
    while (pos_ < limit) {
        char c = data_[pos_];
        if (!plain(c)) {
            CharClass kind = KindOf(c);
            if (kind == SPACE)
                break;
            if (kind == ZERO && zero == limit)
                zero = pos_;
        }
        ++pos_;
    }
    std::size_t count = pos_ - start_;
    length_ = (zero < pos_ ? zero : pos_) - start_;
    atEnd_ = count == 0;
    return !atEnd_;
}

bool TokenStream::NextStartingWith(char first)
{
    while (pos_ < size_ && KindOf(data_[pos_]) == SPACE)
        ++pos_;
    // pos_ starts a word here. Within a run of non-blank characters words
    // start every MAX_TOKEN characters from the run's start.
    std::size_t runStart = pos_;
    std::size_t clean = pos_;  // no white space in [runStart, clean)
    while (pos_ < size_) {
        const void* hit = std::memchr(data_ + pos_, first, size_ - pos_);
        if (!hit) {
            pos_ = size_;
            break;
        }
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data_);
        for (std::size_t k = at; k > clean; --k)
            if (KindOf(data_[k - 1]) == SPACE) {
                runStart = k;
                break;
            }
        clean = at;
        if ((at - runStart) % MAX_TOKEN == 0) {
            pos_ = at;
            break;
        }
        pos_ = at + 1;
    }
    return Next();
}

int TokenStream::IntValue(std::size_t from) const
{
    if (from > length_)
        return 0;
    std::string_view word = Text().substr(from);
    // Most words are a few plain digits.
    if (!word.empty() && word.size() <= 9) {
        std::size_t i = word[0] == '-' ? 1 : 0;
        int digits = 0;
        if (i < word.size()) {
            for (std::size_t k = i; k < word.size() && word[k] >= '0' && word[k] <= '9'; ++k)
                digits = digits * 10 + (word[k] - '0');
            bool allDigits = word.find_first_not_of("0123456789", i) == std::string_view::npos;
            if (allDigits)
                return i ? -digits : digits;
        }
    }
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
    // Plain decimals of up to 15 digits are exact as digits / 10^k, and one
    // correctly rounded division gives the same double as the full conversion.
    if (!word.empty() && word.size() <= 17) {
        static constexpr double POWERS[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                            1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
        std::size_t i = word[0] == '-' ? 1 : 0;
        std::uint64_t digits = 0;
        int count = 0, fraction = -1;
        for (; i < word.size(); ++i) {
            char c = word[i];
            if (c >= '0' && c <= '9') {
                digits = digits * 10 + static_cast<unsigned>(c - '0');
                ++count;
                if (fraction >= 0)
                    ++fraction;
            } else if (c == '.' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        if (i == word.size() && count > 0 && count <= 15) {
            double value = static_cast<double>(digits) / POWERS[fraction > 0 ? fraction : 0];
            return word[0] == '-' ? -value : value;
        }
    }
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // Where the library reads doubles itself (not every one does: the
    // browser build's does not), that is faster than strtod and no locale
    // can change it.
    if (PlainNumber(word)) {
        double value;
        auto result = std::from_chars(word.data(), word.data() + word.size(), value);
        if (result.ec == std::errc())
            return value;
    }
#endif
    return std::strtod(Terminated(word).text, nullptr);
}
