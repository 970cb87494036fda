/*
 * Checks link indices against the node list and registers both arrays by name.
 */
#include "level/RoadGraph.h"

namespace ah {

bool RoadGraph::IsValid() const {
    if (Links.Length() % 2 != 0) return false;
    // Empty Links pass; with 3 nodes, index 3 fails.
    for (int i : Links)
        if (i < 0 || i >= Nodes.Length()) return false;
    return true;
}

void RoadGraph::Reflect(TypeBuilder<RoadGraph>& t) {
    t.Field<&RoadGraph::Nodes>("Nodes").Field<&RoadGraph::Links>("Links");
}

}  // namespace ah
