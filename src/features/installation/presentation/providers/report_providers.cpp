/*
 * Provides the run report writer and the two settings it writes by: a kept folder named "reports"
 * and a kept override path that starts empty. The writer is auto-disposed and watches the
 * translator and both settings, so changing any of them builds a new writer.
 */
#include "features/installation/presentation/providers/report_providers.h"

#include "core/localization/translator.h"
#include "features/installation/presentation/screens/installation_screen/installation_tree_model.h"

namespace vantrel {

VANTREL_PROVIDER(StateProvider<QString>, runReportFolderProvider, Lifetime::kept,
                 [](Ref&) { return QStringLiteral("reports"); });

VANTREL_PROVIDER(StateProvider<QString>, runReportPathProvider, Lifetime::kept,
                 [](Ref&) { return QString(); });

// The controller provider reads this once, so a run keeps the writer it was made with even if a
// new one is built.
VANTREL_PROVIDER(Provider<std::shared_ptr<const WriteRunReportUsecase>>,
                 writeRunReportUsecaseProvider, Lifetime::autoDispose, [](Ref& ref) {
                     const std::shared_ptr<Translator> translator = ref.watch(translatorProvider);
                     // Both texts capture the translator's shared pointer by value, so the writer
                     // keeps that translator alive.
                     RunReportTexts texts{
                         [translator](const QString& key, const QStringList& args) {
                             return translator->tr(key, args);
                         },
                         [translator](const InstallFailure& failure) {
                             // Failures are worded by the installation tree model's own
                             // failureText.
                             return InstallationTreeModel::failureText(failure, *translator);
                         }};
                     return std::make_shared<const WriteRunReportUsecase>(
                         ref.watch(runReportFolderProvider), ref.watch(runReportPathProvider),
                         std::move(texts));
                 });

}  // namespace vantrel
