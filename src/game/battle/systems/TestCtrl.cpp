/*
 * Keeps one persistent object whose two flags let computer tanks fire and move; creation turns
 * both on, and its destruction clears the reference so that init can make another.
 */
#include "game/battle/systems/TestCtrl.h"

#include "platform/core/GameObject.h"

void TestCtrl::init() {
    if (instance) return;
    core::GameObject* go = core::GameObject::Create("ai行为控制器");
    instance = go->AddComponent<TestCtrl>();
    core::DontDestroyOnLoad(go);
}

void TestCtrl::SwitchBoth(bool on) {
    if (TestCtrl* test = instance.Get()) {
        test->ai攻击(on);
        test->ai移动(on);
    }
}

void TestCtrl::OnCreate() {
    aiAttack_ = true;
    aiMove_ = true;
}

void TestCtrl::OnDestroy() {
    if (instance == this) instance.Reset();
}
