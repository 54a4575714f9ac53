// The one evaluate of every class in the part list: its behaviour on its own
// ports (model/PortAccess.h), then the activity step on its Ready inputs. A
// class derives from Part<Itself, its drawing base> and writes compute(Ports&).
#pragma once

#include "model/PortAccess.h"

template <class Self, class Base = Component>
class Part : public Base {
public:
    using Base::Base;

    void evaluate() override {
        static_cast<Self*>(this)->compute(OwnPorts(*this));
        this->activateWhenReady(Self::Ready);
    }
};
