#include "engine/loaders/TokenStream.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// White space as the C locale's isspace has it.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

bool TokenStream::Next()
{
    while (pos_ < size_ && IsSpace(data_[pos_]))
        ++pos_;
    std::size_t start = pos_;
    while (pos_ < size_ && pos_ - start < MAX_TOKEN && !IsSpace(data_[pos_]))
        ++pos_;
    std::size_t count = pos_ - start;
    std::memcpy(token_, data_ + start, count);
    token_[count] = '\0';
    length_ = std::strlen(token_);
    atEnd_ = count == 0;
    return !atEnd_;
}

int TokenStream::IntValue(std::size_t from) const
{
    if (from > length_)
        return 0;
    long value = std::strtol(token_ + from, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double TokenStream::RealValue(std::size_t from) const
{
    if (from > length_)
        return 0.0;
    return std::strtod(token_ + from, nullptr);
}
