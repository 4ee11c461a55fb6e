#include "platform/qt/IconTheme.h"

#include <QIcon>

namespace fw {

void SkipFallbackOnlyIconTheme()
{
    if (QIcon::themeName() != QIcon::fallbackThemeName())
        return;
    // Only themes built into the program (it has none) are searched, so
    // Qt's own icons are drawn at once.
    QIcon::setThemeSearchPaths({ QStringLiteral(":/icons") });
}

} // namespace fw
