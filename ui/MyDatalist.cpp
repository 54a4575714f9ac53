/*
 * Supplies a virtual list's rows on demand: while painting, the control asks for a row's text and
 * attribute, which come from vectors with one entry per row. Callers change those through methods
 * that also request the repaint. Rows convert to addresses by a fixed step, and each vector keeps
 * the length rows, so one range check covers them all.
 */
#include "ui/MyDatalist.h"

#include <algorithm>

#include "sim/Breakpoints.h"
#include "ui/Ids.h"

namespace {
// Unlike any stage colour, and light enough for black text.
const wxColour WrittenTint(255, 236, 140);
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
    const wxString value =
        valuesAsText ? texts[row] : wxString::FromUTF8(FormatValue(values[row], false, false, format));
    // In front of the value: the address column is too narrow for a mark beside three digits.
    return RowHasBreakpoint(row) ? wxString::FromUTF8("\u25CF ") + value : value;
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

wxItemAttr* MyDatalist::OnGetItemAttr(long item) const {
    if (item < 0 || item >= rows) return nullptr;
    // The control receives a pointer into this object, which remains the owner. The cast is needed
    // because the override is const but must return a non-const pointer.
    return const_cast<wxItemAttr*>(marked[item] ? &writtenAttr : &attrs[item]);
}
