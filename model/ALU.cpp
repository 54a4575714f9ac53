#include "model/ALU.h"
#include "model/PortAccess.h"

#include <GL/gl.h>

#include "sim/Drawing.h"

namespace {
constexpr uint64_t Low32 = 0xFFFFFFFFull;

// Signed reading: bit 31 set or anything at or above 2^32 counts 2^32 less.
__int128 signedValue(uint64_t v) {
    const bool negative = (v & 0x80000000ull) != 0 || v > Low32;
    return negative ? __int128(v) - (__int128(1) << 32) : __int128(v);
}
}  // namespace

ALU::ALU(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Component(x, y, width, height, std::move(name), ComponentType::ALU, false, isPcPath, 0.51, 0.48) {
    createInputPort(Input1, 0, 0.8, PortSide::Left, "Input1", false, false, false, 0, 0);
    createInputPort(Input2, 0, 0.2, PortSide::Left, "Input2", false, false, false, 0, 0);
    createInputPort(Control, 0.5, 0.167, PortSide::Bottom, "Control", false, false, false, 0, 0);
    createOutputPort(Result, 1, 0.5, PortSide::Right, "Result", false, false, false, 0, 0);
    createOutputPort(Zero, 1, 0.4, PortSide::Right, "Zero", true, false, false, 0, 0);
}

template <class Ports>
void ALU::compute(const Ports& p) {
    const uint64_t a = p.in(Input1);
    const uint64_t b = p.in(Input2);
    uint64_t r = p.out(Result);  // an unknown operation keeps the last result
    switch (p.in(Control)) {
        case 0: r = a & b; break;
        case 1: r = a | b; break;
        case 2: r = (a + b) & Low32; break;
        case 6: r = ((a & Low32) - (b & Low32)) & Low32; break;
        case 7: r = signedValue(a) < signedValue(b) ? 1 : 0; break;
        default: break;
    }
    p.set(Result, r);
    p.set(Zero, r == 0 ? 1 : 0);
}

template void ALU::compute(const OwnPorts&);
template void ALU::compute(const FlatPorts&);

void ALU::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}

void ALU::draw(bool showControl, bool showPcLines, const StageKinds&, bool) {
    SavedDrawingState saved;
    enterLocalFrame();
    const Colour& fadeColour = tableColour(ColourKey::ComponentFade);
    const Colour third = colourLerp(colour, fadeColour, 0.33f);

    glBegin(GL_TRIANGLE_STRIP);
    setGlColour(fadeColour);
    glVertex2d(0, 0);
    setGlColour(colourLerp(colour, fadeColour, 0.67f));
    glVertex2d(0, 0.33);
    setGlColour(third);
    glVertex2d(1, 0.33);
    glVertex2d(0.45, 0.5);
    setGlColour(colour);
    glVertex2d(1, 0.67);
    setGlColour(third);
    glVertex2d(0, 0.67);
    setGlColour(colour);
    glVertex2d(0, 1);
    glEnd();

    setGlColour(tableColour(ColourKey::Border));
    glBegin(GL_LINE_LOOP);
    glVertex2d(0, 0);
    glVertex2d(1, 0.33);
    glVertex2d(1, 0.67);
    glVertex2d(0, 1);
    glVertex2d(0, 0.67);
    glVertex2d(0.45, 0.5);
    glVertex2d(0, 0.33);
    glEnd();

    drawLabels(showControl, showPcLines);
}
