// A field's follow-up on the whole component: reads the value, then checks the object once the tree
// is built (the animator uses this to check its clip events against its object's methods).
#include <gtest/gtest.h>

#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/data/validate.h"
#include "support/world.h"

namespace {

// Needs a sibling component with a method named by its field.
struct NeedsMethod : engine::Component {
    std::string method;
    int followUps = 0;
    static void AfterRead(NeedsMethod& self, engine::ReadContext& ctx) {
        ++self.followUps;
        engine::Ref<NeedsMethod> ref(&self);
        ctx.DeferCheck([ref](engine::ReadContext& c) {
            if (ref && !engine::HasMethod(ref->gameObject(), ref->method))
                c.Error("no component here has " + ref->method);
        });
    }
    static void Describe(engine::Schema<NeedsMethod>& s) {
        s.Field("method", &NeedsMethod::method, &NeedsMethod::AfterRead);
    }
};

struct HasPing : engine::Component {
    void Ping() {}
    static void Describe(engine::Schema<HasPing>& s) { s.Method("Ping", &HasPing::Ping); }
};

}  // namespace

TEST(SchemaFollowUp, RunsAfterTheFieldAndItsChecksSeeTheWholeObject) {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<NeedsMethod>("NeedsMethod");
    r.Register<HasPing>("HasPing");
    test::World world;
    // The method's owner comes after the component that needs it: the check waits for the tree.
    world.WriteTemplate(
        "ok", R"({"name": "A", "components": [{"type": "NeedsMethod", "method": "Ping"}, {"type": "HasPing"}]})");
    world.WriteTemplate(
        "bad", R"({"name": "B", "components": [{"type": "HasPing"}, {"type": "NeedsMethod", "method": "Pong"}]})");
    const auto errors = engine::ValidateContent();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "templates/bad.json: /components/1/method: no component here has Pong");

    engine::GameObject* a = engine::Instantiate("ok", {}, engine::math::Identity());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetComponent<NeedsMethod>()->method, "Ping");
    EXPECT_EQ(a->GetComponent<NeedsMethod>()->followUps, 1);
}
