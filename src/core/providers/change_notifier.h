#pragma once

#include <QObject>
#include <memory>

namespace vantrel {

/// Base of controllers that tell their listeners when they change.
class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Emits changed().
    void notifyListeners() { Q_EMIT changed(); }

    /// Drops the given reference once control is back in the event loop, so that an object
    /// that is still emitting is not destroyed under its own feet.
    static void releaseLater(std::shared_ptr<ChangeNotifier> object);

Q_SIGNALS:
    void changed();
};

}  // namespace vantrel
