// Ports: the ends of wires. A wire is an output port's target entry plus
// the route stored on the input port it arrives at.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Bound.h"
#include "model/Types.h"

class Component;
class OutputLink;

struct Point {
    double x = 0, y = 0;
};

class Link {
public:
    Link(int index, Component* owner, double fx, double fy, PortSide side, std::string name, bool isControl,
         bool isPcPath, bool showLabel, double labelDx, double labelDy, bool isOutput);
    virtual ~Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    virtual bool isValid() const = 0;
    virtual uint64_t value() const = 0;
    virtual void setBitRange(int lowBit, int bitCount);
    virtual bool isConnected() const = 0;

    int anchorX() const;
    int anchorY() const;
    int hitBound(int edge) const;  // 0 top, 1 bottom, 2 left, 3 right
    // Strictly inside the hit box.
    bool hits(int px, int py) const;
    const std::string& displayName() const { return portName; }
    std::string valueText(NumberFormat format) const;
    void addWaypoint(double x, double y) { route.push_back({x, y}); }
    void setActiveFor(int key, bool flag);
    bool isActiveFor(int kind) const;

    // The raw value the port holds: an output's value, or what an input latched (before its bit field).
    uint64_t storedValue() const { return stored; }
    bool defaultValid() const { return validUnconnected; }
    bool isSigned16() const { return signed16; }
    bool isOutput() const { return outputFlag; }
    bool showsLabel() const { return labelShown; }
    bool isControl() const { return controlFlag; }
    bool isPcPath() const { return pcPathFlag; }
    PortSide side() const { return portSide; }
    double fx() const { return fracX; }
    double fy() const { return fracY; }
    double labelDx() const { return labelOffsetX; }
    double labelDy() const { return labelOffsetY; }
    const std::vector<Point>& waypoints() const { return route; }
    int index() const { return portIndex; }
    const Component* owner() const { return ownerComponent; }

    // Preparing a clock moves the stored value, once, into its value arrays
    // (model/Bound.h) and counts in writes every change made to it through the port.
    void bindValueTo(uint64_t* slot, uint64_t* writes) { stored.bindTo(slot, writes); }

protected:
    void store(uint64_t value) { stored = value; }

private:
    // What the model changes after construction goes through its owner's operations.
    friend class Component;
    void setDefaultValid(bool flag) { validUnconnected = flag; }
    void setSigned16(bool flag) { signed16 = flag; }
    void setControl(bool flag) { controlFlag = flag; }
    void rename(std::string name) { portName = std::move(name); }

    bool validUnconnected = false;
    bool signed16 = false;
    Bound<uint64_t> stored{0};
    std::array<bool, MnemonicCount> activeFor{};
    bool outputFlag;
    bool labelShown;
    bool controlFlag;
    bool pcPathFlag;
    PortSide portSide;
    double fracX, fracY;
    double labelOffsetX, labelOffsetY;
    std::string portName;
    std::vector<Point> route;
    int portIndex;
    Component* ownerComponent;
};

class InputLink final : public Link {
public:
    InputLink(int index, Component* owner, double fx, double fy, PortSide side, std::string name, bool isControl,
              bool isPcPath, bool showLabel, double labelDx, double labelDy, int lowBit, int bitCount);

    bool isValid() const override;
    uint64_t value() const override;
    void setBitRange(int lowBit, int bitCount) override;
    bool isConnected() const override { return connected; }
    void pullFromSource();
    // The output this input is wired to, or null.
    const OutputLink* source() const { return driver; }
    int lowBit() const { return low; }
    int bitCount() const { return bits; }

private:
    friend class OutputLink;  // connecting sets both ends
    OutputLink* driver = nullptr;
    bool connected = false;
    int low = 0;
    int bits = 32;
};

class OutputLink final : public Link {
public:
    OutputLink(int index, Component* owner, double fx, double fy, PortSide side, std::string name, bool isControl,
               bool isPcPath, bool showLabel, double labelDx, double labelDy);

    bool isValid() const override;
    uint64_t value() const override;
    bool isConnected() const override { return !wired.empty(); }
    void connectTo(InputLink& input);
    // The input reads this output, but is none of its targets.
    void tap(InputLink& input);
    const std::vector<const InputLink*>& targets() const { return wired; }

private:
    std::vector<const InputLink*> wired;
};
