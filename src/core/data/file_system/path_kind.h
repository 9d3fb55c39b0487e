#pragma once

#include <QHash>
#include <QString>

namespace vantrel {

/// What a path names on disk right now.
enum class PathKind { missing, file, directory };

/// Looks path up on disk (a relative path against the current directory; links followed).
/// While a PathKindScope is alive on this thread, each distinct path is looked up once.
[[nodiscard]] PathKind pathKindOf(const QString& path);

/// One reading of many paths (a script, a table of commands) asks the same question about the
/// same path many times, and the answer cannot usefully change within that one reading: while
/// a scope is alive on a thread, the first answer for each path stands. Scopes nest; a scope
/// must not be kept across a suspension point of a coroutine.
class PathKindScope {
public:
    PathKindScope();
    ~PathKindScope();
    PathKindScope(const PathKindScope&) = delete;
    PathKindScope& operator=(const PathKindScope&) = delete;

private:
    friend PathKind pathKindOf(const QString& path);
    QHash<QString, PathKind> m_kinds;
    PathKindScope* m_outer;
};

}  // namespace vantrel
