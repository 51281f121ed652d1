// The collision world on Bullet's collision module: proxies kept in step with the
// scene's transforms, the physics step with its callbacks, and the queries.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace physics {

using core::Quaternion;
using core::Vector3;

// One collider's stand-in in the Bullet world.
struct Proxy {
    Collider* collider = nullptr;  ///< null once the collider left the world
    uint64_t serial = 0;           ///< order of joining; orders every result
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btConvexShape> shape;
    // Update compares a fresh reading with this to decide what to redo, so it has to change
    // together with the object's shape and transform.
    WorldShape cached;      ///< as last synced
    bool inBullet = false;  ///< degenerate shapes (radius 0) stay out
    bool trigger = false;   ///< as the pair cache last saw it
    int layer = 0;          ///< likewise
    btTransform lastStep;   ///< bodies: placement at the end of the last step
    bool hasLastStep = false;
    bool queued = false;                      ///< waits for the next sync
    const core::GameObject* owner = nullptr;  ///< the collider's, as it joined
    Proxy* nextOnObject = nullptr;            ///< the next proxy on the same object
};

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btTransform PoseOf(const WorldShape& s) {
    return btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w), ToBt(s.position));
}

// Add stores the proxy as the object's user pointer. An object without one, such as the query
// probe, gives null, which the filters test for.
Proxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}
Proxy* ProxyOf(const btBroadphaseProxy* p) {
    return p ? ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Compares exactly, without a tolerance: any difference in size means a new Bullet shape, while a
// difference in pose alone only moves the object.
bool SameDims(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.halfExtents.x == b.halfExtents.x && a.halfExtents.y == b.halfExtents.y &&
           a.halfExtents.z == b.halfExtents.z && a.radius == b.radius && a.halfSegment == b.halfSegment;
}
bool SamePose(const WorldShape& a, const WorldShape& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z &&
           a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z &&
           a.rotation.w == b.rotation.w;
}

std::unique_ptr<btConvexShape> MakeShape(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            // Flat boxes (a ground plane) keep a sliver of thickness.
            const float minHalf = 0.005f;
            btVector3 half(std::max(s.halfExtents.x, minHalf), std::max(s.halfExtents.y, minHalf),
                           std::max(s.halfExtents.z, minHalf));
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet's usual margin of 0.04 would be thicker than a thin box. A plane with the
            // minimum half thickness of 0.005 gets 0.0025 instead.
            float smallest = std::min({half.x(), half.y(), half.z()});
            box->setMargin(std::min(0.04f, smallest * 0.5f));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule:
            // Bullet takes the distance between the cap centres as the height, without the caps.
            return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
    }
    return nullptr;
}

// Reads the live layer, not the one filed in the proxy, and needs a proxy whose collider has not
// left the world.
int LayerOf(const Proxy& p) {
    return p.collider->gameObject()->layer();
}

bool SameObject(const Proxy& a, const Proxy& b) {
    return a.collider->gameObject() == b.collider->gameObject();
}

// Keeps only pairs with a trigger, on layers that meet, in Bullet's pair cache; solid
// contacts are found by sweeps and contact tests of the bodies instead.
struct TriggerPairFilter : btOverlapFilterCallback {
    const CollisionMatrix* matrix = nullptr;
    // Bullet asks this when it is about to file a pair, so it reads the trigger flag and layer
    // recorded by Insert. A later change of either has no effect on filed pairs until the proxy is
    // taken out and put back.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        Proxy* pa = ProxyOf(a);
        Proxy* pb = ProxyOf(b);
        if (!pa || !pb) return false;
        return (pa->trigger || pb->trigger) && matrix->Collides(pa->layer, pb->layer);
    }
};

// Whether a component's concrete type hears contacts; asked once per type.
ContactListener* AsListener(core::Component* c) {
    // The cast is tried once per concrete type and the answer remembered, so components that do
    // not listen cost one table lookup instead of a failed dynamic_cast each time.
    static std::unordered_map<std::type_index, bool> known;
    std::type_index type(typeid(*c));
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<ContactListener*>(c) != nullptr).first;
    return it->second ? dynamic_cast<ContactListener*>(c) : nullptr;
}

// Identifies a pair across steps. Serials are not reused, so a collider that leaves and joins
// again forms new pairs even when its proxy object is recycled.
struct PairKey {
    uint64_t a = 0, b = 0;  ///< serials, a < b
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct Pair {
    PairKey key;
    Proxy* a = nullptr;  ///< the lower serial
    Proxy* b = nullptr;
    Vector3 point;   ///< contacts: on b's surface
    Vector3 normal;  ///< contacts: from b towards a
    float separation = 0;
};

// Puts the lower serial first, so the same two colliders give the same key whichever of them found
// the other.
Pair MakePair(Proxy* x, Proxy* y) {
    Pair p;
    if (x->serial < y->serial) {
        p.a = x;
        p.b = y;
    } else {
        p.a = y;
        p.b = x;
    }
    p.key = {p.a->serial, p.b->serial};
    return p;
}

// A result shared by all the callbacks below. What fraction means depends on who filled it: the
// share of a cast's length, a distance after CastRay, or a separation from Touches.
struct Hit {
    Proxy* proxy = nullptr;
    float fraction = 0;
    Vector3 point;
    Vector3 normal;
};

// Equal fractions fall back to joining order, so the result does not depend on the order in which
// Bullet visits the objects it reports.
bool HitBefore(const Hit& x, const Hit& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.proxy->serial < y.proxy->serial;
}

// Every collider a ray enters, in the order Bullet meets them; sorted afterwards.
template <typename Filter>
struct RayHits : btCollisionWorld::RayResultCallback {
    const Filter& filter;
    std::vector<Hit>& hits;
    btVector3 from, to;
    RayHits(const Filter& f, std::vector<Hit>& out, const btVector3& a, const btVector3& b)
        : filter(f), hits(out), from(a), to(b) {
        // Bullet's GJK cast lands within a thousandth of the surface; its default one is coarser.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The collider is tested before the filter, because the filters read the layer through it.
        Proxy* p = ProxyOf(proxy);
        return p && p->collider && filter(*p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        hits.push_back(
            {ProxyOf(r.m_collisionObject), r.m_hitFraction, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(n)});
        return m_closestHitFraction;  // stays 1: every hit is kept, the nearest is chosen by serial on ties
    }
};

// The colliders whose boxes a ray crosses, with the fraction where it enters each box.
struct RayBoxes : btBroadphaseRayCallback {
    std::vector<Hit>& out;
    btVector3 from, to;
    RayBoxes(std::vector<Hit>& o, const btVector3& a, const btVector3& b) : out(o), from(a), to(b) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a very large inverse in place of a division by zero, as
            // Bullet's box traversal expects.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The length of the ray, since dir is a unit vector; the traversal does not look beyond
        // it.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        Proxy* p = ProxyOf(proxy);
        if (!p || !p->collider) return true;
        // Goes in as the end of the ray and comes back as the fraction where it enters the box,
        // which is 0 when the ray starts inside the box.
        btScalar enter = 1;
        btVector3 normal;
        if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, enter, normal)) enter = 0;  // rounding: test it
        out.push_back({p, enter, {}, {}});
        return true;
    }
};

