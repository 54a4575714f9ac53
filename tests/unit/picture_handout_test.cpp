// The pipeline diagram as a picture and the handout of one page per step: the diagram's
// drawing against its golden and against the text diagram's cells, the SVG's texts, and
// a handout's pages against the datapath picture of the same step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Golden.h"
#include "RunCorvane.h"
#include "ShapeText.h"
#include "TempFolder.h"
#include "picture/Handout.h"
#include "settings/Settings.h"
#include "sim/CaptionDrawing.h"
#include "sim/DiagramDrawing.h"
#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"
#include "sim_support.h"
#include "view/RecordingPainter.h"

namespace fs = std::filesystem;

namespace {

struct DiagramCase {
    const char* example;
    LayoutKind layout;
    int steps;
};

// A stall and its bubble, a flush, a wrong value used (no forwarding), the single-cycle passes.
const DiagramCase diagramCases[] = {
    {"hazards", LayoutKind::Hazard, 12},
    {"branch-flush", LayoutKind::Pipelined, 9},
    {"load-use", LayoutKind::Pipelined, 7},
    {"data-hazard", LayoutKind::Simple, 20},
};

std::string caseName(const DiagramCase& c) {
    return std::string(c.example) + "-" + simtest::layoutName(c.layout) + "-" + std::to_string(c.steps);
}

std::string examplePath(const char* example) {
    return std::string(CORVANE_SOURCE_DIR) + "/examples/" + example + ".def";
}

// The built-in colours, as a first start shows them.
void loadWithDefaults(Simulator& sim, const DiagramCase& c) {
    sim.SetLayout(c.layout);
    ASSERT_EQ(sim.LoadProgramFile(examplePath(c.example)), Simulator::Load::Ready);
    const ViewState defaults = ViewState::FromSettings(Settings("/nonexistent-folder/corvane.conf"));
    sim.view().colours = defaults.colours;
    sim.view().options = defaults.options;
    sim.view().options.highlightSingleInstruction = false;
    sim.RefreshColours();
}

std::vector<RecordedShape> recordDiagram(const DiagramCase& c) {
    Simulator sim;
    loadWithDefaults(sim, c);
    PipelineDiagram diagram;
    diagram.Sync(sim);
    for (int i = 0; i < c.steps; ++i) {
        sim.Step();
        diagram.Sync(sim);
    }
    RecordingPainter painter;
    DrawDiagramPicture(diagram, sim, painter);
    EXPECT_EQ(painter.openSaves(), 0u);
    return painter.shapes;
}

TEST(DiagramPicture, EveryPrimitiveAgainstItsGolden) {
    for (const DiagramCase& c : diagramCases) {
        SCOPED_TRACE(caseName(c));
        std::string text;
        for (const RecordedShape& s : recordDiagram(c)) text += shapetext::describe(s) + "\n";
        golden::Check(fs::path("diagram") / (caseName(c) + ".txt"), text);
    }
}

// The text diagram's cells by row and cycle, read off its fixed columns: each cell starts
// under its cycle's number in the header.
std::vector<std::map<int, std::string>> textCells(const std::string& text) {
    std::istringstream in(text);
    std::string header;
    std::getline(in, header);
    std::map<int, size_t> column;  // cycle -> where its cells start
    for (size_t at = header.find("instruction") + 11; at < header.size(); ++at)
        if (header[at] != ' ' && header[at - 1] == ' ') column[std::stoi(header.substr(at))] = at;
    std::vector<std::map<int, std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 8 || line[6] != ' ' || line.find_first_not_of(' ') > 5) break;  // the legend
        std::map<int, std::string> cells;
        for (const auto& [c, at] : column) {
            if (at >= line.size()) continue;
            std::string cell = line.substr(at, 6);
            while (!cell.empty() && cell.back() == ' ') cell.pop_back();
            if (!cell.empty()) cells[c] = cell;
        }
        rows.push_back(cells);
    }
    return rows;
}

// The drawing's cells: texts below the header, by the row their baseline is in and the
// cycle whose number stands over them, with "*" for a struck-through cell.
std::vector<std::map<int, std::string>> drawnCells(const std::vector<RecordedShape>& shapes, size_t rowCount) {
    constexpr double Header = 22, Row = 20, Cell = 44;
    std::map<int, double> numberX;  // a cycle's number's left edge
    double labelEnd = 0;
    for (const RecordedShape& s : shapes)
        if (s.kind == RecordedShape::Kind::Text && s.points[0].y < Header) {
            if (s.text == "cycle") labelEnd = s.points[0].x + 30;
            if (!s.text.empty() && std::isdigit(static_cast<unsigned char>(s.text[0])))
                numberX[std::stoi(s.text)] = s.points[0].x;
        }
    auto cycleAt = [&](double x) {
        for (const auto& [cycle, left] : numberX)
            if (x > left - Cell / 2 && x < left + Cell / 2) return cycle;
        return 0;
    };
    std::vector<std::map<int, std::string>> rows(rowCount);
    for (const RecordedShape& s : shapes) {
        if (s.points.empty() || s.points[0].y < Header || s.points[0].x < labelEnd) continue;
        const size_t r = size_t((s.points[0].y - Header) / Row);
        if (r >= rowCount) continue;
        const int c = cycleAt(s.points[0].x);
        if (s.kind == RecordedShape::Kind::Text) rows[r][c] = s.text + rows[r][c];
        // A strike: a two-pixel line across the cell's middle.
        if (s.kind == RecordedShape::Kind::LineStrip && s.lineWidth == 2 && s.points.size() == 2 &&
            s.points[1].x - s.points[0].x > Cell / 2)
            rows[r][cycleAt(s.points[0].x + 10)] += "*";
    }
    return rows;
}

