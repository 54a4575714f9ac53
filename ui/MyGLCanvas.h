// The canvas the datapath is drawn on: GL set-up, clicks and hover tips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/glcanvas.h>

#include "ui/ViewZoom.h"

class Simulator;
class FrameServices;
class Component;
class Link;
class wxTipWindow;
class ReadoutLine;

// What the tip for a mouse position would be: its text, the screen rectangle
// outside which it closes and its line width.
struct TipRequest {
    bool open = false;
    std::string text;
    wxRect bounds;
    int lineWidth = 0;
};

class MyGLCanvas : public wxGLCanvas {
public:
    // The simulator must outlive the canvas.
    MyGLCanvas(const Simulator& simulator, wxWindow* parent, FrameServices* frame, wxWindowID id,
               const wxPoint& position, const wxSize& size, long style, const wxString& name);
    ~MyGLCanvas() override;

    void Render();
    wxPoint MouseToModel() const;
    wxPoint ModelToScreen(int x, int y) const;

    // The decision OnMotion takes for the mouse at world point (mx, my),
    // including its memory of the last item; OnMotion opens the tip it asks for.
    TipRequest TipAt(int mx, int my);
    // Forgets the last item a tip was asked for, so the next one over it opens again.
    void ForgetLastItem();
    bool tipOpen() const { return openTip != nullptr; }

    // Draws a frame into the back buffer and reads it back (RGB rows, bottom row
    // first) without showing it; false when the canvas cannot draw yet. The picture
    // has the canvas's device pixels (DeviceWidth x DeviceHeight).
    bool Capture(std::vector<unsigned char>& rgb);

    // Zoom, fit and the display's scale (CanvasZoom.cpp).
    const ViewZoom& viewZoom() const { return zoomState; }
    // Device pixels per window pixel (2 on a display scaled by 2).
    double DeviceScale() const;
    int DeviceWidth() const;
    int DeviceHeight() const;
    // A zoom of its own: the drawing no longer follows the pane's size.
    void ZoomTo(double zoom);
    // A zoom of its own with a world point in the middle of what the pane shows under the captions.
    void ZoomCentredOn(double zoom, double worldX, double worldY);
    // The world point there now.
    void WorldAtCentre(double& worldX, double& worldY) const;
    // The largest zoom that shows the whole drawing in the pane, kept as the pane changes size.
    void FitToWindow();
    // Until the user chooses a zoom: fitted while the pane is larger than the drawing, else
    // the fixed scale; kept as the pane changes size.
    void ZoomUntilChosen();
    void OnMouseWheel(wxMouseEvent& event);
    void OnPaneSize(wxSizeEvent& event);
    void OnPaneScroll(wxScrollWinEvent& event);

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

    // The stage caption at a canvas pixel (x right, y down), -1 for none or with captions off.
    // A click on one selects its instruction instead of stepping.
    int CaptionAt(wxPoint point) const;

    // The line under the drawing that names what the mouse is on; it follows every move and redraw.
    void SetReadoutLine(ReadoutLine* line) { readoutLine = line; }

    // Stage captions over the drawing in a strip of their own, the cycle counter in its
    // corner (Layout > Stage Captions).
    void ShowCaptions(bool show) {
        showCaptions = show;
        Refresh(false);
    }
    // The caption strip in canvas pixels (x right, y down), kept with captions off: just above
    // the drawing, or at the top of what the pane shows once that is scrolled past.
    wxRect CaptionStripRect() const;
    // World units from where a caption's line is laid out to where the strip shows it.
    double CaptionShift() const { return captionShift; }
    bool captionsShown() const { return showCaptions; }
    // Whether a frame has been drawn, so GL is set up.
    bool drawn() const { return glReady; }
    // The client size as of the last resize or zoom, in window pixels.
    int clientWidth() const { return width; }
    int clientHeight() const { return height; }

private:
    void InitGL();
    bool MakeCurrent();
    // Zooms so that the drawing under `anchor` (canvas pixels), when given, stays under it.
    void SetZoom(double zoom, const wxPoint* anchor = nullptr);
    void DrawScene();
    // Sizes the caption strip for the captions as they are now; the canvas follows.
    void FollowCaptionStrip();
    // The first canvas row the drawing pane shows.
    int VisibleTop() const;
    void ShowInspection();
    // The hint once the pointer is off the drawing.
    void InspectUnlessGone();

    const Simulator& simulator;
    FrameServices* frame;
    ViewZoom zoomState;
    std::unique_ptr<wxGLContext> context;
    bool glReady = false;
    unsigned glyphLists = 0;  // the label font, made with the context
    int width = 0, height = 0;
    bool showCaptions = true;
    double captionShift = 0;  // world units from a caption's place to its place in the strip
    // The item the last tip was for; it belongs to the layout of rebuild number
    // lastItemLayout and is forgotten when the simulator rebuilds.
    const Component* lastComponent = nullptr;
    const Link* lastPort = nullptr;
    uint64_t lastItemLayout = 0;
    ReadoutLine* readoutLine = nullptr;
    // The mouse's world point while it is over the canvas.
    bool hovering = false;
    wxPoint hoverPoint;
    // The tip window while it is open (the tip clears it when it closes).
    wxTipWindow* openTip = nullptr;

    wxDECLARE_EVENT_TABLE();
};
