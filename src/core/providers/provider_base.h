#pragma once

#include <QString>
#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

/// Defines the provider constant `name`, of type `Type`, registered under the name "name": the
/// variable and the name it reports cannot differ. The other arguments are the constructor's
/// (the lifetime, then the factory). Used at namespace scope, after the header's extern
/// declaration:
///     VANTREL_PROVIDER(Provider<int>, answerProvider, Lifetime::kept, [](Ref&) { return 42; });
#define VANTREL_PROVIDER(Type, name, ...)  \
    const Type name {                      \
        QStringLiteral(#name), __VA_ARGS__ \
    }

namespace vantrel {

class ProviderContainer;
class Ref;
template <typename T>
class StateProvider;

/// Whether a provider's value lives until the container ends, or only while it is watched
/// or listened to.
enum class Lifetime { kept, autoDispose };

namespace detail {
struct Element;
}

/// A named provider: a name, a lifetime and a factory. Declared once, as a global constant;
/// the values live in a ProviderContainer.
class ProviderBase {
public:
    ProviderBase(QString name, Lifetime lifetime) : m_name(std::move(name)), m_lifetime(lifetime) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] Lifetime lifetime() const { return m_lifetime; }

protected:
    friend class ProviderContainer;
    /// Builds the element's value; may call ref.watch/read/listen/onDispose. An exception
    /// becomes the provider's error state.
    virtual void build(detail::Element& element, Ref& ref) const = 0;
    /// Whether a value that is disposed for a rebuild is handed to the next build (async
    /// providers show their previous data while they reload).
    [[nodiscard]] virtual bool keepsPreviousValue() const { return false; }

private:
    QString m_name;
    Lifetime m_lifetime;
};

/// A provider whose value, as seen by watch/read/listen, has type V.
template <typename V>
class ValueProvider : public ProviderBase {
public:
    using ValueType = V;
    using ProviderBase::ProviderBase;
};

namespace detail {

struct Listener {
    std::uint64_t id;
    std::function<void(const std::any&)> onData;
    std::function<void(const std::exception_ptr&)> onError;
};

/// The live state of one provider inside a container.
struct Element {
    const ProviderBase* provider = nullptr;
    std::any value;
    std::exception_ptr error;                   ///< set instead of value when the factory failed
    std::any previous;                          ///< the disposed value, for providers that keep it
    std::uint64_t version = 0;                  ///< grows with every new value or error
    std::uint64_t deliveredVersion = 0;         ///< the version the listeners were last told of
    bool built = false;                         ///< value is current
    bool building = false;                      ///< factory is running
    std::unordered_set<Element*> dependencies;  ///< what this element watches
    std::unordered_set<Element*> dependents;    ///< who watches this element
    std::vector<Listener> listeners;
    std::vector<std::function<void()>> disposers;
    std::shared_ptr<bool> alive;  ///< false once the current value is disposed
};

}  // namespace detail

}  // namespace vantrel
