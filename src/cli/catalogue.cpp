/*
 * Builds the catalogue view the command-line tool selects from, and resolves names into program
 * ids. load() reads both list streams and hands the lists to fromLists(), which groups programs
 * under their categories. resolveSelection() gathers ids from the all flag, category names and
 * program names into a set, then orders them by the catalogue.
 */
#include "cli/catalogue.h"

#include <QSet>

#include "cli/first_value.h"
#include "core/providers/data_source_providers.h"

namespace vantrel {

Catalogue Catalogue::load(ProviderContainer& container) {
    const QList<Category> categories =
        firstValue(container.read(categoryDataSourceProvider)->getCategoryListStream());
    const QList<Program> programs =
        firstValue(container.read(programDataSourceProvider)->getProgramListStream());
    return fromLists(categories, programs);
}

Catalogue Catalogue::fromLists(const QList<Category>& categories, const QList<Program>& programs) {
    Catalogue catalogue;
    catalogue.m_entries.reserve(categories.size());
    for (const Category& category : categories) {
        Entry entry{category, {}};
        for (const Program& program : programs) {
            // Each category scans the whole program list, so the cost is categories times
            // programs; a program whose category id matches no category is never appended.
            if (program.fkCategoryId() == category.id()) entry.programs.append(program);
        }
        catalogue.m_entries.append(std::move(entry));
    }
    return catalogue;
}

QStringList Catalogue::allProgramIds() const {
    QStringList ids;
    for (const Entry& entry : m_entries) {
        for (const Program& program : entry.programs) ids.append(program.id());
    }
    return ids;
}

ResolvedSelection resolveSelection(const Catalogue& catalogue, const ProgramSelection& selection) {
    ResolvedSelection resolved;
    QSet<QString> chosen;
    if (selection.all) {
        for (const QString& id : catalogue.allProgramIds()) chosen.insert(id);
    }
    for (const QString& name : selection.categories) {
        bool found = false;
        for (const Catalogue::Entry& entry : catalogue.entries()) {
            // Names match exactly, and two categories of the same name both contribute their
            // programs.
            if (entry.category.categoryName() != name) continue;
            found = true;
            for (const Program& program : entry.programs) chosen.insert(program.id());
        }
        if (!found) resolved.unmatched.append(QStringLiteral("category \"%1\"").arg(name));
    }
    for (const QString& name : selection.programs) {
        bool found = false;
        for (const Catalogue::Entry& entry : catalogue.entries()) {
            for (const Program& program : entry.programs) {
                // A program name may match several programs, and each of them is chosen.
                if (program.name() != name) continue;
                found = true;
                chosen.insert(program.id());
            }
        }
        if (!found) resolved.unmatched.append(QStringLiteral("program \"%1\"").arg(name));
    }
    for (const QString& id : catalogue.allProgramIds()) {
        // Walking the catalogue's ids and removing each from the set gives catalogue order without
        // duplicates: a program picked both by its category and by its name is added once.
        if (chosen.remove(id)) resolved.programIds.append(id);
    }
    return resolved;
}

}  // namespace vantrel
