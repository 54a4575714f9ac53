// The one reader of the netlist tables.
#include <cstring>
#include <stdexcept>
#include <string>

#include "model/PartClasses.h"
#include "sim/layouts/Netlist.h"

namespace {

// The rows' option bits are OR-ed together, so an instance with several rows, such as one from the
// forwarding tables and one the hazard layout adds, gets them all. An instance without a row keeps
// options 0, and every part of a netlist shares its one schedule.
PartSetup setupOf(const Netlist& netlist, const char* instance) {
    PartSetup setup{netlist.schedule, 0};
    for (const PartOptionRow& row : netlist.options)
        if (std::strcmp(row.instance, instance) == 0) setup.options |= row.option;
    return setup;
}

std::unique_ptr<Component> construct(const Netlist& netlist, const ComponentRow& row) {
    // Only PcLine::Yes passes true; No and Fixed both pass false.
    auto part = makePart(row.kind, {setupOf(netlist, row.instance), row.x, row.y, row.width, row.height, row.label,
                                    row.pcLine == PcLine::Yes});
    if (!part) throw std::logic_error(std::string("netlist: unknown component class for ") + row.label);
    return part;
}

// Serves for one build: the result is moved out at the end. It keeps a reference to the netlist,
// which must outlive it.
class Builder {
public:
    explicit Builder(const Netlist& netlist) : netlist(netlist) {}

    BuiltLayout build() {
        // Components come first because settings, wires and taps look them up by instance name.
        for (const ComponentRow& row : netlist.components) {
            if (find(row.instance) != nullptr)
                throw std::logic_error(std::string("netlist: duplicate instance ") + row.instance);
            auto component = construct(netlist, row);
            component->setStage(row.stage);
            // The raw pointer stays good after the move below, which hands over ownership without
            // moving the component itself.
            remember(row.instance, component.get());
            built.components.push_back(std::move(component));
        }
        for (const PortSettingRow& row : netlist.settings) apply(row);
        for (const WireRow& row : netlist.wires) wire(row);
        for (const TapRow& row : netlist.taps) {
            // Called only for their checks: they throw on a wrong port before the tap is made.
            portOf(row.from, row.fromPort, true);
            portOf(row.to, row.toPort, false);
            named(row.from).tap(row.fromPort, named(row.to), row.toPort);
        }
        // A member is not moved implicitly on return, and the unique_ptrs in it rule out a copy.
        return std::move(built);
    }

private:
    // Relies on built.components[i] coming from netlist.components[i]. The bound is what is built
    // so far, so during the component loop only earlier rows are found, which is what the
    // duplicate check needs.
    Component* find(const char* instance) const {
        for (size_t i = 0; i < built.components.size(); ++i)
            if (std::strcmp(netlist.components[i].instance, instance) == 0) return built.components[i].get();
        return nullptr;
    }

    Component& named(const char* instance) const {
        Component* c = find(instance);
        if (!c) throw std::logic_error(std::string("netlist: no component named ") + instance);
        return *c;
    }

    // Also refuses a port of the wrong direction, so a wire row with its ends swapped throws
    // instead of connecting.
    Link& portOf(const char* instance, int index, bool output) const {
        Link* port = named(instance).port(index);
        if (!port || port->isOutput() != output)
            throw std::logic_error(std::string("netlist: ") + instance + " has no " + (output ? "output" : "input") +
                                   " port " + std::to_string(index));
        return *port;
    }

    template <class T>
    T* as(Component* c, const char* instance) const {
        auto* typed = dynamic_cast<T*>(c);
        if (!typed) throw std::logic_error(std::string("netlist: ") + instance + " has the wrong class");
        return typed;
    }

    // An instance that a layout does not have leaves its pointer null, so users of BuiltLayout
    // must expect that. Only the three memories have their class checked.
    void remember(const char* instance, Component* c) {
        const std::string n = instance;
        if (n == "pc")
            built.pc = c;
        else if (n == "branchGate")
            built.branchGate = c;
        else if (n == "ifId")
            built.ifId = c;
        else if (n == "idEx")
            built.idEx = c;
        else if (n == "exMem")
            built.exMem = c;
        else if (n == "memWb")
            built.memWb = c;
        else if (n == "instructionMemory")
            built.instructionMemory = as<Memory>(c, instance);
        else if (n == "registers")
            built.registers = as<Memory>(c, instance);
        else if (n == "dataMemory")
            built.dataMemory = as<Memory>(c, instance);
    }

    void apply(const PortSettingRow& row) {
        Component& c = named(row.instance);
        Link* port = c.port(row.port);
        if (!port)
            throw std::logic_error(std::string("netlist: ") + row.instance + " has no port " +
                                   std::to_string(row.port));
        switch (row.setting) {
        case PortSetting::BitField:
            if (port->isOutput())
                throw std::logic_error(std::string("netlist: bit field on an output of ") + row.instance);
            // For a bit field, a is the low bit and b the count: a = 16, b = 5 selects bits 16 to
            // 20.
            c.setBitRange(row.port, int(row.a), row.b);
            break;
        case PortSetting::StoredValue: c.setPortValue(row.port, row.a); break;
        case PortSetting::Constant:
            c.setPortValue(row.port, row.a);
            c.setDefaultValid(row.port, true);
            break;
        case PortSetting::ControlLine: c.setPortControl(row.port, true); break;
        }
    }

    void wire(const WireRow& row) {
        portOf(row.from, row.fromPort, true);
        portOf(row.to, row.toPort, false);
        Component& from = named(row.from);
        Component& to = named(row.to);
        from.connect(row.fromPort, to, row.toPort);
        // The activity flags go on the source port, one per mnemonic bit: LW | ADDI sets two.
        // Flags are only set here, so a second wire from the same port would add its kinds.
        for (int kind = 0; kind < MnemonicCount; ++kind)
            if (row.active & (1u << kind)) from.setActiveFor(row.fromPort, kind, true);
        // The route is kept at the destination port, with its points added in table order.
        for (const Point& p : row.route) to.addWaypoint(row.toPort, p.x, p.y);
    }

    const Netlist& netlist;
    BuiltLayout built;
};

}  // namespace

const Netlist& netlistFor(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Pipelined: return pipelinedNetlist();
    case LayoutKind::Forwarding: return forwardingNetlist();
    case LayoutKind::Hazard: return hazardNetlist();
    case LayoutKind::Simple: break;
    }
    return simpleNetlist();
}

BuiltLayout buildNetlist(const Netlist& netlist, int firstId) {
    // The pointers in the result outlive the temporary Builder, since the components are owned by
    // the result.
    BuiltLayout built = Builder(netlist).build();
    for (auto& c : built.components) c->id = firstId++;
    return built;
}

PartSetup layoutSetup(LayoutKind kind, ComponentKind part) {
    const Netlist& netlist = netlistFor(kind);
    // The first row of the kind in table order decides; a later part of the same kind with other
    // options is not considered.
    for (const ComponentRow& row : netlist.components)
        if (row.kind == part) return setupOf(netlist, row.instance);
    return {netlist.schedule, 0};
}
