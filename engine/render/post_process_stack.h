#pragma once
// The camera's post-processing: bloom from the bright parts of the picture, exposure and a filmic
// tone curve, the scene's colour grade (RenderSettings: gradeTint, gradeSaturation, gradeContrast),
// a vignette and a cheap edge smoothing pass. It sits on the camera's object and works on the whole
// 3D picture (the weapon overlay included) before the UI is drawn. Switched off (or absent) the
// renderer takes its plain path and the stack costs nothing.
//
//   {"type": "PostProcessStack", "bloomThreshold": 0.85, "bloomIntensity": 0.8, "vignette": 0.35}
#include "engine/core/component.h"
#include "engine/data/schema.h"

namespace engine {

class Camera;

class PostProcessStack : public Component {
public:
    float bloomThreshold = 0.8f;  // brightness (0..4) above which a pixel glows
    float bloomIntensity = 0.8f;  // how much of the glow is added back, 0..4
    float bloomRadius = 1;        // spread of the glow, 0.25..4 (in quarter-resolution texels)
    float exposure = 1;           // multiplies the picture before the tone curve, 0.1..8
    bool toneMapping = true;      // filmic curve; off: the picture is only clamped
    float vignette = 0.3f;        // darkening of the corners, 0..1
    bool antiAliasing = true;     // smoothing of high-contrast edges

    static void Describe(Schema<PostProcessStack>& s);

    // The enabled stack on a camera's object, or null.
    static PostProcessStack* On(const Camera* camera);

    void OnEnable() override;
    void OnDisable() override;
    ~PostProcessStack() override;

    int listSlot_ = -1;  // render system bookkeeping
};

}  // namespace engine
