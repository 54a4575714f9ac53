// Program text lines that a text control cannot hold as they are: their shown
// form, and the way back to their bytes.
#include <gtest/gtest.h>

#include <string>

#include "asm/ShownText.h"

namespace {

TEST(ShownText, FormIsValidUtf8WithVisibleStandIns) {
    struct Case {
        std::string line;
        std::string shown;
        const char* why;
    } cases[] = {
        {"ADD $1, $2, $3", "ADD $1, $2, $3", "plain text is shown as it is"},
        {"add\t$1, caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "add\t$1, caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "tabs and valid UTF-8 stay"},
        {std::string("nop\0x", 5), "nop\xe2\x90\x80x", "NUL reads as its control picture"},
        {"a\x01\x1f\x7f", "a\xe2\x90\x81\xe2\x90\x9f\xe2\x90\xa1", "other control characters too"},
        {"lw $1 4($2)\r", "lw $1 4($2)", "the carriage return of a CRLF line is left out"},
        {"a\rb",
         "a\xe2\x90\x8d"
         "b",
         "a carriage return inside a line is shown"},
        {"\xff\xfe", "\xef\xbf\xbd\xef\xbf\xbd", "each stray byte reads U+FFFD"},
        {"\xc3(", "\xef\xbf\xbd(", "a sequence cut short"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", "an overlong form"},
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", "a surrogate"},
        {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", "beyond U+10FFFF"},
        {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd", "a sequence cut by the end of the line"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownForm(c.line), c.shown) << c.why;
    }
}

TEST(ShownText, LinesLeftAloneComeBackAsTheirBytes) {
    const std::string nul("add $1\0, $2\n", 12);
    const std::string latin = "sub \xe9t\xe9";
    ShownText text;
    std::string shown;
    // Two different lines with the same shown form, one repeated, one CRLF line.
    for (const std::string& line :
         {nul.substr(0, 11), latin, std::string("sub \xe8t\xe8"), latin, std::string("nop x\r"), std::string("NOP")}) {
        shown += text.Show(line) + "\n";
    }
    shown.pop_back();
    const std::string original = nul.substr(0, 11) + "\n" + latin + "\n" + "sub \xe8t\xe8\n" + latin + "\nnop x\r\nNOP";
    EXPECT_EQ(text.Restore(shown), original);

    // An edited line is taken as the user left it; the others keep their bytes.
    std::string edited = shown;
    edited.replace(0, edited.find('\n'), "add $1, $2");
    EXPECT_EQ(text.Restore(edited), "add $1, $2" + original.substr(original.find('\n')));

    // A typed line that reads like a remembered one takes its bytes only in turn.
    const std::string stray = ShownForm("nop x\r");
    EXPECT_EQ(text.Restore(stray + "\n" + stray), "nop x\r\nnop x");

    text.Clear();
    EXPECT_EQ(text.Restore(shown), shown);
}

TEST(ShownText, LongLinesAreShownCutAndComeBackWhole) {
    const std::string marker = " \xe2\x80\xa6 [cut: ";
    const std::string e = "\xc3\xa9";  // one character of two bytes
    struct Case {
        std::string line;
        std::string shownStart;  // the shown form up to the marker, or all of it when not cut
        std::string total;       // the length the marker gives, empty when not cut
        const char* why;
    } cases[] = {
        {std::string(LongestShownLine, 'a'), std::string(LongestShownLine, 'a'), "", "a line at the limit is whole"},
        {std::string(LongestShownLine, 'a') + "\r", std::string(LongestShownLine, 'a'), "",
         "the carriage return of a CRLF line does not count"},
        {std::string(LongestShownLine + 1, 'a'), std::string(LongestShownLine, 'a'), "4,097", "one byte more is cut"},
        {std::string(LongestShownLine - 1, 'a') + e, std::string(LongestShownLine - 1, 'a'), "4,097",
         "the cut never splits a character"},
        {std::string(1 << 20, '\x01'),
         [] {
             std::string pictures;
             for (size_t i = 0; i < LongestShownLine; ++i) pictures += "\xe2\x90\x81";
             return pictures;
         }(),
         "1,048,576", "a long line of stand-ins is cut by its bytes"},
    };
    for (const Case& c : cases) {
        const std::string shown = ShownForm(c.line);
        if (c.total.empty()) {
            EXPECT_EQ(shown, c.shownStart) << c.why;
            continue;
        }
        EXPECT_EQ(shown, c.shownStart + marker + c.total + " bytes in all]") << c.why;
    }

    // Lines 2 and 4 of five are cut; left alone, every line comes back as its bytes.
    const std::string longLine(1 << 20, 'x');
    const std::string lines[] = {"nop", longLine + "\r", "add $1, $2, $3", longLine + e, "\xff"};
    ShownText text;
    std::string shown, original;
    for (const std::string& line : lines) {
        shown += text.Show(line) + "\n";
        original += line + "\n";
    }
    EXPECT_LT(shown.size(), 3 * LongestShownLine);
    EXPECT_EQ(text.Restore(shown), original);
    const std::string notice = text.CutLinesNotice();
    EXPECT_NE(notice.find("Lines 2 and 4 hold more than the 4,096 bytes"), std::string::npos) << notice;

    text.Clear();
    EXPECT_EQ(text.CutLinesNotice(), "");
    text.Show("nop");
    text.Show(longLine);
    EXPECT_NE(text.CutLinesNotice().find("Line 2 holds 1,048,576 bytes"), std::string::npos) << text.CutLinesNotice();
    for (int i = 0; i < 20; ++i) text.Show(longLine);
    EXPECT_NE(text.CutLinesNotice().find("Lines 2, 3, 4, 5, 6, 7, 8, 9, 10 and 12 more hold"), std::string::npos)
        << text.CutLinesNotice();
}

}  // namespace
