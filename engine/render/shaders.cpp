/*
 * Joins input tables and a shader body into one GLSL source string.
 */
#include "engine/render/shaders.h"

namespace engine::shaders {

std::string VertexSource(std::initializer_list<std::span<const Input>> inputs, const char* body) {
    // GLSL ES needs the version directive first, before any layout line.
    std::string text = "#version 300 es\n";
    for (std::span<const Input> list : inputs)
        for (const Input& in : list)
            text += "layout(location = " + std::to_string(in.location) + ") in " + in.declaration + ";\n";
    return text + body;
}

}  // namespace engine::shaders
