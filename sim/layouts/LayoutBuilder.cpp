// The one reader of the netlist tables.
#include <cstring>
#include <stdexcept>
#include <string>

#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/AndGate.h"
#include "model/DataMemory.h"
#include "model/EXMEMReg.h"
#include "model/Forwarding.h"
#include "model/IDEXReg.h"
#include "model/IFIDReg.h"
#include "model/InstructionMemory.h"
#include "model/MEMWBReg.h"
#include "model/MainControl.h"
#include "model/MainControlPipelined.h"
#include "model/Mux.h"
#include "model/Mux3.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "model/ShiftLeft2.h"
#include "model/SignExtend.h"
#include "sim/layouts/Netlist.h"

namespace {

std::unique_ptr<Component> construct(const ComponentRow& row, LayoutKind layout) {
    const bool pcLine = row.pcLine == PcLine::Yes;
    const double x = row.x, y = row.y, w = row.width, h = row.height;
    const std::string name = row.label;
    switch (row.kind) {
    case ComponentKind::PC: return std::make_unique<PC>(layout, x, y, w, h, name);
    case ComponentKind::InstructionMemory: return std::make_unique<InstructionMemory>(x, y, w, h, name);
    case ComponentKind::Registers: return std::make_unique<Registers>(layout, x, y, w, h, name);
    case ComponentKind::DataMemory: return std::make_unique<DataMemory>(layout, x, y, w, h, name);
    case ComponentKind::Mux: return std::make_unique<Mux>(x, y, w, h, name, pcLine);
    case ComponentKind::Mux3: return std::make_unique<Mux3>(x, y, w, h, name);
    case ComponentKind::ALU: return std::make_unique<ALU>(x, y, w, h, name, pcLine);
    case ComponentKind::AndGate: return std::make_unique<AndGate>(x, y, w, h, name, pcLine);
    case ComponentKind::MainControl: return std::make_unique<MainControl>(layout, x, y, w, h, name);
    case ComponentKind::MainControlPipelined: return std::make_unique<MainControlPipelined>(layout, x, y, w, h, name);
    case ComponentKind::ALUControl: return std::make_unique<ALUControl>(x, y, w, h, name);
    case ComponentKind::SignExtend: return std::make_unique<SignExtend>(x, y, w, h, name);
    case ComponentKind::ShiftLeft2: return std::make_unique<ShiftLeft2>(x, y, w, h, name, pcLine);
    case ComponentKind::IFIDReg: return std::make_unique<IFIDReg>(layout, x, y, w, h, name);
    case ComponentKind::IDEXReg: return std::make_unique<IDEXReg>(layout, x, y, w, h, name);
    case ComponentKind::EXMEMReg: return std::make_unique<EXMEMReg>(layout, x, y, w, h, name);
    case ComponentKind::MEMWBReg: return std::make_unique<MEMWBReg>(layout, x, y, w, h, name);
    case ComponentKind::Forwarding: return std::make_unique<Forwarding>(x, y, w, h, name);
    case ComponentKind::Node: return std::make_unique<Node>(x, y, w, h, name);
    case ComponentKind::Other: break;
    }
    throw std::logic_error("netlist: unknown component class for " + name);
}

class Builder {
public:
    Builder(const Netlist& netlist, LayoutKind layout) : netlist(netlist), layout(layout) {}

    BuiltLayout build() {
        for (const ComponentRow& row : netlist.components) {
            if (find(row.instance) != nullptr)
                throw std::logic_error(std::string("netlist: duplicate instance ") + row.instance);
            auto component = construct(row, layout);
            component->setStage(row.stage);
            remember(row.instance, component.get());
            built.components.push_back(std::move(component));
        }
        for (const PortSettingRow& row : netlist.settings) apply(row);
        for (const WireRow& row : netlist.wires) wire(row);
        return std::move(built);
    }

private:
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
        for (int kind = 0; kind < MnemonicCount; ++kind)
            if (row.active & (1u << kind)) from.setActiveFor(row.fromPort, kind, true);
        for (const Point& p : row.route) to.addWaypoint(row.toPort, p.x, p.y);
    }

    const Netlist& netlist;
    LayoutKind layout;
    BuiltLayout built;
};

}  // namespace

const Netlist& netlistFor(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Pipelined: return pipelinedNetlist();
    case LayoutKind::Forwarding: return forwardingNetlist();
    case LayoutKind::Simple: break;
    }
    return simpleNetlist();
}

BuiltLayout buildNetlist(const Netlist& netlist, LayoutKind kind) { return Builder(netlist, kind).build(); }
