// The File menu's side of documents: the title, the unsaved-changes question and the
// AutoSave rule, and problems with files told to the user.
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "../TemporaryFolder.h"
#include "WindowFixture.h"
#include "ui/DocumentActions.h"

namespace tarsel::ui::testing {
namespace {

using ::tarsel::testing::TemporaryFolder;

class DocumentFileTest : public WindowTest {
protected:
    QString PathOf(const char* name) const {
        return QString::fromStdString((folder_ / name).string());
    }

    // File > Save As, answering the file dialog with `file`.
    void SaveAs(const QString& file) {
        ChooseNextFile(file);
        Frame().Documents().SaveAs();
        ASSERT_TRUE(WaitIdle());
    }
    // Answers the next file dialog with `file`.
    void ChooseNextFile(const QString& file) {
        AnswerNextDialog([file](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // A user's typing deselects the file the dialog started on, but only while the
            // name field has the focus, which an offscreen dialog's need not have: accept
            // would take that file instead of the name typed. (Deselecting empties the name
            // field, so it comes first.)
            for (auto* view : files->findChildren<QAbstractItemView*>()) view->clearSelection();
            name->setText(file);
            static_cast<QDialog*>(files)->accept();
        });
    }
    // Runs `action` and answers the message boxes it shows, one button each in turn;
    // answers their texts.
    QStringList Answering(QList<QMessageBox::StandardButton> buttons,
                          const std::function<void()>& action) {
        auto texts = std::make_shared<QStringList>();
        QPointer<QTimer> timer = new QTimer(&Frame());
        timer->setInterval(10);
        QObject::connect(
            timer, &QTimer::timeout, timer, [timer = timer.data(), texts, buttons]() mutable {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible() || buttons.isEmpty()) return;
                texts->push_back(box->text());
                QAbstractButton* button = box->button(buttons.takeFirst());
                if (button)
                    button->click();
                else
                    box->close();
                if (buttons.isEmpty()) timer->deleteLater();
            });
        timer->start();
        action();
        EXPECT_TRUE(WaitIdle());
        QTest::qWait(50);  // time for a message that should not come
        delete timer.data();
        return *texts;
    }

