/*
 * Tells whether a path names a folder, a file or nothing, keeping each answer in the innermost
 * scope alive on the calling thread. Destroying a scope brings back the scope it hid, so scopes
 * must end in the reverse order of their making.
 */
#include "core/data/file_system/path_kind.h"

#include <QFileInfo>

namespace vantrel {

namespace {
// The innermost live scope of this thread only; scopes on other threads neither see nor fill its
// cache.
thread_local PathKindScope* currentScope = nullptr;

PathKind lookUp(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return PathKind::directory;
    if (info.isFile()) return PathKind::file;
    return PathKind::missing;
}
}  // namespace

PathKindScope::PathKindScope() : m_outer(currentScope) {
    currentScope = this;
}

PathKindScope::~PathKindScope() {
    currentScope = m_outer;
}

PathKind pathKindOf(const QString& path) {
    if (!currentScope) return lookUp(path);
    const auto known = currentScope->m_kinds.constFind(path);
    if (known != currentScope->m_kinds.cend()) return *known;
    const PathKind kind = lookUp(path);
    currentScope->m_kinds.insert(path, kind);
    return kind;
}

}  // namespace vantrel
