#include "ui/MyFrame.h"
#include "ui/TabStyle.h"

#include <iterator>
#include <utility>

#include <wx/aboutdlg.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/tokenzr.h>

#include "settings/ViewSettings.h"
#include "sim/LayoutChoice.h"
#include "sim/Simulator.h"
#include "ui/DiagramWindow.h"
#include "ui/EditorPage.h"
#include "ui/ExampleMenu.h"
#include "ui/FileWrites.h"
#include "ui/Icons.h"
#include "ui/Ids.h"
#include "ui/InstalledFiles.h"
#include "ui/MyGLCanvas.h"
#include "ui/PracticePanel.h"
#include "ui/PresentationMode.h"
#include "ui/RadioReselect.h"
#include "ui/SaveSheets.h"
#include "ui/ViewControls.h"

namespace {

// Desktop MIME databases may list .htm as XHTML, and the help viewer then shows the
// pages as source. Switching the MIME database off instead (a process-wide option)
// makes GTK complain about the viewer's layout under a window manager.
class HelpBookHandler : public wxZipFSHandler {
public:
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override {
        wxFSFile* file = wxZipFSHandler::OpenFile(fs, location);
        const wxString name = GetRightLocation(location).Lower();
        if (!file || !(name.EndsWith(".htm") || name.EndsWith(".html")) || file->GetMimeType() == "text/html")
            return file;
        auto* page = new wxFSFile(file->DetachStream(), file->GetLocation(), "text/html", file->GetAnchor(),
                                  file->GetModificationTime());
        delete file;
        return page;
    }