    TemporaryFolder folder_;
};

TEST_F(DocumentFileTest, SavingNamesTheDocumentAndRepairsADoubledExtension) {
    Enter(QStringLiteral("1 2"));
    SaveAs(PathOf("calc.TRS.TRS"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - calc.TRS"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "calc.TRS"));
    EXPECT_EQ(ReadRecentFiles(), QStringList{PathOf("calc.TRS")});

    Enter(QStringLiteral("+"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - calc.TRS *"));
    // The question names the document; Cancel keeps everything.
    EXPECT_EQ(Answering({QMessageBox::Cancel}, [this] { Frame().Documents().New(); }),
              QStringList{"Save changes to calc.TRS?"});
    EXPECT_EQ(Stack(), QStringList{"3"});
    // No drops the changes; the file still holds what was saved.
    Answering({QMessageBox::No}, [this] { Frame().Documents().New(); });
    EXPECT_TRUE(Stack().isEmpty());
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - Untitled"));
    Frame().Documents().OpenFile(PathOf("calc.TRS"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), (QStringList{"1", "2"}));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - calc.TRS"));
}

TEST_F(DocumentFileTest, SavingUnderAnotherNameKeepsTheFirstFileAsItWas) {
    Enter(QStringLiteral("1"));
    SaveAs(PathOf("first.TRS"));
    Enter(QStringLiteral("2"));
    SaveAs(PathOf("second.TRS"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - second.TRS"));
    Frame().Documents().OpenFile(PathOf("first.TRS"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), QStringList{"1"});
    Frame().Documents().OpenFile(PathOf("second.TRS"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), (QStringList{"1", "2"}));
}

TEST_F(DocumentFileTest, AutoSaveSavesTitledAndDropsUntitledDocumentsWithoutAsking) {
    WriteSetting(setting::kAutoSave, 1);
    Enter(QStringLiteral("5"));
    EXPECT_TRUE(Answering({QMessageBox::Yes}, [this] { Frame().Documents().New(); }).isEmpty());
    EXPECT_TRUE(Stack().isEmpty());

    Enter(QStringLiteral("6"));
    SaveAs(PathOf("auto.TRS"));
    Enter(QStringLiteral("7"));
    EXPECT_TRUE(Answering({QMessageBox::Yes}, [this] { Frame().Documents().New(); }).isEmpty());
    EXPECT_TRUE(Stack().isEmpty());
    Frame().Documents().OpenFile(PathOf("auto.TRS"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), (QStringList{"6", "7"}));
}

TEST_F(DocumentFileTest, ProblemsWithFilesAreToldAndNothingIsLost) {
    {
        std::ofstream damaged(folder_ / "damaged.TRS", std::ios::binary);
        damaged << "not a document";
    }
    Enter(QStringLiteral("1"));
    const QStringList opened = Answering({QMessageBox::No, QMessageBox::Ok}, [this] {
        Frame().Documents().OpenFile(PathOf("damaged.TRS"));
    });
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QStringLiteral("Save changes to Untitled?"));
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("Unexpected file format.")))
        << opened[1].toStdString();
    EXPECT_TRUE(Stack().isEmpty());
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - Untitled"));

    // A save that fails leaves the document modified and says so.
    std::filesystem::create_directory(folder_ / "gone");
    Enter(QStringLiteral("2"));
    SaveAs(QString::fromStdString((folder_ / "gone" / "doc.TRS").string()));
    std::filesystem::remove_all(folder_ / "gone");
    Enter(QStringLiteral("3"));
    EXPECT_EQ(Answering({QMessageBox::Ok}, [this] { Frame().Documents().Save(); }),
              QStringList{"Failed to save document."});
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - doc.TRS *"));
}

// What the HP48 import refuses, and what it warns about after importing, is told in a
// message box as tarsel-cli writes it to standard error.
TEST_F(DocumentFileTest, Hp48ImportTellsWhatItRefusesAndWarnsAbout) {
    const struct {
        const char* file;
        const char* content;
        QString message;  // the start of the one message
        int depth;        // of the stack afterwards
    } imports[] = {
        {"LOCAL", "%%HP: T(3)A(R)F(.);\r\n\\<< \\-> i\r\n\\<< i \\>> \\>>\r\n",
         QStringLiteral("Line 2: the local variable \"i\""), 1},
        {"INFINITY", "%%HP: T(3)A(R)F(.);\r\n\\<< \\oo \\>>\r\n",
         QStringLiteral("Line 2 holds \"\\oo\" (\u221E)"), 1},
    };
    for (const auto& import : imports) {
        std::ofstream(folder_ / import.file, std::ios::binary) << import.content;
        ChooseNextFile(PathOf(import.file));
        const QStringList messages =
            Answering({QMessageBox::Ok}, [this] { Frame().Documents().ImportHp48(); });
        ASSERT_EQ(messages.size(), 1) << import.file;
        EXPECT_TRUE(messages[0].startsWith(import.message)) << messages[0].toStdString();
        EXPECT_EQ(Stack().size(), import.depth) << import.file;
    }
}

// The end of the desktop session: the question comes while the session manager lets the
// window ask, Cancel keeps the session going, and the window's close at the end keeps the
// answer unless something happened since.
TEST_F(DocumentFileTest, TheDesktopSessionsEndAsksAboutChangesOnceAndCancelKeepsThem) {
    Enter(QStringLiteral("1"));
    bool ended = true;
    EXPECT_EQ(Answering({QMessageBox::Cancel}, [&] { ended = Frame().EndOfDesktopSession(true); }),
              QStringList{"Save changes to Untitled?"});
    EXPECT_FALSE(ended);
    EXPECT_EQ(Stack(), QStringList{"1"});

    EXPECT_EQ(Answering({QMessageBox::No}, [&] { ended = Frame().EndOfDesktopSession(true); }),
              QStringList{"Save changes to Untitled?"});
    EXPECT_TRUE(ended);
    // A line since the answer (a cancelled session end goes on) is asked about again.
    Enter(QStringLiteral("2"));
    EXPECT_EQ(Answering({QMessageBox::Cancel}, [&] { Frame().close(); }),
              QStringList{"Save changes to Untitled?"});
    EXPECT_TRUE(Frame().isVisible());

    Answering({QMessageBox::No}, [&] { ended = Frame().EndOfDesktopSession(true); });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Answering({QMessageBox::No}, [&] { Frame().close(); }).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Frame().isVisible(); }, 2000));
}

TEST_F(DocumentFileTest, TheDesktopSessionsEndSavesWhatTheRulesSave) {
    Enter(QStringLiteral("6"));
    SaveAs(PathOf("end.TRS"));
    Enter(QStringLiteral("7"));
    bool ended = false;
    EXPECT_EQ(Answering({QMessageBox::Yes}, [&] { ended = Frame().EndOfDesktopSession(true); }),
              QStringList{"Save changes to end.TRS?"});
    EXPECT_TRUE(ended);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - end.TRS"));

    // When the session manager lets nobody ask, AutoSave still saves a titled document,
    // and without it the changes go unasked rather than holding the session up.
    Enter(QStringLiteral("8"));
    EXPECT_TRUE(Answering({QMessageBox::Yes}, [&] {
                    ended = Frame().EndOfDesktopSession(false);
                }).isEmpty());
    EXPECT_TRUE(ended);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - end.TRS *"));
    WriteSetting(setting::kAutoSave, 1);
    EXPECT_TRUE(Answering({QMessageBox::Yes}, [&] {
                    ended = Frame().EndOfDesktopSession(false);
                }).isEmpty());
    EXPECT_TRUE(ended);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - end.TRS"));
    Frame().Documents().OpenFile(PathOf("end.TRS"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), (QStringList{"6", "7", "8"}));
}

// Asked to end from outside (a signal), the window asks nothing: AutoSave still saves a
// titled document and the layout is kept; a save that fails keeps the window and the work.
TEST_F(DocumentFileTest, AnEndFromOutsideSavesByTheRulesOrStaysWithTheWork) {
    WriteSetting(setting::kAutoSave, 1);
    std::filesystem::create_directory(folder_ / "gone");
    Enter(QStringLiteral("1"));
    SaveAs(QString::fromStdString((folder_ / "gone" / "doc.TRS").string()));
    std::filesystem::remove_all(folder_ / "gone");
    Enter(QStringLiteral("2"));
    bool ended = true;
    EXPECT_EQ(Answering({QMessageBox::Ok}, [&] { ended = Frame().EndFromOutside(); }),
              QStringList{"Failed to save document."});
    EXPECT_FALSE(ended);
    EXPECT_EQ(Stack(), (QStringList{"1", "2"}));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - doc.TRS *"));

    SaveAs(PathOf("kept.TRS"));
    Enter(QStringLiteral("3"));
    const QRect placed(QPoint(30, 40), QSize(640, 480));
    Frame().setGeometry(placed);
    EXPECT_TRUE(
        Answering({QMessageBox::Cancel}, [&] { ended = Frame().EndFromOutside(); }).isEmpty());
    EXPECT_TRUE(ended);
    EXPECT_EQ(ReadWindowRectangle({}), placed);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - kept.TRS"));
    Enter(QStringLiteral("clear"));
    WriteSetting(setting::kAutoSave, 0);
    EXPECT_EQ(
        Answering({QMessageBox::No}, [this] { Frame().Documents().OpenFile(PathOf("kept.TRS")); }),
        QStringList{"Save changes to kept.TRS?"});
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), (QStringList{"1", "2", "3"}));
}

}  // namespace
}  // namespace tarsel::ui::testing