// The colliders a probe touches or overlaps, once each.
template <typename Filter>
struct Overlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const Filter& filter;
    std::vector<Hit>& hits;
    Overlaps(const btCollisionObject* self, const Filter& f, std::vector<Hit>& out)
        : probe(self), filter(f), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The probe must not be reported as touching itself.
        if (proxy->m_clientObject == probe) return false;
        Proxy* p = ProxyOf(proxy);
        return p && p->collider && filter(*p);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may report points that are still apart. Exactly touching, at distance 0, counts
        // as an overlap here.
        if (cp.getDistance() > 0.0f) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        Proxy* p = ProxyOf(other);
        // One pair of shapes can yield several contact points; only the first adds the collider.
        for (const Hit& h : hits)
            if (h.proxy == p) return 0;
        hits.push_back({p, 0, {}, {}});
        return 0;
    }
};

// Sweep results; with `closestOnly` later hits are pruned as nearer ones arrive.
template <typename Filter>
struct SweepHits : btCollisionWorld::ConvexResultCallback {
    const Filter& filter;
    std::vector<Hit>& hits;
    bool closestOnly;
    btVector3 direction;  ///< of the sweep; hits on surfaces it moves along or away from are dropped
    bool dropGrazing;
    SweepHits(const Filter& f, std::vector<Hit>& out, bool closest, btVector3 dir, bool grazing)
        : filter(f), hits(out), closestOnly(closest), direction(dir), dropGrazing(grazing) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Proxy* p = ProxyOf(proxy);
        return p && p->collider && filter(*p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        // A capsule resting on a floor and moving level has a direction at right angles to the
        // floor's normal, a dot product of 0, and must not be stopped by it. The threshold assumes
        // a unit direction.
        if (dropGrazing && n.dot(direction) > -1e-3f) return m_closestHitFraction;
        // For convex shapes Bullet gives this hit point in world space in spite of the field's
        // name, so it needs no transform.
        hits.push_back({ProxyOf(r.m_hitCollisionObject), r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n)});
        // Returning a smaller fraction lets Bullet skip whatever lies further along. Without
        // closestOnly it stays at 1 and everything along the way is collected.
        if (closestOnly && r.m_hitFraction < m_closestHitFraction) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Contact points between one object and the world, deepest per other proxy.
template <typename Filter>
struct Touches : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const Filter& filter;
    std::vector<Hit>& hits;  ///< fraction holds the separation
    Touches(const btCollisionObject* s, const Filter& f, std::vector<Hit>& out) : self(s), filter(f), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        Proxy* p = ProxyOf(proxy);
        return p && p->collider && filter(*p);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        float d = cp.getDistance();
        // Stricter than the overlap query: shapes that touch without sinking into each other are
        // not recorded.
        if (d >= 0.0f) return 0;
        bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        // Bullet's normal points from its second object to its first. Whichever place self has,
        // the result has to point from the other object towards self, so it is turned round when
        // self is second.
        Vector3 normal = FromBt(selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        Vector3 point = FromBt(selfFirst ? cp.m_positionWorldOnB : cp.m_positionWorldOnA);
        Proxy* p = ProxyOf(other);
        for (Hit& h : hits) {
            if (h.proxy == p) {
                // A smaller separation is a deeper overlap: -0.03 replaces -0.01.
                if (d < h.fraction) h = {p, d, point, normal};
                return 0;
            }
        }
        hits.push_back({p, d, point, normal});
        return 0;
    }
};

}  // namespace

