/*
 * Builds a Qt menu bar from a menu resource and lets callers read and change its entries by id.
 * MenuBuilder copies the resource into a tree of MenuEntry, then gives each entry an action and
 * records the way back in entryOfAction. Signals and an event filter use that map, or captured
 * entry pointers, to turn a choice into a command for the frame and a highlight into an
 * announcement. Before a popup shows, menu handlers get a temporary ISubmenu over the same
 * entries. The tree must therefore stay in place as long as the actions exist.
 */
#include "platform/ui/imenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <memory>
#include <string>

#include "platform/base/iexception.h"
#include "platform/ui/iframe_window.h"
#include "platform/ui/imenu_handler.h"
#include "platform/ui/iresource_library.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/event_dispatch.h"
#include "platform/ui/private/frame_data.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/menu_data.h"

namespace {

// "~" marks the mnemonic; a literal "&" must not become one.
QString menuText(const IString& text) {
    QString shown = activeCodePageTable().decode(text.asStdString());
    // Ampersands are doubled before the tilde becomes Qt's marker; the other order would double
    // the new marker too. "~Cut & Paste" becomes "~Cut && Paste" and then "&Cut && Paste".
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    shown.replace(QLatin1Char('~'), QLatin1Char('&'));
    return shown;
}

// The result points into the vector itself, so it holds only while that vector is not resized.
// Null means that no entry at any depth has the id.
MenuEntry* findIn(std::vector<MenuEntry>& entries, unsigned long id) {
    for (MenuEntry& entry : entries) {
        if (entry.id == id)
            return &entry;
        if (MenuEntry* inner = findIn(entry.children, id))
            return inner;
    }
    return nullptr;
}

// Copies the recorded check state to the action. entry.checked is the authority, because Qt
// toggles a checkable action by itself when it is chosen.
void showCheck(MenuEntry& entry) {
    // Only a checked entry is checkable, so unchecked ones show no empty box.
    entry.action->setCheckable(entry.checked);
    // Comes second because only a checkable action can show a check.
    entry.action->setChecked(entry.checked);
}

// The desktop's menus let the keyboard stop on disabled entries too (their help line
// shows); Qt's styles mostly skip them.
class MenuStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Leaves a menu open when a no-dismiss entry is chosen, and tells the information area
// about disabled entries under the mouse, which QMenu does not report.
class MenuWatcher : public QObject {
  public:
    MenuWatcher(IMenuData* menu, QObject* parent) : QObject(parent), menu_(menu) {}

    // The cast holds because newPopup installs this filter on QMenu objects only. Returning true
    // swallows the event before the menu sees it; false lets the menu handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* popup = static_cast<QMenu*>(watched);
        switch (event->type()) {
            case QEvent::MouseMove: {
                QAction* action =
                    popup->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                // Enabled entries are left out because QMenu::hovered reports them, and they would
                // be announced twice.
                if (action && !action->isEnabled())
                    announce(action);
                return false;
            }
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton)
                    return false;
                return chooseStayingOpen(popup->actionAt(mouse->position().toPoint()));
            }
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space &&
                    key != Qt::Key_Select)
                    return false;
                return chooseStayingOpen(popup->activeAction());
            }
            default:
                return false;
        }
    }

  private:
    // An action outside the map, or a menu without a frame, announces nothing. The id goes out as
    // a long because a negative value stands for "no entry".
    void announce(QAction* action) {
        auto found = menu_->entryOfAction.find(action);
        if (found != menu_->entryOfAction.end() && menu_->frame)
            menu_->frame->announceHighlight(static_cast<long>(found->second->id));
    }

    // Handles a click or key on a no-dismiss item here, so that QMenu never gets the event that
    // would close the menu. A disabled item of this kind is swallowed too, but issues no command.
    // No action under the mouse, an ordinary item or a submenu entry gives false and is left to
    // QMenu.
    bool chooseStayingOpen(QAction* action) {
        auto found = action ? menu_->entryOfAction.find(action) : menu_->entryOfAction.end();
        if (found == menu_->entryOfAction.end())
            return false;
        MenuEntry* entry = found->second;
        if (!(entry->attributes & noDismiss) || entry->style != IMenuItemStyle::item)
            return false;
        // Calls choose directly and not through QAction::trigger, so the triggered connection does
        // not issue the command a second time.
        if (action->isEnabled())
            menu_->choose(*entry);
        return true;
    }

    IMenuData* menu_;
};

