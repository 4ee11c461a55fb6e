#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Object.h"
#include "platform/PropertyList.h"

namespace fw {

class Control;
class MenuBar;
class MenuItem;
class WindowImpl;

// A text size that a window sets in code on a control, before the control's
// property list (see Window::Place).
struct TextSize {
    double Points;
};

// What a look-up of a control by name found, kept by the caller until the
// window's controls, their names or their indexes change, so a control
// reached on every tick of a timer is searched for once, not on every tick.
// It holds the control weakly: it keeps nothing alive, and an entry whose
// control is gone, or that another window filled, is simply looked up again.
template <class T>
class ControlMemo {
private:
    friend class Window;
    std::weak_ptr<T> m_found;
    bool m_foundOne = false;
    const void* m_window = nullptr; // compared, never followed
    uint64_t m_version = 0;
};

// A top-level window. Subclasses override the construction hooks (Layout,
// CreateControls, AddMenuHandlers) and the events. A window owns its controls.
class Window : public Object {
public:
    Window();
    ~Window() override;
    std::string ClassName() const override { return "Window"; }

    // The framework's window construction: registers the window as the
    // implicit instance of its class, runs Layout, CreateControls and
    // AddMenuHandlers, raises the controls' Open events in creation order,
    // then Event_Open; a window whose Visible is True is shown afterwards.
    void Constructor();

    // Position of the content area on the screen, in points.
    int32_t Left() const;
    void SetLeft(int32_t value);
    int32_t Top() const;
    void SetTop(int32_t value);
    // Size of the content area in points.
    int32_t Width() const;
    void SetWidth(int32_t value);
    int32_t Height() const;
    void SetHeight(int32_t value);
    std::string Title() const;
    void SetTitle(const std::string& value);
    bool Visible() const;
    // Shows (True) or hides (False) the window; during construction it only
    // records whether the window appears once construction has finished.
    void SetVisible(bool value);
    bool IsOpen() const;

    // Window kinds and title-bar buttons, as the property list gives them.
    int32_t Frame() const { return m_frame; }
    void SetFrame(int32_t value);
    int32_t Placement() const { return m_placement; }
    void SetPlacement(int32_t value);
    bool Resizeable() const { return m_resizeable; }
    void SetResizeable(bool value);
    bool CloseButton() const { return m_closeButton; }
    void SetCloseButton(bool value);
    bool MinimizeButton() const { return m_minimizeButton; }
    void SetMinimizeButton(bool value);
    bool MaximizeButton() const { return m_maximizeButton; }
    void SetMaximizeButton(bool value);
    bool MenuBarVisible() const { return m_menuBarVisible; }
    void SetMenuBarVisible(bool value);
    bool HasBackColor() const { return m_hasBackColor; }
    void SetHasBackColor(bool value);
    Color BackColor() const { return m_backColor; }
    void SetBackColor(Color value);

    // The mouse position in window coordinates, from the last mouse event
    // delivered to this window.
    int32_t MouseX() const;
    int32_t MouseY() const;

    void Show();
    void Hide();
    // Closes the window: raises Event_Close, closes its controls, removes it
    // from the implicit-instance registry. A window closed from inside one of
    // its own handlers stays alive until that handler returns. Closing a
    // closed window does nothing.
    void Close();
    // Schedules a redraw of the window and every control on it. Qt paints
    // each widget's background before its content on every redraw, so there
    // is no redraw without erasing: the flag callers pass changes nothing.
    void Refresh(bool = true);
    void SetFocus();

    // The class name without its module prefix ("Window1" for
    // "Window1.Window1"); used to name handlers in error reports.
    std::string ShortClassName() const;

    // Raises Event_EnableMenuItems through the dispatcher (the menu layer
    // calls it before a menu opens or a shortcut fires).
    void RaiseEnableMenuItems();