// Holds all Bullet state and the bookkeeping around it. Members are destroyed from last to first,
// so the order of config, dispatcher, broadphase and world matters: each may use the ones above
// it.
struct World::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> config = std::make_unique<btDefaultCollisionConfiguration>();
    std::unique_ptr<btCollisionDispatcher> dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
    std::unique_ptr<btCollisionWorld> world =
        std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), config.get());
    TriggerPairFilter pairFilter;
    // The sphere that overlap queries and rays' start points test against the world.
    btSphereShape probeShape{1.0f};
    btCollisionObject probe;

    std::vector<std::unique_ptr<Proxy>> proxies;  ///< in the world, in joining order
    std::vector<std::unique_ptr<Proxy>> left;     ///< left since the last step; kept for reuse at the next
    // Proxies no pair refers to any more, with their collision object and shape, for the next
    // collider that joins: pooled views join and leave all match long.
    std::vector<std::unique_ptr<Proxy>> spare;
    std::vector<Rigidbody*> bodies;
    uint64_t nextSerial = 1;
    // Syncing: the proxies of each object, the ones waiting to be re-read, and where our
    // last take of the moved transforms left the change count.
    std::unordered_map<const core::GameObject*, Proxy*> byObject;
    std::vector<Proxy*> queue;
    std::vector<core::Transform*> moved;
    // Starts at a value that the change count does not begin with, so the first Sync reads every
    // collider.
    uint64_t takenAt = ~0ull;
    size_t lastSynced = 0;
    // Starts out different from the matrix's version, so the first step files all pairs again.
    uint64_t matrixVersion = ~0ull;
    bool stepping = false;

    std::vector<Pair> triggers, contacts;  ///< pairs touching at the end of the last step, sorted
    // Scratch kept between steps and queries so that steady frames do not allocate.
    std::vector<Pair> newTriggers, newContacts;
    std::vector<Hit> hits, touches, startInside, candidates;
    std::vector<Pair> oldTriggers, oldContacts;
    std::vector<Rigidbody*> bodyScratch;
    std::vector<Collider*> insideScratch;
    std::vector<const Proxy*> passScratch;
    std::vector<Collider*> colliders;
    std::vector<std::pair<core::Behaviour*, ContactListener*>> listeners;
    std::vector<ContactPoint> contactPoints;  ///< lent to each collision report in turn

    Impl() {
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        // The probe is not added to the world; contact tests only borrow it.
        probe.setCollisionShape(&probeShape);
    }
    ~Impl() {
        // Objects have to leave the Bullet world before they are freed, because it keeps plain
        // pointers to them.
        for (auto& p : proxies)
            if (p->inBullet) world->removeCollisionObject(p->object.get());
        proxies.clear();
        left.clear();
        spare.clear();
        world.reset();
    }

    void Insert(Proxy& p) {
        // Calling this twice does no harm, and a shape without size is kept out until Update sees
        // that it has one.
        if (p.inBullet || p.cached.Degenerate()) return;
        // Recorded before the object is added, because the pair filter reads these two fields when
        // Bullet files pairs for it.
        p.trigger = p.collider->isTrigger();
        p.layer = LayerOf(p);
        world->addCollisionObject(p.object.get());
        p.inBullet = true;
    }
    // Taking an object out also drops its pairs from Bullet's cache; Step uses this to have them
    // filed anew.
    void Extract(Proxy& p) {
        if (!p.inBullet) return;
        world->removeCollisionObject(p.object.get());
        p.inBullet = false;
    }

    // Brings one proxy to its collider's current shape and placement.
    void Update(Proxy& p) {
        WorldShape s = p.collider->Shape();
        if (!p.shape || !SameDims(s, p.cached)) {
            // The object must be out of the world while its shape is replaced, since Bullet would
            // otherwise hold a pointer to the freed one. Insert then puts it back with a new box.
            Extract(p);
            p.cached = s;
            if (!s.Degenerate()) {
                p.shape = MakeShape(s);
                p.object->setCollisionShape(p.shape.get());
                p.object->setWorldTransform(PoseOf(s));
                Insert(p);
            }
            return;
        }
        // Nothing moved. This keeps a full Sync cheap, because most of its work would lie in
        // updating the boxes.
        if (SamePose(s, p.cached)) return;
        p.cached = s;
        p.object->setWorldTransform(PoseOf(s));
        // The broadphase finds objects by their stored box, so a query would look in the old place
        // without this.
        if (p.inBullet) world->updateSingleAabb(p.object.get());
    }

    // The colliders a sphere touches or overlaps, in the order they joined.
    template <typename Filter>
    void Overlap(Vector3 center, float radius, const Filter& filter, std::vector<Hit>& out) {
        out.clear();
        // One probe serves every overlap query; its radius and position are set anew each time and
        // hold only until the next call.
        probeShape.setUnscaledRadius(radius);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        Overlaps<Filter> cb(&probe, filter, out);
        world->contactTest(&probe, cb);
        std::sort(out.begin(), out.end(), [](const Hit& x, const Hit& y) { return x.proxy->serial < y.proxy->serial; });
    }

    // Every collider the ray enters within `length`, as hits whose fraction is the
    // distance; the ones it starts inside (or on) are passed through.
    template <typename Filter>
    void CastRay(Vector3 origin, Vector3 dir, float length, const Filter& filter, bool nearestOnly,
                 std::vector<Hit>& out) {
        // A sphere of radius 0 at the start finds what the ray starts in or on. out must not be
        // startInside or candidates, as both are refilled here.
        Overlap(origin, 0.0f, filter, startInside);
        auto outside = [&](const Proxy& p) {
            if (!filter(p)) return false;
            for (const Hit& h : startInside)
                if (h.proxy == &p) return false;
            return true;
        };
        out.clear();
        btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
        // The callback runs the start-inside filter as well as the caller's, so in both branches
        // the colliders around the origin are left out.
        RayHits<decltype(outside)> cb(outside, out, from, to);
        if (!nearestOnly) {
            world->rayTest(from, to, cb);
        } else {
            // Boxes by where the ray enters them: once a hit is nearer than the next box,
            // nothing behind it can be nearer (or tie), so the exact test stops there.
            candidates.clear();
            RayBoxes boxes(candidates, from, to);
            broadphase->rayTest(from, to, boxes);
            std::sort(candidates.begin(), candidates.end(), HitBefore);
            // rayTestSingle takes transforms, though only their origins matter for a ray.
            btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
            // Larger than any fraction, so nothing is cut off before the first hit.
            float nearest = 2;
            for (const Hit& c : candidates) {
                // Strictly greater, so a box entered exactly at the nearest hit is still tested
                // and a tie can be settled by joining order. With a hit at 0.3, a box entered at
                // 0.4 ends the loop.
                if (c.fraction > nearest) break;
                if (!outside(*c.proxy)) continue;
                btCollisionObject* o = c.proxy->object.get();
                btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
                for (const Hit& h : out) nearest = std::min(nearest, h.fraction);
            }
        }
        // The direction is a unit vector, so the fraction times the length is the distance: 0.25
        // of a ray of 40 is 10.
        for (Hit& h : out) h.fraction *= length;
    }

    void Queue(Proxy& p) {
        // The flag keeps a proxy from standing in the queue twice, however many of its setters or
        // parents changed.
        if (p.queued) return;
        p.queued = true;
        queue.push_back(&p);
    }
    void Unqueue(Proxy& p) {
        if (!p.queued) return;
        p.queued = false;
        // The queue holds plain pointers. A proxy that leaves must come out of it, or the next
        // Sync would update one without a collider.
        queue.erase(std::find(queue.begin(), queue.end(), &p));
    }
    // A moved transform carries every collider below it.
    void QueueSubtree(const core::Transform& t) {
        if (auto it = byObject.find(t.gameObject()); it != byObject.end())
            for (Proxy* p = it->second; p; p = p->nextOnObject) Queue(*p);
        // Goes through the children even if this object has no collider, since one further down
        // moves along with it.
        for (const core::Transform* child : t.children()) QueueSubtree(*child);
    }

    // Re-reads the colliders that moved or changed shape since the last sync, so a
    // query after one move costs one collider, not the whole world.
    void Sync() {
        // Takes the list of moved transforms and returns the count at which the previous take
        // ended. If that is not where our own last take ended, some moves went to another taker
        // and the list is incomplete.
        uint64_t before = core::Transform::TakeChanged(moved);
        size_t count = 0;
        if (before != takenAt) {
            // Someone else took changes we never saw (or this is the first sync): all of them.
            for (auto& p : proxies) {
                Update(*p);
                ++count;
            }
            // Everything has just been updated, so what was waiting only needs its flag cleared;
            // left set, it would keep the proxy from being queued again.
            for (Proxy* p : queue) p->queued = false;
        } else {
            if (!byObject.empty())
                for (const core::Transform* t : moved) QueueSubtree(*t);
            for (Proxy* p : queue) {
                // Cleared before the update, and the queue emptied after the loop, so that flags
                // and queue agree once Sync is done.
                p->queued = false;
                Update(*p);
                ++count;
            }
        }
        queue.clear();
        // Remembered for the comparison at the start of the next Sync.
        takenAt = core::Transform::ChangeCount();
        lastSynced = count;
    }
};