// Lives only as long as the build: IMenuBar's constructor makes it as a temporary. The connections
// therefore capture the IMenuData pointer and never the builder itself.
class MenuBuilder {
  public:
    explicit MenuBuilder(IMenuData* menu) : menu_(menu) {}

    // The watcher and the style must exist before the first addToBar call, because newPopup hands
    // both to each popup it makes.
    void build(const IMenuResource& resource) {
        menu_->bar = new QMenuBar;
        menu_->widget = menu_->bar;
        watcher_ = new MenuWatcher(menu_, menu_->bar);
        style_ = new MenuStyle;
        // QWidget::setStyle takes no ownership, so the bar is made the parent that deletes the
        // style.
        style_->setParent(menu_->bar);
        copyTree(resource.items, resource.itemCount, menu_->ownEntries);
        menu_->entries = &menu_->ownEntries;
        for (MenuEntry& entry : menu_->ownEntries) addToBar(entry);
        QObject::connect(menu_->bar, &QMenuBar::hovered, menu_->bar,
                         [menu = menu_](QAction* action) { announce(menu, action); });
    }

  private:
    // The whole tree first, so that the entries no longer move when actions point at them.
    static void copyTree(const IMenuItemResource* items, std::size_t count,
                         std::vector<MenuEntry>& into) {
        into.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            MenuEntry entry;
            entry.id = items[i].id;
            entry.text = items[i].text ? items[i].text : "";
            entry.style = items[i].style;
            entry.attributes = items[i].attributes;
            // The attribute gives the starting state only; later changes go to entry.checked and
            // leave entry.attributes as it was.
            entry.checked = (items[i].attributes & checked) != 0;
            into.push_back(std::move(entry));
        }
        // Children are filled in once the whole level is in place, so each recursive call writes
        // into an entry that already has its final address. A child count of zero ends the
        // recursion.
        for (std::size_t i = 0; i < count; ++i)
            copyTree(items[i].children, items[i].childCount, into[i].children);
    }

    static void announce(IMenuData* menu, QAction* action) {
        auto found = menu->entryOfAction.find(action);
        if (found != menu->entryOfAction.end() && menu->frame)
            menu->frame->announceHighlight(static_cast<long>(found->second->id));
    }

    // Only popups opened straight from the bar are connected to clear the highlight. Closing a
    // nested submenu leaves its parent menu open, so the help line must not be cleared for it.
    void addToBar(MenuEntry& entry) {
        if (entry.style == IMenuItemStyle::separator) {
            entry.action = menu_->bar->addSeparator();
        } else if (entry.style == IMenuItemStyle::submenu && !entry.children.empty()) {
            QMenu* popup = newPopup(entry, menu_->bar);
            menu_->bar->addMenu(popup);
            // Leaving the menus clears the information area.
            QObject::connect(popup, &QMenu::aboutToHide, popup, [menu = menu_] {
                if (menu->frame)
                    menu->frame->announceHighlight(-1);
            });
        } else {
            // An item, or a submenu without entries: a plain entry that issues its id.
            entry.action = menu_->bar->addAction(menuText(entry.text));
            connectChoice(entry);
        }
        finish(entry);
    }

    // Inside a popup, a submenu entry gets a popup of its own even when it has no children, unlike
    // in the bar. newPopup calls back here for each child, so the two methods build the nested
    // levels together.
    void addToMenu(MenuEntry& entry, QMenu* popup) {
        if (entry.style == IMenuItemStyle::separator) {
            entry.action = popup->addSeparator();
        } else if (entry.style == IMenuItemStyle::submenu) {
            popup->addMenu(newPopup(entry, popup));
        } else {
            entry.action = popup->addAction(menuText(entry.text));
            connectChoice(entry);
        }
        finish(entry);
    }

    // entry.action becomes the popup's own menuAction, so enabling and highlighting a submenu go
    // through the same field as for an item. The parent widget deletes the popup. The flat list in
    // menus holds popups of every depth, which setFont and applyColors rely on.
    QMenu* newPopup(MenuEntry& entry, QWidget* parent) {
        auto* popup = new QMenu(menuText(entry.text), parent);
        entry.submenu = popup;
        entry.action = popup->menuAction();
        menu_->menus.push_back(popup);
        popup->installEventFilter(watcher_);
        popup->setStyle(style_);
        popup->setToolTipsVisible(false);
        for (MenuEntry& child : entry.children) addToMenu(child, popup);
        QObject::connect(popup, &QMenu::hovered, popup,
                         [menu = menu_](QAction* action) { announce(menu, action); });
        QObject::connect(popup, &QMenu::aboutToShow, popup,
                         [menu = menu_, shown = &entry] { tellMenuShowing(menu, *shown); });
        return popup;
    }

    // The action is also the context object, so the connection ends when the action is destroyed.
    void connectChoice(MenuEntry& entry) {
        QObject::connect(entry.action, &QAction::triggered, entry.action,
                         [menu = menu_, chosen = &entry] { menu->choose(*chosen); });
    }

    // Runs after entry.action is set, since the map is keyed by it. Separators are registered too
    // but keep Qt's defaults, and a submenu gets an enabled state but no check. The disabled
    // attribute is read here once; enableItem later changes the action alone.
    void finish(MenuEntry& entry) {
        menu_->entryOfAction[entry.action] = &entry;
        if (entry.style == IMenuItemStyle::separator)
            return;
        entry.action->setEnabled(!(entry.attributes & disabled));
        if (entry.style == IMenuItemStyle::item)
            showCheck(entry);
    }

    static void tellMenuShowing(IMenuData* menu, MenuEntry& entry);

    IMenuData* menu_;
    MenuWatcher* watcher_ = nullptr;
    MenuStyle* style_ = nullptr;
};

}  // namespace

