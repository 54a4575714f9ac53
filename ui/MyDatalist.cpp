#include "ui/MyDatalist.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "sim/Breakpoints.h"
#include "ui/Ids.h"

namespace {
// Unlike any stage colour, and light enough for black text.
const wxColour WrittenTint(255, 236, 140);

// Black on light colours, white on dark ones (the default blue).
wxColour InkOn(Rgba c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000 < 110 ? *wxWHITE : *wxBLACK; }

// The toolkit fills a selected row with its selection colour, which hides the row's stage
// colour; in these lists the row keeps its colour and gets a frame instead. Other
// controls are drawn as the toolkit draws them.
class RowFrameRenderer : public wxDelegateRendererNative {
public:
    RowFrameRenderer() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {}

    void DrawItemSelectionRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags) override {
        const auto* list = win ? dynamic_cast<const MyDatalist*>(win->GetParent()) : nullptr;
        if (!list || list->selectedAddress() < 0) {
            wxDelegateRendererNative::DrawItemSelectionRect(win, dc, rect, flags);
            return;
        }
        // One row is selected at a time: the one the list last reported.
        const Rgba fill = list->RowColour(list->selectedAddress() / list->step);
        const wxColour ink = InkOn(fill);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(fill.r, fill.g, fill.b)));
        dc.DrawRectangle(rect);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 2));
        dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 1, rect.height - 1);
        dc.SetPen(wxPen(ink, 1));
        dc.DrawRectangle(wxRect(rect).Deflate(2));
        // The row's text is drawn next, in the colour that reads on its fill.
        dc.SetTextForeground(ink);
    }
};

// A disc in the breakpoint red, on a transparent square.
wxImage BreakpointDisc() {
    const int size = MyDatalist::BreakpointMarkSize;
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), 200, 0, 0);
    image.InitAlpha();
    const double centre = (size - 1) / 2.0, radius = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            image.SetAlpha(x, y, (unsigned char)(255 * std::clamp(radius - d + 0.5, 0.0, 1.0)));
        }
    return image;
}
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MyDatalist, wxListCtrl)
    EVT_LIST_COL_BEGIN_DRAG(ids::InstructionList, MyDatalist::OnColumnBeginDrag)
    EVT_LIST_COL_BEGIN_DRAG(ids::RegisterList, MyDatalist::OnColumnBeginDrag)
    EVT_LIST_COL_BEGIN_DRAG(ids::DataList, MyDatalist::OnColumnBeginDrag)
    EVT_LIST_ITEM_SELECTED(ids::InstructionList, MyDatalist::OnItemSelected)
wxEND_EVENT_TABLE()
// clang-format on

MyDatalist::MyDatalist(int step, int rows, const wxString& title, wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_VIRTUAL,
                 wxDefaultValidator, "listCtrl"),
      step(step),
      rows(rows),
      title(title),
      texts(rows),
      values(rows),
      attrs(rows),
      marked(size_t(rows), 0) {
    for (wxItemAttr& attr : attrs) attr.SetBackgroundColour(*wxWHITE);
    writtenAttr.SetBackgroundColour(WrittenTint);
    writtenAttr.SetTextColour(*wxBLACK);
    writtenAttr.SetFont(GetFont().Bold());
    // Once per process, for every list (the tests build several frames).
    static const bool framed = [] {
        delete wxRendererNative::Set(new RowFrameRenderer);
        return true;
    }();
    (void)framed;
    auto* images = new wxImageList(BreakpointMarkSize, BreakpointMarkSize, false, 1);
    images->Add(wxBitmap(BreakpointDisc()));
    AssignImageList(images, wxIMAGE_LIST_SMALL);
}

void MyDatalist::InsertTitleColumn() { InsertColumn(0, title, wxLIST_FORMAT_LEFT, -1); }

void MyDatalist::OnColumnBeginDrag(wxListEvent& event) { event.Veto(); }

void MyDatalist::OnItemSelected(wxListEvent& event) {
    // Also the selection a rebuild puts back: the row shown selected is the one the drawing follows.
    selected = step * int(event.GetIndex());
    event.Skip();
}

void MyDatalist::Rebuild() {
    DeleteAllItems();
    DeleteAllColumns();
    InsertTitleColumn();
    InsertColumn(1, "Data", wxLIST_FORMAT_LEFT, -1);
    SetItemCount(rows);
    // The last address outlives the deleted items and is selected again: with a step of 4, 12
    // gives row 3. The initial -1 becomes row 0. The clamp needs at least one row.
    SelectRow(std::clamp(long(std::max(selected, 0) / step), 0L, long(rows - 1)));
}

void MyDatalist::SelectRow(long row) {
    SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void MyDatalist::SetValueTexts(std::vector<wxString> newTexts) {
    // Pads a short vector with empty strings and cuts a long one, so RowText can index it by any
    // valid row.
    newTexts.resize(rows);
    texts = std::move(newTexts);
    valuesAsText = true;
    RefreshItems(0, rows - 1);
}

void MyDatalist::SetRowColour(int row, Rgba colour) {
    if (row < 0 || row >= rows) return;
    wxColour c(colour.r, colour.g, colour.b);
    if (attrs[row].GetBackgroundColour() == c) return;
    attrs[row].SetBackgroundColour(c);
    // Dark stage colours (the default blue) would hide black text.
    const int luminance = (299 * colour.r + 587 * colour.g + 114 * colour.b) / 1000;
    attrs[row].SetTextColour(luminance < 110 ? *wxWHITE : *wxBLACK);
    RefreshItem(row);
}

wxString MyDatalist::RowText(long row, long column) const {
    if (row < 0 || row >= rows) return wxString();
    if (column == 0) return wxString::Format("%d", AddressOf(row));
    if (column != 1) return wxString();
    if (row == hiddenRow) return "?";
    const wxString value =
        valuesAsText ? texts[row] : wxString::FromUTF8(FormatValue(values[row], false, false, format));
    return value;
}

bool MyDatalist::RowHasBreakpoint(long row) const {
    return marks && row >= 0 && row < rows && marks->Has(uint64_t(AddressOf(row)));
}

Rgba MyDatalist::RowColour(long row) const {
    if (row < 0 || row >= rows) return Rgba{255, 255, 255, 255};
    // The written tint only covers the stage colour; attrs keeps it, and it shows again once the
    // mark goes.
    wxColour c = (marked[row] ? writtenAttr : attrs[row]).GetBackgroundColour();
    return Rgba{c.Red(), c.Green(), c.Blue(), 255};
}

wxString MyDatalist::OnGetItemText(long item, long column) const { return RowText(item, column); }

int MyDatalist::OnGetItemImage(long) const { return -1; }

int MyDatalist::OnGetItemColumnImage(long item, long column) const {
    // In front of the value: the address column is too narrow for a mark beside three digits.
    return column == 1 && RowHasBreakpoint(item) ? 0 : -1;
}

wxItemAttr* MyDatalist::OnGetItemAttr(long item) const {
    if (item < 0 || item >= rows) return nullptr;
    // The control receives a pointer into this object, which remains the owner. The cast is needed
    // because the override is const but must return a non-const pointer.
    return const_cast<wxItemAttr*>(marked[item] ? &writtenAttr : &attrs[item]);
}
