// A worksheet's blanks on the datapath: a numbered box where the values on the wires would show
// the asked value, and nothing for a choice question; the PDF's pages for the program, the
// questions and the key; the values of the wires left out where a blank stands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/Link.h"
#include "picture/Worksheet.h"
#include "sim/Simulator.h"
#include "sim/Worksheet.h"
#include "sim_support.h"
#include "view/RecordingPainter.h"

namespace {

std::string examplePath(const char* example) {
    return std::string(CORVANE_SOURCE_DIR) + "/examples/" + example + ".def";
}

std::vector<const RecordedShape*> textsOf(const RecordingPainter& painter) {
    std::vector<const RecordedShape*> texts;
    for (const RecordedShape& s : painter.shapes)
        if (s.kind == RecordedShape::Kind::Text) texts.push_back(&s);
    return texts;
}

}  // namespace

// Every value question of a long run on each layout: its box and number stand where Show Values
// puts the asked wire's value (or by its port when there is no room), and a choice draws nothing.
TEST(WorksheetBlank, StandsWhereTheValueWouldShow) {
    for (LayoutKind layout : {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        SCOPED_TRACE(simtest::layoutName(layout));
        Simulator sim;
        sim.SetLayout(layout);
        ASSERT_EQ(sim.LoadProgramFile(examplePath("hazards")), Simulator::Load::Ready);
        int values = 0, choices = 0;
        for (uint64_t seed = 0; seed < 4; ++seed) {
            const Worksheet sheet = MakeWorksheet(sim, {1, 30, seed, 0});
            ASSERT_FALSE(sheet.questions.empty()) << sheet.problem;
            for (const WorksheetQuestion& q : sheet.questions) {
                SCOPED_TRACE(q.question.ask);
                const auto run = ReplayRun(sim, q.step);
                RecordingPainter painter;
                DrawWorksheetBlank(*run, q, painter);
                EXPECT_EQ(painter.openSaves(), 0u);
                if (!q.question.choices.empty()) {
                    EXPECT_TRUE(painter.shapes.empty());
                    ++choices;
                    continue;
                }
                ++values;
                // Where the values on the wires put this wire's value, drawn as the window draws them.
                const Link* port = run->components()[size_t(q.question.wire.component)]->port(q.question.wire.port);
                ASSERT_NE(port, nullptr);
                run->view().showValues = true;
                RecordingPainter shown;
                run->Draw(shown);
                const WireValueLabel* label = nullptr;
                for (const WireValueLabel& l : run->wireValues().labels())
                    if (l.port == port) label = &l;
                const auto texts = textsOf(painter);
                ASSERT_EQ(texts.size(), 1u);
                std::string number = " ";
                number += std::to_string(q.number);
                number += ' ';
                EXPECT_EQ(texts[0]->text, number);
                const double x = texts[0]->points[0].x, y = texts[0]->points[0].y;
                if (label) {
                    EXPECT_DOUBLE_EQ(x, label->x);
                    EXPECT_DOUBLE_EQ(y, label->y);
                } else {
                    EXPECT_LT(std::hypot(x - port->anchorX(), y - port->anchorY()), 3.0);
                }
                // The box around the number: a white fill and a closed outline enclosing its baseline start.
                int outlines = 0;
                for (const RecordedShape& s : painter.shapes) {
                    if (s.kind != RecordedShape::Kind::LineLoop) continue;
                    ++outlines;
                    ASSERT_EQ(s.points.size(), 4u);
                    EXPECT_LT(s.points[0].x, x);
                    EXPECT_LT(s.points[0].y, y);
                    EXPECT_GT(s.points[2].x, x);
                    EXPECT_GT(s.points[2].y, y);
                }
                EXPECT_EQ(outlines, 1);
            }
        }
        EXPECT_GT(values, 0);
        if (layout != LayoutKind::Simple) {
            EXPECT_GT(choices, 0);
        }
    }
}

// Pages: the program's first, one a question, the key last; more pages for the program when
// it does not fit on one.
TEST(WorksheetPdf, HasAPageForTheProgramEachQuestionAndTheKey) {
    struct Case {
        std::string program;
        int programPages;
    };
    std::string longProgram;
    for (int i = 0; i < 120; ++i)
        longProgram += "addi $" + std::to_string(1 + i % 30) + ", $0, " + std::to_string(i) + "\n";
    const Case cases[] = {{"addi $1, $0, 5\nadd $2, $1, $1\nsw $2, 4($0)\nData:\n", 1}, {longProgram + "Data:\n", 2}};
    for (const Case& c : cases) {
        Simulator sim;
        sim.SetLayout(LayoutKind::Pipelined);
        ASSERT_EQ(sim.LoadProgramText(c.program), Simulator::Load::Ready);
        const WorksheetRange range{1, 6, 2, 3};
        const Worksheet sheet = MakeWorksheet(sim, range);
        ASSERT_EQ(sheet.questions.size(), 3u) << sheet.problem;
        std::string bytes, error;
        int pages = 0;
        ASSERT_TRUE(RenderWorksheet(sim, range, sheet, bytes, error, &pages)) << error;
        EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
        EXPECT_EQ(pages, c.programPages + 3 + 1);
        // The document's own count agrees.
        size_t pageObjects = 0;
        for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
            if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pageObjects;
        EXPECT_EQ(pageObjects, size_t(pages));
    }
}

// GIFT's special characters and the backslash get a backslash before them; nothing else changes.
TEST(WorksheetGift, EscapesEachSpecialCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"a~b", "a\\~b"},
        {"a=b", "a\\=b"},
        {"#1", "\\#1"},
        {"{x}", "\\{x\\}"},
        {"Step 3: x", "Step 3\\: x"},
        {"a\\b", "a\\\\b"},
        {"LW $1, 8($0) `x`", "LW $1, 8($0) `x`"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(GiftEscaped(text), escaped) << text;
}