// Runs from aboutToShow. The view borrows the frame and the children and is never given a bar, so
// a handler's item calls reach the real actions, while font and colour calls have nothing to
// paint. The unique_ptr destroys the ISubmenu once the dispatch returns.
void MenuBuilder::tellMenuShowing(IMenuData* menu, MenuEntry& entry) {
    if (!menu->frame)
        return;
    // The handlers get a view of this submenu; the bar's tree stays the one source.
    auto* view = new IMenuData(entry.id);
    view->frame = menu->frame;
    view->entries = &entry.children;
    std::unique_ptr<ISubmenu> submenu(IMenuData::makeSubmenu(view));
    IMenuEvent event(menu->frame->window, entry.id, submenu.get());
    dispatchEvent(menu->frame->window, event);
}

// ISubmenu's constructor is private and IMenuData is its friend, so the builder code has to come
// through here.
ISubmenu* IMenuData::makeSubmenu(IMenuData* view) {
    return new ISubmenu(view);
}

MenuEntry* IMenuData::find(unsigned long id) const {
    return entries ? findIn(*entries, id) : nullptr;
}

// Qt has already toggled a checkable action when triggered arrives, and showCheck puts the
// recorded state back. With entry.checked true, Qt unchecks the action and this checks it again,
// so a choice alone never changes a check mark; a command handler does that with checkItem.
// Without a frame no command is issued.
void IMenuData::choose(MenuEntry& entry) {
    if (entry.style == IMenuItemStyle::item)
        showCheck(entry);
    if (frame)
        issueCommand(frame, entry.id);
}

// Starts each palette afresh from the application's palette for that widget, so a colour that was
// reset leaves no trace. A submenu view has no bar and returns at once.
void IMenuData::applyColors() {
    if (!bar)
        return;
    std::vector<QWidget*> painted{bar};
    painted.insert(painted.end(), menus.begin(), menus.end());
    for (QWidget* widget : painted) {
        QPalette palette = QApplication::palette(widget);
        const QPalette::ColorRole foregroundRoles[] = {QPalette::WindowText, QPalette::ButtonText,
                                                       QPalette::Text};
        const QPalette::ColorRole backgroundRoles[] = {QPalette::Window, QPalette::Button,
                                                       QPalette::Base};
        // The two-argument setColor fills all colour groups, Disabled included, so the disabled
        // colour has to follow it. With a red foreground and a grey disabledForeground, red goes
        // into every group and grey then replaces it in Disabled; the other order would leave red
        // there.
        for (QPalette::ColorRole role : foregroundRoles) {
            if (foreground)
                palette.setColor(role, *foreground);
            if (disabledForeground)
                palette.setColor(QPalette::Disabled, role, *disabledForeground);
        }
        for (QPalette::ColorRole role : backgroundRoles) {
            if (background)
                palette.setColor(role, *background);
            if (disabledBackground)
                palette.setColor(QPalette::Disabled, role, *disabledBackground);
        }
        if (hiliteForeground)
            palette.setColor(QPalette::HighlightedText, *hiliteForeground);
        if (hiliteBackground)
            palette.setColor(QPalette::Highlight, *hiliteBackground);
        widget->setPalette(palette);
    }
}

