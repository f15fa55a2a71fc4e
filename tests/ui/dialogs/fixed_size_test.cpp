// The dialogs as a new user meets them: fixed sizes that stay fixed, the marquee's sync choice in a row
// of its own, and a file dialog whose columns show their text whole.
#include "dialogs/marquee_setting_dlg.h"
#include "dialogs/photosensitivity_notice.h"
#include "dialogs/response_time_dlg.h"
#include "dialogs/setting_dlg.h"
#include "dialogs/user_prompt.h"
#include "test_support.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace vistrel;

namespace {

// No maximise button where the window system draws buttons from the flags, and a maximise request
// (the button Qt's own Wayland title bar draws on every window) leaves the dialog as it was.
TEST(FixedDialogs, CannotBeMaximised) {
    CTempSettings settings;
    struct {
        const char* name;
        std::function<QWidget*()> make;
    } const cases[] = {
        {"response time", [] { return new CResponseTimeDlg; }},
        {"settings", [&] { return new CSettingDlg(&settings.Store()); }},
        {"marquee", [&] { return new CMarqueeSettingDlg(&settings.Store()); }},
        {"message",
         [] { return CUserPrompt::MakeMessageBox(nullptr, "Text", QMessageBox::Warning).release(); }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> dialog(c.make());
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << c.name;
        const QSize size = dialog->size();
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint) << c.name;
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint) << c.name;
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << c.name;
        for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
            dialog->setWindowState(state);
            EXPECT_TRUE(WaitFor([&] { return dialog->windowState() == Qt::WindowNoState; })) << c.name;
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog->size(), size) << c.name;
        }
    }
}

TEST(FixedDialogs, TheMarqueeSyncChoiceHasARowOfItsOwnWithItsExplanation) {
    CTempSettings settings;
    CMarqueeSettingDlg dialog(&settings.Store());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect edit = dialog.Edit()->geometry(), box = dialog.SyncBox()->geometry(),
                note = dialog.SyncNote()->geometry(), ok = dialog.OkButton()->geometry();
    // Top to bottom: the text, the choice, its one line, the buttons; with room between them.
    EXPECT_GE(box.top() - edit.bottom(), 4);
    EXPECT_GE(note.top(), box.bottom());
    EXPECT_GE(ok.top() - note.bottom(), 8);
    EXPECT_LE(ok.bottom(), dialog.height() - 8);
    EXPECT_EQ(box.left(), edit.left());
    // Each shows whole: the box's text and the explanation on one line.
    EXPECT_LE(dialog.SyncBox()->sizeHint().width(), box.width());
    EXPECT_LE(dialog.SyncBox()->sizeHint().height(), box.height());
    EXPECT_LE(dialog.SyncNote()->sizeHint().width(), note.width());
    EXPECT_LE(dialog.SyncNote()->fontMetrics().height(), note.height());
    EXPECT_EQ(dialog.SyncNote()->text(), CMarqueeSettingDlg::kSyncNote);
}

// A picture of some 90 KiB, just made: its size and date must show whole in Qt's own file dialog.
TEST(FixedDialogs, TheFileDialogsColumnsHoldTheirText) {
    QTemporaryDir folder;
    QFile picture(folder.filePath("a picture with a rather long name of its own.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray(92700, 'x'));
    picture.close();

    const auto dialog = CUserPrompt::MakeFileDialog(nullptr, "Pictures (*.jpg)", folder.path());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* view = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr) << "Qt's own file dialog is expected under the offscreen platform";
    dialog->setViewMode(QFileDialog::Detail);
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    ASSERT_NE(model, nullptr);
    QModelIndex row;
    ASSERT_TRUE(WaitFor([&] {
        row = model->index(picture.fileName());
        return row.isValid() && !model->data(row.siblingAtColumn(3)).toString().isEmpty();
    }));
    const QFontMetrics metrics(view->font());
    QHeaderView* header = view->header();
    for (int column = 1; column <= 3; ++column) {
        const QString text = model->data(row.siblingAtColumn(column)).toString();
        EXPECT_LT(metrics.horizontalAdvance(text) + 8, header->sectionSize(column))
            << text.toStdString() << " in column " << column;
    }
    // Once laid out, the dialog is wide enough for all four columns side by side.
    EXPECT_TRUE(WaitFor([&] { return header->length() <= view->viewport()->width(); }))
        << header->length() << " wide in " << view->viewport()->width();
}

} // namespace
