/*
 * Records what would be drawn instead of drawing it. beginFrame() opens a record, drawView() and
 * drawOverlay() fill it, and endFrame() publishes it as the last frame. Views drawn outside that
 * pair go to a separate list that keeps growing.
 */
#include "engine/render/null_renderer.hpp"

namespace eng::render {

NullRenderer::NullRenderer(const WindowOptions& options, int refreshRate, bool recordViews)
    : window_{options.width, options.height}, render_{options.width, options.height},
      display_{options.width, options.height, refreshRate}, fullscreen_(options.fullscreen),
      recordViews_(recordViews) {}

Status NullRenderer::setFullscreen(bool on) {
    fullscreen_ = on;
    return Status::Ok();
}

// Stores counts, the target's name and the filters, with no pointer to the view or its target, so
// the record can outlive both.
NullRenderer::ViewRecord NullRenderer::record(const View& v) {
    return {v.target ? v.target->name : std::string(),
            v.cameraDepth,
            v.meshes.size(),
            v.quads.size(),
            v.lights.size(),
            v.worldLists.size(),
            v.filters};
}

void NullRenderer::beginFrame() {
    current_ = {};
    inFrame_ = true;
}

void NullRenderer::drawView(const View& v) {
    if (inFrame_)
        current_.views.push_back(record(v));
    else
        offFrame_.push_back(record(v));
}

void NullRenderer::drawOverlay(const std::vector<const DrawList2D*>& lists) {
    for (const DrawList2D* l : lists) {
        current_.overlaySortOrders.push_back(l->sortOrder);
        current_.overlayQuads += l->quads.size();
    }
}

void NullRenderer::endFrame() {
    last_ = std::move(current_);
    // Moving leaves plain counters such as overlayQuads at their old values, hence the explicit
    // reset.
    current_ = {};
    inFrame_ = false;
    ++frames_;
}

Result<Image2D> NullRenderer::readFrame() {
    return Status::Error(
        "the headless renderer keeps no pixels; run with a window for screenshots");
}

} // namespace eng::render