    // Ahead of the archive handler the toolkit registers at start, which would open the book first.
    static void PutFirst() {
        struct Handlers : wxFileSystem {
            static void Prepend(wxFileSystemHandler* handler) { m_Handlers.Insert(size_t(0), handler); }
        };
        Handlers::Prepend(new HelpBookHandler);
    }

private:
    // A file system works with its own copy of a handler, made from its class information.
    wxDECLARE_DYNAMIC_CLASS(HelpBookHandler);
};

wxIMPLEMENT_DYNAMIC_CLASS(HelpBookHandler, wxZipFSHandler);

wxString HelpMissingPage(const wxString& folder) {
    wxString shown = folder;
    shown.Replace("&", "&amp;");
    shown.Replace("<", "&lt;");
    shown.Replace(">", "&gt;");
    return wxString("<html><body><h3>No help book</h3><p>") + MyFrame::HelpBookName +
           " was not found in the working folder (" + shown +
           "). Start Corvane in the folder that holds it.</p></body></html>";
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_SPLITTER_SASH_POS_CHANGED(ids::SimulatorSplitter, MyFrame::OnSashChanged)
    EVT_SPLITTER_SASH_POS_CHANGED(ids::EditorSplitter, MyFrame::OnSashChanged)
    EVT_BUTTON(ids::Step, MyFrame::OnStep)
    EVT_BUTTON(ids::Reset, MyFrame::OnReset)
    EVT_MENU(ids::LayoutSimple, MyFrame::OnLayoutSimple)
    EVT_MENU(ids::LayoutPipelined, MyFrame::OnLayoutPipelined)
    EVT_MENU(ids::LayoutForwarding, MyFrame::OnLayoutForwarding)
    EVT_MENU(ids::LayoutHazard, MyFrame::OnLayoutHazard)
    EVT_MENU(ids::FormatBinary, MyFrame::OnFormatBinary)
    EVT_MENU(ids::FormatDecimal, MyFrame::OnFormatDecimal)
    EVT_MENU(ids::FormatHexadecimal, MyFrame::OnFormatHexadecimal)
    EVT_MENU(ids::Options, MyFrame::OnOptions)
    EVT_MENU(ids::LoadInstructions, MyFrame::OnLoad)
    EVT_MENU(ids::HelpContents, MyFrame::OnHelpContents)
    EVT_MENU(ids::About, MyFrame::OnAbout)
    EVT_LIST_ITEM_SELECTED(ids::InstructionList, MyFrame::OnInstructionSelected)
wxEND_EVENT_TABLE()
// clang-format on

MyFrame::MyFrame(const wxString& title, const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      writes(std::make_unique<FileWrites>(*this)) {
    Settings& settings = settingsStore;
    // Read here, kept by the view controls: the layout to start in is chosen by both files.
    ViewSettings viewPreferences;
    const LayoutKind layout = ChosenLayout(settings, viewPreferences);
    BuildMenus(layout);
    if (!settings.loadReason().empty())
        TellSettingsProblem(
            "The settings file " + SettingsFilePath() + " could not be read (" +
            wxString::FromUTF8(settings.loadReason()) + "); Corvane starts with the default settings" +
            (settings.keepsFile() ? " and leaves the file as it is until you agree to replace it." : "."));
    // Also where the file could not be read: then it is left alone until a setting changes.
    SaveSettings();
    view = ViewState::FromSettings(settings);
    AddLectureMenus();
    sheets = std::make_unique<SaveSheets>(*this);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    TightenNotebookTabs();
    BuildSimulatorPage(notebook);
    editorPage = std::make_unique<EditorPage>(notebook, *this);
    sizer->Add(notebook, 1, wxEXPAND | wxALL, 0);
    sizer->SetMinSize(400, 200);
    SetSizer(sizer);

    simulator->SetLayout(layout);

    viewControls = std::make_unique<ViewControls>(*this, std::move(viewPreferences));
    practicePanel = new PracticePanel(drawingColumn, *this);
    practicePanel->SetKinds(QuestionKindSet(viewControls->settings().practiceKinds));
    drawingColumn->GetSizer()->Add(practicePanel, 0, wxEXPAND);
    ShowPlayPace();

    // The splitters report a drag while it happens, and only a drag; a position
    // they settle on by themselves arrives as a change alone.
    simulatorSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& event) {
        simulatorSashDragged = true;
        event.Skip();
    });

    help = std::make_unique<wxHtmlHelpController>(wxHF_CONTENTS | wxHF_SEARCH, this);
    helpPlacing.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PlaceHelpWindow(); });
    // Once per process: a second frame (the tests build several) must not stack handlers.
    static const bool handlersAdded = [] {
        HelpBookHandler::PutFirst();
        return true;
    }();
    const wxString installedData = InstalledDataFolder();
    const wxString book = HelpBookFile(wxGetCwd(), installedData);
    foundHelpBook = UsableHelpBook(book) && help->AddBook(wxFileName(book), true);
    helpFolder = wxGetCwd();

    static const bool imageHandlersAdded = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)handlersAdded;
    (void)imageHandlersAdded;

    for (const wxImage& image : IconImages()) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    SetIcons(icons);

    wxAcceleratorEntry keys[3];
    keys[0].Set(wxACCEL_CTRL, 'B', ids::FormatBinary);
    keys[1].Set(wxACCEL_CTRL, 'D', ids::FormatDecimal);
    keys[2].Set(wxACCEL_CTRL, 'H', ids::FormatHexadecimal);
    SetAcceleratorTable(wxAcceleratorTable(3, keys));

    SetMinSize(wxSize(640, 480));
    // The panes need more than 450 x 340; GTK complains on standard error about every
    // widget it is made to lay out below its own minimum, so the first layout gets room.
    wxSize client = GetClientSize();
    client.IncTo(sizer->GetMinSize());
    SetClientSize(client);
    Maximize(true);
}

MyFrame::~MyFrame() {
    // The canvas draws the simulator's components: the windows (the help viewer's
    // too) go before the members. Writes still going are stopped first: they show windows.
    writes.reset();
    DestroyChildren();
}

