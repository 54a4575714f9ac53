// The canvas the datapath is drawn on: GL set-up, clicks and hover tips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/glcanvas.h>

#include "ui/ViewZoom.h"

class Simulator;
class MyFrame;
class Component;
class Link;
class wxTipWindow;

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
    MyGLCanvas(Simulator* simulator, wxWindow* parent, MyFrame* frame, wxWindowID id, const wxPoint& position,
               const wxSize& size, long style, const wxString& name);
    ~MyGLCanvas() override;

    void InitGL();
    void Render();
    wxPoint MouseToModel() const;
    wxPoint ModelToScreen(int x, int y) const;

    // The decision OnMotion takes for the mouse at world point (mx, my),
    // including its memory of the last item; OnMotion opens the tip it asks for.
    TipRequest TipAt(int mx, int my);

    // Draws a frame into the back buffer and reads it back (RGB rows, bottom row
    // first) without showing it; false when the canvas cannot draw yet. The picture
    // has the canvas's device pixels (DeviceWidth x DeviceHeight).
    bool Capture(std::vector<unsigned char>& rgb);

    // Zoom, fit and the display's scale (CanvasZoom.cpp).
    ViewZoom viewZoom;
    // Device pixels per window pixel (2 on a display scaled by 2).
    double DeviceScale() const;
    int DeviceWidth() const;
    int DeviceHeight() const;
    // Zooms so that the drawing under `anchor` (canvas pixels), when given, stays under it.
    void SetZoom(double zoom, const wxPoint* anchor = nullptr);
    // The largest zoom that shows the whole drawing in the pane, kept as the pane changes size.
    void FitToWindow();
    void OnMouseWheel(wxMouseEvent& event);
    void OnPaneSize(wxSizeEvent& event);
    void OnPaneScroll(wxScrollWinEvent& event);

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

    bool glReady = false;
    Simulator* simulator;
    int width = 0, height = 0;
    std::string popupText;
    const Component* lastComponent = nullptr;
    const Link* lastPort = nullptr;
    MyFrame* frame;
    // The tip window while it is open (the tip clears it when it closes).
    wxTipWindow* openTip = nullptr;
    // Stage captions and the cycle counter over the drawing (Layout > Stage Captions).
    bool showCaptions = true;
    unsigned glyphLists = 0;  // the label font, made with the context

private:
    bool MakeCurrent();
    void DrawScene();

    std::unique_ptr<wxGLContext> context;

    wxDECLARE_EVENT_TABLE();
};