World* World::current_ = nullptr;

// Makes this the current world, loads the layer matrix, hooks into the physics phase and then
// takes in what is already enabled. The filter gets its matrix before the first collider joins,
// because it uses the pointer without a null check.
World::World() : impl_(std::make_unique<Impl>()), engine_(&core::Engine::Current()) {
    if (current_) core::ErrorChannel::Report("a second collision world was made; the newest is now current");
    current_ = this;
    matrix_.LoadShipped();
    impl_->pairFilter.matrix = &matrix_;
    handler_ = engine_->AddPhaseHandler(core::Phase::Physics, "physics", [this] {
        // A frame with no elapsed time, such as a paused one, runs no step and so sends no
        // callbacks.
        if (engine_->deltaTime() > 0.0f) Step();
    });
    // Colliders and bodies that were enabled before the world existed join now.
    for (Collider* c : engine_->FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) Add(*c);
    for (Rigidbody* b : engine_->FindObjectsOfType<Rigidbody>())
        if (b->isActiveAndEnabled()) AddBody(*b);
}

// Colliders and bodies can outlive the world. Clearing their pointers back to it keeps their own
// destructors from calling into it afterwards.
World::~World() {
    for (auto& p : impl_->proxies) {
        if (p->collider) {
            p->collider->world_ = nullptr;
            p->collider->proxy_ = nullptr;
        }
    }
    for (Rigidbody* b : impl_->bodies) b->world_ = nullptr;
    // The handler captures this world, so it has to go; it is removed only if the engine it was
    // registered with is still the current one.
    if (core::Engine::HasCurrent() && &core::Engine::Current() == engine_) engine_->RemovePhaseHandler(handler_);
    // An older world does not become current again; until a new one is made there is none.
    if (current_ == this) current_ = nullptr;
}

World* World::Current() {
    return current_;
}

size_t World::colliderCount() const {
    return impl_->proxies.size();
}

size_t World::lastSyncCount() const {
    return impl_->lastSynced;
}

void World::MarkChanged(Collider& collider) {
    // Only puts the proxy in the queue. The shape is rebuilt at the next Sync, so setting radius,
    // height and centre in a row costs one rebuild.
    if (collider.proxy_) impl_->Queue(*collider.proxy_);
}

void World::Add(Collider& collider) {
    // A collider that is already in a world keeps its proxy, so enabling it twice, or finding it
    // again in the constructor, adds nothing.
    if (collider.proxy_) return;
    std::unique_ptr<Proxy> p;
    std::unique_ptr<btConvexShape> keptShape;
    WorldShape keptDims;
    if (!impl_->spare.empty()) {
        // As good as new: a fresh collision object in the old one's place, the shape kept only
        // when the new collider's has the same dimensions.
        p = std::move(impl_->spare.back());
        impl_->spare.pop_back();
        std::unique_ptr<btCollisionObject> object = std::move(p->object);
        keptShape = std::move(p->shape);
        keptDims = p->cached;
        p->cached = WorldShape{};
        // Everything the previous collider left behind is reset; the serial is given out anew
        // below.
        p->inBullet = p->trigger = p->hasLastStep = p->queued = false;
        p->layer = 0;
        p->owner = nullptr;
        p->nextOnObject = nullptr;
        // Destroying and constructing in the same memory gives a fresh object without an
        // allocation. The pointer is held by a local meanwhile and goes back to the proxy after
        // that.
        object->~btCollisionObject();
        new (object.get()) btCollisionObject();
        p->object = std::move(object);
    } else {
        p = std::make_unique<Proxy>();
        p->object = std::make_unique<btCollisionObject>();
    }
    p->collider = &collider;
    // Serials only go up, also for recycled proxies, so the proxies list stays sorted by them and
    // results follow joining order.
    p->serial = impl_->nextSerial++;
    p->object->setUserPointer(p.get());
    // Keeps Bullet from treating the object as asleep; it is moved from outside and has to stay in
    // the pair checks.
    p->object->setActivationState(DISABLE_DEACTIVATION);
    WorldShape s = collider.Shape();
    // A pooled object that comes back with the same size takes this path and skips building a
    // shape. Otherwise Update finds no shape in the proxy and makes one, and the kept shape is
    // freed on return.
    if (keptShape && !s.Degenerate() && SameDims(s, keptDims)) {
        p->shape = std::move(keptShape);
        p->cached = s;
        p->object->setCollisionShape(p->shape.get());
        p->object->setWorldTransform(PoseOf(s));
        impl_->Insert(*p);
    } else {
        impl_->Update(*p);
    }
    // Not swept before its first step: where it was put after joining is where it starts.
    p->hasLastStep = false;
    collider.world_ = this;
    collider.proxy_ = p.get();
    p->owner = collider.gameObject();
    // Each object's proxies form a linked list with the newest first; QueueSubtree walks it when
    // the object moves.
    Proxy*& head = impl_->byObject[p->owner];
    p->nextOnObject = head;
    head = p.get();
    impl_->proxies.push_back(std::move(p));
}

