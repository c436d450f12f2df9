#include "engine/nav/surface.hpp"

namespace eng {

ENG_REGISTER(NavMeshSurface)

void NavMeshSurface::Reflect(ClassBuilder<NavMeshSurface>& c) {
    // The settings live in the base struct; naming the type lets each member pointer
    // convert to one of NavMeshSurface.
    using S = NavMeshSurface;
    c.field<float>("agentRadius", &S::agentRadius)
        .field<float>("agentHeight", &S::agentHeight)
        .field<float>("agentClimb", &S::agentClimb)
        .field<float>("agentSlope", &S::agentSlope)
        .field<float>("cellSize", &S::cellSize)
        .field<float>("cellHeight", &S::cellHeight)
        .field<int>("tileSize", &S::tileSize)
        .field<float>("minRegionArea", &S::minRegionArea)
        .field<float>("mergeRegionArea", &S::mergeRegionArea)
        .field<float>("maxEdgeLength", &S::maxEdgeLength)
        .field<float>("maxEdgeError", &S::maxEdgeError)
        .field<float>("detailSampleDistance", &S::detailSampleDistance)
        .field<float>("detailMaxError", &S::detailMaxError)
        .field<NavPartition>("partition", &S::partition)
        .field("layerMask", &S::layerMask);
}

} // namespace eng
