// A state list of the simulator page: addresses in column 0, values in
// column 1. A virtual list: rows are produced when they are painted, so a
// clock step costs nothing for the 512 rows nobody sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "asm/Isa.h"
#include "settings/Settings.h"

class Breakpoints;

class MyDatalist : public wxListCtrl {
public:
    MyDatalist(int step, int rows, const wxString& title, wxWindow* parent, wxWindowID id);

    void InsertTitleColumn();
    void OnColumnBeginDrag(wxListEvent& event);
    void OnItemSelected(wxListEvent& event);

    // The rebuild of RefreshLists: columns, rows, selection.
    void Rebuild();
    // Column 1 of every row as text (the instruction list, fixed between rebuilds).
    void SetValueTexts(std::vector<wxString> texts);
    // Column 1 of every row as values in a format (registers and data, every refresh).
    // read(address) gives the value of the row at that address.
    template <class Read>
    void UpdateValues(NumberFormat newFormat, Read read) {
        // Only rows whose text changes are repainted, and only visible rows are painted at all.
        bool all = valuesAsText || newFormat != format;
        valuesAsText = false;
        format = newFormat;
        for (int i = 0; i < rows; ++i) {
            uint64_t v = read(uint64_t(i) * uint64_t(step));
            if (all || values[i] != v) {
                values[i] = v;
                if (!all) RefreshItem(i);
            }
        }
        if (all) RefreshItems(0, rows - 1);
    }
    void SetRowColour(int row, Rgba colour);
    // Marks the rows whose value the last step wrote (written(address) says which), in a
    // tint and bold type of their own; only rows whose mark changes are repainted.
    template <class Written>
    void MarkWritten(Written written) {
        for (int i = 0; i < rows; ++i) {
            const bool now = written(uint64_t(i) * uint64_t(step));
            if (marked[i] != now) {
                marked[i] = now;
                RefreshItem(i);
            }
        }
    }
    bool RowWritten(long row) const { return row >= 0 && row < rows && marked[row]; }
    // Practice: the row whose value a question asks about shows "?" until the step (-1: none).
    void HideValueOf(int row) {
        if (row == hiddenRow) return;
        if (hiddenRow >= 0 && hiddenRow < rows) RefreshItem(hiddenRow);
        hiddenRow = row;
        if (hiddenRow >= 0 && hiddenRow < rows) RefreshItem(hiddenRow);
    }
    int hiddenValueRow() const { return hiddenRow; }
    // The instruction list shows a red disc before the instruction of each breakpoint.
    void ShowBreakpoints(const Breakpoints* breakpoints) { marks = breakpoints; }
    static constexpr int BreakpointMarkSize = 13;
    bool RowHasBreakpoint(long row) const;

    // What a row shows, as the list draws it.
    wxString RowText(long row, long column) const;
    Rgba RowColour(long row) const;
    int AddressOf(long row) const { return int(row) * step; }

    // The address of the row last selected (by the user or a rebuild); -1 before any.
    int selectedAddress() const { return selected; }
    // Selects a row as a click would: the list's selection event follows.
    void SelectRow(long row);

    const int step;
    const int rows;
    const wxString title;

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

private:
    int selected = -1;
    int hiddenRow = -1;
    std::vector<wxString> texts;
    std::vector<uint64_t> values;
    bool valuesAsText = true;
    NumberFormat format = NumberFormat::Decimal;
    std::vector<wxItemAttr> attrs;
    std::vector<char> marked;
    wxItemAttr writtenAttr;
    const Breakpoints* marks = nullptr;

    wxDECLARE_EVENT_TABLE();
};