TEST(DiagramPicture, CellsAreTheTextDiagramsCells) {
    for (const DiagramCase& c : diagramCases) {
        SCOPED_TRACE(caseName(c));
        const auto run = unittest::RunCorvane("--diagram --layout " + std::string(simtest::layoutName(c.layout)) +
                                              " --steps " + std::to_string(c.steps) + " " + examplePath(c.example));
        ASSERT_EQ(run.status, 0) << run.err;
        const auto want = textCells(run.out);
        ASSERT_GT(want.size(), 2u);
        const auto got = drawnCells(recordDiagram(c), want.size());
        for (size_t r = 0; r < want.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(got[r], want[r]);
        }
    }
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pages of a PDF by its page objects (Cairo writes them uncompressed).
int pageCount(const std::string& pdf) {
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

TEST(DiagramPicture, FilesOfEveryFormatAndTheSvgKeepsItsTexts) {
    unittest::TempFolder folder("corvane-diagram-picture");
    const std::string file = examplePath("hazards");
    for (const char* format : {"png", "svg", "pdf"}) {
        SCOPED_TRACE(format);
        const std::string name = std::string("d.") + format;
        const auto run = unittest::RunCorvane(
            "--diagram --layout hazard --steps 12 --" + std::string(format) + " " + name + " " + file,
            {.workingFolder = folder.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_GT(fs::file_size(folder.path() / name), 500u);
    }
    EXPECT_EQ(readFile(folder.path() / "d.png").substr(1, 3), "PNG");
    EXPECT_EQ(pageCount(readFile(folder.path() / "d.pdf")), 1);
    const std::string svg = readFile(folder.path() / "d.svg");
    for (const char* text : {">ADD $2, $1, $1</text>", ">(MEM)</text>", ">MEM</text>", ">13</text>",
                             ">Cycles: 13   Completed: 5   CPI: 2.60   Stalls: 1   Flushed: 3</text>"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_NE(svg.find("font-size=\"12\""), std::string::npos);
}

TEST(Handout, OnePagePerStep) {
    unittest::TempFolder folder("corvane-handout");
    struct Range {
        const char* steps;
        int pages;
    };
    for (const Range& range : {Range{"3-6", 4}, Range{"0-0", 1}, Range{"5", 1}, Range{"0-20", 21}}) {
        SCOPED_TRACE(range.steps);
        const auto run = unittest::RunCorvane("--handout lecture.pdf --layout forwarding --steps " +
                                                  std::string(range.steps) + " " + examplePath("data-hazard"),
                                              {.workingFolder = folder.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(pageCount(readFile(folder.path() / "lecture.pdf")), range.pages);
    }
    for (const char* wrong : {"6-3", "a-b", "1-", "0-600"}) {
        SCOPED_TRACE(wrong);
        const auto run = unittest::RunCorvane("--handout lecture.pdf --steps " + std::string(wrong) + " " +
                                              examplePath("data-hazard"));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A page begins with what the datapath picture of the same step draws, then its captions;
// the explanations and the diagram follow under it.
TEST(Handout, APageIsThePictureOfItsStep) {
    const DiagramCase c{"load-use", LayoutKind::Hazard, 4};
    Simulator sim;
    loadWithDefaults(sim, c);
    PipelineDiagram diagram;
    diagram.Sync(sim);
    for (int i = 0; i < c.steps; ++i) {
        sim.Step();
        diagram.Sync(sim);
    }
    RecordingPainter picture;
    sim.Draw(picture);
    const size_t datapath = picture.shapes.size();
    DrawStageCaptions(sim, picture);
    RecordingPainter page;
    DrawHandoutPage(diagram, sim, page);
    EXPECT_EQ(page.openSaves(), 0u);
    ASSERT_GT(page.shapes.size(), picture.shapes.size());
    ASSERT_GT(picture.shapes.size(), datapath);
    for (size_t i = 0; i < picture.shapes.size(); ++i)
        ASSERT_EQ(shapetext::describe(page.shapes[i]), shapetext::describe(picture.shapes[i])) << "shape " << i;
    // Everything after it lies below the picture (world y under 0), the diagram's cycle 5 included.
    bool currentCycle = false;
    for (size_t i = picture.shapes.size(); i < page.shapes.size(); ++i) {
        for (const PaintVertex& p : page.shapes[i].points) ASSERT_LT(p.y, 0.01) << shapetext::describe(page.shapes[i]);
        currentCycle = currentCycle || page.shapes[i].text == "5";
    }
    EXPECT_TRUE(currentCycle);
}

}  // namespace
