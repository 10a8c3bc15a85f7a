#include "engine/modules.h"

#include "engine/core/engine.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/platform/backend.h"

namespace engine {

void RegisterEngine(ComponentRegistry& /*registry*/) {
    RegisterTemplateLoader();
}

void InstallSystems(Engine& engine, const EngineOptions& /*options*/) {
    engine.SetBackend(std::make_unique<NullBackend>());
}

}  // namespace engine
