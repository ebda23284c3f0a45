#pragma once
// The gem store, its panels, confirmations and pack scene, the offer pop-up and
// claim window; the in-app manager in the start-up order; the store and offer
// hooks; the remote configuration's offer-pack and promotion receivers.
namespace content {
void RegisterStoreTemplates();
} // namespace content
