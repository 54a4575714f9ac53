#include "ui/MyGLCanvas.h"

#include <GL/gl.h>

#include <wx/dcclient.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/tipwin.h>
#include <cmath>

#include "sim/CaptionDrawing.h"
#include "sim/Popup.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"
#include "ui/CaptionStrip.h"
#include "ui/FrameServices.h"
#include "ui/GlPainter.h"
#include "ui/PracticePanel.h"
#include "ui/PresentationMode.h"
#include "ui/ReadoutLine.h"

namespace {

constexpr int PixelsWide = 1150, PixelsHigh = 870;
constexpr int GlAttributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, 0};

// A tip at a larger text size. wxTipWindow lays its text out in the toolkit's font before
// anyone can change it, so its own text gives way to a label in the larger font; closing
// on a click or when the mouse leaves the bounds stays as the tip window's.
class LargeTip : public wxTipWindow {
public:
    LargeTip(wxWindow* parent, const wxString& text, int lineWidth, double scale, wxTipWindow** pointer, wxRect* bounds)
        : wxTipWindow(parent, text, lineWidth, pointer, bounds) {
        // Out of sight, not hidden: it has the focus, and the popup closes when that goes.
        for (wxWindow* part : GetChildren()) part->SetSize(wxRect(-10, -10, 1, 1));
        constexpr int Border = 3;
        const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Scaled(float(scale));
        auto* label = new wxStaticText(this, wxID_ANY, "", wxPoint(Border, Border));
        label->SetFont(font);
        label->SetForegroundColour(GetForegroundColour());
        label->SetLabel(text);
        label->Wrap(int(lineWidth * scale));
        // The toolkit measures the label in its old font until it is shown; the text's own extent is exact.
        wxClientDC dc(label);
        dc.SetFont(font);
        const wxSize extent = dc.GetMultiLineTextExtent(label->GetLabel());
        label->SetSize(extent);
        SetClientSize(extent + wxSize(2 * Border, 2 * Border));
        Position(wxGetMousePosition(), wxSize(0, 0));
        const wxRect area = bounds ? *bounds : wxRect();
        label->Bind(wxEVT_MOTION, [this, label, area](wxMouseEvent& event) {
            if (!area.IsEmpty() && !area.Contains(label->ClientToScreen(event.GetPosition()))) Close();
        });
        label->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Close(); });
        label->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { Close(); });
    }
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MyGLCanvas, wxGLCanvas)
    EVT_SIZE(MyGLCanvas::OnSize)
    EVT_PAINT(MyGLCanvas::OnPaint)
    EVT_RIGHT_UP(MyGLCanvas::OnRightUp)
    EVT_LEFT_UP(MyGLCanvas::OnLeftUp)
    EVT_MOTION(MyGLCanvas::OnMotion)
wxEND_EVENT_TABLE()
// clang-format on

MyGLCanvas::MyGLCanvas(const Simulator& simulator, wxWindow* parent, FrameServices* frame, wxWindowID id,
                       const wxPoint& position, const wxSize&, long style, const wxString& name)
    : wxGLCanvas(parent, id, GlAttributes, position, wxSize(PixelsWide, PixelsHigh), style, name),
      simulator(simulator),
      frame(frame) {
    context = std::make_unique<wxGLContext>(this);
    Bind(wxEVT_MOUSEWHEEL, &MyGLCanvas::OnMouseWheel, this);
    parent->Bind(wxEVT_SIZE, &MyGLCanvas::OnPaneSize, this);
    for (const auto type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        parent->Bind(type, &MyGLCanvas::OnPaneScroll, this);
    // An open tip takes the mouse without it leaving the canvas: only a pointer outside ends the inspection.
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        InspectUnlessGone();
    });
}

MyGLCanvas::~MyGLCanvas() {
    if (openTip) openTip->SetTipWindowPtr(nullptr);
}

bool MyGLCanvas::MakeCurrent() {
    // The context can only be bound to a window that exists on the screen.
    if (!GetXWindow() || !IsShownOnScreen()) return false;
    return context->SetCurrent(*this);
}

void MyGLCanvas::InitGL() {
    MakeCurrent();
    glDrawBuffer(GL_BACK);
    GlPainter::InitState();
    glyphLists = GlPainter::MakeGlyphLists();
}

