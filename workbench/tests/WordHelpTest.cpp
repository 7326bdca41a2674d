/*
 * Checks how a word and its help string, divided into pieces by bars, become the lines of a popup,
 * and when an error text is given instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "workbench/WordHelp.h"

namespace {

TEST(WordHelp, BuildsThePopupText)
{
    struct Case {
        const char* name;
        const char* word;
        std::string help;
        std::string expected;
    };
    // The first piece follows the word, and each further piece gets a line of its own. An empty
    // line follows the first piece only from three pieces on. The limit counts bars: 49 make 50
    // empty pieces, two in the literal and 48 from the loop, while one bar more gives the error.
    const Case cases[] = {
        {"no bar", "MOV", "move a byte", "MOV:\t move a byte"},
        {"empty help", "NOP", "", "NOP:\t "},
        {"empty word", "", "text", ":\t text"},
        {"two pieces: no empty line", "MOV", "move|MOV A,Rn", "MOV:\t move\n\t MOV A,Rn"},
        {"three pieces: an empty line after the first", "MOV", "move|a|b", "MOV:\t move\n\n\t a\n\t b"},
        {"four pieces", "X", "1|2|3|4", "X:\t 1\n\n\t 2\n\t 3\n\t 4"},
        {"trailing bar gives an empty piece", "X", "1|", "X:\t 1\n\t "},
        {"49 bars still shown", "X", std::string(49, '|'), "X:\t \n\n\t " + [] {
             std::string rest;
             for (int i = 0; i < 48; ++i)
                 rest += "\n\t ";
             return rest;
         }()},
        {"50 bars give the error", "X", std::string(50, '|'), "error in helpstring"},
        {"bytes above 0x7F as they are", "\xC4", "\xE9", "\xC4:\t \xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordHelpText(c.word, c.help), c.expected);
    }
}

}  // namespace