// Takes the collider out of Bullet, the queue and its object's list, then parks the proxy in left.
// It is not freed here, because pairs of the last step, or of one now calling back, may still
// point at it.
void World::Remove(Collider& collider) {
    Proxy* p = collider.proxy_;
    collider.proxy_ = nullptr;
    collider.world_ = nullptr;
    if (!p) return;
    auto& list = impl_->proxies;
    auto it = std::find_if(list.begin(), list.end(), [p](const auto& x) { return x.get() == p; });
    if (it == list.end()) return;
    impl_->Extract(*p);
    impl_->Unqueue(*p);
    // Looks the object up by the pointer stored on joining, so the collider is not asked for its
    // object while it may be half destroyed.
    if (auto at = impl_->byObject.find(p->owner); at != impl_->byObject.end()) {
        // Walking by the address of each link lets the first entry and a later one be unlinked in
        // the same way.
        Proxy** link = &at->second;
        while (*link && *link != p) link = &(*link)->nextOnObject;
        if (*link) *link = p->nextOnObject;
        // An emptied entry stays for the object's next collider; only a table mostly of
        // such entries is swept.
        if (!at->second && impl_->byObject.size() > 2 * impl_->proxies.size() + 64)
            std::erase_if(impl_->byObject, [](const auto& entry) { return entry.second == nullptr; });
    }
    // This is how pairs learn that a side is gone: Alive tests it before each callback.
    p->collider = nullptr;
    impl_->left.push_back(std::move(*it));
    list.erase(it);
}

void World::AddBody(Rigidbody& body) {
    // A body that already belongs to a world is not listed again.
    if (body.world_) return;
    body.world_ = this;
    impl_->bodies.push_back(&body);
}

void World::RemoveBody(Rigidbody& body) {
    if (body.world_ != this) return;
    body.world_ = nullptr;
    auto& list = impl_->bodies;
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
}

// ---------------------------------------------------------------- the step

namespace {

// Both proxies can be read even after their colliders left, since Step recycles them only after it
// has dropped the pairs that name them.
bool Alive(const Pair& p) {
    return p.a->collider && p.b->collider;
}

template <typename F>
void ForListeners(std::vector<std::pair<core::Behaviour*, ContactListener*>>& scratch, Collider& self, F&& call) {
    // Gathered first: a callback may add or remove components.
    scratch.clear();
    for (const auto& c : self.gameObject()->components())
        if (ContactListener* l = AsListener(c.get()))
            if (auto* b = dynamic_cast<core::Behaviour*>(c.get())) scratch.emplace_back(b, l);
    for (auto [b, l] : scratch) {
        // An earlier callback in this round may have disabled or removed this behaviour, so its
        // state is asked again just before the call.
        if (!b->Alive() || !b->isActiveAndEnabled()) continue;
        call(b, *l);
    }
}

}  // namespace

