/*
 * Checks how TokenStream cuts a text into words and turns words into numbers. Next moves to the
 * following word, and Text, IntValue and RealValue then read that same word without moving on. Two
 * tests state the rules with fixed texts; the other two use random texts and compare with strtod
 * and with plain word-by-word reading. The random generators have fixed seeds, so a failure can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/loaders/TokenStream.h"

namespace {

std::vector<std::string> AllWords(const std::string& text)
{
    // Passing the size lets a text with zero bytes inside reach the stream whole.
    TokenStream in(text.data(), text.size());
    std::vector<std::string> words;
    while (in.Next())
        words.emplace_back(in.Text());
    return words;
}

TEST(TokenStream, WordsAreCutAtWhiteSpaceAnd255Characters)
{
    std::string longWord(600, 'a');
    auto words = AllWords(" x\t\ny\v\f\rz " + longWord + " end");
    // Three short words, then 600 letters cut into 255 + 255 + 90, then the last word make seven.
    ASSERT_EQ(words.size(), 7u);
    EXPECT_EQ(words[0], "x");
    EXPECT_EQ(words[3], std::string(255, 'a'));
    EXPECT_EQ(words[5], std::string(90, 'a'));
    EXPECT_EQ(words[6], "end");
    // A zero byte ends the word as a C string sees it; the rest is not a word of its own.
    EXPECT_EQ(AllWords(std::string("ab\0cd ef", 8)), (std::vector<std::string>{"ab", "ef"}));
}

TEST(TokenStream, NumbersReadAsTheCConversionsReadThem)
{
    const char* text = "12 -7 +5 0x1A 3.5e2 -0.25 abc 99999999999 -99999999999 1e999 X:2.5 nan";
    TokenStream in(text, std::strlen(text));
    std::vector<std::pair<int, double>> values;
    while (in.Next())
        values.emplace_back(in.IntValue(), in.RealValue());
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(values[0], std::make_pair(12, 12.0));
    EXPECT_EQ(values[1], std::make_pair(-7, -7.0));
    EXPECT_EQ(values[2], std::make_pair(5, 5.0));
    // The integer reading stops at the x and gives 0, while the real reading accepts hexadecimal
    // and gives 26.
    EXPECT_EQ(values[3], std::make_pair(0, 26.0));
    EXPECT_EQ(values[4], std::make_pair(3, 350.0));
    EXPECT_EQ(values[5].second, -0.25);
    EXPECT_EQ(values[6], std::make_pair(0, 0.0));
    // Integers that do not fit are held at the nearest limit instead of wrapping round.
    EXPECT_EQ(values[7].first, INT_MAX);
    EXPECT_EQ(values[8].first, INT_MIN);
    EXPECT_EQ(values[9].second, HUGE_VAL);
    EXPECT_EQ(values[10].first, 0);
    EXPECT_TRUE(std::isnan(values[11].second));
}

TEST(TokenStream, PlainDecimalsReadExactlyAsStrtod)
{
    std::mt19937_64 random(5);
    for (int i = 0; i < 200000; ++i) {
        int intDigits = int(random() % 10), fracDigits = int(random() % 9);
        std::string word = random() % 2 ? "-" : "";
        for (int k = 0; k < intDigits; ++k)
            word += char('0' + random() % 10);
        // One word in four gets no point, so its digits run together into an integer of up to 17
        // digits.
        if (random() % 4)
            word += '.';
        for (int k = 0; k < fracDigits; ++k)
            word += char('0' + random() % 10);
        TokenStream in(word.data(), word.size());
        // With no sign, digits or point the word is empty and the stream has nothing to return.
        if (!in.Next())
            continue;
        double expected = std::strtod(word.c_str(), nullptr);
        double got = in.RealValue();
        // Comparing bytes is stricter than ==, which would accept 0.0 where strtod gives -0.0.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << word;
    }
}

// Skipping to the next word that starts with a character finds exactly the
// word that reading word by word finds, whatever the text.
TEST(TokenStream, SkippingAgreesWithReadingWordByWord)
{
    std::mt19937 random(11);
    const char alphabet[] = {'*', '*', 'a', 'b', ' ', '\n', '\0', 'M'};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int length = int(random() % 2000);
        // Every third round is made mostly of stars, which gives longer words with many matching
        // characters inside them. A search that stopped at a star in the middle of a word would
        // show up here.
        bool longRuns = round % 3 == 0;
        for (int i = 0; i < length; ++i)
            text += longRuns && random() % 8 ? '*' : alphabet[random() % sizeof alphabet];
        TokenStream skipping(text.data(), text.size());
        TokenStream reading(text.data(), text.size());
        while (true) {
            bool found = skipping.NextStartingWith('*');
            bool more;
            // A word that begins with a zero byte has empty text, so emptiness is tested before
            // the first character is read.
            while ((more = reading.Next()) && (reading.Text().empty() || reading.Text()[0] != '*')) {
            }
            // Neither stream is restarted, so a difference in where they stopped carries over into
            // the comparisons that follow.
            ASSERT_EQ(found, more) << round;
            if (!found)
                break;
            ASSERT_EQ(skipping.Text(), reading.Text()) << round;
        }
    }
}

} // namespace
