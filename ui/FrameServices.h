// What a part of the window may ask of the frame it sits in: the one simulator, the
// file writes, and the redraws that follow a change. The parts hold this, never the frame.
#pragma once

class FileWrites;
class Simulator;

class FrameServices {
public:
    virtual Simulator& simulation() = 0;
    virtual FileWrites& fileWrites() = 0;
    // Play started or paused; the parts pause it before they change the program.
    virtual void Play(bool start) = 0;
    // A new program in the simulator: the selection back to its first row, the drawing
    // and the lists shown again.
    virtual void ShowParsedProgram() = 0;
    virtual void RefreshLists(bool rebuild) = 0;
    // The sashes kept or restored, the columns fitted to them.
    virtual void ArrangePanes() = 0;
    // Whether the sashes have been put where the settings say.
    virtual bool panesRestored() const = 0;

protected:
    ~FrameServices() = default;
};
