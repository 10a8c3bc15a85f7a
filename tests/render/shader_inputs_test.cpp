// The vertex programs' inputs: written from their lists, with locations GL ES 3.0 can give. Checked
// without GL, so a machine where the drawing tests are skipped still catches a clash.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/shaders.h"

namespace {
using engine::shaders::Input;

struct Program {
    const char* name;
    std::vector<std::span<const Input>> inputs;
    const char* body;
    std::string source;  // as the renderer writes it
};

std::vector<Program> Programs() {
    namespace s = engine::shaders;
    using s::VertexSource;
    return {
        {"lit",
         {s::kMeshVertexInputs, s::kInstanceInputs},
         s::kLitVertexBody,
         VertexSource({s::kMeshVertexInputs, s::kInstanceInputs}, s::kLitVertexBody)},
        {"depth",
         {s::kMeshVertexInputs, s::kInstanceInputs},
         s::kDepthVertexBody,
         VertexSource({s::kMeshVertexInputs, s::kInstanceInputs}, s::kDepthVertexBody)},
        {"particle",
         {s::kParticleInputs},
         s::kParticleVertexBody,
         VertexSource({s::kParticleInputs}, s::kParticleVertexBody)},
        {"ui", {s::kUiInputs}, s::kUiVertexBody, VertexSource({s::kUiInputs}, s::kUiVertexBody)},
        {"water", {s::kWaterInputs}, s::kWaterVertexBody, VertexSource({s::kWaterInputs}, s::kWaterVertexBody)},
    };
}

TEST(ShaderInputs, EachProgramsInputsHaveLocationsOfTheirOwnAndAreWrittenInOrder) {
    constexpr unsigned kMinVertexAttribs = 16;  // what every GL ES 3.0 device offers
    for (const Program& p : Programs()) {
        SCOPED_TRACE(p.name);
        std::set<unsigned> seen;
        std::string expected = "#version 300 es\n";
        for (std::span<const Input> list : p.inputs)
            for (const Input& in : list) {
                EXPECT_TRUE(seen.insert(in.location).second) << in.declaration << " shares location " << in.location;
                EXPECT_LT(in.location, kMinVertexAttribs) << in.declaration;
                expected += "layout(location = " + std::to_string(in.location) + ") in " + in.declaration + ";\n";
            }
        EXPECT_EQ(p.source, expected + p.body);
        // The body names its inputs only through the lists.
        EXPECT_EQ(std::string(p.body).find("layout("), std::string::npos);
    }
}

// The mesh programs read the frame's instance buffer, GpuInstance after GpuInstance: the model
// matrix's columns on four locations in a row, then colour, emission and parameters.
TEST(ShaderInputs, TheInstanceInputsAreTheInstanceBuffersFieldsInOrder) {
    namespace loc = engine::shaders::loc;
    const auto& in = engine::shaders::kInstanceInputs;
    ASSERT_EQ(std::size(in), 7u);
    for (unsigned c = 0; c < 4; ++c) EXPECT_EQ(in[c].location, loc::kModel + c);
    EXPECT_EQ(in[4].location, loc::kColor);
    EXPECT_EQ(in[5].location, loc::kEmission);
    EXPECT_EQ(in[6].location, loc::kParams);
    // The renderer steps every location from kFirstInstance to kLastInstance once per instance:
    // exactly these.
    EXPECT_EQ(loc::kLastInstance - loc::kFirstInstance + 1, std::size(in));
    for (const Input& i : in) {
        EXPECT_GE(i.location, loc::kFirstInstance);
        EXPECT_LE(i.location, loc::kLastInstance);
    }
    // Nothing per vertex among the locations the renderer steps once per instance.
    for (const Input& v : engine::shaders::kMeshVertexInputs) EXPECT_LT(v.location, loc::kFirstInstance);
}

}  // namespace