    std::shared_ptr<MenuBar> GetMenuBar() const;
    void SetMenuBar(std::shared_ptr<MenuBar> bar);
    // The item of that name anywhere in the window's menu bar, as class T:
    // nullptr when there is none, an IllegalCastException when it is of
    // another class. A window without a menu bar raises NilObjectException.
    template <class T>
    std::shared_ptr<T> MenuItemAs(const std::string& name) const
    {
        return RuntimeCheckCast<T>(MenuItemByName(name));
    }

    // Makes a new control of class T owned by this window (not yet named).
    template <class T>
    std::shared_ptr<T> New()
    {
        auto control = std::make_shared<T>();
        Adopt(control);
        return control;
    }
    // The same, for a class known only by its registered name.
    std::shared_ptr<Control> New(const std::string& className);
    // Registers a control under `name` (several controls of an array share it).
    void AddControl(const std::shared_ptr<Control>& control, const std::string& name);
    // nullptr when no control has that name (and index).
    std::shared_ptr<Control> ControlByName(const std::string& name) const;
    std::shared_ptr<Control> ControlByNameIndex(const std::string& name, int32_t index) const;
    // The control of that name as class T: nullptr when there is none, an
    // IllegalCastException when it is of another class.
    template <class T>
    std::shared_ptr<T> ControlAs(const std::string& name) const
    {
        return RuntimeCheckCast<T>(ControlByName(name));
    }
    // The same look-ups, answered from `memo` while nothing has changed
    // since it was filled; what they return is what the plain look-up would.
    template <class T>
    std::shared_ptr<T> ControlAs(const char* name, ControlMemo<T>& memo) const
    {
        if (memo.m_version == m_namesVersion && memo.m_window == this) {
            auto control = memo.m_found.lock();
            if (control || !memo.m_foundOne)
                return control;
        }
        return Remember(memo, RuntimeCheckCast<T>(ControlByName(name)));
    }
    template <class T>
    std::shared_ptr<T> ControlAs(const char* name, int32_t index, ControlMemo<T>& memo) const
    {
        if (memo.m_version == m_namesVersion && memo.m_window == this) {
            auto control = memo.m_found.lock();
            if (control ? control->Index() == index : !memo.m_foundOne)
                return control;
        }
        return Remember(memo, RuntimeCheckCast<T>(ControlByNameIndex(name, index)));
    }
    // Controls in creation order.
    const std::vector<std::shared_ptr<Control>>& Controls() const { return m_controls; }

    void AddMenuHandler(const std::string& name, MenuHandler handler);
    const MenuHandler* FindMenuHandler(const std::string& name) const;

    // A handler bound to a method of this window; it does nothing once the
    // window is gone.
    template <class W, class R, class... Args>
    std::function<R(Args...)> Bind(R (W::*method)(Args...))
    {
        return WeakHandler(std::static_pointer_cast<W>(shared_from_this()), method);
    }

    // Makes a control of class T, registers it under `name`, lays it out and
    // binds its handlers: the one way every window creates its controls. A
    // text size given here and TextUnit 0 are set before the property list.
    // Handlers are bound last because applying the list (a check box's Value,
    // say) must not run them. Each handler is a method of the window: one
    // taking the control's class handles Action, one taking Control& Open.
    template <class T, class... Handlers>
    std::shared_ptr<T> Place(const std::string& name, std::string_view properties, Handlers... handlers)
    {
        return Assemble<T>(name, [](T&) {}, properties, handlers...);
    }
    template <class T, class... Handlers>
    std::shared_ptr<T> Place(const std::string& name, TextSize size, std::string_view properties, Handlers... handlers)
    {
        return Assemble<T>(name, [size](T& control) { control.SetTextSize(size.Points); }, properties, handlers...);
    }

