// Feature lists: filing systems by kind and running each step with errors kept in their system.
#include "platform/ecs/Systems.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/Log.h"

namespace ecs {
namespace {

// Files systems under the steps they implement and runs those steps through a wrapper that reports
// whatever is thrown and lets the next system go on. The feature owns its systems through one
// list, while the step lists hold plain pointers into it. A nested Feature is one entry in each
// step list and contains its own systems' errors. The reactive calls walk the execute list without
// that wrapper, so an exception there reaches the caller.
template <typename Call>
void Contained(ISystem& system, const char* step, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        detail::ReportContained(core::Str("system ", system.Name(), " (", step, ")"), &error);
    } catch (...) {
        detail::ReportContained(core::Str("system ", system.Name(), " (", step, ")"), nullptr);
    }
}

}  // namespace

std::string ISystem::Name() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    // The demangled text is allocated with malloc, so it is copied into a string and then given
    // back with free, which accepts null.
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled != nullptr ? demangled : raw;
    std::free(demangled);
    return out;
}

Feature& Feature::Add(std::unique_ptr<ISystem> system) {
    ISystem* s = system.get();
    if (s == nullptr) return *this;
    // ISystem is a virtual base, from which only dynamic_cast can go down to a derived interface.
    if (auto* i = dynamic_cast<IInitializeSystem*>(s)) initialize_.push_back(i);
    if (auto* e = dynamic_cast<IExecuteSystem*>(s)) execute_.push_back(e);
    if (auto* c = dynamic_cast<ICleanupSystem*>(s)) cleanup_.push_back(c);
    if (auto* t = dynamic_cast<ITearDownSystem*>(s)) tearDown_.push_back(t);
    // Moving the pointer leaves the object in place, so the pointers filed above stay valid.
    systems_.push_back(std::move(system));
    return *this;
}

void Feature::Initialize() {
    for (IInitializeSystem* s : initialize_) Contained(*s, "Initialize", [s] { s->Initialize(); });
}

void Feature::Execute() {
    for (IExecuteSystem* s : execute_) Contained(*s, "Execute", [s] { s->Execute(); });
}

void Feature::Cleanup() {
    for (ICleanupSystem* s : cleanup_) Contained(*s, "Cleanup", [s] { s->Cleanup(); });
}

void Feature::TearDown() {
    for (ITearDownSystem* s : tearDown_) Contained(*s, "TearDown", [s] { s->TearDown(); });
}

void Feature::ActivateReactiveSystems() {
    for (IExecuteSystem* s : execute_) {
        // Reactive systems are found in this list because IReactiveSystem derives from
        // IExecuteSystem.
        if (auto* r = dynamic_cast<IReactiveSystem*>(s)) r->Activate();
        if (auto* f = dynamic_cast<Feature*>(s)) f->ActivateReactiveSystems();
    }
}

void Feature::DeactivateReactiveSystems() {
    for (IExecuteSystem* s : execute_) {
        if (auto* r = dynamic_cast<IReactiveSystem*>(s)) r->Deactivate();
        if (auto* f = dynamic_cast<Feature*>(s)) f->DeactivateReactiveSystems();
    }
}

void Feature::ClearReactiveSystems() {
    for (IExecuteSystem* s : execute_) {
        if (auto* r = dynamic_cast<IReactiveSystem*>(s)) r->Clear();
        if (auto* f = dynamic_cast<Feature*>(s)) f->ClearReactiveSystems();
    }
}

}  // namespace ecs