void MyFrame::BuildMenus(LayoutKind chosenLayout) {
    Settings& settings = settingsStore;
    auto* bar = new wxMenuBar;
    SetMenuBar(bar);

    auto* file = new wxMenu;
    bar->Append(file, "&File");
    file->Append(ids::LoadInstructions, "&Load Instructions...", "", wxITEM_NORMAL);
    AddExampleMenu(file, this, ExamplesFolder(wxGetCwd(), InstalledDataFolder()), [this](const wxString& path) {
        Play(false);
        editorPage->LoadFile(path);
    });

    auto* layout = new wxMenu;
    bar->Append(layout, "&Layout");
    // In the order of LayoutKind.
    const std::pair<int, const char*> layouts[] = {{ids::LayoutSimple, "&Simple"},
                                                   {ids::LayoutPipelined, "&Pipelined"},
                                                   {ids::LayoutForwarding, "&Data Forwarding"},
                                                   {ids::LayoutHazard, "Pipelined with &Hazard Detection"}};
    static_assert(std::size(layouts) == LayoutCount);
    for (auto [id, label] : layouts)
        // Choosing the checked layout again rebuilds and restarts too.
        SendEventWhenRechosen(layout->Append(id, label, "", wxITEM_RADIO));
    layout->Check(layouts[int(chosenLayout)].first, true);

    auto* format = new wxMenu;
    bar->Append(format, "&Format");
    format->Append(ids::FormatBinary, "&Binary", "", wxITEM_RADIO);
    format->Append(ids::FormatDecimal, "&Decimal", "", wxITEM_RADIO);
    format->Append(ids::FormatHexadecimal, "&Hexadecimal", "", wxITEM_RADIO);
    if (settings.GetBool(setting::BinaryFormat))
        format->Check(ids::FormatBinary, true);
    else if (settings.GetBool(setting::DecimalFormat))
        format->Check(ids::FormatDecimal, true);
    else if (settings.GetBool(setting::HexadecimalFormat))
        format->Check(ids::FormatHexadecimal, true);

    auto* edit = new wxMenu;
    bar->Append(edit, "&Edit");
    edit->Append(ids::Options, "&Options...", "", wxITEM_NORMAL);

    auto* helpMenu = new wxMenu;
    bar->Append(helpMenu, "&Help");
    helpMenu->Append(ids::HelpContents, "&Contents...", "", wxITEM_NORMAL);
    helpMenu->AppendSeparator();
    helpMenu->Append(ids::About, "&About...", "", wxITEM_NORMAL);
}

void MyFrame::SaveSettings() {
    if (settingsStore.keepsFile()) {
        if (!settingsStore.changedSinceRead() ||
            !MayReplaceUnreadFile(settingsStore.filePath(), "settings", settingsReplaceDeclined))
            return;
        settingsStore.AllowReplacing();
    }
    std::string reason;
    const bool saved = settingsStore.Save(&reason);
    TellSaveResult(saved, settingsSaveFailing, "The settings could not be saved to " + SettingsFilePath(), reason);
}

void MyFrame::TellSaveResult(bool saved, bool& failing, const wxString& what, const std::string& reason) {
    // Once, not at every sash move, menu choice or zoom step that saves again.
    const bool first = !saved && !failing;
    failing = !saved;
    if (first)
        TellSettingsProblem(what + ": " + wxString::FromUTF8(reason) +
                            ". Changes to them last only until Corvane is closed.");
}

bool MyFrame::MayReplaceUnreadFile(const std::string& path, const wxString& what, bool& declined) {
    // A save asked for while the question is open (a sash settling, a second file) waits for its answer.
    if (declined || askingToReplace) return false;
    wxFileName name(wxString::FromUTF8(path));
    name.MakeAbsolute();
    const wxString text = "Corvane could not read " + name.GetFullPath() +
                          " when it started and has left it as it is. Replace it with the current " + what +
                          "?\n\nIf not, changes to the " + what + " last only until Corvane is closed.";
    askingToReplace = true;
    const int answer =
        askReplaceUnreadFile
            ? askReplaceUnreadFile(text)
            : wxMessageDialog(this, text, "Corvane", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION).ShowModal();
    askingToReplace = false;
    declined = answer != wxID_YES;
    return !declined;
}

wxString MyFrame::SettingsFilePath() const {
    wxFileName name(wxString::FromUTF8(settingsStore.filePath()));
    name.MakeAbsolute();
    return name.GetFullPath();
}

void MyFrame::TellSettingsProblem(const wxString& text) {
    // Problems found while the frame is built wait for its messages box and for a shown
    // window, and go into one message box together.
    const bool first = untoldProblems.empty();
    untoldProblems += (first ? "" : "\n\n") + text;
    if (!first) return;
    CallAfter([this] {
        const wxString text = untoldProblems;
        untoldProblems.clear();
        wxStringTokenizer paragraphs(text, "\n", wxTOKEN_STRTOK);
        while (paragraphs.HasMoreTokens()) editorPage->AddNotice(paragraphs.GetNextToken());
        if (showMessage) showMessage(text);
    });
}

void MyFrame::AfterShow() {
    shownOnce = true;
    if (!settingsStore.GetBool(setting::ShowLeftPanel) && simulatorSplitter->IsSplit())
        simulatorSplitter->Unsplit(leftPanel);
    RefreshLists(true);
    RestorePanes();
    ApplyViewOptions();
}

