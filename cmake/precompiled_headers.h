// The headers nearly every translation unit of the library and the tests reads, compiled
// once per target. Only system and Qt headers belong here: a project header would rebuild
// everything each time it changes. Every file still includes what it uses, so a build
// without precompiled headers (VANTREL_PCH=OFF, as the linter uses) compiles the same.
#pragma once

#include <algorithm>
#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtDebug>
