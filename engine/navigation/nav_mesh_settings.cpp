/*
 * Reads the navigation settings out of a scene's JSON, putting defaults in place of bad values and
 * collecting error messages instead of stopping. FromScene looks up the "navigation" object inside
 * the scene settings and passes it to Read. Read fills a copy through the field table set up in
 * Describe, checks the numbers, and stores the copy at the end.
 */
#include "engine/navigation/nav_mesh_settings.h"

#include <nlohmann/json.hpp>

#include "engine/data/scene_manager.h"

namespace engine {

// These names are the JSON keys. Read repeats them for its error messages, so a renamed key has to
// change in both places.
void NavMeshSettings::Describe(Schema<NavMeshSettings>& s) {
    s.Field("agentRadius", &NavMeshSettings::agentRadius)
        .Field("agentHeight", &NavMeshSettings::agentHeight)
        .Field("agentClimb", &NavMeshSettings::agentClimb)
        .Field("agentSlope", &NavMeshSettings::agentSlope)
        .Field("cellSize", &NavMeshSettings::cellSize)
        .Field("cellHeight", &NavMeshSettings::cellHeight)
        .Field("minRegionArea", &NavMeshSettings::minRegionArea)
        .Field("mergeRegionArea", &NavMeshSettings::mergeRegionArea)
        .Field("edgeMaxLength", &NavMeshSettings::edgeMaxLength)
        .Field("edgeMaxError", &NavMeshSettings::edgeMaxError)
        .Field("detailSampleDistance", &NavMeshSettings::detailSampleDistance)
        .Field("detailSampleMaxError", &NavMeshSettings::detailSampleMaxError)
        .Field("partition", &NavMeshSettings::partition)
        .Field("tileSize", &NavMeshSettings::tileSize)
        .Field("queryExtents", &NavMeshSettings::queryExtents);
}

void NavMeshSettings::Read(const Json& j, ReadContext& ctx) {
    // Anything but an object is reported and leaves the present settings as they were.
    if (!j.is_object()) {
        ctx.Error("expected an object of navigation settings, found " + std::string(j.type_name()));
        return;
    }
    const NavMeshSettings defaults;
    // All reading and checking happens on this copy; *this changes only in the final assignment.
    NavMeshSettings read = *this;
    SchemaOf<NavMeshSettings>().ReadFields(&read, j, ctx);

    // A value out of range keeps the default, so that a bad scene still bakes something sane.
    auto range = [&](const char* key, float NavMeshSettings::*field, float lo, float hi, const char* what) {
        const float v = read.*field;
        // Both limits are allowed values. NaN fails both comparisons and so ends up as the default
        // too.
        if (v >= lo && v <= hi) return;
        // The segment has to be alive when the error is raised, so that the message can name the
        // key.
        ReadContext::Segment seg(ctx, key);
        ctx.Error(std::string("must be ") + what + ", found " + std::to_string(v));
        read.*field = defaults.*field;
    };
    // Each call checks one field by itself: an agentSlope of 95 is reported and reset, while the
    // other fields keep what was read.
    range("agentRadius", &NavMeshSettings::agentRadius, 0, 5, "0..5 metres");
    range("agentHeight", &NavMeshSettings::agentHeight, 0.05f, 20, "0.05..20 metres");
    range("agentClimb", &NavMeshSettings::agentClimb, 0, 10, "0..10 metres");
    range("agentSlope", &NavMeshSettings::agentSlope, 0, 89, "0..89 degrees");
    range("cellSize", &NavMeshSettings::cellSize, 0.05f, 2, "0.05..2 metres");
    range("cellHeight", &NavMeshSettings::cellHeight, 0.02f, 1, "0.02..1 metres");
    range("minRegionArea", &NavMeshSettings::minRegionArea, 0, 1e6f, "0 or more square metres");
    range("mergeRegionArea", &NavMeshSettings::mergeRegionArea, 0, 1e6f, "0 or more square metres");
    range("edgeMaxLength", &NavMeshSettings::edgeMaxLength, 0, 1e4f, "0 or more metres");
    range("edgeMaxError", &NavMeshSettings::edgeMaxError, 0, 100, "0..100 metres");
    range("detailSampleDistance", &NavMeshSettings::detailSampleDistance, 0, 1e4f, "0 or more metres");
    range("detailSampleMaxError", &NavMeshSettings::detailSampleMaxError, 0, 100, "0..100 metres");
    // 0 is a legal value outside the range, so this check cannot use the helper above: 0 and 8
    // pass, 4 is reported and reset.
    if (read.tileSize != 0 && !(read.tileSize >= 8 && read.tileSize <= 1000)) {
        ReadContext::Segment seg(ctx, "tileSize");
        ctx.Error("must be 0 (one piece) or 8..1000 metres, found " + std::to_string(read.tileSize));
        read.tileSize = defaults.tileSize;
    }
    // One bad component resets all three, so the extents are never a mix of read and default
    // values.
    if (!(read.queryExtents.x > 0 && read.queryExtents.y > 0 && read.queryExtents.z > 0)) {
        ReadContext::Segment seg(ctx, "queryExtents");
        ctx.Error("every half extent must be above 0 metres");
        read.queryExtents = defaults.queryExtents;
    }
    *this = read;
}

NavMeshSettings NavMeshSettings::FromScene(const SceneDocument& doc, std::vector<std::string>& errors) {
    NavMeshSettings s;
    const Json* settings = doc.settings();
    // A scene without settings, or without a navigation entry below, gets the defaults and no
    // error.
    if (!settings || !settings->is_object()) return s;
    auto nav = settings->find("navigation");
    if (nav == settings->end()) return s;
    ReadContext ctx(doc.file);
    ctx.module = "navigation";
    ReadContext::Segment a(ctx, "settings");
    ReadContext::Segment b(ctx, "navigation");
    s.Read(*nav, ctx);
    // Messages are added after those already in the caller's list. The settings are returned
    // either way, so the caller has to look at errors to learn of a problem.
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    return s;
}

}  // namespace engine
