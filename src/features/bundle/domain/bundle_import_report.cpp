/*
 * Renders a BundleImportReport as readable lines and as one compact JSON document. Both forms
 * build on count, which tallies items by kind and outcome, and conflicts, which keeps the skipped
 * and replaced items. The same outcome and kind words appear in the text lines and as JSON values
 * and keys.
 */
#include "features/bundle/domain/bundle_import.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/type_converters/visible_text.h"
#include "features/bundle/domain/bundle_import_rows.h"

// The report of an import, as text and as JSON.

namespace vantrel {

namespace {

using Item = BundleImportItem;

QString describe(Item::Outcome outcome) {
    switch (outcome) {
        case Item::Outcome::added:
            return QStringLiteral("added");
        case Item::Outcome::matched:
            return QStringLiteral("matched");
        case Item::Outcome::replaced:
            return QStringLiteral("replaced");
        case Item::Outcome::skipped:
            return QStringLiteral("skipped");
        case Item::Outcome::unchanged:
            return QStringLiteral("unchanged");
    }
    // Reached only for a value outside the listed enumerators; an empty word is returned then.
    return {};
}

QString describe(Item::Kind kind) {
    switch (kind) {
        case Item::Kind::category:
            return QStringLiteral("category");
        case Item::Kind::program:
            return QStringLiteral("program");
        case Item::Kind::file:
            return QStringLiteral("file");
        case Item::Kind::folder:
            return QStringLiteral("folder");
    }
    return {};
}

}  // namespace

int BundleImportReport::count(Item::Kind kind, Item::Outcome outcome) const {
    int n = 0;
    // Counts items matching both kind and outcome; an empty report gives 0 for every pair.
    for (const Item& item : items) n += item.kind == kind && item.outcome == outcome ? 1 : 0;
    return n;
}

// Keeps report order; a skipped or replaced item of any kind counts, files included.
QList<Item> BundleImportReport::conflicts() const {
    QList<Item> result;
    for (const Item& item : items) {
        if (item.isConflict()) result.append(item);
    }
    return result;
}

QByteArray BundleImportReport::toText() const {
    QByteArray text;
    // A dry run puts "would be " before the outcome, as in "program would be added: Tools/Editor".
    const QString would = dryRun ? QStringLiteral("would be ") : QString();
    for (const Item& item : items) {
        // Folders already in place get no line; other folder items still do.
        if (item.kind == Item::Kind::folder && item.outcome == Item::Outcome::unchanged) continue;
        QString line = QStringLiteral("%1 %2%3: %4")
                           .arg(describe(item.kind), would, describe(item.outcome), item.name);
        if (!item.reason.isEmpty()) line += QStringLiteral(" (") + item.reason + QLatin1Char(')');
        text += visibleText(line).toUtf8() + '\n';
    }
    // Each file that could not be placed gets its own line after the items, before the summary.
    for (const QString& problem : notPlaced) {
        text +=
            QStringLiteral("file not put in place: %1").arg(visibleText(problem)).toUtf8() + '\n';
    }
    using K = Item::Kind;
    using O = Item::Outcome;
    // The summary leaves folders out; the conflict total counts every skipped or replaced item,
    // files included. Example: one program replaced and two files skipped give "3 conflicts".
    text +=
        QStringLiteral(
            "%1: categories %2 added, %3 matched; programs %4 added, %5 replaced, "
            "%6 skipped; files %7 added, %8 replaced, %9 skipped, %10 unchanged; "
            "%11 conflicts")
            .arg(dryRun ? QStringLiteral("Dry run, nothing written") : QStringLiteral("Imported"))
            .arg(count(K::category, O::added))
            .arg(count(K::category, O::matched))
            .arg(count(K::program, O::added))
            .arg(count(K::program, O::replaced))
            .arg(count(K::program, O::skipped))
            .arg(count(K::file, O::added))
            .arg(count(K::file, O::replaced))
            .arg(count(K::file, O::skipped))
            .arg(count(K::file, O::unchanged))
            .arg(conflicts().size())
            .toUtf8() +
        '\n';
    return text;
}

QByteArray BundleImportReport::toJson() const {
    // Empty reason, id and bundleId are left out of the object rather than written as empty
    // strings.
    const auto toObject = [](const Item& item) {
        QJsonObject object{{QStringLiteral("kind"), describe(item.kind)},
                           {QStringLiteral("name"), item.name},
                           {QStringLiteral("outcome"), describe(item.outcome)}};
        if (!item.reason.isEmpty()) object.insert(QStringLiteral("reason"), item.reason);
        if (!item.id.isEmpty()) object.insert(QStringLiteral("id"), item.id);
        if (!item.bundleId.isEmpty()) object.insert(QStringLiteral("bundleId"), item.bundleId);
        return object;
    };
    QJsonArray all;
    QJsonArray conflicting;
    for (const Item& item : items) {
        all.append(toObject(item));
        if (item.isConflict()) conflicting.append(toObject(item));
    }
    QJsonObject summary;
    // Every outcome is listed for categories, programs and files, zeros included; folders have no
    // summary entry. Keys are the kind word plus "s", such as "programs".
    for (const auto kind : {Item::Kind::category, Item::Kind::program, Item::Kind::file}) {
        QJsonObject counts;
        for (const auto outcome :
             {Item::Outcome::added, Item::Outcome::matched, Item::Outcome::replaced,
              Item::Outcome::skipped, Item::Outcome::unchanged}) {
            counts.insert(describe(outcome), count(kind, outcome));
        }
        summary.insert(describe(kind) + QLatin1Char('s'), counts);
    }
    QJsonObject root{{QStringLiteral("dryRun"), dryRun},
                     {QStringLiteral("replace"), replace},
                     {QStringLiteral("items"), all},
                     {QStringLiteral("conflicts"), conflicting},
                     {QStringLiteral("summary"), summary},
                     {QStringLiteral("notPlaced"), QJsonArray::fromStringList(notPlaced)}};
    // Compact form keeps the whole report on one line, ended by a newline.
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace vantrel
