// What a screen reader reads of the interface's items on top of the toolkit's own interfaces:
// whether an item is enabled, and that it changed.
#include "InterfaceAccessibility.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedPointer>
#include <QtTest>

// A reader's presence, as the platform's bridge reports it.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QList<QObject *> g_disabledChanges;

void noteEvent(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::StateChanged
        && static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().disabled)
        g_disabledChanges << event->object();
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    QScopedPointer<QQuickWindow> m_window;

    // A window holding a button-like item inside a parent, as the documents build them.
    QQuickItem *button(bool parentEnabled, bool buttonEnabled, bool ignored = false,
                       bool parentVisible = true, bool buttonVisible = true)
    {
        auto flag = [](bool value) { return QString::fromLatin1(value ? "true" : "false"); };
        QQmlComponent component(&m_engine);
        component.setData(
            QStringLiteral("import QtQuick 2.7\n"
                           "Item {\n"
                           "  width: 100; height: 40; enabled: %1; visible: %4\n"
                           "  Rectangle {\n"
                           "    objectName: 'button'; anchors.fill: parent; enabled: %2\n"
                           "    visible: %5; activeFocusOnTab: true\n"
                           "    Accessible.role: Accessible.Button; Accessible.name: 'Install'\n"
                           "    Accessible.ignored: %3\n"
                           "    property int presses: 0\n"
                           "    Accessible.onPressAction: presses++\n"
                           "  }\n"
                           "}\n")
                .arg(flag(parentEnabled), flag(buttonEnabled), flag(ignored), flag(parentVisible),
                     flag(buttonVisible))
                .toUtf8(),
            QUrl());
        QQuickItem *root = placed(component);
        return root ? root->findChild<QQuickItem *>(QStringLiteral("button")) : nullptr;
    }

    // The component's item, put in the window (which owns it).
    QQuickItem *placed(QQmlComponent &component)
    {
        auto *root = qobject_cast<QQuickItem *>(component.create());
        if (!root) {
            qWarning() << component.errors();
            return nullptr;
        }
        root->setParentItem(m_window->contentItem());
        root->setParent(m_window.data());
        return root;
    }

