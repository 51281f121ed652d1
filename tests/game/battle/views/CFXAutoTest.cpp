// Self-retiring effects: back to the pool once the particles died, or handed to the
// cleanup through the entity that shows them.
#include <gtest/gtest.h>

#include "game/battle/views/EffectFixture.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/Transform.h"
#include "platform/render/Drawable.h"

namespace battle_test {
namespace {

class CFXAutoTest : public EffectTest {};

TEST_F(CFXAutoTest, RetiresOnceItsParticlesDied) {
    enum class Link { None, LiveOwner, EntityGone, OwnerShowsAnother };
    struct Case {
        const char* what;
        Link link;
        bool backInPool;     ///< returned by the effect itself
        bool entityDestroy;  ///< the owner flagged for cleanup
    };
    const Case cases[] = {
        {"no link: back to the pool", Link::None, true, false},
        {"linked: the entity's cleanup releases it", Link::LiveOwner, false, true},
        {"its entity is gone: back to the pool", Link::EntityGone, true, false},
        // A link left from an earlier spawn names an entity that now shows another object.
        {"stale link: back to the pool, the entity untouched", Link::OwnerShowsAnother, true, false},
    };
    auto burst = Template("Fx/Burst");
    for (const Case& c : cases) {
        core::GameObject* go = P().Spawn(burst, {0, 0, 0}, core::Quaternion::Identity())->gameObject();
        GameEntity* entity = game().CreateEntity();
        if (c.link != Link::None) EntityLinkExtension::LinkEntity(go, entity);
        if (c.link == Link::EntityGone) entity->Destroy();
        if (c.link == Link::OwnerShowsAnother) entity->ReplaceViewObject(core::GameObject::Create("Other"));

        Frames(20);  // 0.67 s: alive at the first look
        EXPECT_TRUE(P().IsSpawned(go)) << c.what;
        Frames(20);  // 1.33 s: dead at the second
        EXPECT_EQ(!P().IsSpawned(go), c.backInPool) << c.what;
        if (c.link != Link::EntityGone) EXPECT_EQ(entity->isDestroy(), c.entityDestroy) << c.what;
        if (P().IsSpawned(go)) P().Despawn(go);
    }
}

// Each spawn restarts the particles and the checks: a copy taken back early and spawned again
// is neither retired by the old check nor shows the old particles.
TEST_F(CFXAutoTest, EverySpawnPlaysAfreshAndChecksOnItsOwnTime) {
    auto burst = Template("Fx/Burst");
    core::GameObject* go = P().Spawn(burst, {0, 0, 0}, core::Quaternion::Identity())->gameObject();
    auto* ps = go->GetComponent<render::ParticleSystem>();
    Frames(14);  // 0.47 s, just before the first look
    P().Despawn(go);
    ASSERT_EQ(P().Spawn(burst, {5, 0, 0}, core::Quaternion::Identity())->gameObject(), go);
    EXPECT_EQ(ps->particleCount(), 4u) << "the old burst is cleared, the new one started";
    Frames(20);  // 0.67 s into the second spawn, 1.13 s after the first
    EXPECT_TRUE(P().IsSpawned(go));
    Frames(20);
    EXPECT_FALSE(P().IsSpawned(go));
}

}  // namespace
}  // namespace battle_test
