#pragma once

class QWidget;

namespace testsupport {

// Lays the shown window out at its preferred size bounded to a 1366x768 screen (less a task
// bar and a title bar) and checks that it fits there with every visible button inside it.
void expectFitsSmallScreen(QWidget *window);

} // namespace testsupport
