#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/data/entities/category.h"
#include "core/data/entities/program.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// The categories and programs of the catalogue as the feed shows them: categories in table
/// order, under each the programs of that category in table order. Programs whose category
/// does not exist are shown nowhere and so are not here.
class Catalogue {
public:
    struct Entry {
        Category category;
        QList<Program> programs;
    };

    /// Reads the catalogue through the application's stores; database errors are thrown.
    [[nodiscard]] static Catalogue load(ProviderContainer& container);
    /// Builds the feed-order view of the given table contents.
    [[nodiscard]] static Catalogue fromLists(const QList<Category>& categories,
                                             const QList<Program>& programs);

    [[nodiscard]] const QList<Entry>& entries() const { return m_entries; }

    /// The ids of every program shown, in catalogue order.
    [[nodiscard]] QStringList allProgramIds() const;

private:
    QList<Entry> m_entries;
};

/// Which programs to install, by exact category and program names.
struct ProgramSelection {
    bool all = false;
    QStringList categories;
    QStringList programs;
};

/// The ids the selection names, in catalogue order, each once: a category stands for all its
/// programs; a program name selects every shown program of that name.
struct ResolvedSelection {
    QStringList programIds;
    /// The names that match nothing, "category NAME" or "program NAME", in the order given.
    QStringList unmatched;
};

[[nodiscard]] ResolvedSelection resolveSelection(const Catalogue& catalogue,
                                                 const ProgramSelection& selection);

}  // namespace vantrel
