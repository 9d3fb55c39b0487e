/*
 * Keeps one Element per provider, built lazily by ensureBuilt and torn down by disposeValue, and
 * carries changes along the dependents links that Ref::watch records. changed() disposes every
 * transitive dependant, rebuilds those that have listeners, and uses version against
 * deliveredVersion so each listener is told each value once. Auto-disposed elements are queued in
 * m_pendingDisposal. Batch counts nesting in m_depth, and only the outermost Batch schedules a
 * flush. The flush runs from the event loop, or at once without a QCoreApplication, and drops
 * elements that have no dependants, no listeners and no build under way. The shared m_alive flag
 * lets outliving callbacks and unlisteners see that the container is gone.
 */
#include "core/providers/provider_container.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>

namespace vantrel {

using detail::Element;

namespace {

// Used when a listener callback itself throws; the catch in deliverTo logs it so the remaining
// listeners still run.
void reportListenerFailure(const ProviderBase& p, const std::exception_ptr& error) {
    qCritical("A listener of %s failed: %s", qPrintable(p.name()),
              qPrintable(describeException(error)));
}

}  // namespace

// m_timerContext is the context object of the deferred flush timer, so destroying it with the
// container stops a pending flush from running on a dead this.
ProviderContainer::ProviderContainer() : m_timerContext(std::make_unique<QObject>()) {}

ProviderContainer::~ProviderContainer() {
    *m_alive = false;
    ++m_depth;  // no disposal checks while tearing down
    for (auto& [provider, e] : m_elements) disposeValue(*e);
    m_elements.clear();
}

ProviderContainer::Batch::~Batch() {
    // Only when depth falls back to 0 is a flush scheduled, and only if something is queued.
    if (--m_c.m_depth == 0 && !m_c.m_pendingDisposal.empty()) m_c.scheduleFlush();
}

void Ref::onDispose(std::function<void()> f) {
    // Disposers run in reverse order of registration, when the value is disposed or when its build
    // throws.
    m_element.disposers.push_back(std::move(f));
}

void Ref::invalidate(const ProviderBase& p) {
    m_container.invalidate(p);
}

bool ProviderContainer::holds(const Element* e) const {
    // Checks that the map still maps e's provider to this very object, not to a newer element
    // created for the same provider.
    auto it = m_elements.find(e->provider);
    return it != m_elements.end() && it->second.get() == e;
}

Element& ProviderContainer::element(const ProviderBase& p) {
    auto it = m_elements.find(&p);
    if (it != m_elements.end()) return *it->second;
    // A new element is queued for a disposal check, so an auto-disposed provider that is only read
    // is dropped at the next flush.
    auto e = std::make_unique<Element>();
    e->provider = &p;
    auto& ref = *e;
    m_elements.emplace(&p, std::move(e));
    scheduleDisposeCheck(ref);
    return ref;
}

Element& ProviderContainer::ensureBuilt(const ProviderBase& p) {
    auto& e = element(p);
    // Reached when a factory chain comes back to a provider still being built, for example A
    // watches B and B watches A.
    if (e.building) {
        throw std::logic_error("circular provider dependency at " + p.name().toStdString());
    }
    // A failed build counts as built: its stored error is returned, not retried, until the
    // provider is invalidated or changed.
    if (!e.built) build(e);
    return e;
}

void ProviderContainer::build(Element& e) {
    Batch batch(*this);
    // The old dependencies are set aside so that those the rebuild no longer watches can be
    // unlinked afterwards.
    auto oldDependencies = std::move(e.dependencies);
    e.dependencies.clear();
    // Each build gets a fresh token; callbacks captured by an earlier build still hold the old
    // one, which disposeValue set to false.
    e.alive = std::make_shared<bool>(true);
    e.error = nullptr;
    e.building = true;
    Ref ref(*this, e);
    try {
        auto o = m_overrides.find(e.provider);
        if (o != m_overrides.end()) {
            e.value = o->second;
        } else {
            e.provider->build(e, ref);
        }
    } catch (...) {
        // The failure is the provider's state until something it watches changes or it is
        // invalidated; whatever the factory had set up is released.
        auto disposers = std::move(e.disposers);
        e.disposers.clear();
        for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) (*it)();
        e.value.reset();
        e.error = std::current_exception();
    }
    // previous is only for the factory to read during this build, through reloadingFrom.
    e.previous.reset();
    e.building = false;
    e.built = true;
    // Raising the version makes the next notifyListeners deliver the rebuilt value.
    ++e.version;
    for (auto* dep : oldDependencies) {
        // For example, if the old dependencies were {A, B} and the rebuild watched only A, then B
        // drops e as a dependant and is queued for a disposal check.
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
    if (e.provider->keepsPreviousValue() && e.value.has_value()) {
        e.previous = std::move(e.value);
    }
    e.value.reset();
    e.error = nullptr;
}

void ProviderContainer::changed(Element& e) {
    Batch batch(*this);
    ++e.version;
    if (e.building) return;  // watchers will read the value once the build has finished

    // Every dependant, transitively, in an order where each comes after all it depends on
    // among them (reversed depth-first post-order).
    std::vector<Element*> order;
    // Starting with e marks it visited, so a diamond or a path back to e adds each element once.
    std::unordered_set<Element*> seen{&e};
    std::vector<std::pair<Element*, std::vector<Element*>>> stack;
    auto push = [&](Element* x) {
        stack.emplace_back(x, std::vector<Element*>(x->dependents.begin(), x->dependents.end()));
    };
    push(&e);
    while (!stack.empty()) {
        auto& [x, next] = stack.back();
        if (next.empty()) {
            order.push_back(x);
            stack.pop_back();
            continue;
        }
        Element* d = next.back();
        next.pop_back();
        if (seen.insert(d).second) push(d);
    }
    // For e→a, a→b and e→b, the post-order is b, a, e; reversed it is e, a, b, so b is rebuilt
    // after a.
    std::reverse(order.begin(), order.end());  // e first

    for (Element* d : order) {
        // e keeps its new value. All dependants are disposed before any rebuild, so no rebuild
        // reads a stale dependant.
        if (d != &e && d->built) disposeValue(*d);
    }

    // The local copy keeps the flag readable even if a listener destroys the container.
    auto alive = m_alive;
    for (Element* d : order) {
        if (!*alive) return;
        // A listener may have dropped the element meanwhile.
        if (!holds(d) || d->listeners.empty()) continue;
        // Only dependants with listeners are rebuilt here; the rest stay unbuilt until they are
        // next read.
        if (!d->built) build(*d);
        notifyListeners(*d);
    }
}

void ProviderContainer::setValue(Element& e, std::any value) {
    e.error = nullptr;
    e.value = std::move(value);
    changed(e);
}

void ProviderContainer::notifyListeners(Element& e) {
    // A version already delivered is skipped, so reaching an element twice tells its listeners
    // once.
    if (!e.built || e.deliveredVersion == e.version) return;
    const auto version = e.version;
    e.deliveredVersion = version;
    // Callbacks may add or remove listeners, so the loop walks a copy.
    const auto listeners = e.listeners;
    for (const auto& l : listeners) {
        // A newer value replaced this one during an earlier callback, and its own
        // notification has told every listener already.
        if (!holds(&e) || e.version != version || !e.built) return;
        deliverTo(e, l.id);
    }
}

void ProviderContainer::deliverTo(Element& e, std::uint64_t listenerId) {
    auto it = std::find_if(e.listeners.begin(), e.listeners.end(),
                           [&](const detail::Listener& l) { return l.id == listenerId; });
    if (it == e.listeners.end() || !e.built) return;  // removed by an earlier callback
    // The callback may remove this listener or replace the value, so both are copied first.
    const detail::Listener listener = *it;
    const std::any value = e.value;  // the callback may replace e.value
    const std::exception_ptr error = e.error;
    const ProviderBase& provider = *e.provider;
    try {
        if (!error) {
            listener.onData(value);
        } else if (listener.onError) {
            listener.onError(error);
        } else {
            qWarning("%s failed: %s", qPrintable(provider.name()),
                     qPrintable(describeException(error)));
        }
    } catch (...) {
        reportListenerFailure(provider, std::current_exception());
    }
}

void ProviderContainer::invalidate(const ProviderBase& p) {
    Batch batch(*this);
    auto it = m_elements.find(&p);
    if (it == m_elements.end()) return;
    Element& e = *it->second;
    // e then counts as unbuilt, so changed() rebuilds it if it has listeners.
    if (e.built) disposeValue(e);
    changed(e);
}

bool ProviderContainer::exists(const ProviderBase& p) const {
    auto it = m_elements.find(&p);
    // An element that is present but disposed, awaiting a rebuild, counts as absent.
    return it != m_elements.end() && it->second->built;
}

std::uint64_t ProviderContainer::addListener(
    Element& e, std::function<void(const std::any&)> onData,
    std::function<void(const std::exception_ptr&)> onError) {
    // Ids start at 1 and are not reused, so an unlistener cannot remove a later listener.
    auto id = m_nextListenerId++;
    e.listeners.push_back({id, std::move(onData), std::move(onError)});
    return id;
}

std::function<void()> ProviderContainer::makeUnlistener(const ProviderBase& p, std::uint64_t id) {
    // The subscription may outlive the container; the lock then fails or the flag reads false.
    std::weak_ptr<bool> alive = m_alive;
    return [this, alive, provider = &p, id] {
        auto a = alive.lock();
        if (!a || !*a) return;
        Batch batch(*this);
        auto it = m_elements.find(provider);
        if (it == m_elements.end()) return;
        auto& listeners = it->second->listeners;
        std::erase_if(listeners, [id](const detail::Listener& l) { return l.id == id; });
        // Removing the last listener lets an auto-disposed provider be dropped at the next flush.
        scheduleDisposeCheck(*it->second);
    };
}

void ProviderContainer::scheduleDisposeCheck(Element& e) {
    // Only auto-disposed providers are queued. The same provider may be queued more than once,
    // since the flush re-checks it each time.
    if (e.provider->lifetime() != Lifetime::autoDispose) return;
    m_pendingDisposal.push_back(e.provider);
}

void ProviderContainer::scheduleFlush() {
    if (m_flushScheduled) return;
    // Without a QCoreApplication there is no event loop to defer to, so disposal runs at once.
    if (!QCoreApplication::instance()) {
        flushDisposals();
        return;
    }
    m_flushScheduled = true;
    // Disposal waits until control is back in the event loop, so that whatever the current
    // step reads it may still listen to and get the same value.
    QTimer::singleShot(0, m_timerContext.get(), [this] {
        m_flushScheduled = false;
        // A change is still under way (one of its listeners runs a nested event loop) and may
        // be walking the very entries a flush would free: its end schedules the flush again.
        if (m_depth > 0) return;
        flushDisposals();
    });
}

void ProviderContainer::flushDisposals() {
    // The raised depth stops Batches opened by disposers from scheduling another flush; the loop
    // drains whatever they queue.
    ++m_depth;
    while (!m_pendingDisposal.empty()) {
        const ProviderBase* p = m_pendingDisposal.back();
        m_pendingDisposal.pop_back();
        auto it = m_elements.find(p);
        if (it == m_elements.end()) continue;
        Element& e = *it->second;
        // Elements still in use are skipped; they are queued again when their last dependant or
        // listener goes.
        if (e.building || !e.dependents.empty() || !e.listeners.empty()) continue;
        for (auto* dep : e.dependencies) {
            dep->dependents.erase(&e);
            scheduleDisposeCheck(*dep);
        }
        e.dependencies.clear();
        // Ownership leaves the map before the value is disposed, so disposers run on an element
        // the map no longer holds.
        auto owned = std::move(it->second);
        m_elements.erase(it);
        disposeValue(*owned);
    }
    --m_depth;
}

}  // namespace vantrel
