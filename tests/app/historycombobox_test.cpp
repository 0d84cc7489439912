/*
 * Checks the address box that remembers entries and suggests them while the user types. The first
 * tests use the box alone, and one puts it in a dialog with a default button to see that the open
 * suggestion list does not swallow Enter or a click. The last ones use the program's window, where
 * typed text moves the site selector and rearranges the controls beside it. Text is entered by
 * simulated keys, so the box reacts as it does to a user.
 */
#include "settings/ui/historycombobox.h"

#include "appwindowtest.h"
#include "controlids.h"
#include "support/qstringprinter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class HistoryComboBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        box.AddHistory(QStringLiteral("http://Cat.LOFTER.com/"));
        box.AddHistory(QStringLiteral("http://dog.lofter.com/zel?!oxffHidden"));
        box.AddHistory(QStringLiteral("http://example.org/"));
        box.show();
    }

    void Type(const QString& text) {
        box.lineEdit()->clear();
        // Keys are sent one by one because setting the text in code does not emit QLineEdit's
        // textEdited signal.
        QTest::keyClicks(box.lineEdit(), text);
    }

    CHistoryComboBox box;
};

TEST_F(HistoryComboBoxTest, TypingListsTheMatchingEntriesInLowerCase) {
    Type(QStringLiteral("LOFTER"));
    EXPECT_EQ(box.filteredEntries(),
              QStringList({"http://cat.lofter.com/", "http://dog.lofter.com/"}));
    EXPECT_EQ(box.currentText(), QStringLiteral("LOFTER"));
    // The suggestions live in the completer's list; the combo box's own items stay empty until the
    // arrow is used.
    EXPECT_EQ(box.count(), 0);

    Type(QStringLiteral("example"));
    EXPECT_EQ(box.filteredEntries(), QStringList({"http://example.org/"}));
}

TEST_F(HistoryComboBoxTest, NoMatchOrNoTextClosesTheList) {
    Type(QStringLiteral("weibo"));
    EXPECT_TRUE(box.filteredEntries().isEmpty());
    Type(QStringLiteral("cat"));
    ASSERT_FALSE(box.filteredEntries().isEmpty());
    // Three presses remove "cat" letter by letter. Empty text must close the list, although an
    // empty string is part of every entry.
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(box.filteredEntries().isEmpty());
}

TEST_F(HistoryComboBoxTest, TheArrowListsEveryEntryAsItWasGiven) {
    Type(QStringLiteral("cat"));
    box.showPopup();
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    EXPECT_EQ(items, box.history());
    // Filling the items must not replace what the user has typed.
    EXPECT_EQ(box.currentText(), QStringLiteral("cat"));
    box.hidePopup();
}

// While the typed text's list shows, Enter and a click on a button of the window are not spent on
// closing it: they do at once what they do without it.
TEST(HistoryComboBoxInAWindow, EnterAndAClickOnAButtonWorkWhileTheListShows) {
    QDialog window;
    auto* box = new CHistoryComboBox(&window);
    box->AddHistory(QStringLiteral("http://cat.lofter.com/"));
    auto* start = new QPushButton(QStringLiteral("获取相册"), &window);
    start->setDefault(true);
    start->move(0, 60);
    int presses = 0;
    QObject::connect(start, &QPushButton::clicked, [&presses] { ++presses; });
    window.resize(300, 200);
    window.show();
    const auto typeCat = [box] {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("cat"));
        EXPECT_FALSE(box->filteredEntries().isEmpty());
    };

    typeCat();
    QAbstractItemView* list = box->findChild<QCompleter*>()->popup();
    ASSERT_TRUE(list->isVisible());
    // No suggestion is highlighted, so Enter closes the list and presses the default button with
    // the typed text left as it is.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(list->isVisible());

    typeCat();
    // With a suggestion highlighted, one Enter does both: it puts the entry into the box and
    // presses the button once.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("http://cat.lofter.com/"));

    typeCat();
    ASSERT_TRUE(list->isVisible());
    const QPoint onButton = start->mapToGlobal(start->rect().center());
    // An open popup receives the mouse events of the whole window, so the click is sent to the
    // list at the button's position, which lies outside the list.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->mapFromGlobal(onButton));
    EXPECT_EQ(presses, 3);
    EXPECT_FALSE(list->isVisible());
}

using AddressBoxTest = AppWindowTest;

TEST_F(AddressBoxTest, ATypedAddressSelectsItsSite) {
    StartApp();
    auto* site = control<QComboBox>(IDC_SITE);
    QWidget* subKind = dlg->control(IDC_SUBKIND);
    QWidget* address = dlg->control(IDC_ADDRESS);
    // The right edge is noted before any typing: the address box may only move its left edge when
    // the sub-kind selector comes or goes.
    const int addressRight = address->geometry().right();

    Type(IDC_ADDRESS, QStringLiteral("http://user.qq.com/123"));
    EXPECT_EQ(site->currentIndex(), 0);
    EXPECT_FALSE(subKind->isHidden());
    EXPECT_EQ(control<QComboBox>(IDC_SUBKIND)->currentIndex(), 0);
    // The address box makes room for the selector with a gap of 3 pixels and gets narrower by as
    // much.
    EXPECT_EQ(address->x(), subKind->x() + subKind->width() + 3);
    EXPECT_EQ(address->geometry().right(), addressRight);

    Type(IDC_ADDRESS, QStringLiteral("http://t.qq.com/someone"));
    EXPECT_EQ(control<QComboBox>(IDC_SUBKIND)->currentIndex(), 2);

    Type(IDC_ADDRESS, QStringLiteral("http://someone.lofter.com/"));
    EXPECT_EQ(site->currentIndex(), SITE_LOFTER);
    EXPECT_TRUE(subKind->isHidden());
    // With the selector hidden, the address box starts where the selector stood.
    EXPECT_EQ(address->x(), subKind->x());
    EXPECT_EQ(address->geometry().right(), addressRight);

    // Not an address yet: the selector stays.
    Type(IDC_ADDRESS, QStringLiteral("qq.com/"));
    EXPECT_EQ(site->currentIndex(), SITE_LOFTER);
}

TEST_F(AddressBoxTest, ChoosingAnotherSiteKeepsListingWithLofter) {
    StartApp();
    auto* site = control<QComboBox>(IDC_SITE);
    QTest::keyClick(site, Qt::Key_Up);
    EXPECT_EQ(site->currentIndex(), SITE_LOFTER - 1);
    // The selector shows another site, but the site used for listing does not follow it.
    EXPECT_EQ(dlg->state().listed.siteIndex, SITE_LOFTER);
    EXPECT_TRUE(dlg->control(IDC_SUBKIND)->isHidden());
}

} // namespace
