#include "core/data/file_system/file_location.h"

#include <QFile>
#include <algorithm>
#include <system_error>

namespace vantrel {

namespace fs = std::filesystem;

namespace {

/// A name as the system tells names apart: Windows ignores letter case and drops trailing dots
/// and spaces; POSIX compares the bytes.
QString comparableFileName(const fs::path& name) {
#ifdef Q_OS_WIN
    QString text = QString::fromStdWString(name.native());
    while (text.size() > 1 &&
           (text.back() == QLatin1Char('.') || text.back() == QLatin1Char(' '))) {
        text.chop(1);
    }
    return text.toCaseFolded();
#else
    return QFile::decodeName(QByteArray::fromStdString(name.native()));
#endif
}

/// As many links as the system follows on one path before it gives up.
constexpr int kMostLinksFollowed = 40;

bool isDotOrDotDotName(const fs::path& name) {
    return name == "." || name == "..";
}

}  // namespace

std::optional<FileLocation> FileLocation::of(const fs::path& path, bool followLast,
                                             bool withHolders) {
    return locate(path, followLast, 0, withHolders);
}

std::optional<FileLocation> FileLocation::locate(const fs::path& path, bool followLast,
                                                 int linksFollowed, bool withHolders) {
    std::error_code error;
    fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : path, error);
    if (error) return std::nullopt;
    while (absolute.has_relative_path() &&
           (absolute.filename().empty() || absolute.filename() == ".")) {
        absolute = absolute.parent_path();
    }
    if (!withHolders && !followLast) {
        if (auto quick = locateDirectly(absolute)) return quick;
    }
    if (!followLast && absolute.has_relative_path() && absolute.filename() != "..") {
        const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
        if (error || folder.empty()) return std::nullopt;
        const auto location = ofResolved(folder, withHolders);
        if (!location) return std::nullopt;
        return location->child(absolute.filename(), false);
    }
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error || resolved.empty()) return std::nullopt;
    // A link at the end that leads nowhere yet: what it would lead to, once made, is where a
    // write through it goes.
    if (fs::is_symlink(fs::symlink_status(resolved, error)) && !error) {
        if (linksFollowed >= kMostLinksFollowed) return std::nullopt;
        fs::path target = fs::read_symlink(resolved, error);
        if (error) return std::nullopt;
        if (target.is_relative()) target = resolved.parent_path() / target;
        return locate(target, true, linksFollowed + 1, withHolders);
    }
    return ofResolved(resolved, withHolders);
}

std::optional<FileLocation> FileLocation::locateDirectly(const fs::path& absolute) {
    // Without ".." the system resolves every link on the way as it goes, so the deepest entry
    // that exists is found by asking from the end up: no name has to be resolved by hand.
    for (const fs::path& part : absolute.relative_path()) {
        if (part == ".." || part == "." || part.empty()) return std::nullopt;
    }
    FileLocation location;
    bool isLink = false;
    if (const auto own = fileIdentityOf(absolute, false, &isLink)) {
        // A link at the end is taken as itself; one that leads nowhere is left to the full way.
        location.m_anchor = *own;
        location.m_isLink = isLink;
        location.m_anchorPath = absolute;
        return location;
    }
    fs::path existing = absolute;
    for (;;) {
        if (!existing.has_relative_path()) return std::nullopt;
        location.m_missing.push_back(comparableFileName(existing.filename()));
        existing = existing.parent_path();
        if (const auto identity = fileIdentityOf(existing, true)) {
            location.m_anchor = *identity;
            break;
        }
        // Not there when followed, yet there itself: a link that leads nowhere, whose target
        // only the full way finds.
        if (fileIdentityOf(existing, false)) return std::nullopt;
    }
    std::reverse(location.m_missing.begin(), location.m_missing.end());
    location.m_anchorPath = std::move(existing);
    return location;
}

std::optional<FileLocation> FileLocation::ofResolved(const fs::path& resolved, bool withHolders) {
    FileLocation location;
    fs::path existing = resolved;
    for (;;) {
        if (const auto identity = fileIdentityOf(existing, true)) {
            location.m_anchor = *identity;
            break;
        }
        if (!existing.has_relative_path()) return std::nullopt;  // not even the root is there
        if (!existing.filename().empty())
            location.m_missing.push_back(comparableFileName(existing.filename()));
        existing = existing.parent_path();
    }
    std::reverse(location.m_missing.begin(), location.m_missing.end());
    for (fs::path holder = existing; withHolders && holder.has_relative_path();) {
        holder = holder.parent_path();
        if (const auto identity = fileIdentityOf(holder, true)) {
            location.m_holders.push_back(*identity);
        }
    }
    location.m_anchorPath = std::move(existing);
    return location;
}

std::optional<FileLocation> FileLocation::child(const fs::path& name, bool followLast) const {
    if (name.empty() || isDotOrDotDotName(name) || name.has_parent_path()) {
        if (!exists()) return std::nullopt;
        return of(m_anchorPath / name, followLast);
    }
    if (!exists()) {
        FileLocation location = *this;
        location.m_missing.push_back(comparableFileName(name));
        return location;
    }
    const fs::path path = m_anchorPath / name;
    bool isLink = false;
    const auto own = fileIdentityOf(path, false, &isLink);
    if (!own) {
        FileLocation location = *this;
        location.m_missing.push_back(comparableFileName(name));
        return location;
    }
    // What a link leads to is found as the system finds it, through every link on the way.
    if (followLast && isLink) return of(path, true);
    FileLocation location;
    location.m_anchor = *own;
    location.m_isLink = isLink;
    location.m_anchorPath = path;
    location.m_holders.reserve(m_holders.size() + 1);
    location.m_holders.push_back(m_anchor);
    location.m_holders.insert(location.m_holders.end(), m_holders.begin(), m_holders.end());
    return location;
}

bool FileLocation::isInside(const FileLocation& outer) const {
    if (outer.exists()) {
        if (m_anchor == outer.m_anchor) return !m_missing.empty();
        return std::find(m_holders.begin(), m_holders.end(), outer.m_anchor) != m_holders.end();
    }
    return m_anchor == outer.m_anchor && m_missing.size() > outer.m_missing.size() &&
           std::equal(outer.m_missing.begin(), outer.m_missing.end(), m_missing.begin());
}

}  // namespace vantrel
