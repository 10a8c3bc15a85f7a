/*
 * Builds a scene's look from the "render" object of its settings, starting from the defaults so
 * that absent keys keep them. The schema fills the fields one by one, then the fog distances are
 * checked against each other, which a range on a single field cannot express.
 */
#include "engine/render/render_settings.h"

#include <nlohmann/json.hpp>

#include "engine/data/scene_manager.h"

namespace engine {

void RenderSettings::Describe(Schema<RenderSettings>& s) {
    s.Field("ambient", &RenderSettings::ambient)
        .Field("ambientGround", &RenderSettings::ambientGround)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("skyTop", &RenderSettings::skyTop)
        .Field("skyHorizon", &RenderSettings::skyHorizon)
        .Field("gradeTint", &RenderSettings::gradeTint)
        .Field("gradeSaturation", &RenderSettings::gradeSaturation)
        .Range(0, 2)
        .Field("gradeContrast", &RenderSettings::gradeContrast)
        .Range(0.5, 2);
}

RenderSettings ReadRenderSettings(const SceneDocument& doc, ReadContext& ctx) {
    RenderSettings r;
    const Json* settings = doc.settings();
    if (!settings) return r;
    const Json* render = json::Find(*settings, "render");
    if (!render) return r;
    ReadContext::Segment s1(ctx, "settings");
    ReadContext::Segment s2(ctx, "render");
    if (!render->is_object()) {
        ctx.Error("expected an object of render settings");
        return r;
    }
    SchemaOf<RenderSettings>().ReadFields(&r, *render, ctx);
    if (r.fogStart < 0) {
        ReadContext::Segment s(ctx, "fogStart");
        ctx.Error("must be 0 or more");
    }
    // Written as a negation so that NaN fails too. A scene that sets only fogStart to 200 meets
    // the default fogEnd of 150: the error is reported and fogEnd becomes 201, which keeps the
    // fog's span above zero.
    if (!(r.fogEnd > r.fogStart)) {
        ReadContext::Segment s(ctx, "fogEnd");
        ctx.Error("must be beyond fogStart");
        r.fogEnd = r.fogStart + 1;
    }
    return r;
}

}  // namespace engine
