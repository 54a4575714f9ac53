/*
 * Finds a folder of example programs and fills a submenu from the index file inside it.
 * ExamplesFolder returns a folder only when that index exists there; AddExampleMenu reads the
 * index, gives its entries consecutive menu ids and binds one handler that turns an id back into a
 * path by its position.
 */
#include "ui/ExampleMenu.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "settings/ReadFile.h"
#include "sim/ExampleList.h"
#include "ui/Ids.h"

namespace {

bool hasIndex(const wxString& folder) {
    return !folder.empty() && wxFileName(folder, wxString(std::string(ExampleIndexName))).FileExists();
}

}  // namespace

wxString ExamplesFolder(const wxString& workingFolder, const wxString& installedFolder) {
    // An empty installedFolder stays an empty candidate, which hasIndex rejects; with the suffix
    // added it would name /examples at the root.
    const wxString candidates[] = {workingFolder + "/examples",
                                   installedFolder.empty() ? wxString() : installedFolder + "/examples",
                                   wxString(CORVANE_SOURCE_EXAMPLES)};
    for (const wxString& folder : candidates)
        if (hasIndex(folder)) return folder;
    return "";
}

void AddExampleMenu(wxMenu* fileMenu, wxFrame* frame, const wxString& folder,
                    std::function<void(const wxString&)> open) {
    auto* menu = new wxMenu;
    fileMenu->AppendSubMenu(menu, "Open &Example");
    std::string readme, problem;
    const std::string index =
        std::string(wxFileName(folder, wxString(std::string(ExampleIndexName))).GetFullPath().utf8_str());
    std::vector<ExampleEntry> entries;
    // An index that cannot be read and one that lists nothing end alike: entries stays empty and
    // the disabled line is shown.
    if (!folder.empty() && ReadRegularFile(index, ProgramFileLimit, readme, problem) == FileRead::Done)
        entries = ExampleList(readme);
    if (entries.empty()) {
        menu->Append(ids::ExampleFirst, "No examples folder was found")->Enable(false);
        return;
    }
    // Entries beyond ExampleCount get no item, so the ids stay within their range.
    const int count = std::min(int(entries.size()), ids::ExampleCount);
    for (int i = 0; i < count; ++i) {
        wxString label = wxString::FromUTF8(entries[size_t(i)].file + " - " + entries[size_t(i)].description);
        // An ampersand would underline the next letter; a tab would start an accelerator.
        label.Replace("&", "&&");
        label.Replace("\t", " ");
        menu->Append(ids::ExampleFirst + i, label);
    }
    std::vector<wxString> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(wxFileName(folder, wxString::FromUTF8(entries[size_t(i)].file)).GetFullPath());
    // The handler owns the paths. The third item has the id ExampleFirst + 2 and opens paths[2];
    // the bound range ends at the last item added, so the index stays inside the vector.
    frame->Bind(
        wxEVT_MENU,
        [paths = std::move(paths), open = std::move(open)](wxCommandEvent& event) {
            open(paths[size_t(event.GetId() - ids::ExampleFirst)]);
        },
        ids::ExampleFirst, ids::ExampleFirst + count - 1);
}
