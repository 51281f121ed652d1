// Group-event listeners of one owner, given back all together; quiet once their context is gone.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ecs/Context.h"
#include "platform/ecs/Group.h"

namespace ecs {

// Views listen to shared groups while they live and must take exactly their own handlers
// with them. The context's life token tells whether the groups still exist at that point.
class GroupListeners {
public:
    enum class On { Added, Removed, Updated };

    GroupListeners() = default;
    GroupListeners(const GroupListeners&) = delete;
    GroupListeners& operator=(const GroupListeners&) = delete;
    ~GroupListeners() { Clear(); }

    // Calls `handler` with the entity on every `on` event of `group`, a group of `context`.
    void Listen(const Context& context, Group& group, On on, std::function<void(Entity*)> handler) {
        life_ = context.LifeToken();
        HandlerId id = 0;
        switch (on) {
            case On::Added:
                id = group.OnEntityAdded().Subscribe(
                    [handler = std::move(handler)](Group&, Entity* e, int, IComponent*) { handler(e); });
                break;
            case On::Removed:
                id = group.OnEntityRemoved().Subscribe(
                    [handler = std::move(handler)](Group&, Entity* e, int, IComponent*) { handler(e); });
                break;
            case On::Updated:
                id = group.OnEntityUpdated().Subscribe(
                    [handler = std::move(handler)](Group&, Entity* e, int, IComponent*, IComponent*) { handler(e); });
                break;
        }
        items_.push_back(Item{&group, on, id});
    }

    // Removes every handler this list added.
    void Clear() {
        if (!life_.expired()) {
            for (const Item& item : items_) {
                switch (item.on) {
                    case On::Added:
                        item.group->OnEntityAdded().Unsubscribe(item.id);
                        break;
                    case On::Removed:
                        item.group->OnEntityRemoved().Unsubscribe(item.id);
                        break;
                    case On::Updated:
                        item.group->OnEntityUpdated().Unsubscribe(item.id);
                        break;
                }
            }
        }
        items_.clear();
    }

    [[nodiscard]] std::size_t size() const { return items_.size(); }

private:
    struct Item {
        Group* group;
        On on;
        HandlerId id;
    };
    std::vector<Item> items_;
    std::weak_ptr<const char> life_;
};

}  // namespace ecs
