#include "toolkit/core/accessibility.h"

#include "toolkit/core/drawn_control.h"
#include "toolkit/core/form.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>

namespace
{

constexpr const char *HiddenProperty = "hiddenFromAssistiveTools";
constexpr const char *AnnouncingProperty = "announcesItsText";

// A window: its role is the one it was given, and the controls hidden from assistive tools are
// not among its children.
class AccessibleForm : public QAccessibleWidget
{
public:
    explicit AccessibleForm(TForm *form) : QAccessibleWidget(form, form->accessibleRole()) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    // The direct child widgets, in their order, as QAccessibleWidget takes them.
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && isShownToAssistiveTools(child))
                children << child;
        }
        return children;
    }
};

// A control drawn by its window: hidden from Qt all along, it shows wherever the window draws it.
class AccessibleDrawnControl : public QAccessibleWidget
{
public:
    explicit AccessibleDrawnControl(TDrawnControl *control)
        : QAccessibleWidget(control, QAccessible::Graphic)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = !isOnScreen();
        state.offscreen = !isOnScreen();
        return state;
    }

    QRect rect() const override
    {
        if (!isOnScreen())
            return {};
        return {widget()->mapToGlobal(QPoint(0, 0)), widget()->size()};
    }

private:
    bool isOnScreen() const
    {
        const auto *control = static_cast<const TDrawnControl *>(widget());
        return control->isShown() && control->parentWidget() &&
               control->parentWidget()->isVisible();
    }
};

// A label that announces its text: a notification, named by its own name or its text.
class AccessibleNotice : public QAccessibleWidget
{
public:
    explicit AccessibleNotice(QLabel *label) : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(type);
        return static_cast<const QLabel *>(widget())->text();
    }
};

// A part of an item view's scroll area (its viewport, a scroll bar's box, a header): Qt tells
// assistive tools of the view's rows, not of these, which still name the view as their parent.
// A reader asking where such a part stands in the view made Qt print "Fix my children" on the
// terminal. Left out of the tree as the view leaves them out: no parent.
class AccessibleItemViewPart : public QAccessibleWidget
{
public:
    explicit AccessibleItemViewPart(QWidget *part) : QAccessibleWidget(part) {}

    QAccessibleInterface *parent() const override { return nullptr; }
};

bool isItemViewPart(const QObject *object)
{
    return object->isWidgetType() && qobject_cast<const QAbstractItemView *>(object->parent()) &&
           !static_cast<const QWidget *>(object)->isWindow();
}

QAccessibleInterface *accessibleInterfaceOf(const QString &, QObject *object)
{
    if (isItemViewPart(object))
        return new AccessibleItemViewPart(static_cast<QWidget *>(object));
    if (auto *label = qobject_cast<QLabel *>(object);
        label && label->property(AnnouncingProperty).toBool())
        return new AccessibleNotice(label);
    if (auto *form = qobject_cast<TForm *>(object))
        return new AccessibleForm(form);
    if (auto *control = qobject_cast<TDrawnControl *>(object))
        return new AccessibleDrawnControl(control);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleInterfaceOf);
        return true;
    }();
    (void)installed;
}

void hideFromAssistiveTools(QWidget *widget)
{
    widget->setProperty(HiddenProperty, true);
}

bool isShownToAssistiveTools(const QWidget *widget)
{
    if (widget->property(HiddenProperty).toBool())
        return false;
    // A picture or shape without a name is decoration.
    return !qobject_cast<const TDrawnControl *>(widget) || !widget->accessibleName().isEmpty();
}

void markAsAnnouncing(QWidget *widget)
{
    installAccessibleInterfaces();
    widget->setProperty(AnnouncingProperty, true);
    // Qt makes a control's interface as it first tells of it, setting its text included: that
    // one goes, and the next look makes the notification.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
        made && made->role() != QAccessible::Notification)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void announceText(QWidget *widget)
{
    // Screen readers speak a notification as it comes on the screen; this one is there all
    // along, and says its new text by coming again.
    if (!widget->isVisible())
        return;
    QAccessibleEvent event(widget, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}
