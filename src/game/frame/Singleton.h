// The two singleton bases of the game's managers: plain objects made on first use,
// and behaviours found in the loaded scenes or made on an object of their own.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

// A plain manager: `class TaskMgr : public Singleton<TaskMgr> { friend class Singleton<TaskMgr>; TaskMgr() {} };`
// The one constructor must be non-public and take no parameters.
template <typename T>
class Singleton {
public:
    static T& Instance() {
        static_assert(requires { ::new T(); } && !std::is_default_constructible_v<T>, "没有私有的构造方法");
        if (!instance_) instance_.reset(new T());
        return *instance_;
    }
    // Tests start from a fresh instance.
    static void ResetForTests() { instance_.reset(); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    struct Deleter {
        void operator()(T* t) const { delete t; }
    };
    friend struct Deleter;
    static inline std::unique_ptr<T, Deleter> instance_;
};

namespace singleton_detail {
// The bare class name of a run-time type, as the object made for a manager is named.
inline std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}
}  // namespace singleton_detail

// A behaviour manager: the active one in the loaded scenes, else a new one on an
// object named after the class that survives scene loads.
template <typename T>
class MonoSingleton : public core::Behaviour {
public:
    static T& Instance() {
        if (T* held = instance_.Get()) return *held;
        std::vector<T*> found = core::FindObjectsOfType<T>();
        T* instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            core::Logger::Info("该类型存在不止一个");
        } else if (!instance) {
            const std::string name = singleton_detail::ClassName(typeid(T));
            core::GameObject* go = core::GameObject::Find(name);
            if (!go) go = core::GameObject::Create(name);
            instance = go->AddComponent<T>();
            core::DontDestroyOnLoad(go);
        }
        instance_ = instance;
        return *instance;
    }
    // True when an instance exists, without making one.
    [[nodiscard]] static bool Exists() { return static_cast<bool>(instance_) || core::FindObjectOfType<T>() != nullptr; }

protected:
    static inline core::Ref<T> instance_;
};
