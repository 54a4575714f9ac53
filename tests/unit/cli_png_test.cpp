// corvane-run --png, --svg and --pdf: pictures of the datapath, drawn without any display.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder holding prog.def. The tool runs inside it, so pictures and
// corvane.conf are named without a path and one test's settings cannot reach another.
class PngOption : public ::testing::Test {
protected:
    unittest::TempFolder folder{"corvane-png"};

    // Three instructions, at addresses 0, 4 and 8. The --select cases and the range in their
    // messages depend on this count.
    void SetUp() override { folder.Write("prog.def", "addi $1, $0, 5\nadd $2, $1, $1\nlw $3, 0($0)\nData:\n"); }

    // Runs corvane-run in the test folder with no display at all.
    unittest::RunOutcome Run(const std::string& args) const {
        return unittest::RunCorvane(
            args, {.environment = "env -u DISPLAY -u WAYLAND_DISPLAY", .workingFolder = folder.path()});
    }
};

// Reads the four bytes from at, highest first, as PNG stores its numbers: 00 00 04 7E gives 4 *
// 256 + 126 = 1150. The cast to uint8_t comes first because a signed char of 0x80 or more would
// spread its sign over the higher bytes. The caller makes sure that at + 3 is inside the text.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Steps on by one byte, not by the length of the match, so overlapping matches count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The name can be missing in two ways: no word after the option, or nothing after the equals sign.
TEST_F(PngOption, NeedsAFileName) {
    EXPECT_EQ(Run("--png").status, 1);
    const auto result = Run("prog.def --png=");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("--png needs a FILE.png"), std::string::npos) << result.err;
    EXPECT_NE(Run("prog.def --svg=").err.find("--svg needs a FILE.svg"), std::string::npos);
}

TEST_F(PngOption, WritesA1150By870PictureWithoutADisplay) {
    for (const char* layout : {"simple", "pipelined", "forwarding"}) {
        SCOPED_TRACE(layout);
        // Removes the last round's picture, so a run that writes nothing cannot pass on an old
        // file.
        fs::remove(folder.path() / "picture.png");
        const auto result = Run(std::string("--layout ") + layout + " --steps 4 --png picture.png prog.def");
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string png = folder.Read("picture.png");
        // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13,
        // checksum 4. The reads below stay within them.
        ASSERT_GT(png.size(), 33u);
        // The length is given so that exactly the eight signature bytes are compared.
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        // The chunk's data starts at 16, after the signature, length and type: width at 16, height
        // at 20, then bit depth and colour type.
        EXPECT_EQ(BigEndian(png, 16), 1150u);
        EXPECT_EQ(BigEndian(png, 20), 870u);
        EXPECT_EQ(png[24], 8) << "8 bits per channel";
        EXPECT_EQ(png[25], 2) << "RGB";
    }
    const auto unwritable = Run("--png no-such-folder/picture.png prog.def");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
    // The tool must fail on a missing folder, not create it.
    EXPECT_FALSE(fs::exists(folder.path() / "no-such-folder"));
}

TEST_F(PngOption, EveryFormatAtAnyScale) {
    const auto png = Run("--steps 2 --png big.png --scale 2 prog.def");
    ASSERT_EQ(png.status, 0) << png.err;
    const std::string bitmap = folder.Read("big.png");
    // Scale 2 doubles the pixels of 1150 by 870; the SVG at 0.5 halves its width and height to 575
    // by 435. The PDF, run without --scale, keeps 1150 by 870 as its page size.
    EXPECT_EQ(BigEndian(bitmap, 16), 2300u);
    EXPECT_EQ(BigEndian(bitmap, 20), 1740u);

    const auto svg = Run("--steps 2 --svg picture.svg --scale 0.5 prog.def");
    ASSERT_EQ(svg.status, 0) << svg.err;
    const std::string text = folder.Read("picture.svg");
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("width=\"575\" height=\"435\""), std::string::npos);
    EXPECT_NE(text.find(">Registers</text>"), std::string::npos) << "labels stay text";
    EXPECT_NE(text.find(">Read Data 1</text>"), std::string::npos);
    EXPECT_NE(text.find("font-family=\"Liberation Sans"), std::string::npos);
    EXPECT_EQ(text.find("<image"), std::string::npos) << "nothing is turned into a bitmap";
    // The file must end with the closing tag and a newline, seven bytes, which a picture cut short
    // would lack.
    EXPECT_EQ(text.substr(text.size() - 7), "</svg>\n");

    const auto pdf = Run("--steps 2 --pdf picture.pdf prog.def");
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const std::string document = folder.Read("picture.pdf");
    EXPECT_EQ(document.rfind("%PDF-", 0), 0u);
    EXPECT_NE(document.find("/MediaBox [ 0 0 1150 870 ]"), std::string::npos);
    EXPECT_NE(document.find("LiberationSans"), std::string::npos) << "the label font is embedded";
    EXPECT_NE(document.find("%%EOF"), std::string::npos);
}

