#pragma once
// `shamble --validate` checks of the render module: every material file and every scene's render
// settings read without error.
namespace engine {
void AddRenderContentChecks();
}
