#include "core/providers/provider_container.h"

#include <algorithm>
#include <deque>

namespace vantrel {

using detail::Element;

ProviderContainer::ProviderContainer() = default;

ProviderContainer::~ProviderContainer() {
    *m_alive = false;
    ++m_depth;  // no disposal checks while tearing down
    for (auto& [provider, e] : m_elements) disposeValue(*e);
    m_elements.clear();
}

ProviderContainer::Batch::~Batch() {
    if (--m_c.m_depth == 0) m_c.flushDisposals();
}

void Ref::onDispose(std::function<void()> f) { m_element.disposers.push_back(std::move(f)); }

void Ref::invalidate(const ProviderBase& p) { m_container.invalidate(p); }

Element& ProviderContainer::element(const ProviderBase& p) {
    auto it = m_elements.find(&p);
    if (it != m_elements.end()) return *it->second;
    auto e = std::make_unique<Element>();
    e->provider = &p;
    auto& ref = *e;
    m_elements.emplace(&p, std::move(e));
    if (p.lifetime() == Lifetime::autoDispose) scheduleDisposeCheck(ref);
    return ref;
}

Element& ProviderContainer::ensureBuilt(const ProviderBase& p) {
    auto& e = element(p);
    if (e.building) {
        throw std::logic_error("circular provider dependency at " + p.name().toStdString());
    }
    if (!e.built) build(e);
    return e;
}

void ProviderContainer::build(Element& e) {
    Batch batch(*this);
    auto oldDependencies = std::move(e.dependencies);
    e.dependencies.clear();
    e.alive = std::make_shared<bool>(true);
    e.building = true;
    Ref ref(*this, e);
    try {
        e.provider->build(e, ref);
    } catch (...) {
        e.building = false;
        for (auto* dep : e.dependencies) {
            if (!oldDependencies.contains(dep)) {
                dep->dependents.erase(&e);
                scheduleDisposeCheck(*dep);
            }
        }
        e.dependencies.insert(oldDependencies.begin(), oldDependencies.end());
        disposeValue(e);
        throw;
    }
    e.building = false;
    e.built = true;
    for (auto* dep : oldDependencies) {
        if (!e.dependencies.contains(dep)) {
            dep->dependents.erase(&e);
            scheduleDisposeCheck(*dep);
        }
    }
}

void ProviderContainer::disposeValue(Element& e) {
    if (e.alive) *e.alive = false;
    auto disposers = std::move(e.disposers);
    e.disposers.clear();
    e.built = false;
    for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) (*it)();
    e.value.reset();
}

void ProviderContainer::changed(Element& e) {
    Batch batch(*this);
    if (e.building) return;  // watchers will read the value once the build has finished

    // Dispose every dependant, transitively, in breadth-first order.
    std::vector<Element*> dirtied;
    std::deque<Element*> queue(e.dependents.begin(), e.dependents.end());
    std::unordered_set<Element*> seen;
    while (!queue.empty()) {
        Element* d = queue.front();
        queue.pop_front();
        if (!seen.insert(d).second) continue;
        if (d->built) disposeValue(*d);
        dirtied.push_back(d);
        for (auto* next : d->dependents) queue.push_back(next);
    }

    auto alive = m_alive;
    notifyListeners(e);
    for (Element* d : dirtied) {
        if (!*alive) return;
        // The element may have been dropped meanwhile by a listener.
        auto it = m_elements.find(d->provider);
        if (it == m_elements.end() || it->second.get() != d) continue;
        if (d->listeners.empty() || d->built) continue;
        build(*d);
        notifyListeners(*d);
    }
}

void ProviderContainer::setValue(Element& e, std::any value) {
    e.value = std::move(value);
    changed(e);
}

void ProviderContainer::notifyListeners(Element& e) {
    if (!e.built) {
        if (e.listeners.empty()) return;
        build(e);
    }
    auto listeners = e.listeners;
    auto value = e.value;
    for (const auto& l : listeners) {
        // Skip listeners removed by an earlier callback.
        bool present = std::any_of(e.listeners.begin(), e.listeners.end(),
                                   [&](const detail::Listener& x) { return x.id == l.id; });
        if (present) l.callback(value);
    }
}

void ProviderContainer::invalidate(const ProviderBase& p) {
    Batch batch(*this);
    auto it = m_elements.find(&p);
    if (it == m_elements.end()) return;
    Element& e = *it->second;
    if (e.built) disposeValue(e);
    changed(e);
}

bool ProviderContainer::exists(const ProviderBase& p) const {
    auto it = m_elements.find(&p);
    return it != m_elements.end() && it->second->built;
}

std::uint64_t ProviderContainer::addListener(Element& e,
                                             std::function<void(const std::any&)> callback) {
    auto id = m_nextListenerId++;
    e.listeners.push_back({id, std::move(callback)});
    return id;
}

std::function<void()> ProviderContainer::makeUnlistener(const ProviderBase& p, std::uint64_t id) {
    std::weak_ptr<bool> alive = m_alive;
    return [this, alive, provider = &p, id] {
        auto a = alive.lock();
        if (!a || !*a) return;
        Batch batch(*this);
        auto it = m_elements.find(provider);
        if (it == m_elements.end()) return;
        auto& listeners = it->second->listeners;
        std::erase_if(listeners, [id](const detail::Listener& l) { return l.id == id; });
        scheduleDisposeCheck(*it->second);
    };
}

void ProviderContainer::scheduleDisposeCheck(Element& e) {
    if (e.provider->lifetime() != Lifetime::autoDispose) return;
    m_pendingDisposal.push_back(e.provider);
}

void ProviderContainer::flushDisposals() {
    ++m_depth;
    while (!m_pendingDisposal.empty()) {
        const ProviderBase* p = m_pendingDisposal.back();
        m_pendingDisposal.pop_back();
        auto it = m_elements.find(p);
        if (it == m_elements.end()) continue;
        Element& e = *it->second;
        if (e.building || !e.dependents.empty() || !e.listeners.empty()) continue;
        for (auto* dep : e.dependencies) {
            dep->dependents.erase(&e);
            scheduleDisposeCheck(*dep);
        }
        e.dependencies.clear();
        auto owned = std::move(it->second);
        m_elements.erase(it);
        disposeValue(*owned);
    }
    --m_depth;
}

}  // namespace vantrel
