// The canvas's zoom, fit and display scale. The canvas is as large as the zoomed
// drawing (at least the pane), and the drawing pane scrolls it when it is larger.
#include <algorithm>
#include <cmath>

#include <wx/scrolwin.h>

#include "ui/FrameServices.h"
#include "ui/MyGLCanvas.h"

namespace {
// The pane's scroll rate, in pixels per scroll unit.
constexpr int ScrollRate = 5;
}  // namespace

double MyGLCanvas::DeviceScale() const { return std::max(1.0, GetContentScaleFactor()); }
int MyGLCanvas::DeviceWidth() const { return int(std::lround(width * DeviceScale())); }
int MyGLCanvas::DeviceHeight() const { return int(std::lround(height * DeviceScale())); }

void MyGLCanvas::SetZoom(double zoom, const wxPoint* anchor) {
    auto* pane = wxDynamicCast(GetParent(), wxScrolledWindow);
    // The world point under the anchor, and where the anchor sits in the pane.
    double worldX = 0, worldY = 0;
    wxPoint inPane;
    if (anchor) {
        worldX = anchor->x / (4.6 * zoomState.zoom);
        worldY = (height - anchor->y) / (5.0 * zoomState.zoom);
        inPane = *anchor + GetPosition();
    }
    zoomState.zoom = ViewZoom::Clamped(zoom);
    SetMinSize(wxSize(zoomState.Width(), zoomState.Height()));
    if (pane) {
        pane->FitInside();
        pane->Layout();
        const wxSize size = GetClientSize();
        width = size.x;
        height = size.y;
        if (anchor) {
            const double x = worldX * 4.6 * zoomState.zoom, y = height - worldY * 5.0 * zoomState.zoom;
            pane->Scroll(std::max(0, int(std::lround((x - inPane.x) / ScrollRate))),
                         std::max(0, int(std::lround((y - inPane.y) / ScrollRate))));
        }
    }
    Refresh(false);
    Render();
}

void MyGLCanvas::ZoomTo(double zoom) {
    zoomState.fit = zoomState.automatic = false;
    SetZoom(zoom);
}

void MyGLCanvas::ZoomUntilChosen() {
    zoomState.automatic = true;
    const wxSize room = GetParent()->GetSize();
    if (room.x <= 0 || room.y <= 0) return;
    const double zoom = ViewZoom::Automatic(room.x, room.y, zoomState.strip);
    zoomState.fit = zoom > 1.0;
    SetZoom(zoom);
    if (auto* pane = wxDynamicCast(GetParent(), wxScrolledWindow); pane && zoomState.fit) pane->Scroll(0, 0);
}

void MyGLCanvas::ZoomCentredOn(double zoom, double worldX, double worldY) {
    zoomState.fit = zoomState.automatic = false;
    SetZoom(zoom);
    auto* pane = wxDynamicCast(GetParent(), wxScrolledWindow);
    if (!pane) return;
    // The point goes to the middle of what the pane shows under the caption strip.
    const wxSize room = pane->GetClientSize();
    const int strip = CaptionStripRect().height;
    const double x = worldX * 4.6 * zoomState.zoom - room.x / 2.0;
    const double y = height - worldY * 5.0 * zoomState.zoom - strip - (room.y - strip) / 2.0;
    pane->Scroll(std::max(0, int(std::lround(x / ScrollRate))), std::max(0, int(std::lround(y / ScrollRate))));
    Refresh(false);
    Render();
}

void MyGLCanvas::WorldAtCentre(double& worldX, double& worldY) const {
    const wxWindow* pane = GetParent();
    const wxSize room = pane->GetClientSize();
    const int strip = CaptionStripRect().height;
    const wxPoint at = wxPoint(room.x / 2, strip + (room.y - strip) / 2) - GetPosition();
    worldX = at.x / (4.6 * zoomState.zoom);
    worldY = (height - at.y) / (5.0 * zoomState.zoom);
}

void MyGLCanvas::FitToWindow() {
    zoomState.automatic = false;
    zoomState.fit = true;
    // The pane's whole size: once the drawing fits, it needs no scroll bars.
    const wxSize room = GetParent()->GetSize();
    if (room.x <= 0 || room.y <= 0) return;
    SetZoom(ViewZoom::Fitting(room.x, room.y, zoomState.strip));
    if (auto* pane = wxDynamicCast(GetParent(), wxScrolledWindow)) pane->Scroll(0, 0);
}

void MyGLCanvas::OnMouseWheel(wxMouseEvent& event) {
    if (!event.ControlDown() || event.GetWheelRotation() == 0) {
        // Plain wheel: passed on, so the toolkit scrolls the pane.
        event.Skip();
        return;
    }
    zoomState.fit = zoomState.automatic = false;
    const wxPoint at = event.GetPosition();
    SetZoom(event.GetWheelRotation() > 0 ? zoomState.In() : zoomState.Out(), &at);
    if (frame) frame->KeepViewOptions();
}

void MyGLCanvas::OnPaneScroll(wxScrollWinEvent& event) {
    event.Skip();
    // Moving the canvas exposes parts the window system does not always ask to repaint.
    CallAfter([this] { Render(); });
}

void MyGLCanvas::OnPaneSize(wxSizeEvent& event) {
    event.Skip();
    if (zoomState.automatic)
        CallAfter([this] {
            if (zoomState.automatic) ZoomUntilChosen();
        });
    else if (zoomState.fit)
        CallAfter([this] {
            if (zoomState.fit && !zoomState.automatic) FitToWindow();
        });
}