// With the default colours every stage colour is a distinct pure colour.
struct Selection {
    // Goes into the command line as it stands; empty leaves the tool's default selection.
    const char* options;
    int stageColours;  // how many of the five appear
    bool red;          // ring slot 0: the instruction at address 0
};

// After two steps of the pipelined layout three instructions are in flight, so --all shows three
// stage colours and a single selection one. Red belongs to the instruction at address 0, so it
// must vanish when address 4 is selected.
TEST_F(PngOption, SelectionChoosesWhichInstructionsAreColoured) {
    const Selection cases[] = {
        {"", 1, true},             // address 0, as the window starts
        {"--select 0", 1, true},   // the same, said
        {"--select 4", 1, false},  // the addi at 4, in ID after two steps
        {"--all", 3, true},        // every instruction in flight
    };
    for (const Selection& c : cases) {
        SCOPED_TRACE(c.options);
        const auto result = Run(std::string("--layout pipelined --steps 2 --svg s.svg ") + c.options + " prog.def");
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string text = folder.Read("s.svg");
        // Counts how many of the colours occur, not how many strokes use them: each adds at most
        // 1, however many wires it paints.
        int found = 0;
        for (const char* colour : {"#ff0000", "#00ff00", "#ff00ff", "#0000ff", "#00ffff"})
            found += Count(text, "stroke=\"" + std::string(colour) + "\"") > 0;
        EXPECT_EQ(found, c.stageColours);
        EXPECT_EQ(Count(text, "stroke=\"#ff0000\"") > 0, c.red);
    }

    // Colours and options come from the settings file of the working folder.
    folder.Write("corvane.conf", "stage1colour: 1, 2, 3, 255;\nhighlightsingleinstruction: 0;\n");
    // This run comes after the loop because corvane.conf stays in the folder and would change the
    // colours the cases expect. Stage colour 1, 2, 3 appears as #010203 in place of red.
    ASSERT_EQ(Run("--layout pipelined --steps 2 --svg s.svg prog.def").status, 0);
    const std::string text = folder.Read("s.svg");
    EXPECT_GT(Count(text, "stroke=\"#010203\""), 0u);
    EXPECT_EQ(Count(text, "stroke=\"#ff0000\""), 0u);
    EXPECT_GT(Count(text, "stroke=\"#00ff00\"") + Count(text, "stroke=\"#ff00ff\""), 0u)
        << "highlighting off in the file: every instruction in colour";
}

