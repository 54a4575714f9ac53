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
    const std::string& displayName() const { return name; }
    std::string valueText(NumberFormat format) const;
    void addWaypoint(double x, double y) { waypoints.push_back({x, y}); }
    void setActiveFor(int key, bool flag);
    bool isActiveFor(int kind) const;

    bool defaultValid = false;
    bool signed16 = false;
    Bound<uint64_t> storedValue{0};  // a simulator keeps it in its value arrays
    std::array<bool, MnemonicCount> activeFor{};
    bool isOutput;
    bool showLabel;
    bool isControl;
    bool isPcPath;
    PortSide side;
    double fx, fy;
    double labelDx, labelDy;
    std::string name;
    std::vector<Point> waypoints;
    int index;
    Component* owner;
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

    OutputLink* source = nullptr;
    bool connected = false;
    int lowBit = 0;
    int bitCount = 32;
};

class OutputLink final : public Link {
public:
    OutputLink(int index, Component* owner, double fx, double fy, PortSide side, std::string name, bool isControl,
               bool isPcPath, bool showLabel, double labelDx, double labelDy);

    bool isValid() const override;
    uint64_t value() const override;
    bool isConnected() const override { return !targets.empty(); }
    void connectTo(InputLink& input);

    std::vector<InputLink*> targets;
};