void MyGLCanvas::DrawScene() {
    if (!glReady) {
        InitGL();
        glReady = true;
    }
    FollowCaptionStrip();
    glClear(GL_COLOR_BUFFER_BIT);
    GlPainter painter(DeviceWidth(), DeviceHeight(), zoomState.zoom * DeviceScale(), glyphLists);
    const QuestionWire hidden = frame->practice() ? frame->practice()->HiddenWire() : QuestionWire{};
    frame->viewState().hiddenValueComponent = hidden.component;
    frame->viewState().hiddenValuePort = hidden.port;
    // Nothing of the datapath reaches into the caption strip.
    const wxRect strip = CaptionStripRect();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, DeviceWidth(),
              std::min(int(std::ceil(ViewZoom::PixelsHigh * zoomState.zoom * DeviceScale())),
                       int(std::lround((height - strip.GetBottom() - 1) * DeviceScale()))));
    simulator.Draw(painter);
    glDisable(GL_SCISSOR_TEST);
    if (showCaptions) DrawStageCaptions(simulator, painter, {.shift = captionShift});
    glFlush();
}

void MyGLCanvas::FollowCaptionStrip() {
    StageCaptions captions;
    ComputeStageCaptions(simulator, captions);
    const CaptionStrip strip = CaptionStripFor(captions);
    // The room stays while the captions are off, so turning them on and off moves nothing.
    const double pixels = strip.pixels;
    // Scrolled down, the strip stays at the top of what the pane shows and the drawing goes under it.
    const int above =
        height - int(std::ceil(ViewZoom::PixelsHigh * zoomState.zoom)) - int(std::ceil(strip.pixels * zoomState.zoom));
    captionShift = strip.shift - std::max(0, VisibleTop() - above) / (CaptionPixelsPerUnitY * zoomState.zoom);
    if (pixels == zoomState.strip) return;
    zoomState.strip = pixels;
    // The canvas takes the new height once this frame is drawn.
    CallAfter([this] {
        if (zoomState.automatic)
            ZoomUntilChosen();
        else if (zoomState.fit)
            FitToWindow();
        else
            SetZoom(zoomState.zoom);
    });
}

int MyGLCanvas::VisibleTop() const {
    auto* pane = wxDynamicCast(GetParent(), wxScrolledWindow);
    return pane ? std::max(0, -GetPosition().y) : 0;
}

wxRect MyGLCanvas::CaptionStripRect() const {
    const int drawing = int(std::ceil(ViewZoom::PixelsHigh * zoomState.zoom));
    const int strip = int(std::ceil(zoomState.strip * zoomState.zoom));
    return {0, std::max(height - drawing - strip, VisibleTop()), width, strip};
}

void MyGLCanvas::Render() {
    ShowInspection();
    if (!MakeCurrent()) return;
    DrawScene();
    SwapBuffers();
}

void MyGLCanvas::InspectUnlessGone() {
    const wxPoint pointer = wxGetMousePosition();
    if (GetScreenRect().Contains(pointer) && GetParent()->GetScreenRect().Contains(pointer)) return;
    hovering = false;
    ShowInspection();
}

void MyGLCanvas::ShowInspection() {
    if (!readoutLine) return;
    const double scale = simulator.view().textScale;
    const PracticePanel* practice = frame->practice();
    if (hovering && practice && practice->HidesAt(hoverPoint.x, hoverPoint.y, frame->viewState().options))
        readoutLine->ShowText(HiddenValueText, scale);
    else if (hovering)
        readoutLine->ShowAt(simulator, hoverPoint.x, hoverPoint.y, frame->viewState().options, scale);
    else
        readoutLine->ShowHint(scale);
}

