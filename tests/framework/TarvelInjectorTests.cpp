/*
 * Pins down the rules of TarvelInjector, a process-wide registry that stores objects by type or by
 * text key and tells callbacks about them. One-shot callbacks run at the next registration and are
 * then used up; live callbacks stay and run at each later one. Listeners write what they receive
 * into a shared log, so a test can check both the values and the order of the calls. The last
 * tests use engine objects and asset components, where an entry can outlast the object it refers
 * to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/SetInjectedAssets.h"
#include "framework/TarvelInjector.h"
#include "tests/support/HeadlessGame.h"

namespace {

struct Service {
    std::string id;
};
// Has the same layout as Service but no relation to it, so a wrong cast between the two must be
// caught from the recorded type.
struct OtherService {
    std::string id;
};
struct BaseService {
    virtual ~BaseService() = default;
};
struct DerivedService : BaseService {};

class ServiceComponent : public engine::Component {};
class OtherComponent : public engine::Component {};

// Gives null a text of its own, so the log can tell a callback that received null from one that
// never ran.
std::string Name(const Service* s) { return s ? s->id : "null"; }

// Member functions give delegates that compare equal for removal.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    // Throws before writing, so a failed call leaves no trace in the log.
    bool fail = false;
    void Got(Service* s) {
        if (fail) throw std::runtime_error(name + " failed");
        log->push_back(name + ":" + Name(s));
    }
    void GotOther(OtherService* s) { log->push_back(name + ":" + (s ? s->id : "null")); }
    void GotObject(engine::Object* o) { log->push_back(name + ":" + (o ? o->TypeName() : "null")); }
    // Builds a new delegate on each call. Removing a callback with a second f.Cb() works because
    // the two compare equal.
    DelegatedInjection<Service> Cb() { return DelegatedInjection<Service>(this, &Listener::Got); }
};

class Injector : public ::testing::Test {
protected:
    void SetUp() override { TarvelInjector::ResetForTests(); }
    void TearDown() override { TarvelInjector::ResetForTests(); }
    // Bound when the fixture is constructed, before SetUp resets the registry, so a reset has to
    // empty the same object and not replace it.
    TarvelInjector& reg = TarvelInjector::the();
    std::vector<std::string> log;
    Listener f{&log, "f"}, g{&log, "g"}, live{&log, "live"};
    Service a{"a"}, b{"b"}, c{"c"};
};

TEST_F(Injector, OneShotWaitsForTheFirstRegistrationOnly) {
    reg.TryOrDelegateInjection<Service>(f.Cb());
    EXPECT_TRUE(log.empty());
    reg.SetObject<Service>(&a);
    // f was used up by the first registration and does not hear of b.
    reg.SetObject<Service>(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"f:a"}));
    EXPECT_EQ(reg.InjectInstance<Service>(), &b);

    // Once an entry exists the callback runs at once.
    reg.TryOrDelegateInjection<Service>(g.Cb());
    EXPECT_EQ(log.back(), "g:b");
}

TEST_F(Injector, LiveCallbackRunsAtEveryLaterRegistrationNeverAtOnce) {
    reg.SetObject<Service>(&a);
    reg.LiveReferenceDelegation<Service>(live.Cb());
    // The entry for a already exists, but a live callback is not told about it; a caller who needs
    // the current object has to ask separately.
    EXPECT_TRUE(log.empty());
    reg.SetObject<Service>(&b);
    reg.SetObject<Service>(&b);   // the same object again runs it again
    EXPECT_EQ(log, (std::vector<std::string>{"live:b", "live:b"}));
    reg.RemoveAllLiveDelegation<Service>();
    // With the live queue removed, this registration adds nothing to the two log lines.
    reg.SetObject<Service>(&c);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Injector, EveryOneShotRunsBeforeTheFirstLiveCallback) {
    // Queued first on purpose: the kind of callback decides the order, and within the one-shots
    // the order of queuing does.
    reg.LiveReferenceDelegation<Service>(live.Cb());
    reg.TryOrDelegateInjection<Service>(f.Cb());
    reg.TryOrDelegateInjection<Service>(g.Cb());
    reg.SetObject<Service>(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"f:a", "g:a", "live:a"}));
}

TEST_F(Injector, NullEntryIsPresent) {
    reg.SetObject<Service>(nullptr);
    // Presence and value are separate questions: an entry holding null counts as an instance.
    EXPECT_TRUE(reg.HasInstance<Service>());
    EXPECT_EQ(reg.InjectInstance<Service>(), nullptr);
    // Starts out non-null, to show that the call overwrites it with the stored null.
    Service* out = &a;
    EXPECT_TRUE(reg.TryInjectInstance<Service>(out));
    EXPECT_EQ(out, nullptr);
    reg.TryOrDelegateInjection<Service>(f.Cb());
    // The entry exists, so the callback runs at once with null instead of waiting for a real
    // object.
    EXPECT_EQ(log, (std::vector<std::string>{"f:null"}));

    reg.RemoveObject<Service>(false);
    out = &a;
    EXPECT_FALSE(reg.TryInjectInstance<Service>(out));
    // A failed look-up clears the output as well, so the caller's old pointer does not survive it.
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(reg.HasInstance<Service>());
}

TEST_F(Injector, RemovingOneCallbackKeepsTheOthersInOrder) {
    // Queue f, g, f: removing f leaves g.
    reg.TryOrDelegateInjection<Service>(f.Cb());
    reg.TryOrDelegateInjection<Service>(g.Cb());
    reg.TryOrDelegateInjection<Service>(f.Cb());
    // Takes out both copies of f, not just the first match.
    reg.RemoveDelegatedInjection<Service>(f.Cb());
    // Nothing queued for these: no error.
    reg.RemoveDelegatedInjection<OtherService>(DelegatedInjection<OtherService>(&f, &Listener::GotOther));
    // f is not in the live queue; removing it there is harmless and does not touch the one-shot
    // queue.
    reg.RemoveLiveDelegation<Service>(f.Cb());
    reg.SetObject<Service>(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"g:a"}));

    // Live queue f, g, f, g: removing g leaves f, f.
    log.clear();
    for (int i = 0; i < 2; ++i) {
        reg.LiveReferenceDelegation<Service>(f.Cb());
        reg.LiveReferenceDelegation<Service>(g.Cb());
    }
    reg.RemoveLiveDelegation<Service>(g.Cb());
    reg.SetObject<Service>(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"f:b", "f:b"}));
}

TEST_F(Injector, RemoveAllDelegatedInjectionDropsTheWholeOneShotQueue) {
    reg.TryOrDelegateInjection<Service>(f.Cb());
    reg.TryOrDelegateInjection<Service>(g.Cb());
    reg.LiveReferenceDelegation<Service>(live.Cb());
    // g is passed, yet f is dropped too; only the live queue remains.
    reg.RemoveAllDelegatedInjection<Service>(g.Cb());   // the argument plays no part
    reg.SetObject<Service>(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"live:a"}));
}

TEST_F(Injector, RemoveWithClearingTellsNullAndEmptiesEveryTypesLiveQueue) {
    Listener other{&log, "u"};
    reg.SetObject<Service>(&a);
    reg.LiveReferenceDelegation<Service>(live.Cb());
    reg.LiveReferenceDelegation<OtherService>(DelegatedInjection<OtherService>(&other, &Listener::GotOther));
    // true does more than remove the Service entry: Service's live callbacks first hear null, then
    // the live queues of all types are emptied. The OtherService listener loses its place without
    // being told.
    reg.RemoveObject<Service>(true);
    EXPECT_EQ(log, (std::vector<std::string>{"live:null"}));
    EXPECT_FALSE(reg.HasInstance<Service>());

    OtherService u{"u1"};
    reg.SetObject<OtherService>(&u);
    // Both types are registered again, and neither listener reacts.
    reg.SetObject<Service>(&b);
    EXPECT_EQ(log.size(), 1u) << "both live queues are gone";
}

TEST_F(Injector, RemoveWithClearingOfAnUnregisteredTypeReleasesItsWaiters) {
    reg.TryOrDelegateInjection<Service>(f.Cb());
    // There is no entry to remove, but the waiting one-shot is still run with null and used up, so
    // it misses the real object registered next.
    reg.RemoveObject<Service>(true);
    reg.SetObject<Service>(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"f:null"}));
}

TEST_F(Injector, RemoveWithoutClearingKeepsEveryCallback) {
    reg.TryOrDelegateInjection<Service>(f.Cb());
    reg.LiveReferenceDelegation<Service>(live.Cb());
    // false removes the entry silently and leaves both queues as they are, so the waiters can
    // still be served by a later registration.
    reg.RemoveObject<Service>(false);
    reg.RemoveObject<Service>(false);   // no entry: no error
    EXPECT_TRUE(log.empty());
    reg.SetObject<Service>(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"f:a", "live:a"}));
}

TEST_F(Injector, TypesAndKeysAreSeparateNameSpaces) {
    // The key is spelt like the type name, yet the look-up by type does not find it.
    reg.SetObject("Service", InjectedObject(&a));
    EXPECT_FALSE(reg.HasInstance<Service>());
    EXPECT_EQ(reg.InjectInstance<Service>(), nullptr);
    EXPECT_EQ(reg.InjectInstance<Service>("Service"), &a);

    // Puts in a type entry so the two checks below can show that neither the plain nor the
    // registry's own type name reaches it as a key.
    reg.SetObject<OtherService>(nullptr);
    EXPECT_FALSE(reg.HasInstance("OtherService"));
    EXPECT_FALSE(reg.HasInstance(TarvelTypeName<OtherService>()));

    // Key delegations follow the same rules as type delegations.
    reg.TryOrDelegateInjection<Service>("later", f.Cb());
    reg.LiveReferenceDelegation<Service>("later", live.Cb());
    reg.SetObject("later", InjectedObject(&b));
    reg.SetObject("later", InjectedObject(&c));
    EXPECT_EQ(log, (std::vector<std::string>{"f:b", "live:b", "live:c"}));
    // The one-shot was used up by b, so only the live callback is left to hear the null.
    reg.RemoveObject("later", true);
    EXPECT_EQ(log.back(), "live:null");
}

TEST_F(Injector, KeyRemovalWithClearingEmptiesEveryKeysLiveQueueButNoTypes) {
    reg.LiveReferenceDelegation<Service>("one", f.Cb());
    reg.LiveReferenceDelegation<Service>("two", g.Cb());
    reg.LiveReferenceDelegation<Service>(live.Cb());
    // f hears null for its own key. g on the other key is dropped unheard, while the live queue of
    // the type stays because types and keys are cleared apart.
    reg.RemoveObject("one", true);
    reg.SetObject("two", InjectedObject(&a));
    reg.SetObject<Service>(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"f:null", "live:a"}));
}

TEST_F(Injector, LookupIsByTheExactTypeArgument) {
    DerivedService d;
    reg.SetObject<DerivedService>(&d);
    // No search through base classes takes place: an object to be found as its base must be
    // registered under the base as well.
    EXPECT_FALSE(reg.HasInstance<BaseService>());
    EXPECT_EQ(reg.InjectInstance<BaseService>(), nullptr);
    EXPECT_EQ(reg.InjectInstance<DerivedService>(), &d);

    // Registered under the base, it is found as the base only.
    reg.SetObject<BaseService>(&d);
    // The same object now has two separate entries, one for each type.
    EXPECT_EQ(reg.InjectInstance<BaseService>(), &d);
}

TEST_F(Injector, AnEntryOfAnotherClassIsAnInvalidCast) {
    reg.SetObject("k", InjectedObject(&a));
    // The entry remembers the class it was made from, so asking for an unrelated one throws
    // instead of returning a wrong pointer.
    EXPECT_THROW(reg.InjectInstance<OtherService>("k"), InvalidCastError);
    Service* out = nullptr;
    EXPECT_TRUE(reg.TryInjectInstance<Service>("k", out));
    EXPECT_EQ(out, &a);

    // The run-time type form stores whatever it is given.
    reg.SetObject(TarvelInjector::Type<OtherService>(), InjectedObject(&a));
    // Nothing is checked when the object is stored; the mismatch shows only when it is read.
    EXPECT_THROW(reg.InjectInstance<OtherService>(), InvalidCastError);
    // The non-throwing look-up reads it as none, like a missing or null entry.
    EXPECT_EQ(reg.TryGet<OtherService>(), nullptr);
    // Service has no entry of its own here, because a was stored under OtherService.
    EXPECT_EQ(reg.TryGet<Service>(), nullptr);
    reg.SetObject<Service>(nullptr);
    EXPECT_EQ(reg.TryGet<Service>(), nullptr);
    reg.SetObject<Service>(&b);
    EXPECT_EQ(reg.TryGet<Service>(), &b);
}

TEST_F(Injector, FailingCallbackStopsTheRunAndKeepsTheOneShotQueueWhole) {
    Listener h{&log, "h"};
    reg.TryOrDelegateInjection<Service>(f.Cb());
    reg.TryOrDelegateInjection<Service>(g.Cb());
    reg.TryOrDelegateInjection<Service>(h.Cb());
    reg.LiveReferenceDelegation<Service>(live.Cb());
    // Set after queuing, so the middle one of three one-shots fails.
    g.fail = true;
    // f has run, g throws, and h and the live callback are not reached. The exception passes on to
    // whoever registered the object.
    EXPECT_THROW(reg.SetObject<Service>(&a), std::runtime_error);
    EXPECT_EQ(reg.InjectInstance<Service>(), &a) << "the entry was stored before the run";
    EXPECT_EQ(log, (std::vector<std::string>{"f:a"}));

    g.fail = false;
    reg.SetObject<Service>(&b);
    // f runs a second time, since a failed run removes none of the one-shots. A callback must
    // therefore cope with being called again.
    EXPECT_EQ(log, (std::vector<std::string>{"f:a", "f:b", "g:b", "h:b", "live:b"}));
    reg.SetObject<Service>(&c);
    EXPECT_EQ(log.back(), "live:c");
    // Five lines from before plus one: the completed run used up the one-shots, and c reaches the
    // live callback alone.
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(Injector, CallbacksQueuedDuringARunWaitForTheNextOne) {
    struct Requeue {
        TarvelInjector* reg;
        Listener* next;
        void Got(Service*) {
            // The entry has to go first. With it in place, the next line would call g at once
            // instead of queuing it.
            reg->RemoveObject<Service>(false);
            reg->TryOrDelegateInjection<Service>(next->Cb());
        }
    } requeue{&reg, &g};
    reg.TryOrDelegateInjection<Service>(DelegatedInjection<Service>(&requeue, &Requeue::Got));
    reg.SetObject<Service>(&a);
    // g was queued while the run was going on. It is neither called in that run nor thrown away
    // with the used one-shots.
    EXPECT_TRUE(log.empty());
    reg.SetObject<Service>(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"g:b"}));
}

TEST_F(Injector, ClearAllDelegationsKeepsEntries) {
    // Service has an entry before its live callback is queued; OtherService and the key have none,
    // so their one-shots really wait.
    reg.SetObject<Service>(&a);
    reg.TryOrDelegateInjection<OtherService>(DelegatedInjection<OtherService>(&f, &Listener::GotOther));
    reg.LiveReferenceDelegation<Service>(live.Cb());
    reg.TryOrDelegateInjection<Service>("k", f.Cb());
    reg.LiveReferenceDelegation<Service>("k", g.Cb());
    // Empties one-shot and live queues alike, for types and for keys; the three registrations
    // below would otherwise each write to the log.
    reg.ClearAllDelegations();
    OtherService u{"u"};
    reg.SetObject<OtherService>(&u);
    reg.SetObject<Service>(&b);
    reg.SetObject("k", InjectedObject(&c));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(reg.InjectInstance<Service>(), &b);
}

TEST_F(Injector, PlainSharedObjectsAreHeldWeakly) {
    auto owned = std::make_shared<Service>(Service{"shared"});
    reg.SetObject<Service>(owned);
    EXPECT_EQ(reg.InjectInstance<Service>(), owned.get());
    // Drops the last owner. Registering the object did not keep it alive, so whoever registers a
    // shared object must hold on to it.
    owned.reset();
    // The entry outlives its object, so HasInstance does not say whether the object can still be
    // used; the pointer has to be checked.
    EXPECT_TRUE(reg.HasInstance<Service>());
    EXPECT_EQ(reg.InjectInstance<Service>(), nullptr);
    EXPECT_EQ(reg.TryGet<Service>(), nullptr);
}

TEST(InjectorEngine, DestroyedComponentStaysPresentButReadsNull) {
    TarvelInjector::ResetForTests();
    test::HeadlessGame game;
    auto& reg = TarvelInjector::the();
    engine::GameObject* go = engine::GameObject::Create("Holder");
    auto* comp = go->AddComponent<ServiceComponent>();
    go->AddComponent<OtherComponent>();
    // Finds the component on the game object, registers it under its class and returns it.
    EXPECT_EQ(TarvelInjector::GetAndSetObjectComponent<ServiceComponent>(go), comp);
    reg.SetObject("holder", InjectedObject(comp));
    EXPECT_EQ(reg.InjectInstance<ServiceComponent>(), comp);
    EXPECT_EQ(reg.InjectInstance<engine::Component>("holder"), comp) << "engine objects cast to their bases";
    // The same object does carry an OtherComponent, but the entry refers to one component and is
    // not searched for its siblings.
    EXPECT_THROW(reg.InjectInstance<OtherComponent>("holder"), InvalidCastError);
    // Stored under the wrong type on purpose, to show that TryGet answers null where
    // InjectInstance would throw.
    reg.SetObject(TarvelInjector::Type<OtherComponent>(), InjectedObject(comp));
    EXPECT_EQ(reg.TryGet<OtherComponent>(), nullptr);
    EXPECT_EQ(reg.TryGet<ServiceComponent>(), comp);

    std::vector<std::string> log;
    Listener l{&log, "l"};
    engine::Destroy(go);
    // Lets the destruction take effect; none of the three entries is removed by it.
    game.Step();
    EXPECT_TRUE(reg.HasInstance<ServiceComponent>());
    EXPECT_EQ(reg.InjectInstance<ServiceComponent>(), nullptr);
    EXPECT_EQ(reg.TryGet<ServiceComponent>(), nullptr);
    // This look-up threw while the component lived. Once it is gone, null is returned before the
    // class matters.
    EXPECT_EQ(reg.InjectInstance<OtherComponent>("holder"), nullptr);
    // An entry exists, so a waiting caller hears at once that it is gone.
    reg.TryOrDelegateInjection<engine::Object>("holder", DelegatedInjection<engine::Object>(&l, &Listener::GotObject));
    EXPECT_EQ(log, (std::vector<std::string>{"l:null"}));
    // There is no fixture here, so the test itself must leave the shared registry empty.
    TarvelInjector::ResetForTests();
}

struct ConfigAsset {
    int value = 0;
};
struct TipsAsset {
    int value = 0;
};

TEST(InjectorAssets, AssetsRegisterUnderTheirClassAndLeaveWithTheirComponent) {
    TarvelInjector::ResetForTests();
    test::HeadlessGame game;
    auto& reg = TarvelInjector::the();
    auto config = std::make_shared<ConfigAsset>(ConfigAsset{7});
    auto tips = std::make_shared<TipsAsset>(TipsAsset{3});
    std::vector<std::string> log;
    Listener l{&log, "l"};
    // Service is not among the assets. This callback is here to show whether their removal clears
    // the live queues of other types.
    reg.LiveReferenceDelegation<Service>(l.Cb());

    engine::GameObject* byType;
    engine::GameObject* byKey;
    engine::GameObject* kept;
    {
        // The components register their lists when the scope closes; without it they could start
        // before objectsToSet is filled.
        engine::Engine::BuildScope scope;
        byType = engine::GameObject::Create("Assets");
        byType->AddComponent<SetInjectedAssets>()->objectsToSet = {InjectedObject(config), InjectedObject(tips)};
        byKey = engine::GameObject::Create("KeyedAssets");
        byKey->AddComponent<SetInjectedAssetsByKey>()->objectsToSet = {{"config", InjectedObject(config)}};
        kept = engine::GameObject::Create("KeptAssets");
        auto* k = kept->AddComponent<SetInjectedAssetsByKey>();
        k->objectsToSet = {{"kept", InjectedObject(tips)}};
        // Leaves this entry in the registry when its component is destroyed.
        k->removeOnDestroy = false;
    }
    // Each asset in the list is found under its own class, without the component naming the type.
    EXPECT_EQ(reg.InjectInstance<ConfigAsset>()->value, 7);
    EXPECT_EQ(reg.InjectInstance<TipsAsset>()->value, 3);
    EXPECT_EQ(reg.InjectInstance<ConfigAsset>("config")->value, 7);

    engine::Destroy(byType);
    engine::Destroy(byKey);
    engine::Destroy(kept);
    game.Step();
    EXPECT_FALSE(reg.HasInstance<ConfigAsset>());
    EXPECT_FALSE(reg.HasInstance<TipsAsset>());
    EXPECT_FALSE(reg.HasInstance("config"));
    EXPECT_TRUE(reg.HasInstance("kept"));
    // The assets were alive, so the removal cleared the live queues as well.
    reg.SetObject<Service>(nullptr);
    // The listener hears nothing: its queue was emptied, and null is sent only for the type being
    // removed.
    EXPECT_TRUE(log.empty());
    TarvelInjector::ResetForTests();
}

TEST(InjectorAssets, AGoneAssetLeavesLiveCallbacksQueued) {
    TarvelInjector::ResetForTests();
    test::HeadlessGame game;
    auto& reg = TarvelInjector::the();
    auto config = std::make_shared<ConfigAsset>();
    std::vector<std::string> log;
    Listener l{&log, "l"};
    reg.LiveReferenceDelegation<Service>(l.Cb());
    engine::GameObject* go;
    {
        engine::Engine::BuildScope scope;
        go = engine::GameObject::Create("Assets");
        go->AddComponent<SetInjectedAssets>()->objectsToSet = {InjectedObject(config)};
    }
    // Drops the last owner while the component still lists the asset, so the component finds it
    // gone when it is destroyed.
    config.reset();
    engine::Destroy(go);
    game.Step();
    // The entry is removed by its type even though the object no longer exists.
    EXPECT_FALSE(reg.HasInstance<ConfigAsset>());
    reg.SetObject<Service>(nullptr);
    // Removing a gone asset does not clear the live queues, so the unrelated listener is still
    // there to receive this null.
    EXPECT_EQ(log, (std::vector<std::string>{"l:null"}));
    TarvelInjector::ResetForTests();
}

} // namespace