// Runs in a fixed order: drop what left, file pairs again, sync, collect contacts and triggers,
// store them as the new state, call listeners, then sync once more and note where each collider
// stands.
void World::Step() {
    Impl& m = *impl_;
    if (m.stepping) return;  // a callback asking for a step gets none
    m.stepping = true;
    // Clears the flag however the step ends, by return or by exception; left set, it would stop
    // all later steps.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m.stepping};
    // Pairs with a collider that left lose it without an exit.
    auto gone = [](const Pair& p) { return !Alive(p); };
    // Must come before the proxies in left move to spare. Once there, Add can hand one to another
    // collider, and an old pair would then appear to involve that one.
    m.triggers.erase(std::remove_if(m.triggers.begin(), m.triggers.end(), gone), m.triggers.end());
    m.contacts.erase(std::remove_if(m.contacts.begin(), m.contacts.end(), gone), m.contacts.end());
    // No pair points at the ones that left any more.
    for (auto& p : m.left) m.spare.push_back(std::move(p));
    m.left.clear();

    // A collider that changed its trigger flag or layer, or the matrix changing, re-files
    // pairs in the pair cache.
    bool matrixChanged = m.matrixVersion != matrix_.version();
    m.matrixVersion = matrix_.version();
    for (auto& p : m.proxies) {
        // Bullet consults the filter only when it files a pair, so the object is taken out and put
        // back for the new flag, layer or matrix to count. Otherwise a collider just made a
        // trigger would find no pairs.
        if (p->inBullet && (matrixChanged || p->trigger != p->collider->isTrigger() || p->layer != LayerOf(*p))) {
            m.Extract(*p);
            m.Insert(*p);
        }
    }
    m.Sync();

    // Solid contacts of moving bodies: the sweep since the last step, then what
    // touches them where they are now.
    m.newContacts.clear();
    // Builds the filter for one moving collider: others that are solid, on another object and on a
    // layer that meets its own. Triggers are handled separately further down.
    auto solidFor = [this](const Proxy* self) {
        return [this, self](const Proxy& other) {
            return &other != self && !other.collider->isTrigger() && !SameObject(*self, other) &&
                   matrix_.Collides(LayerOf(*self), LayerOf(other));
        };
    };
    auto addContact = [&m](Proxy* self, const Hit& h) {
        Pair pair = MakePair(self, h.proxy);
        // The first entry for a pair wins. Sweep hits are added before touches and in order of
        // distance, so a pair found both ways keeps the normal of its first hit and a separation
        // of 0.
        for (const Pair& c : m.newContacts)
            if (c.key == pair.key) return;
        // Point on the other's surface, normal towards the one that was swept.
        bool selfIsA = pair.a == self;
        pair.point = h.point;
        // Hits carry a normal towards the swept collider. A pair stores it towards a, so it is
        // turned round when the swept one has the higher serial.
        pair.normal = selfIsA ? h.normal : -h.normal;
        pair.separation = h.fraction < 0 ? h.fraction : 0;
        m.newContacts.push_back(pair);
    };
    m.bodyScratch.assign(m.bodies.begin(), m.bodies.end());
    for (Rigidbody* body : m.bodyScratch) {
        if (!body->isActiveAndEnabled()) continue;
        // Only colliders on the body's own object are collected; those on child objects are not
        // swept.
        m.colliders.clear();
        body->gameObject()->GetComponents(m.colliders);
        for (Collider* c : m.colliders) {
            Proxy* self = c->proxy_;
            // The sweep needs a shape that is in the Bullet world, and a trigger causes no solid
            // contact.
            if (!self || !self->inBullet || c->isTrigger()) continue;
            auto filter = solidFor(self);
            const btTransform& to = self->object->getWorldTransform();
            m.hits.clear();
            // Without a placement from an earlier step there is nothing to sweep from, and without
            // any movement the contact test alone is enough.
            if (self->hasLastStep &&
                (self->lastStep.getOrigin() != to.getOrigin() || !(self->lastStep.getRotation() == to.getRotation()))) {
                btVector3 dir = to.getOrigin() - self->lastStep.getOrigin();
                // Collects every hit, not just the nearest, because the body is not stopped:
                // crossing two thin walls in one step reports both. Grazing hits stay in, so dir
                // need not be a unit vector.
                SweepHits<decltype(filter)> sweep(filter, m.hits, false, dir, false);
                m.world->convexSweepTest(self->shape.get(), self->lastStep, to, sweep);
                std::sort(m.hits.begin(), m.hits.end(), HitBefore);
                for (Hit& h : m.hits) {
                    // Swept hits report no overlap depth. Clearing the fraction keeps addContact
                    // from reading it as a separation.
                    h.fraction = 0;
                    addContact(self, h);
                }
            }
            m.touches.clear();
            Touches<decltype(filter)> touch(self->object.get(), filter, m.touches);
            m.world->contactTest(self->object.get(), touch);
            std::sort(m.touches.begin(), m.touches.end(),
                      [](const Hit& x, const Hit& y) { return x.proxy->serial < y.proxy->serial; });
            for (const Hit& h : m.touches) addContact(self, h);
        }
    }
    // Sorted by key, both for the binary search in contains and so that callbacks follow joining
    // order.
    std::sort(m.newContacts.begin(), m.newContacts.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Trigger overlaps from Bullet's pair cache.
    m.newTriggers.clear();
    // Refreshes the pairs and their contact points for where the colliders are now. Triggers are
    // judged by this placement only, not along the way.
    m.world->performDiscreteCollisionDetection();
    btDispatcher* d = m.world->getDispatcher();
    for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* mf = d->getManifoldByIndexInternal(i);
        Proxy* a = ProxyOf(mf->getBody0());
        Proxy* b = ProxyOf(mf->getBody1());
        if (!a || !b || !a->collider || !b->collider) continue;
        // The flag, object and layer are read live here, so the decision does not rest on what the
        // pair cache recorded.
        if (!a->collider->isTrigger() && !b->collider->isTrigger()) continue;
        if (SameObject(*a, *b) || !matrix_.Collides(LayerOf(*a), LayerOf(*b))) continue;
        bool touching = false;
        // A manifold can exist while the shapes are only close, so at least one point has to
        // overlap.
        for (int k = 0; k < mf->getNumContacts() && !touching; ++k) touching = mf->getContactPoint(k).getDistance() < 0;
        if (touching) m.newTriggers.push_back(MakePair(a, b));
    }
    std::sort(m.newTriggers.begin(), m.newTriggers.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Swap in the new state before calling out, so callbacks see a settled world.
    std::vector<Pair>& oldTriggers = m.oldTriggers;
    std::vector<Pair>& oldContacts = m.oldContacts;
    // The old lists take the pairs of the last step and the stored ones are overwritten by copies.
    // The new lists stay filled, since the deliveries below walk them.
    oldTriggers.swap(m.triggers);
    oldContacts.swap(m.contacts);
    m.triggers.assign(m.newTriggers.begin(), m.newTriggers.end());
    m.contacts.assign(m.newContacts.begin(), m.newContacts.end());

    core::Engine& engine = *engine_;
    // A binary search, so the list must be sorted by key; removing dead pairs earlier keeps that
    // order.
    auto contains = [](const std::vector<Pair>& list, const PairKey& key) {
        auto it =
            std::lower_bound(list.begin(), list.end(), key, [](const Pair& x, const PairKey& k) { return x.key < k; });
        return it != list.end() && it->key == key;
    };
    enum class Kind { Enter, Stay, Exit };
    // Tells a's object first, then b's. Life is checked again before each side and each listener,
    // because any callback may disable or destroy one of the two; the rest of the pair's calls are
    // then dropped.
    auto deliverTrigger = [&](const Pair& p, Kind kind) {
        for (int side = 0; side < 2; ++side) {
            if (!Alive(p)) return;
            Collider& self = side == 0 ? *p.a->collider : *p.b->collider;
            Collider& other = side == 0 ? *p.b->collider : *p.a->collider;
            ForListeners(m.listeners, self, [&](core::Behaviour* b, ContactListener& l) {
                if (!Alive(p)) return;
                switch (kind) {
                    case Kind::Enter:
                        engine.Guard(b, "OnTriggerEnter", [&] { l.OnTriggerEnter(other); });
                        break;
                    case Kind::Stay:
                        engine.Guard(b, "OnTriggerStay", [&] { l.OnTriggerStay(other); });
                        break;
                    case Kind::Exit:
                        engine.Guard(b, "OnTriggerExit", [&] { l.OnTriggerExit(other); });
                        break;
                }
            });
        }
    };
    auto deliverContact = [&](const Pair& p, Kind kind) {
        for (int side = 0; side < 2; ++side) {
            if (!Alive(p)) return;
            Collider& self = side == 0 ? *p.a->collider : *p.b->collider;
            Collider& other = side == 0 ? *p.b->collider : *p.a->collider;
            Collision collision;
            collision.collider = &other;
            // Borrows the shared buffer so that a report does not allocate. GiveBack returns it on
            // every way out, including the early return for a dead pair; it is declared after
            // collision and so runs while that still exists.
            collision.contacts.swap(m.contactPoints);
            collision.contacts.clear();
            struct GiveBack {
                std::vector<ContactPoint>& from;
                std::vector<ContactPoint>& to;
                ~GiveBack() { to.swap(from); }
            } giveBack{collision.contacts, m.contactPoints};
            ContactPoint cp;
            cp.point = p.point;
            // The stored normal points towards a. For b's listeners it is reversed, so each side
            // sees it pointing towards itself.
            cp.normal = side == 0 ? p.normal : -p.normal;
            cp.separation = p.separation;
            cp.thisCollider = &self;
            cp.otherCollider = &other;
            // At an exit the shapes no longer touch, so listeners get an empty contact list and
            // must not ask for its first entry.
            if (kind != Kind::Exit) collision.contacts.push_back(cp);
            ForListeners(m.listeners, self, [&](core::Behaviour* b, ContactListener& l) {
                if (!Alive(p)) return;
                switch (kind) {
                    case Kind::Enter:
                        engine.Guard(b, "OnCollisionEnter", [&] { l.OnCollisionEnter(collision); });
                        break;
                    case Kind::Stay:
                        engine.Guard(b, "OnCollisionStay", [&] { l.OnCollisionStay(collision); });
                        break;
                    case Kind::Exit:
                        engine.Guard(b, "OnCollisionExit", [&] { l.OnCollisionExit(collision); });
                        break;
                }
            });
        }
    };
    // The step's own lists, not the live ones: callbacks may change those (a collider leaving the world).
    const std::vector<Pair>& curContacts = m.newContacts;
    const std::vector<Pair>& curTriggers = m.newTriggers;
    // A pair is new if the last step did not have it, stays if both have it, and exits if only the
    // last step did. Within each of the three rounds contacts come before triggers.
    for (const Pair& p : curContacts)
        if (!contains(oldContacts, p.key)) deliverContact(p, Kind::Enter);
    for (const Pair& p : curTriggers)
        if (!contains(oldTriggers, p.key)) deliverTrigger(p, Kind::Enter);
    for (const Pair& p : curContacts)
        if (contains(oldContacts, p.key)) deliverContact(p, Kind::Stay);
    for (const Pair& p : curTriggers)
        if (contains(oldTriggers, p.key)) deliverTrigger(p, Kind::Stay);
    // Exits walk the old list, as the pair is no longer in the current one. Pairs with a collider
    // that left were dropped at the start, so they get no exit.
    for (const Pair& p : oldContacts)
        if (!contains(curContacts, p.key)) deliverContact(p, Kind::Exit);
    for (const Pair& p : oldTriggers)
        if (!contains(curTriggers, p.key)) deliverTrigger(p, Kind::Exit);

    // The next sweep of each body starts where this step (and its callbacks) left it.
    m.Sync();
    // Covers every collider, not just those of bodies, so one whose object gains a body later
    // already has a place to be swept from.
    for (auto& p : m.proxies) {
        p->lastStep = p->object->getWorldTransform();
        p->hasLastStep = true;
    }
}

// ---------------------------------------------------------------- queries

namespace {
// Queries go by the caller's mask and trigger choice alone; the collision matrix plays no part.
struct QueryFilter {
    LayerMask mask;
    bool triggers;
    bool operator()(const Proxy& p) const {
        return MaskContains(mask, LayerOf(p)) && (triggers || !p.collider->isTrigger());
    }
};

Vector3 SafeDirection(Vector3 d) {
    float len = d.Magnitude();
    // The zero vector stands for no usable direction, and the casts return without a hit for it. A
    // NaN length fails the comparison and ends up here too.
    return len > 0 ? d / len : Vector3::Zero();
}

// Casts stop somewhere finite; float precision would not survive more.
constexpr float kMaxCast = 100000.0f;
}  // namespace

std::vector<RaycastHit> World::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                          QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vector3 dir = SafeDirection(direction);
    // Written as a negation so that a NaN distance is turned away along with zero and negative
    // ones.
    if (dir == Vector3::Zero() || !(maxDistance > 0)) return out;
    // An infinite distance is allowed and becomes 100000 units, because the ray needs a finite end
    // point.
    float length = std::min(maxDistance, kMaxCast);
    Impl& m = *impl_;
    // Each query syncs first, so it sees transforms moved earlier in the same frame.
    m.Sync();
    QueryFilter filter{mask, triggers == QueryTriggerInteraction::Collide ||
                                 (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_)};
    m.CastRay(origin, dir, length, filter, false, m.hits);
    std::sort(m.hits.begin(), m.hits.end(), HitBefore);
    // The fraction is already a distance, converted at the end of CastRay.
    for (const Hit& h : m.hits) out.push_back({h.proxy->collider, h.point, h.normal, h.fraction});
    return out;
}

