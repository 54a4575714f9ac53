// IF/ID: the fetched instruction word and PC + 4.
#pragma once

#include <string>

#include "model/PipelineRegister.h"

class IFIDReg : public PipelineRegister {
public:
    IFIDReg(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void evaluate() override;
};