// Here only the telling part of each message is searched for. The --select rows try addresses off
// the multiples of 4 and those past the last instruction: 12 is a multiple of 4, but prog.def ends
// at 8.
TEST_F(PngOption, RefusesBadPictureOptions) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--png a.png --scale 0 prog.def", "--scale needs a number from 0.1 to 8"},
        {"--png a.png --scale 9 prog.def", "--scale needs a number from 0.1 to 8"},
        {"--png a.png --scale 1e3 prog.def", "--scale needs a number"},
        {"--png a.png --scale . prog.def", "--scale needs a number"},
        {"--png a.png --select x prog.def", "--select needs a whole number"},
        {"--png a.png --select 4 --all prog.def", "exclude each other"},
        // Only an instruction's address: the three of prog.def are at 0, 4 and 8.
        {"--png a.png --select 1 prog.def",
         "--select needs the address of one of the program's instructions, a multiple of 4 from 0 to 8, not 1"},
        {"--png a.png --select 3 prog.def", "a multiple of 4 from 0 to 8, not 3"},
        {"--png a.png --select 5 prog.def", "a multiple of 4 from 0 to 8, not 5"},
        {"--png a.png --select 12 prog.def", "a multiple of 4 from 0 to 8, not 12"},
        {"--png a.png --select 400 prog.def", "a multiple of 4 from 0 to 8, not 400"},
        {"--scale 2 prog.def", "go with --png, --svg or --pdf"},
        {"--all prog.def", "go with --png, --svg or --pdf"},
        {"--png a.png --svg b.svg prog.def", "only one of --png, --svg and --pdf"},
        {"--values prog.def", "--values goes with --png, --svg or --pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto result = Run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << "nothing runs after a bad option";
    }
    // Checked once after the loop, since a picture written by any of the refused lines would still
    // be there.
    EXPECT_FALSE(fs::exists(folder.path() / "a.png"));
}

TEST_F(PngOption, ValuesWriteEachBoldWiresValueInTheNumberFormat) {
    // After two steps the ADDI is in EX: its immediate goes through ID/EX and MUX 1 into the ALU, which adds it to 0.
    folder.Write("imm.def", "addi $1, $0, 1234\nnop\nnop\nData:\n");
    // The same picture without --values is the baseline: 1234 must not occur in it, so each 1234
    // found later comes from the option.
    ASSERT_EQ(Run("--layout pipelined --steps 2 --svg plain.svg imm.def").status, 0);
    const auto result = Run("--layout pipelined --steps 2 --svg values.svg --values imm.def");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string plain = folder.Read("plain.svg"), values = folder.Read("values.svg");
    EXPECT_EQ(Count(plain, ">1234<"), 0u);
    // The angle brackets make the number the whole content of a label, so 1234 inside a longer
    // number does not count.
    EXPECT_GE(Count(values, ">1234<"), 3u) << "the immediate and the ALU's result";
    // More than ten extra labels show that values are written along many wires, not just the
    // immediate's.
    EXPECT_GT(Count(values, "<text"), Count(plain, "<text") + 10);

    folder.Write("corvane.conf", "decimalformat: 0;\nhexadecimalformat: 1;\n");
    ASSERT_EQ(Run("--layout pipelined --steps 2 --svg hex.svg --values imm.def").status, 0);
    // 1234 is 4 * 256 + 13 * 16 + 2, so 4D2 in hexadecimal. The decimal form must be gone, which
    // shows the format replaces it rather than adding to it.
    const std::string hex = folder.Read("hex.svg");
    EXPECT_EQ(Count(hex, ">1234<"), 0u);
    EXPECT_GE(Count(hex, ">4D2<"), 3u);
}

TEST_F(PngOption, PicturesGoThroughTheAtomicWriterWithItsReasons) {
    // A legal name of 252 bytes leaves no room for a long temporary name beside it.
    const std::string longName = std::string(248, 'p') + ".png";
    // Linux allows 255 bytes in a file name, so a temporary name made by adding more than three
    // bytes to this one would fail.
    auto result = Run("--steps 2 --png " + longName + " prog.def");
    ASSERT_EQ(result.status, 0) << result.err;
    // Skips the first signature byte, which is not a letter.
    EXPECT_EQ(folder.Read(longName).substr(1, 3), "PNG");

    // A directory already holds the target's name, so the picture cannot take its place and the
    // system's reason must reach the message.
    fs::create_directory(folder.path() / "taken.png");
    result = Run("--png taken.png prog.def");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot write 'taken.png': Is a directory"), std::string::npos) << result.err;

    // /dev/full is a device, so a path below it fails with another reason than a missing folder
    // would.
    result = Run("--png /dev/full/picture.png prog.def");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Not a directory"), std::string::npos) << result.err;

    // Only what the test made is left: no temporary files.
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "prog.def" || name == longName || name == "taken.png") << name;
        ++entries;
    }
    // The loop rejects stray names but would not notice a missing one; the count shows that all
    // three entries are still there.
    EXPECT_EQ(entries, 3u);
}

}  // namespace
