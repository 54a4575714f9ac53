// The process-wide store of the user's preferences and its file "corvane.conf".
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>

// A settings colour: four 8-bit channels.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

using SettingId = int;

// Setting identifiers; 1..12 also key the drawing's colour table.
namespace setting {
inline constexpr SettingId ComponentColour = 1;
inline constexpr SettingId PipeRegColour = 2;
inline constexpr SettingId Stage1Colour = 3;
inline constexpr SettingId Stage2Colour = 4;
inline constexpr SettingId Stage3Colour = 5;
inline constexpr SettingId Stage4Colour = 6;
inline constexpr SettingId Stage5Colour = 7;
inline constexpr SettingId TextColour = 8;
inline constexpr SettingId FadeColour = 9;
inline constexpr SettingId BorderColour = 10;
inline constexpr SettingId InactiveLinkColour = 11;
inline constexpr SettingId BackgroundColour = 12;
inline constexpr SettingId ShowLeftPanel = 13;
inline constexpr SettingId ShowInstructionsInFields = 14;
inline constexpr SettingId ShowSimpleLayout = 15;
inline constexpr SettingId ShowPipelineLayout = 16;
inline constexpr SettingId ShowForwardingLayout = 17;
inline constexpr SettingId ShowControlLines = 18;
inline constexpr SettingId ShowPcLines = 19;
inline constexpr SettingId ShowPopups = 20;
inline constexpr SettingId HighlightSingleInstruction = 21;
inline constexpr SettingId ShowBoldDataLines = 22;
inline constexpr SettingId BinaryFormat = 23;
inline constexpr SettingId DecimalFormat = 24;
inline constexpr SettingId HexadecimalFormat = 25;
inline constexpr SettingId SimulatorSashPos = 26;
inline constexpr SettingId EditorSashPos = 27;
inline constexpr SettingId Last = 27;
}  // namespace setting

class Settings {
public:
    static constexpr const char* FileName = "corvane.conf";

    // A store on a path (the window's is FileName in the working folder, owned by the
    // main frame). Reads the file when it exists, over the defaults; a file that is not a
    // regular one or holds more than SettingsFileLimit (64 KiB) leaves the defaults.
    explicit Settings(std::string path);

    // Why the file could not be read, as a sentence to show; empty when it was read or
    // did not exist.
    const std::string& loadProblem() const { return problem; }

    // A file that is there but could not be read whole (too large, unreadable, not a regular
    // file) may hold what the user wants to keep: Save leaves it as it is until
    // AllowReplacing gives the user's word.
    bool keepsFile() const { return keep; }
    void AllowReplacing() { keep = false; }
    // Whether any setting differs from what the file gave at start (the defaults when it gave nothing).
    bool changedSinceRead() const { return Text() != textAtStart; }

    Rgba GetColour(SettingId id) const;
    void SetColour(SettingId id, Rgba colour);
    bool GetBool(SettingId id) const;
    void SetBool(SettingId id, bool value);
    int GetInt(SettingId id) const;
    void SetInt(SettingId id, int value);

    // Writes the whole file atomically; false when it could not be written, with
    // the system's reason when reason is given, or when the file is kept (keepsFile).
    bool Save(std::string* reason = nullptr) const;
    // The reason alone (the system's, or why the file was not taken), for a front end
    // that names the file its own way.
    const std::string& loadReason() const { return readReason; }
    const std::string& filePath() const { return path; }

    // Back to the built-in defaults, then entries of the stream over them.
    void ResetToDefaults();
    void Read(std::istream& in);

    // The file's text as Save writes it.
    std::string Text() const;

    static bool IsColour(SettingId id);
    static bool IsInteger(SettingId id);
    static const char* KeyName(SettingId id);  // "" for 0 and unknown ids

private:
    std::string path;
    std::string problem, readReason;
    bool keep = false;
    std::string textAtStart;
    std::array<Rgba, setting::Last + 1> colours{};
    std::array<bool, setting::Last + 1> bools{};
    std::array<int, setting::Last + 1> ints{};
};
