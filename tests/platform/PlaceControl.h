// A control of class T made in `window` at a place of its own, the way a
// window's layout makes one: added under `name`, then given its place (and
// a parent, if named) through a property list.
#pragma once

#include <memory>
#include <string>

#include "platform/PropertyList.h"
#include "platform/Window.h"

template <class T>
std::shared_ptr<T> PlaceControl(fw::Window& window, const std::string& name, int left, int top, int width, int height,
    const std::string& parent = "")
{
    auto control = window.New<T>();
    window.AddControl(control, name);
    fw::PropertyList list;
    list.Text("Name", name).Int("Left", left).Int("Top", top).Int("Width", width).Int("Height", height);
    if (!parent.empty())
        list.Text("InitialParent", parent);
    fw::RuntimeMassPropertySetter(*control, list);
    return control;
}
