/*
 * Stores registered objects in two separate table sets, by type and by string key, and passes each
 * new entry to the callbacks waiting for it. The public overloads pick a table set and the
 * templates do the work for both. Store writes the entry, then RunDelegations uses up the one-shot
 * queue before calling the live one. Callbacks may call back into the registry, so queues are
 * copied before a run and looked up again during it.
 */
#include "framework/TarvelInjector.h"

#include <algorithm>

using tarvel_detail::CallbackPtr;
using tarvel_detail::Queue;
using tarvel_detail::Tables;

std::unique_ptr<TarvelInjector> TarvelInjector::_instance;

TarvelInjector& TarvelInjector::the() {
    if (!_instance) _instance.reset(new TarvelInjector());
    return *_instance;
}

// Clears the tables but keeps the instance, so references obtained from the() stay valid.
void TarvelInjector::ResetForTests() {
    TarvelInjector& r = the();
    r.byType_.Clear();
    r.byKey_.Clear();
}

namespace {

// Compares pointers, not functions: the same function queued twice is two separate entries here.
bool Listed(const Queue* queue, const CallbackPtr& cb) {
    return queue && std::find(queue->begin(), queue->end(), cb) != queue->end();
}

// Unlike operator[], this adds no empty queue for an unknown key. The pointer dies with its map
// entry, so it must not be kept across a callback.
template <class Key>
const Queue* FindQueue(const std::map<Key, Queue>& table, const Key& key) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

template <class Key>
void TarvelInjector::RunDelegations(Tables<Key>& tables, const Key& key, const InjectedObject& value) {
    // One-shot callbacks first. The queue is dropped only after all of them ran,
    // so a throwing callback leaves it whole for the next registration.
    if (const Queue* q = FindQueue(tables.delegatedCalls, key)) {
        // The copy keeps the loop valid when a callback changes the queue, and keeps each callback
        // alive while it runs.
        const Queue snapshot = *q;
        for (const CallbackPtr& cb : snapshot) {
            // Looked up afresh each time, so a callback removed by an earlier one is skipped.
            if (Listed(FindQueue(tables.delegatedCalls, key), cb)) cb->Invoke(value);
        }
        auto it = tables.delegatedCalls.find(key);
        if (it != tables.delegatedCalls.end()) {
            // Drops just what was in the copy. If A and B run during a removal and A queues C,
            // then A and B go and C stays.
            std::erase_if(it->second, [&](const CallbackPtr& cb) {
                return std::find(snapshot.begin(), snapshot.end(), cb) != snapshot.end();
            });
            // Callbacks queued while the run was on wait for the next one.
            if (it->second.empty()) tables.delegatedCalls.erase(it);
        }
    }
    if (const Queue* q = FindQueue(tables.liveDelegatedCalls, key)) {
        // Taken after the one-shot run, so live callbacks added by a one-shot callback are already
        // included. Nothing is erased afterwards.
        const Queue snapshot = *q;
        for (const CallbackPtr& cb : snapshot) {
            if (Listed(FindQueue(tables.liveDelegatedCalls, key), cb)) cb->Invoke(value);
        }
    }
}

template <class Key>
void TarvelInjector::Store(Tables<Key>& tables, const Key& key, InjectedObject instance) {
    // Stored before the callbacks run, so a lookup made inside one finds the new object. They
    // receive the local copy, which stays valid if one of them replaces or removes the entry.
    tables.objects[key] = instance;
    RunDelegations(tables, key, instance);
}

template <class Key>
void TarvelInjector::Remove(Tables<Key>& tables, const Key& key, bool clearLiveDelegations) {
    // Erased first, so a callback that asks for this key again during the null run is queued
    // instead of being called at once.
    tables.objects.erase(key);
    if (!clearLiveDelegations) return;
    // This uses up waiting one-shot callbacks too, even when no entry existed. If one throws, the
    // live queues below are not cleared.
    RunDelegations(tables, key, InjectedObject());
    tables.liveDelegatedCalls.clear();
}

template <class Key>
void TarvelInjector::TryOrDelegate(Tables<Key>& tables, const Key& key, CallbackPtr cb) {
    auto it = tables.objects.find(key);
    if (it != tables.objects.end()) {
        // A copy, because the callback may remove or replace the entry it was called for.
        const InjectedObject value = it->second;
        cb->Invoke(value);
        return;
    }
    tables.delegatedCalls[key].push_back(std::move(cb));
}

// Matches by Equals, so a freshly wrapped callback finds the queued ones with an equal delegate,
// duplicates included. A queue left empty stays in the table and runs as nothing.
template <class Key>
void TarvelInjector::RemoveEqual(std::map<Key, Queue>& table, const Key& key,
                                 const tarvel_detail::InjectionCallback& like) {
    auto it = table.find(key);
    if (it == table.end()) return;
    Queue kept;
    for (const CallbackPtr& cb : it->second)
        if (!cb->Equals(like)) kept.push_back(cb);
    it->second = std::move(kept);
}

void TarvelInjector::SetObject(TypeKey objectType, InjectedObject instance) {
    Store(byType_, objectType, std::move(instance));
}

void TarvelInjector::SetObject(const std::string& key, InjectedObject instance) {
    Store(byKey_, key, std::move(instance));
}

void TarvelInjector::RemoveObject(TypeKey objectType, bool clearLiveDelegations) {
    Remove(byType_, objectType, clearLiveDelegations);
}

void TarvelInjector::RemoveObject(const std::string& key, bool clearLiveDelegations) {
    Remove(byKey_, key, clearLiveDelegations);
}

// Called from within a callback, this also stops the rest of the current run, since each callback
// must still be listed when its turn comes.
void TarvelInjector::ClearAllDelegations() {
    byType_.delegatedCalls.clear();
    byType_.liveDelegatedCalls.clear();
    byKey_.delegatedCalls.clear();
    byKey_.liveDelegatedCalls.clear();
}

// The header's templates reach these for the two key kinds.
template void TarvelInjector::TryOrDelegate(Tables<TarvelInjector::TypeKey>&, const TarvelInjector::TypeKey&,
                                            CallbackPtr);
template void TarvelInjector::TryOrDelegate(Tables<std::string>&, const std::string&, CallbackPtr);
// Store, Remove and RunDelegations are called only from this file and need no such line. A third
// key kind would need its own pair here to link.
template void TarvelInjector::RemoveEqual(std::map<TarvelInjector::TypeKey, Queue>&, const TarvelInjector::TypeKey&,
                                          const tarvel_detail::InjectionCallback&);
template void TarvelInjector::RemoveEqual(std::map<std::string, Queue>&, const std::string&,
                                          const tarvel_detail::InjectionCallback&);