    // Platform internals; not for the program's code.
    WindowImpl& Impl() const { return *m_impl; }
    // Called when a control of this window is registered, renamed or given
    // another index: every memo of a look-up is looked up again.
    void ControlNamesChanged()
    {
        ++m_namesVersion;
        NoteControlChange();
    }
    // ClassName() as the window was registered with when it opened; the
    // implicit-instance look-up compares it without building a string.
    const std::string& RegisteredClassName() const { return m_registeredClassName; }
    // Recomputes the stacking of the controls' widgets (after a control was
    // added or given another parent).
    void Restack();
    // Raises Event_Moved through the dispatcher.
    void RaiseMoved();

protected:
    // Construction events.
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    // Window events.
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual void Event_Moved() {}
    virtual void Event_EnableMenuItems() {}

private:
    friend class WindowImpl;
    void Adopt(const std::shared_ptr<Control>& control);
    std::shared_ptr<MenuItem> MenuItemByName(const std::string& name) const;
    template <class T, class SetSize, class... Handlers>
    std::shared_ptr<T> Assemble(const std::string& name, SetSize setSize, std::string_view properties,
        Handlers... handlers)
    {
        auto control = New<T>();
        if constexpr (requires { control->Constructor(); })
            control->Constructor();
        AddControl(control, name);
        setSize(*control);
        if constexpr (requires { control->SetTextUnit(0); })
            control->SetTextUnit(0);
        RuntimeMassPropertySetter(*control, properties);
        (BindEvent(*control, handlers), ...);
        return control;
    }
    template <class T>
    std::shared_ptr<T> Remember(ControlMemo<T>& memo, std::shared_ptr<T> control) const
    {
        memo.m_found = control;
        memo.m_foundOne = control != nullptr;
        memo.m_window = this;
        memo.m_version = m_namesVersion;
        return control;
    }
    template <class T, class W, class Sender>
    void BindEvent(T& control, void (W::*method)(Sender&))
    {
        static_assert(std::is_same_v<Sender, Control> || std::is_same_v<Sender, T>,
            "a handler takes Control& (Open) or the control's own class (Action)");
        if constexpr (std::is_same_v<Sender, Control>)
            control.OnOpen = Bind(method);
        else
            control.OnAction = Bind(method);
    }

    std::unique_ptr<WindowImpl> m_impl;
    std::vector<std::shared_ptr<Control>> m_controls;
    std::multimap<std::string, std::weak_ptr<Control>> m_byName;
    // Starts above the 0 of an empty memo.
    uint64_t m_namesVersion = 1;
    std::string m_registeredClassName;
    std::map<std::string, MenuHandler> m_menuHandlers;
    std::shared_ptr<MenuBar> m_menuBar;

    bool m_constructed = false;
    bool m_constructing = false;
    bool m_open = false;
    bool m_closing = false;
    bool m_visible = false;
    int32_t m_frame = 0;
    int32_t m_placement = 0;
    bool m_resizeable = true;
    bool m_closeButton = true;
    bool m_minimizeButton = true;
    bool m_maximizeButton = true;
    bool m_menuBarVisible = true;
    bool m_hasBackColor = false;
    Color m_backColor = RGB(255, 255, 255);
};

// The open window registered under a class's full name ("Window1.Window1"),
// or nullptr.
std::shared_ptr<Window> RuntimeGetImplicitWindow(const std::string& fullClassName);
// Open windows, front first.
std::vector<std::shared_ptr<Window>> OpenWindows();

// The implicit-instance accessor rule: the open window of the class, else a
// new one constructed now.
template <class W>
std::shared_ptr<W> ImplicitInstance(const std::string& fullClassName)
{
    auto window = RuntimeGetImplicitWindow(fullClassName);
    if (!window) {
        auto created = std::make_shared<W>();
        created->Constructor();
        window = created;
    }
    // A window of exactly the class asked for needs no search of its bases;
    // timers reach their window this way several times a second.
    const Window& found = *window;
    if (typeid(found) == typeid(W))
        return std::static_pointer_cast<W>(window);
    return RuntimeCheckCast<W>(window);
}

} // namespace fw