void MyFrame::ChangeLayout(LayoutKind kind) {
    Play(false);
    simulator->SetLayout(kind);
    viewControls->KeepLayout(kind, settingsStore);
    SaveSettings();
    editorPage->SyncInitialData(false);
    canvas->Render();
    RefreshLists(false);
}

void MyFrame::OnLayoutSimple(wxCommandEvent&) { ChangeLayout(LayoutKind::Simple); }
void MyFrame::OnLayoutPipelined(wxCommandEvent&) { ChangeLayout(LayoutKind::Pipelined); }
void MyFrame::OnLayoutForwarding(wxCommandEvent&) { ChangeLayout(LayoutKind::Forwarding); }
void MyFrame::OnLayoutHazard(wxCommandEvent&) { ChangeLayout(LayoutKind::Hazard); }

void MyFrame::ChangeFormat(NumberFormat format) {
    view.options.numberFormat = format;
    // Ctrl+B, Ctrl+D and Ctrl+H reach here without passing the menu, which would
    // otherwise keep its check mark on the old format.
    const int item = format == NumberFormat::Binary    ? ids::FormatBinary
                     : format == NumberFormat::Decimal ? ids::FormatDecimal
                                                       : ids::FormatHexadecimal;
    if (wxMenuBar* bar = GetMenuBar()) bar->Check(item, true);
    Settings& settings = settingsStore;
    settings.SetBool(setting::BinaryFormat, format == NumberFormat::Binary);
    settings.SetBool(setting::DecimalFormat, format == NumberFormat::Decimal);
    settings.SetBool(setting::HexadecimalFormat, format == NumberFormat::Hexadecimal);
    SaveSettings();
    RefreshLists(true);
    ArrangePanes();
}

void MyFrame::OnFormatBinary(wxCommandEvent&) { ChangeFormat(NumberFormat::Binary); }
void MyFrame::OnFormatDecimal(wxCommandEvent&) { ChangeFormat(NumberFormat::Decimal); }
void MyFrame::OnFormatHexadecimal(wxCommandEvent&) { ChangeFormat(NumberFormat::Hexadecimal); }

void MyFrame::PlaceHelpWindow() {
    wxFrame* viewer = help->GetFrame();
    if (!viewer || !drawingPane) return;
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    viewer->SetSize(DiagramPlace(screen, GetScreenRect(), drawingPane->GetScreenRect(), viewer->GetSize(), nullptr));
}

void MyFrame::OnHelpContents(wxCommandEvent&) {
    help->DisplayContents();
    // Beside the main window where the screen has room, else over the drawing's lower right:
    // never over the menu or the buttons, as the diagram window.
    PlaceHelpWindow();
    // A window manager places a window it maps where it likes; it is moved again once that is done.
    helpPlacing.StartOnce(300);
    if (foundHelpBook) return;
    // Without its book the viewer would open empty; say what is missing and where.
    if (wxHtmlHelpWindow* window = help->GetHelpWindow()) window->GetHtmlWindow()->SetPage(HelpMissingPage(helpFolder));
}

void MyFrame::OnAbout(wxCommandEvent&) { wxAboutBox(AboutInfo(), this); }

wxAboutDialogInfo MyFrame::AboutInfo() const {
    wxAboutDialogInfo info;
    info.SetName("Corvane");
    info.SetDescription("Graphical Corvane Simulator.");
    info.AddDeveloper("The Corvane developers");
    wxIcon first;
    first.CopyFromBitmap(wxBitmap(IconImages().front()));
    info.SetIcon(first);
    return info;
}

void MyFrame::OnLoad(wxCommandEvent&) { editorPage->Load(); }
void MyFrame::SyncInitialData(bool fillGrid) { editorPage->SyncInitialData(fillGrid); }
std::vector<int64_t> MyFrame::GridWords() { return editorPage->GridWords(); }
void MyFrame::LoadFile(const wxString& path) { editorPage->LoadFile(path); }
void MyFrame::SaveFile(const wxString& chosenPath) { editorPage->SaveFile(chosenPath); }
wxSplitterWindow* MyFrame::editorSplit() { return editorPage->splitter(); }
wxTextCtrl* MyFrame::programEditor() { return editorPage->programEditor(); }
wxTextCtrl* MyFrame::messagesBox() { return editorPage->messagesBox(); }
wxGrid* MyFrame::dataTable() { return editorPage->dataTable(); }