// ---- IMenu ----------------------------------------------------------------------

IMenu::IMenu(IWindowData* data) : IWindow(data) {}
IMenu::~IMenu() = default;

// The cast holds because both IMenuBar and makeSubmenu hand an IMenuData to the base class.
IMenuData* IMenu::menuData() const {
    return static_cast<IMenuData*>(data());
}

IMenu& IMenu::checkItem(unsigned long itemId, bool check) {
    callOnGuiThread([&] {
        MenuEntry* entry = menuData()->find(itemId);
        if (!entry || !entry->action || entry->checked == check)
            return;
        // The record changes first because showCheck reads it.
        entry->checked = check;
        showCheck(*entry);
    });
    return *this;
}

// Reads the record and not the action, whose check Qt may have toggled for a moment during a
// choice.
bool IMenu::isItemChecked(unsigned long itemId) const {
    return onGuiThread<bool>([&] {
        MenuEntry* entry = menuData()->find(itemId);
        return entry && entry->checked;
    });
}

// The enabled state lives in the action alone, which is why isItemEnabled asks the action and not
// entry.attributes.
IMenu& IMenu::enableItem(unsigned long itemId, bool enable) {
    callOnGuiThread([&] {
        MenuEntry* entry = menuData()->find(itemId);
        if (entry && entry->action)
            entry->action->setEnabled(enable);
    });
    return *this;
}

bool IMenu::isItemEnabled(unsigned long itemId) const {
    return onGuiThread<bool>([&] {
        MenuEntry* entry = menuData()->find(itemId);
        return entry && entry->action && entry->action->isEnabled();
    });
}

// Gives the stored text and not the action's, in which menuText has replaced the markers.
IString IMenu::itemText(unsigned long itemId) const {
    return onGuiThread<IString>([&] {
        MenuEntry* entry = menuData()->find(itemId);
        return entry ? entry->text : IString();
    });
}

// The bar and each popup are set one by one. A submenu view has neither, so there the call changes
// nothing.
IWindow& IMenu::setFont(const IFont& font) {
    callOnGuiThread([&] {
        const QFont shown(QString::fromLocal8Bit(font.name().c_str()),
                          static_cast<int>(font.pointSize()));
        IMenuData* menu = menuData();
        if (menu->bar)
            menu->bar->setFont(shown);
        for (QMenu* popup : menu->menus) popup->setFont(shown);
    });
    return *this;
}

namespace {

// Sets or resets one colour of a menu and repaints it.
IMenu& changeColor(IMenu& menu, IMenuData* data, std::optional<QColor> IMenuData::*slot,
                   std::optional<QColor> value) {
    // slot names the optional member to change, so one function serves setters and resets, with
    // std::nullopt as the reset. Members of IWindowData fit too, because a pointer to a base
    // member converts to one of the derived struct.
    callOnGuiThread([&] {
        data->*slot = value;
        data->applyColors();
    });
    return menu;
}

// A set colour wins. Otherwise the application's palette is asked, not the widget's own, which
// applyColors may have changed. Without a bar, as in a submenu view, the palette for the QMenuBar
// class is used.
IColor colorOf(IMenuData* data, std::optional<QColor> IMenuData::*slot, QPalette::ColorGroup group,
               QPalette::ColorRole role) {
    return onGuiThread<IColor>([&] {
        if (data->*slot)
            return toIColor(*(data->*slot));
        QWidget* widget = data->bar;
        return toIColor((widget ? QApplication::palette(widget) : QApplication::palette("QMenuBar"))
                            .color(group, role));
    });
}

}  // namespace

