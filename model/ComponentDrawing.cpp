// The drawing operations every component shares: wires, arrowheads, body and labels.
#include <GL/gl.h>

#include <string_view>

#include "model/Component.h"
#include "sim/Drawing.h"

void Component::drawInputArrows(bool showControl, bool showPcLines, const StageKinds& stageKinds,
                                bool singleCycle) {
    if (typeCode == ComponentType::Node) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_POLYGON_SMOOTH);
    for (const auto& link : ports) {
        if (!link || link->isOutput) continue;
        const auto& target = static_cast<const InputLink&>(*link);
        const OutputLink* source = target.source;
        if (!source) continue;
        const Component& from = *source->owner;
        setGlColour(wireColour(source, from, stageKinds, singleCycle));
        const bool bold = isBoldWire(*source, from, *this, singleCycle);
        const bool controlShown = showControl || (!source->isControl && !from.isControl());
        const bool pcShown = showPcLines || (!source->isPcPath && !from.isPcPath());
        if (!controlShown || !pcShown) continue;
        glPushMatrix();
        glTranslated(target.anchorX(), target.anchorY(), 0);
        drawArrowhead(target.side, bold);
        glPopMatrix();
    }
    glPopAttrib();
}

void Component::drawOutputWires(bool showControl, bool showPcLines, const StageKinds& stageKinds,
                                bool singleCycle) const {
    glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
    for (const auto& link : ports) {
        if (!link || !link->isOutput) continue;
        if ((!showControl && link->isControl) || (!showPcLines && link->isPcPath)) continue;
        const auto& out = static_cast<const OutputLink&>(*link);
        for (const InputLink* target : out.targets) {
            const Component& to = *target->owner;
            setLineWidth(1);
            setGlColour(wireColour(&out, *this, stageKinds, singleCycle));
            if (isBoldWire(out, *this, to, singleCycle)) setLineWidth(2);
            if ((!showControl && to.isControl()) || (!showPcLines && to.isPcPath())) continue;
            glBegin(GL_LINE_STRIP);
            glVertex2i(out.anchorX(), out.anchorY());
            for (const Point& p : target->waypoints) glVertex2d(p.x, p.y);
            glVertex2i(target->anchorX(), target->anchorY());
            glEnd();
        }
    }
    glPopAttrib();
}

void Component::enterLocalFrame() const {
    glTranslated(x, y, 0);
    glScaled(width, height, 1);
}

void Component::fillBody() const {
    const Colour& fadeColour = tableColour(ColourKey::ComponentFade);
    const Colour middle = colourLerp(colour, fadeColour, 0.5f);
    glBegin(GL_TRIANGLE_STRIP);
    setGlColour(fadeColour);
    glVertex2d(0, 0);
    setGlColour(middle);
    glVertex2d(1, 0);
    glVertex2d(0, 1);
    setGlColour(colour);
    glVertex2d(1, 1);
    glEnd();
}

void Component::drawOutline() const {
    setGlColour(tableColour(ColourKey::Border));
    glBegin(GL_LINE_LOOP);
    glVertex2d(0, 0);
    glVertex2d(1, 0);
    glVertex2d(1, 1);
    glVertex2d(0, 1);
    glEnd();
}

void Component::drawLabels(bool showControl, bool showPcLines) const {
    setGlColour(tableColour(ColourKey::Text));
    const double lineStep = boxHeight() != 0 ? 3.0 / boxHeight() : 0.0;
    // Lines are drawn whole; each line break restarts at the label's x, one line lower.
    std::string_view rest(name);
    for (int line = 0;; ++line) {
        glRasterPos2d(labelX, labelY - lineStep * line);
        const size_t end = rest.find('\n');
        drawBitmapText(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    for (const auto& link : ports) {
        if (!link || !link->showLabel) continue;
        if ((!showControl && link->isControl) || (!showPcLines && link->isPcPath)) continue;
        glRasterPos2d(link->labelDx, link->labelDy);
        drawBitmapText(link->name);
    }
}

void Component::drawPlainBody(bool showControl, bool showPcLines) const {
    SavedDrawingState saved;
    enterLocalFrame();
    fillBody();
    drawOutline();
    drawLabels(showControl, showPcLines);
}
