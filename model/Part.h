// The base of every class in the part list. A class derives from
// Part<Itself, its drawing base>, writes its behaviour once as compute(Ports&)
// (model/PortAccess.h) and names its Ready inputs; the clock engine runs both
// on its arrays, so no component evaluates itself.
#pragma once

#include "model/PortAccess.h"

template <class Self, class Base = Component>
class Part : public Base {
public:
    using Base::Base;
};
