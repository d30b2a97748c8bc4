#pragma once
// One function per fuzzed reader. The libFuzzer programs call them with the
// fuzzer's inputs; the corpus test calls them with every committed input, so
// that past findings stay fixed in the ordinary build.
#include <cstddef>
#include <cstdint>

void Fuzz3DS(const std::uint8_t* data, std::size_t size);
void FuzzASE(const std::uint8_t* data, std::size_t size);
void FuzzASC(const std::uint8_t* data, std::size_t size);
void FuzzBmp8(const std::uint8_t* data, std::size_t size);
