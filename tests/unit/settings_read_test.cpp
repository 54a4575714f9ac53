// Reading settings text: what each kind of entry does to the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "settings/Settings.h"

namespace {

// A path that never exists, so the store starts from the defaults.
constexpr const char* NoFile = "/nonexistent-corvane-dir/corvane.conf";

// Feeds the text to a store that holds the defaults and returns everything it would write.
// Comparing that with DefaultsWith catches a setting that changed by mistake as well as one that
// failed to change.
std::string ReadText(const std::string& fileText) {
    Settings store(NoFile);
    std::istringstream in(fileText);
    store.Read(in);
    return store.Text();
}

// The default file with the lines of the given keys replaced.
std::string DefaultsWith(const std::vector<std::string>& lines) {
    std::istringstream defaults(Settings(NoFile).Text());
    std::string result, line;
    while (std::getline(defaults, line)) {
        // Lines are matched by the text before the colon, so "showpopups: 0;" takes the place of
        // "showpopups: 1;". A replacement whose key is not in the defaults is dropped without a
        // word, so a misspelt key in a case shows only as a mismatch.
        for (const std::string& replacement : lines)
            if (replacement.substr(0, replacement.find(':')) == line.substr(0, line.find(':'))) line = replacement;
        result += line + "\n";
    }
    return result;
}

// changed is in the written form, with a lower-case key and one space after the colon, whatever
// the input looked like. input is a std::string because one case holds a NUL byte, which would cut
// a C string short.
struct ReadCase {
    const char* why;
    std::string input;
    std::vector<std::string> changed;  // lines of the written file that differ from the defaults
};

// The skipping cases fit one rule: a bad entry is skipped to the next semicolon, and if the token
// that broke it was itself a semicolon, the skip runs through the following entry. So "showpopups
// 0;" loses only itself, while "showpopups;" takes its neighbour along. The huge numbers are
// chosen to expose wrap-around: 18446744073709551616 is 2^64 and would become 0 in 64 bits,
// 18446744073709551916 is 300 more and gives 300 - 256 = 44, and 32 nines are one less than a
// multiple of 256, hence 255.
const std::vector<ReadCase> readCases = {
    {"empty file keeps defaults", "", {}},
    {"white space only keeps defaults", " \n\t\r\n  ", {}},
    {"keys are case-insensitive", "ShowPopUps: 0;", {"showpopups: 0;"}},
    {"entries may share a line", "showpopups:0;showpclines:0;", {"showpopups: 0;", "showpclines: 0;"}},
    {"an entry may span lines", "showpopups\n:\n 0\n;\n", {"showpopups: 0;"}},
    {"colour channels are taken modulo 256", "textcolour: 300, 0, 0, 255;", {"textcolour: 44, 0, 0, 255;"}},
    {"every channel lands in its place", "fadecolour: 1, 2, 3, 4;", {"fadecolour: 1, 2, 3, 4;"}},
    {"a boolean other than 0 or 1 is skipped, the next entry is read",
     "showpopups: 2; showpclines: 0;",
     {"showpclines: 0;"}},
    {"a minus sign is an unknown character", "showpopups: -1; showpclines: 0;", {"showpclines: 0;"}},
    {"a short colour keeps its value and swallows the next entry",
     "componentcolour: 10, 20; showpopups: 0; showpclines: 0;",
     {"showpclines: 0;"}},
    {"three channels are not enough", "componentcolour: 1, 2, 3; showpopups: 0; showpclines: 0;", {"showpclines: 0;"}},
    {"a semicolon before the fourth channel fails the colour",
     "componentcolour: 1; 2, 3, 4; showpopups: 0;",
     {"showpopups: 0;"}},
    {"a comma does not end a skipped entry", "nosuchkey: 1, showpopups: 0; showpclines: 0;", {"showpclines: 0;"}},
    {"a missing colon whose token is a semicolon swallows the next entry",
     "showpopups; showpclines: 0; editorsashpos: 300;",
     {"editorsashpos: 300;"}},
    {"a missing colon followed by a number skips only its own entry",
     "showpopups 0; showpclines: 0;",
     {"showpclines: 0;"}},
    {"a word in place of a number is skipped", "simulatorsashpos: wide; editorsashpos: 300;", {"editorsashpos: 300;"}},
    {"an integer is restored", "simulatorsashpos: 350;", {"simulatorsashpos: 350;"}},
    {"the token after an integer is taken unchecked",
     "simulatorsashpos: 350 editorsashpos: 300;",
     {"simulatorsashpos: 350;"}},
    {"the last entry needs no semicolon", "showpopups: 0", {"showpopups: 0;"}},
    {"a comma after the fourth channel still completes the colour",
     "bordercolour: 1, 2, 3, 4,\nshowpopups: 0;",
     {"bordercolour: 1, 2, 3, 4;", "showpopups: 0;"}},
    {"the later of two entries wins", "simulatorsashpos: 350; simulatorsashpos: 420;", {"simulatorsashpos: 420;"}},
    {"unknown keys are skipped, not fatal", "nosuchkey: 5; colour: 1, 2, 3, 4; showpopups: 0;", {"showpopups: 0;"}},
    {"a key with trailing letters is unknown", "showpopupsx: 0; showpclines: 0;", {"showpclines: 0;"}},
    {"an all-false format group falls back to decimal",
     "binaryformat: 0; decimalformat: 0; hexadecimalformat: 0;",
     {"decimalformat: 1;"}},
    {"an all-false layout group falls back to simple", "showsimplelayout: 0;", {"showsimplelayout: 1;"}},
    {"one true entry in a group is kept",
     "showsimplelayout: 0; showforwardinglayout: 1; decimalformat: 0; hexadecimalformat: 1;",
     {"showsimplelayout: 0;", "showforwardinglayout: 1;", "decimalformat: 0;", "hexadecimalformat: 1;"}},
    {"two true entries in a group are kept for the readers to choose", "binaryformat: 1;", {"binaryformat: 1;"}},
    {"leading zeros are still 0 or 1", "showpopups: 0000; showpclines: 01;", {"showpopups: 0;"}},
    {"a huge boolean is not 0 after wrapping around", "showpopups: 18446744073709551616; showpclines: 4294967296;", {}},
    {"a huge channel is still taken modulo 256",
     "textcolour: 18446744073709551916, 99999999999999999999999999999999, 0, 255;",
     {"textcolour: 44, 255, 0, 255;"}},
    {"an integer too large for int is skipped",
     "simulatorsashpos: 2147483648; editorsashpos: 2147483647;",
     {"editorsashpos: 2147483647;"}},
    {"garbage before a semicolon is one skipped entry", "\x80\xff\x01; showpopups: 0;", {"showpopups: 0;"}},
    {"garbage without a semicolon swallows the entry behind it",
     "\xffshowpopups: 0; showpclines: 0;",
     {"showpclines: 0;"}},
    {"a NUL byte is an unknown character",
     std::string("show") + '\0' + "popups: 0; showpclines: 0;",
     {"showpclines: 0;"}},
    {"a non-ASCII letter ends a word", "showpopups\xe9: 0; showpclines: 0;", {"showpclines: 0;"}},
};

TEST(SettingsRead, FileTextGivesExpectedStore) {
    for (const ReadCase& c : readCases) EXPECT_EQ(ReadText(c.input), DefaultsWith(c.changed)) << c.why;
}

TEST(SettingsRead, ValuesReachTheGetters) {
    Settings store(NoFile);
    std::istringstream in(
        "TextColour: 300, 1, 2, 3;\n"
        "SHOWPOPUPS: 0; showpipelinelayout: 1; showsimplelayout: 0;\n"
        "simulatorsashpos: 350;");
    store.Read(in);
    EXPECT_EQ(store.GetColour(setting::TextColour), (Rgba{44, 1, 2, 3}));
    EXPECT_FALSE(store.GetBool(setting::ShowPopups));
    // Not mentioned in the input, so it shows that entries leave other settings at their defaults.
    EXPECT_TRUE(store.GetBool(setting::ShowPcLines));
    // The simple layout may stay off because the pipelined one is on; with the whole group off,
    // reading would turn it on again.
    EXPECT_FALSE(store.GetBool(setting::ShowSimpleLayout));
    EXPECT_TRUE(store.GetBool(setting::ShowPipelineLayout));
    EXPECT_EQ(store.GetInt(setting::SimulatorSashPos), 350);
    EXPECT_EQ(store.GetInt(setting::EditorSashPos), 200);
}

TEST(SettingsRead, ReadsOverTheCurrentValues) {
    Settings store(NoFile);
    store.SetInt(setting::EditorSashPos, 123);
    store.SetColour(setting::BorderColour, Rgba{9, 8, 7, 6});
    // The colour breaks off after two channels. The old value must survive whole, not as a mix of
    // 1, 2 and the earlier 7, 6, and the sash position keeps 123 instead of going back to its
    // default of 200.
    std::istringstream in("bordercolour: 1, 2;");
    store.Read(in);
    EXPECT_EQ(store.GetInt(setting::EditorSashPos), 123);
    EXPECT_EQ(store.GetColour(setting::BorderColour), (Rgba{9, 8, 7, 6}));
}

TEST(SettingsRead, HugeInputsAreReadInOnePass) {
    const std::size_t n = 4'000'000;
    const auto start = std::chrono::steady_clock::now();

    // A single unknown key of four million letters, which must be skipped without touching the
    // entry behind it.
    std::string longWord = std::string(n, 'a') + ": 0; showpopups: 0;";
    EXPECT_EQ(ReadText(longWord), DefaultsWith({"showpopups: 0;"}));

    // Far too large for an int, so the entry is skipped and the sash position keeps its default.
    std::string longNumber = "simulatorsashpos: " + std::string(n, '9') + "; showpclines: 0;";
    EXPECT_EQ(ReadText(longNumber), DefaultsWith({"showpclines: 0;"}));

    std::string bytes(n, '\0');
    // Multiplying the index scatters the byte values without a random source, so every run reads
    // the same bytes.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string text = ReadText(bytes);
    // Whatever the bytes did to the values, the store still writes one line for each of its 27
    // settings.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 27);
    // Written text must read back to itself, even from a store filled by noise.
    EXPECT_EQ(ReadText(text), text);

    // A long run of empty entries must not swallow the real one after it.
    std::string separators(n, ';');
    EXPECT_EQ(ReadText(separators + "showpopups: 0;"), DefaultsWith({"showpopups: 0;"}));

    // Quadratic work on these sizes would take hours.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(SettingsRead, UnknownIdsAreHarmless) {
    Settings store(NoFile);
    // Valid ids run from 1 to 27, so these lie just below, below zero, just past the end and far
    // outside.
    for (SettingId id : {0, -1, 28, 1000}) {
        store.SetBool(id, true);
        store.SetInt(id, 5);
        store.SetColour(id, Rgba{1, 2, 3, 4});
        // The setters ran first, so these defaults show that nothing was stored under the id.
        EXPECT_FALSE(store.GetBool(id));
        EXPECT_EQ(store.GetInt(id), 0);
        EXPECT_EQ(store.GetColour(id), Rgba{});
        EXPECT_STREQ(Settings::KeyName(id), "");
    }
    // Comparing the whole text shows that no write landed in a neighbouring setting.
    EXPECT_EQ(store.Text(), Settings(NoFile).Text());
}

}  // namespace
