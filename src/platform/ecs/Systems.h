// Systems: the initialise, execute, cleanup, tear-down and reactive kinds, and Feature lists.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ecs/Collector.h"
#include "platform/ecs/Context.h"
#include "platform/ecs/Matcher.h"

namespace ecs {

// One class may be several kinds: derive from each interface it implements.
class ISystem {
public:
    virtual ~ISystem() = default;
    // For error reports; the class name by default.
    [[nodiscard]] virtual std::string Name() const;
};

class IInitializeSystem : public virtual ISystem {
public:
    virtual void Initialize() = 0;
};

class IExecuteSystem : public virtual ISystem {
public:
    virtual void Execute() = 0;
};

class ICleanupSystem : public virtual ISystem {
public:
    virtual void Cleanup() = 0;
};

class ITearDownSystem : public virtual ISystem {
public:
    virtual void TearDown() = 0;
};

class IReactiveSystem : public IExecuteSystem {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Clear() = 0;
};

// Runs over the entities its collector gathered since it last ran: those still enabled that pass
// Filter (judged now, not when gathered) go into a buffer in gathered order, the collector is
// cleared, and Execute(buffer) runs when the buffer is not empty. The buffer is released even
// when Execute throws.
template <typename E = Entity>
class ReactiveSystem : public IReactiveSystem {
public:
    ~ReactiveSystem() override { ReleaseBuffer(); }

    void Execute() final {
        if (collector_->Count() == 0) return;
        bool cleared = false;
        try {
            const std::vector<Entity*>& collected = collector_->CollectedEntities();
            // By index: a filter may change entities and so gather more.
            for (std::size_t i = 0; i < collected.size(); ++i) {
                Entity* entity = collected[i];
                if (!entity->IsEnabled()) continue;
                E* typed = static_cast<E*>(entity);
                if (Filter(typed)) {
                    entity->Retain(this);
                    buffer_.push_back(typed);
                }
            }
            collector_->ClearCollectedEntities();
            cleared = true;
            if (!buffer_.empty()) Execute(buffer_);
        } catch (...) {
            // A failing filter drops this pass's gathering; what Execute gathered stays for the next.
            if (!cleared) collector_->ClearCollectedEntities();
            ReleaseBuffer();
            throw;
        }
        ReleaseBuffer();
    }

    void Activate() override { collector_->Activate(); }
    void Deactivate() override { collector_->Deactivate(); }
    void Clear() override { collector_->ClearCollectedEntities(); }
    [[nodiscard]] Collector& GetCollector() { return *collector_; }

protected:
    ReactiveSystem(Context& context, const Matcher& trigger, GroupEvent event = GroupEvent::Added)
        : collector_(context.CreateCollector(trigger, event)) {}
    explicit ReactiveSystem(std::unique_ptr<Collector> collector) : collector_(std::move(collector)) {}

    virtual bool Filter(E* entity) = 0;
    virtual void Execute(const std::vector<E*>& entities) = 0;

private:
    void ReleaseBuffer() {
        for (E* entity : buffer_) entity->Release(this);
        buffer_.clear();
    }

    std::unique_ptr<Collector> collector_;
    std::vector<E*> buffer_;
};

// A named list of systems. Add files a system under every step it implements; a nested Feature
// joins every step. Steps run in add order; an exception in one system is reported and ends only
// that system's call.
class Feature : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem, public ITearDownSystem {
public:
    explicit Feature(std::string name = "Feature") : name_(std::move(name)) {}

    Feature& Add(std::unique_ptr<ISystem> system);
    template <typename S, typename... Args>
    S& Emplace(Args&&... args) {
        auto made = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *made;
        Add(std::move(made));
        return ref;
    }

    // May run again on the same list (every match start does).
    void Initialize() override;
    void Execute() override;
    void Cleanup() override;
    void TearDown() override;

    // All three recurse into nested Features.
    void ActivateReactiveSystems();
    void DeactivateReactiveSystems();
    void ClearReactiveSystems();

    [[nodiscard]] std::string Name() const override { return name_; }
    [[nodiscard]] int Count() const { return static_cast<int>(systems_.size()); }

private:
    std::string name_;
    std::vector<std::unique_ptr<ISystem>> systems_;  ///< in add order
    std::vector<IInitializeSystem*> initialize_;
    std::vector<IExecuteSystem*> execute_;
    std::vector<ICleanupSystem*> cleanup_;
    std::vector<ITearDownSystem*> tearDown_;
};

}  // namespace ecs