bool World::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                    QueryTriggerInteraction triggers) {
    Vector3 dir = SafeDirection(direction);
    if (dir == Vector3::Zero() || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, kMaxCast);
    Impl& m = *impl_;
    m.Sync();
    QueryFilter filter{mask, triggers == QueryTriggerInteraction::Collide ||
                                 (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_)};
    // Asks for the nearest hit only, which stops early. Several hits can still come back, from
    // boxes tested before the nearest was known, so the best is picked below.
    m.CastRay(origin, dir, length, filter, true, m.hits);
    const Hit* best = nullptr;
    for (const Hit& h : m.hits)
        if (!best || HitBefore(h, *best)) best = &h;
    if (!best) return false;
    hit = {best->proxy->collider, best->point, best->normal, best->fraction};
    return true;
}

int World::OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results, LayerMask mask,
                                 QueryTriggerInteraction triggers) {
    // Cleared before the radius is checked, so the caller does not find old results after a
    // rejected call.
    results.clear();
    // Radius 0 is allowed and asks what contains the point; negative and NaN values find nothing.
    if (!(radius >= 0)) return 0;
    Impl& m = *impl_;
    m.Sync();
    QueryFilter filter{mask, triggers == QueryTriggerInteraction::Collide ||
                                 (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_)};
    m.Overlap(center, radius, filter, m.hits);
    for (const Hit& h : m.hits) results.push_back(h.proxy->collider);
    return static_cast<int>(results.size());
}

std::vector<Collider*> World::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(center, radius, out, mask, triggers);
    return out;
}

bool World::CheckSphere(Vector3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    // Uses the world's own list, so a plain yes-or-no question does not allocate once the list has
    // grown.
    std::vector<Collider*>& scratch = impl_->colliders;
    return OverlapSphereNonAlloc(center, radius, scratch, mask, triggers) > 0;
}

bool World::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                       LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 dir = SafeDirection(direction);
    if (dir == Vector3::Zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    float length = std::min(maxDistance, kMaxCast);
    Impl& m = *impl_;
    m.Sync();
    // What the sphere starts in is passed through.
    std::vector<Collider*>& inside = m.insideScratch;
    // This also fills m.hits, which is why the list is cleared again before the sweep.
    OverlapSphereNonAlloc(origin, radius, inside, mask, triggers);
    QueryFilter base{mask, triggers == QueryTriggerInteraction::Collide ||
                               (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_)};
    auto filter = [&](const Proxy& p) {
        return base(p) && std::find(inside.begin(), inside.end(), p.collider) == inside.end();
    };
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    m.hits.clear();
    // Only the nearest matters, so hits further along are pruned as the sweep goes on.
    SweepHits<decltype(filter)> cb(filter, m.hits, true, ToBt(dir), false);
    m.world->convexSweepTest(&sphere, from, to, cb);
    const Hit* best = nullptr;
    for (const Hit& h : m.hits)
        if (!best || HitBefore(h, *best)) best = &h;
    if (!best) return false;
    // Here the fraction still is a share of the sweep and becomes the distance that the sphere's
    // centre travels, not the distance to the hit point.
    hit = {best->proxy->collider, best->point, best->normal, best->fraction * length};
    return true;
}

// ---------------------------------------------------------------- character moves