private slots:
    void initTestCase()
    {
        installAccessibleEnabledState(m_engine);
        QAccessible::installUpdateHandler(noteEvent);
        QPlatformAccessibility *platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        m_window.reset(new QQuickWindow);
        m_window->resize(200, 100);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    }

    void cleanup() { g_disabledChanges.clear(); }

    void readsWhetherEnabled_data()
    {
        QTest::addColumn<bool>("parentEnabled");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<bool>("readsDisabled");
        QTest::newRow("enabled") << true << true << false;
        QTest::newRow("disabled") << true << false << true;
        // As the title bar's close: its own flag set, a parent's not.
        QTest::newRow("inside a disabled parent") << false << true << true;
    }

    void readsWhetherEnabled()
    {
        QFETCH(bool, parentEnabled);
        QFETCH(bool, buttonEnabled);
        QFETCH(bool, readsDisabled);
        QQuickItem *item = button(parentEnabled, buttonEnabled);
        QVERIFY(item);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        QVERIFY(iface);
        QCOMPARE(bool(iface->state().disabled), readsDisabled);
        // The rest is still the toolkit's.
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Install"));
        QVERIFY(iface->state().focusable);
        QVERIFY(!iface->state().invisible);
        QVERIFY(iface->actionInterface());
    }

    void announcesTheChange()
    {
        QQuickItem *item = button(true, true);
        QVERIFY(item);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        QVERIFY(iface);
        item->setEnabled(false);
        QCOMPARE(g_disabledChanges, QList<QObject *>{item});
        QVERIFY(iface->state().disabled);
        item->setEnabled(true);
        QCOMPARE(g_disabledChanges, (QList<QObject *>{item, item}));
        QVERIFY(!iface->state().disabled);
        // A parent's change reaches the items beneath it.
        item->parentItem()->setEnabled(false);
        QCOMPARE(g_disabledChanges.size(), 3);
        QVERIFY(iface->state().disabled);
    }

    // Nothing is announced of an item outside the reader's tree, nor of the items of a window
    // as it closes: there every item that a parent had disabled turns enabled.
    void quietWhereNoReaderLooks()
    {
        QQuickItem *ignored = button(true, true, true);
        QVERIFY(ignored);
        QVERIFY(QAccessible::queryAccessibleInterface(ignored));
        ignored->setEnabled(false);
        QCOMPARE(g_disabledChanges, QList<QObject *>{});

        QQuickItem *item = button(false, true);
        QVERIFY(item);
        QVERIFY(QAccessible::queryAccessibleInterface(item)->state().disabled);
        delete item->parentItem();
        QCOMPARE(g_disabledChanges, QList<QObject *>{});
    }

    // A reader acts only on what is shown and enabled: a hidden control still answers its keys,
    // so the next Return would act on what the user cannot see, and a disabled one would pass
    // the focus to no control at all.
    void actsOnlyOnWhatIsShownAndUsable_data()
    {
        QTest::addColumn<bool>("parentVisible");
        QTest::addColumn<bool>("buttonVisible");
        QTest::addColumn<bool>("parentEnabled");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<bool>("acts");
        QTest::newRow("shown") << true << true << true << true << true;
        QTest::newRow("hidden") << true << false << true << true << false;
        // As the end row's Restart Now during a run: its row is hidden, not the button itself.
        QTest::newRow("inside a hidden parent") << false << true << true << true << false;
        QTest::newRow("disabled") << true << true << true << false << false;
        // As the title bar's close during a run.
        QTest::newRow("inside a disabled parent") << true << true << false << true << false;
    }

    void actsOnlyOnWhatIsShownAndUsable()
    {
        QFETCH(bool, parentVisible);
        QFETCH(bool, buttonVisible);
        QFETCH(bool, parentEnabled);
        QFETCH(bool, buttonEnabled);
        QFETCH(bool, acts);
        QQuickItem *holder = button(true, true);
        QVERIFY(holder);
        holder->forceActiveFocus();
        QVERIFY(holder->hasActiveFocus());
        QQuickItem *item =
            button(parentEnabled, buttonEnabled, false, parentVisible, buttonVisible);
        QVERIFY(item);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        QVERIFY(iface && iface->actionInterface());
        QAccessibleActionInterface *actions = iface->actionInterface();
        const QString setFocus = QAccessibleActionInterface::setFocusAction();
        QCOMPARE(actions->actionNames().contains(setFocus), acts);
        actions->doAction(setFocus);
        QCOMPARE(item->hasActiveFocus(), acts);
        QCOMPARE(holder->hasActiveFocus(), !acts);
        // The press is still listed, as the toolkit lists it, and reaches the document only
        // where it may act.
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(item->property("presses").toInt(), acts ? 1 : 0);
    }

    // The toolkit's own scroll bar scrolls by a reader's Increase, which no document can guard:
    // hidden, as the licence's is behind another section, it does not move.
    void hiddenScrollBarStaysWhereItIs_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }

    void hiddenScrollBarStaysWhereItIs()
    {
        QFETCH(bool, visible);
        QQmlComponent component(&m_engine);
        component.setData(QByteArrayLiteral("import QtQuick 2.7\n"
                                            "import QtQuick.Controls 2.0\n"
                                            "Item {\n"
                                            "  width: 100; height: 100\n"
                                            "  ScrollBar {\n"
                                            "    objectName: 'bar'; height: 100; size: 0.2\n"
                                            "    stepSize: 0.1; active: true\n"
                                            "  }\n"
                                            "}\n"),
                          QUrl());
        QQuickItem *root = placed(component);
        QVERIFY(root);
        root->setVisible(visible);
        QObject *bar = root->findChild<QObject *>(QStringLiteral("bar"));
        QVERIFY(bar);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(bar->property("position").toReal() > 0, visible);
    }

    // Windows and items outside the accessibility tree are left to the toolkit.
    void leavesTheRestToTheToolkit()
    {
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.data());
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QQuickItem *item = button(true, true);
        QVERIFY(item);
        QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(item->parentItem());
        QVERIFY(!plain || plain->role() != QAccessible::Button);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