IMenu& IMenu::setHiliteForegroundColor(const IColor& c) {
    return changeColor(*this, menuData(), &IMenuData::hiliteForeground, toQColor(c));
}
IMenu& IMenu::setHiliteBackgroundColor(const IColor& c) {
    return changeColor(*this, menuData(), &IMenuData::hiliteBackground, toQColor(c));
}
IMenu& IMenu::setDisabledForegroundColor(const IColor& c) {
    return changeColor(*this, menuData(), &IMenuData::disabledForeground, toQColor(c));
}
IMenu& IMenu::setDisabledBackgroundColor(const IColor& c) {
    return changeColor(*this, menuData(), &IMenuData::disabledBackground, toQColor(c));
}
IMenu& IMenu::resetHiliteForegroundColor() {
    return changeColor(*this, menuData(), &IMenuData::hiliteForeground, std::nullopt);
}
IMenu& IMenu::resetHiliteBackgroundColor() {
    return changeColor(*this, menuData(), &IMenuData::hiliteBackground, std::nullopt);
}
IMenu& IMenu::resetDisabledForegroundColor() {
    return changeColor(*this, menuData(), &IMenuData::disabledForeground, std::nullopt);
}
IMenu& IMenu::resetDisabledBackgroundColor() {
    return changeColor(*this, menuData(), &IMenuData::disabledBackground, std::nullopt);
}
IWindow& IMenu::setForegroundColor(const IColor& c) {
    return changeColor(*this, menuData(), &IWindowData::foreground, toQColor(c));
}
IWindow& IMenu::setBackgroundColor(const IColor& c) {
    return changeColor(*this, menuData(), &IWindowData::background, toQColor(c));
}
IWindow& IMenu::resetForegroundColor() {
    return changeColor(*this, menuData(), &IWindowData::foreground, std::nullopt);
}
IWindow& IMenu::resetBackgroundColor() {
    return changeColor(*this, menuData(), &IWindowData::background, std::nullopt);
}

IColor IMenu::hiliteForegroundColor() const {
    return colorOf(menuData(), &IMenuData::hiliteForeground, QPalette::Active,
                   QPalette::HighlightedText);
}
IColor IMenu::hiliteBackgroundColor() const {
    return colorOf(menuData(), &IMenuData::hiliteBackground, QPalette::Active, QPalette::Highlight);
}
IColor IMenu::disabledForegroundColor() const {
    return colorOf(menuData(), &IMenuData::disabledForeground, QPalette::Disabled,
                   QPalette::WindowText);
}
IColor IMenu::disabledBackgroundColor() const {
    return colorOf(menuData(), &IMenuData::disabledBackground, QPalette::Disabled,
                   QPalette::Window);
}
IColor IMenu::foregroundColor() const {
    return colorOf(menuData(), &IWindowData::foreground, QPalette::Active, QPalette::WindowText);
}
IColor IMenu::backgroundColor() const {
    return colorOf(menuData(), &IWindowData::background, QPalette::Active, QPalette::Window);
}

// ---- IMenuBar, ISubmenu -----------------------------------------------------------

IMenuBar::IMenuBar(const IResourceId& menuId, IFrameWindow* owner)
    : IMenu(new IMenuData(menuId.id())) {
    // Looked up before any widget is made, so a missing menu throws with nothing attached to the
    // frame.
    const IMenuResource* resource = menuId.resourceLibrary().menu(menuId.id());
    if (!resource)
        throw IAccessError(("Menu resource " + std::to_string(menuId.id()) + " not found").c_str());
    callOnGuiThread([&] {
        IMenuData* menu = menuData();
        // Without an owner the bar is still built, but choices issue no command, and highlights
        // and menuShowing calls are dropped.
        menu->frame = owner ? static_cast<FrameData*>(owner->data()) : nullptr;
        MenuBuilder(menu).build(*resource);
        if (menu->frame)
            menu->frame->mainWindow()->setMenuBar(menu->bar);
    });
}

IMenuBar::~IMenuBar() = default;

ISubmenu::ISubmenu(IWindowData* data) : IMenu(data) {}
ISubmenu::~ISubmenu() = default;