CollisionFlags World::MoveCharacter(CharacterController& cc, Vector3 motion) {
    // Sweeps the capsule, stops it at the first obstacle, turns the rest of the motion along the
    // surface and repeats. The flags collect every side met on the way, and the transform is moved
    // once at the end.
    Impl& m = *impl_;
    Proxy* self = cc.proxy_;
    if (!self) return None;
    m.Sync();
    uint32_t flags = None;
    // The capsule's world centre as of the sync, which differs from the object's position when the
    // controller has a centre offset.
    Vector3 start = self->cached.position;
    Vector3 pos = start;
    // A controller whose capsule has no size is not in Bullet and moves freely.
    if (self->inBullet) {
        auto solid = [this, self](const Proxy& other) {
            return &other != self && !other.collider->isTrigger() && !SameObject(*self, other) &&
                   matrix_.Collides(LayerOf(*self), LayerOf(other));
        };
        // What the capsule already sits deeper in than its skin is passed through.
        m.touches.clear();
        Touches<decltype(solid)> touch(self->object.get(), solid, m.touches);
        m.world->contactTest(self->object.get(), touch);
        std::vector<const Proxy*>& inside = m.passScratch;
        inside.clear();
        for (const Hit& h : m.touches)
            if (h.fraction < -cc.skinWidth()) inside.push_back(h.proxy);
        auto blocking = [&](const Proxy& other) {
            return solid(other) && std::find(inside.begin(), inside.end(), &other) == inside.end();
        };
        const float gap = 0.001f;  // kept from what it stops at, so the next move starts clear
        Vector3 remaining = motion;
        btTransform from = self->object->getWorldTransform();
        // At most four sweeps, enough to slide along a few surfaces in turn; in a tight corner the
        // motion left after the fourth is dropped.
        for (int i = 0; i < 4; ++i) {
            float len = remaining.Magnitude();
            if (len < 1e-6f) break;
            Vector3 dir = remaining / len;
            from.setOrigin(ToBt(pos));
            btTransform to(from.getRotation(), ToBt(pos + remaining));
            m.hits.clear();
            SweepHits<decltype(blocking)> cb(blocking, m.hits, true, ToBt(dir), true);
            m.world->convexSweepTest(self->shape.get(), from, to, cb);
            const Hit* best = nullptr;
            for (const Hit& h : m.hits)
                if (!best || HitBefore(h, *best)) best = &h;
            if (!best) {
                pos += remaining;
                break;
            }
            Vector3 n = best->normal;
            // A normal with y above 0.7 belongs to a slope of up to about 45 degrees and counts as
            // ground; the mirrored range is a ceiling and all between is a wall.
            if (n.y > 0.7f)
                flags |= Below;
            else if (n.y < -0.7f)
                flags |= Above;
            else
                flags |= Sides;
            // With a length of 1 and a hit at 0.5 the capsule moves 0.499. The clamp keeps it from
            // being pushed backwards when the obstacle is closer than the gap.
            float travel = std::max(0.0f, best->fraction * len - gap);
            pos += dir * travel;
            Vector3 rest = dir * (len - best->fraction * len);
            // Removes the part that points into the surface. Falling diagonally onto a floor, a
            // rest of (0.5, -0.5, 0) with normal (0, 1, 0) becomes (0.5, 0, 0).
            remaining = rest - n * Vector3::Dot(rest, n);
        }
    } else {
        pos += motion;
    }
    core::Transform* t = cc.transform();
    Vector3 delta = pos - start;
    // Adds the distance moved instead of setting the centre, so the offset between object and
    // capsule is kept.
    t->SetPosition(t->position() + delta);
    float dt = engine_->deltaTime();
    // Comes from the way actually covered, not the motion asked for, so walking against a wall
    // gives a velocity near zero. With no elapsed time it is zero.
    cc.velocity_ = dt > 0 ? delta / dt : Vector3::Zero();
    cc.flags_ = static_cast<CollisionFlags>(flags);
    // Brings the proxy to the new place at once, so its cached position and Bullet's object match
    // the transform again.
    m.Update(*self);
    return cc.flags_;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    // A controller that cannot move also forgets its last result, so isGrounded does not keep
    // answering for an earlier move.
    if (!isActiveAndEnabled() || !world()) {
        flags_ = None;
        velocity_ = Vector3::Zero();
        return None;
    }
    return world()->MoveCharacter(*this, motion);
}

// ---------------------------------------------------------------- the current world's queries

namespace {
// The static calls below go to whichever world is current; without one, the queries find nothing
// and the setter does nothing.
World* W() {
    return World::Current();
}
}  // namespace

bool Physics::Raycast(Vector3 o, Vector3 d, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction t) {
    return W() && W()->Raycast(o, d, hit, maxDistance, mask, t);
}
bool Physics::Raycast(Vector3 o, Vector3 d, float maxDistance, LayerMask mask, QueryTriggerInteraction t) {
    RaycastHit hit;
    return W() && W()->Raycast(o, d, hit, maxDistance, mask, t);
}
std::vector<RaycastHit> Physics::RaycastAll(Vector3 o, Vector3 d, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction t) {
    return W() ? W()->RaycastAll(o, d, maxDistance, mask, t) : std::vector<RaycastHit>{};
}
bool Physics::SphereCast(Vector3 o, float r, Vector3 d, RaycastHit& hit, float maxDistance, LayerMask mask,
                         QueryTriggerInteraction t) {
    return W() && W()->SphereCast(o, r, d, hit, maxDistance, mask, t);
}
std::vector<Collider*> Physics::OverlapSphere(Vector3 c, float r, LayerMask mask, QueryTriggerInteraction t) {
    return W() ? W()->OverlapSphere(c, r, mask, t) : std::vector<Collider*>{};
}
int Physics::OverlapSphereNonAlloc(Vector3 c, float r, std::vector<Collider*>& results, LayerMask mask,
                                   QueryTriggerInteraction t) {
    if (!W()) {
        // Empties the list as the world's own version does, so callers see the same result with or
        // without a world.
        results.clear();
        return 0;
    }
    return W()->OverlapSphereNonAlloc(c, r, results, mask, t);
}
bool Physics::CheckSphere(Vector3 c, float r, LayerMask mask, QueryTriggerInteraction t) {
    return W() && W()->CheckSphere(c, r, mask, t);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (W()) W()->collisionMatrix().SetIgnore(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Without a world no pair counts as ignored.
    return W() && !W()->collisionMatrix().Collides(a, b);
}

}  // namespace physics
