#pragma once

#include <memory>

#include "platform/MenuItem.h"
#include "platform/Window.h"

// The accessors of the Edit menu that MenuBuilding::AddEditMenu puts on both
// of the game's menu bars. A window whose bar carries that menu derives from
// EditMenuItems<itself> and so has them under the items' names.
template <class W>
class EditMenuItems {
public:
    std::shared_ptr<fw::MenuItem> EditMenu() const { return Item("EditMenu"); }
    std::shared_ptr<fw::MenuItem> EditSelectAll() const { return Item("EditSelectAll"); }
    std::shared_ptr<fw::MenuItem> UntitledMenu0() const { return Item("UntitledMenu0"); }
    std::shared_ptr<fw::MenuItem> EditClear() const { return Item("EditClear"); }
    std::shared_ptr<fw::MenuItem> EditPaste() const { return Item("EditPaste"); }
    std::shared_ptr<fw::MenuItem> EditCopy() const { return Item("EditCopy"); }
    std::shared_ptr<fw::MenuItem> EditCut() const { return Item("EditCut"); }
    std::shared_ptr<fw::MenuItem> UntitledMenu1() const { return Item("UntitledMenu1"); }
    std::shared_ptr<fw::MenuItem> EditUndo() const { return Item("EditUndo"); }

private:
    std::shared_ptr<fw::MenuItem> Item(const char* name) const
    {
        return static_cast<const W&>(*this).template MenuItemAs<fw::MenuItem>(name);
    }
};
