#include "settings/ui/historycombobox.h"

#include "appwindowtest.h"
#include "controlids.h"
#include "support/qstringprinter.h"

#include <QComboBox>
#include <QLineEdit>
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
        QTest::keyClicks(box.lineEdit(), text);
    }

    CHistoryComboBox box;
};

TEST_F(HistoryComboBoxTest, TypingListsTheMatchingEntriesInLowerCase) {
    Type(QStringLiteral("LOFTER"));
    EXPECT_EQ(box.filteredEntries(),
              QStringList({"http://cat.lofter.com/", "http://dog.lofter.com/"}));
    EXPECT_EQ(box.currentText(), QStringLiteral("LOFTER"));
    EXPECT_EQ(box.count(), 0);

    Type(QStringLiteral("example"));
    EXPECT_EQ(box.filteredEntries(), QStringList({"http://example.org/"}));
}

TEST_F(HistoryComboBoxTest, NoMatchOrNoTextClosesTheList) {
    Type(QStringLiteral("weibo"));
    EXPECT_TRUE(box.filteredEntries().isEmpty());
    Type(QStringLiteral("cat"));
    ASSERT_FALSE(box.filteredEntries().isEmpty());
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
    EXPECT_EQ(box.currentText(), QStringLiteral("cat"));
    box.hidePopup();
}

using AddressBoxTest = AppWindowTest;

TEST_F(AddressBoxTest, ATypedAddressSelectsItsSite) {
    StartApp();
    auto* site = control<QComboBox>(IDC_SITE);
    QWidget* subKind = dlg->control(IDC_SUBKIND);
    QWidget* address = dlg->control(IDC_ADDRESS);
    const int addressRight = address->geometry().right();

    Type(IDC_ADDRESS, QStringLiteral("http://user.qq.com/123"));
    EXPECT_EQ(site->currentIndex(), 0);
    EXPECT_FALSE(subKind->isHidden());
    EXPECT_EQ(control<QComboBox>(IDC_SUBKIND)->currentIndex(), 0);
    EXPECT_EQ(address->x(), subKind->x() + subKind->width() + 3);
    EXPECT_EQ(address->geometry().right(), addressRight);

    Type(IDC_ADDRESS, QStringLiteral("http://t.qq.com/someone"));
    EXPECT_EQ(control<QComboBox>(IDC_SUBKIND)->currentIndex(), 2);

    Type(IDC_ADDRESS, QStringLiteral("http://someone.lofter.com/"));
    EXPECT_EQ(site->currentIndex(), SITE_LOFTER);
    EXPECT_TRUE(subKind->isHidden());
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
    EXPECT_EQ(dlg->state().listed.siteIndex, SITE_LOFTER);
    EXPECT_TRUE(dlg->control(IDC_SUBKIND)->isHidden());
}

} // namespace
