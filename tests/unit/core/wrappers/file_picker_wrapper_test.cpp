#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/wrappers/file_picker_wrapper.h"

namespace vantrel {
namespace {

using FileType = FilePickerWrapper::FileType;

struct FilterCase {
    std::optional<QStringList> extensions;
    FileType type;
    const char* filter;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.filter;
}

class DialogFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DialogFilter, labelsTheExtensionsAndListsTheirPatterns) {
    EXPECT_EQ(FilePickerWrapper::filterFor(GetParam().extensions, GetParam().type),
              QString::fromUtf8(GetParam().filter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogFilter,
    ::testing::Values(FilterCase{QStringList{"vts", "txt"}, FileType::custom,
                                 "Files (*.vts,*.txt) (*.vts *.txt)"},
                      FilterCase{QStringList{"exe"}, FileType::custom, "Files (*.exe) (*.exe)"},
                      FilterCase{QStringList{"vts"}, FileType::any, "All Files (*.*)"},
                      FilterCase{std::nullopt, FileType::any, "All Files (*.*)"}));

/// Answers the next file dialog the code under test opens, from inside its event loop.
void answerNextDialog(std::function<void(QFileDialog&)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
            return;
        }
    });
    poll->start(20);
}

class NativeDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        QFile script(m_folder.filePath("setup.vts"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_folder;
    FilePickerWrapper m_picker;
};

TEST_F(NativeDialogs, pickFilesOpensInTheInitialFolderWithTheFilterAndGivesTheFullPath) {
    QStringList filters;
    QString directory;
    answerNextDialog([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        directory = dialog.directory().absolutePath();
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.selectFile(m_folder.filePath("setup.vts"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const auto picked = QCoro::waitFor(
        m_picker.pickFiles(QStringList{"vts", "txt"}, m_folder.path(), FileType::custom));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QStringList{QDir::toNativeSeparators(m_folder.filePath("setup.vts"))});
    EXPECT_EQ(filters, QStringList{"Files (*.vts,*.txt) (*.vts *.txt)"});
    EXPECT_EQ(directory, QDir(m_folder.path()).absolutePath());
}

TEST_F(NativeDialogs, cancellingEitherDialogGivesNothing) {
    answerNextDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(QCoro::waitFor(m_picker.pickFiles(std::nullopt, m_folder.path(), FileType::any)));
    answerNextDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(QCoro::waitFor(m_picker.getDirectoryPath()));
}

TEST_F(NativeDialogs, getDirectoryPathOffersFoldersOnlyAndGivesTheFullPath) {
    QDir(m_folder.path()).mkdir("tools");
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    answerNextDialog([&](QFileDialog& dialog) {
        mode = dialog.fileMode();
        // With nothing selected, a folder dialog answers the folder it shows.
        dialog.setDirectory(m_folder.filePath("tools"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const auto picked = QCoro::waitFor(m_picker.getDirectoryPath());
    EXPECT_EQ(mode, QFileDialog::Directory);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QDir::toNativeSeparators(m_folder.filePath("tools")));
}

}  // namespace
}  // namespace vantrel