bool MyGLCanvas::Capture(std::vector<unsigned char>& rgb) {
    const int w = DeviceWidth(), h = DeviceHeight();
    if (!MakeCurrent() || w <= 0 || h <= 0) return false;
    DrawScene();
    rgb.assign(size_t(w) * size_t(h) * 3, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return true;
}

wxPoint MyGLCanvas::MouseToModel() const {
    const wxPoint cursor = wxGetMousePosition();
    const wxPoint origin = ClientToScreen(wxPoint(0, 0));
    return {zoomState.WorldX(cursor.x - origin.x), zoomState.WorldY(cursor.y - origin.y, height)};
}

wxPoint MyGLCanvas::ModelToScreen(int x, int y) const {
    const wxPoint origin = ClientToScreen(wxPoint(0, 0));
    return {zoomState.PixelX(x, origin.x), zoomState.PixelY(y, height, origin.y)};
}

void MyGLCanvas::ForgetLastItem() {
    lastComponent = nullptr;
    lastPort = nullptr;
}

TipRequest MyGLCanvas::TipAt(int mx, int my) {
    TipRequest tip;
    // A rebuild freed the remembered item; a new one may sit at its address.
    if (simulator.resetCount() != lastItemLayout) {
        ForgetLastItem();
        lastItemLayout = simulator.resetCount();
    }
    const std::optional<Popup> popup = PopupAt(simulator, mx, my, frame->viewState().options);
    if (!popup) return tip;
    if (popup->empty() || (popup->component == lastComponent && popup->port == lastPort)) {
        ForgetLastItem();
        return tip;
    }
    const wxPoint a = ModelToScreen(popup->area.left, popup->area.bottom);
    const wxPoint b = ModelToScreen(popup->area.right, popup->area.top);
    tip.open = true;
    tip.text = popup->text;
    if (const PracticePanel* practice = frame->practice(); practice && practice->Hides(popup->component, popup->port))
        tip.text = HiddenValueText;
    tip.bounds = wxRect(a.x, b.y, b.x - a.x, a.y - b.y);
    tip.lineWidth = popup->lineWidth;
    lastComponent = popup->component;
    lastPort = popup->port;
    return tip;
}

void MyGLCanvas::OnSize(wxSizeEvent&) {
    const wxSize size = GetClientSize();
    width = size.x;
    height = size.y;
    Refresh(true);
    Update();
}

void MyGLCanvas::OnPaint(wxPaintEvent& event) {
    wxPaintDC dc(this);
    Render();
    event.Skip();
}

void MyGLCanvas::OnRightUp(wxMouseEvent&) {
    // Presentation mode shows the drawing alone until it is left.
    if (frame->presentation() && frame->presentation()->active()) return;
    frame->ShowLeftPanel(true, true);
}

void MyGLCanvas::OnLeftUp(wxMouseEvent& event) {
    const int stage = CaptionAt(event.GetPosition());
    if (stage < 0) {
        frame->StepOnce();
        return;
    }
    StageCaptions captions;
    ComputeStageCaptions(simulator, captions);
    const Caption& caption = captions.stages[size_t(stage)];
    if (caption.names) frame->SelectInstructionRow(caption.address);
}

int MyGLCanvas::CaptionAt(wxPoint point) const {
    if (!showCaptions) return -1;
    StageCaptions captions;
    ComputeStageCaptions(simulator, captions);
    // World units without truncation: a caption is only two or three units high.
    const double x = point.x * ViewZoom::WorldWide / ViewZoom::PixelsWide / zoomState.zoom;
    const double y = (height - point.y) * ViewZoom::WorldHigh / ViewZoom::PixelsHigh / zoomState.zoom;
    return StageCaptionAt(captions, x, y - captionShift);
}

void MyGLCanvas::OnMotion(wxMouseEvent& event) {
    const wxPoint mouse = MouseToModel();
    hovering = true;
    hoverPoint = mouse;
    ShowInspection();
    TipRequest tip = TipAt(mouse.x, mouse.y);
    if (tip.open) {
        if (openTip) openTip->Close();
        const double scale = simulator.view().textScale;
        const wxString text = wxString::FromUTF8(tip.text);
        if (scale == 1.0)
            openTip = new wxTipWindow(this, text, tip.lineWidth, &openTip, &tip.bounds);
        else
            openTip = new LargeTip(this, text, tip.lineWidth, scale, &openTip, &tip.bounds);
        // The tip takes the mouse while it is open: the press only closes it and the
        // release goes to the tip, so the release is handed on to the canvas.
        auto forward = [this](wxMouseEvent& up) {
            wxMouseEvent own(up.GetEventType());
            own.SetEventObject(this);
            own.SetPosition(ScreenToClient(wxGetMousePosition()));
            ProcessWindowEvent(own);
        };
        // It takes the wheel too; Ctrl + wheel still zooms the drawing under the pointer.
        auto wheel = [this](wxMouseEvent& turn) {
            if (!turn.ControlDown()) {
                turn.Skip();
                return;
            }
            auto* from = wxDynamicCast(turn.GetEventObject(), wxWindow);
            wxMouseEvent own(turn);
            own.SetEventObject(this);
            own.SetPosition(from ? ScreenToClient(from->ClientToScreen(turn.GetPosition()))
                                 : ScreenToClient(wxGetMousePosition()));
            if (openTip) openTip->Close();
            OnMouseWheel(own);
        };
        for (wxWindow* part : openTip->GetChildren()) {
            part->Bind(wxEVT_LEFT_UP, forward);
            part->Bind(wxEVT_RIGHT_UP, forward);
            part->Bind(wxEVT_MOUSEWHEEL, wheel);
        }
        // The canvas saw the pointer leave for the tip; where it is when the tip closes decides.
        openTip->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& gone) {
            gone.Skip();
            CallAfter([this] { InspectUnlessGone(); });
        });
        openTip->Bind(wxEVT_LEFT_UP, forward);
        openTip->Bind(wxEVT_RIGHT_UP, forward);
        openTip->Bind(wxEVT_MOUSEWHEEL, wheel);
    }
    event.Skip();
}
