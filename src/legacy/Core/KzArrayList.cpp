/*
 * Writes the trace line when the list refuses a position.
 */
#include "src/legacy/Core/KzArrayList.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace kz_array_list_detail {

void trace_out_of_range(long long index) {
    // Static, so the tracer is built once, on the first refusal.
    static const utility::Tracef tracef = utility::wrap_tracef("[KzArrayList]");
    tracef("Index out of range(index=%lld).", index);
}

}  // namespace kz_array_list_detail

static KzModuleRegistrar registrar("legacy.Core.KzArrayList", [] { return std::any{}; });
