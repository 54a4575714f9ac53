// Five-stage pipeline with the forwarding unit (the tables are in ForwardingTables.h).
#include "sim/layouts/CarriedTaps.h"
#include "sim/layouts/ForwardingTables.h"

using namespace forwarding_tables;

CORVANE_CHECK_PART_COUNTS(forwardingComponents);

const Netlist& forwardingNetlist() {
    static const Netlist netlist{forwardingComponents,    forwardingSettings, forwardingWires,
                                 carried_taps::pipelined, &PipelinedSchedule, forwardingOptions};
    return netlist;
}
